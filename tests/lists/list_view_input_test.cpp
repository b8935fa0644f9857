// The list view's pointer input, driven with the real cursor in step with
// the mouse messages: state-image clicks, hover and the hand cursor (also
// on rows below the first page), the check-box zone, the header check box;
// the drag of the selected rows, the drop index, the move with everything
// a row holds, the insertion mark, and many drags.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common_drag_object.h"
#include "list_view_test_support.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"

namespace {

using lvtest::C;
using testsupport::Bag;

// DragList makes this the list's text colour, and the insertion mark is expected in the same
// colour.
constexpr COLORREF kMark = RGB(200, 0, 0);

class ListViewInput : public lvtest::ListViewTest {
protected:
    // The drag object's class is registered along with the list's own, here and, by inheritance,
    // for the drag tests in ListViewDrag.
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CCommonDragObject>()};
    }
    void SetUp() override {
        ListViewTest::SetUp();
        // The tests place the real cursor on the list, so no ordinary window may lie over it.
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
        checkBox_ = std::make_unique<lvtest::StripImage>(L"input_check", std::vector<COLORREF>{RGB(1, 2, 3), RGB(3, 2, 1)},
                                                         8, 12);
        // The path goes into a static of the control's class, while the fixture owns the image and
        // keeps it for the whole test.
        C::ClassSkinStatics().checkBoxImage = checkBox_->Path();
        icon_ = std::make_unique<lvtest::StripImage>(L"input_icon", std::vector<COLORREF>{RGB(0, 0, 200)}, 12, 10);
    }

    // A list of `rows` rows and three columns (80 wide) with state image 1
    // on column 1 of the given rows.
    C* IconList(int rows, const std::vector<int>& iconRows, const RECT& rc = {0, 0, 300, 200}) {
        // The callback fills the bag that the list is made from, so these properties are there
        // from the start and not set on a finished list.
        C* list = MakeList(rc, [](Bag& b) {
            b.Set(L"IconNotify", true).Set(L"SubItemImages", true).Set(L"CheckBoxes", true);
        });
        if (!list) return nullptr;
        AddColumns(list, {80, 80, 80});
        AddRows(list, rows, 3);
        // The order of the two adds matters: icon_ comes second and so gets index 1, the index
        // that the rows below refer to.
        for (const wchar_t* path : {L"", icon_->Path()}) {
            Bag add;
            add.Set(L"Image", path).Set(L"lStateCount", 1L);
            list->Execute(C::kCmdAddStateImage, add.get());
        }
        for (int r : iconRows) {
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = r;
            // The image belongs to the cell in column 1; the list accepts subitem images because
            // SubItemImages is set above.
            image.iSubItem = 1;
            image.iImage = 1;
            SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
        }
        testsupport::CapturePrintClient(list->m_hWnd);  // counts the columns
        return list;
    }
    static POINT IconCentre(C* list, int row) {
        Bag bag;
        bag.Set(L"Row", static_cast<long>(row)).Set(L"Col", 1L);
        // The control itself tells where the icon is, so the point stays right after scrolling.
        // Five pixels in from the left and top lands near the middle of the 12 by 10 image.
        list->Execute(813, bag.get());
        return POINT{testsupport::GetI4(bag.get(), L"Left") + 5, testsupport::GetI4(bag.get(), L"Top") + 5};
    }
    // A press and release at the point (the release queued first: the
    // control waits for it inside the press).
    static void Click(C* list, POINT p) {
        const POINT screen = testsupport::ScreenPoint(list->m_hWnd, p);
        // The cursor is moved first so that code asking for the cursor position and code reading
        // the message's point see the same place.
        SetCursorPos(screen.x, screen.y);
        PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        SendMessageW(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        // If the press didn't take the queued release, it is dispatched here. Left in the queue,
        // it would end the wait of the next click too early.
        MSG m;
        while (PeekMessageW(&m, list->m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) DispatchMessageW(&m);
    }
    static HCURSOR CursorAt(C* list, POINT p) {
        const POINT screen = testsupport::ScreenPoint(list->m_hWnd, p);
        SetCursorPos(screen.x, screen.y);
        // WM_SETCURSOR carries a hit-test code but no point, so the cursor has to be in place
        // before it is sent. The message is sent, not posted, so GetCursor then returns what the
        // handler chose.
        SendMessageW(list->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(list->m_hWnd), MAKELPARAM(HTCLIENT, 0));
        return GetCursor();
    }
    // The matches keep their order of arrival and cover what has come in since events was last
    // cleared.
    std::vector<lvtest::Event> Of(UINT code) const {
        std::vector<lvtest::Event> out;
        for (const lvtest::Event& e : events)
            if (e.code == code) out.push_back(e);
        return out;
    }

    std::unique_ptr<lvtest::StripImage> checkBox_;
    std::unique_ptr<lvtest::StripImage> icon_;
};

// ---------------------------------------------------------------------------
// Press, hover, cursor

TEST_F(ListViewInput, StateImagesReportClicksAndHoverAndShowTheHandAlsoWhenScrolled) {
    C* list = IconList(20, {2, 15}, {0, 0, 300, 150});
    ASSERT_NE(list, nullptr);
    // These are shared system cursors: loading one again gives the same handle, so handles can be
    // compared, and they must not be destroyed.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    struct Case {
        int row;
        bool scrollFirst;
    } cases[] = {{2, false}, {15, true}};
    // Row 2 is visible from the start. Row 15 has to be scrolled to, so its place on the screen no
    // longer agrees with its index, and a mix-up of the two would report the wrong row.
    for (const Case& c : cases) {
        if (c.scrollFirst) {
            SendMessageW(list->m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(c.row), FALSE);
            ASSERT_GE(c.row, SendMessageW(list->m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)) << "below the first page";
        }
        // The first case's click and hover would otherwise be counted again in the second.
        events.clear();
        const POINT icon = IconCentre(list, c.row);
        EXPECT_EQ(CursorAt(list, icon), hand) << c.row;
        // This point is 45 pixels from the icon's left edge, well past its width of 12, but on the
        // same row.
        EXPECT_EQ(CursorAt(list, POINT{icon.x + 40, icon.y}), arrow) << c.row;
        Click(list, icon);
        std::vector<lvtest::Event> clicked = Of(C::kEventStateImageClick);
        ASSERT_EQ(clicked.size(), 1u) << c.row;
        EXPECT_EQ(clicked[0].item, c.row);
        EXPECT_EQ(clicked[0].subItem, 1);
        // The hover message is sent directly, so the test doesn't wait for the system's hover
        // time.
        SendMessageW(list->m_hWnd, WM_MOUSEHOVER, 0, MAKELPARAM(icon.x, icon.y));
        std::vector<lvtest::Event> hovered = Of(C::kEventStateImageHover);
        ASSERT_EQ(hovered.size(), 1u) << c.row;
        EXPECT_EQ(hovered[0].item, c.row);
    }
}

