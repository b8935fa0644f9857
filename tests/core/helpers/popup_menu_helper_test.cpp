// CPopupMenuHelper: loading a menu from the theme's XML, the item and show
// commands, and letting menus go.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/popup_menu_helper.h"
#include "core/wtl_window_component_impl.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Drives CPopupMenuHelper against a fake menu class and checks what reaches that menu. The fixture
// writes a temporary theme with two menus and registers a plugin whose factory creates TestMenu,
// so the helper's Load goes through the real XML loading. Each TestMenu reports its life, its file
// property and the two commands it handles to one global log, and the tests read that log. The log
// also holds the answer that the menu gives back, which lets a test make commands fail.
struct Entry {
    std::wstring name;
    VARTYPE vt;
    std::wstring text;
};

// Counts and records for all menus of a test. It is shared because the menus are created by the
// factory, where a test can't pass anything in.
struct MenuLog {
    int live = 0;
    int destroyed = 0;  // DestroyComponent reached the menu
    std::vector<std::wstring> xmlFiles;  // property 171
    std::vector<long> commands;
    std::vector<Entry> lastBag;
    // Result of both recorded commands. A failure also keeps the show command from showing the
    // window.
    HRESULT answer = S_OK;
};
// Reset in SetUp, so counts don't carry over from one test to the next.
MenuLog g_log;

// Copies a bag into plain entries that outlive it. The type is that of the original value, while
// the text is a converted copy: a VT_I4 of 30 becomes type VT_I4 with text "30". A value that
// doesn't convert, or converts to a null string, gets "?", which keeps it apart from an empty
// string.
std::vector<Entry> Entries(IXParam* bag) {
    std::vector<Entry> entries;
    long count = 0;
    bag->GetCount(&count);
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        _variant_t value;
        bag->GetNameAt(i, &name);
        bag->GetValueAt(i, &value);
        _variant_t text;
        std::wstring s = SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.bstrVal ? text.bstrVal : L"?";
        entries.push_back(Entry{name ? name : L"", value.vt, s});
        SysFreeString(name);
    }
    return entries;
}

// A popup menu stand-in: a hidden popup window that command 410 shows.
class TestMenu : public CWTLWindowComponentImpl<TestMenu> {
public:
    DECLARE_WND_CLASS_EX(L"CoreHelperTestMenu", 0, COLOR_MENU)
    static _bstr_t ClassName() { return _bstr_t(L"TestMenu"); }

    TestMenu() { ++g_log.live; }
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override {
        return Create(parent, rect, name, style, exStyle, id, param);
    }
    ~TestMenu() override { --g_log.live; }

    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        // Built on the first call and kept for the life of the process. The base map is chained in
        // so that the inherited properties stay available beside 171.
        static CUIComponentPropertyMap2* map = [] {
            auto* m = new CUIComponentPropertyMap2();
            m->Add(171, nullptr, static_cast<UIPropertySetter>(&TestMenu::SetXmlFile), false);
            m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
            return m;
        }();
        return map;
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }
    long SetXmlFile(VARIANT v) {
        // A value of another type is recorded as a marker, so the comparison in the test fails
        // visibly instead of reading a wrong union member.
        g_log.xmlFiles.push_back(v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"<not a string>");
        return S_OK;
    }
    // Handles only 768 and 410 and leaves every other command to the base. A missing bag empties
    // lastBag, so entries of an earlier command can't be taken for this one. Returning true means
    // handled; the outcome itself travels in hr.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override {
        if (command != 768 && command != 410) return CWindowComponentBase::ProcessExecuteCommand(command, bag, hr);
        g_log.commands.push_back(command);
        g_log.lastBag = bag ? Entries(bag) : std::vector<Entry>{};
        // SW_SHOWNA shows the window without activating it.
        if (command == 410 && SUCCEEDED(g_log.answer) && m_hWnd) ::ShowWindow(m_hWnd, SW_SHOWNA);
        hr = g_log.answer;
        return true;
    }
    void OnDestroyComponent() override {
        ++g_log.destroyed;
        CWindowComponentBase::OnDestroyComponent();
    }
};

class Descriptor : public CRuntimeUIComponent {
public:
    _bstr_t GetComponentClassName() override { return TestMenu::ClassName(); }
    IUIComponent* CreateInstance() override {
        auto* menu = new TestMenu();
        menu->InternalSetClass(L"TestMenu");
        // The caller receives the menu with this one reference and has to release it.
        menu->AddRef();
        return static_cast<IUIComponent*>(menu);
    }
    CUIComponentPropertyMap2* GetStaticPropertyMap2() override { return TestMenu::GetStaticPropertyMap2(); }
    long OnSkinManagerReady(long) override { return 0; }
};

