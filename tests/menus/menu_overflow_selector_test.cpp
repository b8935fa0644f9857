// The popup menu's even-more entry (a separator and "..." after the items
// kept back past "MaxItemCount") and its selector dialog: the dialog of
// "common\commonmenu.xml" lists the kept items in a list box that a test
// class stands for under "ListBoxComponent", recording what it is asked;
// the dialog's nested loop is driven from inside by a thread timer. One
// test runs the selector against the library's real list box.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lists/list_box_component.h"
#include "lists/list_box_component_iface.h"
#include "menu_test_support.h"
#include "menus/menu_item_selector.h"
#include "menus/menu_style_component.h"
#include "menus/split_menu_item_component.h"
#include "support/capture.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// A windowless stand-in for the list box: answers UIID_ListBox (unless told
// not to) and records the slots it is called through.
class RecordingListBox : public CNoneWindowComponentBase, public IListBoxComponent {
public:
    static _bstr_t ClassName() { return L"ListBoxComponent"; }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() { return CNoneWindowComponentBase::GetStaticPropertyMap2(); }

    // The selector's dialog creates the list box itself, so a test has no other handle on it. The
    // latest instance is published here for the timer action to pick up.
    RecordingListBox() { Last() = this; }
    ~RecordingListBox() override {
        // An older instance may be destroyed after a newer one was made; the comparison keeps it
        // from clearing the newer one's entry.
        if (Last() == this) Last() = nullptr;
    }
    static RecordingListBox*& Last() {
        static RecordingListBox* last = nullptr;
        return last;
    }
    // Shared by all instances because the choice has to be made before the dialog creates the list
    // box. SetUp puts it back to true for the next test.
    static bool& Answers() {
        static bool answers = true;
        return answers;
    }

