// The rich edit's copy, cut and paste, the picture fallback of a paste and
// the conversion of dropped HTML (see rich_edit_component.h).
#include <windows.h>
#include <richedit.h>
#include <richole.h>
#include <shellapi.h>

#include <string>

#include "atl/atlgdi.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"

namespace {

// Moves rich-edit content to and from the clipboard as markup, with plain text and bitmaps beside
// it. A copy prepares its markup, text and picture first and only then opens the clipboard to
// write them; a cut is that copy followed by a deletion. A paste tries the markup format, then the
// control's own paste, and last a picture, which reaches the document as a file named in a
// description bag. Dropped HTML is converted by the holder and then parsed like pasted markup. The
// window, the holder and two enabling flags steer these paths.
constexpr UINT kTextMemory = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
// The locale block is filled completely by its LCID, so it needs no zeroed memory.
constexpr UINT kLocaleMemory = GMEM_MOVEABLE | GMEM_DDESHARE;
// Dropped HTML is read up to this many bytes.
constexpr size_t kMaxDroppedHtml = 16u * 1024u * 1024u;

CHARRANGE Selection(HWND edit) {
    // Starts as an empty range, so a message that fills nothing in reads as "no selection".
    CHARRANGE sel{0, 0};
    ::SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    return sel;
}

void Select(HWND edit, const CHARRANGE& sel) {
    CHARRANGE copy = sel;
    ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&copy));
}

// A null result means the bag could not be created; the callers answer E_OUTOFMEMORY for it.
IXParamPtr PictureDescription(const std::wstring& file) {
    IXParamPtr bag = CreateXParamPtr();
    if (!bag) return bag;
    xparam::SetStr(bag, richedit::kPictureFile, file.c_str());
    xparam::SetFlag(bag, richedit::kPictureIsSys, FALSE);
    return bag;
}

}  // namespace

// ---------------------------------------------------------------------------
// Copy and cut

HRESULT CRichEditComponent::CopySelection() {
    if (!m_hWnd) return S_OK;
    const CHARRANGE sel = Selection(m_hWnd);
    if (sel.cpMax <= sel.cpMin) return S_OK;  // nothing to copy; the clipboard stays as it is
    // Without markup support, or without a registered format to put it under, the control's own
    // copy does the work.
    if (!vuzEnabled_ || MarkupClipboardFormat() == 0) {
        Send(WM_COPY);
        return S_OK;
    }
    // The result is kept rather than returned at once, because the selection must be restored and
    // the window repainted after a failed copy too.
    const HRESULT hr = platform::GuardEntry("CRichEditComponent::CopySelection", [&] { return CopyMarkup(sel); });
    Select(m_hWnd, sel);
    Invalidate(TRUE);
    return hr;
}

