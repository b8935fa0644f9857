// The value conversions behind the components' property getters and
// setters. Getters answer STG_E_INVALIDPARAMETER for a null result and fill
// the VARIANT with the named type. Setters convert the value to their type;
// a value that does not convert answers the conversion's error and leaves
// the stored value as it was (setters run on the framework's side of the
// module boundary, where nothing may be thrown). None of them throws: an
// exception inside becomes its HRESULT (std::bad_alloc E_OUTOFMEMORY) and is
// reported to the exception sink.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "vuruzo/property_map.h"

namespace core {

long PropGetBool(bool value, VARIANT* out) noexcept;                   // VT_BOOL
long PropGetI4(long value, VARIANT* out) noexcept;                     // VT_I4
long PropGetInt(int value, VARIANT* out) noexcept;                     // VT_INT
long PropGetUI4(unsigned long value, VARIANT* out) noexcept;           // VT_UI4
long PropGetR8(double value, VARIANT* out) noexcept;                   // VT_R8
long PropGetString(const std::wstring& value, VARIANT* out) noexcept;  // VT_BSTR (E_OUTOFMEMORY)

long PropSetBool(bool& stored, const VARIANT& value) noexcept;  // any non-zero boolean is true
long PropSetI4(long& stored, const VARIANT& value) noexcept;
long PropSetI4(int& stored, const VARIANT& value) noexcept;
long PropSetInt(int& stored, const VARIANT& value) noexcept;    // through VT_INT
long PropSetUI4(unsigned long& stored, const VARIANT& value) noexcept;
long PropSetR8(double& stored, const VARIANT& value) noexcept;
long PropSetString(std::wstring& stored, const VARIANT& value) noexcept;

// Properties that take names (a value table of {value, name} pairs ended by
// a null name, matched ignoring case): the getter answers the value's name
// as VT_BSTR, empty for a value the table lacks; the setter converts the
// value to a string and stores the value of that name, or answers E_FAIL
// and keeps the value for a name the table lacks.
long PropGetNamed(const UIPropertyValueName* table, long value, VARIANT* out) noexcept;
long PropSetNamed(const UIPropertyValueName* table, long& stored, const VARIANT& value) noexcept;
// The alignment names: "AlignLeft", "AlignCenter", "AlignRight" (0..2) and
// "AlignTop", "AlignVCenter", "AlignBottom" (0..2).
extern const UIPropertyValueName kAlignXNames[];
extern const UIPropertyValueName kAlignYNames[];

// The conversion behind the setters (VariantChangeType into `converted`,
// by default). Tests replace it to drive the failure answers; answers the
// previous one.
using VariantConverter = HRESULT (*)(VARIANT& converted, const VARIANT& value, VARTYPE vt);
VariantConverter SetVariantConverter(VariantConverter converter) noexcept;

}  // namespace core