    // The interface ID is a string, so it is compared by content and not by address. A successful
    // query hands over a reference, hence the AddRef. With Answers() false the request falls
    // through to the base class, as it would for a component that is no list box.
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override {
        if (Answers() && iid && std::wcscmp(iid, UIID_ListBox) == 0) {
            *out = static_cast<IListBoxComponent*>(this);
            CNoneWindowComponentBase::AddRef();
            return S_OK;
        }
        return CNoneWindowComponentBase::InternalQueryInterface(iid, out);
    }
    // QueryInterface, AddRef and Release are forwarded to the component base, so a caller holding
    // the list box interface and one holding the component work on the same reference count.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CNoneWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CNoneWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CNoneWindowComponentBase::Release(); }

// The comma operator lets a method record its name and return its value in one statement: the
// push_back runs first, and the expression after the comma becomes the result.
#define RECORD(name) calls.push_back(name)
    // Recorded like the others, but answered by the base class, so the caller gets the actual
    // component.
    HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override { return RECORD("UIComponent"), CNoneWindowComponentBase::UIComponent(out); }
    HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent**) override { return RECORD("UIWindowComponent"), E_NOTIMPL; }
    LRESULT STDMETHODCALLTYPE GetCount() override { return RECORD("GetCount"), static_cast<LRESULT>(strings.size()); }
    LRESULT STDMETHODCALLTYPE SetCount(int) override { return RECORD("SetCount"), 0; }
    LRESULT STDMETHODCALLTYPE GetHorzExtent() override { return RECORD("GetHorzExtent"), 0; }
    LRESULT STDMETHODCALLTYPE SetHorzExtent(int) override { return RECORD("SetHorzExtent"), 0; }
    LRESULT STDMETHODCALLTYPE GetTopIndex() override { return RECORD("GetTopIndex"), 0; }
    LRESULT STDMETHODCALLTYPE SetTopIndex(int) override { return RECORD("SetTopIndex"), 0; }
    LRESULT STDMETHODCALLTYPE GetLocale() override { return RECORD("GetLocale"), 0; }
    LRESULT STDMETHODCALLTYPE SetLocale(LCID) override { return RECORD("SetLocale"), 0; }
    // Returns the field that the test sets by hand, which is how a case decides what the selector
    // finds selected on confirmation.
    LRESULT STDMETHODCALLTYPE GetCurSel() override { return RECORD("GetCurSel"), curSel; }
    LRESULT STDMETHODCALLTYPE SetCurSel(int index) override { return RECORD("SetCurSel"), curSel = index; }
    LRESULT STDMETHODCALLTYPE GetSel(int) override { return RECORD("GetSel"), 0; }
    LRESULT STDMETHODCALLTYPE SetSel(int, BOOL) override { return RECORD("SetSel"), 0; }
    LRESULT STDMETHODCALLTYPE GetSelCount() override { return RECORD("GetSelCount"), 0; }
    LRESULT STDMETHODCALLTYPE GetSelItems(int, int*) override { return RECORD("GetSelItems"), 0; }
    LRESULT STDMETHODCALLTYPE GetAnchorIndex() override { return RECORD("GetAnchorIndex"), 0; }
    LRESULT STDMETHODCALLTYPE SetAnchorIndex(int) override { return RECORD("SetAnchorIndex"), 0; }
    LRESULT STDMETHODCALLTYPE GetCaretIndex() override { return RECORD("GetCaretIndex"), 0; }
    LRESULT STDMETHODCALLTYPE SetCaretIndex(int, BOOL) override { return RECORD("SetCaretIndex"), 0; }
    LRESULT STDMETHODCALLTYPE GetItemData(int) override { return RECORD("GetItemData"), 0; }
    LRESULT STDMETHODCALLTYPE SetItemData(int, DWORD_PTR) override { return RECORD("SetItemData"), 0; }
    void* STDMETHODCALLTYPE GetItemDataPtr(int) override { return RECORD("GetItemDataPtr"), nullptr; }
    LRESULT STDMETHODCALLTYPE SetItemDataPtr(int, void*) override { return RECORD("SetItemDataPtr"), 0; }
    LRESULT STDMETHODCALLTYPE GetItemRect(int, RECT*) override { return RECORD("GetItemRect"), 0; }
    LRESULT STDMETHODCALLTYPE GetText(int, wchar_t*) override { return RECORD("GetText"), 0; }
    LRESULT STDMETHODCALLTYPE GetTextLen(int) override { return RECORD("GetTextLen"), 0; }
    LRESULT STDMETHODCALLTYPE GetItemHeight(int) override { return RECORD("GetItemHeight"), 0; }
    LRESULT STDMETHODCALLTYPE SetItemHeight(int, UINT) override { return RECORD("SetItemHeight"), 0; }
    LRESULT STDMETHODCALLTYPE SetColumnWidth(int) override { return RECORD("SetColumnWidth"), 0; }
    // The three SetTabStops overloads are recorded under different names, since the call list
    // could not tell them apart otherwise.
    LRESULT STDMETHODCALLTYPE SetTabStops(const int&) override { return RECORD("SetTabStops1"), 0; }
    LRESULT STDMETHODCALLTYPE SetTabStops() override { return RECORD("SetTabStops0"), 0; }
    LRESULT STDMETHODCALLTYPE SetTabStops(int, int*) override { return RECORD("SetTabStopsN"), 0; }
    LRESULT STDMETHODCALLTYPE InitStorage(int, UINT) override { return RECORD("InitStorage"), 0; }
    LRESULT STDMETHODCALLTYPE ResetContent() override { return RECORD("ResetContent"), 0; }
    UINT STDMETHODCALLTYPE ItemFromPoint(POINT, BOOL&) override { return RECORD("ItemFromPoint"), 0; }
    // A null text is stored as an empty string. The index of the new entry is returned, so the
    // first string answers 0 and the second 1.
    LRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) override {
        RECORD("AddString");
        strings.push_back(text ? text : L"");
        return static_cast<LRESULT>(strings.size() - 1);
    }
    // The call is recorded before the null check, so a refused text still shows in the call list
    // but not in drawnSelected. The text is not added to strings either; that takes an AddString
    // of its own.
    HRESULT STDMETHODCALLTYPE AddInitSelText(const wchar_t* text) override {
        RECORD("AddInitSelText");
        if (!text) return E_POINTER;
        drawnSelected.push_back(text);
        return S_OK;
    }
    LRESULT STDMETHODCALLTYPE DeleteString(int) override { return RECORD("DeleteString"), 0; }
    LRESULT STDMETHODCALLTYPE InsertString(int, const wchar_t*) override { return RECORD("InsertString"), 0; }
    LRESULT STDMETHODCALLTYPE Dir(UINT, const wchar_t*) override { return RECORD("Dir"), 0; }
    LRESULT STDMETHODCALLTYPE AddFile(const wchar_t*) override { return RECORD("AddFile"), 0; }
    LRESULT STDMETHODCALLTYPE FindString(int, const wchar_t*) override { return RECORD("FindString"), 0; }
    LRESULT STDMETHODCALLTYPE FindStringExact(int, const wchar_t*) override { return RECORD("FindStringExact"), 0; }
    LRESULT STDMETHODCALLTYPE SelectString(int, const wchar_t*) override { return RECORD("SelectString"), 0; }
    LRESULT STDMETHODCALLTYPE SelItemRange(BOOL, int, int) override { return RECORD("SelItemRange"), 0; }
