// The link list: buttons and links loaded from the skin, scrolled with arrows.
// Registered as "LinkListComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CLinkListComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(134000);
};
