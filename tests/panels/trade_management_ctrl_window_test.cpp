// The trade-management control's window: clicks end to end with the 2057
// record, layout and the vertical scroll bar, scroll codes and the wheel,
// the one tracking tooltip, painting through WM_PRINTCLIENT, teardown, and
// a parent that changes the content or destroys the control while it
// handles a click. The pointer is driven with the cursor kept in step, so
// these tests hold the desktop.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dib_capture.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "trade_management_ctrl_test_support.h"

namespace {

using namespace tmtest;

// The text of the control's tool, as the tooltip holds it.
std::wstring ToolText(C* ctrl) { return testsupport::WindowToolText(ctrl->ToolTipWindow(), ctrl->m_hWnd); }

// Adds a richer starting content to the shared fixture, along with a reader for the vertical bar
// and a way to paint into memory. The tests take click points from item rectangles, so they depend
// on the layout that MakeFull finishes with.
class TMCtrlWindowTest : public TMCtrlTest {
protected:
    // One expanded group "g" with order "o1" and commodity "c1", one
    // collapsed group "h", laid out.
    C* MakeFull(const RECT& rc = RECT{0, 0, 480, 900}) {
        C* ctrl = MakeCtrl(rc);
        if (!ctrl) return nullptr;
        EXPECT_EQ(AddGroup(ctrl, L"g"), S_OK);
        EXPECT_EQ(AddOrder(ctrl, L"g", L"o1"), S_OK);
        // No SKU is passed, so the commodity gets the helper's default "sku", which tests have to
        // use when they look it up.
        EXPECT_EQ(AddCommodity(ctrl, L"g", L"o1", L"c1"), S_OK);
        EXPECT_EQ(AddGroup(ctrl, L"h", false), S_OK);
        // Adding content is not enough for the pointer tests: the relayout has to run before
        // rectangles are read from the items.
        EXPECT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
        return ctrl;
    }
    static SCROLLINFO Scroll(C* ctrl) {
        SCROLLINFO si{};
        // GetScrollInfo reads the size and the mask from the structure, so both are set before the
        // call.
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        GetScrollInfo(ctrl->m_hWnd, SB_VERT, &si);
        return si;
    }
    static void Print(C* ctrl, platform::DibSection& dib) {
        // The message is sent, not posted, so the bitmap is complete on return and does not depend
        // on the window being uncovered on the screen.
        SendMessageW(ctrl->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    }
};

// A click is a move, a press and a release at the middle of an item. Each row gives the code and
// the two strings that have to arrive at the parent. The item pointers stay valid throughout the
// loop because the test updates the order but removes nothing.
TEST_F(TMCtrlWindowTest, EveryClickableItemSendsItsRecordToTheParent) {
    C* ctrl = MakeFull();
    ASSERT_TRUE(ctrl);
    // The id is set after creation, so the records can carry 1234 only if the control uses its
    // window's current id.
    SetWindowLongPtrW(ctrl->m_hWnd, GWLP_ID, 1234);
    CTradeManagementGroup* group = ctrl->GroupAt(0);
    CTradeManagementOrder* order = OrderAt(ctrl, 0, L"o1");
    CTradeManagementCommodity* commodity = order->FindCommodity(L"c1", L"sku");
    ASSERT_TRUE(commodity);

    struct Row {
        int code;
        CTradeManagementObject* item;
        const wchar_t* first;
        const wchar_t* second;
    } rows[] = {
        {1, order->OrderNumberLink(), L"o1", L""},
        {2, order->OnlineImage(), L"o1", L"ShopA"},
        {3, commodity->Picture(), L"o1", L"c1"},
        {4, commodity->CaptionLink(), L"o1", L"c1"},
        {5, order->Button1Link(), L"o1", L""},
        {5, order->LatestLogisticsLink(), L"o1", L""},
        {6, order->Button2(), L"o1", L""},
        {8, order->ShopIcon(), L"o1", L"ShopA"},
        {8, order->ShopLink(), L"o1", L"ShopA"},
        {9, order->Button3Link(), L"o1", L""},
        {10, order->Button4Link(), L"o1", L""},  // once button 3, in the same place, is hidden
        {11, group->Link(), L"", L"g"},
        {12, order->CouponIcon(), L"o1", L"ShopA"},
        {12, order->CouponCount(), L"o1", L"ShopA"},
        {7, group->MoreButton(), L"", L"g"},
    };
    for (const Row& row : rows) {
        // The rectangle is read before button 3 is hidden. That works for row 10 because the two
        // buttons share one place, and it is why row 9 has to come first.
        const RECT rc = row.item->GetRect();
        SCOPED_TRACE(testing::Message() << row.code << " at " << rc.left << "," << rc.top << "," << rc.right << ","
                                        << rc.bottom);
        ASSERT_TRUE(row.item->IsVisible());
        ASSERT_FALSE(IsRectEmpty(&rc));
        if (row.code == 10) {
            // While both are visible, a click in the shared place goes to button 3. The update
            // selects that button's bit and sends visibility 0, so button 4 is the one that is
            // hit.
            ASSERT_EQ(Run(ctrl, C::kCmdUpdateOrder,
                          [](Bag& b) {
                              b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o1"));
                              b.Set(L"dwMask", UI4(C::kOrderButton3)).Set(L"bButtonVisible3", Int(0));
                          }),
                      S_OK);
        }
        // A new recorder for each row starts from an empty list, so the size of 1 below means one
        // record for this click, neither lost nor doubled.
        ClickRecorder recorder(host());
        ClickAt(ctrl, Middle(ctrl, rc));
        ASSERT_EQ(recorder.clicks.size(), 1u);
        EXPECT_EQ(recorder.clicks[0].id, 1234u);
        EXPECT_EQ(recorder.clicks[0].code, row.code);
        EXPECT_EQ(recorder.clicks[0].first, row.first);
        EXPECT_EQ(recorder.clicks[0].second, row.second);
        EXPECT_FALSE(ctrl->IsButtonDown());
        // The groups start at 2,2, so the point 1,1 lies outside them. The next row then begins
        // with a real move onto its item.
        MoveTo(ctrl, POINT{1, 1});
    }
}

TEST_F(TMCtrlWindowTest, AHeaderClickCollapsesSilentlyAndAReleaseWithoutPressClicksNothing) {
    C* ctrl = MakeFull();
    ASSERT_TRUE(ctrl);
    CTradeManagementOrder* order = OrderAt(ctrl, 0, L"o1");
    const POINT link = Middle(ctrl, order->OrderNumberLink()->GetRect());
    {
        ClickRecorder recorder(host());
        MoveTo(ctrl, link);
        // The pointer is already over a clickable link, so the missing press is the one thing that
        // keeps this release from being a click.
        Mouse(ctrl, WM_LBUTTONUP, 0, link);
        EXPECT_TRUE(recorder.clicks.empty());
    }
    {
        ClickRecorder recorder(host());
        const RECT header = ctrl->GroupAt(0)->HeaderRect();
        // The header rectangle is in content coordinates and has to be converted to the client's.
        // The collapse happens inside the control and sends the parent no record.
        ClickAt(ctrl, ClientPoint(ctrl, POINT{header.left + 60, (header.top + header.bottom) / 2}));
        EXPECT_TRUE(recorder.clicks.empty());
        EXPECT_TRUE(ctrl->GroupAt(0)->IsCollapsed());
    }
}

TEST_F(TMCtrlWindowTest, GroupsStackTenPixelsApartAndTheBarFollowsTheContent) {
    C* ctrl = MakeFull(RECT{0, 0, 480, 104});
    ASSERT_TRUE(ctrl);
    RECT client{};
    GetClientRect(ctrl->m_hWnd, &client);
    // The arithmetic below relies on a client area of the full 104 pixels.
    ASSERT_EQ(client.bottom, 104);
    const RECT a = ctrl->GroupAt(0)->GetRect();
    const RECT b = ctrl->GroupAt(1)->GetRect();
    EXPECT_EQ(a.top, 2);
    EXPECT_EQ(a.left, 2);
    EXPECT_EQ(b.top, a.bottom + 10);
    // The 24 is made up of 2 above the first group, 10 between the two and 12 below the second.
    EXPECT_EQ(ctrl->ContentHeight(), (a.bottom - a.top) + (b.bottom - b.top) + 24);
    EXPECT_EQ(ctrl->ContentWidth(), client.right);
    const SCROLLINFO si = Scroll(ctrl);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, ctrl->ContentHeight());
    // The page is the client height less 4, so 104 gives 100. The content has to fit into the
    // page, not the whole client area, for the bar to go away.
    EXPECT_EQ(si.nPage, 100u);
    EXPECT_TRUE(GetWindowLongW(ctrl->m_hWnd, GWL_STYLE) & WS_VSCROLL);

