// The rich-edit holder of the core library: which emoticon shortcuts exist,
// the picture keys of images, where pasted bitmaps are stored and how HTML
// becomes the rich edit's markup. A rich edit creates one through
// ICore::CreateObject with the class its "RichEditHolder" property names.
//
// Slots count from 0 and include IUnknown's three; slot 5 is not used.
// Strings cross as BSTRs; out strings belong to the caller and are null when
// there is nothing to give.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include "dazuve/dazuve_api.h"

// The framework's component interface (the holder only passes it on).
struct IUIComponent;

namespace dazuve {

// The class of the core library's own holder.
inline constexpr GUID kRichEditHolderClsid = {
    0x3C1E52A7, 0x8D40, 0x4F6B, {0x9A, 0x21, 0x5E, 0x7B, 0x64, 0xC0, 0x1D, 0x93}};

struct IRichEditHolder : public IUnknown {
    // slot 3: how many characters a typed-shortcut scan widens its range by
    // on both sides.
    virtual HRESULT STDMETHODCALLTYPE GetScanMargin(long* margin) = 0;
    // slot 4: replaces the typed shortcuts in [from, to) of the rich edit
    // `component` by emoticons (flags 0xFFFF: pictures may be inserted).
    virtual HRESULT STDMETHODCALLTYPE ReplaceShortcuts(IUIComponent* component, long from, long to, long flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    // slot 6: S_OK with the description and image file when `text` is a
    // known emoticon shortcut, S_FALSE (nulls) when not.
    virtual HRESULT STDMETHODCALLTYPE LookupShortcut(BSTR text, BSTR* desc, BSTR* file) = 0;
    // slot 7: the image file of a picture key; S_FALSE (null) when unknown.
    virtual HRESULT STDMETHODCALLTYPE ResolveImageFile(BSTR key, BSTR* file) = 0;
    // slot 8: the picture key of an image file; null when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetImageMD5(BSTR file, BSTR* key) = 0;
    // slot 9: stores a pasted bitmap and gives its picture key.
    virtual HRESULT STDMETHODCALLTYPE SaveBitmap(HBITMAP bitmap, BSTR* key) = 0;
    // slot 10: the markup for an HTML text.
    virtual HRESULT STDMETHODCALLTYPE ConvertHtml(BSTR html, BSTR* markup) = 0;
};

}  // namespace dazuve

__CRT_UUID_DECL(dazuve::IRichEditHolder, 0xE4B0AFD2, 0x5D68, 0x41C4, 0x86, 0x2A, 0x48, 0x31, 0x6F, 0x7D, 0x71,
                0xD6)
