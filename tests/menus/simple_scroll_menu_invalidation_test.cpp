// The simple scroll menu's repainting: a hot or current row change marks
// only the boxes of the rows it changed, nothing is marked while redraw is
// off, the first and last rows the window shows in part are painted, and
// rows that all fit again after a shrink start at the top.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "simple_scroll_menu_test_support.h"
#include "support/capture.h"

namespace {

using ssmtest::ScrollMenuTest;
using testsupport::Bag;
using testsupport::CapturePrintClient;
using testsupport::Int;
using C = CSimpleScrollMenuComponent;

std::string Describe(HRGN region) {
    RECT box{};
    const int type = ::GetRgnBox(region, &box);
    if (type == NULLREGION) return "nothing";
    return "box (" + std::to_string(box.left) + "," + std::to_string(box.top) + ")-(" + std::to_string(box.right) +
           "," + std::to_string(box.bottom) + (type == COMPLEXREGION ? ") in parts" : ")");
}

class SimpleScrollMenuInvalidationTest : public ScrollMenuTest {
protected:
    // The window's update region equals the union of the rows' boxes
    // (nothing for no rows).
    static testing::AssertionResult MarkedRowsAre(C* menu, const std::vector<int>& rows) {
        WTL::CRgn marked;
        marked.CreateRectRgn(0, 0, 0, 0);
        const int type = ::GetUpdateRgn(menu->m_hWnd, marked, FALSE);
        WTL::CRgn expected;
        expected.CreateRectRgn(0, 0, 0, 0);
        for (int row : rows) {
            const RECT box = menu->RowRect(row);
            WTL::CRgn one;
            one.CreateRectRgnIndirect(&box);
            expected.CombineRgn(one, RGN_OR);
        }
        if (rows.empty() ? type == NULLREGION : marked.EqualRgn(expected)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "marked " << Describe(marked) << ", wanted " << Describe(expected);
    }

    static void MoveTo(C* menu, int y) { ::SendMessageW(menu->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, y)); }
    static void SetCheck(C* menu, int row) {
        Bag bag;
        bag.Set(L"nItem", Int(row));
        EXPECT_EQ(menu->Execute(C::kCmdSetCheckItem, bag), S_OK);
    }
    static void SetHot(C* menu, int row) { EXPECT_EQ(menu->SetProperty(L"HotItem", Int(row)), S_OK); }
    static void SetRedraw(C* menu, bool on) { ::SendMessageW(menu->m_hWnd, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
};

// Six rows, all shown (no scrolling): each change from a known state marks
// exactly the rows whose look changed.
TEST_F(SimpleScrollMenuInvalidationTest, AHotOrCurrentRowChangeMarksOnlyTheRowsItChanged) {
    struct Case {
        const char* name;
        std::function<void(C*)> before;
        std::function<void(C*)> change;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"mouse from row 1 to row 2", [](C* m) { MoveTo(m, 25); }, [](C* m) { MoveTo(m, 45); }, {1, 2}},
        {"mouse onto row 3 from outside the rows", [](C*) {}, [](C* m) { MoveTo(m, 65); }, {3}},
        {"mouse within the hot row", [](C* m) { MoveTo(m, 25); }, [](C* m) { MoveTo(m, 35); }, {}},
        {"mouse leaves row 2", [](C* m) { MoveTo(m, 45); },
         [](C* m) { ::SendMessageW(m->m_hWnd, WM_MOUSELEAVE, 0, 0); }, {2}},
        {"HotItem from row 4 to row 1", [](C* m) { SetHot(m, 4); }, [](C* m) { SetHot(m, 1); }, {4, 1}},
        {"HotItem to the row it is", [](C* m) { SetHot(m, 2); }, [](C* m) { SetHot(m, 2); }, {}},
        {"Down from row 2", [](C* m) { SetHot(m, 2); },
         [](C* m) { ::SendMessageW(m->m_hWnd, WM_KEYDOWN, VK_DOWN, 0); }, {2, 3}},
        {"Up from row 3", [](C* m) { SetHot(m, 3); },
         [](C* m) { ::SendMessageW(m->m_hWnd, WM_KEYDOWN, VK_UP, 0); }, {3, 2}},
        {"check command from row 1 to row 4", [](C* m) { SetCheck(m, 1); }, [](C* m) { SetCheck(m, 4); }, {1, 4}},
        {"check command onto row 0 from none", [](C*) {}, [](C* m) { SetCheck(m, 0); }, {0}},
        {"CheckItem from row 3 to none", [](C* m) { SetCheck(m, 3); },
         [](C* m) { EXPECT_EQ(m->SetProperty(L"CheckItem", Int(-1)), S_OK); }, {3}},
        {"a click checks row 2 instead of row 0", [](C* m) { SetCheck(m, 0); },
         [](C* m) { ::SendMessageW(m->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 50)); }, {0, 2}},
        {"Enter checks hot row 3 instead of row 1",
         [](C* m) {
             SetCheck(m, 1);
             SetHot(m, 3);
         },
         [](C* m) { ::SendMessageW(m->m_hWnd, WM_KEYDOWN, VK_RETURN, 0); }, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C* menu = MakeSized(6);
        ASSERT_TRUE(menu);
        ASSERT_EQ(ClientHeight(menu->m_hWnd), 6 * kRow);
        c.before(menu);
        ::ValidateRect(menu->m_hWnd, nullptr);
        c.change(menu);
        EXPECT_TRUE(MarkedRowsAre(menu, c.marked));
        Destroy(menu);
    }
}

// While redraw is off nothing is marked, not even once it is back on;
// afterwards changes mark their rows again. Turning redraw off also takes
// the window's visible style away, which keeps the system from marking
// anything by itself: the window is shown again meanwhile (as an owner
// that fills and places the list with redraw off does), so what is seen is
// the list's own restraint.
TEST_F(SimpleScrollMenuInvalidationTest, NothingIsMarkedWhileRedrawIsOff) {
    C* menu = MakeSized(6, 60);  // three rows shown, so the list scrolls
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    SetRedraw(menu, false);
    ::ShowWindow(hwnd, SW_SHOWNA);
    ASSERT_TRUE(::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE);
    ::ValidateRect(hwnd, nullptr);
    MoveTo(menu, 25);
    MoveTo(menu, 45);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    SetHot(menu, 2);
    SetCheck(menu, 1);
    EXPECT_EQ(menu->SetProperty(L"CheckItem", Int(2)), S_OK);
    ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    Bag bag;
    bag.Set(L"nItem", Int(5));
    EXPECT_EQ(menu->Execute(C::kCmdEnsureVisible, bag), S_OK);
    ::SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(MarkedRowsAre(menu, {}));

    SetRedraw(menu, true);
    EXPECT_TRUE(MarkedRowsAre(menu, {}));
    EXPECT_EQ(menu->HotRow(), -1);
    EXPECT_EQ(menu->CurrentRow(), 2);
    SetHot(menu, 4);
    EXPECT_TRUE(MarkedRowsAre(menu, {4}));
}

// Five rows of 20 in a window 40 high: the rows the window shows only in
// part, at its top and bottom edges, are painted too, and only where they
// show.
TEST_F(SimpleScrollMenuInvalidationTest, RowsShownInPartAtEitherEdgeArePainted) {
    struct Case {
        int scroll;
        int hot;
        int fillTop;     // the hot fill's first and last lines in the window
        int fillBottom;  // (-1, -1: the hot row is not shown)
    };
    const Case cases[] = {
        {0, 0, 0, 19},  {0, 1, 20, 39},  {30, 1, 0, 9},  {30, 3, 30, 39}, {30, 0, -1, -1},
        {30, 4, -1, -1}, {61, 4, 19, 38}, {61, 3, 0, 18}, {61, 2, -1, -1}, {19, 0, 0, 0},
    };
    C* menu = MakeSized(5, 40);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll << " hot " << c.hot);
        SetHot(menu, c.hot);
        ::SetScrollPos(hwnd, SB_VERT, c.scroll, FALSE);
        const testsupport::Capture shot = CapturePrintClient(hwnd);
        ASSERT_EQ(shot.height, 40);
        const int x = shot.width - 2;
        int first = -1;
        int last = -1;
        for (int y = 0; y < shot.height; ++y) {
            if (shot.At(x, y) != C::kDefaultHotColor) continue;
            if (first < 0) first = y;
            last = y;
        }
        EXPECT_EQ(first, c.fillTop);
        EXPECT_EQ(last, c.fillBottom);
    }
}

