// Drawing primitives: parts of images stretched or tiled, the component's
// image layouts, and a source rectangle at its own size.
#include <algorithm>

#include "image_internal.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/skin.h"

namespace vuruzo {
namespace {

// More tiles than this along one side are drawn stretched instead: a 1-px
// tile over a wide rectangle looks the same and costs one call.
constexpr int kMaxTiles = 256;

// A tiled axis steps by the source side and a stretched axis by the full destination length, so
// the loop of a stretched axis runs once. Both source sides must be positive, which DrawPart and
// DrawPartAlong check before calling. A 10 px wide destination with a 4 px tile gets columns at
// offsets 0, 4 and 8 that are 4, 4 and 2 px wide.
void DrawTiled(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dst, const Gdiplus::Rect& src,
               Gdiplus::ImageAttributes* attributes, bool tileX, bool tileY) {
    // The sum rounds the tile count up: (10 + 4 - 1) / 4 is 3. Each axis is judged alone, so a 1
    // px wide source over 300 px stretches across while it may still tile downwards.
    if (tileX && (dst.Width + src.Width - 1) / src.Width > kMaxTiles) tileX = false;
    if (tileY && (dst.Height + src.Height - 1) / src.Height > kMaxTiles) tileY = false;
    const int stepX = tileX ? src.Width : dst.Width;
    const int stepY = tileY ? src.Height : dst.Height;
    for (int y = dst.Y; y < dst.Y + dst.Height; y += stepY) {
        const int h = std::min(stepY, dst.Y + dst.Height - y);
        // The source is cut by the same amount as the last tile, which keeps that tile unscaled. A
        // stretched axis takes the whole source side instead.
        const int sh = tileY ? h : src.Height;
        for (int x = dst.X; x < dst.X + dst.Width; x += stepX) {
            const int w = std::min(stepX, dst.X + dst.Width - x);
            const int sw = tileX ? w : src.Width;
            g.DrawImage(image, Gdiplus::Rect(x, y, w, h), src.X, src.Y, sw, sh, Gdiplus::UnitPixel, attributes);
        }
    }
}

}  // namespace

void DrawPart(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dst, const Gdiplus::Rect& src,
              Gdiplus::ImageAttributes* attributes, bool tile) {
    if (!image || dst.Width <= 0 || dst.Height <= 0 || src.Width <= 0 || src.Height <= 0) return;
    if (!tile) {
        g.DrawImage(image, dst, src.X, src.Y, src.Width, src.Height, Gdiplus::UnitPixel, attributes);
        return;
    }
    DrawTiled(g, image, dst, src, attributes, true, true);
}

// Tiling along one axis only (edges of a nine-cell image).
void DrawPartAlong(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dst, const Gdiplus::Rect& src,
                   Gdiplus::ImageAttributes* attributes, bool tileX, bool tileY) {
    if (!image || dst.Width <= 0 || dst.Height <= 0 || src.Width <= 0 || src.Height <= 0) return;
    DrawTiled(g, image, dst, src, attributes, tileX, tileY);
}

}  // namespace vuruzo

