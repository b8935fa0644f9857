#include "core/plugin.h"

#include <string>

#include "core/registry.h"
#include "core/string_copy.h"
#include "platform/entry_guard.h"
#include "richedit/image_animator.h"

namespace {

// The plug-in's texts as the library stores them: 8-bit strings, the
// description in the Chinese code page 936 ("a heap of commonly used window
// controls is written here").
constexpr char kPluginName[] = "Dedere controls";
constexpr char kPluginDescription[] =
    "\xd5\xe2\xc0\xef\xd0\xb4\xc1\xcb\xd2\xbb\xb6\xd1\xb3\xa3\xd3\xc3\xb5\xc4\xb4\xb0\xbf\xda\xbf\xd8\xbc\xfe";
constexpr UINT kNameCodePage = CP_ACP;   // plain ASCII: any code page reads it
constexpr UINT kDescriptionCodePage = 936;

// Converts an 8-bit text of a known code page; empty when it does not
// convert (the code page missing, invalid bytes) or memory runs out.
std::wstring Decode(const char* text, UINT codePage) noexcept {
    try {
        const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
        if (length <= 1) return std::wstring();
        std::wstring out(static_cast<size_t>(length), L'\0');
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, -1, &out[0], length) != length)
            return std::wstring();
        out.resize(static_cast<size_t>(length) - 1);
        return out;
    } catch (...) {
        platform::ReportCurrentException("Decode");
        return std::wstring();
    }
}

