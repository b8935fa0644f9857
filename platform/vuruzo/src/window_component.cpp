// CWindowComponentBase: lifetime with its window, the registry of framework
// windows, the object interfaces, creation and the window operations.
#include <cstdint>
#include <cwchar>
#include <map>
#include <vector>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "window_registry.h"

namespace vuruzo {

// Window property that holds the component as a CUIComponent pointer. It is set in OnFirstMessage,
// and readers must cast it back to that same type.
const wchar_t kWindowComponentProperty[] = L"UIComponent";

namespace {

// Never destroyed: windows may outlive this module's static objects at
// process exit.
std::map<HWND, CWindowComponentBase*>& Windows() {
    static auto* windows = new std::map<HWND, CWindowComponentBase*>();
    return *windows;
}

}  // namespace

// The map stores a plain pointer and takes no reference, so a component has to unregister before
// it goes away. A second registration for the same window replaces the first.
void RegisterWindowComponent(HWND hwnd, CWindowComponentBase* component) {
    if (hwnd && component) Windows()[hwnd] = component;
}

void UnregisterWindowComponent(HWND hwnd, const CWindowComponentBase* component) noexcept {
    auto& windows = Windows();
    auto it = windows.find(hwnd);
    // The entry goes only if it still names this component, so a late call cannot remove another
    // component registered for the same handle since.
    if (it != windows.end() && it->second == component) windows.erase(it);
}

CWindowComponentBase* FindWindowComponent(HWND hwnd) noexcept {
    if (!hwnd) return nullptr;
    auto& windows = Windows();
    auto it = windows.find(hwnd);
    // The pointer is borrowed: no reference is added. A caller that keeps it must call AddRef, as
    // UIGetComponentFromWindow does.
    return it == windows.end() ? nullptr : it->second;
}

}  // namespace vuruzo

namespace {

BSTR Key(const wchar_t* name) { return const_cast<BSTR>(name); }

// The window's rectangle in its parent's client coordinates; a popup's in
// screen coordinates.
RECT WindowRectInParent(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    if (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        // A null source window means screen coordinates. With the parent's client area starting at
        // (100, 200) on the screen, a child at (110, 220) comes out at (10, 20). Both corners are
        // mapped in one call.
        if (HWND parent = ::GetParent(hwnd)) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    }
    return rc;
}


}  // namespace

