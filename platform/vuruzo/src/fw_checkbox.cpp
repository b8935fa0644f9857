// "CheckBoxItem": a check box drawn from an image strip.
#include "vuruzo/Vuruzo.h"

#include <gdiplus.h>

#include <new>

#include "fw_classes.h"
#include "internal.h"
#include "platform/entry_guard.h"

namespace vuruzo {

namespace {

// Shows a check box with a caption and keeps its state as a number: 0 unchecked, 1 checked, 2
// mixed. Mouse and space-key messages arrive in DispatchEvent and end in Click, which changes the
// state and tells the parent through WM_COMMAND. Commands 57 and 59 read and set the same state
// without telling the parent. UIDrawClient picks the picture from the state at each paint, so a
// change of state has to invalidate the window and do nothing more.
constexpr int kGap = 4;  // between the box and the caption

}  // namespace

CUIComponentPropertyMap2* CFwCheckBox::GetStaticPropertyMap2() {
    // Built at the first call and then shared by all check boxes. It is never deleted, so pointers
    // to it stay valid.
    static CUIComponentPropertyMap2* map = [] {
        auto* m = new CUIComponentPropertyMap2();
        m->Add(80, static_cast<UIPropertyGetter>(&CFwCheckBox::GetCheckImage),
               static_cast<UIPropertySetter>(&CFwCheckBox::SetCheckImage), false);
        m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
        return m;
    }();
    return map;
}

long CFwCheckBox::GetCheckImage(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    return SetVariantString(out, m_imageFile);
}

// A value that is not a string changes nothing. Otherwise the name is stored even if the image
// fails to load, so GetCheckImage returns what was set. An empty name reports S_OK whatever
// SetImage returns.
long CFwCheckBox::SetCheckImage(VARIANT value) {
    std::wstring path;
    if (!VariantToString(value, &path)) return DISP_E_TYPEMISMATCH;
    m_imageFile = path;
    m_image.m_nDrawMode = CSmartImage::kStretch;
    m_image.m_nFrameCount = 3;  // unchecked, checked, mixed
    const HRESULT hr = m_image.SetImage(path.c_str(), false, false);
    Invalidate(TRUE);
    return path.empty() ? S_OK : hr;
}

void CFwCheckBox::SetState(long state) {
    // Out-of-range values become unchecked: 3 and -1 both give 0.
    m_state = state < 0 || state > 2 ? 0 : state;
    Invalidate(TRUE);
}

// Mixed is never reached by clicking: from 2 the state goes to 1, then 0, then 1 again. Without a
// window nothing changes.
void CFwCheckBox::Click() {
    HWND hwnd = m_hWnd;
    if (!hwnd) return;
    // The new state first, so the parent reads it in its notification.
    SetState(m_state == 1 ? 0 : 1);
    const int id = ::GetDlgCtrlID(hwnd);
    if (HWND parent = ::GetParent(hwnd))
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// The return value says whether the command was taken and hr how it went, so bad arguments give
// true with an error in hr.
bool CFwCheckBox::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    if (command == 57) {  // the state
        if (!bag) {
            hr = STG_E_INVALIDPARAMETER;
            return true;
        }
        _variant_t result(m_state);
        hr = bag->SetValue(const_cast<BSTR>(L"Result"), &result);
        return true;
    }
    if (command == 59) {  // set the state from "Check"
        long check = 0;
        if (!BagLong(bag, L"Check", &check)) {
            hr = STG_E_INVALIDPARAMETER;
            return true;
        }
        SetState(check);
        hr = S_OK;
        return true;
    }
    return FwWindow<CFwCheckBox>::ProcessExecuteCommand(command, bag, hr);
}

HRESULT STDMETHODCALLTYPE CFwCheckBox::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                     LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CFwCheckBox::DispatchEvent", [&]() -> HRESULT {
        switch (msg) {
        case WM_LBUTTONDOWN:
        // CS_DBLCLKS turns the second press of a quick pair into this message. Handling it as a
        // press makes two fast clicks toggle twice.
        case WM_LBUTTONDBLCLK:
            if (!m_bEnable) break;
            m_pressed = true;
            // With the capture held, the release arrives here even when the pointer has left the
            // window.
            if (m_hWnd) ::SetCapture(m_hWnd);
            *handled = TRUE;
            return S_OK;
        case WM_LBUTTONUP: {
            const bool wasPressed = m_pressed;
            // Cleared before Click, which sends a message to the parent and may cause other
            // messages to be handled before it returns.
            m_pressed = false;
            if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
            RECT client{};
            if (m_hWnd) ::GetClientRect(m_hWnd, &client);
            // Under capture the pointer can be left of or above the window. The cast to short
            // keeps the sign: 0xFFFB is -5 and not 65531.
            const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (wasPressed && ::PtInRect(&client, pt)) Click();
            *handled = TRUE;
            return S_OK;
        }
        case WM_KEYUP:
            if (wParam == VK_SPACE) {
                Click();
                *handled = TRUE;
                return S_OK;
            }
            break;
        case WM_GETDLGCODE:
            *result = DLGC_BUTTON;
            *handled = TRUE;
            return S_OK;
        default:
            break;
        }
        return FwWindow<CFwCheckBox>::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}

HRESULT CFwCheckBox::UIDrawClient(HDC dc, RECT* rect) {
    if (!dc || !rect) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CFwCheckBox::UIDrawClient", [&]() -> HRESULT {
        const RECT& rc = *rect;
        SIZE box{13, 13};
        if (m_image.HasImage()) box = m_image.GetSingleImageSize();
        // Centres the box vertically: a 13-pixel box in a 21-pixel row starts 4 pixels down.
        const int top = rc.top + (rc.bottom - rc.top - box.cy) / 2;
        if (m_image.HasImage()) {
            Gdiplus::Graphics graphics(dc);
            m_image.DrawImage(graphics, Gdiplus::Rect(rc.left, top, box.cx, box.cy), static_cast<int>(m_state),
                              m_bEnable ? 1.0f : 0.5f);
        } else {
            RECT r{rc.left, top, rc.left + box.cx, top + box.cy};
            UINT state = DFCS_BUTTONCHECK;
            if (m_state == 1) state |= DFCS_CHECKED;
            // This assigns instead of adding, so it must come before the inactive flag is added.
            if (m_state == 2) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
            if (!m_bEnable) state |= DFCS_INACTIVE;
            ::DrawFrameControl(dc, &r, DFC_BUTTON, state);
        }
        if (!m_strCaption.empty()) {
            RECT text{rc.left + box.cx + kGap, rc.top, rc.right, rc.bottom};
            // The old mode, colour and font are put back after drawing because the DC belongs to
            // the caller.
            const int mode = ::SetBkMode(dc, TRANSPARENT);
            const COLORREF colour = ::SetTextColor(dc, m_bEnable ? m_clrText : ::GetSysColor(COLOR_GRAYTEXT));
            HGDIOBJ font = ::SelectObject(dc, GetCurrentFont());
            ::DrawTextW(dc, m_strCaption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            ::SelectObject(dc, font);
            ::SetTextColor(dc, colour);
            ::SetBkMode(dc, mode);
        }
        return S_OK;
    });
}

IUIComponent* NewFwCheckBox() {
    auto* p = new (std::nothrow) CFwCheckBox();
    if (!p) return nullptr;
    p->InternalSetClass(L"CheckBoxItem");
    // This reference belongs to the caller, who must release it.
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

}  // namespace vuruzo
