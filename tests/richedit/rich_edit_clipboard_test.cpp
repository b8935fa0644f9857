// The rich edit's clipboard: copy, cut and paste with "EnableVUZ" on and
// off, the picture fallback of a paste, clipboard blocks from elsewhere read
// inside their size, the "HTML Format" description, the OLE callback's drop
// check and the conversion of dropped HTML. Every test here uses the one
// clipboard of the display (RESOURCE_LOCK clipboard).
#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/test_window.h"

namespace {

using testsupport::CreationBag;
using testsupport::I2;
using testsupport::MessageSpy;

// UseHolder passes this class as "RichEditHolder". A test that does not call UseHolder runs
// without a holder, and some tests depend on that.
constexpr wchar_t kHolderClass[] = L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}";
constexpr long kCopy = 433;
constexpr long kCut = 434;
constexpr long kPaste = 468;

// ---- the clipboard as a test sees it -------------------------------------------

UINT MarkupFormat() { return RegisterClipboardFormatW(L"VUZ_TEXT"); }

// The memory is movable because the clipboard requires that. At least one byte is allocated, since
// a movable block of size zero has no memory to lock. No terminator is added, which lets tests
// build blocks without one. The caller owns the block until the clipboard or a storage medium
// takes it.
HGLOBAL BlockOf(const void* data, size_t bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (bytes) memcpy(p, data, bytes);
    GlobalUnlock(block);
    return block;
}

// Puts the given blocks on the clipboard (emptied first); a null handle in
// an entry is skipped.
struct Entry {
    // A registered or a predefined format; it decides whether the handle is global memory or, for
    // CF_BITMAP, a GDI bitmap.
    UINT format;
    HANDLE data;
};
// A handle that SetClipboardData accepted belongs to the clipboard, so callers do not free what
// they pass. A refused entry makes the answer false, but the remaining entries are still tried and
// the clipboard is closed in either case.
bool PutOnClipboard(HWND owner, const std::vector<Entry>& entries) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool ok = true;
    for (const Entry& e : entries)
        if (e.data && !SetClipboardData(e.format, e.data)) ok = false;
    CloseClipboard();
    return ok;
}

