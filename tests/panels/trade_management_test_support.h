// What the tests of the trade-management items share: a fixture with the
// default theme, a child window standing for the control (scroll bars,
// control ID 77) under the host window, a plain window component whose font
// and colorize setting the resources are loaded from, the 2057 record as the
// parent reads it, a DIB to draw into, and items allocated so that any use
// after their deletion faults.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "panels/trade_management_objects.h"
#include "panels/trade_management_resources.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "vuruzo/skin.h"

namespace tmtest {

constexpr int kCtrlId = 77;

// An item whose memory is decommitted on deletion: a later touch of it
// (a member or its virtual table) faults instead of reading freed memory.
template <class T>
class Guarded : public T {
public:
    using T::T;
    static void* operator new(size_t size) {
        void* p = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!p) throw std::bad_alloc();
        return p;
    }
    // The address range stays reserved, so nothing else is placed there.
    static void operator delete(void* p) {
        if (p) ::VirtualFree(p, 0, MEM_DECOMMIT);
    }
};

// A 2057 notification as the parent saw it during the send.
struct Click {
    WPARAM id;
    int code;
    std::wstring first;
    std::wstring second;
};

// Records every 2057 the window receives, reading the record during the send
// the way a parent does (two wide-string pointers after the code).
class ClickRecorder {
public:
    explicit ClickRecorder(HWND parent, std::function<void()> during = nullptr)
        : during_(std::move(during)),
          spy_(parent, kTMItemClicked, 0, [this](WPARAM w, LPARAM l) {
              const auto* raw = reinterpret_cast<const BYTE*>(l);
              LONG code = 0;
              const wchar_t* first = nullptr;
              const wchar_t* second = nullptr;
              memcpy(&code, raw, 4);
              memcpy(&first, raw + 4, sizeof first);
              memcpy(&second, raw + 4 + sizeof first, sizeof second);
              clicks.push_back(Click{w, code, first ? first : L"<null>", second ? second : L"<null>"});
              if (during_) during_();
          }) {}

    std::vector<Click> clicks;

private:
    std::function<void()> during_;
    testsupport::MessageSpy spy_;
};

class TMItemTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        ctrl = ::CreateWindowExW(0, testsupport::HostWindowClass(), L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                 0, 0, 300, 200, host(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCtrlId)),
                                 ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(ctrl);
        component = new testsupport::HostWrapper(ctrl);
    }
    void TearDown() override {
        if (component) component->Release();
        component = nullptr;
        if (ctrl) ::DestroyWindow(ctrl);
        ctrl = nullptr;
        UIApplySkin(nullptr);
        DaZuveTest_Reset();
        WindowTest::TearDown();
    }

    // Loads res (and fonts) for the component with its font at `height`
    // (and bold when asked).
    void Load(TMResources& r, TMFontHolders& f, long height = -12, long weight = FW_NORMAL) {
        component->m_font.SetFont(L"Tahoma", height, weight);
        LoadTMResources(r, f, *component);
    }
    void Load(long height = -12, long weight = FW_NORMAL) { Load(res, fonts, height, weight); }

    // The update region of the control window, as one bounding rectangle
    // (empty when nothing is invalid), then validated.
    RECT TakeUpdateRect() {
        RECT rc{};
        if (!::GetUpdateRect(ctrl, &rc, FALSE)) rc = RECT{};
        ::ValidateRect(ctrl, nullptr);
        return rc;
    }

    HWND ctrl = nullptr;
    testsupport::HostWrapper* component = nullptr;
    TMFontHolders fonts;
    TMResources res;
};

// A PNG strip of flat-colour frames side by side in the temporary folder,
// deleted with the object.
class StripImage {
public:
    StripImage(const wchar_t* name, int frameWidth, int height, const std::vector<COLORREF>& frames) {
        wchar_t dir[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"strip_" + name + L"_" + std::to_wstring(::GetCurrentProcessId()) + L".png";
        testsupport::Capture image;
        image.width = frameWidth * static_cast<int>(frames.size());
        image.height = height;
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = frames[static_cast<size_t>(x / frameWidth)];
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
                    (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
            }
        }
        saved_ = image.SavePng(path_);
    }
    ~StripImage() { ::DeleteFileW(path_.c_str()); }
    StripImage(const StripImage&) = delete;
    StripImage& operator=(const StripImage&) = delete;

    bool Saved() const { return saved_; }
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
    bool saved_ = false;
};

// Pixels of exactly `colour` inside rc of the DIB.
inline int CountColour(const platform::DibSection& dib, COLORREF colour, const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (dib.At(x, y) == colour) ++n;
    return n;
}

// The bounding box of the pixels inside rc that differ from `background`
// (empty when there are none).
inline RECT InkBox(const platform::DibSection& dib, COLORREF background, const RECT& rc) {
    RECT box{rc.right, rc.bottom, rc.left, rc.top};
    bool any = false;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (dib.At(x, y) == background) continue;
            any = true;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return any ? box : RECT{};
}

}  // namespace tmtest
