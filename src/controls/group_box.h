// The group box: a windowless frame around a group of components.
// Registered as "GroupBox"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CGroupBox : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(15000);
};
