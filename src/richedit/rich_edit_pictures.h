// Pictures and emoticons in a rich edit's text: each is one embedded
// emoticon control (CEmotionRender) whose attachment is the picture's
// description bag:
//   "File"  string   the image file shown
//   "IsSys" flag     a built-in emoticon (the markup writes its key text)
//   "Key"   string   the emoticon's shortcut text
//   "Desc"  string   the emoticon's description
//   "MD5"   string   the picture key by which the holder knows the image
//
// These helpers throw (_com_error / kt::ComErrEx) on failures of the COM
// calls they make; callers run inside an entry guard.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include <string>
#include <vector>

#include "core/xparam_access.h"
#include "dazuve/RichEditHolder.h"

namespace richedit {

// The description entry names.
inline constexpr wchar_t kPictureFile[] = L"File";
inline constexpr wchar_t kPictureIsSys[] = L"IsSys";
inline constexpr wchar_t kPictureKey[] = L"Key";
inline constexpr wchar_t kPictureDesc[] = L"Desc";
inline constexpr wchar_t kPictureMD5[] = L"MD5";

// Inserts one emoticon control showing "File" of `description` at the
// selection of the rich edit `edit`; the control keeps `description` as its
// attachment. Publishes "RichEdit_GetImage" ("OldFilePath" = the file)
// first. STG_E_INVALIDPARAMETER for a null bag, E_FAIL without a window or
// OLE interface, else the insertion's own HRESULT (a failed insertion leaves
// nothing behind).
HRESULT InsertImage(HWND edit, IXParam* description);

// The same at character position `cp` (-1: at the selection as it is). The
// selection is moved to `cp` first and the caret ends after the object.
HRESULT InsertImageAt(HWND edit, IXParam* description, LONG cp);

// A built-in emoticon: description {"IsSys" = true, "Key" = key, "File" =
// file, "Desc" = desc} inserted at `cp` (-1: the selection).
HRESULT InsertEmoticon(HWND edit, const std::wstring& key, const std::wstring& file, LONG cp = -1,
                       const std::wstring& desc = std::wstring());

// A picture: description {"File" = file, "MD5" = pictureKey when not empty}
// inserted at `cp` (-1: the selection).
HRESULT InsertPicture(HWND edit, const std::wstring& file, const std::wstring& pictureKey = std::wstring(),
                      LONG cp = -1);

// One embedded object of the text, as the markup writer needs it.
struct EmbeddedPicture {
    LONG cp = -1;                 // its character position (resolved, never -1 in a result)
    IXParamPtr description;       // the attachment (null when the object is not ours or has none)
    bool isSys = false;           // "IsSys"
    std::wstring key;             // "Key"
    std::wstring file;            // "File" (or the control's image file when the bag has none)
    std::wstring md5;             // "MD5"
};

// Every embedded object whose position lies in [from, to) (to = -1: the
// end), ordered by position; positions come from the object-position
// resolver, so objects inserted at the selection are found too.
std::vector<EmbeddedPicture> EnumeratePictures(HWND edit, LONG from = 0, LONG to = -1);

// The picture at exactly `cp` (cp < 0 or no object there: false).
bool PictureAt(HWND edit, LONG cp, EmbeddedPicture* out);

// Holder answers made safe: a failed answer or a null string reads as empty.
// A null holder answers empty / false.
bool HolderLookupShortcut(dazuve::IRichEditHolder* holder, const std::wstring& text, std::wstring* desc,
                          std::wstring* file);
// The file of a picture key; `exact` true when the holder answered S_OK.
std::wstring HolderResolveImageFile(dazuve::IRichEditHolder* holder, const std::wstring& key, bool* exact = nullptr);
std::wstring HolderGetImageMD5(dazuve::IRichEditHolder* holder, const std::wstring& file);
std::wstring HolderConvertHtml(dazuve::IRichEditHolder* holder, const std::wstring& html);
std::wstring HolderSaveBitmap(dazuve::IRichEditHolder* holder, HBITMAP bitmap);

}  // namespace richedit
