// The popup menu's keyboard (Up, Down, Enter, Left, with embedded scroll
// menus), its mouse walk over embedded scroll menus, sub-menus loaded from
// XML through command 411 and placed beside it, and a long menu from XML
// opened and closed many times.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/popup_menu_helper.h"
#include "menus/simple_scroll_menu_component.h"
#include "menu_test_support.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// Reads \"Hot\", the flag of the ordinary popup items. Main-menu items keep theirs in \"MMICHot\",
// so this helper does not fit them.
bool IsHot(IUIComponent* c) { return core::ReadBoolProperty(c, L"Hot"); }
// The fallback is -2 because -1 already means that no row is hot; a failed read thus cannot pass
// for an empty selection.
long HotRow(IUIComponent* c) { return core::ReadLongPropertyById(c, 697, -2); }
void SetHotRow(IUIComponent* c, long row) { Props(c)->SetProperty(L"HotItem", _variant_t(row)); }

class CoolMenuBehaviour : public MenuTest {
protected:
    void TearDown() override {
        // The monitor list is static and would outlast the test that installed it, so it is
        // cleared after every test, including those that never set one.
        MultiMonitor::SetTestMonitors(nullptr, 0);
        MenuTest::TearDown();
    }
    // The menu items of a menu (child 0 is its style).
    static std::vector<IUIComponent*> Items(CMenuComponent* menu) {
        std::vector<IUIComponent*> items;
        for (long i = 1; i < ChildCount(AsUI(menu)); ++i) items.push_back(Child(AsUI(menu), i));
        return items;
    }
    static LRESULT Key(CMenuComponent* menu, WPARAM key) {
        return SendMessageW(menu->m_hWnd, WM_KEYDOWN, key, 0);
    }
    // An embedded simple scroll menu with rows, sized to them.
    static IUIComponent* AddScrollMenu(CMenuComponent* menu, const wchar_t* id, int rows) {
        if (FAILED(Append(menu, id, 60, L"simplescrollmenu"))) return nullptr;
        // Append adds at the end, so the new scroll menu is the last child at this moment. It has
        // to be fetched before anything else is appended.
        IUIComponent* scroll = Child(AsUI(menu), ChildCount(AsUI(menu)) - 1);
        for (int r = 0; r < rows; ++r) {
            Bag row;
            // Row ids are built from the scroll menu's own id, such as ID_FIRST_ROW0, so several
            // scroll menus in one popup do not share ids.
            row.Set(L"ID", (std::wstring(id) + L"_ROW" + std::to_wstring(r)).c_str()).Set(L"strText", L"row");
            scroll->Execute(769, row.get());
        }
        // The order matters: command 771 sizes the scroll menu to the rows added so far, and only
        // then can the popup lay out its items around the new height.
        scroll->Execute(771, nullptr);
        menu->LayoutItems();
        return scroll;
    }
};

// ---------------------------------------------------------------------------
// Keyboard

TEST_F(CoolMenuBehaviour, UpAndDownMoveTheHotItemWrapAndStopOnSeparators) {
    // Separators take part in the walk: Down from item 0 stops on 1 and the next Down goes to 2.
    // At the ends it wraps, and with nothing hot Up starts at the last item and Down at the first.
    struct Case {
        int hotBefore;  // -1: none
        WPARAM key;
        int hotAfter;
    } cases[] = {
        {-1, VK_UP, 3}, {-1, VK_DOWN, 0}, {3, VK_DOWN, 0}, {0, VK_UP, 3},
        {0, VK_DOWN, 1},  // the separator
        {1, VK_DOWN, 2}, {2, VK_UP, 1},
    };
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_SEP", 3, L"splitmenuitem"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_B"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_C"), S_OK);
    ASSERT_EQ(menu->Popup(150, 150, nullptr, FALSE), S_OK);
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 4u);
    for (const Case& c : cases) {
        for (size_t i = 0; i < items.size(); ++i)
            Props(items[i])->SetProperty(L"Hot", _variant_t(static_cast<int>(i) == c.hotBefore));
        // Notification figures are running totals, so they are taken on both sides of the key.
        // Exactly one more is expected, although the old item also loses its hot state.
        UIMenuNotifications before{};
        UIGetMenuNotifications(&before);
        Key(menu, c.key);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(IsHot(items[i]), static_cast<int>(i) == c.hotAfter) << c.hotBefore << " key " << c.key << " item " << i;
        UIMenuNotifications after{};
        UIGetMenuNotifications(&after);
        EXPECT_EQ(after.itemHot, before.itemHot + 1) << c.hotBefore;
        EXPECT_EQ(after.lastHotItem, items[c.hotAfter]) << c.hotBefore;
    }
    // Other keys are left to others: nothing moves.
    Key(menu, 'X');
    // Item 1 is where the last case, Up from item 2, left the hot state.
    EXPECT_TRUE(IsHot(items[1]));
}

