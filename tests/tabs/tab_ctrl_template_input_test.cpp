// The tab strip template's window messages: the mouse, the arrow keys and
// Ctrl+Tab, the flash timers (also across removes and moves), and the
// selection event's record as the parent component receives it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tab_strip_test_support.h"

namespace tabtest {
namespace {

// Feeds window messages to a tab strip whose host is a fake, so mouse, keyboard and timers run
// without real input or waiting. The fake records redraws, selection changes and live timers; a
// test clears these records, sends a message and compares what was added. A flash timer's ID is a
// base plus the index of its tab, so changes to the list have to renumber the timers along with
// the tabs. The last tests follow a selection change to the parent and check the record it
// receives byte by byte.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Sets the thread's Ctrl key state for the scope (GetKeyState sees only it).
class CtrlDown {
public:
    explicit CtrlDown(bool down) {
        ::GetKeyboardState(saved_);
        // Works on a copy, so keys other than Ctrl keep their state and the saved table stays as
        // it was for the destructor.
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        // The high bit of a key's byte means that it is down.
        const BYTE value = down ? 0x80 : 0;
        // The general and the left key are set together, as for a real press of the left Ctrl; the
        // right one is cleared so that it cannot count as held.
        state[VK_CONTROL] = state[VK_LCONTROL] = value;
        state[VK_RCONTROL] = 0;
        ::SetKeyboardState(state);
    }
    ~CtrlDown() { ::SetKeyboardState(saved_); }
    // A copy would restore the saved state a second time, perhaps after another scope had set its
    // own.
    CtrlDown(const CtrlDown&) = delete;
    CtrlDown& operator=(const CtrlDown&) = delete;

private:
    BYTE saved_[256];
};

TEST_F(TabStripTest, DispatchAnswersTheTableOfMessages) {
    long result = 5;
    BOOL handled = TRUE;
    // Both output pointers are required: without either one the call fails before the message is
    // looked at.
    EXPECT_EQ(strip->DispatchTabMessage(nullptr, WM_KEYDOWN, strip->window, VK_F1, 0, nullptr, &handled), E_FAIL);
    EXPECT_EQ(strip->DispatchTabMessage(nullptr, WM_KEYDOWN, strip->window, VK_F1, 0, &result, nullptr), E_FAIL);

    StripOf(RECT{0, 0, 250, 30}, 2, 100);
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        BOOL handled;
        long result;
    };
    // Two tabs of 100 cover 0 to 200, so x = 240 is inside the strip but on no tab. Timer IDs that
    // belong to no tab are left unhandled with a result of -1, so that someone else can take them.
    const Case cases[] = {
        {WM_KEYDOWN, VK_F1, 0, TRUE, 0},
        {WM_TIMER, 1, 0, FALSE, -1},
        {WM_TIMER, kFlash + 5, 0, FALSE, -1},
        {WM_MOUSEMOVE, 0, At(10, 10), TRUE, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10), TRUE, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, At(240, 10), FALSE, 0},  // on no tab
        {WM_LBUTTONUP, 0, At(10, 10), TRUE, 0},
        {WM_RBUTTONDOWN, 0, At(10, 10), TRUE, 0},
        {WM_RBUTTONUP, 0, At(10, 10), TRUE, 0},
        {WM_MOUSELEAVE, 0, 0, TRUE, 0},
        {WM_SIZE, 0, 0, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        // Neither 5 is an expected answer, so the dispatcher has to write both outputs for each
        // message, also for those it does not handle.
        result = 5;
        handled = 5;
        EXPECT_EQ(strip->DispatchTabMessage(nullptr, c.msg, strip->window, c.wParam, c.lParam, &result, &handled), S_OK);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(result, c.result);
    }
    // Without tabs the same point hits nothing, and the click is passed on as not handled.
    strip->RemoveAllTabs();
    EXPECT_EQ(strip->DispatchTabMessage(nullptr, WM_LBUTTONDOWN, strip->window, 0, At(10, 10), &result, &handled), S_OK);
    EXPECT_FALSE(handled);
}

TEST_F(TabStripTest, LeftClickSelectsAndTheButtonFlagFollows) {
    StripOf(RECT{0, 0, 250, 30}, 2, 100);
    // x = 150 falls on the second tab, which spans 100 to 200.
    strip->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    EXPECT_TRUE(strip->IsLeftButtonDown());
    EXPECT_EQ(strip->GetSelectedIndex(), 1);
    ASSERT_EQ(strip->selChanges.size(), 1u);
    // Extra 1 marks a choice made by the user, here and for the right button and the keys.
    EXPECT_EQ(strip->selChanges[0].extra, 1);
    EXPECT_EQ(std::count(strip->calls.begin(), strip->calls.end(), "OnTabClicked"), 1);
    strip->Send(WM_LBUTTONUP, 0, At(150, 10));
    EXPECT_FALSE(strip->IsLeftButtonDown());

    // The selected tab again: nothing, unless select-none is allowed.
    strip->ClearCalls();
    strip->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    EXPECT_EQ(strip->GetSelectedIndex(), 1);
    EXPECT_TRUE(strip->calls.empty());
    // With select-none allowed, a click on the selected tab clears the selection. That costs one
    // redraw and raises no selection event.
    strip->m_allowSelectNone = true;
    strip->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    EXPECT_EQ(strip->GetSelectedIndex(), -1);
    EXPECT_TRUE(strip->selChanges.empty());
    EXPECT_EQ(strip->calls, (std::vector<std::string>{"Redraw"}));
}

TEST_F(TabStripTest, RightButtonSelectsOnReleaseWhenAllowed) {
    StripOf(RECT{0, 0, 250, 30}, 2, 100);
    // The press alone selects nothing; the right button acts on its release.
    strip->Send(WM_RBUTTONDOWN, 0, At(50, 10));
    EXPECT_EQ(strip->GetSelectedIndex(), -1);
    strip->Send(WM_RBUTTONUP, 0, At(50, 10));
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
    ASSERT_EQ(strip->selChanges.size(), 1u);
    EXPECT_EQ(strip->selChanges[0].extra, 1);
    strip->Send(WM_RBUTTONUP, 0, At(50, 10));  // already selected
    EXPECT_EQ(strip->selChanges.size(), 1u);
    // With the option off the release over tab 1 is ignored, and tab 0 stays selected.
    strip->m_rightClickSelects = false;
    strip->Send(WM_RBUTTONUP, 0, At(150, 10));
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
}

TEST_F(TabStripTest, HoverMakesTheTabHotAndLeavingCoolsIt) {
    StripOf(RECT{0, 0, 250, 30}, 3, 100);
    strip->SelectTab(0, FALSE, 0);
    strip->ClearCalls();
    strip->Send(WM_MOUSEMOVE, 0, At(150, 10));
    // Only one tab is hot at a time, and a selected tab keeps its selected state instead of
    // turning hot.
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kSelected, CTabItem::kHot, CTabItem::kNormal}));
    EXPECT_EQ(strip->calls, (std::vector<std::string>{"Redraw"}));
    strip->ClearCalls();
    strip->Send(WM_MOUSEMOVE, 0, At(160, 12));  // same tab: no redraw
    EXPECT_TRUE(strip->calls.empty());
    // Tab 1 still has to cool down here, although the tab now under the mouse does not change its
    // look.
    strip->Send(WM_MOUSEMOVE, 0, At(50, 12));  // onto the selected tab
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kSelected, CTabItem::kNormal, CTabItem::kNormal}));
    // Makes tab 1 hot again, so that the leave message has something to undo.
    strip->Send(WM_MOUSEMOVE, 0, At(150, 10));
    strip->ClearCalls();
    strip->Send(WM_MOUSELEAVE);
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kSelected, CTabItem::kNormal, CTabItem::kNormal}));
    EXPECT_EQ(strip->calls, (std::vector<std::string>{"Redraw"}));
    strip->ClearCalls();
    strip->Send(WM_MOUSELEAVE);  // nothing changed: no redraw
    EXPECT_TRUE(strip->calls.empty());
}

