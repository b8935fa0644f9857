#include "menus/split_menu_item_component.h"

#include "core/property_map_builder.h"

_bstr_t CSplitMenuItemComponent::ClassName() {
    static const _bstr_t name(L"splitmenuitem");
    return name;
}

CUIComponentPropertyMap2* CSplitMenuItemComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSplitMenuItemComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CSplitMenuItemComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSplitMenuItemComponent::GetComponentClassName() { return ClassName(); }
