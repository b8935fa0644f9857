// Copies of strings handed to a caller who frees them (BSTRs out of the
// plug-in's interfaces). A failed copy is reported, never handed out as an
// empty success.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace core {

// A new BSTR holding `length` characters of `text`; null when out of memory.
BSTR CopyToBstr(const wchar_t* text, UINT length) noexcept;
// The same for a zero-terminated string (null is copied as the empty string).
BSTR CopyToBstr(const wchar_t* text) noexcept;

// The allocator behind CopyToBstr (SysAllocStringLen by default). Tests
// replace it to drive the out-of-memory answers; answers the previous one.
using BstrAllocator = BSTR (*)(const OLECHAR* text, UINT length);
BstrAllocator SetBstrAllocator(BstrAllocator allocator) noexcept;

}  // namespace core
