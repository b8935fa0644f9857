// The shake effect: a windowless component that shakes its host window.
// Registered as "Shake"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CShakeComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(23000);
};
