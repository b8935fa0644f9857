#include "controls/date_picker_ctrl.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CDatePickerCtrl, L"DatePickerCtrl");

void CDatePickerCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
