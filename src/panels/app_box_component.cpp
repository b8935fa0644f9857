#include "panels/app_box_component.h"

#include "core/property_map_builder.h"

_bstr_t CAppBoxComponent::ClassName() {
    static const _bstr_t name(L"AppBoxComponent");
    return name;
}

CUIComponentPropertyMap2* CAppBoxComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CAppBoxComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CAppBoxComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CAppBoxComponent::GetComponentClassName() { return ClassName(); }
