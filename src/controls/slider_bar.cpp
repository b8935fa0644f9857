#include "controls/slider_bar.h"

#include "core/property_map_builder.h"

_bstr_t CSliderBar::ClassName() {
    static const _bstr_t name(L"SliderBar");
    return name;
}

CUIComponentPropertyMap2* CSliderBar::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSliderBar::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CSliderBar::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSliderBar::GetComponentClassName() { return ClassName(); }
