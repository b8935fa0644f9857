// The rich edit's view: text in its own markup pasted from the clipboard
// with an animated emoticon, a pasted bitmap as a picture and a dropped HTML
// fragment converted to markup.
#include "views.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gallery {
namespace {

constexpr wchar_t kHolderClass[] = L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}";

// The core library's test hooks that fill its rich-edit holder's tables
// (the gallery loads the library, it does not link it).
struct HolderHooks {
    HolderHooks() {
        HMODULE core = GetModuleHandleW(L"DaZuve.dll");
        if (!core) return;
        Find(core, "DaZuveTest_Reset", reset);
        Find(core, "DaZuveTest_HolderSetShortcut", setShortcut);
        Find(core, "DaZuveTest_HolderSetHtml", setHtml);
    }
    template <class F>
    static void Find(HMODULE module, const char* name, F& out) {
        out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    void(__cdecl* reset)() = nullptr;
    void(__cdecl* setShortcut)(LPCWSTR, LPCWSTR, LPCWSTR) = nullptr;
    void(__cdecl* setHtml)(LPCWSTR, LPCWSTR) = nullptr;
};

void PutOnClipboard(HWND owner, UINT format, HANDLE data) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    if (data && !SetClipboardData(format, data)) {
        if (format == CF_BITMAP)
            DeleteObject(data);
        else
            GlobalFree(data);
    }
    CloseClipboard();
}

HGLOBAL TextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return nullptr;
    char* p = static_cast<char*>(GlobalLock(block));
    memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string Utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 1u, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// A 20 x 20 picture: a blue square with a yellow disc.
HBITMAP DrawPicture() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rc{0, 0, 20, 20};
    HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
    FillRect(dc, &rc, blue);
    DeleteObject(blue);
    HBRUSH yellow = CreateSolidBrush(RGB(250, 210, 0));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 4, 4, 17, 17);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The picture as a 24-bit BMP file.
bool SaveBmp(HBITMAP bitmap, const std::wstring& path) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 20;
    bi.bmiHeader.biHeight = 20;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    const DWORD stride = (20 * 3 + 3) & ~3u;
    std::vector<BYTE> bits(stride * 20);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, 20, bits.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != 20) return false;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof bi.bmiHeader;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(bits.size());
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
              WriteFile(out, &bi.bmiHeader, sizeof bi.bmiHeader, &written, nullptr) &&
              WriteFile(out, bits.data(), static_cast<DWORD>(bits.size()), &written, nullptr);
    CloseHandle(out);
    return ok;
}

// A CF_HTML description around a fragment.
std::string HtmlDescription(const std::string& body) {
    const char* pattern = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\n";
    char header[128];
    const int length = std::snprintf(header, sizeof header, pattern, 0, 0);
    std::snprintf(header, sizeof header, pattern, length, length + static_cast<int>(body.size()));
    return std::string(header) + body;
}

// What a user does: pastes a formatted message with an emoticon (its
// "VUZ_TEXT" as a copy leaves it), pastes a bitmap, which the core library
// stores and the rich edit inserts as a picture, and drops HTML, which the
// holder converts to markup.
void FillRichEdit(IUIComponent* edit, const std::wstring& themeFolder) {
    HWND hwnd = nullptr;
    edit->GetHWND(&hwnd);
    const HolderHooks hooks;
    if (!hwnd || !hooks.reset || !hooks.setShortcut || !hooks.setHtml) return;
    hooks.reset();  // the first stored bitmap is "bitmap1"
    hooks.setShortcut(L"/wait", L"waiting", (themeFolder + L"\\common\\loading.gif").c_str());
    hooks.setHtml(L"<i>Dropped</i> HTML", L"\\C0x2a7d2a\\I\\TDropped\\I\\T HTML, as markup");

    // Colours are COLORREFs (0x00BBGGRR).
    PutOnClipboard(hwnd, RegisterClipboardFormatW(L"VUZ_TEXT"),
                   TextBlock("\\FTahoma\\S10\\B\\TPasted: bold\\B\\C0xb05010\\T, coloured\\C0\\T, "
                             "an emoticon \\T/wait\\T\r"));
    edit->Execute(468, nullptr);

    // The holder names a stored bitmap "pictures\bitmap1.bmp", which resolves
    // in the theme; the stand-in stores no file, so the view writes it there
    // (the theme beside the gallery is the build's own copy).
    CreateDirectoryW((themeFolder + L"\\pictures").c_str(), nullptr);
    HBITMAP picture = DrawPicture();
    const bool saved = SaveBmp(picture, themeFolder + L"\\pictures\\bitmap1.bmp");
    DeleteObject(picture);
    if (saved) {
        const BagPtr label = NewBag();
        if (label) {
            Put(label, L"CodePage", _variant_t(static_cast<unsigned long>(CP_UTF8)));
            Put(label, L"Text", L"\\TA pasted bitmap: ");
            edit->Execute(462, label);
        }
        PutOnClipboard(hwnd, CF_BITMAP, DrawPicture());
        edit->Execute(468, nullptr);
    }

    const BagPtr line = NewBag();
    if (line) {
        Put(line, L"CodePage", _variant_t(static_cast<unsigned long>(CP_UTF8)));
        Put(line, L"Text", L"\\T\r");
        edit->Execute(462, line);
    }
    // A drop: the rich edit's OLE callback sends the "HTML Format" text as
    // message 0x70C.
    const std::string html = HtmlDescription(Utf8(L"<i>Dropped</i> HTML"));
    SendMessageW(hwnd, 0x70C, 0, reinterpret_cast<LPARAM>(html.c_str()));
    PutOnClipboard(hwnd, 0, nullptr);
}

}  // namespace