TEST_F(CoolMenuBehaviour, AnEmbeddedScrollMenuTakesUpAndDownUntilItsEdgeRow) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A"), S_OK);
    IUIComponent* scroll = AddScrollMenu(menu, L"ID_SCROLL", 3);
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(Append(menu, L"ID_B"), S_OK);
    ASSERT_EQ(menu->Popup(150, 150, nullptr, FALSE), S_OK);
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);
    const HWND scrollWindow = GetComponentHWND(scroll);
    ASSERT_TRUE(IsWindow(scrollWindow));

    // The scroll menu has rows 0 to 2. Down from row 1 stays inside and gives 2; Down from row 2
    // leaves, which clears the row and makes the item below hot.
    struct Case {
        long rowBefore;
        WPARAM key;
        long rowAfter;
        int hotItem;      // the plain item hot afterwards, -1 none
        bool scrollFocused;
    } cases[] = {
        {1, VK_DOWN, 2, -1, true},  // the middle row moves, the menu's index stays
        {1, VK_UP, 0, -1, true},
        {2, VK_DOWN, -1, 2, false},  // the edge row lets the key go on to the next item
        {0, VK_UP, -1, 0, false},
    };
    // All plain items are cleared so that the hot row is the only sign of where the menu stands. A
    // leftover hot item would give the key a second possible starting point.
    for (const Case& c : cases) {
        for (IUIComponent* item : items)
            if (item != scroll) Props(item)->SetProperty(L"Hot", _variant_t(false));
        SetHotRow(scroll, c.rowBefore);
        // Focus goes back to the popup first, so finding it on the scroll menu's window afterwards
        // is the work of this key and not of the case before.
        SetFocus(menu->m_hWnd);
        Key(menu, c.key);
        EXPECT_EQ(HotRow(scroll), c.rowAfter) << c.rowBefore << " key " << c.key;
        EXPECT_EQ(IsHot(items[0]), c.hotItem == 0) << c.rowBefore;
        EXPECT_EQ(IsHot(items[2]), c.hotItem == 2) << c.rowBefore;
        EXPECT_EQ(GetFocus() == scrollWindow, c.scrollFocused) << c.rowBefore;
    }
    // Coming from the item above, Down enters the scroll menu at its first
    // row, and Up from the item below at its last.
    SetHotRow(scroll, -1);
    Props(items[0])->SetProperty(L"Hot", _variant_t(true));
    Key(menu, VK_DOWN);
    EXPECT_EQ(HotRow(scroll), 0);
    EXPECT_FALSE(IsHot(items[0]));
    EXPECT_EQ(GetFocus(), scrollWindow);
    // Clears the row that Down has just entered, so the walk starts from the item below and not
    // from inside the scroll menu.
    SetHotRow(scroll, -1);
    Props(items[2])->SetProperty(L"Hot", _variant_t(true));
    Key(menu, VK_UP);
    EXPECT_EQ(HotRow(scroll), 2);
    EXPECT_FALSE(IsHot(items[2]));
}

