// The tab sub-window: one property page of a tab control.
// Registered as "PropetyPageComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CTabSubWindowComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(80000);
};
