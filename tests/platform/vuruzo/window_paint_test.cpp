// The window components' paint pass: background, client and windowless
// children, serving WM_PAINT (double-buffered) and WM_PRINTCLIENT; the erase
// handling with and without the erase record; transparent backgrounds taken
// from the parent; and no GDI object left behind.
#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/test_window.h"
#include "window_test_components.h"

namespace {

using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::PumpPending;
using vuzw::Bag;
using vuzw::Panel;
using vuzw::Put;
using vuzw::Static;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// It differs from the three paint colours, so a pixel that still holds it was touched by no
// drawing at all.
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);  // what CapturePrintClient starts with

// Tests create components under a wrapper around the host window, set their colours and switches,
// trigger painting, then compare pixels and draw counts. The class registration is a data member,
// so it is in place before SetUp runs and outlives the components a test makes.
class VuruzoWindowPaint : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new vuzw::HostWrapper(host());
    }
    // The wrapper is released and pending messages are pumped while the base fixture is still up,
    // because the host window belongs to that fixture.
    void TearDown() override {
        parent->Release();
        PumpPending();
        WindowTest::TearDown();
    }

    // Creates a component from a temporary property bag and hands its reference to the caller.
    // Without `under` the wrapper is the parent, and a zero style leaves the Style property out of
    // the bag. The result is cast without a check, so T has to match the class registered as
    // `cls`. Null means that creation failed.
    template <class T = Panel>
    T* Make(const wchar_t* cls, RECT rc, IUIComponent* under = nullptr, long style = 0) {
        IXParam* bag = Bag(under ? under : parent, rc);
        if (style) Put(bag, L"Style", style);
        T* c = vuzw::Create<T>(cls, bag);
        bag->Release();
        return c;
    }
    // The caller's reference keeps the object alive through DestroyComponent, so Release has to
    // come second.
    static void Drop(CWindowComponentBase* c) {
        c->DestroyComponent();
        c->Release();
    }

    vuzw::Registered registered;
    vuzw::HostWrapper* parent = nullptr;
};

TEST_F(VuruzoWindowPaint, PrintClientRunsThePassIntoTheGivenDC) {
    Panel* c = Make(L"TestPanel", {0, 0, 60, 40});
    ASSERT_TRUE(c);
    c->m_clrBk = kRed;
    c->clientColour = kBlue;
    Capture shot = CapturePrintClient(c->GetWindowHandle(), PRF_CLIENT);
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.At(2, 2), kRed) << "background";
    EXPECT_EQ(shot.At(30, 20), kBlue) << "client";
    // The client block is inset by 10 on each side, so a 60 by 40 window leaves 40 by 20, or 800
    // pixels.
    EXPECT_EQ(shot.Count(kBlue), 40 * 20);

    // Without its own background the pass draws only the client.
    c->m_bNoBackground = TRUE;
    // Earlier passes have already raised the counter, so the test compares it with its value here
    // instead of with zero.
    const int backgrounds = c->backgroundDraws;
    shot = CapturePrintClient(c->GetWindowHandle(), PRF_CLIENT);
    EXPECT_EQ(shot.At(2, 2), kFill);
    EXPECT_EQ(shot.At(30, 20), kBlue);
    EXPECT_EQ(c->backgroundDraws, backgrounds);

    // A component that keeps WM_PRINTCLIENT from the base is painted all the same.
    c->m_bNoBackground = FALSE;
    // The recording DispatchEvent now answers S_OK with handled set to FALSE and does not call the
    // base, so the colours below have to come from the path taken for an unhandled message.
    c->keepPaint = true;
    shot = CapturePrintClient(c->GetWindowHandle(), PRF_CLIENT);
    EXPECT_EQ(shot.At(2, 2), kRed);
    EXPECT_EQ(shot.At(30, 20), kBlue);
    Drop(c);
}

TEST_F(VuruzoWindowPaint, WmPaintIsDoubleBufferedAndValidates) {
    Panel* c = Make(L"TestPanel", {0, 0, 80, 50});
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    c->m_clrBk = kGreen;
    c->clientColour = kBlue;
    c->Invalidate(FALSE);  // erases all the same
    RECT update{};
    // There has to be an update region first: UpdateWindow sends no WM_PAINT when the region is
    // empty, and the draw count below would then prove nothing.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    const int draws = c->clientDraws;
    UpdateWindow(hwnd);
    EXPECT_EQ(c->clientDraws, draws + 1) << "one pass, no second drawing from the erase";
    // The region is empty once painting has validated it. A region left invalid would make the
    // system produce WM_PAINT again and again.
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    const Capture shot = testsupport::CaptureScreen(hwnd);
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.At(3, 3), kGreen);
    EXPECT_EQ(shot.At(40, 25), kBlue);
    Drop(c);
}

TEST_F(VuruzoWindowPaint, AControlPaintsItselfIntoThePassDC) {
    // A black-rectangle static control: its own WM_PAINT with the pass's DC
    // reaches the control instead of starting a second pass.
    Static* c = Make<Static>(L"TestStatic", {0, 0, 40, 30}, nullptr, WS_CHILD | WS_VISIBLE | SS_BLACKRECT);
    ASSERT_TRUE(c);
    c->m_clrBk = kGreen;
    // Creation may already have drawn, so the counter restarts here and covers just the capture.
    // The client colour stays CLR_INVALID, which leaves the control's own rectangle as the sole
    // client drawing.
    c->backgroundDraws = 0;
    const Capture shot = CapturePrintClient(c->GetWindowHandle(), PRF_CLIENT);
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.At(20, 15), GetSysColor(COLOR_3DDKSHADOW)) << "the control's dark rectangle";
    // The background was drawn, as the next check shows, so finding no green means that the
    // control came after it and covered the full 40 by 30 area.
    EXPECT_EQ(shot.Count(kGreen), 0) << "the control painted over the background";
    EXPECT_EQ(c->backgroundDraws, 1) << "one pass";
    Drop(c);
}