// The arrow keys work only along the strip: left and right when it is horizontal, up and down when
// it is vertical. Ctrl+Tab goes forward on both. Movement wraps around the five tabs, so right
// from 4 gives 0 and left from 0 gives 4; with none selected, left starts at the last tab and
// right at the first.
TEST_F(TabStripTest, ArrowKeysAndCtrlTabSelectTheAdjacentTab) {
    struct Case {
        const char* name;
        bool horizontal;
        int selected;  // before (-1 none)
        UINT vk;
        bool ctrl;
        int want;      // after
    };
    const Case cases[] = {
        {"right", true, 0, VK_RIGHT, false, 1},
        {"right wraps", true, 4, VK_RIGHT, false, 0},
        {"left", true, 2, VK_LEFT, false, 1},
        {"left wraps", true, 0, VK_LEFT, false, 4},
        {"left with none selected", true, -1, VK_LEFT, false, 4},
        {"right with none selected", true, -1, VK_RIGHT, false, 0},
        {"up on a horizontal strip", true, 2, VK_UP, false, 2},
        {"down on a horizontal strip", true, 2, VK_DOWN, false, 2},
        {"ctrl+tab wraps to the first", true, 4, VK_TAB, true, 0},
        {"tab without ctrl", true, 1, VK_TAB, false, 1},
        {"down on a vertical strip", false, 1, VK_DOWN, false, 2},
        {"up on a vertical strip", false, 0, VK_UP, false, 4},
        {"left on a vertical strip", false, 1, VK_LEFT, false, 1},
        {"ctrl+tab on a vertical strip", false, 1, VK_TAB, true, 2},
        {"other key", true, 1, VK_HOME, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strip->RemoveAllTabs();
        // The strip is 250 long in either direction and shows two whole tabs of 100, so many of
        // the targets start out of view.
        StripOf(c.horizontal ? RECT{0, 0, 250, 30} : RECT{0, 0, 40, 250}, 5, 100, c.horizontal);
        // Selects without notification, so the only event recorded later is the one from the key.
        if (c.selected >= 0) strip->SelectTabAndShow(c.selected, FALSE, 0);
        strip->ClearCalls();
        {
            // Lives just for this block, so the thread's real key state is back before the checks
            // run and before the next row.
            const CtrlDown ctrl(c.ctrl);
            strip->Send(WM_KEYDOWN, c.vk, 1);
        }
        EXPECT_EQ(strip->GetSelectedIndex(), c.want);
        // A key that moves nothing must not raise an event either.
        if (c.want != c.selected) {
            ASSERT_EQ(strip->selChanges.size(), 1u);
            EXPECT_EQ(strip->selChanges[0].extra, 1);
            // Shown: the tab lies inside the strip.
            EXPECT_TRUE(strip->RectInsideRect(strip->m_tabs[c.want].rect));
        } else {
            EXPECT_TRUE(strip->selChanges.empty());
        }
    }
}

TEST_F(TabStripTest, CtrlTabFromTheLastTabScrollsTheFirstIntoView) {
    StripOf(RECT{0, 0, 250, 30}, 5, 100);
    strip->SelectTabAndShow(4, FALSE, 0);
    // Tabs 3 and 4 take 200 of the 250, so showing tab 4 moves the others out; a tab out of view
    // has an empty rectangle.
    ASSERT_EQ(strip->GetFirstVisibleIndex(), 3);
    ASSERT_TRUE(::IsRectEmpty(&strip->m_tabs[0].rect));
    const CtrlDown ctrl(true);
    strip->Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 0);
    EXPECT_TRUE(SameRect(strip->m_tabs[0].rect, RECT{0, 0, 100, 30}));
}

