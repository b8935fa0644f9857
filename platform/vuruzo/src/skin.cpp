// The skin manager the framework holds, an in-memory implementation, and the
// typed readers of class-level skin values.
#include <cwchar>
#include <map>
#include <string>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/plugin_loader.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_helper.h"

namespace {

ISkinManager* g_skin = nullptr;

// Class-level values kept in memory: class name and key compare exactly.
class CMemorySkinManager final : public ISkinManager {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        if (!iid || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        if (std::wcscmp(iid, UIID_SkinManager) != 0) return E_FAIL;
        *out = static_cast<ISkinManager*>(this);
        AddRef();
        return S_OK;
    }
    long STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    long STDMETHODCALLTYPE Release() override {
        const long n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetThemeFolder(BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = SysAllocString(L"");
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetClassValue(const wchar_t* className, const wchar_t* key, VARIANT* out) override {
        if (!className || !key || !out) return STG_E_INVALIDPARAMETER;
        VariantInit(out);
        return platform::GuardEntry("ISkinManager::GetClassValue", [&]() -> HRESULT {
            auto it = values_.find(Key(className, key));
            if (it == values_.end()) return E_FAIL;
            return VariantCopy(out, &it->second);
        });
    }
    HRESULT STDMETHODCALLTYPE FindRender(const wchar_t*, const wchar_t*, IUIComponent** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetClassValue(const wchar_t* className, const wchar_t* key, const VARIANT* value) override {
        if (!className || !key || !value) return STG_E_INVALIDPARAMETER;
        return platform::GuardEntry("ISkinManager::SetClassValue", [&]() -> HRESULT {
            _variant_t copy(*value);  // throws on a failed copy, before anything changes
            values_[Key(className, key)] = copy;
            return S_OK;
        });
    }

private:
    ~CMemorySkinManager() = default;
    static std::wstring Key(const wchar_t* className, const wchar_t* key) {
        return std::wstring(className) + L'\n' + key;
    }

    volatile long refs_ = 1;
    std::map<std::wstring, _variant_t> values_;
};

// Reads the raw value into scratch; E_POINTER without a manager.
HRESULT ReadRaw(ISkinManager* manager, const wchar_t* className, const wchar_t* key, VARIANT& scratch) {
    VariantClear(&scratch);
    if (!manager) return E_POINTER;
    if (!className || !key) return STG_E_INVALIDPARAMETER;
    const HRESULT hr = manager->GetClassValue(className, key, &scratch);
    if (FAILED(hr)) return hr;
    return V_VT(&scratch) == VT_EMPTY ? E_FAIL : S_OK;
}

}  // namespace

namespace vuruzo {
ISkinManager* CurrentSkinManager() noexcept { return g_skin; }
}  // namespace vuruzo

ISkinManager* CUIHelper::GetSkinManager() { return g_skin; }

HRESULT UICreateMemorySkinManager(ISkinManager** out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("UICreateMemorySkinManager", [&]() -> HRESULT {
        *out = new CMemorySkinManager();
        return S_OK;
    });
}

HRESULT UISetSkinManager(ISkinManager* manager) {
    return platform::GuardEntry("UISetSkinManager", [&]() -> HRESULT {
        if (manager) manager->AddRef();
        ISkinManager* old = g_skin;
        g_skin = manager;
        if (old) old->Release();
        if (manager) UILoadAllClassSkins();
        return S_OK;
    });
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, _bstr_t& dest) {
    return platform::GuardEntry("CUISkinHelper::GetSkinProp", [&]() -> HRESULT {
        HRESULT hr = ReadRaw(manager, className, key, scratch);
        if (SUCCEEDED(hr)) {
            std::wstring text;
            if (vuruzo::VariantToString(scratch, &text))
                dest = _bstr_t(text.c_str());
            else
                hr = DISP_E_TYPEMISMATCH;
        }
        VariantClear(&scratch);
        return hr;
    });
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, unsigned long& dest) {
    HRESULT hr = ReadRaw(manager, className, key, scratch);
    if (SUCCEEDED(hr)) {
        long value = 0;
        if (vuruzo::VariantToLong(scratch, &value))
            dest = static_cast<unsigned long>(value);
        else
            hr = DISP_E_TYPEMISMATCH;
    }
    VariantClear(&scratch);
    return hr;
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT& scratch, int& dest) {
    HRESULT hr = ReadRaw(manager, className, key, scratch);
    if (SUCCEEDED(hr)) {
        long value = 0;
        if (vuruzo::VariantToLong(scratch, &value))
            dest = static_cast<int>(value);
        else
            hr = DISP_E_TYPEMISMATCH;
    }
    VariantClear(&scratch);
    return hr;
}

HRESULT CUISkinHelper::GetSkinProp(ISkinManager* manager, const wchar_t* className, const wchar_t* key,
                                   VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantClear(out);
    return ReadRaw(manager, className, key, *out);
}
