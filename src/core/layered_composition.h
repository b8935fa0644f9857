// The client area of a per-pixel-alpha layered window composed in memory:
// the picture, drawn once (background and children in their normal state),
// and the composition, the picture with what changes drawn over it, which
// UpdateLayeredWindow puts on the screen. Both are 32-bpp DIB sections in
// memory DCs of their own, freed with the object.
//
//   core::CLayeredComposition layered;
//   if (layered.Prepare(width, height)) {
//       { auto bits = layered.PictureBitmap(); Gdiplus::Graphics g(bits.get()); ...background... }
//       ...children into layered.PictureDC()...
//       layered.Restore(size);                      // the picture into the composition
//       ...the hot part into layered.CompositionDC()...
//       layered.Push(hwnd, size, blend);
//   }
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "platform/dib_capture.h"

namespace core {

class CLayeredComposition {
public:
    CLayeredComposition() = default;
    CLayeredComposition(const CLayeredComposition&) = delete;
    CLayeredComposition& operator=(const CLayeredComposition&) = delete;

    // Both pictures made anew at this size, every pixel 0 (transparent).
    // False, and nothing kept, when the size is empty or GDI gives none.
    bool Prepare(int width, int height);
    // Frees both pictures and their DCs.
    void Reset() noexcept;
    bool Ready() const noexcept { return picture_ && composition_; }
    int Width() const noexcept { return picture_ ? picture_->Width() : 0; }
    int Height() const noexcept { return picture_ ? picture_->Height() : 0; }
    HDC PictureDC() const noexcept { return picture_ ? picture_->Dc() : nullptr; }
    HDC CompositionDC() const noexcept { return composition_ ? composition_->Dc() : nullptr; }

    // A GDI+ bitmap over the picture's pixels (premultiplied alpha): what
    // GDI+ draws through it keeps its alpha, which drawing on the DC would
    // leave at 0. Null when not ready. Pending GDI drawing is flushed first.
    std::unique_ptr<Gdiplus::Bitmap> PictureBitmap() const;
    // The same over the composition's pixels.
    std::unique_ptr<Gdiplus::Bitmap> CompositionBitmap() const;
    // Copies `size` of the picture, from the top-left corner, over the
    // composition.
    void Restore(SIZE size) const;
    // UpdateLayeredWindow of `size` of the composition at the window's
    // top-left corner, with a screen DC of the window; its answer, FALSE
    // when not ready.
    BOOL Push(HWND window, SIZE size, const BLENDFUNCTION& blend) const;
    // Copies the composition into `dc` at 0, 0: how a layered window
    // answers WM_PRINTCLIENT, since the screen cannot be read back.
    void CopyTo(HDC dc) const;

private:
    std::unique_ptr<platform::DibSection> picture_;
    std::unique_ptr<platform::DibSection> composition_;
};

}  // namespace core
