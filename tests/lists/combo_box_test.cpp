// The combo box "ComboBoxEx": its command table, the drop-down of menus and
// the choice from it, the inner edit and its commits, and the box's look.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "list_view_test_support.h"
#include "richedit/combo_box_component_ex.h"
#include "support/capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using testsupport::Bag;
using Box = CComboBoxComponentEx;

// Reads at most 255 characters; a longer caption would come back cut.
std::wstring TextOf(HWND hwnd) {
    wchar_t buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

class ComboBoxTest : public testsupport::ComponentTest<Box> {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    void SetUp() override {
        ComponentTest::SetUp();
        // The menu stack is reached through a global accessor, so entries left by an earlier test
        // could otherwise take the keys meant for this one.
        if (ISysMenuStack* stack = core::MenuStack()) stack->Clear();
        // A second window that can take the keyboard focus, which is how a test makes the inner
        // edit lose it. At y = 200 it lies clear of the box.
        other_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 200, 80, 20, host(), nullptr, nullptr,
                                 nullptr);
    }
    void TearDown() override {
        // The handler may capture locals of the test body by reference, and those are gone by now.
        // It is dropped before the windows are destroyed, since that can still send messages to
        // the parent.
        parent->onEvent = nullptr;
        if (ISysMenuStack* stack = core::MenuStack()) {
            // Open menus are closed while the boxes that own them still exist; DestroyMade comes
            // after.
            stack->CloseMenus(nullptr);
            stack->Clear();
        }
        DestroyMade();
        // Destroying the host would destroy this child too and leave a stale handle, so it goes
        // before the base class tears down.
        if (other_) DestroyWindow(other_);
        ComponentTest::TearDown();
    }

    // The rectangle makes the box 150 wide and 26 high, and the client coordinates used throughout
    // the tests follow from that. Answers null when creation fails, so callers assert on it first.
    // The results of adding the items are not checked here.
    Box* MakeBox(const std::vector<std::wstring>& items = {}, bool allowEdit = false) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), {10, 10, 160, 36});
        bag.Set(L"ID", L"ID_COMBO");
        if (allowEdit) bag.Set(L"AllowEdit", testsupport::Int(1));
        Box* box = Make(bag);
        if (!box) return nullptr;
        for (const std::wstring& item : items) {
            Bag add;
            add.Set(L"strText", item.c_str());
            box->Execute(Box::kCmdAddString, add.get());
        }
        return box;
    }
    // Keeps the order of arrival. In these tests 2258 reports a choice from the drop-down, 2259
    // the start of editing, and 1024 followed by 2260 a commit.
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        // The box's own (the inner edit's notifications come relayed under
        // its ID; EN_UPDATE is 1024 as well).
        for (const auto& c : parent->commands)
            if (c.stringId == L"ID_COMBO" && (c.code == 2258 || c.code == 2259 || c.code == 2260 || c.code == 1024))
                codes.push_back(c.code);
        return codes;
    }
    // The pointer is borrowed: it holds only as long as the box keeps the edit, which ends with a
    // commit or Esc. Fetch it again after each of those; null means that no edit is open.
    static IUIComponent* InnerEdit(Box* box) {
        IUIComponent* edit = nullptr;
        box->UIGetChildComponentByName(L"ID_COMBO_EDIT_COMPONENT", &edit);
        if (edit) edit->Release();  // the box holds it
        return edit;
    }

    HWND other_ = nullptr;
};

// ---------------------------------------------------------------------------
// Commands

