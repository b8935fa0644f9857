/*
 * Turns host window messages into a look for each of the two parts and a WM_COMMAND for a click.
 * Mouse handlers write state_ and start fades, timer ticks move alpha_, and both ask for a
 * repaint; OnDraw then picks the strip frame and opacity from these arrays. The enabled and
 * checked properties are folded into state_ at paint time, so their setters only store and
 * invalidate. The fade timer lives on the host window from the first fade until WM_DESTROY.
 */
#include "menus/cool_menu_button.h"

#include <windowsx.h>
#include <gdiplus.h>

#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/string_copy.h"
#include "core/ui_object_ptr.h"

IMPLEMENT_UI_COMPONENT_CLASS(CCoolMenuButton, L"CoolMenuButton");

// The template argument selects which image member is used, so one body serves three path
// properties. The definitions can stay in this source file because BuildPropertyMap below
// instantiates them here.
template <CSmartImage CCoolMenuButton::*Image>
long CCoolMenuButton::GetImagePath(VARIANT* out) {
    return core::PropGetString(core::OrEmpty((this->*Image).GetImageFile()), out);
}

template <CSmartImage CCoolMenuButton::*Image>
long CCoolMenuButton::SetImagePath(VARIANT value) {
    // Any other variant type, and a null BSTR, ends up as an empty path.
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    CSmartImage& image = this->*Image;
    image.SetImage(core::OrEmpty(path), true, m_bColorize != FALSE);
    image.m_bAssigned = TRUE;
    Invalidate(TRUE);
    return S_OK;
}

// Each image owns seven consecutive ids: 774 to 780, 781 to 787 and 788 to 794, with the path on
// the lowest. The braced lists follow the order ImageSettings takes its arguments, not numeric
// order, so 778, 785 and 792 come first.
void CCoolMenuButton::BuildPropertyMap() {
    using C = CCoolMenuButton;
    core::PropertyMapBuilder map(*GetStaticPropertyMap2(), kPropertyBlock);
    map.Named(649, L"EnableFadeEffect", &C::GetEnableFade, &C::SetEnableFade)
        .Named(796, L"MainEnable", &C::GetMainEnable, &C::SetMainEnable)
        .Named(797, L"SubEnable", &C::GetSubEnable, &C::SetSubEnable)
        .Named(795, L"IconOffsetX", &C::GetIconOffsetX, &C::SetIconOffsetX)
        .Named(798, L"AlwaysShowMenuArrow", &C::GetTwoParts, &C::SetTwoParts)
        .Named(76, L"Check", &C::GetCheck, &C::SetCheck);
    // Each image: its path, then its frame count and further settings.
    map.ById(774, &C::GetImagePath<&C::icon_>, &C::SetImagePath<&C::icon_>)
        .ImageSettings<C, &C::icon_>({778, 775, 776, 777, 779, 780})
        .ById(781, &C::GetImagePath<&C::mainBackground_>, &C::SetImagePath<&C::mainBackground_>)
        .ImageSettings<C, &C::mainBackground_>({785, 782, 783, 784, 786, 787})
        .ById(788, &C::GetImagePath<&C::arrowBackground_>, &C::SetImagePath<&C::arrowBackground_>)
        .ImageSettings<C, &C::arrowBackground_>({792, 789, 790, 791, 793, 794});
    map.FinishWindowless();
}

// A value that can't be stored returns its error and causes no repaint.
long CCoolMenuButton::SetAndRepaint(int& stored, const VARIANT& value) {
    const long hr = core::PropSetInt(stored, value);
    if (SUCCEEDED(hr)) Invalidate(TRUE);
    return hr;
}

// ---------------------------------------------------------------------------
// Geometry

