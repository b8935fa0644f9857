// The super tab control's layout with its three child buttons, the scroll
// buttons' states, the unused area, painting sampled through
// WM_PRINTCLIENT, the hover fade on timer 1, and the GDI objects of many
// paints and cycles.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "super_tab_test_support.h"
#include "support/capture.h"
#include "support/gdi_counter.h"
#include "vuruzo/skin.h"

namespace {

using sttest::C;
using sttest::SuperTabTest;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::SolidImage;

// A pixel that still has this colour in a capture was not painted, so the tests use it to tell
// untouched area from drawn area. No tab, image or border colour expected here may equal it.
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

// The call's result is not looked at. The pointer starts as null, so a name that yields no child
// gives an empty pointer, which the caller has to test before use.
UIObjectPtr<IUIComponent> Button(C* strip, const wchar_t* name) {
    IUIComponent* raw = nullptr;
    strip->GetChildComponentByName(name, &raw);
    return UIObjectPtr<IUIComponent>(raw, false);
}

RECT RectOf(IUIComponent* button) {
    RECT rc{};
    CUICallHelper(button).GetRect(&rc);
    return rc;
}

// Asks through the command rather than the item: the index goes in as lItem, and the four edges
// are read back from the same bag.
RECT TabRect(C* strip, long item) {
    Bag bag;
    bag.Set(L"lItem", I4(item));
    strip->Execute(C::kCmdGetTab, bag);
    return RECT{testsupport::GetI4(bag, L"Left"), testsupport::GetI4(bag, L"Top"), testsupport::GetI4(bag, L"Right"),
                testsupport::GetI4(bag, L"Bottom")};
}

TEST_F(SuperTabTest, OverflowShowsTheChildButtonsAndShortensTheStrip) {
    // The buttons are 16 wide. From the left that gives 0 to 16, 17 to 33 and 34 to 50, so the
    // strip starts at 50. From the right, 300 - 16 = 284 for the list, then 268 and 252 without
    // gaps, so the strip ends at 252.
    struct Row {
        int place;
        long list, prev, next;  // left edges
        long stripStart, stripEnd;
    } rows[] = {
        {0, 0, 17, 34, 50, 300},    // from the left: list, 1 px, previous, 1 px, next
        {1, 284, 252, 268, 0, 252}, // from the right: list, next, previous
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ButtonPlace " << row.place);
        C* strip = LoadStrip({0, 0, 300, 28});
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->SetProperty(L"ButtonPlace", Int(row.place)), S_OK);
        // Fits: no buttons.
        Insert(strip, 0, L"a");
        const auto prev = Button(strip, C::kPrevButton), next = Button(strip, C::kNextButton),
                   list = Button(strip, C::kListButton);
        ASSERT_TRUE(prev && next && list);
        // The last argument is the value for a failed read, chosen so that the check fails then: 9
        // where 0 is expected, 0 where anything but 0 is expected.
        EXPECT_EQ(core::ReadLongPropertyById(list.get(), C::kPropVisible, 9), 0);
        // Five tabs of 100 need 500, more than the 300 of the window, so the buttons have to
        // appear.
        for (int i = 1; i < 5; ++i) Insert(strip, 0, L"tab");
        EXPECT_TRUE(strip->IsOverflowing());
        for (IUIComponent* b : {prev.get(), next.get(), list.get()})
            EXPECT_NE(core::ReadLongPropertyById(b, C::kPropVisible, 0), 0);
        EXPECT_EQ(RectOf(list.get()).left, row.list);
        EXPECT_EQ(RectOf(prev.get()).left, row.prev);
        EXPECT_EQ(RectOf(next.get()).left, row.next);
        EXPECT_EQ(RectOf(next.get()).top, 2) << "centred: (28 - 24) / 2";
        EXPECT_EQ(strip->GetStrip().left, row.stripStart);
        EXPECT_EQ(strip->GetStrip().right, row.stripEnd);
        EXPECT_EQ(TabRect(strip, 0).left, row.stripStart);
        // Only two whole tabs fit. From the left the second ends at 50 + 200 = 250 and a third
        // would end at 350, past 300; from the right a third would end at 300, past 252.
        EXPECT_EQ(TabRect(strip, 1).right, row.stripStart + 200);
        EXPECT_EQ(TabRect(strip, 2).right, 0) << "cut off";

        // The scroll buttons follow the scroll position; the focused one
        // hands the focus over when it is disabled.
        EXPECT_FALSE(strip->PrevEnabled());
        EXPECT_TRUE(strip->NextEnabled());
        EXPECT_EQ(core::ReadLongPropertyById(prev.get(), C::kPropEnable, 9), 0);
        EXPECT_NE(core::ReadLongPropertyById(next.get(), C::kPropEnable, 0), 0);
        // Next is the enabled button at this end. Scrolling to the last tab disables it and moves
        // the focus to previous; scrolling back relies on previous now having the focus, so the
        // order of these steps matters.
        SetFocus(GetComponentHWND(next.get()));
        strip->EnsureVisible(4);
        EXPECT_TRUE(strip->PrevEnabled());
        EXPECT_FALSE(strip->NextEnabled());
        EXPECT_EQ(GetFocus(), GetComponentHWND(prev.get()));
        strip->EnsureVisible(0);
        EXPECT_EQ(GetFocus(), GetComponentHWND(next.get()));
        Run(strip, C::kCmdRemoveAll);
        EXPECT_EQ(core::ReadLongPropertyById(list.get(), C::kPropVisible, 9), 0);
        Destroy(strip);
    }
}

