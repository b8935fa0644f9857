/*
 * Both overloads end in one replaceable function pointer: the zero-terminated form measures its
 * text, with null as the empty string, and calls the counted form, so an installed allocator sees
 * each copy made here.
 */
#include "core/string_copy.h"

#include <cwchar>

namespace core {
namespace {

BSTR SystemAllocator(const OLECHAR* text, UINT length) { return SysAllocStringLen(text, length); }

BstrAllocator g_allocator = &SystemAllocator;

}  // namespace

BSTR CopyToBstr(const wchar_t* text, UINT length) noexcept { return g_allocator(text, length); }

BSTR CopyToBstr(const wchar_t* text) noexcept {
    if (!text) text = L"";
    return CopyToBstr(text, static_cast<UINT>(std::wcslen(text)));
}

BstrAllocator SetBstrAllocator(BstrAllocator allocator) noexcept {
    BstrAllocator previous = g_allocator;
    g_allocator = allocator ? allocator : &SystemAllocator;
    return previous;
}

}  // namespace core
