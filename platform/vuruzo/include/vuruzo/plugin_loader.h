// The framework side of loading component plug-ins: load the DLL, take its
// plug-in object and factory, read its name, hand it the host, and register
// its factory so that components can be created by class name. A plug-in
// registered while a skin is applied reads its class-level skin values at
// once; every registered plug-in reads them again whenever a skin becomes
// ready.
#pragma once

#include "vuruzo/ui_plugin.h"
#include "vuruzo/vuruzo_api.h"

#include <string>
#include <vector>

// Loads a plug-in DLL by path: LoadLibraryW, "GetVazUIPlugin", GetPluginInfo
// once, GetFactory, SetHost(cookie, host), then registers the factory. *out
// (optional) receives the plug-in object. On failure nothing stays loaded.
VUZ_API HRESULT UILoadPlugin(const wchar_t* path, long cookie, IUIHost* host, IUIPlugin** out);
// Registers a plug-in the host loaded itself (its factory is taken with
// GetFactory). S_FALSE when it is registered already.
VUZ_API HRESULT UIRegisterPlugin(IUIPlugin* plugin);
// Unregisters one plug-in: calls Terminate and, for a DLL loaded by
// UILoadPlugin, frees it (kept loaded while components made by it live).
VUZ_API HRESULT UIUnloadPlugin(IUIPlugin* plugin);
// Destroys the live components, then unregisters every plug-in as above.
VUZ_API HRESULT UIUnloadPlugins();
// The registered factories in registration order (borrowed pointers).
VUZ_API long UIGetPluginCount();
VUZ_API IUIFactory* UIGetPluginFactory(long index);
// Asks every registered factory for a class's static property map (exact
// name); null when none knows the class.
VUZ_API CUIComponentPropertyMap2* UIFindComponentPropertyMap(const wchar_t* className);
// Calls LoadComponentClassSkin(name, 0) for every class of every registered
// plug-in.
VUZ_API void UILoadAllClassSkins();

// One loaded plug-in, owned by the caller: loads through UILoadPlugin and
// unloads (Terminate, FreeLibrary) when destroyed.
class VUZ_API CUIPluginModule {
public:
    CUIPluginModule() = default;
    ~CUIPluginModule();
    CUIPluginModule(const CUIPluginModule&) = delete;
    CUIPluginModule& operator=(const CUIPluginModule&) = delete;

    // Loads the DLL by full path and binds its plug-in object and factory.
    // On failure everything is left unloaded and the HRESULT says why.
    HRESULT Load(const wchar_t* path, long hostCookie = 0, IUIHost* host = nullptr);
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
    IUIPlugin* plugin_ = nullptr;
    IUIFactory* factory_ = nullptr;
    std::wstring name_;
    std::wstring description_;
};