#undef RECORD

    // Names in call order, so a test can compare the whole sequence and not just the final
    // content.
    std::vector<std::string> calls;
    std::vector<std::wstring> strings;
    std::vector<std::wstring> drawnSelected;
    // Starts at -1, the value a Windows list box also gives for no selection, so an unset
    // selection differs from entry 0.
    int curSel = -1;
};

// Runs the action once from inside the next nested loop.
std::function<void()>& TimerAction() {
    // A timer callback has no parameter for user data, so the action waits in a static. There is
    // one slot: a second RunFromInside before the first has run replaces its action.
    static std::function<void()> action;
    return action;
}
void CALLBACK RunTimerAction(HWND, UINT, UINT_PTR id, DWORD) {
    // SetTimer repeats until it is stopped. Killing the timer before the action runs matters
    // because the action may pump messages itself and would otherwise be entered again.
    KillTimer(nullptr, id);
    // The action is moved to a local and the slot cleared before the call, so the action could
    // schedule another one without having it erased afterwards. The explicit null is needed
    // because a moved-from std::function is left in an unspecified state.
    std::function<void()> action = std::move(TimerAction());
    TimerAction() = nullptr;
    if (action) action();
}
void RunFromInside(std::function<void()> action) {
    // The action is stored before the timer starts. With no window given, the timer belongs to the
    // thread, and whichever message loop runs next on it dispatches the callback. If no loop runs,
    // the action does not run either, which the tests catch through their ran flag.
    TimerAction() = std::move(action);
    SetTimer(nullptr, 0, 1, RunTimerAction);
}