// Emptying also frees the handles the clipboard owns, which the GDI count at the end relies on.
// When the clipboard cannot be opened, nothing happens.
void EmptyTheClipboard(HWND owner) {
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The bytes of a clipboard format (all GlobalSize bytes); nullopt when absent.
std::optional<std::string> ClipboardBytes(HWND owner, UINT format) {
    // An unavailable clipboard and an absent format both give nullopt, so tests assert the result
    // before reading it where either is possible.
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::string> out;
    // The handle stays the clipboard's property: its bytes are copied while the clipboard is open
    // and the handle is not freed.
    if (HANDLE h = GetClipboardData(format)) {
        const SIZE_T n = GlobalSize(h);
        if (const void* p = GlobalLock(h)) {
            out = std::string(static_cast<const char*>(p), n);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

// Up to the first zero (of one or two bytes).
std::string UpToZero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }
// The bytes are copied into a wide string instead of being cast, which avoids relying on their
// alignment. An odd last byte is dropped, and without a zero the whole string is returned.
std::wstring WideUpToZero(const std::string& bytes) {
    std::wstring w(bytes.size() / 2, L'\0');
    memcpy(&w[0], bytes.data(), w.size() * 2);
    return w.substr(0, w.find(L'\0'));
}

// A dropped-file list in memory (DROPFILES with wide names).
HGLOBAL DropList(const std::vector<std::wstring>& files) {
    // Each name ends with a zero and one more zero ends the list. "C:\a.png" alone gives 8 + 1 + 1
    // = 10 units, so 20 bytes follow the header.
    std::wstring names;
    for (const std::wstring& f : files) names += f + L'\0';
    names += L'\0';
    std::string block(sizeof(DROPFILES) + names.size() * 2, '\0');
    DROPFILES header{};
    // A byte offset from the start of the block, so the names begin right behind the header.
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    memcpy(&block[0], &header, sizeof header);
    memcpy(&block[sizeof header], names.data(), names.size() * 2);
    return BlockOf(block.data(), block.size());
}

// Returns a bitmap the caller owns; the tests hand it to the clipboard, which then deletes it.
HBITMAP SolidBitmap(int w, int h, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rc{0, 0, w, h};
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    // The bitmap has to leave the device context before it is given away, because a bitmap that is
    // still selected cannot be used freely elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A pixel of a bitmap as 0x00RRGGBB.
uint32_t PixelOf(HBITMAP bitmap, int x, int y) {
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for rows from the top down, so the index y * width + x counts y from
    // the upper edge.
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte of a 32-bit pixel carries no colour here and is masked off. RGB(200, 0, 0),
    // whose COLORREF has red in the low byte, reads as 0xC80000.
    return pixels[static_cast<size_t>(y) * bm.bmWidth + x] & 0xFFFFFF;
}

// A PNG of width x height whose left half is fully transparent and right
// half opaque `colour`.
class HalfTransparentPng {
public:
    // The file name depends only on the process, so two of these objects alive at once would share
    // one file. Tests therefore use one object and insert its path as often as needed.
    HalfTransparentPng(int width, int height, COLORREF colour) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"half_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        Gdiplus::Bitmap image(width, height, PixelFormat32bppARGB);
        // For a width of 8, columns 0 to 3 are transparent and 4 to 7 opaque.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixel(x, y, x < width / 2 ? Gdiplus::Color(0, 0, 0, 0)
                                                   : Gdiplus::Color(255, GetRValue(colour), GetGValue(colour),
                                                                    GetBValue(colour)));
        // The size is in bytes and larger than the array of entries, since the strings they point
        // to lie behind them in the same buffer. The buffer must outlive each use of codecs.
        UINT count = 0, size = 0;
        Gdiplus::GetImageEncodersSize(&count, &size);
        std::vector<BYTE> buffer(size);
        auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
        Gdiplus::GetImageEncoders(count, size, codecs);
        for (UINT i = 0; i < count; ++i)
            if (wcscmp(codecs[i].MimeType, L"image/png") == 0)
                saved_ = image.Save(path_.c_str(), &codecs[i].Clsid, nullptr) == Gdiplus::Ok;
    }
    // The GDI+ bitmap was local to the constructor and is gone by now, so it no longer holds the
    // file.
    ~HalfTransparentPng() { DeleteFileW(path_.c_str()); }
    bool Saved() const { return saved_; }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    bool saved_ = false;
};

// Another thread holding the clipboard open until the holder goes.
class ClipboardHeldElsewhere {
public:
    // Returns once the thread has tried to open the clipboard, or after five seconds. The thread
    // writes opened_ and error_ before it signals ready_, so both can be read after the wait;
    // error_ means something only when opening failed.
    ClipboardHeldElsewhere() {
        thread_ = std::thread([this] {
            // The owner window is created on the thread that opens the clipboard, and that same
            // thread closes it. A message-only window is enough.
            HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            opened_ = OpenClipboard(owner) != FALSE;
            error_ = GetLastError();
            SetEvent(ready_);
            // The limit lets the thread end by itself if nobody signals the release.
            WaitForSingleObject(release_, 10000);
            if (opened_) CloseClipboard();
            DestroyWindow(owner);
        });
        // Opening may send to the clipboard's owner on this thread.
        testsupport::PumpUntil([this] { return WaitForSingleObject(ready_, 0) == WAIT_OBJECT_0; }, 5000);
    }
    // The thread must be joined before the events are closed, because it may still be waiting on
    // one of them.
    ~ClipboardHeldElsewhere() {
        SetEvent(release_);
        thread_.join();
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    bool Opened() const { return opened_; }
    DWORD Error() const { return error_; }

private:
    // Manual-reset events stay signalled, so it does not matter whether the wait starts before or
    // after the signal.
    HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool opened_ = false;
    DWORD error_ = 0;
    std::thread thread_;
};

// ---- a data object of the test's own ----------------------------------------------

class TestDataObject : public IDataObject {
public:
    // The bytes are handed out exactly as given; text offers have to bring their own encoding and
    // any terminator they need.
    struct Offer {
        UINT format;
        std::string bytes;
    };
    explicit TestDataObject(std::vector<Offer> offers) : offers_(std::move(offers)) {}

    std::vector<UINT> asked;  // GetData calls, by format

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack

    // The request is recorded before the lookup, so a refused format shows up in the list too.
    // Each answer is a new block, and the null pUnkForRelease makes the receiver responsible for
    // freeing it.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        asked.push_back(format->cfFormat);
        for (const Offer& o : offers_) {
            if (o.format != format->cfFormat) continue;
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = BlockOf(o.bytes.data(), o.bytes.size());
            medium->pUnkForRelease = nullptr;
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // With this query not implemented, a caller has to find the formats through EnumFormatEtc.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Lists the formats in the order of the offers, for the reading direction only. The shell's
    // enumerator keeps its own copy of the array, so the local vector may go.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const Offer& o : offers_)
            formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(o.format), nullptr, DVASPECT_CONTENT, -1,
                                        TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::vector<Offer> offers_;
    ULONG refs_ = 1;
};

// A well-formed "HTML Format" description around a fragment.
std::string HtmlDescription(const std::string& body) {
    // The ten-digit fields keep the header's length independent of the numbers in it. The first
    // pass with zeros measures 55 bytes; the second writes the real offsets, for "<b>bold</b>" a
    // start of 55 and an end of 55 + 11 = 66.
    const char* pattern = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\n";
    char header[128];
    const int headerLength = std::snprintf(header, sizeof header, pattern, 0, 0);
    std::snprintf(header, sizeof header, pattern, headerLength, headerLength + static_cast<int>(body.size()));
    return std::string(header) + body;
}

// ---- the fixture ----------------------------------------------------------------------

class RichEditClipboard : public testsupport::ComponentTest<CRichEditComponent> {
protected:
    // The base goes first because the edit and the clipboard calls need its parent and host
    // windows. The test library is reset before the edit exists, so no call counts or planned
    // failures carry over from another test.
    void SetUp() override {
        ComponentTest::SetUp();
        DaZuveTest_Reset();
        edit = MakeEdit();
        ASSERT_TRUE(edit);
        hwnd = edit->m_hWnd;
        EmptyTheClipboard(host());
    }
    // The clipboard is emptied before the base's teardown because opening it uses the host window.
    // The library is reset last, after the components have had their chance to call it.
    void TearDown() override {
        EmptyTheClipboard(host());
        ComponentTest::TearDown();
        DaZuveTest_Reset();
    }

    // Gives the control a known starting format, so that markup written from it can be compared
    // between two moments. Both options are on unless a test turns them off.
    CRichEditComponent* MakeEdit(bool vuz = true, bool pictures = true) {
        CRichEditComponent* e = Make(CreationBag(parent, {0, 0, 300, 200})
                                         .Set(L"MultiLine", I2(VARIANT_TRUE))
                                         .Set(L"EnableVUZ", I2(vuz ? VARIANT_TRUE : VARIANT_FALSE))
                                         .Set(L"CanPasteImage", I2(pictures ? VARIANT_TRUE : VARIANT_FALSE)));
        if (!e) return nullptr;
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        // The mask names the four effects while dwEffects stays zero, which switches them all off.
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
        // In twips, twentieths of a point: 180 is 9 points.
        cf.yHeight = 180;
        wcscpy(cf.szFaceName, L"Arial");
        SendMessageW(e->m_hWnd, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
        return e;
    }
    // The assertion ends only this helper when it fails; the calling test goes on with the failure
    // recorded.
    void UseHolder() { ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(kHolderClass)), S_OK); }

    // The end is exclusive, so (1, 2) is the one character or picture at position 1, and equal
    // values place the caret.
    void Select(LONG from, LONG to) {
        CHARRANGE sel{from, to};
        SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    }
    CHARRANGE Selection() {
        CHARRANGE sel{};
        SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        return sel;
    }
    // Reads a text range instead of the window text, so a paragraph end stays the control's single
    // CR. The buffer has room for the terminator, and the string is cut to the count the message
    // reports, since the window's text length may be larger.
    std::wstring Text() {
        const int n = GetWindowTextLengthW(hwnd);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        TEXTRANGEW range{{0, n}, &s[0]};
        const LRESULT copied = SendMessageW(hwnd, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        s.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        return s;
    }
    // Appends at the end. The format is set on the empty selection and so applies to the text
    // inserted next; effects not passed are switched off by the mask, so nothing is inherited from
    // the text before. The caret ends up behind the new text.
    void Type(const std::wstring& text, DWORD effects = 0, COLORREF colour = 0) {
        const LONG end = GetWindowTextLengthW(hwnd);
        Select(end, end);
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR;
        cf.dwEffects = effects;
        cf.crTextColor = colour;
        SendMessageW(hwnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Inserts through the component's own picture function. The file need not exist for this: one
    // test passes a path that cannot be loaded and still expects S_OK.
    void AppendPicture(const std::wstring& file) {
        const LONG end = GetWindowTextLengthW(hwnd);
        ASSERT_EQ(richedit::InsertPicture(hwnd, file, L"", end), S_OK);
    }
    void AppendEmoticon(const std::wstring& key, const std::wstring& file) {
        const LONG end = GetWindowTextLengthW(hwnd);
        ASSERT_EQ(richedit::InsertEmoticon(hwnd, key, file, end), S_OK);
    }
    // Writes the markup straight from the control, without the clipboard, so a comparison before
    // and after a paste does not depend on the copy path.
    std::string MarkupOfAll() {
        vuz::Target t;
        t.edit = hwnd;
        t.canPasteImage = true;
        return vuz::WriteRange(t, 0, GetWindowTextLengthW(hwnd), CP_UTF8, vuz::PictureMode::File);
    }
    LONG Objects() { return static_cast<LONG>(richedit::EnumeratePictures(hwnd).size()); }
    // The commands take no parameters, so the bag is null; the result is the command's own
    // HRESULT.
    HRESULT Run(long command) { return edit->Execute(command, nullptr); }
    // Ctrl+key through the key handler: its answer.
    long CtrlKey(WPARAM key) {
        // Sets the high bit of the Ctrl entry in this thread's keyboard state, which is what marks
        // a key as down, and calls the event handler directly. The old value is put back
        // afterwards, or later messages in the test would still see Ctrl held. An unhandled key
        // answers -1.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE saved = keys[VK_CONTROL];
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        long result = -1;
        BOOL handled = FALSE;
        edit->DispatchEvent(edit, WM_KEYDOWN, hwnd, key, 0, &result, &handled);
        keys[VK_CONTROL] = saved;
        SetKeyboardState(keys);
        return handled ? result : -1;
    }

    CRichEditComponent* edit = nullptr;
    HWND hwnd = nullptr;
};

// ---- copy -----------------------------------------------------------------------------

TEST_F(RichEditClipboard, CopyPutsMarkupAndPlainTextWithClipboardLineEnds) {
    // Five positions: the CR between the two lines counts as one.
    Type(L"ab\rcd");
    Select(0, 5);
    ASSERT_EQ(Run(kCopy), S_OK);
    // Copying must not move the selection.
    EXPECT_EQ(Selection().cpMin, 0);
    EXPECT_EQ(Selection().cpMax, 5);

    const auto markup = ClipboardBytes(host(), MarkupFormat());
    ASSERT_TRUE(markup);
    ASSERT_FALSE(markup->empty());
    EXPECT_EQ(markup->back(), '\0') << "zero-terminated";
    EXPECT_EQ(vuz::ToPlainText(UpToZero(*markup)), "ab\rcd") << "the markup keeps the control's single CR";
    const auto wide = ClipboardBytes(host(), CF_UNICODETEXT);
    ASSERT_TRUE(wide);
    EXPECT_EQ(WideUpToZero(*wide), L"ab\r\ncd");
    const auto ansi = ClipboardBytes(host(), CF_TEXT);
    ASSERT_TRUE(ansi);
    EXPECT_EQ(UpToZero(*ansi), "ab\r\ncd");
    const auto locale = ClipboardBytes(host(), CF_LOCALE);
    ASSERT_TRUE(locale);
    // A global block may be larger than requested, so the size is checked only from below and the
    // value is copied from the front.
    ASSERT_GE(locale->size(), sizeof(LCID));
    LCID lcid = 0;
    memcpy(&lcid, locale->data(), sizeof lcid);
    EXPECT_EQ(lcid, GetUserDefaultLCID());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    // Non-ASCII text reaches the UTF-8 markup and the UTF-16 text exactly.
    SetWindowTextW(hwnd, L"");
    Type(L"\x4E2D\x6587");
    Select(0, 2);
    ASSERT_EQ(CtrlKey('C'), S_OK);
    // The six bytes are the UTF-8 form of U+4E2D and U+6587, three for each.
    EXPECT_EQ(vuz::ToPlainText(UpToZero(*ClipboardBytes(host(), MarkupFormat()))), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(WideUpToZero(*ClipboardBytes(host(), CF_UNICODETEXT)), L"\x4E2D\x6587");
}

TEST_F(RichEditClipboard, AnEmptySelectionLeavesTheClipboardUntouched) {
    Type(L"abc");
    Select(1, 1);
    // The system raises this number whenever the clipboard's contents change, so an equal value
    // shows it was neither emptied nor rewritten.
    const DWORD before = GetClipboardSequenceNumber();
    EXPECT_EQ(Run(kCopy), S_OK);
    EXPECT_EQ(Run(kCut), S_OK);
    EXPECT_EQ(GetClipboardSequenceNumber(), before);
    EXPECT_EQ(Text(), L"abc");
}

TEST_F(RichEditClipboard, PicturesGiveMarkupOnlyAndOneSelectedPictureAlsoABitmapOnWhite) {
    // Columns 0 to 3 are transparent and 4 to 7 are red 200, which the pixel checks below use.
    HalfTransparentPng png(8, 6, RGB(200, 0, 0));
    ASSERT_TRUE(png.Saved());
    AppendPicture(png.Path());
    AppendPicture(png.Path());

    // Two pictures: markup, no text formats, no bitmap.
    Select(0, 2);
    ASSERT_EQ(Run(kCopy), S_OK);
    EXPECT_TRUE(IsClipboardFormatAvailable(MarkupFormat()));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    // One picture: its file as a bitmap, the transparent half white.
    Select(1, 2);
    ASSERT_EQ(Run(kCopy), S_OK);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // The bitmap is the clipboard's and is a GDI handle, not global memory, so ClipboardBytes
    // cannot read it. It is examined in place and must not be used after the clipboard is closed.
    ASSERT_TRUE(OpenClipboard(host()));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(bitmap);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 6);
    // Column 1 lies in the transparent half and has to come out white; column 6 lies in the opaque
    // half, where red 200 is 0xC8.
    EXPECT_EQ(PixelOf(bitmap, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(bitmap, 6, 4), 0xC80000u);
    CloseClipboard();

    // A picture whose file does not load: markup but no bitmap.
    SetWindowTextW(hwnd, L"");
    AppendPicture(L"C:\\no such folder\\x.png");
    Select(0, 1);
    ASSERT_EQ(Run(kCopy), S_OK);
    EXPECT_TRUE(IsClipboardFormatAvailable(MarkupFormat()));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(RichEditClipboard, ABuiltInEmoticonSelectedAloneGivesItsKeyAsTextAndItsBitmap) {
    HalfTransparentPng png(4, 4, RGB(0, 0, 255));
    ASSERT_TRUE(png.Saved());
    AppendEmoticon(L"/smile", png.Path());
    Select(0, 1);
    ASSERT_EQ(Run(kCopy), S_OK);
    // The plain pictures of the test before gave no text format; an emoticon selected alone does,
    // and the text is its key.
    EXPECT_EQ(WideUpToZero(*ClipboardBytes(host(), CF_UNICODETEXT)), L"/smile");
    EXPECT_EQ(UpToZero(*ClipboardBytes(host(), CF_TEXT)), "/smile");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(RichEditClipboard, WithoutVuzTheControlsOwnMessagesRun) {
    // A second edit beside the fixture's own. "CanPasteImage" is off as well, so the picture
    // fallback cannot take part in its paste.
    CRichEditComponent* plain = MakeEdit(false, false);
    ASSERT_TRUE(plain);
    HWND h = plain->m_hWnd;
    SetWindowTextW(h, L"abc");
    CHARRANGE sel{0, 2};
    SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    {
        // The spies count the messages that arrive at the window, which shows that each command
        // was passed on once.
        MessageSpy copy(h, WM_COPY);
        MessageSpy cut(h, WM_CUT);
        MessageSpy paste(h, WM_PASTE);
        EXPECT_EQ(plain->Execute(kCopy, nullptr), S_OK);
        EXPECT_FALSE(IsClipboardFormatAvailable(MarkupFormat()));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "the control copied";
        EXPECT_EQ(plain->Execute(kCut, nullptr), S_OK);
        EXPECT_EQ(plain->Execute(kPaste, nullptr), S_OK) << "the control pasted";
        EXPECT_EQ(copy.Calls().size(), 1u);
        EXPECT_EQ(cut.Calls().size(), 1u);
        EXPECT_EQ(paste.Calls().size(), 1u);
    }
    wchar_t text[8] = {};
    GetWindowTextW(h, text, 8);
    // The three commands cancel out: the cut of "ab" leaves "c" with the caret at 0, and the paste
    // puts "ab" back in front.
    EXPECT_STREQ(text, L"abc");
}

// ---- failures -----------------------------------------------------------------------------

TEST_F(RichEditClipboard, AClipboardHeldElsewhereFailsCopyAndCutDeletesNothing) {
    Type(L"keep me");
    Select(0, 4);
    // Destroyed when the test body ends, before TearDown, which needs to open the clipboard
    // itself.
    ClipboardHeldElsewhere other;
    ASSERT_TRUE(other.Opened()) << other.Error();
    const HRESULT copy = Run(kCopy);
    EXPECT_TRUE(FAILED(copy)) << std::hex << copy;
    const HRESULT cut = Run(kCut);
    EXPECT_TRUE(FAILED(cut)) << std::hex << cut;
    // A cut may delete only after its copy succeeded, otherwise the text would be lost.
    EXPECT_EQ(Text(), L"keep me");
    EXPECT_TRUE(FAILED(CtrlKey('X'))) << "the key handler answers the error too";
    EXPECT_TRUE(FAILED(CtrlKey('C')));
    EXPECT_EQ(Text(), L"keep me");
    EXPECT_EQ(Selection().cpMax, 4);
}

// A picture whose description carries a "Desc" that is no text (a nested
// bag): writing its markup fails.
TEST_F(RichEditClipboard, AFailureWhileWritingTheMarkupIsReturnedAndTheClipboardIsClosed) {
    IXParamPtr description = CreateXParamPtr();
    xparam::SetStr(description, L"File", L"C:\\pics\\p.png");
    // The TRUE has the child created. The returned reference is given back at once; the
    // description still has to hold the child when the markup is written.
    IXParam* child = nullptr;
    ASSERT_EQ(description->GetChild(_bstr_t(L"Desc"), TRUE, &child), S_OK);
    child->Release();
    Type(L"x");
    // Inserted behind the "x", so the selection 0 to 2 covers the letter and the picture.
    ASSERT_EQ(richedit::InsertImageAt(hwnd, description.get(), 1), S_OK);
    // Six characters and the zero make 7 units, 14 bytes. This text must survive the failed
    // copies, which shows that the markup is written before the clipboard is emptied.
    ASSERT_TRUE(PutOnClipboard(host(), {{CF_UNICODETEXT, BlockOf(L"before", 14)}}));

    Select(0, 2);
    const HRESULT copy = Run(kCopy);
    EXPECT_TRUE(FAILED(copy)) << std::hex << copy;
    // The key handler and the cut have to return the very error of the copy, not just some
    // failure.
    EXPECT_EQ(CtrlKey('C'), copy);
    EXPECT_EQ(Run(kCut), copy);
    EXPECT_EQ(Objects(), 1) << "a cut whose copy failed deletes nothing";
    EXPECT_EQ(Text().size(), 2u);
    ASSERT_TRUE(OpenClipboard(host())) << "the clipboard was closed";
    CloseClipboard();
    EXPECT_EQ(WideUpToZero(*ClipboardBytes(host(), CF_UNICODETEXT)), L"before") << "and left as it was";
}

// ---- paste ---------------------------------------------------------------------------------

TEST_F(RichEditClipboard, PastedMarkupReproducesTextFormatsAndEmoticons) {
    UseHolder();
    // The pasted markup must give back a system emoticon with its key, so the holder is told about
    // the shortcut before the paste.
    DaZuveTest_HolderSetShortcut(L"/wink", L"wink", L"C:\\e\\wink.gif");
    Type(L"plain ");
    Type(L"bold", CFE_BOLD);
    Type(L" red\r", 0, RGB(200, 0, 0));
    AppendEmoticon(L"/wink", L"C:\\e\\wink.gif");
    Type(L"!", CFE_ITALIC | CFE_UNDERLINE);
    // Taken before the cut and compared after the paste. The text alone would not show lost bold,
    // colour or italics.
    const std::string written = MarkupOfAll();
    const std::wstring text = Text();
    Select(0, static_cast<LONG>(text.size()));
    ASSERT_EQ(Run(kCut), S_OK);
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(Run(kPaste), S_OK);
    EXPECT_EQ(Text(), text);
    const CHARRANGE caret = Selection();
    EXPECT_EQ(caret.cpMin, static_cast<LONG>(text.size())) << "the caret ends after what was pasted";
    EXPECT_EQ(MarkupOfAll(), written);
    const std::vector<richedit::EmbeddedPicture> objects = richedit::EnumeratePictures(hwnd);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects[0].isSys);
    EXPECT_EQ(objects[0].key, L"/wink");

    // Ctrl+V once more: the same again at the caret.
    Select(caret.cpMin, caret.cpMax);
    EXPECT_EQ(CtrlKey('V'), S_OK);
    EXPECT_EQ(Text(), text + text);
}

TEST_F(RichEditClipboard, FilesAndBitmapsArePastedAsPictures) {
    UseHolder();
    const std::wstring file = L"C:\\pics\\dropped.png";
    // The bitmap and the file list are put on the clipboard together, because the answer depends
    // on the combination and not on either one.
    struct Case {
        const char* name;
        bool bitmap;
        std::vector<std::wstring> files;
        HRESULT answer;
        const wchar_t* inserted;  // the picture's file, null: nothing
    };
    // A file list alone is not pasted, nor is a bitmap that comes with two files. One file beside
    // a bitmap is inserted under its own path; a bitmap without files is stored through the holder
    // and inserted under the path that comes back.
    const Case cases[] = {
        {"only a file", false, {file}, S_FALSE, nullptr},
        {"two files and a bitmap", true, {file, L"C:\\b.png"}, S_FALSE, nullptr},
        {"a file and a bitmap", true, {file}, S_OK, L"C:\\pics\\dropped.png"},
        {"a bitmap", true, {}, S_OK, L"pictures\\bitmap1.bmp"},
    };
    for (const Case& c : cases) {
        // Each round starts with a reset library and an empty control, so the bitmap case can
        // expect the first stored name, "bitmap1.bmp".
        DaZuveTest_Reset();
        SetWindowTextW(hwnd, L"");
        std::vector<Entry> entries;
        if (c.bitmap) entries.push_back({CF_BITMAP, SolidBitmap(4, 4, RGB(1, 2, 3))});
        if (!c.files.empty()) entries.push_back({CF_HDROP, DropList(c.files)});
        ASSERT_TRUE(PutOnClipboard(host(), entries)) << c.name;
        EXPECT_EQ(Run(kPaste), c.answer) << c.name;
        const std::vector<richedit::EmbeddedPicture> objects = richedit::EnumeratePictures(hwnd);
        if (!c.inserted) {
            EXPECT_EQ(objects.size(), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(objects.size(), 1u) << c.name;
        EXPECT_EQ(objects[0].file, c.inserted) << c.name;
        EXPECT_FALSE(objects[0].isSys) << c.name;
    }
}

TEST_F(RichEditClipboard, ABitmapIsPastedOnlyWithCanPasteImageAndAWorkingHolder) {
    // This bitmap stays on the clipboard for the whole test; the pastes below all start from it.
    ASSERT_TRUE(PutOnClipboard(host(), {{CF_BITMAP, SolidBitmap(4, 4, RGB(1, 2, 3))}}));
    EXPECT_EQ(Run(kPaste), S_FALSE) << "no holder: the bitmap is not stored";
    EXPECT_EQ(Objects(), 0);
    UseHolder();

    struct Case {
        const char* name;
        // Added to kDzvOpHolder to select the holder call that is made to fail.
        int failingSlot;
        HRESULT failure;
    };
    const Case cases[] = {
        {"SaveBitmap fails", 9, E_FAIL},
        {"ResolveImageFile fails", 7, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        DaZuveTest_Reset();
        DaZuveTest_FailOp(kDzvOpHolder + c.failingSlot, c.failure);
        // The holder's error does not become the result of the command: the paste answers S_FALSE,
        // as for a clipboard with nothing usable, and leaves no partial insertion.
        EXPECT_EQ(Run(kPaste), S_FALSE) << c.name;
        EXPECT_EQ(Text(), L"") << c.name;
    }
    // Clears the planned failure and the call counts; the check for zero calls below needs the
    // counts to start afresh.
    DaZuveTest_Reset();

    // Off: nothing, even with a holder.
    edit->SetCanPasteImage(_variant_t(false));
    EXPECT_EQ(Run(kPaste), S_FALSE);
    EXPECT_EQ(Objects(), 0);
    // No call at all means the option is tested before the bitmap is offered to the holder for
    // storing.
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpHolder + 9), 0);

    // With "EnableVUZ" off the fallback still runs after the control's paste.
    edit->SetCanPasteImage(_variant_t(true));
    edit->SetEnableVUZ(_variant_t(false));
    MessageSpy paste(hwnd, WM_PASTE);
    EXPECT_EQ(Run(kPaste), S_OK);
    // Both steps ran: the control got its own WM_PASTE once, and the fallback then added exactly
    // one picture.
    EXPECT_EQ(paste.Calls().size(), 1u);
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(richedit::EnumeratePictures(hwnd)[0].file, L"pictures\\bitmap1.bmp");
}

// ---- blocks from elsewhere --------------------------------------------------------------------

TEST_F(RichEditClipboard, MarkupBlocksAreReadOnlyInsideTheirSize) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;  // the text inserted
    };
    std::string big = "\\Tbig";
    while (big.size() < 3u * 1024u * 1024u) big += "\\X";  // unknown commands, skipped
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(26);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    // The second case passes its length, 9, because a string built from the literal alone would
    // stop at the inner zero. Its "zz" lies inside the block but behind the zero and must not be
    // inserted.
    const Case cases[] = {
        {"no terminator", "\\Tabc", L"abc"},
        {"text after a zero inside the block", std::string("\\Tab\0\\Tzz", 9), L"ab"},
        {"a few megabytes", big, L"big"},
        {"random bytes", noise, L"?"},
    };
    for (const Case& c : cases) {
        SetWindowTextW(hwnd, L"");
        ASSERT_TRUE(PutOnClipboard(host(), {{MarkupFormat(), BlockOf(c.bytes.data(), c.bytes.size())}})) << c.name;
        EXPECT_EQ(Run(kPaste), S_OK) << c.name;
        // The text that random bytes produce is not predicted; that round asks only for a paste
        // that succeeds.
        if (c.expected != L"?") {
            EXPECT_EQ(Text(), c.expected) << c.name;
        }
    }

    // The reader itself: a block of bytes without a zero gives exactly its
    // size, never what lies after it.
    std::string unterminated(100, 'x');
    HGLOBAL block = BlockOf(unterminated.data(), unterminated.size());
    const std::string read = richedit::ReadGlobalText(block);
    // Compared with GlobalSize and not with 100, because the block's size is the only length the
    // reader can learn from the handle.
    EXPECT_EQ(read.size(), GlobalSize(block));
    EXPECT_EQ(read.find_first_not_of('x'), std::string::npos);
    // The reader only reads: the block is still the test's to free.
    GlobalFree(block);
    EXPECT_EQ(richedit::ReadGlobalText(nullptr), "");
}

TEST_F(RichEditClipboard, DropListsOutsideTheirBlockAreRefused) {
    // The accepted case comes first, so a check that refuses everything would fail too. The check
    // does not take the block over.
    HGLOBAL good = DropList({L"C:\\a.png"});
    EXPECT_TRUE(richedit::IsDropListInside(good));
    GlobalFree(good);
    struct Case {
        const char* name;
        DWORD pFiles;
        std::string names;  // wide bytes after the header
    };
    // Four wide characters, "C:\a", without any zero. The length 8 is given because the bytes
    // contain zeros themselves.
    const std::string unterminated("C\0:\0\\\0a\0", 8);
    // The header is 20 bytes and the first two blocks are 28 in all, so offset 4096 lies behind
    // the block and offset 4 within the header. In the last case the offset equals the block's
    // size, so not even the empty name that ends a list is there.
    const Case cases[] = {
        {"offset past the block", 4096, std::string(8, '\0')},
        {"offset inside the header", 4, std::string(8, '\0')},
        {"no terminating empty name", sizeof(DROPFILES), unterminated},
        {"nothing after the header", sizeof(DROPFILES), std::string()},
    };
    for (const Case& c : cases) {
        DROPFILES header{};
        header.pFiles = c.pFiles;
        header.fWide = TRUE;
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        bytes += c.names;
        HGLOBAL block = BlockOf(bytes.data(), bytes.size());
        EXPECT_FALSE(richedit::IsDropListInside(block)) << c.name;
        GlobalFree(block);
    }
}

TEST(RichEditClipboardHtml, TheFragmentLiesBetweenItsOffsets) {
    struct Case {
        const char* name;
        std::string description;
        std::wstring fragment;
    };
    // Two leading lines that start with "<!" are skipped, and the fragment begins at the
    // paragraph.
    const std::string doc = "<!DOCTYPE html>\r\n<!-- note -->\r\n<p>x</p>";
    // Offsets that are missing, malformed, negative, reversed or beyond the text give an empty
    // fragment; they are not clamped to the text. A description that begins with "StartHTML" at
    // position 0 gives an empty fragment as well, although its numbers 0 and 5 are in order.
    const Case cases[] = {
        {"well formed", HtmlDescription("<b>bold</b>"), L"<b>bold</b>"},
        {"declaration and comment lines", HtmlDescription(doc), L"<p>x</p>"},
        {"UTF-8", HtmlDescription("\xE4\xB8\xAD"), L"\x4E2D"},
        {"only a declaration", HtmlDescription("<!DOCTYPE html"), L""},
        {"negative start", "Version:0.9\r\nStartHTML:-5\r\nEndHTML:30\r\n<b>x</b>", L""},
        {"negative end", "Version:0.9\r\nStartHTML:5\r\nEndHTML:-1\r\n<b>x</b>", L""},
        {"start after end", "Version:0.9\r\nStartHTML:40\r\nEndHTML:38\r\n<b>x</b>", L""},
        {"end past the text", "Version:0.9\r\nStartHTML:38\r\nEndHTML:9999\r\n<b>x</b>", L""},
        {"start past the text", "Version:0.9\r\nStartHTML:9998\r\nEndHTML:9999\r\n<b>x</b>", L""},
        {"no StartHTML", "Version:0.9\r\nEndHTML:30\r\n<b>x</b>", L""},
        {"no EndHTML", "Version:0.9\r\nStartHTML:5\r\n<b>x</b>", L""},
        {"not a number", "Version:0.9\r\nStartHTML:5x\r\nEndHTML:30\r\n<b>x</b>", L""},
        {"too large", "Version:0.9\r\nStartHTML:99999999999999\r\nEndHTML:30\r\n<b>x</b>", L""},
        {"no line end", "Version:0.9\r\nStartHTML:5", L""},
        {"StartHTML opens the text", "StartHTML:0\r\nEndHTML:5\r\n<b>x</b>", L""},
        {"empty", "", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(richedit::ParseClipboardHtml(c.description), c.fragment) << c.name;
}

// ---- drop ---------------------------------------------------------------------------------------

TEST_F(RichEditClipboard, DroppedHtmlIsConvertedByTheHolderAndInsertedAsMarkup) {
    UseHolder();
    IRichEditOleCallback* callback = edit->OleCallback();
    ASSERT_TRUE(callback);
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    // Teaches the holder one conversion. The fragment must match this text exactly, so the drop
    // also shows that the header was cut off correctly.
    DaZuveTest_HolderSetHtml(L"<b>hi</b>", L"\\B\\Thi");
    Type(L"ab", CFE_ITALIC);
    // The caret stands between the two letters, where the dropped text has to appear.
    Select(1, 1);

    // Plain text is offered first and HTML second, so taking simply the first format would show in
    // the list of requests.
    TestDataObject data({{CF_UNICODETEXT, std::string("x\0", 2)}, {html, HtmlDescription("<b>hi</b>")}});
    CLIPFORMAT format = 0;
    EXPECT_EQ(callback->QueryAcceptData(&data, &format, RECO_DROP, FALSE, nullptr), S_OK)
        << "the first query of a drop is not looked at";
    EXPECT_TRUE(data.asked.empty());
    EXPECT_EQ(callback->QueryAcceptData(&data, &format, RECO_PASTE, TRUE, nullptr), S_OK);
    EXPECT_TRUE(data.asked.empty());
    // S_FALSE tells the control not to insert the data itself; the component has already inserted
    // the converted markup, and an S_OK would let the control add its own version.
    EXPECT_EQ(callback->QueryAcceptData(&data, &format, RECO_DROP, TRUE, nullptr), S_FALSE);
    ASSERT_EQ(data.asked.size(), 1u) << "asked once, for \"HTML Format\" only";
    EXPECT_EQ(data.asked[0], html);
    EXPECT_EQ(Text(), L"ahib");
    // Typing goes on in the selection's format from before the drop.
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"z"));
    EXPECT_EQ(Text(), L"ahizb");
    // Selects the character it looks at and so moves the caret, which is why it is used only after
    // the "z" has been typed.
    auto effectsAt = [&](LONG cp) {
        Select(cp, cp + 1);
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        SendMessageW(hwnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        return cf.dwEffects & (CFE_BOLD | CFE_ITALIC);
    };
    // In "ahizb" position 1 is the dropped "h", bold from the markup on top of the italic already
    // there. Position 3 is the typed "z", italic only.
    EXPECT_EQ(effectsAt(1), static_cast<DWORD>(CFE_BOLD | CFE_ITALIC)) << "the markup's format";
    EXPECT_EQ(effectsAt(3), static_cast<DWORD>(CFE_ITALIC));

    // Plain text is left to the control, and never copied.
    TestDataObject text({{CF_UNICODETEXT, std::string("x\0", 2)}});
    // S_OK leaves the insertion to the control. The empty request list shows the decision was made
    // from the enumerated formats alone.
    EXPECT_EQ(callback->QueryAcceptData(&text, &format, RECO_DROP, TRUE, nullptr), S_OK);
    EXPECT_TRUE(text.asked.empty());

    // A fragment the holder does not know: nothing is inserted.
    const std::wstring before = Text();
    TestDataObject unknown({{html, HtmlDescription("<i>?</i>")}});
    // Still S_FALSE: the drop counts as dealt with, so the control does not fall back to inserting
    // the HTML as text.
    EXPECT_EQ(callback->QueryAcceptData(&unknown, &format, RECO_DROP, TRUE, nullptr), S_FALSE);
    EXPECT_EQ(Text(), before);
}

TEST_F(RichEditClipboard, WithoutAHolderADropInsertsNothing) {
    IRichEditOleCallback* callback = edit->OleCallback();
    ASSERT_TRUE(callback);
    // The conversion is known to the library, but no holder is set on the edit, so the zero count
    // below comes from the missing holder and not from an unknown fragment.
    DaZuveTest_HolderSetHtml(L"<b>hi</b>", L"\\Thi");
    TestDataObject data({{RegisterClipboardFormatW(L"HTML Format"), HtmlDescription("<b>hi</b>")}});
    CLIPFORMAT format = 0;
    EXPECT_EQ(callback->QueryAcceptData(&data, &format, RECO_DROP, TRUE, nullptr), S_FALSE);
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpHolder + 10), 0);
}

TEST_F(RichEditClipboard, TheOleCallbackLivesAsLongAsTheWindow) {
    IRichEditOleCallback* callback = edit->OleCallback();
    ASSERT_TRUE(callback);
    // Every answer but the insertion query and the drop check is "not implemented".
    EXPECT_EQ(callback->QueryInsertObject(nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(callback->GetNewStorage(nullptr), E_NOTIMPL);
    EXPECT_EQ(callback->GetContextMenu(0, nullptr, nullptr, nullptr), E_NOTIMPL);
    // An extra reference keeps the object alive past the window, so that its count can be read
    // afterwards. The pointer from OleCallback is not released here.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(callback->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    DestroyWindow(hwnd);
    // The component itself outlives its window and answers null from then on.
    EXPECT_EQ(edit->OleCallback(), nullptr);
    EXPECT_EQ(unknown->Release(), 0u) << "the rich edit and its control let go of it";
}

// ---- GDI objects --------------------------------------------------------------------------------

TEST_F(RichEditClipboard, CopyAndPasteCyclesWithPicturesLeakNoGdiObjects) {
    HalfTransparentPng png(6, 6, RGB(0, 128, 0));
    ASSERT_TRUE(png.Saved());
    UseHolder();
    Type(L"a");
    AppendPicture(png.Path());
    // Leaves the control as it was found, with "a" and one picture, so each round does the same
    // work. The caret is moved to the end before the paste so that the selected picture is not
    // replaced.
    auto cycle = [&] {
        Select(1, 2);
        ASSERT_EQ(Run(kCopy), S_OK);
        Select(GetWindowTextLengthW(hwnd), GetWindowTextLengthW(hwnd));
        ASSERT_EQ(Run(kPaste), S_OK);
        SetWindowTextW(hwnd, L"");
        Type(L"a");
        AppendPicture(png.Path());
    };
    // One round before counting lets objects that are created once and kept come into being. The
    // clipboard is then emptied so that its bitmap is not part of the starting count.
    cycle();
    EmptyTheClipboard(host());
    testsupport::GdiObjectCounter gdi;
    // One object lost in each round would show as a difference of 100.
    for (int i = 0; i < 100; ++i) cycle();
    EmptyTheClipboard(host());  // a CF_BITMAP handed to the clipboard belongs to it
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
