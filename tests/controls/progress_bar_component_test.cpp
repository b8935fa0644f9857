// The progress bar "ProgressBarComponent": registration and the range
// entries that wait for the window, the commands and the progress-control
// messages they send, the three looks by pixel samples (solid, gradient,
// images; converse and vertical; the texts; an empty range), the skin
// reset, and painting and teardown without leaks.
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "controls/progress_bar_component.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/image.h"
#include "vuruzo/skin.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::MessageSpy;
using testsupport::UI4;
using P = CProgressBarComponent;

// These tests run a real progress bar window and judge it by what comes back from messages,
// properties and pixels. NewBar creates the bar with its text switched off, Set and Range then
// bring it into the state under test, and CapturePrintClient renders it for counting. The track,
// the bar and the image parts each have a flat colour of their own, so a pixel's colour tells
// which layer drew it. Range and position live in the control itself, so the order of the messages
// matters.
constexpr COLORREF kTrack = RGB(200, 200, 200);   // the background image
constexpr COLORREF kBar = RGB(220, 0, 0);         // the background colour: the solid bar
constexpr COLORREF kPlainBk = RGB(0, 120, 0);
constexpr COLORREF kLeft = RGB(0, 200, 0);
constexpr COLORREF kMiddle = RGB(240, 240, 0);
constexpr COLORREF kRight = RGB(0, 0, 230);

