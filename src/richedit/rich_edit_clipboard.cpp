/*
 * Moves text, HTML, file lists and pictures between the rich edit and the clipboard or a drop.
 * Global-memory blocks from outside are read through a scoped lock that knows their size, and
 * offsets found in them are checked against that size before use. The OLE callback registers the
 * HTML format when attached, accepts dropped HTML itself by sending it to the control as a
 * message, and leaves other data to the control's own handling.
 */
#include "richedit/rich_edit_clipboard.h"

#include <ole2.h>
#include <shlobj.h>
#include <gdiplus.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>

#include "atl/atlgdi.h"
#include "platform/entry_guard.h"
#include "richedit/vuz_markup.h"

namespace richedit {

namespace {

// Message 0x70C of the rich edit: lParam is the dropped 8-bit "HTML Format"
// text (see CRichEditComponent::kDroppedHtmlMessage).
constexpr UINT kDroppedHtmlMessage = 0x70C;

// 0 until the first Attach. Threads racing there do no harm, as Windows returns the same number
// for the same format name.
std::atomic<UINT> g_htmlFormat{0};

// A locked global-memory block and its size; unlocked with the scope.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) noexcept : block_(block) {
        if (!block_) return;
        // GlobalSize may report more than was asked for at allocation, so Size is an upper bound
        // and not the exact length of the content.
        size_ = ::GlobalSize(block_);
        data_ = size_ ? static_cast<const unsigned char*>(::GlobalLock(block_)) : nullptr;
        // Keeps the two in step: no data means size 0, and the destructor then unlocks nothing.
        if (!data_) size_ = 0;
    }
    ~LockedBlock() {
        if (data_) ::GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const unsigned char* Data() const noexcept { return data_; }
    size_t Size() const noexcept { return size_; }

private:
    HGLOBAL block_;
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

// A whole non-negative decimal integer (an optional sign, then digits only)
// that fits in an int; false for anything else.
bool ParseOffset(const std::string& text, long long* out) {
    // "+97" and "0000000097" give 97 and "-1" gives -1, while "", "-" and "97 " fail. Negative
    // results are left for the caller to reject.
    size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size()) return false;
    long long value = 0;
    for (; p < text.size(); ++p) {
        if (text[p] < '0' || text[p] > '9') return false;
        value = value * 10 + (text[p] - '0');
        // Checked after each digit, so value stays far below the limits of long long however many
        // digits follow.
        if (value > INT_MAX) return false;
    }
    *out = negative ? -value : value;
    return true;
}

// The offset written after `name` up to the next "\r\n"; the name must not
// open the text (a description starts with its version line).
bool ReadOffset(const std::string& html, const char* name, long long* out) {
    // The first occurrence counts. From "StartHTML:0000000097\r\n" the ten digits are cut out; a
    // line that ends in a bare "\n" is not recognized as ended.
    const size_t at = html.find(name);
    if (at == std::string::npos || at == 0) return false;
    const size_t from = at + std::strlen(name);
    const size_t end = html.find("\r\n", from);
    if (end == std::string::npos) return false;
    return ParseOffset(html.substr(from, end - from), out);
}

}  // namespace

HRESULT LastErrorResult() noexcept {
    // Call this directly after the failing function, since further API calls may overwrite the
    // error. HRESULT_FROM_WIN32(0) would be S_OK, so an unset error becomes E_FAIL.
    const DWORD error = ::GetLastError();
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// ---- the clipboard ------------------------------------------------------------

ClipboardSession::ClipboardSession(HWND owner) noexcept {
    open_ = ::OpenClipboard(owner) != FALSE;
    if (!open_) error_ = LastErrorResult();
}

ClipboardSession::~ClipboardSession() {
    // Closes just what this object opened; after a failed open the clipboard may belong to another
    // window.
    if (open_) ::CloseClipboard();
}

std::string ReadGlobalText(HGLOBAL block) {
    const LockedBlock locked(block);
    if (!locked.Data()) return std::string();
    // The text ends at the first zero byte, or with the block if there is none, so an unterminated
    // block is not read past its end.
    const void* zero = std::memchr(locked.Data(), 0, locked.Size());
    const size_t n = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - locked.Data())
                          : locked.Size();
    return std::string(reinterpret_cast<const char*>(locked.Data()), n);
}

