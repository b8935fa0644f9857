// Dragging the super tab control's selected tab: the start past 17 squared
// pixels, the insertion position and its marker, command 530 during the
// drag, the drop-target operations without "EnableDrag", the drag image
// with and without the page preview, and the GDI objects and windows of many
// drags. The real cursor moves with the mouse messages: these tests hold the
// desktop.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/common_drag_object.h"
#include "super_tab_test_support.h"
#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"
#include "tabs/tab_sub_window_component.h"

namespace {

using sttest::C;
using sttest::SuperTabTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::I4;
using testsupport::SendMouseAt;

class SuperTabDrag : public SuperTabTest {
protected:
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CCommonDragObject>(), testsupport::LibraryClass<CTabSubWindowComponent>()};
    }
    void SetUp() override {
        SuperTabTest::SetUp();
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(host());
    }
    // Four tabs of 90 x 30, the first selected.
    C* DragStrip(const std::function<void(Bag&)>& more = nullptr) {
        C* strip = MakeStrip({0, 0, 400, 30}, [&](Bag& b) {
            b.Set(L"EnableDrag", Bool(true));
            if (more) more(b);
        });
        if (!strip) return nullptr;
        for (int i = 0; i < 4; ++i) Insert(strip, i, std::to_wstring(i).c_str(), 90);
        Run(strip, 583, [](Bag& b) { b.Set(L"Item", I4(0)).Set(L"Notify", testsupport::I2(0)); });
        return strip;
    }
    // A page with a window: a property page at the host.
    IUIComponent* MakePage(const RECT& rc) {
        return Make<IUIComponent>(testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc), nullptr,
                                  L"PropetyPageComponent");
    }
    static void Mouse(C* strip, UINT msg, WPARAM keys, POINT p) { SendMouseAt(strip->m_hWnd, msg, keys, p); }
    static void Press(C* strip, POINT p) { Mouse(strip, WM_LBUTTONDOWN, MK_LBUTTON, p); }
    static void Move(C* strip, POINT p) { Mouse(strip, WM_MOUSEMOVE, MK_LBUTTON, p); }
    static void Release(C* strip, POINT p) { Mouse(strip, WM_LBUTTONUP, 0, p); }
    static std::pair<long, long> DragPair(C* strip) {
        Bag bag;
        strip->Execute(C::kCmdGetDrag, bag);
        return {testsupport::GetI4(bag, L"ItemFrom"), testsupport::GetI4(bag, L"ItemTo")};
    }
};

TEST_F(SuperTabDrag, TheInsertionPositionFollowsTheTwoThirdsRule) {
    C* strip = DragStrip();
    ASSERT_TRUE(strip);
    struct Row {
        POINT p;
        int position;
    } rows[] = {
        {{239, 15}, 2}, {{240, 15}, 3}, {{10, 15}, 0}, {{60, 15}, 1}, {{359, 15}, 4},
        {{380, 15}, 4},  // right of the last tab: the count
        {{380, 40}, -1}, // below the strip
    };
    for (const Row& row : rows)
        EXPECT_EQ(strip->InsertPositionAt(row.p), row.position) << row.p.x << "," << row.p.y;
}

TEST_F(SuperTabDrag, OnlyTheSelectedTabDragsAndOnlyPast17SquaredPixels) {
    C* strip = DragStrip();
    ASSERT_TRUE(strip);
    Press(strip, {45, 15});
    Move(strip, {49, 15});  // 16
    EXPECT_FALSE(strip->IsDragging());
    Move(strip, {49, 16});  // 17
    ASSERT_TRUE(strip->IsDragging());
    EXPECT_EQ(strip->DragSourceIndex(), 0);
    // Over tab 2's right third, then right of the last tab.
    // (The first move over the strip enters it: the position is then the
    // tab under the pointer until the next move.)
    Move(strip, {250, 15});
    Move(strip, {250, 15});
    EXPECT_EQ(DragPair(strip), std::make_pair(0L, 3L));
    Move(strip, {380, 15});
    EXPECT_EQ(DragPair(strip), std::make_pair(0L, 4L));
    const testsupport::Capture shot = testsupport::CapturePrintClient(strip->m_hWnd, PRF_CLIENT);
    EXPECT_EQ(shot.At(360 - 4 + 1, 15), static_cast<COLORREF>(0xC0A875)) << "the marker at the right edge - 4";
    Release(strip, {380, 15});
    EXPECT_FALSE(strip->IsDragging());
    EXPECT_EQ(DragPair(strip), std::make_pair(-1L, -1L)) << "the drop resets the pair";

    // The pointer must be over the selected tab.
    Press(strip, {45, 15});
    Move(strip, {200, 15});
    EXPECT_FALSE(strip->IsDragging());
    Release(strip, {200, 15});
}

