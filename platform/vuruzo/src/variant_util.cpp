/*
 * Converts VARIANT values to numbers, flags and text and back, and compares text without regard to
 * case. VariantToBool falls back on VariantToLong, which hands text to ParseNumberText, so all of
 * them accept the same number formats. The readers report an unusable value by returning false.
 * The setters overwrite their target without clearing it, so it must not own a string or object at
 * that time.
 */
#include "internal.h"

#include <cwctype>

namespace vuruzo {

// Null counts as empty text. The order is that of the uppercased characters: "abc" against "AB"
// differs at the third place, C against the terminator, and gives 1.
int CompareNoCase(const wchar_t* a, const wchar_t* b) noexcept {
    a = a ? a : L"";
    b = b ? b : L"";
    for (;; ++a, ++b) {
        const wchar_t ca = static_cast<wchar_t>(std::towupper(*a));
        const wchar_t cb = static_cast<wchar_t>(std::towupper(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

bool ParseNumberText(const wchar_t* text, long* out) noexcept {
    if (!text) return false;
    while (std::iswspace(*text)) ++text;
    if (!*text) return false;
    const wchar_t* end = nullptr;
    long value = 0;
    if (*text == L'#') {
        // #RRGGBB: a colour, stored as COLORREF (0x00BBGGRR).
        wchar_t* stop = nullptr;
        const unsigned long rgb = std::wcstoul(text + 1, &stop, 16);
        // Parsing has to stop right after six characters, so "#FFF", which stops at text + 4, is
        // refused.
        if (stop != text + 7) return false;
        // "#FF8000" gives red 0xFF, green 0x80 and blue 0, stored as 0x000080FF.
        value = static_cast<long>(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        end = stop;
    } else if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        wchar_t* stop = nullptr;
        const unsigned long v = std::wcstoul(text + 2, &stop, 16);
        if (stop == text + 2) return false;
        value = static_cast<long>(v);
        end = stop;
    } else {
        wchar_t* stop = nullptr;
        const long long v = std::wcstoll(text, &stop, 10);
        if (stop == text) return false;
        // The range covers signed and unsigned 32-bit values, so "4294967295" is accepted and
        // stored as -1. Text too large for long long is clamped by wcstoll and fails here too.
        if (v < -2147483648LL || v > 4294967295LL) return false;
        value = static_cast<long>(v);
        end = stop;
    }
    while (std::iswspace(*end)) ++end;
    // Only white space may follow the number: "12 " is accepted, "12px" is not, and then *out
    // keeps its old value.
    if (*end) return false;
    *out = value;
    return true;
}

bool VariantToLong(const VARIANT& v, long* out) noexcept {
    switch (V_VT(&v)) {
    case VT_I1: *out = V_I1(&v); return true;
    case VT_UI1: *out = V_UI1(&v); return true;
    case VT_I2: *out = V_I2(&v); return true;
    case VT_UI2: *out = V_UI2(&v); return true;
    case VT_I4: *out = V_I4(&v); return true;
    case VT_UI4: *out = static_cast<long>(V_UI4(&v)); return true;
    case VT_INT: *out = V_INT(&v); return true;
    case VT_UINT: *out = static_cast<long>(V_UINT(&v)); return true;
    case VT_I8: *out = static_cast<long>(V_I8(&v)); return true;
    case VT_UI8: *out = static_cast<long>(V_UI8(&v)); return true;
    // VARIANT_TRUE is -1; callers get 1 instead.
    case VT_BOOL: *out = V_BOOL(&v) ? 1 : 0; return true;
    case VT_BSTR: return ParseNumberText(V_BSTR(&v), out);
    default: break;
    }
    VARIANT tmp;
    VariantInit(&tmp);
    // The source is only read, despite the cast. A VT_I4 result owns nothing, so tmp needs no
    // clearing.
    if (FAILED(VariantChangeType(&tmp, const_cast<VARIANT*>(&v), 0, VT_I4))) return false;
    *out = V_I4(&tmp);
    return true;
}

bool VariantToBool(const VARIANT& v, BOOL* out) noexcept {
    // The words are tried first, then numbers: "0" gives FALSE and "2" gives TRUE, while "yes" is
    // no value at all.
    if (V_VT(&v) == VT_BSTR && V_BSTR(&v)) {
        const wchar_t* s = V_BSTR(&v);
        if (EqualsNoCase(s, L"true")) { *out = TRUE; return true; }
        if (EqualsNoCase(s, L"false")) { *out = FALSE; return true; }
    }
    long n = 0;
    if (!VariantToLong(v, &n)) return false;
    *out = n != 0;
    return true;
}

bool VariantToString(const VARIANT& v, std::wstring* out) {
    // The stored BSTR length is used, so text with embedded null characters is copied whole.
    if (V_VT(&v) == VT_BSTR) {
        *out = V_BSTR(&v) ? std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) : std::wstring();
        return true;
    }
    if (V_VT(&v) == VT_EMPTY) {
        out->clear();
        return true;
    }
    VARIANT tmp;
    VariantInit(&tmp);
    if (FAILED(VariantChangeType(&tmp, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return false;
    *out = V_BSTR(&tmp) ? std::wstring(V_BSTR(&tmp), SysStringLen(V_BSTR(&tmp))) : std::wstring();
    // The converted string belongs to tmp and is freed only after it has been copied.
    VariantClear(&tmp);
    return true;
}

void SetVariantLong(VARIANT* out, long value) noexcept {
    V_VT(out) = VT_I4;
    V_I4(out) = value;
}

void SetVariantULong(VARIANT* out, unsigned long value) noexcept {
    V_VT(out) = VT_UI4;
    V_UI4(out) = value;
}

void SetVariantBool(VARIANT* out, BOOL value) noexcept {
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The caller owns the new string. If allocation fails, *out is left untouched.
HRESULT SetVariantString(VARIANT* out, const std::wstring& value) noexcept {
    BSTR b = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (!b) return E_OUTOFMEMORY;
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = b;
    return S_OK;
}

// Empty text still gives an allocated BSTR, so null can only mean that memory ran out.
HRESULT CopyToBstr(const std::wstring& text, BSTR* out) noexcept {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace vuruzo
