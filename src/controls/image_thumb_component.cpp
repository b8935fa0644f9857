/*
 * Shows a picture with an optional description and slides from an old picture to a new one. Both
 * pictures are drawn side by side on an off-screen surface twice the component's width; a slide
 * copies a moving window of that surface to the host, and ordinary painting copies the half
 * holding the new picture. While a slide runs ordinary painting is refused, so the timer steps
 * alone draw. Hover and close-button rectangles are kept relative to the component, come from
 * rendering and painting, and are used by the mouse handlers to choose the click code sent to the
 * host.
 */
#include "controls/image_thumb_component.h"

#include <gdiplus.h>

#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "vuruzo/colorize.h"
#include "vuruzo/font.h"

IMPLEMENT_UI_COMPONENT_CLASS(CImageThumbComponent, L"ImageThumb");

void CImageThumbComponent::BuildPropertyMap() {
    using C = CImageThumbComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(259, L"Image", &C::GetImage, &C::SetImage)
        .Named(263, L"ImageLayout", &C::GetImageLayout, &C::SetImageLayout)
        .Named(599, L"Width", &C::GetPropWidth, &C::SetPropWidth)
        .Named(215, L"Height", &C::GetPropHeight, &C::SetPropHeight)
        .Named(252, L"HyperLink", &C::GetHyperLink, &C::SetHyperLink)
        .Named(391, L"Notify", &C::GetNotify, &C::SetNotify)
        .Named(253, L"Description", &C::GetDescription, &C::SetDescription)
        .Named(254, L"ImageAlpha", &C::GetImageAlpha, &C::SetImageAlpha)
        .Named(275, L"CloseBtnImg", &C::GetCloseBtnImg, &C::SetCloseBtnImg)
        .FinishWindowless();
}

