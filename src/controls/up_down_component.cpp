#include "controls/up_down_component.h"

#include "core/property_map_builder.h"

_bstr_t CUpDownComponent::ClassName() {
    static const _bstr_t name(L"UpDownComponent");
    return name;
}

CUIComponentPropertyMap2* CUpDownComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CUpDownComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUpDownComponent::ClassSkin& CUpDownComponent::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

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

CUIComponentPropertyMap2* CUpDownComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CUpDownComponent::GetComponentClassName() { return ClassName(); }