// Everything is prepared before the clipboard is opened, so a failure of the
// markup leaves the clipboard as it was, and the clipboard is closed on every
// path.
HRESULT CRichEditComponent::CopyMarkup(const CHARRANGE& sel) {
    // Pictures are written in File mode here, while the markup commands that answer into a bag use
    // Key mode.
    const std::string markup = vuz::WriteSelection(MarkupTarget(), CP_UTF8, vuz::PictureMode::File);

    std::wstring wide;
    std::string ansi;
    const std::string plain = markup.empty() ? std::string() : vuz::ToPlainText(markup, CP_UTF8);
    // The text goes from UTF-8 to UTF-16, gets its line ends, and only then becomes ANSI, so both
    // text formats carry the same line breaks: "a\rb" becomes the four characters "a\r\nb". A
    // failed conversion leaves `ansi` empty, which drops the text formats but not the markup.
    if (!plain.empty() && vuz::FromCodePage(CP_UTF8, plain.data(), static_cast<int>(plain.size()), &wide)) {
        wide = richedit::WithCrLf(wide);
        if (!vuz::ToCodePage(CP_THREAD_ACP, wide.data(), static_cast<int>(wide.size()), &ansi)) ansi.clear();
    }

    // One selected picture goes on the clipboard as a bitmap too.
    WTL::CBitmap bitmap;
    richedit::EmbeddedPicture picture;
    // An embedded object takes one character position, so a selection such as 5 to 6 can be a lone
    // picture.
    if (sel.cpMax - sel.cpMin == 1 && richedit::PictureAt(m_hWnd, sel.cpMin, &picture))
        bitmap.Attach(richedit::PictureBitmapOnWhite(picture.file));

    const UINT format = MarkupClipboardFormat();
    richedit::ClipboardSession clipboard(m_hWnd);
    if (!clipboard.IsOpen()) return clipboard.Error();
    // Emptying also makes this window the clipboard owner, and it must come before the first block
    // is put there.
    if (!::EmptyClipboard()) return richedit::LastErrorResult();
    // The markup block decides the outcome: its failure ends the copy, while failures of the text
    // and bitmap formats below are ignored.
    if (!richedit::PutClipboardBlock(format, markup.data(), markup.size(), 1, kTextMemory))
        return richedit::LastErrorResult();
    if (!ansi.empty()) {
        richedit::PutClipboardBlock(CF_TEXT, ansi.data(), ansi.size(), 1, kTextMemory);
        richedit::PutClipboardBlock(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t),
                                    kTextMemory);
        // CF_LOCALE tells the system which language's code page to use when it converts CF_TEXT
        // for another program.
        const LCID locale = ::GetUserDefaultLCID();
        richedit::PutClipboardBlock(CF_LOCALE, &locale, sizeof locale, 0, kLocaleMemory);
    }
    // Ownership passes only when SetClipboardData succeeds; otherwise the CBitmap still holds the
    // bitmap and deletes it.
    if (bitmap.m_hObject && ::SetClipboardData(CF_BITMAP, bitmap.m_hObject))
        bitmap.Detach();  // the clipboard owns it now
    return S_OK;
}

HRESULT CRichEditComponent::CutSelection() {
    if (!m_hWnd) return S_OK;
    const CHARRANGE sel = Selection(m_hWnd);
    if (sel.cpMax <= sel.cpMin) return S_OK;
    if (!vuzEnabled_ || MarkupClipboardFormat() == 0) {
        Send(WM_CUT);
        return S_OK;
    }
    // Only what was copied is deleted.
    const HRESULT hr = CopySelection();
    if (FAILED(hr)) return hr;
    Select(m_hWnd, sel);
    // Replacing with an empty string deletes the selection; TRUE lets the user undo it.
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Paste

HRESULT CRichEditComponent::PasteClipboard() {
    if (!m_hWnd) return S_OK;
    const UINT format = MarkupClipboardFormat();
    if (vuzEnabled_ && format && ::IsClipboardFormatAvailable(format)) return PasteMarkup(format);
    const CHARRANGE before = Selection(m_hWnd);
    Send(WM_PASTE);
    const CHARRANGE after = Selection(m_hWnd);
    // The control's answer is not used; a moved selection shows that it pasted. A caret at 10
    // stands at 13 after three characters, while 10 before and after leads on to the picture
    // fallback.
    if (before.cpMin != after.cpMin || before.cpMax != after.cpMax) return S_OK;  // the control pasted
    if (!canPasteImage_ || !::IsClipboardFormatAvailable(CF_BITMAP)) return S_FALSE;
    return PastePicture();
}

// The block is read inside its size and the clipboard closed before the
// markup goes in.
HRESULT CRichEditComponent::PasteMarkup(UINT format) {
    return platform::GuardEntry("CRichEditComponent::PasteMarkup", [&]() -> HRESULT {
        std::string markup;
        {
            richedit::ClipboardSession clipboard(m_hWnd);
            if (!clipboard.IsOpen()) return clipboard.Error();
            // A missing block reads as an empty string. The text is a copy, so it outlives the
            // session that ends with this scope.
            markup = richedit::ReadGlobalText(::GetClipboardData(format));
        }
        const vuz::Target target = MarkupTarget();
        vuz::Parse(target, CP_UTF8, markup);
        return S_OK;
    });
}

// Files on the clipboard are taken only together with a bitmap, and then in
// preference to it.
HRESULT CRichEditComponent::PastePicture() {
    return platform::GuardEntry("CRichEditComponent::PastePicture", [&]() -> HRESULT {
        richedit::ClipboardSession clipboard(m_hWnd);
        if (!clipboard.IsOpen()) return clipboard.Error();
        if (::IsClipboardFormatAvailable(CF_HDROP)) {
            HANDLE drop = ::GetClipboardData(CF_HDROP);
            return drop ? InsertDroppedFile(static_cast<HGLOBAL>(drop)) : S_FALSE;
        }
        // The holder may be replaced while it works.
        const ATL::CComPtr<dazuve::IRichEditHolder> holder = holder_;
        if (!holder) return S_FALSE;
        // The handle belongs to the clipboard: it must not be deleted here, and the session stays
        // open while the holder saves the picture.
        const HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));  // the clipboard's
        if (!bitmap) return S_FALSE;
        // The holder first stores the bitmap under a key, then resolves that key to a file; an
        // empty answer at either step ends the paste with S_FALSE.
        const std::wstring key = richedit::HolderSaveBitmap(holder, bitmap);
        if (key.empty()) return S_FALSE;
        const std::wstring file = richedit::HolderResolveImageFile(holder, key);
        if (file.empty()) return S_FALSE;
        const IXParamPtr description = PictureDescription(file);
        return description ? InsertImage(description.get()) : E_OUTOFMEMORY;
    });
}

