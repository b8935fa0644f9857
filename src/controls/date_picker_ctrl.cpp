#include "controls/date_picker_ctrl.h"

#include "core/property_map_builder.h"

_bstr_t CDatePickerCtrl::ClassName() {
    static const _bstr_t name(L"DatePickerCtrl");
    return name;
}

CUIComponentPropertyMap2* CDatePickerCtrl::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CDatePickerCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CDatePickerCtrl::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CDatePickerCtrl::GetComponentClassName() { return ClassName(); }
