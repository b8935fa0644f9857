#include "controls/simple_volumn_component.h"

#include "core/property_map_builder.h"

_bstr_t CSimpleVolumnComponent::ClassName() {
    static const _bstr_t name(L"SimpleVolumn");
    return name;
}

CUIComponentPropertyMap2* CSimpleVolumnComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSimpleVolumnComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CSimpleVolumnComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSimpleVolumnComponent::GetComponentClassName() { return ClassName(); }
