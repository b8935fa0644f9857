// CWindowComponentBase's message path: every window message goes to the
// component's sink, its windowless children, its own DispatchEvent and the
// handlers registered after it, with a reference held throughout; and the
// base default of DispatchEvent.
#include "internal.h"
#include "platform/entry_guard.h"
#include "routing.h"
#include "vuruzo/component.h"
#include "window_registry.h"

namespace {

// One reference on a component for the length of a scope.
class Hold {
public:
    explicit Hold(CUIComponent* c) : c_(c) { c_->AddRef(); }
    ~Hold() { c_->Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CUIComponent* c_;
};

}  // namespace

BOOL CWindowComponentBase::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                                DWORD msgMapId) {
    if (msgMapId != 0) return FALSE;
    return platform::GuardCallback<BOOL>("CWindowComponentBase::ProcessWindowMessage", FALSE, [&]() -> BOOL {
        if (m_hWndBound != hwnd) OnFirstMessage(hwnd);
        // The component may be released by its owner while it handles the
        // message (a menu closing itself from its own notification).
        Hold hold(this);

        UINT message = msg;
        WPARAM wp = wParam;
        LPARAM lp = lParam;
        CommandRecord record{};
        if (message == WM_COMMAND) vuruzo::RouteConvertCommand(this, message, wp, lp, record);

        LRESULT result = 0;
        BOOL handled = FALSE;
        if (vuruzo::RouteToSink(this, message, hwnd, wp, lp, &result)) {
            handled = TRUE;
        } else if (vuruzo::RouteToWindowlessChildren(this, message, hwnd, wp, lp, &result)) {
            handled = TRUE;
        } else {
            long own = 0;
            DispatchEvent(static_cast<IUIComponent*>(this), message, hwnd, wp, lp, &own, &handled);
            result = own;
            vuruzo::RouteToRegisteredHandlers(this, message, hwnd, wp, lp, &result, &handled);
            // A component that keeps WM_PAINT from the base default still gets
            // its look painted (unless it handled the message itself).
            if (!handled && (message == WM_PAINT || message == WM_PRINTCLIENT)) {
                long paintResult = 0;
                BOOL painted = FALSE;
                CWindowComponentBase::DispatchEvent(static_cast<IUIComponent*>(this), message, hwnd, wp, lp,
                                                    &paintResult, &painted);
                if (painted) {
                    handled = TRUE;
                    result = paintResult;
                }
            }
        }

        if (msg == WM_NCDESTROY) {
            // The last message: the window stops standing for the component
            // (the window's reference goes in OnFinalMessage).
            ::RemovePropW(hwnd, vuruzo::kWindowComponentProperty);
            vuruzo::UnregisterWindowComponent(hwnd, this);
        }
        if (handled) lResult = result;
        return handled;
    });
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM wParam,
                                                              LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CWindowComponentBase::DispatchEvent", [&]() -> HRESULT {
        HWND own = GetWindowHandle();
        switch (msg) {
        case WM_PAINT:
            // During a pass, a WM_PAINT with the pass's DC is the control
            // asked to paint itself into it: it goes to the control.
            if (!own || (wParam != 0 && m_paintDepth > 0)) break;
            PaintPass(own, reinterpret_cast<HDC>(wParam));
            *handled = TRUE;
            break;
        case WM_PRINTCLIENT:
            if (!own || !wParam || m_paintDepth > 0) break;
            PaintPass(own, reinterpret_cast<HDC>(wParam));
            *handled = TRUE;
            break;
        case WM_ERASEBKGND:
            *result = static_cast<long>(OnEraseBkgnd(wParam, lParam));
            *handled = TRUE;
            break;
        case WM_MOUSEMOVE: {
            BOOL h = FALSE;
            OnMouseMove(wParam, lParam, h);
            *handled = h;
            break;
        }
        case WM_MOUSELEAVE:
            m_bHover = FALSE;
            break;
        case UIMSG_GET_COMPONENT:
            *result = static_cast<long>(reinterpret_cast<LONG_PTR>(static_cast<IUIComponent*>(this)));
            *handled = TRUE;
            break;
        case WM_SIZE:
        case WM_MOVE:
            OnSize(wParam, lParam);
            break;
        default:
            break;
        }
        return S_OK;
    });
}
