#include "tabs/super_tab_ctrl.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSuperTabCtrl, L"SuperTabCtrl");

void CSuperTabCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSuperTabCtrl);

std::vector<core::ClassSkinValue> CSuperTabCtrl::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CloseButtonIcon", s.closeButtonIcon},
        {L"CloseButtonRight", s.closeButtonRight},
    };
}
