/*
 * Ties the splitter to the component framework and fills its property map.
 */
#include "tabs/hor_splitter_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CHorSplitterComponent, L"HorSplitterComponent");

void CHorSplitterComponent::BuildPropertyMap() {
    BuildSplitterPropertyMap(*GetStaticPropertyMap2(), kPropertyBlock);
}
