// The 32-bit DIB the gallery and the capture helpers draw into: its fill,
// what drawing leaves in its pixels, and the GDI objects it gives back.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dib_capture.h"
#include "support/gdi_counter.h"

namespace {

TEST(DibCapture, AnswersTheFillAndWhatWasDrawnTopRowFirst) {
    const std::vector<uint32_t> pixels = platform::CaptureDib(8, 4, RGB(0x10, 0x20, 0x30), [](HDC dc) {
        // The top row in a COLORREF of its own; GDI's alpha byte is dropped.
        const RECT top = {0, 0, 8, 1};
        HBRUSH brush = CreateSolidBrush(RGB(0xC0, 0x80, 0x40));
        FillRect(dc, &top, brush);
        DeleteObject(brush);
    });
    ASSERT_EQ(pixels.size(), 32u);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[size_t(x)], 0x00C08040u) << x;
    for (size_t i = 8; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0x00102030u) << i;
}

TEST(DibCapture, ANonPositiveSizeGivesNoPixelsAndDrawsNothing) {
    bool drew = false;
    const auto draw = [&drew](HDC) { drew = true; };
    EXPECT_TRUE(platform::CaptureDib(0, 10, RGB(0, 0, 0), draw).empty());
    EXPECT_TRUE(platform::CaptureDib(10, -1, RGB(0, 0, 0), draw).empty());
    EXPECT_FALSE(drew);
    const platform::DibSection none(0, 0);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(none.Dc(), nullptr);
    EXPECT_TRUE(none.Pixels().empty());
}

TEST(DibCapture, GivesBackItsDcAndSection) {
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 200; ++i) {
        platform::DibSection dib(16, 16);
        ASSERT_TRUE(dib.Valid());
        ASSERT_EQ(GetObjectType(GetCurrentObject(dib.Dc(), OBJ_BITMAP)), DWORD(OBJ_BITMAP));
        dib.Fill(RGB(1, 2, 3));
        EXPECT_EQ(dib.Pixels().front(), 0x00010203u);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
