// Event points: the event table, CUIComponent's event point and its UI
// messages (UISendMessage, UIPostMessage), the default event point and the
// sink base.
#include <algorithm>
#include <cwchar>
#include <new>
#include <utility>

#include "bag_util.h"
#include "event_internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/ui_loader.h"
#include "window_registry.h"

// ---------------------------------------------------------------------------
// CUIEventTable

CUIEventTable::CUIEventTable() noexcept = default;

// Gives back the references held on the sink, the hot child and the leave trackers.
CUIEventTable::~CUIEventTable() { Clear(); }

HRESULT CUIEventTable::Register(UINT msg, UIEventHandler fn, long flags, void* data) {
    if (!fn) return STG_E_INVALIDPARAMETER;
    // Message, function and data together identify an entry; the flags do not. One such triple
    // therefore cannot run both before and after the component, and registering it with another
    // timing moves it while keeping its place in the order.
    for (Entry& e : m_entries) {
        if (e.msg == msg && e.fn == fn && e.data == data) {
            e.flags = flags;  // registering again replaces the entry
            return S_OK;
        }
    }
    m_entries.push_back(Entry{msg, fn, flags, data});
    return S_OK;
}

HRESULT CUIEventTable::Unregister(UINT msg, UIEventHandler fn, void* data) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.msg == msg && e.fn == fn && e.data == data; });
    // Removing an unknown handler is not an error, only S_FALSE.
    if (it == m_entries.end()) return S_FALSE;
    m_entries.erase(it);
    return S_OK;
}

void CUIEventTable::UnregisterAll() noexcept { m_entries.clear(); }

HRESULT CUIEventTable::SetSink(IUIEventPoint* sink) noexcept {
    if (sink == m_sink) return S_OK;
    // The new sink is referenced and stored before the old one is released, since that release may
    // run code which looks at this table.
    if (sink) sink->AddRef();
    IUIEventPoint* old = m_sink;
    m_sink = sink;
    if (old) old->Release();
    return S_OK;
}

HRESULT CUIEventTable::GetSink(IUIEventPoint** out) const noexcept {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_sink;
    // No sink is reported as E_FAIL with null in *out. On success the caller owns one reference.
    if (!m_sink) return E_FAIL;
    m_sink->AddRef();
    return S_OK;
}

bool CUIEventTable::CallHandlers(long timing, IUIComponent* sender, UINT msg, WPARAM wParam, LPARAM lParam,
                                 long* result, BOOL* handled) {
    // Only the UI_EVENT_AFTER part of the timing and of an entry's flags is compared; other flag
    // bits play no role in the choice.
    const long wanted = timing & UI_EVENT_AFTER;
    // The matching entries are copied because handlers may register or unregister while the loop
    // runs, which would invalidate iterators into m_entries. A handler added during this pass
    // waits for the next event.
    std::vector<Entry> due;
    for (const Entry& e : m_entries)
        if (e.msg == msg && (e.flags & UI_EVENT_AFTER) == wanted) due.push_back(e);
    for (const Entry& e : due) {
        // A handler may have been unregistered by an earlier one.
        const bool still = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& x) {
            return x.msg == e.msg && x.fn == e.fn && x.data == e.data;
        });
        if (!still) continue;
        // Each handler starts from a fresh zero answer, so a value left by one that did not handle
        // the event is lost.
        long r = 0;
        BOOL h = FALSE;
        e.fn(e.data, sender, msg, wParam, lParam, &r, &h);
        // The first handler to claim the event ends the pass, in registration order. If none does,
        // the caller's result and handled stay untouched, which DeliverEvent relies on.
        if (h) {
            if (result) *result = r;
            if (handled) *handled = TRUE;
            return true;
        }
    }
    return false;
}

void CUIEventTable::SetHotChild(IUIComponent* child) noexcept {
    if (child == m_hot) return;
    // Same order as in SetSink: the old child is released only after the field names the new one.
    if (child) child->AddRef();
    IUIComponent* old = m_hot;
    m_hot = child;
    if (old) old->Release();
}

