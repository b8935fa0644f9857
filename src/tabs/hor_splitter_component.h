// The horizontal splitter: two panes one above the other with a draggable bar.
// Registered as "HorSplitterComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CHorSplitterComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(61000);
};
