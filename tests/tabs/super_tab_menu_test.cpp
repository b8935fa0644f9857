// The super tab control's tab-list menu, on the menus it uses (checked
// against what the tab control relies on of them in one table), and the GDI
// objects and windows of many openings. The menu is a topmost window at the
// cursor: these tests hold the desktop.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/popup_menu_helper.h"
#include "core/ui_helpers.h"
#include "super_tab_test_support.h"
#include "support/gdi_counter.h"
#include "support/pointer_drive.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_core.h"

namespace {

using sttest::C;
using sttest::SuperTabTest;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;

// Opens the tab-list menu by clicking the strip's list button, then finds it again among the
// visible windows of the test's own thread. The strip holds more tabs than fit, so the menu has
// hidden ones to offer. The fixture's helpers pass component references to their callers, who
// release them, and TearDown destroys a menu that a test leaves open. The last test leaves the
// strip out: it loads the menu with a recording owner and runs a table of checks whose order
// matters, since the second row reads what showing the menu in the first row recorded.
class SuperTabMenu : public SuperTabTest {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    // A failed skin assertion ends SetUp there, and gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        SuperTabTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        SetWindowPos(host(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Undoes SetUp in reverse: menus go first, while the strip and its host still exist, and the
    // skin is dropped last, when no window of the test needs it.
    void TearDown() override {
        CloseMenus();
        SuperTabTest::TearDown();
        UIApplySkin(nullptr);
    }
    // The visible menus with that ID, each with one reference.
    struct Found {
        // Borrowed from the caller of OpenMenus; the struct does not outlive that call.
        const wchar_t* id;
        std::vector<IUIComponent*> menus;
    };
    static BOOL CALLBACK Collect(HWND hwnd, LPARAM data) {
        auto* f = reinterpret_cast<Found*>(data);
        IUIComponent* c = nullptr;
        // Visibility is tested first, so no reference is taken for a hidden window. Returning TRUE
        // here, as at the end, keeps the enumeration going; FALSE would stop it at the first
        // window that is no menu.
        if (!IsWindowVisible(hwnd) || FAILED(UIGetComponentFromWindow(hwnd, &c)) || !c) return TRUE;
        const wchar_t* cid = nullptr;
        // The IDs are compared without regard to case. A match keeps the reference it came with
        // and passes it on in the vector; a component that does not match is released at once.
        if (SUCCEEDED(c->UIGetID(&cid)) && cid && _wcsicmp(cid, f->id) == 0)
            f->menus.push_back(c);
        else
            c->Release();
        return TRUE;
    }
    // The caller owns one reference for each menu returned and must release it. The enumeration
    // calls back before it returns, so the callback may write to a local.
    static std::vector<IUIComponent*> OpenMenus(const wchar_t* id) {
        Found found{id, {}};
        EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&found));
        return found.menus;
    }
    // The reference from OpenMenus keeps the object alive through DestroyComponent and is given
    // back afterwards. Pending messages are then pumped, so what the destruction posted is handled
    // before the next step counts windows or opens another menu.
    static void CloseMenus() {
        for (IUIComponent* menu : OpenMenus(C::kMenuId)) {
            menu->DestroyComponent();
            menu->Release();
        }
        testsupport::PumpPending();
    }
    // The smart pointer takes over the reference from the lookup without adding one and drops it
    // on return. The window handle therefore stays good only as long as the strip keeps the
    // button.
    static HWND ButtonWindow(C* strip, const wchar_t* name) {
        IUIComponent* raw = nullptr;
        strip->GetChildComponentByName(name, &raw);
        const UIObjectPtr<IUIComponent> held(raw, false);
        return GetComponentHWND(raw);
    }
    // Press and release go to the same point, so the release lands on the button that took the
    // press.
    static void ClickButton(HWND button) {
        testsupport::SendMouseAt(button, WM_LBUTTONDOWN, MK_LBUTTON, POINT{4, 4});
        testsupport::SendMouseAt(button, WM_LBUTTONUP, 0, POINT{4, 4});
    }
    // Eight tabs of 60 in a 300 strip with its buttons: 0..3 shown.
    C* Strip() {
        // The tabs need 8 * 60 = 480. Tabs 0 to 3 end at 240; tab 4 would reach 300, where the
        // buttons need their room.
        C* strip = LoadStrip({0, 0, 300, 28});
        if (!strip) return nullptr;
        for (int i = 0; i < 8; ++i) Insert(strip, i, (L"tab " + std::to_wstring(i)).c_str(), 60);
        return strip;
    }
};

