// The list view: the system list-view control ("SysListView32",
// superclassed as "ListViewComponent") as the skinned report list.
// Registered as "ListViewComponent"; a window component.
//
// Not yet: the property table, the painting of rows and the skinned header,
// the in-place editors, drag reordering and the drop target, the pointer
// events and the command table. Until then the control draws itself.
#pragma once

#include <windows.h>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"
#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"

class CListViewComponent;

using CListViewWindowImpl =
    ATL::CWindowImpl<CListViewComponent, WTL::CListViewCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

class CListViewComponent : public CWTLWindowComponentImpl<CListViewComponent, CListViewWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(65000);
    DECLARE_WND_SUPERCLASS(L"ListViewComponent", L"SysListView32")

    struct ClassSkin {
        _bstr_t checkBoxImage;
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CListViewComponent);

    // --- Operations -------------------------------------------------------------

    // --- Hooks ------------------------------------------------------------------

    // --- Implementation ---------------------------------------------------------
};
