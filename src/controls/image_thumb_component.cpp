#include "controls/image_thumb_component.h"

#include "core/property_map_builder.h"

_bstr_t CImageThumbComponent::ClassName() {
    static const _bstr_t name(L"ImageThumb");
    return name;
}

CUIComponentPropertyMap2* CImageThumbComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CImageThumbComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CImageThumbComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CImageThumbComponent::GetComponentClassName() { return ClassName(); }
