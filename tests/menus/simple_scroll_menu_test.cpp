// The simple scroll menu: creation, properties, sizing and the scroll bar,
// the keys and the focus hand-back, choosing a row, the commands, the
// wheel, and an owner that destroys the list from its own notification.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "simple_scroll_menu_test_support.h"

namespace {

using ssmtest::ScrollMenuTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::MessageSpy;
using C = CSimpleScrollMenuComponent;

// Reads one property by name. A failing read marks the test as failed, names the property and
// still goes on, so the caller then gets whatever the variant was left with. The returned
// _variant_t owns its contents: a string taken straight from the temporary, as
// V_BSTR(&GetProp(...)) does, is valid only until that full expression ends.
_variant_t GetProp(IUIComponent* c, const wchar_t* name) {
    _variant_t v;
    EXPECT_EQ(static_cast<CUIComponent*>(c)->GetProperty(name, &v.GetVARIANT()), S_OK) << name;
    return v;
}

// SendMessageW returns only after the window procedure has run, so a test can check the hot row,
// scroll position and focus on the next line. The result is the handler's answer, 0 for the arrow
// keys tested here.
LRESULT Key(CSimpleScrollMenuComponent* menu, WPARAM key) { return SendMessageW(menu->m_hWnd, WM_KEYDOWN, key, 0); }

// Goes through the property, which takes a row without checking it against the list: the tests
// below set -1 and indexes past the last row and still get S_OK. Setting it up this way sends no
// key, so the scroll and focus effects of the keys stay out of the preparation.
void SetHot(CSimpleScrollMenuComponent* menu, int row) { EXPECT_EQ(menu->SetProperty(L"HotItem", Int(row)), S_OK); }

// Adds nothing to the shared fixture. It gives these tests a suite name of their own, while the
// skin tests at the end derive from the same base with a different teardown.
class SimpleScrollMenuTest : public ScrollMenuTest {};

TEST_F(SimpleScrollMenuTest, CreationMakesAHiddenNonActivatingToolWindowUnderItsParent) {
    C* menu = Make();
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"simplescrollmenu");
    // Compared for equality rather than bit by bit, so an extra class style fails the test as
    // surely as a missing one. CS_DBLCLKS matters to input: with it the second press of a quick
    // pair arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN.
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE),
              static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_FALSE(style & WS_VISIBLE);
    EXPECT_FALSE(style & WS_TABSTOP);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetParent(hwnd), host());
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    IUIComponent* p = nullptr;
    // The call hands out a counted reference, which is why the pointer is released once it has
    // been compared.
    ASSERT_EQ(menu->GetParentComponent(&p), S_OK);
    EXPECT_EQ(p, static_cast<IUIComponent*>(parent));
    p->Release();
    // Creation finished counted the rows (none yet); adding keeps it in step.
    EXPECT_EQ(menu->ItemCount(), 0);
    AddRows(menu, 3);
    EXPECT_EQ(menu->ItemCount(), 3);

    // A null bag is refused.
    EXPECT_EQ(menu->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
}

// From a compiled resource the window is enabled and put above the others,
// as from a bag.
TEST_F(SimpleScrollMenuTest, CreationFromAResourceEnablesTheWindowAndMakesItTopmost) {
    testsupport::FakeBinResource resource;
    resource.className = L"simplescrollmenu";
    resource.id = L"ID_RESOURCE_LIST";
    resource.rect = {20, 30, 140, 90};
    // The resource asks for a disabled window on purpose, so finding it enabled below can only
    // come from the creation code and not from the style passed in.
    resource.style = WS_POPUP | WS_DISABLED;
    // Built by hand instead of through CreateComponent, so the test itself has to name the window
    // class before creating and take the reference that the last Release gives back.
    auto* menu = new C();
    menu->InternalSetClass(L"simplescrollmenu");
    menu->AddRef();
    // InternalCreate is overloaded for a bag and for a resource; the cast selects the resource
    // form, as the cast null selects the bag form in the test above.
    ASSERT_EQ(menu->InternalCreate(static_cast<IBinUIResource*>(&resource)), S_OK);
    const HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Destroying the component ends the window at once, but the object lives on until the
    // reference taken above is released. The handle was copied earlier so that it can still be
    // tested here.
    menu->DestroyComponent();
    EXPECT_FALSE(IsWindow(hwnd));
    menu->Release();
}

TEST_F(SimpleScrollMenuTest, PropertiesStartAtTheirDefaultsWithTheirTypes) {
    C* menu = Make();
    ASSERT_TRUE(menu);
    // By name, each default with its getter's type.
    testsupport::ExpectProperties(menu, {
        {0, L"IsMenuItem", Bool(true)},  {0, L"AutoSize", Bool(false)},  {0, L"Vertical", Bool(true)},
        {0, L"TextLeft", I4(-1)},        {0, L"RenderLeft", I4(-1)},     {0, L"ImageLeft", I4(-1)},
        {0, L"MaxItemCount", I4(-1)},    {0, L"CheckItem", Int(-1)},     {0, L"HotItem", Int(-1)},
        {0, L"ItemCount", Int(0)},       {0, L"MaxHeight", I4(-1)},
    });
    const _variant_t more = GetProp(menu, L"EvenMoreText");
    // The type is asserted first because V_BSTR reads the variant's union blindly; with another
    // type in it the comparison would follow a meaningless pointer.
    ASSERT_EQ(V_VT(&more), VT_BSTR);
    EXPECT_STREQ(V_BSTR(&more), L"...");
    EXPECT_EQ(GetProp(menu, L"Visible").vt, VT_BOOL);  // the window base's 594 is there too
}

