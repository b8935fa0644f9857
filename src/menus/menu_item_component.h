// The menu item: a windowless item of a popup menu.
// Registered as "coolmenuitem"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CMenuItemComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(38000);

    struct ClassSkin {
        _bstr_t subMenuArrow;
        _bstr_t checkImage;
        _bstr_t radioImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);
};
