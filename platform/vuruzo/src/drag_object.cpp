// CUIDragObjectBase: the drag object's type, image, data, moving and
// painting.
#include "platform/entry_guard.h"
#include "vuruzo/drag.h"

// Holds the picture, the type string and two opaque data values of a drag, and paints the picture
// into the drag window. The window comes from CreateDragWindow and is looked up afresh through
// GetDragWindow by each method that needs it, so the setters also work before Create, while Move
// and MoveEx fail until a window exists. A change of picture or of the auto-size flag only
// invalidates the window; the drawing happens later in OnPaint. The bitmap belongs to this object
// from SetDragImage on, until it is replaced, destroyed or the object ends.
CUIDragObjectBase::CUIDragObjectBase() = default;

CUIDragObjectBase::~CUIDragObjectBase() {
    // Destroy sets the handle to null, so a bitmap it has deleted is not deleted again here.
    if (m_image) ::DeleteObject(m_image);
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::Create(RECT* rect) {
    if (!rect) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CUIDragObjectBase::Create", [&]() -> HRESULT {
        HWND hwnd = CreateDragWindow(rect);
        return hwnd && ::IsWindow(hwnd) ? S_OK : E_FAIL;
    });
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::Destroy() {
    return platform::GuardEntry("CUIDragObjectBase::Destroy", [&]() -> HRESULT {
        // May be called more than once: a later call finds no live window and no bitmap. The type
        // and both data values survive it.
        HWND hwnd = GetDragWindow();
        if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        if (m_image) ::DeleteObject(m_image);
        m_image = nullptr;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::GetType(BSTR* out) {
    // The caller frees the string. An empty type still gives a non-null BSTR, so null can only
    // mean that memory ran out.
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = SysAllocString(m_type.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::SetType(LPCWSTR type) {
    return platform::GuardEntry("CUIDragObjectBase::SetType", [&]() -> HRESULT {
        m_type = type ? type : L"";
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::SetDragImage(HBITMAP image) {
    // Setting the same handle again must not delete it, because it stays in use. Null removes the
    // picture.
    if (m_image && m_image != image) ::DeleteObject(m_image);
    m_image = image;
    if (HWND hwnd = GetDragWindow()) ::InvalidateRect(hwnd, nullptr, FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::Move(long x, long y) {
    HWND hwnd = GetDragWindow();
    // SWP_NOSIZE makes the zero width and height count for nothing, and SWP_NOACTIVATE leaves the
    // activation where it was.
    if (!hwnd) return E_FAIL;
    ::SetWindowPos(hwnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::MoveEx(long left, long top, long width, long height) {
    HWND hwnd = GetDragWindow();
    if (!hwnd) return E_FAIL;
    if (width < 0 || height < 0) return E_INVALIDARG;
    ::SetWindowPos(hwnd, HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::OnBeginDrag() { return S_OK; }
HRESULT STDMETHODCALLTYPE CUIDragObjectBase::OnEndDrag() { return S_OK; }
HRESULT STDMETHODCALLTYPE CUIDragObjectBase::OnPreEndDrag() { return S_OK; }

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::GetSourceData(unsigned __int64* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_sourceData;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::SetSourceData(unsigned __int64 data) {
    m_sourceData = data;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::GetTargetData(unsigned __int64* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_targetData;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::SetTargetData(unsigned __int64 data) {
    m_targetData = data;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUIDragObjectBase::SetAutoSizeFlag(long flag) {
    m_autoSize = flag;
    if (HWND hwnd = GetDragWindow()) ::InvalidateRect(hwnd, nullptr, FALSE);
    return S_OK;
}

void CUIDragObjectBase::DrawImage(HDC dc) {
    HWND hwnd = GetDragWindow();
    RECT client{};
    if (hwnd) ::GetClientRect(hwnd, &client);
    // Without a picture the client area is filled white; without a window the rectangle is empty
    // and nothing is filled.
    if (!m_image) {
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        return;
    }
    BITMAP bm{};
    if (!::GetObjectW(m_image, sizeof(bm), &bm)) return;
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ old = ::SelectObject(source, m_image);
    // With a 100x40 bitmap and a 200x80 client area, the flag stretches the picture over all of
    // it; otherwise it is drawn at 100x40 in the top left corner.
    if (m_autoSize)
        ::StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    else
        ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void CUIDragObjectBase::OnPaint(HDC dc) {
    platform::GuardCallback<int>("CUIDragObjectBase::OnPaint", 0, [&] {
        // A caller's own DC is drawn on directly, without BeginPaint, so the window's update
        // region stays as it is.
        if (dc) {
            DrawImage(dc);
            return 0;
        }
        HWND hwnd = GetDragWindow();
        if (!hwnd) return 0;
        PAINTSTRUCT ps;
        HDC paint = ::BeginPaint(hwnd, &ps);
        if (paint) DrawImage(paint);
        ::EndPaint(hwnd, &ps);
        return 0;
    });
}