RECT CCoolMenuButton::MainRect() const noexcept {
    // The two rectangles share the edge rc.right - arrowWidth_. PtInRect leaves out the right and
    // bottom edges, so no point hits both: in a button spanning x 0 to 128, x = 99 is main and x =
    // 100 is arrow.
    const RECT& rc = m_rcComponent;
    return RECT{rc.left, rc.top, rc.right - arrowWidth_, rc.bottom};
}

RECT CCoolMenuButton::ArrowRect() const noexcept {
    const RECT& rc = m_rcComponent;
    return RECT{rc.right - arrowWidth_, rc.top, rc.right, rc.bottom};
}

bool CCoolMenuButton::InButton(POINT pt) const noexcept { return ::PtInRect(&m_rcComponent, pt) != FALSE; }

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CCoolMenuButton::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // The macros sign-extend, so points left of or above the window stay negative. Only the mouse
    // cases below use pt.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    case WM_DESTROY: OnDestroyed(); return A::Default;
    case WM_PAINT: return result = 0, A::Handled;
    case WM_TIMER:
        // The id is checked because the timer belongs to the host window, which may run others;
        // Default leaves the tick open to them.
        if (e.wParam == kFadeTimer) OnFadeTick();
        return A::Default;
    // The host offers mouse messages to each of its windowless children in
    // turn: one that is not over the button is left to the others.
    case WM_MOUSEMOVE: OnMouseMove(pt); return InButton(pt) ? A::Handled : A::Default;
    case WM_LBUTTONDOWN: OnLButtonDown(pt); return InButton(pt) ? A::Handled : A::Default;
    case WM_LBUTTONUP: return OnLButtonUp(pt) ? A::Handled : A::Default;
    case WM_MOUSELEAVE: OnMouseLeave(pt); return A::Handled;
    default: return A::Default;
    }
}

void CCoolMenuButton::OnMouseMove(POINT pt) {
    if (!InButton(pt) || !IsEnable()) return;
    // While the button is held down, moves leave the pressed look alone.
    if (!pressed_) {
        if (twoParts_) {
            const RECT main = MainRect();
            const RECT arrow = ArrowRect();
            // The earlier states decide whether a fade starts: only a change from normal to hot,
            // or back, does. A second move inside the main part finds kHot here and so doesn't
            // restart the fade.
            const int mainBefore = state_[kMain];
            const int arrowBefore = state_[kArrow];
            if (::PtInRect(&main, pt)) {
                state_[kMain] = kHot;
                state_[kArrow] = kNormal;
                if (mainEnabled_ && mainBefore == kNormal && fadeEnabled_) FadeIn(kMain);
                if (arrowEnabled_ && arrowBefore == kHot && fadeEnabled_) FadeOut(kArrow);
            } else if (::PtInRect(&arrow, pt)) {
                state_[kMain] = kNormal;
                state_[kArrow] = kHot;
                if (mainEnabled_ && mainBefore == kHot && fadeEnabled_) FadeOut(kMain);
                if (arrowEnabled_ && arrowBefore == kNormal && fadeEnabled_) FadeIn(kArrow);
            }
        } else if (checked_) {
            latched_ = 1;
            state_[kMain] = state_[kArrow] = kPressed;
        } else {
            latched_ = 0;
            state_[kMain] = state_[kArrow] = kHot;
        }
    }
    m_bMouseOver = TRUE;
    Invalidate(TRUE);
}

void CCoolMenuButton::OnLButtonDown(POINT pt) {
    if (!InButton(pt) || !IsEnable()) return;
    pressed_ = 1;
    const RECT main = MainRect();
    const bool onMain = ::PtInRect(&main, pt) != FALSE;
    if (twoParts_) {
        state_[kMain] = onMain ? kPressed : kNormal;
        state_[kArrow] = onMain ? kNormal : kPressed;
    } else if (checked_) {
        state_[kMain] = onMain ? kLatchedPressed : kPressed;
        state_[kArrow] = onMain ? kPressed : kLatchedPressed;
    } else {
        state_[kMain] = state_[kArrow] = kPressed;
    }
    Invalidate(TRUE);
}

