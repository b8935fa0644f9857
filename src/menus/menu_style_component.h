// The menu style: the windowless part that makes its host window behave as a
// popup menu. Every popup menu holds one as its child "ID_MENU_STYLE"; other
// popups may hold one too. It draws nothing.
//   - Placement: when the host is shown, the host takes the focus and a
//     top-level host moves inside the monitor nearest its top-left corner
//     (or the cursor), opening one pixel below that point, or ending one
//     pixel above it, after the parent's "LeftOrRight" and "UpOrDown".
//   - Closing: when the focus goes to a window other than the host, a child
//     of it, the drag-image window or a window the parent relates to itself
//     (command 409), or on Alt or Esc, the host's owner window hears 2030 and
//     the host window is destroyed; once.
// Registered as "MenuStyle"; a windowless component.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "atl/atlgdi.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_object_ptr.h"
#include "core/windowless_component_impl.h"

class CMenuStyleComponent : public CWindowlessComponentImpl<CMenuStyleComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(18000);

    // Sent to the host's owner window when the style closes the host: wParam
    // the parent component's IUIComponent (null without one), lParam 0.
    static constexpr UINT kMsgHostClosed = 2030;
    // The parent's command that tells whether a window belongs with the host
    // (S_OK) or not; "Hwnd" the window.
    static constexpr long kCmdIsRelatedWindow = 409;
    // The parent's placement preferences: -1 always flips (to the left,
    // upwards), 1 never flips, 0 flips when the host would leave the monitor.
    static constexpr long kPropLeftOrRight = 920;
    static constexpr long kPropUpOrDown = 921;

    // Property 182 ("PopupAtCursor"): the host goes to the cursor, at
    // creation and whenever it is shown.
    long GetAtCursor(VARIANT* out) { return core::PropGetBool(atCursor_, out); }
    long SetAtCursor(VARIANT value) { return core::PropSetBool(atCursor_, value); }

    // The host was closed (further requests do nothing).
    bool IsClosed() const noexcept { return closing_; }

    // --- Operations -------------------------------------------------------------
    // Places the host as it is placed when shown.
    void PlaceHost();
    // Tells the host's owner window (2030) and destroys the host window, the
    // first time only.
    void CloseHost();

    // --- Hooks ------------------------------------------------------------------
    // The base's creation; the answer is S_OK whatever it gives (its menu
    // works without the style). A style that found no host touches nothing.
    HRESULT InternalCreate(IXParam* bag) override;
    using CWindowlessComponentImpl::InternalCreate;
    // The host takes the focus and, at the cursor, moves there.
    void OnCreateComponent() override;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnDraw(WTL::CDC& dc, HRGN clip);

private:
    // --- Implementation ---------------------------------------------------------
    // The host window, null when there is none (any more).
    HWND Host();
    UIObjectPtr<IUIComponent> Parent();
    // WM_KILLFOCUS: the focus goes to `gaining`; -1 when the parent cannot
    // be asked, else 0.
    long OnKillFocus(HWND gaining);
    // WM_KEYDOWN and WM_SYSKEYDOWN: Alt and Esc close; whether handled.
    bool OnKeyDown(WPARAM key);
    // Moves the host, keeping its size, topmost and in front.
    static void MoveHost(HWND host, POINT topLeft);

    bool atCursor_ = false;
    bool closing_ = false;
};
