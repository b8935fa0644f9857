/*
 * Draws a highlight over a component, as a frame or as a solid or gradient fill, and can blink it
 * a limited number of times before it stays on. Switching the highlight on starts a timer on the
 * host window, with the object's own address as the timer id. The WM_TIMER messages have to be
 * passed to DispatchEvent, which flips the visible phase and asks the host to repaint. The drawing
 * code then checks whether the highlight is shown at that moment. The remaining methods are
 * property accessors that convert variants and keep values within usable ranges.
 */
#include "vuruzo/highlight.h"

#include <gdiplus.h>

#include <algorithm>

#include "internal.h"
#include "platform/entry_guard.h"

namespace {

// VariantInit discards the old contents without freeing them, so the caller passes a variant that
// owns nothing.
long Answer(VARIANT* out, long value) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    vuruzo::SetVariantLong(out, value);
    return S_OK;
}

long ReadLong(const VARIANT& value, long* out) {
    return vuruzo::VariantToLong(value, out) ? S_OK : DISP_E_TYPEMISMATCH;
}

// Writes *out only after a successful conversion, so setters can pass a member directly and keep
// its old value on a type mismatch.
long ReadFlag(const VARIANT& value, bool* out) {
    BOOL flag = FALSE;
    if (!vuruzo::VariantToBool(value, &flag)) return DISP_E_TYPEMISMATCH;
    *out = flag != FALSE;
    return S_OK;
}

// Opaque colour from a COLORREF, whose lowest byte is red: 0x0000FF becomes Color(255, 255, 0, 0).
Gdiplus::Color Argb(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

void RoundedPath(Gdiplus::GraphicsPath& path, const Gdiplus::Rect& r, int radius) {
    // The corner diameter cannot exceed the shorter side, or the arcs would overlap. Radius 3
    // gives 6, but in a rectangle 4 high it becomes 4. At 1 or less no arc is worth drawing, so a
    // plain rectangle is added.
    const int d = std::min({radius * 2, r.Width, r.Height});
    if (d <= 1) {
        path.AddRectangle(r);
        return;
    }
    // The corners run clockwise from the top left. GDI+ joins each arc to the one before with a
    // straight line, and CloseFigure adds the last side, so the order matters.
    path.AddArc(r.X, r.Y, d, d, 180.0f, 90.0f);
    path.AddArc(r.X + r.Width - d, r.Y, d, d, 270.0f, 90.0f);
    path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0.0f, 90.0f);
    path.AddArc(r.X, r.Y + r.Height - d, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

}  // namespace

CUIComponentHighlight::CUIComponentHighlight() = default;

// The timer id is this object's address, so the timer must end with the object; a later object at
// the same address would otherwise receive its ticks.
CUIComponentHighlight::~CUIComponentHighlight() { StopBlinking(); }

HRESULT STDMETHODCALLTYPE CUIComponentHighlight::DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM wParam, LPARAM,
                                                               long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    // Other messages, and timers with other ids, are left unhandled for the rest of the component.
    if (msg != WM_TIMER || wParam != reinterpret_cast<WPARAM>(this)) return S_OK;
    return platform::GuardEntry("CUIComponentHighlight::DispatchEvent", [&]() -> HRESULT {
        *handled = TRUE;
        if (!m_timerHost) return S_OK;  // a tick already queued when blinking stopped
        m_phaseShown = !m_phaseShown;
        // Each blink is a dark half and a light half; then it stays on.
        if (++m_ticks >= 2 * m_maxCount) {
            m_phaseShown = true;
            StopBlinking();
        }
        InvalidateHost(TRUE);
        return S_OK;
    });
}

// Restarts from a known state even when the highlight is already on. The old timer is stopped
// first, because the host window may have changed since it was set. A count of 0 gives a steady
// highlight without a timer.
void CUIComponentHighlight::SetHighlight(bool on) {
    StopBlinking();
    m_on = on;
    m_phaseShown = true;
    m_ticks = 0;
    if (on && m_maxCount > 0) StartBlinking();
    InvalidateHost(TRUE);
}

void CUIComponentHighlight::StartBlinking() {
    HWND host = GetHostWindow();
    if (!host || !::IsWindow(host)) return;  // no window to blink on: stays on
    // The host is remembered only if the timer was really created; if not, the highlight simply
    // stays on.
    if (::SetTimer(host, reinterpret_cast<UINT_PTR>(this), static_cast<UINT>(m_elapse), nullptr))
        m_timerHost = host;
}

// Kills the timer on the window it was set on, not on the current host. A destroyed window has
// already lost its timers, so only the handle is dropped. Calling this without a running timer
// does nothing.
void CUIComponentHighlight::StopBlinking() {
    if (m_timerHost && ::IsWindow(m_timerHost)) ::KillTimer(m_timerHost, reinterpret_cast<UINT_PTR>(this));
    m_timerHost = nullptr;
}

void CUIComponentHighlight::DrawHighlightEffect(Gdiplus::Graphics* graphics, const RECT& rect, int mode) {
    if (graphics) DrawHighlightEffect(*graphics, rect, mode);
}

