// A plug-in DLL of the tests, loaded by path through the framework's loader:
// two classes, and exports that let the tests read what the framework did.
#include "test_components.h"

namespace {

vuzt::TestDescriptor<vuzt::TestWindowComponent> g_panel(L"PluginPanel");
vuzt::TestDescriptor<vuzt::TestWindowlessComponent> g_item(L"PluginItem");

// Kept outside the plug-in object so that the exports at the end can read it without an interface.
// The host pointer is stored as passed, with no reference taken here.
struct State {
    long terminated = 0;
    long hostCookie = 0;
    IUIHost* host = nullptr;
};
State g_state;

class Plugin : public testsupport::TestPlugin {
public:
    explicit Plugin(IUIFactory* factory) : TestPlugin(factory) {}
    HRESULT STDMETHODCALLTYPE SetHost(long cookie, IUIHost* host) override {
        g_state.hostCookie = cookie;
        g_state.host = host;
        return TestPlugin::SetHost(cookie, host);
    }
    HRESULT STDMETHODCALLTYPE Terminate() override {
        ++g_state.terminated;
        return TestPlugin::Terminate();
    }
};

// Both classes are added on the first call: the lambda initialises a static, so later calls skip
// it and return the same filled map.
CRumtimeUIComponentMap& Map() {
    static CRumtimeUIComponentMap map;
    static bool filled = [] {
        map.Add(L"PluginPanel", &g_panel);
        map.Add(L"PluginItem", &g_item);
        return true;
    }();
    (void)filled;
    return map;
}

// The order of these globals matters. Map() runs while g_factory is constructed and stores the
// addresses of g_panel and g_item, which are constructed by then because they are defined further
// up.
testsupport::TestFactory g_factory(&Map());
Plugin g_plugin(&g_factory);

}  // namespace

extern "C" __declspec(dllexport) IUIPlugin* WINAPI GetVazUIPlugin() { return &g_plugin; }

extern "C" __declspec(dllexport) long WINAPI TestPluginTerminated() { return g_state.terminated; }
extern "C" __declspec(dllexport) long WINAPI TestPluginCookie() { return g_state.hostCookie; }
extern "C" __declspec(dllexport) IUIHost* WINAPI TestPluginHost() { return g_state.host; }
extern "C" __declspec(dllexport) long WINAPI TestPluginSkinLoads() { return g_panel.skinCalls + g_item.skinCalls; }
