// The routing steps of a framework window's message path: WM_COMMAND to a
// command record, the sink, the windowless children (with hot tracking),
// the handlers registered to run after the component, and the painting of
// the windowless children.
//
// A host's windowless children are its windowless descendants reached
// without passing through a window component, in tree pre-order (a child
// comes after its parent, so it is painted over it and is hit first). Each
// one is held for the whole of its call, since items close their own menu
// from inside a notification.
#include "routing.h"


#include <vector>

#include "atl/atlgdi.h"
#include "event_internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/colorize.h"
#include "window_registry.h"

namespace vuruzo {

using platform::GuardCallback;

namespace {

// The windowless descendants of a host, each with one reference.
class WindowlessChildren {
public:
    WindowlessChildren(CUIComponent* host, bool visibleOnly) { Collect(host, visibleOnly); }
    ~WindowlessChildren() {
        for (CUIComponent* c : items_) c->Release();
    }
    WindowlessChildren(const WindowlessChildren&) = delete;
    WindowlessChildren& operator=(const WindowlessChildren&) = delete;

    const std::vector<CUIComponent*>& items() const { return items_; }

private:
    void Collect(CUIComponent* parent, bool visibleOnly) {
        long count = 0;
        if (FAILED(parent->GetChildComponentCount(&count))) return;
        for (long i = 0; i < count; ++i) {
            IUIComponent* child = nullptr;
            if (FAILED(parent->GetChildComponent(i, &child)) || !child) continue;
            CUIComponent* part = ComponentPart(child);
            child->Release();
            if (!part) continue;
            if (part->IsWindowComponent() || (visibleOnly && !part->m_bVisible)) {
                part->Release();
                continue;
            }
            items_.reserve(items_.size() + 1);
            items_.push_back(part);
            Collect(part, visibleOnly);
        }
    }

    std::vector<CUIComponent*> items_;
};

// The signed client coordinates packed in a mouse message's lParam.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool IsVirtual(CUIComponent* c) {
    CNoneWindowComponentBase* w = AsWindowless(c);
    return w && w->IsVirtualGeometry();
}

// Messages delivered to the visible children, with their lParam unchanged.
bool IsMouseMessage(UINT msg) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
        return true;
    default:
        return false;
    }
}

// Messages delivered to every child, shown or not.
bool IsBroadcastMessage(UINT msg) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SHOWWINDOW:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
    case WM_TIMER:
        return true;
    default:
        return false;
    }
}

void TrackLeave(HWND hwnd) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    ::TrackMouseEvent(&tme);
}

// The old hot child is told it is no longer hot, then that the mouse left
// it (at `point`, host-client coordinates).
void Unhighlight(CUIComponent* child, HWND hwnd, POINT point) {
    long r = 0;
    DeliverEvent(child, child, UIMSG_NW_HIGHLIGHT, hwnd, 0, 0, &r);
    DeliverEvent(child, child, WM_MOUSELEAVE, hwnd, 0, MAKELPARAM(point.x, point.y), &r);
}

CUIComponent* HotChildPart(CUIEventTable& table) {
    return table.HotChild() ? ComponentPart(table.HotChild()) : nullptr;  // one reference
}

// Hot tracking on the host's WM_MOUSEMOVE: the last visible, enabled child
// under the point becomes hot.
void TrackHot(CUIComponent* host, HWND hwnd, LPARAM lParam, const WindowlessChildren& visible) {
    const POINT pt = PointOf(lParam);
    CUIComponent* hit = nullptr;
    for (CUIComponent* c : visible.items()) {
        if (c->m_bEnable && !IsVirtual(c) && ::PtInRect(&c->m_rcComponent, pt)) hit = c;
    }
    CUIEventTable& table = host->GetEventTable();
    CUIComponent* old = HotChildPart(table);
    if (old != hit) {
        table.SetHotChild(hit ? static_cast<IUIComponent*>(hit) : nullptr);
        if (old) Unhighlight(old, hwnd, pt);
        if (hit) {
            long r = 0;
            DeliverEvent(hit, hit, UIMSG_NW_HIGHLIGHT, hwnd, 1, 0, &r);
        }
    }
    if (old) old->Release();
    if (table.HotChild()) TrackLeave(hwnd);
}

// The host's WM_MOUSELEAVE: the hot child and the children that asked for
// the leave hear of it.
void HostMouseLeave(CUIComponent* host, HWND hwnd) {
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(hwnd, &pt);
    CUIEventTable& table = host->GetEventTable();
    CUIComponent* hot = HotChildPart(table);
    table.SetHotChild(nullptr);
    if (hot) Unhighlight(hot, hwnd, pt);
    for (IUIComponent* tracker : table.TakeLeaveTrackers()) {
        CUIComponent* part = ComponentPart(tracker);
        if (part && part != hot) {
            long r = 0;
            DeliverEvent(part, part, WM_MOUSELEAVE, hwnd, 0, MAKELPARAM(pt.x, pt.y), &r);
        }
        if (part) part->Release();
        tracker->Release();
    }
    if (hot) hot->Release();
}

// A window component of this host whose window is hwnd.
const wchar_t* StringIdOfWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    CWindowComponentBase* owner = FindWindowComponent(hwnd);
    const wchar_t* id = nullptr;
    if (!owner || FAILED(owner->UIGetID(&id)) || !id || !*id) return nullptr;
    return id;
}

