// Parameter-bag accessors.
#include "core/xparam_access.h"

namespace {

// Carries the HRESULT alone, with no error object attached; ThrowIteratorError is the variant that
// adds one.
[[noreturn]] void ThrowHr(HRESULT hr) { throw _com_error(hr); }

// The shared null check. The returned pointer is borrowed from bag and no reference is added, so
// it must not outlive the smart pointer.
IXParam* Checked(const IXParamPtr& bag) {
    if (!bag) ThrowHr(E_POINTER);
    return bag.get();
}

// The entry converted to vt; false (and *out empty) when it is missing.
bool ReadAs(const IXParamPtr& bag, const wchar_t* key, VARTYPE vt, _variant_t* out) {
    // The bag is checked before the name is built, so a null bag gives E_POINTER before the string
    // allocation can fail.
    IXParam* p = Checked(bag);
    _bstr_t name(key);
    VARIANT v;
    VariantInit(&v);
    if (FAILED(p->GetValue(name, &v))) {
        // The failed call may have left something in v, and v has no destructor to release it.
        VariantClear(&v);
        return false;
    }
    // Ownership moves to out before the conversion, so a throw below still lets the caller's
    // _variant_t free the value.
    out->Attach(v);
    // Converts in place: an entry stored as the string "42" and asked for as VT_I4 becomes the
    // long 42, while "abc" fails and throws.
    const HRESULT hr = VariantChangeType(out, out, 0, vt);
    if (FAILED(hr)) ThrowHr(hr);
    return true;
}

// Leaves value for the caller to clear. The scalars from WriteTyped own nothing, and SetStr passes
// a _variant_t that cleans up after itself.
void Write(const IXParamPtr& bag, const wchar_t* key, VARIANT& value) {
    IXParam* p = Checked(bag);
    _bstr_t name(key);
    p->SetValue(name, &value);  // the bag's answer is not looked at
}

// Writes a VARIANT of type vt whose value `fill` sets.
template <class Fill>
void WriteTyped(const IXParamPtr& bag, const wchar_t* key, VARTYPE vt, Fill fill) {
    VARIANT v;
    ::VariantInit(&v);
    // vt has to name the same union member that fill writes. Nothing clears v afterwards, so this
    // helper suits plain scalars and not strings, arrays or interfaces.
    V_VT(&v) = vt;
    fill(v);
    Write(bag, key, v);
}

}  // namespace

IXParamPtr CreateXParamPtr() { return IXParamPtr(CreateXParam(), false); }

namespace {

// Builds an error object that names the iterator interface. If any step of that fails, info stays
// null and the exception still goes out with hr.
[[noreturn]] void ThrowIteratorError(HRESULT hr) {
    ICreateErrorInfo* create = nullptr;
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create)) && create) {
        create->SetGUID(IID_IXParamIterator);
        if (FAILED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) info = nullptr;
        // info holds its own reference from QueryInterface, so dropping create does not destroy
        // the object.
        create->Release();
    }
    throw _com_error(hr, info);  // takes over the reference on info
}

}  // namespace

_bstr_t XParamIterGetName(IXParamIterator* it) {
    if (!it) ThrowIteratorError(E_POINTER);
    BSTR name = nullptr;
    const HRESULT hr = it->GetName(&name);
    if (FAILED(hr)) {
        SysFreeString(name);
        ThrowIteratorError(hr);
    }
    // false makes the _bstr_t adopt the BSTR without copying it, so it is freed once, by the
    // returned object.
    return _bstr_t(name, false);
}

_variant_t XParamIterGetValue(IXParamIterator* it) {
    if (!it) ThrowIteratorError(E_POINTER);
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = it->GetValue(&v);
    if (FAILED(hr)) {
        VariantClear(&v);
        ThrowIteratorError(hr);
    }
    _variant_t out;
    // Attach moves the contents without a copy, so v must not be cleared afterwards.
    out.Attach(v);
    return out;
}

namespace xparam {

// A stored 0 and a missing entry look the same here; call Has first where the difference matters.
long GetLong(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_I4, &v) ? V_I4(&v) : 0;
}

unsigned long GetULong(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_UI4, &v) ? V_UI4(&v) : 0;
}

float GetFloat(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_R4, &v) ? V_R4(&v) : 0.0f;
}

double GetDouble(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_R8, &v) ? V_R8(&v) : 0.0;
}

UINT GetUInt(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_UINT, &v) ? V_UINT(&v) : 0;
}

// A stored true comes back as -1, not TRUE (1), so test the result against zero and never compare
// it with TRUE.
BOOL GetFlag(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    return ReadAs(bag, key, VT_I2, &v) ? V_I2(&v) : 0;
}

_bstr_t GetStr(const IXParamPtr& bag, const wchar_t* key) {
    _variant_t v;
    if (!ReadAs(bag, key, VT_BSTR, &v)) return _bstr_t(L"");
    // v frees its own string when this function returns.
    return _bstr_t(V_BSTR(&v));  // a copy
}

