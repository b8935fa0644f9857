#include "lists/list_box_component.h"

#include "core/property_map_builder.h"

_bstr_t CListBoxComponent::ClassName() {
    static const _bstr_t name(L"ListBoxComponent");
    return name;
}

CUIComponentPropertyMap2* CListBoxComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CListBoxComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CListBoxComponent::ClassSkin& CListBoxComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CListBoxComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

CUIComponentPropertyMap2* CListBoxComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CListBoxComponent::GetComponentClassName() { return ClassName(); }
