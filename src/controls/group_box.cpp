#include "controls/group_box.h"

#include "core/property_map_builder.h"

_bstr_t CGroupBox::ClassName() {
    static const _bstr_t name(L"GroupBox");
    return name;
}

CUIComponentPropertyMap2* CGroupBox::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CGroupBox::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CGroupBox::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CGroupBox::GetComponentClassName() { return ClassName(); }