TEST_F(CoolMenuBehaviour, UpAndDownMakeTheScrollMenusNewRowVisible) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_SCROLL", 60, L"simplescrollmenu"), S_OK);
    IUIComponent* scroll = Child(AsUI(menu), 1);
    // Keeps the height at 1 or more, since a row height of 0 would make the maximum height 0 and
    // leave nothing to scroll.
    const long rowHeight = CSimpleScrollMenuComponent::ItemHeight() > 0 ? CSimpleScrollMenuComponent::ItemHeight() : 1;
    Props(scroll)->SetProperty(L"MaxHeight", _variant_t(3 * rowHeight));  // three rows show at a time
    for (int r = 0; r < 8; ++r) {
        Bag row;
        row.Set(L"ID", (L"ID_ROW" + std::to_wstring(r)).c_str()).Set(L"strText", L"row");
        scroll->Execute(769, row.get());
    }
    scroll->Execute(771, nullptr);
    ASSERT_EQ(menu->Popup(150, 150, nullptr, FALSE), S_OK);
    const HWND scrollWindow = GetComponentHWND(scroll);
    RECT client{};
    GetClientRect(scrollWindow, &client);
    // Confirms that the limit took effect: only three of the eight rows fit, otherwise no
    // scrolling would be needed and the rest would prove nothing.
    ASSERT_EQ(client.bottom, 3 * rowHeight);
    SCROLLINFO si{};
    // GetScrollInfo needs the structure's size and the wanted fields filled in beforehand; only
    // the position is asked for, and the same structure is used again after the key.
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(scrollWindow, SB_VERT, &si);
    ASSERT_EQ(si.nPos, 0);
    // Row 2 is the last one in view. Row 3 ends at four row heights while the window shows three,
    // so the position has to move from 0 by exactly one row height.
    SetHotRow(scroll, 2);
    Key(menu, VK_DOWN);
    EXPECT_EQ(HotRow(scroll), 3);
    GetScrollInfo(scrollWindow, SB_VERT, &si);
    EXPECT_EQ(si.nPos, rowHeight) << "row 3 scrolled in at the bottom";
}

TEST_F(CoolMenuBehaviour, EnterClosesTheWholeStackWithoutACommandOfTheMenusOwn) {
    CMenuComponent* below = NewMenu();
    CMenuComponent* menu = NewMenu();
    ASSERT_TRUE(below && menu);
    ASSERT_EQ(Append(menu, L"ID_A"), S_OK);
    RecordingOwner& owner = NewOwner();
    ASSERT_EQ(menu->Popup(150, 150, &owner, FALSE), S_OK);
    // Only the upper menu was opened with Popup, yet both are counted: creating a menu is enough
    // to put it on the stack.
    ASSERT_EQ(stack_->GetCount(), 2);
    Key(menu, VK_RETURN);  // no item is hot
    EXPECT_EQ(stack_->GetCount(), 0);
    // The components outlive their windows here, so the members can still be read; both handles
    // are null once the stack has closed.
    EXPECT_EQ(below->m_hWnd, nullptr);
    EXPECT_EQ(menu->m_hWnd, nullptr);
    EXPECT_TRUE(owner.Of(WM_COMMAND).empty());

    // With a hot item, the item's own command is the only one.
    CMenuComponent* again = NewMenu();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(Append(again, L"ID_HOT"), S_OK);
    // A fresh owner, so the commands counted below can come only from this second menu.
    RecordingOwner& second = NewOwner();
    ASSERT_EQ(again->Popup(150, 150, &second, FALSE), S_OK);
    Key(again, VK_DOWN);
    Key(again, VK_RETURN);
    // The item sends the command and the menu then closes without adding another. A count of 2
    // would mean that both had reported the same Enter.
    ASSERT_EQ(second.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(second.Of(WM_COMMAND)[0].id, L"ID_HOT");
    EXPECT_EQ(stack_->GetCount(), 0);
}

TEST_F(CoolMenuBehaviour, LeftFocusesThePreviousMenuOnlyWhenThereIsOne) {
    CMenuComponent* below = NewMenu();
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(below->Popup(150, 150, nullptr, FALSE), S_OK);
    Key(below, VK_LEFT);
    EXPECT_EQ(GetFocus(), below->m_hWnd);  // alone: nothing to go back to
    CMenuComponent* top = NewMenu();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->Popup(200, 200, nullptr, FALSE), S_OK);
    // Opening the second menu has to take the focus first, or finding it on the lower menu after
    // Left would show nothing.
    ASSERT_EQ(GetFocus(), top->m_hWnd);
    Key(top, VK_LEFT);
    EXPECT_EQ(GetFocus(), below->m_hWnd);
    // The menu left behind is not related to the one below: it closed.
    EXPECT_EQ(top->m_hWnd, nullptr);
    EXPECT_EQ(stack_->GetCount(), 1);
}

// ---------------------------------------------------------------------------
// Mouse walk over embedded scroll menus

