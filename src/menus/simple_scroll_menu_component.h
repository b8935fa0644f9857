// The simple scroll menu: a non-activating scrolling column of menu entries.
// Registered as "simplescrollmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSimpleScrollMenuComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(122000);

    struct ClassSkin {
        int width = 0;
        _bstr_t checkImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int itemHeight = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponent);
};
