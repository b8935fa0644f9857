// Loading and registering component plug-ins.
#include "vuruzo/plugin_loader.h"

#include <algorithm>

#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/component.h"
#include "vuruzo/skin.h"

namespace {

// Takes over the string: b is freed here and must not be used afterwards. SysStringLen supplies
// the length, so embedded null characters survive the copy, and a null b gives an empty string.
std::wstring TakeBstr(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

struct PluginEntry {
    IUIPlugin* plugin = nullptr;
    IUIFactory* factory = nullptr;
    HMODULE module = nullptr;  // null for a plug-in the host loaded itself
    // How many loads and registrations are still to be undone by UIUnloadPlugin. Two loads of one
    // plug-in make it 2; the first unload only lowers it to 1, the second brings it to 0 and
    // removes the entry.
    long registrations = 0;
    std::wstring name;
    std::wstring description;
};

// Never destroyed, like the live-component list: plug-ins may be unloaded
// after this module's static objects are gone.
std::vector<PluginEntry>& Plugins() {
    static auto* plugins = new std::vector<PluginEntry>();
    return *plugins;
}

// The pointer goes straight into the vector, so it holds only until the next registration or
// removal. Don't keep it across a call that may do either.
PluginEntry* FindPlugin(IUIPlugin* plugin) {
    for (PluginEntry& e : Plugins())
        if (e.plugin == plugin) return &e;
    return nullptr;
}

void LoadClassSkins(IUIFactory* factory) {
    long count = 0;
    if (!factory || FAILED(factory->GetComponentClassCount(&count))) return;
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        // A class whose name cannot be had is passed over and the rest are still loaded. The name
        // is freed on each turn, and SysFreeString accepts null.
        if (SUCCEEDED(factory->GetComponentClassNameAt(i, &name)) && name) factory->LoadComponentClassSkin(name, 0);
        SysFreeString(name);
    }
}

// Whether a live component's code lives in the module.
bool ModuleHasLiveComponents(HMODULE module) {
    for (CUIComponent* c : vuruzo::LiveComponents()) {
        HMODULE owner = nullptr;
        // An object's first pointer leads to the vtable of its most derived class, which lies in
        // the module that defines the class. Its address therefore tells whose code the component
        // needs, even when the base classes live elsewhere.
        const void* vtable = *reinterpret_cast<void* const*>(static_cast<IUIComponent*>(c));
        // The unchanged-refcount flag keeps the question from adding a reference to the module,
        // which would stop a later FreeLibrary from unloading it.
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(vtable), &owner) &&
            owner == module)
            return true;
    }
    return false;
}

// Adds a registration; a plug-in already registered is counted again.
HRESULT Register(IUIPlugin* plugin, HMODULE module, std::wstring name, std::wstring description) {
    if (PluginEntry* e = FindPlugin(plugin)) {
        ++e->registrations;
        if (module) FreeLibrary(module);  // the entry keeps its own load
        return S_FALSE;
    }
    IUIFactory* factory = nullptr;
    HRESULT hr = plugin->GetFactory(&factory);
    if (SUCCEEDED(hr) && !factory) hr = E_NOINTERFACE;
    // On a failure nothing has been stored and module still belongs to the caller, which has to
    // free it.
    if (FAILED(hr)) return hr;
    PluginEntry entry;
    entry.plugin = plugin;
    entry.factory = factory;
    entry.module = module;
    entry.registrations = 1;
    entry.name = std::move(name);
    entry.description = std::move(description);
    Plugins().push_back(std::move(entry));
    // Without a skin manager the class skins are left for UILoadAllClassSkins.
    if (vuruzo::CurrentSkinManager()) LoadClassSkins(factory);
    return S_OK;
}

