// The side bar: groups of selectable items in a vertical bar.
// Registered as "SideBarWindow"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSideBarWindow : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(74000);
};
