// The multi-state image: a windowless image showing one of several states.
// Registered as "MultiImage"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CMultiImageComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(125000);
};
