// CUICallHelper and CDialogHelper.
#include "vuruzo/call_helper.h"

#include <algorithm>
#include <vector>

#include "event_internal.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/message_loop.h"
#include "vuruzo/ui_core.h"

namespace {

// The component's IUIProperty, with one reference, or null.
IUIProperty* PropertyOf(IUIComponent* component) {
    // Null stands both for a missing component and for one without the property interface, so
    // SetById and GetById need a single test.
    if (!component) return nullptr;
    void* p = nullptr;
    if (FAILED(component->QueryInterface(UIID_Property, &p)) || !p) return nullptr;
    return static_cast<IUIProperty*>(p);
}

// The setter's own result is passed on; STG_E_INVALIDPARAMETER also covers the case where there is
// no property interface to ask.
HRESULT SetById(IUIComponent* component, long id, VARIANT value) {
    IUIProperty* property = PropertyOf(component);
    if (!property) return STG_E_INVALIDPARAMETER;
    const HRESULT hr = property->SetProperty2_GlobalPropID(id, value);
    property->Release();
    return hr;
}

HRESULT GetById(IUIComponent* component, long id, VARIANT* out) {
    IUIProperty* property = PropertyOf(component);
    if (!property) return STG_E_INVALIDPARAMETER;
    const HRESULT hr = property->GetProperty2_GlobalPropID(id, out);
    property->Release();
    return hr;
}

}  // namespace

// ---------------------------------------------------------------------------
// CUICallHelper

CUICallHelper::CUICallHelper(IUIComponent* component) noexcept : m_component(component) {
    if (m_component) m_component->AddRef();
}

CUICallHelper::~CUICallHelper() {
    if (m_component) m_component->Release();
}

CUICallHelper::CUICallHelper(const CUICallHelper& other) noexcept : m_component(other.m_component) {
    if (m_component) m_component->AddRef();
}

CUICallHelper& CUICallHelper::operator=(const CUICallHelper& other) noexcept {
    // The new component is referenced before the old one is released. On self-assignment with the
    // last reference, the opposite order would destroy the component and then store a dead
    // pointer.
    if (other.m_component) other.m_component->AddRef();
    if (m_component) m_component->Release();
    m_component = other.m_component;
    return *this;
}

HRESULT CUICallHelper::GetRect(RECT* out) const {
    // The rectangle is zeroed before the component is asked, which lets the getters below ignore
    // the result: a helper without a component reports 0 for position and size.
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = RECT{0, 0, 0, 0};
    return m_component ? m_component->UIGetRect(out) : E_FAIL;
}

long CUICallHelper::get_Left() const {
    RECT rc;
    GetRect(&rc);
    return rc.left;
}

long CUICallHelper::get_Top() const {
    RECT rc;
    GetRect(&rc);
    return rc.top;
}

long CUICallHelper::get_Width() const {
    RECT rc;
    GetRect(&rc);
    return rc.right - rc.left;
}

long CUICallHelper::get_Height() const {
    RECT rc;
    GetRect(&rc);
    return rc.bottom - rc.top;
}

HRESULT CUICallHelper::MoveTo(const RECT& rect) {
    if (!m_component) return E_FAIL;
    // UISetRect takes a non-const pointer, so it gets a copy and the caller's rectangle stays as
    // it was.
    RECT copy = rect;
    return m_component->UISetRect(&copy, TRUE);
}

// Shifts both vertical edges by the same amount, which keeps the width. With left 10 and right
// 110, a value of 30 offsets by 20 and gives 30 and 130.
HRESULT CUICallHelper::put_Left(long value) {
    RECT rc;
    GetRect(&rc);
    ::OffsetRect(&rc, value - rc.left, 0);
    return MoveTo(rc);
}

HRESULT CUICallHelper::put_Top(long value) {
    RECT rc;
    GetRect(&rc);
    ::OffsetRect(&rc, 0, value - rc.top);
    return MoveTo(rc);
}

// The left edge stays and the right one is recomputed: left 10 with a value of 40 puts right at
// 50.
HRESULT CUICallHelper::put_Width(long value) {
    RECT rc;
    GetRect(&rc);
    rc.right = rc.left + value;
    return MoveTo(rc);
}

HRESULT CUICallHelper::put_Height(long value) {
    RECT rc;
    GetRect(&rc);
    rc.bottom = rc.top + value;
    return MoveTo(rc);
}