// The mode picks the destination: 0 is own size at the top-left, 1 tiles the box, 2 centres, 3
// stretches to the box, 4 fits with the proportions kept, and 5 centres an image that fits and
// shrinks a larger one. An empty box returns S_FALSE before the graphics state is touched.
HRESULT CUIComponent::DrawGdiplusImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int mode,
                                       const Gdiplus::Rect& box, Gdiplus::Region* clip) {
    if (!image) return E_POINTER;
    if (mode < 0 || mode > 5) return E_INVALIDARG;
    return platform::GuardEntry("CUIComponent::DrawGdiplusImage", [&]() -> HRESULT {
        if (box.Width <= 0 || box.Height <= 0) return S_FALSE;
        const int iw = static_cast<int>(image->GetWidth()), ih = static_cast<int>(image->GetHeight());
        if (iw <= 0 || ih <= 0) return E_FAIL;
        // Both clips are intersected with the caller's own, so they can narrow the drawing area
        // but not widen it, and Restore puts the old one back. Modes 0 and 2 need the box clip
        // because an image larger than the box reaches past it.
        const Gdiplus::GraphicsState state = graphics.Save();
        graphics.SetClip(box, Gdiplus::CombineModeIntersect);
        if (clip) graphics.SetClip(clip, Gdiplus::CombineModeIntersect);
        Gdiplus::ImageAttributes attributes;
        // Interpolation at the image border then reads mirrored pixels instead of transparent
        // ones, which would fade the edges. It matters for scaling, so the unscaled modes pass no
        // attributes.
        attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        const Gdiplus::Rect whole(0, 0, iw, ih);
        auto centred = [&](int w, int h) {
            // The offset turns negative for an image larger than the box: 300 px in a 100 px box
            // starts 100 px to the left, and the clip leaves its middle part.
            return Gdiplus::Rect(box.X + (box.Width - w) / 2, box.Y + (box.Height - h) / 2, w, h);
        };
        auto fitted = [&] {
            // The smaller ratio makes both sides fit. A 200x50 image in a 100x100 box gets scale
            // 0.5 and becomes 100x25. The minimum of 1 keeps a very thin image from rounding to
            // nothing.
            const double scale = std::min(static_cast<double>(box.Width) / iw, static_cast<double>(box.Height) / ih);
            return centred(std::max(1, static_cast<int>(iw * scale + 0.5)), std::max(1, static_cast<int>(ih * scale + 0.5)));
        };
        switch (mode) {
        case 0: vuruzo::DrawPart(graphics, image, Gdiplus::Rect(box.X, box.Y, iw, ih), whole, nullptr, false); break;
        case 1: vuruzo::DrawPart(graphics, image, box, whole, nullptr, true); break;
        case 2: vuruzo::DrawPart(graphics, image, centred(iw, ih), whole, nullptr, false); break;
        case 3: vuruzo::DrawPart(graphics, image, box, whole, &attributes, false); break;
        case 4: vuruzo::DrawPart(graphics, image, fitted(), whole, &attributes, false); break;
        default:
            if (iw <= box.Width && ih <= box.Height)
                vuruzo::DrawPart(graphics, image, centred(iw, ih), whole, nullptr, false);
            else
                vuruzo::DrawPart(graphics, image, fitted(), whole, &attributes, false);
            break;
        }
        graphics.Restore(state);
        return S_OK;
    });
}

// A bitmap already in the holder wins, and the class value called name is looked up when there is
// none. The returned pointer still belongs to the holder's image object, so the caller must not
// delete it, and it dies when that object drops its bitmap.
Gdiplus::Image* CUIComponent::GetImagePtr(CResImageHolder& holder, const wchar_t* name) {
    return platform::GuardCallback<Gdiplus::Image*>("CUIComponent::GetImagePtr", nullptr, [&]() -> Gdiplus::Image* {
        if (!holder.p) return nullptr;
        if (Gdiplus::Bitmap* bitmap = holder.p->GetImage()) return bitmap;
        if (!name) return nullptr;
        VARIANT v;
        std::wstring path;
        const bool found = SUCCEEDED(vuruzo::ReadComponentClassValue(this, name, &v)) &&
                           vuruzo::VariantToString(v, &path) && !path.empty();
        // The text is in path by now, so the variant can be cleared on both outcomes before the
        // early return.
        VariantClear(&v);
        if (!found) return nullptr;
        holder.p->SetImage(path.c_str(), false, false);
        holder.assigned = TRUE;
        return holder.p->GetImage();
    });
}

// Only the position of dst is used; its width and height do not scale the result.
Gdiplus::Status _UI_Utils::Graphics::DrawImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image,
                                               const Gdiplus::Rect& dst, const Gdiplus::Rect& src, Gdiplus::Unit unit) {
    if (!image) return Gdiplus::InvalidParameter;
    return platform::GuardCallback<Gdiplus::Status>("_UI_Utils::Graphics::DrawImage", Gdiplus::GenericError, [&] {
        return graphics.DrawImage(image, dst.X, dst.Y, src.X, src.Y, src.Width, src.Height, unit);
    });
}
