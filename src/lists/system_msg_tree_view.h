// The system-message tree view: a self-drawn tree of message folders. It inherits the tree view's properties.
// Registered as "SystemMsgTreeView"; a window component.
#pragma once

#include "core/component_class.h"
#include "lists/tree_view_component.h"

class CSystemMsgTreeView : public CTreeViewComponent {
public:
    DECLARE_UI_COMPONENT_CLASS(132000);
};
