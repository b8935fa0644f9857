#include "lists/link_list_component.h"

#include "core/property_map_builder.h"

_bstr_t CLinkListComponent::ClassName() {
    static const _bstr_t name(L"LinkListComponent");
    return name;
}

CUIComponentPropertyMap2* CLinkListComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CLinkListComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CLinkListComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CLinkListComponent::GetComponentClassName() { return ClassName(); }
