#include "menus/menu_component.h"

#include "core/property_map_builder.h"

_bstr_t CMenuComponent::ClassName() {
    static const _bstr_t name(L"coolmenu");
    return name;
}

CUIComponentPropertyMap2* CMenuComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMenuComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CMenuComponent::ClassSkin& CMenuComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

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

CUIComponentPropertyMap2* CMenuComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMenuComponent::GetComponentClassName() { return ClassName(); }