TEST_F(SuperTabMenu, TheTabListButtonOffersTheHiddenTabs) {
    C* strip = Strip();
    ASSERT_TRUE(strip);
    // Tab 6 is one of the hidden tabs, so the menu is built while a tab it lists is flashing.
    Run(strip, C::kCmdFlash, [](Bag& b) { b.Set(L"Item", I4(6)).Set(L"Highlight", I2(-1)); });
    const HWND list = ButtonWindow(strip, C::kListButton);
    ASSERT_TRUE(list);
    ClickButton(list);
    // The menu took its place from the cursor during the click, so the mouse must not move between
    // the click and this read.
    POINT cursor{};
    GetCursorPos(&cursor);
    std::vector<IUIComponent*> menus = OpenMenus(C::kMenuId);
    ASSERT_EQ(menus.size(), 1u) << "still open after the click was handled";
    IUIComponent* menu = menus[0];
    HWND menuWindow = GetComponentHWND(menu);
    RECT where{};
    GetWindowRect(menuWindow, &where);
    // At the cursor (the menu's own placement puts it a pixel below).
    EXPECT_EQ(where.left, cursor.x);
    EXPECT_NEAR(where.top, cursor.y, 1);
    // Exactly the tabs not fully shown.
    for (int i = 0; i < 8; ++i) {
        // Items are named by the index of their tab, not by their place in the menu: the first one
        // listed ends in 4.
        const std::wstring id = C::kMenuItemPrefix + std::to_wstring(i);
        IUIComponent* item = nullptr;
        // A failed lookup counts as not listed, which is the expected answer for tabs 0 to 3; the
        // checks on the item are then skipped.
        const bool listed = SUCCEEDED(menu->GetChildComponentByName(id.c_str(), &item)) && item;
        EXPECT_EQ(listed, i >= 4) << i;
        if (!item) continue;
        EXPECT_EQ(CUICallHelper(item).get_Height(), C::kMenuItemHeight);
        EXPECT_STREQ(static_cast<const wchar_t*>(CUICallHelper(item).get_Caption()),
                     (L"tab " + std::to_wstring(i)).c_str());
        item->Release();
    }
    // Choosing an item: its command to the strip.
    long id = 0;
    // WM_COMMAND carries a number, so the item's name is mapped to one first. The strip has to
    // find its way back from that number to tab 6.
    ASSERT_EQ(GetUICoreInstance()->MapCommandId(L"ID_POPUP_MENU_ITEM_6", &id), S_OK);
    SendMessageW(strip->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(strip->GetSelectedIndex(), 6);
    // Gives back the references only; a menu still open is destroyed in TearDown.
    for (IUIComponent* m : menus) m->Release();
}

TEST_F(SuperTabMenu, ManyOpeningsLeaveNoGdiObjectsOrWindows) {
    C* strip = Strip();
    ASSERT_TRUE(strip);
    const HWND list = ButtonWindow(strip, C::kListButton);
    ASSERT_TRUE(list);
    const auto open = [&] {
        ClickButton(list);
        CloseMenus();
    };
    // Two openings come before the baseline, so objects made once and then kept are not counted as
    // leaks. From there one object lost per opening would add up to 100.
    open();
    testsupport::GdiObjectCounter counter;
    open();
    counter.Reset();
    const int windows = testsupport::CountThreadWindows();
    for (int i = 0; i < 100; ++i) open();
    // The GDI count may fall but not rise, while the number of windows must match exactly.
    EXPECT_LE(counter.Delta(), 0) << counter.Report();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
}

// What the tab control uses of the menus: each row one service, checked on
// the menu classes themselves.
class MenuOwner : public testsupport::RecordingParent {
public:
    using RecordingParent::RecordingParent;
    // Notes menu notifications and then passes the event on, so the base class still records and
    // answers it. The ID is copied because the record belongs to the sender.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (msg == UIMSG_MENU_NOTIFY && wParam) {
            const auto* record = reinterpret_cast<const MenuNotifyRecord*>(wParam);
            notes.push_back(Note{record->kind, record->id ? record->id : L"", record->menu});
        }
        return RecordingParent::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    struct Note {
        long kind;
        std::wstring id;
        // Kept without a reference, for comparing addresses only.
        IUIComponent* menu;
    };
    std::vector<Note> notes;
};

