/*
 * Bridges class-wide skin statics and the skin manager: one visit over the stored pointer copies a
 * static out as a variant, another lets the pointer's type select the conversion for the value
 * read in.
 */
#include "core/class_skin.h"

namespace core {

_variant_t ClassSkinValue::Value() const {
    struct ToVariant {
        _variant_t operator()(const _bstr_t* s) const { return _variant_t(*s); }
        _variant_t operator()(const unsigned long* c) const { return _variant_t(*c); }
        // The cast picks the long constructor, which yields VT_I4; an int passed directly could
        // yield VT_INT.
        _variant_t operator()(const int* i) const { return _variant_t(static_cast<long>(*i)); }
    };
    return std::visit(ToVariant{}, destination_);
}

void ClassSkinValue::Read(ISkinManager* skin, const wchar_t* className) const {
    VARIANT scratch;
    VariantInit(&scratch);
    // The helper leaves the destination untouched on a missing key and
    // clears the scratch variant itself.
    std::visit([&](auto* destination) { CUISkinHelper::GetSkinProp(skin, className, key_, scratch, *destination); },
               destination_);
    VariantClear(&scratch);
}

void ReadClassSkin(ISkinManager* skin, const wchar_t* className, const std::vector<ClassSkinValue>& values) {
    if (!skin) return;
    for (const ClassSkinValue& value : values) value.Read(skin, className);
}

}  // namespace core
