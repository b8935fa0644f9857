// The layered menus, "coolmainmenu" and "transparentmenu": composed once on
// their own creation-finished event and pushed with UpdateLayeredWindow, the
// hot item redrawn over the picture; hot tracking by "MMICHot" with keys
// and mouse; the main menu's closing click and its plain fallback without a
// background; the transparent menu's items that are not selectable and its
// even-more entry; and what 100 rounds of each leave behind.
#include <windows.h>

#include <string>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/popup_menu_helper.h"
#include "menu_test_support.h"
#include "menus/layered_menu_component.h"
#include "platform/dib_capture.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// The id goes through SetProperty2_GlobalPropID, not by name. Tests set it on items once the menu
// is open, so the key and mouse walks have to read it at the time of the event.
constexpr long kPropNonSelectable = 987;

CLayeredMenuComponent* AsLayered(IUIComponent* c) {
    // The inner cast goes from the interface to the component class and the outer one down to the
    // layered menu. Neither is checked at run time, so callers must pass a component made as one
    // of the two layered menus; null comes back as null.
    return c ? static_cast<CLayeredMenuComponent*>(static_cast<CUIComponent*>(c)) : nullptr;
}
bool IsMainHot(IUIComponent* c) { return core::ReadBoolProperty(c, L"MMICHot"); }
// Writes the flag straight into the item, past the menu. The key walk takes its starting point
// from these flags, so this is how a test places the hot item before sending Up or Down.
void SetMainHot(IUIComponent* c, bool hot) { Props(c)->SetProperty(L"MMICHot", _variant_t(hot)); }
POINT CentreOf(IUIComponent* c) {
    const RECT rc = RectOf(c);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}
// Mouse messages carry x in the low word and y in the high word, in client coordinates, which is
// also what CentreOf yields from an item's rectangle.
LPARAM At(POINT pt) { return MAKELPARAM(pt.x, pt.y); }
long ItemHotNotifications() {
    UIMenuNotifications n{};
    // The count is a running total shared by all menus, so a test reads it before and after a step
    // and compares the difference.
    UIGetMenuNotifications(&n);
    return n.itemHot;
}

class LayeredMenu : public MenuTest {
protected:
    // The theme comes after the base set-up and before any menu is loaded, because the main menu
    // looks for its background picture there. If applying it fails, the ASSERT ends the set-up and
    // the test body does not run.
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(UIApplySkin(DefaultThemeFolder().c_str()), S_OK);
    }
    void TearDown() override {
        // Undoes things in the reverse order: the helpers go while the theme is still applied and
        // the base fixture is still up.
        helpers_.clear();
        UIApplySkin(nullptr);
        MenuTest::TearDown();
    }

    // A menu of the test file, loaded as hosts load menus (its children are
    // created before it hears that its creation finished) and shown.
    CLayeredMenuComponent* Load(const wchar_t* node) {
        // The helper goes into the deque before anything can fail, so it stays there even when
        // Load returns null, and is dropped in TearDown or by an explicit helpers_.clear().
        CPopupMenuHelper& helper = helpers_.emplace_back();
        const std::wstring file = DefaultThemeFolder() + L"\\menus\\layered_menus.xml";
        if (!helper.Load(file.c_str(), node)) return nullptr;
        IUIComponent* menu = helper.GetMenu();
        Bag bag;
        bag.Set(L"x", 120L).Set(L"y", 80L);
        // Command 410 opens the menu at the bag's x and y. A failure here gives null just as a
        // failed load does, so one ASSERT_NE in the test covers both.
        if (FAILED(menu->Execute(410, bag.get()))) return nullptr;
        return AsLayered(menu);
    }
    // The menu items (child 0 is the menu's style).
    static std::vector<IUIComponent*> Items(CMenuComponent* menu) {
        std::vector<IUIComponent*> items;
        // Starting at child 1 makes an index into the result equal to the menu's HotIndex(): child
        // 1 is item 0. The tests compare the two directly, so the offset must stay.
        for (long i = 1; i < ChildCount(AsUI(menu)); ++i) items.push_back(Child(AsUI(menu), i));
        return items;
    }
    // One vector for the whole menu lets a single EXPECT_EQ check both that the right item is
    // flagged and that no other is.
    static std::vector<bool> Flags(const std::vector<IUIComponent*>& items) {
        std::vector<bool> flags;
        for (IUIComponent* item : items) flags.push_back(IsMainHot(item));
        return flags;
    }
    // What the menu gives WM_PRINTCLIENT, into a DIB of its client size.
    static std::unique_ptr<platform::DibSection> Print(CMenuComponent* menu) {
        RECT rc{};
        GetClientRect(menu->m_hWnd, &rc);
        auto dib = std::make_unique<platform::DibSection>(rc.right, rc.bottom);
        // Magenta marks what the menu did not draw: a sample that is still magenta after the print
        // means the picture was not copied there.
        dib->Fill(RGB(255, 0, 255));
        // The window draws into the DIB's own DC, so the tests can read colour and alpha per pixel
        // without depending on what the screen shows or what covers the window.
        SendMessageW(menu->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib->Dc()), PRF_CLIENT);
        return dib;
    }
    static bool Dispatch(CMenuComponent* menu, UINT msg, WPARAM wParam, LPARAM lParam) {
        long result = 0;
        BOOL handled = FALSE;
        // Calls the event point directly because SendMessage would return only the result and not
        // whether the menu took the message. The detour over CUIComponent picks that base's event
        // interface.
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(menu))
            ->DispatchEvent(AsUI(menu), msg, menu->m_hWnd, wParam, lParam, &result, &handled);
        return handled != FALSE;
    }

    // A deque does not move its elements when it grows at the end, so helpers of menus loaded
    // earlier stay where they are while a later Load adds another.
    std::deque<CPopupMenuHelper> helpers_;
};

