#include "lists/tree_view_component.h"

#include "core/property_map_builder.h"

_bstr_t CTreeViewComponent::ClassName() {
    static const _bstr_t name(L"TreeViewComponent");
    return name;
}

CUIComponentPropertyMap2* CTreeViewComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CTreeViewComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CTreeViewComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CTreeViewComponent::GetComponentClassName() { return ClassName(); }
