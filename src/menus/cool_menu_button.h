// The menu button: a windowless two-part button with a main part and a drop-down arrow.
// Registered as "CoolMenuButton"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CCoolMenuButton : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(123000);
};