// Removes an entry: Terminate, then FreeLibrary unless its components live.
HRESULT Unregister(IUIPlugin* plugin) {
    auto& plugins = Plugins();
    auto it = std::find_if(plugins.begin(), plugins.end(), [&](const PluginEntry& e) { return e.plugin == plugin; });
    if (it == plugins.end()) return E_FAIL;
    // Copied out first, because erase invalidates the iterator.
    const HMODULE module = it->module;
    // The entry goes before Terminate runs, so a lookup made from inside the plug-in's Terminate
    // no longer finds it. Terminate in turn must come before FreeLibrary, since its code is in
    // that module.
    plugins.erase(it);
    plugin->Terminate();
    if (!module) return S_OK;
    if (ModuleHasLiveComponents(module)) return S_FALSE;  // unloading would leave them without code
    FreeLibrary(module);
    return S_OK;
}

}  // namespace

HRESULT UILoadPlugin(const wchar_t* path, long cookie, IUIHost* host, IUIPlugin** out) {
    if (out) *out = nullptr;
    if (!path) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("UILoadPlugin", [&]() -> HRESULT {
        // This load adds one reference to the module. Every path below either frees it or leaves
        // it to a new entry, so an entry holds exactly one, however often its plug-in is loaded.
        HMODULE module = LoadLibraryW(path);
        if (!module) {
            const DWORD err = GetLastError();
            return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
        }
        auto entry = reinterpret_cast<GetVazUIPluginFn>(
            reinterpret_cast<void*>(GetProcAddress(module, VAZ_PLUGIN_ENTRY_NAME)));
        IUIPlugin* plugin = entry ? entry() : nullptr;
        if (!plugin) {
            FreeLibrary(module);
            return entry ? E_NOINTERFACE : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
        }
        // Loading the same file again gives the same module, and an entry function that returns
        // the same plug-in leads here. The caller gets the plug-in with S_FALSE, a success code,
        // and owes one more UIUnloadPlugin.
        if (PluginEntry* known = FindPlugin(plugin)) {
            ++known->registrations;
            FreeLibrary(module);
            if (out) *out = plugin;
            return S_FALSE;
        }
        BSTR name = nullptr, description = nullptr;
        std::wstring nameText, descriptionText;
        if (SUCCEEDED(plugin->GetPluginInfo(&name, &description))) {
            nameText = TakeBstr(name);
            descriptionText = TakeBstr(description);
        }
        IUIFactory* factory = nullptr;
        HRESULT hr = plugin->GetFactory(&factory);
        if (SUCCEEDED(hr) && !factory) hr = E_NOINTERFACE;
        if (FAILED(hr)) {
            FreeLibrary(module);
            return hr;
        }
        // The host is set before Register, because Register may already load class skins through
        // the plug-in's factory.
        plugin->SetHost(cookie, host);
        hr = Register(plugin, module, std::move(nameText), std::move(descriptionText));
        if (FAILED(hr)) {
            FreeLibrary(module);
            return hr;
        }
        if (out) *out = plugin;
        return S_OK;
    });
}

HRESULT UIRegisterPlugin(IUIPlugin* plugin) {
    if (!plugin) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("UIRegisterPlugin", [&]() -> HRESULT {
        BSTR name = nullptr, description = nullptr;
        std::wstring nameText, descriptionText;
        // The texts are asked for only when a new entry will store them; for a known plug-in
        // Register just raises the count.
        if (!FindPlugin(plugin) && SUCCEEDED(plugin->GetPluginInfo(&name, &description))) {
            nameText = TakeBstr(name);
            descriptionText = TakeBstr(description);
        }
        return Register(plugin, nullptr, std::move(nameText), std::move(descriptionText));
    });
}

HRESULT UIUnloadPlugin(IUIPlugin* plugin) {
    if (!plugin) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("UIUnloadPlugin", [&]() -> HRESULT {
        PluginEntry* e = FindPlugin(plugin);
        if (!e) return E_FAIL;
        // Only the last unload goes on to Unregister, so S_FALSE can come only from that one, when
        // live components keep the module loaded.
        if (--e->registrations > 0) return S_OK;
        return Unregister(plugin);
    });
}

