#include "lists/simple_list_view_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleListViewComponent, L"SimpleListViewComponent");

void CSimpleListViewComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleListViewComponent);

std::vector<core::ClassSkinValue> CSimpleListViewComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}
