// Reading and writing bag entries inside the framework (not exported).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "vuruzo/ui_object.h"

namespace vuruzo {

// A numeric entry (any type VariantToLong takes). False when the entry is
// missing or not a number; *out is then left unchanged.
bool BagGetLong(IXParam* bag, const wchar_t* name, long* out) noexcept;
// A pointer entry; null when missing.
void* BagGetPointer(IXParam* bag, const wchar_t* name) noexcept;
void BagSetLong(IXParam* bag, const wchar_t* name, long value) noexcept;
void BagSetPointer(IXParam* bag, const wchar_t* name, const void* value) noexcept;

}  // namespace vuruzo
