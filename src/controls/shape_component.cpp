#include "controls/shape_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CShapeComponent, L"SimpleShape");

void CShapeComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
