// The slider bar: a skinned track with a draggable thumb.
// Registered as "SliderBar"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSliderBar : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(75000);
};
