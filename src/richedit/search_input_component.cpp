#include "richedit/search_input_component.h"

#include "core/property_map_builder.h"

_bstr_t CSearchInputComponent::ClassName() {
    static const _bstr_t name(L"SearchInput");
    return name;
}

CUIComponentPropertyMap2* CSearchInputComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSearchInputComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CSearchInputComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSearchInputComponent::GetComponentClassName() { return ClassName(); }
