#include "notify/reminder_component.h"

#include "core/property_map_builder.h"

_bstr_t CReminderComponent::ClassName() {
    static const _bstr_t name(L"ReminderComponent");
    return name;
}

CUIComponentPropertyMap2* CReminderComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CReminderComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CReminderComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CReminderComponent::GetComponentClassName() { return ClassName(); }