bool CCoolMenuButton::OnLButtonUp(POINT pt) {
    // Computed before the command is sent, because no member may be touched once the host has had
    // the chance to destroy the button.
    const bool inButton = InButton(pt);
    pressed_ = 0;
    // -1 means no command; a release over a disabled part, or outside both, keeps it.
    LPARAM part = -1;
    if (twoParts_) {
        // Both parts drop to normal even with the pointer still inside, so the next move counts as
        // a fresh entry and can fade in again.
        state_[kMain] = state_[kArrow] = kNormal;
        const RECT main = MainRect();
        const RECT arrow = ArrowRect();
        if (::PtInRect(&main, pt) && mainEnabled_)
            part = 0;
        else if (::PtInRect(&arrow, pt) && arrowEnabled_)
            part = 1;
    } else if (InButton(pt)) {
        state_[kMain] = state_[kArrow] = kPressed;
        latched_ = 1;
        part = 0;
    }
    Invalidate(TRUE);
    if (part >= 0) SendCommand(part);  // last: the host may destroy the button
    return inButton;
}

void CCoolMenuButton::OnMouseLeave(POINT pt) {
    if (InButton(pt)) return;
    // Leaving while pressed abandons the press; a checked button falls back to its pressed frame
    // instead of normal.
    if (pressed_) {
        pressed_ = 0;
        const int look = checked_ ? kPressed : kNormal;
        if (checked_) latched_ = 0;
        state_[kMain] = state_[kArrow] = look;
    } else if (twoParts_) {
        for (const Part part : {kMain, kArrow}) {
            const bool wasHot = state_[part] == kHot;
            state_[part] = kNormal;
            if (wasHot && fadeEnabled_) FadeOut(part);
        }
    } else if (latched_) {
        // A click has latched the button: this leave uses up the latch but keeps the pressed look.
        // The next hover turns an unchecked button hot, and the leave after that returns it to
        // normal.
        latched_ = 0;
        state_[kMain] = state_[kArrow] = kPressed;
    } else {
        state_[kMain] = state_[kArrow] = kNormal;
    }
    Invalidate(TRUE);
    m_bMouseOver = FALSE;
}

void CCoolMenuButton::SendCommand(LPARAM part) {
    const HWND host = GetHostWindow();
    if (!host) return;
    const UIObjectPtr<IUIComponent> self(static_cast<IUIComponent*>(this));
    ::SendMessageW(host, WM_COMMAND, MAKEWPARAM(m_wID, 0), part);
}

// ---------------------------------------------------------------------------
// Fading

void CCoolMenuButton::FadeIn(Part part) {
    fade_[part] = kFadingIn;
    EnsureFadeTimer();
}

// Fading starts from the current alpha_, so reversing a fade halfway doesn't jump: a fade-in
// interrupted at 0.4 goes down from 0.4.
void CCoolMenuButton::FadeOut(Part part) {
    fade_[part] = kFadingOut;
    EnsureFadeTimer();
}

void CCoolMenuButton::EnsureFadeTimer() {
    // One timer drives both parts, so a second fade joins the running one.
    if (fadeTimer_) return;
    timerWindow_ = GetHostWindow();
    // The flag is set only on success, so after a failure, or with no host window yet, the next
    // fade tries again.
    if (timerWindow_ && ::SetTimer(timerWindow_, kFadeTimer, kFadeInterval, nullptr)) fadeTimer_ = 1;
}

void CCoolMenuButton::FadeStep(Part part) {
    if (fade_[part] == kFadingIn) {
        alpha_[part] += kFadeStep;
        // Clamping ends the fade and removes rounding drift. From 0 the steps take about ten
        // ticks, roughly 300 ms.
        if (alpha_[part] >= 1.0f) {
            alpha_[part] = 1.0f;
            fade_[part] = kNoFade;
        }
    } else if (fade_[part] == kFadingOut) {
        alpha_[part] -= kFadeStep;
        if (alpha_[part] <= 0.0f) {
            alpha_[part] = 0.0f;
            fade_[part] = kNoFade;
        }
    }
}

