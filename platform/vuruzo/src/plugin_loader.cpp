#include "vuruzo/plugin_loader.h"

#include "platform/entry_guard.h"

namespace {

std::wstring TakeBstr(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

}  // namespace

CUIPluginModule::~CUIPluginModule() { Unload(); }

HRESULT CUIPluginModule::Load(const wchar_t* path, long hostCookie, void* host) {
    if (!path) return STG_E_INVALIDPARAMETER;
    Unload();
    module_ = LoadLibraryW(path);
    if (!module_) return HRESULT_FROM_WIN32(GetLastError());
    auto entry = reinterpret_cast<GetVazUIPluginFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, VAZ_PLUGIN_ENTRY_NAME)));
    IUIPlugin* plugin = entry ? entry() : nullptr;
    IUIFactory* factory = nullptr;
    HRESULT hr = plugin ? plugin->GetFactory(&factory) : E_NOINTERFACE;
    if (SUCCEEDED(hr) && !factory) hr = E_NOINTERFACE;
    if (FAILED(hr)) {
        FreeLibrary(module_);
        module_ = nullptr;
        return hr;
    }
    plugin_ = plugin;
    factory_ = factory;
    BSTR name = nullptr, description = nullptr;
    if (SUCCEEDED(plugin_->GetPluginInfo(&name, &description))) {
        name_ = TakeBstr(name);
        description_ = TakeBstr(description);
    }
    plugin_->SetHost(hostCookie, host);
    return S_OK;
}

void CUIPluginModule::Unload() {
    if (plugin_) plugin_->Terminate();
    plugin_ = nullptr;
    factory_ = nullptr;
    name_.clear();
    description_.clear();
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

std::vector<std::wstring> CUIPluginModule::ClassNames() const {
    std::vector<std::wstring> names;
    long count = 0;
    if (!factory_ || FAILED(factory_->GetComponentClassCount(&count))) return names;
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (SUCCEEDED(factory_->GetComponentClassNameAt(i, &name)) && name)
            names.push_back(TakeBstr(name));
    }
    return names;
}
