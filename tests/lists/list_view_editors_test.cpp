// The list view's in-place editors: the edit of "edit" cells opened by a
// press, its commits and event 2099; the combo box of command 936, its
// choice (2098) and its closing on focus loss; the minimum column width, the
// wheel, and repeated use of both editors.
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_view_test_support.h"
#include "richedit/combo_box_component_ex.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"
#include "vuruzo/call_helper.h"

namespace {

using lvtest::C;
using testsupport::Bag;

// Holds 255 characters and the terminator; a longer window text comes back cut.
std::wstring TextOf(HWND hwnd) {
    wchar_t buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

// A VT_ARRAY | VT_BSTR of the strings; owns the array.
class StringArray {
public:
    explicit StringArray(const std::vector<std::wstring>& strings) {
        // An empty vector gives a valid array of length 0, which the case without choices relies
        // on.
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(strings.size()));
        for (LONG i = 0; i < static_cast<LONG>(strings.size()); ++i) {
            BSTR s = SysAllocString(strings[static_cast<size_t>(i)].c_str());
            SafeArrayPutElement(array, &i, s);
            // SafeArrayPutElement stores a copy of the string, so the temporary one has to be
            // freed here.
            SysFreeString(s);
        }
        // From here the variant owns the array: its destructor clears it, strings included.
        // Destroying the array separately would free it twice.
        V_VT(&value_.GetVARIANT()) = VT_ARRAY | VT_BSTR;
        V_ARRAY(&value_.GetVARIANT()) = array;
    }
    // The reference is good only as long as this object lives, so keep the object until the
    // command has returned.
    const _variant_t& Value() const { return value_; }

private:
    _variant_t value_;
};

class ListViewEditorsTest : public lvtest::ListViewTest {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    void SetUp() override {
        // Has to come first: the host window and the panel used below are ready only after the
        // base's set-up.
        ListViewTest::SetUp();
        // The focus moves inside the test's windows: they stay in front.
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
        // Registered before the list exists, so no event is missed. TearDown must take it off with
        // the same function and the same data pointer.
        PanelPart()->RegisterEvent(C::kEventMessage, &CopyEditText, UI_EVENT_AFTER, this);
        // A neutral window below the list, used to draw the focus away from an editor.
        other_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 320, 80, 20, host(), nullptr, nullptr,
                                 nullptr);
        list = MakeList({0, 0, 360, 200});
        ASSERT_NE(list, nullptr);
        // The tag after "&" in the caption decides what a press does: cells of column 1 open the
        // edit, those of column 2 ask for the combo box, column 0 is plain.
        AddColumns(list, {100, 100, 100}, {L"Name", L"Note&type=edit", L"Kind&type=combobox"});
        AddRows(list, 4, 3);
        // Leaves one empty cell for the edit's very first opening. Tests that expect the text
        // "R1C1" must not use it.
        SetCell(1, 1, L"");
        ShowWindow(list->m_hWnd, SW_SHOW);
        UpdateWindow(list->m_hWnd);
    }
    void TearDown() override {
        // Done before the base tears down, because the handler holds a pointer to this fixture.
        // The checks for null matter as TearDown also runs after a set-up that failed halfway.
        if (panel) PanelPart()->UnregisterEvent(C::kEventMessage, &CopyEditText, this);
        if (ISysMenuStack* stack = core::MenuStack()) {
            // A test may end with the combo box's drop-down still open; it is closed here so it
            // does not reach into the next test.
            stack->CloseMenus(nullptr);
            stack->Clear();
        }
        if (other_) DestroyWindow(other_);
        ListViewTest::TearDown();
    }

