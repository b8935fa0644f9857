// The menu separator: a windowless line between menu items.
// Registered as "splitmenuitem"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSplitMenuItemComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(76000);
};