TEST_F(SimpleScrollMenuTest, PropertiesReadBackWhatWasSetAndRefuseWhatDoesNotConvert) {
    C* menu = Make();
    ASSERT_TRUE(menu);
    // By name: the value written, then what reading answers, typed.
    const _variant_t unchecked;
    // What is written need not have the type that is read: RenderLeft takes the string "7" and
    // answers the number 7, and CheckItem takes an I4 and answers an INT. ItemCount accepts 44
    // although the list has no rows, so the property is a plain stored number that a caller can
    // put out of step with the list.
    testsupport::ExpectProperties(menu, {
        {0, L"AutoSize", unchecked, I2(VARIANT_TRUE), Bool(true)},
        {0, L"Vertical", unchecked, I2(VARIANT_FALSE), Bool(false)},
        {0, L"TextLeft", unchecked, I4(30), I4(30)},
        {0, L"RenderLeft", unchecked, Bstr(L"7"), I4(7)},
        {0, L"ImageLeft", unchecked, I4(9), I4(9)},
        {0, L"MaxItemCount", unchecked, I4(12), I4(12)},
        {0, L"CheckItem", unchecked, I4(2), Int(2)},
        {0, L"HotItem", unchecked, Int(1), Int(1)},
        {0, L"ItemCount", unchecked, Int(44), Int(44)},
        {0, L"MaxHeight", unchecked, I4(40), I4(40)},
    });
    ASSERT_EQ(menu->SetProperty(L"EvenMoreText", _variant_t(L"more")), S_OK);
    EXPECT_STREQ(V_BSTR(&GetProp(menu, L"EvenMoreText").GetVARIANT()), L"more");

    // By framework-wide ID, as an embedding popup menu reaches them.
    ASSERT_EQ(menu->SetProperty2_GlobalPropID(697, Int(3)), S_OK);
    // Property 697 is the same value as "HotItem", and 289 below is "ItemCount", which therefore
    // still answers the 44 written by name above.
    EXPECT_EQ(menu->HotRow(), 3);
    _variant_t count;
    ASSERT_EQ(menu->GetProperty2_GlobalPropID(289, &count.GetVARIANT()), S_OK);
    EXPECT_EQ(V_VT(&count), VT_INT);
    EXPECT_EQ(V_INT(&count), 44);

    // Text that is no number is refused before anything is stored, so the 40 written earlier must
    // still be there on the next line.
    EXPECT_EQ(menu->SetProperty(L"MaxHeight", _variant_t(L"tall")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(V_I4(&GetProp(menu, L"MaxHeight").GetVARIANT()), 40);
    EXPECT_NE(menu->SetProperty(L"IsMenuItem", I2(VARIANT_FALSE)), S_OK);  // read-only
    EXPECT_EQ(menu->GetProperty(L"HotItem", nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(SimpleScrollMenuTest, RecalcSizeSizesFromTheRowsAndShowsTheBarOnlyWhenCapped) {
    struct Case {
        int itemHeight;  // class-level value (<= 0: the fallback row height)
        int rows;
        long maxHeight;
        int height;
        bool bar;
    };
    // Height is rows times row height, cut to MaxHeight, where -1 means no cap. Three rows of 20
    // need 60: a cap of 40 gives height 40 with a bar, a cap of 100 leaves 60 without one. A row
    // height of 0 or -5 is replaced by the fallback height.
    const Case cases[] = {
        {20, 3, -1, 60, false}, {20, 3, 40, 40, true},  {20, 3, 100, 60, false},
        {22, 2, -1, 44, false}, {0, 3, -1, 3 * C::kFallbackItemHeight, false},
        {-5, 3, 40, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ItemHeight " << c.itemHeight << " MaxHeight " << c.maxHeight);
        // The row height belongs to the class and not to one list, so it has to be set before
        // MakeSized builds and sizes the list for this case.
        Skin().itemHeight = c.itemHeight;
        C* menu = MakeSized(c.rows, c.maxHeight);
        ASSERT_TRUE(menu);
        HWND hwnd = menu->m_hWnd;
        EXPECT_EQ(ClientHeight(hwnd), c.height);
        // The component keeps its own layout rectangle beside the window's; both must follow the
        // resize, or the two would disagree about the list's height.
        EXPECT_EQ(menu->GetLayoutRect().bottom - menu->GetLayoutRect().top, c.height);
        EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.bar);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
        EXPECT_EQ(si.nMin, 0);
        // The range ends at the full row height, not one less. Windows lets a bar reach nMax -
        // nPage + 1, so five rows of 20 with a page of 40 end at 100 - 40 + 1 = 61. That is where
        // the 61 in the scrolling tests comes from.
        EXPECT_EQ(si.nMax, c.rows * C::ItemHeight());
        EXPECT_EQ(static_cast<int>(si.nPage), c.height);
    }
}

TEST_F(SimpleScrollMenuTest, RecalcSizeWithoutRowsOrWithoutAWindowChangesNothing) {
    C* menu = Make(150, 100);
    ASSERT_TRUE(menu);
    // With no rows the command succeeds and does nothing, so the height of 100 given at creation
    // stays instead of collapsing to zero.
    EXPECT_EQ(menu->Execute(C::kCmdRecalcSize, nullptr), S_OK);
    EXPECT_EQ(ClientHeight(menu->m_hWnd), 100);

    // This list never gets a window. A row is added first so that the failure comes from the
    // missing window and not from the empty list, which is no error in itself.
    auto* bare = new CSimpleScrollMenuComponent();
    bare->AddRef();
    bare->AddItem(L"ID_A", L"A", L"");
    EXPECT_EQ(bare->RecalcSize(), E_FAIL);
    bare->Release();
}

TEST_F(SimpleScrollMenuTest, UpAndDownMoveTheHotRowAndHandTheFocusBackAtTheEnds) {
    struct Case {
        int hot;
        WPARAM key;
        int expected;
        bool focusToParent;
    };
    // Rows are 0 to 4. Moving onto an end row hands the focus back just as staying on it does:
    // Down from 3 stops at 4 and gives the focus away. Direction counts too: Up from 1 lands on
    // row 0 and hands it back, while Down from -1 lands on the same row and keeps it.
    const Case cases[] = {
        {1, VK_DOWN, 2, false}, {3, VK_DOWN, 4, true}, {4, VK_DOWN, 4, true}, {-1, VK_DOWN, 0, false},
        {3, VK_UP, 2, false},   {1, VK_UP, 0, true},   {0, VK_UP, 0, true},
    };
    C* menu = MakeSized(5);
    ASSERT_TRUE(menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot " << c.hot << (c.key == VK_UP ? " Up" : " Down"));
        SetHot(menu, c.hot);
        // Set anew for each case, because an earlier case may have left the focus on the parent's
        // window.
        SetFocus(menu->m_hWnd);
        ASSERT_EQ(GetFocus(), menu->m_hWnd);
        EXPECT_EQ(Key(menu, c.key), 0);
        EXPECT_EQ(menu->HotRow(), c.expected);
        EXPECT_EQ(GetFocus(), c.focusToParent ? host() : menu->m_hWnd);
    }
}

TEST_F(SimpleScrollMenuTest, DownScrollsAHiddenHotRowUpToTheBottomEdge) {
    C* menu = MakeSized(5, 40);  // two rows visible
    ASSERT_TRUE(menu);
    // Row 1 (20..40) is the last one visible in a window 40 high, so the next Down has to scroll.
    // Row 2 ends at 60, and 60 - 40 gives the position 20.
    SetHot(menu, 1);
    Key(menu, VK_DOWN);
    EXPECT_EQ(menu->HotRow(), 2);
    EXPECT_EQ(GetScrollPos(menu->m_hWnd, SB_VERT), 20);  // row 2 (40..60) ends at the window's bottom
    Key(menu, VK_UP);
    EXPECT_EQ(GetScrollPos(menu->m_hWnd, SB_VERT), 20);  // row 1 (20..40) is wholly visible
    // Row 0 (0..20) lies above the view, which now covers 20..60, so this time the row is brought
    // to the top edge and the position returns to 0.
    Key(menu, VK_UP);
    EXPECT_EQ(menu->HotRow(), 0);
    EXPECT_EQ(GetScrollPos(menu->m_hWnd, SB_VERT), 0);
}

TEST_F(SimpleScrollMenuTest, EnterReportsTheHotRowsCommandToTheParent) {
    C* menu = MakeSized(3);
    ASSERT_TRUE(menu);
    SetHot(menu, 2);
    Key(menu, VK_RETURN);
    // The hot row is only where the keys or the mouse are; choosing copies it into the current
    // row, which is kept apart from it.
    EXPECT_EQ(menu->CurrentRow(), 2);
    ASSERT_EQ(parent->commands.size(), 1u);
    const testsupport::RecordingParent::Command& seen = parent->commands[0];
    EXPECT_EQ(seen.stringId, L"ID_ROW_2");
    // Only the low word can be compared, because WM_COMMAND carries the identifier in 16 bits of
    // wParam; the high word is the notification code, 0 for a choice.
    EXPECT_EQ(seen.id, LOWORD(core::MapCommandId(L"ID_ROW_2")));
    EXPECT_EQ(seen.code, 0);
}

TEST_F(SimpleScrollMenuTest, EnterChoosesNothingWithoutARealHotRow) {
    struct Case {
        int hot;
        int itemCount;  // "ItemCount" as overwritten by a caller (-2: left alone)
    };
    // Row 3 is the first index past three rows. The last two cases raise "ItemCount" to 10 and 4,
    // so rows 5 and 3 look valid by the count but do not exist; Enter has to be bounded by the
    // list itself. An overwritten count stays in force for the cases after it, hence the order.
    const Case cases[] = {{-1, -2}, {3, -2}, {5, 10}, {3, 4}};
    C* menu = MakeSized(3);
    ASSERT_TRUE(menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot " << c.hot << " ItemCount " << c.itemCount);
        if (c.itemCount != -2) {
            ASSERT_EQ(menu->SetProperty(L"ItemCount", Int(c.itemCount)), S_OK);
        }
        SetHot(menu, c.hot);
        Key(menu, VK_RETURN);
        EXPECT_TRUE(parent->commands.empty());
    }
}

TEST_F(SimpleScrollMenuTest, LeftGoesToTheParentWindowAndOtherKeysAreNotHandled) {
    C* menu = MakeSized(3);
    ASSERT_TRUE(menu);
    MessageSpy keys(host(), WM_KEYDOWN);
    // The lParam is given a distinct value to show that the key reaches the parent's window with
    // its repeat count and scan code bits unchanged.
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_LEFT, 0x4B0001);
    ASSERT_EQ(keys.Calls().size(), 1u);
    EXPECT_EQ(keys.Calls()[0].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(keys.Calls()[0].lParam, 0x4B0001);

    long result = 0;
    // SendMessageW would not show whether a key was handled, so the event is dispatched directly.
    // The flag starts TRUE, which makes FALSE after F5 prove that it was cleared; Down must then
    // set it again from FALSE.
    BOOL handled = TRUE;
    EXPECT_EQ(menu->DispatchEvent(menu, WM_KEYDOWN, menu->m_hWnd, VK_F5, 0, &result, &handled), S_OK);
    EXPECT_FALSE(handled);
    EXPECT_EQ(menu->DispatchEvent(menu, WM_KEYDOWN, menu->m_hWnd, VK_DOWN, 0, &result, &handled), S_OK);
    EXPECT_TRUE(handled);
}

TEST_F(SimpleScrollMenuTest, AClickChoosesTheRowUnderItAndNothingBelowTheLastRow) {
    C* menu = Make(150, 100);  // five rows' room for three rows
    ASSERT_TRUE(menu);
    AddRows(menu, 3);
    ShowWindow(menu->m_hWnd, SW_SHOWNA);
    struct Case {
        int y;
        const wchar_t* chosen;  // null: nothing
        int current;
    };
    // The row is y divided by the row height of 20: 25 gives row 1, and 59 is the last pixel of
    // row 2. At 65 the result would be 3, past the last row, so nothing is reported and the
    // current row keeps the 0 left by the case before.
    const Case cases[] = {{25, L"ID_ROW_1", 1}, {5, L"ID_ROW_0", 0}, {65, nullptr, 0}, {99, nullptr, 0},
                          {59, L"ID_ROW_2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Emptied for each click so that the size checked below counts this click alone.
        parent->commands.clear();
        SendMessageW(menu->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, c.y));
        SendMessageW(menu->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, c.y));
        if (c.chosen) {
            ASSERT_EQ(parent->commands.size(), 1u);
            EXPECT_EQ(parent->commands[0].stringId, c.chosen);
        } else {
            EXPECT_TRUE(parent->commands.empty());
        }
        EXPECT_EQ(menu->CurrentRow(), c.current);
    }
}

TEST_F(SimpleScrollMenuTest, MouseMovesTrackTheHotRow) {
    C* menu = MakeSized(4);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    MessageSpy moves(host(), WM_MOUSEMOVE);

    // A middle row: the move goes on to the parent's window as it came.
    SetFocus(hwnd);
    // 25 / 20 is row 1. The coordinates are passed on unconverted, still relative to the list and
    // not to the parent's window that receives them.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 25));
    EXPECT_EQ(menu->HotRow(), 1);
    ASSERT_EQ(moves.Calls().size(), 1u);
    EXPECT_EQ(moves.Calls()[0].lParam, MAKELPARAM(10, 25));
    EXPECT_EQ(GetFocus(), hwnd);

    // The same point again is handled without any change.
    SetHot(menu, 2);
    // The hot row was moved to 2 by hand so that a repeat is visible: if the unchanged point were
    // processed again, the row would fall back to 1. Windows can send WM_MOUSEMOVE without any
    // real movement, and that must not override a row reached by key.
    EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 25)), 0);
    EXPECT_EQ(menu->HotRow(), 2);

    // The last row hands the focus to the parent's window instead.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 65));
    EXPECT_EQ(menu->HotRow(), 3);
    // The count is still 1, so the move over the last row was not forwarded; handing over the
    // focus takes the place of passing the message on.
    EXPECT_EQ(moves.Calls().size(), 1u);
    EXPECT_EQ(GetFocus(), host());

    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(menu->HotRow(), -1);
}

TEST_F(SimpleScrollMenuTest, MouseActivationAndPositionChangesNeverActivate) {
    C* menu = MakeSized(3);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(host()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    // WM_WINDOWPOSCHANGING passes a pointer that the receiver may edit, so the result is read from
    // this same structure. SWP_NOMOVE is there to show that the no-activate flag is added to the
    // caller's flags and does not replace them.
    WINDOWPOS pos{hwnd, nullptr, 0, 0, 10, 10, SWP_NOMOVE};
    EXPECT_EQ(SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos)), 0);
    EXPECT_EQ(pos.flags, static_cast<UINT>(SWP_NOMOVE | SWP_NOACTIVATE));
}