TEST_F(SuperTabDrag, WithoutEnableDragTheDropTargetAnswersOneAndKeepsThePositions) {
    C* strip = DragStrip([](Bag& b) { b.Set(L"EnableDrag", Bool(false)); });
    ASSERT_TRUE(strip);
    IUIDropTarget* target = nullptr;
    ASSERT_EQ(strip->QueryInterface(UIID_DropTarget, reinterpret_cast<void**>(&target)), S_OK);
    const POINT over = testsupport::ScreenPoint(strip->m_hWnd, {100, 15});
    EXPECT_EQ(target->OnDragEnter(nullptr, 0, over.x, over.y), 1);
    EXPECT_EQ(target->OnDragOver(nullptr, 0, over.x, over.y), 1);
    EXPECT_EQ(target->OnDragLeave(), 1);
    EXPECT_EQ(target->OnDrop(nullptr, over.x, over.y), 1);
    EXPECT_EQ(strip->DropPosition(), -1);
    target->Release();
    Press(strip, {45, 15});
    Move(strip, {60, 20});
    EXPECT_FALSE(strip->IsDragging());
    Release(strip, {60, 20});
}

TEST_F(SuperTabDrag, ThePreviewOfThePageGrowsTheDragImage) {
    struct Row {
        const char* what;
        RECT page;  // empty: no page
        LONG width, height;
    } rows[] = {
        {"a page 200 x 100", {0, 40, 200, 140}, 200, 30 + 70},
        {"no page", {0, 0, 0, 0}, 90, 30},
        {"a page of width 0", {0, 40, 0, 140}, 90, 30},
        {"a page lower than the band", {0, 40, 200, 50}, 90, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        C* strip = DragStrip([](Bag& b) { b.Set(L"ShowDraggingPrev", Bool(true)); });
        ASSERT_TRUE(strip);
        if (!IsRectEmpty(&row.page) || row.page.bottom) {
            IUIComponent* page = MakePage(row.page);
            ASSERT_TRUE(page);
            Run(strip, C::kCmdBindPage, [&](Bag& b) { b.SetPtr(L"pTabPage", page).Set(L"Item", I4(0)); });
        }
        Press(strip, {45, 15});
        Move(strip, {50, 20});
        ASSERT_TRUE(strip->IsDragging());
        const HBITMAP image = strip->CreateDragImage();
        ASSERT_TRUE(image);
        BITMAP info{};
        GetObjectW(image, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, row.width);
        EXPECT_EQ(info.bmHeight, row.height);
        DeleteObject(image);
        Release(strip, {50, 20});
        DestroyMade();
    }
}

TEST_F(SuperTabDrag, ManyDragsLeaveNoGdiObjectsOrWindows) {
    C* strip = DragStrip([](Bag& b) { b.Set(L"ShowDraggingPrev", Bool(true)); });
    ASSERT_TRUE(strip);
    IUIComponent* page = MakePage({0, 40, 200, 140});
    ASSERT_TRUE(page);
    Run(strip, C::kCmdBindPage, [&](Bag& b) { b.SetPtr(L"pTabPage", page).Set(L"Item", I4(0)); });
    const auto drag = [&] {
        Press(strip, {45, 15});
        Move(strip, {50, 20});
        Move(strip, {250, 15});
        Release(strip, {250, 15});
    };
    drag();
    testsupport::GdiObjectCounter counter;
    // The counter's own warm-up gives back a cached system DC that the next
    // drag window takes again: count from there.
    drag();
    testsupport::PumpPending();
    counter.Reset();
    const int windows = testsupport::CountThreadWindows();
    for (int i = 0; i < 100; ++i) drag();
    testsupport::PumpPending();
    EXPECT_LE(counter.Delta(), 0) << counter.Report();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
}

}  // namespace