core::CommandTable<CImageThumbComponent> CImageThumbComponent::Commands() {
    using C = CImageThumbComponent;
    static const core::CommandEntry<C> entries[] = {
        {kCmdPaint, &C::CmdPaint, STG_E_INVALIDPARAMETER},
        {kCmdPaintAlways, &C::CmdPaintAlways, S_OK},
        {kCmdSlide, &C::CmdSlide, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// Properties

long CImageThumbComponent::GetImage(VARIANT* out) { return core::PropGetString(core::OrEmpty(newImage_.GetImageFile()), out); }

// A value that is not a string counts as an empty path. When no picture results the call fails,
// and a repaint is asked for only if there was a picture before. With auto-size on, a new picture
// also resizes the component, which makes the next PaintInto render the surface again.
long CImageThumbComponent::SetImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    Gdiplus::Image* before = newImage_.GetImage(-1);
    newImage_.SetImage(core::OrEmpty(path), reload_, m_bColorize != FALSE);
    Gdiplus::Image* now = newImage_.GetImage(-1);
    if (!now) {
        if (before) InvalidateRect(nullptr, TRUE);
        return E_FAIL;
    }
    if (now != before) {
        if (m_bAutoSize) {
            m_rcComponent.right = m_rcComponent.left + static_cast<LONG>(now->GetWidth());
            m_rcComponent.bottom = m_rcComponent.top + static_cast<LONG>(now->GetHeight());
        }
        InvalidateRect(nullptr, TRUE);
    }
    newImage_.StartTimer();
    return S_OK;
}

long CImageThumbComponent::SetPropWidth(VARIANT value) {
    // Under auto-size the picture dictates the size, so a width set from outside is ignored yet
    // still reported as success.
    if (m_bAutoSize) return S_OK;
    long width = GetWidth();
    const long hr = core::PropSetI4(width, value);
    if (hr >= 0) SetWidth(static_cast<int>(width));
    return hr;
}

long CImageThumbComponent::SetPropHeight(VARIANT value) {
    if (m_bAutoSize) return S_OK;
    long height = GetHeight();
    const long hr = core::PropSetI4(height, value);
    if (hr >= 0) SetHeight(static_cast<int>(height));
    return hr;
}

long CImageThumbComponent::SetCloseBtnImg(VARIANT value) {
    const long hr = core::PropSetString(closePath_, value);
    if (hr >= 0) closeImage_.SetImage(closePath_.c_str(), false, false);
    return hr;
}

// ---------------------------------------------------------------------------
// Hooks

void CImageThumbComponent::OnCreateComponent() {
    newImage_.SetHostWnd(m_hHostWnd);
    oldImage_.SetHostWnd(m_hHostWnd);
}

// The timers run on the host's window, which can outlive this component, so they are stopped
// before the surface they draw from is released.
void CImageThumbComponent::OnDestroyComponent() {
    StopSlideTimer();
    newImage_.StopTimer();
    oldImage_.StopTimer();
    surface_.reset();
    CWindowlessComponentImpl::OnDestroyComponent();
}

core::EventAnswer CImageThumbComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    const POINT pt = core::PointOf(e.lParam);
    switch (e.msg) {
    case WM_TIMER:
        // Timer messages of the host arrive here whoever started them, so the ID is compared first
        // and a foreign one is left unhandled.
        if (timerRunning_ && e.wParam == SlideTimerId()) return OnSlideTimer(), A::Handled;
        if (e.wParam != 0 && e.wParam == newImage_.GetTimerId()) {
            if (IsVisible()) InvalidateRect(nullptr, TRUE);
            return A::Handled;
        }
        return A::Unhandled;
    case WM_LBUTTONDOWN: return OnLButtonDown(pt) ? A::Handled : A::Unhandled;
    case WM_LBUTTONUP: return OnLButtonUp(pt, result) ? A::Handled : A::Unhandled;
    case WM_MOUSEMOVE: OnMouseMove(pt); return A::Unhandled;
    case WM_MOUSELEAVE: SetHover(false); return A::Default;
    default: return A::Default;
    }
}

// A press is taken only when notification is on and the point is inside the component; OnLButtonUp
// needs this flag to report a click.
bool CImageThumbComponent::OnLButtonDown(POINT pt) {
    if (!notify_ || !::PtInRect(&m_rcComponent, pt)) return false;
    m_bPressed = TRUE;
    return true;
}

bool CImageThumbComponent::OnLButtonUp(POINT pt, long& result) {
    // Every release ends the press, so a later release without one clicks nothing.
    const bool pressed = m_bPressed != FALSE;
    m_bPressed = FALSE;
    if (!notify_ || !pressed || !::PtInRect(&m_rcComponent, pt) || !m_hHostWnd) return false;
    // closeRect_ is relative to the component while the mouse point is in host coordinates, hence
    // the conversion before the test.
    const POINT at = ToComponent(pt);
    const long code = ::PtInRect(&closeRect_, at) ? kClickClose : kClickImage;
    // The host may destroy the thumbnail while it handles the click.
    const UIObjectPtr<IUIComponent> hold(SelfComponent());
    result = static_cast<long>(::SendMessageW(m_hHostWnd, WM_COMMAND, m_wID, code));
    return true;
}

void CImageThumbComponent::OnMouseMove(POINT pt) {
    const POINT at = ToComponent(pt);
    // The close button can reach beyond the picture's hover zone. Without the second test, moving
    // onto the button would end the hover and hide it.
    SetHover(::PtInRect(&hoverRect_, at) || ::PtInRect(&closeRect_, at));
}

void CImageThumbComponent::SetHover(bool hover) {
    // Mouse moves arrive in quick succession; only a real change causes a repaint.
    if (hover_ == hover) return;
    hover_ = hover;
    InvalidateRect(nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// The slide

HRESULT CImageThumbComponent::CmdSlide(const IXParamPtr& bag) {
    const _bstr_t newImage = xparam::GetStr(bag, L"bstrNewImage");
    const _bstr_t oldImage = xparam::GetStr(bag, L"bstrOldImage");
    const _bstr_t description = xparam::GetStr(bag, L"bstrDescription");
    const long leftToRight = xparam::GetLong(bag, L"bLeft2right");
    // From here until OnSlideTimer ends the slide, PaintInto returns S_FALSE and draws nothing, so
    // a paint cannot show the finished picture too early.
    sliding_ = true;
    hover_ = false;
    newImage_.SetImage(core::OrEmpty(static_cast<const wchar_t*>(newImage)), reload_, m_bColorize != FALSE);
    oldImage_.SetImage(core::OrEmpty(static_cast<const wchar_t*>(oldImage)), reload_, m_bColorize != FALSE);
    description_ = core::OrEmpty(static_cast<const wchar_t*>(description));
    leftToRight_ = leftToRight;
    // Rendering reads both images, the description and the direction, so it has to follow all four
    // assignments.
    RenderSurface();
    // Every slide starts over from its first step, on this thumbnail's own timer.
    step_ = 0;
    // Stopping also clears timerRunning_, which is then true only if the new SetTimer call
    // succeeds.
    StopSlideTimer();
    if (m_hHostWnd && ::SetTimer(m_hHostWnd, SlideTimerId(), kSlidePeriod, nullptr)) timerRunning_ = true;
    return S_OK;
}

void CImageThumbComponent::StopSlideTimer() {
    if (timerRunning_ && m_hHostWnd) ::KillTimer(m_hHostWnd, SlideTimerId());
    timerRunning_ = false;
}

void CImageThumbComponent::OnSlideTimer() {
    ++step_;
    // Steps 1 to kSlideSteps each draw a frame; the tick after the last one ends the slide.
    // Clearing sliding_ lets the requested repaint through PaintInto again.
    if (step_ > kSlideSteps) {
        step_ = 0;
        sliding_ = false;
        StopSlideTimer();
        InvalidateRect(nullptr, TRUE);
        return;
    }
    WTL::CClientDC dc(m_hHostWnd);
    DrawSlideStep(dc);
}

// Left edge of the visible window on the double-width surface. With w 200 and a quarter of the
// steps done, travelled is 150, so the source x is 150 from left to right and 50 otherwise. At the
// last step it is 0 or w, the same offset PaintInto uses, so the picture does not jump when the
// slide ends.
int CImageThumbComponent::StepSourceX() const noexcept {
    const int w = GetWidth();
    const int travelled = (kSlideSteps - step_) * w / kSlideSteps;
    return leftToRight_ ? travelled : w - travelled;
}

void CImageThumbComponent::DrawSlideStep(HDC target) {
    if (!target || !surface_ || step_ < 1) return;
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) return;
    ::BitBlt(target, m_rcComponent.left, m_rcComponent.top, w, h, surface_->dc, StepSourceX(), 0, SRCCOPY);
}

// Keeps a surface of the right size and otherwise builds a new one. It is assembled in a local and
// stored only when complete, so after a failure surface_ is null and callers need test nothing
// else.
bool CImageThumbComponent::EnsureSurface() {
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) {
        surface_.reset();
        return false;
    }
    if (surface_ && surface_->size.cx == w && surface_->size.cy == h) return true;
    surface_.reset();
    WTL::CClientDC screen(m_hHostWnd);
    auto surface = std::make_unique<Surface>();
    // The bitmap is made from the window's DC because a fresh memory DC holds a monochrome bitmap
    // and would yield a monochrome surface.
    if (!surface->dc.CreateCompatibleDC(screen) || !surface->bitmap.CreateCompatibleBitmap(screen, 2 * w, h))
        return false;
    surface->selection = std::make_unique<WTL::CSelectObject>(surface->dc, surface->bitmap);
    surface->size = SIZE{w, h};
    surface_ = std::move(surface);
    return true;
}

// Gives the zone that triggers the hover. A picture that fits keeps its size, but the zone starts
// 10 pixels higher and ends 10 pixels further left: 60 x 40 in the box (21, 12, 164, 88) gives
// (62, 20) to (112, 70). A larger one is scaled by the smaller ratio: 328 x 88 in that box is
// halved to 164 x 44.
RECT CImageThumbComponent::FitImageRect(int iw, int ih, int bx, int by, int bw, int bh) noexcept {
    if (iw <= 0 || ih <= 0) return RECT{};
    if (iw <= bw && ih <= bh) {
        const int x = (bx + bw) / 2 - iw / 2;
        const int y = (by + bh) / 2 - ih / 2 - 10;
        return RECT{x, y, x + iw - 10, y + ih + 10};
    }
    const float sx = static_cast<float>(bw) / static_cast<float>(iw);
    const float sy = static_cast<float>(bh) / static_cast<float>(ih);
    const float s = sx < sy ? sx : sy;
    const int width = static_cast<int>(static_cast<float>(iw) * s);
    const int height = static_cast<int>(static_cast<float>(ih) * s);
    const int x = (bx + bw) / 2 - static_cast<int>(static_cast<float>(iw) * s / 2);
    const int y = (by + bh) / 2 - static_cast<int>(static_cast<float>(ih) * s / 2);
    return RECT{x, y, x + width, y + height};
}

// The surface is drawn from (0, 0): the left half at x 0, the right half at x w.
void CImageThumbComponent::RenderSurface() {
    if (!EnsureSurface()) return;
    const int w = surface_->size.cx, h = surface_->size.cy;
    Gdiplus::Graphics graphics(static_cast<HDC>(surface_->dc));
    const COLORREF bk = m_bColorize ? UIColorize(m_clrBk) : m_clrBk;
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(bk), GetGValue(bk), GetBValue(bk)));
    graphics.FillRectangle(&brush, 0, 0, 2 * w, h);
    Gdiplus::Region region(Gdiplus::Rect(0, 0, 2 * w, h));
    const Gdiplus::Rect leftBox(21, 12, w - 36, h - 12);
    const Gdiplus::Rect rightBox(w + 21, 12, w - 36, h - 12);
    // The new picture lies on the side the window ends at: the left half when sliding from left to
    // right, else the right half.
    const Gdiplus::Rect& newBox = leftToRight_ ? leftBox : rightBox;
    const Gdiplus::Rect& oldBox = leftToRight_ ? rightBox : leftBox;
    if (Gdiplus::Image* old = oldImage_.GetImage(-1))
        CUIComponent::DrawGdiplusImage(graphics, old, static_cast<int>(layout_), oldBox, &region);
    // Cleared first, so that a thumbnail without a new picture has no hover zone left over from
    // the previous one.
    hoverRect_ = RECT{};
    if (Gdiplus::Image* picture = newImage_.GetImage(-1)) {
        CUIComponent::DrawGdiplusImage(graphics, picture, static_cast<int>(layout_), newBox, &region);
        // The hover zone is that of the resting (left) half.
        hoverRect_ = FitImageRect(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()),
                                  leftBox.X, leftBox.Y, leftBox.Width, leftBox.Height);
        DrawDescription(graphics);
    }
}