TEST_F(SimpleScrollMenuTest, ScrollRequestsMoveWithinTheRangeAndHandTheFocusBack) {
    struct Case {
        const char* name;
        int start;
        WORD code;
        int expected;
    };
    // Five rows of 20 in a window 40 high: page 40, line 4, positions 0..61.
    const Case cases[] = {
        {"line down", 0, SB_LINEDOWN, 4},  {"line down at the end", 61, SB_LINEDOWN, 61},
        {"line up", 20, SB_LINEUP, 16},    {"line up at the top", 0, SB_LINEUP, 0},
        {"page down", 0, SB_PAGEDOWN, 40}, {"page down to the end", 40, SB_PAGEDOWN, 61},
        {"page up", 20, SB_PAGEUP, 0},     {"bottom", 10, SB_BOTTOM, 61},
        {"top", 30, SB_TOP, 0},            {"end scroll", 30, SB_ENDSCROLL, 30},
    };
    // A step that would leave the range is cut to its end: page down from 40 would reach 80 and
    // stops at 61, page up from 20 would reach -20 and stops at 0.
    C* menu = MakeSized(5, 40);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position and focus are put back for each case, so no case depends on where the one
        // before it ended.
        SetScrollPos(hwnd, SB_VERT, c.start, FALSE);
        SetFocus(hwnd);
        EXPECT_EQ(SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(c.code, 0), 0), 0);
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.expected);
        // The focus goes back for requests that move nothing as well, such as SB_ENDSCROLL or a
        // line up at the top.
        EXPECT_EQ(GetFocus(), host());
    }
    // With no rows counted nothing moves.
    ASSERT_EQ(menu->SetProperty(L"ItemCount", Int(0)), S_OK);
    // The five rows are still in the list and the bar keeps its range; only the stored count was
    // set to 0. Scrolling goes by that count, unlike Enter, which also needs the row to exist.
    SetScrollPos(hwnd, SB_VERT, 20, FALSE);
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 20);
}

