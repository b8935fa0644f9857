#include "lists/list_view_component.h"

#include "core/property_map_builder.h"

_bstr_t CListViewComponent::ClassName() {
    static const _bstr_t name(L"ListViewComponent");
    return name;
}

CUIComponentPropertyMap2* CListViewComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CListViewComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CListViewComponent::ClassSkin& CListViewComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CListViewComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CheckBoxImage", s.checkBoxImage},
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

CUIComponentPropertyMap2* CListViewComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CListViewComponent::GetComponentClassName() { return ClassName(); }
