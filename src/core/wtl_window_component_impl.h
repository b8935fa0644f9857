// The window-component template: joins a component class T to an ATL window
// implementation (TBase) and to the framework's window-component base.
//
//   class CMyComponent
//       : public CWTLWindowComponentImpl<CMyComponent,
//                                        ATL::CWindowImpl<CMyComponent, WTL::CListBoxT<ATL::CWindow>,
//                                                         ATL::CWinTraits<0x56000000, 0>>> {
//   public:
//       DECLARE_WND_SUPERCLASS(L"MyListBox", L"LISTBOX")
//       static _bstr_t ClassName();                       // the registered name
//       HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
//                    ATL::_U_MENUorID id, LPVOID param) override {
//           return this->Create(parent, rect, name, style, exStyle, id, param);
//       }
//   };
//
// T supplies its registered name, its window class information and _Create
// (ATL's Create registers the class once and gives a style of 0 the
// traits' WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN).
//
// Every window message goes first through the framework base's message
// path (sink, windowless children, the component's DispatchEvent, handlers,
// paint pass), then through ATL's reflection of child notifications
// (OCM__BASE + message to the child that sent it), and finally to default
// processing (the superclassed control or DefWindowProc). A class without a
// DispatchEvent of its own gets the framework base's.
//
// All interfaces share CUIComponent's one reference count.
#pragma once

#include <comutil.h>

#include "atl/atlwin.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/window_impl.h"

template <class T, class TBase = ATL::CWindowImpl<T, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>>
class CWTLWindowComponentImpl : public CUIWindowJoin<TBase> {
public:
    CWTLWindowComponentImpl() = default;
    ~CWTLWindowComponentImpl() override = default;

    // T's registered name (empty when it cannot be built).
    _bstr_t GetComponentClassName() override {
        try {
            return T::ClassName();
        } catch (...) {
            platform::CurrentExceptionToHResult("CWTLWindowComponentImpl::GetComponentClassName");
            return _bstr_t();
        }
    }

    using CWindowComponentBase::InternalCreate;
    HRESULT InternalCreate(IBinUIResource* resource) override {
        return CWindowComponentBase::InternalCreate(resource);
    }

    // The background first when asked (stopping at its failure), then the
    // client (its failure returned).
    HRESULT STDMETHODCALLTYPE UIDrawComponent(HDC dc, RECT* rect, BOOL drawBackground) override {
        return platform::GuardEntry("CWTLWindowComponentImpl::UIDrawComponent", [&]() -> HRESULT {
            if (drawBackground) {
                const HRESULT hr = this->UIDrawBkGnd(dc, rect);
                if (FAILED(hr)) return hr;
            }
            const HRESULT hr = this->UIDrawClient(dc, rect);
            return FAILED(hr) ? hr : S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override {
        return CWindowComponentBase::UIComponent(out);
    }

protected:
    // Bodies several classes share for the same operation (each class names
    // the ones it uses in its own overrides).

    // InternalQueryInterface: a null out or iid answers
    // STG_E_INVALIDPARAMETER (*out null); then the framework base's; a
    // failure that filled *out nonetheless counts as S_OK, else E_FAIL.
    HRESULT SharedInternalQueryInterface(const wchar_t* iid, void** out) {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (!iid) return STG_E_INVALIDPARAMETER;
        const HRESULT hr = CWindowComponentBase::InternalQueryInterface(iid, out);
        if (SUCCEEDED(hr)) return hr;
        return *out ? S_OK : E_FAIL;
    }

    // DispatchEvent for a class that handles no message itself: a null
    // result or handled answers E_FAIL; otherwise the framework base's result
    // and handled flag stand and the answer is S_OK.
    HRESULT SharedDispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam, long* result,
                                BOOL* handled) {
        if (!result || !handled) return E_FAIL;
        *result = 0;
        *handled = FALSE;
        CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        return S_OK;
    }

    // The component's window interface, with one added reference.
    HRESULT SharedGetWindowComponent(IWindowComponent** out) {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = static_cast<IWindowComponent*>(this);
        this->AddRef();
        return S_OK;
    }
};