void CUIComponentHighlight::DrawHighlightEffect(Gdiplus::Graphics& graphics, const RECT& rect, int mode) {
    if (!IsHighlightShown()) return;
    // The margin is taken off all four sides: a 100 by 20 area with margin 2 leaves 96 by 16. A
    // margin that uses up the area draws nothing, which also keeps an empty rectangle from the
    // gradient brush.
    Gdiplus::Rect r(rect.left + m_margin, rect.top + m_margin, rect.right - rect.left - 2 * m_margin,
                    rect.bottom - rect.top - 2 * m_margin);
    if (r.Width <= 0 || r.Height <= 0) return;
    // Mode 1 rounds the corners; other values draw square ones.
    const bool rounded = mode == 1;
    if (m_hollow) {
        // The frame lies inside the rectangle.
        Gdiplus::Pen pen(Argb(m_color1), 1.0f);
        // A one-pixel pen also covers the pixel at x + width and y + height, so the size is
        // reduced by 1 to stay inside.
        Gdiplus::Rect frame(r.X, r.Y, r.Width - 1, r.Height - 1);
        if (rounded) {
            Gdiplus::GraphicsPath path;
            RoundedPath(path, frame, 3);
            graphics.DrawPath(&pen, &path);
        } else {
            graphics.DrawRectangle(&pen, frame);
        }
        return;
    }
    Gdiplus::SolidBrush solid(Argb(m_color1));
    // The brush spans the same rectangle that is filled, so the blend covers it once from the
    // first colour to the second. FALSE keeps the angle as given instead of adapting it to the
    // rectangle's proportions.
    Gdiplus::LinearGradientBrush gradient(r, Argb(m_color1), Argb(m_color2), static_cast<Gdiplus::REAL>(m_angle),
                                          FALSE);
    Gdiplus::Brush* brush = m_gradient ? static_cast<Gdiplus::Brush*>(&gradient) : &solid;
    if (rounded) {
        Gdiplus::GraphicsPath path;
        RoundedPath(path, r, 3);
        graphics.FillPath(brush, &path);
    } else {
        graphics.FillRectangle(brush, r);
    }
}

long CUIComponentHighlight::OnGetHighlight(VARIANT* out) { return Answer(out, m_on ? 1 : 0); }
long CUIComponentHighlight::OnSetHighlight(VARIANT value) {
    bool on = false;
    const long hr = ReadFlag(value, &on);
    if (SUCCEEDED(hr)) SetHighlight(on);
    return hr;
}

long CUIComponentHighlight::OnGetHighlightElapse(VARIANT* out) { return Answer(out, m_elapse); }
long CUIComponentHighlight::OnSetHighlightElapse(VARIANT value) {
    long ms = 0;
    const long hr = ReadLong(value, &ms);
    // Zero and negative values select 500 ms, and small ones are raised to 10, so 3 becomes 10. A
    // timer already running keeps its period until blinking starts again.
    if (SUCCEEDED(hr)) m_elapse = ms <= 0 ? 500 : std::max(ms, 10L);
    return hr;
}

long CUIComponentHighlight::OnGetMaxHighlightCount(VARIANT* out) { return Answer(out, m_maxCount); }
long CUIComponentHighlight::OnSetMaxHighlightCount(VARIANT value) {
    long count = 0;
    const long hr = ReadLong(value, &count);
    // Negative counts become 0, meaning no blinking. The count is read at each tick, so a change
    // also affects blinking in progress.
    if (SUCCEEDED(hr)) m_maxCount = std::max(count, 0L);
    return hr;
}

long CUIComponentHighlight::OnGetHighlightColor1(VARIANT* out) { return Answer(out, static_cast<long>(m_color1)); }
long CUIComponentHighlight::OnSetHighlightColor1(VARIANT value) {
    long c = 0;
    const long hr = ReadLong(value, &c);
    // Only the three colour bytes are kept: -1 is stored as 0xFFFFFF, white.
    if (SUCCEEDED(hr)) m_color1 = static_cast<COLORREF>(c) & 0xFFFFFF;
    return hr;
}

long CUIComponentHighlight::OnGetHighlightColor2(VARIANT* out) { return Answer(out, static_cast<long>(m_color2)); }
long CUIComponentHighlight::OnSetHighlightColor2(VARIANT value) {
    long c = 0;
    const long hr = ReadLong(value, &c);
    if (SUCCEEDED(hr)) m_color2 = static_cast<COLORREF>(c) & 0xFFFFFF;
    return hr;
}

long CUIComponentHighlight::OnGetHighlightGradient(VARIANT* out) { return Answer(out, m_gradient ? 1 : 0); }
// Like the other appearance setters here, this only stores the value; it does not ask the host to
// repaint.
long CUIComponentHighlight::OnSetHighlightGradient(VARIANT value) { return ReadFlag(value, &m_gradient); }

long CUIComponentHighlight::OnGetHighlightGradientAngle(VARIANT* out) { return Answer(out, m_angle); }
long CUIComponentHighlight::OnSetHighlightGradientAngle(VARIANT value) { return ReadLong(value, &m_angle); }

long CUIComponentHighlight::OnGetHighlightHollow(VARIANT* out) { return Answer(out, m_hollow ? 1 : 0); }
long CUIComponentHighlight::OnSetHighlightHollow(VARIANT value) { return ReadFlag(value, &m_hollow); }

long CUIComponentHighlight::OnGetHighlightMargin(VARIANT* out) { return Answer(out, m_margin); }
long CUIComponentHighlight::OnSetHighlightMargin(VARIANT value) {
    long margin = 0;
    const long hr = ReadLong(value, &margin);
    if (SUCCEEDED(hr)) m_margin = std::max(margin, 0L);
    return hr;
}

long CUIComponentHighlight::OnGetAutoCancelHighlight(VARIANT* out) { return Answer(out, m_autoCancel ? 1 : 0); }
long CUIComponentHighlight::OnSetAutoCancelHighlight(VARIANT value) { return ReadFlag(value, &m_autoCancel); }
