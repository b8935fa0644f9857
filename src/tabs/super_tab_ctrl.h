// The super tab control: a skinned tab strip with close boxes and a tab-list menu.
// Registered as "SuperTabCtrl"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSuperTabCtrl : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(78000);

    struct ClassSkin {
        _bstr_t closeButtonIcon;
        int closeButtonRight = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSuperTabCtrl);
};
