// The compiled UI resource the XML loader hands to a component's
// InternalCreate: one element's class, fixed part and typed properties.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include <string>
#include <vector>

#include "vuruzo/ui_component.h"

namespace vuruzo {

struct BinUIProperty {
    long id = 0;          // framework-wide ID, 0 when known by name only
    std::wstring name;    // the attribute's name as written
    _variant_t value;
    bool delayed = false;
};

// Reference counted (created with one reference). The parent is held with
// a reference while the resource lives.
class CBinUIResource final : public IBinUIResource {
public:
    static CBinUIResource* Create();

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetClassName(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE GetID(BSTR* out) override;
    // E_FAIL with null when the resource has no parent.
    HRESULT STDMETHODCALLTYPE GetParentComponent(IUIComponent** out) override;
    HRESULT STDMETHODCALLTYPE GetRect(RECT* out) override;
    HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style, DWORD* exStyle) override;
    HRESULT STDMETHODCALLTYPE SetStyle(DWORD style, DWORD exStyle) override;
    HRESULT STDMETHODCALLTYPE GetCaption(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE GetPropertyCount(long* out) override;
    // E_INVALIDARG for an index out of range.
    HRESULT STDMETHODCALLTYPE GetPropertyAt(long index, long* globalId, VARIANT* value, BOOL* delayed) override;
    HRESULT STDMETHODCALLTYPE GetPropertyNameAt(long index, BSTR* out) override;

    void SetParent(IUIComponent* parent);

    std::wstring className;
    std::wstring id;
    std::wstring caption;
    RECT rect{};
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<BinUIProperty> properties;

private:
    CBinUIResource() = default;
    ~CBinUIResource();

    long m_refCount = 1;
    IUIComponent* m_parent = nullptr;
};

// Types an attribute's text: "-?[0-9]+" within 32 bits → VT_I4, "0x" with
// 1 to 8 hex digits → VT_UI4, "true"/"false" (any case) → VT_BOOL, a leading
// apostrophe → the rest as VT_BSTR, anything else → VT_BSTR.
_variant_t TypeXmlValue(const std::wstring& text);

// A fixed numeric value: decimal (signed) or 0x-hex, or several of them
// joined by "|" (ORed together) when allowFlags. False for anything else.
bool ParseFixedNumber(const std::wstring& text, bool allowFlags, unsigned long* out);

}  // namespace vuruzo
