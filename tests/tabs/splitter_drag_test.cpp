// The splitters' mouse: dragging the ghost bar against the pane minimums,
// the position-changed notification on every release, double-click
// centring, the non-interactive style, the bar cursor, the ghost bar on the
// screen, the framework's background around the panes, and GDI objects
// over many drags, resizes and creations. They move the real cursor and
// read the screen, so they hold the desktop.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/gdi_counter.h"
#include "splitter_test_support.h"

namespace {

using sptest::Along;
using sptest::Bag;
using sptest::I4;
using sptest::Pane;
using sptest::SplitterTest;
using testsupport::I2;
using testsupport::Int;
using testsupport::UI4;

template <class T>
class SplitterMouse : public SplitterTest<T> {
protected:
    // A splitter 200 pixels along (extent), the bar at 100, pane minimums
    // 40 and 30, both panes attached.
    T* MakeDraggable(int firstMin = 40, int secondMin = 30) {
        // The 3-pixel frame on both sides takes 6 of the 206 pixels, which leaves the extent of
        // 200.
        T* s = this->MakeSplitter(this->Rect(206, 300), {{L"Pane0Min", Int(firstMin)}, {L"Pane1Min", Int(secondMin)}});
        if (!s) return nullptr;
        // The panes come before the position, so that setting it lays them out and the first one
        // starts at 3 to 103.
        panes = this->AddPanes(s);
        s->SetProperty(L"SplitterPos", I4(100));
        return s;
    }
    // Presses one pixel into the bar (drag offset 1), so that a mouse at
    // `along` asks for the position along - 4.
    void Press(T* s) { this->Mouse(s, WM_LBUTTONDOWN, MK_LBUTTON, 3 + s->m_xySplitterPos + 1); }
    // Undoes the offset from Press: 3 for the frame and 1 for the grip. Asking for 60 puts the
    // mouse at 64. It holds only for a drag begun by Press.
    void DragAsking(T* s, int pos) { this->Mouse(s, WM_MOUSEMOVE, MK_LBUTTON, pos + 4); }
    // `along` is only where the button goes up. A drag left at 120 and released at 150 still ends
    // at 120, as the first test shows.
    void Release(T* s, int along = 150) { this->Mouse(s, WM_LBUTTONUP, 0, along); }

    void Repaint() {
        // RDW_UPDATENOW paints before the call returns, so a screen capture taken afterwards shows
        // finished windows.
        RedrawWindow(this->host(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testsupport::PumpPending();
    }

    // Filled by the latest MakeDraggable, so they belong to that splitter only.
    std::pair<Pane*, Pane*> panes{};
};
// Each test below runs once for either splitter type; positions are given along the axis, and At
// and Along turn them into x or y.
TYPED_TEST_SUITE(SplitterMouse, sptest::BothSplitters);

TYPED_TEST(SplitterMouse, TheGhostBarStopsAtThePaneMinimumsAndThePanesMoveAtTheEnd) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    Pane* a = this->panes.first;
    this->Press(s);
    EXPECT_EQ(GetCapture(), s->m_hWnd);
    struct Step {
        int asked;
        int expected;
    };
    // The steps are one continuous drag, so their order matters: 70 after 10 shows that the bar
    // leaves the minimum again. With an extent of 200 and a second minimum of 30, the upper stop
    // is 170.
    const Step steps[] = {
        {60, 60},    // follows
        {20, 40},    // held at the first pane minimum
        {10, 40},    // further: nothing
        {70, 70},    // back past it: follows again
        {185, 170},  // held at extent - second pane minimum
        {195, 170},
        {120, 120},
    };
    for (const Step& step : steps) {
        this->DragAsking(s, step.asked);
        EXPECT_EQ(s->m_xySplitterPos, step.expected) << step.asked;
    }
    // The position is already 120 here, yet the pane still ends at 103: a drag changes the number
    // and the layout follows on release.
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, a)), std::make_pair(3L, 103L)) << "the panes wait for the end";
    this->Release(s);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, a)), std::make_pair(3L, 123L));

    // One command in total, so neither the seven moves nor the earlier property write sent one.
    ASSERT_EQ(this->parent->commands.size(), 1u);
    long integerId = 0;
    s->GetIntegerID(&integerId);
    const wchar_t* stringId = nullptr;
    s->UIGetID(&stringId);
    EXPECT_EQ(this->parent->commands[0].code, 0x0300);
    // The command carries the id as a WORD, so only the low 16 bits of the long are compared.
    EXPECT_EQ(this->parent->commands[0].id, static_cast<WORD>(integerId));
    EXPECT_EQ(this->parent->commands[0].stringId, stringId ? stringId : L"");
    EXPECT_EQ(this->Notified(), std::vector<long>{120});
}

