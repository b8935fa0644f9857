// The main menu item: a windowless menu-bar item with a hot state.
// Registered as "coolmainmenuitem"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "menus/menu_item_component.h"
#include "vuruzo/component.h"

class CMainMenuItemComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(129000);

    // A menu item's skin values, then the bar's own.
    struct ClassSkin : CMenuItemComponent::ItemSkin {
        unsigned long highlightColor = 0;
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMainMenuItemComponent);
};
