#include "support/capture.h"

#include <gdiplus.h>

#include <functional>

namespace testsupport {
namespace {

// Runs `draw` on a memory DC holding a fresh 32-bit DIB of the window's size.
Capture Render(int width, int height, COLORREF fill, const std::function<void(HDC)>& draw) {
    Capture cap;
    if (width <= 0 || height <= 0) return cap;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!mem || !dib) {
        if (dib) DeleteObject(dib);
        if (mem) DeleteDC(mem);
        return cap;
    }
    HGDIOBJ old = SelectObject(mem, dib);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all = {0, 0, width, height};
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    draw(mem);
    GdiFlush();
    cap.width = width;
    cap.height = height;
    const auto* p = static_cast<const uint32_t*>(bits);
    cap.pixels.assign(p, p + size_t(width) * size_t(height));
    for (auto& px : cap.pixels) px &= 0x00FFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    return cap;
}

CLSID PngEncoder() {
    CLSID clsid = {};
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<char> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    if (size && Gdiplus::GetImageEncoders(count, size, codecs) == Gdiplus::Ok)
        for (UINT i = 0; i < count; ++i)
            if (wcscmp(codecs[i].MimeType, L"image/png") == 0) clsid = codecs[i].Clsid;
    return clsid;
}

}  // namespace

COLORREF Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const uint32_t px = pixels[size_t(y) * size_t(width) + size_t(x)];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

int Capture::Count(COLORREF colour, const RECT& area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour) ++n;
    return n;
}

bool Capture::SavePng(const std::wstring& path) const {
    if (Empty()) return false;
    Gdiplus::Bitmap bmp(width, height, width * 4, PixelFormat32bppRGB,
                        reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.data())));
    const CLSID png = PngEncoder();
    return bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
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
    return Render(rc.right - rc.left, rc.bottom - rc.top, fill, [&](HDC dc) { PrintWindow(hwnd, dc, 0); });
}

Capture CaptureScreen(HWND hwnd) {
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
