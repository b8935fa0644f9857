/*
 * Registers the class and leaves its property map to BuildSplitterPropertyMap.
 */
#include "tabs/ver_splitter_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CVerSplitterComponent, L"VerSplitterComponent");

void CVerSplitterComponent::BuildPropertyMap() {
    BuildSplitterPropertyMap(*GetStaticPropertyMap2(), kPropertyBlock);
}
