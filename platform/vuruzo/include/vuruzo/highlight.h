// CUIComponentHighlight: the highlight effect a component mixes in as a
// second base. The effect is a filled (or outlined) rectangle over the
// component that can blink a number of times before it stays on.
//
// Properties, served by the On... pairs below (a component adds them to its
// map by ID, casting each handler through its own class first):
//   220 Highlight             the effect on (non-zero) or off
//   224 HighlightElapse       blink period in ms (default 500, at least 10)
//   337 MaxHighlightCount     blinks before it stays on (default 3; 0: on
//                             at once, no blinking)
//   226 HighlightColor1       fill colour (COLORREF)
//   227 HighlightColor2       second colour of a gradient
//   228 HighlightGradient     fill from colour 1 to colour 2
//   229 HighlightGradientAngle  gradient angle in degrees (default 90)
//   230 HighlightHollow       draw the frame only, in colour 1
//   231 HighlightMargin       inset of the effect in pixels
//   614 AutoCancelHighlight   the component switches the effect off after a
//                             click (GetAutoCancel tells it)
// Getters answer VT_I4 (STG_E_INVALIDPARAMETER for a null out); setters
// take any number or BOOL (DISP_E_TYPEMISMATCH otherwise).
//
// Blinking runs on a timer of the host window whose ID is this object's
// address; the component routes its host's WM_TIMER to DispatchEvent.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

namespace Gdiplus {
class Graphics;
}

class VUZ_API CUIComponentHighlight {
public:
    CUIComponentHighlight();
    virtual ~CUIComponentHighlight();
    CUIComponentHighlight(const CUIComponentHighlight&) = delete;
    CUIComponentHighlight& operator=(const CUIComponentHighlight&) = delete;

    // Handles WM_TIMER whose ID is this object (advances the blinking and
    // repaints): result 0, handled. Anything else: not handled. A null result
    // or handled: E_FAIL. A component whose event point has the same
    // operation overrides both with one handler that calls this one.
    virtual HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                    LPARAM lParam, long* result, BOOL* handled);
    // The window that carries the blink timer and shows the component.
    virtual HWND GetHostWindow() = 0;
    // Repaints the component.
    virtual void InvalidateHost(BOOL erase) = 0;

    // Switches the effect on (blinking first when the count is positive)
    // or off.
    void SetHighlight(bool on);
    // Whether the effect is on at all (property 220).
    bool IsHighlightOn() const { return m_on; }
    // Whether the effect is to be drawn now: on, and not in the dark half
    // of a blink.
    bool IsHighlightShown() const { return m_on && m_phaseShown; }
    bool IsBlinking() const { return m_timerHost != nullptr; }
    bool GetAutoCancel() const { return m_autoCancel; }

    // Draws the effect into rect when it is shown: mode 0 a rectangle, 1 a
    // rectangle with rounded corners.
    void DrawHighlightEffect(Gdiplus::Graphics& graphics, const RECT& rect, int mode);
    void DrawHighlightEffect(Gdiplus::Graphics* graphics, const RECT& rect, int mode);

    long OnGetHighlight(VARIANT* out);
    long OnSetHighlight(VARIANT value);
    long OnGetHighlightElapse(VARIANT* out);
    long OnSetHighlightElapse(VARIANT value);
    long OnGetMaxHighlightCount(VARIANT* out);
    long OnSetMaxHighlightCount(VARIANT value);
    long OnGetHighlightColor1(VARIANT* out);
    long OnSetHighlightColor1(VARIANT value);
    long OnGetHighlightColor2(VARIANT* out);
    long OnSetHighlightColor2(VARIANT value);
    long OnGetHighlightGradient(VARIANT* out);
    long OnSetHighlightGradient(VARIANT value);
    long OnGetHighlightGradientAngle(VARIANT* out);
    long OnSetHighlightGradientAngle(VARIANT value);
    long OnGetHighlightHollow(VARIANT* out);
    long OnSetHighlightHollow(VARIANT value);
    long OnGetHighlightMargin(VARIANT* out);
    long OnSetHighlightMargin(VARIANT value);
    long OnGetAutoCancelHighlight(VARIANT* out);
    long OnSetAutoCancelHighlight(VARIANT value);

    // A flag of the component's, stored only (its constructor clears it).
    BOOL m_bHighlightFlag = FALSE;

private:
    void StartBlinking();
    void StopBlinking();

    bool m_on = false;
    bool m_phaseShown = true;
    int m_ticks = 0;
    HWND m_timerHost = nullptr;  // the window the running timer is on
    long m_elapse = 500;
    long m_maxCount = 3;
    COLORREF m_color1 = RGB(255, 214, 110);
    COLORREF m_color2 = RGB(255, 170, 60);
    bool m_gradient = false;
    long m_angle = 90;
    bool m_hollow = false;
    long m_margin = 0;
    bool m_autoCancel = false;
};
