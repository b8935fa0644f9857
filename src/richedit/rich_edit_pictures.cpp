/*
 * Embeds pictures in a rich edit as OLE objects and finds them again in the text. InsertEmoticon
 * and InsertPicture each fill a description bag and go through InsertImageAt, which places the
 * caret, to InsertImage, which creates the control and hands it to the rich edit. The bag stays
 * attached to the control, and EnumeratePictures and PictureAt read that attachment back to
 * recover the key and file. The Holder functions stand apart: they call the rich-edit holder and
 * turn its strings and result codes into plain values.
 */
#include "richedit/rich_edit_pictures.h"

#include <ole2.h>

#include <algorithm>

#include "atl/atlbase.h"
#include "core/com_error.h"
#include "core/core_services.h"
#include "core/string_copy.h"
#include "richedit/emotion_render.h"
#include "richedit/ole_object_position.h"

namespace richedit {

namespace {

// REO_CP_SELECTION, REO_DYNAMICSIZE | REO_DONTNEEDPALETTE.
constexpr LONG kAtSelection = REO_CP_SELECTION;
constexpr DWORD kObjectFlags = REO_DYNAMICSIZE | REO_DONTNEEDPALETTE;

// The emoticon control keeps its description as an IUnknown; a parameter
// bag has the same first three slots (query, add and release a reference),
// which is all the control does with it.
IUnknown* AsAttachment(IXParam* bag) noexcept { return reinterpret_cast<IUnknown*>(bag); }
// Undoes AsAttachment by a bare cast with no interface query, so it holds only for an attachment
// that was stored as a parameter bag.
IXParam* AsDescription(IUnknown* attachment) noexcept { return reinterpret_cast<IXParam*>(attachment); }

// The message stores a counted interface pointer in ole, and the smart pointer releases it. The
// result is empty for a null or destroyed window, so callers test it before use.
ATL::CComPtr<IRichEditOle> OleOf(HWND edit) {
    ATL::CComPtr<IRichEditOle> ole;
    if (edit && ::IsWindow(edit))
        ::SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    return ole;
}

// Publishes "RichEdit_GetImage" with "OldFilePath" = file; a failed
// publish throws.
void ReportGetImage(const _bstr_t& file) {
    core::ReportWithString(_bstr_t(L"RichEdit_GetImage"), _bstr_t(L"CRichEditComponent::InsertImage"),
                           _bstr_t(L"OldFilePath"), file, 0, 0);
}

// A string entry of a description that may not be ours: anything that does
// not read as a string reads as empty.
std::wstring ReadString(const IXParamPtr& bag, const wchar_t* key) {
    try {
        return core::ToWString(xparam::GetStr(bag, key));
    } catch (const _com_error&) {
        return std::wstring();
    }
}

bool ReadFlag(const IXParamPtr& bag, const wchar_t* key) {
    try {
        return xparam::GetFlag(bag, key) != FALSE;
    } catch (const _com_error&) {
        return false;
    }
}

// Takes ownership of s and frees it. The length comes from SysStringLen, so embedded null
// characters survive; a null s gives an empty string.
std::wstring TakeBstr(BSTR s) {
    std::wstring out = s ? std::wstring(s, ::SysStringLen(s)) : std::wstring();
    ::SysFreeString(s);
    return out;
}

IXParamPtr NewDescription() {
    IXParamPtr bag = CreateXParamPtr();
    if (!bag) kt::ThrowIfFailed(E_OUTOFMEMORY);
    return bag;
}

}  // namespace

HRESULT InsertImage(HWND edit, IXParam* description) {
    if (!description) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag(description);
    const _bstr_t file = xparam::GetStr(bag, kPictureFile);

    // The notification goes out before anything is inserted, also when the
    // insertion fails later.
    ReportGetImage(file);

    ATL::CComPtr<ILockBytes> bytes;
    // TRUE makes the byte array own its global memory, which is then freed with the last
    // reference.
    kt::ThrowIfFailed(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes));
    ATL::CComPtr<IStorage> storage;
    kt::ThrowIfFailed(
        ::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage));

    REOBJECT record = {};
    record.cbStruct = sizeof record;
    record.cp = kAtSelection;
    record.clsid = CLSID_EmotionRender;
    // A size of 0 by 0 at insertion leaves the object free to determine its own extent.
    record.sizel.cx = 0;
    record.sizel.cy = 0;
    record.dvaspect = DVASPECT_CONTENT;
    record.dwFlags = kObjectFlags;
    record.dwUser = 0;

    CComObject<CEmotionRender>* control = nullptr;
    kt::ThrowIfFailed(CComObject<CEmotionRender>::CreateInstance(&control));
    // CreateInstance hands out the control with no reference counted. This one must come before
    // the queries below, or a failed query would leave the control undeleted.
    ATL::CComPtr<IUnknown> keepAlive(control->GetUnknown());
    ATL::CComPtr<IEmotionRender> render;
    kt::ThrowIfFailed(control->QueryInterface(IID_IEmotionRender, reinterpret_cast<void**>(&render)));

    ATL::CComPtr<IRichEditOle> ole = OleOf(edit);
    if (!ole) return E_FAIL;

    ATL::CComPtr<IOleObject> object;
    kt::ThrowIfFailed(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)));
    ATL::CComPtr<IOleClientSite> site;
    kt::ThrowIfFailed(ole->GetClientSite(&site));
    kt::ThrowIfFailed(object->SetClientSite(site));
    record.poleobj = object;
    record.polesite = site;
    record.pstg = storage;

    // The picture and its description go in before InsertObject, so the object is complete when
    // the rich edit takes it over.
    render->put_ImageFile(file);
    render->put_Attachment(AsAttachment(description));

    const HRESULT hr = ole->InsertObject(&record);
    // A refused insertion is returned, while the preparing calls above throw, so a caller has to
    // expect both.
    if (FAILED(hr)) {
        // Nothing of the failed object stays behind: no image, no site,
        // no reference to the description.
        render->put_ImageFile(_bstr_t(L""));
        render->put_Attachment(nullptr);
        object->SetClientSite(nullptr);
        return hr;
    }
    ::OleSetContainedObject(object, TRUE);
    return hr;
}