class CoolMenuOverflow : public MenuTest {
protected:
    // Only the menu's own classes and the stand-in list box.
    bool RegistersWholeLibrary() const override { return false; }
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CMenuItemComponent>(), testsupport::LibraryClass<CSplitMenuItemComponent>(),
                testsupport::LibraryClass<CMenuStyleComponent>(), testsupport::LibraryClass<RecordingListBox>()};
    }
    // The skin is applied because the selector's dialog comes from the theme's files. An ASSERT
    // failing here keeps the test body from running.
    void SetUp() override {
        MenuTest::SetUp();
        RecordingListBox::Answers() = true;
        ASSERT_EQ(UIApplySkin(DefaultThemeFolder().c_str()), S_OK);
    }
    void TearDown() override {
        // The action captures locals of the test by reference. If a test ends before its timer
        // fires, an empty slot keeps a late callback from touching variables that are gone.
        TimerAction() = nullptr;
        UIApplySkin(nullptr);
        MenuTest::TearDown();
    }

    // A menu of three items and the rest of `count` kept back (by default
    // two, "ID_KEPT_4" highlighted, without flashing), shown with an owner.
    CMenuComponent* OverflowingMenu(RecordingOwner& owner, int count = 5, const std::vector<int>& highlighted = {4}) {
        Bag bag;
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 120L).Set(L"MaxItemCount", 3L)
            .Set(L"EvenMoreText", L"More items");
        CMenuComponent* menu = NewMenu(bag);
        if (!menu) return nullptr;
        // Counting starts at 1 and the maximum is 3, so the first kept-back item is ID_KEPT_4.
        // Entry n of the overflow list is therefore ID_KEPT_(4 + n), which the tests rely on.
        for (int i = 1; i <= count; ++i) {
            Bag item;
            const std::wstring id = L"ID_KEPT_" + std::to_wstring(i);
            // Each item gets exactly one of the two marks: a lit item is highlighted and does not
            // flash, and the others flash without being highlighted.
            const bool lit = std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end();
            item.Set(L"ID", id.c_str()).Set(L"strText", (L"Entry " + std::to_wstring(i)).c_str()).Set(L"Height", 20L)
                .Set(L"Highlight", I2Bool(lit)).Set(L"Flash", I2Bool(!lit));
            // EXPECT is used and not ASSERT, because a fatal assertion needs a function that
            // returns void.
            EXPECT_EQ(AsUI(menu)->Execute(405, item.get()), S_OK);
        }
        EXPECT_EQ(menu->Popup(150, 150, &owner, FALSE), S_OK);
        return menu;
    }
    // The returned pointer carries no reference of its own and is good just while the dialog is
    // open, so it should be used inside the timer action alone.
    static IUIComponent* DialogOf(RecordingListBox* box) {
        IUIComponent* dialog = nullptr;
        if (!box || FAILED(box->GetParentComponent(&dialog)) || !dialog) return nullptr;
        dialog->Release();  // the dialog helper holds it
        return dialog;
    }
    // SendMessage returns after the command has been handled, and the dialog's nested loop runs
    // within that handling. A RunFromInside action must therefore be set up before this call.
    // WM_COMMAND carries 16 bits of ID, hence the LOWORD of the mapped number.
    static LRESULT ChooseEvenMore(CMenuComponent* menu) {
        return SendMessageW(menu->m_hWnd, WM_COMMAND,
                            MAKEWPARAM(LOWORD(core::MapCommandId(CMenuComponent::kEvenMoreItemId)), 0), 0);
    }
};

TEST_F(CoolMenuOverflow, KeptBackItemsEndThePopupWithASeparatorAndAHighlightedEntryThatDoesNotFlash) {
    RecordingOwner& owner = NewOwner();
    CMenuComponent* menu = OverflowingMenu(owner);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(ChildCount(AsUI(menu)), 6);  // style, three items, separator, "..."
    for (long i = 1; i <= 3; ++i) EXPECT_EQ(IdOf(Child(AsUI(menu), i)), L"ID_KEPT_" + std::to_wstring(i));
    // The separator and the "..." item share one ID, so a search by ID could not tell them apart
    // and they are taken by position.
    IUIComponent* separator = Child(AsUI(menu), 4);
    IUIComponent* more = Child(AsUI(menu), 5);
    EXPECT_EQ(ClassOf(separator), L"splitmenuitem");
    EXPECT_EQ(IdOf(separator), CMenuComponent::kEvenMoreItemId);
    EXPECT_EQ(RectOf(separator).bottom - RectOf(separator).top, 2);
    EXPECT_EQ(ClassOf(more), L"coolmenuitem");
    EXPECT_EQ(IdOf(more), CMenuComponent::kEvenMoreItemId);
    _variant_t caption;
    Props(more)->GetProperty(L"Caption", &caption.GetVARIANT());
    EXPECT_EQ(std::wstring(_bstr_t(caption)), L"More items");
    // Of the two kept-back items one is highlighted and the other flashes. The highlight shows on
    // the "..." entry, while the flashing of ID_KEPT_5 does not carry over to it.
    EXPECT_NE(long(_variant_t(PropById(more, 220))), 0) << "highlighted";
    EXPECT_EQ(long(_variant_t(PropById(more, 337))), 0) << "no flashing";
    EXPECT_EQ(menu->OverflowItems().GetCount(), 2);
}