class Factory : public IUIFactory {
public:
    HRESULT STDMETHODCALLTYPE CreateComponentByClass(const wchar_t* cls, IUIComponent** out) override {
        if (!cls || !out) return STG_E_INVALIDPARAMETER;
        *out = std::wstring(cls) == L"TestMenu" ? descriptor_.CreateInstance() : nullptr;
        // An unknown class name gives a null pointer together with E_FAIL.
        return *out ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassCount(long* out) override {
        *out = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentClassNameAt(long, BSTR* out) override {
        *out = SysAllocString(L"TestMenu");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetComponentPropertyMap(const wchar_t*, CUIComponentPropertyMap2** out) override {
        *out = TestMenu::GetStaticPropertyMap2();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LoadComponentClassSkin(const wchar_t*, long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetComponentMap(CRumtimeUIComponentMap** out) override {
        *out = nullptr;
        return E_FAIL;
    }

private:
    // Lives inside the factory, which in turn lives inside the plugin, so all three go together.
    Descriptor descriptor_;
};

// Hands out a pointer to its own factory member, so it must stay alive while it is registered. The
// fixture keeps it as a member and unloads it in TearDown.
class Plugin : public IUIPlugin {
public:
    HRESULT STDMETHODCALLTYPE GetPluginInfo(BSTR* name, BSTR* description) override {
        if (name) *name = SysAllocString(L"menu test");
        if (description) *description = SysAllocString(L"");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFactory(IUIFactory** out) override {
        *out = &factory_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InvokeHook1(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook2(long) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE InvokeHook3() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE SetHost(long, IUIHost*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Terminate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostCookie(long* out) override {
        *out = 0;
        return S_OK;
    }

private:
    Factory factory_;
};

// A temporary theme holding common\test_menu.xml, applied for the test.
class CoreHelperPopupMenu : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        g_log = MenuLog{};
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps the directories of test processes running at the same time apart.
        theme_ = std::wstring(temp) + L"corehelper_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(theme_.c_str(), nullptr);
        CreateDirectoryW((theme_ + L"\\common").c_str(), nullptr);
        // UTF-16 text: the two bytes FF FE are the byte order mark, followed by "[T]" and a line
        // end at two bytes a character, 2 + 5 * 2 = 12. The length is given because the string
        // would otherwise end at its first zero byte.
        Write(L"skin.ini", std::string("\xFF\xFE[\0T\0]\0\r\0\n\0", 12));
        // Style 0x80000000 is WS_POPUP without WS_VISIBLE, so a loaded menu stays hidden until
        // command 410.
        Write(L"common\\test_menu.xml",
              "<Menus>\n"
              "  <TestMenu ID=\"ID_MENU_A\" Width=\"100\" Height=\"60\" Style=\"0x80000000\"/>\n"
              "  <TestMenu ID=\"ID_MENU_B\" Width=\"100\" Height=\"60\" Style=\"0x80000000\"/>\n"
              "</Menus>\n");
        ASSERT_EQ(UIApplySkin(theme_.c_str()), S_OK);
        ASSERT_EQ(UIRegisterPlugin(&plugin_), S_OK);
    }
    void TearDown() override {
        UIUnloadPlugin(&plugin_);
        // The theme is let go before its files are deleted.
        UIApplySkin(nullptr);
        DeleteFileW((theme_ + L"\\common\\test_menu.xml").c_str());
        DeleteFileW((theme_ + L"\\skin.ini").c_str());
        // RemoveDirectoryW only removes an empty directory, so the files go first and the inner
        // directory before the outer.
        RemoveDirectoryW((theme_ + L"\\common").c_str());
        RemoveDirectoryW(theme_.c_str());
        WindowTest::TearDown();
    }
    // Takes a path relative to the theme; its directory must already exist, since CreateFileW
    // doesn't create one.
    void Write(const std::wstring& rel, const std::string& bytes) {
        HANDLE h = CreateFileW((theme_ + L"\\" + rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }

    std::wstring theme_;
    Plugin plugin_;
};

TEST_F(CoreHelperPopupMenu, LoadRecordsTheFileAndASecondLoadLetsTheFirstGo) {
    {
        CPopupMenuHelper helper;
        ASSERT_TRUE(helper.Load(L"common\\test_menu.xml", L"ID_MENU_A"));
        IUIComponent* first = helper.GetMenu();
        ASSERT_NE(first, nullptr);
        const wchar_t* id = nullptr;
        first->UIGetID(&id);
        EXPECT_STREQ(id, L"ID_MENU_A");
        EXPECT_EQ(g_log.xmlFiles, (std::vector<std::wstring>{L"common\\test_menu.xml"}));
        EXPECT_EQ(g_log.live, 1);

        ASSERT_TRUE(helper.Load(L"common\\test_menu.xml", L"ID_MENU_B"));
        EXPECT_NE(helper.GetMenu(), first);
        EXPECT_EQ(g_log.destroyed, 1);  // the first, never shown, is gone with its window
        // One and not two: the second menu is alive and the first has been freed.
        EXPECT_EQ(g_log.live, 1);

        // A failed load leaves no menu.
        EXPECT_FALSE(helper.Load(L"common\\test_menu.xml", L"ID_NO_SUCH_MENU"));
        EXPECT_EQ(helper.GetMenu(), nullptr);
        EXPECT_EQ(g_log.live, 0);
        EXPECT_FALSE(helper.Show(1, 2, nullptr));
        EXPECT_EQ(helper.AddItem(0, L"ID", L"text"), STG_E_INVALIDPARAMETER);
    }
    // Show and AddItem without a menu failed inside the helper, so no command was sent.
    EXPECT_TRUE(g_log.commands.empty());
}

TEST_F(CoreHelperPopupMenu, AddItemAndShowSendTheirCommandsWithExactlyTheseEntries) {
    CPopupMenuHelper helper;
    ASSERT_TRUE(helper.Load(L"common\\test_menu.xml", L"ID_MENU_A"));
    EXPECT_EQ(helper.AddItem(0, L"ID_ITEM_0", L"First"), S_OK);
    ASSERT_EQ(g_log.commands, (std::vector<long>{768}));
    // A reference into the log, so these entries must be checked before the next command replaces
    // them.
    const std::vector<Entry>& item = g_log.lastBag;
    ASSERT_EQ(item.size(), 4u);
    EXPECT_EQ(item[0].name, L"Item");
    EXPECT_EQ(item[0].vt, VT_I4);
    EXPECT_EQ(item[0].text, L"0");
    EXPECT_EQ(item[1].name, L"ID");
    EXPECT_EQ(item[1].vt, VT_BSTR);
    EXPECT_EQ(item[1].text, L"ID_ITEM_0");
    EXPECT_EQ(item[2].name, L"strText");
    EXPECT_EQ(item[2].text, L"First");
    // AddItem was given no image, yet the entry is sent, as an empty string.
    EXPECT_EQ(item[3].name, L"strImage");
    EXPECT_EQ(item[3].vt, VT_BSTR);
    EXPECT_EQ(item[3].text, L"");

    CUIDefaultEventPoint ep;
    EXPECT_TRUE(helper.Show(30, 40, &ep));
    ASSERT_EQ(g_log.commands.back(), 410);
    std::vector<std::wstring> names;
    for (const Entry& e : g_log.lastBag) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"x", L"y", L"EventPointPtr", L"DoModal"}));
    EXPECT_EQ(g_log.lastBag[0].text, L"30");
    EXPECT_EQ(g_log.lastBag[1].text, L"40");
    // The event point travels as an integer. The cast to the interface comes first because the
    // address of a base can differ from that of the object.
    EXPECT_EQ(g_log.lastBag[2].text, std::to_wstring(reinterpret_cast<UINT_PTR>(static_cast<IUIEventPoint*>(&ep))));
    EXPECT_EQ(g_log.lastBag[3].text, L"0");

    // From here the menu refuses: Show turns the failure into false, while AddItem passes the
    // HRESULT on.
    g_log.answer = E_ACCESSDENIED;
    EXPECT_FALSE(helper.Show(30, 40, &ep));
    EXPECT_EQ(helper.AddItem(1, L"ID_ITEM_1", L"Second"), E_ACCESSDENIED);
}

TEST_F(CoreHelperPopupMenu, AShownMenuKeepsRunningAfterTheHelperGoes) {
    HWND menuWindow = nullptr;
    {
        CPopupMenuHelper helper;
        ASSERT_TRUE(helper.Load(L"common\\test_menu.xml", L"ID_MENU_A"));
        ASSERT_TRUE(helper.Show(30, 40, nullptr));
        helper.GetMenu()->GetHWND(&menuWindow);
        ASSERT_TRUE(IsWindowVisible(menuWindow));
    }
    // Released, not destroyed: the menu is still up and lives by its window.
    EXPECT_EQ(g_log.destroyed, 0);
    EXPECT_EQ(g_log.live, 1);
    EXPECT_TRUE(IsWindowVisible(menuWindow));
    // Closing it (its window goes) frees it.
    DestroyWindow(menuWindow);
    // The window held the last reference, so its end runs the destructor.
    EXPECT_EQ(g_log.live, 0);

    // A menu the helper was given is held with its own reference and only
    // released: its owner decides when it goes.
    IUIComponent* given = CUIHelper::LoadUIComponent2(L"common\\test_menu.xml", L"ID_MENU_B", nullptr, nullptr);
    ASSERT_NE(given, nullptr);
    {
        CPopupMenuHelper helper(given);
        EXPECT_EQ(helper.GetMenu(), given);
        EXPECT_EQ(helper.AddItem(2, L"X", L"Y"), S_OK);
    }
    // Still zero after both menus: neither the closed window nor the end of a helper went through
    // DestroyComponent.
    EXPECT_EQ(g_log.destroyed, 0);
    EXPECT_EQ(g_log.live, 1);
    // The test owns this menu, so it destroys the component first and then gives up the reference
    // from the load.
    given->DestroyComponent();
    given->Release();
    EXPECT_EQ(g_log.live, 0);
}

}  // namespace
