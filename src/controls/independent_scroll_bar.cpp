#include "controls/independent_scroll_bar.h"

#include "core/property_map_builder.h"

_bstr_t CIndependentScrollBar::ClassName() {
    static const _bstr_t name(L"IndependentScrollBar");
    return name;
}

CUIComponentPropertyMap2* CIndependentScrollBar::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CIndependentScrollBar::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CIndependentScrollBar::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CIndependentScrollBar::GetComponentClassName() { return ClassName(); }