TEST_F(SimpleScrollMenuTest, NotificationsGoToTheParentWithItsAnswer) {
    C* menu = MakeSized(2);
    ASSERT_TRUE(menu);
    parent->answer = 77;
    NMHDR header{menu->m_hWnd, 5, NM_CLICK};
    // The parent's answer has to travel back as the result of the message, since the sender of a
    // WM_NOTIFY may act on it.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 77);
    ASSERT_FALSE(parent->messages.empty());
    EXPECT_EQ(parent->messages.back(), static_cast<UINT>(WM_NOTIFY));

    // A command from elsewhere goes on as well, with its record.
    SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(LOWORD(core::MapCommandId(L"ID_ROW_1")), 3), 0);
    // The low word sent was the number mapped from the row's ID and the high word was the code 3.
    // The parent gets the string ID as well, although the message carried only the number.
    ASSERT_EQ(parent->commands.size(), 1u);
    EXPECT_EQ(parent->commands[0].stringId, L"ID_ROW_1");
    EXPECT_EQ(parent->commands[0].code, 3);
}

TEST_F(SimpleScrollMenuTest, WithoutAParentItIsAPopupThatSendsNothing) {
    Bag bag;
    bag.Set(L"Width", 100L).Set(L"Height", 50L).Set(L"MaxHeight", 40L).Set(L"Vertical", I2(VARIANT_FALSE))
        .Set(L"NoSuchProperty", 1L);
    IUIComponent* out = nullptr;
    // The bag holds a name that is no property of the list, and creation still has to succeed. The
    // reference returned in out belongs to the test and is released at its end.
    ASSERT_EQ(CUIHelper::CreateComponent(&out, L"simplescrollmenu", nullptr, bag), S_OK);
    auto* menu = static_cast<C*>(static_cast<CUIComponent*>(out));
    HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetParent(hwnd), nullptr);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(V_I4(&GetProp(menu, L"MaxHeight").GetVARIANT()), 40);

    // Not vertical: the height stays, the bar follows the rows.
    AddRows(menu, 3);
    // Three rows of 20 need 60 pixels, more than the window's 50 and the cap of 40, so a bar
    // appears while the height stays at 50.
    EXPECT_EQ(menu->Execute(C::kCmdRecalcSize, nullptr), S_OK);
    EXPECT_EQ(ClientHeight(hwnd), 50);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL);

    SetHot(menu, 1);
    EXPECT_EQ(SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0), 0);
    EXPECT_EQ(menu->CurrentRow(), 1);
    EXPECT_EQ(SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0), 0);
    EXPECT_EQ(menu->HotRow(), 2);
    // The fixture's parent exists but was never given to this list, so choosing a row and moving
    // through the list must leave no trace in it.
    EXPECT_TRUE(parent->messages.empty());
    menu->DestroyComponent();
    menu->Release();
}

