// Drawing into a 32-bit top-down DIB section and reading its pixels back:
// the memory pictures of layered windows, and how the gallery and the tests
// capture what a component draws.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A 32-bit top-down DIB section selected into a memory DC, both released
// (and the DC's bitmap put back) with the object. Valid() is false when
// the size is not positive or GDI gives no DC or section.
class DibSection {
public:
    DibSection(int width, int height);
    ~DibSection();
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    HDC Dc() const { return dc_; }
    // The pixels, 0xAARRGGBB, top row first, Width() per row; null when not
    // valid. GDI drawing still pending is not in them until GdiFlush.
    uint32_t* Bits() const { return bits_; }

    // Sets every pixel to `colour` (alpha 0).
    void Fill(COLORREF colour);
    // One pixel after pending GDI drawing (CLR_INVALID outside the DIB).
    COLORREF At(int x, int y) const;
    // The alpha byte of one pixel after pending GDI drawing (0 outside).
    BYTE AlphaAt(int x, int y) const;
    // The pixels after pending GDI drawing: 0x00RRGGBB (alpha dropped),
    // row-major, top row first; empty when not valid.
    std::vector<uint32_t> Pixels() const;

private:
    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Runs `draw` on a fresh width x height DIB filled with `fill` and answers
// its pixels as DibSection::Pixels does (empty when no DIB could be made,
// and then `draw` is not run).
std::vector<uint32_t> CaptureDib(int width, int height, COLORREF fill, const std::function<void(HDC)>& draw);

}  // namespace platform
