#include "menus/cool_menu_button.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CCoolMenuButton, L"CoolMenuButton");

void CCoolMenuButton::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
