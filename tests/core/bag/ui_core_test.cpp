// The UI core as the components use it: the menu stack, command-ID
// mapping, the pre-filter, notifications, monitors, message boxes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "support/test_window.h"
#include "vuruzo/component.h"

namespace {

// Menus of the stack tests: top-level popups that record their destruction
// and, like the library's menus, pop themselves from their WM_DESTROY.
std::vector<HWND>& Destroyed() {
    // One list serves the window procedure and the tests, so SetUp has to empty it; the order of
    // its entries is the order in which the windows died.
    static std::vector<HWND> destroyed;
    return destroyed;
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        Destroyed().push_back(hwnd);
        ISysMenuStack* stack = core::MenuStack();
        // Only the top menu may pop, since PopMenu removes whatever is on top: a menu destroyed
        // further down would otherwise take another window's entry with it.
        if (stack->GetTopMenu() == hwnd) stack->PopMenu();
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The stack is shared by the whole process, so each test starts and ends with an empty one, and
// windows made through Menu are destroyed even when a test stops early.
class CoreBagMenuStack : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MenuProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"CoreBagTestMenu";
        // From the second test on the class is already registered; the call then fails and the
        // first registration, with the same procedure, stays in use.
        RegisterClassW(&wc);
        stack = core::MenuStack();
        ASSERT_NE(stack, nullptr);
        stack->Clear();
        Destroyed().clear();
    }
    // Tests destroy some of these windows themselves, and an owned window dies with its owner, so
    // a handle may already be dead here. The stack is cleared last because MenuProc still asks it
    // for the top menu.
    void TearDown() override {
        for (HWND h : made)
            if (IsWindow(h)) DestroyWindow(h);
        stack->Clear();
    }
    HWND Menu(HWND owner = nullptr) {
        HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, L"CoreBagTestMenu", L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        made.push_back(h);
        return h;
    }
    ISysMenuStack* stack = nullptr;
    std::vector<HWND> made;
};

TEST_F(CoreBagMenuStack, PushPopAndFind) {
    IUICore* ui = GetUICoreInstance();
    // Filled with a non-null value so that the check below can see the pointer being cleared on
    // failure.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(ui->QueryService(L"IID.UI.Nothing", &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(core::MenuStack(), stack);  // one for all menus

    HWND a = Menu(), b = Menu(), c = Menu();
    stack->PushMenu(a, L"a", L"");
    stack->PushMenu(b, L"b", L"");
    stack->PushMenu(c, L"c", L"");
    EXPECT_EQ(stack->GetCount(), 3);
    EXPECT_EQ(stack->GetTopMenu(), c);
    EXPECT_EQ(stack->GetPreviousMenu(), b);
    EXPECT_EQ(stack->GetMenuAt(0), a);
    EXPECT_EQ(stack->GetMenuAt(3), nullptr);
    EXPECT_TRUE(stack->Contains(b));
    EXPECT_FALSE(stack->Contains(nullptr));

    stack->PopMenu();
    EXPECT_EQ(stack->GetCount(), 2);
    EXPECT_FALSE(stack->Contains(c));
    EXPECT_TRUE(IsWindow(c));  // popping does not destroy

    // A dead window leaves the stack by itself.
    DestroyWindow(a);
    // Window a was at the bottom when it died, so MenuProc did not pop it. The stack dropped the
    // entry on its own, and b moved down from index 1 to 0.
    EXPECT_EQ(stack->GetCount(), 1);
    EXPECT_EQ(stack->GetMenuAt(0), b);

    stack->SetClosing(TRUE);
    EXPECT_TRUE(stack->IsClosing());
    stack->SetClosing(FALSE);
    EXPECT_FALSE(stack->IsClosing());
}

TEST_F(CoreBagMenuStack, RelatedWindowsAreLaterMenusAndWhatTheyHoldOrOwn) {
    HWND a = Menu(), b = Menu(), c = Menu();
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, b, nullptr, nullptr, nullptr);
    HWND owned = Menu(c);
    HWND stranger = Menu();
    stack->PushMenu(a, L"", L"");
    stack->PushMenu(b, L"", L"");
    stack->PushMenu(c, L"", L"");
    // Seen from a, the later menu c counts, and so do a child of b and a window owned by c. The
    // relation runs one way, from earlier to later menus.
    EXPECT_TRUE(stack->IsRelated(a, c));
    EXPECT_TRUE(stack->IsRelated(a, child));
    EXPECT_TRUE(stack->IsRelated(a, owned));
    EXPECT_FALSE(stack->IsRelated(c, a));  // pushed before
    EXPECT_FALSE(stack->IsRelated(a, stranger));
    EXPECT_FALSE(stack->IsRelated(stranger, a));  // not a stack menu
}