TEST_F(ComboBoxTest, CommandTable) {
    Box* box = MakeBox();
    ASSERT_NE(box, nullptr);
    // The steps run in order on one box and build on each other, so a step added in the middle can
    // change what the later ones must expect.
    struct Step {
        long command;
        std::vector<std::pair<const wchar_t*, _variant_t>> entries;
        HRESULT hr;
        long result;  // "Result" afterwards; LONG_MIN: not looked at
        const wchar_t* text = nullptr;  // "SzText" afterwards
    };
    const long kAny = LONG_MIN;
    // The list becomes alpha 0, Beta 1, gamma 2. The return code alone does not tell success:
    // reading the text of item 5 gives S_OK with -1 as the result, while selecting item 3 gives
    // S_FALSE. With items but no selection, GetCurSel is S_OK with -1. FindString begins behind
    // StartAfter and does not wrap, so alpha is missed from 0 but found from -1; it also respects
    // case.
    const std::vector<Step> steps = {
        {Box::kCmdGetCurSel, {}, S_FALSE, -1},
        {Box::kCmdSetItemData, {{L"Index", _variant_t(0L)}}, S_FALSE, -1},
        {Box::kCmdGetItemText, {{L"Index", _variant_t(0L)}}, S_FALSE, -1},
        {Box::kCmdAppendString, {{L"SzString", _variant_t(L"alpha")}}, S_OK, 0},
        {Box::kCmdAppendString, {{L"SzString", _variant_t(L"Beta")}}, S_OK, 1},
        {Box::kCmdAddString, {{L"strText", _variant_t(L"gamma")}}, S_OK, kAny},
        {Box::kCmdGetCount, {}, S_OK, 3},
        {Box::kCmdGetCurSel, {}, S_OK, -1},
        {Box::kCmdSetCurSel, {{L"Select", _variant_t(3L)}}, S_FALSE, -1},
        {Box::kCmdSetCurSel, {{L"Select", _variant_t(1L)}}, S_OK, kAny},
        {Box::kCmdGetCurSel, {}, S_OK, 1},
        {Box::kCmdGetItemText, {{L"Index", _variant_t(2L)}}, S_OK, kAny, L"gamma"},
        {Box::kCmdGetItemText, {{L"Index", _variant_t(5L)}}, S_OK, -1},
        {Box::kCmdFindString, {{L"StartAfter", _variant_t(-1L)}, {L"SzString", _variant_t(L"alpha")}}, S_OK, 0},
        {Box::kCmdFindString, {{L"StartAfter", _variant_t(0L)}, {L"SzString", _variant_t(L"alpha")}}, S_FALSE, -1},
        {Box::kCmdFindString, {{L"StartAfter", _variant_t(-5L)}, {L"SzString", _variant_t(L"beta")}}, S_FALSE, -1},
        {Box::kCmdFindString, {{L"StartAfter", _variant_t(-5L)}, {L"SzString", _variant_t(L"Beta")}}, S_OK, 1},
        // A later value replaces the earlier one of the same index.
        {Box::kCmdSetItemData, {{L"Index", _variant_t(2L)}, {L"ItemData", _variant_t(10L)}}, S_OK, kAny},
        {Box::kCmdSetItemData, {{L"Index", _variant_t(2L)}, {L"ItemData", _variant_t(20L)}}, S_OK, kAny},
        {Box::kCmdGetItemData, {{L"Index", _variant_t(2L)}}, S_OK, 20},
        {Box::kCmdSetItemData, {{L"Index", _variant_t(1L)}, {L"ItemData", _variant_t(7L)}}, S_OK, kAny},
        {Box::kCmdSetItemData, {{L"Index", _variant_t(9L)}, {L"ItemData", _variant_t(5L)}}, S_OK, -1},
        {Box::kCmdGetItemData, {{L"Index", _variant_t(9L)}}, S_FALSE, -1},
        // Removing item 1 takes its record; item 2's moves up with it.
        {Box::kCmdDeleteString, {{L"Item", _variant_t(1L)}}, S_OK, kAny},
        {Box::kCmdDeleteString, {{L"Item", _variant_t(7L)}}, S_FALSE, kAny},
        {Box::kCmdGetItemData, {{L"Index", _variant_t(1L)}}, S_OK, 20},
        {Box::kCmdGetItemData, {{L"Index", _variant_t(2L)}}, S_FALSE, -1},
        {Box::kCmdGetItemText, {{L"Index", _variant_t(1L)}}, S_OK, kAny, L"gamma"},
        {Box::kCmdClearTexts, {}, S_OK, kAny},
        {Box::kCmdGetCount, {}, S_OK, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // A fresh bag for each step, so that a "Result" left by an earlier command cannot satisfy
        // this one.
        Bag bag;
        for (const auto& e : s.entries) bag.Set(e.first, e.second);
        EXPECT_EQ(box->Execute(s.command, bag.get()), s.hr) << "step " << i;
        if (s.result != kAny) {
            _variant_t r = testsupport::Get(bag.get(), L"Result");
            long value = 0;
            // Commands store "Result" either as a 32-bit integer or as a pointer-sized value. The
            // second kind is read through GetPointer and narrowed to long, which keeps small
            // numbers and -1 intact.
            if (V_VT(&r) == VT_I4) {
                value = V_I4(&r);
            } else {
                void* p = nullptr;
                bag.get()->GetPointer(const_cast<BSTR>(L"Result"), &p);
                value = static_cast<long>(reinterpret_cast<intptr_t>(p));
            }
            EXPECT_EQ(value, s.result) << "step " << i;
        }
        if (s.text) {
            EXPECT_EQ(testsupport::GetStr(bag.get(), L"SzText"), s.text) << "step " << i;
        }
    }
    // 925 kept the caption 833 set; 835 clears it with the data.
    EXPECT_EQ(TextOf(box->m_hWnd), L"Beta");
    // The list is empty at this point, so an item and a value for it are put back to give the
    // reset something to clear.
    Bag again;
    again.Set(L"strText", L"x");
    box->Execute(Box::kCmdAddString, again.get());
    Bag data;
    data.Set(L"Index", _variant_t(0L)).Set(L"ItemData", _variant_t(3L));
    box->Execute(Box::kCmdSetItemData, data.get());
    EXPECT_EQ(box->Execute(Box::kCmdResetContent, nullptr), S_OK);
    EXPECT_EQ(TextOf(box->m_hWnd), L"");
    EXPECT_EQ(box->ItemCount(), 0);

    // Without a bag.
    EXPECT_EQ(box->Execute(Box::kCmdAddString, nullptr), E_POINTER);
    // The reset above left the list empty, and that is tested before the bag is. The commands
    // around it reject the missing bag itself, with different codes.
    EXPECT_EQ(box->Execute(Box::kCmdDeleteString, nullptr), S_FALSE) << "empty list first";
    EXPECT_EQ(box->Execute(Box::kCmdGetCount, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(box->Execute(Box::kCmdFindString, nullptr), STG_E_INVALIDPARAMETER);
}

// ---------------------------------------------------------------------------
// Drop-down

TEST_F(ComboBoxTest, DropDownShowsTheItemsAndAChoiceIsReportedBeforeTheCaption) {
    Box* box = MakeBox({L"one", L"two", L"three"});
    ASSERT_NE(box, nullptr);
    // In a box 150 wide and 26 high, (145, 10) is near the right edge. The message is sent
    // directly, so the real mouse plays no part.
    SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 10));  // the arrow
    IUIComponent* menu = box->DropDownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(core::ReadStringPropertyById(menu, 255), L"ID_COMBO_MENU_COMPONENT");
    const HWND menuWindow = GetComponentHWND(menu);
    ASSERT_TRUE(IsWindowVisible(menuWindow));
    RECT boxRect{}, menuRect{};
    GetWindowRect(box->m_hWnd, &boxRect);
    GetWindowRect(menuWindow, &menuRect);
    EXPECT_EQ(menuRect.left, boxRect.left);
    // The menu overlaps the box's lower edge by one pixel, give or take one.
    EXPECT_NEAR(menuRect.top, boxRect.bottom - 1, 1);
    EXPECT_TRUE(IsWindowVisible(box->DropDownWindow()));
    RECT listRect{};
    GetWindowRect(box->DropDownWindow(), &listRect);
    EXPECT_EQ(listRect.right - listRect.left, 150 - 1) << "the box's width less 1";
    IUIComponent* scroll = nullptr;
    ASSERT_EQ(UIGetComponentFromWindow(box->DropDownWindow(), &scroll), S_OK);
    const UIObjectPtr<IUIComponent> held(scroll, false);
    for (long i = 0; i < 3; ++i) {
        Bag find;
        // The menu's items carry IDs built from their index, so "ID_MITEM_1" must be found at
        // position 1.
        find.Set(L"ID", (L"ID_MITEM_" + std::to_wstring(i)).c_str());
        scroll->Execute(776, find.get());
        EXPECT_EQ(testsupport::GetI4(find.get(), L"Item"), i);
    }

    // Starts with a text that is not expected, so a handler that never ran is told apart from an
    // empty caption.
    std::wstring captionAtChoice = L"unset";
    // Takes the caption at the moment 2258 arrives. It is still empty then, as the box changes its
    // text only after the parent has been told; a handler that wants the choice cannot read it
    // from the caption.
    parent->onEvent = [&](UINT msg) {
        if (msg == WM_COMMAND && !parent->commands.empty() && parent->commands.back().code == 2258)
            captionAtChoice = TextOf(box->m_hWnd);
    };
    // Keys reaching the box go to the drop-down through its filter.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
        MSG m{box->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        // True means the filter has consumed the key, so a message loop would not dispatch it to
        // the box as well.
        EXPECT_TRUE(UIPreTranslateMessage(&m));
    }
    EXPECT_EQ(box->Selection(), 2);
    EXPECT_EQ(captionAtChoice, L"");
    EXPECT_EQ(TextOf(box->m_hWnd), L"three");
    ASSERT_FALSE(parent->commands.empty());
    EXPECT_EQ(Codes(), std::vector<WORD>{2258});
    EXPECT_EQ(parent->commands.back().stringId, L"ID_COMBO");
    EXPECT_FALSE(box->Dropped()) << "Enter ended the drop-down";
    // With the drop-down gone the box's keys pass.
    MSG m{box->m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
    EXPECT_FALSE(UIPreTranslateMessage(&m));
}

TEST_F(ComboBoxTest, AnEmptyListShowsNoDropDown) {
    Box* box = MakeBox();
    ASSERT_NE(box, nullptr);
    SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 10));
    // The menu component exists even for an empty list; it is only its window that stays hidden.
    ASSERT_NE(box->DropDownMenu(), nullptr);
    EXPECT_FALSE(IsWindowVisible(GetComponentHWND(box->DropDownMenu())));
    // The next press only ends the drop-down; the one after opens again,
    // and the unshown menu does not pile up.
    SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 10));
    SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 10));
    long children = 0;
    box->GetChildComponentCount(&children);
    // The one child is the menu of the third press. Had the menu of the first press been kept, the
    // count would be 2.
    EXPECT_EQ(children, 1);
}