_bstr_t CUICallHelper::get_Caption() const {
    _variant_t v;
    // A component without the property, or one whose value is not a string, reads as an empty
    // caption.
    if (FAILED(GetById(m_component, 71, &v)) || v.vt != VT_BSTR) return _bstr_t(L"");
    return _bstr_t(v.bstrVal);  // copies
}

HRESULT CUICallHelper::put_Caption(LPCWSTR text) {
    // Building the variant allocates a string and can throw, so it happens inside the guard.
    return platform::GuardEntry("CUICallHelper::put_Caption", [&]() -> HRESULT {
        _variant_t v(text ? text : L"");
        return SetById(m_component, 71, v);
    });
}

HRESULT CUICallHelper::put_Visible(BOOL visible) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // A VT_BOOL holds VARIANT_TRUE, which is -1, and not the Win32 TRUE, which is 1.
    v.boolVal = visible ? VARIANT_TRUE : VARIANT_FALSE;
    return SetById(m_component, 594, v);
}

BOOL CUICallHelper::get_Enable() const {
    if (!m_component) return FALSE;
    BOOL enabled = FALSE;
    return SUCCEEDED(m_component->UIIsEnabled(&enabled)) && enabled;
}

// The component's own window comes first, then the window hosting it. A windowless component fails
// GetHWND, and its UIGetHostWindow asks up the parent chain.
HWND CUICallHelper::get_Hwnd() const {
    if (!m_component) return nullptr;
    HWND hwnd = nullptr;
    if (SUCCEEDED(m_component->GetHWND(&hwnd)) && hwnd) return hwnd;
    hwnd = nullptr;
    if (SUCCEEDED(m_component->UIGetHostWindow(&hwnd)) && hwnd) return hwnd;
    return nullptr;
}

HRESULT CUICallHelper::SetProperty(long id, VARIANT value) { return SetById(m_component, id, value); }

HRESULT CUICallHelper::Execute(long command, IXParam* bag) {
    return m_component ? m_component->Execute(command, bag) : E_FAIL;
}

int CUICallHelper::UIMessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
    return UIShowMessageBox(get_Hwnd(), text, caption, type);
}

// ---------------------------------------------------------------------------
// CDialogHelper

namespace {

struct DialogLoader {
    UIDialogLoader fn = nullptr;
    void* context = nullptr;
};

DialogLoader& Loader() {
    static DialogLoader loader;
    return loader;
}

// The helpers running a modal dialog, innermost last.
std::vector<CDialogHelper*>& Running() {
    // Allocated once and not freed, so a helper destroyed during process exit can still take
    // itself off the list.
    static auto* list = new std::vector<CDialogHelper*>();
    return *list;
}

// WM_CLOSE, Escape and IDCANCEL end the run with the "closed" result;
// the dialog is destroyed by its helper.
HRESULT __stdcall OnDialogClose(void* data, IUIComponent*, UINT msg, WPARAM wParam, LPARAM, long* result,
                                BOOL* handled) {
    auto* helper = static_cast<CDialogHelper*>(data);
    bool close = false;
    if (msg == WM_CLOSE) {
        close = true;
    } else if (msg == WM_KEYDOWN) {
        close = wParam == VK_ESCAPE;
    } else if (msg == WM_COMMAND && wParam) {
        // For WM_COMMAND, wParam carries a pointer to a command record. A record matches by its
        // number or by its string ID, compared with case.
        const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
        close = record->id == IDCANCEL || (record->stringId && std::wcscmp(record->stringId, L"IDCANCEL") == 0);
    }
    if (close) {
        helper->EndModal(CDialogHelper::kClosedResult);
        *result = 0;
        *handled = TRUE;
    }
    return S_OK;
}

const UINT kCloseMessages[] = {WM_CLOSE, WM_KEYDOWN, WM_COMMAND};

}  // namespace

void UISetDialogLoader(UIDialogLoader loader, void* context) {
    Loader().fn = loader;
    Loader().context = context;
}

HRESULT UIEndDialog(IUIComponent* dialog, long result) {
    if (!dialog) return STG_E_INVALIDPARAMETER;
    // Only helpers inside DoModal are listed, so a dialog that is not running gives E_FAIL. The
    // search starts with the innermost run.
    auto& running = Running();
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->GetDialog() == dialog) {
            (*it)->EndModal(result);
            return S_OK;
        }
    }
    return E_FAIL;
}

