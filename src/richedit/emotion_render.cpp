/*
 * Setting the image file loads the picture, takes its size as the control's extent and, if it
 * animates, registers the control with the shared animator. On a frame change OnFrameChanged finds
 * the control's place in the container's window and invalidates it, and the paint that follows
 * selects the current frame in OnDraw. m_animated records that the picture animates,
 * m_registerOnDraw that the next draw has to register it again. Registration goes by image
 * pointer, so it must end before the image is replaced.
 */
#include "richedit/emotion_render.h"

#include <richedit.h>
#include <richole.h>

#include "platform/entry_guard.h"
#include "richedit/ole_object_position.h"

namespace richedit {

const CLSID CLSID_EmotionRender = {0x35AE84CA, 0xEA17, 0x454C, {0x8D, 0x70, 0xFB, 0x90, 0x03, 0xE0, 0x7E, 0xCB}};
const IID IID_IEmotionRender = {0x2A7B6893, 0x9DCF, 0x420C, {0x9D, 0x61, 0x88, 0xE2, 0xAD, 0x13, 0x1B, 0xEF}};

CEmotionRender::CEmotionRender() {
    // Until a picture is set the control measures one pixel, so its extent is not zero. Extents
    // are kept in HIMETRIC units, 2540 to the inch.
    const SIZEL onePixel = {1, 1};
    AtlPixelToHiMetric(&onePixel, &m_sizeExtent);
    m_sizeNatural = m_sizeExtent;
}

CEmotionRender::~CEmotionRender() = default;

Gdiplus::Bitmap* CEmotionRender::Image() const {
    return m_image.Raw() ? m_image.Raw()->GetImage() : nullptr;
}

// m_animated stays true, because the picture still has its frames; together with m_registerOnDraw
// it lets the next OnDraw resume the animation.
void CEmotionRender::StopAnimation() {
    if (Image() && m_animated) {
        CImageAnimator::Shared().Unregister(Image(), this);
        m_registerOnDraw = true;
    }
}

STDMETHODIMP CEmotionRender::get_ImageFile(BSTR* file) {
    return platform::GuardEntry("CEmotionRender::get_ImageFile", [&]() -> HRESULT {
        if (!file) return E_INVALIDARG;
        *file = nullptr;
        const wchar_t* name = m_image.Raw() ? m_image.Raw()->GetImageFile() : nullptr;
        // Without a file name the caller gets a null string and S_OK. A returned string belongs to
        // the caller, who frees it.
        if (name && *name) {
            *file = ::SysAllocString(name);
            if (!*file) return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}

STDMETHODIMP CEmotionRender::put_ImageFile(BSTR file) {
    return platform::GuardEntry("CEmotionRender::put_ImageFile", [&]() -> HRESULT {
        if (!m_image.Raw()) return E_OUTOFMEMORY;
        if (Image() && m_animated) {
            // Image() must still return the old pointer here, since the animator knows the
            // registration by it.
            CImageAnimator::Shared().Unregister(Image(), this);
            m_image.Raw()->SetImage(L"", false, false);
            m_animated = false;
            m_registerOnDraw = true;
        }
        m_image.Raw()->SetImage(file ? file : L"", false, false);
        // If no image results, the old extent stays, no view change is fired and the call still
        // returns S_OK.
        if (Gdiplus::Bitmap* image = Image()) {
            const SIZEL pixels = {static_cast<LONG>(image->GetWidth()), static_cast<LONG>(image->GetHeight())};
            // At 96 DPI a picture 24 pixels wide becomes 24 * 2540 / 96 = 635 units;
            // FindRepaintRect converts this back to pixels.
            AtlPixelToHiMetric(&pixels, &m_sizeExtent);
            m_sizeNatural = m_sizeExtent;
            if (CImageAnimator::IsAnimated(image)) {
                m_animated = true;
                CImageAnimator::Shared().Register(image, this);
                m_registerOnDraw = false;
            }
            FireViewChange();
        }
        return S_OK;
    });
}

STDMETHODIMP CEmotionRender::get_Attachment(IUnknown** object) {
    if (!object) return E_INVALIDARG;
    // CopyTo adds a reference for the caller, who must release it; a null attachment is handed out
    // as null with S_OK.
    m_attachment.CopyTo(object);
    return S_OK;
}

STDMETHODIMP CEmotionRender::put_Attachment(IUnknown* object) {
    m_attachment = object;
    return S_OK;
}

STDMETHODIMP CEmotionRender::Close(DWORD saveOption) {
    return platform::GuardEntry("CEmotionRender::Close", [&]() -> HRESULT {
        // Comes before the base class closes the object, so the animator no longer calls a closed
        // control.
        StopAnimation();
        return IOleObject_Close(saveOption);
    });
}

HRESULT CEmotionRender::OnDraw(ATL_DRAWINFO& di) {
    Gdiplus::Bitmap* image = Image();
    if (!image || !di.hdcDraw || !di.prcBounds) return S_OK;
    Gdiplus::Graphics graphics(di.hdcDraw);
    if (m_animated) {
        // True after StopAnimation: a control that is drawn again is evidently in use, so it
        // starts listening again.
        if (m_registerOnDraw) {
            CImageAnimator::Shared().Register(image, this);
            m_registerOnDraw = false;
        }
        CImageAnimator::Shared().SelectCurrentFrame(image);
    }
    const RECTL& rc = *di.prcBounds;
    // The picture is stretched to the bounds: (10,20)-(58,68) draws a 24 by 24 picture at 48 by
    // 48.
    graphics.DrawImage(image, static_cast<INT>(rc.left), static_cast<INT>(rc.top), static_cast<INT>(rc.right - rc.left),
                       static_cast<INT>(rc.bottom - rc.top));
    return S_OK;
}

HWND CEmotionRender::ContainerWindow() {
    HWND window = nullptr;
    if (m_spInPlaceSite) {
        m_spInPlaceSite->GetWindow(&window);
    } else if (m_spClientSite) {
        // Without an in-place site, the client site is asked for its window, if it offers
        // IOleWindow; otherwise the result is null.
        CComQIPtr<IOleWindow> oleWindow(m_spClientSite);
        if (oleWindow) oleWindow->GetWindow(&window);
    }
    return window;
}

bool CEmotionRender::FindRepaintRect(HWND window, RECT* rect) {
    if (!window || !rect) return false;
    CComPtr<IRichEditOle> ole;
    if (!::SendMessageW(window, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return false;
    CComPtr<IUnknown> self;
    // COM guarantees one fixed pointer per object only for IUnknown, so this is the one to look
    // for among the embedded objects.
    QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
    const LONG cp = FindObjectPosition(window, ole, self);
    if (cp < 0) return false;
    POINTL at = {};
    ::SendMessageW(window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), cp);
    // With the character at (40,12) and an extent of 24 by 24 pixels the rectangle is
    // (40,12)-(64,36).
    SIZEL pixels = {};
    AtlHiMetricToPixel(&m_sizeExtent, &pixels);
    *rect = {at.x, at.y, at.x + pixels.cx, at.y + pixels.cy};
    return true;
}

STDMETHODIMP CEmotionRender::OnFrameChanged() {
    return platform::GuardEntry("CEmotionRender::OnFrameChanged", [&]() -> HRESULT {
        // An active control, or one whose container has no live window, leaves the repaint to the
        // container through the view change.
        if (m_bInPlaceActive) return FireViewChange();
        const HWND window = ContainerWindow();
        if (!window || !::IsWindow(window)) return FireViewChange();
        CComPtr<IRichEditOle> ole;
        if (::SendMessageW(window, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole) {
            RECT rect = {};
            if (FindRepaintRect(window, &rect)) {
                ::InvalidateRect(window, &rect, FALSE);
                return S_OK;
            }
            // The rich edit no longer holds this control (deleted without
            // being closed): stop listening, or the animator keeps it alive.
            StopAnimation();
            m_registerOnDraw = true;
            return S_OK;
        }
        // Another container: its in-place site may know where the object is.
        if (CComQIPtr<IOleInPlaceSite> site{m_spClientSite}) {
            CComPtr<IOleInPlaceFrame> frame;
            CComPtr<IOleInPlaceUIWindow> doc;
            RECT pos = {};
            RECT clip = {};
            OLEINPLACEFRAMEINFO info = {};
            // OLE requires the caller to fill in the structure's size before GetWindowContext.
            info.cb = sizeof info;
            if (SUCCEEDED(site->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
                ::InvalidateRect(window, &pos, FALSE);
                return S_OK;
            }
        }
        return FireViewChange();
    });
}

}  // namespace richedit
