// The menu style "MenuStyle" and the separator "splitmenuitem": their
// properties, the style's creation, the placement of a shown menu on its
// monitor, closing on focus loss, Alt and Esc, and what a separator draws.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "core/ui_object_ptr.h"
#include "menu_test_support.h"
#include "menus/menu_style_component.h"
#include "menus/split_menu_item_component.h"
#include "support/capture.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;
using testsupport::ComponentCast;
using testsupport::MessageSpy;

// Sent to the host window when a menu closes. The tests count closings by spying on this message
// there, which works because the menus made below are owned by that window.
constexpr UINT kClosed = CMenuStyleComponent::kMsgHostClosed;

// The style is the menu's first child, index 0, and every item comes after it. The pointer is
// borrowed from the menu, so a test that looks at the style after the menu may have died must hold
// its own reference.
CMenuStyleComponent* StyleOf(CMenuComponent* menu) {
    return ComponentCast<CMenuStyleComponent>(Child(AsUI(menu), 0));
}

RECT WindowRectOf(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// What a component's DispatchEvent answered.
struct Answer {
    HRESULT hr;
    long result;
    BOOL handled;
};

Answer Dispatch(IUIComponent* c, UINT msg, WPARAM wParam, LPARAM lParam = 0) {
    // The outputs start at values the style is not expected to answer, so an output it leaves
    // unwritten shows up. 0x5A5A left in the result fails a check for 0, and TRUE left in handled
    // fails a check that a message was passed on.
    Answer a{E_FAIL, 0x5A5A, TRUE};
    a.hr = ComponentCast<CUIComponent>(c)->DispatchEvent(nullptr, msg, nullptr, wParam, lParam, &a.result, &a.handled);
    return a;
}

// How many times the spy saw the closing of the menu's host told (wParam the
// menu, lParam 0).
int ClosesOf(const MessageSpy& spy, CMenuComponent* menu) {
    int n = 0;
    for (const MessageSpy::Call& c : spy.Calls()) {
        // This is checked for every recorded call, also those about other menus, while only the
        // calls naming the given menu are counted.
        EXPECT_EQ(c.lParam, 0);
        if (c.wParam == reinterpret_cast<WPARAM>(AsUI(menu))) ++n;
    }
    return n;
}

// Shared base of the suites below. It makes menus that are owned by the host window and can
// replace the real monitors by test ones.
class MenuStyleTest : public MenuTest {
protected:
    void TearDown() override {
        // The test monitors are set for the whole process, so they are dropped after every test,
        // whether it set them or not. Otherwise the next test would place its menus on them.
        MultiMonitor::SetTestMonitors(nullptr, 0);
        MenuTest::TearDown();
    }
    // A menu at (100, 100) under the fixture's parent, so that its window is
    // owned by the host window (which hears of its closing), holding one item
    // that gives it its size.
    CMenuComponent* NewSizedMenu(int width = 120, int height = 40) {
        // Returns null when the creation or the appending fails, so callers assert on the result.
        // The item is as high as the menu, and more items can be appended after it. The fixture
        // destroys what the test itself does not.
        Bag bag;
        bag.SetParent(AsUI(parent)).SetRect(RECT{100, 100, 100 + width, 100 + height});
        CMenuComponent* menu = NewMenu(bag);
        if (menu && FAILED(Append(menu, L"ID_ITEM", height))) return nullptr;
        return menu;
    }
    // Two monitors side by side.
    static void SetTwoMonitors() {
        // The monitors meet at x = 600: the first covers 0 to 599 and the second starts at 600. A
        // menu 120 wide therefore fits on the first one from x = 480 at the latest.
        static const RECT monitors[] = {{0, 0, 600, 500}, {600, 0, 1200, 500}};
        MultiMonitor::SetTestMonitors(monitors, 2);
    }
    // A popup window of the host's (destroyed with it), with a text.
    HWND NewPopupWindow(const wchar_t* text) {
        return CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", text, WS_POPUP, 0, 0, 20, 20, host(), nullptr, nullptr,
                               nullptr);
    }
};

// ---------------------------------------------------------------------------
// Registration and properties

class MenuStyleProperties : public MenuStyleTest {};

