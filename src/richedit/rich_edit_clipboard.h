// The rich edit's clipboard and drop support: the clipboard session, reading
// and writing global-memory blocks, the "HTML Format" description, dropped
// file lists, the bitmap of a picture file, and the OLE callback the rich
// edit hands its control.
//
// Clipboard blocks, dropped data and "HTML Format" texts come from other
// programs: every read stays inside the block's GlobalSize.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <richole.h>
#include <shellapi.h>

#include <string>

#include "atl/atlbase.h"
#include "atl/atlcom.h"

// richole.h declares the callback interface without its __uuidof.
__CRT_UUID_DECL(IRichEditOleCallback, 0x00020D03, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

namespace richedit {

// HRESULT_FROM_WIN32 of GetLastError(); E_FAIL when no error was set, so a
// failed call never reads as success.
HRESULT LastErrorResult() noexcept;

// The clipboard open for one operation of the owner window, closed on every
// path when the session ends.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) noexcept;
    ~ClipboardSession();
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool IsOpen() const noexcept { return open_; }
    // Why the clipboard could not be opened (S_OK when it is open).
    HRESULT Error() const noexcept { return error_; }

private:
    bool open_ = false;
    HRESULT error_ = S_OK;
};

// The 8-bit text of a global-memory block: at most GlobalSize bytes, up to
// the first zero inside them. Empty for a null or unlockable block.
std::string ReadGlobalText(HGLOBAL block);

// Puts `bytes` bytes of `data` and `terminator` zero bytes on the open
// clipboard as `format`, in memory allocated with `flags`. False when the
// memory or the clipboard refused (the memory is then freed).
bool PutClipboardBlock(UINT format, const void* data, size_t bytes, size_t terminator, UINT flags);

// Every carriage return followed by a line feed (the clipboard's line ends).
std::string WithCrLf(const std::string& text);
std::wstring WithCrLf(const std::wstring& text);

// The HTML between the "StartHTML:" and "EndHTML:" offsets of an "HTML
// Format" description, as UTF-16, with leading "<!...>" declarations and the
// line breaks after them removed. Empty when either offset is missing, not a
// number, negative, past the text, or the start lies after the end.
std::wstring ParseClipboardHtml(const std::string& html);

// Whether a dropped-file list (DROPFILES and its zero-terminated names,
// ending in an empty name) lies wholly inside its block, so that
// DragQueryFileW stays inside it too.
bool IsDropListInside(HGLOBAL drop);

// A device-dependent bitmap of the picture file drawn on opaque white, in
// the picture's size; null when the file is empty, does not load, or a GDI
// step fails. The caller owns it.
HBITMAP PictureBitmapOnWhite(const std::wstring& file);

// The rich edit's OLE callback: it takes dropped "HTML Format" data (sent to
// the rich edit as message 0x70C with the text) and leaves everything else
// to the control.
class CRichEditOleCallback : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                             public IRichEditOleCallback {
public:
    BEGIN_COM_MAP(CRichEditOleCallback)
        COM_INTERFACE_ENTRY(IRichEditOleCallback)
    END_COM_MAP()

    // Stores the window, registers "HTML Format" and hands the callback to
    // the control (EM_SETOLECALLBACK). S_OK when the control took it, else
    // E_FAIL.
    HRESULT Attach(HWND edit);
    // Forgets the window after taking the callback back from the control.
    void Detach();
    HWND Window() const noexcept { return edit_; }
    static UINT HtmlFormat() noexcept;

    // IRichEditOleCallback
    HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override;
    HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* doc,
                                                LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL show) override;
    HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID clsid, LPSTORAGE storage, LONG cp) override;
    HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT object) override;
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD reco, BOOL really,
                                              HGLOBAL metafile) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* range, DWORD reco, LPDATAOBJECT* data) override;
    HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
    HRESULT STDMETHODCALLTYPE GetContextMenu(WORD selectionType, LPOLEOBJECT object, CHARRANGE* range,
                                             HMENU* menu) override;

private:
    HRESULT AcceptDroppedHtml(IDataObject* data);

    HWND edit_ = nullptr;
};

}  // namespace richedit
