// The popup menu's entry points keep what its operations throw: through the
// menu interface, the commands and the resource adjustment an exception
// comes back as its HRESULT, reaches the exception sink under the menu's
// class name, and the menu goes on working.
#include <windows.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "platform/entry_guard.h"
#include "support/component_fixtures.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// The sink is installed as a plain function pointer, which can carry no state, so what it receives
// is kept in a global that SetUp and the tests empty.
std::vector<std::string> g_caught;
void RecordSink(const char* where, HRESULT, const char*) { g_caught.push_back(where ? where : ""); }

// Item creation and the even-more entry throw while armed.
class ThrowingMenu : public CMenuComponent {
public:
    HRESULT CreateMenuItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                           const wchar_t* image, long noPrefix, long highlight, long flash) override {
        // The two overrides throw different types on purpose: bad_alloc has to come back as
        // E_OUTOFMEMORY and runtime_error as E_FAIL. While not armed, creation takes the real
        // path.
        if (armed) throw std::bad_alloc();
        return CMenuComponent::CreateMenuItem(className, id, height, text, image, noPrefix, highlight, flash);
    }
    HRESULT AddEvenMoreItem(const wchar_t*, const wchar_t*, bool, bool, bool) override {
        if (armed) throw std::runtime_error("even-more entry");
        // Unarmed, this answers success without adding an entry.
        return S_OK;
    }
    bool armed = false;
};

// A resource whose style cannot be read.
class ThrowingStyleResource : public testsupport::FakeBinResource {
public:
    HRESULT STDMETHODCALLTYPE GetStyle(DWORD*, DWORD*) override { throw std::runtime_error("resource style"); }
};

class CoolMenuEntryGuard : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        g_caught.clear();
        // The sink is global. The one in place before is kept and put back in TearDown, so other
        // tests do not report into this list.
        previousSink_ = platform::SetExceptionSink(&RecordSink);
    }
    void TearDown() override {
        platform::SetExceptionSink(previousSink_);
        MenuTest::TearDown();
    }

    // A menu that keeps back every item past the first.
    ThrowingMenu* NewThrowingMenu() {
        auto* menu = new ThrowingMenu();
        menu->InternalSetClass(L"coolmenu");
        menu->AddRef();
        Adopt(AsUI(menu));
        Bag bag;
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 100L).Set(L"MaxItemCount", 1L);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the caller checks the window before it goes on.
        EXPECT_EQ(menu->InternalCreate(bag.get()), S_OK);
        return menu;
    }

    static bool SinkSawTheMenu() {
        for (const std::string& where : g_caught)
            if (where.rfind("coolmenu::", 0) == 0) return true;
        return false;
    }

private:
    platform::ExceptionSink previousSink_ = nullptr;
};

TEST_F(CoolMenuEntryGuard, ThrowingOperationsAnswerTheirHResultThroughTheInterfaceAndTheCommands) {
    struct Route {
        const char* name;
        std::function<HRESULT(ThrowingMenu*, IMenuComponent*)> call;
        HRESULT expected;
    };
    wchar_t cls[] = L"coolmenuitem";
    wchar_t id[] = L"ID_THROWN";
    wchar_t text[] = L"thrown";
    wchar_t image[] = L"";
    // The appends are forced past the limit, so that their items are made.
    const std::vector<Route> routes = {
        {"interface AppendItem",
         [&](ThrowingMenu*, IMenuComponent* iface) {
             return iface->AppendItem(cls, id, 20, text, image, true, false, false, false);
         },
         E_OUTOFMEMORY},
        {"command 405",
         [](ThrowingMenu* menu, IMenuComponent*) {
             Bag bag;
             bag.Set(L"ID", L"ID_THROWN").Set(L"Height", 20L).Set(L"ForceAppend", I2Bool(true));
             return AsUI(menu)->Execute(CMenuComponent::kCmdAppendItem, bag.get());
         },
         E_OUTOFMEMORY},
        {"interface Popup",
         [](ThrowingMenu*, IMenuComponent* iface) { return iface->Popup(120, 120, nullptr, FALSE); }, E_FAIL},
        {"command 410",
         [](ThrowingMenu* menu, IMenuComponent*) {
             Bag bag;
             bag.Set(L"x", 120L).Set(L"y", 120L);
             return AsUI(menu)->Execute(CMenuComponent::kCmdPopup, bag.get());
         },
         E_FAIL},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        g_caught.clear();
        // Each route gets a menu of its own and an empty stack, so that nothing a former route
        // left half done can change the result.
        stack_->Clear();
        ThrowingMenu* menu = NewThrowingMenu();
        ASSERT_TRUE(menu && IsWindow(menu->m_hWnd));
        // One item shown, one kept back: the popup asks for the even-more entry.
        ASSERT_EQ(Append(menu, L"ID_SHOWN"), S_OK);
        ASSERT_EQ(Append(menu, L"ID_KEPT"), S_OK);
        // The limit is one item. The second append also answered S_OK, although its item went to
        // the overflow list and not into the menu.
        ASSERT_EQ(menu->OverflowItems().Items().size(), 1u);
        IMenuComponent* iface = nullptr;
        ASSERT_EQ(AsUI(menu)->QueryInterface(UIID_CoolMenuComponent, reinterpret_cast<void**>(&iface)), S_OK);

        // Armed just for the one call: the two appends before it and the forced append after it
        // need the real item creation.
        menu->armed = true;
        EXPECT_EQ(route.call(menu, iface), route.expected);
        EXPECT_TRUE(SinkSawTheMenu());
        menu->armed = false;

        // The menu goes on working.
        EXPECT_TRUE(IsWindow(menu->m_hWnd));
        // This is the forced append that failed in the first route. It has to succeed now, on the
        // same menu and past the same limit.
        EXPECT_EQ(iface->AppendItem(cls, id, 20, text, image, true, false, false, false), S_OK);
        EXPECT_EQ(iface->LayoutItems(), S_OK);
        iface->Release();
        AsUI(menu)->DestroyComponent();
    }
}

// The style is read while the resource is adjusted. An exception there must end the creation
// before there is a window or a place on the menu stack.
TEST_F(CoolMenuEntryGuard, AResourceWhoseStyleThrowsFailsCreationWithoutAWindow) {
    ThrowingStyleResource resource;
    resource.className = L"coolmenu";
    resource.id = L"ID_RESOURCE_MENU";
    CMenuComponent* menu = new CMenuComponent();
    menu->InternalSetClass(L"coolmenu");
    menu->AddRef();
    Adopt(AsUI(menu));
    EXPECT_EQ(menu->AdjustBinUIResource(&resource), E_FAIL);
    EXPECT_TRUE(SinkSawTheMenu());
    // The list is emptied between the two calls, or the second check would pass on the record left
    // by the first.
    g_caught.clear();
    EXPECT_EQ(menu->InternalCreate(static_cast<IBinUIResource*>(&resource)), E_FAIL);
    EXPECT_TRUE(SinkSawTheMenu());
    EXPECT_EQ(menu->m_hWnd, nullptr);
    // A menu that failed must not stay on the stack, where later code would take it for an open
    // one.
    EXPECT_EQ(stack_->GetCount(), 0);
}

}  // namespace