const wchar_t* StringIdOfWindowlessChild(CUIComponent* host, WORD commandId) {
    WindowlessChildren all(host, false);
    for (CUIComponent* c : all.items()) {
        long numeric = 0;
        const wchar_t* id = nullptr;
        if (SUCCEEDED(c->GetIntegerID(&numeric)) && LOWORD(numeric) == commandId && SUCCEEDED(c->UIGetID(&id)) &&
            id && *id)
            return id;  // stays valid: the host's tree holds the child
    }
    return nullptr;
}

// Restores a DC's state on every path, and lets a borrowed HDC be seen as
// the DC wrapper the windowless painters take.
class ChildPaintScope {
public:
    ChildPaintScope(HDC dc, const RECT& rc) : saved_(dc), rgn_(::CreateRectRgnIndirect(&rc)) {
        wrapper_.Attach(dc);
        ::IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
    ~ChildPaintScope() {
        wrapper_.Detach();
        saved_.Restore();
        if (rgn_) ::DeleteObject(rgn_);
    }
    ChildPaintScope(const ChildPaintScope&) = delete;
    ChildPaintScope& operator=(const ChildPaintScope&) = delete;

    WTL::CDC& dc() { return wrapper_; }
    HRGN region() const { return rgn_; }

private:
    WTL::CSaveDC saved_;
    HRGN rgn_;
    WTL::CDC wrapper_;
};

}  // namespace

bool RouteConvertCommand(CUIComponent* self, UINT& msg, WPARAM& wParam, LPARAM& lParam, CommandRecord& storage) {
    if (msg != WM_COMMAND || !self) return false;
    return GuardCallback<bool>("RouteConvertCommand", false, [&]() -> bool {
        storage.code = HIWORD(wParam);
        storage.id = LOWORD(wParam);
        storage.reserved = static_cast<DWORD>(lParam);
        const wchar_t* id = StringIdOfWindow(reinterpret_cast<HWND>(lParam));
        if (!id) id = StringIdOfWindowlessChild(self, storage.id);
        if (!id) id = CommandStringIdOf(storage.id);
        storage.stringId = id;
        wParam = reinterpret_cast<WPARAM>(&storage);
        return true;
    });
}

bool RouteToSink(CUIComponent* self, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!self || !result) return false;
    long r = 0;
    const bool handled = DeliverToSink(self, self, msg, hwnd, wParam, lParam, &r);
    if (handled) *result = r;
    return handled;
}

bool RouteToWindowlessChildren(CUIComponent* host, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
    if (!host || !result) return false;
    const bool mouse = IsMouseMessage(msg);
    if (!mouse && !IsBroadcastMessage(msg) && msg != WM_MOUSELEAVE) return false;
    return GuardCallback<bool>("RouteToWindowlessChildren", false, [&]() -> bool {
        host->AddRef();
        bool handled = false;
        if (msg == WM_MOUSELEAVE) {
            HostMouseLeave(host, hwnd);
        } else {
            WindowlessChildren children(host, mouse);
            if (msg == WM_MOUSEMOVE) TrackHot(host, hwnd, lParam, children);
            for (CUIComponent* c : children.items()) {
                if (mouse && IsVirtual(c)) continue;
                long r = 0;
                if (DeliverEvent(c, c, msg, hwnd, wParam, lParam, &r)) {
                    *result = r;
                    handled = true;
                    break;
                }
            }
        }
        host->Release();
        return handled;
    });
}

void RouteToRegisteredHandlers(CUIComponent* self, UINT msg, HWND, WPARAM wParam, LPARAM lParam, LRESULT* result,
                               BOOL* handled) {
    if (!self || !result || !handled) return;
    GuardCallback<int>("RouteToRegisteredHandlers", 0, [&]() -> int {
        long r = static_cast<long>(*result);
        BOOL h = *handled;
        if (self->GetEventTable().CallHandlers(UI_EVENT_AFTER, self, msg, wParam, lParam, &r, &h)) {
            *result = r;
            *handled = TRUE;
        }
        return 0;
    });
}

void PaintWindowlessChildren(CUIComponent* host, HDC dc) {
    if (!host || !dc) return;
    GuardCallback<int>("PaintWindowlessChildren", 0, [&]() -> int {
        WindowlessChildren children(host, true);
        for (CUIComponent* c : children.items()) {
            CNoneWindowComponentBase* w = AsWindowless(c);
            if (!w || w->IsVirtualGeometry()) continue;
            GuardCallback<int>("PaintWindowlessChild", 0, [&]() -> int {
                ChildPaintScope scope(dc, w->m_rcComponent);
                ::SelectObject(dc, w->GetCurrentFont());
                COLORREF text = w->IsEnable() ? w->m_clrText : w->m_clrDisabledText;
                ::SetTextColor(dc, w->m_bColorize ? UIColorize(text) : text);
                ::SetBkMode(dc, TRANSPARENT);
                if (!w->m_bTransparent) w->EraseComponentBackGround(scope.dc());
                w->DrawComponent(scope.dc(), scope.region());
                return 0;
            });
        }
        return 0;
    });
}

}  // namespace vuruzo
