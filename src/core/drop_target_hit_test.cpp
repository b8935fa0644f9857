/*
 * Runs the window tests as one short-circuit chain, so the rectangle is read only once the window
 * is known to lie under the point.
 */
#include "core/drop_target_hit_test.h"

namespace core {

HRESULT HitTestScreenPoint(HWND window, POINT point, VARIANT_BOOL* inside) noexcept {
    if (!inside) return STG_E_INVALIDPARAMETER;
    RECT rc{};
    if (window && ::IsWindow(window) && ::IsWindowVisible(window) && ::WindowFromPoint(point) == window &&
        ::GetWindowRect(window, &rc) && ::PtInRect(&rc, point)) {
        *inside = VARIANT_TRUE;
        return S_OK;
    }
    *inside = VARIANT_FALSE;
    return E_FAIL;
}

}  // namespace core