// Each case opens a fresh menu's selector, copies what the list box was given, sets a selection
// and ends the dialog in its own way. A confirmation must reach the owner as an ordinary menu
// command; a dismissal must send none.
TEST_F(CoolMenuOverflow, TheSelectorListsTheKeptItemsAndDeliversTheOneConfirmed) {
    struct Case {
        const char* what;
        bool answers;  // the list box answers UIID_ListBox
        int pick;      // the list's selection when confirmed
        std::function<void(IUIComponent* dialog, HWND dialogWindow)> act;
        int delivered;  // entry delivered, -1 none
    };
    // Sends the notification a child control would send to its dialog. The number is read from the
    // child itself, because it is assigned by the library and not fixed in the test.
    const auto command = [](HWND dialog, IUIComponent* child, WORD code) {
        long numeric = 0;
        child->GetIntegerID(&numeric);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(numeric), code), 0);
    };
    // The lookup hands over a reference, released as soon as the window handle is known. BM_CLICK
    // then makes the button go through its own click handling, so the path from button to dialog
    // is covered too.
    const auto button = [](IUIComponent* dialog, const wchar_t* id) {
        IUIComponent* b = nullptr;
        dialog->GetChildComponentByName(id, &b);
        HWND w = GetComponentHWND(b);
        if (b) b->Release();
        SendMessageW(w, BM_CLICK, 0, 0);
    };
    // A single click selects without confirming, so that case has to close the dialog itself and
    // delivers nothing. Without the list box interface the selection of 1 cannot be read, and OK
    // delivers entry 0.
    const std::vector<Case> cases = {
        {"double click", true, 1, [&](IUIComponent*, HWND d) { command(d, RecordingListBox::Last(), 2); }, 1},
        {"OK", true, 0, [&](IUIComponent* dialog, HWND) { button(dialog, L"IDOK"); }, 0},
        {"single click, then closed", true, 1,
         [&](IUIComponent*, HWND d) {
             command(d, RecordingListBox::Last(), 1);
             SendMessageW(d, WM_CLOSE, 0, 0);
         },
         -1},
        {"Escape", true, 1, [](IUIComponent*, HWND d) { SendMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); }, -1},
        {"Cancel", true, 1, [&](IUIComponent* dialog, HWND) { button(dialog, L"IDCANCEL"); }, -1},
        {"closed", true, 1, [](IUIComponent*, HWND d) { SendMessageW(d, WM_CLOSE, 0, 0); }, -1},
        {"no list box interface, OK", false, 1, [&](IUIComponent* dialog, HWND) { button(dialog, L"IDOK"); }, 0},
    };
    for (const Case& c : cases) {
        RecordingListBox::Answers() = c.answers;
        RecordingOwner& owner = NewOwner();
        // A value that differs from the -1 of a dismissal, so the result shows whether the owner's
        // answer was passed back.
        owner.commandResult = 77;
        CMenuComponent* menu = OverflowingMenu(owner);
        ASSERT_NE(menu, nullptr);
        bool ran = false;
        int stackWhenShown = -1;
        std::wstring caption;
        std::vector<std::wstring> listed, drawnSelected;
        std::vector<std::string> calls;
        // Capturing by reference works because the action runs inside ChooseEvenMore, while these
        // locals are still alive.
        RunFromInside([&] {
            ran = true;
            RecordingListBox* box = RecordingListBox::Last();
            IUIComponent* dialog = DialogOf(box);
            if (!dialog) return;
            const HWND window = GetComponentHWND(dialog);
            stackWhenShown = stack_->GetCount();
            wchar_t text[64] = {};
            GetWindowTextW(window, text, 64);
            caption = text;
            // Copies are taken because the list box goes away with its dialog, before the
            // expectations below are checked.
            listed = box->strings;
            drawnSelected = box->drawnSelected;
            calls = box->calls;
            // Set directly and after the calls were copied, so the selection the test makes does
            // not mix with what the selector did.
            box->curSel = c.pick;
            // Comes last, as it ends the dialog and leaves box and dialog unusable.
            c.act(dialog, window);
        });
        const LRESULT result = ChooseEvenMore(menu);
        ASSERT_TRUE(ran) << c.what;
        EXPECT_EQ(stackWhenShown, 0) << c.what << ": the stack closed first";
        EXPECT_EQ(caption, L"More items") << c.what;
        if (c.answers) {
            EXPECT_EQ(listed, (std::vector<std::wstring>{L"Entry 4", L"Entry 5"})) << c.what;
            EXPECT_EQ(drawnSelected, std::vector<std::wstring>{L"Entry 4"}) << c.what;
            // Entry 4 is highlighted, so its AddString is followed by AddInitSelText; Entry 5 gets
            // AddString alone. The selection is set once, after the list is filled.
            EXPECT_EQ(calls, (std::vector<std::string>{"AddString", "AddInitSelText", "AddString", "SetCurSel"}))
                << c.what << ": entry 0 selected";
        } else {
            EXPECT_TRUE(listed.empty()) << c.what;
            EXPECT_TRUE(calls.empty()) << c.what;
        }
        const std::vector<Seen> commands = owner.Of(WM_COMMAND);
        if (c.delivered < 0) {
            EXPECT_EQ(result, -1) << c.what;
            EXPECT_TRUE(commands.empty()) << c.what;
        } else {
            EXPECT_EQ(result, 77) << c.what;
            ASSERT_EQ(commands.size(), 1u) << c.what;
            // The entry index counts from the first kept-back item: a double click with selection
            // 1 gives 4 + 1, so ID_KEPT_5.
            const std::wstring id = L"ID_KEPT_" + std::to_wstring(4 + c.delivered);
            EXPECT_EQ(commands[0].id, id) << c.what;
            EXPECT_EQ(commands[0].code, 0) << c.what;
            EXPECT_EQ(commands[0].commandId, LOWORD(core::MapCommandId(id.c_str()))) << c.what;
        }
        // Choosing an entry does not use it up, so the selector can offer the same list again.
        EXPECT_EQ(menu->OverflowItems().GetCount(), 2) << c.what << ": the entries stay";
    }
}

