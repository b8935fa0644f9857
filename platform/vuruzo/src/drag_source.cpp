// CUIDragSourceBase: making the drag object and the capture-based drag
// loop (target search, enter/over/leave, drop).
#include <algorithm>
#include <cwchar>

#include "drag_registry.h"
#include "fw_registry.h"
#include "platform/entry_guard.h"
#include "vuruzo/drag.h"
#include "vuruzo/ui_component.h"

namespace {

// The first registered target whose window is visible, that claims the
// point and takes the type.
IUIDropTarget* FindTarget(POINT pt, const std::wstring& type) {
    const std::vector<vuruzo::DropTargetEntry> targets = vuruzo::DropTargets();  // handlers may unregister
    for (const vuruzo::DropTargetEntry& e : targets) {
        // The copied list can name targets that have gone since, so each pointer is looked up by
        // address before it is called.
        if (!vuruzo::IsDropTargetRegistered(e.target)) continue;
        if (!::IsWindow(e.hwnd) || !::IsWindowVisible(e.hwnd)) continue;
        VARIANT_BOOL inside = VARIANT_FALSE;
        // Only S_OK counts as an answer, and S_FALSE passes the target over. Where windows
        // overlap, the earlier registration wins, not the upper window.
        if (e.target->HitTestScreenPoint(pt, &inside) != S_OK || !inside) continue;
        if (e.target->CanDrop(type.c_str()) == S_OK) return e.target;
    }
    return nullptr;
}

// A copy of a region, or null.
HRGN CopyRegion(HRGN region) {
    if (!region) return nullptr;
    // CombineRgn needs an existing destination region, hence the empty one made first.
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    if (copy && ::CombineRgn(copy, region, nullptr, RGN_COPY) == ERROR) {
        ::DeleteObject(copy);
        copy = nullptr;
    }
    return copy;
}

}  // namespace

CUIDragSourceBase::CUIDragSourceBase() = default;

CUIDragSourceBase::~CUIDragSourceBase() {
    m_dragging = false;
    // Capture that has moved to another window is left alone.
    if (m_captureWindow && ::GetCapture() == m_captureWindow) {
        m_ending = true;  // the capture change must not end it again
        ::ReleaseCapture();
    }
    DropObject();
    if (m_sink) m_sink->Release();
}

