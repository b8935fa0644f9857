// The test helpers themselves: a real window painted under Xvfb, message
// sequences, pixel capture and the GDI-object counter.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "support/test_window.h"

using namespace testsupport;

namespace {

constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr UINT kPing = WM_USER + 1;

// Counts finished WM_PAINTs only. WM_PRINTCLIENT leaves it alone, so a test can tell that the
// screen was really painted.
int g_paints = 0;

// Paints white with a red 10,10-50,30 block, from WM_PAINT and WM_PRINTCLIENT.
// A click notifies the parent and posts itself kPing.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Shared by both messages, so the screen and the print path must give the same pixels.
    auto paint = [](HDC dc, const RECT& client) {
        HBRUSH white = CreateSolidBrush(kWhite), red = CreateSolidBrush(kRed);
        FillRect(dc, &client, white);
        // Right and bottom are exclusive: the block covers x 10..49 and y 10..29, 40 x 20 pixels.
        RECT block = {10, 10, 50, 30};
        FillRect(dc, &block, red);
        DeleteObject(white);
        DeleteObject(red);
    };
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        paint(dc, rc);
        EndPaint(hwnd, &ps);
        // Counted after EndPaint, so whoever waits for the count finds the drawing complete.
        ++g_paints;
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        paint(reinterpret_cast<HDC>(wp), rc);
        return 0;
    }
    // Claims the background is erased. Nothing is lost, as the painting fills the whole client
    // area with white first.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // Sent, so the parent has handled WM_COMMAND before the ping is even queued. The 7 is the
        // child id CreateProbe gives the window.
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        PostMessageW(hwnd, kPing, 1, 2);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND CreateProbe(HWND parent, int x, int y, int w, int h) {
    // A static initialiser runs once, so the class is registered at the first probe. Registering
    // the same name again in this process would fail.
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ProbeProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SupportTestProbe";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    // For a child window the menu argument is its control id, here the 7 that the click reports.
    return CreateWindowExW(0, L"SupportTestProbe", L"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
}

class SupportTest : public WindowTest {};

TEST_F(SupportTest, WindowIsPaintedAndItsPixelsCaptured) {
    g_paints = 0;
    HWND probe = CreateProbe(host(), 0, 0, 120, 80);
    ASSERT_TRUE(probe);
    InvalidateRect(probe, nullptr, TRUE);
    ASSERT_TRUE(PumpUntil([] { return g_paints > 0; })) << "no WM_PAINT under the display";

    // What the screen shows came from WM_PAINT ...
    Capture screen = CaptureScreen(probe);
    ASSERT_EQ(screen.width, 120);
    EXPECT_EQ(screen.At(20, 20), kRed);
    EXPECT_EQ(screen.At(60, 20), kWhite);
    // 40 * 20 = 800 red pixels: a block off by one row or column would fail here even if the two
    // sampled points were right.
    EXPECT_EQ(screen.Count(kRed), 40 * 20);

    // ... and WM_PRINTCLIENT renders the same headless.
    Capture printed = CapturePrintClient(probe);
    ASSERT_EQ(printed.height, 80);
    EXPECT_EQ(printed.pixels, screen.pixels);
    DestroyWindow(probe);
}

TEST_F(SupportTest, CaptureIsWrittenAsAPngThatReadsBackPixelForPixel) {
    HWND probe = CreateProbe(host(), 0, 0, 64, 40);
    ASSERT_TRUE(probe);
    const Capture printed = CapturePrintClient(probe);
    // The capture has its own pixels, so the window can go before they are saved and compared.
    DestroyWindow(probe);
    ASSERT_FALSE(printed.Empty());

    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps test executables that run at the same time from writing the same file.
    const std::wstring path =
        std::wstring(folder) + L"support_png_" + std::to_wstring(GetCurrentProcessId()) + L".png";
    ASSERT_TRUE(printed.SavePng(path));
    {
        // GDI+ keeps the file open as long as the Bitmap lives. The inner block ends it before
        // DeleteFileW, which would otherwise fail.
        Gdiplus::Bitmap back(path.c_str());
        ASSERT_EQ(back.GetLastStatus(), Gdiplus::Ok);
        ASSERT_EQ(int(back.GetWidth()), 64);
        ASSERT_EQ(int(back.GetHeight()), 40);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                Gdiplus::Color c;
                back.GetPixel(x, y, &c);
                // The colour is rebuilt with RGB() because GDI+ and COLORREF order their channels
                // differently. Alpha must be 255: the picture is saved opaque.
                if (RGB(c.GetR(), c.GetG(), c.GetB()) != printed.At(x, y) || c.GetA() != 255) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    DeleteFileW(path.c_str());

    // An empty capture writes nothing.
    EXPECT_FALSE(Capture{}.SavePng(path));
    // The file from the first half was deleted above, so finding none proves that the failed save
    // created nothing.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SupportTest, RecordsSentPostedAndParentMessagesInOrder) {
    HWND probe = CreateProbe(host(), 0, 0, 50, 50);
    // Paints now, before the recorder watches, so that the first WM_PAINT does not land in the
    // recorded sequence.
    UpdateWindow(probe);
    MessageRecorder rec;
    rec.Watch(probe);
    rec.Watch(host());
    SendMessageW(probe, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The ping is only queued by the click. Without pumping it would never be delivered or
    // recorded.
    PumpPending();
    // WM_PARENTNOTIFY is optional because the system sends it for real input, and this click is
    // sent by hand. The ping comes last although it was posted inside the click's handling.
    EXPECT_TRUE(rec.Matches({
        {WM_LBUTTONDOWN, kSent | kWParam, MK_LBUTTON},
        {WM_COMMAND, kSent | kParent | kWParam, MAKEWPARAM(7, BN_CLICKED)},
        {WM_PARENTNOTIFY, kSent | kParent | kOptional},
        {kPing, kPosted | kWParam | kLParam, 1, 2},
    }, "click"));
    DestroyWindow(probe);
}

TEST_F(SupportTest, MismatchPrintsExpectedAndActualSequences) {
    HWND probe = CreateProbe(host(), 0, 0, 50, 50);
    UpdateWindow(probe);
    MessageRecorder rec;
    rec.Watch(probe);
    rec.Watch(host());
    SendMessageW(probe, WM_LBUTTONDOWN, 0, 0);
    PumpPending();
    // Wrong on purpose: the ping is posted, not sent, and comes last.
    ::testing::AssertionResult r = rec.Matches({
        {kPing, kSent},
        {WM_LBUTTONDOWN, kSent},
    }, "deliberate mismatch");
    // Matches answers an AssertionResult instead of failing by itself, so a mismatch can be
    // examined here without failing the test.
    ASSERT_FALSE(r);
    const std::string text = r.message();
    std::printf("%s", text.c_str());  // what a failing sequence test shows
    EXPECT_NE(text.find("deliberate mismatch"), std::string::npos);
    EXPECT_NE(text.find("expected"), std::string::npos);
    EXPECT_NE(text.find("WM_LBUTTONDOWN"), std::string::npos);
    EXPECT_NE(text.find("WM_COMMAND"), std::string::npos);
    // kPing is WM_USER + 1, and the report names it relative to WM_USER as it has no name of its
    // own.
    EXPECT_NE(text.find("WM_USER+1"), std::string::npos);
    EXPECT_NE(text.find("posted"), std::string::npos);
    DestroyWindow(probe);
}

TEST(GdiObjectCounterTest, SeesCreatedAndDeletedBrushes) {
    GdiObjectCounter gdi;
    HBRUSH brushes[100];
    for (int i = 0; i < 100; ++i) brushes[i] = CreateSolidBrush(RGB(i, 0, 0));
    // The counter measures from its construction, so it must be made before the first brush.
    EXPECT_EQ(gdi.Delta(), 100) << gdi.Report();
    for (HBRUSH b : brushes) DeleteObject(b);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

bool g_timerFired = false;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { g_timerFired = true; }

TEST(PumpTest, PumpUntilSeesTimersAndGivesUpAtTheTimeout) {
    g_timerFired = false;
    // With no window the id passed in is ignored and a new one returned, which KillTimer needs.
    // OnTimer runs only when the pump dispatches WM_TIMER.
    UINT_PTR id = SetTimer(nullptr, 0, 20, &OnTimer);
    EXPECT_TRUE(PumpUntil([] { return g_timerFired; }, 2000));
    KillTimer(nullptr, id);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(PumpUntil([] { return false; }, 100));
    // PumpUntil starts its own clock after this one and waits for 100 ms, so 90 leaves some slack.
    EXPECT_GE(GetTickCount() - start, 90u);
}

}  // namespace
