#include "controls/string_item.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CStringItem, L"StringItem");

void CStringItem::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
