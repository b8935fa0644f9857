// UILoadImage: an image file as a GDI bitmap the caller owns.
#include "image_internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/image.h"

// With fromFile unset, path names a bitmap resource of the process's executable; otherwise it is a
// theme path served from the decoded-image cache. The caller frees the result with DeleteObject.
HBITMAP UILoadImage(const wchar_t* path, BOOL fromFile, BOOL /*naturalSize: images load at their own size*/) {
    if (!path || !*path) return nullptr;
    return platform::GuardCallback<HBITMAP>("UILoadImage", nullptr, [&]() -> HBITMAP {
        if (!fromFile)
            return static_cast<HBITMAP>(
                LoadImageW(GetModuleHandleW(nullptr), path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        std::shared_ptr<const vuruzo::DecodedImage> decoded =
            vuruzo::GetDecodedImage(vuruzo::ResolveThemePath(path), false);
        if (FAILED(decoded->error) || !decoded->master) return nullptr;
        HBITMAP bitmap = nullptr;
        // Transparent pixels are blended onto the system window colour, since the background
        // passed to GetHBITMAP is opaque.
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        const Gdiplus::Color background(255, GetRValue(window), GetGValue(window), GetBValue(window));
        if (decoded->master->GetHBITMAP(background, &bitmap) != Gdiplus::Ok) return nullptr;
        return bitmap;
    });
}
