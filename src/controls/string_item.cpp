#include "controls/string_item.h"

#include "core/property_map_builder.h"

_bstr_t CStringItem::ClassName() {
    static const _bstr_t name(L"StringItem");
    return name;
}

CUIComponentPropertyMap2* CStringItem::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CStringItem::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

CUIComponentPropertyMap2* CStringItem::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CStringItem::GetComponentClassName() { return ClassName(); }
