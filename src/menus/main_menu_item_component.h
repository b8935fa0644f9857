// The main menu item: a windowless menu-bar item with a hot state.
// Registered as "coolmainmenuitem"; a windowless component.
#pragma once

#include <comutil.h>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

class CMainMenuItemComponent : public CNoneWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 129000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    // Class-level skin values shared by every instance, refilled each time a
    // skin becomes ready.
    struct ClassSkin {
        _bstr_t subMenuArrow;
        _bstr_t checkImage;
        _bstr_t radioImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        unsigned long highlightColor = 0;
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    static ClassSkin& ClassSkinStatics();
    // The skin keys in reading order, each bound to its class static.
    using ClassSkinOwner = CMainMenuItemComponent;
    static std::vector<core::ClassSkinValue> ClassSkinValues();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