HRESULT STDMETHODCALLTYPE CUIDragSourceBase::QueryInterface(const wchar_t* iid, void** out) {
    if (!iid || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (std::wcscmp(iid, UIID_DragSource) != 0) return E_FAIL;
    *out = static_cast<IUIDragSource*>(this);
    return S_OK;
}

// The object is not reference counted: both methods return fixed numbers, and QueryInterface hands
// out the pointer without taking a reference. Its owner must keep it alive while others use it.
long STDMETHODCALLTYPE CUIDragSourceBase::AddRef() { return 2; }
long STDMETHODCALLTYPE CUIDragSourceBase::Release() { return 1; }

void CUIDragSourceBase::DropObject() noexcept {
    // The fields are cleared before the calls, so code that re-enters from Destroy or Release
    // finds no object and cannot release it twice.
    IUIDragObject* object = m_object;
    m_object = nullptr;
    m_target = nullptr;
    if (object) {
        object->Destroy();
        object->Release();
    }
}

HRESULT STDMETHODCALLTYPE CUIDragSourceBase::CreateDragObject(LPCWSTR type, long x, long y, RECT* rect, HRGN region,
                                                              long, long alpha, unsigned __int64 data) {
    if (!rect) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CUIDragSourceBase::CreateDragObject", [&]() -> HRESULT {
        if (m_dragging) return E_UNEXPECTED;  // one drag at a time
        // Clears away an object that was created earlier but never dragged.
        DropObject();
        IUIComponent* component = nullptr;
        HRESULT hr = vuruzo::InstantiateComponentClass(UI_DRAG_OBJECT_CLASS, &component);
        if (FAILED(hr) || !component) return FAILED(hr) ? hr : E_FAIL;
        IUIDragObject* object = nullptr;
        hr = component->QueryInterface(UIID_DragObject, reinterpret_cast<void**>(&object));
        component->Release();  // the drag object's reference keeps it
        if (FAILED(hr) || !object) return FAILED(hr) ? hr : E_NOINTERFACE;

        // The type is kept here too, since DoDragging matches it against the targets on each move.
        m_type = type ? type : L"";
        object->SetType(m_type.c_str());
        object->SetSourceData(data);
        object->SetDragImage(CreateDragImage());
        // Create gets a copy, so the hot spot below is still measured from the caller's rectangle.
        RECT place = *rect;
        hr = object->Create(&place);
        HWND hwnd = SUCCEEDED(hr) ? object->GetDragWindow() : nullptr;
        if (FAILED(hr) || !hwnd) {
            // The object has not reached m_object yet, so DropObject would not find it and it has
            // to be cleaned up here.
            object->Destroy();
            object->Release();
            return FAILED(hr) ? hr : E_FAIL;
        }
        // A layered, transparent window: WindowFromPoint passes through it.
        const LONG_PTR ex = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED | WS_EX_TRANSPARENT);
        ::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(std::clamp(alpha, 0L, 255L)), LWA_ALPHA);
        // The window takes ownership of the region when SetWindowRgn succeeds. Hence the copy,
        // which leaves the caller's region with the caller, and the delete only on failure.
        if (HRGN copy = CopyRegion(region)) {
            if (!::SetWindowRgn(hwnd, copy, TRUE)) ::DeleteObject(copy);
        }
        // The grab point relative to the window's corner. With x 130, y 95 and a rectangle
        // starting at (100, 80) it is (30, 15); a cursor at (400, 300) then puts the window at
        // (370, 285).
        m_hotSpot = POINT{x - rect->left, y - rect->top};
        m_object = object;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIDragSourceBase::OnBeginDrag() {
    return m_object ? m_object->OnBeginDrag() : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIDragSourceBase::OnEndDrag() {
    return m_object ? m_object->OnEndDrag() : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CUIDragSourceBase::SetDragEvent(IUIDragEvent* sink) {
    // Taking the new reference first keeps the sink alive when the same one is set again.
    if (sink) sink->AddRef();
    if (m_sink) m_sink->Release();
    m_sink = sink;
    return S_OK;
}

HRESULT CUIDragSourceBase::BeginDrag(HWND hwnd) {
    return platform::GuardEntry("CUIDragSourceBase::BeginDrag", [&]() -> HRESULT {
        // CreateDragObject must have succeeded before, and each drag needs a new object because
        // EndDrag drops the old one.
        if (!m_object || m_dragging) return E_FAIL;
        m_dragging = true;
        m_target = nullptr;
        m_captureWindow = hwnd;
        if (hwnd) ::SetCapture(hwnd);
        // The drag state is complete before this call. The sink may end the drag from inside it,
        // which is why m_object is tested again afterwards.
        if (m_sink) m_sink->OnDragBegin(this, m_object);
        if (m_object) OnBeginDrag();
        return S_OK;
    });
}

void CUIDragSourceBase::DoDragging(DWORD keys) {
    platform::GuardCallback<int>("CUIDragSourceBase::DoDragging", 0, [&] {
        // m_ending shuts out mouse moves that arrive while EndDrag is still calling its handlers.
        if (!m_dragging || !m_object || m_ending) return 0;
        POINT pt{};
        ::GetCursorPos(&pt);
        m_object->Move(pt.x - m_hotSpot.x, pt.y - m_hotSpot.y);
        // A target that went away meanwhile is forgotten without a call.
        if (m_target && !vuruzo::IsDropTargetRegistered(m_target)) m_target = nullptr;
        IUIDropTarget* target = FindTarget(pt, m_type);
        // An unchanged target only gets OnDragOver. Equal also covers null on both sides, when the
        // cursor is over no target.
        if (target == m_target) {
            if (target) target->OnDragOver(m_object, keys, pt.x, pt.y);
            return 0;
        }
        IUIDropTarget* previous = m_target;
        // The new target is stored before the old one hears of the leave. That handler may end the
        // drag or unregister the new target, so both are checked before OnDragEnter.
        m_target = target;
        if (previous) previous->OnDragLeave();
        if (m_object && m_target && vuruzo::IsDropTargetRegistered(m_target))
            m_target->OnDragEnter(m_object, keys, pt.x, pt.y);
        return 0;
    });
}

void CUIDragSourceBase::EndDrag(HWND hwnd) {
    platform::GuardCallback<int>("CUIDragSourceBase::EndDrag", 0, [&] {
        // An object that was created but never dragged is cleaned up too, without the drop and end
        // calls. The m_ending test stops re-entry from handlers and from the capture change.
        if (m_ending || (!m_dragging && !m_object)) return 0;
        m_ending = true;
        POINT pt{};
        ::GetCursorPos(&pt);
        IUIDragObject* object = m_object;
        if (object) object->AddRef();  // alive through the calls below
        IUIDropTarget* target =
            m_dragging && m_target && vuruzo::IsDropTargetRegistered(m_target) ? m_target : nullptr;
        if (m_dragging && object) {
            object->OnPreEndDrag();
            if (m_sink) m_sink->OnDragEnd(this, object, target);
            // Looked up once more because OnPreEndDrag or the sink may have unregistered the
            // target.
            if (target && vuruzo::IsDropTargetRegistered(target)) target->OnDrop(object, pt.x, pt.y);
            OnEndDrag();
        }
        m_dragging = false;
        DropObject();
        if (object) object->Release();
        // The window passed in is used only when BeginDrag was given none.
        HWND capture = m_captureWindow ? m_captureWindow : hwnd;
        m_captureWindow = nullptr;
        // ReleaseCapture sends WM_CAPTURECHANGED at once, so m_ending is cleared only after it.
        if (capture && ::GetCapture() == capture) ::ReleaseCapture();
        m_ending = false;
        return 0;
    });
}