HRESULT UIUnloadPlugins() {
    return platform::GuardEntry("UIUnloadPlugins", [&]() -> HRESULT {
        // Destroy every live tree from its root; the references the host
        // still holds keep the objects, but their windows and children go.
        std::vector<CUIComponent*> live = vuruzo::LiveComponents();
        std::vector<IUIComponent*> roots;
        for (CUIComponent* c : live) {
            // A child goes down with its root, so only parentless components are collected. One
            // whose count is already 0 must not be given a new reference.
            if (c->GetParentRaw() || c->IsDestroyed() || c->GetRefCount() <= 0) continue;
            c->AddRef();
            roots.push_back(c);
        }
        // All roots hold a reference before the first is destroyed, so destroying one cannot free
        // another that is still waiting in the list.
        for (IUIComponent* root : roots) root->DestroyComponent();
        for (IUIComponent* root : roots) root->Release();
        HRESULT result = S_OK;
        // Registration counts are ignored here. Unregister erases the front entry on each turn, so
        // the loop moves on even when a module has to stay loaded. The answer is the last result
        // that was not S_OK.
        while (!Plugins().empty()) {
            const HRESULT hr = Unregister(Plugins().front().plugin);
            if (hr != S_OK) result = hr;
        }
        return result;
    });
}

long UIGetPluginCount() { return static_cast<long>(Plugins().size()); }

// An index is a position in registration order, so removing an earlier plug-in shifts the later
// ones down by one. Anything out of range gives null.
IUIFactory* UIGetPluginFactory(long index) {
    if (index < 0 || static_cast<size_t>(index) >= Plugins().size()) return nullptr;
    return Plugins()[static_cast<size_t>(index)].factory;
}

CUIComponentPropertyMap2* UIFindComponentPropertyMap(const wchar_t* className) {
    if (!className) return nullptr;
    for (const PluginEntry& e : Plugins()) {
        CUIComponentPropertyMap2* map = nullptr;
        // The first plug-in in registration order that knows the class wins.
        if (SUCCEEDED(e.factory->GetComponentPropertyMap(className, &map)) && map) return map;
    }
    return nullptr;
}

void UILoadAllClassSkins() {
    platform::GuardCallback<int>("UILoadAllClassSkins", 0, [] {
        // A factory may register or unregister nothing here, but copy anyway.
        std::vector<IUIFactory*> factories;
        for (const PluginEntry& e : Plugins()) factories.push_back(e.factory);
        for (IUIFactory* f : factories) LoadClassSkins(f);
        return 0;
    });
}

// ---------------------------------------------------------------------------
// CUIPluginModule

CUIPluginModule::~CUIPluginModule() { Unload(); }

HRESULT CUIPluginModule::Load(const wchar_t* path, long hostCookie, IUIHost* host) {
    if (!path) return STG_E_INVALIDPARAMETER;
    // The former plug-in is given up before the new one is tried, so a failed load leaves this
    // object empty. A null path is refused earlier and changes nothing.
    Unload();
    return platform::GuardEntry("CUIPluginModule::Load", [&]() -> HRESULT {
        IUIPlugin* plugin = nullptr;
        HRESULT hr = UILoadPlugin(path, hostCookie, host, &plugin);
        // S_FALSE for a plug-in that was already loaded passes this test, and Load then answers
        // S_OK.
        if (FAILED(hr)) return hr;
        const PluginEntry* e = FindPlugin(plugin);
        if (!e) return E_FAIL;
        plugin_ = plugin;
        factory_ = e->factory;
        name_ = e->name;
        description_ = e->description;
        return S_OK;
    });
}

void CUIPluginModule::Unload() {
    // Undoes the one registration made by Load. Clearing plugin_ afterwards makes a second call,
    // such as the destructor's, do nothing.
    if (plugin_) UIUnloadPlugin(plugin_);
    plugin_ = nullptr;
    factory_ = nullptr;
    name_.clear();
    description_.clear();
}

std::vector<std::wstring> CUIPluginModule::ClassNames() const {
    std::vector<std::wstring> names;
    long count = 0;
    if (!factory_ || FAILED(factory_->GetComponentClassCount(&count))) return names;
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        // Classes without a name are left out, so the list can be shorter than the factory's
        // count. TakeBstr frees each name.
        if (SUCCEEDED(factory_->GetComponentClassNameAt(i, &name)) && name) names.push_back(TakeBstr(name));
    }
    return names;
}
