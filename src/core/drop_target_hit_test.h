// The hit test of a drop target that stands on its own window
// (IUIDropTarget::HitTestScreenPoint): the point is the target's when the
// window is visible, is the window under the point and its window rectangle
// holds the point. The drag-image window lets WindowFromPoint through, so a
// target under it still answers.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace core {

// STG_E_INVALIDPARAMETER for a null out. VARIANT_TRUE and S_OK when the
// point (screen coordinates) is the window's; otherwise 0 and E_FAIL (also
// for a null window).
HRESULT HitTestScreenPoint(HWND window, POINT point, VARIANT_BOOL* inside) noexcept;

}  // namespace core