TEST_F(SuperTabTest, TheUnusedAreaLetsTheMouseThrough) {
    C* strip = MakeStrip({0, 0, 300, 30}, [](Bag& b) { b.Set(L"TransparentUnusedArea", testsupport::Bool(true)); });
    ASSERT_TRUE(strip);
    Insert(strip, 0, L"a");
    POINT onTab{50, 15}, empty{250, 15};
    // WM_NCHITTEST carries screen coordinates, so the client points are converted first. The one
    // tab covers 0 to 100, which puts x 50 on it and x 250 beyond it.
    ClientToScreen(strip->m_hWnd, &onTab);
    ClientToScreen(strip->m_hWnd, &empty);
    EXPECT_EQ(SendMessageW(strip->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(onTab.x, onTab.y)), HTCLIENT);
    EXPECT_EQ(SendMessageW(strip->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(empty.x, empty.y)), HTTRANSPARENT);
}

TEST_F(SuperTabTest, TabsPaintTheirStateAndNothingOutsideTheStrip) {
    C* strip = MakeStrip({0, 0, 250, 30}, [](Bag& b) { b.Set(L"BorderLineType", I4(3)); });
    ASSERT_TRUE(strip);
    // Nothing at all for an empty strip, not even the border line.
    Capture shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.Count(kFill), shot.width * shot.height);

    // Tabs of 100 in a width of 250: the first two lie at 0 to 100 and 100 to 200, and the third
    // would end at 300 and is cut off. The samples at x 50, 150 and 220 fall on these three in
    // turn.
    for (int i = 0; i < 3; ++i) Insert(strip, 0, L"");
    strip->SetHotTab(1);
    shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.At(150, 15), RGB(0, 255, 0)) << "a hot tab without image: the hot fill";
    EXPECT_EQ(shot.At(50, 15), kFill) << "a normal tab without image is not filled";
    EXPECT_EQ(shot.At(220, 15), kFill) << "the cut-off tab is not painted";
    EXPECT_EQ(shot.At(50, 0), RGB(0, 0, 255)) << "the top border line (0xFF0000 as COLORREF)";
    EXPECT_EQ(shot.At(50, 1), kFill);

    // State images: frames 0 normal, 1 hot, 2 selected, 3 flashing.
    const COLORREF frames[] = {RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30), RGB(40, 40, 40)};
    // Each frame has a grey of its own, so one sampled pixel tells which frame was drawn.
    SolidImage back(L"st_back", 10, 30, {frames[0], frames[1], frames[2], frames[3]});
    ASSERT_TRUE(back.Saved());
    ASSERT_EQ(strip->SetProperty2_GlobalPropID(739, Bstr(back.Path())), S_OK);
    ASSERT_EQ(strip->SetProperty2_GlobalPropID(743, Int(4)), S_OK);
    // Selecting tab 2 leaves tabs 0 and 1 free to show the normal and hot frames. EnsureVisible(0)
    // then makes sure that x 50 and x 150 lie on those two tabs.
    Run(strip, 583, [](Bag& b) { b.Set(L"Item", I4(2)).Set(L"Notify", I2(0)); });
    strip->EnsureVisible(0);
    strip->SetHotTab(1);
    shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.At(50, 15), frames[0]);
    EXPECT_EQ(shot.At(150, 15), frames[1]);

    // Flashing: frame 3 on odd toggles; after the six, with highlight it
    // stays on frame 3, without it goes back to its state.
    Run(strip, C::kCmdFlash, [](Bag& b) { b.Set(L"Item", I4(0)).Set(L"Highlight", I2(-1)); });
    Run(strip, C::kCmdFlash, [](Bag& b) { b.Set(L"Item", I4(1)).Set(L"Highlight", I2(0)); });
    for (int tick = 1; tick <= 6; ++tick) {
        // Each flashing tab has its own timer id, the base plus its index. The ticks are sent
        // directly, so the test neither waits nor depends on the clock.
        SendMessageW(strip->m_hWnd, WM_TIMER, CTabCtrlTemplate::kFlashTimerBase + 0, 0);
        SendMessageW(strip->m_hWnd, WM_TIMER, CTabCtrlTemplate::kFlashTimerBase + 1, 0);
        shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
        // Tab 0 shows frame 3 on ticks 1, 3 and 5, frame 0 on 2 and 4, and keeps frame 3 from tick
        // 6. Tab 1 differs only at the end: on tick 6 it is back on frame 1, as it is still hot.
        const COLORREF expected0 = tick % 2 == 1 || tick == 6 ? frames[3] : frames[0];
        const COLORREF expected1 = tick % 2 == 1 ? frames[3] : frames[1];
        EXPECT_EQ(shot.At(50, 15), expected0) << "tick " << tick;
        EXPECT_EQ(shot.At(150, 15), expected1) << "tick " << tick;
    }
    Run(strip, 583, [](Bag& b) { b.Set(L"Item", I4(0)).Set(L"Notify", I2(0)); });
    shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.At(50, 15), frames[2]) << "selected: the flash is over";
}