TEST_F(CoolMenuBehaviour, AMouseMoveClearsTheScrollMenusBeforeTheOneUnderTheCursorOnce) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    IUIComponent* first = AddScrollMenu(menu, L"ID_FIRST", 2);
    IUIComponent* second = AddScrollMenu(menu, L"ID_SECOND", 2);
    IUIComponent* third = AddScrollMenu(menu, L"ID_THIRD", 2);
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(menu->Popup(150, 150, nullptr, FALSE), S_OK);
    // Finishes the painting still pending from opening, so that later update regions come from the
    // mouse moves.
    UpdateWindow(menu->m_hWnd);
    const RECT secondRect = RectOf(second);
    POINT inSecond{secondRect.left + 5, secondRect.top + 5};
    ClientToScreen(menu->m_hWnd, &inSecond);
    // The walk finds the scroll menu under the real cursor, which stays inside the second one
    // throughout. The points in the messages below serve only to tell a new move from a repeated
    // one.
    ASSERT_TRUE(SetCursorPos(inSecond.x, inSecond.y));

    const auto move = [&](LPARAM at) {
        long result = 0;
        // Starts as TRUE, so the FALSE expected later must have been written by the menu during
        // the dispatch.
        BOOL handled = TRUE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(menu))
            ->DispatchEvent(AsUI(menu), WM_MOUSEMOVE, menu->m_hWnd, 0, at, &result, &handled);
        return handled;
    };
    // With the cursor over the second scroll menu, a new point clears the row of the first and
    // leaves the second and third at 1. The same point again, or the walk switched off, leaves all
    // three.
    struct Case {
        bool walk;  // "HasSimpleScrollMenu"
        LPARAM at;
        long firstAfter, secondAfter, thirdAfter;
    } cases[] = {
        {false, MAKELPARAM(10, 10), 1, 1, 1},
        {true, MAKELPARAM(11, 11), -1, 1, 1},
        {true, MAKELPARAM(11, 11), 1, 1, 1},  // the same point again: nothing
        {true, MAKELPARAM(12, 12), -1, 1, 1},
    };
    for (const Case& c : cases) {
        Props(AsUI(menu))->SetProperty(L"HasSimpleScrollMenu", _variant_t(c.walk));
        for (IUIComponent* s : {first, second, third}) SetHotRow(s, 1);
        // Empties the update region after the rows have been set, so what GetUpdateRect reports
        // was invalidated by the move alone.
        ValidateRect(menu->m_hWnd, nullptr);
        EXPECT_FALSE(move(c.at)) << "left unhandled";
        EXPECT_EQ(HotRow(first), c.firstAfter) << c.at;
        EXPECT_EQ(HotRow(second), c.secondAfter) << c.at;
        EXPECT_EQ(HotRow(third), c.thirdAfter) << c.at;
        RECT update{};
        const BOOL invalid = GetUpdateRect(menu->m_hWnd, &update, FALSE);
        // Repainting must go with clearing: the window has an update region exactly in the cases
        // where the first row was cleared.
        EXPECT_EQ(invalid != FALSE, c.firstAfter == -1) << c.at;
        if (invalid) {
            const RECT firstRect = RectOf(first);
            RECT common{};
            EXPECT_TRUE(IntersectRect(&common, &update, &firstRect));
            EXPECT_GE(update.top, firstRect.top);  // not the whole window
            EXPECT_LE(update.bottom, firstRect.bottom);
        }
    }
}

// ---------------------------------------------------------------------------
// Sub-menus from XML