TEST_F(ListViewInput, ACheckBoxZonePressTogglesTheRow) {
    C* list = IconList(4, {});
    ASSERT_NE(list, nullptr);
    lvtest::ListViewTest::SetCheck(list, 1, false);
    const RECT bounds = RowRect(list, 1);
    // The box starts 4 pixels inside the row and is 8 wide, so two more pixels, x 6, is inside it.
    // The y is the middle of the row.
    const POINT zone{bounds.left + 4 + 2, (bounds.top + bounds.bottom) / 2};
    Click(list, zone);
    EXPECT_TRUE(list->IsRowChecked(1));
    Click(list, zone);
    EXPECT_FALSE(list->IsRowChecked(1));
    // At x 36 the press is still on the row but well past the box, so it must leave the check as
    // it was.
    Click(list, POINT{zone.x + 30, zone.y});
    EXPECT_FALSE(list->IsRowChecked(1)) << "outside the zone";
    // This list keeps its own checks, so a press on the box toggles the row and sends no
    // state-image event. The owner-data list in the next test does the reverse.
    EXPECT_TRUE(Of(C::kEventStateImageClick).empty());
}

TEST_F(ListViewInput, AnOwnerDataListReportsTheCheckBoxPress) {
    C* list = MakeList({0, 0, 300, 200}, [](Bag& b) { b.Set(L"OwnerData", true).Set(L"CheckBoxes", true); });
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80});
    // An owner-data list stores no rows; it is just told that there are four.
    SendMessageW(list->m_hWnd, LVM_SETITEMCOUNT, 4, 0);
    const RECT bounds = RowRect(list, 2);
    Click(list, POINT{bounds.left + 6, (bounds.top + bounds.bottom) / 2});
    const std::vector<lvtest::Event> reported = Of(C::kEventStateImageClick);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].item, 2);
    // The press on the box is reported as column 0 of the row, in the same event that a state
    // image's click uses.
    EXPECT_EQ(reported[0].subItem, 0);
}

