/*
 * Moves property values between C++ variables and VARIANTs. The getters write type and value
 * straight into the result. The typed setters all go through SetConverted, which converts into a
 * temporary by way of g_converter and stores after success. The named pair builds on this:
 * PropSetNamed takes its text from PropSetString and looks it up in a value table, and
 * PropGetNamed does the reverse lookup.
 */
#include "core/property_values.h"

#include <comutil.h>

#include "platform/entry_guard.h"

namespace core {
namespace {

HRESULT SystemConverter(VARIANT& converted, const VARIANT& value, VARTYPE vt) {
    return ::VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, vt);
}

// Shared by all setters and never null, since SetVariantConverter puts SystemConverter in place of
// null.
VariantConverter g_converter = &SystemConverter;

// value converted to vt, then handed to store (which must not fail once the
// value converted); the conversion's HRESULT, or that of an exception.
template <class Store>
long SetConverted(const char* where, const VARIANT& value, VARTYPE vt, Store&& store) noexcept {
    return platform::GuardEntry(where, [&]() -> HRESULT {
        // Receives the conversion, so the caller's value stays untouched, and frees a converted
        // string on every way out, exceptions included.
        _variant_t converted;
        const HRESULT hr = g_converter(converted.GetVARIANT(), value, vt);
        if (FAILED(hr)) return hr;
        store(converted.GetVARIANT());
        return S_OK;
    });
}

}  // namespace

// Like the other getters, overwrites out without clearing it: a caller reusing a VARIANT that owns
// a string must clear it first.
long PropGetBool(bool value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

long PropGetI4(long value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_I4;
    V_I4(out) = value;
    return S_OK;
}

long PropGetR8(double value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_R8;
    V_R8(out) = value;
    return S_OK;
}

long PropGetInt(int value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_INT;
    V_INT(out) = value;
    return S_OK;
}

long PropGetUI4(unsigned long value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_UI4;
    V_UI4(out) = value;
    return S_OK;
}

long PropGetString(const std::wstring& value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    // Copied before out is touched, so running out of memory leaves out as it was. The explicit
    // length keeps embedded null characters. The caller frees the string.
    BSTR copy = ::SysAllocStringLen(value.c_str(), static_cast<UINT>(value.size()));
    if (!copy) return E_OUTOFMEMORY;
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = copy;
    return S_OK;
}

long PropSetBool(bool& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetBool", value, VT_BOOL,
                        [&](const VARIANT& v) { stored = V_BOOL(&v) != VARIANT_FALSE; });
}

long PropSetI4(long& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetI4", value, VT_I4, [&](const VARIANT& v) { stored = V_I4(&v); });
}

long PropSetI4(int& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetI4", value, VT_I4,
                        [&](const VARIANT& v) { stored = static_cast<int>(V_I4(&v)); });
}

long PropSetInt(int& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetInt", value, VT_INT, [&](const VARIANT& v) { stored = V_INT(&v); });
}

long PropSetR8(double& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetR8", value, VT_R8, [&](const VARIANT& v) { stored = V_R8(&v); });
}

long PropSetUI4(unsigned long& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetUI4", value, VT_UI4, [&](const VARIANT& v) { stored = V_UI4(&v); });
}

long PropSetString(std::wstring& stored, const VARIANT& value) noexcept {
    return SetConverted("core::PropSetString", value, VT_BSTR, [&](const VARIANT& v) {
        const BSTR text = V_BSTR(&v);
        // A null BSTR counts as an empty string, and SysStringLen keeps text after an embedded
        // null.
        stored.assign(text ? text : L"", text ? ::SysStringLen(text) : 0);
    });
}

// The null name ends the table, not the 0 beside it, because 0 is also the value of the first
// name.
const UIPropertyValueName kAlignXNames[] = {{0, L"AlignLeft"}, {1, L"AlignCenter"}, {2, L"AlignRight"}, {0, nullptr}};
const UIPropertyValueName kAlignYNames[] = {{0, L"AlignTop"}, {1, L"AlignVCenter"}, {2, L"AlignBottom"}, {0, nullptr}};

long PropGetNamed(const UIPropertyValueName* table, long value, VARIANT* out) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    BSTR name = nullptr;
    // A failed lookup is not an error here: 7 in kAlignXNames has no row, so out gets an empty
    // string and S_OK. E_OUTOFMEMORY is left for when even that string cannot be allocated.
    if (FAILED(UIGetPropertyName(table, value, &name))) name = nullptr;
    ::VariantInit(out);
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = name ? name : ::SysAllocString(L"");
    return name || V_BSTR(out) ? S_OK : E_OUTOFMEMORY;
}

// Takes names, not numbers: with kAlignXNames, "AlignRight" stores 2, but a numeric 2 becomes the
// text "2", matches no name and answers E_FAIL.
long PropSetNamed(const UIPropertyValueName* table, long& stored, const VARIANT& value) noexcept {
    std::wstring name;
    const long hr = PropSetString(name, value);
    if (FAILED(hr)) return hr;
    long key = 0;
    if (FAILED(UIGetPropertyKey(table, name.c_str(), &key))) return E_FAIL;
    stored = key;
    return S_OK;
}

VariantConverter SetVariantConverter(VariantConverter converter) noexcept {
    const VariantConverter previous = g_converter;
    // Null brings back the default. The answer is never null, so passing it back later restores
    // the earlier converter.
    g_converter = converter ? converter : &SystemConverter;
    return previous;
}

}  // namespace core