HRESULT CRichEditComponent::InsertDroppedFile(HGLOBAL drop) {
    if (!richedit::IsDropListInside(drop)) return S_FALSE;
    const HDROP files = static_cast<HDROP>(drop);
    // The index 0xFFFFFFFF asks for the number of files; only a list of exactly one is taken.
    if (::DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0) != 1) return S_FALSE;
    wchar_t path[MAX_PATH] = {};
    const UINT n = ::DragQueryFileW(files, 0, path, MAX_PATH);
    // The length excludes the terminator, so usable values run from 1 to 259.
    if (n < 1 || n >= MAX_PATH) return S_FALSE;
    const IXParamPtr description = PictureDescription(std::wstring(path, n));
    return description ? InsertImage(description.get()) : E_OUTOFMEMORY;
}

// ---------------------------------------------------------------------------
// Dropped HTML

long CRichEditComponent::HtmlToVUZ(const char* html) {
    // The answer is 0 on every path, so the caller cannot tell a conversion from a refusal.
    if (!html || !m_hWnd || !holder_) return 0;
    return platform::GuardCallback<long>("CRichEditComponent::HtmlToVUZ", 0, [&]() -> long {
        size_t n = 0;
        while (n < kMaxDroppedHtml && html[n] != '\0') ++n;
        const std::wstring fragment = richedit::ParseClipboardHtml(std::string(html, n));
        const ATL::CComPtr<dazuve::IRichEditHolder> holder = holder_;
        const std::wstring converted = richedit::HolderConvertHtml(holder, fragment);
        std::string markup;
        if (converted.empty() ||
            !vuz::ToCodePage(CP_UTF8, converted.data(), static_cast<int>(converted.size()), &markup))
            return 0;
        // Typing after the drop goes on in the format from before it.
        CHARFORMATW kept{};
        kept.cbSize = sizeof kept;
        // The full mask asks for every attribute of CHARFORMATW, so that the later
        // EM_SETCHARFORMAT can put them back.
        kept.dwMask = 0xFFFFFFFF;
        Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&kept));
        const vuz::Target target = MarkupTarget();
        try {
            // The format is restored on the failing path as well, before the exception goes on to
            // the guard.
            vuz::Parse(target, CP_UTF8, markup);
        } catch (...) {
            Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&kept));
            throw;
        }
        Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&kept));
        return 0;
    });
}
