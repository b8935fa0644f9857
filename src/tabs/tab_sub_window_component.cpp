#include "tabs/tab_sub_window_component.h"

#include "core/property_map_builder.h"

_bstr_t CTabSubWindowComponent::ClassName() {
    static const _bstr_t name(L"PropetyPageComponent");
    return name;
}

CUIComponentPropertyMap2* CTabSubWindowComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CTabSubWindowComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CTabSubWindowComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CTabSubWindowComponent::GetComponentClassName() { return ClassName(); }