void CUIEventTable::AddLeaveTracker(IUIComponent* child) {
    if (!child) return;
    // Each child is listed once and so holds one reference, however often it asks to track the
    // leave.
    if (std::find(m_leaveTrackers.begin(), m_leaveTrackers.end(), child) != m_leaveTrackers.end()) return;
    // Making room first means push_back cannot fail after AddRef and leak the reference.
    m_leaveTrackers.reserve(m_leaveTrackers.size() + 1);
    child->AddRef();
    m_leaveTrackers.push_back(child);
}

std::vector<IUIComponent*> CUIEventTable::TakeLeaveTrackers() noexcept {
    // The references move to the caller together with the list, and the caller must release them.
    // Children added while it works through the result go into the new, empty list.
    std::vector<IUIComponent*> taken;
    taken.swap(m_leaveTrackers);
    return taken;
}

void CUIEventTable::Clear() noexcept {
    // The table stays usable afterwards: everything in it is simply empty again.
    m_entries.clear();
    SetSink(nullptr);
    SetHotChild(nullptr);
    for (IUIComponent* c : TakeLeaveTrackers()) c->Release();
}

// ---------------------------------------------------------------------------
// Delivery

namespace vuruzo {

CUIComponent* ComponentPart(IUIComponent* component) noexcept {
    if (!component) return nullptr;
    // On success the caller holds the reference taken by QueryInterface and must release it.
    void* part = nullptr;
    if (FAILED(component->QueryInterface(UIID_CUIComponent, &part)) || !part) return nullptr;
    return static_cast<CUIComponent*>(part);
}

bool DeliverToSink(CUIComponent* target, IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                   long* result) noexcept {
    return platform::GuardCallback<bool>("DeliverToSink", false, [&]() -> bool {
        CUIEventTable& table = target->GetEventTable();
        // The sink comes before the registered handlers, and when it handles the event they are
        // not called at all.
        if (IUIEventPoint* sink = table.Sink()) {
            sink->AddRef();  // the sink may be replaced during its own call
            long r = 0;
            BOOL h = FALSE;
            sink->DispatchEvent(sender, msg, hwnd, wParam, lParam, &r, &h);
            sink->Release();
            if (h) {
                *result = r;
                return true;
            }
        }
        // An answer is written to *result only when the event was handled, so a refusal leaves the
        // caller's value alone.
        long r = 0;
        BOOL h = FALSE;
        if (table.CallHandlers(UI_EVENT_BEFORE, sender, msg, wParam, lParam, &r, &h)) {
            *result = r;
            return true;
        }
        return false;
    });
}

bool DeliverEvent(CUIComponent* target, IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                  long* result) noexcept {
    if (!target || !result) return false;
    *result = 0;
    // A handler may drop the last other reference to the component, so this one keeps it alive
    // until the path is done.
    target->AddRef();
    bool handled = DeliverToSink(target, sender, msg, hwnd, wParam, lParam, result);
    // An event handled by the sink or a "before" handler reaches neither the component's own
    // DispatchEvent nor the "after" handlers.
    if (!handled) {
        handled = platform::GuardCallback<bool>("DeliverEvent", false, [&]() -> bool {
            long r = 0;
            BOOL h = FALSE;
            target->DispatchEvent(sender, msg, hwnd, wParam, lParam, &r, &h);
            *result = r;
            // The "after" handlers run even when the component has handled the event, and can
            // replace its answer. If DispatchEvent answers 5 as handled and a later handler claims
            // the event with 7, the result is 7; if none claims it, it stays 5 and still counts as
            // handled.
            BOOL after = h;
            long ar = r;
            if (target->GetEventTable().CallHandlers(UI_EVENT_AFTER, sender, msg, wParam, lParam, &ar, &after))
                *result = ar;
            return after != FALSE;
        });
    }
    target->Release();
    return handled;
}

}  // namespace vuruzo

// ---------------------------------------------------------------------------
// CUIComponent: event point

