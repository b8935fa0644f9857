// The vertical splitter: two panes side by side with a draggable bar.
// Registered as "VerSplitterComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CVerSplitterComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(87000);
};
