#include "menus/cool_menu_button.h"

#include "core/property_map_builder.h"

_bstr_t CCoolMenuButton::ClassName() {
    static const _bstr_t name(L"CoolMenuButton");
    return name;
}

CUIComponentPropertyMap2* CCoolMenuButton::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CCoolMenuButton::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CCoolMenuButton::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CCoolMenuButton::GetComponentClassName() { return ClassName(); }