HRESULT STDMETHODCALLTYPE CUIComponent::RegisterEvent(UINT msg, UIEventHandler fn, long flags, void* data) {
    // Guarded because adding an entry can allocate and throw, which must not leave an interface
    // method.
    return platform::GuardEntry("CUIComponent::RegisterEvent",
                                [&]() -> HRESULT { return m_eventTable.Register(msg, fn, flags, data); });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UnregisterEvent(UINT msg, UIEventHandler fn, void* data) {
    return platform::GuardEntry("CUIComponent::UnregisterEvent",
                                [&]() -> HRESULT { return m_eventTable.Unregister(msg, fn, data); });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UnregisterAllEvents() {
    m_eventTable.UnregisterAll();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIComponent::SetEventSink(IUIEventPoint* sink) { return m_eventTable.SetSink(sink); }

HRESULT STDMETHODCALLTYPE CUIComponent::GetEventSink(IUIEventPoint** out) { return m_eventTable.GetSink(out); }

HRESULT STDMETHODCALLTYPE CUIComponent::TrackMouseLeave(HWND hwnd) {
    return platform::GuardEntry("CUIComponent::TrackMouseLeave", [&]() -> HRESULT {
        if (!hwnd || !::IsWindow(hwnd)) return STG_E_INVALIDPARAMETER;
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        // A leave request works once: Windows drops it after sending WM_MOUSELEAVE, so it has to
        // be made again for the next leave.
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = hwnd;
        ::TrackMouseEvent(&tme);
        // A windowless component hears of the leave through its host.
        if (!IsWindowComponent()) {
            // The host's table takes a reference on this component and keeps it until the list is
            // taken or cleared. The comparison keeps a component from being listed with itself.
            CWindowComponentBase* host = vuruzo::FindWindowComponent(hwnd);
            if (host && static_cast<CUIComponent*>(host) != this)
                host->GetEventTable().AddLeaveTracker(static_cast<IUIComponent*>(this));
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIComponent::DispatchEvent(IUIComponent*, UINT, HWND, WPARAM, LPARAM, long* result,
                                                      BOOL* handled) {
    // The fallback handles nothing: it clears both outputs and returns S_OK, so DeliverEvent goes
    // on to the "after" handlers.
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return S_OK;
}

// ---------------------------------------------------------------------------
// CUIComponent: UI messages

namespace {

// The receiving component's window (its own or its host's), or null.
HWND ReceiverWindow(CUIComponent* receiver) {
    HWND hwnd = nullptr;
    // A component without a window still gets its message, with a null window handle.
    if (FAILED(receiver->UIGetHostWindow(&hwnd))) hwnd = nullptr;
    return hwnd;
}

// Delivers a UI message with the bag's "wParam"/"lParam" and writes the
// answer to "lResult". S_OK when handled, S_FALSE when not.
HRESULT DeliverUIMessage(CUIComponent* receiver, UINT msg, IXParam* bag) {
    // Both values travel in the bag as pointers, which have the full width of WPARAM and LPARAM.
    const WPARAM wParam = reinterpret_cast<WPARAM>(vuruzo::BagGetPointer(bag, L"wParam"));
    const LPARAM lParam = reinterpret_cast<LPARAM>(vuruzo::BagGetPointer(bag, L"lParam"));
    long result = 0;
    const bool handled =
        vuruzo::DeliverEvent(receiver, nullptr, msg, ReceiverWindow(receiver), wParam, lParam, &result);
    // Written even when nobody handled the message; the return value tells the two cases apart. UI
    // messages carry no sender, hence the null above.
    vuruzo::BagSetLong(bag, L"lResult", result);
    return handled ? S_OK : S_FALSE;
}

// Posted UI messages wait on a message-only window of the framework.
constexpr UINT kPostedUIMessage = WM_APP + 0x3F00;

// Travels through the message queue as the lParam. It is freed exactly once: by PostWindowProc
// after delivery, or by UIPostMessage when posting fails.
struct PostedUIMessage {
    CUIComponent* receiver;  // one reference each
    IXParam* bag;
    UINT msg;
};

void ReleasePosted(PostedUIMessage* posted) noexcept {
    posted->receiver->Release();
    posted->bag->Release();
    delete posted;
}

LRESULT CALLBACK PostWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kPostedUIMessage) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    auto* posted = reinterpret_cast<PostedUIMessage*>(lParam);
    if (!posted) return 0;
    platform::GuardCallback<int>("UIPostMessage delivery", 0, [&]() -> int {
        // Dropped when the receiver was destroyed meanwhile.
        if (!posted->receiver->IsDestroyed()) DeliverUIMessage(posted->receiver, posted->msg, posted->bag);
        return 0;
    });
    // Placed after the guarded call, so a message that was dropped gives back its references too.
    ReleasePosted(posted);
    return 0;
}

HINSTANCE ThisModule() noexcept {
    // Found from the address of a function in this module, because GetModuleHandle(nullptr) would
    // name the executable even when this code sits in a DLL. The module's count is not raised, so
    // there is nothing to free.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&PostWindowProc), &module);
    return module;
}

// The thread's post window (created on first use; UI thread only).
HWND PostWindow() {
    static HWND window = nullptr;
    // A window that was destroyed in the meantime is replaced by a new one.
    if (window && ::IsWindow(window)) return window;
    static const wchar_t kClass[] = L"VuruzoPostWindow";
    WNDCLASSW wc{};
    wc.lpfnWndProc = PostWindowProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kClass;
    ::RegisterClassW(&wc);  // fails harmlessly when already registered
    // HWND_MESSAGE makes a message-only window: never visible and not reached by broadcasts. If
    // creation fails, null is returned and the next call tries again.
    window = ::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return window;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CUIComponent::UISendMessage(UINT message, IXParam* bag) {
    // Delivered before the call returns, so the caller can read "lResult" from the bag at once.
    // S_FALSE means that nobody handled the message.
    if (!bag) return E_POINTER;
    return platform::GuardEntry("CUIComponent::UISendMessage",
                                [&]() -> HRESULT { return DeliverUIMessage(this, message, bag); });
}

HRESULT STDMETHODCALLTYPE CUIComponent::UIPostMessage(UINT message, IXParam* bag) {
    // S_OK here means only that the message was queued. The answer goes into the same bag at
    // delivery, and whether it was handled is not reported.
    if (!bag) return E_POINTER;
    return platform::GuardEntry("CUIComponent::UIPostMessage", [&]() -> HRESULT {
        HWND window = PostWindow();
        if (!window) return HRESULT_FROM_WIN32(::GetLastError());
        auto* posted = new PostedUIMessage{this, bag, message};
        // Both references are taken before posting, so ReleasePosted balances them on either path.
        AddRef();
        bag->AddRef();
        if (!::PostMessageW(window, kPostedUIMessage, 0, reinterpret_cast<LPARAM>(posted))) {
            // Read first, because the releases below may overwrite the thread's last error.
            const DWORD error = ::GetLastError();
            ReleasePosted(posted);
            // An error of 0 would turn into S_OK and report success, so a quota error is returned
            // in its place.
            return HRESULT_FROM_WIN32(error ? error : ERROR_NOT_ENOUGH_QUOTA);
        }
        return S_OK;
    });
}

// ---------------------------------------------------------------------------
// CUIDefaultEventPoint

CUIDefaultEventPoint::CUIDefaultEventPoint() noexcept = default;
CUIDefaultEventPoint::~CUIDefaultEventPoint() = default;

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (std::wcscmp(iid, UIID_EventPoint) != 0) return E_FAIL;
    *out = static_cast<IUIEventPoint*>(this);
    // Does nothing while AddRef returns a fixed number, but a derived class that overrides it with
    // real counting gets its reference here.
    AddRef();
    return S_OK;
}

// Not reference counted, so whoever owns the event point must keep it alive as long as a component
// has it as its sink.
long STDMETHODCALLTYPE CUIDefaultEventPoint::AddRef() { return 2; }
long STDMETHODCALLTYPE CUIDefaultEventPoint::Release() { return 1; }

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::RegisterEvent(UINT msg, UIEventHandler fn, long flags, void* data) {
    return platform::GuardEntry("CUIDefaultEventPoint::RegisterEvent",
                                [&]() -> HRESULT { return m_eventTable.Register(msg, fn, flags, data); });
}

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::UnregisterEvent(UINT msg, UIEventHandler fn, void* data) {
    return platform::GuardEntry("CUIDefaultEventPoint::UnregisterEvent",
                                [&]() -> HRESULT { return m_eventTable.Unregister(msg, fn, data); });
}

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::UnregisterAllEvents() {
    m_eventTable.UnregisterAll();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::SetEventSink(IUIEventPoint* sink) {
    // A sink of its own would make a cycle.
    if (sink == static_cast<IUIEventPoint*>(this)) return E_INVALIDARG;
    // Null removes the current sink.
    return m_eventTable.SetSink(sink);
}

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::GetEventSink(IUIEventPoint** out) { return m_eventTable.GetSink(out); }

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::TrackMouseLeave(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return STG_E_INVALIDPARAMETER;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    // There is no windowless case to record here, so the result is simply that of the request.
    return ::TrackMouseEvent(&tme) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIDefaultEventPoint::DispatchEvent(IUIComponent*, UINT, HWND, WPARAM, LPARAM,
                                                              long* result, BOOL* handled) {
    // Claims no event. As a sink it lets each one go on to the registered handlers and the
    // component until a derived class overrides it.
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return S_OK;
}

// ---------------------------------------------------------------------------
// CUIEventBase

CUIEventBase::CUIEventBase() noexcept = default;
CUIEventBase::~CUIEventBase() = default;

HRESULT STDMETHODCALLTYPE CUIEventBase::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // The casts matter: the two interfaces are separate bases, so their pointers may differ in
    // address, and a plain this would be wrong in a void pointer.
    if (std::wcscmp(iid, UIID_EventPoint) == 0) {
        *out = static_cast<IUIEventPoint*>(this);
    } else if (std::wcscmp(iid, UIID_SkinObject) == 0) {
        *out = static_cast<IUISkinObject*>(this);
    } else {
        return E_FAIL;
    }
    AddRef();
    return S_OK;
}

// Forwards to the uncounted base, so references held by others do not keep this object alive.
long STDMETHODCALLTYPE CUIEventBase::AddRef() { return CUIDefaultEventPoint::AddRef(); }
long STDMETHODCALLTYPE CUIEventBase::Release() { return CUIDefaultEventPoint::Release(); }

// Skin changes are accepted and ignored by default.
HRESULT STDMETHODCALLTYPE CUIEventBase::OnResetSkin() { return S_OK; }
HRESULT STDMETHODCALLTYPE CUIEventBase::ChangeSkinColor(COLORREF) { return S_OK; }

HRESULT CUIEventBase::LoadUIComponent(IUIComponent* parent, LPCWSTR xmlFile, LPCWSTR nodeId, IUIComponent** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    // Checked after *out is cleared, so a caller that ignores the error finds null. The parent is
    // not checked and goes to the loader as given.
    if (!xmlFile || !nodeId) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CUIEventBase::LoadUIComponent", [&] {
        // This object is passed along as the event point for the loaded tree. As it is not
        // counted, it must outlive the components that use it.
        return UILoadComponentTree(xmlFile, nodeId, parent, this, out, nullptr);
    });
}

// Every load builds a new tree: the loader keeps no component cache, so the
// cacheable form is the plain one.
HRESULT CUIEventBase::LoadCacheableUIComponent(IUIComponent* parent, LPCWSTR xmlFile, LPCWSTR nodeId,
                                               IUIComponent** out) {
    return LoadUIComponent(parent, xmlFile, nodeId, out);
}