// Success adds a reference that the caller must release. A null window, or one not in the
// registry, gives E_FAIL and a null *out.
HRESULT UIGetComponentFromWindow(HWND hwnd, IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    CWindowComponentBase* component = vuruzo::FindWindowComponent(hwnd);
    if (!component) return E_FAIL;
    *out = static_cast<IUIComponent*>(component);
    (*out)->AddRef();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Lifetime

CWindowComponentBase::CWindowComponentBase() = default;

// After OnFinalMessage m_hWndBound is null and there is nothing left to undo.
CWindowComponentBase::~CWindowComponentBase() {
    // Destroyed while its window lives (the window implementation lets go of
    // the window): the window no longer stands for a component.
    if (m_hWndBound) {
        if (::IsWindow(m_hWndBound)) ::RemovePropW(m_hWndBound, vuruzo::kWindowComponentProperty);
        vuruzo::UnregisterWindowComponent(m_hWndBound, this);
    }
}

// ProcessWindowMessage calls this when a message arrives from a window other than the bound one.
// Repeating it for the same window changes nothing.
void CWindowComponentBase::OnFirstMessage(HWND hwnd) {
    if (!hwnd || m_hWndBound == hwnd) return;
    // Moving on to a new window drops the old map entry, which would otherwise still lead to this
    // component.
    if (m_hWndBound) vuruzo::UnregisterWindowComponent(m_hWndBound, this);
    m_hWndBound = hwnd;
    // The flag limits the window's share to one reference however often the component is bound, to
    // match the single Release in OnFinalMessage.
    if (!m_bSelfReference) {
        m_bSelfReference = true;
        AddRef();  // the window's reference, dropped in OnFinalMessage
    }
    vuruzo::RegisterWindowComponent(hwnd, this);
    ::SetPropW(hwnd, vuruzo::kWindowComponentProperty, static_cast<HANDLE>(static_cast<CUIComponent*>(this)));
}

void CWindowComponentBase::OnFinalMessage(HWND hwnd) {
    // All member changes come before the Release below, since that call may delete the object.
    vuruzo::UnregisterWindowComponent(hwnd, this);
    if (m_hWndBound == hwnd) m_hWndBound = nullptr;
    m_bHover = FALSE;
    if (m_bSelfReference) {
        m_bSelfReference = false;
        Release();  // may destroy the component: nothing may follow
    }
}

// Answer for a class without a window. The methods here test for null and then work on the stored
// rectangle, caption and flags, or do nothing.
HWND CWindowComponentBase::GetWindowHandle() { return nullptr; }
LRESULT CWindowComponentBase::DefaultWindowProc() { return 0; }

HWND CWindowComponentBase::GetParentWindow() {
    HWND hwnd = GetWindowHandle();
    return hwnd ? ::GetParent(hwnd) : nullptr;
}

// The flag tells CreateWindowFor that this null means "no window wanted", not a failed creation.
HWND CWindowComponentBase::_Create(HWND, ATL::_U_RECT, LPCWSTR, DWORD, DWORD, ATL::_U_MENUorID, LPVOID) {
    m_bNoWindowImpl = true;
    return nullptr;
}

bool CWindowComponentBase::IsWindowComponent() const { return true; }

// ---------------------------------------------------------------------------
// Object interfaces

HRESULT STDMETHODCALLTYPE CWindowComponentBase::QueryInterface(const wchar_t* iid, void** out) {
    // The cast picks the IWindowComponent part of the object, whose address can differ from that
    // of its other bases. Null arguments fall through to the base class.
    if (iid && out && std::wcscmp(iid, UIID_WindowComponent) == 0) {
        *out = static_cast<IWindowComponent*>(this);
        AddRef();
        return S_OK;
    }
    return CUIComponent::QueryInterface(iid, out);
}

// References taken through IWindowComponent go to CUIComponent's count, so the object has one
// lifetime whichever interface is held.
long STDMETHODCALLTYPE CWindowComponentBase::AddRef() { return CUIComponent::AddRef(); }
long STDMETHODCALLTYPE CWindowComponentBase::Release() { return CUIComponent::Release(); }

HRESULT CWindowComponentBase::InternalQueryInterface(const wchar_t* iid, void** out) {
    // Unlike QueryInterface above, this one clears *out before it looks at the name.
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (!iid) return STG_E_INVALIDPARAMETER;
    if (std::wcscmp(iid, UIID_WindowComponent) == 0) {
        *out = static_cast<IWindowComponent*>(this);
        AddRef();
        return S_OK;
    }
    return CUIComponent::InternalQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UIComponent(IUIComponent** out) {
    return CUIComponent::UIComponent(out);
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UISetWindowText(LPCWSTR text) {
    return platform::GuardEntry("CWindowComponentBase::UISetWindowText", [&]() -> HRESULT {
        // Null text clears the caption. The new text is stored before the change is announced, so
        // whoever reacts to it reads the new value.
        m_strCaption = text ? text : L"";
        OnStoredPropertyChanged(71);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UIMoveWindow(RECT* rect, BOOL repaint) {
    if (!rect) return STG_E_INVALIDPARAMETER;
    // The rectangle is kept even without a window, and CreateWindowFor later places the window by
    // it. MoveWindow takes a size, so {10, 20, 110, 70} becomes 100 by 50 at (10, 20).
    m_rcComponent = *rect;
    if (HWND hwnd = GetWindowHandle())
        ::MoveWindow(hwnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UIShowWindow(int nCmdShow) {
    // Remembered for a window that does not exist yet: SyncWindowState hides it after creation.
    m_bVisible = nCmdShow != SW_HIDE;
    if (HWND hwnd = GetWindowHandle()) ::ShowWindow(hwnd, nCmdShow);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UISetFocus() {
    HWND hwnd = GetWindowHandle();
    if (!hwnd) return E_FAIL;
    ::SetFocus(hwnd);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::GetHWND(HWND* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = GetWindowHandle();
    return *out ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::UIGetHostWindow(HWND* out) { return GetHWND(out); }

// ---------------------------------------------------------------------------
// Creation

HRESULT CWindowComponentBase::CreateWindowFor(IUIComponent* parent) {
    HWND parentWindow = nullptr;
    // A parent that has no host window does not stop creation; the window is then created without
    // a parent.
    if (parent && FAILED(parent->UIGetHostWindow(&parentWindow))) parentWindow = nullptr;
    DWORD style = m_dwStyle;
    // A style of 0 takes the class's default (a visible, clipping child).
    // Under a parent window the component becomes its child, unless it asks
    // to be a popup (a drop-down: owned by the parent's top-level window).
    if (parentWindow && style != 0 && !(style & WS_POPUP)) style |= WS_CHILD;
    // The control ID is the numeric ID; only a pure child takes one (for a
    // popup that argument is a menu handle).
    const bool child = style == 0 || (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    long id = 0;
    GetIntegerID(&id);
    // WM_COMMAND carries only 16 bits of control ID, so the ID is cut to match: 70000 becomes
    // 4464.
    const UINT controlId = child ? static_cast<UINT>(id & 0xFFFF) : 0U;
    RECT rect = m_rcComponent;
    // Cleared before each attempt, so that the test after _Create sees only what this call did.
    m_bNoWindowImpl = false;
    HWND hwnd = _Create(parentWindow, &rect, m_strCaption.c_str(), style, m_dwExStyle, controlId, nullptr);
    if (m_bNoWindowImpl) return S_OK;  // a class without a window implementation
    // A handler may destroy the window while it is still being created, so a handle that is not
    // null is not proof enough.
    if (!hwnd || !::IsWindow(hwnd)) return E_FAIL;
    SyncWindowState(hwnd);
    return S_OK;
}

// Only the "off" states are applied. A visible or enabled component leaves the window as its
// creation style made it.
void CWindowComponentBase::SyncWindowState(HWND hwnd) {
    if (!m_bVisible) ::ShowWindow(hwnd, SW_HIDE);
    if (!m_bEnable) ::EnableWindow(hwnd, FALSE);
}

// The order matters: plain entries set the style, rectangle and caption that CreateWindowFor
// reads, held entries need the finished window, and the parent learns of the child last. A failure
// before that leaves the parent's children unchanged.
HRESULT CWindowComponentBase::InternalCreate(IXParam* bag) {
    return platform::GuardEntry("CWindowComponentBase::InternalCreate", [&]() -> HRESULT {
        if (!bag) return STG_E_INVALIDPARAMETER;
        void* parentPtr = nullptr;
        // A missing parent is allowed. The pointer is used as borrowed and is not released here,
        // unlike the one from GetParentComponent in the resource version.
        if (FAILED(bag->GetPointer(Key(L"ParentComponent"), &parentPtr))) parentPtr = nullptr;
        IUIComponent* parent = static_cast<IUIComponent*>(parentPtr);

        std::vector<CreationEntry> delayed;
        HRESULT hr = ApplyCreationBag(bag, &delayed);
        if (FAILED(hr)) return hr;
        hr = CreateWindowFor(parent);
        if (FAILED(hr)) return hr;
        // Entries that need the window, in bag order.
        ApplyHeldEntries(delayed);
        if (parent) parent->AddChildComponent(this);
        return S_OK;
    });
}

HRESULT CWindowComponentBase::InternalCreate(IBinUIResource* resource) {
    return platform::GuardEntry("CWindowComponentBase::InternalCreate(resource)", [&]() -> HRESULT {
        if (!resource) return STG_E_INVALIDPARAMETER;
        // The resource is adjusted before anything is read from it, then the fixed properties and
        // the remaining ones are applied, all ahead of the window's creation.
        HRESULT hr = AdjustBinUIResource(resource);
        if (FAILED(hr)) return hr;
        hr = HandleFixedProperties(resource);
        if (FAILED(hr)) return hr;
        std::vector<CreationEntry> delayed;
        ApplyResourceProperties(resource, delayed);

        IUIComponent* parent = nullptr;
        if (FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
        hr = CreateWindowFor(parent);
        if (SUCCEEDED(hr)) {
            ApplyHeldEntries(delayed);
            if (parent) parent->AddChildComponent(this);
        }
        // Reached on success and on failure of the window, so the parent's reference is dropped
        // either way.
        if (parent) parent->Release();
        return hr;
    });
}

HRESULT CWindowComponentBase::OnResetSkin() {
    Invalidate(TRUE);
    return S_OK;
}

void CWindowComponentBase::OnDestroyComponent() {
    HWND hwnd = GetWindowHandle();
    // DestroyWindow sends WM_NCDESTROY before it returns, and ProcessWindowMessage takes the
    // window out of the registry on it. The window's reference is dropped in OnFinalMessage, so a
    // caller that goes on using the component needs a reference of its own.
    if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

// ---------------------------------------------------------------------------
// Window operations

void CWindowComponentBase::Invalidate(BOOL) {
    // The argument is ignored: the background is marked for erasing whatever the caller passes.
    if (HWND hwnd = GetWindowHandle()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

HRESULT STDMETHODCALLTYPE CWindowComponentBase::InvalidateRect(RECT* rect, BOOL) {
    // A null rectangle stands for the whole client area. Without a window there is nothing to
    // redraw, and that still counts as success.
    if (HWND hwnd = GetWindowHandle()) ::InvalidateRect(hwnd, rect, TRUE);
    return S_OK;
}

void CWindowComponentBase::InvalidateParent(RECT* rect, BOOL erase) {
    HWND hwnd = GetWindowHandle();
    HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
    // A top-level window without an owner has no parent to redraw.
    if (!parent) return;
    RECT area{};
    // A given rectangle is in this window's client coordinates. Without one the whole window
    // counts, frame included, and it starts out in screen coordinates; hence the two different
    // mappings.
    if (rect) {
        area = *rect;
        ::MapWindowPoints(hwnd, parent, reinterpret_cast<POINT*>(&area), 2);
    } else {
        ::GetWindowRect(hwnd, &area);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    }
    ::InvalidateRect(parent, &area, erase);
}

HFONT CWindowComponentBase::GetCurrentFont() {
    // The component's own font comes first, then the one the window reports, then a stock font.
    // WM_GETFONT gives null for a window that uses the system font, so the last step is needed
    // even with a window.
    if (HFONT font = m_font.GetFont()) return font;
    if (HWND hwnd = GetWindowHandle()) {
        if (HFONT font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0))) return font;
    }
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int CWindowComponentBase::GetScrollLimit(int bar) {
    HWND hwnd = GetWindowHandle();
    if (!hwnd) return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(hwnd, bar, &si)) return 0;
    // The highest reachable position leaves a full page in view: a maximum of 99 with a page of 20
    // gives 80. A page of 0 counts as 1, which makes the limit the maximum itself.
    const int page = si.nPage > 1 ? static_cast<int>(si.nPage) : 1;
    const int limit = si.nMax - page + 1;
    // When everything fits on one page the result would fall below the minimum, so the minimum is
    // returned and there is nowhere to scroll.
    return limit > si.nMin ? limit : si.nMin;
}

HRESULT CWindowComponentBase::GetWindowRectEx(RECT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    HWND hwnd = GetWindowHandle();
    *out = hwnd ? WindowRectInParent(hwnd) : m_rcComponent;
    return S_OK;
}

// DispatchEvent calls this for WM_MOVE as well as WM_SIZE, so the stored rectangle follows both
// position and size.
void CWindowComponentBase::OnSize(WPARAM, LPARAM) {
    HWND hwnd = GetWindowHandle();
    // A minimised window reports a placeholder position, which would overwrite the rectangle it
    // returns to.
    if (!hwnd || ::IsIconic(hwnd)) return;
    // Directly: the window is already where the rectangle says.
    m_rcComponent = WindowRectInParent(hwnd);
}

void CWindowComponentBase::OnMouseMove(WPARAM, LPARAM, BOOL& handled) {
    // The move is only observed, so it stays unhandled and goes on to the handlers after this one.
    handled = FALSE;
    if (m_bHover) return;
    HWND hwnd = GetWindowHandle();
    if (!hwnd) return;
    // Tracking is asked for once per visit. Windows ends it when it sends WM_MOUSELEAVE, where
    // DispatchEvent clears the flag, so the next move into the window asks again.
    m_bHover = TRUE;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    ::TrackMouseEvent(&tme);
}