// The rows share one menu and one owner. An ASSERT inside a row leaves only that row's lambda, so
// the later rows still run.
TEST_F(SuperTabMenu, TheMenuServicesAreWhatTheTabControlUses) {
    MenuOwner* owner = new MenuOwner(host());
    CPopupMenuHelper helper;
    ASSERT_TRUE(helper.Load(C::kMenuFile, C::kMenuId));
    IUIComponent* menu = helper.GetMenu();
    ASSERT_TRUE(menu);
    const POINT at = testsupport::ScreenPoint(host(), POINT{30, 40});
    struct Row {
        const char* service;
        std::function<void()> check;
    } rows[] = {
        {"410 shows at the point and returns (not modal)", [&] {
             Bag bag;
             // The bag stores an untyped pointer, so the cast to the interface comes first: with
             // several bases the object's own address could differ from that of the interface.
             bag.Set(L"x", I4(at.x)).Set(L"y", I4(at.y)).SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(owner));
             bag.Set(L"DoModal", I2(0));
             EXPECT_EQ(menu->Execute(410, bag), S_OK);
             const HWND window = GetComponentHWND(menu);
             ASSERT_TRUE(window);
             EXPECT_TRUE(IsWindowVisible(window));
             RECT rc{};
             GetWindowRect(window, &rc);
             EXPECT_EQ(rc.left, at.x);
             EXPECT_NEAR(rc.top, at.y, 1);
         }},
        {"2034 of kind 0 with the menu's ID and component first", [&] {
             ASSERT_FALSE(owner->notes.empty());
             EXPECT_EQ(owner->notes[0].kind, 0);
             EXPECT_EQ(owner->notes[0].id, C::kMenuId);
             EXPECT_EQ(owner->notes[0].menu, menu);
         }},
        {"405 makes an item findable by its ID", [&] {
             Bag bag;
             bag.Set(L"ID", Bstr(L"ID_POPUP_MENU_ITEM_3")).Set(L"strClass", Bstr(L"coolmainmenuitem"));
             bag.Set(L"strText", Bstr(L"three")).Set(L"strImage", Bstr(L"")).Set(L"Height", I4(30));
             bag.Set(L"NoPrefix", I2(0)).Set(L"Highlight", I2(-1)).Set(L"Flash", I2(0));
             // Any success code passes, not just S_OK.
             EXPECT_GE(menu->Execute(405, bag), 0);
             IUIComponent* item = nullptr;
             ASSERT_EQ(menu->GetChildComponentByName(L"ID_POPUP_MENU_ITEM_3", &item), S_OK);
             // "coolmainmenuitem" takes "AutoSize" and "Highlight".
             const UIObjectPtr<IUIProperty> props = core::PropertiesOf(item);
             ASSERT_TRUE(props);
             EXPECT_EQ(props->SetProperty(L"AutoSize", _variant_t(true)), S_OK);
             _variant_t highlight;
             EXPECT_EQ(props->GetProperty(L"Highlight", &highlight.GetVARIANT()), S_OK);
             item->Release();
         }},
        {"MenuStyle is made by name from its ID alone", [&] {
             Bag bag;
             bag.Set(L"ID", Bstr(L"ID_MENU_STYLE"));
             IUIComponent* style = nullptr;
             EXPECT_EQ(CUIHelper::CreateComponent(&style, L"MenuStyle", nullptr, bag), S_OK);
             if (style) {
                 style->DestroyComponent();
                 style->Release();
             }
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.service);
        row.check();
    }
    // The menu is destroyed before its owner is released, since it reports to that owner.
    menu->DestroyComponent();
    owner->Release();
}

}  // namespace
