// The module-wide part of the window layer: the module's one window
// procedure, the window-to-object binding, class registration and
// notification reflection.
#include "atl/atlwin.h"

#include <cstdio>
#include <mutex>
#include <vector>


namespace ATL {

HINSTANCE AtlWinModuleInstance() noexcept { return AtlCurrentModule(); }

namespace {

// ---------------------------------------------------------------------------
// The window property that holds a window's binding. Its name carries the
// module's address, so that each module linking this layer has its own.
// The atom is kept for the life of the process: windows may still carry the
// property while the module shuts down.
class BindingProperty {
public:
    BindingProperty() noexcept {
        std::swprintf(name_, sizeof name_ / sizeof name_[0], L"AtlLayer.Binding.%p",
                      static_cast<void*>(AtlWinModuleInstance()));
        atom_ = ::GlobalAddAtomW(name_);
    }
    BindingProperty(const BindingProperty&) = delete;
    BindingProperty& operator=(const BindingProperty&) = delete;

    LPCWSTR Key() const noexcept { return atom_ ? MAKEINTATOM(atom_) : name_; }

private:
    ATOM atom_ = 0;
    wchar_t name_[64] = {};
};

const BindingProperty& Property() noexcept {
    static const BindingProperty* property = new BindingProperty;
    return *property;
}

// The window being created by this thread through CWindowImpl::Create.
thread_local detail::WindowBinding* t_pendingCreation = nullptr;

// ---------------------------------------------------------------------------
// The classes this module registered: their atoms and the procedures their
// default processing calls. Unregistered at Term() or module unload.
class ClassRegistry {
public:
    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    std::mutex& Lock() noexcept { return mutex_; }

    // Call with Lock() held.
    void Add(ATOM atom, WNDPROC original) {
        for (Entry& e : entries_) {
            if (e.atom == atom) {
                e.original = original;
                return;
            }
        }
        entries_.push_back({atom, original});
    }
    WNDPROC Find(ATOM atom) noexcept {
        std::lock_guard<std::mutex> guard(mutex_);
        return FindLocked(atom);
    }
    WNDPROC FindLocked(ATOM atom) const noexcept {
        for (const Entry& e : entries_) {
            if (e.atom == atom) return e.original;
        }
        return nullptr;
    }
    // A class that still has windows cannot be unregistered: it stays known,
    // so that its windows keep their default processing and a later call
    // tries again.
    void UnregisterAll() noexcept {
        std::lock_guard<std::mutex> guard(mutex_);
        size_t kept = 0;
        for (const Entry& e : entries_) {
            if (!::UnregisterClassW(MAKEINTATOM(e.atom), AtlWinModuleInstance())) entries_[kept++] = e;
        }
        entries_.resize(kept);
    }

private:
    struct Entry {
        ATOM atom;
        WNDPROC original;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Never destroyed: a window may still get a message while the module's
// static objects are being torn down.
ClassRegistry& Registry() noexcept {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// A DLL's window classes outlive it unless it unregisters them: done when
// the module's static objects are destroyed (process exit or DLL unload).
struct UnregisterAtUnload {
    ~UnregisterAtUnload() { Registry().UnregisterAll(); }
} g_unregisterAtUnload;

bool IsRealChild(HWND parent, HWND child) noexcept {
    return child && ::IsWindow(child) && ::IsChild(parent, child);
}

}  // namespace

// ---------------------------------------------------------------------------
// CWindow

BOOL CWindow::GetWindowText(BSTR* pbstrText) const noexcept {
    if (!pbstrText) return FALSE;
    *pbstrText = nullptr;
    const int length = ::GetWindowTextLengthW(m_hWnd);
    BSTR text = ::SysAllocStringLen(nullptr, static_cast<UINT>(length > 0 ? length : 0));
    if (!text) return FALSE;
    const int copied = length > 0 ? ::GetWindowTextW(m_hWnd, text, length + 1) : 0;
    if (copied < length) {
        // The text got shorter (or GetWindowTextLength over-estimated it).
        BSTR exact = ::SysAllocStringLen(text, static_cast<UINT>(copied > 0 ? copied : 0));
        ::SysFreeString(text);
        if (!exact) return FALSE;
        text = exact;
    }
    *pbstrText = text;
    return TRUE;
}

BOOL CWindow::CenterWindow(HWND hWndCenter) noexcept {
    const DWORD style = GetStyle();
    if (!hWndCenter) hWndCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    RECT rcWindow;
    if (!::GetWindowRect(m_hWnd, &rcWindow)) return FALSE;
    RECT rcArea;  // where the window must stay, in the coordinates of rcWindow
    RECT rcCenter;
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &rcArea);
        if (hWndCenter) {
            ::GetClientRect(hWndCenter, &rcCenter);
            ::MapWindowPoints(hWndCenter, parent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
        } else {
            rcCenter = rcArea;
        }
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rcWindow), 2);
    } else {
        HMONITOR monitor = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        if (!::GetMonitorInfoW(monitor, &mi)) return FALSE;
        rcArea = mi.rcWork;
        if (!hWndCenter || !::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter) ||
            !::GetWindowRect(hWndCenter, &rcCenter)) {
            rcCenter = rcArea;
        }
    }

