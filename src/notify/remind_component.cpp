#include "notify/remind_component.h"

#include "core/property_map_builder.h"

_bstr_t CRemindComponent::ClassName() {
    static const _bstr_t name(L"RemindComponent");
    return name;
}

CUIComponentPropertyMap2* CRemindComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CRemindComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CRemindComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CRemindComponent::GetComponentClassName() { return ClassName(); }