TEST_F(MenuStyleProperties, OwnEntriesOfBothMapsComeBeforeTheWindowlessBase) {
    // One expected map entry: its global ID, and whether the map must report it as added by ID.
    struct Entry {
        unsigned long id;
        bool byId;
    };
    struct Case {
        CUIComponentPropertyMap2* map;
        std::vector<Entry> own;
    } cases[] = {
        {CMenuStyleComponent::GetStaticPropertyMap2(), {{182, true}}},
        {CSplitMenuItemComponent::GetStaticPropertyMap2(), {{885, false}, {276, true}}},
    };
    for (const Case& c : cases) {
        // The own entries come first and one more follows them: 1 + 1 = 2 for the style and 2 + 1
        // = 3 for the separator. An entry added to either component must be added to this table
        // too, at its place in the order.
        ASSERT_EQ(c.map->GetCount(), static_cast<long>(c.own.size()) + 1);  // and 594
        for (size_t i = 0; i < c.own.size(); ++i) {
            EXPECT_EQ(c.map->GetAt(static_cast<long>(i))->m_id, c.own[i].id) << i;
            EXPECT_EQ(c.map->IsAddedById(static_cast<long>(i)), c.own[i].byId) << c.own[i].id;
        }
        ASSERT_EQ(c.map->GetChainCount(), 1);
        // The base's map is compared by address, so it has to be the very map of the windowless
        // base and not an equal copy.
        EXPECT_EQ(c.map->GetChainAt(0), CNoneWindowComponentBase::GetStaticPropertyMap2());
    }
}

TEST_F(MenuStyleProperties, DefaultsAndRoundTripsOfTheStyleAndTheSeparator) {
    CMenuComponent* menu = NewSizedMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_SEP", 3, L"splitmenuitem"), S_OK);
    IUIComponent* separator = Child(AsUI(menu), 2);  // after the style and the item
    ASSERT_EQ(ClassOf(separator), L"splitmenuitem");

    // Each row gives the ID, the name, the default and, where there is one, a value to write and
    // the value then read back. The second row writes the string "0" and expects a boolean false,
    // so the style converts what it is given.
    testsupport::ExpectProperties(Props(AsUI(StyleOf(menu))), {
        {182, L"PopupAtCursor", _variant_t(false), _variant_t(true), _variant_t(true)},
        {182, nullptr, _variant_t(), _variant_t(L"0"), _variant_t(false)},
        {594, L"Visible", _variant_t(true)},
    });
    testsupport::ExpectProperties(Props(separator), {
        {885, L"MMICHot", _variant_t(false), _variant_t(true), _variant_t(true)},
        {276, L"IsMenuItem", _variant_t(true)},
        {594, L"Visible", _variant_t(true)},
    });
    // A separator stays a menu item whatever is written; the style is none.
    EXPECT_EQ(Props(separator)->SetProperty2_GlobalPropID(276, _variant_t(false)), E_NOTIMPL);
    // The same refusal by name and with another type: a long 0 is turned down like the boolean
    // false above, and the read that follows must still give true.
    EXPECT_EQ(Props(separator)->SetProperty(L"IsMenuItem", _variant_t(0L)), E_NOTIMPL);
    EXPECT_EQ(PropById(separator, 276), _variant_t(true));
    // PropById starts from an empty variant and drops the result code, so a property the style
    // does not have comes back as VT_EMPTY and not as false.
    EXPECT_EQ(PropById(AsUI(StyleOf(menu)), 276).vt, VT_EMPTY);
    // Not transparent: the framework erases it.
    EXPECT_EQ(PropById(separator, 570), _variant_t(false));
}

// ---------------------------------------------------------------------------
// Creation

class MenuStyleCreation : public MenuStyleTest {};

