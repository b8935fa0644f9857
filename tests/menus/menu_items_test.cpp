// The popup menu's items: creation by command, the overflow beyond the
// maximum item count, removal, and the layout that stacks them.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// Drives menus through their commands and checks what becomes of the item requests. Commands 405
// and 408 append and insert an item from a property bag, 413 removes one by ID, and 412 lays the
// items out again. A request over the maximum goes to the overflow list instead of becoming a
// child, unless it is forced; a separator is then dropped. Child 0 of a menu is its style child,
// so the first item sits at index 1. The layout tests compare item rectangles and the window's
// size and place with sums worked out from margins and heights.
class CoolMenuItems : public MenuTest {};

// No strClass is given, so the class of the new child shows the default that the append falls back
// on. The expected count of 2 is the style child plus this item.
TEST_F(CoolMenuItems, AppendWithoutClassMakesAMenuItemCarryingTheMenusOffsets) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    Props(AsUI(menu))->SetProperty(L"TextLeft", _variant_t(28L));
    // Zero is a real offset, so it has to come through as 0 and not be taken for unset.
    Props(AsUI(menu))->SetProperty(L"ImageLeft", _variant_t(0L));
    Bag bag;
    bag.Set(L"ID", L"ID_OPEN").Set(L"Height", 22L).Set(L"strText", L"Open").Set(L"strImage", L"common\\open.png");
    ASSERT_EQ(AsUI(menu)->Execute(405, bag.get()), S_OK);
    ASSERT_EQ(ChildCount(AsUI(menu)), 2);
    IUIComponent* item = Child(AsUI(menu), 1);
    EXPECT_EQ(ClassOf(item), L"coolmenuitem");
    EXPECT_EQ(IdOf(item), L"ID_OPEN");
    EXPECT_EQ(PropById(item, 71), _variant_t(L"Open"));
    EXPECT_EQ(RectOf(item).bottom - RectOf(item).top, 22);
    EXPECT_EQ(PropById(item, 276), _variant_t(true));
    EXPECT_EQ(PropById(item, 594), _variant_t(true));
    // Offsets the menu has are given; one it lacks (-1) leaves the item's unset.
    EXPECT_EQ(PropById(item, 532), _variant_t(28L));
    EXPECT_EQ(PropById(item, 264), _variant_t(0L));
    // 0x80000000 read as a long is the lowest 32-bit value. It marks an item's offset as unset,
    // which leaves 0 free to be a set offset.
    EXPECT_EQ(PropById(item, 436), _variant_t(static_cast<long>(0x80000000u)));
    // The counter covers the appended item and not the style child, so it is one below the child
    // count.
    EXPECT_EQ(menu->AppendedCount(), 1);
}

TEST_F(CoolMenuItems, ItemsAnswerIsMenuItemReadOnlyAndTakeTheirOffsets) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A", 0), S_OK);
    IUIComponent* item = Child(AsUI(menu), 1);
    // Without a height the item keeps its own.
    EXPECT_EQ(RectOf(item).bottom - RectOf(item).top, CMenuItemComponent::kDefaultHeight);
    EXPECT_EQ(Props(item)->SetProperty(L"IsMenuItem", _variant_t(false)), E_NOTIMPL);
    EXPECT_EQ(PropById(item, 276), _variant_t(true));
    // Each offset starts as unset and accepts a string: L"12" is converted and reads back as the
    // long 12.
    for (long id : {532L, 436L, 264L}) {
        EXPECT_EQ(PropById(item, id), _variant_t(static_cast<long>(0x80000000u))) << id;
        EXPECT_EQ(Props(item)->SetProperty2_GlobalPropID(id, _variant_t(L"12")), S_OK) << id;
        EXPECT_EQ(PropById(item, id), _variant_t(12L)) << id;
    }
    EXPECT_EQ(PropById(Child(AsUI(menu), 0), 276).vt, VT_EMPTY);  // the style child is no item
}

