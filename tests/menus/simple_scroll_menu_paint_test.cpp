// The simple scroll menu's painting, read back in pixels: the hot row's
// fill and text colour, the check image on the current row, the text
// offset, scrolling, and no GDI objects left behind.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "simple_scroll_menu_test_support.h"
#include "support/capture.h"
#include "support/gdi_counter.h"

namespace {

using ssmtest::Int;
using ssmtest::ScrollMenuTest;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using C = CSimpleScrollMenuComponent;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCheckRed = RGB(255, 0, 0);
constexpr COLORREF kHighlightBlue = RGB(0, 0, 255);
constexpr int kCheckSize = 8;

// Adds a check image file and a blue highlight text colour to the scroll menu fixture, so that the
// fill, the check image and the two text colours can each be told apart by counting pixels.
class SimpleScrollMenuPaintTest : public ScrollMenuTest {
protected:
    void SetUp() override {
        ScrollMenuTest::SetUp();
        // An 8 x 8 red check image in a file of the test's own.
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        // The process ID in the name keeps test processes that run at the same time from sharing,
        // or deleting, one another's file.
        checkPath_ = std::wstring(dir) + L"ssm_check_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        Capture image;
        image.width = image.height = kCheckSize;
        // The capture's pixels hold red in the third byte, while a COLORREF such as kCheckRed
        // holds it in the lowest, so the same red is a different number here.
        image.pixels.assign(kCheckSize * kCheckSize, 0x00FF0000u);
        ASSERT_TRUE(image.SavePng(checkPath_));
        // The path is a member of the fixture, so these characters last as long as the test, and
        // TearDown deletes the file by the same name.
        Skin().checkImage = checkPath_.c_str();
        Skin().highlightTextColor = kHighlightBlue;
        Skin().enableHighlightTextColor = 1;
    }
    void TearDown() override {
        ScrollMenuTest::TearDown();
        DeleteFileW(checkPath_.c_str());
    }

    std::wstring checkPath_;
};

// The box of a row 20 pixels high, in window coordinates: Row(1) is y 20 up to but not including
// 40, and a scroll of 10 moves it to 10 and 30.
RECT Row(int row, int scroll = 0, int width = 150) { return RECT{0, row * 20 - scroll, width, (row + 1) * 20 - scroll}; }

TEST_F(SimpleScrollMenuPaintTest, TheHotRowIsFilledAndTheCurrentRowCarriesTheCheckImage) {
    C* menu = MakeSized(3);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    ASSERT_EQ(menu->SetProperty(L"HotItem", Int(1)), S_OK);
    ASSERT_EQ(menu->SetProperty(L"CheckItem", Int(2)), S_OK);
    ASSERT_EQ(menu->SetProperty(L"RenderLeft", _variant_t(4L)), S_OK);
    ASSERT_EQ(menu->SetProperty(L"TextLeft", _variant_t(30L)), S_OK);

    const Capture shot = CapturePrintClient(hwnd);
    ASSERT_EQ(shot.height, 60);
    EXPECT_EQ(shot.At(140, 30), C::kDefaultHotColor);
    EXPECT_EQ(shot.At(140, 10), kWhite);
    EXPECT_EQ(shot.At(140, 50), kWhite);
    EXPECT_EQ(shot.Count(C::kDefaultHotColor, RECT{100, 0, 150, 20}), 0);  // right of the text

    // The image: unscaled, RenderLeft in from the row's left, centred.
    const int top = (40 + 60 - kCheckSize) / 2;
    EXPECT_EQ(shot.Count(kCheckRed, RECT{4, top, 4 + kCheckSize, top + kCheckSize}), kCheckSize * kCheckSize);
    // All 64 red pixels lie in the box just checked and there are 64 in the whole window, so the
    // image is neither scaled nor drawn on another row.
    EXPECT_EQ(shot.Count(kCheckRed), kCheckSize * kCheckSize);

    // The hot row's text takes the highlight colour, the others the text colour.
    EXPECT_GT(shot.Count(kHighlightBlue, Row(1)), 0);
    EXPECT_EQ(shot.Count(kHighlightBlue, Row(0)), 0);
    EXPECT_GT(shot.Count(kBlack, Row(0)), 0);
    EXPECT_EQ(shot.Count(kBlack, RECT{0, 0, 30, 60}), 0);  // nothing left of TextLeft

    // Moving the current row moves the image.
    ASSERT_EQ(menu->SetProperty(L"CheckItem", Int(0)), S_OK);
    const Capture moved = CapturePrintClient(hwnd);
    EXPECT_EQ(moved.Count(kCheckRed, Row(0)), kCheckSize * kCheckSize);
    EXPECT_EQ(moved.Count(kCheckRed, Row(2)), 0);
}

TEST_F(SimpleScrollMenuPaintTest, UnsetOffsetsTakeTheClassValues) {
    // Set before the list is made, and the list's own TextLeft and RenderLeft are left alone, so
    // these are the values that must show.
    Skin().textLeft = 40;
    Skin().renderLeft = 10;
    C* menu = MakeSized(2);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->SetProperty(L"CheckItem", Int(1)), S_OK);
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    EXPECT_GT(shot.Count(kBlack, Row(0)), 0);
    EXPECT_EQ(shot.Count(kBlack, RECT{0, 0, 40, 20}), 0);
    // Row 1 starts at 20, so the image's top is 20 + (20 - 8) / 2 = 26.
    const int top = 20 + (20 - kCheckSize) / 2;
    EXPECT_EQ(shot.Count(kCheckRed, RECT{10, top, 10 + kCheckSize, top + kCheckSize}), kCheckSize * kCheckSize);
}

