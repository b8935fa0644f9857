#include "menus/main_menu_component.h"

#include "core/property_map_builder.h"

_bstr_t CMainMenuComponent::ClassName() {
    static const _bstr_t name(L"coolmainmenu");
    return name;
}

CUIComponentPropertyMap2* CMainMenuComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMainMenuComponent::BuildPropertyMap() {
    // Chains the coolmenu map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CMenuComponent::GetStaticPropertyMap2());
}

CUIComponentPropertyMap2* CMainMenuComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMainMenuComponent::GetComponentClassName() { return ClassName(); }