// S_FALSE passes SUCCEEDED, so a caller that tests for success alone would not notice that no item
// was made. The exact code is therefore compared on both commands and both interface methods.
TEST_F(CoolMenuItems, ClassesThatCannotBeCreatedAnswerSFalseAndAddNothing) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    IMenuComponent* iface = nullptr;
    // The query hands over a reference, which the Release at the end of the test gives back.
    ASSERT_EQ(AsUI(menu)->QueryInterface(UIID_CoolMenuComponent, reinterpret_cast<void**>(&iface)), S_OK);
    EXPECT_EQ(Append(menu, L"ID_X", 20, L"NoSuchItemClass"), S_FALSE);
    Bag insert;
    insert.Set(L"Item", 1L).Set(L"strClass", L"NoSuchItemClass").Set(L"ID", L"ID_Y");
    EXPECT_EQ(AsUI(menu)->Execute(408, insert.get()), S_FALSE);
    // The direct calls pass no class name. Command 405 makes a coolmenuitem in that case, but
    // these two answer S_FALSE.
    EXPECT_EQ(iface->InsertItem(0, nullptr, const_cast<wchar_t*>(L"ID_Z"), 0, nullptr, nullptr, false, false),
              S_FALSE);
    EXPECT_EQ(iface->AppendItem(nullptr, nullptr, 0, nullptr, nullptr, false, false, false, false), S_FALSE);
    EXPECT_EQ(ChildCount(AsUI(menu)), 1);
    iface->Release();
}

// With a maximum of 3, items 1 to 3 become children and items 4 and 5 go to the overflow list in
// the order they came. They still answer S_OK, so the return code does not tell a kept-back item
// from a created one.
TEST_F(CoolMenuItems, AppendsPastTheMaximumWaitInTheOverflowListAndSeparatorsVanish) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    Props(AsUI(menu))->SetProperty(L"MaxItemCount", _variant_t(3L));
    for (const wchar_t* id : {L"ID_1", L"ID_2", L"ID_3"}) ASSERT_EQ(Append(menu, id), S_OK);
    // Two more: kept back with their requests.
    Bag fourth;
    fourth.Set(L"ID", L"ID_4").Set(L"strText", L"Four").Set(L"strImage", L"i4.png").Set(L"Highlight", I2Bool(true));
    EXPECT_EQ(AsUI(menu)->Execute(405, fourth.get()), S_OK);
    Bag fifth;
    fifth.Set(L"ID", L"ID_5").Set(L"strText", L"Five").Set(L"Flash", I2Bool(true));
    EXPECT_EQ(AsUI(menu)->Execute(405, fifth.get()), S_OK);
    // A separator past the limit, in any letter case.
    EXPECT_EQ(Append(menu, L"ID_SEP", 2, L"SplitMenuItem"), S_OK);

    EXPECT_EQ(ChildCount(AsUI(menu)), 4);  // the style child and three items
    const CScrollMenuItemList& overflow = menu->OverflowItems();
    ASSERT_EQ(overflow.GetCount(), 2);
    EXPECT_EQ(overflow.GetAt(0)->id, L"ID_4");
    EXPECT_EQ(overflow.GetAt(0)->text, L"Four");
    EXPECT_EQ(overflow.GetAt(0)->image, L"i4.png");
    // For these appends state follows Highlight and flag follows Flash: ID_4 asked for Highlight
    // alone and is stored as 1 and 0, ID_5 for Flash alone and is stored as 0 and 1.
    EXPECT_EQ(overflow.GetAt(0)->state, 1);
    EXPECT_EQ(overflow.GetAt(0)->flag, 0);
    EXPECT_EQ(overflow.GetAt(1)->id, L"ID_5");
    EXPECT_EQ(overflow.GetAt(1)->state, 0);
    EXPECT_EQ(overflow.GetAt(1)->flag, 1);

    // A forced append is made and counted.
    EXPECT_EQ(Append(menu, L"ID_FORCED", 20, nullptr, true), S_OK);
    // Force skips the limit: the style child, three items and this one make 5, and the two
    // kept-back entries stay in their list.
    EXPECT_EQ(ChildCount(AsUI(menu)), 5);
    EXPECT_EQ(IdOf(Child(AsUI(menu), 4)), L"ID_FORCED");
    EXPECT_EQ(menu->AppendedCount(), 4);
    EXPECT_EQ(overflow.GetCount(), 2);
}

// Both 0 and -1 switch the limit off. If 0 were taken as a limit, the first append would already
// be kept back and the style child would stay alone.
TEST_F(CoolMenuItems, NoMaximumNeverHidesItems) {
    for (long max : {0L, -1L}) {
        CMenuComponent* menu = NewMenu();
        ASSERT_NE(menu, nullptr);
        Props(AsUI(menu))->SetProperty(L"MaxItemCount", _variant_t(max));
        for (int i = 0; i < 5; ++i) ASSERT_EQ(Append(menu, (L"ID_" + std::to_wstring(i)).c_str()), S_OK);
        EXPECT_EQ(ChildCount(AsUI(menu)), 6) << max;
        EXPECT_TRUE(menu->OverflowItems().IsEmpty()) << max;
    }
}

