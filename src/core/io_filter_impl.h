// A message filter a window component puts in front of its own event
// handling: its window's notifications (WM_COMMAND, WM_NOTIFY and the menu
// notification) go to the parent component as framework messages.
//
//   class CMyComponent : public CWTLWindowComponentImpl<CMyComponent>, public CIOFilterImpl<CMyComponent> {
//       HRESULT STDMETHODCALLTYPE DispatchEvent(...) override {
//           if (... a message the component does not handle itself ...) {
//               HRESULT hr = CIOFilterImpl<CMyComponent>::DispatchEvent(sender, msg, hwnd, wParam, lParam,
//                                                                       result, handled);
//               if (SUCCEEDED(hr) && *handled) return hr;
//           }
//           return CWindowComponentBase::DispatchEvent(...);
//       }
//   };
//
// T must be a window component (GetParentComponent, DefaultWindowProc).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

#include "platform/entry_guard.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/ui_object.h"

template <class T>
class CIOFilterImpl {
public:
    explicit CIOFilterImpl(BOOL route = FALSE) noexcept : m_bIOFilter(route) {}
    CIOFilterImpl(const CIOFilterImpl&) = delete;
    CIOFilterImpl& operator=(const CIOFilterImpl&) = delete;

    // A null result or handled answers E_FAIL; both are zeroed first. Other
    // messages than the three: S_OK, not handled. With routing off, or
    // without a parent component, the notification is absorbed (handled,
    // result 0). Otherwise the parent gets UISendMessage(msg, bag{"uiMsg",
    // "wParam", "lParam"}), the window's default processing runs, and the
    // message counts as handled when the parent's answer is a success, with
    // the bag's "lResult" (0 when unset) as its result. Nothing is thrown:
    // a bag that cannot be made answers E_POINTER, an "lResult" that is no
    // number its conversion error.
    virtual HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* /*sender*/, UINT msg, HWND /*hwnd*/, WPARAM wParam,
                                                    LPARAM lParam, long* result, BOOL* handled) {
        if (!result || !handled) return E_FAIL;
        *handled = FALSE;
        *result = 0;
        if (msg != WM_COMMAND && msg != WM_NOTIFY && msg != UIMSG_MENU_NOTIFY) return S_OK;
        return platform::GuardEntry("CIOFilterImpl::DispatchEvent", [&]() -> HRESULT {
            T* self = static_cast<T*>(this);
            IUIComponent* parent = nullptr;
            if (!m_bIOFilter || FAILED(self->GetParentComponent(&parent)) || !parent) {
                if (parent) parent->Release();
                *handled = TRUE;  // absorbed
                return S_OK;
            }
            const HRESULT hr = Relay(parent, msg, wParam, lParam, result, handled);
            parent->Release();
            return hr;
        });
    }

    BOOL m_bIOFilter;  // route notifications to the parent component

protected:
    ~CIOFilterImpl() = default;

private:
    HRESULT Relay(IUIComponent* parent, UINT msg, WPARAM wParam, LPARAM lParam, long* result, BOOL* handled) {
        IXParam* bag = CreateXParam();
        if (!bag) return E_POINTER;
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_UINT;
        V_UINT(&v) = msg;
        HRESULT hr = bag->SetValue(_bstr_t(L"uiMsg"), &v);
        if (SUCCEEDED(hr))
            hr = bag->SetPointer(_bstr_t(L"wParam"), reinterpret_cast<void*>(static_cast<std::uintptr_t>(wParam)));
        if (SUCCEEDED(hr))
            hr = bag->SetPointer(_bstr_t(L"lParam"), reinterpret_cast<void*>(static_cast<std::intptr_t>(lParam)));
        if (FAILED(hr)) {
            bag->Release();
            return hr;
        }
        const HRESULT sent = parent->UISendMessage(msg, bag);
        static_cast<T*>(this)->DefaultWindowProc();
        *handled = SUCCEEDED(sent) ? TRUE : FALSE;

        VARIANT answer;
        VariantInit(&answer);
        hr = S_OK;
        if (SUCCEEDED(bag->GetValue(_bstr_t(L"lResult"), &answer)) && V_VT(&answer) != VT_EMPTY) {
            hr = VariantChangeType(&answer, &answer, 0, VT_I4);
            if (SUCCEEDED(hr)) *result = V_I4(&answer);
        }
        VariantClear(&answer);
        bag->Release();
        return hr;
    }
};
