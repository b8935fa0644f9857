// The extended scroll menu: a scroll menu with portraits, render backgrounds and tooltips.
// Registered as "simplescrollmenuex"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSimpleScrollMenuComponentEx : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(186000);

    struct ClassSkin {
        int width = 0;
        _bstr_t checkImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int itemHeight = 0;
        unsigned long highlightColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);
};