TEST_F(CoolMenuBehaviour, ASubMenuOpensBesideTheItemWithinTheMonitorAndJoinsTheStack) {
    const std::wstring file = TestMenuFile();
    struct Case {
        const char* what;
        std::vector<RECT> monitors;
        RECT parentAt;  // the parent menu's window
        POINT item;     // the item's top-right corner
        // Expected top-left; kFromParent: x is the parent's left minus the
        // sub-menu's width; kUp: y is the item's top minus its height.
        bool left, up;
        LONG clampX;  // when not -1, the expected x
    };
    // A sub-menu opens right of the item unless it would cross the monitor's edge: at x 1000 of
    // 1024 it goes to the parent's left, 850 minus its width. From a parent at 50 that would be
    // negative, so x becomes 0. At y 740 of 768 three rows do not fit below, and it opens upwards.
    const std::vector<Case> cases = {
        {"right of the item", {{0, 0, 1024, 768}}, {100, 100, 220, 300}, {220, 150}, false, false, -1},
        {"left of the parent", {{0, 0, 1024, 768}}, {850, 100, 1000, 300}, {1000, 150}, true, false, -1},
        {"upwards", {{0, 0, 1024, 768}}, {100, 500, 220, 768}, {220, 740}, false, true, -1},
        {"left and upwards", {{0, 0, 1024, 768}}, {850, 500, 1000, 768}, {1000, 740}, true, true, -1},
        {"not beyond the left edge", {{0, 0, 300, 768}}, {50, 100, 280, 300}, {280, 150}, true, false, 0},
        {"on the second monitor", {{0, 0, 1024, 768}, {1024, 0, 2048, 768}}, {1024, 100, 1100, 300},
         {1100, 150}, false, false, -1},
    };
    for (const Case& c : cases) {
        // Has to precede opening the menus, because the placement is worked out against the
        // monitors known at that moment.
        MultiMonitor::SetTestMonitors(c.monitors.data(), static_cast<int>(c.monitors.size()));
        CMenuComponent* parentMenu = NewMenu();
        ASSERT_NE(parentMenu, nullptr);
        ASSERT_EQ(Append(parentMenu, L"ID_OPENS"), S_OK);
        RecordingOwner& owner = NewOwner();
        ASSERT_EQ(parentMenu->Popup(c.parentAt.left, c.parentAt.top, &owner, FALSE), S_OK);
        // Popup sizes the window to its single item. The case needs exact edges, since the
        // expected x is counted from the parent's left side, so the rectangle is forced
        // afterwards.
        SetWindowPos(parentMenu->m_hWnd, nullptr, c.parentAt.left, c.parentAt.top, c.parentAt.right - c.parentAt.left,
                     c.parentAt.bottom - c.parentAt.top, SWP_NOZORDER | SWP_NOACTIVATE);

        Bag bag;
        // x and y are the item's top-right corner in screen coordinates. The item height of 20
        // passed along here is what makes the sub-menu's expected height predictable.
        bag.Set(L"File", file.c_str()).Set(L"Node", L"ID_TEST_SUB_MENU").Set(L"x", c.item.x)
            .Set(L"y", c.item.y).Set(L"ItemHeight", 20L);
        ASSERT_EQ(AsUI(parentMenu)->Execute(411, bag.get()), S_OK) << c.what;
        ASSERT_EQ(stack_->GetCount(), 2) << c.what;
        const HWND sub = stack_->GetTopMenu();
        ASSERT_NE(sub, parentMenu->m_hWnd);
        EXPECT_EQ(GetFocus(), sub) << c.what;
        EXPECT_TRUE(IsWindow(parentMenu->m_hWnd)) << c.what << ": the parent stays open while related";
        EXPECT_TRUE(stack_->IsRelated(parentMenu->m_hWnd, sub));
        // The parent's owner hears of the sub-menu's items.
        EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 1).size(), 4u) << c.what;  // one of its own, three of the sub-menu's
        RECT rc{};
        GetWindowRect(sub, &rc);
        const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
        // Three items of 20 make 60, and the top and bottom margins are added; the sub-menu is
        // expected to have the same margins as its parent.
        EXPECT_EQ(h, 60 + parentMenu->MarginTop() + parentMenu->MarginBottom()) << c.what;
        // The width is measured from the window instead of being written into the table, because
        // it is not fixed by anything the case passes in.
        LONG x = c.left ? c.parentAt.left - w : c.item.x;
        if (c.clampX != -1) x = c.clampX;
        const LONG y = c.up ? c.item.y - h : c.item.y;
        EXPECT_EQ(rc.left, x) << c.what;
        // The sub-menu's own style opens it a pixel off the point, below or
        // above as it fits.
        EXPECT_EQ(rc.top, c.up ? y + 1 : y + 1) << c.what;
        EXPECT_LE(rc.bottom, c.monitors[0].bottom + 1) << c.what;
        // Closes parent and sub-menu together. The next case counts on an empty stack, as it
        // expects exactly two menus after opening its own.
        stack_->CloseMenus(nullptr);
        testsupport::PumpPending();
    }
}

