// The framework side of loading a component plug-in: load the DLL, take its
// plug-in object and factory, read its name, and hand it the host.
#pragma once

#include "vuruzo/ui_plugin.h"
#include "vuruzo/vuruzo_api.h"

#include <string>
#include <vector>

class VUZ_API CUIPluginModule {
public:
    CUIPluginModule() = default;
    ~CUIPluginModule();
    CUIPluginModule(const CUIPluginModule&) = delete;
    CUIPluginModule& operator=(const CUIPluginModule&) = delete;

    // Loads the DLL by full path and binds its plug-in object and factory.
    // On failure everything is left unloaded and the HRESULT says why.
    HRESULT Load(const wchar_t* path, long hostCookie = 0, void* host = nullptr);
    // Terminates the plug-in and unloads the DLL; safe to call twice.
    void Unload();

    bool IsLoaded() const { return plugin_ != nullptr; }
    IUIPlugin* Plugin() const { return plugin_; }
    IUIFactory* Factory() const { return factory_; }
    const std::wstring& Name() const { return name_; }
    const std::wstring& Description() const { return description_; }

    // Registered class names in the factory's order (empty when none).
    std::vector<std::wstring> ClassNames() const;

private:
    HMODULE module_ = nullptr;
    IUIPlugin* plugin_ = nullptr;
    IUIFactory* factory_ = nullptr;
    std::wstring name_;
    std::wstring description_;
};