// Item is an index among all children, with the style child at 0. Index 2 therefore puts B after A
// at 1 and moves C from 2 to 3.
TEST_F(CoolMenuItems, InsertCountsEveryChildAndPlacesTheNewOneAtItsIndex) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_C"), S_OK);
    Bag insert;
    insert.Set(L"Item", 2L).Set(L"ID", L"ID_B").Set(L"Height", 20L).Set(L"strText", L"B");
    ASSERT_EQ(AsUI(menu)->Execute(408, insert.get()), S_OK);
    ASSERT_EQ(ChildCount(AsUI(menu)), 4);
    EXPECT_EQ(IdOf(Child(AsUI(menu), 1)), L"ID_A");
    EXPECT_EQ(IdOf(Child(AsUI(menu), 2)), L"ID_B");
    EXPECT_EQ(IdOf(Child(AsUI(menu), 3)), L"ID_C");
    // Inserting does not raise this counter, which still holds the two appends.
    EXPECT_EQ(menu->AppendedCount(), 2);
    // The layout ran: B sits between A and C.
    EXPECT_EQ(RectOf(Child(AsUI(menu), 2)).top, RectOf(Child(AsUI(menu), 1)).bottom);
    EXPECT_EQ(RectOf(Child(AsUI(menu), 3)).top, RectOf(Child(AsUI(menu), 2)).bottom);

    // An index outside the children leaves the new item last, laid out.
    for (const long outside : {-1L, 9L}) {
        // Each pass ends by removing ID_LAST, so the next one starts again from the style child,
        // A, B and C. The new item is then at index 4, and its top must meet the bottom of C at
        // index 3.
        SCOPED_TRACE(outside);
        Bag last;
        last.Set(L"Item", outside).Set(L"ID", L"ID_LAST").Set(L"Height", 20L);
        ASSERT_EQ(AsUI(menu)->Execute(408, last.get()), S_OK);
        const long count = ChildCount(AsUI(menu));
        EXPECT_EQ(IdOf(Child(AsUI(menu), count - 1)), L"ID_LAST");
        EXPECT_EQ(RectOf(Child(AsUI(menu), count - 1)).top, RectOf(Child(AsUI(menu), count - 2)).bottom);
        Bag remove;
        remove.Set(L"MenuItemID", L"ID_LAST");
        ASSERT_EQ(AsUI(menu)->Execute(413, remove.get()), S_OK);
    }

    // With a maximum of 4 the style child counts too: the next insert waits.
    Props(AsUI(menu))->SetProperty(L"MaxItemCount", _variant_t(4L));
    // The four children already reach the maximum although just two items were appended: an insert
    // measures the children, while an append leaves the style child out.
    Bag waiting;
    waiting.Set(L"Item", 0L).Set(L"ID", L"ID_W").Set(L"strText", L"W");
    EXPECT_EQ(AsUI(menu)->Execute(408, waiting.get()), S_OK);
    Bag separator;
    separator.Set(L"Item", 0L).Set(L"ID", L"ID_S").Set(L"strClass", L"splitmenuitem");
    EXPECT_EQ(AsUI(menu)->Execute(408, separator.get()), S_OK);
    Bag front;
    // ID_V is kept back after ID_W but also asks for index 0, so it comes ahead of ID_W in the
    // overflow list.
    front.Set(L"Item", 0L).Set(L"ID", L"ID_V").Set(L"strText", L"V");
    EXPECT_EQ(AsUI(menu)->Execute(408, front.get()), S_OK);
    EXPECT_EQ(ChildCount(AsUI(menu)), 4);
    const CScrollMenuItemList& overflow = menu->OverflowItems();
    ASSERT_EQ(overflow.GetCount(), 2);
    EXPECT_EQ(overflow.GetAt(0)->id, L"ID_V");
    EXPECT_EQ(overflow.GetAt(1)->id, L"ID_W");
    // Neither Highlight nor Flash was given, and the insert stores state 0 and flag 1. The append
    // of ID_4 in the overflow test, also without Flash, stored flag 0.
    EXPECT_EQ(overflow.GetAt(1)->state, 0);
    EXPECT_EQ(overflow.GetAt(1)->flag, 1);
    // Forced, it is made.
    Bag forced;
    // Index 1 is the first place after the style child, so the forced item goes ahead of A.
    forced.Set(L"Item", 1L).Set(L"ID", L"ID_F").Set(L"ForceInsert", I2Bool(true));
    EXPECT_EQ(AsUI(menu)->Execute(408, forced.get()), S_OK);
    EXPECT_EQ(IdOf(Child(AsUI(menu), 1)), L"ID_F");
}

