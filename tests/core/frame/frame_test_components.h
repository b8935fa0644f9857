// Components of the frame tests built on the library's window template: a
// superclassed edit control with a delayed property, a recording panel, a
// panel with the notification filter, and their registration with the
// framework through the library's own runtime descriptors.
#pragma once

#include <comutil.h>

#include <functional>
#include <string>
#include <vector>

#include "atl/atlctrls.h"
#include "atl/atlgdi.h"
#include "core/io_filter_impl.h"
#include "core/runtime_component.h"
#include "core/wtl_window_component_impl.h"
#include "support/component_test.h"
#include "vuruzo/Vuruzo.h"

namespace frame {

// Supplies three window components for the frame tests and the registration that makes them
// creatable by class name. The edit and the panel log each message entering their DispatchEvent as
// an Event before anything else is done with it, so a test can count messages and see the sender
// and whether the window existed at that moment. The filter panel asks the notification filter
// first and turns to the window base only for what the filter leaves unhandled. The public result
// and colour fields steer the drawing hooks and are set by a test before it draws.
struct Event {
    UINT msg;
    WPARAM wParam;
    IUIComponent* sender;
    bool hadWindow;
};

// What the test components record in common.
template <class T>
class Recording {
public:
    // Adds the comparison itself, which is 1 for a matching message and 0 otherwise.
    int Count(UINT msg) const {
        int n = 0;
        for (const Event& e : events) n += e.msg == msg;
        return n;
    }
    std::vector<Event> events;
};

// An edit control as a component. "LimitText" (delayed) talks to the window.
class CTestEdit : public CWTLWindowComponentImpl<CTestEdit, ATL::CWindowImpl<CTestEdit, WTL::CEditT<ATL::CWindow>,
                                                                             ATL::CWinTraits<0x56000000, 0>>>,
                  public Recording<CTestEdit> {
public:
    // Registers a window class of its own on top of the system EDIT, whose window procedure stays
    // in place as the default processing.
    DECLARE_WND_SUPERCLASS(L"FrameTestEdit", L"EDIT")

    static _bstr_t ClassName() { return _bstr_t(L"FrameTestEdit"); }
    // The lambda runs once, on the first call, and every later call returns the same map; the map
    // is never deleted, so pointers to it stay good until the process ends.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2* map = [] {
            auto* m = new CUIComponentPropertyMap2();
            // The range has to enclose the ids of the items added below, here 990001.
            m->m_nMinPropID = 990000;
            m->m_nMaxPropID = 990999;
            // The item is static because the map is given its address, not a value; only the array
            // of pointers is local.
            static UIPropertyItem limit(990001, L"LimitText", static_cast<UIPropertyGetter>(&CTestEdit::GetLimit),
                                        static_cast<UIPropertySetter>(&CTestEdit::SetLimit), true);
            UIPropertyItem* items[] = {&limit};
            m->AddArray(items, 1);
            // Chaining to the base map keeps the inherited window properties reachable through
            // this class.
            m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
            return m;
        }();
        return map;
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override {
        return this->Create(parent, rect, name, style, exStyle, id, param);
    }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        // Logged before any check, so even a message refused for a null pointer is counted.
        events.push_back(Event{msg, wParam, sender, m_hWnd != nullptr});
        // Unless paintAsControl is set, painting is reported as unhandled without asking the base,
        // which leaves the drawing to the edit control.
        if (!paintAsControl && (msg == WM_PAINT || msg == WM_PRINTCLIENT)) {
            if (!result || !handled) return E_FAIL;
            *result = 0;
            *handled = FALSE;
            return S_OK;
        }
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    long GetLimit(VARIANT* out) {
        V_VT(out) = VT_I4;
        // Without a window there is nothing to ask, and the property reads as 0.
        V_I4(out) = m_hWnd ? static_cast<long>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)) : 0;
        return S_OK;
    }
    long SetLimit(VARIANT value) {
        // Noted before the check below, so a call that comes too early leaves false here as well
        // as returning a failure.
        limitSetWithWindow = m_hWnd != nullptr;
        // The value is not converted: anything but a VT_I4 variant is refused.
        if (!m_hWnd || V_VT(&value) != VT_I4) return E_FAIL;
        ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(V_I4(&value)), 0);
        return S_OK;
    }

    bool limitSetWithWindow = false;
    bool paintAsControl = false;
};

// A panel on the template, drawing a block of its own colour.
class CTestPanel : public CWTLWindowComponentImpl<CTestPanel>, public Recording<CTestPanel> {
public:
    static _bstr_t ClassName() { return _bstr_t(L"FrameTestPanel"); }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() { return CWindowComponentBase::GetStaticPropertyMap2(); }

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override {
        return this->Create(parent, rect, name, style, exStyle, id, param);
    }
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        events.push_back(Event{msg, wParam, sender, m_hWnd != nullptr});
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override {
        // The call is logged before the result is chosen, so a hook told to fail still appears in
        // the list.
        calls.push_back("background");
        // A failing result returns before the base draws, and the background is left untouched.
        if (FAILED(backgroundResult)) return backgroundResult;
        return CWindowComponentBase::UIDrawBkGnd(dc, rect);
    }
    HRESULT UIDrawClient(HDC dc, RECT* rect) override {
        calls.push_back("client");
        // CLR_INVALID means no block. The block is drawn on a copy shrunk by 5 on each side, so
        // the caller's rectangle keeps its size; 50 by 30 becomes 40 by 20.
        if (clientColour != CLR_INVALID && rect) {
            RECT block = *rect;
            ::InflateRect(&block, -5, -5);
            // The brush object owns the GDI brush and deletes it at the end of this scope.
            WTL::CBrush brush;
            brush.CreateSolidBrush(clientColour);
            ::FillRect(dc, &block, brush);
        }
        return clientResult;
    }

    std::vector<std::string> calls;
    HRESULT backgroundResult = S_OK;
    HRESULT clientResult = S_OK;
    COLORREF clientColour = CLR_INVALID;
};

// A panel whose notifications go to its parent component through the filter.
class CFilterPanel : public CWTLWindowComponentImpl<CFilterPanel>, public CIOFilterImpl<CFilterPanel> {
public:
    // TRUE starts the panel with routing on; tests switch it later through m_bIOFilter.
    CFilterPanel() : CIOFilterImpl<CFilterPanel>(TRUE) {}
    static _bstr_t ClassName() { return _bstr_t(L"FrameFilterPanel"); }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() { return CWindowComponentBase::GetStaticPropertyMap2(); }

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override {
        return this->Create(parent, rect, name, style, exStyle, id, param);
    }
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        const HRESULT hr =
            CIOFilterImpl<CFilterPanel>::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        // The order matters: the filter fails when handled is null, so the pointer is read only
        // after a success.
        if (FAILED(hr) || *handled) return hr;
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
};

// The three classes registered with the framework for the length of a test.
class Registered {
    // Held by value, so the names are registered when this object is constructed and go away with
    // it.
    testsupport::RegisteredClasses classes_{{L"FrameTestEdit", &core::DescriptorOf<CTestEdit>()},
                                            {L"FrameTestPanel", &core::DescriptorOf<CTestPanel>()},
                                            {L"FrameFilterPanel", &core::DescriptorOf<CFilterPanel>()}};
};

// The names the frame tests gave these before the component test kit, for
// the tests that still use them: the kit's own under them.
}  // namespace frame
