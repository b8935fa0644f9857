// What the tab strip tests share: a fake host deriving from the strip
// template on a plain child window (its window procedure hands every message
// to DispatchTabMessage), recording the hooks it is called with, keeping its
// timers in a set instead of running them, measuring text with its font and
// forwarding OnSelChanged to FireTabEvent; a parent component that copies
// every 2027 record during the send; and the fixture with both.
#pragma once

#include <windows.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "platform/entry_guard.h"
#include "support/component_test.h"
#include "tabs/tab_ctrl_template.h"

namespace tabtest {

constexpr int kCtrlId = 7;
constexpr const wchar_t* kControlId = L"tabstrip7";
constexpr UINT_PTR kFlash = CTabCtrlTemplate::kFlashTimerBase;

// One call of OnSelChanged.
struct SelChange {
    int oldIndex;
    int newIndex;
    long extra;
};

class FakeTabHost : public CTabCtrlTemplate {
public:
    FakeTabHost(HWND parentWindow, IUIComponent* parent, const RECT& rc) : parent_(parent) {
        window = ::CreateWindowExW(0, WindowClass(), L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                                   rc.right - rc.left, rc.bottom - rc.top, parentWindow,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCtrlId)),
                                   ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        component = new testsupport::HostWrapper(window);
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        ::GetClientRect(window, &stripSource);
    }
    ~FakeTabHost() override {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
        component->Release();
    }

    // The strip state and the template's flags, for the tests.
    using CTabCtrlTemplate::m_allowSelectNone;
    using CTabCtrlTemplate::m_rightClickSelects;
    using CTabCtrlTemplate::m_tabs;
    using CTabCtrlTemplate::m_transparentUnusedArea;

    // The text's width as this host measures it (its font on its window).
    long TextWidth(const wchar_t* text) const {
        WTL::CClientDC dc(window);
        const HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        ::SelectObject(dc, old);
        return size.cx;
    }
    // Sends a message to the strip's window.
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(window, msg, wParam, lParam);
    }
    // The texts of the tabs in order.
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> out;
        for (const CTabItem& tab : m_tabs) out.emplace_back(tab.text.length() ? static_cast<const wchar_t*>(tab.text) : L"");
        return out;
    }
    std::vector<long> States() const {
        std::vector<long> out;
        for (const CTabItem& tab : m_tabs) out.push_back(tab.state);
        return out;
    }
    void ClearCalls() {
        calls.clear();
        redraws.clear();
        selChanges.clear();
    }

    // --- the hooks ---------------------------------------------------------
    void GetStripRect(RECT* out) override { *out = stripSource; }
    void GetControlId(_bstr_t& out) override { out = kControlId; }
    int MeasureText(const wchar_t* text, RECT* rc) override {
        rc->right = rc->left + (measure ? measure(text) : TextWidth(text ? text : L""));
        return 0;
    }
    void CalcTotalExtent(RECT* out) override {
        calls.push_back("CalcTotalExtent");
        CTabCtrlTemplate::CalcTotalExtent(out);
    }
    BOOL Layout() override {
        calls.push_back("Layout");
        return CTabCtrlTemplate::Layout();
    }
    void Redraw(const RECT* rc, BOOL) override {
        calls.push_back("Redraw");
        redraws.push_back(rc ? std::optional<RECT>(*rc) : std::nullopt);
    }
    void PlaceChildButtons() override { calls.push_back("PlaceChildButtons"); }
    void UpdateScrollButtons() override { calls.push_back("UpdateScrollButtons"); }
    void UpdateToolTips() override { calls.push_back("UpdateToolTips"); }
    void UpdateUnusedArea() override { calls.push_back("UpdateUnusedArea"); }
    BOOL OnTabClicked() override {
        calls.push_back("OnTabClicked");
        return TRUE;
    }
    UINT_PTR StartTimer(UINT_PTR id, UINT periodMs) override {
        calls.push_back("StartTimer");
        EXPECT_EQ(periodMs, 500u);
        timers.insert(id);
        return id;
    }
    void StopTimer(UINT_PTR id) override {
        calls.push_back("StopTimer");
        timers.erase(id);
    }
    void DrawItem(HDC, int index, CTabItem& tab, const RECT& rc) override {
        drawn.push_back({index, tab.state, rc});
    }
    long OnSelChanged(int oldIndex, int newIndex, long extra) override {
        selChanges.push_back(SelChange{oldIndex, newIndex, extra});
        return FireTabEvent(parent_, component, oldIndex, newIndex, extra);
    }

    struct Drawn {
        int index;
        long state;
        RECT rect;
    };

    HWND window = nullptr;
    testsupport::HostWrapper* component = nullptr;  // the control as the event's sender
    WTL::CFont font;
    RECT stripSource{};                              // what GetStripRect answers
    std::function<long(const wchar_t*)> measure;     // replaces the font's measurement
    std::vector<std::string> calls;                  // hooks, in order
    std::vector<std::optional<RECT>> redraws;        // Redraw's rectangle (none: all)
    std::vector<SelChange> selChanges;
    std::vector<Drawn> drawn;
    std::set<UINT_PTR> timers;                       // running timers

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return platform::GuardCallback<LRESULT>("FakeTabHost::WndProc", 0, [&]() -> LRESULT {
            auto* self = reinterpret_cast<FakeTabHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            if (self) {
                long result = 0;
                BOOL handled = FALSE;
                if (SUCCEEDED(self->DispatchTabMessage(self->component, msg, hwnd, wParam, lParam, &result,
                                                       &handled)) &&
                    handled)
                    return result;
            }
            return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        });
    }
    static const wchar_t* WindowClass() {
        static const wchar_t kClass[] = L"TabStripTestWindow";
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = WndProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = kClass;
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        return kClass;
    }

    IUIComponent* parent_;
};

