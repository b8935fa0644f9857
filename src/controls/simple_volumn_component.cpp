/*
 * Shows a level by drawing two halves of one bitmap: the left half stretched over the whole
 * component, then part of the right half over it from the left edge. CmdSetPos stores the position
 * and asks for a repaint, and OnDraw turns it into pixels through FilledWidth. The range has to be
 * set before a position, which is checked against the bounds in force when it arrives.
 */
#include "controls/simple_volumn_component.h"

#include <gdiplus.h>

#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "vuruzo/image.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleVolumnComponent, L"SimpleVolumn");

void CSimpleVolumnComponent::BuildPropertyMap() {
    using C = CSimpleVolumnComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(37, L"BackgroundImage", &C::GetBackgroundImage, &C::SetBackgroundImage)
        .Named(320, L"LowRange", &C::GetLowRange, &C::SetLowRange)
        .Named(219, L"HighRange", &C::GetHighRange, &C::SetHighRange)
        .FinishWindowless();
}

core::CommandTable<CSimpleVolumnComponent> CSimpleVolumnComponent::Commands() {
    using C = CSimpleVolumnComponent;
    static const core::CommandEntry<C> entries[] = {
        {kCmdSetPos, &C::CmdSetPos, STG_E_INVALIDPARAMETER},
        {kCmdSetRange, &C::CmdSetRange, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

long CSimpleVolumnComponent::GetBackgroundImage(VARIANT* out) {
    const CResImageObject* image = image_.Raw();
    return core::PropGetString(image ? image->GetImageFile() : L"", out);
}

long CSimpleVolumnComponent::SetBackgroundImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    image_.SetImage(core::OrEmpty(path), false, true);
    return S_OK;
}

HRESULT CSimpleVolumnComponent::CmdSetPos(const IXParamPtr& bag) {
    const long pos = XParamGetPos(bag);
    // A position outside the bounds is dropped, not clamped, and still answers S_OK: with 0 to
    // 100, a 120 changes nothing. An unchanged position saves the repaint.
    if (pos < lower_ || pos > upper_ || pos == pos_) return S_OK;
    pos_ = pos;
    Invalidate(TRUE);
    return S_OK;
}

HRESULT CSimpleVolumnComponent::CmdSetRange(const IXParamPtr& bag) {
    // The stored position is not adjusted to the new bounds; FilledWidth limits it when drawing.
    lower_ = XParamGetLower(bag);
    upper_ = XParamGetUpper(bag);
    return S_OK;
}

int CSimpleVolumnComponent::FilledWidth(long lower, long upper, long pos, int w) noexcept {
    // Equal bounds would divide by zero below.
    if (upper == lower || w <= 0) return 0;
    const double share = (static_cast<double>(pos) - lower) / (static_cast<double>(upper) - lower);
    // A position outside bounds changed after it was set stays on the bar.
    if (share <= 0.0) return 0;
    if (share >= 1.0) return w;
    // Rounds down: position 25 in 0 to 100 on a width of 90 gives 22.
    return static_cast<int>(share * w);
}

void CSimpleVolumnComponent::OnDraw(WTL::CDC& dc, HRGN) {
    Gdiplus::Bitmap* bitmap = image_.Raw() ? image_->GetImage() : nullptr;
    if (dc.IsNull() || !bitmap) return;
    // A bitmap 200 wide splits at column 100.
    const int half = static_cast<int>(bitmap->GetWidth() / 2);
    const int height = static_cast<int>(bitmap->GetHeight());
    const RECT& rc = m_rcComponent;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    Gdiplus::Graphics graphics(static_cast<HDC>(dc));
    core::UsePixelCopies(graphics);
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTile, Gdiplus::Color(0xFF000000), TRUE);
    graphics.DrawImage(bitmap, Gdiplus::Rect(rc.left, rc.top, w, h), 0, 0, half, height, Gdiplus::UnitPixel,
                       &attributes);
    // The filled part takes as many source columns as it covers on screen, so it is stretched in
    // height only.
    const int filled = FilledWidth(lower_, upper_, pos_, w);
    if (filled > 0)
        graphics.DrawImage(bitmap, Gdiplus::Rect(rc.left, rc.top, filled, h), half, 0, filled, height,
                           Gdiplus::UnitPixel, &attributes);
}
