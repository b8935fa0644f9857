/*
 * Keeps two surfaces of equal size and moves pixels between them: Prepare makes both, Restore
 * copies the picture over the composition, and Push or CopyTo hands the composition on. Restoring
 * before each redraw wipes what was drawn on top the last time without drawing the background
 * again. Until Prepare has succeeded, the other operations do nothing or answer null or FALSE.
 */
#include "core/layered_composition.h"

namespace core {

bool CLayeredComposition::Prepare(int width, int height) {
    Reset();
    // Both surfaces stay in locals until both are valid, so a failure halfway leaves the object
    // empty and Ready() false.
    auto picture = std::make_unique<platform::DibSection>(width, height);
    auto composition = std::make_unique<platform::DibSection>(width, height);
    if (!picture->Valid() || !composition->Valid()) return false;
    picture->Fill(0);
    composition->Fill(0);
    picture_ = std::move(picture);
    composition_ = std::move(composition);
    return true;
}

void CLayeredComposition::Reset() noexcept {
    composition_.reset();
    picture_.reset();
}

namespace {

std::unique_ptr<Gdiplus::Bitmap> BitmapOver(const platform::DibSection& dib) {
    ::GdiFlush();
    const int stride = dib.Width() * 4;
    // The bitmap borrows the section's pixels instead of copying them, so it must be destroyed
    // before Reset or another Prepare frees them.
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(dib.Width(), dib.Height(), stride, PixelFormat32bppPARGB,
                                                    reinterpret_cast<BYTE*>(dib.Bits()));
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return bitmap;
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> CLayeredComposition::PictureBitmap() const {
    return Ready() ? BitmapOver(*picture_) : nullptr;
}

std::unique_ptr<Gdiplus::Bitmap> CLayeredComposition::CompositionBitmap() const {
    return Ready() ? BitmapOver(*composition_) : nullptr;
}

void CLayeredComposition::Restore(SIZE size) const {
    if (!Ready()) return;
    ::BitBlt(composition_->Dc(), 0, 0, size.cx, size.cy, picture_->Dc(), 0, 0, SRCCOPY);
}

BOOL CLayeredComposition::Push(HWND window, SIZE size, const BLENDFUNCTION& blend) const {
    if (!Ready() || !window) return FALSE;
    RECT place{};
    if (!::GetWindowRect(window, &place)) return FALSE;
    HDC screen = ::GetDC(window);
    if (!screen) return FALSE;
    // Passing the window's present corner keeps it in place; the size passed along becomes the
    // window's new size.
    POINT at{place.left, place.top};
    POINT source{0, 0};
    BLENDFUNCTION how = blend;
    const BOOL pushed =
        ::UpdateLayeredWindow(window, screen, &at, &size, composition_->Dc(), &source, 0, &how, ULW_ALPHA);
    ::ReleaseDC(window, screen);
    return pushed;
}

void CLayeredComposition::CopyTo(HDC dc) const {
    if (!Ready() || !dc) return;
    ::BitBlt(dc, 0, 0, composition_->Width(), composition_->Height(), composition_->Dc(), 0, 0, SRCCOPY);
}

}  // namespace core