// A 2027 event as the parent saw it during the send: the record's bytes
// and the control ID the record pointed to.
struct SeenEvent {
    std::array<BYTE, sizeof(TabEventRecord)> bytes;
    std::wstring controlId;
    LPARAM lParam;
};

// The parent component: copies every 2027 record while it is being sent.
class EventParent : public testsupport::RecordingParent {
public:
    using RecordingParent::RecordingParent;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (msg == CTabCtrlTemplate::kSelChangedEvent && wParam) {
            SeenEvent seen{};
            std::memcpy(seen.bytes.data(), reinterpret_cast<const void*>(wParam), seen.bytes.size());
            const auto* record = reinterpret_cast<const TabEventRecord*>(wParam);
            seen.controlId = record->controlId ? record->controlId : L"<null>";
            seen.lParam = lParam;
            events.push_back(seen);
        }
        return RecordingParent::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    std::vector<SeenEvent> events;
};

// A COM object that counts its references.
class CountedUnknown : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    ULONG refs = 1;
};

class TabStripTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new EventParent(host());
        strip = std::make_unique<FakeTabHost>(host(), parent, RECT{0, 0, 250, 30});
    }
    void TearDown() override {
        strip.reset();
        if (parent) parent->Release();
        parent = nullptr;
        testsupport::PumpPending();
        WindowTest::TearDown();
    }

    // Appends tabs "0", "1", ... of the given size.
    void AddTabs(int count, long width = 100, long height = 30) {
        for (int i = 0; i < count; ++i) strip->InsertTab(width, height, i, std::to_wstring(i).c_str());
    }
    // The strip as the layout cases use it: the given rectangle, tabs added.
    void StripOf(const RECT& rc, int count, long size, bool horizontal = true) {
        strip->SetHorizontal(horizontal);
        strip->SetStrip(rc);
        strip->stripSource = rc;
        AddTabs(count, horizontal ? size : 30, horizontal ? 30 : size);
    }
    HRESULT Execute(long command, IXParam* bag, bool* handled = nullptr) {
        HRESULT hr = S_OK;
        const bool h = strip->ExecuteTabCommand(command, bag, hr);
        if (handled) *handled = h;
        return hr;
    }

    EventParent* parent = nullptr;
    std::unique_ptr<FakeTabHost> strip;
};

inline bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

inline std::string Show(const RECT& rc) {
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

}  // namespace tabtest
