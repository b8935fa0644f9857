// The side bar tests' kit: a theme of flat-colour images at the side bar's
// fixed paths (applied for the test and removed after it), and a fixture
// that makes the side bar under the recording parent and adds elements.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/component_test.h"
#include "tabs/side_bar_window.h"
#include "vuruzo/skin.h"

namespace sbtest {

using testsupport::Bag;

// The colours of the test theme's images.
constexpr COLORREF kHeaderDef = RGB(200, 0, 0);
constexpr COLORREF kHeaderFocus = RGB(0, 200, 0);
constexpr COLORREF kHeaderSel = RGB(0, 0, 200);
constexpr COLORREF kSubDef = RGB(200, 200, 0);
constexpr COLORREF kSubFocus = RGB(0, 200, 200);
constexpr COLORREF kSubSel = RGB(200, 0, 200);
constexpr COLORREF kIcon0 = RGB(10, 20, 30);
constexpr COLORREF kIcon2 = RGB(40, 50, 60);

// A theme folder in the temporary folder with the images the side bar
// draws; `skip` names files left out.
class SideBarTheme {
public:
    // An entry in `skip` must equal the relative path in the table exactly, backslashes and case
    // included; a near miss leaves the image in place. skin.ini is outside the table, so it cannot
    // be skipped.
    explicit SideBarTheme(const std::vector<std::wstring>& skip = {}) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        // GetTempPathW ends its answer with a backslash, so the name is appended directly. The
        // process id keeps test processes running side by side out of each other's folder.
        root_ = std::wstring(dir) + L"sidebar_theme_" + std::to_wstring(GetCurrentProcessId());
        // A width of 0 selects the text branch of Write; the colour is then unused.
        Write(L"skin.ini", 0, 0, 0);
        const struct {
            const wchar_t* path;
            COLORREF colour;
            int w, h;
        } files[] = {
            {L"SideBarConfig\\SystemSettings\\Def.png", kHeaderDef, 8, 8},
            {L"SideBarConfig\\SystemSettings\\Focus.png", kHeaderFocus, 8, 8},
            {L"SideBarConfig\\SystemSettings\\Sel.png", kHeaderSel, 8, 8},
            {L"SideBarConfig\\SystemSettings\\SubGroup\\Def.png", kSubDef, 8, 8},
            {L"SideBarConfig\\SystemSettings\\SubGroup\\Focus.png", kSubFocus, 8, 8},
            {L"SideBarConfig\\SystemSettings\\SubGroup\\Sel.png", kSubSel, 8, 8},
            {L"SideBarConfig\\SystemSettings\\Group0\\icon.png", kIcon0, 16, 16},
            {L"SideBarConfig\\SystemSettings\\Group2\\icon.png", kIcon2, 16, 16},
        };
        for (const auto& f : files) {
            bool skipped = false;
            for (const std::wstring& s : skip) skipped = skipped || s == f.path;
            if (!skipped) Write(f.path, f.colour, f.w, f.h);
        }
        // Applying comes last, once the files are on disk. A constructor cannot return the result,
        // so it is kept for Applied().
        applied_ = UIApplySkin(root_.c_str()) == S_OK;
    }
    ~SideBarTheme() {
        // The theme is taken off before its files go, so no deleted folder is left applied.
        UIApplySkin(nullptr);
        // Backwards, because Write records a folder before the files in it and RemoveDirectoryW
        // removes only empty folders.
        for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
            // The list mixes files and folders: DeleteFileW fails on a folder, which then goes to
            // RemoveDirectoryW.
            if (!DeleteFileW(it->c_str())) RemoveDirectoryW(it->c_str());
        }
        RemoveDirectoryW(root_.c_str());
    }
    // A copy's destructor would remove the same folder a second time, so copying is off.
    SideBarTheme(const SideBarTheme&) = delete;
    SideBarTheme& operator=(const SideBarTheme&) = delete;

    bool Applied() const { return applied_; }

private:
    void Write(const std::wstring& relative, COLORREF colour, int w, int h) {
        std::wstring path = root_;
        CreateDirectoryW(path.c_str(), nullptr);
        size_t from = 0;
        // Makes the parent folders one level at a time, since CreateDirectoryW makes only the last
        // one. For "A\B\x.png" that is root\A, then root\A\B.
        for (size_t sep = relative.find(L'\\'); sep != std::wstring::npos; sep = relative.find(L'\\', from)) {
            path = root_ + L"\\" + relative.substr(0, sep);
            // The call fails for a folder that exists, so a folder shared by several images is
            // recorded once, ahead of its files.
            if (CreateDirectoryW(path.c_str(), nullptr)) written_.push_back(path);
            from = sep + 1;
        }
        path = root_ + L"\\" + relative;
        if (w == 0) {
            const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD n = 0;
            // Eight bytes: six for "[Skin]" and two for the line end, without the terminating
            // zero.
            WriteFile(file, "[Skin]\r\n", 8, &n, nullptr);
            CloseHandle(file);
        } else {
            testsupport::Capture image;
            image.width = w;
            image.height = h;
            // Pixels hold red in the high byte, while a COLORREF holds it in the low one: RGB(200,
            // 0, 0) is 0x0000C8 and becomes 0xC80000.
            image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h),
                                (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) |
                                    uint32_t(GetBValue(colour)));
            image.SavePng(path);
        }
        written_.push_back(path);
    }

    std::wstring root_;
    std::vector<std::wstring> written_;
    bool applied_ = false;
};

class SideBarTest : public testsupport::ComponentTest<CSideBarWindow> {
protected:
    CSideBarWindow* MakeBar(const RECT& rc = RECT{0, 0, 160, 400},
                            const std::vector<std::pair<const wchar_t*, _variant_t>>& entries = {}) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        bag.Set(L"ID", _variant_t(L"ID_SIDEBAR"));
        // The extra entries go in before Make, so the side bar finds them at creation.
        for (const auto& e : entries) bag.Set(e.first, e.second);
        return Make(bag);
    }
    // Command 258 for group g, token k.
    static HRESULT Add(CSideBarWindow* bar, int g, int k) {
        Bag bag;
        bag.Set(L"parentIndex", testsupport::Int(g)).Set(L"selfIndex", testsupport::Int(k));
        return bar->Execute(258, bag);
    }
    // A group's header and its first `subs` sub-items.
    static void AddGroup(CSideBarWindow* bar, int g, int subs) {
        // The loop includes `subs` because token 0 is the header: AddGroup(bar, 1, 2) sends tokens
        // 0, 1 and 2.
        for (int k = 0; k <= subs; ++k) Add(bar, g, k);
    }
    // Null when the bar has no list for group g. The raw pointer does not keep the element alive,
    // so use it before changing the list.
    static ISBElem* Element(CSideBarWindow* bar, int g, int i) {
        SBElemList* list = bar->Group(g);
        return list ? list->GetAt(i).get() : nullptr;
    }
    static void Mouse(CSideBarWindow* bar, UINT msg, int x, int y) {
        // Only a button-down carries MK_LBUTTON, so a move sent here is a hover and not a drag.
        // SendMessageW returns after the bar has handled it, so the outcome can be checked at
        // once.
        SendMessageW(bar->m_hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }
    // The side bar drawn through WM_PRINTCLIENT.
    static testsupport::Capture Shot(CSideBarWindow* bar) { return testsupport::CapturePrintClient(bar->m_hWnd); }
};

}  // namespace sbtest