// Command 768 and 769 with and without their entries, and the entries'
// state and flag.
TEST_F(SimpleScrollMenuTest, InsertAndAddCommandsPlaceRowsWithStateZeroAndFlagOne) {
    C* menu = Make();
    ASSERT_TRUE(menu);
    AddRows(menu, 2);
    struct Case {
        long item;  // -99: no "Item" entry
        const wchar_t* id;
        int at;
    };
    // The cases build on one another. Starting from two rows, index 5 is past the end and is
    // appended at 2; index 0 goes first; a missing "Item" counts as 0 and pushes FIRST down to 1;
    // the last goes in at 2, between FIRST and the first original row.
    const Case cases[] = {{5, L"END", 2}, {0, L"FIRST", 0}, {-99, L"NO_ITEM", 0}, {2, L"MID", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Bag bag;
        if (c.item != -99) bag.Set(L"Item", c.item);
        bag.Set(L"ID", c.id).Set(L"strText", L"text");
        EXPECT_EQ(menu->Execute(C::kCmdInsertItem, bag), S_OK);
        EXPECT_EQ(menu->Items().IndexOfID(c.id), c.at);
        // The stored count is a separate value from the list's own, so each insertion has to bring
        // it along.
        EXPECT_EQ(menu->ItemCount(), menu->Items().GetCount());
    }
    for (const CScrollMenuItem& item : menu->Items().Items()) {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(item.state, 0);
        EXPECT_EQ(item.flag, 1);
    }
    // Neither command resizes the list.
    EXPECT_EQ(ClientHeight(menu->m_hWnd), 100);
}

TEST_F(SimpleScrollMenuTest, RemoveUpdateAndLookupCommands) {
    C* menu = Make();
    ASSERT_TRUE(menu);
    AddRows(menu, 3);
    // Runs a command with a bag made from the entries. When keep is given, the bag is moved out to
    // the caller after the call, which is the way to read an entry that the command wrote into it.
    auto run = [&](long command, std::initializer_list<std::pair<const wchar_t*, _variant_t>> entries,
                   Bag* keep = nullptr) {
        Bag bag;
        for (const auto& e : entries) bag.Set(e.first, e.second);
        const HRESULT hr = menu->Execute(command, bag);
        if (keep) *keep = std::move(bag);
        return hr;
    };

    // 775: new text and image, same place; an unknown ID changes nothing.
    menu->InsertItem(-1, L"ID_X", L"x", L"");
    ASSERT_EQ(run(C::kCmdUpdateItem, {{L"ID", _variant_t(L"ID_ROW_1")}, {L"strText", _variant_t(L"One")},
                                      {L"strImage", _variant_t(L"one.png")}}),
              S_OK);
    const CScrollMenuItem* row1 = menu->Items().GetAt(1);
    EXPECT_EQ(row1->id, L"ID_ROW_1");
    EXPECT_EQ(row1->text, L"One");
    EXPECT_EQ(row1->image, L"one.png");
    // An unknown ID is reported as success, so the result does not tell a caller whether a row was
    // changed; the loop below looks at the rows instead.
    EXPECT_EQ(run(C::kCmdUpdateItem, {{L"ID", _variant_t(L"ID_NONE")}, {L"strText", _variant_t(L"Z")}}), S_OK);
    for (const CScrollMenuItem& item : menu->Items().Items()) EXPECT_NE(item.text, L"Z");

    // 776: "Item" gets the index, -1 for an unknown ID.
    struct Lookup {
        const wchar_t* id;
        long index;
    };
    // The row inserted at -1 answers 3, which shows that -1 appends. The match is case-sensitive,
    // so "id_row_2" is not found, and an empty ID finds nothing.
    for (const Lookup& l : {Lookup{L"ID_ROW_2", 2}, Lookup{L"ID_X", 3}, Lookup{L"id_row_2", -1}, Lookup{L"", -1}}) {
        SCOPED_TRACE(l.id);
        Bag bag;
        ASSERT_EQ(run(C::kCmdIndexOfID, {{L"ID", _variant_t(l.id)}}, &bag), S_OK);
        _variant_t item;
        bag->GetValue(const_cast<BSTR>(L"Item"), &item.GetVARIANT());
        ASSERT_EQ(V_VT(&item), VT_I4);
        EXPECT_EQ(V_I4(&item), l.index);
    }

    // 770: by ID; an unknown ID changes nothing; a null ID fails (the bag
    // itself hands a stored null string back as an empty one).
    EXPECT_EQ(run(C::kCmdRemoveItem, {{L"MenuItemID", _variant_t(L"ID_ROW_0")}}), S_OK);
    // Four rows before, counting ID_X, and three after; the stored count follows the removal.
    EXPECT_EQ(menu->Items().GetCount(), 3);
    EXPECT_EQ(menu->ItemCount(), 3);
    EXPECT_EQ(run(C::kCmdRemoveItem, {{L"MenuItemID", _variant_t(L"ID_NONE")}}), S_OK);
    EXPECT_EQ(menu->Items().GetCount(), 3);
    EXPECT_EQ(menu->RemoveItem(nullptr), E_FAIL);
    EXPECT_EQ(menu->Items().GetCount(), 3);
    // Without an ID nothing goes, not even a row added without one.
    EXPECT_EQ(run(C::kCmdAddItem, {{L"strText", _variant_t(L"no id")}}), S_OK);
    // The row just added has no ID, so a missing "MenuItemID" must fail outright and not be taken
    // as an empty ID that matches this row. The count of 4 below confirms that the row is still
    // there.
    EXPECT_EQ(run(C::kCmdRemoveItem, {}), E_FAIL);
    EXPECT_EQ(menu->Items().GetCount(), 4);

    // 772: the current row.
    EXPECT_EQ(run(C::kCmdSetCheckItem, {{L"nItem", Int(2)}}), S_OK);
    EXPECT_EQ(menu->CurrentRow(), 2);
    // A bag without "nItem" is no error: the index is taken as 0 and the first row becomes
    // current.
    EXPECT_EQ(run(C::kCmdSetCheckItem, {}), S_OK);
    EXPECT_EQ(menu->CurrentRow(), 0);
}

TEST_F(SimpleScrollMenuTest, EnsureVisibleCommandScrollsOnlyWhatIsHidden) {
    struct Case {
        const char* name;
        int start;
        int nItem;
        int skip;  // -1: no entry
        int expected;
    };
    // Five rows of 20 in a window 40 high: positions 0..61.
    const Case cases[] = {
        {"visible row stays", 0, 1, -1, 0},       {"hidden row comes to the bottom", 0, 3, -1, 40},
        {"row above goes to the top", 40, 0, -1, 0}, {"without skipping the row goes to the top", 0, 1, 0, 20},
        {"index past the rows", 20, 9, -1, 20},   {"negative index", 20, -1, -1, 20},
        {"explicit skip", 0, 2, 1, 20},
    };
    // With 40 pixels visible, row 3 (60..80) comes to the bottom at 80 - 40 = 40. Without
    // skipping, row 1 is moved although it is already visible, and its top edge gives 20. An index
    // outside the rows leaves the position alone and still succeeds.
    C* menu = MakeSized(5, 40);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScrollPos(hwnd, SB_VERT, c.start, FALSE);
        Bag bag;
        bag.Set(L"nItem", Int(c.nItem));
        // Without the entry the command behaves as if it were true, which is why the visible row
        // in the first case stays where it is.
        if (c.skip >= 0) bag.Set(L"bSkipIfVisible", I2(c.skip ? VARIANT_TRUE : VARIANT_FALSE));
        EXPECT_EQ(menu->Execute(C::kCmdEnsureVisible, bag), S_OK);
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.expected);
    }
}

