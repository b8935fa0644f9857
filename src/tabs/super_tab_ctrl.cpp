#include "tabs/super_tab_ctrl.h"

#include "core/property_map_builder.h"

_bstr_t CSuperTabCtrl::ClassName() {
    static const _bstr_t name(L"SuperTabCtrl");
    return name;
}

CUIComponentPropertyMap2* CSuperTabCtrl::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSuperTabCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CSuperTabCtrl::ClassSkin& CSuperTabCtrl::ClassSkinStatics() {
    static ClassSkin statics;
    return statics;
}

std::vector<core::ClassSkinValue> CSuperTabCtrl::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CloseButtonIcon", s.closeButtonIcon},
        {L"CloseButtonRight", s.closeButtonRight},
    };
}

CUIComponentPropertyMap2* CSuperTabCtrl::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSuperTabCtrl::GetComponentClassName() { return ClassName(); }
