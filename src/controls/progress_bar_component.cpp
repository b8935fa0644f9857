/*
 * Keeps range and position in the system control and reads them back for each paint, so the
 * component holds no second copy that could drift. UIDrawClient paints the background, then the
 * bar, then the text; the bar and the percentage both take their share from Fraction. The commands
 * and the two range properties act on the control's window, while images, colours and texts are
 * state of the component that painting reads. Range, Position and Fraction answer zero before the
 * window exists, but setting a bound needs the window, so those properties are held back until
 * then.
 */
#include "controls/progress_bar_component.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>

#include "atl/atlgdi.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "vuruzo/image.h"
#include "vuruzo/skin.h"

IMPLEMENT_UI_COMPONENT_CLASS(CProgressBarComponent, L"ProgressBarComponent");

void CProgressBarComponent::BuildPropertyMap() {
    using C = CProgressBarComponent;
    // The two bounds, marked with the extra true, are the same two names that IsDelayedProperty
    // and IsHeldAtCreation pick out, so a change to one list belongs in all three. The four image
    // properties share one getter and one setter template, told apart by the member pointer.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(591, L"Vertical", &C::GetVertical, &C::SetVertical)
        .Named(490, L"Smooth", &C::GetSmooth, &C::SetSmooth)
        .Named(320, L"LowRange", &C::GetLowRange, &C::SetLowRange, true)
        .Named(219, L"HighRange", &C::GetHighRange, &C::SetHighRange, true)
        .Named(506, L"StopColor", &C::GetStopColor, &C::SetStopColor)
        .Named(499, L"StartColor", &C::GetStartColor, &C::SetStartColor)
        .Named(44, L"BarImage", &C::GetImagePath<&C::barImage_>, &C::SetImagePath<&C::barImage_>)
        .Named(309, L"LeftImage", &C::GetImagePath<&C::leftImage_>, &C::SetImagePath<&C::leftImage_>)
        .Named(450, L"RightImage", &C::GetImagePath<&C::rightImage_>, &C::SetImagePath<&C::rightImage_>)
        .Named(37, L"BackgroundImage", &C::GetImagePath<&C::backgroundImage_>,
               &C::SetImagePath<&C::backgroundImage_>)
        .Named(474, L"ShowMode", &C::GetShowMode, &C::SetShowMode)
        .Named(104, L"Converse", &C::GetConverse, &C::SetConverse)
        .Named(349, L"Min", &C::GetIgnored, &C::SetIgnored)
        .Named(334, L"Max", &C::GetIgnored, &C::SetIgnored)
        .Named(422, L"Pos", &C::GetIgnored, &C::SetIgnored)
        .Named(475, L"ShowPercent", &C::GetShowPercent, &C::SetShowPercent)
        .Named(610, L"CustomerText", &C::GetCustomerText, &C::SetCustomerText)
        .FinishWindow();
}

