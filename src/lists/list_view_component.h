// The list view: the skinned system list-view control.
// Registered as "ListViewComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CListViewComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(65000);

    struct ClassSkin {
        _bstr_t checkBoxImage;
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CListViewComponent);
};
