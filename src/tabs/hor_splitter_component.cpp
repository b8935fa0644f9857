#include "tabs/hor_splitter_component.h"

#include "core/property_map_builder.h"

_bstr_t CHorSplitterComponent::ClassName() {
    static const _bstr_t name(L"HorSplitterComponent");
    return name;
}

CUIComponentPropertyMap2* CHorSplitterComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CHorSplitterComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CHorSplitterComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CHorSplitterComponent::GetComponentClassName() { return ClassName(); }