TEST_F(SuperTabTest, TheCloseBoxIsOneFrameOfItsStrip) {
    // An image 128 high is read as eight frames of 16, while one 20 high is taken whole as a
    // single frame.
    struct Row {
        const wchar_t* name;
        int height;
        int frameHeight;
    } rows[] = {{L"st_cb8", 128, 16}, {L"st_cb1", 20, 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        SolidImage box(row.name, 16, row.height, RGB(200, 0, 0));
        ASSERT_TRUE(box.Saved());
        C* strip = MakeStrip({0, 0, 300, 40}, [&](Bag& b) {
            b.Set(L"HasCloseBox", testsupport::Bool(true)).Set(L"CloseButtonIcon", Bstr(box.Path()));
            b.Set(L"CloseButtonRight", I4(4));
        });
        ASSERT_TRUE(strip);
        Insert(strip, 0, L"");
        EXPECT_EQ(strip->CloseBoxFrame().cy, row.frameHeight);
        const RECT rc = strip->CloseBoxRect(strip->GetItem(0)->rect);
        // Right edge 100 - 4; top (40 - 16) / 2 - 7 = 5.
        EXPECT_EQ(rc.left, 80);
        // The same top is expected for both rows, so the 16 in the sum does not follow the frame
        // height; with 20 it would give 3.
        EXPECT_EQ(rc.top, 5);
        const Capture shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
        // All frames share one colour, so the count shows how much was drawn: 16 * 16 = 256 pixels
        // for the first row, not the 2048 of the whole image.
        EXPECT_EQ(shot.Count(RGB(200, 0, 0)), 16 * row.frameHeight);
        EXPECT_EQ(shot.At(80, 5), RGB(200, 0, 0));
        Destroy(strip);
    }
}

TEST_F(SuperTabTest, TheEmptyPartTakesTheHighlightBackground) {
    // The skin is not tied to a strip, so it outlives the one made here; the last line of the test
    // takes it off again.
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    C* strip = MakeStrip({0, 0, 300, 30});
    ASSERT_TRUE(strip);
    Insert(strip, 0, L"");
    // The tab ends at 100. The area is drawn in by 2 on each side to stay clear of the edges,
    // which leaves 196 by 26 pixels.
    const RECT empty{102, 2, 298, 28};
    Capture shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.Count(kFill, empty), 196 * 26);
    Bag bag;
    bag.Set(L"Highlight", I2(-1));
    EXPECT_EQ(strip->Execute(C::kCmdHighlightEmpty, bag), S_OK);
    EXPECT_EQ(testsupport::Get(bag, L"Result"), I2(-1));
    shot = CapturePrintClient(strip->m_hWnd, PRF_CLIENT, kFill);
    EXPECT_EQ(shot.Count(kFill, empty), 0);
    EXPECT_EQ(shot.At(50, 15), kFill) << "the tab itself is left alone";
    Destroy(strip);
    UIApplySkin(nullptr);
}

