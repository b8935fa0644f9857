#include "tabs/tab_sub_window_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTabSubWindowComponent, L"PropetyPageComponent");

void CTabSubWindowComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
