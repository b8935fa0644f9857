// The volume bar: a windowless bar showing a level.
// Registered as "SimpleVolumn"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSimpleVolumnComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(40000);
};
