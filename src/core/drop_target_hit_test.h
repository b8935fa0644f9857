// The hit test of a drop target that stands on its own window
// (IUIDropTarget::HitTestScreenPoint): the point is the target's when the
// window is visible, is the window under the point and its window rectangle
// holds the point. The drag-image window lets WindowFromPoint through, so a
// target under it still answers.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cwchar>

#include "vuruzo/drag.h"

namespace core {

// STG_E_INVALIDPARAMETER for a null out. VARIANT_TRUE and S_OK when the
// point (screen coordinates) is the window's; otherwise 0 and E_FAIL (also
// for a null window).
HRESULT HitTestScreenPoint(HWND window, POINT point, VARIANT_BOOL* inside) noexcept;

// For a component that is both a drag source and a drop target (the
// framework's two bases): answers "IID.UI.DragSource" and "IID.UI.DropTarget"
// with one added reference on the component; false for any other ID.
template <class T>
bool QueryDragInterfaces(T& component, const wchar_t* iid, void** out) {
    if (std::wcscmp(iid, UIID_DragSource) == 0) {
        *out = static_cast<IUIDragSource*>(&component);
    } else if (std::wcscmp(iid, UIID_DropTarget) == 0) {
        *out = static_cast<IUIDropTarget*>(&component);
    } else {
        return false;
    }
    component.AddRef();
    return true;
}

}  // namespace core
