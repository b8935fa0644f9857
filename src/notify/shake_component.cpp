#include "notify/shake_component.h"

#include "core/property_map_builder.h"

_bstr_t CShakeComponent::ClassName() {
    static const _bstr_t name(L"Shake");
    return name;
}

CUIComponentPropertyMap2* CShakeComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CShakeComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CShakeComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CShakeComponent::GetComponentClassName() { return ClassName(); }