HRESULT InsertImageAt(HWND edit, IXParam* description, LONG cp) {
    if (!description) return STG_E_INVALIDPARAMETER;
    if (cp >= 0 && edit && ::IsWindow(edit)) {
        // An empty range: cp 5 becomes 5 to 5, a bare caret, so no text is replaced. With a
        // negative cp the current selection stays as it is and may hold text.
        CHARRANGE at = {cp, cp};
        ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    }
    return InsertImage(edit, description);
}

HRESULT InsertEmoticon(HWND edit, const std::wstring& key, const std::wstring& file, LONG cp,
                       const std::wstring& desc) {
    const IXParamPtr bag = NewDescription();
    xparam::SetFlag(bag, kPictureIsSys, TRUE);
    xparam::SetStr(bag, kPictureKey, key.c_str());
    xparam::SetStr(bag, kPictureFile, file.c_str());
    if (!desc.empty()) xparam::SetStr(bag, kPictureDesc, desc.c_str());
    return InsertImageAt(edit, bag.get(), cp);
}

HRESULT InsertPicture(HWND edit, const std::wstring& file, const std::wstring& pictureKey, LONG cp) {
    const IXParamPtr bag = NewDescription();
    xparam::SetStr(bag, kPictureFile, file.c_str());
    if (!pictureKey.empty()) xparam::SetStr(bag, kPictureMD5, pictureKey.c_str());
    return InsertImageAt(edit, bag.get(), cp);
}

