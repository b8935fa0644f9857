#include "controls/multi_image_component.h"

#include "core/property_map_builder.h"

_bstr_t CMultiImageComponent::ClassName() {
    static const _bstr_t name(L"MultiImage");
    return name;
}

CUIComponentPropertyMap2* CMultiImageComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CMultiImageComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CMultiImageComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CMultiImageComponent::GetComponentClassName() { return ClassName(); }
