#include "menus/simple_scroll_menu_component_ex.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleScrollMenuComponentEx, L"simplescrollmenuex");

void CSimpleScrollMenuComponentEx::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);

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