core::CommandTable<CProgressBarComponent> CProgressBarComponent::Commands() {
    using C = CProgressBarComponent;
    // Static, so the array outlives the call and a table that refers to it stays valid.
    static const core::CommandEntry<C> entries[] = {
        {kCmdGetPos, &C::CmdGetPos, STG_E_INVALIDPARAMETER},     {kCmdGetRange, &C::CmdGetRange, STG_E_INVALIDPARAMETER},
        {kCmdDeltaPos, &C::CmdDeltaPos, STG_E_INVALIDPARAMETER}, {kCmdSetPos, &C::CmdSetPos, STG_E_INVALIDPARAMETER},
        {kCmdSetRange, &C::CmdSetRange, STG_E_INVALIDPARAMETER}, {kCmdStepIt, &C::CmdStepIt, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

// DrawTextW centres vertically only for single-line text, so DT_VCENTER needs DT_SINGLELINE beside
// it.
CProgressBarComponent::CProgressBarComponent() { m_uTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE; }

// ---------------------------------------------------------------------------
// Properties

long CProgressBarComponent::SetLowRange(VARIANT value) {
    // Converted into a local first, so a value that does not convert leaves the control's range as
    // it was.
    long low = 0;
    const long hr = core::PropSetI4(low, value);
    if (FAILED(hr)) return hr;
    // The control takes both bounds together, so the upper one is read back and passed on
    // unchanged.
    SetRange(static_cast<int>(low), Range().iHigh);
    return S_OK;
}

long CProgressBarComponent::SetHighRange(VARIANT value) {
    long high = 0;
    const long hr = core::PropSetI4(high, value);
    if (FAILED(hr)) return hr;
    // Mirror of SetLowRange: the current lower bound is read back and kept.
    SetRange(Range().iLow, static_cast<int>(high));
    return S_OK;
}

template <CResImageObjectPtr CProgressBarComponent::*Image>
long CProgressBarComponent::GetImagePath(VARIANT* out) {
    // An image that was never set has no object behind it and reads as an empty path.
    const CResImageObject* image = (this->*Image).Raw();
    return core::PropGetString(image ? image->GetImageFile() : L"", out);
}

template <CResImageObjectPtr CProgressBarComponent::*Image>
long CProgressBarComponent::SetImagePath(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    (this->*Image).SetImage(core::OrEmpty(path), false, false);
    return S_OK;
}

long CProgressBarComponent::SetCustomerText(VARIANT value) {
    // A value that is no string is ignored yet reported as success, and the old text stays. A null
    // BSTR is a string and empties the text.
    if (V_VT(&value) != VT_BSTR) return S_OK;
    customText_ = core::OrEmpty(V_BSTR(&value));
    return S_OK;
}

BOOL CProgressBarComponent::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    // The bounds are stored by the control itself, so there is nowhere to put them until its
    // window exists. A null name is not delayed.
    return name && (std::wcscmp(name, L"LowRange") == 0 || std::wcscmp(name, L"HighRange") == 0);
}

bool CProgressBarComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    return name && (_wcsicmp(name, L"lowrange") == 0 || _wcsicmp(name, L"highrange") == 0);
}

// ---------------------------------------------------------------------------
// The control

PBRANGE CProgressBarComponent::Range() const {
    // Without a window the range stays 0 to 0, which Fraction and DrawBar treat as empty.
    PBRANGE range{0, 0};
    if (m_hWnd) GetRange(&range);
    return range;
}

int CProgressBarComponent::Position() const { return m_hWnd ? GetPos() : 0; }

double CProgressBarComponent::Fraction() const {
    const PBRANGE range = Range();
    // Equal bounds would divide by zero below. Otherwise a range of 50 to 250 at position 100
    // gives 50 / 200 = 0.25. The upper bound is widened to double before the subtraction, so the
    // span cannot overflow an int.
    if (range.iHigh == range.iLow) return 0.0;
    return static_cast<double>(Position() - range.iLow) / (static_cast<double>(range.iHigh) - range.iLow);
}

bool CProgressBarComponent::IsVerticalWindow() const {
    // Asks the live window for its style, so painting follows what the control has now.
    return m_hWnd && (::GetWindowLongW(m_hWnd, GWL_STYLE) & PBS_VERTICAL) != 0;
}

// ---------------------------------------------------------------------------
// Commands. The previous positions come back in full (a position above
// 32767 stays positive).

HRESULT CProgressBarComponent::CmdGetPos(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, GetPos());
    return S_OK;
}

HRESULT CProgressBarComponent::CmdGetRange(const IXParamPtr& bag) {
    const PBRANGE range = Range();
    XParamSetLower(bag, range.iLow);
    XParamSetUpper(bag, range.iHigh);
    return S_OK;
}

HRESULT CProgressBarComponent::CmdDeltaPos(const IXParamPtr& bag) {
    // The control returns the position it had before the move: from 30 with "Pos" 5 it goes to 35
    // and "Result" is 30.
    XParamSetResultAsLong(bag, OffsetPos(static_cast<int>(XParamGetPos(bag))));
    return S_OK;
}

HRESULT CProgressBarComponent::CmdSetPos(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, SetPos(static_cast<int>(XParamGetPos(bag))));
    // Bar and percentage both depend on the position and are painted by the component, so the
    // whole client area is redrawn.
    Invalidate(TRUE);
    return S_OK;
}

HRESULT CProgressBarComponent::CmdSetRange(const IXParamPtr& bag) {
    SetRange(static_cast<int>(XParamGetLower(bag)), static_cast<int>(XParamGetUpper(bag)));
    return S_OK;
}

HRESULT CProgressBarComponent::CmdStepIt(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, StepIt());
    return S_OK;
}

// ---------------------------------------------------------------------------
// Painting

