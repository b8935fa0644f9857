// The menu style: the windowless part that makes its host window behave as a popup menu.
// Registered as "MenuStyle"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CMenuStyleComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(18000);
};
