#include "menus/transparent_menu_component.h"

#include "core/property_map_builder.h"

_bstr_t CTransparentMenuComponent::ClassName() {
    static const _bstr_t name(L"transparentmenu");
    return name;
}

CUIComponentPropertyMap2* CTransparentMenuComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CTransparentMenuComponent::BuildPropertyMap() {
    // Chains the coolmenu map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CMenuComponent::GetStaticPropertyMap2());
}

CUIComponentPropertyMap2* CTransparentMenuComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CTransparentMenuComponent::GetComponentClassName() { return ClassName(); }
