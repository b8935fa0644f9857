#include "lists/simple_list_view_component.h"

#include "core/property_map_builder.h"

_bstr_t CSimpleListViewComponent::ClassName() {
    static const _bstr_t name(L"SimpleListViewComponent");
    return name;
}

CUIComponentPropertyMap2* CSimpleListViewComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSimpleListViewComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CSimpleListViewComponent::ClassSkin& CSimpleListViewComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CSimpleListViewComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

CUIComponentPropertyMap2* CSimpleListViewComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSimpleListViewComponent::GetComponentClassName() { return ClassName(); }