void CImageThumbComponent::DrawDescription(Gdiplus::Graphics& graphics) {
    if (description_.empty()) return;
    const int w = surface_->size.cx, h = surface_->size.cy;
    Gdiplus::SolidBrush band(Gdiplus::Color(0x64, 0, 0, 0));
    // The translucent band spans both halves and so stays in place during the slide, while the
    // text is drawn only in the new picture's half.
    graphics.FillRectangle(&band, 0, h - 20, 2 * w, 20);
    // GDI+ may still hold queued drawing; it must reach the surface before GDI writes the text
    // over it.
    graphics.Flush(Gdiplus::FlushIntentionSync);
    RECT text = leftToRight_ ? RECT{0, h - 20, w, h} : RECT{w, h - 20, 2 * w, h};
    CResFontHelper font;
    const wchar_t* face = GetDefaultFontName();
    font.SetFont(face, -12, 400, 0, FALSE, FALSE, FALSE);
    if (face && GetSongtiFontName() && wcscmp(face, GetSongtiFontName()) == 0) text.top += 3;
    m_uTextFormat |= DT_CENTER | DT_VCENTER;
    HDC dc = graphics.GetHDC();
    {
        // The inner block restores the DC before ReleaseHDC, and so deselects the font before its
        // helper is destroyed.
        WTL::CSaveDC saved(dc);
        ::SelectObject(dc, font.GetFont());
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, description_.c_str(), static_cast<int>(description_.size()), &text, m_uTextFormat);
    }
    graphics.ReleaseHDC(dc);
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CImageThumbComponent::CmdPaint(const IXParamPtr& bag) { return PaintInto(XParamGetHdc(bag)); }

