// ATL-like ActiveX control bases: CComControl over a window implementation,
// the standard implementations of the OLE control interfaces, a property
// map and the pixel/HIMETRIC conversions.
//
// A control derives from CComControl<T> and the interface implementations it
// offers, lists them in its COM map and draws itself in OnDraw:
//
//   class CThing : public CComObjectRootEx<CComMultiThreadModelNoCS>,
//                  public CComCoClass<CThing, &CLSID_Thing>,
//                  public CComControl<CThing>,
//                  public IOleObjectImpl<CThing>,
//                  public IViewObjectExImpl<CThing>,
//                  public IDataObjectImpl<CThing>, ... {
//       BEGIN_COM_MAP(CThing) ... COM_INTERFACE_ENTRY(IOleObject) ... END_COM_MAP()
//       BEGIN_MSG_MAP(CThing) CHAIN_MSG_MAP(CComControl<CThing>) END_MSG_MAP()
//       HRESULT OnDraw(ATL_DRAWINFO& di) override;   // di.hdcDraw, *di.prcBounds
//   };
//
// Containers find the picture either by drawing the view (IViewObject::Draw)
// or by asking for data (IDataObject::GetData: CF_BITMAP and
// CF_ENHMETAFILE of the current drawing, sized by the extent); both go
// through OnDraw, so they always agree. Extents (m_sizeExtent,
// m_sizeNatural) are in HIMETRIC units (0.01 mm); AtlPixelToHiMetric and
// AtlHiMetricToPixel convert at the screen's resolution.
//
// Every interface method catches every C++ exception (platform::GuardEntry):
// an exception thrown by OnDraw or another hook becomes the method's HRESULT.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleidl.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "atl/atlgdi.h"
#include "atl/atlwin.h"
#include "platform/entry_guard.h"

