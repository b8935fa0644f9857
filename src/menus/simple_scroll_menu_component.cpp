#include "menus/simple_scroll_menu_component.h"

#include "core/property_map_builder.h"

_bstr_t CSimpleScrollMenuComponent::ClassName() {
    static const _bstr_t name(L"simplescrollmenu");
    return name;
}

CUIComponentPropertyMap2* CSimpleScrollMenuComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSimpleScrollMenuComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CSimpleScrollMenuComponent::ClassSkin& CSimpleScrollMenuComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CSimpleScrollMenuComponent::ClassSkinValues() {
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
    };
}

CUIComponentPropertyMap2* CSimpleScrollMenuComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSimpleScrollMenuComponent::GetComponentClassName() { return ClassName(); }