// Creates styles with PopupAtCursor already set, which is the case where the creation itself moves
// the host. Each round adds an extra style to a menu that already has its own, then checks the
// window's place, the focus and the number of children.
TEST_F(MenuStyleCreation, AtTheCursorTheHostMovesBelowItAndWithoutAHostNothingIsTouched) {
    POINT saved{};
    GetCursorPos(&saved);
    // The cursor belongs to the whole desktop, so its old place is kept and put back at the end.
    // From (300, 200) a moved host must land at (300, 201), one pixel below the cursor.
    ASSERT_TRUE(SetCursorPos(300, 200));
    CMenuComponent* menu = NewSizedMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Popup(50, 60, nullptr, FALSE), S_OK);
    // The focus waits on a child of the menu (which keeps the menu open).
    const HWND field =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, menu->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    // A parent that exists but has no window. It is a different case from having no parent at all,
    // and both must leave the menu's window and the focus alone.
    testsupport::HostWrapper* windowless = new testsupport::HostWrapper(nullptr);
    const UIObjectPtr<testsupport::HostWrapper> heldWindowless(windowless, false);

    enum Source { kBag, kResource };
    enum ParentKind { kMenu, kNone, kNoWindow };
    // The two sources differ only when there is no host window: creation from a bag still succeeds
    // and just moves nothing, while creation from a resource fails with E_FAIL.
    struct Case {
        Source source;
        ParentKind parent;
        HRESULT expected;
        bool moves;
    } cases[] = {
        {kBag, kMenu, S_OK, true},
        {kResource, kMenu, S_OK, true},
        {kBag, kNone, S_OK, false},       // the menu goes on without a style
        {kBag, kNoWindow, S_OK, false},
        {kResource, kNone, E_FAIL, false},
        {kResource, kNoWindow, E_FAIL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.parent);
        // Puts the window back at (50, 60), since Popup placed it one pixel lower and a moving
        // round leaves it at the cursor. Without this a round that moves nothing could not be told
        // from one that does.
        SetWindowPos(menu->m_hWnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetFocus(field);
        ASSERT_EQ(GetFocus(), field);
        IUIComponent* parent = c.parent == kMenu ? AsUI(menu) : c.parent == kNoWindow ? AsUI(windowless) : nullptr;
        const long childrenBefore = parent ? ChildCount(parent) : 0;

        // Neither S_OK nor E_FAIL, so a result that was never written matches no row of the table.
        HRESULT hr = E_UNEXPECTED;
        IUIComponent* style = nullptr;
        if (c.source == kBag) {
            Bag bag;
            bag.SetParent(parent).Set(L"PopupAtCursor", _variant_t(true));
            style = AsUI(Make<CMenuStyleComponent>(bag, &hr, L"MenuStyle"));
        } else {
            // The resource path is walked by hand: class name, reference, handing over to the
            // fixture, then the creation. The object exists before the creation runs, so it is
            // there to be destroyed even when the creation fails.
            auto* made = new CMenuStyleComponent();
            made->InternalSetClass(L"MenuStyle");
            made->AddRef();
            Adopt(AsUI(made));
            style = AsUI(made);
            testsupport::FakeBinResource resource;
            resource.className = L"MenuStyle";
            resource.parent = parent;
            resource.properties.push_back({182, L"", _variant_t(true), FALSE});
            hr = made->InternalCreate(static_cast<IBinUIResource*>(&resource));
        }
        EXPECT_EQ(hr, c.expected);
        const RECT rc = WindowRectOf(menu->m_hWnd);
        if (c.moves) {
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(rc.left, 300);
            EXPECT_EQ(rc.top, 201);
            EXPECT_EQ(GetFocus(), menu->m_hWnd);
            EXPECT_EQ(ChildCount(parent), childrenBefore + 1);
            // The extra style is removed again, so that the next round does not start with one
            // more style on the same menu.
            Destroy(style);
        } else {
            EXPECT_EQ(rc.left, 50);
            EXPECT_EQ(rc.top, 60);
            // Nobody took the focus away to a missing window.
            EXPECT_EQ(GetFocus(), field);
            // Only the parent without a window gets here, as the other rounds that move nothing
            // have no parent. A style that could not be hosted from a resource must not stay among
            // its children.
            if (parent) {
                EXPECT_EQ(ChildCount(parent), childrenBefore);
            }
            if (style) Destroy(style);
        }
    }
    SetCursorPos(saved.x, saved.y);
}

// ---------------------------------------------------------------------------
// Placement

class MenuStylePlacement : public MenuStyleTest {};

