// Class-level skin values: values that every instance of a component class
// shares, read from the skin manager under the class's registered name each
// time a skin becomes ready.
#pragma once

#include <windows.h>
#include <comutil.h>

#include <variant>
#include <vector>

#include "vuruzo/skin.h"

namespace core {

// One class-level value: its key in the skin and the class static it is read
// into (a string, a COLORREF colour or an integer).
class ClassSkinValue {
public:
    enum class Kind { String, Colour, Int };

    ClassSkinValue(const wchar_t* key, _bstr_t& destination) noexcept : key_(key), destination_(&destination) {}
    ClassSkinValue(const wchar_t* key, unsigned long& destination) noexcept
        : key_(key), destination_(&destination) {}
    ClassSkinValue(const wchar_t* key, int& destination) noexcept : key_(key), destination_(&destination) {}

    const wchar_t* Key() const noexcept { return key_; }
    Kind GetKind() const noexcept { return static_cast<Kind>(destination_.index()); }
    // The destination's current value (VT_BSTR, VT_UI4 or VT_I4).
    _variant_t Value() const;

    // Reads the key for the class into the destination; a missing key or a
    // value that does not convert leaves the destination as it was.
    void Read(ISkinManager* skin, const wchar_t* className) const;

private:
    const wchar_t* key_;
    std::variant<_bstr_t*, unsigned long*, int*> destination_;
};

// Reads every value, in order. Nothing is read without a skin manager.
void ReadClassSkin(ISkinManager* skin, const wchar_t* className, const std::vector<ClassSkinValue>& values);

}  // namespace core
