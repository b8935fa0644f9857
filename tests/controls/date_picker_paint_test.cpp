// The date picker's painting through WM_PRINTCLIENT (background image,
// weekday band, title, marked and hovered cells, status line), and open-pick
// cycles that leave no GDI object or window behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "date_picker_test_support.h"
#include "support/capture.h"
#include "support/gdi_counter.h"

namespace {

using dptest::C;
using dptest::DatePickerTest;
using testsupport::Bag;
using testsupport::Capture;
using testsupport::CapturePrintClient;

constexpr COLORREF kThemeBorder = RGB(160, 168, 184);  // the default theme's date_bk.png edge

int CountNot(const Capture& picture, COLORREF colour, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += picture.At(x, y) != colour;
    return n;
}

BOOL CALLBACK CountWindow(HWND, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return TRUE;
}

int CountThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(DatePickerTest, PaintsBackgroundBandTitleCellsAndStatus) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    // A fill colour the background image must cover.
    picker->m_clrBk = RGB(0, 0, 200);
    ASSERT_EQ(Open(picker, nullptr, 2024, 2, [](Bag& b) { b.Set(L"bCommonMode", testsupport::Int(0)); }), S_OK);
    ASSERT_EQ(Mark(picker, L"6,13,20"), S_OK);
    const RECT marked = Day(picker, 6)->rect;
    const RECT hovered = Day(picker, 13)->rect;
    const RECT plain = Day(picker, 7)->rect;
    Move(picker, Day(picker, 13));

    const Capture picture = CapturePrintClient(picker->m_hWnd);
    ASSERT_FALSE(picture.Empty());
    // Background image: its edge, and no fill colour left in the body.
    EXPECT_EQ(picture.At(0, 100), kThemeBorder);
    // (The picture's rounded corners let the fill show there.)
    EXPECT_EQ(picture.Count(RGB(0, 0, 200), RECT{4, 4, C::kWidth - 4, C::kHeight - 4}), 0);
    EXPECT_EQ(picture.At(plain.left + 3, plain.top + 3), RGB(255, 255, 255));
    // Weekday band left of the first header's text.
    EXPECT_EQ(picture.At(3, picker->WeekdayBand().top + 1), datepicker::kWeekdayBandColour);
    EXPECT_EQ(picture.At(160, picker->WeekdayBand().bottom - 2), datepicker::kWeekdayBandColour);
    // Title text.
    EXPECT_GT(picture.Count(RGB(0, 0, 0), picker->TitleRect()), 0);
    // Marked day as pressed, the hovered marked day as hot, both round
    // rectangles one pixel inside their cell.
    EXPECT_EQ(picture.At(marked.left + 3, marked.top + 3), datepicker::kPressedColour);
    EXPECT_EQ(picture.At(hovered.left + 3, hovered.top + 3), datepicker::kHotColour);
    EXPECT_NE(picture.At(hovered.left, hovered.top), datepicker::kHotColour);
    // The pressed look writes black text white.
    EXPECT_GT(picture.Count(RGB(255, 255, 255), marked), 0);
    // Status line of the hovered day.
    EXPECT_EQ(picker->StatusText(), L"Tuesday,2024/02/13");
    EXPECT_GT(CountNot(picture, RGB(255, 255, 255), picker->StatusRect()), 0);
    // The navigation buttons draw their pictures.
    const RECT button = picker->FindCell(datepicker::kNextMonth)->rect;
    EXPECT_GT(CountNot(picture, RGB(255, 255, 255), button), 0);

    // Hover leaves the cell: it goes back to its pressed look; a header
    // clears the status line.
    Move(picker, picker->FindCell(3));
    const Capture after = CapturePrintClient(picker->m_hWnd);
    EXPECT_EQ(after.At(hovered.left + 3, hovered.top + 3), datepicker::kPressedColour);
    RECT statusInside = picker->StatusRect();
    InflateRect(&statusInside, -8, -2);  // clear of the picture's rounded border
    EXPECT_EQ(CountNot(after, RGB(255, 255, 255), statusInside), 0);
}

TEST_F(DatePickerTest, OpenPickCyclesLeaveNoGdiObjectsOrWindows) {
    // Warm-up: images decoded and cached, classes registered, the system's
    // DC cache grown to what a cycle uses.
    for (int i = 0; i < 3; ++i) {
        C* picker = MakePicker();
        ASSERT_TRUE(picker);
        ASSERT_EQ(Open(picker, nullptr, 2024, 2), S_OK);
        Move(picker, Day(picker, 9));
        CapturePrintClient(picker->m_hWnd);
        Click(picker, Day(picker, 9));
        testsupport::PumpPending();
        Destroy(picker);
        testsupport::PumpPending();
    }
    const int windows = CountThreadWindows();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 100; ++i) {
        C* picker = MakePicker();
        ASSERT_TRUE(picker);
        dptest::Listener listener;
        ASSERT_EQ(Open(picker, &listener, 2024, 1 + i % 12), S_OK);
        Move(picker, Day(picker, 9));
        CapturePrintClient(picker->m_hWnd);
        Click(picker, Day(picker, 9));
        testsupport::PumpPending();
        EXPECT_FALSE(IsWindow(picker->m_hWnd));
        ASSERT_EQ(listener.Of(C::kMsgDayPicked).size(), 1u);
        Destroy(picker);
    }
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    EXPECT_EQ(CountThreadWindows(), windows);
}

}  // namespace