namespace ATL {

// ---------------------------------------------------------------------------
// Pixels and HIMETRIC units

namespace ctl_detail {

// Pixels per logical inch of the screen, horizontally and vertically.
inline SIZE ScreenDpi() noexcept {
    SIZE dpi = {96, 96};
    if (HDC dc = ::GetDC(nullptr)) {
        dpi.cx = ::GetDeviceCaps(dc, LOGPIXELSX);
        dpi.cy = ::GetDeviceCaps(dc, LOGPIXELSY);
        ::ReleaseDC(nullptr, dc);
    }
    if (dpi.cx <= 0) dpi.cx = 96;
    if (dpi.cy <= 0) dpi.cy = 96;
    return dpi;
}

constexpr int kHiMetricPerInch = 2540;

}  // namespace ctl_detail

// Both round to the nearest unit (MulDiv), so a pixel size survives the
// round trip through HIMETRIC.
inline void AtlPixelToHiMetric(const SIZEL* lpSizeInPix, LPSIZEL lpSizeInHiMetric) noexcept {
    if (!lpSizeInPix || !lpSizeInHiMetric) return;
    const SIZE dpi = ctl_detail::ScreenDpi();
    lpSizeInHiMetric->cx = ::MulDiv(lpSizeInPix->cx, ctl_detail::kHiMetricPerInch, dpi.cx);
    lpSizeInHiMetric->cy = ::MulDiv(lpSizeInPix->cy, ctl_detail::kHiMetricPerInch, dpi.cy);
}

inline void AtlHiMetricToPixel(const SIZEL* lpSizeInHiMetric, LPSIZEL lpSizeInPix) noexcept {
    if (!lpSizeInHiMetric || !lpSizeInPix) return;
    const SIZE dpi = ctl_detail::ScreenDpi();
    lpSizeInPix->cx = ::MulDiv(lpSizeInHiMetric->cx, dpi.cx, ctl_detail::kHiMetricPerInch);
    lpSizeInPix->cy = ::MulDiv(lpSizeInHiMetric->cy, dpi.cy, ctl_detail::kHiMetricPerInch);
}

// ---------------------------------------------------------------------------
// Drawing information handed to OnDraw

struct ATL_DRAWINFO {
    UINT cbSize;
    DWORD dwDrawAspect;
    LONG lindex;
    DVTARGETDEVICE* ptd;
    HDC hicTargetDev;
    HDC hdcDraw;
    LPCRECTL prcBounds;   // where to draw, in hdcDraw's logical units
    LPCRECTL prcWBounds;  // metafile window bounds, or null
    BOOL bOptimize;
    BOOL bZoomed;          // the bounds differ from the extent in pixels
    BOOL bRectInHimetric;  // always FALSE here
    SIZEL ZoomNum;         // bounds size
    SIZEL ZoomDen;         // extent in pixels
};

// ---------------------------------------------------------------------------
// Property map
//
//   BEGIN_PROP_MAP(CThing)
//       PROP_DATA_ENTRY("_cx", m_sizeExtent.cx, VT_UI4)
//       PROP_DATA_ENTRY("_cy", m_sizeExtent.cy, VT_UI4)
//       PROP_ENTRY("ImageFile", 1, CLSID_NULL)
//   END_PROP_MAP()
//
// Data entries name a member of the control (data() answers its address for
// a given object); dispatch entries name a property by its DISPID and,
// optionally, its property page.

struct ATL_PROPMAP_ENTRY {
    LPCOLESTR szDesc;
    DISPID dispid;
    const CLSID* pclsidPropPage;
    const IID* piidDispatch;
    void* (*data)(void* object);  // data entries only
    DWORD dwSizeData;
    VARTYPE vt;
};

#define BEGIN_PROP_MAP(theClass)                                      \
    static const ::ATL::ATL_PROPMAP_ENTRY* GetPropertyMap() noexcept { \
        typedef theClass _PropMapClass;                               \
        static const ::ATL::ATL_PROPMAP_ENTRY entries[] = {

#define PROP_DATA_ENTRY(szDesc, member, vt)                                                      \
    {OLESTR(szDesc), 0, &CLSID_NULL, nullptr,                                                    \
     [](void* object) -> void* { return &static_cast<_PropMapClass*>(object)->member; },        \
     static_cast<DWORD>(sizeof(static_cast<_PropMapClass*>(nullptr)->member)), vt},

#define PROP_ENTRY_TYPE(szDesc, dispid, clsid, vt) \
    {OLESTR(szDesc), dispid, &(clsid), &IID_IDispatch, nullptr, 0, vt},
#define PROP_ENTRY(szDesc, dispid, clsid) PROP_ENTRY_TYPE(szDesc, dispid, clsid, VT_EMPTY)

#define END_PROP_MAP()                                   \
    {nullptr, 0, nullptr, nullptr, nullptr, 0, VT_EMPTY} \
    }                                                    \
    ;                                                    \
    return entries;                                      \
    }

// OLE status bits of a control (IOleObject::GetMiscStatus) and its view
// status (IViewObjectEx::GetViewStatus), declared inside the class.
#define DECLARE_OLEMISC_STATUS(x) \
    static DWORD _GetMiscStatus() noexcept { return (x); }
#define DECLARE_VIEW_STATUS(x) \
    static DWORD _GetViewStatus() noexcept { return (x); }

// ---------------------------------------------------------------------------
// CComControlBase: the state every control shares and what the interface
// implementations need of it.

namespace ctl_detail {

// The screen's device context for the lifetime of the object.
class ScreenDC {
public:
    ScreenDC() noexcept : dc_(::GetDC(nullptr)) {}
    ~ScreenDC() {
        if (dc_) ::ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HDC dc_;
};

// A memory device context compatible with `reference`, with `bitmap`
// selected into it until destruction.
class BitmapDC {
public:
    BitmapDC(HDC reference, HBITMAP bitmap) noexcept : dc_(::CreateCompatibleDC(reference)) {
        if (dc_) old_ = ::SelectObject(dc_, bitmap);
    }
    ~BitmapDC() {
        if (!dc_) return;
        if (old_) ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
    }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    HDC get() const noexcept { return old_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Owns a GDI object until released to a caller.
template <class Handle>
class OwnedGdi {
public:
    explicit OwnedGdi(Handle h) noexcept : h_(h) {}
    ~OwnedGdi() {
        if (h_) ::DeleteObject(h_);
    }
    OwnedGdi(const OwnedGdi&) = delete;
    OwnedGdi& operator=(const OwnedGdi&) = delete;
    Handle get() const noexcept { return h_; }
    Handle release() noexcept {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_;
};

}  // namespace ctl_detail

class CComControlBase {
public:
    CComControlBase() noexcept {
        const SIZEL inch = {ctl_detail::kHiMetricPerInch, ctl_detail::kHiMetricPerInch};
        m_sizeExtent = inch;
        m_sizeNatural = inch;
    }
    virtual ~CComControlBase() = default;
    CComControlBase(const CComControlBase&) = delete;
    CComControlBase& operator=(const CComControlBase&) = delete;

    // Drawing. OnDrawAdvanced is the one entry every drawing path takes
    // (view drawing, data rendering, WM_PAINT); it calls OnDraw.
    virtual HRESULT OnDraw(ATL_DRAWINFO& /*di*/) { return S_OK; }
    virtual HRESULT OnDrawAdvanced(ATL_DRAWINFO& di) { return OnDraw(di); }

    // The control's view changed. In place active: its window is
    // invalidated or, windowless, the in-place site is asked to invalidate
    // the object (with erasing). Otherwise the view advise sink is told
    // (DVASPECT_CONTENT, lindex -1).
    HRESULT FireViewChange() noexcept {
        if (m_bInPlaceActive) {
            if (HWND hwnd = ControlWindow()) {
                ::InvalidateRect(hwnd, nullptr, TRUE);
            } else if (m_bWndLess && m_spInPlaceSiteWindowless) {
                m_spInPlaceSiteWindowless->InvalidateRect(nullptr, TRUE);
            }
            return S_OK;
        }
        return SendOnViewChange(DVASPECT_CONTENT, -1);
    }

    // Tells the view advise sink (IViewObject::SetAdvise) about a change of
    // an aspect it registered for; an ADVF_ONLYONCE sink is dropped after.
    HRESULT SendOnViewChange(DWORD dwAspect = DVASPECT_CONTENT, LONG lindex = -1) noexcept {
        if (!m_spAdviseSink || !(dwAspect & m_dwViewAspects)) return S_OK;
        CComPtr<IAdviseSink> sink = m_spAdviseSink;
        if (m_dwViewAdvf & ADVF_ONLYONCE) m_spAdviseSink.Release();
        sink->OnViewChange(dwAspect, lindex);
        return S_OK;
    }
    // Tells the data advise sinks (IDataObject::DAdvise) the data changed.
    HRESULT SendOnDataChange(DWORD advf = 0) noexcept {
        if (!m_spDataAdviseHolder) return S_OK;
        CComPtr<IDataObject> data;
        if (FAILED(ControlQueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) return S_OK;
        return m_spDataAdviseHolder->SendOnDataChange(data, 0, advf);
    }
    // Tells the OLE advise sinks (IOleObject::Advise) the object closed.
    HRESULT SendOnClose() noexcept {
        return m_spOleAdviseHolder ? m_spOleAdviseHolder->SendOnClose() : S_OK;
    }

    void SetDirty(bool dirty) noexcept { m_bRequiresSave = dirty; }
    bool GetDirty() const noexcept { return m_bRequiresSave; }

    // The control's own window (null when it has none: never activated, or
    // windowless).
    HWND ControlWindow() const noexcept { return m_phWndCD ? *m_phWndCD : nullptr; }

    // Draws the control into hdc within bounds through OnDrawAdvanced.
    HRESULT DrawControl(HDC hdc, const RECTL& bounds, DWORD aspect = DVASPECT_CONTENT,
                        LONG lindex = -1, DVTARGETDEVICE* ptd = nullptr, HDC hicTarget = nullptr,
                        LPCRECTL wbounds = nullptr) {
        SIZEL pixels = {};
        AtlHiMetricToPixel(&m_sizeExtent, &pixels);
        ATL_DRAWINFO di = {};
        di.cbSize = sizeof di;
        di.dwDrawAspect = aspect;
        di.lindex = lindex;
        di.ptd = ptd;
        di.hicTargetDev = hicTarget;
        di.hdcDraw = hdc;
        di.prcBounds = &bounds;
        di.prcWBounds = wbounds;
        di.ZoomNum.cx = bounds.right - bounds.left;
        di.ZoomNum.cy = bounds.bottom - bounds.top;
        di.ZoomDen = pixels;
        di.bZoomed = di.ZoomNum.cx != di.ZoomDen.cx || di.ZoomNum.cy != di.ZoomDen.cy;
        const WTL::CSaveDC saved(hdc);
        return OnDrawAdvanced(di);
    }

    // The current drawing as a device-dependent bitmap of the extent's size
    // in pixels, on m_clrDataBackground. Null when it cannot be made.
    HBITMAP RenderBitmap() {
        SIZEL size = ExtentInPixels();
        if (size.cx <= 0 || size.cy <= 0) return nullptr;
        ctl_detail::ScreenDC screen;
        if (!screen.get()) return nullptr;
        ctl_detail::OwnedGdi<HBITMAP> bitmap(::CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
        if (!bitmap.get()) return nullptr;
        {
            ctl_detail::BitmapDC dc(screen.get(), bitmap.get());
            if (!dc.get()) return nullptr;
            const RECTL bounds = {0, 0, size.cx, size.cy};
            FillBackground(dc.get(), bounds);
            if (FAILED(DrawControl(dc.get(), bounds))) return nullptr;
        }
        return bitmap.release();
    }

    // The current drawing as an enhanced metafile: its frame is the extent
    // (HIMETRIC), its picture the extent in pixels on m_clrDataBackground.
    HENHMETAFILE RenderEnhMetafile() {
        SIZEL size = ExtentInPixels();
        if (size.cx <= 0 || size.cy <= 0) return nullptr;
        ctl_detail::ScreenDC screen;
        const RECT frame = {0, 0, m_sizeExtent.cx, m_sizeExtent.cy};
        HDC dc = ::CreateEnhMetaFileW(screen.get(), nullptr, &frame, nullptr);
        if (!dc) return nullptr;
        const RECTL bounds = {0, 0, size.cx, size.cy};
        FillBackground(dc, bounds);
        HRESULT hr = E_FAIL;
        try {
            hr = DrawControl(dc, bounds);
        } catch (...) {
            ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
            throw;
        }
        HENHMETAFILE emf = ::CloseEnhMetaFile(dc);
        if (FAILED(hr) && emf) {
            ::DeleteEnhMetaFile(emf);
            emf = nullptr;
        }
        return emf;
    }

    SIZEL ExtentInPixels() const noexcept {
        SIZEL pixels = {};
        AtlHiMetricToPixel(&m_sizeExtent, &pixels);
        return pixels;
    }

    // In-place activation for the activating verbs of IOleObject::DoVerb:
    // windowless when the site allows it and m_bWindowOnly is false, else
    // with the control's own window in the site's window.
    HRESULT InPlaceActivate(LONG iVerb, const RECT* prcPosRect = nullptr) {
        if (!m_spClientSite) return E_UNEXPECTED;
        if (!m_bInPlaceActive) {
            CComQIPtr<IOleInPlaceSite> site(m_spClientSite);
            if (!site) return E_NOINTERFACE;
            if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
            CComQIPtr<IOleInPlaceSiteWindowless> windowless(m_spClientSite);
            bool wndLess = false;
            HRESULT hr;
            if (windowless && !m_bWindowOnly && windowless->CanWindowlessActivate() == S_OK) {
                BOOL noRedraw = FALSE;
                hr = windowless->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS);
                wndLess = true;
            } else {
                hr = site->OnInPlaceActivate();
            }
            if (FAILED(hr)) return hr;
            m_bInPlaceActive = true;
            m_bWndLess = wndLess;
            m_spInPlaceSite = site;
            if (wndLess) m_spInPlaceSiteWindowless = windowless;

            CComPtr<IOleInPlaceFrame> frame;
            CComPtr<IOleInPlaceUIWindow> doc;
            RECT pos = {}, clip = {};
            OLEINPLACEFRAMEINFO info = {};
            info.cb = sizeof info;
            if (SUCCEEDED(site->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
                m_rcPos = pos;
            } else if (prcPosRect) {
                m_rcPos = *prcPosRect;
            }
            if (!wndLess) {
                HWND parent = nullptr;
                site->GetWindow(&parent);
                if (!parent || !CreateControlWindow(parent, m_rcPos)) {
                    DeactivateInPlace();
                    return E_FAIL;
                }
            }
        }
        if (iVerb == OLEIVERB_UIACTIVATE && !m_bUIActive) {
            m_bUIActive = true;
            m_spInPlaceSite->OnUIActivate();
            CComPtr<IOleInPlaceFrame> frame;
            CComPtr<IOleInPlaceUIWindow> doc;
            RECT pos = {}, clip = {};
            OLEINPLACEFRAMEINFO info = {};
            info.cb = sizeof info;
            if (SUCCEEDED(m_spInPlaceSite->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
                CComPtr<IOleInPlaceActiveObject> active;
                ControlQueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active));
                if (frame) frame->SetActiveObject(active, nullptr);
                if (doc) doc->SetActiveObject(active, nullptr);
            }
            if (HWND hwnd = ControlWindow()) ::SetFocus(hwnd);
        }
        return S_OK;
    }

    HRESULT DeactivateUI() {
        if (!m_bUIActive) return S_OK;
        m_bUIActive = false;
        if (m_spInPlaceSite) {
            CComPtr<IOleInPlaceFrame> frame;
            CComPtr<IOleInPlaceUIWindow> doc;
            RECT pos = {}, clip = {};
            OLEINPLACEFRAMEINFO info = {};
            info.cb = sizeof info;
            if (SUCCEEDED(m_spInPlaceSite->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
                if (doc) doc->SetActiveObject(nullptr, nullptr);
                if (frame) frame->SetActiveObject(nullptr, nullptr);
            }
            m_spInPlaceSite->OnUIDeactivate(FALSE);
        }
        return S_OK;
    }

    HRESULT DeactivateInPlace() {
        if (!m_bInPlaceActive) return S_OK;
        DeactivateUI();
        m_bInPlaceActive = false;
        if (!m_bWndLess) DestroyControlWindow();
        CComPtr<IOleInPlaceSite> site;
        site.Attach(m_spInPlaceSite.Detach());
        CComPtr<IOleInPlaceSiteWindowless> windowless;
        windowless.Attach(m_spInPlaceSiteWindowless.Detach());
        const bool wasWndLess = m_bWndLess;
        m_bWndLess = false;
        if (wasWndLess && windowless) {
            windowless->OnInPlaceDeactivateEx(TRUE);
        } else if (site) {
            site->OnInPlaceDeactivate();
        }
        return S_OK;
    }

    // Default OLE status and view status; a control declares its own with
    // DECLARE_OLEMISC_STATUS / DECLARE_VIEW_STATUS.
    static DWORD _GetMiscStatus() noexcept {
        return OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
               OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
    }
    static DWORD _GetViewStatus() noexcept { return 0; }
    // A control without BEGIN_PROP_MAP has an empty property map.
    static const ATL_PROPMAP_ENTRY* GetPropertyMap() noexcept { return nullptr; }

    // QueryInterface of the control object (CComControl routes it to the
    // class's COM map).
    virtual HRESULT ControlQueryInterface(const IID& iid, void** ppv) = 0;
    // The control's window for windowed in-place activation (CComControl
    // creates it from the window implementation).
    virtual HWND CreateControlWindow(HWND /*hWndParent*/, RECT& /*rcPos*/) { return nullptr; }
    virtual void DestroyControlWindow() {}

    CComPtr<IOleClientSite> m_spClientSite;
    CComPtr<IOleInPlaceSite> m_spInPlaceSite;                        // while in place active
    CComPtr<IOleInPlaceSiteWindowless> m_spInPlaceSiteWindowless;    // while windowless active
    CComPtr<IAdviseSink> m_spAdviseSink;                             // IViewObject::SetAdvise
    DWORD m_dwViewAspects = 0;
    DWORD m_dwViewAdvf = 0;
    CComPtr<IOleAdviseHolder> m_spOleAdviseHolder;                   // IOleObject::Advise
    CComPtr<IDataAdviseHolder> m_spDataAdviseHolder;                 // IDataObject::DAdvise

    SIZEL m_sizeExtent;   // HIMETRIC
    SIZEL m_sizeNatural;  // HIMETRIC
    RECT m_rcPos = {};    // position in the container while in place active (pixels)

    bool m_bInPlaceActive = false;
    bool m_bUIActive = false;
    bool m_bWndLess = false;
    bool m_bWindowOnly = false;  // never activate windowless
    bool m_bRequiresSave = false;
    LONG m_nFreezeEvents = 0;
    // Background of the pictures IDataObject::GetData renders.
    COLORREF m_clrDataBackground = RGB(255, 255, 255);

protected:
    void SetControlWindowSlot(HWND* slot) noexcept { m_phWndCD = slot; }

private:
    void FillBackground(HDC dc, const RECTL& bounds) noexcept {
        const RECT rc = {bounds.left, bounds.top, bounds.right, bounds.bottom};
        if (HBRUSH brush = ::CreateSolidBrush(m_clrDataBackground)) {
            ::FillRect(dc, &rc, brush);
            ::DeleteObject(brush);
        }
    }

    HWND* m_phWndCD = nullptr;
};

// ---------------------------------------------------------------------------
// CComControl<T, WinBase>: the control base over a window implementation.
// The window exists only while the control is in-place active with a window
// of its own; its WM_PAINT draws through OnDraw.

template <class T, class WinBase = CWindowImpl<T>>
class CComControl : public CComControlBase, public WinBase {
public:
    CComControl() noexcept { SetControlWindowSlot(&this->m_hWnd); }
    // A control destroyed while it still has its window takes the window
    // with it.
    ~CComControl() override {
        DestroyControlWindow();
        SetControlWindowSlot(nullptr);
    }

    HRESULT ControlQueryInterface(const IID& iid, void** ppv) override {
        return static_cast<T*>(this)->_InternalQueryInterface(iid, ppv);
    }

    HWND CreateControlWindow(HWND hWndParent, RECT& rcPos) override {
        return WinBase::Create(hWndParent, rcPos);
    }
    void DestroyControlWindow() override {
        if (this->m_hWnd && ::IsWindow(this->m_hWnd)) ::DestroyWindow(this->m_hWnd);
    }

    BEGIN_MSG_MAP(CComControl)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    END_MSG_MAP()

    LRESULT OnPaint(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/, BOOL& /*bHandled*/) {
        RECT client = {};
        ::GetClientRect(this->m_hWnd, &client);
        const RECTL bounds = {client.left, client.top, client.right, client.bottom};
        if (uMsg == WM_PRINTCLIENT || wParam) {
            DrawControl(reinterpret_cast<HDC>(wParam), bounds);
            return 0;
        }
        PAINTSTRUCT ps;
        if (HDC dc = ::BeginPaint(this->m_hWnd, &ps)) {
            // EndPaint must run whatever OnDraw does.
            struct EndPaintGuard {
                HWND hwnd;
                PAINTSTRUCT* ps;
                ~EndPaintGuard() { ::EndPaint(hwnd, ps); }
            } guard{this->m_hWnd, &ps};
            DrawControl(dc, bounds);
        }
        return 0;
    }
};

// ---------------------------------------------------------------------------
// IOleObjectImpl

template <class T>
class IOleObjectImpl : public IOleObject {
public:
    STDMETHOD(SetClientSite)(IOleClientSite* pClientSite) override {
        return platform::GuardEntry("IOleObject::SetClientSite", [&]() -> HRESULT {
            Self()->m_spClientSite = pClientSite;
            return S_OK;
        });
    }
    STDMETHOD(GetClientSite)(IOleClientSite** ppClientSite) override {
        if (!ppClientSite) return E_POINTER;
        return Self()->m_spClientSite.CopyTo(ppClientSite);
    }
    STDMETHOD(SetHostNames)(LPCOLESTR, LPCOLESTR) override { return S_OK; }

    // Deactivates, saves a dirty control through its site when asked to,
    // and tells the OLE advise sinks; the view advise sink is dropped.
    STDMETHOD(Close)(DWORD dwSaveOption) override {
        return platform::GuardEntry("IOleObject::Close",
                                    [&]() -> HRESULT { return Self()->IOleObject_Close(dwSaveOption); });
    }
    HRESULT IOleObject_Close(DWORD dwSaveOption) {
        T* self = Self();
        self->DeactivateInPlace();
        if ((dwSaveOption == OLECLOSE_SAVEIFDIRTY || dwSaveOption == OLECLOSE_PROMPTSAVE) &&
            self->m_bRequiresSave && self->m_spClientSite) {
            self->m_spClientSite->SaveObject();
            self->m_bRequiresSave = false;
        }
        self->SendOnClose();
        self->m_spAdviseSink.Release();
        return S_OK;
    }

    STDMETHOD(SetMoniker)(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker** ppmk) override {
        if (ppmk) *ppmk = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(InitFromData)(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetClipboardData)(DWORD, IDataObject** ppDataObject) override {
        if (ppDataObject) *ppDataObject = nullptr;
        return E_NOTIMPL;
    }

    // The activating verbs activate in place; hiding deactivates; other
    // verbs are not offered.
    STDMETHOD(DoVerb)(LONG iVerb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT lprcPosRect) override {
        return platform::GuardEntry("IOleObject::DoVerb", [&]() -> HRESULT {
            T* self = Self();
            switch (iVerb) {
            case OLEIVERB_PRIMARY:
            case OLEIVERB_SHOW:
            case OLEIVERB_INPLACEACTIVATE:
            case OLEIVERB_UIACTIVATE: return self->InPlaceActivate(iVerb, lprcPosRect);
            case OLEIVERB_HIDE: return self->DeactivateInPlace();
            default: return iVerb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
            }
        });
    }
    STDMETHOD(EnumVerbs)(IEnumOLEVERB** ppEnumOleVerb) override {
        if (ppEnumOleVerb) *ppEnumOleVerb = nullptr;
        return OLEOBJ_E_NOVERBS;
    }
    STDMETHOD(Update)() override { return S_OK; }
    STDMETHOD(IsUpToDate)() override { return S_OK; }
    STDMETHOD(GetUserClassID)(CLSID* pClsid) override {
        if (!pClsid) return E_POINTER;
        *pClsid = T::GetObjectCLSID();
        return S_OK;
    }
    // There is no registry entry to describe the class: callers use their own.
    STDMETHOD(GetUserType)(DWORD, LPOLESTR* pszUserType) override {
        if (pszUserType) *pszUserType = nullptr;
        return OLE_S_USEREG;
    }

    STDMETHOD(SetExtent)(DWORD dwDrawAspect, SIZEL* psizel) override {
        return platform::GuardEntry("IOleObject::SetExtent", [&]() -> HRESULT {
            if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
            if (!psizel) return E_POINTER;
            if (psizel->cx < 0 || psizel->cy < 0) return E_INVALIDARG;
            T* self = Self();
            if (psizel->cx == self->m_sizeExtent.cx && psizel->cy == self->m_sizeExtent.cy) return S_OK;
            self->m_sizeExtent = *psizel;
            self->m_bRequiresSave = true;
            if (self->m_bInPlaceActive && self->m_spInPlaceSite) {
                const SIZEL pixels = self->ExtentInPixels();
                RECT pos = self->m_rcPos;
                pos.right = pos.left + pixels.cx;
                pos.bottom = pos.top + pixels.cy;
                self->m_spInPlaceSite->OnPosRectChange(&pos);
            }
            self->FireViewChange();
            self->SendOnDataChange();
            return S_OK;
        });
    }
    STDMETHOD(GetExtent)(DWORD dwDrawAspect, SIZEL* psizel) override {
        if (!psizel) return E_POINTER;
        if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        *psizel = Self()->m_sizeExtent;
        return S_OK;
    }

    STDMETHOD(Advise)(IAdviseSink* pAdvSink, DWORD* pdwConnection) override {
        return platform::GuardEntry("IOleObject::Advise", [&]() -> HRESULT {
            if (!pdwConnection) return E_POINTER;
            *pdwConnection = 0;
            if (!pAdvSink) return E_INVALIDARG;
            T* self = Self();
            if (!self->m_spOleAdviseHolder) {
                const HRESULT hr = ::CreateOleAdviseHolder(&self->m_spOleAdviseHolder);
                if (FAILED(hr)) return hr;
            }
            return self->m_spOleAdviseHolder->Advise(pAdvSink, pdwConnection);
        });
    }
    STDMETHOD(Unadvise)(DWORD dwConnection) override {
        T* self = Self();
        return self->m_spOleAdviseHolder ? self->m_spOleAdviseHolder->Unadvise(dwConnection)
                                         : OLE_E_NOCONNECTION;
    }
    STDMETHOD(EnumAdvise)(IEnumSTATDATA** ppenumAdvise) override {
        if (!ppenumAdvise) return E_POINTER;
        *ppenumAdvise = nullptr;
        T* self = Self();
        return self->m_spOleAdviseHolder ? self->m_spOleAdviseHolder->EnumAdvise(ppenumAdvise) : E_FAIL;
    }
    // From the class (DECLARE_OLEMISC_STATUS), not from the registry.
    STDMETHOD(GetMiscStatus)(DWORD, DWORD* pdwStatus) override {
        if (!pdwStatus) return E_POINTER;
        *pdwStatus = T::_GetMiscStatus();
        return S_OK;
    }
    STDMETHOD(SetColorScheme)(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    T* Self() noexcept { return static_cast<T*>(this); }
};

// ---------------------------------------------------------------------------
// IViewObjectExImpl (IViewObject, IViewObject2, IViewObjectEx)

template <class T>
class IViewObjectExImpl : public IViewObjectEx {
public:
    // Draws the content aspect into hdcDraw within lprcBounds (for a
    // windowless active control without bounds: its position) via OnDraw.
    STDMETHOD(Draw)(DWORD dwDrawAspect, LONG lindex, void*, DVTARGETDEVICE* ptd, HDC hdcTargetDev,
                    HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                    BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        return platform::GuardEntry("IViewObject::Draw", [&]() -> HRESULT {
            if (!hdcDraw) return E_INVALIDARG;
            if (!IsDrawAspect(dwDrawAspect)) return DV_E_DVASPECT;
            T* self = Self();
            RECTL bounds;
            if (lprcBounds) {
                bounds = *lprcBounds;
            } else if (self->m_bInPlaceActive && self->m_bWndLess) {
                bounds = {self->m_rcPos.left, self->m_rcPos.top, self->m_rcPos.right, self->m_rcPos.bottom};
            } else {
                return E_INVALIDARG;
            }
            return self->DrawControl(hdcDraw, bounds, dwDrawAspect, lindex, ptd, hdcTargetDev, lprcWBounds);
        });
    }
    STDMETHOD(GetColorSet)(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** ppColorSet) override {
        if (ppColorSet) *ppColorSet = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(Freeze)(DWORD, LONG, void*, DWORD* pdwFreeze) override {
        if (pdwFreeze) *pdwFreeze = 0;
        return E_NOTIMPL;
    }
    STDMETHOD(Unfreeze)(DWORD) override { return E_NOTIMPL; }

    STDMETHOD(SetAdvise)(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) override {
        return platform::GuardEntry("IViewObject::SetAdvise", [&]() -> HRESULT {
            T* self = Self();
            self->m_spAdviseSink = pAdvSink;
            self->m_dwViewAspects = aspects;
            self->m_dwViewAdvf = advf;
            if (pAdvSink && (advf & ADVF_PRIMEFIRST)) self->SendOnViewChange(DVASPECT_CONTENT, -1);
            return S_OK;
        });
    }
    STDMETHOD(GetAdvise)(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) override {
        T* self = Self();
        if (pAspects) *pAspects = self->m_dwViewAspects;
        if (pAdvf) *pAdvf = self->m_dwViewAdvf;
        if (ppAdvSink) self->m_spAdviseSink.CopyTo(ppAdvSink);
        return S_OK;
    }

    STDMETHOD(GetExtent)(DWORD dwDrawAspect, LONG, DVTARGETDEVICE*, LPSIZEL lpsizel) override {
        if (!lpsizel) return E_POINTER;
        if (!IsDrawAspect(dwDrawAspect)) return DV_E_DVASPECT;
        *lpsizel = Self()->m_sizeExtent;
        return S_OK;
    }

    STDMETHOD(GetRect)(DWORD, LPRECTL) override { return E_NOTIMPL; }
    STDMETHOD(GetViewStatus)(DWORD* pdwStatus) override {
        if (!pdwStatus) return E_POINTER;
        *pdwStatus = T::_GetViewStatus();
        return S_OK;
    }
    STDMETHOD(QueryHitPoint)(DWORD dwAspect, LPCRECT pRectBounds, POINT ptlLoc, LONG,
                             DWORD* pHitResult) override {
        if (!pRectBounds || !pHitResult) return E_POINTER;
        if (dwAspect != DVASPECT_CONTENT) return E_FAIL;
        *pHitResult = ::PtInRect(pRectBounds, ptlLoc) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    STDMETHOD(QueryHitRect)(DWORD dwAspect, LPCRECT pRectBounds, LPCRECT pRectLoc, LONG,
                            DWORD* pHitResult) override {
        if (!pRectBounds || !pRectLoc || !pHitResult) return E_POINTER;
        if (dwAspect != DVASPECT_CONTENT) return E_FAIL;
        RECT overlap;
        *pHitResult = ::IntersectRect(&overlap, pRectBounds, pRectLoc) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    STDMETHOD(GetNaturalExtent)(DWORD dwAspect, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO* pExtentInfo,
                                LPSIZEL pSizel) override {
        if (!pExtentInfo || !pSizel) return E_POINTER;
        if (dwAspect != DVASPECT_CONTENT || pExtentInfo->dwExtentMode != DVEXTENT_CONTENT) return E_NOTIMPL;
        *pSizel = Self()->m_sizeNatural;
        return S_OK;
    }

private:
    static bool IsDrawAspect(DWORD aspect) noexcept {
        return aspect == DVASPECT_CONTENT || aspect == DVASPECT_OPAQUE || aspect == DVASPECT_TRANSPARENT;
    }
    T* Self() noexcept { return static_cast<T*>(this); }
};

// ---------------------------------------------------------------------------
// IDataObjectImpl: the current drawing as CF_BITMAP (TYMED_GDI) and
// CF_ENHMETAFILE (TYMED_ENHMF), content aspect, no target device.

namespace ctl_detail {

// Enumerates a fixed list of formats (without target devices).
class CFormatEtcEnum : public CComObjectRootEx<CComSingleThreadModel>, public IEnumFORMATETC {
public:
    BEGIN_COM_MAP(CFormatEtcEnum)
        COM_INTERFACE_ENTRY(IEnumFORMATETC)
    END_COM_MAP()

    static HRESULT Create(const std::vector<FORMATETC>& formats, size_t position, IEnumFORMATETC** out) {
        *out = nullptr;
        CComObject<CFormatEtcEnum>* e = nullptr;
        const HRESULT hr = CComObject<CFormatEtcEnum>::CreateInstance(&e);
        if (FAILED(hr)) return hr;
        CComPtr<IEnumFORMATETC> owner(e);  // releases the new object if the copy throws
        e->formats_ = formats;
        e->position_ = position < formats.size() ? position : formats.size();
        *out = owner.Detach();
        return S_OK;
    }

    STDMETHOD(Next)(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
        if (pceltFetched) *pceltFetched = 0;
        if (!rgelt) return E_POINTER;
        if (celt > 1 && !pceltFetched) return E_INVALIDARG;
        ULONG fetched = 0;
        while (fetched < celt && position_ < formats_.size()) rgelt[fetched++] = formats_[position_++];
        if (pceltFetched) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }
    STDMETHOD(Skip)(ULONG celt) override {
        const size_t left = formats_.size() - position_;
        if (celt > left) {
            position_ = formats_.size();
            return S_FALSE;
        }
        position_ += celt;
        return S_OK;
    }
    STDMETHOD(Reset)() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHOD(Clone)(IEnumFORMATETC** ppenum) override {
        if (!ppenum) return E_POINTER;
        *ppenum = nullptr;
        return platform::GuardEntry("IEnumFORMATETC::Clone",
                                    [&]() -> HRESULT { return Create(formats_, position_, ppenum); });
    }

private:
    std::vector<FORMATETC> formats_;
    size_t position_ = 0;
};

}  // namespace ctl_detail

template <class T>
class IDataObjectImpl : public IDataObject {
public:
    STDMETHOD(GetData)(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override {
        return platform::GuardEntry("IDataObject::GetData", [&]() -> HRESULT {
            if (!pformatetcIn || !pmedium) return E_POINTER;
            std::memset(pmedium, 0, sizeof *pmedium);
            const HRESULT check = Check(*pformatetcIn);
            if (FAILED(check)) return check;
            T* self = Self();
            if (pformatetcIn->cfFormat == CF_BITMAP) {
                HBITMAP bitmap = self->RenderBitmap();
                if (!bitmap) return E_FAIL;
                pmedium->tymed = TYMED_GDI;
                pmedium->hBitmap = bitmap;
            } else {
                HENHMETAFILE emf = self->RenderEnhMetafile();
                if (!emf) return E_FAIL;
                pmedium->tymed = TYMED_ENHMF;
                pmedium->hEnhMetaFile = emf;
            }
            pmedium->pUnkForRelease = nullptr;  // the caller owns the handle
            return S_OK;
        });
    }
    STDMETHOD(GetDataHere)(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHOD(QueryGetData)(FORMATETC* pformatetc) override {
        if (!pformatetc) return E_POINTER;
        return Check(*pformatetc);
    }
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC*, FORMATETC* pformatetcOut) override {
        if (pformatetcOut) pformatetcOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(SetData)(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override {
        return platform::GuardEntry("IDataObject::EnumFormatEtc", [&]() -> HRESULT {
            if (!ppenumFormatEtc) return E_POINTER;
            *ppenumFormatEtc = nullptr;
            if (dwDirection != DATADIR_GET) return E_NOTIMPL;
            const std::vector<FORMATETC> formats = {
                {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI},
                {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF},
            };
            return ctl_detail::CFormatEtcEnum::Create(formats, 0, ppenumFormatEtc);
        });
    }
    STDMETHOD(DAdvise)(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink,
                       DWORD* pdwConnection) override {
        return platform::GuardEntry("IDataObject::DAdvise", [&]() -> HRESULT {
            if (!pdwConnection) return E_POINTER;
            *pdwConnection = 0;
            if (!pformatetc || !pAdvSink) return E_INVALIDARG;
            T* self = Self();
            if (!self->m_spDataAdviseHolder) {
                const HRESULT hr = ::CreateDataAdviseHolder(&self->m_spDataAdviseHolder);
                if (FAILED(hr)) return hr;
            }
            CComPtr<IDataObject> data;
            const HRESULT hr = self->ControlQueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
            if (FAILED(hr)) return hr;
            return self->m_spDataAdviseHolder->Advise(data, pformatetc, advf, pAdvSink, pdwConnection);
        });
    }
    STDMETHOD(DUnadvise)(DWORD dwConnection) override {
        T* self = Self();
        return self->m_spDataAdviseHolder ? self->m_spDataAdviseHolder->Unadvise(dwConnection)
                                          : OLE_E_NOCONNECTION;
    }
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** ppenumAdvise) override {
        if (!ppenumAdvise) return E_POINTER;
        *ppenumAdvise = nullptr;
        T* self = Self();
        return self->m_spDataAdviseHolder ? self->m_spDataAdviseHolder->EnumAdvise(ppenumAdvise)
                                          : OLE_E_ADVISENOTSUPPORTED;
    }

private:
    static HRESULT Check(const FORMATETC& f) noexcept {
        if (f.cfFormat != CF_BITMAP && f.cfFormat != CF_ENHMETAFILE) return DV_E_FORMATETC;
        if (f.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (f.lindex != -1) return DV_E_LINDEX;
        if (f.ptd) return DV_E_DVTARGETDEVICE;
        const DWORD tymed = f.cfFormat == CF_BITMAP ? TYMED_GDI : TYMED_ENHMF;
        return (f.tymed & tymed) ? S_OK : DV_E_TYMED;
    }
    T* Self() noexcept { return static_cast<T*>(this); }
};

// ---------------------------------------------------------------------------
// In-place object and active object

template <class T>
class IOleInPlaceObjectWindowlessImpl : public IOleInPlaceObjectWindowless {
public:
    // The control's own window; E_FAIL when it has none (windowless or not
    // active).
    STDMETHOD(GetWindow)(HWND* phwnd) override {
        if (!phwnd) return E_POINTER;
        *phwnd = Self()->ControlWindow();
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(InPlaceDeactivate)() override {
        return platform::GuardEntry("IOleInPlaceObject::InPlaceDeactivate",
                                    [&]() -> HRESULT { return Self()->DeactivateInPlace(); });
    }
    STDMETHOD(UIDeactivate)() override {
        return platform::GuardEntry("IOleInPlaceObject::UIDeactivate",
                                    [&]() -> HRESULT { return Self()->DeactivateUI(); });
    }
    STDMETHOD(SetObjectRects)(LPCRECT lprcPosRect, LPCRECT) override {
        if (!lprcPosRect) return E_POINTER;
        T* self = Self();
        self->m_rcPos = *lprcPosRect;
        if (HWND hwnd = self->ControlWindow()) {
            ::SetWindowPos(hwnd, nullptr, lprcPosRect->left, lprcPosRect->top,
                           lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return S_OK;
    }
    STDMETHOD(ReactivateAndUndo)() override { return E_NOTIMPL; }

    // A windowless control's messages go through its message map: S_OK when
    // handled (result in *plResult), S_FALSE otherwise.
    STDMETHOD(OnWindowMessage)(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) override {
        if (!plResult) return E_POINTER;
        *plResult = 0;
        return platform::GuardEntry("IOleInPlaceObjectWindowless::OnWindowMessage", [&]() -> HRESULT {
            const BOOL handled = Self()->ProcessWindowMessage(nullptr, msg, wParam, lParam, *plResult, 0);
            return handled ? S_OK : S_FALSE;
        });
    }
    STDMETHOD(GetDropTarget)(IDropTarget** ppDropTarget) override {
        if (ppDropTarget) *ppDropTarget = nullptr;
        return E_NOTIMPL;
    }

private:
    T* Self() noexcept { return static_cast<T*>(this); }
};

template <class T>
class IOleInPlaceActiveObjectImpl : public IOleInPlaceActiveObject {
public:
    STDMETHOD(GetWindow)(HWND* phwnd) override {
        if (!phwnd) return E_POINTER;
        *phwnd = static_cast<T*>(this)->ControlWindow();
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(TranslateAccelerator)(LPMSG) override { return S_FALSE; }
    STDMETHOD(OnFrameWindowActivate)(BOOL) override { return S_OK; }
    STDMETHOD(OnDocWindowActivate)(BOOL) override { return S_OK; }
    STDMETHOD(ResizeBorder)(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHOD(EnableModeless)(BOOL) override { return S_OK; }
};

// ---------------------------------------------------------------------------
// IOleControlImpl, IQuickActivateImpl

template <class T>
class IOleControlImpl : public IOleControl {
public:
    // No mnemonics.
    STDMETHOD(GetControlInfo)(CONTROLINFO*) override { return E_NOTIMPL; }
    STDMETHOD(OnMnemonic)(MSG*) override { return E_NOTIMPL; }
    STDMETHOD(OnAmbientPropertyChange)(DISPID) override { return S_OK; }
    STDMETHOD(FreezeEvents)(BOOL bFreeze) override {
        T* self = static_cast<T*>(this);
        if (bFreeze) {
            ++self->m_nFreezeEvents;
        } else if (self->m_nFreezeEvents > 0) {
            --self->m_nFreezeEvents;
        }
        return S_OK;
    }
};

template <class T>
class IQuickActivateImpl : public IQuickActivate {
public:
    // Takes the container's client site and view advise sink and answers
    // the control's status; there are no event or property-notify
    // connections.
    STDMETHOD(QuickActivate)(QACONTAINER* pQACont, QACONTROL* pQACtrl) override {
        return platform::GuardEntry("IQuickActivate::QuickActivate", [&]() -> HRESULT {
            if (!pQACont || !pQACtrl) return E_POINTER;
            if (pQACont->cbSize < offsetof(QACONTAINER, pPropertyNotifySink) ||
                pQACtrl->cbSize < sizeof(QACONTROL))
                return E_INVALIDARG;
            T* self = static_cast<T*>(this);
            self->m_spClientSite = pQACont->pClientSite;
            if (pQACont->pAdviseSink) {
                self->m_spAdviseSink = static_cast<IAdviseSink*>(pQACont->pAdviseSink);
                self->m_dwViewAspects = DVASPECT_CONTENT;
                self->m_dwViewAdvf = 0;
            }
            pQACtrl->dwMiscStatus = T::_GetMiscStatus();
            pQACtrl->dwViewStatus = T::_GetViewStatus();
            pQACtrl->dwEventCookie = 0;
            pQACtrl->dwPropNotifyCookie = 0;
            pQACtrl->dwPointerActivationPolicy = 0;
            return S_OK;
        });
    }
    STDMETHOD(SetContentExtent)(LPSIZEL pSizel) override {
        return static_cast<T*>(this)->SetExtent(DVASPECT_CONTENT, pSizel);
    }
    STDMETHOD(GetContentExtent)(LPSIZEL pSizel) override {
        if (!pSizel) return E_POINTER;
        *pSizel = static_cast<T*>(this)->m_sizeExtent;
        return S_OK;
    }
};

// ---------------------------------------------------------------------------
// IProvideClassInfo2Impl, ISpecifyPropertyPagesImpl

// No type library: GetClassInfo has nothing to give; GetGUID answers the
// default source interface when there is one.
template <const CLSID* pcoclsid, const IID* psrcid, const GUID* plibid = nullptr, WORD wMajor = 1,
          WORD wMinor = 0>
class IProvideClassInfo2Impl : public IProvideClassInfo2 {
public:
    STDMETHOD(GetClassInfo)(ITypeInfo** ppTI) override {
        if (!ppTI) return E_POINTER;
        *ppTI = nullptr;
        return E_NOTIMPL;
    }
    STDMETHOD(GetGUID)(DWORD dwGuidKind, GUID* pGUID) override {
        if (!pGUID) return E_POINTER;
        *pGUID = GUID_NULL;
        if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
        if constexpr (psrcid == nullptr) {
            return E_FAIL;
        } else {
            *pGUID = *psrcid;
            return S_OK;
        }
    }
    static const CLSID& GetCoClassID() noexcept { return *pcoclsid; }
};

// The distinct property pages named in the class's property map.
template <class T>
class ISpecifyPropertyPagesImpl : public ISpecifyPropertyPages {
public:
    STDMETHOD(GetPages)(CAUUID* pPages) override {
        if (!pPages) return E_POINTER;
        pPages->cElems = 0;
        pPages->pElems = nullptr;
        return platform::GuardEntry("ISpecifyPropertyPages::GetPages", [&]() -> HRESULT {
            std::vector<GUID> pages;
            for (const ATL_PROPMAP_ENTRY* e = T::GetPropertyMap(); e && e->szDesc; ++e) {
                if (!e->pclsidPropPage || ::InlineIsEqualGUID(*e->pclsidPropPage, CLSID_NULL)) continue;
                bool known = false;
                for (const GUID& g : pages) known = known || ::InlineIsEqualGUID(g, *e->pclsidPropPage);
                if (!known) pages.push_back(*e->pclsidPropPage);
            }
            if (pages.empty()) return S_OK;
            auto* out = static_cast<GUID*>(::CoTaskMemAlloc(pages.size() * sizeof(GUID)));
            if (!out) return E_OUTOFMEMORY;
            for (size_t i = 0; i < pages.size(); ++i) out[i] = pages[i];
            pPages->cElems = static_cast<ULONG>(pages.size());
            pPages->pElems = out;
            return S_OK;
        });
    }
};

}  // namespace ATL

using namespace ATL;
