#include "tabs/ver_splitter_component.h"

#include "core/property_map_builder.h"

_bstr_t CVerSplitterComponent::ClassName() {
    static const _bstr_t name(L"VerSplitterComponent");
    return name;
}

CUIComponentPropertyMap2* CVerSplitterComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CVerSplitterComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CVerSplitterComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CVerSplitterComponent::GetComponentClassName() { return ClassName(); }
