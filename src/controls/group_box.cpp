#include "controls/group_box.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CGroupBox, L"GroupBox");

void CGroupBox::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
