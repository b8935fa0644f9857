#include "menus/menu_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMenuComponent, L"coolmenu");

void CMenuComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMenuComponent);

std::vector<core::ClassSkinValue> CMenuComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"Width", s.width},
        {L"MenuMarginLeft", s.menuMarginLeft},
        {L"MenuMarginRight", s.menuMarginRight},
        {L"MenuMarginTop", s.menuMarginTop},
        {L"MenuMarginBottom", s.menuMarginBottom},
        {L"SimpleRegionID", s.simpleRegionID},
    };
}