// ---------------------------------------------------------------------------
// Composition

TEST_F(LayeredMenu, TheMainMenuComposesOnceAndPushesTheHotItemDrawnOverThePicture) {
    CLayeredMenuComponent* menu = Load(L"ID_TEST_MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ClassOf(AsUI(menu)), L"coolmainmenu");
    EXPECT_TRUE(GetWindowLongW(menu->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(menu->Composition().Ready());
    // Creating, laying out and showing the menu together cost one render. The Down key below adds
    // exactly one more, so a second composition during opening would show up here.
    EXPECT_EQ(menu->RenderCount(), 1);
    EXPECT_TRUE(menu->LastPushResult());
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);

    // At the right end of the first item: background, no caption there.
    const RECT first = RectOf(items[0]);
    const POINT sample{first.right - 6, (first.top + first.bottom) / 2};
    const auto plain = Print(menu);
    // Taken while nothing is hot. This colour is the reference for two later checks: the first
    // item must differ from it once hot, and the second item must still equal it.
    const COLORREF background = plain->At(sample.x, sample.y);
    EXPECT_NE(background, RGB(255, 0, 255)) << "the picture is copied";
    EXPECT_EQ(plain->AlphaAt(sample.x, sample.y), 255);

    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(menu->HotIndex(), 0);
    EXPECT_EQ(Flags(items), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(menu->RenderCount(), 2);
    EXPECT_TRUE(menu->LastPushResult());
    const auto hot = Print(menu);
    EXPECT_NE(hot->At(sample.x, sample.y), background) << "drawn hot";
    const RECT second = RectOf(items[1]);
    // The reference colour comes from the first item's row, so this holds only as long as the
    // theme's picture has the same colour at this x in both rows.
    EXPECT_EQ(hot->At(sample.x, (second.top + second.bottom) / 2), background) << "the others stay as composed";
    // No pixel of the hot item is left see-through: the caption keeps 254
    // or more over the opaque picture.
    int seeThrough = 0;
    // The comparison binds tighter than +=, so each pixel adds 0 or 1. Counting first and
    // asserting once gives one failure with a total instead of one for each pixel.
    for (int y = first.top; y < first.bottom; ++y)
        for (int x = first.left; x < first.right; ++x) seeThrough += hot->AlphaAt(x, y) < 254;
    EXPECT_EQ(seeThrough, 0);
    // Its caption is there: pixels unlike both the plain and the hot fill.
    int caption = 0;
    for (int x = first.left; x < first.right; ++x) {
        const COLORREF px = hot->At(x, (first.top + first.bottom) / 2);
        caption += px != hot->At(sample.x, sample.y) && px != background;
    }
    // Antialiased edge pixels count too, since they equal neither fill. The threshold only tells a
    // drawn caption from none, without depending on the font.
    EXPECT_GT(caption, 3);
}

TEST_F(LayeredMenu, AMainMenuWithoutItsBackgroundIsAPlainPaintedMenu) {
    // Has to come before Load, since SetUp has already applied the theme. The missing picture
    // decides the menu's kind when it is made, and the key press further down must not change
    // that.
    UIApplySkin(nullptr);  // "mainframe\mainmenubk.png" is found nowhere
    CLayeredMenuComponent* menu = Load(L"ID_TEST_MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(GetWindowLongW(menu->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_FALSE(menu->Composition().Ready());
    EXPECT_EQ(menu->RenderCount(), 0);
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(menu->Composition().Ready()) << "never prepared later";
    EXPECT_FALSE(menu->LastPushResult());
    // Painted as the popup menu: the items' captions are in the print.
    const auto printed = Print(menu);
    // The second item is measured because Down has just made the first one hot. Its own pixel two
    // from the right edge is the reference in each row, so a fill that changes from top to bottom
    // is not taken for ink.
    const RECT second = RectOf(Items(menu)[1]);
    int ink = 0;
    for (int y = second.top; y < second.bottom; ++y)
        for (int x = second.left; x < second.right; ++x) ink += printed->At(x, y) != printed->At(second.right - 2, y);
    EXPECT_GT(ink, 10);
}

// ---------------------------------------------------------------------------
// Hot tracking

// The menu's own leave clears only the hot drawing. The framework tells the
// item the mouse was over that the mouse left it, and a main-menu item
// clears its own flag then; an item made hot by a key keeps its flag, and
// the keys go on from it.
TEST_F(LayeredMenu, TheMouseMakesOneItemHotRendersOncePerChangeAndComesBackAfterLeaving) {
    CLayeredMenuComponent* menu = Load(L"ID_TEST_MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);
    const POINT a = CentreOf(items[0]);
    const POINT b = CentreOf(items[1]);
    const POINT c = CentreOf(items[2]);
    const POINT none{0, 0};
    // The steps run in order on one menu, and each starts from the state the one before left, so
    // inserting or moving a step changes what the following ones must expect.
    struct Step {
        const char* what;
        UINT msg;
        WPARAM key;
        POINT pt;
        // Renders follow the change of the hot index, while notifications follow a flag going from
        // false to true. Coming back onto the third item shows the difference: its flag was never
        // cleared, so the step adds one render and no notification.
        int renders;   // added by the step
        int notified;  // items reported newly hot
        int hot;
        std::vector<bool> flags;
    } steps[] = {
        {"onto the first", WM_MOUSEMOVE, 0, a, 1, 1, 0, {true, false, false}},
        {"within the first", WM_MOUSEMOVE, 0, POINT{a.x + 3, a.y + 1}, 0, 0, 0, {true, false, false}},
        {"the same point again", WM_MOUSEMOVE, 0, POINT{a.x + 3, a.y + 1}, 0, 0, 0, {true, false, false}},
        {"onto the second", WM_MOUSEMOVE, 0, b, 1, 1, 1, {false, true, false}},
        {"Down", WM_KEYDOWN, VK_DOWN, none, 1, 1, 2, {false, false, true}},
        {"leaving", WM_MOUSELEAVE, 0, none, 1, 0, -1, {false, false, true}},
        {"leaving twice", WM_MOUSELEAVE, 0, none, 0, 0, -1, {false, false, true}},
        {"back onto the flagged third", WM_MOUSEMOVE, 0, c, 1, 0, 2, {false, false, true}},
        {"within the third", WM_MOUSEMOVE, 0, POINT{c.x + 2, c.y}, 0, 0, 2, {false, false, true}},
        {"Up from the third", WM_KEYDOWN, VK_UP, none, 1, 1, 1, {false, true, false}},
        {"onto the first again", WM_MOUSEMOVE, 0, a, 1, 1, 0, {true, false, false}},
        {"leaving the first", WM_MOUSELEAVE, 0, none, 1, 0, -1, {false, false, false}},
        {"Down from none", WM_KEYDOWN, VK_DOWN, none, 1, 1, 0, {true, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int renders = menu->RenderCount();
        const long notified = ItemHotNotifications();
        // SendMessage returns after the menu has handled the message, so the counters and flags
        // can be read at once. The point is meaningless for the key and leave steps, which pass 0,
        // 0.
        SendMessageW(menu->m_hWnd, s.msg, s.key, At(s.pt));
        EXPECT_EQ(menu->RenderCount() - renders, s.renders);
        EXPECT_EQ(ItemHotNotifications() - notified, s.notified);
        EXPECT_EQ(menu->HotIndex(), s.hot);
        EXPECT_EQ(Flags(items), s.flags);
    }
    EXPECT_TRUE(menu->LastPushResult());
}

TEST_F(LayeredMenu, UpAndDownOfTheMainMenuGoRoundEveryItem) {
    CLayeredMenuComponent* menu = Load(L"ID_TEST_MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    const std::vector<IUIComponent*> items = Items(menu);
    // With three items the walk wraps at both ends: Down from item 2 gives 0 and Up from item 0
    // gives 2. With no item flagged, Down starts at the first and Up at the last.
    struct Case {
        int flagged;  // -1: none
        WPARAM key;
        int hot;
    } cases[] = {{-1, VK_DOWN, 0}, {-1, VK_UP, 2}, {2, VK_DOWN, 0}, {0, VK_UP, 2}, {1, VK_UP, 0}};
    for (const Case& c : cases) {
        // Every flag is written for each case, so the item made hot by the previous case cannot
        // serve as the starting point of this one.
        for (size_t i = 0; i < items.size(); ++i) SetMainHot(items[i], static_cast<int>(i) == c.flagged);
        SendMessageW(menu->m_hWnd, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(menu->HotIndex(), c.hot) << c.flagged << " key " << c.key;
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(IsMainHot(items[i]), static_cast<int>(i) == c.hot);
    }
    // Other keys are the popup menu's: Enter closes the stack.
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(stack_->GetCount(), 0);
}

TEST_F(LayeredMenu, AClickReleasedOnTheMainMenusLastChildClosesEveryMenu) {
    // A second, unrelated menu lies below the main menu, so a count of 0 at the end proves that
    // the click closes the whole stack and not just the menu clicked.
    CMenuComponent* other = NewMenu();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->Popup(400, 100, nullptr, FALSE), S_OK);
    CLayeredMenuComponent* menu = Load(L"ID_TEST_MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(stack_->GetCount(), 2);
    const std::vector<IUIComponent*> items = Items(menu);
    // No mouse move is sent first, so the release point alone decides. A release on the middle
    // item is left unhandled and both menus stay open.
    EXPECT_FALSE(Dispatch(menu, WM_LBUTTONUP, 0, At(CentreOf(items[1])))) << "not on the last child";
    EXPECT_EQ(stack_->GetCount(), 2);
    EXPECT_TRUE(Dispatch(menu, WM_LBUTTONUP, 0, At(CentreOf(items.back()))));
    EXPECT_EQ(stack_->GetCount(), 0);
}

// ---------------------------------------------------------------------------
// The transparent menu

TEST_F(LayeredMenu, TheTransparentMenuPassesOverItemsNotSelectable) {
    CLayeredMenuComponent* menu = Load(L"ID_TEST_TRANSPARENT_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ClassOf(AsUI(menu)), L"transparentmenu");
    EXPECT_TRUE(GetWindowLongW(menu->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(menu->LastPushResult());
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 4u);
    // The second and the fourth are not selectable; the fourth is flagged
    // and keeps its flag.
    Props(items[1])->SetProperty2_GlobalPropID(kPropNonSelectable, _variant_t(true));
    Props(items[3])->SetProperty2_GlobalPropID(kPropNonSelectable, _variant_t(true));
    // Only items 0 and 2 can be chosen. Down from 2 passes over 3 and wraps to 0; Up from 0 wraps
    // to 3, passes over it and ends at 2.
    struct Case {
        int flagged;  // among the selectable ones; -1: none
        WPARAM key;
        int hot;
    } cases[] = {{0, VK_DOWN, 2}, {2, VK_DOWN, 0}, {0, VK_UP, 2}, {2, VK_UP, 0}};
    for (const Case& c : cases) {
        SetMainHot(items[0], c.flagged == 0);
        SetMainHot(items[2], c.flagged == 2);
        // A flag on an item that is not selectable must not count as the starting point, or Down
        // and Up would set out from item 3 instead of the flagged selectable one.
        SetMainHot(items[3], true);
        const int renders = menu->RenderCount();
        SendMessageW(menu->m_hWnd, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(menu->HotIndex(), c.hot) << c.flagged << " key " << c.key;
        EXPECT_EQ(IsMainHot(items[0]), c.hot == 0);
        EXPECT_EQ(IsMainHot(items[2]), c.hot == 2);
        EXPECT_FALSE(IsMainHot(items[1]));
        EXPECT_TRUE(IsMainHot(items[3])) << "left alone";
        EXPECT_EQ(menu->RenderCount(), renders + 1);
    }
    // With nothing flagged every item is examined: Up from nowhere reaches
    // the third past the fourth.
    for (IUIComponent* item : items) SetMainHot(item, false);
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(menu->HotIndex(), 2);
    // Every other item passed over: nothing is hot and nothing redrawn.
    Props(items[0])->SetProperty2_GlobalPropID(kPropNonSelectable, _variant_t(true));
    // The third item, hot from the Up before, is now the only selectable one. The walk does not
    // settle on the item it started from, so HotIndex goes from 2 to -1 while the flags stay as
    // they are.
    const std::vector<bool> before = Flags(items);
    const int renders = menu->RenderCount();
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(menu->HotIndex(), -1);
    EXPECT_EQ(menu->RenderCount(), renders);
    EXPECT_EQ(Flags(items), before);
}

TEST_F(LayeredMenu, TheTransparentMenusMouseTakesOnlyVisibleSelectableItemsAndLeavesTheClickToThem) {
    CLayeredMenuComponent* menu = Load(L"ID_TEST_TRANSPARENT_MENU");
    ASSERT_NE(menu, nullptr);
    const std::vector<IUIComponent*> items = Items(menu);
    ASSERT_EQ(items.size(), 4u);
    Props(items[1])->SetProperty2_GlobalPropID(kPropNonSelectable, _variant_t(true));
    items[2]->UIShowComponent(FALSE);
    // Item 1 is refused because it is not selectable and item 2 because it is hidden; each must
    // fail on its own ground, so they are tried one at a time.
    for (const int over : {1, 2}) {
        SendMessageW(menu->m_hWnd, WM_MOUSEMOVE, 0, At(CentreOf(items[over])));
        EXPECT_EQ(menu->HotIndex(), -1) << over;
        EXPECT_FALSE(IsMainHot(items[over])) << over;
    }
    SendMessageW(menu->m_hWnd, WM_MOUSEMOVE, 0, At(CentreOf(items[3])));
    EXPECT_EQ(menu->HotIndex(), 3);
    EXPECT_TRUE(IsMainHot(items[3]));
    // This is the menu's last child, where the same release closes every menu of a main menu. Here
    // the menu reports the message as unhandled and stays open.
    EXPECT_FALSE(Dispatch(menu, WM_LBUTTONUP, 0, At(CentreOf(items[3]))));
    EXPECT_EQ(stack_->GetCount(), 1);
}

TEST_F(LayeredMenu, UpAndDownChangeNothingInATransparentMenuOfOneItemOrNone) {
    for (const int count : {0, 1}) {
        SCOPED_TRACE(count);
        Bag bag;
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 120L);
        // Built directly and never opened with Popup; the messages go to the window the menu
        // already has. The render count is therefore compared with its value before the keys, not
        // with a fixed number.
        CLayeredMenuComponent* menu = AsLayered(AsUI(NewMenu(bag, nullptr, L"transparentmenu")));
        ASSERT_NE(menu, nullptr);
        if (count) {
            ASSERT_EQ(Append(menu, L"ID_ONLY", 22, L"coolmainmenuitem"), S_OK);
        }
        const int renders = menu->RenderCount();
        for (const WPARAM key : {VK_DOWN, VK_UP}) SendMessageW(menu->m_hWnd, WM_KEYDOWN, key, 0);
        EXPECT_EQ(menu->HotIndex(), -1);
        EXPECT_EQ(menu->RenderCount(), renders);
        if (count) {
            // A single item is not made hot even when it was not hot before, whereas in a main
            // menu of three items Down from none takes the first.
            EXPECT_FALSE(IsMainHot(Items(menu)[0]));
        }
    }
}

TEST_F(LayeredMenu, TheTransparentMenusEvenMoreEntryIsAMainMenuItem) {
    Bag bag;
    // Four items are appended against a limit of two: two stay, two move to the overflow list, and
    // a separator and the \"...\" entry join them. With the style that makes 1 + 2 + 1 + 1 = 5
    // children.
    bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 120L).Set(L"MaxItemCount", 2L);
    CMenuComponent* menu = NewMenu(bag, nullptr, L"transparentmenu");
    ASSERT_NE(menu, nullptr);
    for (const wchar_t* id : {L"ID_1", L"ID_2", L"ID_3", L"ID_4"})
        ASSERT_EQ(Append(menu, id, 22, L"coolmainmenuitem"), S_OK);
    ASSERT_EQ(menu->Popup(150, 150, nullptr, FALSE), S_OK);
    ASSERT_EQ(ChildCount(AsUI(menu)), 5);  // style, two items, separator, "..."
    IUIComponent* separator = Child(AsUI(menu), 3);
    IUIComponent* more = Child(AsUI(menu), 4);
    EXPECT_EQ(ClassOf(separator), L"splitmenuitem");
    EXPECT_EQ(ClassOf(more), L"coolmainmenuitem");
    EXPECT_EQ(IdOf(more), CMenuComponent::kEvenMoreItemId);
    _variant_t caption;
    Props(more)->GetProperty(L"Caption", &caption.GetVARIANT());
    EXPECT_EQ(std::wstring(_bstr_t(caption)), L"...");
    EXPECT_EQ(menu->OverflowItems().GetCount(), 2);
}

// ---------------------------------------------------------------------------
// Resources

TEST_F(LayeredMenu, OpeningAndClosingEachLayeredMenuLeavesNoGdiObjectOrWindow) {
    for (const wchar_t* node : {L"ID_TEST_MAIN_MENU", L"ID_TEST_TRANSPARENT_MENU"}) {
        SCOPED_TRACE(std::wstring(node).c_str());
        // The lambda returns void, so a failed ASSERT inside it ends only that round and the loops
        // below carry on.
        const auto cycle = [&] {
            CLayeredMenuComponent* menu = Load(node);
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->Composition().Ready());
            // Makes an item hot first, so the redraw of a hot item and the push that follows are
            // part of what is measured, not only opening and closing.
            SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
            SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);  // closes the stack
            // Without this the deque would keep a helper for each round and the count would grow
            // by itself. Pending messages are then pumped, so nothing queued by the closing
            // windows is left for the next round.
            helpers_.clear();
            testsupport::PumpPending();
        };
        // The first rounds create what is made once and kept. Both baselines are taken after them,
        // so only growth per round counts: one object lost in each round would give a delta of
        // 100.
        for (int i = 0; i < 5; ++i) cycle();
        const int windows = CountWindows();
        testsupport::GdiObjectCounter gdi;
        for (int i = 0; i < 100; ++i) cycle();
        EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
        EXPECT_EQ(CountWindows(), windows);
        EXPECT_EQ(stack_->GetCount(), 0);
    }
}

}  // namespace
