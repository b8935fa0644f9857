#include "controls/progress_bar_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CProgressBarComponent, L"ProgressBarComponent");

void CProgressBarComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
