// The simple list view: a self-drawn table with resizable columns.
// Registered as "SimpleListViewComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSimpleListViewComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(127000);

    struct ClassSkin {
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleListViewComponent);
};