// ---------------------------------------------------------------------------
// The inner edit

TEST_F(ComboBoxTest, InnerEditCommitsOnFocusLossAndEnterAndDropsOnEsc) {
    Box* box = MakeBox({}, true);
    ASSERT_NE(box, nullptr);
    // Gives the inner edit a known text to start from. Commands reported up to here are dropped,
    // so Codes() below covers only the editing.
    CUICallHelper(static_cast<IUIComponent*>(box)).put_Caption(L"start");
    parent->commands.clear();

    // The box hands the focus on within this call, so the edit exists and has the focus as soon as
    // it returns.
    SetFocus(box->m_hWnd);
    IUIComponent* edit = InnerEdit(box);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Codes(), std::vector<WORD>{2259});
    const HWND editWindow = GetComponentHWND(edit);
    EXPECT_EQ(GetFocus(), editWindow);
    RECT rc{};
    GetWindowRect(editWindow, &rc);
    // Two points cover the whole rectangle, which turns from screen coordinates into the box's
    // client coordinates.
    MapWindowPoints(nullptr, box->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 6);
    EXPECT_EQ(rc.top, 7);
    EXPECT_EQ(TextOf(editWindow), L"start");
    EXPECT_TRUE(box->Editing());
    // The result is "typed" and not "starttyped", so the edit opens with its text selected and the
    // first letter replaces it.
    for (wchar_t c : std::wstring(L"typed")) SendMessageW(editWindow, WM_CHAR, c, 1);
    SetFocus(other_);
    EXPECT_EQ(TextOf(box->m_hWnd), L"typed");
    // 1024 belongs to the commit, not to typing: five letters give just one, and in the Esc case
    // further down a typed letter gives none.
    EXPECT_EQ(Codes(), (std::vector<WORD>{2259, 1024, 2260}));
    EXPECT_EQ(InnerEdit(box), nullptr);
    EXPECT_FALSE(box->Editing());

    // Enter in a single-line edit commits.
    parent->commands.clear();
    // The focus is on the other window at this point, so this is a real change of focus and opens
    // a new edit, which starts with "typed" as its text.
    SetFocus(box->m_hWnd);
    ASSERT_NE(InnerEdit(box), nullptr);
    SendMessageW(GetComponentHWND(InnerEdit(box)), WM_CHAR, L'z', 1);
    SendMessageW(GetComponentHWND(InnerEdit(box)), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(TextOf(box->m_hWnd), L"z");
    EXPECT_EQ(Codes(), (std::vector<WORD>{2259, 1024, 2260}));

    // Esc drops the text and the box draws its caption again.
    parent->commands.clear();
    SetFocus(box->m_hWnd);
    ASSERT_NE(InnerEdit(box), nullptr);
    SendMessageW(GetComponentHWND(InnerEdit(box)), WM_CHAR, L'q', 1);
    // The "q" is lost: the caption keeps "z" from the commit before, and neither 1024 nor 2260
    // follows the 2259.
    SendMessageW(GetComponentHWND(InnerEdit(box)), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(InnerEdit(box), nullptr);
    EXPECT_EQ(TextOf(box->m_hWnd), L"z");
    EXPECT_EQ(Codes(), std::vector<WORD>{2259});
    EXPECT_FALSE(box->Editing());
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(ComboBoxTest, FramesFollowTheStateAndTheDefaultTextShowsForAnEmptyCaption) {
    // Each frame is one solid colour that no other frame uses, so a single pixel tells which frame
    // was drawn.
    const COLORREF normal = RGB(10, 200, 10), hot = RGB(200, 10, 10), disabled = RGB(10, 10, 200);
    const COLORREF arrow0 = RGB(250, 250, 0), arrow1 = RGB(0, 250, 250), arrow4 = RGB(250, 0, 250);
    lvtest::StripImage background(L"combo_bkgnd", {normal, hot, disabled}, 30, 30);
    // Five arrow frames, of which the test expects 0 for normal, 1 for hot and 4 for disabled.
    // Frames 2 and 3 have colours of their own, so choosing one by mistake would fail.
    lvtest::StripImage arrow(L"combo_arrow", {arrow0, arrow1, RGB(1, 1, 1), RGB(2, 2, 2), arrow4}, 26, 22);
    ASSERT_TRUE(background.Saved() && arrow.Saved());
    Box* box = MakeBox();
    ASSERT_NE(box, nullptr);
    box->BackgroundImage().SetImage(background.Path());
    box->ArrowImage().SetImage(arrow.Path());
    core::SetPropertyByName(static_cast<IUIComponent*>(box), L"DefaultText", _variant_t(L"Choose"));
    // 119 by 14 pixels, 1666 in all. Its corner (6, 7) is where the inner edit is placed as well.
    const RECT textArea{6, 7, 125, 21};
    struct Case {
        const char* state;
        COLORREF box;
        COLORREF arrow;
    };
    const auto check = [&](const Case& c) {
        // The first pixel lies left of the text area and the second right of it, so the text
        // cannot cover either.
        const testsupport::Capture shot = testsupport::CapturePrintClient(box->m_hWnd);
        EXPECT_EQ(shot.At(3, 13), c.box) << c.state;
        EXPECT_EQ(shot.At(140, 13), c.arrow) << c.state;
        // Counts what is not background within the text area. The glyphs' exact shape depends on
        // the font, so the check asks only for more than none.
        const int textPixels = (textArea.right - textArea.left) * (textArea.bottom - textArea.top) -
                               shot.Count(c.box, textArea);
        EXPECT_GT(textPixels, 0) << c.state << ": the default text";
    };
    check({"normal", normal, arrow0});
    SendMessageW(box->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    check({"hot", hot, arrow1});
    // Ends the hover before the box is disabled, so the next frame is due to the disabled state
    // alone.
    SendMessageW(box->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EnableWindow(box->m_hWnd, FALSE);
    check({"disabled", disabled, arrow4});
    EnableWindow(box->m_hWnd, TRUE);
    // The counterpart of the checks above: without a default text all 1666 pixels are background,
    // which shows that the pixels counted before came from the text.
    core::SetPropertyByName(static_cast<IUIComponent*>(box), L"DefaultText", _variant_t(L""));
    const testsupport::Capture empty = testsupport::CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(empty.Count(normal, textArea), (textArea.right - textArea.left) * (textArea.bottom - textArea.top));

    // Counting starts after the box has been painted in each state, so objects it keeps from a
    // first paint do not count. A single object lost per paint would add up to 50.
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 50; ++i) testsupport::CapturePrintClient(box->m_hWnd);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
