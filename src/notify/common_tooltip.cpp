#include "notify/common_tooltip.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CCommonTooltip, L"CommonTooltip");

void CCommonTooltip::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
