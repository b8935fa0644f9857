#include "richedit/combo_box_component_ex.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CComboBoxComponentEx, L"ComboBoxEx");

void CComboBoxComponentEx::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
