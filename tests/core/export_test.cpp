// The library as a host sees it: loaded by path, reached through its export.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/plugin.h"
#include "vuruzo/Vuruzo.h"

namespace {

std::wstring ModuleDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

TEST(ExportTest, HostLoadsTheLibraryAndReachesThePlugin) {
    HMODULE dll = LoadLibraryW((ModuleDir() + L"duredudi.dll").c_str());
    ASSERT_TRUE(dll);
    auto get = reinterpret_cast<GetVazUIPluginFn>(reinterpret_cast<void*>(GetProcAddress(dll, "GetVazUIPlugin")));
    ASSERT_TRUE(get);
    // The same name is also reachable by ordinal 1.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(1))), reinterpret_cast<void*>(get));
    IUIPlugin* plugin = get();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(get(), plugin);
    BSTR name = nullptr;
    EXPECT_EQ(plugin->GetPluginInfo(&name, nullptr), S_OK);
    EXPECT_STREQ(name, L"Dedere controls");
    SysFreeString(name);
    FreeLibrary(dll);
}

TEST(ExportTest, FrameworkLoaderBindsPluginAndFactory) {
    CUIPluginModule module;
    ASSERT_EQ(module.Load((ModuleDir() + L"duredudi.dll").c_str(), 77), S_OK);
    EXPECT_EQ(module.Name(), L"Dedere controls");
    EXPECT_FALSE(module.Description().empty());
    ASSERT_TRUE(module.Factory());
    long cookie = 0;
    EXPECT_EQ(module.Plugin()->GetHostCookie(&cookie), S_OK);
    EXPECT_EQ(cookie, 77);
    module.Unload();
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(module.Load(L"Z:\\no\\such\\plugin.dll"), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(module.IsLoaded());
}

// The road the gallery and a host take: the framework's loader lists every
// class, and each one is created through the factory and released again.
TEST(ExportTest, FrameworkLoaderListsAndCreatesEveryClass) {
    CUIPluginModule module;
    ASSERT_EQ(module.Load((ModuleDir() + L"duredudi.dll").c_str()), S_OK);
    const std::vector<std::wstring> names = module.ClassNames();
    ASSERT_EQ(names.size(), 45u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
    for (const std::wstring& name : names) {
        IUIComponent* component = nullptr;
        ASSERT_EQ(module.Factory()->CreateComponentByClass(name.c_str(), &component), S_OK) << name;
        ASSERT_TRUE(component) << name;
        EXPECT_EQ(component->Release(), 0) << name;
    }
    // The framework finds the plug-in's maps by class name.
    EXPECT_TRUE(UIFindComponentPropertyMap(L"coolmenu"));
    module.Unload();
    EXPECT_FALSE(UIFindComponentPropertyMap(L"coolmenu"));
}

}  // namespace
