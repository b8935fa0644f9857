// The framework's drag and drop: a capture-based drag loop (no OLE).
//
// A component that can be dragged from derives from CUIDragSourceBase and
// supplies the drag image (CreateDragImage). On a drag it asks for a drag
// object (CreateDragObject: the "CommonDragObject" class is created by name
// and shows the image in a small topmost window that follows the cursor),
// calls BeginDrag with its window (which takes the mouse capture), then
// DoDragging on every mouse move and EndDrag on release or loss of capture.
//
// A component that accepts drops derives from CUIDropTargetBase, registers
// its window while it exists, names the data types it takes (AddType) and
// supplies the enter/over/leave/drop handlers and HitTestScreenPoint. The
// target under the cursor is the first registered one whose window is
// visible, whose HitTestScreenPoint answers S_OK with TRUE, and which takes
// the drag's type: a typed drag needs its type in the target's list, a drag
// without a type needs a target whose list is empty.
//
// Points are screen coordinates. The drag window is disabled, layered and
// transparent, so WindowFromPoint under it finds the window below; targets
// use that in their HitTestScreenPoint.
//
// Interface slot numbers are binary contract (marked "slot N").
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <string>
#include <vector>

#include "vuruzo/ui_object.h"
#include "vuruzo/vuruzo_api.h"

#define UIID_DragObject L"IID.UI.DragObject"
#define UIID_DragSource L"IID.UI.DragSource"
#define UIID_DropTarget L"IID.UI.DropTarget"
#define UIID_DragEvent L"IID.UI.DragEvent"

// The registered class of the drag-image window component.
#define UI_DRAG_OBJECT_CLASS L"CommonDragObject"

