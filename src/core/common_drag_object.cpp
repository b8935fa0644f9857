/*
 * Gives the framework's drag-object base a real window. A caller obtains the drag interface
 * through InternalQueryInterface and calls CreateDragWindow; WM_CREATE then ties the new handle to
 * the component, and WM_PAINT draws the image. Both base classes share the window component's
 * reference count.
 */
#include "core/common_drag_object.h"

#include <cwchar>

#include "platform/entry_guard.h"

IMPLEMENT_UI_COMPONENT_CLASS_WITHOUT_MAP(CCommonDragObject, L"CommonDragObject");

HRESULT STDMETHODCALLTYPE CCommonDragObject::QueryInterface(const wchar_t* iid, void** out) {
    return CWindowComponentBase::QueryInterface(iid, out);
}

long STDMETHODCALLTYPE CCommonDragObject::AddRef() { return CWindowComponentBase::AddRef(); }

long STDMETHODCALLTYPE CCommonDragObject::Release() { return CWindowComponentBase::Release(); }

HRESULT CCommonDragObject::InternalQueryInterface(const wchar_t* iid, void** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    if (!iid) return STG_E_INVALIDPARAMETER;
    // A success code alone is not enough: the base must also have stored a pointer, otherwise the
    // drag-object name is still tried.
    if (SUCCEEDED(CWindowComponentBase::InternalQueryInterface(iid, out)) && *out) return S_OK;
    *out = nullptr;
    if (std::wcscmp(iid, UIID_DragObject) == 0) {
        *out = static_cast<IUIDragObject*>(this);
        // The pointer handed out carries its own reference, which the caller releases.
        AddRef();
    }
    return *out ? S_OK : E_FAIL;
}

HWND STDMETHODCALLTYPE CCommonDragObject::CreateDragWindow(RECT* rect) {
    return platform::GuardCallback<HWND>("CCommonDragObject::CreateDragWindow", nullptr, [&]() -> HWND {
        if (!rect) return nullptr;
        // Creation works on a copy, so the caller's rectangle stays as it was.
        RECT place = *rect;
        using Window = ATL::CWindowImpl<CCommonDragObject, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;
        return Window::Create(nullptr, place, L"CommonDragObject", kStyle, kExStyle, 0U, nullptr);
    });
}

HWND STDMETHODCALLTYPE CCommonDragObject::GetDragWindow() { return m_hWnd; }

long STDMETHODCALLTYPE CCommonDragObject::SetAlpha(long) { return 0; }

long STDMETHODCALLTYPE CCommonDragObject::SetCursorOffset(long) { return 0; }

BOOL CCommonDragObject::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult,
                                             DWORD dwMsgMapID) {
    // Only the main map, number 0, is served; messages for alternate maps are left unhandled.
    if (dwMsgMapID != 0) return FALSE;
    switch (uMsg) {
    case WM_PAINT:
        OnPaint(reinterpret_cast<HDC>(wParam));
        lResult = 0;
        return TRUE;
    case WM_CREATE:
        OnFirstMessage(hWnd);
        // Zero lets creation continue; -1 would make Windows destroy the window.
        lResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}
