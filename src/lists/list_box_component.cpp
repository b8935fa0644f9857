#include "lists/list_box_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CListBoxComponent, L"ListBoxComponent");

void CListBoxComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CListBoxComponent);

std::vector<core::ClassSkinValue> CListBoxComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}