// A combo box of four cities, in five bands: normal with a caption, hot,
// disabled, its default text for an empty caption, and the second city
// chosen; beside them the drop-down the arrow opens.
std::vector<uint32_t> RenderComboBox(IUIComponent* box, HWND hwnd, int w, int h) {
    constexpr int kBoxWidth = 112;
    constexpr int kBoxHeight = 26;
    constexpr int kGap = 4;
    MoveWindow(hwnd, 0, 0, kBoxWidth, kBoxHeight, FALSE);
    SetProperty(box, L"DefaultText", _variant_t(L"Choose a city"));
    for (const wchar_t* city : {L"Beijing", L"Shanghai", L"Guangzhou", L"Shenzhen"}) {
        const BagPtr bag = NewBag();
        if (!bag) return {};
        Put(bag, L"SzString", city);
        box->Execute(834, bag);
    }
    SetProperty(box, L"Caption", _variant_t(L"Beijing"));
    std::vector<std::vector<uint32_t>> bands;
    const auto capture = [&] { bands.push_back(CaptureClient(hwnd, kBoxWidth, kBoxHeight)); };
    capture();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    capture();
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EnableWindow(hwnd, FALSE);
    capture();
    EnableWindow(hwnd, TRUE);
    SetProperty(box, L"Caption", _variant_t(L""));
    capture();
    const BagPtr select = NewBag();
    if (!select) return {};
    Put(select, L"Select", 1L);
    box->Execute(833, select);
    capture();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kBoxWidth - 8, 10));
    HWND menuWindow = nullptr;
    if (IUIComponent* menu = ChildAt(box, 0)) menu->GetHWND(&menuWindow);
    const Picture dropDown = CaptureWindowWithChildren(menuWindow);

    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFFFFu);
    for (size_t b = 0; b < bands.size(); ++b) {
        if (bands[b].size() != size_t(kBoxWidth) * kBoxHeight) return {};
        const int top = static_cast<int>(b) * (kBoxHeight + kGap);
        for (int y = 0; y < kBoxHeight && top + y < h; ++y)
            std::copy(bands[b].begin() + y * kBoxWidth, bands[b].begin() + (y + 1) * kBoxWidth,
                      pixels.begin() + size_t(top + y) * size_t(w));
    }
    const int left = kBoxWidth + 8;
    const int shown = std::min(dropDown.width, w - left);
    for (int y = 0; y < dropDown.height && y < h && shown > 0; ++y) {
        const auto row = dropDown.pixels.begin() + y * dropDown.width;
        std::copy(row, row + shown, pixels.begin() + size_t(y) * size_t(w) + size_t(left));
    }
    return pixels;
}

// A search input in five bands: idle with its default text, idle with a
// text, the text masked with a password character, opened for editing (the
// inner edit over it) and disabled.
std::vector<uint32_t> RenderSearchInput(IUIComponent* box, HWND hwnd, int w, int h) {
    constexpr int kBoxWidth = 160;
    constexpr int kBoxHeight = 24;
    constexpr int kGap = 6;
    MoveWindow(hwnd, 0, 0, kBoxWidth, kBoxHeight, FALSE);
    SetProperty(box, L"DefaultText", _variant_t(L"Search contacts"));
    std::vector<std::vector<uint32_t>> bands;
    const auto capture = [&] { bands.push_back(CaptureClient(hwnd, kBoxWidth, kBoxHeight)); };
    capture();
    SetProperty(box, L"Caption", _variant_t(L"Anna Berg"));
    capture();
    SetProperty(box, L"PasswordChar", _variant_t(42L));
    capture();
    SetProperty(box, L"PasswordChar", _variant_t(0L));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    capture();
    SetFocus(nullptr);
    EnableWindow(hwnd, FALSE);
    capture();
    EnableWindow(hwnd, TRUE);

    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFFFFu);
    for (size_t b = 0; b < bands.size(); ++b) {
        if (bands[b].size() != size_t(kBoxWidth) * kBoxHeight) return {};
        const int top = static_cast<int>(b) * (kBoxHeight + kGap);
        for (int y = 0; y < kBoxHeight && top + y < h; ++y)
            std::copy(bands[b].begin() + y * kBoxWidth, bands[b].begin() + (y + 1) * kBoxWidth,
                      pixels.begin() + size_t(top + y) * size_t(w));
    }
    return pixels;
}

std::vector<ClassView> RichEditViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"ComboBoxEx");
    views.back().capture = RenderComboBox;
    views.emplace_back(L"RichEditComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"MultiLine", _variant_t(true));
        Put(bag, L"EnableVUZ", _variant_t(true));
        Put(bag, L"CanPasteImage", _variant_t(true));
        Put(bag, L"RichEditHolder", kHolderClass);
    };
    views.back().fill = FillRichEdit;
    views.back().paintsOnlyOnScreen = true;
    views.emplace_back(L"SearchInput");
    views.back().capture = RenderSearchInput;
    // Ctrl+Shift+K, set as a host sets it.
    views.emplace_back(L"HotKeyComponent");
    views.back().fill = [](IUIComponent* edit, const std::wstring&) {
        HWND hwnd = nullptr;
        if (SUCCEEDED(edit->GetHWND(&hwnd)) && hwnd) MoveWindow(hwnd, 0, 0, 160, 24, FALSE);
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"wVirtualKeyCode", _variant_t(static_cast<short>('K')));
        Put(bag, L"wModifiers", _variant_t(static_cast<short>(HOTKEYF_CONTROL | HOTKEYF_SHIFT)));
        edit->Execute(172, bag);
    };
    return views;
}

}  // namespace gallery
