// What the common tooltip's tests share: the fixture (with or without the
// default theme), commands with their bag entries, a notify window that
// records what the tooltip sends it, and the front buffer read back through
// WM_PRINTCLIENT with its alpha.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notify/common_tooltip.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "vuruzo/skin.h"

namespace tiptest {

using C = CCommonTooltip;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;

// A float VARIANT ("fTime").
inline _variant_t R4(float value) {
    _variant_t v;
    V_VT(&v) = VT_R4;
    V_R4(&v) = value;
    return v;
}

// A top-level window that records the tooltip's notifications, with the
// record 2070 and 2071 point to read during the send.
class NotifyWindow {
public:
    struct Notice {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;   // 2030: the reason; 2072: 0
        UINT rowId;      // 2070, 2071: the record's row id
        UINT reserved;   // and its second field
        bool tooltipWindowAlive;
    };

    NotifyWindow() {
        static const wchar_t* const kClass = L"CommonTooltipNotifyTarget";
        WNDCLASSW wc{};
        wc.lpfnWndProc = &NotifyWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, kClass, L"notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, this);
    }
    ~NotifyWindow() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    NotifyWindow(const NotifyWindow&) = delete;
    NotifyWindow& operator=(const NotifyWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    std::vector<Notice> notices;
    HWND watched = nullptr;                   // whose survival each notice records
    std::function<void(const Notice&)> onNotice;  // runs during the send

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<NotifyWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && (msg == 2030 || msg == 2070 || msg == 2071 || msg == 2072)) {
            Notice n{msg, wParam, lParam, 0, 0, self->watched && IsWindow(self->watched) != FALSE};
            if ((msg == 2070 || msg == 2071) && lParam) {
                const auto* record = reinterpret_cast<const tooltip::RowNotice*>(lParam);
                n.rowId = record->rowId;
                n.reserved = record->reserved;
            }
            self->notices.push_back(n);
            if (self->onNotice) self->onNotice(n);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
};

// The tooltip's front buffer as WM_PRINTCLIENT copies it.
struct Pixels {
    std::unique_ptr<platform::DibSection> dib;
    BYTE Alpha(int x, int y) const { return dib->AlphaAt(x, y); }
    COLORREF At(int x, int y) const { return dib->At(x, y); }
    int Width() const { return dib->Width(); }
    int Height() const { return dib->Height(); }
    // How many pixels of a rectangle have an alpha of at least `alpha`.
    int CountAlphaAtLeast(const RECT& r, BYTE alpha) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Alpha(x, y) >= alpha) ++n;
        return n;
    }
};

inline RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

inline SIZE WindowSize(HWND hwnd) {
    const RECT r = WindowRect(hwnd);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

inline Pixels PrintClient(HWND hwnd) {
    const SIZE size = WindowSize(hwnd);
    Pixels p{std::make_unique<platform::DibSection>(size.cx, size.cy)};
    p.dib->Fill(RGB(0, 0, 0));
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(p.dib->Dc()), PRF_CLIENT);
    return p;
}

inline LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class TooltipTest : public testsupport::ComponentTest<C> {
protected:
    void TearDown() override {
        if (themed_) UIApplySkin(nullptr);
        themed_ = false;
        testsupport::ComponentTest<C>::TearDown();
    }
    // Images of the default theme for the tooltips made from now on.
    void UseDefaultTheme() {
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        themed_ = true;
    }

    // A tooltip under the fixture's parent, with properties set before the
    // window exists.
    C* MakeTip(const std::function<void(Bag&)>& props = nullptr) {
        Bag bag;
        bag.SetParent(static_cast<IUIComponent*>(parent));
        if (props) props(bag);
        C* tip = Make(bag);
        testsupport::PumpPending();
        return tip;
    }
    static HRESULT Run(C* tip, long command, const std::function<void(Bag&)>& entries = nullptr) {
        Bag bag;
        if (entries) entries(bag);
        return tip->Execute(command, bag);
    }
    static HRESULT AddRow(C* tip, UINT id, const wchar_t* text, long kind = 1) {
        return Run(tip, C::kCmdAddRow, [&](Bag& b) {
            b.Set(L"uIDTool", testsupport::UI4(id)).Set(L"emType", I4(kind)).Set(L"bstrText", Bstr(text));
        });
    }
    static HRESULT AddSeparator(C* tip) { return Run(tip, C::kCmdAddSeparator); }
    static HRESULT SetSingle(C* tip, const wchar_t* text, long kind = 1, UINT id = 7, long separator = 0) {
        return Run(tip, C::kCmdSetSingleText, [&](Bag& b) {
            b.Set(L"uIDTool", testsupport::UI4(id)).Set(L"emType", I4(kind)).Set(L"bstrText", Bstr(text))
                .Set(L"bHasSeparate", I4(separator));
        });
    }
    static HRESULT SetNotify(C* tip, HWND notify, UINT id) {
        Bag bag;
        bag.SetPtr(L"hWndNotify", notify).Set(L"uTooltipID", testsupport::UI4(id));
        return tip->Execute(C::kCmdSetNotify, bag);
    }
    static HRESULT Timed(C* tip, long command, float seconds) {
        return Run(tip, command, [&](Bag& b) { b.Set(L"fTime", R4(seconds)); });
    }
    static HRESULT Build(C* tip) { return Run(tip, C::kCmdBuild); }
    static HRESULT SetAnchor(C* tip, long x, long y) {
        return Run(tip, C::kCmdSetAnchor, [&](Bag& b) { b.Set(L"x", I4(x)).Set(L"y", I4(y)); });
    }
    // The centre of a rectangle.
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static void Move(C* tip, POINT p) { SendMessageW(tip->m_hWnd, WM_MOUSEMOVE, 0, PointParam(p.x, p.y)); }
    static void Click(C* tip, POINT p) {
        Move(tip, p);
        SendMessageW(tip->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(p.x, p.y));
        SendMessageW(tip->m_hWnd, WM_LBUTTONUP, 0, PointParam(p.x, p.y));
    }
    // The row of that id as the list holds it.
    static const tooltip::CCommonTooltipItem* Row(C* tip, UINT id) { return tip->Rows().FindRow(id); }

private:
    bool themed_ = false;
};

}  // namespace tiptest
