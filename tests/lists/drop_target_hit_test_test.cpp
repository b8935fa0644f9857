// The shared drop-target hit test: a point is a window's only when the
// window is visible, is the window under the point and holds it.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/drop_target_hit_test.h"
#include "support/test_window.h"

namespace {

// Checks core::HitTestScreenPoint against real windows: a target child and a sibling covering its
// right part. SetUp makes the host topmost, so ordinary windows do not take the screen points,
// then builds both children; At turns host coordinates into the screen coordinates the function
// takes. Both the HRESULT and the flag written through the pointer are judged.
class DropTargetHitTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // SS_NOTIFY: a plain static lets WindowFromPoint through.
        target_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, 100, 60, host(), nullptr,
                                  nullptr, nullptr);
        // A sibling above part of the target.
        cover_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 80, 10, 60, 60, host(),
                                 nullptr, nullptr, nullptr);
        // The target spans x 10 to 109 and the cover 80 to 139, so (90, 30) lies in both and
        // belongs to whichever is on top.
        SetWindowPos(cover_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        testsupport::PumpPending();
    }
    void TearDown() override {
        DestroyWindow(cover_);
        DestroyWindow(target_);
        WindowTest::TearDown();
    }
    POINT At(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(host(), &p);
        return p;
    }
    HWND target_ = nullptr;
    HWND cover_ = nullptr;
};

TEST_F(DropTargetHitTest, ThePointMustBeOverTheVisibleWindowItself) {
    struct Case {
        const char* what;
        POINT point;
        bool inside;
    } cases[] = {
        {"inside", At(30, 30), true},
        {"under the covering sibling", At(90, 30), false},
        {"outside", At(200, 200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a flag left unwritten fails the
        // comparison.
        VARIANT_BOOL inside = 7;
        EXPECT_EQ(core::HitTestScreenPoint(target_, c.point, &inside), c.inside ? S_OK : E_FAIL);
        EXPECT_EQ(inside, c.inside ? VARIANT_TRUE : VARIANT_FALSE);
    }
    ShowWindow(target_, SW_HIDE);
    VARIANT_BOOL inside = 7;
    EXPECT_EQ(core::HitTestScreenPoint(target_, At(30, 30), &inside), E_FAIL);
    EXPECT_EQ(inside, VARIANT_FALSE);
    EXPECT_EQ(core::HitTestScreenPoint(nullptr, At(30, 30), &inside), E_FAIL);
    // A null flag pointer has its own error code, which wins here even though the target is
    // hidden.
    EXPECT_EQ(core::HitTestScreenPoint(target_, At(30, 30), nullptr), STG_E_INVALIDPARAMETER);
}

}  // namespace
