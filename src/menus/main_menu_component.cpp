#include "menus/main_menu_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMainMenuComponent, L"coolmainmenu");

void CMainMenuComponent::BuildPropertyMap() {
    // Chains the coolmenu map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CMenuComponent::GetStaticPropertyMap2());
}
