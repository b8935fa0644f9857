// Bodies of the property handlers the component bases keep in their maps:
// a getter writes a value into its out VARIANT, a setter converts its VARIANT
// and applies it.
#pragma once

#include <string>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"

namespace vuruzo {

// Getters; STG_E_INVALIDPARAMETER for a null out.
inline long GetNumberProperty(VARIANT* out, long value) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantLong(out, value);
    return S_OK;
}
inline long GetUnsignedProperty(VARIANT* out, unsigned long value) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantULong(out, value);
    return S_OK;
}
inline long GetFlagProperty(VARIANT* out, BOOL value) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    SetVariantBool(out, value);
    return S_OK;
}
inline long GetTextProperty(VARIANT* out, const std::wstring& value) noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    return SetVariantString(out, value);
}

// Setters: the value converted as a number, a flag or a string
// (DISP_E_TYPEMISMATCH when it does not convert) and handed to apply, whose
// HRESULT they answer. A string setter runs guarded under `where`, since
// copying the string may throw.
template <class Apply>
long SetNumberProperty(const VARIANT& value, Apply&& apply) {
    long n = 0;
    if (!VariantToLong(value, &n)) return DISP_E_TYPEMISMATCH;
    return apply(n);
}
template <class Apply>
long SetFlagProperty(const VARIANT& value, Apply&& apply) {
    BOOL b = FALSE;
    if (!VariantToBool(value, &b)) return DISP_E_TYPEMISMATCH;
    return apply(b);
}
template <class Apply>
long SetTextProperty(const char* where, const VARIANT& value, Apply&& apply) {
    return platform::GuardEntry(where, [&]() -> HRESULT {
        std::wstring s;
        if (!VariantToString(value, &s)) return DISP_E_TYPEMISMATCH;
        return apply(s);
    });
}

// Setters of a member that only stores the value: they store it and report
// propId to the component's OnStoredPropertyChanged.
template <class T>
long StoreNumberProperty(CUIComponent& component, T& member, long propId, const VARIANT& value) {
    return SetNumberProperty(value, [&](long n) {
        member = static_cast<T>(n);
        component.OnStoredPropertyChanged(propId);
        return S_OK;
    });
}
inline long StoreFlagProperty(CUIComponent& component, BOOL& member, long propId, const VARIANT& value) {
    return SetFlagProperty(value, [&](BOOL b) {
        member = b;
        component.OnStoredPropertyChanged(propId);
        return S_OK;
    });
}
inline long StoreTextProperty(const char* where, CUIComponent& component, std::wstring& member, long propId,
                              const VARIANT& value) {
    return SetTextProperty(where, value, [&](const std::wstring& s) {
        member = s;
        component.OnStoredPropertyChanged(propId);
        return S_OK;
    });
}

}  // namespace vuruzo
