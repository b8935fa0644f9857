// What the rich edit tests share: the class registered with the framework
// for the length of a test, a plain window standing for the parent
// component, bag helpers and a message spy.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <functional>
#include <vector>

#include "core/runtime_component.h"
#include "richedit/rich_edit_component.h"
#include "support/component_fixtures.h"
#include "test_components.h"
#include "vuruzo/Vuruzo.h"

namespace richtest {

// "RichEditComponent" registered with the framework (its map built once).
class Registered {
public:
    Registered() {
        static const bool built = (CRichEditComponent::BuildPropertyMap(), true);
        (void)built;
    }

private:
    vuzt::RegisteredClasses classes_{{L"RichEditComponent", &core::DescriptorOf<CRichEditComponent>()}};
};

using testsupport::HostWrapper;
using testsupport::Put;

// A 16-bit BOOL entry (VT_I2).
inline _variant_t I2(short v) {
    _variant_t r;
    V_VT(&r) = VT_I2;
    V_I2(&r) = v;
    return r;
}

inline _variant_t Get(IXParam* bag, const wchar_t* name) {
    _variant_t v;
    bag->GetValue(const_cast<BSTR>(name), &v.GetVARIANT());
    return v;
}

// Typed reads of an entry (a sentinel when the type differs).
inline long GetI4(IXParam* bag, const wchar_t* name) {
    const _variant_t v = Get(bag, name);
    return V_VT(&v) == VT_I4 ? V_I4(&v) : -999999;
}
inline ULONG GetUI4(IXParam* bag, const wchar_t* name) {
    const _variant_t v = Get(bag, name);
    return V_VT(&v) == VT_UI4 ? V_UI4(&v) : 0xDEADBEEFu;
}
inline VARTYPE GetVT(IXParam* bag, const wchar_t* name) { return V_VT(&Get(bag, name).GetVARIANT()); }

inline IXParam* Bag(IUIComponent* parent, RECT rc) {
    IXParam* bag = CreateXParam();
    if (parent) bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), parent);
    Put(bag, L"Left", rc.left);
    Put(bag, L"Top", rc.top);
    Put(bag, L"Width", rc.right - rc.left);
    Put(bag, L"Height", rc.bottom - rc.top);
    return bag;
}

inline CRichEditComponent* Create(IXParam* bag, HRESULT* hr = nullptr) {
    IUIComponent* out = nullptr;
    const HRESULT result = CUIHelper::CreateComponent(&out, L"RichEditComponent", nullptr, bag);
    if (hr) *hr = result;
    return SUCCEEDED(result) && out ? static_cast<CRichEditComponent*>(static_cast<CUIComponent*>(out)) : nullptr;
}

// Intercepts one message of a window: records wParam and lParam, lets a
// check look at what lParam points to during the call, and answers a
// canned value instead of the control.
class MessageSpy {
public:
    struct Call {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    MessageSpy(HWND hwnd, UINT msg, LRESULT answer, std::function<void(WPARAM, LPARAM)> inspect = {})
        : hwnd_(hwnd), msg_(msg), answer_(answer), inspect_(std::move(inspect)) {
        ::SetWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    }
    ~MessageSpy() { ::RemoveWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this)); }
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    const std::vector<Call>& Calls() const { return calls_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<MessageSpy*>(data);
        if (msg != self->msg_) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
        self->calls_.push_back(Call{msg, wParam, lParam});
        if (self->inspect_) self->inspect_(wParam, lParam);
        return self->answer_;
    }

    HWND hwnd_;
    UINT msg_;
    LRESULT answer_;
    std::function<void(WPARAM, LPARAM)> inspect_;
    std::vector<Call> calls_;
};

}  // namespace richtest