TEST_F(MenuStylePlacement, AShownMenuOpensBelowThePointInsideTheMonitorOfThePoint) {
    SetTwoMonitors();
    // Worked for a 120 x 40 window: at x = 550 the right edge would be 670, beyond 600, so it ends
    // at the point, 550 - 120 = 430. At y = 480 it would end below 500, so it goes above, 480 - 1
    // - 40 = 439. When forced left from x = 700 it would start at 580, on the other monitor, and
    // is held at 600.
    struct Case {
        long leftOrRight, upOrDown;
        POINT at;
        POINT expected;  // the window's top-left corner; the window is 120 x 40
    } cases[] = {
        {0, 0, {100, 100}, {100, 101}},     // fits
        {0, 0, {480, 100}, {480, 101}},     // ends exactly at the right edge
        {0, 0, {550, 100}, {430, 101}},     // too wide: ends at x
        {0, 0, {610, 100}, {610, 101}},     // the second monitor has room
        {0, 0, {1150, 100}, {1030, 101}},   // the second monitor's right edge
        {0, 0, {100, 460}, {100, 461}},     // ends exactly at the bottom
        {0, 0, {100, 480}, {100, 439}},     // too high: ends at y - 1
        {0, 0, {550, 480}, {430, 439}},
        {1, 0, {550, 100}, {550, 101}},     // never to the left
        {0, 1, {100, 480}, {100, 481}},     // never upwards
        {1, 1, {-50, -30}, {0, 1}},         // the left and top clamps hold
        {-1, 0, {300, 100}, {180, 101}},    // always to the left
        {-1, 0, {100, 100}, {0, 101}},      // ... but not beyond the monitor's left
        {-1, 0, {700, 100}, {600, 101}},    // ... which is the second monitor's
        {0, -1, {100, 200}, {100, 159}},    // always upwards
        {0, -1, {100, 20}, {100, 0}},       // ... but not beyond the monitor's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftOrRight << "," << c.upOrDown << " at " << c.at.x << "," << c.at.y);
        CMenuComponent* menu = NewSizedMenu(120, 40);
        ASSERT_NE(menu, nullptr);
        // Both properties must be set before Popup, because the place is worked out when the
        // window is shown. 0 lets the menu choose the side, 1 forces right or down, and -1 forces
        // left or up.
        Props(AsUI(menu))->SetProperty(L"LeftOrRight", _variant_t(c.leftOrRight));
        Props(AsUI(menu))->SetProperty(L"UpOrDown", _variant_t(c.upOrDown));
        ASSERT_EQ(menu->Popup(c.at.x, c.at.y, nullptr, FALSE), S_OK);
        const RECT rc = WindowRectOf(menu->m_hWnd);
        EXPECT_EQ(rc.left, c.expected.x);
        EXPECT_EQ(rc.top, c.expected.y);
        // Placing moves the window without changing its size, also when it is flipped or clamped,
        // and leaves it topmost.
        EXPECT_EQ(rc.right - rc.left, 120);
        EXPECT_EQ(rc.bottom - rc.top, 40);
        EXPECT_TRUE(GetWindowLongW(menu->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        Destroy(AsUI(menu));
    }
}

TEST_F(MenuStylePlacement, AtTheCursorTheShownMenuGoesToTheCursorAndFlipsAroundIt) {
    SetTwoMonitors();
    POINT saved{};
    GetCursorPos(&saved);
    struct Case {
        POINT cursor;
        POINT expected;
    } cases[] = {
        {{300, 200}, {300, 201}},
        {{550, 100}, {430, 101}},  // flips around the cursor, not around where the window was
        {{300, 480}, {300, 439}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        CMenuComponent* menu = NewSizedMenu(120, 40);
        ASSERT_NE(menu, nullptr);
        // Set after the style was created, so the creation has moved nothing yet. The move seen
        // below comes from the showing alone.
        ASSERT_EQ(Props(AsUI(StyleOf(menu)))->SetProperty2_GlobalPropID(182, _variant_t(true)), S_OK);
        ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
        // The point given here is overridden by the cursor. For the cursor at (550, 100) the menu
        // would end at 670 on a monitor that ends at 600, so it starts at 550 - 120 = 430.
        ASSERT_EQ(menu->Popup(20, 30, nullptr, FALSE), S_OK);
        const RECT rc = WindowRectOf(menu->m_hWnd);
        EXPECT_EQ(rc.left, c.expected.x);
        EXPECT_EQ(rc.top, c.expected.y);
        Destroy(AsUI(menu));
    }
    SetCursorPos(saved.x, saved.y);
}

TEST_F(MenuStylePlacement, HidingPlacesNothingAndAChildHostOnlyTakesTheFocus) {
    CMenuComponent* menu = NewSizedMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Popup(100, 100, nullptr, FALSE), S_OK);
    ASSERT_EQ(WindowRectOf(menu->m_hWnd).top, 101);
    // The message goes straight to the style and the window is not really hidden, so the check
    // sees only what the style does with it. Not handled means that the others still get it.
    const Answer hidden = Dispatch(AsUI(StyleOf(menu)), WM_SHOWWINDOW, FALSE);
    EXPECT_EQ(hidden.hr, S_OK);
    EXPECT_FALSE(hidden.handled);
    EXPECT_EQ(WindowRectOf(menu->m_hWnd).top, 101);
    // Every show places the host again, from where it is; the show goes on.
    const Answer shown = Dispatch(AsUI(StyleOf(menu)), WM_SHOWWINDOW, TRUE);
    EXPECT_FALSE(shown.handled);
    // The placing takes the window's present corner as its point and goes one pixel below: 101 + 1
    // = 102. Showing a placed menu again therefore moves it.
    EXPECT_EQ(WindowRectOf(menu->m_hWnd).top, 102);

    // A child window keeps the place its parent gave it.
    const HWND child =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 30, 40, 50, 20, host(), nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    const UIObjectPtr<testsupport::HostWrapper> wrapper(new testsupport::HostWrapper(child), false);
    Bag bag;
    bag.SetParent(AsUI(wrapper.get()));
    IUIComponent* style = AsUI(Make<CMenuStyleComponent>(bag, nullptr, L"MenuStyle"));
    ASSERT_NE(style, nullptr);
    // The focus starts on the host, so that finding it on the child afterwards proves the style
    // moved it.
    SetFocus(host());
    const RECT before = WindowRectOf(child);
    Dispatch(style, WM_SHOWWINDOW, TRUE);
    const RECT after = WindowRectOf(child);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(GetFocus(), child);
    Destroy(style);
}

// ---------------------------------------------------------------------------
// Closing

class MenuStyleClosing : public MenuStyleTest {};

// Runs one loss of focus per kind of window that gains it. The menus are never shown here; the
// message is sent by hand, so that even a gain by no window can be tried.
TEST_F(MenuStyleClosing, FocusToAnUnrelatedWindowClosesOnceAndToARelatedOneKeepsItOpen) {
    enum Target { kDragWindow, kLookalike, kChild, kItself, kSubMenu, kMenuBelow, kHost, kNowhere };
    struct Case {
        Target target;
        bool closes;
    } cases[] = {
        {kDragWindow, false}, {kLookalike, true}, {kChild, false},    {kItself, false},
        {kSubMenu, false},    {kMenuBelow, true}, {kHost, true},      {kNowhere, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The order of these three counts: the menu made later lies above on the stack. The same
        // loss of focus is ignored when it goes to the later one and closes the menu when it goes
        // to the earlier one.
        CMenuComponent* below = NewSizedMenu();
        CMenuComponent* menu = NewSizedMenu();
        CMenuComponent* sub = NewSizedMenu();
        ASSERT_TRUE(below && menu && sub);
        const HWND window = menu->m_hWnd;
        HWND gaining = nullptr;
        switch (c.target) {
            case kDragWindow: gaining = NewPopupWindow(L"CommonDragObject"); break;
            // Differs from the drag window's text only in case, which shows that the text is
            // compared exactly.
            case kLookalike: gaining = NewPopupWindow(L"commondragobject"); break;
            case kChild:
                gaining =
                    CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
                break;
            case kItself: gaining = window; break;
            case kSubMenu: gaining = sub->m_hWnd; break;
            case kMenuBelow: gaining = below->m_hWnd; break;
            case kHost: gaining = host(); break;
            case kNowhere: gaining = nullptr; break;
        }
        if (c.target != kNowhere) {
            ASSERT_NE(gaining, nullptr);
        }
        // Held because the style is asked again after its menu was closed.
        const UIObjectPtr<IUIComponent> style(AsUI(StyleOf(menu)));
        {
            MessageSpy closed(host(), kClosed);
            // Sending is synchronous, so the checks below need no message loop: the menu is
            // closed, or not, by the time this returns. The answer is 0 in both cases.
            EXPECT_EQ(SendMessageW(window, WM_KILLFOCUS, reinterpret_cast<WPARAM>(gaining), 0), 0);
            EXPECT_EQ(ClosesOf(closed, menu), c.closes ? 1 : 0);
            EXPECT_EQ(IsWindow(window) == FALSE, c.closes);
            EXPECT_EQ(ComponentCast<CMenuStyleComponent>(style.get())->IsClosed(), c.closes);
            if (c.closes) {
                // Once closed, later requests do nothing.
                Dispatch(style.get(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(host()));
                EXPECT_EQ(ClosesOf(closed, menu), 1);
            }
        }
        if (c.target == kDragWindow || c.target == kLookalike) DestroyWindow(gaining);
        for (CMenuComponent* m : {sub, menu, below}) Destroy(AsUI(m));
    }
}

// Here the system itself tells the windows of the focus change. A submenu taking the focus must
// not close the menu under it, and leaving both for the host must close both.
TEST_F(MenuStyleClosing, RealFocusOnASubMenuKeepsTheMenuOpenAndOnTheHostClosesThem) {
    CMenuComponent* menu = NewSizedMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Popup(100, 100, nullptr, FALSE), S_OK);
    ASSERT_EQ(GetFocus(), menu->m_hWnd);
    CMenuComponent* sub = NewSizedMenu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->Popup(230, 110, nullptr, FALSE), S_OK);
    testsupport::PumpPending();
    ASSERT_EQ(GetFocus(), sub->m_hWnd);
    EXPECT_TRUE(IsWindow(menu->m_hWnd));
    EXPECT_FALSE(StyleOf(menu)->IsClosed());

    // The handles are copied because the checks come after the windows are gone.
    const HWND menuWindow = menu->m_hWnd, subWindow = sub->m_hWnd;
    MessageSpy closed(host(), kClosed);
    SetFocus(host());
    // Only the submenu has the focus to lose at this point, as the menu lost its own to the
    // submenu earlier. The loop runs until both windows are gone, so the test does not depend on
    // when the lower one follows.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !IsWindow(subWindow) && !IsWindow(menuWindow); }));
    EXPECT_EQ(ClosesOf(closed, sub), 1);
    EXPECT_EQ(stack_->GetCount(), 0);
}

TEST_F(MenuStyleClosing, AltAndEscCloseAtOnceOtherKeysPass) {
    // The key decides together with the direction: Esc and Alt close on either kind of key down
    // and never on key up. Alt with a letter arrives as a system key down for that letter and
    // passes.
    struct Case {
        UINT msg;
        WPARAM key;
        bool closes;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true}, {WM_SYSKEYDOWN, VK_MENU, true}, {WM_KEYDOWN, VK_MENU, true},
        {WM_SYSKEYDOWN, VK_ESCAPE, true}, {WM_KEYDOWN, VK_DOWN, false}, {WM_KEYDOWN, VK_RETURN, false},
        {WM_KEYUP, VK_ESCAPE, false},    {WM_SYSKEYUP, VK_MENU, false},  {WM_SYSKEYDOWN, 'F', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.msg << " " << c.key);
        CMenuComponent* menu = NewSizedMenu();
        ASSERT_NE(menu, nullptr);
        const HWND window = menu->m_hWnd;
        MessageSpy closed(host(), kClosed);
        const Answer a = Dispatch(AsUI(StyleOf(menu)), c.msg, c.key);
        EXPECT_EQ(a.hr, S_OK);
        EXPECT_EQ(a.handled != FALSE, c.closes);
        // The result is 0 also for the keys that pass, so the style writes it even when it does
        // not handle the message.
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(ClosesOf(closed, menu), c.closes ? 1 : 0);
        EXPECT_EQ(IsWindow(window) == FALSE, c.closes);
        Destroy(AsUI(menu));
    }
}

// The host is told while the close is still running, and may call back into the style or destroy
// the menu from there. The host must be told just once and the window must be gone in each case.
TEST_F(MenuStyleClosing, EscOnTheHostClosesOnceEvenWhenTheOwnerAsksAgainOrDestroysTheMenu) {
    enum OwnerDoes { kNothing, kClosesAgain, kDestroysTheMenu };
    for (OwnerDoes does : {kNothing, kClosesAgain, kDestroysTheMenu}) {
        SCOPED_TRACE(does);
        CMenuComponent* menu = NewSizedMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Popup(100, 100, nullptr, FALSE), S_OK);
        const HWND window = menu->m_hWnd;
        IUIComponent* style = AsUI(StyleOf(menu));
        // Keeps the style alive in the round where the host destroys the menu, since the style is
        // asked once more at the end.
        const UIObjectPtr<IUIComponent> heldStyle(style);
        // Takes the menu from the fixture, because the handler below destroys and releases it and
        // it must not be destroyed a second time.
        if (does == kDestroysTheMenu) Take(AsUI(menu));
        int answered = 0;
        MessageSpy closed(host(), kClosed, 0, [&](WPARAM, LPARAM) {
            ++answered;
            // Both ways of closing are tried again from inside the notification. The style has to
            // count as closed before it tells the host; otherwise each request would tell the host
            // again and this handler would be entered over and over.
            if (does == kClosesAgain) {
                Dispatch(style, WM_KEYDOWN, VK_ESCAPE);
                SendMessageW(window, WM_KILLFOCUS, reinterpret_cast<WPARAM>(host()), 0);
            } else if (does == kDestroysTheMenu) {
                AsUI(menu)->DestroyComponent();
                AsUI(menu)->Release();
            }
        });
        EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
        EXPECT_EQ(answered, 1);
        ASSERT_EQ(closed.Calls().size(), 1u);
        EXPECT_EQ(closed.Calls()[0].wParam, reinterpret_cast<WPARAM>(AsUI(menu)));
        EXPECT_FALSE(IsWindow(window));
        // A request after the close does nothing either.
        const Answer again = Dispatch(style, WM_SYSKEYDOWN, VK_MENU);
        EXPECT_TRUE(again.handled);
        EXPECT_EQ(closed.Calls().size(), 1u);
        if (does != kDestroysTheMenu) Destroy(AsUI(menu));
    }
}