// Skips ReadAs, so no VARIANT conversion takes place. The pointer comes back untyped and no
// reference is added here, so the caller must know what was stored.
void* GetPtr(const IXParamPtr& bag, const wchar_t* key) {
    IXParam* p = Checked(bag);
    _bstr_t name(key);
    void* out = nullptr;
    if (FAILED(p->GetPointer(name, &out))) return nullptr;
    return out;
}

void SetLong(const IXParamPtr& bag, const wchar_t* key, long value) {
    WriteTyped(bag, key, VT_I4, [&](VARIANT& v) { V_I4(&v) = value; });
}

void SetULong(const IXParamPtr& bag, const wchar_t* key, unsigned long value) {
    WriteTyped(bag, key, VT_UI4, [&](VARIANT& v) { V_UI4(&v) = value; });
}

void SetUInt(const IXParamPtr& bag, const wchar_t* key, UINT value) {
    WriteTyped(bag, key, VT_UINT, [&](VARIANT& v) { V_UINT(&v) = value; });
}

void SetInt(const IXParamPtr& bag, const wchar_t* key, int value) {
    WriteTyped(bag, key, VT_INT, [&](VARIANT& v) { V_INT(&v) = value; });
}

void SetShort(const IXParamPtr& bag, const wchar_t* key, short value) {
    WriteTyped(bag, key, VT_I2, [&](VARIANT& v) { V_I2(&v) = value; });
}

void SetUShort(const IXParamPtr& bag, const wchar_t* key, USHORT value) {
    WriteTyped(bag, key, VT_UI2, [&](VARIANT& v) { V_UI2(&v) = value; });
}

void SetBool(const IXParamPtr& bag, const wchar_t* key, bool value) {
    // VARIANT_TRUE is -1 in a 16-bit field, so the C++ value 1 must not be stored directly.
    WriteTyped(bag, key, VT_BOOL, [&](VARIANT& v) { V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE; });
}

void SetFlag(const IXParamPtr& bag, const wchar_t* key, BOOL value) {
    // Any nonzero value is stored as -1, so 5 goes in as -1 and GetFlag reads back -1.
    WriteTyped(bag, key, VT_I2, [&](VARIANT& v) { V_I2(&v) = value ? -1 : 0; });
}

void SetStr(const IXParamPtr& bag, const wchar_t* key, const wchar_t* value) {
    // Write checks the bag too, but only after the string has been copied; checking here keeps the
    // null-bag error first.
    Checked(bag);
    _variant_t v(value ? value : L"");  // throws _com_error(E_OUTOFMEMORY) when the copy fails
    Write(bag, key, v);
}

void SetPtr(const IXParamPtr& bag, const wchar_t* key, const void* value) {
    IXParam* p = Checked(bag);
    _bstr_t name(key);
    // The cast only satisfies the signature of SetPointer; callers reading the pointer back get it
    // without const.
    p->SetPointer(name, const_cast<void*>(value));
}

}  // namespace xparam

namespace xparam {

std::vector<std::wstring> GetStrArray(const IXParamPtr& bag, const wchar_t* key) {
    IXParam* p = Checked(bag);
    _bstr_t name(key);
    _variant_t v;
    // v owns whatever the bag returns, so the array is freed on each return and throw below.
    if (FAILED(p->GetValue(name, &v.GetVARIANT()))) return {};
    if (V_VT(&v) != (VT_ARRAY | VT_BSTR) || !V_ARRAY(&v) || ::SafeArrayGetDim(V_ARRAY(&v)) != 1)
        ThrowHr(DISP_E_TYPEMISMATCH);
    SAFEARRAY* array = V_ARRAY(&v);
    LONG low = 0, high = -1;
    if (FAILED(::SafeArrayGetLBound(array, 1, &low)) || FAILED(::SafeArrayGetUBound(array, 1, &high))) return {};
    std::vector<std::wstring> out;
    // Runs on the array's own bounds, which need not start at 0. An empty array with bounds 0 and
    // -1 makes no pass.
    for (LONG i = low; i <= high; ++i) {
        BSTR element = nullptr;
        if (FAILED(::SafeArrayGetElement(array, &i, &element))) ThrowHr(DISP_E_BADINDEX);
        // SafeArrayGetElement hands out a fresh copy of the string, which is why it is freed on
        // each pass. Taking the length from SysStringLen keeps embedded null characters.
        out.emplace_back(element ? element : L"", element ? ::SysStringLen(element) : 0);
        ::SysFreeString(element);
    }
    return out;
}

// A failed query counts as absent, the same as a clear flag.
bool Has(const IXParamPtr& bag, const wchar_t* key) {
    IXParam* p = Checked(bag);
    BOOL present = FALSE;
    return SUCCEEDED(p->HasValue(_bstr_t(key), &present)) && present;
}

}  // namespace xparam