TEST_F(SuperTabTest, TheHoverFadeTakesTenTicks) {
    C* strip = MakeStrip({0, 0, 300, 30});
    ASSERT_TRUE(strip);
    Insert(strip, 0, L"");
    strip->StartFade(0, true);
    EXPECT_TRUE(strip->FadeTimerRunning());
    for (int tick = 1; tick <= 10; ++tick) {
        // Sent by hand: a real WM_TIMER arrives only through a message loop, and none runs here,
        // so exactly these ticks count.
        SendMessageW(strip->m_hWnd, WM_TIMER, C::kFadeTimer, 0);
        if (tick < 10) {
            EXPECT_LT(strip->GetItem(0)->fadeAlpha, 1.0f) << tick;
        }
    }
    // Compared exactly on purpose: the fade has to end on 1, and ten plain additions of 0.1f would
    // land slightly above it.
    EXPECT_EQ(strip->GetItem(0)->fadeAlpha, 1.0f);
    EXPECT_EQ(strip->GetItem(0)->fadeState, CTabItem::kFadeNone);
    // The timer is required to be off only after this eleventh tick, one past the end of the fade.
    // The fade out below therefore begins with the timer stopped and alpha at 1.
    SendMessageW(strip->m_hWnd, WM_TIMER, C::kFadeTimer, 0);
    EXPECT_FALSE(strip->FadeTimerRunning());
    strip->StartFade(0, false);
    for (int tick = 1; tick <= 10; ++tick) SendMessageW(strip->m_hWnd, WM_TIMER, C::kFadeTimer, 0);
    EXPECT_EQ(strip->GetItem(0)->fadeAlpha, 0.0f);
}

TEST_F(SuperTabTest, PaintingAndCyclesLeaveNoGdiObjects) {
    SolidImage box(L"st_gdi", 16, 128, RGB(200, 0, 0));
    C* strip = MakeStrip({0, 0, 400, 30}, [&](Bag& b) {
        b.Set(L"HasCloseBox", testsupport::Bool(true)).Set(L"CloseButtonIcon", Bstr(box.Path()));
        b.Set(L"TransparentUnusedArea", testsupport::Bool(true)).Set(L"BorderLineType", I4(4));
    });
    ASSERT_TRUE(strip);
    for (int i = 0; i < 50; ++i) Insert(strip, 0, L"tab", 40);
    strip->SetHotTab(3);
    // One paint before counting, so that objects made once and then kept are not taken for a leak.
    CapturePrintClient(strip->m_hWnd, PRF_CLIENT);
    testsupport::GdiObjectCounter counter;
    for (int i = 0; i < 1000; ++i) {
        // UpdateWindow sends WM_PAINT only when something is invalid, so each round has to
        // invalidate first.
        InvalidateRect(strip->m_hWnd, nullptr, TRUE);
        UpdateWindow(strip->m_hWnd);
    }
    for (int i = 0; i < 20; ++i) CapturePrintClient(strip->m_hWnd, PRF_CLIENT);
    // At most 0 rather than exactly 0, since the count may also fall when something kept earlier
    // is let go.
    EXPECT_LE(counter.Delta(), 0);
    Destroy(strip);
    // Returns a bool because ASSERT_TRUE needs a function returning void; the callers do the
    // asserting.
    const auto cycle = [this] {
        C* made = MakeStrip({0, 0, 200, 30});
        if (!made) return false;
        Insert(made, 0, L"a");
        Insert(made, 0, L"b");
        CapturePrintClient(made->m_hWnd, PRF_CLIENT);
        Destroy(made);
        return true;
    };
    ASSERT_TRUE(cycle());  // what the first window makes once
    const testsupport::GdiObjectCounter cycles;
    // A single object left behind by each cycle would show up as a difference of 100.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(cycle());
    EXPECT_LE(cycles.Delta(), 0) << cycles.Report();
}

}  // namespace
