// The super tab control's mouse, close requests, the click on no tab, the
// add button, the child buttons' commands, the pages following the
// selection and the window's visibility, and the tooltip tools.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "super_tab_test_support.h"
#include "support/message_recorder.h"
#include "vuruzo/ui_core.h"

namespace {

using sttest::C;
using sttest::Page;
using sttest::SuperTabTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;

// The parent: copies the records of 2048 and 2027 while they are sent,
// answers the close request as told, and can act during it.
class TabEventsParent : public testsupport::RecordingParent {
public:
    using RecordingParent::RecordingParent;
    // The record and its text are only relied on while the message is being sent, so the bytes and
    // the id's characters are copied. The controlId pointer inside the copied bytes must not be
    // followed later.
    struct Close {
        std::array<BYTE, sizeof(CloseRequestRecord)> bytes;
        std::wstring controlId;
    };
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        // The record is read and both results are written here, so all the pointers have to be
        // present. A close request without them falls through to the base class.
        if (msg == C::kCloseRequest && wParam && result && handled) {
            Close seen{};
            std::memcpy(seen.bytes.data(), reinterpret_cast<const void*>(wParam), seen.bytes.size());
            const auto* record = reinterpret_cast<const CloseRequestRecord*>(wParam);
            seen.controlId = record->controlId ? record->controlId : L"<null>";
            closes.push_back(seen);
            // This branch returns without calling the base class, so the message is added to the
            // list by hand.
            messages.push_back(msg);
            // The callback runs after everything has been copied, because it may destroy the
            // sender. Nothing after it touches the record.
            if (onClose) onClose();
            *result = closeAnswer;
            *handled = TRUE;
            return S_OK;
        }
        if (msg == CTabCtrlTemplate::kSelChangedEvent && wParam)
            selections.push_back(*reinterpret_cast<const TabEventRecord*>(wParam));
        if (msg == C::kClickedNoTab) noTab.push_back(wParam);
        // Selection changes and clicks on no tab are only noted on the way; the base class still
        // handles them.
        return RecordingParent::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    std::vector<Close> closes;
    std::vector<TabEventRecord> selections;
    std::vector<WPARAM> noTab;
    // 0 lets the tab be closed, and the "refused" row below uses 1 to keep it.
    long closeAnswer = 0;
    std::function<void()> onClose;
};

class SuperTabInputTest : public SuperTabTest {
protected:
    void SetUp() override {
        SuperTabTest::SetUp();
        events = new TabEventsParent(host());
        box = std::make_unique<testsupport::SolidImage>(L"st_in_close", 16, 16, RGB(200, 0, 0));
    }
    void TearDown() override {
        // The strips go first, while their parent and the pages they hold still exist. Only then
        // is the parent released, and the base class cleans up last, since the parent was made
        // with its host window.
        DestroyMade();
        if (events) events->Release();
        events = nullptr;
        SuperTabTest::TearDown();
    }
    // A strip of `count` tabs of 100 x 30 under the events parent, each with
    // a close box (16 x 16 at 4 from the right, top 0) and param 100 + i.
    C* Strip(int count, const std::function<void(Bag&)>& more = nullptr, int width = 500) {
        Bag bag;
        bag.SetParent(events).SetRect(RECT{0, 0, width, 30});
        bag.Set(L"ID", Bstr(L"ID_TABS")).Set(L"HasCloseBox", Bool(true)).Set(L"CloseButtonIcon", Bstr(box->Path()));
        bag.Set(L"CloseButtonRight", I4(4));
        if (more) more(bag);
        C* strip = Make(bag);
        if (!strip) return nullptr;
        // Each tab is inserted at i, which equals the count at that moment, so it lands at the
        // end. Only the first four tabs get a page; a longer strip has tabs without one.
        for (int i = 0; i < count; ++i)
            Run(strip, C::kCmdInsertWithPage, [&](Bag& b) {
                b.Set(L"Item", I4(i)).Set(L"szItem", Bstr(std::to_wstring(i).c_str())).Set(L"ItemWidth", I4(100));
                b.Set(L"ItemHeight", I4(30)).SetPtr(L"Param", reinterpret_cast<void*>(static_cast<intptr_t>(100 + i)));
                if (i < static_cast<int>(pages.size())) b.SetPtr(L"pTabPage", &pages[i]);
            });
        return strip;
    }
    // SendMessageW returns after the window has handled the message, so the result can be checked
    // at once without pumping messages.
    static void Click(C* strip, POINT p) {
        SendMessageW(strip->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(strip->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    // The box ends 4 from the tab's right edge and is 16 wide, so in a tab of 100 it covers 80 to
    // 96 and its middle is at 88. For tab 2 the click lands at 288, 8.
    static POINT CloseBoxOf(int tab) { return POINT{tab * 100 + 88, 8}; }
    // With Notify at 0 the parent is not told, so the recorded selection events come from the
    // click under test and not from the setup.
    static void Select(C* strip, int tab) {
        Run(strip, 583, [&](Bag& b) { b.Set(L"Item", I4(tab)).Set(L"Notify", testsupport::I2(0)); });
    }

    TabEventsParent* events = nullptr;
    std::unique_ptr<testsupport::SolidImage> box;
    std::array<Page, 4> pages;
};

TEST_F(SuperTabInputTest, ClosingTheSelectedTabAsksTheParentAndTakesItsPage) {
    C* strip = Strip(4);
    ASSERT_TRUE(strip);
    Select(strip, 2);
    Click(strip, CloseBoxOf(2));
    ASSERT_EQ(events->closes.size(), 1u);
    const auto& seen = events->closes[0];
    CloseRequestRecord record{};
    // The bytes are copied into a real record because the byte array need not be aligned for one.
    std::memcpy(&record, seen.bytes.data(), sizeof(record));
    EXPECT_EQ(record.index, 2);
    EXPECT_EQ(seen.controlId, L"ID_TABS");
    EXPECT_EQ(record.sender, static_cast<IUIComponent*>(strip));
    EXPECT_EQ(record.padding, 0u);
    // The strip gave tab i the param 100 + i, so tab 2 carries 102.
    EXPECT_EQ(record.param, 102u);
    // Removed with its page; the tab that moved into 2 is selected.
    EXPECT_EQ(strip->GetCount(), 3);
    EXPECT_EQ(TextOf(strip, 2), L"3");
    EXPECT_EQ(pages[2].GetRefCount(), 1);
    EXPECT_FALSE(pages[2].Shown());
    EXPECT_EQ(strip->PageSlots(), 3);
    EXPECT_EQ(PageOf(strip, 2), &pages[3]);
    // The press on a tab already selected reports nothing, so the only event is the one after the
    // removal. Its old index is -1 because the tab that was selected no longer exists.
    ASSERT_EQ(events->selections.size(), 1u);
    EXPECT_EQ(events->selections[0].oldIndex, -1);
    EXPECT_EQ(events->selections[0].newIndex, 2);
    EXPECT_EQ(events->selections[0].extra, 0);
}

TEST_F(SuperTabInputTest, TheParentsAnswerAndThePlaceOfTheClosedTabDecide) {
    struct Row {
        const char* what;
        int count, selected, closed;
        long answer;
        int countAfter, selectedAfter;
        size_t selectionEvents;
    } rows[] = {
        {"refused", 4, 1, 1, 1, 4, 1, 0},
        {"the selected last tab", 4, 3, 3, 0, 3, 2, 1},
        {"an unselected tab: the press selects it first", 4, 3, 0, 0, 3, 0, 2},
        {"the only tab", 1, 0, 0, 0, 0, -1, 0},
    };
    // Closing the last tab, 3, moves the selection back to 2. For the unselected tab there are two
    // events: the press selects 0, and after the removal the tab that moved into 0 is selected.
    // Closing the only tab leaves -1 and sends no event.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The parent and its records are shared by the rows, so they are emptied before each one.
        events->closes.clear();
        events->selections.clear();
        events->closeAnswer = row.answer;
        C* strip = Strip(row.count);
        ASSERT_TRUE(strip);
        Select(strip, row.selected);
        Click(strip, CloseBoxOf(row.closed));
        EXPECT_EQ(events->closes.size(), 1u);
        EXPECT_EQ(strip->GetCount(), row.countAfter);
        EXPECT_EQ(strip->GetSelectedIndex(), row.selectedAfter);
        EXPECT_EQ(events->selections.size(), row.selectionEvents);
        EXPECT_EQ(strip->PageSlots(), strip->GetCount());
        // The next strip binds the same pages, so this one has to let go of them first.
        Destroy(strip);
    }
}

TEST_F(SuperTabInputTest, AHotTabClosesOnThePressWhenItsBoxShowsOnHot) {
    C* strip = Strip(3, [](Bag& b) { b.Set(L"AutoHideCloseBox", Bool(true)).Set(L"CloseBoxOnHot", Bool(true)); });
    ASSERT_TRUE(strip);
    Select(strip, 0);
    const POINT p = CloseBoxOf(1);
    // The move has to come before the press: it makes the tab hot and sets the close index,
    // without which the hidden box would not take the click.
    SendMessageW(strip->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(strip->GetItem(1)->state, CTabItem::kHot);
    EXPECT_EQ(strip->CloseIndex(), 1);
    SendMessageW(strip->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(events->closes.size(), 1u);
    EXPECT_EQ(strip->GetCount(), 2);
    // Another tab has moved under the pointer by now. The release belongs to the press that has
    // already closed a tab, and it must not close a second one.
    SendMessageW(strip->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(strip->GetCount(), 2);
    // The tab that moved under the pointer is hot; once the pointer has
    // left, its close box is hidden and a click on it does not close.
    EXPECT_EQ(strip->GetItem(1)->state, CTabItem::kHot);
    SendMessageW(strip->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(strip->GetItem(1)->state, CTabItem::kNormal);
    Click(strip, CloseBoxOf(1));
    EXPECT_EQ(strip->GetCount(), 2);
}

TEST_F(SuperTabInputTest, AParentThatDestroysTheStripDuringTheRequestIsSafe) {
    C* strip = Strip(3);
    ASSERT_TRUE(strip);
    // The strip is destroyed inside its own close request, while its mouse handling is still
    // waiting for the parent's answer.
    events->onClose = [&] { Destroy(strip); };
    Click(strip, CloseBoxOf(1));
    EXPECT_EQ(events->closes.size(), 1u);
    // The callback refers to a local variable of this test, and the parent lives on into TearDown,
    // so it is cleared here.
    events->onClose = nullptr;
}

TEST_F(SuperTabInputTest, ClicksOnNoTabAndOnTheAddButtonReachTheParent) {
    C* strip = Strip(2, [](Bag& b) {
        b.Set(L"HasAddButton", I4(1)).Set(L"AddButtonWidth", I4(24)).Set(L"AddButtonID", Bstr(L"ID_ADD_TAB"));
    });
    ASSERT_TRUE(strip);
    // The two tabs end at 200 and the add button at 224, so 400 is inside the strip but on
    // neither.
    Click(strip, POINT{400, 15});
    ASSERT_EQ(events->noTab.size(), 1u);
    // The strip has several base interfaces, so the cast to IUIComponent matters: a plain pointer
    // to the strip could have another address.
    EXPECT_EQ(events->noTab[0], reinterpret_cast<WPARAM>(static_cast<IUIComponent*>(strip)));
    // The add button (after the tabs, 24 x 24 centred): its command to the
    // strip's window, then to the parent's.
    long id = 0;
    ASSERT_EQ(GetUICoreInstance()->MapCommandId(L"ID_ADD_TAB", &id), S_OK);
    testsupport::MessageSpy own(strip->m_hWnd, WM_COMMAND);
    testsupport::MessageSpy up(host(), WM_COMMAND);
    EXPECT_EQ(strip->AddButton().rect.left, 200);
    // The button covers 200 to 224, so 210 hits it. Both windows must see the command once and
    // with the same id.
    Click(strip, POINT{210, 15});
    ASSERT_EQ(own.Calls().size(), 1u);
    EXPECT_EQ(own.Calls()[0].wParam, static_cast<WPARAM>(id));
    ASSERT_EQ(up.Calls().size(), 1u);
    EXPECT_EQ(up.Calls()[0].wParam, static_cast<WPARAM>(id));
    EXPECT_EQ(strip->AddButton().state, CTabItem::kNormal);
}

TEST_F(SuperTabInputTest, ATabListItemSelectsItsTab) {
    // Fourteen tabs of 100 in a strip of 300 put tab 12 at 1200, far out of view, so selecting it
    // has to scroll.
    C* strip = Strip(14, nullptr, 300);
    ASSERT_TRUE(strip);
    long id = 0;
    ASSERT_EQ(GetUICoreInstance()->MapCommandId(L"ID_POPUP_MENU_ITEM_12", &id), S_OK);
    SendMessageW(strip->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(strip->GetSelectedIndex(), 12);
    EXPECT_TRUE(strip->RectInsideRect(strip->GetItem(12)->rect)) << "scrolled into view";
    ASSERT_FALSE(events->selections.empty());
    EXPECT_EQ(events->selections.back().newIndex, 12);
    // A selection from the list carries 1 here, where the one that followed a closed tab carried
    // 0.
    EXPECT_EQ(events->selections.back().extra, 1);
}

TEST_F(SuperTabInputTest, ThePreviousAndNextButtonsScrollByOneTab) {
    C* strip = LoadStrip({0, 0, 300, 28});
    ASSERT_TRUE(strip);
    for (int i = 0; i < 6; ++i) Insert(strip, 0, L"t");
    // Only the window handle leaves this helper; the component pointer is held just long enough to
    // ask for it.
    const auto button = [&](const wchar_t* name) {
        IUIComponent* raw = nullptr;
        strip->GetChildComponentByName(name, &raw);
        const UIObjectPtr<IUIComponent> held(raw, false);
        return GetComponentHWND(raw);
    };
    const HWND next = button(C::kNextButton), prev = button(C::kPrevButton);
    ASSERT_TRUE(next && prev);
    const auto press = [](HWND b) {
        SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    };
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 0);
    press(next);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 1);
    press(next);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 2);
    press(prev);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 1);
    // The first visible tab starts exactly at 0, so the buttons scroll by whole tabs and leave no
    // part of one cut off.
    EXPECT_EQ(strip->GetItem(1)->rect.left, 0);
}

TEST_F(SuperTabInputTest, PagesFollowTheSelectionAndTheWindow) {
    C* strip = Strip(4);
    ASSERT_TRUE(strip);
    // The order jumps back and forth so that pages are hidden in both directions. It ends on 2,
    // which the check after the window is shown again relies on.
    for (int selected : {1, 3, 0, 2}) {
        // 30 into the tab is well clear of the close box at 80 to 96, so the click selects and
        // does not close.
        Click(strip, POINT{selected * 100 + 30, 15});
        ASSERT_EQ(strip->GetSelectedIndex(), selected);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i].Shown(), i == selected) << selected << " page " << i;
    }
    // Hiding the strip hides its selected page too. Showing it again must bring back that page
    // alone, not all four.
    SendMessageW(strip->m_hWnd, WM_SHOWWINDOW, FALSE, 0);
    for (Page& page : pages) EXPECT_FALSE(page.Shown());
    SendMessageW(strip->m_hWnd, WM_SHOWWINDOW, TRUE, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i].Shown(), i == 2);
}

TEST_F(SuperTabInputTest, EveryTabWithATooltipHasATool) {
    C* strip = Strip(0, [](Bag& b) { b.Set(L"HasAddButton", I4(1)).Set(L"AddButtonTips", Bstr(L"New tab")); });
    ASSERT_TRUE(strip);
    for (int i = 0; i < 4; ++i)
        Run(strip, C::kCmdInsertWithPage, [&](Bag& b) {
            b.Set(L"Item", I4(i)).Set(L"szItem", Bstr(L"x")).Set(L"ItemWidth", I4(80));
            if (i % 2) b.Set(L"bstrToolTip", Bstr(L"tip"));
        });
    const HWND tip = strip->ToolTipWindow();
    ASSERT_TRUE(tip);
    // Tabs 1 and 3 were given a tip, which makes two tools, and the add button has one of its own.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2 + 1);
    EXPECT_EQ(Run(strip, C::kCmdRebuildTools), S_OK);
    // The rebuild makes a tool for all four tabs, including 0 and 2, which were inserted without a
    // tip. With the add button's that makes 5.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 4 + 1);
}

}  // namespace
