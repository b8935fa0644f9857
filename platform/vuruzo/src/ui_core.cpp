// The UI core, the menu stack, message boxes, the default parent window
// and the multi-monitor helper.
#include "vuruzo/ui_core.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "event_internal.h"
#include "internal.h"
#include "platform/entry_guard.h"

namespace {

// ---------------------------------------------------------------------------
// Menu stack

class SysMenuStack final : public ISysMenuStack {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (!iid || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (std::wcscmp(iid, UIID_SysMenuStack) != 0) return E_FAIL;
        *out = static_cast<ISysMenuStack*>(this);
        return S_OK;
    }
    // Fixed answers that count nothing: the stack is a member of the UI core, which is never
    // deleted, so surplus or missing releases have no effect.
    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }

    void STDMETHODCALLTYPE PushMenu(HWND menu, LPCWSTR, LPCWSTR) override {
        platform::GuardCallback<int>("ISysMenuStack::PushMenu", 0, [&]() -> int {
            Prune();
            if (!menu) return 0;
            // Pushing a menu already in the stack moves it to the top: with [A, B, C], pushing A
            // gives [B, C, A].
            Erase(menu);
            menus_.push_back(menu);
            return 0;
        });
    }

    void STDMETHODCALLTYPE PopMenu() override {
        // The top goes first: a menu pops itself from its WM_DESTROY, while
        // its window still exists.
        if (!menus_.empty()) menus_.pop_back();
        // Pruning only after the pop matters: done first, it could remove a dead top entry, and
        // the pop would then take the live menu below.
        Prune();
    }

    void STDMETHODCALLTYPE CloseMenus(HWND menu) override {
        platform::GuardCallback<int>("ISysMenuStack::CloseMenus", 0, [&]() -> int {
            Prune();
            auto keep = std::find(menus_.begin(), menus_.end(), menu);
            // Closes what lies above menu and keeps menu itself: with [A, B, C] and B, first is 2
            // and only C goes. A menu that is null or not in the stack gives 0, which closes them
            // all.
            const size_t first = keep == menus_.end() ? 0 : static_cast<size_t>(keep - menus_.begin()) + 1;
            // Works on a copy, because DestroyWindow runs window procedures that may call PopMenu
            // and change menus_ during the loop.
            std::vector<HWND> doomed(menus_.begin() + static_cast<std::ptrdiff_t>(first), menus_.end());
            // Going from the top down keeps PopMenu right, as it removes whichever entry is last,
            // not a named one.
            for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
                if (::IsWindow(*it)) ::DestroyWindow(*it);
                Erase(*it);  // in case it did not pop itself
            }
            Prune();
            return 0;
        });
    }

    // Only forgets the handles; no window is destroyed and the closing flag stays as it was.
    void STDMETHODCALLTYPE Clear() override { menus_.clear(); }

    // Answers TRUE when other is stacked above menu, or is a child of or owned by menu or one
    // above it. With [A, B, C], asking for A and C gives TRUE through position alone.
    BOOL STDMETHODCALLTYPE IsRelated(HWND menu, HWND other) override {
        Prune();
        auto it = std::find(menus_.begin(), menus_.end(), menu);
        if (it == menus_.end() || !other) return FALSE;
        if (std::find(it + 1, menus_.end(), other) != menus_.end()) return TRUE;
        for (auto m = it; m != menus_.end(); ++m)
            if (IsChildOrOwned(*m, other)) return TRUE;
        return FALSE;
    }

    HWND STDMETHODCALLTYPE GetTopMenu() override {
        Prune();
        return menus_.empty() ? nullptr : menus_.back();
    }

    HWND STDMETHODCALLTYPE GetPreviousMenu() override {
        Prune();
        return menus_.size() < 2 ? nullptr : menus_[menus_.size() - 2];
    }

    // A flag kept for callers; no method of the stack acts on it.
    BOOL STDMETHODCALLTYPE IsClosing() override { return closing_; }
    void STDMETHODCALLTYPE SetClosing(BOOL closing) override { closing_ = closing ? TRUE : FALSE; }

    int STDMETHODCALLTYPE GetCount() override {
        Prune();
        return static_cast<int>(menus_.size());
    }

    BOOL STDMETHODCALLTYPE Contains(HWND menu) override {
        Prune();
        return menu && std::find(menus_.begin(), menus_.end(), menu) != menus_.end();
    }

    // Index 0 is the oldest menu still open and GetCount() - 1 the top; an index out of range
    // gives null.
    HWND STDMETHODCALLTYPE GetMenuAt(int index) override {
        Prune();
        if (index < 0 || static_cast<size_t>(index) >= menus_.size()) return nullptr;
        return menus_[static_cast<size_t>(index)];
    }

