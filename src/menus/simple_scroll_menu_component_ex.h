// The extended scroll menu: a scroll menu with portraits, render backgrounds and tooltips.
// Registered as "simplescrollmenuex"; a window component.
#pragma once

#include "core/component_class.h"
#include "menus/simple_scroll_menu_component.h"
#include "vuruzo/component.h"

class CSimpleScrollMenuComponentEx : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(186000);

    // The scroll menu's skin values and the highlight colour.
    struct ClassSkin : CSimpleScrollMenuComponent::ClassSkin {
        unsigned long highlightColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);
};
