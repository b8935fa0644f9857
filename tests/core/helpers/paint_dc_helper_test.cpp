// CPaintDCHelper: BeginPaint and EndPaint only when no DC came with the
// message.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/paint_dc_helper.h"
#include "support/test_window.h"

namespace {

class CoreHelperPaintDC : public testsupport::WindowTest {};

TEST_F(CoreHelperPaintDC, BeginsAndEndsPaintingOnlyWithoutAGivenDC) {
    // Without a DC: the helper paints the invalid part and validates it.
    InvalidateRect(host(), nullptr, FALSE);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(host(), &update, FALSE));
    HDC painted = nullptr;
    {
        CPaintDCHelper helper(host(), nullptr);
        painted = helper.GetDC();
        EXPECT_NE(painted, nullptr);
        EXPECT_EQ(helper.GetPaintStruct().hdc, painted);
        RECT client;
        GetClientRect(host(), &client);
        EXPECT_TRUE(EqualRect(&helper.GetPaintStruct().rcPaint, &client));
        EXPECT_FALSE(GetUpdateRect(host(), &update, FALSE));  // BeginPaint ran
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, host(), WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // With a DC: that DC is used and left alone; the window stays invalid,
    // so neither BeginPaint nor EndPaint ran.
    InvalidateRect(host(), nullptr, FALSE);
    HDC memory = CreateCompatibleDC(nullptr);
    {
        CPaintDCHelper helper(host(), memory);
        EXPECT_EQ(helper.GetDC(), memory);
        EXPECT_EQ(helper.GetPaintStruct().hdc, nullptr);
    }
    EXPECT_TRUE(GetUpdateRect(host(), &update, FALSE));
    EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));  // not deleted
    DeleteDC(memory);
    ValidateRect(host(), nullptr);
}

}  // namespace