TEST_F(SimpleScrollMenuTest, CommandsThatReadABagFailWithoutOne) {
    C* menu = MakeSized(2);
    ASSERT_TRUE(menu);
    for (long command : {C::kCmdInsertItem, C::kCmdAddItem, C::kCmdRemoveItem, C::kCmdSetCheckItem,
                         C::kCmdEnsureVisible, C::kCmdUpdateItem, C::kCmdIndexOfID}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(menu->Execute(command, nullptr), E_POINTER);
    }
    EXPECT_EQ(menu->Items().GetCount(), 2);
    EXPECT_EQ(menu->Execute(C::kCmdRecalcSize, nullptr), S_OK);
    Bag bag;
    // A bag is passed here so that the failure can only be due to the command number and not to a
    // missing bag.
    EXPECT_EQ(menu->Execute(774, bag), E_FAIL);  // no such command
    // The window base's commands still work (162 writes the rectangle).
    EXPECT_EQ(menu->Execute(162, bag), S_OK);
    _variant_t height;
    bag->GetValue(const_cast<BSTR>(L"Height"), &height.GetVARIANT());
    // Two rows of 20 as sized by MakeSized, read from the entry that the window base's command
    // wrote.
    EXPECT_EQ(V_I4(&height), 40);
}

TEST_F(SimpleScrollMenuTest, AWheelNotchScrolls80PixelsAndReHotsTheRowUnderTheCursor) {
    C* menu = MakeSized(10, 60);  // rows 0..199 in a window 60 high
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    POINT inside{5, 30};
    ClientToScreen(hwnd, &inside);
    POINT saved{};
    GetCursorPos(&saved);
    // The row under the cursor is checked after scrolling, so the real cursor has to be over the
    // list. Its old place is kept and restored on both ways out of the test.
    ASSERT_TRUE(SetCursorPos(inside.x, inside.y));
    POINT now{};
    // The position is read back because the call can report success on a session whose cursor does
    // not move; the test is then skipped rather than failed.
    GetCursorPos(&now);
    if (now.x != inside.x || now.y != inside.y) {
        SetCursorPos(saved.x, saved.y);
        GTEST_SKIP() << "the display does not move the cursor";
    }

    // The delta is the signed high word of wParam, so the negative notch is cut to 16 bits first;
    // negative scrolls towards the end. The coordinates of this message are screen ones, unlike
    // those of the other mouse messages.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 80);
    EXPECT_EQ(menu->HotRow(), (30 + 80) / kRow);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(inside.x, inside.y));
    // 80 + 80 would be 160, but ten rows of 20 with a page of 60 end at 200 - 60 + 1 = 141. The
    // cursor at 30 is then over pixel 171, which is row 8; one notch back gives 61 and row 4.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 141);  // the last reachable position
    EXPECT_EQ(menu->HotRow(), (30 + 141) / kRow);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 61);
    EXPECT_EQ(menu->HotRow(), (30 + 61) / kRow);
    SetCursorPos(saved.x, saved.y);
}

