// "coolbutton": an image button with an icon, a text and a flashing
// highlight.
#include "vuruzo/Vuruzo.h"

#include <gdiplus.h>

#include <new>

#include "fw_classes.h"
#include "internal.h"
#include "platform/entry_guard.h"

namespace vuruzo {

namespace {

// Runs an image button whose look and clicks both come from a few flags. Property setters load the
// background and icon strips and store the caption and flash setting, keeping a file name even if
// its image fails to load. DispatchEvent lets the highlight base see each message first, then
// tracks the press and sends BN_CLICKED to the parent when the release falls inside the client
// area. VisualState reduces the enabled, pressed and hover flags to one number from 0 to 3, and
// UIDrawClient uses it to pick the frame in both strips.
long SetPath(const VARIANT& value, CSmartImage& image, std::wstring& file) {
    std::wstring path;
    if (!VariantToString(value, &path)) return DISP_E_TYPEMISMATCH;
    file = path;
    const HRESULT hr = image.SetImage(path.c_str(), false, false);
    return path.empty() ? S_OK : hr;
}

long SetFrames(const VARIANT& value, CSmartImage& image) {
    long frames = 0;
    if (!VariantToLong(value, &frames)) return DISP_E_TYPEMISMATCH;
    // There is no image with less than one frame, so 0 and -3 both become 1.
    image.m_nFrameCount = frames < 1 ? 1 : frames;
    return S_OK;
}

long AnswerLong(VARIANT* out, long value) {
    if (!out) return STG_E_INVALIDPARAMETER;
    // VariantInit sets the type without freeing anything, so the caller must pass a variant that
    // holds nothing; a string left in it would leak.
    VariantInit(out);
    SetVariantLong(out, value);
    return S_OK;
}

}  // namespace

CUIComponentPropertyMap2* CFwCoolButton::GetStaticPropertyMap2() {
    // Built once for all buttons at the first call and kept until the process ends.
    static CUIComponentPropertyMap2* map = [] {
        auto* m = new CUIComponentPropertyMap2();
        using G = long (CFwCoolButton::*)(VARIANT*);
        using S = long (CFwCoolButton::*)(VARIANT);
        struct Entry {
            long id;
            G get;
            S set;
        };
        const Entry entries[] = {
            {619, &CFwCoolButton::GetBackground, &CFwCoolButton::SetBackground},
            {623, &CFwCoolButton::GetBackgroundFrames, &CFwCoolButton::SetBackgroundFrames},
            {61, &CFwCoolButton::GetIcon, &CFwCoolButton::SetIcon},
            {712, &CFwCoolButton::GetIconFrames, &CFwCoolButton::SetIconFrames},
            {39, &CFwCoolButton::GetButtonText, &CFwCoolButton::SetButtonText},
            {912, &CFwCoolButton::GetFlash, &CFwCoolButton::SetFlash},
            {145, &CFwCoolButton::GetEnableI4, static_cast<S>(&CUIComponent::SetEnable)},
        };
        // The casts turn members of this class into the map's common pointer types. Calling
        // through them is valid only on a CFwCoolButton, so these entries must not go into the map
        // of an unrelated class.
        for (const Entry& e : entries)
            m->Add(e.id, static_cast<UIPropertyGetter>(e.get), static_cast<UIPropertySetter>(e.set), false);
        // Chaining brings in the properties of the window component base, so the table above lists
        // just what this class adds or answers itself.
        m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
        return m;
    }();
    return map;
}

long CFwCoolButton::GetBackground(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    return SetVariantString(out, m_backgroundFile);
}
long CFwCoolButton::SetBackground(VARIANT value) {
    const long hr = SetPath(value, m_background, m_backgroundFile);
    // Repaints after a failure as well, because the image may have changed by then.
    Invalidate(TRUE);
    return hr;
}
long CFwCoolButton::GetBackgroundFrames(VARIANT* out) { return AnswerLong(out, m_background.GetFrameCount()); }
long CFwCoolButton::SetBackgroundFrames(VARIANT value) { return SetFrames(value, m_background); }

long CFwCoolButton::GetIcon(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    return SetVariantString(out, m_iconFile);
}
long CFwCoolButton::SetIcon(VARIANT value) {
    const long hr = SetPath(value, m_icon, m_iconFile);
    Invalidate(TRUE);
    return hr;
}
long CFwCoolButton::GetIconFrames(VARIANT* out) { return AnswerLong(out, m_icon.GetFrameCount()); }
long CFwCoolButton::SetIconFrames(VARIANT value) { return SetFrames(value, m_icon); }

long CFwCoolButton::GetButtonText(VARIANT* out) { return GetPropCaption(out); }
long CFwCoolButton::SetButtonText(VARIANT value) { return SetPropCaption(value); }

long CFwCoolButton::GetFlash(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    SetVariantBool(out, m_flash);
    return S_OK;
}
// A value that is not a boolean leaves the flag and the highlight as they were.
long CFwCoolButton::SetFlash(VARIANT value) {
    BOOL on = FALSE;
    if (!VariantToBool(value, &on)) return DISP_E_TYPEMISMATCH;
    m_flash = on != FALSE;
    // The shape is set on every call, before the switch, so that the highlight starts out hollow
    // with a margin of 1.
    OnSetHighlightHollow(_variant_t(true));
    OnSetHighlightMargin(_variant_t(1L));
    SetHighlight(m_flash);
    return S_OK;
}

long CFwCoolButton::GetEnableI4(VARIANT* out) { return AnswerLong(out, m_bEnable ? 1 : 0); }

// The order of the tests decides: a button disabled while held down gives 3 and not 2. A held
// button stays at 2 even when the pointer is dragged off it, since the release is what clears the
// press.
int CFwCoolButton::VisualState() {
    if (!m_bEnable) return 3;
    if (m_pressed) return 2;
    return IsHover() ? 1 : 0;
}

HRESULT STDMETHODCALLTYPE CFwCoolButton::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                       LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CFwCoolButton::DispatchEvent", [&]() -> HRESULT {
        HRESULT hr = CUIComponentHighlight::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        // Only a message the highlight both accepted and marked handled stops here. After a
        // failure the message still goes on to the button's own handling.
        if (SUCCEEDED(hr) && *handled) return hr;
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A disabled button takes no press; the message goes on to the window base instead.
            if (!m_bEnable) break;
            m_pressed = true;
            // Capture brings the release here even if the pointer leaves the button, so the
            // pressed look cannot get stuck for want of it.
            if (m_hWnd) ::SetCapture(m_hWnd);
            Invalidate(TRUE);
            *handled = TRUE;
            return S_OK;
        case WM_LBUTTONUP: {
            const bool wasPressed = m_pressed;
            // Cleared before the parent is notified, because SendMessageW runs the parent's
            // handler before it returns and a repaint from there should show the button released.
            m_pressed = false;
            // Released only when this window holds it, so a capture taken by another window in the
            // meantime is left alone.
            if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
            Invalidate(TRUE);
            RECT client{};
            if (m_hWnd) ::GetClientRect(m_hWnd, &client);
            // Read as signed, since a release 3 pixels left of the button comes as 0xFFFD and must
            // count as -3, outside the client area.
            const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (wasPressed && m_hWnd && ::PtInRect(&client, pt)) {
                const int id = ::GetDlgCtrlID(m_hWnd);
                if (HWND parent = ::GetParent(m_hWnd))
                    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
            }
            *handled = TRUE;
            return S_OK;
        }
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE: {
            // Taken before the base handles the message so the two values can be compared.
            // Repainting only on a change avoids a redraw for every mouse move.
            const bool hover = IsHover();
            hr = FwWindow<CFwCoolButton>::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
            if (hover != IsHover()) Invalidate(TRUE);
            return hr;
        }
        default:
            break;
        }
        return FwWindow<CFwCoolButton>::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}

