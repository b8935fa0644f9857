#include "menus/main_menu_item_component.h"

#include <gdiplus.h>

#include <memory>

#include "core/highlight_properties.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/ui_helpers.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMainMenuItemComponent, L"coolmainmenuitem");

void CMainMenuItemComponent::BuildPropertyMap() {
    using C = CMainMenuItemComponent;
    using I = CMenuItemComponent;
    core::PropertyMapBuilder builder(*GetStaticPropertyMap2(), kPropertyBlock);
    builder
        .Named<I>(276, L"IsMenuItem", &I::GetIsMenuItem, nullptr)
        .Named(514, L"SubMenuParam", &I::GetSubMenuParam, &I::SetSubMenuParam)
        .Named(513, L"SubMenuArrow", &I::GetSubMenuArrow, &I::SetSubMenuArrow)
        .Named<C>(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named<C>(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named<C>(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .Named(259, L"Image", &I::GetImage, &I::SetImage)
        .Named(76, L"Check", &I::GetCheck, &I::SetCheck)
        .Named(429, L"Radio", &I::GetRadio, &I::SetRadio)
        .Named(222, L"HighlightColor", &I::GetHighlightColor, &I::SetHighlightColor)
        .Named(82, L"CheckImage", &I::GetCheckImage, &I::SetCheckImage)
        .Named(431, L"RadioImage", &I::GetRadioImage, &I::SetRadioImage)
        .Named(225, L"HighlightTextColor", &I::GetHighlightTextColor, &I::SetHighlightTextColor)
        .Named(150, L"EnableHighlightTextColor", &I::GetEnableHighlightTextColor, &I::SetEnableHighlightTextColor)
        .Named(885, L"MMICHot", &C::GetMMICHot, &C::SetMMICHot)
        .Named(295, L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight)
        // The hot image and its drawing parameters (882 its frame count).
        .ById(878, &C::GetHotImage, &C::SetHotImage)
        .ImageSettings<C, &C::hotImage_>({882, 880, 879, 881, 883, 884});
    core::AddHighlightProperties<CMenuItemComponent>(builder);
    builder.FinishWindowless();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMainMenuItemComponent);

std::vector<core::ClassSkinValue> CMainMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = CMenuItemComponent::ItemSkinValues(s);
    values.emplace_back(L"HighlightColor", s.highlightColor);
    values.emplace_back(L"EnableHighlightTextColor", s.enableHighlightTextColor);
    values.emplace_back(L"Height", s.height);
    return values;
}

CMainMenuItemComponent::CMainMenuItemComponent() = default;
CMainMenuItemComponent::~CMainMenuItemComponent() = default;

// ---------------------------------------------------------------------------
// Properties

long CMainMenuItemComponent::GetHotImage(VARIANT* out) {
    return core::PropGetString(core::OrEmpty(hotImage_.GetImageFile()), out);
}

// Only a string names a file; any other value gives an empty path.
long CMainMenuItemComponent::SetHotImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    hotImage_.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Hooks

HRESULT CMainMenuItemComponent::OnSkinReset() {
    const ClassSkin& s = ClassSkinStatics();
    const HRESULT hr = ResetFromSkin(s);
    hotFill_ = static_cast<COLORREF>(s.highlightColor);
    return hr;
}

void CMainMenuItemComponent::OnMouseLeave() {
    if (!IsVisible() || !IsEnable() || (!mmicHot_ && !m_bPressed)) return;
    mmicHot_ = false;
    m_bPressed = FALSE;
    InvalidateItem();
}

// ---------------------------------------------------------------------------
// Painting

void CMainMenuItemComponent::OnDraw(WTL::CDC& dc, HRGN) {
    if (dc.IsNull()) return;
    EnsureDefaultImages(ClassSkinStatics(), false);
    const WTL::CSaveDC saved(dc);
    const RECT rc = m_rcComponent;
    if (IsHighlightOn()) {
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        DrawHighlightEffect(graphics, rc, 0);
    }
    if (mmicHot_) DrawHotBackground(dc, rc);
    itemHeight_ = rc.bottom - rc.top;
    DrawCheckMark(dc, rc);
    DrawIcon(dc, rc);
    DrawMainCaption(dc, rc);
    if (HasSubMenu()) DrawSubMenuArrow(dc, rc);
}

void CMainMenuItemComponent::DrawHotBackground(HDC dc, const RECT& rc) {
    Gdiplus::Graphics graphics(dc);
    const Gdiplus::Rect area(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (hotImage_.HasImage() && hotImage_.DrawImage(graphics, area, 0, 1.0f)) return;
    const Gdiplus::SolidBrush fill(
        Gdiplus::Color(255, GetRValue(hotFill_), GetGValue(hotFill_), GetBValue(hotFill_)));
    graphics.FillRectangle(&fill, area);
}

namespace {

// Whether the rows of the DIB section selected into the DC lie top row
// first in memory. GetObject does not tell (Wine reports a positive height
// for both orders), so one device pixel is written and looked for.
bool IsTopDown(HDC dc, const BITMAP& bm) {
    if (bm.bmHeight == 1) return true;
    auto* bits = static_cast<BYTE*>(bm.bmBits);
    DWORD* const firstRow = reinterpret_cast<DWORD*>(bits);
    DWORD* const lastRow = reinterpret_cast<DWORD*>(bits + static_cast<size_t>(bm.bmHeight - 1) * bm.bmWidthBytes);
    const WTL::CSaveDC saved(dc);
    ::SelectClipRgn(dc, nullptr);
    ::SetMapMode(dc, MM_TEXT);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::GdiFlush();
    const DWORD keptFirst = *firstRow;
    const DWORD keptLast = *lastRow;
    *firstRow = 0;
    ::SetPixelV(dc, 0, 0, RGB(1, 2, 3));
    ::GdiFlush();
    const bool topDown = (*firstRow & 0x00FFFFFF) == 0x010203;  // RGB(1, 2, 3) as the DIB stores it
    *firstRow = keptFirst;
    *lastRow = keptLast;
    return topDown;
}

// A GDI+ bitmap over the bits of the top-down 32-bpp DIB section selected
// into the DC, or null for any other surface. A bottom-up DIB (the window
// paint pass's buffer, whose alpha nothing reads) is left to drawing on the
// DC: a bitmap over its rows would take them in the wrong order.
std::unique_ptr<Gdiplus::Bitmap> DibBitsOf(HDC dc) {
    const HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION dib{};
    if (!selected || ::GetObjectW(selected, sizeof(dib), &dib) != sizeof(dib)) return nullptr;
    const BITMAP& bm = dib.dsBm;
    if (!bm.bmBits || bm.bmBitsPixel != 32 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    if (!IsTopDown(dc, bm)) return nullptr;
    ::GdiFlush();
    return std::make_unique<Gdiplus::Bitmap>(bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, PixelFormat32bppARGB,
                                             static_cast<BYTE*>(bm.bmBits));
}

}  // namespace

void CMainMenuItemComponent::DrawMainCaption(HDC dc, const RECT& rc) {
    if (m_strCaption.empty()) return;
    RECT text = rc;
    text.left += EffectiveOffset(TextLeft(), L"TextLeft");
    const LONG screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    if (screenWidth < text.right - text.left) text = RECT{text.left, text.top, screenWidth - text.left, text.top + itemHeight_};

    COLORREF colour = IsEnable() ? m_clrText : m_clrDisabledText;
    if (highlightTextEnabled_ && mmicHot_ && IsEnable()) colour = static_cast<COLORREF>(highlightTextColor_);

    LOGFONTW logFont{};
    const HFONT font = GetCurrentFont();
    if (!font || !::GetObjectW(font, sizeof(logFont), &logFont)) return;
    // GDI+ drawing on a DC leaves a 32-bpp DIB's alpha at 0, which a
    // layered window shows as nothing: over such a DIB the caption is drawn
    // into its bits, where it keeps its alpha (254 inside the strokes, the
    // antialiased coverage of that at their edges).
    std::unique_ptr<Gdiplus::Bitmap> bits = DibBitsOf(dc);
    POINT origin{0, 0};
    if (bits) ::LPtoDP(dc, &origin, 1);
    std::unique_ptr<Gdiplus::Graphics> onBits = bits ? std::make_unique<Gdiplus::Graphics>(bits.get()) : nullptr;
    Gdiplus::Graphics onDc(dc);
    Gdiplus::Graphics& graphics = onBits ? *onBits : onDc;
    if (onBits) {
        graphics.TranslateTransform(static_cast<Gdiplus::REAL>(origin.x), static_cast<Gdiplus::REAL>(origin.y));
    }
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const Gdiplus::Font gdiFont(dc, &logFont);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsLineLimit);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    const Gdiplus::SolidBrush brush(
        Gdiplus::Color(kCaptionAlpha, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(text.left), static_cast<Gdiplus::REAL>(text.top),
                                static_cast<Gdiplus::REAL>(text.right - text.left),
                                static_cast<Gdiplus::REAL>(text.bottom - text.top));
    graphics.DrawString(m_strCaption.c_str(), static_cast<INT>(m_strCaption.size()), &gdiFont, layout, &format,
                        &brush);
}
