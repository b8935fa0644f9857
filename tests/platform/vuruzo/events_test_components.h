// Windowless items, a counting sink and a host fixture for the event,
// routing and windowless tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"
#include "window_test_components.h"

namespace vuze {

// One event as a component or sink saw it, with who saw it.
struct Seen {
    std::wstring who;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    IUIComponent* sender;
};

// Events of all recorders of a test, in arrival order.
inline std::vector<Seen>& Journal() {
    static std::vector<Seen> journal;
    return journal;
}

inline std::vector<Seen> JournalOf(const std::wstring& who, UINT msg) {
    std::vector<Seen> out;
    for (const Seen& s : Journal())
        if (s.who == who && s.msg == msg) out.push_back(s);
    return out;
}

inline int& LiveItems() {
    static int live = 0;
    return live;
}

// A windowless item that records its events and can paint a colour.
class Item : public CNoneWindowComponentBase {
public:
    explicit Item(std::wstring name = L"item") : name(std::move(name)) { ++LiveItems(); }
    ~Item() override { --LiveItems(); }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        Journal().push_back(Seen{name, msg, wParam, lParam, sender});
        if (onEvent && result && handled) {
            *result = 0;
            *handled = FALSE;
            if (onEvent(msg, wParam, lParam, result, handled)) return S_OK;
        }
        return CNoneWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    void DrawComponent(WTL::CDC& dc, HRGN clip) override {
        ++draws;
        if (colour == CLR_INVALID) return CNoneWindowComponentBase::DrawComponent(dc, clip);
        WTL::CBrush brush;
        brush.CreateSolidBrush(colour);
        ::FillRect(dc, &m_rcComponent, brush);
    }

    void OnCreateComponent() override { ++created; }

    std::wstring name;
    std::function<bool(UINT, WPARAM, LPARAM, long*, BOOL*)> onEvent;  // true: answered
    COLORREF colour = CLR_INVALID;  // CLR_INVALID: the base's drawing
    int draws = 0;
    int created = 0;
};

// Paints only through command 129, as some components do.
class CommandPainted : public CNoneWindowComponentBase {
public:
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        if (command == 129) {
            void* dc = nullptr;
            bag->GetPointer(const_cast<BSTR>(L"Hdc"), &dc);
            WTL::CBrush brush;
            brush.CreateSolidBrush(colour);
            ::FillRect(static_cast<HDC>(dc), &m_rcComponent, brush);
            ++painted;
            hr = S_OK;
            return true;
        }
        return CNoneWindowComponentBase::ProcessExecuteCommand(command, bag, hr);
    }
    COLORREF colour = RGB(0, 160, 0);
    int painted = 0;
};

class Virtual : public CVirtualNoneWindowComponentBase {};

inline int& LiveSinks() {
    static int live = 0;
    return live;
}
inline int& SinkDestructions() {
    static int n = 0;
    return n;
}

// A heap sink with a real reference count, recording what it is offered.
class CountingSink : public CUIDefaultEventPoint {
public:
    explicit CountingSink(std::wstring name = L"sink") : name(std::move(name)) { ++LiveSinks(); }
    ~CountingSink() override {
        --LiveSinks();
        ++SinkDestructions();
    }
    long STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs); }
    long STDMETHODCALLTYPE Release() override {
        const long n = InterlockedDecrement(&refs);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        *result = 0;
        *handled = FALSE;
        Journal().push_back(Seen{name, msg, wParam, lParam, sender});
        if (onEvent) onEvent(msg, wParam, lParam, result, handled);
        return S_OK;
    }

    std::wstring name;
    volatile long refs = 0;  // New() takes the first reference
    std::function<void(UINT, WPARAM, LPARAM, long*, BOOL*)> onEvent;
};

template <class T, class... Args>
T* New(Args&&... args) {
    T* c = new T(std::forward<Args>(args)...);
    c->AddRef();
    return c;
}

inline void SetRect(CUIComponent* c, RECT rc) { c->UISetRect(&rc, FALSE); }

// A host fixture: a framework window component ("TestPanel") filling part of
// the test window, to hold windowless children.
class HostTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Journal().clear();
        liveItems = LiveItems();
        parent = new vuzw::HostWrapper(host());
        IXParam* bag = vuzw::Bag(parent, RECT{0, 0, 300, 200});
        vuzw::Put(bag, L"ID", L"host");
        panel = vuzw::Create<vuzw::Panel>(L"TestPanel", bag);
        bag->Release();
        ASSERT_TRUE(panel);
        hwnd = panel->GetWindowHandle();
        ASSERT_TRUE(IsWindow(hwnd));
    }
    void TearDown() override {
        if (panel) {
            panel->DestroyComponent();
            panel->Release();
        }
        parent->Release();
        testsupport::PumpPending();
        EXPECT_EQ(LiveItems(), liveItems) << "items leaked";
        Journal().clear();
        WindowTest::TearDown();
    }

    // A child item of the host at rc, named for the journal.
    Item* AddItem(const wchar_t* name, RECT rc) {
        Item* item = New<Item>(name);
        SetRect(item, rc);
        EXPECT_EQ(item->AttachParent(panel, TRUE), S_OK);
        item->Release();  // the host holds it
        return item;
    }

    vuzw::Registered registered;
    vuzw::HostWrapper* parent = nullptr;
    vuzw::Panel* panel = nullptr;
    HWND hwnd = nullptr;
    int liveItems = 0;
};

}  // namespace vuze
