// The horizontal splitter: a top and a bottom pane with a draggable bar
// between them. Registered as "HorSplitterComponent"; a window component of
// the window class "SplitterBar" (src/tabs/splitter_component_impl.h).
#pragma once

#include "core/component_class.h"
#include "tabs/splitter_component_impl.h"

class CHorSplitterComponent
    : public CSplitterComponentImpl<CHorSplitterComponent, CUISplitterWindowT<CHorSplitterComponent, false>> {
public:
    DECLARE_UI_COMPONENT_CLASS(61000);
};
