#include "menus/simple_scroll_menu_component_ex.h"

#include "core/property_map_builder.h"

_bstr_t CSimpleScrollMenuComponentEx::ClassName() {
    static const _bstr_t name(L"simplescrollmenuex");
    return name;
}

CUIComponentPropertyMap2* CSimpleScrollMenuComponentEx::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSimpleScrollMenuComponentEx::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CSimpleScrollMenuComponentEx::ClassSkin& CSimpleScrollMenuComponentEx::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CSimpleScrollMenuComponentEx::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"Width", s.width},
        {L"CheckImage", s.checkImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
        {L"EnableHighlightTextColor", s.enableHighlightTextColor},
        {L"ItemHeight", s.itemHeight},
        {L"HighlightColor", s.highlightColor},
    };
}

CUIComponentPropertyMap2* CSimpleScrollMenuComponentEx::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSimpleScrollMenuComponentEx::GetComponentClassName() { return ClassName(); }