// Uses a parent that is no menu. The style then closes the parent's window itself and still tells
// the host, naming that parent. With no parent at all it answers -1 and stays open.
TEST_F(MenuStyleClosing, AParentThatCannotAnswerClosesItsPopupAndNoParentAnswersMinusOne) {
    const HWND popup = NewPopupWindow(L"");
    ASSERT_NE(popup, nullptr);
    const UIObjectPtr<testsupport::HostWrapper> wrapper(new testsupport::HostWrapper(popup), false);
    Bag bag;
    bag.SetParent(AsUI(wrapper.get()));
    HRESULT hr = E_FAIL;
    IUIComponent* style = AsUI(Make<CMenuStyleComponent>(bag, &hr, L"MenuStyle"));
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(style, nullptr);
    {
        MessageSpy closed(host(), kClosed);
        const Answer a = Dispatch(style, WM_KILLFOCUS, reinterpret_cast<WPARAM>(host()));
        EXPECT_TRUE(a.handled);
        EXPECT_EQ(a.result, 0);
        ASSERT_EQ(closed.Calls().size(), 1u);  // the wrapper knows no command 409
        EXPECT_EQ(closed.Calls()[0].wParam, reinterpret_cast<WPARAM>(AsUI(wrapper.get())));
        EXPECT_FALSE(IsWindow(popup));
    }
    Destroy(style);

    // Without a parent the check cannot be made.
    Bag none;
    IUIComponent* orphan = AsUI(Make<CMenuStyleComponent>(none, &hr, L"MenuStyle"));
    ASSERT_NE(orphan, nullptr);
    const Answer a = Dispatch(orphan, WM_KILLFOCUS, reinterpret_cast<WPARAM>(host()));
    EXPECT_TRUE(a.handled);
    EXPECT_EQ(a.result, -1);
    EXPECT_FALSE(ComponentCast<CMenuStyleComponent>(orphan)->IsClosed());
    // Null result or handled.
    long result = 0;
    BOOL handled = FALSE;
    // Each output pointer is left out once while the other is given, so both are checked
    // separately, and with a key that would otherwise be handled.
    EXPECT_EQ(ComponentCast<CUIComponent>(orphan)->DispatchEvent(nullptr, WM_KEYDOWN, nullptr, VK_ESCAPE, 0, nullptr,
                                                                 &handled),
              E_FAIL);
    EXPECT_EQ(ComponentCast<CUIComponent>(orphan)->DispatchEvent(nullptr, WM_KEYDOWN, nullptr, VK_ESCAPE, 0, &result,
                                                                 nullptr),
              E_FAIL);
}

