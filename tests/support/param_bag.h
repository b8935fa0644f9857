// Parameter bags in tests, with no GoogleTest and nothing of the library in
// them (the framework's tests use them too): VARIANT builders, writing and
// typed reading of a bag's entries, and Bag, a bag released with its scope.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <string>
#include <utility>

#include "vuruzo/Vuruzo.h"

namespace testsupport {

// ---- VARIANT builders ------------------------------------------------------

// VT_I2 with the value as given (a flag entry written as a number).
inline _variant_t I2(short v) {
    _variant_t r;
    V_VT(&r) = VT_I2;
    V_I2(&r) = v;
    return r;
}
// A 16-bit BOOL entry as the bags carry flags: VT_I2, VARIANT_TRUE or
// VARIANT_FALSE.
inline _variant_t I2Bool(bool v) { return I2(v ? VARIANT_TRUE : VARIANT_FALSE); }
inline _variant_t I4(long v) { return _variant_t(v); }
inline _variant_t UI4(unsigned long v) { return _variant_t(v); }
// VT_INT, as some getters answer.
inline _variant_t Int(int v) {
    _variant_t r;
    V_VT(&r) = VT_INT;
    V_INT(&r) = v;
    return r;
}
inline _variant_t Bool(bool v) { return _variant_t(v); }
// VT_BSTR (null gives the empty string).
inline _variant_t Bstr(const wchar_t* s) { return _variant_t(s ? s : L""); }

// A VARIANT as "<type>:<text>" for failure messages.
inline std::string Show(const VARIANT& v) {
    std::string out = std::to_string(V_VT(&v));
    VARIANT text;
    VariantInit(&text);
    if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR))) {
        const std::wstring wide = V_BSTR(&text) ? V_BSTR(&text) : L"";
        out += ":" + std::string(wide.begin(), wide.end());
        VariantClear(&text);
    }
    return out;
}

// Same type and same value (VT_INT compared as itself, which _variant_t's
// equality does not do).
inline bool SameTyped(const VARIANT& a, const VARIANT& b) {
    if (V_VT(&a) != V_VT(&b)) return false;
    if (V_VT(&a) == VT_INT) return V_INT(&a) == V_INT(&b);
    return _variant_t(a) == _variant_t(b);
}

// ---- bag entries -----------------------------------------------------------

// Writes one entry (a copy of the value).
inline void Put(IXParam* bag, const wchar_t* name, const _variant_t& value) {
    _variant_t copy(value);
    bag->SetValue(const_cast<BSTR>(name), &copy);
}

// A copy of the entry (VT_EMPTY when missing).
inline _variant_t Get(IXParam* bag, const wchar_t* name) {
    _variant_t v;
    bag->GetValue(const_cast<BSTR>(name), &v.GetVARIANT());
    return v;
}
// Typed reads: a sentinel when the entry has another type.
inline long GetI4(IXParam* bag, const wchar_t* name) {
    const _variant_t v = Get(bag, name);
    return V_VT(&v) == VT_I4 ? V_I4(&v) : -999999;
}
inline ULONG GetUI4(IXParam* bag, const wchar_t* name) {
    const _variant_t v = Get(bag, name);
    return V_VT(&v) == VT_UI4 ? V_UI4(&v) : 0xDEADBEEFu;
}
inline long GetI2(IXParam* bag, const wchar_t* name) {  // a 16-bit flag or number
    const _variant_t v = Get(bag, name);
    return V_VT(&v) == VT_I2 ? V_I2(&v) : -999999;
}
inline VARTYPE GetVT(IXParam* bag, const wchar_t* name) { return V_VT(&Get(bag, name).GetVARIANT()); }
// The string entry, embedded nulls kept (empty when missing or not a string).
inline std::wstring GetStr(IXParam* bag, const wchar_t* name) {
    const _variant_t v = Get(bag, name);
    if (V_VT(&v) != VT_BSTR || !V_BSTR(&v)) return std::wstring();
    return std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
}

// A new bag, released with its scope (so a failed ASSERT leaks nothing).
// It converts to IXParam* for the calls that take one.
class Bag {
public:
    Bag() : bag_(CreateXParam()) {}
    ~Bag() {
        if (bag_) bag_->Release();
    }
    Bag(Bag&& other) noexcept : bag_(std::exchange(other.bag_, nullptr)) {}
    Bag& operator=(Bag&& other) noexcept {
        std::swap(bag_, other.bag_);
        return *this;
    }
    Bag(const Bag&) = delete;
    Bag& operator=(const Bag&) = delete;

    Bag& Set(const wchar_t* name, const _variant_t& value) {
        Put(get(), name, value);
        return *this;
    }
    Bag& SetPtr(const wchar_t* name, const void* p) {
        bag_->SetPointer(const_cast<BSTR>(name), const_cast<void*>(p));
        return *this;
    }
    // "Left", "Top", "Width" and "Height" of a rectangle.
    Bag& SetRect(const RECT& rc) {
        return Set(L"Left", rc.left).Set(L"Top", rc.top).Set(L"Width", rc.right - rc.left)
            .Set(L"Height", rc.bottom - rc.top);
    }
    // "ParentComponent" (nothing for null).
    Bag& SetParent(IUIComponent* parent) { return parent ? SetPtr(L"ParentComponent", parent) : *this; }

    _variant_t Get(const wchar_t* name) const { return testsupport::Get(get(), name); }
    long GetI4(const wchar_t* name) const { return testsupport::GetI4(get(), name); }
    ULONG GetUI4(const wchar_t* name) const { return testsupport::GetUI4(get(), name); }
    long GetI2(const wchar_t* name) const { return testsupport::GetI2(get(), name); }
    VARTYPE GetVT(const wchar_t* name) const { return testsupport::GetVT(get(), name); }
    std::wstring GetStr(const wchar_t* name) const { return testsupport::GetStr(get(), name); }

    IXParam* get() const { return bag_; }
    IXParam* operator->() const { return bag_; }
    operator IXParam*() const { return bag_; }
    // Hands the bag's reference to the caller.
    IXParam* Detach() { return std::exchange(bag_, nullptr); }

private:
    IXParam* bag_;
};

}  // namespace testsupport