// Discards PaintInto's result: the caller gets S_OK even when a slide or hidden state meant
// nothing was drawn.
HRESULT CImageThumbComponent::CmdPaintAlways(const IXParamPtr& bag) {
    if (bag) PaintInto(XParamGetHdc(bag));
    return S_OK;
}

HRESULT CImageThumbComponent::PaintInto(HDC dc) {
    if (sliding_ || !IsVisible()) return S_FALSE;
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0 || !dc) return S_OK;
    // A size changed since the last slide: the surface follows it.
    if (!surface_ || surface_->size.cx != w || surface_->size.cy != h) RenderSurface();
    if (!surface_) return S_OK;
    ::BitBlt(dc, m_rcComponent.left, m_rcComponent.top, w, h, surface_->dc, leftToRight_ ? 0 : w, 0, SRCCOPY);
    // Drawn on the target and not on the surface, so the next paint without hover removes the
    // button.
    if (hover_) DrawCloseButton(dc);
    return S_OK;
}

// Places the button near the picture's top right corner and records the spot for hit tests. In a
// 200 x 100 component, a 60 x 40 picture puts it at (118, 24), a 400 x 100 one, limited by width,
// at (164, 28), and a 100 x 200 one, limited by height, at (117, 0).
void CImageThumbComponent::DrawCloseButton(HDC dc) {
    Gdiplus::Image* picture = newImage_.GetImage(-1);
    if (!picture) return;
    const int iw = static_cast<int>(picture->GetWidth()), ih = static_cast<int>(picture->GetHeight());
    const int W = GetWidth(), H = GetHeight();
    if (iw <= 0 || ih <= 0) return;
    int x = 0, y = 0;
    if (iw < W && ih < H) {
        x = W / 2 + iw / 2 - 12;
        y = (H - 12) / 2 - ih / 2;
    } else if (static_cast<double>(iw) / ih > static_cast<double>(W) / H) {
        x = W - 36;
        y = H / 2 - ((W - 24) * ih / iw) / 2;
    } else {
        x = ((H - 32) * iw / ih) / 2 + W / 2;
        y = 0;
    }
    // Stored relative to the component, as the mouse handlers expect; the component's origin is
    // added only for drawing.
    closeRect_ = RECT{x, y, x + kCloseSize, y + kCloseSize};
    Gdiplus::Bitmap* close = closeImage_.Raw() ? closeImage_->GetImage() : nullptr;
    if (!close) return;
    Gdiplus::Graphics graphics(dc);
    const Gdiplus::Rect source(0, 0, static_cast<INT>(close->GetWidth()), static_cast<INT>(close->GetHeight()));
    _UI_Utils::Graphics::DrawImage(graphics, close, Gdiplus::Rect(m_rcComponent.left + x, m_rcComponent.top + y, 0, 0),
                                   source);
}
