#include "menus/main_menu_item_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMainMenuItemComponent, L"coolmainmenuitem");

void CMainMenuItemComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMainMenuItemComponent);

std::vector<core::ClassSkinValue> CMainMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = CMenuItemComponent::ItemSkinValues(s);
    values.emplace_back(L"HighlightColor", s.highlightColor);
    values.emplace_back(L"EnableHighlightTextColor", s.enableHighlightTextColor);
    values.emplace_back(L"Height", s.height);
    return values;
}
