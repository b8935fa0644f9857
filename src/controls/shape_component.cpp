#include "controls/shape_component.h"

#include "core/property_map_builder.h"

_bstr_t CShapeComponent::ClassName() {
    static const _bstr_t name(L"SimpleShape");
    return name;
}

CUIComponentPropertyMap2* CShapeComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CShapeComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CShapeComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CShapeComponent::GetComponentClassName() { return ClassName(); }