bool PutClipboardBlock(UINT format, const void* data, size_t bytes, size_t terminator, UINT flags) {
    // The clipboard must be open at this point, and flags should ask for moveable memory, as
    // SetClipboardData expects. The terminator is counted in bytes: 1 for 8-bit text, 2 for wide
    // text, 0 for binary data.
    HGLOBAL block = ::GlobalAlloc(flags, bytes + terminator);
    if (!block) return false;
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return false;
    }
    // With no bytes to copy, data may be null.
    if (bytes) std::memcpy(target, data, bytes);
    std::memset(static_cast<char*>(target) + bytes, 0, terminator);
    ::GlobalUnlock(block);
    // The system takes the block over on success only; after a failure it is still ours to free.
    if (!::SetClipboardData(format, block)) {
        ::GlobalFree(block);
        return false;
    }
    return true;  // the clipboard owns the block now
}

template <class S>
static S CrLf(const S& text) {
    S out;
    out.reserve(text.size() + text.size() / 16);
    for (auto c : text) {
        out += c;
        // "a\rb" becomes "a\r\nb". The input must use bare carriage returns, because an existing
        // "\r\n" would come out as "\r\n\n".
        if (c == '\r') out += '\n';
    }
    return out;
}

std::string WithCrLf(const std::string& text) { return CrLf(text); }
std::wstring WithCrLf(const std::wstring& text) { return CrLf(text); }

// ---- "HTML Format" ------------------------------------------------------------

std::wstring ParseClipboardHtml(const std::string& html) {
    long long start = 0;
    long long end = 0;
    if (!ReadOffset(html, "StartHTML:", &start) || !ReadOffset(html, "EndHTML:", &end)) return std::wstring();
    const long long size = static_cast<long long>(html.size());
    // Offsets count bytes from the start of the description and the end is exclusive. Equal
    // offsets pass and give an empty result.
    if (start < 0 || end < 0 || start > end || end > size) return std::wstring();
    std::string body = html.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    size_t from = 0;
    // Skips leading declarations and comments: "<!DOCTYPE html>\r\n<!--StartFragment--><b>" is
    // left with "<b>". Position from is at most body.size(), where compare sees an empty piece and
    // ends the loop, so it does not throw.
    while (body.compare(from, 2, "<!") == 0) {
        const size_t close = body.find('>', from);
        from = close == std::string::npos ? body.size() : close + 1;
        while (from < body.size() && (body[from] == '\r' || body[from] == '\n')) ++from;
    }
    std::wstring out;
    if (from < body.size())
        vuz::FromCodePage(CP_UTF8, body.data() + from, static_cast<int>(body.size() - from), &out);
    return out;
}

// ---- dropped files --------------------------------------------------------------

bool IsDropListInside(HGLOBAL drop) {
    const LockedBlock locked(drop);
    if (!locked.Data() || locked.Size() < sizeof(DROPFILES)) return false;
    DROPFILES header;
    std::memcpy(&header, locked.Data(), sizeof header);
    // The names must begin behind the header and inside the block; this also keeps the subtraction
    // below from wrapping around.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= locked.Size()) return false;
    const size_t unit = header.fWide ? sizeof(wchar_t) : 1;
    const unsigned char* p = locked.Data() + header.pFiles;
    // Rounds down, so an odd last byte of a wide list is not read as half a character.
    const size_t units = (locked.Size() - header.pFiles) / unit;
    // The list ends with an empty name: a zero right after a zero, or a
    // zero as the very first unit.
    bool previousZero = true;
    // For the names "a" and "b" the units are a, 0, b, 0, 0, and the fifth one proves the end.
    // Reaching the end of the block without such a pair means the list is not closed inside it.
    for (size_t i = 0; i < units; ++i, p += unit) {
        const bool zero = unit == 1 ? *p == 0 : (p[0] == 0 && p[1] == 0);
        if (zero && previousZero) return true;
        previousZero = zero;
    }
    return false;
}

// ---- the bitmap of a picture -------------------------------------------------------