// Calls the selector's event handler directly, without a dialog, to show which commands it claims
// and how it treats null out-pointers.
TEST_F(CoolMenuOverflow, TheSelectorAnswersOnlyItsOwnCommands) {
    CScrollMenuItemList entries;
    entries.AddItem(L"ID_X", L"X", L"", 0, 1);
    CSimpleMenuItemSelector selector(L"", &entries);
    // Starts at 5 so that the expected 0 proves the handler wrote it.
    long result = 5;
    BOOL handled = TRUE;
    EXPECT_EQ(selector.DispatchEvent(nullptr, WM_COMMAND, nullptr, 0, 0, nullptr, &handled), E_FAIL);
    EXPECT_EQ(selector.DispatchEvent(nullptr, WM_COMMAND, nullptr, 0, 0, &result, nullptr), E_FAIL);
    struct Case {
        const wchar_t* id;
        WORD code;
        // An ID that is not the selector's own, or none at all, still answers S_OK; the handled
        // flag alone says that the command is left to others. The lower-case "idok" shows that
        // letter case does not matter.
        BOOL handled;
    } cases[] = {{L"idok", 0, TRUE}, {CSimpleMenuItemSelector::kListBoxId, 1, TRUE},
                 {CSimpleMenuItemSelector::kListBoxId, 2, TRUE}, {L"ID_OTHER", 0, FALSE}, {nullptr, 0, FALSE}};
    for (const Case& c : cases) {
        // The command travels as a pointer in WPARAM, so the record has to live until
        // DispatchEvent returns.
        CommandRecord record{c.code, 1, 0, c.id};
        EXPECT_EQ(selector.DispatchEvent(nullptr, WM_COMMAND, nullptr, reinterpret_cast<WPARAM>(&record), 0, &result,
                                         &handled),
                  S_OK);
        EXPECT_EQ(handled, c.handled) << (c.id ? c.id : L"(null)");
        EXPECT_EQ(result, 0);
    }
    // Without a dialog a confirmation keeps entry 0.
    EXPECT_EQ(selector.ChosenIndex(), 0);
    // The handle is an arbitrary number and no window. The component is expected to hand it back
    // unchanged, and its reference count starts at 1, so AddRef gives 2 and Release 1.
    CTmpWndComponent owner(reinterpret_cast<HWND>(0x1234));
    HWND window = nullptr;
    EXPECT_EQ(static_cast<IUIComponent*>(&owner)->GetHWND(&window), S_OK);
    EXPECT_EQ(window, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(static_cast<IUIComponent*>(&owner)->AddRef(), 2);
    EXPECT_EQ(static_cast<IUIComponent*>(&owner)->Release(), 1);
}

// The selector against the library's own list box: the dialog of the
// default theme lists the kept items in order, draws the highlighted ones
// and entry 0 as selected, and a double click on a row delivers that entry.
class CoolMenuOverflowListBox : public CoolMenuOverflow {
protected:
    // With the real list box there is no recorder to ask, so the test reads rows, selection and
    // pixels from the window itself.
    bool RegistersWholeLibrary() const override { return true; }
};

// Combines both directions: what the selector put into the real control, read by messages and from
// a capture, and what a double click made of mouse messages sends back to the owner.
TEST_F(CoolMenuOverflowListBox, TheRealListBoxListsTheKeptItemsDrawsTheHighlightedSelectedAndDeliversADoubleClick) {
    RecordingOwner& owner = NewOwner();
    owner.commandResult = 77;
    // Kept back: entries 4 to 7, of which 5 and 7 highlighted.
    CMenuComponent* menu = OverflowingMenu(owner, 7, {5, 7});
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->OverflowItems().GetCount(), 4);
    bool ran = false;
    bool real = false;
    std::vector<std::wstring> listed;
    std::vector<bool> drawnSelected;
    LRESULT curSel = LB_ERR;
    RunFromInside([&] {
        ran = true;
        const HWND window = FindWindowW(nullptr, L"More items");
        IUIComponent* dialog = nullptr;
        if (!window || FAILED(UIGetComponentFromWindow(window, &dialog)) || !dialog) return;
        IUIComponent* child = nullptr;
        dialog->GetChildComponentByName(CSimpleMenuItemSelector::kListBoxId, &child);
        // The dialog reference can go once the child is fetched, since the dialog stays open for
        // as long as this action runs.
        dialog->Release();
        if (!child) return;
        real = ClassOf(child) == L"ListBoxComponent";
        auto* box = testsupport::ComponentCast<CListBoxComponent>(child);
        const HWND list = box->m_hWnd;
        child->Release();  // the dialog holds it
        const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer size, so the entries have to stay below 64 characters;
            // "Entry 7" is far below that.
            wchar_t text[64] = {};
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        curSel = SendMessageW(list, LB_GETCURSEL, 0, 0);
        // The capture is taken before the clicks, as they change the selection and end the dialog.
        const testsupport::Capture shot = testsupport::CapturePrintClient(list);
        RECT row{};
        for (int i = 0; i < count; ++i) {
            SendMessageW(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row));
            // The sample is 3 pixels in from the right edge at half the row's height, away from
            // short text at the left, so it meets the row's background. A match with the selected
            // background colour means the row is drawn as selected.
            drawnSelected.push_back(shot.At(row.right - 3, (row.top + row.bottom) / 2) == box->SelectedBkColor());
        }
        // A double click on the third row, as the mouse gives it.
        SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
        // Windows reports a double click as down, up, double click, up. Sending the same order
        // lets the list box select the row on the first press before the double click confirms it.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
    });
    const LRESULT result = ChooseEvenMore(menu);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(real) << "the dialog's list box is the library's";
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Entry 4", L"Entry 5", L"Entry 6", L"Entry 7"}));
    EXPECT_EQ(curSel, 0) << "entry 0 selected";
    // Entry 4 is drawn selected because it is the current selection, entries 5 and 7 because they
    // are highlighted. Entry 6 is neither.
    EXPECT_EQ(drawnSelected, (std::vector<bool>{true, true, false, true}))
        << "entry 0 and the highlighted entries drawn as selected";
    EXPECT_EQ(result, 77);
    const std::vector<Seen> commands = owner.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The third row has index 2, and 4 + 2 gives ID_KEPT_6. It was not the initial selection, so
    // the click must have chosen it.
    EXPECT_EQ(commands[0].id, L"ID_KEPT_6");
    EXPECT_EQ(commands[0].code, 0);
    EXPECT_EQ(commands[0].commandId, LOWORD(core::MapCommandId(L"ID_KEPT_6")));
    EXPECT_EQ(menu->OverflowItems().GetCount(), 4) << "the entries stay";
}

}  // namespace
