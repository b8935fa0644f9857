#include "richedit/combo_box_component_ex.h"

#include "core/property_map_builder.h"

_bstr_t CComboBoxComponentEx::ClassName() {
    static const _bstr_t name(L"ComboBoxEx");
    return name;
}

CUIComponentPropertyMap2* CComboBoxComponentEx::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CComboBoxComponentEx::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CComboBoxComponentEx::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CComboBoxComponentEx::GetComponentClassName() { return ClassName(); }
