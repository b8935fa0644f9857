// The independent scroll bar "IndependentScrollBar": the positions the
// user's scrolling and the wheel reach (each checked against the 2090 the
// target window hears), the follow-end rule, the pending position, the
// commands and their bags, and painting and teardown without leaks.
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/independent_scroll_bar.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bag;
using testsupport::I2Bool;
using testsupport::Int;
using testsupport::MessageSpy;
using B = CIndependentScrollBar;

// The tests compare three views of the bar: the position its window holds, the messages the host
// receives as target, and the state the component reports.
class IndependentScrollBarTest : public testsupport::ComponentTest<B> {
protected:
    B* NewBar(bool withTarget = true) {
        B* bar = MakeAt(RECT{10, 10, 40, 310});
        if (bar && withTarget) {
            Bag target;
            // The handle travels as a 32-bit number, which is enough because window handles have
            // only 32 significant bits even in 64-bit processes.
            target.Set(L"hWnd", testsupport::UI4(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(host()))));
            EXPECT_EQ(bar->Execute(B::kCmdSetTarget, target), S_OK);
        }
        return bar;
    }
    // Despite its name, nPageHeight carries the height of the whole content; the visible page is
    // nViewHeight. The furthest position is content - view + 1, so 1000 - 300 + 1 = 701.
    static HRESULT Heights(B* bar, long view, long content) {
        Bag bag;
        bag.Set(L"nViewHeight", testsupport::I4(view)).Set(L"nPageHeight", testsupport::I4(content));
        return bar->Execute(B::kCmdSetHeights, bag);
    }
    static void Pending(B* bar, bool toEnd, long pos) {
        Bag bag;
        bag.Set(L"bNeddToEnd", I2Bool(toEnd)).Set(L"nPos", testsupport::I4(pos));
        ASSERT_EQ(bar->Execute(B::kCmdSetPending, bag), S_OK);
    }
    // The bar placed at pos by a pending position and new heights.
    static void PlaceAt(B* bar, long pos, long view = 300, long content = 1000) {
        // The order matters: the pending position is only stored, and the next heights apply it.
        // Passing false also switches follow-end off, so a test starts from a known state. A
        // failed assertion here leaves only this helper, so the caller goes on.
        Pending(bar, false, pos);
        ASSERT_EQ(Heights(bar, view, content), S_OK);
    }
    // Read from the window's own scroll bar, so this is the position after Windows has limited it
    // to the range.
    static int Pos(B* bar) { return GetScrollPos(bar->m_hWnd, SB_VERT); }
    static bool FollowsEnd(B* bar) {
        Bag state;
        EXPECT_EQ(bar->Execute(B::kCmdGetState, state), S_OK);
        EXPECT_EQ(state.GetVT(L"bNeddToEnd"), VT_BOOL);
        // Only the type of nPos is checked here; its value is not compared.
        EXPECT_EQ(state.GetVT(L"nPos"), VT_INT);
        return V_BOOL(&testsupport::Get(state, L"bNeddToEnd").GetVARIANT()) == VARIANT_TRUE;
    }
    static void Scroll(B* bar, int code) { SendMessageW(bar->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, 0), 0); }
    // The delta sits in the high word, and a negative one scrolls down, towards larger positions.
    static void Wheel(B* bar, short delta) { SendMessageW(bar->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0); }
};

