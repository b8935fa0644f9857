/*
 * Gives a host window the behaviour of a popup: it takes the focus, is placed on the monitor, and
 * closes when the focus leaves or on a closing key. The host's messages arrive in OnEvent, which
 * places the host on WM_SHOWWINDOW and otherwise decides whether to close it. The parent component
 * supplies the placement preferences and is asked whether a window gaining the focus belongs to
 * the popup. CloseHost is the single way out, and its flag makes it run once.
 */
#include "menus/menu_style_component.h"

#include <algorithm>
#include <cwchar>

#include "core/common_drag_object.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "vuruzo/ui_core.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMenuStyleComponent, L"MenuStyle");

void CMenuStyleComponent::BuildPropertyMap() {
    using C = CMenuStyleComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .ById(182, &C::GetAtCursor, &C::SetAtCursor)
        .FinishWindowless();
}

namespace {

// The drag-image window carries its registered name as its text.
bool IsDragImageWindow(HWND window) {
    // Zeroed, so a window without a readable text compares as an empty string.
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return std::wcscmp(text, CCommonDragObject::ClassName()) == 0;
}

// Where a window of that rectangle goes for an anchor point on a monitor:
// at the anchor, or ending at it on the left or above where it would leave
// the monitor (or the preference always asks for it), one pixel below the
// anchor or above it; never beyond the monitor's left or top edge.
POINT PlaceOnMonitor(const RECT& window, POINT anchor, const RECT& monitor, long leftOrRight, long upOrDown) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // With a monitor ending at 1920, a window 200 wide at anchor x 1800 would reach 2000, so it
    // flips and starts at 1600. An anchor exactly as far from the edge as the window is wide does
    // not flip.
    const bool toLeft = leftOrRight == -1 || (leftOrRight == 0 && anchor.x + width > monitor.right);
    const bool upward = upOrDown == -1 || (upOrDown == 0 && anchor.y + height > monitor.bottom);
    const LONG x = std::max(toLeft ? anchor.x - width : anchor.x, monitor.left);
    const LONG y = std::max(upward ? anchor.y - height : anchor.y, monitor.top);
    // The second clamp is needed because the upward pixel comes after the first: a y already
    // clamped to the monitor's top would otherwise end one pixel above it.
    return POINT{x, std::max(y + (upward ? -1 : 1), monitor.top)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

HRESULT CMenuStyleComponent::InternalCreate(IXParam* bag) {
    CWindowlessComponentImpl::InternalCreate(bag);
    return S_OK;
}

// The focus matters beyond the keys: only a window that has had it gets WM_KILLFOCUS, on which
// closing depends. The move here does not fit the host into the monitor; PlaceHost does that when
// the host is shown.
void CMenuStyleComponent::OnCreateComponent() {
    const HWND host = Host();
    if (!host) return;
    ::SetFocus(host);
    if (!atCursor_) return;
    POINT cursor{};
    if (::GetCursorPos(&cursor)) MoveHost(host, POINT{cursor.x, cursor.y + 1});
}

// ---------------------------------------------------------------------------
// Placement and closing

HWND CMenuStyleComponent::Host() {
    HWND host = nullptr;
    // A handle whose window is already destroyed counts as no host.
    if (FAILED(UIGetHostWindow(&host)) || !host || !::IsWindow(host)) return nullptr;
    return host;
}

UIObjectPtr<IUIComponent> CMenuStyleComponent::Parent() {
    IUIComponent* parent = nullptr;
    if (FAILED(GetParentComponent(&parent)) || !parent) return nullptr;
    return UIObjectPtr<IUIComponent>(parent, false);
}

void CMenuStyleComponent::MoveHost(HWND host, POINT topLeft) {
    ::SetWindowPos(host, HWND_TOPMOST, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE);
    ::SetForegroundWindow(host);
}

void CMenuStyleComponent::PlaceHost() {
    const HWND host = Host();
    if (!host) return;
    ::SetFocus(host);
    // A child window stays where its parent put it.
    if (::GetWindowLongW(host, GWL_STYLE) & WS_CHILD) return;
    RECT window{};
    if (!::GetWindowRect(host, &window)) return;
    POINT anchor{window.left, window.top};
    if (atCursor_) ::GetCursorPos(&anchor);
    // The monitor is chosen by the anchor, so a cursor on a second monitor brings the host there.
    const RECT monitor = MultiMonitor::GetFullScreenRectInCurrentMonitor(anchor, MONITOR_DEFAULTTONEAREST);
    const UIObjectPtr<IUIComponent> parent = Parent();
    const long leftOrRight = core::ReadLongPropertyById(parent.get(), kPropLeftOrRight, 0);
    const long upOrDown = core::ReadLongPropertyById(parent.get(), kPropUpOrDown, 0);
    MoveHost(host, PlaceOnMonitor(window, anchor, monitor, leftOrRight, upOrDown));
}

void CMenuStyleComponent::CloseHost() {
    if (closing_) return;
    // Set before anything is sent or destroyed: destroying a focused host raises WM_KILLFOCUS,
    // which can lead back here through OnKillFocus.
    closing_ = true;
    // The owner's answer and the window's end may release the style and its
    // parent.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    const UIObjectPtr<IUIComponent> parent = Parent();
    const HWND host = Host();
    if (!host) return;
    if (const HWND owner = ::GetParent(host))
        ::SendMessageW(owner, kMsgHostClosed, reinterpret_cast<WPARAM>(parent.get()), 0);
    // The owner may have destroyed the host while it handled the message, so the handle is checked
    // again.
    if (::IsWindow(host)) ::DestroyWindow(host);
}

// ---------------------------------------------------------------------------
// Messages

long CMenuStyleComponent::OnKillFocus(HWND gaining) {
    const HWND host = Host();
    if (gaining && gaining == host) return 0;
    if (gaining && IsDragImageWindow(gaining)) return 0;
    // A null window, as when the focus goes to another application, passes these three tests and
    // is put to the parent like a foreign one.
    if (host && gaining && ::IsChild(host, gaining)) return 0;
    const UIObjectPtr<IUIComponent> parent = Parent();
    if (!parent) return -1;
    const IXParamPtr bag = CreateXParamPtr();
    if (bag) xparam::SetPtr(bag, L"Hwnd", gaining);
    // Only S_OK keeps the host open; a failure code closes it just as a plain no does.
    if (parent->Execute(kCmdIsRelatedWindow, bag.get()) != S_OK) CloseHost();
    return 0;
}

bool CMenuStyleComponent::OnKeyDown(WPARAM key) {
    // Alt alone arrives as WM_SYSKEYDOWN, which is why OnEvent sends both key messages here.
    if (key != VK_MENU && key != VK_ESCAPE) return false;
    CloseHost();
    return true;
}

core::EventAnswer CMenuStyleComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
        case WM_KILLFOCUS: return result = OnKillFocus(reinterpret_cast<HWND>(e.wParam)), A::Handled;
        case WM_SHOWWINDOW:
            if (e.wParam) PlaceHost();
            return A::Unhandled;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: return OnKeyDown(e.wParam) ? A::Handled : A::Unhandled;
        default: return A::Unhandled;
    }
}

void CMenuStyleComponent::OnDraw(WTL::CDC&, HRGN) {}