    const int width = rcWindow.right - rcWindow.left;
    const int height = rcWindow.bottom - rcWindow.top;
    int left = (rcCenter.left + rcCenter.right) / 2 - width / 2;
    int top = (rcCenter.top + rcCenter.bottom) / 2 - height / 2;
    if (left + width > rcArea.right) left = rcArea.right - width;
    if (left < rcArea.left) left = rcArea.left;
    if (top + height > rcArea.bottom) top = rcArea.bottom - height;
    if (top < rcArea.top) top = rcArea.top;
    return ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Class registration

ATOM CWndClassInfo::Register(WNDPROC* pProc) noexcept {
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock());

    // A class unregistered by Term() is registered again on next use.
    if (m_atom != 0 && registry.FindLocked(m_atom) == nullptr) m_atom = 0;

    if (m_atom == 0) {
        const HINSTANCE module = AtlWinModuleInstance();
        WNDCLASSEXW wc = m_wc;
        wc.cbSize = sizeof wc;
        WNDPROC original = ::DefWindowProcW;
        if (m_lpszOrigName) {
            WNDCLASSEXW orig = {};
            orig.cbSize = sizeof orig;
            if (!::GetClassInfoExW(nullptr, m_lpszOrigName, &orig) &&
                !::GetClassInfoExW(module, m_lpszOrigName, &orig)) {
                return 0;
            }
            original = orig.lpfnWndProc;
            wc = orig;
            wc.cbSize = sizeof wc;
            wc.lpszClassName = m_wc.lpszClassName;
            wc.lpszMenuName = nullptr;
            if (m_wc.style != 0) wc.style = m_wc.style;
        }
        if (m_lpszCursorID) {
            wc.hCursor = ::LoadCursorW(m_bSystemCursor ? nullptr : module, m_lpszCursorID);
        }
        if (!wc.lpszClassName) {
            std::swprintf(m_szAutoName, sizeof m_szAutoName / sizeof m_szAutoName[0], L"ATL:%p",
                          static_cast<void*>(this));
            wc.lpszClassName = m_szAutoName;
        }
        wc.lpfnWndProc = &detail::LayerWindowProc;
        wc.hInstance = module;
        wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);

        ATOM atom = ::RegisterClassExW(&wc);
        if (!atom) {
            // Another class information of this module registered the name
            // already: share that class when it runs this layer's procedure.
            WNDCLASSEXW existing = {};
            existing.cbSize = sizeof existing;
            atom = static_cast<ATOM>(::GetClassInfoExW(module, wc.lpszClassName, &existing));
            if (!atom || existing.lpfnWndProc != &detail::LayerWindowProc) return 0;
            if (WNDPROC shared = registry.FindLocked(atom)) original = shared;
        }
        try {
            registry.Add(atom, original);
        } catch (...) {
            return 0;
        }
        m_wc = wc;
        pWndProc = original;
        m_atom = atom;
    }
    if (pProc) *pProc = pWndProc;
    return m_atom;
}

void CAtlWinModule::Term() noexcept { Registry().UnregisterAll(); }

WNDPROC CAtlWinModule::GetOriginalProc(ATOM atom) const noexcept { return Registry().Find(atom); }

CAtlWinModule& AtlWinModule() noexcept {
    static CAtlWinModule module;
    return module;
}

// ---------------------------------------------------------------------------
// Binding and the window procedure

