/*
 * Draws into a 32-bit bitmap in memory and reads the result back as plain pixel values. CaptureDib
 * builds a section, fills it, lets the caller draw through its device context and returns a copy
 * of the pixels. GDI batches drawing calls, so GdiFlush runs before the bits are read or written
 * directly.
 */
#include "platform/dib_capture.h"

#include <algorithm>

namespace platform {

DibSection::DibSection(int width, int height) {
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows run top down, so pixel (x, y) is at y * width + x.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    dc_ = CreateCompatibleDC(screen);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!dc_ || !bitmap_ || !bits) return;
    previous_ = SelectObject(dc_, bitmap_);
    if (!previous_ || previous_ == HGDI_ERROR) {
        previous_ = nullptr;
        return;
    }
    width_ = width;
    height_ = height;
    bits_ = static_cast<uint32_t*>(bits);
}

DibSection::~DibSection() {
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    if (previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

void DibSection::Fill(COLORREF colour) {
    if (!Valid()) return;
    GdiFlush();
    // COLORREF holds red in the low byte, the bitmap blue: RGB(255, 128, 0) becomes 0x00FF8000,
    // with alpha 0.
    const uint32_t px = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    std::fill(bits_, bits_ + size_t(width_) * size_t(height_), px);
}

COLORREF DibSection::At(int x, int y) const {
    if (!Valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    GdiFlush();
    const uint32_t p = bits_[size_t(y) * size_t(width_) + size_t(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

BYTE DibSection::AlphaAt(int x, int y) const {
    if (!Valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    GdiFlush();
    return static_cast<BYTE>(bits_[size_t(y) * size_t(width_) + size_t(x)] >> 24);
}

std::vector<uint32_t> DibSection::Pixels() const {
    std::vector<uint32_t> pixels;
    if (!Valid()) return pixels;
    GdiFlush();
    pixels.assign(bits_, bits_ + size_t(width_) * size_t(height_));
    // With the top byte cleared, equal colours compare equal whatever drawing left there.
    for (uint32_t& px : pixels) px &= 0x00FFFFFF;
    return pixels;
}

std::vector<uint32_t> CaptureDib(int width, int height, COLORREF fill, const std::function<void(HDC)>& draw) {
    DibSection dib(width, height);
    if (!dib.Valid()) return {};
    dib.Fill(fill);
    draw(dib.Dc());
    return dib.Pixels();
}

}  // namespace platform