private:
    // Queries that read the list call this first, so a menu destroyed without popping itself does
    // not linger. The remaining entries keep their order.
    void Prune() noexcept {
        menus_.erase(std::remove_if(menus_.begin(), menus_.end(), [](HWND h) { return !::IsWindow(h); }),
                     menus_.end());
    }
    void Erase(HWND menu) noexcept { menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end()); }

    // other is menu's child window (at any depth) or owned by it (through
    // any chain of owners and parents).
    static bool IsChildOrOwned(HWND menu, HWND other) {
        HWND w = other;
        // The step limit ends the walk after 64 links. When other is menu itself the loop never
        // starts and the answer is false.
        for (int depth = 0; w && w != menu && depth < 64; ++depth) {
            // A child window has a parent and a top-level one an owner, so the style picks the
            // link to follow: an edit box leads to its dialog by parent, then the dialog to menu
            // by owner.
            const bool child = (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) != 0;
            HWND next = child ? ::GetAncestor(w, GA_PARENT) : ::GetWindow(w, GW_OWNER);
            if (next == menu) return true;
            w = next;
        }
        return false;
    }

    // Bottom to top: the last entry is the newest menu.
    std::vector<HWND> menus_;
    BOOL closing_ = FALSE;
};

// ---------------------------------------------------------------------------
// UI core

struct CoreState {
    UIPreFilterHook hook = nullptr;
    void* hookContext = nullptr;
    UIMenuNotifications notifications{};
    std::map<long, std::wstring> commandStrings;  // numeric ID -> first string mapped to it
    UIMessageBoxHandler boxHandler = nullptr;
    void* boxContext = nullptr;
    HWND defaultParent = nullptr;
    // When not empty, MultiMonitor uses these instead of the system's monitors, with the first as
    // primary.
    std::vector<RECT> testMonitors;
};

// Never destroyed: components may use the core during process exit.
CoreState& State() {
    static auto* state = new CoreState();
    return *state;
}