namespace detail {

WindowBinding* FindBinding(HWND hWnd) noexcept {
    return static_cast<WindowBinding*>(::GetPropW(hWnd, Property().Key()));
}

bool Bind(HWND hWnd, WindowBinding* binding) noexcept {
    if (FindBinding(hWnd)) return false;
    return ::SetPropW(hWnd, Property().Key(), binding) != FALSE;
}

void Unbind(HWND hWnd, const WindowBinding* binding) noexcept {
    if (FindBinding(hWnd) == binding) ::RemovePropW(hWnd, Property().Key());
}

PendingCreation::PendingCreation(WindowBinding* binding) noexcept : previous_(t_pendingCreation) {
    t_pendingCreation = binding;
}

PendingCreation::~PendingCreation() { t_pendingCreation = previous_; }

LRESULT GuardedCall(WNDPROC proc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept {
    return platform::GuardCallback<LRESULT>("ATL default window processing", 0, [&] {
        return ::CallWindowProcW(proc ? proc : ::DefWindowProcW, hWnd, uMsg, wParam, lParam);
    });
}

namespace {

// Default processing for a window of this module's classes that no object
// serves (created without CWindowImpl::Create, or whose object let go).
LRESULT Unbound(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept {
    WNDPROC original = Registry().Find(static_cast<ATOM>(::GetClassWord(hWnd, GCW_ATOM)));
    if (!original || original == &LayerWindowProc) original = ::DefWindowProcW;
    return GuardedCall(original, hWnd, uMsg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK LayerWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    bool failed = true;
    const LRESULT result = platform::GuardCallback<LRESULT>("ATL window procedure", 0, [&]() -> LRESULT {
        WindowBinding* binding = FindBinding(hWnd);
        if (!binding) {
            WindowBinding* pending = t_pendingCreation;
            if (pending && pending->expectedAtom == static_cast<ATOM>(::GetClassWord(hWnd, GCW_ATOM)) &&
                Bind(hWnd, pending)) {
                t_pendingCreation = nullptr;
                binding = pending;
            }
        }
        const LRESULT r = binding ? binding->dispatch(*binding, hWnd, uMsg, wParam, lParam)
                                  : Unbound(hWnd, uMsg, wParam, lParam);
        failed = false;
        return r;
    });
    if (failed) return Unbound(hWnd, uMsg, wParam, lParam);
    return result;
}

bool IsNotificationMessage(UINT uMsg) noexcept {
    switch (uMsg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

HWND FindReflectionTarget(HWND hWndParent, UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept {
    HWND child = nullptr;
    switch (uMsg) {
    case WM_COMMAND:
        // Menus and accelerators send lParam 0 and 1: no window at all.
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        if (lParam) child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        break;
    case WM_PARENTNOTIFY:
        switch (LOWORD(wParam)) {
        case WM_CREATE:
        case WM_DESTROY:
            child = reinterpret_cast<HWND>(lParam);
            break;
        default: {
            // Pointer notifications carry the point in the parent's client
            // coordinates, not a window: the child under that point.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            child = ::ChildWindowFromPointEx(hWndParent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            break;
        }
        }
        break;
    case WM_DRAWITEM:
        // wParam 0: a menu item (hwndItem is then a menu handle).
        if (wParam && lParam) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (dis->CtlType != ODT_MENU) {
                child = dis->hwndItem;
                if (!IsRealChild(hWndParent, child)) child = ::GetDlgItem(hWndParent, static_cast<int>(dis->CtlID));
            }
        }
        break;
    case WM_MEASUREITEM:
        // The structure names the control by its ID only.
        if (wParam && lParam) {
            const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            if (mis->CtlType != ODT_MENU) child = ::GetDlgItem(hWndParent, static_cast<int>(mis->CtlID));
        }
        break;
    case WM_COMPAREITEM:
        if (wParam && lParam) {
            const auto* cis = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
            child = cis->hwndItem;
            if (!IsRealChild(hWndParent, child)) child = ::GetDlgItem(hWndParent, static_cast<int>(cis->CtlID));
        }
        break;
    case WM_DELETEITEM:
        if (wParam && lParam) {
            const auto* dis = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
            child = dis->hwndItem;
            if (!IsRealChild(hWndParent, child)) child = ::GetDlgItem(hWndParent, static_cast<int>(dis->CtlID));
        }
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // lParam is the control (0 for a window's own scroll bars).
        child = reinterpret_cast<HWND>(lParam);
        break;
    default:
        return nullptr;
    }
    return IsRealChild(hWndParent, child) ? child : nullptr;
}

}  // namespace detail
}  // namespace ATL
