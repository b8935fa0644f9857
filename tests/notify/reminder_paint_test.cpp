// The reminder popup's painting through WM_PRINTCLIENT: the buttons' three
// frames as the mouse moves and presses, and a popup whose last reminder
// was closed drawing only its background.
#include <windows.h>

#include <gtest/gtest.h>

#include "reminder_test_support.h"
#include "support/capture.h"

namespace {

using rmtest::Add;
using rmtest::C;
using rmtest::Centre;
using rmtest::Click;
using rmtest::Move;
using rmtest::Plain;
using rmtest::ReminderTest;
using rmtest::Show;
using rmtest::StripImage;
using testsupport::Capture;
using testsupport::CapturePrintClient;

// Index 0 is the normal frame, 1 the hot one and 2 the pressed one. All six colours differ, so a
// single pixel tells both the button and its frame.
constexpr COLORREF kCloseFrames[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
constexpr COLORREF kNextFrames[3] = {RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};

TEST_F(ReminderTest, ButtonsDrawTheFrameOfTheirState) {
    StripImage close(L"rem_close", 7, 8, kCloseFrames);
    StripImage next(L"rem_next", 17, 18, kNextFrames);
    ASSERT_TRUE(close.Saved() && next.Saved());
    C* popup = MakeShownWithThree();
    ASSERT_TRUE(popup);
    popup->CloseButton().LoadImage(close.Path());
    popup->NextButton().LoadImage(next.Path());
    ASSERT_TRUE(popup->CloseButton().HasImage() && popup->NextButton().HasImage());
    const POINT c = Centre(popup->CloseButton().Bounds());
    const POINT n = Centre(popup->NextButton().Bounds());
    // Takes a new capture on each call, so it sees the state left by the messages sent just
    // before. Both buttons are checked every time, which also catches a change in the one that
    // should have stayed as it was.
    const auto frames = [&](COLORREF closeColour, COLORREF nextColour) {
        const Capture picture = CapturePrintClient(popup->m_hWnd);
        EXPECT_EQ(picture.At(c.x, c.y), closeColour);
        EXPECT_EQ(picture.At(n.x, n.y), nextColour);
    };
    {
        SCOPED_TRACE("normal");
        frames(kCloseFrames[0], kNextFrames[0]);
    }
    {
        SCOPED_TRACE("close hot");
        Move(popup, c);
        frames(kCloseFrames[1], kNextFrames[0]);
    }
    {
        SCOPED_TRACE("close pressed");
        // No button-up follows here: the press must still hold while the frame is captured, and it
        // carries over into the next scene.
        SendMessageW(popup->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, rmtest::At(c));
        frames(kCloseFrames[2], kNextFrames[0]);
    }
    {
        SCOPED_TRACE("next hot, close normal again");
        Move(popup, n);
        frames(kCloseFrames[0], kNextFrames[1]);
    }
    {
        SCOPED_TRACE("hidden next button");
        // Ends the press begun two scenes earlier. The popup is 60 high, so (2, 58) is in its
        // lower left corner, not over the next button where the pointer last was.
        SendMessageW(popup->m_hWnd, WM_LBUTTONUP, 0, rmtest::At(POINT{2, 58}));
        rmtest::Remove(popup, 2);
        rmtest::Remove(popup, 3);
        const Capture picture = CapturePrintClient(popup->m_hWnd);
        // Removing 2 and 3 leaves one reminder. All three colours are counted, so the button may
        // not show in any state.
        EXPECT_EQ(picture.Count(kNextFrames[0]) + picture.Count(kNextFrames[1]) + picture.Count(kNextFrames[2]), 0);
    }
}

TEST_F(ReminderTest, AfterTheLastReminderIsClosedOnlyTheBackgroundIsDrawn) {
    // This popup never gets a reminder and has the same default rectangle as the second one, so
    // the two captures can be compared pixel by pixel.
    C* empty = MakePopup();
    ASSERT_TRUE(empty);
    const Capture background = CapturePrintClient(empty->m_hWnd);
    // Two empty captures would compare equal and make the last check meaningless.
    ASSERT_FALSE(background.Empty());

    C* popup = MakePopup();
    ASSERT_TRUE(popup);
    rmtest::Sub red{1, L"WWWW WWWW", false, false, true, 1, RGB(255, 0, 0)};
    ASSERT_EQ(Add(popup, 9, {red}), S_OK);
    ASSERT_EQ(Show(popup), S_OK);
    const Capture shown = CapturePrintClient(popup->m_hWnd);
    EXPECT_GT(shown.Count(RGB(255, 0, 0), popup->CurrentItem()->Bounds()), 0) << "the reminder's text";
    EXPECT_NE(shown.pixels, background.pixels);

    // Must live through the click, because it answers the messages the popup sends to the host
    // while the reminder is closed.
    rmtest::OwnerLog log(host());
    Click(popup, Centre(popup->CloseButton().Bounds()));
    ASSERT_EQ(popup->ItemCount(), 0u);
    const Capture after = CapturePrintClient(popup->m_hWnd);
    EXPECT_EQ(after.pixels, background.pixels);
}

}  // namespace
