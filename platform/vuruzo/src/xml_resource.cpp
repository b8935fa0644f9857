/*
 * Turns attribute text into typed values and serves a reference-counted resource through COM-style
 * getters. TypeXmlValue and ParseFixedNumber share the same strict decimal and hex readers, so
 * both accept the same number formats. The getters read the object's fields at the time of the
 * call and hand out copies of strings and values, which the caller then owns. The parent is the
 * exception: it is shared and handed out with an added reference.
 */
#include "xml_resource.h"

#include <climits>
#include <cwchar>
#include <new>

namespace vuruzo {
namespace {

// An empty text still gives an allocated BSTR of length zero, so a null result means that memory
// ran out. The length is passed along, which keeps embedded null characters.
HRESULT CopyString(const std::wstring& text, BSTR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Writes out only on success, so a caller can go on to try another format.
bool IsDecimal(const std::wstring& text, long* out) {
    const size_t first = (!text.empty() && text[0] == L'-') ? 1 : 0;
    // Ten digits at most keep v far inside long long, so the loop can't overflow. A lone "-" has
    // no digits left and fails here too.
    if (text.size() == first || text.size() - first > 10) return false;
    long long v = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        v = v * 10 + (text[i] - L'0');
    }
    if (first) v = -v;
    // "2147483648" passes the length test but fails here, while "-2147483648" is accepted.
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<long>(v);
    return true;
}

bool IsHex(const std::wstring& text, unsigned long* out) {
    // The upper length of 10 is "0x" plus eight digits, the most that fit in 32 bits.
    if (text.size() < 3 || text.size() > 10 || text[0] != L'0' || (text[1] != L'x' && text[1] != L'X'))
        return false;
    unsigned long v = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const wchar_t c = text[i];
        int d = -1;
        if (c >= L'0' && c <= L'9') d = c - L'0';
        else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
        if (d < 0) return false;
        // "0x1F" runs 0, 1, then 1 * 16 + 15 = 31.
        v = v * 16 + static_cast<unsigned long>(d);
    }
    *out = v;
    return true;
}

std::wstring Trim(const std::wstring& text) {
    const size_t b = text.find_first_not_of(L" \t\r\n");
    // Blank text has no first character to keep, and substr would throw for npos.
    if (b == std::wstring::npos) return std::wstring();
    const size_t e = text.find_last_not_of(L" \t\r\n");
    return text.substr(b, e - b + 1);
}

}  // namespace

_variant_t TypeXmlValue(const std::wstring& text) {
    _variant_t v;
    // Tested before the number formats, so "'12" stays the string "12" instead of becoming a
    // number. Nothing is trimmed in this function, so " 12" is a string as well.
    if (!text.empty() && text[0] == L'\'') {
        v = _bstr_t(text.c_str() + 1);
        return v;
    }
    long number = 0;
    unsigned long hex = 0;
    if (IsDecimal(text, &number)) {
        // v is still empty here, so setting the tag and field directly overwrites nothing that
        // needs freeing.
        v.vt = VT_I4;
        v.lVal = number;
    } else if (IsHex(text, &hex)) {
        v.vt = VT_UI4;
        v.ulVal = hex;
    } else if (_wcsicmp(text.c_str(), L"true") == 0 || _wcsicmp(text.c_str(), L"false") == 0) {
        v.vt = VT_BOOL;
        v.boolVal = _wcsicmp(text.c_str(), L"true") == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        v = _bstr_t(text.c_str());
    }
    return v;
}

bool ParseFixedNumber(const std::wstring& text, bool allowFlags, unsigned long* out) {
    unsigned long result = 0;
    size_t start = 0;
    for (;;) {
        // With flags allowed, "1 | 0x10" gives the parts 1 and 16, ORed to 17. An empty part, as
        // in "1|", is no number and fails the whole text, leaving out untouched.
        const size_t bar = allowFlags ? text.find(L'|', start) : std::wstring::npos;
        const std::wstring part = Trim(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        long number = 0;
        unsigned long hex = 0;
        if (IsDecimal(part, &number))
            result |= static_cast<unsigned long>(number);
        else if (IsHex(part, &hex))
            result |= hex;
        else
            return false;
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    *out = result;
    return true;
}

CBinUIResource* CBinUIResource::Create() { return new (std::nothrow) CBinUIResource(); }

CBinUIResource::~CBinUIResource() {
    if (m_parent) m_parent->Release();
}

void CBinUIResource::SetParent(IUIComponent* parent) {
    // The new parent is referenced before the old one is released, so setting the same parent
    // again can't drop its last reference.
    if (parent) parent->AddRef();
    if (m_parent) m_parent->Release();
    m_parent = parent;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // The ID is matched by its characters, not its address, and this is the one ID the object
    // answers to.
    if (std::wcscmp(iid, L"IID.UI.BinUIResource") != 0) return E_FAIL;
    *out = static_cast<IBinUIResource*>(this);
    AddRef();
    return S_OK;
}

long STDMETHODCALLTYPE CBinUIResource::AddRef() { return ++m_refCount; }

long STDMETHODCALLTYPE CBinUIResource::Release() {
    // The count is kept in a local because members can't be read after delete this.
    const long count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetClassName(BSTR* out) { return CopyString(className, out); }
HRESULT STDMETHODCALLTYPE CBinUIResource::GetID(BSTR* out) { return CopyString(id, out); }
HRESULT STDMETHODCALLTYPE CBinUIResource::GetCaption(BSTR* out) { return CopyString(caption, out); }

HRESULT STDMETHODCALLTYPE CBinUIResource::GetParentComponent(IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_parent;
    if (!m_parent) return E_FAIL;
    m_parent->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetRect(RECT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetStyle(DWORD* outStyle, DWORD* outExStyle) {
    if (!outStyle || !outExStyle) return STG_E_INVALIDPARAMETER;
    *outStyle = style;
    *outExStyle = exStyle;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::SetStyle(DWORD newStyle, DWORD newExStyle) {
    style = newStyle;
    exStyle = newExStyle;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetPropertyCount(long* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = static_cast<long>(properties.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetPropertyAt(long index, long* globalId, VARIANT* value, BOOL* delayed) {
    if (!globalId || !value || !delayed) return STG_E_INVALIDPARAMETER;
    if (index < 0 || static_cast<size_t>(index) >= properties.size()) return E_INVALIDARG;
    const BinUIProperty& p = properties[static_cast<size_t>(index)];
    // VariantInit overwrites without freeing, so the caller must pass a variant that owns nothing.
    VariantInit(value);
    const HRESULT hr = VariantCopy(value, const_cast<VARIANT*>(static_cast<const VARIANT*>(&p.value)));
    // The ID and the delayed flag are written only once the copy has succeeded.
    if (FAILED(hr)) return hr;
    *globalId = p.id;
    *delayed = p.delayed ? TRUE : FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBinUIResource::GetPropertyNameAt(long index, BSTR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= properties.size()) return E_INVALIDARG;
    return CopyString(properties[static_cast<size_t>(index)].name, out);
}

}  // namespace vuruzo
