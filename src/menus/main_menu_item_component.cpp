#include "menus/main_menu_item_component.h"

#include "core/property_map_builder.h"

_bstr_t CMainMenuItemComponent::ClassName() {
    static const _bstr_t name(L"coolmainmenuitem");
    return name;
}

CUIComponentPropertyMap2* CMainMenuItemComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMainMenuItemComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CMainMenuItemComponent::ClassSkin& CMainMenuItemComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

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

CUIComponentPropertyMap2* CMainMenuItemComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMainMenuItemComponent::GetComponentClassName() { return ClassName(); }