// ---- flashing ----------------------------------------------------------------

class TabFlashTest : public TabStripTest {
protected:
    void SetUp() override {
        TabStripTest::SetUp();
        // Five tabs of 100 fit into 600, so each has a rectangle that a flash can redraw.
        StripOf(RECT{0, 0, 600, 30}, 5, 100);
        strip->ClearCalls();
    }
    // Delivers a timer message directly, whether or not the fake still lists that timer. Tests can
    // so replay a tick that was already queued when its timer was stopped.
    void Tick(UINT_PTR id) { strip->Send(WM_TIMER, id); }
    int Redraws() const { return static_cast<int>(strip->redraws.size()); }
};

TEST_F(TabFlashTest, SixTicksRedrawTheTabAndStopTheTimer) {
    // The indices run from 0 to 4, so 5 is refused.
    EXPECT_FALSE(strip->FlashTab(5, FALSE));
    EXPECT_TRUE(strip->FlashTab(1, TRUE));
    EXPECT_EQ(strip->timers, (std::set<UINT_PTR>{kFlash + 1}));
    EXPECT_EQ(strip->m_tabs[1].flashTogglesLeft, 6);
    EXPECT_TRUE(strip->m_tabs[1].flashHighlight);
    // Each tick uses up one toggle and redraws only tab 1, at 100 to 200. The timer lives through
    // five ticks and is gone after the sixth.
    for (int i = 1; i <= 6; ++i) {
        Tick(kFlash + 1);
        EXPECT_EQ(strip->m_tabs[1].flashTogglesLeft, 6 - i);
        ASSERT_EQ(Redraws(), i);
        ASSERT_TRUE(strip->redraws.back());
        EXPECT_TRUE(SameRect(*strip->redraws.back(), RECT{100, 0, 200, 30}));
        EXPECT_EQ(strip->timers.empty(), i == 6);
    }
    // A late tick after the end redraws nothing.
    Tick(kFlash + 1);
    EXPECT_EQ(Redraws(), 6);
    // Restarting while flashing starts over.
    strip->FlashTab(1, FALSE);
    Tick(kFlash + 1);
    // One tick had left five toggles; the restart sets them back to six and takes the new
    // highlight value.
    strip->FlashTab(1, FALSE);
    EXPECT_EQ(strip->m_tabs[1].flashTogglesLeft, 6);
    EXPECT_FALSE(strip->m_tabs[1].flashHighlight);
}