CDialogHelper::CDialogHelper(IUIComponent* owner, LPCWSTR xmlFile, LPCWSTR nodeId)
    : m_owner(owner), m_xmlFile(xmlFile ? xmlFile : L""), m_nodeId(nodeId ? nodeId : L"") {
    if (m_owner) m_owner->AddRef();
}

CDialogHelper::~CDialogHelper() {
    auto& running = Running();
    // Done before the dialog is destroyed, so a UIEndDialog call made during its destruction
    // cannot reach this helper.
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (m_dialog) {
        // Release alone would leave the dialog alive while others hold references;
        // DestroyComponent takes its tree and handlers apart first.
        m_dialog->DestroyComponent();
        m_dialog->Release();
    }
    if (m_owner) m_owner->Release();
}

void CDialogHelper::EndModal(INT_PTR result) noexcept {
    if (m_ended) return;  // the first end stands
    m_result = result;
    m_ended = true;
    // The loop pointer is null while WM_INITDIALOG is dispatched. An end requested there leaves
    // only the flag, which DoModal tests before starting a loop.
    if (m_loop) m_loop->SetContinueFlag(false);
}

INT_PTR CDialogHelper::DoModal(IUIEventPoint* ep) {
    return platform::GuardCallback<INT_PTR>("CDialogHelper::DoModal", -1, [&]() -> INT_PTR {
        if (m_running) return -1;  // not re-entrant
        // The dialog is loaded on the first run and merely hidden afterwards, so a later run shows
        // the same component with its state.
        if (!m_dialog) {
            HWND owner = nullptr;
            if (m_owner && FAILED(m_owner->GetHWND(&owner))) owner = nullptr;
            const DialogLoader& loader = Loader();
            if (!loader.fn) return -1;  // no XML loader installed
            IUIComponent* dialog = nullptr;
            if (FAILED(loader.fn(owner, m_xmlFile, m_nodeId, loader.context, &dialog)) || !dialog) return -1;
            // The loader's reference passes to the helper, whose destructor releases it.
            m_dialog = dialog;
        }
        HWND hwnd = nullptr;
        if (FAILED(m_dialog->GetHWND(&hwnd)) || !hwnd) return -1;

        void* point = nullptr;
        IUIEventPoint* events = nullptr;
        if (SUCCEEDED(m_dialog->QueryInterface(UIID_EventPoint, &point)) && point)
            events = static_cast<IUIEventPoint*>(point);
        if (events) {
            // The sink is replaced on each run, also with null, so a sink from an earlier run does
            // not stay behind.
            events->SetEventSink(ep);
            for (UINT msg : kCloseMessages) events->RegisterEvent(msg, OnDialogClose, UI_EVENT_BEFORE, this);
        }
        // The state is reset and the helper listed before WM_INITDIALOG goes out, because that
        // handler may already call UIEndDialog. Resetting later would wipe its result.
        m_result = kClosedResult;
        m_ended = false;
        m_running = true;
        Running().push_back(this);
        if (ep) {
            long r = 0;
            BOOL h = FALSE;
            ep->DispatchEvent(m_dialog, WM_INITDIALOG, hwnd, 0, 0, &r, &h);
        }
        // No loop starts when the initialisation handler ended the dialog or destroyed its window.
        if (!m_ended && ::IsWindow(hwnd)) {
            ::ShowWindow(hwnd, SW_SHOW);
            CUIMessageLoop loop;
            // The loop lives on this stack frame, so the pointer is cleared as soon as it returns.
            m_loop = &loop;
            HWND owner = nullptr;
            if (m_owner && FAILED(m_owner->GetHWND(&owner))) owner = nullptr;
            loop.RunModalLoopEx(hwnd, owner);
            m_loop = nullptr;
        }
        m_running = false;
        auto& running = Running();
        running.erase(std::remove(running.begin(), running.end(), this), running.end());
        if (events) {
            // The dialog can be run again, and handlers left registered would pile up with each
            // run.
            for (UINT msg : kCloseMessages) events->UnregisterEvent(msg, OnDialogClose, this);
            events->Release();
        }
        // Handlers may have destroyed the window meanwhile, hence the new test before hiding it.
        if (::IsWindow(hwnd)) ::ShowWindow(hwnd, SW_HIDE);
        return m_result;
    });
}