// A hook the host may install on the plug-in; nothing in the library does.
struct IPluginHook {
    virtual HRESULT STDMETHODCALLTYPE Invoke(long value) = 0;
};
struct IPluginHookNoArgs {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

// The descriptor registered under a class name, for the factory's lookups.
// E_FAIL when there is no registry, the name is not registered or its
// descriptor is null.
HRESULT FindDescriptor(const wchar_t* className, CRuntimeUIComponent** out) {
    *out = core::FindRegisteredClass(className);
    return *out ? S_OK : E_FAIL;
}

// Creates components by registered class name and answers questions about
// the registered classes. Every operation checks its arguments first, clears
// its out pointer, then looks the class up in the registry.
class CDynamicUIFactory final : public IUIFactory {
public:
    HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* className, IUIComponent** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return platform::GuardEntry("CDynamicUIFactory::CreateComponentByClass", [&] {
            CRuntimeUIComponent* descriptor = nullptr;
            HRESULT hr = FindDescriptor(className, &descriptor);
            if (FAILED(hr)) return hr;
            *out = descriptor->CreateInstance();
            // A component that could not be made is a failure, not an empty success.
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }

    HRESULT STDMETHODCALLTYPE GetComponentClassCount(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = 0;
        CRumtimeUIComponentMap* registry = GetUIComponentMap();
        if (!registry) return E_FAIL;
        *out = registry->GetCount();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetComponentClassNameAt(long index, BSTR* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return platform::GuardEntry("CDynamicUIFactory::GetComponentClassNameAt", [&] {
            CRumtimeUIComponentMap* registry = GetUIComponentMap();
            CRumtimeUIComponentMap::iterator it;
            if (!registry || !registry->GetAt(index, it)) return E_FAIL;
            *out = core::CopyToBstr(it.GetName());
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }

    HRESULT STDMETHODCALLTYPE GetComponentPropertyMap(const wchar_t* className,
                                                      CUIComponentPropertyMap2** out) override {
        if (!className || !out) return STG_E_INVALIDPARAMETER;
        *out = nullptr;
        return platform::GuardEntry("CDynamicUIFactory::GetComponentPropertyMap", [&] {
            CRuntimeUIComponent* descriptor = nullptr;
            HRESULT hr = FindDescriptor(className, &descriptor);
            if (FAILED(hr)) return hr;
            *out = descriptor->GetStaticPropertyMap2();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE LoadComponentClassSkin(const wchar_t* className, long value) override {
        if (!className) return STG_E_INVALIDPARAMETER;
        return platform::GuardEntry("CDynamicUIFactory::LoadComponentClassSkin", [&] {
            CRuntimeUIComponent* descriptor = nullptr;
            HRESULT hr = FindDescriptor(className, &descriptor);
            if (FAILED(hr)) return hr;
            descriptor->OnSkinManagerReady(value);  // its own result does not matter here
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        CRumtimeUIComponentMap* registry = GetUIComponentMap();
        if (!registry) return E_FAIL;  // *out stays as it was
        *out = registry;
        return S_OK;
    }
};

// The one plug-in object: the plug-in's texts, three hooks that nothing
// installs, the embedded factory and what the host handed over.
class CStandardUIPlugin final : public IUIPlugin {
public:
    // Built at load; a text that cannot be converted stays empty rather than
    // failing the load.
    CStandardUIPlugin() noexcept
        : name_(Decode(kPluginName, kNameCodePage)), description_(Decode(kPluginDescription, kDescriptionCodePage)) {}
    CStandardUIPlugin(const CStandardUIPlugin&) = delete;
    CStandardUIPlugin& operator=(const CStandardUIPlugin&) = delete;

    // Each out pointer given receives its own copy; after a failed copy every
    // out pointer given is null and the caller owns nothing.
    HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) override {
        if (name) *name = nullptr;
        if (description) *description = nullptr;
        BSTR nameCopy = nullptr;
        if (name && !(nameCopy = CopyText(name_))) return E_OUTOFMEMORY;
        BSTR descriptionCopy = nullptr;
        if (description && !(descriptionCopy = CopyText(description_))) {
            SysFreeString(nameCopy);
            return E_OUTOFMEMORY;
        }
        if (name) *name = nameCopy;
        if (description) *description = descriptionCopy;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetFactory(IUIFactory** out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = &factory_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE InvokeHook1(long value) override {
        return platform::GuardEntry("CStandardUIPlugin::InvokeHook1",
                                    [&] { return hook1_ ? hook1_->Invoke(value) : E_FAIL; });
    }
    HRESULT STDMETHODCALLTYPE InvokeHook2(long value) override {
        return platform::GuardEntry("CStandardUIPlugin::InvokeHook2",
                                    [&] { return hook2_ ? hook2_->Invoke(value) : E_FAIL; });
    }
    HRESULT STDMETHODCALLTYPE InvokeHook3() override {
        return platform::GuardEntry("CStandardUIPlugin::InvokeHook3",
                                    [&] { return hook3_ ? hook3_->Invoke() : E_FAIL; });
    }

    HRESULT STDMETHODCALLTYPE SetHost(long cookie, IUIHost* host) override {
        cookie_ = cookie;
        host_ = host;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Terminate() override {
        core::DestroyUIComponentMap();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetHostCookie(long* out) override {
        if (!out) return STG_E_INVALIDPARAMETER;
        *out = cookie_;
        return S_OK;
    }

    IUIHost* Host() const noexcept { return host_; }

private:
    // A copy for the caller, or null when out of memory (never an empty
    // string in place of the text).
    static BSTR CopyText(const std::wstring& text) noexcept {
        return core::CopyToBstr(text.c_str(), static_cast<UINT>(text.size()));
    }

    std::wstring name_;
    std::wstring description_;
    IPluginHook* hook1_ = nullptr;
    IPluginHook* hook2_ = nullptr;
    IPluginHookNoArgs* hook3_ = nullptr;
    CDynamicUIFactory factory_;
    IUIHost* host_ = nullptr;  // borrowed: the host outlives the plug-in
    long cookie_ = 0;
};

CStandardUIPlugin g_plugin;
HINSTANCE g_module = nullptr;

}  // namespace

extern "C" IUIPlugin* WINAPI GetVazUIPlugin() { return &g_plugin; }

namespace core {

IUIHost* PluginHost() noexcept { return g_plugin.Host(); }
HINSTANCE ModuleHandle() noexcept { return g_module; }

}  // namespace core

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    // At process termination the pool threads are gone: unloading must not wait for a tick.
    if (reason == DLL_PROCESS_DETACH && reserved) richedit::CImageAnimator::NoteProcessTermination();
    return TRUE;
}