class UICore final : public IUICore {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (!iid || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (std::wcscmp(iid, UIID_UICore) != 0) return E_FAIL;
        *out = static_cast<IUICore*>(this);
        return S_OK;
    }
    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }

    // out is checked and cleared before serviceId, so it is null on each failure past its own
    // check. The stack comes back without a reference to release.
    HRESULT STDMETHODCALLTYPE QueryService(LPCWSTR serviceId, void** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (!serviceId) return STG_E_INVALIDPARAMETER;
        if (std::wcscmp(serviceId, UIID_SysMenuStack) != 0) return E_NOINTERFACE;
        *out = static_cast<ISysMenuStack*>(&menuStack_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE MapCommandId(LPCWSTR stringId, long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = 0;
        if (!stringId || !*stringId) return E_INVALIDARG;
        return platform::GuardEntry("IUICore::MapCommandId", [&]() -> HRESULT {
            long id = 0;
            if (std::wcscmp(stringId, L"IDOK") == 0) {
                id = IDOK;
            } else if (std::wcscmp(stringId, L"IDCANCEL") == 0) {
                id = IDCANCEL;
            } else {
                // The same numbers components get for their string IDs, so a
                // command sent with a component's ID maps back to it.
                id = vuruzo::MapStringId(stringId);
            }
            // For example "IDOK" stores 1, and GetCommandStringId(1) then returns "IDOK". emplace
            // leaves an existing entry alone.
            State().commandStrings.emplace(id, stringId);  // the first string mapped keeps the number
            *out = id;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetCommandStringId(long id, BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        const wchar_t* s = vuruzo::CommandStringIdOf(id);
        if (!s) return E_FAIL;
        *out = SysAllocString(s);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE NotifyMenuItemHot(IUIComponent* item) override {
        ++State().notifications.itemHot;
        State().notifications.lastHotItem = item;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyMenuPopup() override {
        ++State().notifications.popup;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyMenuDestroyed() override {
        ++State().notifications.destroyed;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE RegisterColorizeSink(IUIColorizeSink* sink) override {
        return UIRegisterColorizeSink(sink);
    }
    HRESULT STDMETHODCALLTYPE UnregisterColorizeSink(IUIColorizeSink* sink) override {
        return UIUnregisterColorizeSink(sink);
    }

    HRESULT STDMETHODCALLTYPE PreFilterMessage(HWND hwnd, UINT& msg, WPARAM& wParam, LPARAM& lParam,
                                               BOOL* handled) override {
        if (!handled) return STG_E_INVALIDPARAMETER;
        *handled = FALSE;  // callers pass TRUE: left set, every message would be swallowed
        return platform::GuardEntry("IUICore::PreFilterMessage", [&]() -> HRESULT {
            CoreState& state = State();
            if (state.hook) *handled = state.hook(hwnd, msg, wParam, lParam, state.hookContext) ? TRUE : FALSE;
            return S_OK;
        });
    }

private:
    SysMenuStack menuStack_;
};

// ---------------------------------------------------------------------------
// Monitors

RECT EmptyRect() { return RECT{0, 0, 0, 0}; }

// Zero inside the rectangle. right and bottom lie outside it, hence the + 1: for {0, 0, 100, 100}
// and point (103, -3), dx is 103 - 100 + 1 = 4 and dy is 3, so the result is 25.
long DistanceSquared(const RECT& rc, POINT pt) {
    const long dx = pt.x < rc.left ? rc.left - pt.x : (pt.x >= rc.right ? pt.x - rc.right + 1 : 0);
    const long dy = pt.y < rc.top ? rc.top - pt.y : (pt.y >= rc.bottom ? pt.y - rc.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

long Overlap(const RECT& a, const RECT& b) {
    RECT i{};
    if (!::IntersectRect(&i, &a, &b)) return 0;
    return (i.right - i.left) * (i.bottom - i.top);
}

RECT SystemMonitorRect(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !::GetMonitorInfoW(monitor, &info)) return EmptyRect();
    // rcMonitor is the whole monitor, taskbar included, unlike rcWork.
    return info.rcMonitor;
}

}  // namespace

namespace vuruzo {

// The pointer goes into the stored string and stays valid, as entries are neither replaced nor
// erased once made.
const wchar_t* CommandStringIdOf(long id) noexcept {
    const auto& strings = State().commandStrings;
    auto it = strings.find(id);
    return it == strings.end() ? nullptr : it->second.c_str();
}

}  // namespace vuruzo

IUICore* GetUICoreInstance() {
    static auto* core = new UICore();
    return core;
}

// A null hook turns filtering off.
void UISetPreFilterHook(UIPreFilterHook hook, void* context) {
    State().hook = hook;
    State().hookContext = context;
}

void UIGetMenuNotifications(UIMenuNotifications* out) {
    if (out) *out = State().notifications;
}

void UIResetMenuNotifications() { State().notifications = UIMenuNotifications{}; }

void UISetMessageBoxHandler(UIMessageBoxHandler handler, void* context) {
    State().boxHandler = handler;
    State().boxContext = context;
}

int UIShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return platform::GuardCallback<int>("UIShowMessageBox", 0, [&]() -> int {
        const CoreState& state = State();
        // A set handler replaces the system box; it gets text unaltered, null included, and is not
        // told the owner.
        if (state.boxHandler) return state.boxHandler(text, caption, type, state.boxContext);
        return ::MessageBoxW(owner, text ? text : L"", caption, type);
    });
}

HWND UIGetDefaultParentWindow() { return State().defaultParent; }
void UISetDefaultParentWindow(HWND hwnd) { State().defaultParent = hwnd; }

RECT MultiMonitor::GetFullScreenRectInCurrentMonitor(POINT pt, DWORD flag) {
    const std::vector<RECT>& test = State().testMonitors;
    if (test.empty()) return SystemMonitorRect(::MonitorFromPoint(pt, flag));
    for (const RECT& rc : test)
        if (::PtInRect(&rc, pt)) return rc;
    // Reached when no test monitor holds the point, so flag chooses as it does for
    // MonitorFromPoint: the first monitor stands for the primary, and MONITOR_DEFAULTTONULL gives
    // an empty rectangle.
    if (flag == MONITOR_DEFAULTTOPRIMARY) return test.front();
    if (flag != MONITOR_DEFAULTTONEAREST) return EmptyRect();
    const RECT* best = &test.front();
    // The strict comparison keeps the earlier monitor on a tie.
    for (const RECT& rc : test)
        if (DistanceSquared(rc, pt) < DistanceSquared(*best, pt)) best = &rc;
    return *best;
}

RECT MultiMonitor::GetFullScreenRectOfWindow(HWND hwnd) {
    const std::vector<RECT>& test = State().testMonitors;
    if (test.empty()) return SystemMonitorRect(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
    RECT window{};
    if (!hwnd || !::GetWindowRect(hwnd, &window)) return test.front();
    const RECT* best = nullptr;
    long bestArea = 0;
    for (const RECT& rc : test) {
        const long area = Overlap(rc, window);
        // Starting from 0 with a strict test, a window touching no monitor leaves best null and
        // falls through to the monitor nearest its centre.
        if (area > bestArea) {
            bestArea = area;
            best = &rc;
        }
    }
    if (best) return *best;
    const POINT centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    return GetFullScreenRectInCurrentMonitor(centre, MONITOR_DEFAULTTONEAREST);
}

RECT MultiMonitor::GetVirtualScreenRect() {
    const std::vector<RECT>& test = State().testMonitors;
    if (test.empty()) {
        // The origin may be negative when a monitor sits left of or above the primary, so right
        // and bottom are origin plus size.
        const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        return RECT{x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    RECT all = test.front();
    // Bounds all monitors, gaps included: {0, 0, 1920, 1080} and {-1280, 0, 0, 1024} give {-1280,
    // 0, 1920, 1080}.
    for (const RECT& rc : test) ::UnionRect(&all, &all, &rc);
    return all;
}

// Null or a count of 0 or less just clears the list, which brings the system's monitors back.
void MultiMonitor::SetTestMonitors(const RECT* monitors, int n) {
    std::vector<RECT>& test = State().testMonitors;
    test.clear();
    if (monitors && n > 0) test.assign(monitors, monitors + n);
}
