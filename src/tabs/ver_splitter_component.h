// The vertical splitter: a left and a right pane with a draggable bar
// between them. Registered as "VerSplitterComponent"; a window component of
// the window class "SplitterBar" (src/tabs/splitter_component_impl.h).
#pragma once

#include "core/component_class.h"
#include "tabs/splitter_component_impl.h"

class CVerSplitterComponent
    : public CSplitterComponentImpl<CVerSplitterComponent, CUISplitterWindowT<CVerSplitterComponent, true>> {
public:
    DECLARE_UI_COMPONENT_CLASS(87000);
};
