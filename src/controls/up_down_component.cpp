#include "controls/up_down_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CUpDownComponent, L"UpDownComponent");

void CUpDownComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CUpDownComponent);

std::vector<core::ClassSkinValue> CUpDownComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"UpLeftDownImage", s.upLeftDownImage},
        {L"UpLeftUnDownImage", s.upLeftUnDownImage},
        {L"UpLeftHotImage", s.upLeftHotImage},
        {L"UpLeftDisableImage", s.upLeftDisableImage},
        {L"DownRightDownImage", s.downRightDownImage},
        {L"DownRightUnDownImage", s.downRightUnDownImage},
        {L"DownRightHotImage", s.downRightHotImage},
        {L"DownRightDisableImage", s.downRightDisableImage},
    };
}
