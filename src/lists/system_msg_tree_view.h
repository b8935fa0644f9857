// The system-message tree view: a self-drawn tree of message folders. It inherits the tree view's properties.
// Registered as "SystemMsgTreeView"; a window component.
#pragma once

#include <comutil.h>

#include "lists/tree_view_component.h"

class CSystemMsgTreeView : public CTreeViewComponent {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 132000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
