// The emoticon control: a small windowless ActiveX control that shows one
// picture, still or animated, as an embedded object of a rich edit.
//
// The rich edit creates it directly (CComObject<CEmotionRender>), gives it
// its client site, sets the image file and inserts it. The control draws the
// current frame through IViewObject::Draw and answers IDataObject::GetData
// with the same picture. An animated image listens to the shared image
// animator and, on each frame change, invalidates exactly the object's
// rectangle in the rich edit; a control that the rich edit no longer holds
// (the user deleted it) stops listening.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "atl/atlcom.h"
#include "atl/atlctl.h"
#include "core/ui_helpers.h"
#include "richedit/image_animator.h"

namespace richedit {

extern const CLSID CLSID_EmotionRender;

MIDL_INTERFACE("2A7B6893-9DCF-420C-9D61-88E2AD131BEF")
IEmotionRender : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE get_ImageFile(BSTR* file) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ImageFile(BSTR file) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Attachment(IUnknown** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Attachment(IUnknown* object) = 0;
};

}  // namespace richedit

__CRT_UUID_DECL(richedit::IEmotionRender, 0x2A7B6893, 0x9DCF, 0x420C, 0x9D, 0x61, 0x88, 0xE2, 0xAD, 0x13, 0x1B,
                0xEF)

namespace richedit {

extern const IID IID_IEmotionRender;

class CEmotionRender : public CComObjectRootEx<CComMultiThreadModelNoCS>,
                       public CComCoClass<CEmotionRender, &CLSID_EmotionRender>,
                       public IDispatchImpl<IEmotionRender, &IID_IEmotionRender>,
                       public IFrameChangedHandler,
                       public CComControl<CEmotionRender>,
                       public IOleObjectImpl<CEmotionRender>,
                       public IViewObjectExImpl<CEmotionRender>,
                       public IOleInPlaceObjectWindowlessImpl<CEmotionRender>,
                       public IOleInPlaceActiveObjectImpl<CEmotionRender>,
                       public IOleControlImpl<CEmotionRender>,
                       public ISupportErrorInfoImpl<&IID_IEmotionRender>,
                       public ISpecifyPropertyPagesImpl<CEmotionRender>,
                       public IQuickActivateImpl<CEmotionRender>,
                       public IDataObjectImpl<CEmotionRender>,
                       public IProvideClassInfo2Impl<&CLSID_EmotionRender, nullptr> {
public:
    DECLARE_OLEMISC_STATUS(OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                           OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST)

    BEGIN_COM_MAP(CEmotionRender)
        COM_INTERFACE_ENTRY(IEmotionRender)
        COM_INTERFACE_ENTRY(IFrameChangedHandler)
        COM_INTERFACE_ENTRY(IDispatch)
        COM_INTERFACE_ENTRY(IViewObjectEx)
        COM_INTERFACE_ENTRY(IViewObject2)
        COM_INTERFACE_ENTRY(IViewObject)
        COM_INTERFACE_ENTRY(IOleInPlaceObjectWindowless)
        COM_INTERFACE_ENTRY(IOleInPlaceObject)
        COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObjectWindowless)
        COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
        COM_INTERFACE_ENTRY(IOleControl)
        COM_INTERFACE_ENTRY(IOleObject)
        COM_INTERFACE_ENTRY(ISupportErrorInfo)
        COM_INTERFACE_ENTRY(ISpecifyPropertyPages)
        COM_INTERFACE_ENTRY(IQuickActivate)
        COM_INTERFACE_ENTRY(IDataObject)
        COM_INTERFACE_ENTRY(IProvideClassInfo)
        COM_INTERFACE_ENTRY(IProvideClassInfo2)
    END_COM_MAP()

    BEGIN_PROP_MAP(CEmotionRender)
        PROP_DATA_ENTRY("_cx", m_sizeExtent.cx, VT_UI4)
        PROP_DATA_ENTRY("_cy", m_sizeExtent.cy, VT_UI4)
        PROP_ENTRY("ImageFile", 1, CLSID_NULL)
    END_PROP_MAP()

    BEGIN_DISPATCH_MAP(CEmotionRender)
        DISP_PROPERTY_ENTRY(L"ImageFile", 1, get_ImageFile, put_ImageFile)
    END_DISPATCH_MAP()

    BEGIN_MSG_MAP(CEmotionRender)
        CHAIN_MSG_MAP(CComControl<CEmotionRender>)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    CEmotionRender();
    ~CEmotionRender() override;

    // IEmotionRender
    STDMETHOD(get_ImageFile)(BSTR* file) override;
    STDMETHOD(put_ImageFile)(BSTR file) override;
    STDMETHOD(get_Attachment)(IUnknown** object) override;
    STDMETHOD(put_Attachment)(IUnknown* object) override;

    // IFrameChangedHandler
    STDMETHOD(OnFrameChanged)() override;

    // IOleObject: never activated; closing stops the animation.
    STDMETHOD(DoVerb)(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    STDMETHOD(Close)(DWORD saveOption) override;

    HRESULT OnDraw(ATL_DRAWINFO& di) override;

    // The GDI+ image now held (null without one) and whether it animates.
    Gdiplus::Bitmap* Image() const;
    bool IsAnimated() const noexcept { return m_animated; }
    // The rectangle a frame change invalidates in the container's window;
    // false when there is none (the rich edit does not hold the control).
    bool FindRepaintRect(HWND window, RECT* rect);

private:
    void StopAnimation();
    HWND ContainerWindow();

    CComPtr<IUnknown> m_attachment;
    CResImageObjectPtr m_image;
    bool m_animated = false;
    bool m_registerOnDraw = true;
};

}  // namespace richedit
