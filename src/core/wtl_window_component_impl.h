// The window-component template: joins a component class T to an ATL
// window implementation (TWindow) and to the framework's window-component
// base, and does for T what every window component does the same way:
// creation, interfaces, message and command dispatch, and the entry guards.
// docs/components.md is the recipe built on it.
//
//   class CGauge : public CWTLWindowComponentImpl<CGauge, CGaugeWindowImpl> {
//   public:
//       DECLARE_UI_COMPONENT_CLASS(990000);
//       DECLARE_WND_CLASS(L"Gauge")
//       enum GaugeCommand : long { kCmdReset = 990 };
//       static core::CommandTable<CGauge> Commands();       // optional
//       core::EventAnswer OnEvent(const core::UIEvent& e, long& result);  // optional
//   };
//
// What the template gives T:
// - _Create: registers T's window class once and creates the window (a
//   style of 0 takes the traits' style).
// - One reference count and QueryInterface for every interface, including
//   the extra interfaces IExtra... T implements (each named by
//   core::UIInterfaceId<I>); InternalQueryInterface answers the framework's
//   interfaces first, then the extras, then T::QueryOwnInterface.
// - InternalCreate from a bag and from a compiled resource, both guarded,
//   running the framework's creation steps with T's hooks (below); both end
//   in T::OnWindowCreated.
// - DispatchEvent: zeroes result and handled once, runs T::OnEvent inside
//   the guard, and lets the framework base handle what T leaves to it.
// - ProcessExecuteCommand over T::Commands(), guarded; a command not in the
//   table goes to the framework base; one the base does not know either
//   is not handled, with E_FAIL (the base's own failures stand). The framework's contract holds for T's commands: a command is
//   handled exactly when its HRESULT is >= 0.
//
// T's hooks are plain (non-virtual) members found by name; the template
// has a default for each, so T writes only those it needs:
//   void OnBeforeCreate(IUIComponent* parent, core::CreationSource source);
//   DWORD CreationStyle(DWORD style, HWND parentWindow);       bag creation
//   bool IsHeldAtCreation(const wchar_t* name) noexcept;       bag creation
//   bool JoinsParentAtCreation() noexcept;                     bag creation
//   void OnWindowCreated(core::CreationSource source);
//   core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
//   bool QueryOwnInterface(const wchar_t* iid, void** out);
// No vtable slot moves: the template only overrides existing virtuals.
//
// Every message goes first through the framework base's message path
// (sink, windowless children, DispatchEvent, handlers, paint pass), then
// through ATL's reflection of child notifications (OCM__BASE + message to
// the child that sent it), and finally to default processing (the
// superclassed control or DefWindowProc).
#pragma once

#include <windows.h>

#include <comutil.h>

#include <cwchar>
#include <utility>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/window_impl.h"

namespace core {

// How a component is being created.
enum class CreationSource { Bag, Resource };

// A framework message as DispatchEvent receives it.
struct UIEvent {
    IUIComponent* sender;
    UINT msg;
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
};

// What a component's OnEvent did with a message.
enum class EventAnswer {
    Default,    // the framework base handles it (also after T's own work)
    Handled,    // handled; result stands
    Unhandled,  // not handled, and the base does not see it either
};

// The identifier string of an extra interface a component implements:
// specialise for each interface used as an IExtra of the template.
template <class I>
struct UIInterfaceId;

// The message dispatch of the component templates: E_FAIL for a null result
// or handled; both zeroed; then, inside the entry guard, the component's
// hook, and the framework base (`base`) for what the hook leaves to it.
template <class Hook, class Base>
HRESULT DispatchToHook(const char* where, const UIEvent& e, long* result, BOOL* handled, Hook&& hook,
                       Base&& base) noexcept {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry(where, [&]() -> HRESULT {
        switch (hook(e, *result)) {
            case EventAnswer::Handled:
                *handled = TRUE;
                return S_OK;
            case EventAnswer::Unhandled:
                return S_OK;
            case EventAnswer::Default:
                break;
        }
        return base();
    });
}

// "<className>::<operation>" as a string that lives as long as the
// library, for the exception sink; `operation` itself when it cannot be made.
const char* InternTraceName(const wchar_t* className, const char* operation) noexcept;

// "<T's registered name>::<operation>", made once into `slot` (a static of
// the caller's); `operation` itself while the name cannot be made.
template <class T>
const char* ClassTraceName(const char*& slot, const char* operation) noexcept {
    if (slot) return slot;
    try {
        const _bstr_t className = T::ClassName();
        slot = InternTraceName(className, operation);
        return slot;
    } catch (...) {
        platform::ReportCurrentException("core::ClassTraceName");
        return operation;
    }
}

}  // namespace core

template <class T, class TWindow = ATL::CWindowImpl<T, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>,
          class... IExtra>
class CWTLWindowComponentImpl : public CUIWindowJoin<TWindow>, public IExtra... {
public:
    CWTLWindowComponentImpl() = default;
    ~CWTLWindowComponentImpl() override = default;