TYPED_TEST(SplitterMouse, AskingMinusOneIsNoCentringAndTheFarEndIsThePlatformMinimum) {
    // Pane minimums of 0 leave the splitter's own m_cxyMin as the limit.
    TypeParam* s = this->MakeDraggable(0, 0);
    ASSERT_TRUE(s);
    this->Press(s);
    // Command 524 reads -1 as a request to centre. A drag can reach the same number, here with the
    // mouse at 3, and must end at the near limit instead.
    this->DragAsking(s, -1);
    EXPECT_EQ(s->m_xySplitterPos, s->m_cxyMin) << "treated as -2, then clamped";
    this->DragAsking(s, 500);
    // This limit also takes off the bar and its edge; the stop at 170 in the test above takes off
    // the second pane's minimum alone.
    EXPECT_EQ(s->m_xySplitterPos, 200 - s->m_cxySplitBar - s->m_cxyMin - s->m_cxyBarEdge);
    this->Release(s);
}

TYPED_TEST(SplitterMouse, EveryReleaseNotifiesAndADoubleClickCentresSilently) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    // The bar starts at 103 (frame 3 plus position 100), so 20 lies in the first pane's place and
    // starts no drag.
    this->Mouse(s, WM_LBUTTONDOWN, MK_LBUTTON, 20);  // not on the bar
    EXPECT_EQ(GetCapture(), nullptr);
    this->Release(s, 20);
    this->Release(s, 180);
    // Both releases report the unchanged 100, although no drag had begun.
    EXPECT_EQ(this->Notified(), (std::vector<long>{100, 100}));
    // The double-click is off the bar too and still centres. It lays out the panes at once but
    // adds no third notification.
    this->Mouse(s, WM_LBUTTONDBLCLK, MK_LBUTTON, 20);
    EXPECT_EQ(s->m_xySplitterPos, s->UsableExtent() / 2);
    EXPECT_EQ(this->Notified().size(), 2u);
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, this->panes.first)),
              std::make_pair(3L, 3L + s->UsableExtent() / 2));
}

TYPED_TEST(SplitterMouse, TheNonInteractiveStyleStopsTheMouseButNotTheCommands) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->SetProperty(L"SplitterExStyle", UI4(2)), S_OK);
    // A release alone normally notifies, so the empty list below shows that the style stops the
    // button-up as well as the drag.
    this->Press(s);
    EXPECT_EQ(GetCapture(), nullptr);
    this->DragAsking(s, 60);
    this->Release(s);
    this->Mouse(s, WM_LBUTTONDBLCLK, MK_LBUTTON, 20);
    EXPECT_EQ(s->m_xySplitterPos, 100);
    EXPECT_TRUE(this->Notified().empty());
    Bag bag;
    // The I2 value -1 is VARIANT_TRUE.
    bag.Set(L"Pos", I4(70)).Set(L"Update", I2(-1));
    ASSERT_EQ(this->Run(s, 524, bag), S_OK);
    EXPECT_EQ(s->m_xySplitterPos, 70);
    ASSERT_EQ(s->SetProperty(L"SplitterPos", I4(90)), S_OK);
    EXPECT_EQ(s->m_xySplitterPos, 90);
}

TYPED_TEST(SplitterMouse, OverTheBarTheCursorIsTheSizingOne) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    // A vertical bar moves left and right, hence the west-east cursor; a horizontal one takes
    // north-south.
    const HCURSOR sizing = LoadCursorW(nullptr, this->kVertical ? IDC_SIZEWE : IDC_SIZENS);
    const auto setCursorAt = [&](int along) {
        const auto [x, y] = this->At(along, 150);
        POINT pt{x, y};
        ClientToScreen(s->m_hWnd, &pt);
        // WM_SETCURSOR carries no coordinates, so the real cursor has to stand at the tested
        // place.
        SetCursorPos(pt.x, pt.y);
        testsupport::PumpPending();
        // Set after the pumping, so that a sizing cursor seen later can only come from the message
        // sent next, not from the move itself.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return SendMessageW(s->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(s->m_hWnd),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    EXPECT_EQ(setCursorAt(104), 1);
    EXPECT_EQ(GetCursor(), sizing);
    // 50 is inside the first pane's place, 3 to 103. The message goes straight to the splitter, so
    // its own position check decides.
    setCursorAt(50);
    EXPECT_NE(GetCursor(), sizing) << "over a pane's place";
    ASSERT_EQ(s->SetProperty(L"SplitterExStyle", UI4(2)), S_OK);
    setCursorAt(104);
    EXPECT_NE(GetCursor(), sizing) << "non-interactive";
}

