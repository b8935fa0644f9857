#include "lists/list_view_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CListViewComponent, L"ListViewComponent");

void CListViewComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CListViewComponent);

std::vector<core::ClassSkinValue> CListViewComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CheckBoxImage", s.checkBoxImage},
        {L"HighlightTextColor", s.highlightTextColor},
    };
}