// The default theme's class-level values reach the class when the skin is
// applied; a reset gives a live list the skin's width and rows its height.
class SimpleScrollMenuSkinTest : public ScrollMenuTest {
protected:
    // The skin applied by the test is global, so it is taken away here before the base fixture
    // cleans up and does not reach later tests.
    void TearDown() override {
        UISetSkinManager(nullptr);
        ScrollMenuTest::TearDown();
    }
    static std::wstring DefaultTheme() { return testsupport::DefaultThemeFolder(); }
};

TEST_F(SimpleScrollMenuSkinTest, TheDefaultThemeGivesTheClassValuesAndAResetTheWidth) {
    // Created 90 wide and 50 high, both different from what the skin leads to, so the checks below
    // cannot pass by leaving the window as it was.
    C* menu = Make(90, 50);
    ASSERT_TRUE(menu);
    AddRows(menu, 3);
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    const C::ClassSkin& s = Skin();
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.itemHeight, 22);
    EXPECT_STREQ(static_cast<const wchar_t*>(s.checkImage), L"common\\menu_check.png");
    EXPECT_EQ(s.highlightTextColor, static_cast<unsigned long>(RGB(0x10, 0x20, 0x40)));
    EXPECT_EQ(s.enableHighlightTextColor, 1);
    EXPECT_EQ(C::ItemHeight(), 22);

    // Applying the skin fills the class values; the width of a list that already exists is checked
    // only after this reset. The height is recomputed by the separate command below: three rows of
    // 22 make 66.
    EXPECT_EQ(menu->OnResetSkin(), S_OK);
    RECT rc{};
    GetWindowRect(menu->m_hWnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 160);
    EXPECT_EQ(menu->Execute(C::kCmdRecalcSize, nullptr), S_OK);
    EXPECT_EQ(ClientHeight(menu->m_hWnd), 66);
}