TYPED_TEST(SplitterMouse, TheGhostBarInvertsTheBarOnTheScreenAndTwiceRestoresIt) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    // Painting must be finished before the first capture, or late painting would count as a
    // changed pixel.
    this->Repaint();
    const testsupport::Capture before = testsupport::CaptureScreen(s->m_hWnd);
    ASSERT_FALSE(before.Empty());
    ASSERT_EQ(s->Execute(505, nullptr), S_OK);
    const testsupport::Capture once = testsupport::CaptureScreen(s->m_hWnd);
    RECT bar{};
    ASSERT_TRUE(s->GetSplitterBarRect(&bar));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (once.At(x, y) == before.At(x, y)) continue;
            const POINT pt{x, y};
            // PtInRect leaves out the right and bottom edges, which agrees with the area computed
            // from the differences below.
            ++(PtInRect(&bar, pt) ? inside : outside);
        }
    }
    const int area = (bar.right - bar.left) * (bar.bottom - bar.top);
    // For instance, a bar of 4 by 294 pixels has an area of 1176, of which 588 must change.
    EXPECT_EQ(inside, area / 2) << "a halftone: every other pixel";
    EXPECT_EQ(outside, 0);
    ASSERT_EQ(s->Execute(505, nullptr), S_OK);
    const testsupport::Capture twice = testsupport::CaptureScreen(s->m_hWnd);
    // Inverting the same pixels again gives the old colours back, which is how the ghost bar is
    // removed without a repaint.
    EXPECT_EQ(twice.pixels, before.pixels);
}

TYPED_TEST(SplitterMouse, TheFrameAndTheBarShowTheBackgroundAroundThePanes) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    this->Repaint();
    const testsupport::Capture shot = testsupport::CaptureScreen(s->m_hWnd);
    ASSERT_FALSE(shot.Empty());
    // A corner pixel of the frame serves as the reference, so the test does not depend on the
    // system's colours.
    const COLORREF back = shot.At(1, 1);
    EXPECT_NE(back, RGB(255, 0, 0));
    const auto pixel = [&](int along, int across) {
        const auto [x, y] = this->At(along, across);
        return shot.At(x, y);
    };
    // Along the axis the panes cover 3 to 103 and from behind the bar to 203, so 50 and 150 are
    // well inside them; 204 further down is in the far frame.
    EXPECT_EQ(pixel(50, 150), RGB(255, 0, 0));
    EXPECT_EQ(pixel(150, 150), RGB(0, 0, 255));
    EXPECT_EQ(pixel(104, 150), back) << "the bar";
    EXPECT_EQ(pixel(50, 1), back) << "the frame";
    EXPECT_EQ(pixel(50, 298), back);
    EXPECT_EQ(pixel(204, 150), back);
}

TYPED_TEST(SplitterMouse, DragsResizesAndCreationsLeaveNoGdiObjects) {
    TypeParam* s = this->MakeDraggable();
    ASSERT_TRUE(s);
    // The first round loads what is kept for the process (cursor, classes,
    // the system's cached window DCs).
    this->Press(s);
    this->DragAsking(s, 80);
    this->Release(s);
    this->ResizeToUsable(s, 160, 300);
    this->Repaint();
    // Counting starts after the warm-up round, so objects created once and kept do not show up as
    // growth.
    testsupport::GdiObjectCounter counter;
    for (int i = 0; i < 1000; ++i) {
        this->Press(s);
        // The positions run over 60 to 139 and 70 to 129 and the sizes below over 150 to 199. The
        // periods 80, 60 and 50 differ, so the combinations keep changing.
        this->DragAsking(s, 60 + i % 80);
        this->DragAsking(s, 70 + i % 60);
        this->Release(s);
        this->ResizeToUsable(s, 150 + i % 50, 300);
    }
    this->Repaint();
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
    this->DestroyMade();
    // Reset after the first splitter is gone; otherwise objects freed with it could hide growth in
    // the creation rounds.
    counter.Reset();
    for (int i = 0; i < 100; ++i) {
        TypeParam* made = this->MakeDraggable();
        ASSERT_TRUE(made);
        this->DestroyMade();
    }
    // Lets posted messages run first, so that work still pending from the destruction is done
    // before the count.
    testsupport::PumpPending();
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
}

}  // namespace
