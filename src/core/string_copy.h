// Copies of strings handed to a caller who frees them (BSTRs out of the
// plug-in's interfaces). A failed copy is reported, never handed out as an
// empty success. And the library's one way from a _bstr_t (or a string that
// may be null) to the text it holds.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <comutil.h>

#include <string>

namespace core {

// A new BSTR holding `length` characters of `text`; null when out of memory.
BSTR CopyToBstr(const wchar_t* text, UINT length) noexcept;
// The same for a zero-terminated string (null is copied as the empty string).
BSTR CopyToBstr(const wchar_t* text) noexcept;

// The allocator behind CopyToBstr (SysAllocStringLen by default). Tests
// replace it to drive the out-of-memory answers; answers the previous one.
using BstrAllocator = BSTR (*)(const OLECHAR* text, UINT length);
BstrAllocator SetBstrAllocator(BstrAllocator allocator) noexcept;

// The text of a _bstr_t, all of its length (an empty one gives "").
inline std::wstring ToWString(const _bstr_t& text) {
    const wchar_t* s = text;
    return s ? std::wstring(s, text.length()) : std::wstring();
}

// The string, or "" for null.
inline const wchar_t* OrEmpty(const wchar_t* s) noexcept { return s ? s : L""; }
inline const wchar_t* OrEmpty(const _bstr_t& s) noexcept {
    const wchar_t* p = s;
    return p ? p : L"";
}

}  // namespace core