TEST_F(CoreBagMenuStack, ClosingDestroysTopFirstOrOnlyAboveAMember) {
    HWND a = Menu(), b = Menu(), c = Menu();
    for (HWND h : {a, b, c}) stack->PushMenu(h, L"", L"");
    // Members above a go and a itself stays. Each closed menu pops itself while it is being
    // destroyed, so the stack shrinks during this call.
    stack->CloseMenus(a);
    EXPECT_EQ(Destroyed(), (std::vector<HWND>{c, b}));
    EXPECT_EQ(stack->GetCount(), 1);
    EXPECT_TRUE(IsWindow(a));

    HWND d = Menu();
    stack->PushMenu(d, L"", L"");
    Destroyed().clear();
    stack->CloseMenus(nullptr);
    EXPECT_EQ(Destroyed(), (std::vector<HWND>{d, a}));
    EXPECT_EQ(stack->GetCount(), 0);

    // A window that is not a member closes them all too.
    HWND e = Menu(), outsider = Menu();
    stack->PushMenu(e, L"", L"");
    stack->CloseMenus(outsider);
    EXPECT_FALSE(IsWindow(e));
    EXPECT_TRUE(IsWindow(outsider));
}

TEST(CoreBagUICore, CommandIdsMapBothWaysAndAgreeWithComponentIds) {
    struct Case {
        const wchar_t* id;
        long expected;  // 0: any number from 0xA000
    };
    const Case cases[] = {{L"IDOK", 1}, {L"IDCANCEL", 2}, {L"123", 123}, {L"ID_CORE_BAG_TEST_CMD", 0}};
    IUICore* ui = GetUICoreInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const long id = core::MapCommandId(c.id);
        if (c.expected) {
            EXPECT_EQ(id, c.expected);
        } else {
            EXPECT_GE(id, 0xA000);
        }
        EXPECT_EQ(core::MapCommandId(c.id), id);  // stable
        BSTR back = nullptr;
        ASSERT_EQ(ui->GetCommandStringId(id, &back), S_OK);
        EXPECT_STREQ(back, c.id);
        SysFreeString(back);
    }
    // A component with that string ID carries the same number.
    auto* item = new CNoneWindowComponentBase();
    item->AddRef();
    item->UISetID(L"ID_CORE_BAG_TEST_CMD");
    long numeric = 0;
    item->GetIntegerID(&numeric);
    EXPECT_EQ(numeric, core::MapCommandId(L"ID_CORE_BAG_TEST_CMD"));
    item->Release();

    BSTR none = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(ui->GetCommandStringId(0x7FFF1234, &none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(core::MapCommandId(nullptr), 0);
    EXPECT_EQ(core::MapCommandId(L""), 0);
}

// Counts each message it is shown but takes WM_CHAR alone. msg and wParam are references, so a
// change made here is what the caller goes on with.
BOOL SwallowChar(HWND, UINT& msg, WPARAM& wParam, LPARAM&, void* context) {
    ++*static_cast<int*>(context);
    if (msg == WM_CHAR) wParam = L'Z';  // a hook may change the message
    return msg == WM_CHAR;
}

TEST(CoreBagUICore, PreFilterClearsTheCallersHandledFlagUnlessAHookTakesTheMessage) {
    IUICore* ui = GetUICoreInstance();
    UINT msg = WM_CHAR;
    WPARAM wParam = L'a';
    LPARAM lParam = 0;
    BOOL handled = TRUE;  // as the rich edit passes it
    EXPECT_EQ(ui->PreFilterMessage(nullptr, msg, wParam, lParam, &handled), S_OK);
    EXPECT_FALSE(handled);

    int calls = 0;
    UISetPreFilterHook(SwallowChar, &calls);
    handled = TRUE;
    ui->PreFilterMessage(nullptr, msg, wParam, lParam, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(wParam, static_cast<WPARAM>(L'Z'));
    // The hook is still installed and is called, as the count of 2 shows, but it declines this
    // message, so the flag is cleared just as it was with no hook.
    msg = WM_KEYDOWN;
    handled = TRUE;
    ui->PreFilterMessage(nullptr, msg, wParam, lParam, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(calls, 2);
    // The hook is global and holds the address of a local counter, so it must go before this test
    // returns.
    UISetPreFilterHook(nullptr, nullptr);
}

TEST(CoreBagUICore, MenuNotificationsAreCounted) {
    UIResetMenuNotifications();
    IUICore* ui = GetUICoreInstance();
    // A made-up address that points to no object: the core may store and return it here but must
    // not call through it.
    auto* item = reinterpret_cast<IUIComponent*>(0x1000);
    ui->NotifyMenuPopup();
    ui->NotifyMenuItemHot(item);
    ui->NotifyMenuItemHot(item);
    ui->NotifyMenuDestroyed();
    UIMenuNotifications n{};
    UIGetMenuNotifications(&n);
    EXPECT_EQ(n.popup, 1);
    EXPECT_EQ(n.itemHot, 2);
    EXPECT_EQ(n.destroyed, 1);
    EXPECT_EQ(n.lastHotItem, item);
    UIResetMenuNotifications();
}

TEST(CoreBagUICore, TestMonitorsReplaceTheSystemsAndPickByPointAndWindow) {
    // The second monitor is taller, so (900, 700) lies on it although it is below the first one's
    // bottom edge at 600.
    const RECT monitors[] = {{0, 0, 800, 600}, {800, 0, 1824, 768}};
    MultiMonitor::SetTestMonitors(monitors, 2);
    struct Case {
        POINT pt;
        DWORD flag;
        RECT expected;
    };
    const Case cases[] = {
        {{100, 100}, MONITOR_DEFAULTTONEAREST, monitors[0]},
        {{900, 700}, MONITOR_DEFAULTTONULL, monitors[1]},
        {{2000, 100}, MONITOR_DEFAULTTONEAREST, monitors[1]},  // right of both
        {{2000, 100}, MONITOR_DEFAULTTOPRIMARY, monitors[0]},
        {{2000, 100}, MONITOR_DEFAULTTONULL, RECT{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT got = MultiMonitor::GetFullScreenRectInCurrentMonitor(c.pt, c.flag);
        EXPECT_TRUE(EqualRect(&got, &c.expected)) << c.pt.x << "," << c.pt.y << " flag " << c.flag;
    }
    const RECT all = MultiMonitor::GetVirtualScreenRect();
    const RECT expectedAll{0, 0, 1824, 768};
    EXPECT_TRUE(EqualRect(&all, &expectedAll));

    HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 700, 10, 300, 100, nullptr, nullptr,
                             nullptr, nullptr);
    // The window spans x 700 to 1000, 100 pixels on the first monitor and 200 on the second, and
    // the larger part decides.
    const RECT ofWindow = MultiMonitor::GetFullScreenRectOfWindow(w);  // mostly on the second
    EXPECT_TRUE(EqualRect(&ofWindow, &monitors[1]));
    DestroyWindow(w);

    // An empty list brings back the system's monitors, which later tests and the check below
    // depend on.
    MultiMonitor::SetTestMonitors(nullptr, 0);
    const RECT system = MultiMonitor::GetFullScreenRectInCurrentMonitor(POINT{1, 1}, MONITOR_DEFAULTTONEAREST);
    EXPECT_EQ(system.right - system.left, GetSystemMetrics(SM_CXSCREEN));
}

// Joins its arguments so one comparison covers them; MB_OKCANCEL is 1, hence the last part of the
// expected text.
int AnswerCancel(LPCWSTR text, LPCWSTR caption, UINT type, void* context) {
    auto* seen = static_cast<std::wstring*>(context);
    *seen = std::wstring(text) + L"|" + caption + L"|" + std::to_wstring(type);
    return IDCANCEL;
}

TEST(CoreBagUICore, MessageBoxesAndTheDefaultParentAreScriptable) {
    std::wstring seen;
    UISetMessageBoxHandler(AnswerCancel, &seen);
    EXPECT_EQ(UIShowMessageBox(nullptr, L"Delete?", L"App", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(seen, L"Delete?|App|1");
    // Removed while seen still exists, since the handler writes through its address.
    UISetMessageBoxHandler(nullptr, nullptr);

    EXPECT_EQ(UIGetDefaultParentWindow(), nullptr);
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    UISetDefaultParentWindow(w);
    EXPECT_EQ(UIGetDefaultParentWindow(), w);
    // The default parent is reset before its window dies, so no dead handle is left behind.
    UISetDefaultParentWindow(nullptr);
    DestroyWindow(w);
}

}  // namespace