HRESULT CFwCoolButton::UIDrawClient(HDC dc, RECT* rect) {
    if (!dc || !rect) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CFwCoolButton::UIDrawClient", [&]() -> HRESULT {
        const RECT& rc = *rect;
        const int state = VisualState();
        Gdiplus::Graphics graphics(dc);
        const Gdiplus::Rect box(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        if (m_background.HasImage()) {
            m_background.DrawImage(graphics, box, state, 1.0f);
        } else {
            // Without a background image an edge stands in for the states: sunken when pressed,
            // raised when hot, and a thin raised edge for both normal and disabled.
            RECT r = rc;
            ::DrawEdge(dc, &r, state == 2 ? EDGE_SUNKEN : (state == 1 ? EDGE_RAISED : BDR_RAISEDINNER), BF_RECT);
        }
        int textLeft = rc.left;
        if (m_icon.HasImage()) {
            const SIZE icon = m_icon.GetSingleImageSize();
            // Alone, the icon is centred: 16 pixels wide in a 100-pixel button, it starts at 42.
            // With a caption it starts at 4, and the text follows at 4 + 16 + 4 = 24.
            const int left = m_strCaption.empty() ? rc.left + (rc.right - rc.left - icon.cx) / 2 : rc.left + 4;
            const int top = rc.top + (rc.bottom - rc.top - icon.cy) / 2;
            m_icon.DrawImage(graphics, Gdiplus::Rect(left, top, icon.cx, icon.cy), state, 1.0f);
            textLeft = left + icon.cx + 4;
        }
        if (!m_strCaption.empty()) {
            RECT text{textLeft, rc.top, rc.right, rc.bottom};
            // Without an icon the text rectangle is the full width, so the caption can be centred
            // in it.
            const UINT align = m_icon.HasImage() ? DT_LEFT : DT_CENTER;
            // The previous DC settings are kept and restored below, as the DC is the caller's.
            const int mode = ::SetBkMode(dc, TRANSPARENT);
            const COLORREF colour = ::SetTextColor(dc, state == 3 ? ::GetSysColor(COLOR_GRAYTEXT) : m_clrText);
            HGDIOBJ font = ::SelectObject(dc, GetCurrentFont());
            ::DrawTextW(dc, m_strCaption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | align | DT_NOPREFIX);
            ::SelectObject(dc, font);
            ::SetTextColor(dc, colour);
            ::SetBkMode(dc, mode);
        }
        // Drawn last so that it lies on top of the background, icon and text.
        DrawHighlightEffect(graphics, rc, 0);
        return S_OK;
    });
}

IUIComponent* NewFwCoolButton() {
    auto* p = new (std::nothrow) CFwCoolButton();
    if (!p) return nullptr;
    p->InternalSetClass(L"coolbutton");
    // The caller receives this reference and must release it.
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

}  // namespace vuruzo
