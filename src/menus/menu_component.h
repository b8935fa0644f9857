// The popup menu: a non-activating popup window of menu items.
// Registered as "coolmenu"; a window component.
#pragma once

#include <comutil.h>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

class CMenuComponent : public CWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 66000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    // Class-level skin values shared by every instance, refilled each time a
    // skin becomes ready.
    struct ClassSkin {
        int width = 0;
        int menuMarginLeft = 0;
        int menuMarginRight = 0;
        int menuMarginTop = 2;
        int menuMarginBottom = 1;
        _bstr_t simpleRegionID;
    };
    static ClassSkin& ClassSkinStatics();
    // The skin keys in reading order, each bound to its class static.
    using ClassSkinOwner = CMenuComponent;
    static std::vector<core::ClassSkinValue> ClassSkinValues();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