// Twenty rows in a window five rows high, scrolled, then rows removed and
// the size recalculated: once the rest all fit the list is back at the top,
// and its first row is drawn from the window's first line; while they still
// do not fit the position stays within the new range.
TEST_F(SimpleScrollMenuInvalidationTest, RowsThatAllFitAfterAShrinkStartAtTheTop) {
    struct Case {
        int scrolled;
        int rowsLeft;
        int position;  // afterwards
        bool bar;
    };
    const Case cases[] = {
        {20, 3, 0, false}, {301, 3, 0, false}, {301, 5, 0, false}, {301, 8, 61, true}, {40, 8, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scrolled " << c.scrolled << ", " << c.rowsLeft << " rows left");
        C* menu = MakeSized(20, 100);
        ASSERT_TRUE(menu);
        HWND hwnd = menu->m_hWnd;
        ::SetScrollPos(hwnd, SB_VERT, c.scrolled, FALSE);
        ASSERT_EQ(::GetScrollPos(hwnd, SB_VERT), c.scrolled);
        for (int i = c.rowsLeft; i < 20; ++i) {
            Bag bag;
            bag.Set(L"MenuItemID", (L"ID_ROW_" + std::to_wstring(i)).c_str());
            ASSERT_EQ(menu->Execute(C::kCmdRemoveItem, bag), S_OK);
        }
        ASSERT_EQ(menu->Items().GetCount(), c.rowsLeft);
        ASSERT_EQ(menu->Execute(C::kCmdRecalcSize, nullptr), S_OK);

        EXPECT_EQ(::GetScrollPos(hwnd, SB_VERT), c.position);
        EXPECT_EQ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.bar);
        EXPECT_EQ(menu->RowRect(0).top, -c.position);
        if (!c.bar) {
            SetHot(menu, 0);
            const testsupport::Capture shot = CapturePrintClient(hwnd);
            ASSERT_EQ(shot.height, c.rowsLeft * kRow);
            const int x = shot.width - 2;
            EXPECT_EQ(shot.At(x, 0), C::kDefaultHotColor);
            EXPECT_EQ(shot.At(x, kRow - 1), C::kDefaultHotColor);
            EXPECT_NE(shot.At(x, kRow), C::kDefaultHotColor);
        }
        Destroy(menu);
    }
}

}  // namespace