TEST_F(ListViewInput, TheHeaderCheckBoxChecksEveryRowAndTheClickIsStillReported) {
    C* list = MakeList({0, 0, 300, 200}, [](Bag& b) { b.Set(L"CheckBoxes", true).Set(L"ListHeadCheckBox", true); });
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80});
    AddRows(list, 3, 2);
    // The rows start mixed, with row 0 checked, so the first click must set the other two and not
    // flip each row: flipping would clear row 0.
    for (int r = 0; r < 3; ++r) SetCheck(list, r, r == 0);
    const HWND header = ListView_GetHeader(list->m_hWnd);
    const auto click = [&] {
        // x 40 is inside the 80-wide first column and clear of its divider zones, but well to the
        // right of the box image, so a click on the column toggles the header check and not just
        // one on the box.
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(40, 10));
    };
    click();
    EXPECT_TRUE(list->HeadCheckState());
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(list->IsRowChecked(r)) << r;
    click();
    EXPECT_FALSE(list->HeadCheckState());
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(list->IsRowChecked(r)) << r;
    // Toggling the checks doesn't use up the click: the two clicks give two column events.
    EXPECT_EQ(Of(C::kEventColumnClick).size(), 2u);
}

// ---------------------------------------------------------------------------
// Drag

class ListViewDrag : public ListViewInput {
protected:
    C* DragList(int rows = 8) {
        C* list = MakeList({0, 0, 300, 260}, [](Bag& b) {
            b.Set(L"EnableDrag", true).Set(L"CheckBoxes", true).Set(L"SubItemImages", true);
        });
        if (!list) return nullptr;
        // The mark takes the list's text colour, so this makes it recognisable in a picture.
        list->m_clrText = kMark;
        AddColumns(list, {80, 80, 80});
        AddRows(list, rows, 3);
        for (int r = 0; r < rows; ++r) {
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_INDENT;
            item.iItem = r;
            // Each row gets values that can be worked out from its number. Row 4, for example, has
            // parameter 1004, indent 1, image 4 and a check. After a move, a value that stayed
            // behind or went to another row stands out.
            item.lParam = 1000 + r;
            item.iIndent = r % 3;
            SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = r;
            image.iSubItem = 2;
            image.iImage = r;
            SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
            SetCheck(list, r, r % 2 == 0);
        }
        testsupport::CapturePrintClient(list->m_hWnd);
        return list;
    }
    static std::vector<int> Order(C* list) {
        std::vector<int> order;
        const int count = static_cast<int>(SendMessageW(list->m_hWnd, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < count; ++r) {
            // The text keeps the row's first number wherever the row goes. "R4C0" without its
            // first letter is "4C0", and stoi stops at the C and gives 4.
            const std::wstring text = list->CellText(r, 0);  // "R<n>C0"
            order.push_back(std::stoi(text.substr(1)));
        }
        return order;
    }
    // This replaces the whole selection: item -1 with an empty state clears all rows, then the
    // wanted ones are added. It hides the base fixture's Select, which is why that one is called
    // by its full name.
    static void Select(C* list, const std::vector<int>& rows) {
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageW(list->m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (int r : rows) lvtest::ListViewTest::Select(list, r);
    }
    static void Mouse(C* list, UINT msg, WPARAM keys, POINT p) {
        testsupport::SendMouseAt(list->m_hWnd, msg, keys, p);
    }
};

TEST_F(ListViewDrag, TheDropIndexFollowsTheTwoThirdsRule) {
    C* list = DragList();
    ASSERT_NE(list, nullptr);
    const RECT row3 = RowRect(list, 3);
    const RECT last = RowRect(list, 7);
    // The drop point changes two thirds down the row. In a row 24 high, offsets 0 to 15 mean
    // before the row and 16 to 23 after it.
    const int third = row3.top + (row3.bottom - row3.top) * 2 / 3;
    struct Case {
        POINT p;
        int index;
    } cases[] = {
        {{40, third}, 4}, {{40, row3.bottom - 1}, 4}, {{40, third - 1}, 3}, {{40, row3.top}, 3},
        {{40, last.bottom + 5}, 8}, {{last.right + 20, last.bottom + 5}, -1}, {{last.right + 20, row3.top + 2}, -1},
    };
    // Below the last row but within the columns the index is 8, the end of the list. To the right
    // of the columns it is -1, beside a row as well as below them all.
    for (const Case& c : cases) EXPECT_EQ(list->GetDropIndex(c.p), c.index) << c.p.x << "," << c.p.y;
}

TEST_F(ListViewDrag, MovedRowsTakeEverythingTheyHold) {
    // The target counts positions before anything is taken out. Rows 1 and 2 moved to 5 go in
    // front of old row 5; two rows above it have left, so they land at 3 and 4. Moving 4 and 5 up
    // to 1 needs no such shift. Rows 0 and 7 moved to 8 end up together at the end, in their old
    // order.
    struct Case {
        std::vector<int> rows;
        int to;
        std::vector<int> order;
    } cases[] = {
        {{1, 2}, 5, {0, 3, 4, 1, 2, 5, 6, 7}},
        {{4, 5}, 1, {0, 4, 5, 1, 2, 3, 6, 7}},
        {{0, 7}, 8, {1, 2, 3, 4, 5, 6, 0, 7}},
    };
    for (const Case& c : cases) {
        C* list = DragList();
        ASSERT_NE(list, nullptr);
        list->MoveRows(c.rows, c.to);
        const std::vector<int> order = Order(list);
        EXPECT_EQ(order, c.order);
        for (int r = 0; r < static_cast<int>(order.size()); ++r) {
            // The row's old number gives the values it must still hold. In the first case position
            // 3 holds old row 1: parameter 1001, indent 1, image 1 and no check.
            const int was = order[static_cast<size_t>(r)];
            EXPECT_EQ(list->CellText(r, 2), L"R" + std::to_wstring(was) + L"C2");
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_INDENT;
            item.iItem = r;
            SendMessageW(list->m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(item.lParam, 1000 + was) << r;
            EXPECT_EQ(item.iIndent, was % 3) << r;
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = r;
            image.iSubItem = 2;
            SendMessageW(list->m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image));
            EXPECT_EQ(image.iImage, was) << r;
            EXPECT_EQ(list->IsRowChecked(r), was % 2 == 0) << r;
        }
        // Each case builds a new list, so the old one goes before the next starts from an unmoved
        // order.
        Destroy(static_cast<IUIComponent*>(list));
    }
}

TEST_F(ListViewDrag, ADragNeedsTheDistanceAndASelectedRowThenMovesOnRelease) {
    C* list = DragList();
    ASSERT_NE(list, nullptr);
    // The drag distances are system settings, so the test works from them and not from fixed
    // numbers.
    const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    Select(list, {1, 2});
    const RECT row1 = RowRect(list, 1);
    const POINT press{120, row1.top + 5};
    // Too short on both axes: nothing.
    PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    Mouse(list, WM_LBUTTONDOWN, MK_LBUTTON, press);
    // The press and its release can change the selection to the clicked row alone, so both rows
    // are selected again before the drag.
    Select(list, {1, 2});
    // One pixel short on both axes is the furthest a move can go without starting a drag.
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x + cx - 1, press.y + cy - 1});
    EXPECT_FALSE(list->IsDragging());
    // Over no selected row: nothing.
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x, RowRect(list, 5).top + 5});
    EXPECT_FALSE(list->IsDragging());
    // From a selected row: the drag, the mark at the drop index, the move.
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x, press.y + cy + 1});
    ASSERT_TRUE(list->IsDragging());
    const RECT row4 = RowRect(list, 4);
    // Two pixels above the bottom is in the lower third of row 4, so the drop index is the one
    // after it, 5.
    const POINT over{120, row4.bottom - 2};
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
    EXPECT_EQ(list->DropIndex(), 5);
    const testsupport::Capture shot = testsupport::CapturePrintClient(list->m_hWnd);
    const RECT row5 = RowRect(list, 5);
    // The mark is drawn at the top of the row it would insert before, here row 5. x 20 is on the
    // mark, while x 2 in the next check lies before its start.
    EXPECT_EQ(shot.At(row5.left + 20, row5.top + 1), kMark);
    EXPECT_EQ(shot.At(row5.left + 2, row5.top + 1) == kMark, false) << "the mark starts 5 inside";
    Mouse(list, WM_LBUTTONUP, 0, over);
    EXPECT_FALSE(list->IsDragging());
    EXPECT_EQ(Order(list), (std::vector<int>{0, 3, 4, 1, 2, 5, 6, 7}));
    // The release also forgets the drop index, so no old target or mark is left for the next drag.
    EXPECT_EQ(list->DropIndex(), -1);
}