TEST_F(SimpleScrollMenuPaintTest, RowsFollowTheScrollPosition) {
    C* menu = MakeSized(5, 40);
    ASSERT_TRUE(menu);
    HWND hwnd = menu->m_hWnd;
    ASSERT_EQ(menu->SetProperty(L"HotItem", Int(2)), S_OK);
    struct Case {
        int scroll;
        int fillTop;  // where row 2's fill starts in the window (-1: not visible)
    };
    // Row 2 starts at 40 - scroll. At 0 it begins at 40, just below the 40-pixel window; at 20 and
    // 30 it begins at 20 and 10; at 61 it has ended one line above the top.
    for (const Case& c : {Case{0, -1}, Case{20, 20}, Case{30, 10}, Case{61, -1}}) {
        SCOPED_TRACE(c.scroll);
        // Moves only the stored position and sends no scroll message, so the painting has to read
        // the position from the window each time.
        SetScrollPos(hwnd, SB_VERT, c.scroll, FALSE);
        const Capture shot = CapturePrintClient(hwnd);
        if (c.fillTop < 0) {
            EXPECT_EQ(shot.Count(C::kDefaultHotColor, RECT{80, 0, shot.width, shot.height}), 0);
        } else {
            EXPECT_EQ(shot.At(shot.width - 2, c.fillTop), C::kDefaultHotColor);
            EXPECT_NE(shot.At(shot.width - 2, c.fillTop - 1), C::kDefaultHotColor);
        }
    }
}

TEST_F(SimpleScrollMenuPaintTest, AnEmptyListPaintsOnlyItsBackground) {
    C* menu = Make(100, 40);
    ASSERT_TRUE(menu);
    // Row 0 is named as hot though the list has no rows; no fill may appear for it.
    ASSERT_EQ(menu->SetProperty(L"HotItem", Int(0)), S_OK);
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    EXPECT_EQ(shot.Count(kWhite), shot.width * shot.height);
}

TEST_F(SimpleScrollMenuPaintTest, PaintingAndDestroyingLeaveNoGdiObjects) {
    auto cycle = [&](int paints) {
        C* menu = MakeSized(6, 60);
        ASSERT_TRUE(menu);
        Take(menu);
        menu->SetProperty(L"HotItem", Int(1));
        menu->SetProperty(L"CheckItem", Int(2));
        for (int i = 0; i < paints; ++i) {
            // Twenty paints use the positions 0 to 19, so rows are also painted while partly cut
            // off at the top.
            SetScrollPos(menu->m_hWnd, SB_VERT, i % 50, FALSE);
            CapturePrintClient(menu->m_hWnd);
            // RDW_UPDATENOW makes the window paint before the call returns, so each pass covers
            // both WM_PRINTCLIENT and an ordinary WM_PAINT.
            RedrawWindow(menu->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        menu->DestroyComponent();
        menu->Release();
        // Handles messages still waiting after the destruction, so that they belong to this cycle
        // and not to the next one or to the count.
        testsupport::PumpPending();
    };
    cycle(2);  // what is made once per process (image cache, fonts) exists now
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 5; ++i) cycle(20);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