void CCoolMenuButton::OnFadeTick() {
    for (const Part part : {kMain, kArrow}) {
        FadeStep(part);
        Invalidate(TRUE);
    }
}

void CCoolMenuButton::OnDestroyed() {
    if (!fadeTimer_) return;
    // KillTimer needs the window the timer was set on, hence the stored handle; it may already be
    // gone by now.
    if (timerWindow_ && ::IsWindow(timerWindow_)) ::KillTimer(timerWindow_, kFadeTimer);
    fadeTimer_ = 0;
    timerWindow_ = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

void CCoolMenuButton::OnDraw(WTL::CDC& dc, HRGN) {
    if (dc.IsNull()) return;
    float alpha[2];
    for (const Part part : {kMain, kArrow}) {
        // Opacity counts only during a fade. A finished fade-out leaves alpha_ at 0, yet the
        // normal frame must be drawn fully opaque; the same holds if fading is switched off
        // midway.
        alpha[part] = fade_[part] != kNoFade && fadeEnabled_ ? alpha_[part] : 1.0f;
        const int enabled = part == kMain ? mainEnabled_ : arrowEnabled_;
        // Disabled wins over every other look. A part enabled again must first leave kDisabled,
        // which no longer matches its flag, and restarts as normal.
        if (!enabled)
            state_[part] = kDisabled;
        else if (state_[part] == kDisabled)
            state_[part] = kNormal;
        else if (checked_)
            state_[part] = kPressed;
    }
    // Restores the font, text colour and background mode changed below when the function returns.
    const WTL::CSaveDC saved(dc);
    {
        // The inner scope destroys the GDI+ object before plain GDI uses the same device context.
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        const auto draw = [&](const CSmartImage& image, const RECT& rc, Part part) {
            if (!image.HasImage()) return;
            // A fading part shows the hot frame in both directions: during a fade-out state_ is
            // already normal, but it is the hot picture that has to vanish.
            const int frame = fade_[part] != kNoFade ? kHot : state_[part];
            image.DrawImage(graphics, Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), frame,
                            alpha[part]);
        };
        draw(mainBackground_, MainRect(), kMain);
        draw(arrowBackground_, ArrowRect(), kArrow);
    }
    const RECT& rc = m_rcComponent;
    int captionLeft = rc.left + 2;
    const CSmartImage& icon = icon_;
    if (Gdiplus::Bitmap* bitmap = icon.GetImage()) {
        const int h = static_cast<int>(bitmap->GetHeight());
        int w = static_cast<int>(bitmap->GetWidth());
        // The bitmap is a horizontal strip, so one frame is its width divided by the count: 48
        // pixels with 3 frames give 16. The test also avoids dividing by zero.
        if (icon.m_nFrameCount > 0) w /= icon.m_nFrameCount;
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        // Centred vertically: a 16 pixel icon in a 40 pixel high button starts 12 below the top.
        // Frame 0 is used whatever the state.
        icon.DrawImage(graphics, Gdiplus::Rect(rc.left + iconOffset_, rc.top + (rc.bottom - rc.top - h) / 2, w, h), 0,
                       1.0f);
        captionLeft = rc.left + iconOffset_ + w + 2;
    }
    if (m_strCaption.empty()) return;
    // The caption ends where the arrow part begins. As DT_VCENTER centres within this rectangle, a
    // start offset of 10 in y lowers the text by only 5.
    RECT text{captionLeft + m_nTextStartX, rc.top + m_nTextStartY, rc.right - arrowWidth_, rc.bottom};
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, mainEnabled_ ? m_clrText : m_clrDisabledText);
    ::DrawTextW(dc, m_strCaption.c_str(), -1, &text, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}