// ---------------------------------------------------------------------------
// The separator's painting, and GDI objects

class MenuSeparator : public MenuStyleTest {};

TEST_F(MenuSeparator, TheFrameworkErasesItsRectangleAndNothingIsDrawnOverIt) {
    CMenuComponent* menu = NewSizedMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A", 20), S_OK);
    ASSERT_EQ(Append(menu, L"ID_SEP", 6, L"splitmenuitem"), S_OK);  // with a caption
    ASSERT_EQ(Append(menu, L"ID_B", 20), S_OK);
    // The children are the style at 0, the item of NewSizedMenu at 1, ID_A at 2 and the separator
    // at 3.
    IUIComponent* separator = Child(AsUI(menu), 3);  // after the style and three items
    const COLORREF green = RGB(0, 160, 0);
    ASSERT_EQ(Props(separator)->SetProperty(L"BkColor", _variant_t(static_cast<long>(green))), S_OK);
    const RECT rc = RectOf(separator);
    ASSERT_EQ(rc.bottom - rc.top, 6);
    // With an empty rectangle both counts below would be 0 and match without anything having been
    // painted.
    ASSERT_GT(rc.right - rc.left, 0);

    const testsupport::Capture shot = testsupport::CapturePrintClient(menu->m_hWnd);
    ASSERT_FALSE(shot.Empty());
    // The number of green pixels equals the whole area, so neither the caption nor a line covers
    // any of it. The second count, over the whole picture, shows that the colour does not run into
    // the neighbours.
    EXPECT_EQ(shot.Count(green, rc), (rc.right - rc.left) * (rc.bottom - rc.top));
    EXPECT_EQ(shot.Count(green), (rc.right - rc.left) * (rc.bottom - rc.top));  // nowhere else
}