TEST_F(TabFlashTest, SelectingTheFlashingTabStopsItAtOnce) {
    strip->FlashTab(2, TRUE);
    // One tick first, so the selection interrupts a flash that is under way with five toggles
    // left.
    Tick(kFlash + 2);
    strip->SelectTab(2, FALSE, 0);
    EXPECT_TRUE(strip->timers.empty());
    EXPECT_EQ(strip->m_tabs[2].flashTogglesLeft, 0);
    EXPECT_FALSE(strip->m_tabs[2].flashHighlight);
    const int before = Redraws();
    Tick(kFlash + 2);
    EXPECT_EQ(Redraws(), before);
}

// A tick whose index names no flashing tab stops its timer.
TEST_F(TabFlashTest, AStrayTimerIsKilledAtItsTick) {
    // Index 3 is an existing tab that does not flash, index 9 is no tab at all.
    for (UINT_PTR id : {kFlash + 3, kFlash + 9}) {
        strip->timers.insert(id);
        Tick(id);
        EXPECT_EQ(strip->timers.count(id), 0u) << id;
    }
    EXPECT_EQ(Redraws(), 0);
}

// Tab "1" flashes while the list changes around it. Its timer must be found under the ID of its
// new index, the ID of the old index must be gone, and no other tab may take over the flash.
TEST_F(TabFlashTest, ListChangesKeepTheTimersOnTheirTabs) {
    struct Case {
        const char* name;
        std::function<void(FakeTabHost&)> change;
        std::set<UINT_PTR> timers;  // after the change
        int flashingAt;             // where tab "1" flashes then (-1 gone)
    };
    // Move targets are gaps counted before the tab is taken out. Moving 1 to gap 4 therefore ends
    // at index 3, and moving 4 to gap 0 pushes tab "1" to 2.
    const Case cases[] = {
        {"remove the flashing tab", [](FakeTabHost& s) { s.RemoveTab(1); }, {}, -1},
        {"remove it without relayout", [](FakeTabHost& s) { s.RemoveTabAt(1); }, {}, -1},
        {"remove a tab before it", [](FakeTabHost& s) { s.RemoveTab(0); }, {kFlash + 0}, 0},
        {"remove a tab after it", [](FakeTabHost& s) { s.RemoveTab(3); }, {kFlash + 1}, 1},
        {"move it down", [](FakeTabHost& s) { s.MoveTab(1, 4); }, {kFlash + 3}, 3},
        {"move another over it", [](FakeTabHost& s) { s.MoveTab(4, 0); }, {kFlash + 2}, 2},
        {"insert in front", [](FakeTabHost& s) { s.InsertTab(-1, L"x"); }, {kFlash + 2}, 2},
        {"remove all", [](FakeTabHost& s) { s.RemoveAllTabs(); }, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strip->RemoveAllTabs();
        AddTabs(5);
        strip->timers.clear();
        strip->FlashTab(1, FALSE);
        // This tick leaves five toggles, so a flash that was restarted by the change would be told
        // apart from one carried on.
        Tick(kFlash + 1);
        c.change(*strip);
        EXPECT_EQ(strip->timers, c.timers);
        // Every old timer still queued ticks once more: none flashes another tab.
        strip->ClearCalls();
        // Six IDs cover indices 0 to 5, enough for the row that grows the list to six tabs.
        for (UINT_PTR id = kFlash; id < kFlash + 6; ++id) Tick(id);
        for (int i = 0; i < strip->GetCount(); ++i) {
            const bool isTheTab = strip->m_tabs[i].text == _bstr_t(L"1");
            // The moved flash goes from five to four, taking exactly one of the ticks; -1 is the
            // value of a tab that has never flashed.
            EXPECT_EQ(strip->m_tabs[i].flashTogglesLeft, isTheTab ? 4 : -1) << "tab " << i;
            if (isTheTab) {
                EXPECT_EQ(i, c.flashingAt);
            }
        }
        EXPECT_EQ(strip->timers, c.timers);
        // One redraw for the flashing tab, or none when it was removed: the other ticks must not
        // paint.
        EXPECT_EQ(Redraws(), c.flashingAt >= 0 ? 1 : 0);
    }
}

TEST_F(TabFlashTest, AFlashMovedOnRunsItsCourseUnderTheNewIndex) {
    strip->FlashTab(1, TRUE);
    strip->MoveTab(1, 4);
    // The tab went from index 1 to 3, so its timer now ticks as kFlash + 3 and uses up the full
    // six toggles there.
    for (int i = 0; i < 6; ++i) Tick(kFlash + 3);
    EXPECT_EQ(strip->m_tabs[3].text, _bstr_t(L"1"));
    EXPECT_EQ(strip->m_tabs[3].flashTogglesLeft, 0);
    EXPECT_TRUE(strip->timers.empty());
    // Accepts both 0 for a finished flash and -1 for a tab that never had one.
    for (int i = 0; i < 5; ++i) EXPECT_LE(strip->m_tabs[i].flashTogglesLeft, 0) << i;
}

// ---- the selection event -------------------------------------------------------

TEST_F(TabStripTest, SelectionEventRecordAsTheParentReceivesIt) {
    // Two changes are made in two ways: the click goes from no tab to tab 1, then the command goes
    // from 1 to 0.
    StripOf(RECT{0, 0, 250, 30}, 3, 100);
    strip->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));  // a click: extra 1
    testsupport::Bag bag;
    bag.Set(L"Item", testsupport::I4(0));
    HRESULT hr = E_FAIL;
    strip->ExecuteTabCommand(CTabCtrlTemplate::kCmdSelectTab, bag, hr);  // a command: extra 0
    ASSERT_EQ(parent->events.size(), 2u);
    EXPECT_EQ(std::count(parent->messages.begin(), parent->messages.end(), CTabCtrlTemplate::kSelChangedEvent), 2);

    struct Want {
        LONGLONG oldIndex;
        LONGLONG newIndex;
        LONG extra;
    };
    const Want wants[] = {{-1, 1, 1}, {1, 0, 0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const SeenEvent& seen = parent->events[i];
        const BYTE* b = seen.bytes.data();
        // The layout is fixed: the sender in bytes 0 to 3, padding up to 8, the old index at 8,
        // the new index at 16 and extra at 28. Copying four bytes for the sender assumes 32-bit
        // pointers.
        ASSERT_EQ(seen.bytes.size(), 32u);
        IUIComponent* sender = nullptr;
        std::memcpy(&sender, b, 4);
        EXPECT_EQ(sender, static_cast<IUIComponent*>(strip->component));
        for (int k = 4; k < 8; ++k) EXPECT_EQ(b[k], 0) << "padding byte " << k;
        LONGLONG oldIndex = 0;
        LONGLONG newIndex = 0;
        // Starts at 7, which is neither expected value, so a pass means that extra was really read
        // from the record.
        LONG extra = 7;
        std::memcpy(&oldIndex, b + 8, 8);
        std::memcpy(&newIndex, b + 16, 8);
        std::memcpy(&extra, b + 28, 4);
        EXPECT_EQ(oldIndex, wants[i].oldIndex);
        EXPECT_EQ(newIndex, wants[i].newIndex);
        EXPECT_EQ(extra, wants[i].extra);
        EXPECT_EQ(seen.controlId, kControlId);
        EXPECT_EQ(seen.lParam, 0);
    }
    // -1 sign-extends into all eight bytes.
    for (int k = 8; k < 16; ++k) EXPECT_EQ(parent->events[0].bytes[k], 0xFF) << k;
}

TEST_F(TabStripTest, FireTabEventNeedsTargetAndSender) {
    // Without a receiver or a sender the call answers -1 and sends nothing.
    EXPECT_EQ(strip->FireTabEvent(nullptr, strip->component, -1, 0, 0), -1);
    EXPECT_EQ(strip->FireTabEvent(parent, nullptr, -1, 0, 0), -1);
    EXPECT_TRUE(parent->events.empty());
    // The indices go into the record as given: this test adds no tabs, and the event is still
    // delivered.
    EXPECT_TRUE(SUCCEEDED(strip->FireTabEvent(parent, strip->component, 2, 3, 0)));
    ASSERT_EQ(parent->events.size(), 1u);
}

}  // namespace
}  // namespace tabtest
