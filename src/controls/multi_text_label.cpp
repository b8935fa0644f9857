#include "controls/multi_text_label.h"

#include "core/property_map_builder.h"

_bstr_t CMultiTextLabel::ClassName() {
    static const _bstr_t name(L"MultiTextLabel");
    return name;
}

CUIComponentPropertyMap2* CMultiTextLabel::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMultiTextLabel::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CMultiTextLabel::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMultiTextLabel::GetComponentClassName() { return ClassName(); }
