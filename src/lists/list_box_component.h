// The list box: an owner-drawn system list box.
// Registered as "ListBoxComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CListBoxComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(64000);

    struct ClassSkin {
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CListBoxComponent);
};