TEST_F(MenuSeparator, PaintingAndClosingMenusWithSeparatorsLeaksNoGdiObject) {
    CMenuComponent* menu = NewSizedMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    for (const wchar_t* id : {L"ID_A", L"ID_B"}) {
        ASSERT_EQ(Append(menu, id, 20), S_OK);
        ASSERT_EQ(Append(menu, (std::wstring(id) + L"_SEP").c_str(), 3, L"splitmenuitem"), S_OK);
    }
    WTL::CDC dc;
    WTL::CBitmap bitmap;
    {
        // The screen's DC is needed only to make the compatible DC and bitmap, and the block gives
        // it back before anything is counted.
        WTL::CClientDC screen(nullptr);
        dc.CreateCompatibleDC(screen);
        bitmap.CreateCompatibleBitmap(screen, 200, 200);
    }
    ASSERT_FALSE(dc.IsNull() || bitmap.IsNull());
    // Declared after the DC and the bitmap, so it is undone first, while both still exist.
    const WTL::CSelectObject selected(dc, bitmap);

    // Paints into the same memory DC every time. The erase flag is needed because erasing the
    // background is what makes a separator visible.
    const auto paint = [&] {
        SendMessageW(menu->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                     PRF_CLIENT | PRF_ERASEBKGND);
    };
    // One full life of a menu with a separator: made, shown, painted, closed by Esc and destroyed.
    // A failed ASSERT in here leaves only this lambda, and the test goes on with the next round.
    const auto cycle = [&] {
        CMenuComponent* cycled = NewSizedMenu(120, 40);
        ASSERT_NE(cycled, nullptr);
        ASSERT_EQ(Append(cycled, L"ID_C", 20), S_OK);
        ASSERT_EQ(Append(cycled, L"ID_SEP", 3, L"splitmenuitem"), S_OK);
        ASSERT_EQ(cycled->Popup(100, 100, nullptr, FALSE), S_OK);
        UpdateWindow(cycled->m_hWnd);
        const HWND window = cycled->m_hWnd;
        SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);  // closed by its style
        EXPECT_FALSE(IsWindow(window));
        Destroy(AsUI(cycled));
        // Handles what the closing left in the queue, so that no work of this round is counted in
        // a later one.
        testsupport::PumpPending();
    };
    // The system's cache of window DCs fills over the first rounds after the
    // counter is made (as for every menu): the rounds measured come after.
    for (int i = 0; i < 5; ++i) paint(), cycle();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 20; ++i) cycle();
    // Takes the new starting point after the 20 warming rounds. From here one object lost per
    // painting would show as 1000 and one per menu as 100, so even a rare leak stands out against
    // the expected 0.
    gdi.Reset();
    for (int i = 0; i < 1000; ++i) paint();
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
