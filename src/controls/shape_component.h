// The simple shape: a windowless filled or outlined shape.
// Registered as "SimpleShape"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CShapeComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(24000);
};
