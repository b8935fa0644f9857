// The drag-image window: a small topmost popup that follows the cursor and
// shows what is being dragged. Registered as "CommonDragObject"; the
// framework's drag sources create it by name for every drag. The work (type,
// image, moving, data) is the framework's drag-object base; this class adds
// the window: no parent, disabled, topmost, transparent, a tool window.
// A window component without a property map of its own: it answers the
// window base's.
#pragma once

#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"

class CCommonDragObject
    : public CUIDragObjectBase,
      public CWTLWindowComponentImpl<CCommonDragObject,
                                     ATL::CWindowImpl<CCommonDragObject, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>> {
public:
    // Class styles CS_DBLCLKS | CS_SAVEBITS, no background brush, the arrow.
    DECLARE_WND_CLASS_EX(L"CommonDragObject", CS_DBLCLKS | CS_SAVEBITS, -1)
    DECLARE_UI_COMPONENT_CLASS_WITHOUT_MAP();

    // WS_POPUP | WS_VISIBLE | WS_DISABLED and WS_EX_TOPMOST |
    // WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW.
    static constexpr DWORD kStyle = 0x98000000;
    static constexpr DWORD kExStyle = 0xA8;

    // One reference count for every interface: the component's.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;
    // The window base first; then "IID.UI.DragObject" (exact) answers the
    // drag-object interface. STG_E_INVALIDPARAMETER for a null iid or out.
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override;

    // Creates the window at a screen rectangle; null when it cannot be made.
    HWND STDMETHODCALLTYPE CreateDragWindow(RECT* rect) override;
    HWND STDMETHODCALLTYPE GetDragWindow() override;
    // The framework applies these itself: both answer 0.
    long STDMETHODCALLTYPE SetAlpha(long alpha) override;
    long STDMETHODCALLTYPE SetCursorOffset(long offset) override;

    // The class's own message map: WM_PAINT paints the drag image (wParam
    // may be a DC), WM_CREATE binds the window to the component; everything
    // else gets default processing.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                              DWORD dwMsgMapID = 0) override;
};
