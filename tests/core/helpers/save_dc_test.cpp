// The scoped DC state: whatever a painter changes inside the scope is back
// as it was when the scope ends.
#include <gtest/gtest.h>

#include "atl/atlgdi.h"

namespace {

class SaveDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc_ = ::CreateCompatibleDC(nullptr);
        ASSERT_TRUE(dc_);
        ::SetTextColor(dc_, RGB(1, 2, 3));
        ::SetBkMode(dc_, OPAQUE);
        font_ = static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
        original_ = ::GetCurrentObject(dc_, OBJ_FONT);
    }
    void TearDown() override { ::DeleteDC(dc_); }

    // Changes the colour, the mode and the font.
    void Paint() {
        ::SetTextColor(dc_, RGB(200, 100, 50));
        ::SetBkMode(dc_, TRANSPARENT);
        ::SelectObject(dc_, font_);
        ASSERT_EQ(::GetCurrentObject(dc_, OBJ_FONT), font_);
    }
    void ExpectOriginalState() {
        EXPECT_EQ(::GetTextColor(dc_), RGB(1, 2, 3));
        EXPECT_EQ(::GetBkMode(dc_), OPAQUE);
        EXPECT_EQ(::GetCurrentObject(dc_, OBJ_FONT), original_);
    }

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ original_ = nullptr;
};

TEST_F(SaveDCTest, StateComesBackAtTheEndOfTheScope) {
    {
        const WTL::CSaveDC saved(dc_);
        EXPECT_TRUE(saved.Saved());
        Paint();
    }
    ExpectOriginalState();
}

TEST_F(SaveDCTest, RestoreComesFirstAndTheScopeEndsWithoutRestoringAgain) {
    {
        WTL::CSaveDC saved(dc_);
        Paint();
        saved.Restore();
        EXPECT_FALSE(saved.Saved());
        ExpectOriginalState();
        // Changes after the restore are the caller's own.
        ::SetTextColor(dc_, RGB(9, 9, 9));
    }
    EXPECT_EQ(::GetTextColor(dc_), RGB(9, 9, 9));
}

TEST(SaveDC, NullDCIsLeftAlone) {
    WTL::CSaveDC saved(nullptr);
    EXPECT_FALSE(saved.Saved());
    saved.Restore();
}

}  // namespace