    // --- one count and one query for every interface ------------------------
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }

    // A null out or iid answers STG_E_INVALIDPARAMETER (*out null); then
    // the framework base's interfaces (a failure that filled *out counts as
    // S_OK), T's extra interfaces and T's own; else E_FAIL.
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (!iid) return STG_E_INVALIDPARAMETER;
        const HRESULT hr = CWindowComponentBase::InternalQueryInterface(iid, out);
        if (SUCCEEDED(hr)) return hr;
        if (*out) return S_OK;
        if ((QueryExtra<IExtra>(iid, out) || ...)) return S_OK;
        if (Self().QueryOwnInterface(iid, out)) return S_OK;
        *out = nullptr;
        return E_FAIL;
    }

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override {
        return platform::GuardCallback<HWND>(Trace(kTraceWindow), nullptr, [&]() -> HWND {
            return TWindow::Create(parent, rect, name, style, exStyle, id, param);
        });
    }

    // --- creation -------------------------------------------------------------
    // From a bag: T::OnBeforeCreate; the bag's entries applied (those that
    // wait for the window held back: the map's delayed ones, those
    // IsDelayedProperty names and those T::IsHeldAtCreation names); the
    // window created under the parent component's window with
    // T::CreationStyle; the held entries applied; the component added to its
    // parent; T::OnWindowCreated. When no window could be made, the
    // creation's error (HRESULT_FROM_WIN32(GetLastError()), E_FAIL when
    // there is none).
    HRESULT InternalCreate(IXParam* bag) override {
        return platform::GuardEntry(Trace(kTraceCreate), [&]() -> HRESULT {
            if (!bag) return STG_E_INVALIDPARAMETER;
            IUIComponent* parent = XParamGetParentComponent(IXParamPtr(bag));
            Self().OnBeforeCreate(parent, core::CreationSource::Bag);
            std::vector<CWindowComponentBase::CreationEntry> held;
            HRESULT hr = this->ApplyCreationBag(bag, &held, &HoldRule, this);
            if (FAILED(hr)) return hr;
            const HWND parentWindow = GetComponentOrHostHWND(parent);
            const DWORD style = Self().CreationStyle(this->m_dwStyle, parentWindow);
            // Only a pure child window takes the numeric ID as its control ID
            // (for any other window that argument is a menu handle).
            long numericId = 0;
            this->GetIntegerID(&numericId);
            const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
            const UINT controlId = child ? static_cast<UINT>(numericId & 0xFFFF) : 0U;
            RECT rect = this->m_rcComponent;
            const HWND hwnd =
                Self()._Create(parentWindow, &rect, this->m_strCaption.c_str(), style, this->m_dwExStyle, controlId,
                               nullptr);
            if (!hwnd || !::IsWindow(hwnd)) {
                const DWORD error = hwnd ? 0 : ::GetLastError();
                return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
            }
            this->SyncWindowState(hwnd);
            this->ApplyHeldEntries(held);
            if (parent && Self().JoinsParentAtCreation()) parent->AddChildComponent(this);
            Self().OnWindowCreated(core::CreationSource::Bag);
            return S_OK;
        });
    }

    // From a compiled resource: T::OnBeforeCreate, the framework base's
    // creation (AdjustBinUIResource, fixed properties, the properties, the
    // window, the parent), then T::OnWindowCreated when a window exists.
    HRESULT InternalCreate(IBinUIResource* resource) override {
        return platform::GuardEntry(Trace(kTraceCreateResource), [&]() -> HRESULT {
            if (!resource) return STG_E_INVALIDPARAMETER;
            IUIComponent* parent = nullptr;
            if (FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
            const UIObjectPtr<IUIComponent> heldParent(parent, false);
            Self().OnBeforeCreate(parent, core::CreationSource::Resource);
            const HRESULT hr = CWindowComponentBase::InternalCreate(resource);
            if (FAILED(hr)) return hr;
            if (this->m_hWnd && ::IsWindow(this->m_hWnd)) Self().OnWindowCreated(core::CreationSource::Resource);
            return hr;
        });
    }

    // --- messages and commands --------------------------------------------------
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return core::DispatchToHook(
            Trace(kTraceEvent), core::UIEvent{sender, msg, hwnd, wParam, lParam}, result, handled,
            [&](const core::UIEvent& e, long& r) { return Self().OnEvent(e, r); },
            [&] { return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled); });
    }

    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        if (RunCommandOf(T::Commands(), Self(), command, bag, hr)) return hr >= 0;
        // Not T's: the framework base's. A command the base does not know
        // either is not handled, with E_FAIL.
        hr = E_FAIL;
        const bool handled = CWindowComponentBase::ProcessExecuteCommand(command, bag, hr);
        if (!handled && (SUCCEEDED(hr) || hr == E_NOTIMPL)) hr = E_FAIL;
        return handled;
    }

    // The background first when asked (stopping at its failure), then the
    // client (its failure returned).
    HRESULT STDMETHODCALLTYPE UIDrawComponent(HDC dc, RECT* rect, BOOL drawBackground) override {
        return platform::GuardEntry(Trace(kTraceDraw), [&]() -> HRESULT {
            if (drawBackground) {
                const HRESULT hr = this->UIDrawBkGnd(dc, rect);
                if (FAILED(hr)) return hr;
            }
            const HRESULT hr = this->UIDrawClient(dc, rect);
            return FAILED(hr) ? hr : S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override {
        return CWindowComponentBase::UIComponent(out);
    }

    // Runs one of T's operations for a host-facing interface of T (an extra
    // interface's method, or an interface part that forwards to T), inside
    // the entry guard.
    template <class... P, class... A>
    HRESULT CallGuarded(HRESULT (T::*operation)(P...), A&&... args) noexcept {
        return platform::GuardEntry(Trace(kTraceInterface), [&]() -> HRESULT {
            return (Self().*operation)(std::forward<A>(args)...);
        });
    }

    // --- defaults of T's hooks ----------------------------------------------------
    static core::CommandTable<T> Commands() noexcept { return {}; }
    void OnBeforeCreate(IUIComponent*, core::CreationSource) {}
    // The framework's rule: under a parent window a window becomes its
    // child unless it asks to be a popup.
    DWORD CreationStyle(DWORD style, HWND parentWindow) {
        if (parentWindow && style != 0 && !(style & WS_POPUP)) style |= WS_CHILD;
        return style;
    }
    bool IsHeldAtCreation(const wchar_t*) noexcept { return false; }
    // A component made from a bag joins its parent's children; a top-level
    // popup that is only owned by the parent's window answers false.
    bool JoinsParentAtCreation() noexcept { return true; }
    void OnWindowCreated(core::CreationSource) {}
    core::EventAnswer OnEvent(const core::UIEvent&, long&) { return core::EventAnswer::Default; }
    bool QueryOwnInterface(const wchar_t*, void**) { return false; }

protected:
    // Runs `command` from `table` on `self` inside the guard (a null bag
    // gets the entry's answer unless it runs without one); false, and hr
    // untouched, when the table has no such command. A class derived from T
    // with commands of its own overrides ProcessExecuteCommand, runs its
    // table through this and hands the rest to T's.
    template <class U>
    bool RunCommandOf(const core::CommandTable<U>& table, U& self, long command, IXParam* bag, HRESULT& hr) {
        return core::RunCommand(table, self, command, bag, hr, Trace(kTraceCommand));
    }

    // _Create with the window class `info` instead of T's: a class derived
    // from T with a window class of its own overrides _Create with this.
    HWND CreateWindowOfClass(ATL::CWndClassInfo& info, HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style,
                             DWORD exStyle, ATL::_U_MENUorID id, LPVOID param) {
        return platform::GuardCallback<HWND>(Trace(kTraceWindow), nullptr, [&]() -> HWND {
            return TWindow::CreateOfClass(info, parent, rect, name, style, exStyle, id, param);
        });
    }

    // The component's own IUIComponent.
    IUIComponent* SelfComponent() noexcept { return static_cast<IUIComponent*>(static_cast<CUIComponent*>(this)); }

    // The component's window interface, with one added reference.
    HRESULT SharedGetWindowComponent(IWindowComponent** out) {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = static_cast<IWindowComponent*>(this);
        this->AddRef();
        return S_OK;
    }

    // The guarded operations, named "<registered name>::<operation>" for
    // the exception sink.
    enum TraceOp {
        kTraceCreate,
        kTraceCreateResource,
        kTraceWindow,
        kTraceEvent,
        kTraceCommand,
        kTraceDraw,
        kTraceInterface,
        kTraceOps
    };
    static const char* Trace(TraceOp op) noexcept {
        static const char* const operations[kTraceOps] = {
            "InternalCreate",        "InternalCreate(resource)", "_Create",  "DispatchEvent",
            "ProcessExecuteCommand", "UIDrawComponent",          "interface"};
        static const char* names[kTraceOps] = {};
        return core::ClassTraceName<T>(names[op], operations[op]);
    }

private:
    T& Self() noexcept { return static_cast<T&>(*this); }

    static bool HoldRule(void* context, const wchar_t* name) noexcept {
        try {
            return static_cast<T*>(static_cast<CWTLWindowComponentImpl*>(context))->IsHeldAtCreation(name);
        } catch (...) {
            platform::ReportCurrentException("CWTLWindowComponentImpl::IsHeldAtCreation");
            return false;
        }
    }

    template <class I>
    bool QueryExtra(const wchar_t* iid, void** out) {
        if (std::wcscmp(iid, core::UIInterfaceId<I>::value) != 0) return false;
        *out = static_cast<I*>(this);
        this->AddRef();
        return true;
    }
};