namespace {

// GDI+ wants a corner and a size where RECT holds two corners: left 10, top 20, right 110, bottom
// 50 becomes 10, 20 with width 100 and height 30.
Gdiplus::RectF ToRectF(const RECT& rc) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                          static_cast<Gdiplus::REAL>(rc.right - rc.left), static_cast<Gdiplus::REAL>(rc.bottom - rc.top));
}

// Draws the whole image stretched over the destination. Drawn with pixel
// copies (nearest neighbour), its edges do not fade into what lies outside
// the image, which is what a tiling wrap mode gives a filtered stretch.
void DrawStretched(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* image, const Gdiplus::RectF& dest) {
    // Also catches the negative width DrawImageBar passes when the caps leave no room for the
    // middle.
    if (!image || dest.Width <= 0 || dest.Height <= 0) return;
    graphics.DrawImage(image, dest);
}

// COLORREF keeps red in its lowest byte and a GDI+ colour keeps blue there, so the channels are
// passed one by one; copying the number would swap them. Alpha 255 makes the colour solid.
Gdiplus::Color Opaque(COLORREF colour) {
    return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

std::wstring CProgressBarComponent::BarText() {
    if (showPercent_) {
        wchar_t text[32] = {};
        // The cast drops the decimals: position 2 in a range of 0 to 3 reads "66%". The percentage
        // wins over the custom text, which shows only when showPercent_ is off.
        std::swprintf(text, 32, L"%d%%", static_cast<int>(Fraction() * 100.0));
        return text;
    }
    return customText_;
}

void CProgressBarComponent::DrawBackground(HDC dc, const RECT& client) {
    if (Gdiplus::Bitmap* image = backgroundImage_.Raw() ? backgroundImage_->GetImage() : nullptr) {
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        DrawStretched(graphics, image, ToRectF(client));
        return;
    }
    // Without an image, an opaque text call with no characters fills the rectangle in the DC's
    // background colour, so no brush has to be made and freed. The previous colour is put back
    // afterwards.
    const COLORREF previous = ::SetBkColor(dc, m_clrBk);
    if (previous == CLR_INVALID) return;
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

void CProgressBarComponent::DrawBar(HDC dc, const RECT& client) {
    const PBRANGE range = Range();
    // An empty range has no extent: nothing is filled.
    if (range.iHigh == range.iLow) return;
    // The gradient works out its own extent from the whole client area, so it leaves before the
    // bar rectangle is cut.
    if (showMode_ == kGradient) return DrawGradient(dc, client);
    const bool vertical = IsVerticalWindow();
    // A client rectangle starts at 0, 0, so right and bottom serve as width and height. At width
    // 200 and fraction 0.25 the extent is 50: the bar covers 0 to 50, or 50 to 200 with converse_
    // set.
    const int extent = static_cast<int>(Fraction() * (vertical ? client.bottom : client.right));
    RECT bar = client;
    if (vertical)
        (converse_ ? bar.top : bar.bottom) = extent;
    else
        (converse_ ? bar.left : bar.right) = extent;
    if (showMode_ == kSolid) {
        // At fraction 0, or at 1 with converse_ set, the rectangle is empty and there is nothing
        // to fill.
        if (bar.right <= bar.left || bar.bottom <= bar.top) return;
        Gdiplus::Graphics graphics(dc);
        const Gdiplus::SolidBrush brush(Opaque(m_clrBk));
        graphics.FillRectangle(&brush, ToRectF(bar));
        return;
    }
    if (bar.right != bar.left) DrawImageBar(dc, bar);
}

void CProgressBarComponent::DrawImageBar(HDC dc, const RECT& bar) {
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    const auto bitmapOf = [](const CResImageObjectPtr& image) { return image.Raw() ? image->GetImage() : nullptr; };
    Gdiplus::Bitmap* left = bitmapOf(leftImage_);
    Gdiplus::Bitmap* right = bitmapOf(rightImage_);
    const auto widthOf = [](Gdiplus::Bitmap* b) { return b ? static_cast<Gdiplus::REAL>(b->GetWidth()) : 0.0f; };
    const Gdiplus::REAL leftWidth = widthOf(left);
    const Gdiplus::REAL rightWidth = widthOf(right);
    const Gdiplus::RectF box = ToRectF(bar);
    // Caps keep their bitmap width and are stretched only in height; a missing cap counts as width
    // 0. In a bar 100 wide with caps of 10 and 15, the middle starts at 10 and is 75 wide. In a
    // bar 20 wide the middle would be -5 and is skipped, and the right cap, drawn second, covers
    // part of the left.
    if (left) graphics.DrawImage(left, Gdiplus::RectF(box.X, box.Y, leftWidth, box.Height));
    if (right) graphics.DrawImage(right, Gdiplus::RectF(box.GetRight() - rightWidth, box.Y, rightWidth, box.Height));
    if (box.Width > 0)
        DrawStretched(graphics, bitmapOf(barImage_),
                      Gdiplus::RectF(box.X + leftWidth, box.Y, box.Width - leftWidth - rightWidth, box.Height));
}

void CProgressBarComponent::DrawGradient(HDC dc, const RECT& client) {
    const COLORREF start = startColor_;
    const COLORREF stop = stopColor_;
    // One stripe per level of the strongest channel of the stop colour. From black to RGB(200,
    // 100, 0) that makes 200 stripes, with red rising by 1 and green by 0.5 each time, so stripe
    // 100 is RGB(100, 50, 0).
    const int stripes = std::max({GetRValue(stop), GetGValue(stop), GetBValue(stop)});
    // A black stop colour gives no stripes, and the divisions below would be by zero.
    if (stripes == 0) return;
    const double dR = (static_cast<double>(GetRValue(stop)) - GetRValue(start)) / stripes;
    const double dG = (static_cast<double>(GetGValue(stop)) - GetGValue(start)) / stripes;
    const double dB = (static_cast<double>(GetBValue(stop)) - GetBValue(start)) / stripes;
    const double fraction = Fraction();
    const bool vertical = IsVerticalWindow();
    const Gdiplus::RectF box = ToRectF(client);
    // Stripe size is a real number, so the stripes span the box even when its size is no multiple
    // of their count: 300 pixels over 200 stripes gives 1.5 each.
    const Gdiplus::REAL step = (vertical ? box.Height : box.Width) / static_cast<Gdiplus::REAL>(stripes);
    Gdiplus::Graphics graphics(dc);
    // Stripe positions and colours come from the full length, so progress uncovers more stripes
    // without shifting those already shown. With 200 stripes and fraction 0.25, stripes 0 to 50
    // are drawn.
    for (int i = 0; i < stripes && static_cast<double>(i) / stripes <= fraction; ++i) {
        const Gdiplus::SolidBrush brush(Gdiplus::Color(255, static_cast<BYTE>(GetRValue(start) + i * dR),
                                                       static_cast<BYTE>(GetGValue(start) + i * dG),
                                                       static_cast<BYTE>(GetBValue(start) + i * dB)));
        const Gdiplus::REAL at = static_cast<Gdiplus::REAL>(i) * step;
        graphics.FillRectangle(&brush, vertical ? Gdiplus::RectF(box.X, box.Y + at, box.Width, step)
                                                : Gdiplus::RectF(box.X + at, box.Y, step, box.Height));
    }
}

void CProgressBarComponent::DrawText(HDC dc, const RECT& client) {
    const std::wstring text = BarText();
    if (text.empty()) return;
    UINT format = m_uTextFormat;
    // DrawTextW honours vertical centring and bottom alignment only for a single line, so the flag
    // is added when the chosen format lacks it.
    if (format & (DT_VCENTER | DT_BOTTOM)) format |= DT_SINGLELINE;
    // Restores the caller's font, text colour and background mode when the method returns.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    // DrawTextW takes a rectangle it may write to, so it gets a copy.
    RECT box = client;
    ::DrawTextW(dc, text.c_str(), -1, &box, format);
}

HRESULT CProgressBarComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !m_hWnd) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Each layer is painted over the one before, so this order keeps the text readable on top of
    // the bar.
    DrawBackground(dc, client);
    DrawBar(dc, client);
    DrawText(dc, client);
    return S_OK;
}

HRESULT CProgressBarComponent::OnResetSkin() {
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    const CUISkinHelper skin(static_cast<IUIProperty*>(this), ClassName());
    for (CResImageObjectPtr* image : {&barImage_, &backgroundImage_, &leftImage_, &rightImage_}) {
        // Images never set have no object, and those with an empty path have nothing to reload.
        // The base class's result is returned whatever the reloads do.
        if (!image->Raw()) continue;
        image->Raw()->SetSkinID(0);
        // The path resolves in the theme now applied.
        if (*image->Raw()->GetImageFile()) image->Raw()->Reload(false);
    }
    return hr;
}