TEST_F(IndependentScrollBarTest, UserScrollsMoveByLineAndPageAndTellTheTarget) {
    struct Case {
        const char* what;
        long view, start;
        int code;
        int expected;
        bool followsEnd;
    } cases[] = {
        {"line down: a tenth of the page", 300, 0, SB_LINEDOWN, 30, false},
        {"line up", 300, 100, SB_LINEUP, 70, false},
        {"line up at the top stays", 300, 0, SB_LINEUP, 0, false},
        {"page down stops at the limit", 300, 600, SB_PAGEDOWN, 701, true},
        {"page up stops at the top", 300, 200, SB_PAGEUP, 0, false},
        {"bottom: the limit", 300, 0, SB_BOTTOM, 701, true},
        {"top", 300, 500, SB_TOP, 0, false},
        {"690 is more than 10 from the end", 300, 660, SB_LINEDOWN, 690, false},
        {"691 is within 10 of the end", 300, 661, SB_LINEDOWN, 691, true},
        {"a view of 5 steps by 1", 5, 40, SB_LINEDOWN, 41, false},
    };
    // A line is a tenth of the view but at least 1: 300 gives 30, and 5 gives 1 instead of 0.
    // Follow-end turns on at 10 or less from the limit: 701 - 691 = 10 does, 701 - 690 = 11 does
    // not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B* bar = NewBar();
        ASSERT_NE(bar, nullptr);
        PlaceAt(bar, c.start, c.view);
        ASSERT_EQ(Pos(bar), c.start);
        // Created after the bar is placed, so that only the scroll itself is counted. One message
        // is expected even when the position stays put, as with line up at the top.
        const MessageSpy sent(host(), B::kMsgPosition);
        Scroll(bar, c.code);
        EXPECT_EQ(Pos(bar), c.expected);
        ASSERT_EQ(sent.Calls().size(), 1u);
        EXPECT_EQ(sent.Calls()[0].wParam, 0u);
        EXPECT_EQ(sent.Calls()[0].lParam, c.expected);
        EXPECT_EQ(FollowsEnd(bar), c.followsEnd);
        // The end of a scroll sends nothing.
        Scroll(bar, SB_ENDSCROLL);
        EXPECT_EQ(sent.Calls().size(), 1u);
        Destroy(bar);
    }
}

TEST_F(IndependentScrollBarTest, TheWheelMovesTwentyAndWithoutATargetNothingIsSent) {
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    PlaceAt(bar, 100);
    {
        const MessageSpy sent(host(), B::kMsgPosition);
        Wheel(bar, -120);
        EXPECT_EQ(Pos(bar), 120);
        Wheel(bar, 360);  // one step whatever the delta
        EXPECT_EQ(Pos(bar), 100);
        ASSERT_EQ(sent.Calls().size(), 2u);
        EXPECT_EQ(sent.Calls()[0].lParam, 120);
        EXPECT_EQ(sent.Calls()[1].lParam, 100);
    }
    B* silent = NewBar(false);
    ASSERT_NE(silent, nullptr);
    PlaceAt(silent, 100);
    const MessageSpy sent(host(), B::kMsgPosition);
    Wheel(silent, -120);
    Scroll(silent, SB_LINEDOWN);
    // 100 + 20 for the wheel + 30 for the line: without a target the bar still moves as usual.
    EXPECT_EQ(Pos(silent), 150);
    EXPECT_TRUE(sent.Calls().empty());
}

TEST_F(IndependentScrollBarTest, APendingPositionPlacesTheBarAtTheNextUpdateUnlessTheUserScrolled) {
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Heights(bar, 300, 1000), S_OK);
    EXPECT_EQ(Pos(bar), 701) << "follow-end starts set";
    EXPECT_TRUE(bar->IsScrollable());

    Pending(bar, false, 200);
    ASSERT_EQ(Heights(bar, 300, 1000), S_OK);
    EXPECT_EQ(Pos(bar), 200);

    // A wheel message before the update cancels the pending position.
    ASSERT_EQ(Heights(bar, 300, 1000), S_OK);
    Pending(bar, false, 400);
    Wheel(bar, -120);
    // The wheel starts from the 200 shown, not from the pending 400, and the update that follows
    // must leave the bar at 220.
    EXPECT_EQ(Pos(bar), 220);
    ASSERT_EQ(Heights(bar, 300, 1000), S_OK);
    EXPECT_EQ(Pos(bar), 220);
}