TEST_F(VuruzoWindowPaint, EraseHandlingWithAndWithoutTheEraseRecord) {
    Panel* c = Make(L"TestPanel", {0, 0, 40, 30});
    ASSERT_TRUE(c);
    HWND hwnd = c->GetWindowHandle();
    c->m_clrBk = kRed;
    c->clientColour = kBlue;
    // The DC travels in wParam and the optional record in lParam; a zero lParam is the plain
    // system form of the message.
    const auto erase = [&](LPARAM record, HDC dc) {
        return SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), record);
    };
    // Sends one erase request to a memory bitmap prefilled with kFill and returns its pixels. The
    // request has to answer 1 in each case, even when the flags suppress all drawing.
    const auto render = [&](DWORD flags, bool withRecord) {
        Capture cap;
        cap.width = 40;
        cap.height = 30;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 40;
        // A negative height makes the bitmap top-down, so the first row in memory is the top row
        // and the pixels can be copied in one block.
        bi.bmiHeader.biHeight = -30;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, dib);
        RECT all{0, 0, 40, 30};
        HBRUSH fill = CreateSolidBrush(kFill);
        FillRect(dc, &all, fill);
        DeleteObject(fill);
        UIEraseRecord record{dc, all, flags};
        EXPECT_EQ(erase(withRecord ? reinterpret_cast<LPARAM>(&record) : 0, dc), 1);
        // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly.
        GdiFlush();
        const auto* px = static_cast<const uint32_t*>(bits);
        cap.pixels.assign(px, px + 40 * 30);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return cap;
    };
    // The erase of a component's own BeginPaint paints everything.
    Capture shot = render(0, false);
    EXPECT_EQ(shot.At(2, 2), kRed);
    EXPECT_EQ(shot.At(20, 15), kBlue);
    // A child's request: the background, never the client.
    shot = render(UI_ERASE_NO_CHILDREN, true);
    EXPECT_EQ(shot.At(2, 2), kRed);
    // This is the point that was blue in the previous case, so red here shows that the client
    // drawing was left out.
    EXPECT_EQ(shot.At(20, 15), kRed);
    // "No background": nothing.
    shot = render(UI_ERASE_NO_BACKGROUND | UI_ERASE_NO_CHILDREN, true);
    EXPECT_EQ(shot.Count(kFill), 40 * 30);
    Drop(c);
}

TEST_F(VuruzoWindowPaint, ATransparentChildShowsItsParentsBackgroundAtItsPlace) {
    // The parent: red on the left of x = 50, green from there on.
    Panel* back = Make(L"TestPanel", {0, 0, 100, 60});
    ASSERT_TRUE(back);
    // The split is at a fixed x of 50 in the parent's coordinates, whatever rectangle is passed
    // in.
    back->paintBackground = [](HDC dc, RECT* rc) {
        RECT left = *rc, right = *rc;
        left.right = right.left = 50;
        WTL::CBrush red, green;
        red.CreateSolidBrush(kRed);
        green.CreateSolidBrush(kGreen);
        FillRect(dc, &left, red);
        FillRect(dc, &right, green);
    };
    back->clientColour = kBlue;  // never part of a child's background
    Panel* child = Make(L"TestPanel", {40, 20, 70, 40}, back);
    ASSERT_TRUE(child);
    child->m_bTransparent = TRUE;
    // The child starts at parent x 40, so its x 9 is parent 49 and still red, while its x 10 is
    // parent 50 and green. With an unshifted origin the child's 30 columns would all be red, as
    // they end before 50. The child has no client colour of its own, so nothing hides the
    // background.
    const Capture shot = CapturePrintClient(child->GetWindowHandle(), PRF_CLIENT);
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.At(0, 0), kRed);
    EXPECT_EQ(shot.At(9, 19), kRed) << "parent x 49";
    EXPECT_EQ(shot.At(10, 0), kGreen) << "parent x 50";
    EXPECT_EQ(shot.At(29, 19), kGreen);
    EXPECT_EQ(shot.Count(kBlue), 0);
    child->Release();
    Drop(back);
}

TEST_F(VuruzoWindowPaint, PaintingAndTeardownLeaveNoGdiObject) {
    // One round first: window classes, fonts and the system's DC cache.
    const auto round = [&](int i) {
        // Each round builds a parent with a transparent child, paints both to the screen and into
        // captures, and destroys them. The round number switches m_bColorize, so the 20 measured
        // rounds cover both settings ten times.
        Panel* c = Make(L"TestPanel", {0, 0, 50, 40});
        ASSERT_TRUE(c);
        c->m_bColorize = i % 2;
        c->clientColour = kBlue;
        Panel* child = Make(L"TestPanel", {5, 5, 25, 25}, c);
        ASSERT_TRUE(child);
        child->m_bTransparent = TRUE;
        c->GetCurrentFont();
        // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the child, so
        // the screen painting falls inside the round.
        RedrawWindow(c->GetWindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CapturePrintClient(c->GetWindowHandle(), PRF_CLIENT);
        CapturePrintClient(child->GetWindowHandle(), PRF_CLIENT);
        child->Release();
        Drop(c);
        PumpPending();
    };
    round(0);
    // A failed ASSERT inside the lambda leaves just the lambda, so the test has to look for it and
    // stop by itself.
    if (HasFatalFailure()) return;

    // The counter starts after the warm-up round, so objects created once and kept are part of the
    // baseline. An object leaked in each round would show as a difference of 20.
    testsupport::GdiObjectCounter gdi;
    for (int i = 1; i <= 20; ++i) {
        round(i);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