// The images are fixture members, so they outlive TearDown. The caps are 10 pixels wide and the
// middle 8, which lets a test tell a cap drawn at its own size from a stretched middle.
class ProgressBarTest : public testsupport::ComponentTest<P> {
protected:
    // Gives nullptr when creation fails, so callers assert the result before using it. The text is
    // turned off last because "ShowPercent" starts as true and its pixels would spoil exact counts
    // of bar and track.
    P* NewBar(int width = 300, int height = 20, bool vertical = false) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, width, height});
        // The entry is added just for vertical bars, so horizontal ones also exercise the default,
        // which is false.
        if (vertical) bag.Set(L"Vertical", Bool(true));
        P* bar = Make(bag);
        if (!bar) return nullptr;
        bar->m_clrBk = kBar;
        // Black matches neither the bar nor the track, so text pixels drop out of both counts.
        bar->m_clrText = RGB(0, 0, 0);
        Set(bar, L"BackgroundImage", Bstr(track_.Path()));
        Set(bar, L"ShowPercent", Bool(false));
        return bar;
    }
    // A failed ASSERT here leaves this helper and not the calling test, which runs on with the
    // failure recorded.
    static void Set(P* bar, const wchar_t* name, const _variant_t& value) {
        ASSERT_EQ(static_cast<IUIProperty*>(bar)->SetProperty(name, value), S_OK);
    }
    // The range must go first: the control clamps a new position to the range it has at that
    // moment, so position 150 sent before a range of 0..200 would end at 100, the default upper
    // bound.
    static void Range(P* bar, long lower, long upper, long pos) {
        SendMessageW(bar->m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
        SendMessageW(bar->m_hWnd, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
    }
    // How many of the row's (or column's) pixels from..to have the colour.
    static int RowCount(const Capture& shot, int y, int from, int to, COLORREF colour) {
        return shot.Count(colour, RECT{from, y, to, y + 1});
    }

    testsupport::SolidImage track_{L"progress_track", 8, 8, kTrack};
    testsupport::SolidImage left_{L"progress_left", 10, 8, kLeft};
    testsupport::SolidImage middle_{L"progress_middle", 8, 8, kMiddle};
    testsupport::SolidImage right_{L"progress_right", 10, 8, kRight};
};

TEST_F(ProgressBarTest, TheMapHoldsSeventeenNamedItemsOfWhichTheRangeWaitsForTheWindow) {
    CUIComponentPropertyMap2* map = P::GetStaticPropertyMap2();
    EXPECT_EQ(map->m_nMinPropID, 67000);
    EXPECT_EQ(map->GetNamedCount(), 17);
    EXPECT_EQ(map->GetDelayedCount(), 2);
    P* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    const VARIANT none{};
    EXPECT_TRUE(bar->IsDelayedProperty(L"LowRange", none));
    EXPECT_TRUE(bar->IsDelayedProperty(L"HighRange", none));
    // The next test puts "LOWRANGE" and "highRange" into a creation bag and both still take
    // effect, so the two tests together separate this exact lookup from what creation accepts.
    EXPECT_FALSE(bar->IsDelayedProperty(L"lowrange", none)) << "the framework's rule is exact";
    EXPECT_FALSE(bar->IsDelayedProperty(L"Pos", none));
}

TEST_F(ProgressBarTest, RangeEntriesOfACreationBagInAnyCaseApplyOnceTheWindowExists) {
    Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 100, 20});
    // Both limits differ from the control's defaults of 0 and 100, so reading them back proves
    // that the entries reached the window.
    bag.Set(L"LOWRANGE", I4(10)).Set(L"highRange", I4(500)).Set(L"Smooth", Bool(true)).Set(L"Pos", I4(77));
    P* bar = Make(bag);
    ASSERT_NE(bar, nullptr);
    PBRANGE range{};
    // The record receives both limits in 32 bits, whereas the return value carries just the one
    // chosen by wParam.
    SendMessageW(bar->m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 10);
    EXPECT_EQ(range.iHigh, 500);
    EXPECT_TRUE(GetWindowLongW(bar->m_hWnd, GWL_STYLE) & PBS_SMOOTH);
    // A new bar stands at 0 and the lower bound 10 pushes it up to 10. The 77 lies inside 10..500,
    // so it would show here if it were applied.
    EXPECT_EQ(SendMessageW(bar->m_hWnd, PBM_GETPOS, 0, 0), 10) << "\"Pos\" changes nothing";
    // Each row gives the global id, the name, the value expected now, a value to write and the
    // value expected after that. The first two rows change the live control, which the next check
    // relies on.
    testsupport::ExpectProperties(static_cast<IUIProperty*>(bar),
                                  {
                                      {320, L"LowRange", I4(10), I4(20), I4(20)},
                                      {219, L"HighRange", I4(500), I4(400), I4(400)},
                                      {591, L"Vertical", Bool(false), Bool(true), Bool(true)},
                                      {506, L"StopColor", UI4(0), UI4(0xFF), UI4(0xFF)},
                                      {499, L"StartColor", UI4(0), UI4(0x10), UI4(0x10)},
                                      {474, L"ShowMode", I4(0), I4(2), I4(2)},
                                      {104, L"Converse", Bool(false), Bool(true), Bool(true)},
                                      {475, L"ShowPercent", Bool(true), Bool(false), Bool(false)},
                                      {610, L"CustomerText", Bstr(L""), Bstr(L"busy"), Bstr(L"busy")},
                                  });
    // Writing 20 to "LowRange" moved the position up from 10, so the property reaches the control
    // and is not merely stored.
    EXPECT_EQ(SendMessageW(bar->m_hWnd, PBM_GETPOS, 0, 0), 20);
    // 300 fits the range, now 20..400, so clamping cannot be the reason why the position stays.
    Set(bar, L"Pos", I4(300));
    EXPECT_EQ(SendMessageW(bar->m_hWnd, PBM_GETPOS, 0, 0), 20);
}

