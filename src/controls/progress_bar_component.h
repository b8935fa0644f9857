// The progress bar: a skinned progress indicator.
// Registered as "ProgressBarComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CProgressBarComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(67000);
};
