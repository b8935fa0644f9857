#include "controls/tool_bar_button.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CToolBarButton, L"toolbarbutton");

void CToolBarButton::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
