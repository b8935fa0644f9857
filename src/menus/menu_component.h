// The popup menu: a non-activating popup window of menu items.
// Registered as "coolmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CMenuComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(66000);

    struct ClassSkin {
        int width = 0;
        int menuMarginLeft = 0;
        int menuMarginRight = 0;
        int menuMarginTop = 2;
        int menuMarginBottom = 1;
        _bstr_t simpleRegionID;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuComponent);
};
