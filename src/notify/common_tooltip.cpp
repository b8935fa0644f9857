#include "notify/common_tooltip.h"

#include "core/property_map_builder.h"

_bstr_t CCommonTooltip::ClassName() {
    static const _bstr_t name(L"CommonTooltip");
    return name;
}

CUIComponentPropertyMap2* CCommonTooltip::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CCommonTooltip::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CCommonTooltip::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CCommonTooltip::GetComponentClassName() { return ClassName(); }
