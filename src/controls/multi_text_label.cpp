#include "controls/multi_text_label.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMultiTextLabel, L"MultiTextLabel");

void CMultiTextLabel::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
