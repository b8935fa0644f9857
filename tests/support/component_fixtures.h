// Stand-ins the component tests (and the benchmarks) share, with no
// GoogleTest in them: a plain window standing for the parent component, an
// embedded object that does the least, and a compiled resource (with the
// parameter bags of param_bag.h). The component tests' kit (the recording
// parent, the fixture, the property driver) is in support/component_test.h.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <comutil.h>

#include <string>
#include <vector>

#include "param_bag.h"
#include "vuruzo/Vuruzo.h"

namespace testsupport {

// A plain window standing for a parent component. It is made with one
// reference, which its maker releases.
class HostWrapper : public CWindowComponentBase {
public:
    explicit HostWrapper(HWND hwnd) : hwnd_(hwnd) { AddRef(); }
    HWND GetWindowHandle() override { return hwnd_; }

private:
    HWND hwnd_;
};

// The IOleObject methods of an embedded object that does the least: success
// or E_NOTIMPL, out parameters cleared, an extent of 19 x 19 pixels at
// 96 dpi. A derived object adds QueryInterface and its reference counting,
// and overrides what it counts.
class OleObjectStub : public IOleObject {
public:
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
        if (site) *site = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override {
        if (id) *id = CLSID_NULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* size) override {
        if (!size) return E_POINTER;
        *size = SIZEL{503, 503};  // 19 pixels at 96 dpi
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* cookie) override {
        if (cookie) *cookie = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        if (status) *status = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
};

// A compiled resource held on the stack: its fields are what it answers.
// Properties go by framework ID, or by name when the ID is 0.
class FakeBinResource : public IBinUIResource {
public:
    struct Property {
        long id;
        std::wstring name;
        _variant_t value;
        BOOL delayed;
    };

    std::wstring className = L"Panel";
    std::wstring id;
    IUIComponent* parent = nullptr;  // borrowed
    RECT rect{0, 0, 100, 100};
    DWORD style = WS_POPUP | WS_VISIBLE;
    DWORD exStyle = 0;
    std::wstring caption;
    std::vector<Property> properties;

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t*, void** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    long STDMETHODCALLTYPE AddRef() override { return 2; }
    long STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassName(BSTR* out) override { return Copy(className, out); }
    HRESULT STDMETHODCALLTYPE GetID(BSTR* out) override { return Copy(id, out); }
    HRESULT STDMETHODCALLTYPE GetParentComponent(IUIComponent** out) override {
        *out = parent;
        if (!parent) return E_FAIL;
        parent->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRect(RECT* out) override {
        *out = rect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetStyle(DWORD* outStyle, DWORD* outExStyle) override {
        *outStyle = style;
        *outExStyle = exStyle;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetStyle(DWORD newStyle, DWORD newExStyle) override {
        style = newStyle;
        exStyle = newExStyle;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCaption(BSTR* out) override { return Copy(caption, out); }
    HRESULT STDMETHODCALLTYPE GetPropertyCount(long* out) override {
        *out = static_cast<long>(properties.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyAt(long index, long* outId, VARIANT* value, BOOL* delayed) override {
        if (index < 0 || index >= static_cast<long>(properties.size())) return E_FAIL;
        const Property& p = properties[static_cast<size_t>(index)];
        *outId = p.id;
        *delayed = p.delayed;
        VariantInit(value);
        return VariantCopy(value, const_cast<VARIANT*>(static_cast<const VARIANT*>(&p.value)));
    }
    HRESULT STDMETHODCALLTYPE GetPropertyNameAt(long index, BSTR* out) override {
        if (index < 0 || index >= static_cast<long>(properties.size())) return E_FAIL;
        const Property& p = properties[static_cast<size_t>(index)];
        *out = p.id ? nullptr : SysAllocString(p.name.c_str());
        return S_OK;
    }

private:
    static HRESULT Copy(const std::wstring& text, BSTR* out) {
        *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
};

}  // namespace testsupport
