#include "core/plugin.h"

#include "platform/entry_guard.h"

namespace {

// Component classes are registered as they are built; until then the factory
// has no registry and answers as a plug-in without classes does.
class CDynamicUIFactory final : public IUIFactory {
public:
    HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* className, IUIComponent** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassCount(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = 0;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassNameAt(long, BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetComponentPropertyMap(const wchar_t* className, CUIComponentPropertyMap2** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE LoadComponentClassSkin(const wchar_t* className, long) override {
        return className ? E_FAIL : STG_E_INVALIDPARAMETER;
    }
    HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) override {
        return out ? E_FAIL : STG_E_INVALIDPARAMETER;
    }
};

class CStandardUIPlugin final : public IUIPlugin {
public:
    HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) override {
        return platform::GuardEntry("GetPluginInfo", [&] {
            if (name) *name = SysAllocString(L"Dedere controls");
            if (description) *description = SysAllocString(L"\u8fd9\u91cc\u5199\u4e86\u4e00\u5806\u5e38\u7528\u7684\u7a97\u53e3\u63a7\u4ef6");
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetFactory(IUIFactory** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = &factory_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InvokeHook1(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook2(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook3() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE SetHost(long cookie, void* host) override {
        cookie_ = cookie;
        host_ = host;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Terminate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostCookie(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = cookie_;
        return S_OK;
    }

private:
    CDynamicUIFactory factory_;
    void* host_ = nullptr;
    long cookie_ = 0;
};

CStandardUIPlugin g_plugin;
HINSTANCE g_module = nullptr;

}  // namespace

extern "C" IUIPlugin* WINAPI GetVazUIPlugin() { return &g_plugin; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    return TRUE;
}