// What is dragged: its type, image, window and data.
struct IUIDragObject : IUIObject {
    // slot 3: creates the drag window at a screen rectangle (through
    // CreateDragWindow). slot 4: destroys the window and the image.
    virtual HRESULT STDMETHODCALLTYPE Create(RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
    // slot 5, 6: the data type ("" for none).
    virtual HRESULT STDMETHODCALLTYPE GetType(BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetType(LPCWSTR type) = 0;
    // slot 7: the image shown; the object owns it from here on (the one
    // before is deleted).
    virtual HRESULT STDMETHODCALLTYPE SetDragImage(HBITMAP image) = 0;
    // slot 8: moves the window's top-left corner to a screen point.
    virtual HRESULT STDMETHODCALLTYPE Move(long x, long y) = 0;
    // slot 9, 10, 11: the drag began, ends, is about to end.
    virtual HRESULT STDMETHODCALLTYPE OnBeginDrag() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnEndDrag() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnPreEndDrag() = 0;
    // slot 12..15: a number each for the source and the target.
    virtual HRESULT STDMETHODCALLTYPE GetSourceData(unsigned __int64* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSourceData(unsigned __int64 data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTargetData(unsigned __int64* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTargetData(unsigned __int64 data) = 0;
    // slot 16: non-zero: the image is stretched to the window's size.
    virtual HRESULT STDMETHODCALLTYPE SetAutoSizeFlag(long flag) = 0;
    // slot 17: moves and sizes the window (screen coordinates).
    virtual HRESULT STDMETHODCALLTYPE MoveEx(long left, long top, long width, long height) = 0;
    // slot 18: creates the drag window (the implementing class's); slot 19:
    // that window.
    virtual HWND STDMETHODCALLTYPE CreateDragWindow(RECT* rect) = 0;
    virtual HWND STDMETHODCALLTYPE GetDragWindow() = 0;
    // slot 20, 21: the framework applies alpha and the cursor offset
    // itself; an implementation may answer 0 and do nothing.
    virtual long STDMETHODCALLTYPE SetAlpha(long alpha) = 0;
    virtual long STDMETHODCALLTYPE SetCursorOffset(long offset) = 0;
    // slot 22: the registered class name (the component's own operation).
    virtual _bstr_t GetComponentClassName() = 0;
};

struct IUIDragSource;
struct IUIDropTarget;

// A drag source's listener.
struct IUIDragEvent : IUIObject {
    // slot 3: the drag began (capture taken).
    virtual HRESULT STDMETHODCALLTYPE OnDragBegin(IUIDragSource* source, IUIDragObject* object) = 0;
    // slot 4: the drag ends; target is the drop target under the cursor, or
    // null. Called before the target's OnDrop.
    virtual HRESULT STDMETHODCALLTYPE OnDragEnd(IUIDragSource* source, IUIDragObject* object,
                                                IUIDropTarget* target) = 0;
};

struct IUIDragSource : IUIObject {
    // slot 3: a new drag object for a drag: type (null: none), the cursor
    // point, the dragged rectangle (screen; the drag window's place), an
    // optional window region (copied; relative to the rectangle), flags,
    // the window's alpha (0..255) and the source data. The source's image
    // (CreateDragImage) passes to the object. A drag object made before is
    // destroyed first. STG_E_INVALIDPARAMETER for a null rectangle.
    virtual HRESULT STDMETHODCALLTYPE CreateDragObject(LPCWSTR type, long x, long y, RECT* rect, HRGN region,
                                                       long flags, long alpha, unsigned __int64 data) = 0;
    // slot 4, 5: the drag began / ended (tell the drag object).
    virtual HRESULT STDMETHODCALLTYPE OnBeginDrag() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnEndDrag() = 0;
    // slot 6: the listener (one reference held; null removes it).
    virtual HRESULT STDMETHODCALLTYPE SetDragEvent(IUIDragEvent* sink) = 0;
    // slot 7: the image to drag (the caller owns it), or null.
    virtual HBITMAP STDMETHODCALLTYPE CreateDragImage() = 0;
};

struct IUIDropTarget : IUIObject {
    // slot 3, 4, 5: the accepted types; CanDrop answers S_OK or S_FALSE.
    virtual HRESULT STDMETHODCALLTYPE AddType(LPCWSTR type) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearType() = 0;
    virtual HRESULT STDMETHODCALLTYPE CanDrop(LPCWSTR type) = 0;
    // slot 6..9: the component's handlers.
    virtual HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDragLeave() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) = 0;
    // slot 10: S_OK with *inside TRUE when the point is the component's.
    virtual HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) = 0;
};

// The framework's part of a drag object: type, image, data, moving and
// painting. The implementing class supplies the window (slots 18..22) and
// the IUIObject operations.
class VUZ_API CUIDragObjectBase : public IUIDragObject {
public:
    CUIDragObjectBase();
    virtual ~CUIDragObjectBase();
    CUIDragObjectBase(const CUIDragObjectBase&) = delete;
    CUIDragObjectBase& operator=(const CUIDragObjectBase&) = delete;

    HRESULT STDMETHODCALLTYPE Create(RECT* rect) override;
    HRESULT STDMETHODCALLTYPE Destroy() override;
    HRESULT STDMETHODCALLTYPE GetType(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE SetType(LPCWSTR type) override;
    HRESULT STDMETHODCALLTYPE SetDragImage(HBITMAP image) override;
    HRESULT STDMETHODCALLTYPE Move(long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnBeginDrag() override;
    HRESULT STDMETHODCALLTYPE OnEndDrag() override;
    HRESULT STDMETHODCALLTYPE OnPreEndDrag() override;
    HRESULT STDMETHODCALLTYPE GetSourceData(unsigned __int64* out) override;
    HRESULT STDMETHODCALLTYPE SetSourceData(unsigned __int64 data) override;
    HRESULT STDMETHODCALLTYPE GetTargetData(unsigned __int64* out) override;
    HRESULT STDMETHODCALLTYPE SetTargetData(unsigned __int64 data) override;
    HRESULT STDMETHODCALLTYPE SetAutoSizeFlag(long flag) override;
    HRESULT STDMETHODCALLTYPE MoveEx(long left, long top, long width, long height) override;

    // Paints the image into the window: into dc, or (null) between
    // BeginPaint and EndPaint of the drag window.
    void OnPaint(HDC dc);
    HBITMAP GetDragImage() const { return m_image; }

private:
    void DrawImage(HDC dc);

    std::wstring m_type;
    HBITMAP m_image = nullptr;
    unsigned __int64 m_sourceData = 0;
    unsigned __int64 m_targetData = 0;
    long m_autoSize = 0;
};

// The framework's part of a drag source. Its own IUIObject operations do
// not count references (it lives inside its component); queries answer
// UIID_DragSource.
class VUZ_API CUIDragSourceBase : public IUIDragSource {
public:
    CUIDragSourceBase();
    // A drag still running is cancelled (no drop).
    virtual ~CUIDragSourceBase();
    CUIDragSourceBase(const CUIDragSourceBase&) = delete;
    CUIDragSourceBase& operator=(const CUIDragSourceBase&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateDragObject(LPCWSTR type, long x, long y, RECT* rect, HRGN region, long flags,
                                               long alpha, unsigned __int64 data) override;
    HRESULT STDMETHODCALLTYPE OnBeginDrag() override;
    HRESULT STDMETHODCALLTYPE OnEndDrag() override;
    HRESULT STDMETHODCALLTYPE SetDragEvent(IUIDragEvent* sink) override;

    bool IsDragging() const { return m_dragging; }
    // The drag object made for the current drag (borrowed), or null.
    IUIDragObject* GetDragObject() const { return m_object; }
    // Starts the drag on a drag object: takes the capture for hwnd, tells
    // the listener and the object. E_FAIL without a drag object.
    HRESULT BeginDrag(HWND hwnd);
    // On a mouse move: the drag window follows the cursor and the target
    // under it gets enter, over or leave.
    void DoDragging(DWORD keys);
    // Ends the drag: the listener's OnDragEnd first, then the target's
    // OnDrop, then OnEndDrag; the drag object is destroyed and the capture
    // released. A drag object made without BeginDrag is destroyed too.
    // Re-entering (from the capture change) does nothing.
    void EndDrag(HWND hwnd);

private:
    void DropObject() noexcept;

    IUIDragObject* m_object = nullptr;   // one reference
    IUIDragEvent* m_sink = nullptr;      // one reference
    IUIDropTarget* m_target = nullptr;   // the registered target under the cursor
    std::wstring m_type;
    POINT m_hotSpot{};                   // the cursor's offset in the drag window
    HWND m_captureWindow = nullptr;
    bool m_dragging = false;
    bool m_ending = false;
};

// The framework's part of a drop target: the accepted types and the
// registration of its windows. Its own IUIObject operations do not count
// references; queries answer UIID_DropTarget.
class VUZ_API CUIDropTargetBase : public IUIDropTarget {
public:
    CUIDropTargetBase();
    // Unregisters every window it registered.
    virtual ~CUIDropTargetBase();
    CUIDropTargetBase(const CUIDropTargetBase&) = delete;
    CUIDropTargetBase& operator=(const CUIDropTargetBase&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // Types compare exactly; an empty or null type is not added.
    HRESULT STDMETHODCALLTYPE AddType(LPCWSTR type) override;
    HRESULT STDMETHODCALLTYPE ClearType() override;
    // A type in the list: S_OK. No type (null or empty): S_OK when the list
    // is empty. Otherwise S_FALSE.
    HRESULT STDMETHODCALLTYPE CanDrop(LPCWSTR type) override;

    // Adds the target for a window to the framework's list (once); S_OK,
    // S_FALSE when already there, STG_E_INVALIDPARAMETER for null.
    HRESULT Register(HWND hwnd);
    // S_OK when removed, S_FALSE when it was not registered.
    HRESULT UnRegister(HWND hwnd);

private:
    std::vector<std::wstring> m_types;
};

// The registered drop targets (for diagnostics and tests).
VUZ_API long UIGetDropTargetCount();
