// Shared by the framework's image sources: GDI+ start-up, the decoded-image
// cache and the drawing primitives (not exported).
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

namespace vuruzo {

// Starts GDI+ unless it runs already (by the framework or the host); false
// when it cannot be started.
bool EnsureGdiplus() noexcept;

// One image file, read and decoded once.
struct DecodedImage {
    HRESULT error = S_OK;                       // why there is no image
    std::vector<BYTE> bytes;                    // the file (kept for animated images)
    std::unique_ptr<Gdiplus::Bitmap> master;    // frame 0 as 32-bit ARGB, independent of the file
    UINT frames = 0;                            // frames of the first frame dimension
};

// The cache entry of an absolute path, read and decoded on first use (and
// again when refresh is set). Failures are kept too, so a missing file is
// not searched for on every paint; FAILED(entry->error) then.
std::shared_ptr<const DecodedImage> GetDecodedImage(const std::wstring& absolutePath, bool refresh);
// Drops one path's entry.
void ForgetDecodedImage(const std::wstring& absolutePath);
// A bitmap of the caller's own: a pixel copy of the master for a still
// image, a decode of the file's bytes for an animated one (so its frames can
// be selected independently). colorize applies the colorize tint: to a still
// image's pixels, to an animated GIF's colour tables (every frame).
std::unique_ptr<Gdiplus::Bitmap> MakeOwnBitmap(const DecodedImage& image, bool colorize);
// Applies the colorize tint to the global and every local colour table of a
// GIF file in place. False (the bytes then partly tinted) when the bytes are
// not a GIF or its blocks run past the end.
bool TintGifColourTables(std::vector<BYTE>& bytes);
// A 32-bit ARGB pixel copy of a bitmap's current frame (null on failure).
std::unique_ptr<Gdiplus::Bitmap> CopyPixels(Gdiplus::Bitmap& source);
// Number of frames in the first frame dimension (1 when there is none).
UINT CountFrames(Gdiplus::Image& image);

// Draws src of the image into dst, stretched or tiled (whole tiles from the
// top-left, the last ones cut). Empty rectangles draw nothing.
void DrawPart(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dst, const Gdiplus::Rect& src,
              Gdiplus::ImageAttributes* attributes, bool tile);
// The same, tiling along the chosen axes and stretching along the others.
void DrawPartAlong(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dst, const Gdiplus::Rect& src,
                   Gdiplus::ImageAttributes* attributes, bool tileX, bool tileY);

}  // namespace vuruzo