TEST_F(ListViewDrag, AReleaseAfterDraggingWasSwitchedOffMovesNothing) {
    C* list = DragList();
    ASSERT_NE(list, nullptr);
    Select(list, {1});
    const RECT row1 = RowRect(list, 1);
    const POINT press{120, row1.top + 5};
    PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    Mouse(list, WM_LBUTTONDOWN, MK_LBUTTON, press);
    Select(list, {1});
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x, press.y + 12});
    ASSERT_TRUE(list->IsDragging());
    // This would give drop index 6, so a move that still went through would change the order and
    // be seen.
    const POINT over{120, RowRect(list, 5).bottom - 2};
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
    Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
    // The switch comes while the drag is running, so the release has to look at the property again
    // and not rely on the drag having started.
    core::SetPropertyByName(static_cast<IUIComponent*>(list), L"EnableDrag", _variant_t(false));
    Mouse(list, WM_LBUTTONUP, 0, over);
    // The drag state still ends with the release, even though no row moves.
    EXPECT_FALSE(list->IsDragging());
    EXPECT_EQ(Order(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ListViewDrag, HundredDragsLeaveNoObjectsOrWindows) {
    C* list = DragList();
    ASSERT_NE(list, nullptr);
    const auto drag = [&] {
        // Selection goes by position, so each drag takes whatever rows are at 1 to 3 and drops
        // them at index 7. One drag turns 0 to 7 into 0, 4, 5, 6, 1, 2, 3, 7, and the next one
        // restores the order.
        Select(list, {1, 2, 3});
        const POINT press{120, RowRect(list, 1).top + 5};
        PostMessageW(list->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        Mouse(list, WM_LBUTTONDOWN, MK_LBUTTON, press);
        Select(list, {1, 2, 3});
        Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x, press.y + 12});
        const POINT over{120, RowRect(list, 6).bottom - 2};
        Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
        Mouse(list, WM_MOUSEMOVE, MK_LBUTTON, over);
        Mouse(list, WM_LBUTTONUP, 0, over);
    };
    // One drag runs before the counting starts, so objects made once on first use and then kept
    // don't count as a leak.
    drag();
    testsupport::GdiObjectCounter gdi;
    const int windows = testsupport::CountThreadWindows();
    for (int i = 0; i < 100; ++i) drag();
    // One object left behind by each drag would show as 100 here, so even a small loss can't pass
    // for noise.
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    // A move that dropped or doubled rows would change the count over the 101 drags.
    EXPECT_EQ(SendMessageW(list->m_hWnd, LVM_GETITEMCOUNT, 0, 0), 8);
}

}  // namespace
