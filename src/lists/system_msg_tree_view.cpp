#include "lists/system_msg_tree_view.h"

#include "core/property_map_builder.h"

_bstr_t CSystemMsgTreeView::ClassName() {
    static const _bstr_t name(L"SystemMsgTreeView");
    return name;
}

CUIComponentPropertyMap2* CSystemMsgTreeView::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSystemMsgTreeView::BuildPropertyMap() {
    // Chains the TreeViewComponent map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CTreeViewComponent::GetStaticPropertyMap2());
}

CUIComponentPropertyMap2* CSystemMsgTreeView::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSystemMsgTreeView::GetComponentClassName() { return ClassName(); }
