#include "controls/simple_volumn_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleVolumnComponent, L"SimpleVolumn");

void CSimpleVolumnComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}
