// The independent scroll bar: a skinned scroll bar that is a component of its own.
// Registered as "IndependentScrollBar"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CIndependentScrollBar : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(146000);
};
