#include "richedit/hot_key_component.h"

#include "core/property_map_builder.h"

_bstr_t CHotKeyComponet::ClassName() {
    static const _bstr_t name(L"HotKeyComponent");
    return name;
}

CUIComponentPropertyMap2* CHotKeyComponet::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CHotKeyComponet::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CHotKeyComponet::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CHotKeyComponet::GetComponentClassName() { return ClassName(); }
