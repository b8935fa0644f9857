// The tree view: the skinned system tree-view control.
// Registered as "TreeViewComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CTreeViewComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(85000);
};