    void SetCell(int row, int column, const wchar_t* text) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = const_cast<LPWSTR>(text);
        SendMessageW(list->m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // The rectangle carries the question in, column in top and part in left, and is overwritten
    // with the answer in client coordinates.
    RECT Label(int row, int column) {
        RECT rc{};
        rc.top = column;
        rc.left = LVIR_LABEL;
        SendMessageW(list->m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    // A press and release in the middle of the cell (the release is
    // queued first: the control waits for it inside the press).
    void Click(int row, int column) {
        const RECT rc = Label(row, column);
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, at);
        SendMessageW(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // Removes the queued release if the press did not consume it; left there, it would be
        // taken for the release of the next Click.
        MSG m;
        while (PeekMessageW(&m, list->m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) DispatchMessageW(&m);
    }
    HWND EditWindow() const { return GetComponentHWND(list->EditComponent()); }
    HWND ComboWindow() const { return GetComponentHWND(list->ComboComponent()); }
    CComboBoxComponentEx* Combo() const {
        return testsupport::ComponentCast<CComboBoxComponentEx>(list->ComboComponent());
    }
    HRESULT OpenCombo(int row, int column, const std::vector<std::wstring>& data, long sel) {
        // A named local, so the array outlives the Execute call that reads it.
        StringArray strings(data);
        Bag bag;
        bag.Set(L"Data", strings.Value()).Set(L"Sel", sel).Set(L"Item", static_cast<long>(row))
            .Set(L"SubItem", static_cast<long>(column));
        return list->Execute(C::kCmdOpenCombo, bag.get());
    }
    // Delivers the drop-down's choice of an entry the way the menu does.
    void Choose(int entry) {
        // The drop-down names its entries by index: entry 2 is "ID_MITEM_2".
        const std::wstring id = L"ID_MITEM_" + std::to_wstring(entry);
        CommandRecord record{0, 1, 0, id.c_str()};
        long result = 0;
        BOOL handled = FALSE;
        // Goes straight to the combo box, so a choice can be tested without a drop-down on screen.
        static_cast<IUIEventPoint*>(Combo())->DispatchEvent(nullptr, WM_COMMAND, ComboWindow(),
                                                             reinterpret_cast<WPARAM>(&record), 0, &result, &handled);
    }
    // Returns copies, so the result stays valid when a test clears `events` afterwards.
    std::vector<lvtest::Event> Of(UINT code) const {
        std::vector<lvtest::Event> out;
        for (const lvtest::Event& e : events)
            if (e.code == code) out.push_back(e);
        return out;
    }

    C* list = nullptr;
    HWND other_ = nullptr;
    std::vector<std::wstring> editTexts;  // the texts of 2099, copied during the send

private:
    // Sees the panel's messages and keeps only those with both parameters set and the commit code
    // in the header. It never touches the result or the handled flag.
    static HRESULT __stdcall CopyEditText(void* data, IUIComponent* sender, UINT, WPARAM wParam, LPARAM lParam,
                                          long*, BOOL*) {
        if (sender || !wParam || !lParam) return S_OK;
        const auto* info = reinterpret_cast<const ListViewNotifyInfo*>(wParam);
        const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (info->header && info->header->code == C::kEventEditCommit && record->lParam)
            static_cast<ListViewEditorsTest*>(data)->editTexts.emplace_back(
                reinterpret_cast<const wchar_t*>(record->lParam));
        return S_OK;
    }
};

// ---------------------------------------------------------------------------
// The edit

TEST_F(ListViewEditorsTest, EditCellsOpenOnTheFirstClickAndReportOnlyChangedTexts) {
    // The first edit ever is on an empty cell.
    Click(1, 1);
    ASSERT_TRUE(list->EditOpen());
    IUIComponent* const edit = list->EditComponent();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(IsWindowVisible(EditWindow()));
    EXPECT_EQ(GetFocus(), EditWindow());
    RECT rc{};
    GetWindowRect(EditWindow(), &rc);
    MapWindowPoints(nullptr, list->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    const RECT label = Label(1, 1);
    // The edit sits inside the label, 1 in from the sides and 2 from top and bottom: a label of
    // 100 to 200 by 20 to 40 gives 101 to 199 by 22 to 38.
    EXPECT_EQ(rc.left, label.left + 1);
    EXPECT_EQ(rc.top, label.top + 2);
    EXPECT_EQ(rc.right, label.right - 1);
    EXPECT_EQ(rc.bottom, label.bottom - 2);
    SendMessageW(EditWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(list->EditOpen());
    EXPECT_FALSE(IsWindowVisible(EditWindow()));
    EXPECT_TRUE(Of(C::kEventEditCommit).empty()) << "unchanged";

    struct Case {
        const char* name;
        int row;
        const wchar_t* typed;  // replaces the selected text; null: typed and restored
        WPARAM key;            // 0: the focus moves to another window
        bool reported;
    } cases[] = {
        {"unchanged, Enter", 0, L"", VK_RETURN, false},
        {"changed and restored, Esc", 2, nullptr, VK_ESCAPE, false},
        {"changed, Enter", 0, L"new", VK_RETURN, true},
        {"changed, Esc commits too", 2, L"esc", VK_ESCAPE, true},
        {"changed, focus elsewhere", 3, L"away", 0, true},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the counts below belong to this case only.
        events.clear();
        editTexts.clear();
        Click(c.row, 1);
        ASSERT_TRUE(list->EditOpen()) << c.name;
        EXPECT_EQ(list->EditComponent(), edit) << c.name << ": made once, reused";
        const std::wstring start = L"R" + std::to_wstring(c.row) + L"C1";
        EXPECT_EQ(TextOf(EditWindow()), start) << c.name;
        if (c.typed) {
            // The whole text is selected on opening, so the first character replaces it and the
            // rest are appended. An empty string types nothing.
            for (wchar_t ch : std::wstring(c.typed)) SendMessageW(EditWindow(), WM_CHAR, ch, 1);
        } else {
            // The edit was changed, yet ends with the text it began with. Nothing may be reported,
            // so the decision must rest on comparing texts and not on a modified flag.
            SendMessageW(EditWindow(), WM_CHAR, L'x', 1);
            SetWindowTextW(EditWindow(), start.c_str());
        }
        if (c.key)
            SendMessageW(EditWindow(), WM_KEYDOWN, c.key, 1);
        else
            SetFocus(other_);
        EXPECT_FALSE(list->EditOpen()) << c.name;
        const std::vector<lvtest::Event> reported = Of(C::kEventEditCommit);
        // An ASSERT, because the first element is read below.
        ASSERT_EQ(reported.size(), c.reported ? 1u : 0u) << c.name;
        if (!c.reported) continue;
        EXPECT_EQ(reported[0].item, c.row) << c.name;
        EXPECT_EQ(reported[0].subItem, 1) << c.name;
        ASSERT_EQ(editTexts.size(), 1u) << c.name;
        EXPECT_EQ(editTexts[0], std::wstring(c.typed)) << c.name;
        EXPECT_EQ(list->CellText(c.row, 1), start) << c.name << ": the list leaves the cell to its parent";
    }
}

TEST_F(ListViewEditorsTest, TypeTagsAreCaseSensitive) {
    // Deleting and inserting at 2 leaves columns 0 and 1 as they were, so the "edit" tag can still
    // be checked at the end.
    SendMessageW(list->m_hWnd, LVM_DELETECOLUMN, 2, 0);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<LPWSTR>(L"Kind&type=Combobox");
    SendMessageW(list->m_hWnd, LVM_INSERTCOLUMNW, 2, reinterpret_cast<LPARAM>(&column));
    events.clear();
    // With a capital C the tag no longer matches, so the press neither asks the parent nor opens
    // an editor.
    Click(0, 2);
    EXPECT_TRUE(Of(C::kEventComboCell).empty()) << "a plain column";
    EXPECT_FALSE(list->EditOpen());
    Click(0, 1);
    EXPECT_TRUE(list->EditOpen()) << "\"edit\" as written";
}

// ---------------------------------------------------------------------------
// The combo box

TEST_F(ListViewEditorsTest, ComboCellsAskTheParentAndOpenWithCommand936) {
    // The press only reports the cell. The box opens when the parent answers with the command,
    // since only the parent knows the choices.
    Click(2, 2);
    const std::vector<lvtest::Event> asked = Of(C::kEventComboCell);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].item, 2);
    EXPECT_EQ(asked[0].subItem, 2);

    // "Sel" -1: the cell's text as caption, nothing selected.
    ASSERT_EQ(OpenCombo(2, 2, {L"red", L"green", L"blue"}, -1), S_OK);
    ASSERT_TRUE(list->ComboOpen());
    ASSERT_NE(Combo(), nullptr);
    EXPECT_TRUE(IsWindowVisible(ComboWindow()));
    EXPECT_EQ(TextOf(ComboWindow()), L"R2C2");
    EXPECT_EQ(Combo()->Selection(), -1);
    EXPECT_EQ(Combo()->ItemCount(), 3);
    RECT rc{};
    GetWindowRect(ComboWindow(), &rc);
    MapWindowPoints(nullptr, list->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    const RECT label = Label(2, 2);
    // Unlike the edit, the combo box covers the label exactly, without an inset.
    EXPECT_TRUE(EqualRect(&rc, &label));

    // The entry selected at opening sends nothing and keeps the box open.
    IUIComponent* const combo = list->ComboComponent();
    // Opened for another cell without closing first: the same component moves over and takes the
    // new caption, entry 1, "green".
    ASSERT_EQ(OpenCombo(1, 2, {L"red", L"green", L"blue"}, 1), S_OK);
    EXPECT_EQ(list->ComboComponent(), combo) << "made once, reused";
    EXPECT_EQ(TextOf(ComboWindow()), L"green");
    events.clear();
    Choose(1);
    EXPECT_TRUE(Of(C::kEventComboChoice).empty());
    EXPECT_TRUE(list->ComboOpen());
    // Differs from the selected entry 1, so it is reported with the cell (1, 2) and the entry's
    // index in lParam, and the box closes.
    Choose(2);
    const std::vector<lvtest::Event> chosen = Of(C::kEventComboChoice);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].item, 1);
    EXPECT_EQ(chosen[0].subItem, 2);
    EXPECT_EQ(chosen[0].lParam, 2);
    EXPECT_FALSE(list->ComboOpen());
    EXPECT_FALSE(IsWindowVisible(ComboWindow()));

    // Cells that do not exist, and no choices.
    EXPECT_EQ(OpenCombo(9, 2, {L"a"}, 0), E_FAIL);
    EXPECT_EQ(OpenCombo(0, 3, {L"a"}, 0), E_FAIL);
    EXPECT_EQ(OpenCombo(0, 2, {}, 0), E_FAIL);
    EXPECT_EQ(list->Execute(C::kCmdOpenCombo, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_FALSE(list->ComboOpen());
}

TEST_F(ListViewEditorsTest, TheComboClosesWhenTheFocusLeavesItButNotForItsDropDown) {
    ASSERT_EQ(OpenCombo(0, 2, {L"red", L"green"}, 0), S_OK);
    EXPECT_EQ(GetFocus(), ComboWindow());
    SetFocus(other_);
    EXPECT_FALSE(list->ComboOpen());

    ASSERT_EQ(OpenCombo(0, 2, {L"red", L"green"}, 0), S_OK);
    ASSERT_EQ(GetFocus(), ComboWindow());
    RECT client{};
    GetClientRect(ComboWindow(), &client);
    // Five in from the right edge, which opens the drop-down.
    SendMessageW(ComboWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 5, 5));
    const HWND dropDown = Combo()->DropDownWindow();
    ASSERT_TRUE(dropDown && IsWindow(dropDown));
    // The focus goes from the box to its own drop-down. Closing here would take the list away
    // before the user could choose.
    SetFocus(dropDown);
    EXPECT_EQ(GetFocus(), dropDown);
    EXPECT_TRUE(list->ComboOpen());
}

// ---------------------------------------------------------------------------
// Header, wheel, repeated use

TEST_F(ListViewEditorsTest, DraggingADividerStopsAtTheMinimumAndClosesTheEditors) {
    Click(0, 1);
    ASSERT_TRUE(list->EditOpen());
    // Opened while the edit is in use, so the drag below has to leave neither editor open.
    ASSERT_EQ(OpenCombo(0, 2, {L"a", L"b"}, 0), S_OK);
    const HWND header = ListView_GetHeader(list->m_hWnd);
    // Column 0 is 100 wide, so x = 100 grabs its divider; dragging to 8 asks for a width of about
    // 8, and the column must end at the minimum.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));  // the divider of column 0
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 5));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(8, 5));
    EXPECT_EQ(SendMessageW(list->m_hWnd, LVM_GETCOLUMNWIDTH, 0, 0), C::kMinColumnWidth);
    EXPECT_FALSE(list->EditOpen());
    EXPECT_FALSE(list->ComboOpen());
    EXPECT_TRUE(Of(C::kEventEditCommit).empty());
}

TEST_F(ListViewEditorsTest, TheWheelClosesBothEditorsWithoutCommitting) {
    Click(0, 1);
    ASSERT_TRUE(list->EditOpen());
    // The text is changed on purpose: losing the focus would report it, whereas the wheel must
    // drop it without an event.
    SendMessageW(EditWindow(), WM_CHAR, L'w', 1);
    SendMessageW(list->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_FALSE(list->EditOpen());
    EXPECT_FALSE(IsWindowVisible(EditWindow()));
    EXPECT_TRUE(Of(C::kEventEditCommit).empty());
    ASSERT_EQ(OpenCombo(1, 2, {L"a", L"b"}, 0), S_OK);
    SendMessageW(list->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_FALSE(list->ComboOpen());
    EXPECT_FALSE(IsWindowVisible(ComboWindow()));
}

TEST_F(ListViewEditorsTest, RepeatedOpeningLeavesNoObjectsOrWindows) {
    // Built so that a cycle yields one commit and one choice: the typed letter never equals the
    // cell's text, which the list leaves alone, and entry (i + 1) % 3 always differs from the
    // selected i % 3.
    const auto cycle = [&](int i) {
        Click(i % 4, 1);
        SendMessageW(EditWindow(), WM_CHAR, L'a' + (i % 26), 1);
        SendMessageW(EditWindow(), WM_KEYDOWN, VK_RETURN, 1);
        OpenCombo(i % 4, 2, {L"x", L"y", L"z"}, i % 3);
        Choose((i + 1) % 3);
    };
    // Both editors made, and the system's caches of windows drawn once.
    for (int i = 0; i < 5; ++i) cycle(i);
    testsupport::GdiObjectCounter gdi;
    const int windows = testsupport::CountThreadWindows();
    for (int i = 5; i < 105; ++i) cycle(i);
    // The events are not cleared after the first rounds, so the total is 5 + 100 = 105, while the
    // object and window counts cover only the last 100.
    EXPECT_EQ(Of(C::kEventEditCommit).size(), 105u);
    EXPECT_EQ(Of(C::kEventComboChoice).size(), 105u);
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