// The owner destroys the list (and lets go of it) from its command
// notification: the list finishes the message it was handling and goes
// only afterwards.
TEST_F(SimpleScrollMenuTest, AnOwnerDestroyingTheListDuringItsCommandIsSafe) {
    struct Case {
        const char* name;
        bool byClick;
        bool ownerLetsGoOfItself;
    };
    const Case cases[] = {{"Enter", false, false}, {"click", true, false}, {"Enter, owner released", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = new ssmtest::RecordingParent(host());
        C* menu = nullptr;
        {
            // The bag lives in a block of its own so that it is gone before the destruction counts
            // matter; a reference to the owner held by it could otherwise keep the owner alive.
            Bag bag;
            bag.SetParent(owner).Set(L"Width", 100L).Set(L"Height", 60L);
            IUIComponent* out = nullptr;
            ASSERT_EQ(CUIHelper::CreateComponent(&out, ssmtest::kCountedClass, nullptr, bag), S_OK);
            menu = static_cast<C*>(static_cast<CUIComponent*>(out));
        }
        AddRows(menu, 3);
        HWND hwnd = menu->m_hWnd;
        // The counters are static and keep running through the cases, so each case compares with
        // the values it started from.
        const int destroyedBefore = ssmtest::CountedScrollMenu::Destroyed();
        const int ownersGone = ssmtest::RecordingParent::Destroyed();
        // Runs inside the list's own send, while its handler is still on the stack. It captures
        // locals of this pass by reference, so it must not be called after the pass ends.
        owner->onEvent = [&](UINT msg) {
            if (msg != WM_COMMAND) return;
            menu->DestroyComponent();
            menu->Release();
            // The test has just given up its reference, so an unchanged count means that the list
            // holds itself until the send is over.
            EXPECT_EQ(ssmtest::CountedScrollMenu::Destroyed(), destroyedBefore);  // still held by the send
            if (c.ownerLetsGoOfItself) {
                const int ownersBefore = ssmtest::RecordingParent::Destroyed();
                owner->Release();
                EXPECT_EQ(ssmtest::RecordingParent::Destroyed(), ownersBefore);  // held by the list's send
            }
        };
        if (c.byClick) {
            // The button release alone makes the choice. Here y = 30 falls in row 1, the same row
            // that the Enter cases make hot, so both ways report ID_ROW_1.
            SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 30));
        } else {
            SetHot(menu, 1);
            SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        }
        // From here on menu may point to a deleted object, so only the saved window handle and the
        // counters are used. Pending messages are run first so that work posted during the
        // teardown is finished before counting.
        testsupport::PumpPending();
        EXPECT_EQ(ssmtest::CountedScrollMenu::Destroyed(), destroyedBefore + 1);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(ssmtest::RecordingParent::Destroyed(), ownersGone + (c.ownerLetsGoOfItself ? 1 : 0));
        // In the other case the owner has already gone with its last reference, and touching it
        // here would read freed memory.
        if (!c.ownerLetsGoOfItself) {
            ASSERT_EQ(owner->commands.size(), 1u);
            EXPECT_EQ(owner->commands[0].stringId, L"ID_ROW_1");
            // The callback refers to the released list and to locals of this pass, so it is
            // dropped before the owner is let go.
            owner->onEvent = nullptr;
            owner->Release();
        }
    }
}

}  // namespace