// The rows share one bar and build on each other, so their order counts: 0 is set to 30, 5 more
// make 35, the default step of 10 makes 45, and each answer is the position before the change. The
// 40000 goes beyond a signed 16-bit number; cut to 16 bits it would come back as -25536.
TEST_F(ProgressBarTest, CommandsSendTheirProgressMessagesAndAnswerThePreviousPositionInFull) {
    P* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        long command;
        UINT msg;
        long pos, lower, upper;
        long result;  // -1: not checked
        long after;   // the position afterwards
    } cases[] = {
        {P::kCmdSetRange, PBM_SETRANGE, 0, 0, 60000, -1, 0},
        {P::kCmdSetPos, PBM_SETPOS, 30, 0, 0, 0, 30},
        {P::kCmdDeltaPos, PBM_DELTAPOS, 5, 0, 0, 30, 35},
        {P::kCmdStepIt, PBM_STEPIT, 0, 0, 0, 35, 45},
        {P::kCmdGetPos, PBM_GETPOS, 0, 0, 0, 45, 45},
        {P::kCmdSetPos, PBM_SETPOS, 40000, 0, 0, 45, 40000},
        {P::kCmdSetPos, PBM_SETPOS, 10, 0, 0, 40000, 10},
        {P::kCmdGetRange, PBM_GETRANGE, 0, 0, 0, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A fresh spy per row counts just that row's message. The count is taken before the
        // PBM_GETPOS below, which would otherwise add a second call in the row that reads the
        // position.
        const MessageSpy spy(bar->m_hWnd, c.msg);
        // One bag carries the input and the answer: the command writes "Result", or the two
        // limits, back into it.
        Bag bag;
        bag.Set(L"Pos", I4(c.pos)).Set(L"Lower", I4(c.lower)).Set(L"Upper", I4(c.upper));
        ASSERT_EQ(bar->Execute(c.command, bag), S_OK);
        ASSERT_EQ(spy.Calls().size(), 1u);
        if (c.msg == PBM_SETPOS || c.msg == PBM_DELTAPOS) {
            EXPECT_EQ(spy.Calls()[0].wParam, WPARAM(c.pos));
        }
        if (c.msg == PBM_SETRANGE) {
            // The older range message packs both limits into one lParam, the lower in the low word
            // and the upper in the high word, so 60000 still fits as an unsigned 16-bit value.
            EXPECT_EQ(spy.Calls()[0].lParam, MAKELPARAM(c.lower, c.upper));
        }
        if (c.result >= 0) {
            EXPECT_EQ(bag.GetI4(L"Result"), c.result);
        }
        EXPECT_EQ(SendMessageW(bar->m_hWnd, PBM_GETPOS, 0, 0), c.after);
        if (c.command == P::kCmdGetRange) {
            EXPECT_EQ(bag.GetI4(L"Lower"), 0);
            // "Upper" went in as 0, so the 60000 must have been written by the command.
            EXPECT_EQ(bag.GetI4(L"Upper"), 60000);
        }
    }
    // The whole run of command numbers is tried without a bag, and each must refuse instead of
    // reading its arguments.
    for (long command = 418; command <= 423; ++command)
        EXPECT_EQ(bar->Execute(command, nullptr), STG_E_INVALIDPARAMETER) << command;
}