std::vector<EmbeddedPicture> EnumeratePictures(HWND edit, LONG from, LONG to) {
    std::vector<EmbeddedPicture> out;
    ATL::CComPtr<IRichEditOle> ole = OleOf(edit);
    if (!ole) return out;
    const LONG count = ole->GetObjectCount();
    for (LONG i = 0; i < count; ++i) {
        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        // Asks for the object pointer alone, so there is no site or storage reference to release.
        // An object that cannot be read is skipped.
        if (FAILED(ole->GetObject(i, &reo, REO_GETOBJ_POLEOBJ))) continue;
        ATL::CComPtr<IOleObject> object;
        object.Attach(reo.poleobj);
        if (!object) continue;
        EmbeddedPicture picture;
        picture.cp = ResolveObjectPosition(edit, ole, object, reo.cp);
        // The range is half open: 5 to 6 accepts only position 5, and a negative end sets no upper
        // bound.
        if (picture.cp < 0 || picture.cp < from || (to >= 0 && picture.cp >= to)) continue;
        ATL::CComPtr<IEmotionRender> render;
        // A foreign object fails this query yet is still listed, with its position and empty
        // fields.
        if (SUCCEEDED(object->QueryInterface(IID_IEmotionRender, reinterpret_cast<void**>(&render))) && render) {
            ATL::CComPtr<IUnknown> attachment;
            if (SUCCEEDED(render->get_Attachment(&attachment)) && attachment) {
                picture.description = IXParamPtr(AsDescription(attachment));
                picture.isSys = ReadFlag(picture.description, kPictureIsSys);
                picture.key = ReadString(picture.description, kPictureKey);
                picture.file = ReadString(picture.description, kPictureFile);
                picture.md5 = ReadString(picture.description, kPictureMD5);
            }
            // Reached without an attachment or with a bag that gives no file; the control's own
            // image file then fills in.
            if (picture.file.empty()) {
                BSTR file = nullptr;
                if (SUCCEEDED(render->get_ImageFile(&file)))
                    picture.file = TakeBstr(file);
                else
                    ::SysFreeString(file);
            }
        }
        out.push_back(std::move(picture));
    }
    // The object index need not follow the text, hence the sort; objects at equal positions keep
    // their index order.
    std::stable_sort(out.begin(), out.end(),
                     [](const EmbeddedPicture& a, const EmbeddedPicture& b) { return a.cp < b.cp; });
    return out;
}

bool PictureAt(HWND edit, LONG cp, EmbeddedPicture* out) {
    // Needed because a negative end means no limit: cp -2 would ask for -2 to -1 and match the
    // first picture anywhere in the text.
    if (cp < 0) return false;
    std::vector<EmbeddedPicture> found = EnumeratePictures(edit, cp, cp + 1);
    if (found.empty()) return false;
    if (out) *out = std::move(found.front());
    return true;
}

bool HolderLookupShortcut(dazuve::IRichEditHolder* holder, const std::wstring& text, std::wstring* desc,
                          std::wstring* file) {
    if (desc) desc->clear();
    if (file) file->clear();
    if (!holder) return false;
    BSTR d = nullptr;
    BSTR f = nullptr;
    const HRESULT hr = holder->LookupShortcut(_bstr_t(text.c_str()), &d, &f);
    // Both strings are taken before the result is checked, so they are freed even when the holder
    // refuses.
    std::wstring descText = TakeBstr(d);
    std::wstring fileText = TakeBstr(f);
    // Only S_OK counts as found; S_FALSE is a success code but means no here.
    if (hr != S_OK) return false;
    if (desc) *desc = std::move(descText);
    if (file) *file = std::move(fileText);
    return true;
}

std::wstring HolderResolveImageFile(dazuve::IRichEditHolder* holder, const std::wstring& key, bool* exact) {
    if (exact) *exact = false;
    if (!holder) return std::wstring();
    BSTR f = nullptr;
    const HRESULT hr = holder->ResolveImageFile(_bstr_t(key.c_str()), &f);
    std::wstring file = TakeBstr(f);
    // Unlike in HolderLookupShortcut, another success code such as S_FALSE still yields the file,
    // with exact left false.
    if (FAILED(hr)) return std::wstring();
    if (exact) *exact = hr == S_OK;
    return file;
}

std::wstring HolderGetImageMD5(dazuve::IRichEditHolder* holder, const std::wstring& file) {
    if (!holder) return std::wstring();
    BSTR k = nullptr;
    const HRESULT hr = holder->GetImageMD5(_bstr_t(file.c_str()), &k);
    std::wstring key = TakeBstr(k);
    return FAILED(hr) ? std::wstring() : key;
}

std::wstring HolderConvertHtml(dazuve::IRichEditHolder* holder, const std::wstring& html) {
    if (!holder) return std::wstring();
    BSTR m = nullptr;
    const HRESULT hr = holder->ConvertHtml(_bstr_t(html.c_str()), &m);
    std::wstring markup = TakeBstr(m);
    return FAILED(hr) ? std::wstring() : markup;
}

std::wstring HolderSaveBitmap(dazuve::IRichEditHolder* holder, HBITMAP bitmap) {
    // A null bitmap gives an empty key and never reaches the holder.
    if (!holder || !bitmap) return std::wstring();
    BSTR k = nullptr;
    const HRESULT hr = holder->SaveBitmap(bitmap, &k);
    std::wstring key = TakeBstr(k);
    return FAILED(hr) ? std::wstring() : key;
}

}  // namespace richedit
