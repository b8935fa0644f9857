// Properties that are one style bit of a window component (WS_*, ES_*,
// LVS_*, ...): read from and written to the window's style while it exists,
// else the stored style that the window will be created with.
//
//   long GetMultiLine(VARIANT* out) { return core::GetStyleBit(m_hWnd, m_dwStyle, ES_MULTILINE, out); }
//   long SetMultiLine(VARIANT value) { return core::SetStyleBit(m_hWnd, m_dwStyle, ES_MULTILINE, value); }
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace core {

// VT_BOOL: whether the bit is set. STG_E_INVALIDPARAMETER for a null result.
inline long GetStyleBit(HWND window, DWORD storedStyle, DWORD bit, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    const DWORD style = window ? static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) : storedStyle;
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = (style & bit) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Sets the bit when the value's 16-bit field is non-zero (a VT_BOOL or VT_I2
// as the framework sends them), else clears it; always S_OK.
inline long SetStyleBit(HWND window, DWORD& storedStyle, DWORD bit, const VARIANT& value) noexcept {
    const bool on = V_I2(&value) != 0;
    if (window) {
        DWORD style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
        style = on ? (style | bit) : (style & ~bit);
        ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
    } else {
        storedStyle = on ? (storedStyle | bit) : (storedStyle & ~bit);
    }
    return S_OK;
}

}  // namespace core
