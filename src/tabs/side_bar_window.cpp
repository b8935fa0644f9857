#include "tabs/side_bar_window.h"

#include "core/property_map_builder.h"

_bstr_t CSideBarWindow::ClassName() {
    static const _bstr_t name(L"SideBarWindow");
    return name;
}

CUIComponentPropertyMap2* CSideBarWindow::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CSideBarWindow::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CSideBarWindow::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CSideBarWindow::GetComponentClassName() { return ClassName(); }