TEST_F(CoolMenuBehaviour, NothingToLoadAnswersEFailAndOpensNothing) {
    const std::wstring file = TestMenuFile();
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const wchar_t* file;
        const wchar_t* node;
    } cases[] = {{L"", L"ID_TEST_SUB_MENU"}, {file.c_str(), L""}, {file.c_str(), L"ID_NO_SUCH_MENU"},
                 {L"menus\\no_such_file.xml", L"ID_TEST_SUB_MENU"}};
    for (const Case& c : cases) {
        Bag bag;
        bag.Set(L"File", c.file).Set(L"Node", c.node).Set(L"x", 200L).Set(L"y", 200L);
        // A failed load must leave the stack as it was: the count of 1 is the menu the command was
        // sent to.
        EXPECT_EQ(AsUI(menu)->Execute(411, bag.get()), E_FAIL) << c.node;
        EXPECT_EQ(stack_->GetCount(), 1);
    }
    // A missing bag is told apart from a bag that leads to nothing: the first gives E_POINTER, the
    // second E_FAIL.
    EXPECT_EQ(AsUI(menu)->Execute(411, nullptr), E_POINTER);
}

TEST_F(CoolMenuBehaviour, AnItemWithASubMenuOpensItFromTheXmlWithTheRightKey) {
    const std::wstring file = TestMenuFile();
    // The item names its sub-menu's file relative to the theme.
    ASSERT_EQ(UIApplySkin(DefaultThemeFolder().c_str()), S_OK);
    CPopupMenuHelper helper;
    ASSERT_TRUE(helper.Load(file.c_str(), L"ID_TEST_MENU"));
    CMenuComponent* menu = AsMenu(helper.GetMenu());
    ASSERT_TRUE(helper.Show(120, 60, nullptr));
    // The style and fifty items.
    ASSERT_EQ(ChildCount(AsUI(menu)), 51);
    // Nothing is hot at first, so the first Down lands on item 0 and the fifth on item 4.
    for (int i = 0; i < 5; ++i) Key(menu, VK_DOWN);  // the fifth item leads to the sub-menu
    Key(menu, VK_RIGHT);
    ASSERT_EQ(stack_->GetCount(), 2);
    IUIComponent* sub = nullptr;
    ASSERT_EQ(UIGetComponentFromWindow(stack_->GetTopMenu(), &sub), S_OK);
    EXPECT_EQ(IdOf(sub), L"ID_TEST_SUB_MENU");
    EXPECT_EQ(ChildCount(sub), 4);
    // The lookup by window hands out a reference that the caller owns. It is given back only after
    // the last use of the pointer.
    sub->Release();
    UIApplySkin(nullptr);
}

// ---------------------------------------------------------------------------
// Resources

TEST_F(CoolMenuBehaviour, ALongMenuFromXmlOpenedAndClosedManyTimesLeavesNothingBehind) {
    const std::wstring file = TestMenuFile();
    const auto cycle = [&] {
        CPopupMenuHelper helper;
        ASSERT_TRUE(helper.Load(file.c_str(), L"ID_TEST_MENU"));
        IUIComponent* menu = helper.GetMenu();
        Bag bag;
        bag.Set(L"x", 100L).Set(L"y", 20L);
        ASSERT_EQ(menu->Execute(410, bag.get()), S_OK);
        HWND hwnd = nullptr;
        menu->GetHWND(&hwnd);
        // Forces the paint to happen now, so the objects used for drawing fifty items are part of
        // every measured round.
        UpdateWindow(hwnd);
        // Destroys the window directly instead of closing it through the stack, so the menu has to
        // take itself off the stack. The final count of menus checks that.
        DestroyWindow(hwnd);
        testsupport::PumpPending();
    };
    // The system's cache of window DCs gains an entry (a DC and its clip
    // region) over the first rounds after the counter is made: the rounds
    // measured come after that.
    for (int i = 0; i < 5; ++i) cycle();
    // Both baselines are taken after the first rounds and compared as they are, so the test does
    // not assume that no other window or menu exists.
    const int windows = CountWindows();
    const int menus = stack_->GetCount();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 20; ++i) cycle();
    gdi.Reset();
    // Over this many rounds even one object lost per round would stand out as a delta of 1000.
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    EXPECT_EQ(CountWindows(), windows);
    EXPECT_EQ(stack_->GetCount(), menus);
}

}  // namespace
