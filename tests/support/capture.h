// Renders a window into a 32-bit top-down DIB and reads its pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major, top row first

    bool Empty() const { return pixels.empty(); }
    // The pixel at (x, y) as a COLORREF (0x00BBGGRR); CLR_INVALID outside.
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle have exactly this colour.
    int Count(COLORREF colour, const RECT& area) const;
    int Count(COLORREF colour) const { return Count(colour, RECT{0, 0, width, height}); }
    // Writes the capture as a PNG (for looking at a failing test).
    bool SavePng(const std::wstring& path) const;
};

// Asks the window to draw its client area into the DIB with WM_PRINTCLIENT
// (`flags` as the message takes them). The DIB starts filled with `fill`.
Capture CapturePrintClient(HWND hwnd, UINT flags = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN,
                           COLORREF fill = RGB(0xFE, 0x00, 0xFE));

// Renders the whole window through PrintWindow.
Capture CapturePrintWindow(HWND hwnd, COLORREF fill = RGB(0xFE, 0x00, 0xFE));

// Copies what the window's client area shows on the screen (after pending
// WM_PAINT messages have been handled): the real paint path.
Capture CaptureScreen(HWND hwnd);

}  // namespace testsupport
