// Window components of the window tests, built on the framework's window
// template: a recording panel, a superclassed static control, and a wrapper
// that lets a plain test window act as a parent component.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "support/component_fixtures.h"
#include "test_components.h"
#include "vuruzo/Vuruzo.h"
#include "vuruzo/window_impl.h"

namespace vuzw {

struct Event {
    UINT msg;
    WPARAM wParam;
    bool hadWindow;
};

// Counts live window components of the tests.
inline int& Live() {
    static int live = 0;
    return live;
}

// A window component that records what reaches its DispatchEvent and paints
// its client area with a colour of its own.
template <class T, class TCtrl = ATL::CWindow>
class RecordingWindow : public CUIWindowComponentImpl<T, TCtrl> {
public:
    RecordingWindow() { ++Live(); }
    ~RecordingWindow() override { --Live(); }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        events.push_back(Event{msg, wParam, this->GetWindowHandle() != nullptr});
        if (onEvent && onEvent(msg, wParam, lParam, result, handled)) return S_OK;
        if (keepPaint && (msg == WM_PAINT || msg == WM_PRINTCLIENT)) {
            if (!result || !handled) return E_FAIL;
            *result = 0;
            *handled = FALSE;
            return S_OK;
        }
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    HRESULT UIDrawClient(HDC dc, RECT* rect) override {
        ++clientDraws;
        if (clientColour != CLR_INVALID && rect) {
            // A block inset by 10 pixels, so the background shows around it.
            RECT block = *rect;
            ::InflateRect(&block, -10, -10);
            WTL::CBrush brush;
            brush.CreateSolidBrush(clientColour);
            ::FillRect(dc, &block, brush);
        }
        return clientResult;
    }
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override {
        ++backgroundDraws;
        if (FAILED(backgroundResult)) return backgroundResult;
        if (paintBackground) {
            paintBackground(dc, rect);
            return S_OK;
        }
        return CWindowComponentBase::UIDrawBkGnd(dc, rect);
    }

    void OnStoredPropertyChanged(long propId) override {
        applied.push_back({propId, this->GetWindowHandle() != nullptr});
        CWindowComponentBase::OnStoredPropertyChanged(propId);
    }

    int Count(UINT msg) const {
        int n = 0;
        for (const Event& e : events) n += e.msg == msg;
        return n;
    }

    std::vector<Event> events;
    std::vector<std::pair<long, bool>> applied;  // property ID, window there
    // Answers true when it handled the event itself.
    std::function<bool(UINT, WPARAM, LPARAM, long*, BOOL*)> onEvent;
    std::function<void(HDC, RECT*)> paintBackground;  // instead of the base's fill
    bool keepPaint = false;  // does not forward WM_PAINT/WM_PRINTCLIENT
    COLORREF clientColour = CLR_INVALID;
    HRESULT clientResult = S_OK;
    HRESULT backgroundResult = S_OK;
    int clientDraws = 0;
    int backgroundDraws = 0;
};

class Panel : public RecordingWindow<Panel> {
public:
    DECLARE_WND_CLASS_EX(L"VuzTestPanel", CS_DBLCLKS, -1)
};

// A superclassed STATIC control. Its client drawing asks the control to
// paint itself into the pass's DC.
class Static : public RecordingWindow<Static> {
public:
    DECLARE_WND_SUPERCLASS(L"VuzTestStatic", L"STATIC")

    HRESULT UIDrawClient(HDC dc, RECT* rect) override {
        RecordingWindow<Static>::UIDrawClient(dc, rect);
        if (HWND hwnd = GetWindowHandle()) ::SendMessageW(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        return S_OK;
    }
};

// A plain window standing for a parent component (no window of its own is
// made; the given one is answered).
using testsupport::HostWrapper;
using testsupport::Put;

// A bag with a parent and a rectangle.
inline IXParam* Bag(IUIComponent* parent, RECT rc) {
    IXParam* bag = CreateXParam();
    if (parent) bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), parent);
    const std::pair<const wchar_t*, long> geometry[] = {
        {L"Left", rc.left}, {L"Top", rc.top}, {L"Width", rc.right - rc.left}, {L"Height", rc.bottom - rc.top}};
    for (const auto& g : geometry) {
        _variant_t v(g.second);
        bag->SetValue(const_cast<BSTR>(g.first), &v);
    }
    return bag;
}

// Registers the window classes of the tests with the framework for the
// length of a test.
class Registered {
private:
    vuzt::TestDescriptor<Panel> panel_{L"TestPanel"};
    vuzt::TestDescriptor<Static> static_{L"TestStatic"};
    testsupport::RegisteredClasses classes_{{L"TestPanel", &panel_}, {L"TestStatic", &static_}};
};

// Creates by class name; null on failure.
template <class T>
T* Create(const wchar_t* cls, IXParam* bag, HRESULT* hr = nullptr) {
    IUIComponent* out = nullptr;
    const HRESULT result = CUIHelper::CreateComponent(&out, cls, nullptr, bag);
    if (hr) *hr = result;
    return SUCCEEDED(result) ? static_cast<T*>(static_cast<CUIComponent*>(out)) : nullptr;
}

}  // namespace vuzw