HBITMAP PictureBitmapOnWhite(const std::wstring& file) {
    if (file.empty()) return nullptr;
    Gdiplus::Bitmap picture(file.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetFlags() == 0) return nullptr;
    const int width = static_cast<int>(picture.GetWidth());
    const int height = static_cast<int>(picture.GetHeight());
    if (width <= 0 || height <= 0) return nullptr;
    // The bitmap is made compatible with the screen, because a new memory DC holds a monochrome
    // bitmap and would pass that format on.
    WTL::CWindowDC screen(nullptr);
    if (!screen.m_hDC) return nullptr;
    WTL::CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(screen.m_hDC, width, height)) return nullptr;
    {
        WTL::CDC memory;
        if (!memory.CreateCompatibleDC(screen.m_hDC)) return nullptr;
        memory.SelectBitmap(bitmap);
        Gdiplus::Graphics graphics(memory.m_hDC);
        Gdiplus::SolidBrush white(Gdiplus::Color(0xFF, 0xFF, 0xFF, 0xFF));
        // The white ground comes first, so transparent parts of the picture show white instead of
        // undefined pixels.
        if (graphics.FillRectangle(&white, 0, 0, width, height) != Gdiplus::Ok ||
            graphics.DrawImage(&picture, 0, 0, width, height) != Gdiplus::Ok)
            return nullptr;
        // Drawing has to be finished before the memory DC lets go of the bitmap.
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }  // the memory DC gives the bitmap back before it goes
    // The caller owns the returned handle and must delete it; on the earlier returns the wrapper
    // frees the bitmap.
    return bitmap.Detach();
}

// ---- the OLE callback -----------------------------------------------------------------

UINT CRichEditOleCallback::HtmlFormat() noexcept { return g_htmlFormat.load(); }

HRESULT CRichEditOleCallback::Attach(HWND edit) {
    edit_ = edit;
    // Done before the window check, so HtmlFormat is usable even if attaching fails.
    if (g_htmlFormat.load() == 0) g_htmlFormat.store(::RegisterClipboardFormatW(L"HTML Format"));
    if (!edit_) return E_FAIL;
    const LRESULT taken = ::SendMessageW(edit_, EM_SETOLECALLBACK, 0,
                                         reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(this)));
    return taken ? S_OK : E_FAIL;
}

void CRichEditOleCallback::Detach() {
    // The window may already have been destroyed; a living one is told to drop the callback.
    if (edit_ && ::IsWindow(edit_)) ::SendMessageW(edit_, EM_SETOLECALLBACK, 0, 0);
    edit_ = nullptr;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallback::GetNewStorage(LPSTORAGE*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                                  LPOLEINPLACEFRAMEINFO) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::ShowContainerUI(BOOL) { return E_NOTIMPL; }
// Unlike the refusals around it, this answer matters: S_OK lets objects be inserted.
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return S_OK; }
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::DeleteObject(LPOLEOBJECT) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) {
    return E_NOTIMPL;
}

// Only a drop that is really taken is looked at: pastes, drag-overs and the
// first query of a drop go on as usual.
HRESULT STDMETHODCALLTYPE CRichEditOleCallback::QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT*, DWORD reco,
                                                                BOOL really, HGLOBAL) {
    if (reco != RECO_DROP || !really || !data) return S_OK;
    return platform::GuardEntry("CRichEditOleCallback::QueryAcceptData", [&] { return AcceptDroppedHtml(data); });
}

// S_FALSE when "HTML Format" was taken (the control then inserts nothing
// itself), S_OK when the data is left to the control.
HRESULT CRichEditOleCallback::AcceptDroppedHtml(IDataObject* data) {
    const UINT html = HtmlFormat();
    // No format is registered before the first Attach, so the drop is left to the control.
    if (html == 0) return S_OK;
    ATL::CComPtr<IEnumFORMATETC> formats;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats) return S_OK;
    FORMATETC format{};
    while (formats->Next(1, &format, nullptr) == S_OK) {
        // The enumerator allocates the target device block and the receiver must free it, for
        // skipped formats too.
        if (format.ptd) ::CoTaskMemFree(format.ptd);
        // The format is compared first: foreign data is never copied.
        if (format.cfFormat != html) continue;
        // Asks for plain global memory whatever medium was offered. If that fails, the search goes
        // on with the next format.
        FORMATETC wanted{static_cast<CLIPFORMAT>(html), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&wanted, &medium))) continue;
        if (medium.tymed != TYMED_HGLOBAL) {
            ::ReleaseStgMedium(&medium);
            continue;
        }
        std::string text;
        try {
            // Copying may run out of memory; the medium is released on that path too before the
            // exception travels on to GuardEntry.
            text = ReadGlobalText(medium.hGlobal);
        } catch (...) {
            ::ReleaseStgMedium(&medium);
            throw;
        }
        ::ReleaseStgMedium(&medium);
        // The text goes on as a zero-terminated copy read inside its block.
        if (edit_) ::SendMessageW(edit_, kDroppedHtmlMessage, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Also returned for empty text: once the data was fetched, the control's own insertion is
        // suppressed.
        return S_FALSE;
    }
    return S_OK;
}

}  // namespace richedit
