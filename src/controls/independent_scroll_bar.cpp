#include "controls/independent_scroll_bar.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CIndependentScrollBar, L"IndependentScrollBar");

void CIndependentScrollBar::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
