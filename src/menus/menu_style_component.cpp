#include "menus/menu_style_component.h"

#include "core/property_map_builder.h"

_bstr_t CMenuStyleComponent::ClassName() {
    static const _bstr_t name(L"MenuStyle");
    return name;
}

CUIComponentPropertyMap2* CMenuStyleComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMenuStyleComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CMenuStyleComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMenuStyleComponent::GetComponentClassName() { return ClassName(); }
