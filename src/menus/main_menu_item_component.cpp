#include "menus/main_menu_item_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMainMenuItemComponent, L"coolmainmenuitem");

void CMainMenuItemComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMainMenuItemComponent);

std::vector<core::ClassSkinValue> CMainMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"SubMenuArrow", s.subMenuArrow},
        {L"CheckImage", s.checkImage},
        {L"RadioImage", s.radioImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
        {L"HighlightColor", s.highlightColor},
        {L"EnableHighlightTextColor", s.enableHighlightTextColor},
        {L"Height", s.height},
    };
}