// The maximum of 1 lets the first ID_SAME become a child and keeps the second back, so one ID
// stands in both places. A single removal must clear both, or the kept-back twin would outlive the
// item.
TEST_F(CoolMenuItems, RemoveTakesTheChildAndTheOverflowEntryOfThatId) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    Props(AsUI(menu))->SetProperty(L"MaxItemCount", _variant_t(1L));
    ASSERT_EQ(Append(menu, L"ID_SAME"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_SAME"), S_OK);  // kept back under the same ID
    ASSERT_EQ(Append(menu, L"ID_OTHER"), S_OK);
    ASSERT_EQ(menu->OverflowItems().GetCount(), 2);

    Bag remove;
    remove.Set(L"MenuItemID", L"ID_SAME");
    EXPECT_EQ(AsUI(menu)->Execute(413, remove.get()), S_OK);
    EXPECT_EQ(ChildCount(AsUI(menu)), 1);
    ASSERT_EQ(menu->OverflowItems().GetCount(), 1);
    EXPECT_EQ(menu->OverflowItems().GetAt(0)->id, L"ID_OTHER");
    EXPECT_EQ(menu->AppendedCount(), 1);  // kept-back items do not count, and removal does not lower it

    // An ID only the overflow list has: the entry goes, the child removal fails.
    Bag other;
    // The return code speaks for the child alone. A caller cannot take this failure to mean that
    // nothing changed, because the overflow entry is gone.
    other.Set(L"MenuItemID", L"ID_OTHER");
    EXPECT_TRUE(FAILED(AsUI(menu)->Execute(413, other.get())));
    EXPECT_TRUE(menu->OverflowItems().IsEmpty());
    EXPECT_EQ(menu->RemoveItem(nullptr), E_FAIL);

    // Without an ID nothing is removed, not even an item that has no ID.
    ASSERT_EQ(Append(menu, L"", 20, nullptr, /*force=*/true), S_OK);
    // Two children are expected here, the style child and the item with the empty ID. The append
    // was forced so that the maximum of 1 could not keep that item back.
    const long before = ChildCount(AsUI(menu));
    Bag noId;
    EXPECT_EQ(AsUI(menu)->Execute(413, noId.get()), E_FAIL);
    // A plain comparison of IDs would match the empty string to that item, so the refusal is what
    // keeps it in place.
    EXPECT_EQ(menu->RemoveItem(L""), E_FAIL);
    EXPECT_EQ(ChildCount(AsUI(menu)), before);
}

// ---------------------------------------------------------------------------
// Layout

class CoolMenuLayout : public MenuTest {
protected:
    // The monitors are set through a static call and would otherwise stay in force for later
    // tests. Clearing them here also covers a test that an ASSERT ends early.
    void TearDown() override {
        MultiMonitor::SetTestMonitors(nullptr, 0);
        MenuTest::TearDown();
    }
};

struct LayoutCase {
    int left, top, right, bottom;  // margins
    std::vector<long> heights;     // item heights; 0 makes a hidden item of 20, a negative one a separator
};

// For margins 2, 3, 4, 5 and heights 20 and 30 the items are 120 - 2 - 4 = 114 wide, from 2 to
// 116. They span 3 to 23 and 23 to 53, and the client area ends at 53 + 5 = 58.
TEST_F(CoolMenuLayout, ItemsStackInsideTheMarginsAndTheWindowFitsThem) {
    const std::vector<LayoutCase> cases = {
        {0, 0, 0, 0, {20, 20, 20}},
        {2, 3, 4, 5, {20, 30}},
        {10, 0, 0, 7, {16, 0, 24}},
        {0, 6, 6, 0, {}},
        {3, 2, 5, 1, {20, -3, 24, -1}},  // separators are laid out as items
    };
    for (const LayoutCase& c : cases) {
        CMenuComponent* menu = NewMenu(120, 40);
        ASSERT_NE(menu, nullptr);
        IUIProperty* props = Props(AsUI(menu));
        props->SetProperty(L"MenuMarginLeft", _variant_t(static_cast<long>(c.left)));
        props->SetProperty(L"MenuMarginTop", _variant_t(static_cast<long>(c.top)));
        props->SetProperty(L"MenuMarginRight", _variant_t(static_cast<long>(c.right)));
        props->SetProperty(L"MenuMarginBottom", _variant_t(static_cast<long>(c.bottom)));
        for (size_t i = 0; i < c.heights.size(); ++i) {
            const long h = c.heights[i];
            // A height of 0 would give the item its own default height, so the hidden item is
            // passed as 20.
            ASSERT_EQ(Append(menu, (L"ID_" + std::to_wstring(i)).c_str(), h ? std::labs(h) : 20,
                             h < 0 ? L"splitmenuitem" : nullptr),
                      S_OK);
            // Items start at child index 1, hence i + 1. The item is hidden after its append, so
            // the layout has to run again before positions are compared.
            if (!h) Child(AsUI(menu), static_cast<long>(i) + 1)->UIShowComponent(FALSE);
        }
        ASSERT_EQ(AsUI(menu)->Execute(412, nullptr), S_OK);

        RECT client{};
        GetClientRect(menu->m_hWnd, &client);
        const int width = 120 - c.left - c.right;
        int y = c.top;
        for (size_t i = 0; i < c.heights.size(); ++i) {
            // A hidden item adds nothing to y: in the third case the item of 24 starts at 16,
            // right below the first one.
            if (!c.heights[i]) continue;
            const long h = std::labs(c.heights[i]);
            const RECT rc = RectOf(Child(AsUI(menu), static_cast<long>(i) + 1));
            EXPECT_EQ(rc.left, c.left) << i;
            EXPECT_EQ(rc.right, c.left + width) << i;
            EXPECT_EQ(rc.top, y) << i;
            EXPECT_EQ(rc.bottom, y + h) << i;
            y += h;
        }
        EXPECT_EQ(client.right, 120) << c.left;
        // Without items y is still the top margin, so the fourth case expects a client height of 6
        // + 0 = 6.
        EXPECT_EQ(client.bottom, y + c.bottom) << c.left;
        RECT window{};
        GetWindowRect(menu->m_hWnd, &window);
        EXPECT_EQ(window.left, 100);
        EXPECT_EQ(window.top, 100);
    }
}

// The top margin changes after Vertical is switched off. A layout that still ran would move the
// item down to 9, so equal rectangles show that it was skipped, even though the call answers S_OK.
TEST_F(CoolMenuLayout, NotVerticalLeavesItemsAndWindowAloneAndNoWindowFails) {
    CMenuComponent* menu = NewMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A", 30), S_OK);
    const RECT before = RectOf(Child(AsUI(menu), 1));
    Props(AsUI(menu))->SetProperty(L"Vertical", _variant_t(false));
    Props(AsUI(menu))->SetProperty(L"MenuMarginTop", _variant_t(9L));
    EXPECT_EQ(menu->LayoutItems(), S_OK);
    const RECT after = RectOf(Child(AsUI(menu), 1));
    EXPECT_TRUE(EqualRect(&before, &after)) << after.top;
    RECT client{};
    GetClientRect(menu->m_hWnd, &client);
    EXPECT_EQ(client.bottom, 30);  // as the last vertical layout left it

    CMenuComponent windowless;
    EXPECT_EQ(windowless.LayoutItems(), E_FAIL);
}

// A window that would pass the bottom moves up by its own height, but not above the monitor's top.
// From 250 it goes to 250 - 200 = 50; from 150 the result would be -50, so it stops at 0. At 80 it
// ends at 280, which fits in 300. With UpOrDown at 1 or -1 it stays at 150 although it ends at
// 350.
TEST_F(CoolMenuLayout, AMenuPassingTheMonitorBottomMovesUpUnlessPlacementIsFixed) {
    const RECT monitor{0, 0, 800, 300};
    MultiMonitor::SetTestMonitors(&monitor, 1);
    struct Case {
        long upOrDown;
        long top;           // where the window is
        long expectedTop;   // after the layout of 5 x 40 = 200 pixels
    } cases[] = {{0, 80, 80}, {0, 150, 0}, {0, 250, 50}, {1, 150, 150}, {-1, 150, 150}};
    for (const Case& c : cases) {
        CMenuComponent* menu = NewMenu(120, 40);
        ASSERT_NE(menu, nullptr);
        Props(AsUI(menu))->SetProperty(L"UpOrDown", _variant_t(c.upOrDown));
        // Appending lays the menu out as well, so a window at 150 or 250 could be moved while it
        // still grows. At 80 even the full 200 pixels fit, and the position under test is set once
        // the items are there.
        SetWindowPos(menu->m_hWnd, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(Append(menu, (L"ID_" + std::to_wstring(i)).c_str(), 40), S_OK);
        SetWindowPos(menu->m_hWnd, nullptr, 100, c.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_EQ(AsUI(menu)->Execute(412, nullptr), S_OK);
        RECT window{};
        GetWindowRect(menu->m_hWnd, &window);
        EXPECT_EQ(window.top, c.expectedTop) << c.upOrDown << " " << c.top;
        EXPECT_EQ(window.bottom - window.top, 200);
        Take(AsUI(menu));
        AsUI(menu)->DestroyComponent();
        AsUI(menu)->Release();
    }
}

}  // namespace
