#include "controls/progress_bar_component.h"

#include "core/property_map_builder.h"

_bstr_t CProgressBarComponent::ClassName() {
    static const _bstr_t name(L"ProgressBarComponent");
    return name;
}

CUIComponentPropertyMap2* CProgressBarComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CProgressBarComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CProgressBarComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CProgressBarComponent::GetComponentClassName() { return ClassName(); }