    // Everything fits again: the bar goes.
    ASSERT_EQ(Run(ctrl, C::kCmdRemoveOrder,
                  [](Bag& bag) { bag.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o1")); }),
              S_OK);
    // Removing an order does not settle the bar here; the test runs the relayout before it looks
    // at the height and the style.
    ASSERT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
    EXPECT_LE(ctrl->ContentHeight(), 100);
    EXPECT_FALSE(GetWindowLongW(ctrl->m_hWnd, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(TMCtrlWindowTest, ContentThatShrinksBelowThePositionLeavesItOneAboveTheEnd) {
    // A one-pixel page, so the bar can reach the content's end.
    C* ctrl = MakeFull(RECT{0, 0, 480, 5});
    ASSERT_TRUE(ctrl);
    // The last reachable position is the maximum less the page plus 1. With a client height of 5
    // the page is 1, so the bar goes all the way to the content height.
    SendMessageW(ctrl->m_hWnd, WM_VSCROLL, SB_BOTTOM, 0);
    const int bottom = GetScrollPos(ctrl->m_hWnd, SB_VERT);
    ASSERT_EQ(bottom, ctrl->ContentHeight());
    ASSERT_EQ(Run(ctrl, C::kCmdRemoveOrder,
                  [](Bag& bag) { bag.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o1")); }),
              S_OK);
    ASSERT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
    // This makes sure that the old position really lies beyond the new end, since otherwise the
    // last check would have nothing to correct.
    ASSERT_LT(ctrl->ContentHeight(), bottom);
    EXPECT_EQ(GetScrollPos(ctrl->m_hWnd, SB_VERT), ctrl->ContentHeight() - 1);
}

TEST_F(TMCtrlWindowTest, ScrollCodesAndTheWheelMoveTheBar) {
    C* ctrl = MakeFull(RECT{0, 0, 480, 104});
    ASSERT_TRUE(ctrl);
    // The three further orders make the scroll range long enough for the rows below to start at
    // 200 without touching the limit.
    for (int i = 2; i <= 4; ++i) ASSERT_EQ(AddOrder(ctrl, L"g", (L"o" + std::to_wstring(i)).c_str()), S_OK);
    ASSERT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
    const int limit = ctrl->GetScrollLimit(SB_VERT);
    ASSERT_GT(limit, 300);
    // The limit follows from the bar's range: the maximum is the content height, and the last page
    // of 100 begins at the height less 100 plus 1.
    ASSERT_EQ(limit, ctrl->ContentHeight() - 100 + 1);

    // A line moves by 10 and a page by 100, and the result is held between 0 and the limit: 30
    // less a page gives 0, and limit - 30 plus a page gives the limit. The last two rows have to
    // leave the position at 40.
    struct Row {
        int start;
        int code;
        int expected;
    } rows[] = {
        {0, SB_LINEDOWN, 10},          {30, SB_LINEUP, 20},           {0, SB_LINEUP, 0},
        {limit, SB_LINEDOWN, limit},   {0, SB_PAGEDOWN, 100},         {limit - 30, SB_PAGEDOWN, limit},
        {150, SB_PAGEUP, 50},          {30, SB_PAGEUP, 0},            {120, SB_TOP, 0},
        {0, SB_BOTTOM, limit},         {40, SB_THUMBTRACK, 40},       {40, SB_ENDSCROLL, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << " code " << row.code);
        // SetScrollPos sets the start directly, so a row does not depend on where the one before
        // it ended.
        SetScrollPos(ctrl->m_hWnd, SB_VERT, row.start, FALSE);
        // The high word is 0 here. For the thumb code the position still has to stay at 40, so it
        // must not be taken from that word.
        SendMessageW(ctrl->m_hWnd, WM_VSCROLL, MAKEWPARAM(row.code, 0), 0);
        EXPECT_EQ(GetScrollPos(ctrl->m_hWnd, SB_VERT), row.expected);
    }

    // The position moves by the delta with its sign reversed, one pixel for each unit: -120 takes
    // 0 to 120, 120 takes 200 to 80. Half a notch of -60 moves by 60 and is not held back until a
    // full notch has gathered.
    struct Wheel {
        int start;
        short delta;
        int expected;
    } wheels[] = {{0, 120, 0}, {0, -120, 120}, {200, 120, 80}, {limit, -240, limit}, {0, -60, 60}};
    for (const Wheel& w : wheels) {
        SCOPED_TRACE(testing::Message() << w.start << " delta " << w.delta);
        SetScrollPos(ctrl->m_hWnd, SB_VERT, w.start, FALSE);
        ValidateRect(ctrl->m_hWnd, nullptr);
        SendMessageW(ctrl->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, w.delta), 0);
        EXPECT_EQ(GetScrollPos(ctrl->m_hWnd, SB_VERT), w.expected);
        // A repaint is expected in every row, including the ones where the position is already at
        // an end and does not move.
        EXPECT_TRUE(GetUpdateRect(ctrl->m_hWnd, nullptr, FALSE));
    }
}

TEST_F(TMCtrlWindowTest, TheToolTipFollowsTheHoveredItem) {
    C* ctrl = MakeFull();
    ASSERT_TRUE(ctrl);
    const HWND tip = ctrl->ToolTipWindow();
    ASSERT_TRUE(IsWindow(tip));
    // The owner is the top-level window above the control, not the control itself.
    EXPECT_EQ(GetWindow(tip, GW_OWNER), GetAncestor(ctrl->m_hWnd, GA_ROOT));
    // Masking first requires these bits to be set and lets other style bits differ.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(tip, GWL_STYLE)) & 0x33u, 0x33u);
    EXPECT_TRUE(SendMessageW(tip, WM_GETFONT, 0, 0));
    CTradeManagementOrder* order = OrderAt(ctrl, 0, L"o1");

    // The spies start after the control and its tooltip exist, so the counts below begin at zero
    // and leave out what was sent during creation.
    testsupport::MessageSpy updates(tip, TTM_UPDATETIPTEXTW);
    testsupport::MessageSpy activations(tip, TTM_ACTIVATE);
    MoveTo(ctrl, Middle(ctrl, order->OnlineImage()->GetRect()));
    EXPECT_EQ(ToolText(ctrl), L"Contact ShopA");
    EXPECT_TRUE(ctrl->ToolTipActive());
    // One activation for the first item. The moves to the shop icon and link must not add another,
    // which the total of 2 after the deactivation confirms.
    ASSERT_EQ(activations.Calls().size(), 1u);
    EXPECT_EQ(activations.Calls()[0].wParam, static_cast<WPARAM>(TRUE));

    // The shop icon and the shop link share one text: no second update.
    MoveTo(ctrl, Middle(ctrl, order->ShopIcon()->GetRect()));
    // The count is kept as a baseline, because the test compares the number of updates before and
    // after and does not fix how many came before.
    const size_t afterIcon = updates.Calls().size();
    EXPECT_EQ(ToolText(ctrl), L"Visit the shop of ShopA");
    MoveTo(ctrl, Middle(ctrl, order->ShopLink()->GetRect()));
    EXPECT_EQ(updates.Calls().size(), afterIcon);

    // The same content point again changes nothing.
    MoveTo(ctrl, Middle(ctrl, order->ShopLink()->GetRect()));
    EXPECT_EQ(updates.Calls().size(), afterIcon);

    // An item without a tooltip deactivates it, once.
    MoveTo(ctrl, Middle(ctrl, order->StatusRect()));
    EXPECT_EQ(ToolText(ctrl), L"");
    EXPECT_FALSE(ctrl->ToolTipActive());
    ASSERT_EQ(activations.Calls().size(), 2u);
    EXPECT_EQ(activations.Calls()[1].wParam, static_cast<WPARAM>(FALSE));
    MoveTo(ctrl, POINT{1, 1});
    // The tooltip is already off, so moving to an empty spot sends no further deactivation.
    EXPECT_EQ(activations.Calls().size(), 2u);

    // Leaving forgets the hovered group.
    MoveTo(ctrl, Middle(ctrl, order->ShopLink()->GetRect()));
    ASSERT_TRUE(ctrl->HoveredGroup());
    // The leave message is sent directly, so the check does not wait for the system's own tracking
    // to notice that the cursor has gone.
    SendMessageW(ctrl->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(ctrl->HoveredGroup());
    EXPECT_FALSE(ctrl->IsTrackingLeave());
}

TEST_F(TMCtrlWindowTest, TwoControlsKeepTheirOwnPointerAndToolTipState) {
    C* first = MakeFull(RECT{0, 0, 480, 600});
    // Both controls have the same size and content, so one client point hits the vendor's image in
    // either of them.
    C* second = MakeFull(RECT{480, 0, 960, 600});
    ASSERT_TRUE(first && second);
    const POINT at = Middle(first, OrderAt(first, 0, L"o1")->OnlineImage()->GetRect());
    MoveTo(first, at);
    ASSERT_TRUE(first->HoveredGroup());
    ASSERT_TRUE(first->ToolTipActive());

    // The same content point in the other control is a move there.
    EXPECT_FALSE(second->HoveredGroup());
    // The first control has already seen this very point. If the last point were shared between
    // the controls, this move would be taken as a repeat and the second would hover nothing.
    MoveTo(second, at);
    EXPECT_TRUE(second->HoveredGroup());
    EXPECT_EQ(second->LastContentPoint().y, at.y);
    EXPECT_EQ(ToolText(second), L"Contact ShopA");
    EXPECT_TRUE(second->ToolTipActive());

    // One control's tooltip going off leaves the other's as it was.
    MoveTo(second, POINT{1, 1});
    EXPECT_FALSE(second->ToolTipActive());
    // The cursor has left the first control by now, but no messages are pumped in this test, so a
    // posted leave message has not reached it and its state has to be as before.
    EXPECT_TRUE(first->ToolTipActive());
    EXPECT_EQ(ToolText(first), L"Contact ShopA");
}

TEST_F(TMCtrlWindowTest, PaintingDrawsTheContentMovedUpByThePosition) {
    C* ctrl = MakeFull(RECT{0, 0, 480, 200});
    ASSERT_TRUE(ctrl);
    // A range shorter than 50 would cut the position set below, and the two pictures could not be
    // compared with that offset.
    ASSERT_GT(ctrl->GetScrollLimit(SB_VERT), 50);
    RECT client{};
    GetClientRect(ctrl->m_hWnd, &client);
    platform::DibSection top(client.right, client.bottom);
    platform::DibSection scrolled(client.right, client.bottom);
    Print(ctrl, top);
    SetScrollPos(ctrl->m_hWnd, SB_VERT, 50, TRUE);
    ASSERT_EQ(GetScrollPos(ctrl->m_hWnd, SB_VERT), 50);
    Print(ctrl, scrolled);

    // Row y of the scrolled picture is row y + 50 of the unscrolled one;
    // the vendor's image is animated by the clock, so it is left out.
    const RECT animated = OrderAt(ctrl, 0, L"o1")->OnlineImage()->GetRect();
    int inked = 0;
    int differing = 0;
    // The corner lies outside the groups, which start at 2,2, so its colour stands for the
    // background.
    const COLORREF background = top.At(0, 0);
    // The bottom 50 rows of the scrolled picture have no counterpart in the first one, so the loop
    // stops before them.
    for (int y = 0; y + 50 < top.Height(); ++y) {
        for (int x = 0; x < top.Width(); ++x) {
            const POINT content{x, y + 50};
            if (PtInRect(&animated, content)) continue;
            if (scrolled.At(x, y) != top.At(x, y + 50)) ++differing;
            // Two blank pictures would also match, so pixels that differ from the background are
            // counted to show that there was content to compare.
            if (top.At(x, y + 50) != background) ++inked;
        }
    }
    EXPECT_GT(inked, 1000) << "the content drew something";
    EXPECT_EQ(differing, 0);
}

TEST_F(TMCtrlWindowTest, PaintsAndTeardownLeaveNoGdiObjectsAndTakeTheToolTipAlong) {
    // One control made, painted and destroyed first, so that the system's
    // lasting objects (its cache of window DCs) exist before counting.
    Destroy(MakeFull(RECT{0, 0, 480, 300}));
    testsupport::PumpPending();
    testsupport::GdiObjectCounter gdi;
    {
        C* ctrl = MakeFull(RECT{0, 0, 480, 300});
        ASSERT_TRUE(ctrl);
        const HWND tip = ctrl->ToolTipWindow();
        ASSERT_TRUE(IsWindow(tip));
        RECT client{};
        GetClientRect(ctrl->m_hWnd, &client);
        platform::DibSection dib(client.right, client.bottom);
        // The many repetitions turn a small loss in one paint into a clear difference. Ten of the
        // passes, at 0, 100 and so on up to 900, also go through a real WM_PAINT, which
        // UpdateWindow sends at once for the invalidated window.
        for (int i = 0; i < 1000; ++i) {
            SendMessageW(ctrl->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
            if (i % 100 == 0) {
                InvalidateRect(ctrl->m_hWnd, nullptr, TRUE);
                UpdateWindow(ctrl->m_hWnd);
            }
        }
        Destroy(ctrl);
        testsupport::PumpPending();
        // The tooltip is a window of its own, so its handle is kept from before and has to be dead
        // once the control is destroyed.
        EXPECT_FALSE(IsWindow(tip));
    }
    UIApplySkin(nullptr);
    // The count is taken after the inner scope has closed, so the bitmap used for printing is gone
    // as well as the control.
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

TEST_F(TMCtrlWindowTest, AParentThatChangesTheContentDuringAClickReachesNoDeletedItem) {
    struct Case {
        const char* name;
        // The change runs from inside the parent's handling of the record, while the control is
        // still in the middle of the click that names the item being removed.
        std::function<void(C*)> during;
    } cases[] = {
        {"remove every group", [](C* c) { c->Execute(C::kCmdRemoveAllGroups, nullptr); }},
        {"remove the clicked group",
         [](C* c) { Run(c, C::kCmdRemoveGroup, [](Bag& b) { b.Set(L"strGroupID", Bstr(L"g")); }); }},
        {"remove the clicked order",
         [](C* c) {
             Run(c, C::kCmdRemoveOrder, [](Bag& b) { b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o1")); });
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case removes content, so each one gets a new control and a point measured from its
        // own layout.
        C* ctrl = MakeFull();
        ASSERT_TRUE(ctrl);
        const POINT at = Middle(ctrl, OrderAt(ctrl, 0, L"o1")->OrderNumberLink()->GetRect());
        ClickRecorder recorder(host(), [&] { test.during(ctrl); });
        // Away first: the window may have seen the cursor at that point
        // before it had content.
        MoveTo(ctrl, POINT{1, 1});
        ClickAt(ctrl, at);
        ASSERT_EQ(recorder.clicks.size(), 1u) << ctrl->HoveredGroup() << " " << ctrl->LastContentPoint().x << ","
                                              << ctrl->LastContentPoint().y << " " << at.x << "," << at.y;
        // Addresses are compared and the hovered pointer is not followed, so the check itself is
        // harmless if the group has been deleted. Null counts as alive, because forgetting the
        // group is a correct outcome.
        const auto alive = [ctrl](const CTradeManagementGroup* hovered) {
            if (!hovered) return true;
            for (const auto& group : ctrl->Groups())
                if (group.get() == hovered) return true;
            return false;
        };
        EXPECT_TRUE(alive(ctrl->HoveredGroup()));
        EXPECT_TRUE(alive(ctrl->PreviousHoveredGroup()));
        // Later moves, cursor queries and clicks find no deleted item.
        MoveTo(ctrl, POINT{at.x + 1, at.y});
        // The low word says that the cursor is over the client area and the high word names the
        // message behind the query, which makes the control look at what it believes is under the
        // pointer.
        SendMessageW(ctrl->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(ctrl->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        ClickAt(ctrl, at);
        // Timer and leave messages are sent directly as further ways into the control that could
        // touch a remembered item.
        SendMessageW(ctrl->m_hWnd, WM_TIMER, 1, 0);
        SendMessageW(ctrl->m_hWnd, WM_MOUSELEAVE, 0, 0);
        Destroy(ctrl);
    }
}

TEST_F(TMCtrlWindowTest, AParentThatDestroysTheControlDuringAClickCausesNoCrash) {
    C* ctrl = MakeFull();
    ASSERT_TRUE(ctrl);
    // The handle is copied because the control is destroyed during the click. After ClickAt the
    // test uses this copy and no longer touches ctrl.
    const HWND hwnd = ctrl->m_hWnd;
    const POINT at = Middle(ctrl, OrderAt(ctrl, 0, L"o1")->OrderNumberLink()->GetRect());
    ClickRecorder recorder(host(), [&] { Destroy(ctrl); });
    ClickAt(ctrl, at);
    EXPECT_EQ(recorder.clicks.size(), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
    // Messages still queued when the window went away are handled here, so a late use of the
    // destroyed control would show within this test.
    testsupport::PumpPending();
}

}  // namespace
