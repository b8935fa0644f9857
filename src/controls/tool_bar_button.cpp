#include "controls/tool_bar_button.h"

#include "core/property_map_builder.h"

_bstr_t CToolBarButton::ClassName() {
    static const _bstr_t name(L"toolbarbutton");
    return name;
}

CUIComponentPropertyMap2* CToolBarButton::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CToolBarButton::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CToolBarButton::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CToolBarButton::GetComponentClassName() { return ClassName(); }