// Position 50 of 0..200 is a quarter, so the bar takes 300 x 50 / 200 = 75 columns. Converse
// paints the other 225, from 75 to the right edge.
TEST_F(ProgressBarTest, TheSolidBarFillsItsShareOfTheWidthOrTheRest) {
    struct Case {
        const char* what;
        bool converse;
        int barFrom, barTo;
    } cases[] = {{"plain", false, 0, 75}, {"converse", true, 75, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P* bar = NewBar();
        ASSERT_NE(bar, nullptr);
        Set(bar, L"Converse", Bool(c.converse));
        Range(bar, 0, 200, 50);
        const Capture shot = CapturePrintClient(bar->m_hWnd);
        // The first, a middle and the last row show that the bar fills the height without a
        // border.
        for (const int y : {0, 10, 19}) {
            EXPECT_EQ(RowCount(shot, y, c.barFrom, c.barTo, kBar), c.barTo - c.barFrom) << y;
            // Bar and track together must make up all 300 pixels, so no third colour can hide at
            // the boundary.
            EXPECT_EQ(RowCount(shot, y, 0, 300, kTrack), 300 - (c.barTo - c.barFrom)) << y;
        }
        Destroy(bar);
    }
}

// The same quarter is now 75 of 300 rows, each 20 pixels wide: 1500 pixels, or 4500 for the
// converse bar below it.
TEST_F(ProgressBarTest, AVerticalBarMeasuresItsShareDownFromTheTop) {
    for (const bool converse : {false, true}) {
        SCOPED_TRACE(converse);
        P* bar = NewBar(20, 300, true);
        ASSERT_NE(bar, nullptr);
        Set(bar, L"Converse", Bool(converse));
        Range(bar, 0, 200, 50);
        const Capture shot = CapturePrintClient(bar->m_hWnd);
        const RECT filled = converse ? RECT{0, 75, 20, 300} : RECT{0, 0, 20, 75};
        EXPECT_EQ(shot.Count(kBar, filled), (filled.bottom - filled.top) * 20);
        // The same count over the whole window shows that nothing was painted outside the expected
        // rectangle.
        EXPECT_EQ(shot.Count(kBar), (filled.bottom - filled.top) * 20);
        Destroy(bar);
    }
}

// Red grows by one per stripe from 0, so a stop value of 255 gives stripes 0..254. At a quarter,
// 255 x 50 / 200 = 63.75 reaches into stripe 63, which makes 64 colours. With 300 columns for 255
// stripes, each stripe is at least one pixel wide and can be counted.
TEST_F(ProgressBarTest, TheGradientUncoversOneStripePerStepOfTheStopColour) {
    struct Case {
        const char* what;
        unsigned long stop;
        long pos;
        size_t colours;  // distinct stripe colours
    } cases[] = {
        {"full: 255 stripes", RGB(255, 0, 0), 200, 255},
        {"a quarter: stripes 0..63", RGB(255, 0, 0), 50, 64},
        {"black stop colour: nothing", RGB(0, 0, 0), 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P* bar = NewBar();
        ASSERT_NE(bar, nullptr);
        Set(bar, L"ShowMode", I4(P::kGradient));
        Set(bar, L"StartColor", UI4(0));
        Set(bar, L"StopColor", UI4(c.stop));
        Range(bar, 0, 200, c.pos);
        const Capture shot = CapturePrintClient(bar->m_hWnd);
        std::set<COLORREF> stripes;
        for (int x = 0; x < 300; ++x) {
            const COLORREF at = shot.At(x, 10);
            EXPECT_EQ(shot.At(x, 0), at) << "a stripe covers the whole height";
            // The track's grey has green and blue in it, so it cannot be mistaken for one of the
            // pure red stripes.
            if (at != kTrack) stripes.insert(at);
        }
        EXPECT_EQ(stripes.size(), c.colours);
        if (c.colours) {
            EXPECT_EQ(shot.At(0, 10), RGB(0, 0, 0));
            // A COLORREF keeps red in its lowest byte, so with green and blue at 0 the largest set
            // entry is the last stripe: 254 for the full bar, 63 for the quarter.
            EXPECT_EQ(*stripes.rbegin(), RGB(c.colours - 1, 0, 0));
        }
        Destroy(bar);
    }
}

// Half of 300 pixels makes a bar of 150. The caps take 0..10 and 140..150, and the 8-pixel middle
// is stretched over the 130 columns between them.
TEST_F(ProgressBarTest, TheImageBarPutsTheCapsAtItsEndsAndStretchesTheMiddle) {
    P* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    Set(bar, L"ShowMode", I4(P::kImages));
    Set(bar, L"LeftImage", Bstr(left_.Path()));
    Set(bar, L"BarImage", Bstr(middle_.Path()));
    Set(bar, L"RightImage", Bstr(right_.Path()));
    Range(bar, 0, 100, 50);
    const Capture shot = CapturePrintClient(bar->m_hWnd);
    EXPECT_EQ(RowCount(shot, 10, 0, 10, kLeft), 10);
    // Wine's GDI+ leaves the first column of a horizontally stretched image
    // to what lies below it.
    EXPECT_GE(RowCount(shot, 10, 10, 140, kMiddle), 129);
    EXPECT_EQ(RowCount(shot, 10, 11, 140, kMiddle), 129);
    EXPECT_EQ(RowCount(shot, 10, 140, 150, kRight), 10);
    EXPECT_EQ(RowCount(shot, 10, 150, 300, kTrack), 150);
    // Without a background image the background colour is the track.
    Set(bar, L"BackgroundImage", Bstr(L""));
    bar->m_clrBk = kPlainBk;
    // The mode is still images, so this also shows that the caps vanish with the bar instead of
    // keeping their 10 pixels each.
    Range(bar, 0, 100, 0);
    EXPECT_EQ(CapturePrintClient(bar->m_hWnd).Count(kPlainBk), 300 * 20) << "a bar of no width draws nothing";
}

// The percentage wins over a custom text when both are set, as the "45 of 100" row shows. Equal
// bounds leave nothing to divide by, and the answer is then "0%" with no bar.
TEST_F(ProgressBarTest, ThePercentageOrTheCustomTextIsDrawnAndAnEmptyRangeReadsZero) {
    struct Case {
        const char* what;
        bool percent;
        const wchar_t* custom;
        long lower, upper, pos;
        const wchar_t* text;
        int barWidth;
    } cases[] = {
        {"a quarter", true, L"", 0, 200, 50, L"25%", 75},
        {"45 of 100", true, L"ignored", 0, 100, 45, L"45%", 135},
        {"custom text", false, L"Loading", 0, 200, 50, L"Loading", 75},
        {"no text", false, L"", 0, 200, 50, L"", 75},
        {"an empty range", true, L"", 50, 50, 50, L"0%", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P* bar = NewBar();
        ASSERT_NE(bar, nullptr);
        Set(bar, L"ShowPercent", Bool(c.percent));
        Set(bar, L"CustomerText", Bstr(c.custom));
        Range(bar, c.lower, c.upper, c.pos);
        EXPECT_EQ(bar->BarText(), c.text);
        const Capture shot = CapturePrintClient(bar->m_hWnd);
        // The text (black) sits over the middle; the rest is bar or track.
        const int plain = shot.Count(kBar) + shot.Count(kTrack);
        if (*c.text) {
            EXPECT_LT(plain, 300 * 20);
        } else {
            EXPECT_EQ(plain, 300 * 20);
        }
        // The top row lies clear of the centred text, so the bar's width can be counted exactly
        // there: 300 x 45 / 100 = 135 for the second row.
        EXPECT_EQ(RowCount(shot, 0, 0, 300, kBar), c.barWidth);
        Destroy(bar);
    }
}

// The id 7 is a marker that the reset must turn back to 0 on all four images while leaving them
// loaded.
TEST_F(ProgressBarTest, ASkinResetClearsTheImageSkinIdsAndReloadsTheImages) {
    P* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    Set(bar, L"LeftImage", Bstr(left_.Path()));
    Set(bar, L"BarImage", Bstr(middle_.Path()));
    Set(bar, L"RightImage", Bstr(right_.Path()));
    for (CResImageObject* image : {bar->BarImage(), bar->BackgroundImage(), bar->LeftImage(), bar->RightImage()})
        image->SetSkinID(7);
    // The count is taken before the cache is emptied. Without emptying it, the reset could be
    // served from memory and the count would say nothing about a new read.
    const long decodes = UIGetImageDecodeCount(bar->LeftImage()->GetImageFile2());
    UIClearImageCache();
    EXPECT_EQ(bar->OnResetSkin(), S_OK);
    for (CResImageObject* image : {bar->BarImage(), bar->BackgroundImage(), bar->LeftImage(), bar->RightImage()}) {
        EXPECT_EQ(image->GetSkinID(), 0);
        EXPECT_TRUE(image->HasImage());
    }
    EXPECT_EQ(UIGetImageDecodeCount(bar->LeftImage()->GetImageFile2()), decodes + 1) << "read again";
}

TEST_F(ProgressBarTest, PaintingAndTeardownLeakNoGdiObjects) {
    P* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    Set(bar, L"LeftImage", Bstr(left_.Path()));
    Set(bar, L"BarImage", Bstr(middle_.Path()));
    Set(bar, L"RightImage", Bstr(right_.Path()));
    // From the default start colour 0, a stop value of 40 keeps the gradient to at most 40
    // stripes, so many paints stay quick.
    Set(bar, L"StopColor", UI4(RGB(0, 0, 40)));
    Set(bar, L"ShowPercent", Bool(true));
    // Counting starts once the bar and its images exist, so what they hold belongs to the
    // baseline.
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            // The mode changes every 100 paints in the order 0, 1, 2 and round again, while the
            // position climbs from 0 to 90, so each look is painted at several widths.
            Set(bar, L"ShowMode", I4(i / 100 % 3));
            Range(bar, 0, 100, i / 10);
        }
        ASSERT_FALSE(CapturePrintClient(bar->m_hWnd).Empty());
    }
    // Creating and destroying whole bars catches objects that are let go at teardown rather than
    // at painting.
    for (int i = 0; i < 100; ++i) {
        P* other = NewBar();
        ASSERT_NE(other, nullptr);
        Destroy(other);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