TEST_F(IndependentScrollBarTest, FollowEndKeepsAGrowingContentAtItsEndUntilTheUserScrollsUp) {
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Heights(bar, 300, 1000), S_OK);
    ASSERT_EQ(Heights(bar, 300, 2000), S_OK);
    // The limit moves to 2000 - 300 + 1 = 1701 and the bar goes along, since follow-end is still
    // set.
    EXPECT_EQ(Pos(bar), 1701);
    Scroll(bar, SB_LINEUP);  // 30 up: more than 10 from the end
    EXPECT_EQ(Pos(bar), 1671);
    EXPECT_FALSE(FollowsEnd(bar));
    // Scrolling up has switched follow-end off, so the longer content leaves the position where
    // the user put it.
    ASSERT_EQ(Heights(bar, 300, 3000), S_OK);
    EXPECT_EQ(Pos(bar), 1671);
    // Content that fits changes nothing: the bar keeps its information.
    ASSERT_EQ(Heights(bar, 300, 200), S_OK);
    EXPECT_FALSE(bar->IsScrollable());
    EXPECT_EQ(Pos(bar), 1671);
    // 908 goes to the end without telling the target.
    ASSERT_EQ(Heights(bar, 300, 3000), S_OK);
    const MessageSpy sent(host(), B::kMsgPosition);
    ASSERT_EQ(bar->Execute(B::kCmdGoToEnd, nullptr), S_OK);
    EXPECT_EQ(Pos(bar), 2701);
    EXPECT_TRUE(FollowsEnd(bar));
    EXPECT_TRUE(sent.Calls().empty());
}

TEST_F(IndependentScrollBarTest, TheStepCommandWritesThePositionTheBarHolds) {
    struct Case {
        long start;
        bool up;
        int expected;
        bool followsEnd;
    } cases[] = {
        {5, true, 0, false},  // not -15: the bar shows 0
        {100, true, 80, false},
        {100, false, 120, false},
        {690, false, 701, true},
    };
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // One bar serves all cases, so each placement has to reset both the position and
        // follow-end.
        PlaceAt(bar, c.start);
        const MessageSpy sent(host(), B::kMsgPosition);
        Bag bag;
        bag.Set(L"bUp", I2Bool(c.up));
        ASSERT_EQ(bar->Execute(B::kCmdStep, bag), S_OK);
        ASSERT_EQ(bag.GetVT(L"nCurrentPos"), VT_INT);
        // The command writes the result into the bag it was given. A step is 20, and the value is
        // the limited one: 690 + 20 = 710 becomes 701.
        EXPECT_EQ(V_INT(&testsupport::Get(bag, L"nCurrentPos").GetVARIANT()), c.expected);
        EXPECT_EQ(Pos(bar), c.expected);
        EXPECT_EQ(FollowsEnd(bar), c.followsEnd);
        EXPECT_TRUE(sent.Calls().empty());
    }
    // These commands need a bag and answer E_POINTER without one. 908 is left out because going to
    // the end works with a null bag.
    for (const long command : {907L, 909L, 910L, 911L, 912L})
        EXPECT_EQ(bar->Execute(command, nullptr), E_POINTER) << command;
}

TEST_F(IndependentScrollBarTest, IsVerticalIsStoredAsAnInt) {
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    testsupport::ExpectProperties(static_cast<IUIProperty*>(bar), {{956, L"IsVertical", Int(0), Int(1), Int(1)}});
}

TEST_F(IndependentScrollBarTest, PaintingAndTeardownLeakNoGdiObjects) {
    B* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    PlaceAt(bar, 300);
    // Counting starts with the first bar already placed; it lives on past the check, so its
    // objects belong to the baseline.
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(testsupport::CapturePrintClient(bar->m_hWnd).Empty());
    for (int i = 0; i < 100; ++i) {
        B* other = NewBar();
        ASSERT_NE(other, nullptr);
        PlaceAt(other, i);
        Destroy(other);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
