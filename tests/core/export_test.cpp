// The library as a host sees it: loaded by path, reached through its export.
#include <string>

#include <gtest/gtest.h>

#include "core/plugin.h"
#include "vuruzo/plugin_loader.h"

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

}  // namespace
