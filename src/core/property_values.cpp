#include "core/property_values.h"

#include <comutil.h>

namespace core {
namespace {

// value converted to vt into converted; the conversion's HRESULT.
HRESULT Convert(const VARIANT& value, VARTYPE vt, _variant_t& converted) {
    return ::VariantChangeType(&converted.GetVARIANT(), const_cast<VARIANT*>(&value), 0, vt);
}

}  // namespace

long PropGetBool(bool value, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

long PropGetI4(long value, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_I4;
    V_I4(out) = value;
    return S_OK;
}

long PropGetInt(int value, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_INT;
    V_INT(out) = value;
    return S_OK;
}

long PropGetUI4(unsigned long value, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_UI4;
    V_UI4(out) = value;
    return S_OK;
}

long PropGetString(const std::wstring& value, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    BSTR copy = ::SysAllocStringLen(value.c_str(), static_cast<UINT>(value.size()));
    if (!copy) return E_OUTOFMEMORY;
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = copy;
    return S_OK;
}

long PropSetBool(bool& stored, const VARIANT& value) {
    _variant_t converted;
    const HRESULT hr = Convert(value, VT_BOOL, converted);
    if (FAILED(hr)) return hr;
    stored = V_BOOL(&converted) != VARIANT_FALSE;
    return S_OK;
}

long PropSetI4(long& stored, const VARIANT& value) {
    _variant_t converted;
    const HRESULT hr = Convert(value, VT_I4, converted);
    if (FAILED(hr)) return hr;
    stored = V_I4(&converted);
    return S_OK;
}

long PropSetI4(int& stored, const VARIANT& value) {
    long v = 0;
    const long hr = PropSetI4(v, value);
    if (SUCCEEDED(hr)) stored = static_cast<int>(v);
    return hr;
}

long PropSetInt(int& stored, const VARIANT& value) {
    _variant_t converted;
    const HRESULT hr = Convert(value, VT_INT, converted);
    if (FAILED(hr)) return hr;
    stored = V_INT(&converted);
    return S_OK;
}

long PropSetUI4(unsigned long& stored, const VARIANT& value) {
    _variant_t converted;
    const HRESULT hr = Convert(value, VT_UI4, converted);
    if (FAILED(hr)) return hr;
    stored = V_UI4(&converted);
    return S_OK;
}

long PropSetString(std::wstring& stored, const VARIANT& value) {
    _variant_t converted;
    const HRESULT hr = Convert(value, VT_BSTR, converted);
    if (FAILED(hr)) return hr;
    const BSTR text = V_BSTR(&converted);
    stored.assign(text ? text : L"", text ? ::SysStringLen(text) : 0);
    return S_OK;
}

}  // namespace core
