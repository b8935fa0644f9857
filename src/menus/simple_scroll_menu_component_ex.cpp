#include "menus/simple_scroll_menu_component_ex.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleScrollMenuComponentEx, L"simplescrollmenuex");

void CSimpleScrollMenuComponentEx::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);

std::vector<core::ClassSkinValue> CSimpleScrollMenuComponentEx::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = CSimpleScrollMenuComponent::ScrollMenuSkinValues(s);
    values.emplace_back(L"HighlightColor", s.highlightColor);
    return values;
}
