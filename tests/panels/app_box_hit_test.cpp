// The application-centre box as a drop target: a screen point is the box's
// only when the box is visible, is the window under the point and holds it.
#include <windows.h>

#include <gtest/gtest.h>

#include "app_box_test_support.h"

namespace {

using abtest::AppBoxTest;
using abtest::C;

TEST_F(AppBoxTest, HitTestScreenPointNeedsTheVisibleBoxItselfUnderThePoint) {
    SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    C* box = MakeBox({10, 10, 110, 70});
    ASSERT_TRUE(box);
    // SS_NOTIFY: a plain static lets WindowFromPoint through.
    HWND cover = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 80, 10, 60, 60, host(), nullptr,
                                 nullptr, nullptr);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    testsupport::PumpPending();
    const auto at = [this](int x, int y) {
        POINT p{x, y};
        ClientToScreen(host(), &p);
        return p;
    };
    IUIDropTarget* target = nullptr;
    ASSERT_EQ(box->QueryInterface(UIID_DropTarget, reinterpret_cast<void**>(&target)), S_OK);
    struct Case {
        const char* what;
        POINT point;
        bool hide;
        bool inside;
    } cases[] = {
        {"inside", at(30, 30), false, true},
        {"another window on top", at(90, 30), false, false},
        {"outside", at(200, 200), false, false},
        {"hidden box", at(30, 30), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hide) ShowWindow(box->m_hWnd, SW_HIDE);
        VARIANT_BOOL inside = 7;
        EXPECT_EQ(target->HitTestScreenPoint(c.point, &inside), c.inside ? S_OK : E_FAIL);
        EXPECT_EQ(inside, c.inside ? VARIANT_TRUE : VARIANT_FALSE);
    }
    EXPECT_EQ(target->HitTestScreenPoint(at(30, 30), nullptr), STG_E_INVALIDPARAMETER);
    target->Release();
    DestroyWindow(cover);
}

}  // namespace
