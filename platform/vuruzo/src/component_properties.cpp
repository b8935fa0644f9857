// The stored properties both component bases share: their handlers read and
// write members, and report every change to OnStoredPropertyChanged so that a
// base can apply it to its window.
#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"

namespace {

using vuruzo::SetVariantBool;
using vuruzo::SetVariantLong;
using vuruzo::SetVariantULong;

template <class Body>
long Guarded(const char* where, Body&& body) {
    return platform::GuardEntry(where, std::forward<Body>(body));
}

long ReadBool(const VARIANT& v, BOOL* out) { return vuruzo::VariantToBool(v, out) ? S_OK : DISP_E_TYPEMISMATCH; }

long ReadLong(const VARIANT& v, long* out) { return vuruzo::VariantToLong(v, out) ? S_OK : DISP_E_TYPEMISMATCH; }

}  // namespace

long CUIComponent::GetVisible(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantBool(out, m_bVisible);
    return S_OK;
}

long CUIComponent::SetVisible(VARIANT value) {
    BOOL b = FALSE;
    const long hr = ReadBool(value, &b);
    if (FAILED(hr)) return hr;
    return UIShowComponent(b);
}

long CUIComponent::GetEnable(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantBool(out, m_bEnable);
    return S_OK;
}

long CUIComponent::SetEnable(VARIANT value) {
    BOOL b = FALSE;
    const long hr = ReadBool(value, &b);
    if (FAILED(hr)) return hr;
    return UIEnableComponent(b);
}

long CUIComponent::GetTextStartY(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_nTextStartY);
    return S_OK;
}

long CUIComponent::SetTextStartY(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    m_nTextStartY = static_cast<int>(n);
    OnStoredPropertyChanged(536);
    return S_OK;
}

long CUIComponent::GetPropTextStartX(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_nTextStartX);
    return S_OK;
}

long CUIComponent::SetPropTextStartX(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    m_nTextStartX = static_cast<int>(n);
    OnStoredPropertyChanged(535);
    return S_OK;
}

long CUIComponent::GetPropCaption(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    return vuruzo::SetVariantString(out, m_strCaption);
}

long CUIComponent::SetPropCaption(VARIANT value) {
    return Guarded("Caption", [&]() -> HRESULT {
        std::wstring s;
        if (!vuruzo::VariantToString(value, &s)) return DISP_E_TYPEMISMATCH;
        m_strCaption = s;
        OnStoredPropertyChanged(71);
        return S_OK;
    });
}

long CUIComponent::GetPropID(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    return vuruzo::SetVariantString(out, m_strID);
}

long CUIComponent::SetPropID(VARIANT value) {
    return Guarded("ID", [&]() -> HRESULT {
        std::wstring s;
        if (!vuruzo::VariantToString(value, &s)) return DISP_E_TYPEMISMATCH;
        return UISetID(s.c_str());
    });
}

// The rectangle: Left and Top move the component keeping its size, Right and
// Bottom move one edge, Width and Height size it from its left and top.
long CUIComponent::GetPropLeft(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.left);
    return S_OK;
}

long CUIComponent::SetPropLeft(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    OffsetRect(&rc, n - rc.left, 0);
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropTop(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.top);
    return S_OK;
}

long CUIComponent::SetPropTop(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    OffsetRect(&rc, 0, n - rc.top);
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropRight(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.right);
    return S_OK;
}

long CUIComponent::SetPropRight(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    rc.right = n;
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropBottom(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.bottom);
    return S_OK;
}

long CUIComponent::SetPropBottom(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    rc.bottom = n;
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropWidth(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.right - m_rcComponent.left);
    return S_OK;
}

long CUIComponent::SetPropWidth(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    rc.right = rc.left + n;
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropHeight(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, m_rcComponent.bottom - m_rcComponent.top);
    return S_OK;
}

long CUIComponent::SetPropHeight(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    RECT rc = m_rcComponent;
    rc.bottom = rc.top + n;
    SetStoredRect(rc);
    return S_OK;
}

long CUIComponent::GetPropTextColor(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantULong(out, m_clrText);
    return S_OK;
}

long CUIComponent::SetPropTextColor(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    m_clrText = static_cast<COLORREF>(n);
    OnStoredPropertyChanged(530);
    return S_OK;
}

long CUIComponent::GetPropBkColor(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantULong(out, m_clrBk);
    return S_OK;
}

long CUIComponent::SetPropBkColor(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    m_clrBk = static_cast<COLORREF>(n);
    OnStoredPropertyChanged(46);
    return S_OK;
}

// Text alignment: 0, 1, 2 = left, centre, right (and top, centre, bottom),
// kept as DT_ flags in the text format.
long CUIComponent::GetPropTextAlignX(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, (m_uTextFormat & DT_RIGHT) ? 2 : (m_uTextFormat & DT_CENTER) ? 1 : 0);
    return S_OK;
}

long CUIComponent::SetPropTextAlignX(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    if (n < 0 || n > 2) return E_INVALIDARG;
    m_uTextFormat = (m_uTextFormat & ~static_cast<UINT>(DT_CENTER | DT_RIGHT)) |
                    (n == 1 ? DT_CENTER : n == 2 ? DT_RIGHT : DT_LEFT);
    OnStoredPropertyChanged(528);
    return S_OK;
}

long CUIComponent::GetPropTextAlignY(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, (m_uTextFormat & DT_BOTTOM) ? 2 : (m_uTextFormat & DT_VCENTER) ? 1 : 0);
    return S_OK;
}

long CUIComponent::SetPropTextAlignY(VARIANT value) {
    long n = 0;
    const long hr = ReadLong(value, &n);
    if (FAILED(hr)) return hr;
    if (n < 0 || n > 2) return E_INVALIDARG;
    m_uTextFormat = (m_uTextFormat & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM)) |
                    (n == 1 ? DT_VCENTER : n == 2 ? DT_BOTTOM : DT_TOP);
    OnStoredPropertyChanged(529);
    return S_OK;
}

long CUIComponent::GetPropTransparent(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantBool(out, m_bTransparent);
    return S_OK;
}

long CUIComponent::SetPropTransparent(VARIANT value) {
    BOOL b = FALSE;
    const long hr = ReadBool(value, &b);
    if (FAILED(hr)) return hr;
    m_bTransparent = b;
    OnStoredPropertyChanged(570);
    return S_OK;
}

long CUIComponent::GetPropFileName(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    return vuruzo::SetVariantString(out, m_strFileName);
}

long CUIComponent::SetPropFileName(VARIANT value) {
    return Guarded("FileName", [&]() -> HRESULT {
        std::wstring s;
        if (!vuruzo::VariantToString(value, &s)) return DISP_E_TYPEMISMATCH;
        m_strFileName = s;
        OnStoredPropertyChanged(171);
        return S_OK;
    });
}
