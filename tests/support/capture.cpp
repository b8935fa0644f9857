/*
 * Each capture function measures a window and gives Render a callback that draws it. At, Count and
 * SavePng then read the stored pixels, not the window. If no pixels come back, the size stays 0 x
 * 0, so At finds every point outside.
 */
#include "support/capture.h"

#include <gdiplus.h>

#include <functional>

#include "platform/dib_capture.h"
#include "platform/png_encoder.h"

namespace testsupport {
namespace {

// Runs `draw` on a memory DC holding a fresh 32-bit DIB of the window's size.
Capture Render(int width, int height, COLORREF fill, const std::function<void(HDC)>& draw) {
    Capture cap;
    cap.pixels = platform::CaptureDib(width, height, fill, draw);
    if (!cap.pixels.empty()) {
        cap.width = width;
        cap.height = height;
    }
    return cap;
}

}  // namespace

COLORREF Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const uint32_t px = pixels[size_t(y) * size_t(width) + size_t(x)];
    // Red and blue trade places: pixel 0x00112233 becomes COLORREF 0x00332211.
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

int Capture::Count(COLORREF colour, const RECT& area) const {
    int n = 0;
    // Right and bottom are exclusive; points outside the capture read as CLR_INVALID, so an
    // ordinary colour never matches there.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour) ++n;
    return n;
}

bool Capture::SavePng(const std::wstring& path) const {
    if (Empty()) return false;
    // The bitmap borrows the pixels, which must outlive it; the RGB format ignores their unused
    // top byte.
    Gdiplus::Bitmap bmp(width, height, width * 4, PixelFormat32bppRGB,
                        reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.data())));
    return platform::SavePng(bmp, path);
}

Capture CapturePrintClient(HWND hwnd, UINT flags, COLORREF fill) {
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    return Render(rc.right, rc.bottom, fill, [&](HDC dc) {
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    });
}

Capture CapturePrintWindow(HWND hwnd, COLORREF fill) {
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    // Screen coordinates need subtracting: left 100, right 300 gives width 200.
    return Render(rc.right - rc.left, rc.bottom - rc.top, fill, [&](HDC dc) { PrintWindow(hwnd, dc, 0); });
}

Capture CaptureScreen(HWND hwnd) {
    // Paints synchronously, so the copy below doesn't pick up stale content.
    UpdateWindow(hwnd);
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    return Render(rc.right, rc.bottom, RGB(0, 0, 0), [&](HDC dc) {
        HDC src = GetDC(hwnd);
        BitBlt(dc, 0, 0, rc.right, rc.bottom, src, 0, 0, SRCCOPY);
        ReleaseDC(hwnd, src);
    });
}

}  // namespace testsupport
