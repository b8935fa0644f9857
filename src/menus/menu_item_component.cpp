#include "menus/menu_item_component.h"

#include "core/property_map_builder.h"

_bstr_t CMenuItemComponent::ClassName() {
    static const _bstr_t name(L"coolmenuitem");
    return name;
}

CUIComponentPropertyMap2* CMenuItemComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMenuItemComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CMenuItemComponent::ClassSkin& CMenuItemComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"SubMenuArrow", s.subMenuArrow},
        {L"CheckImage", s.checkImage},
        {L"RadioImage", s.radioImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
        {L"EnableHighlightTextColor", s.enableHighlightTextColor},
        {L"Height", s.height},
    };
}

CUIComponentPropertyMap2* CMenuItemComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMenuItemComponent::GetComponentClassName() { return ClassName(); }
