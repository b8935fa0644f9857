#include "lists/system_msg_tree_view.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSystemMsgTreeView, L"SystemMsgTreeView");

void CSystemMsgTreeView::BuildPropertyMap() {
    // Chains the TreeViewComponent map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CTreeViewComponent::GetStaticPropertyMap2());
}
