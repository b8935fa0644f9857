// The framework's plug-in loader, driven with a real plug-in DLL.
#include <string>

#include <gtest/gtest.h>

#include "vuruzo/Vuruzo.h"

namespace {

const wchar_t kPluginDll[] = L"vuruzo_test_plugin.dll";

// The plug-in lies beside the test program. Adding 1 to the position keeps the separator; with no
// separator found, the sum wraps to 0 and the bare DLL name is left.
std::wstring PluginPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L"\\/") + 1) + kPluginDll;
}

template <class Fn>
Fn PluginExport(const char* name) {
    // GetModuleHandleW adds no reference, so looking up an export does not keep the DLL loaded.
    // The tests that expect it to be gone depend on that.
    HMODULE dll = GetModuleHandleW(kPluginDll);
    return dll ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name))) : nullptr;
}

// Calls the export without a null check, so it may be used only while the DLL is loaded.
long Terminated() { return PluginExport<long(WINAPI*)()>("TestPluginTerminated")(); }
long SkinLoads() { return PluginExport<long(WINAPI*)()>("TestPluginSkinLoads")(); }

// Only the address of this host matters: the test compares it with the one the plug-in received.
struct Host : IUIHost {
    HRESULT STDMETHODCALLTYPE GetMessageBoxOwner(IUIComponent** out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
};

class VuruzoLoader : public ::testing::Test {
protected:
    // Runs after a failed test as well, so no plug-in or skin is carried over into the next one.
    void TearDown() override {
        UISetSkinManager(nullptr);
        UIUnloadPlugins();
    }
};

TEST_F(VuruzoLoader, LoadsBindsAndRegistersThePlugin) {
    Host host;
    IUIPlugin* plugin = nullptr;
    ASSERT_EQ(UILoadPlugin(PluginPath().c_str(), 77, &host, &plugin), S_OK);
    ASSERT_TRUE(plugin);
    long cookie = 0;
    EXPECT_EQ(plugin->GetHostCookie(&cookie), S_OK);
    EXPECT_EQ(cookie, 77);
    EXPECT_EQ(PluginExport<IUIHost*(WINAPI*)()>("TestPluginHost")(), &host);
    EXPECT_EQ(UIGetPluginCount(), 1);

    // Its classes are creatable by name, in any case.
    IUIComponent* panel = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&panel, L"pluginpanel", nullptr, nullptr), S_OK);
    IUIComponent* item = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&item, L"PluginItem", panel, nullptr), S_OK);
    BSTR name = nullptr;
    item->UIGetClassName(&name);
    EXPECT_STREQ(name, L"PluginItem");
    SysFreeString(name);
    // Both components are released before the unload. One that is still held would keep the DLL in
    // memory, and the last check would fail.
    item->Release();
    panel->Release();

    EXPECT_EQ(UIUnloadPlugin(plugin), S_OK);
    EXPECT_EQ(UIGetPluginCount(), 0);
    EXPECT_EQ(GetModuleHandleW(kPluginDll), nullptr);  // unloaded, having been terminated
}

TEST_F(VuruzoLoader, ClassSkinsLoadWhenASkinIsReady) {
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    ASSERT_EQ(UILoadPlugin(PluginPath().c_str(), 0, nullptr, nullptr), S_OK);
    // The plug-in has two classes and each loads its skin once: 2. Setting a skin manager again,
    // even the same one, repeats this and makes 4.
    EXPECT_EQ(SkinLoads(), 2);  // both classes, at load time
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    EXPECT_EQ(SkinLoads(), 4);  // and again for every skin
    skin->Release();
}

TEST_F(VuruzoLoader, KeepsTheDllWhileItsComponentsLive) {
    CUIPluginModule module;
    ASSERT_EQ(module.Load(PluginPath().c_str(), 5), S_OK);
    EXPECT_EQ(module.Name(), L"Test plug-in");
    EXPECT_EQ(module.Description(), L"components of the tests");
    EXPECT_EQ(module.ClassNames(), (std::vector<std::wstring>{L"PluginItem", L"PluginPanel"}));
    IUIComponent* held = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&held, L"PluginPanel", nullptr, nullptr), S_OK);

    module.Unload();
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(UIGetPluginCount(), 0);
    // Has to stop the test on failure, because Terminated calls into the DLL. The plug-in is
    // terminated and off the list by now; only its code stays, for the component still held.
    ASSERT_NE(GetModuleHandleW(kPluginDll), nullptr);
    EXPECT_EQ(Terminated(), 1);
    // The component's code is still there.
    long count = -1;
    EXPECT_EQ(held->GetChildComponentCount(&count), S_OK);
    held->Release();
}

TEST_F(VuruzoLoader, UnloadPluginsDestroysTheLiveComponents) {
    ASSERT_EQ(UILoadPlugin(PluginPath().c_str(), 0, nullptr, nullptr), S_OK);
    IUIComponent* panel = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&panel, L"PluginPanel", nullptr, nullptr), S_OK);
    IUIComponent* item = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&item, L"PluginItem", panel, nullptr), S_OK);
    item->Release();  // only the tree holds the item
    // S_FALSE says that something outlived the call. The item is destroyed all the same, so the
    // panel, still callable, reports 0 children.
    EXPECT_EQ(UIUnloadPlugins(), S_FALSE);  // the panel is still referenced
    long count = -1;
    panel->GetChildComponentCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Terminated(), 1);
    panel->Release();
}

TEST_F(VuruzoLoader, FailuresLeaveNothingLoaded) {
    // Starts as a non-null value so that the check below proves a failed load clears it.
    IUIPlugin* plugin = reinterpret_cast<IUIPlugin*>(1);
    EXPECT_EQ(UILoadPlugin(L"Z:\\no\\such\\plugin.dll", 0, nullptr, &plugin), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(plugin, nullptr);
    // A DLL without the plug-in export.
    EXPECT_EQ(UILoadPlugin(L"Vuruzo.dll", 0, nullptr, &plugin), HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(UIGetPluginCount(), 0);
    EXPECT_EQ(UILoadPlugin(nullptr, 0, nullptr, &plugin), STG_E_INVALIDPARAMETER);

    // Loading the same DLL twice registers it once, counted.
    IUIPlugin* first = nullptr;
    IUIPlugin* second = nullptr;
    ASSERT_EQ(UILoadPlugin(PluginPath().c_str(), 0, nullptr, &first), S_OK);
    // The second load gives back the same plug-in with S_FALSE and raises its count to 2, so two
    // unloads are needed. After the first it is not terminated yet; after the second the DLL is
    // gone.
    EXPECT_EQ(UILoadPlugin(PluginPath().c_str(), 0, nullptr, &second), S_FALSE);
    EXPECT_EQ(first, second);
    EXPECT_EQ(UIGetPluginCount(), 1);
    EXPECT_EQ(UIUnloadPlugin(first), S_OK);
    EXPECT_EQ(Terminated(), 0);
    EXPECT_EQ(UIUnloadPlugin(first), S_OK);
    EXPECT_EQ(GetModuleHandleW(kPluginDll), nullptr);
}

}  // namespace
