// The popup menu's commands and notifications: the owner's menu
// notifications, related windows, showing, the chosen command and its
// delivery, closing, and survival of an owner that destroys the menu.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// An empty fixture of its own gives these tests a separate suite name; menus, owners and stack_
// come from MenuTest.
class CoolMenuNotify : public MenuTest {};

// Uses command 406 for the record of the menu itself (kind 0) and 407 for the records of its items
// (kind 1). Both must deliver once, however often they are run.
TEST_F(CoolMenuNotify, RepeatedShownAndItemCommandsNotifyTheOwnerOnceEach) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    AsUI(menu)->UISetID(L"ID_FILE_MENU");
    ASSERT_EQ(Append(menu, L"ID_OPEN"), S_OK);
    ASSERT_EQ(Append(menu, L"ID_SAVE"), S_OK);
    RecordingOwner& owner = NewOwner();
    // Both rounds pass a valid event point in a fresh bag, so silence in round two can come only
    // from the menu remembering that it has already told the owner.
    for (int round = 0; round < 2; ++round) {
        Bag shown;
        shown.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner));
        EXPECT_EQ(AsUI(menu)->Execute(406, shown.get()), S_OK);
        Bag items;
        items.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner));
        EXPECT_EQ(AsUI(menu)->Execute(407, items.get()), S_OK);
    }
    // Once done, a null bag is not read any more.
    EXPECT_EQ(AsUI(menu)->Execute(406, nullptr), S_OK);
    EXPECT_EQ(AsUI(menu)->Execute(407, nullptr), S_OK);
    // Nor does a popup with the same owner repeat them.
    EXPECT_EQ(menu->Popup(150, 150, &owner, FALSE), S_OK);

    // A kind 0 record speaks for the whole menu, so it carries index -1 and no item pointer.
    const std::vector<Seen> shown = owner.Of(UIMSG_MENU_NOTIFY, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, L"ID_FILE_MENU");
    EXPECT_EQ(shown[0].index, -1);
    EXPECT_EQ(shown[0].menu, AsUI(menu));
    EXPECT_EQ(shown[0].item, nullptr);
    const std::vector<Seen> items = owner.Of(UIMSG_MENU_NOTIFY, 1);
    ASSERT_EQ(items.size(), 2u);  // the style child is no menu item
    // The record's index counts menu items, while Child counts every child. The style child takes
    // child position 0, so item index 0 is child 1.
    EXPECT_EQ(items[0].id, L"ID_OPEN");
    EXPECT_EQ(items[0].index, 0);
    EXPECT_EQ(items[0].item, Child(AsUI(menu), 1));
    EXPECT_EQ(items[1].id, L"ID_SAVE");
    EXPECT_EQ(items[1].index, 1);
    EXPECT_EQ(items[1].menu, AsUI(menu));
    // One menu record plus two item records make 3. The total also proves that the second round,
    // the null bags and the popup added no message of another kind.
    EXPECT_EQ(owner.seen.size(), 3u);
}

TEST_F(CoolMenuNotify, BagRulesOfTheNotifyingAndOwnerCommands) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    // Nothing has been notified yet, so 406 still needs its bag and rejects null. The test above
    // gets S_OK for the same call once the notification is done.
    EXPECT_EQ(AsUI(menu)->Execute(406, nullptr), E_POINTER);
    EXPECT_EQ(AsUI(menu)->Execute(405, nullptr), E_POINTER);
    // The null-bag answer differs from command to command: 414 reports a storage error rather than
    // E_POINTER, and 412 accepts null.
    EXPECT_EQ(AsUI(menu)->Execute(414, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(AsUI(menu)->Execute(412, nullptr), S_OK);
    // Without an event point nothing is told and nothing is used up.
    Bag empty;
    EXPECT_EQ(AsUI(menu)->Execute(406, empty.get()), S_OK);
    RecordingOwner& owner = NewOwner();
    Bag shown;
    shown.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner));
    EXPECT_EQ(AsUI(menu)->Execute(406, shown.get()), S_OK);
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 0).size(), 1u);
    EXPECT_TRUE(owner.Of(UIMSG_MENU_NOTIFY, 0)[0].nullId);  // the menu has no ID

    Bag set;
    set.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner));
    EXPECT_EQ(AsUI(menu)->Execute(414, set.get()), S_OK);
    EXPECT_EQ(menu->Owner(), &owner);
    // A bag that lacks EventPointPtr is a valid request to clear the owner, unlike the null bag,
    // which is an error and was refused above.
    Bag clear;
    EXPECT_EQ(AsUI(menu)->Execute(414, clear.get()), S_OK);
    EXPECT_EQ(menu->Owner(), nullptr);
}

TEST_F(CoolMenuNotify, DestroyingTheWindowTellsTheOwnerOnceAndLeavesTheStack) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    RecordingOwner& owner = NewOwner();
    menu->SetEventPoint(&owner);
    // The handle is copied first because a closed menu resets m_hWnd to null, and the checks below
    // need the old value.
    const HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(stack_->Contains(hwnd));
    // These counters are not tied to one menu, so the test compares the difference before and
    // after instead of absolute values.
    UIMenuNotifications before{};
    UIGetMenuNotifications(&before);
    AsUI(menu)->DestroyComponent();
    // The second call is deliberate: destroying twice must neither notify the owner again nor
    // raise the destroyed counter a second time.
    AsUI(menu)->DestroyComponent();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(stack_->Contains(hwnd));
    const std::vector<Seen> closed = owner.Of(UIMSG_MENU_NOTIFY, 2);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].index, -1);
    EXPECT_EQ(closed[0].item, nullptr);
    EXPECT_EQ(closed[0].menu, AsUI(menu));
    UIMenuNotifications after{};
    UIGetMenuNotifications(&after);
    EXPECT_EQ(after.destroyed, before.destroyed + 1);
    // A destroyed menu lets its owner go.
    EXPECT_EQ(menu->Owner(), nullptr);

    // So does one whose window the stack closed (no DestroyComponent).
    CMenuComponent* closed2 = NewMenu();
    ASSERT_NE(closed2, nullptr);
    closed2->SetEventPoint(&owner);
    ASSERT_EQ(closed2->Owner(), static_cast<IUIEventPoint*>(&owner));
    // Destroying the bare window skips DestroyComponent, so telling and releasing the owner must
    // follow from the window's end itself. The same owner already holds one kind 2 record, hence
    // the count of 2.
    DestroyWindow(closed2->m_hWnd);
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 2).size(), 2u);
    EXPECT_EQ(closed2->Owner(), nullptr);
}

TEST_F(CoolMenuNotify, ClosingAMenuBelowAnotherLeavesTheOneAboveOpenAndOnTheStack) {
    // Creation alone puts a menu on the stack, so the one made later sits above the earlier one.
    CMenuComponent* below = NewMenu();
    CMenuComponent* above = NewMenu();
    ASSERT_TRUE(below && above);
    ASSERT_EQ(Append(above, L"ID_A"), S_OK);
    ASSERT_EQ(above->Popup(200, 200, nullptr, FALSE), S_OK);
    // The focus must rest on the upper menu here. The next test moves it out of the menus and
    // expects the whole stack to close.
    ASSERT_EQ(GetFocus(), above->m_hWnd);
    const HWND aboveWindow = above->m_hWnd;
    AsUI(below)->DestroyComponent();
    EXPECT_TRUE(IsWindow(aboveWindow));
    EXPECT_TRUE(stack_->Contains(aboveWindow));
    EXPECT_EQ(stack_->GetCount(), 1);
}

TEST_F(CoolMenuNotify, ClosingTheFocusedTopMenuClosesTheStackWhenTheFocusLeavesTheMenus) {
    CMenuComponent* below = NewMenu();
    CMenuComponent* above = NewMenu();
    ASSERT_TRUE(below && above);
    ASSERT_EQ(Append(above, L"ID_A"), S_OK);
    ASSERT_EQ(above->Popup(200, 200, nullptr, FALSE), S_OK);
    // The host window is no menu, so the focus is now outside the stack. By the end the lower menu
    // is gone too, although the test destroyed just the upper one.
    SetFocus(host());
    AsUI(above)->DestroyComponent();
    EXPECT_EQ(below->m_hWnd, nullptr);
    EXPECT_EQ(stack_->GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Related windows and showing

class CoolMenuShow : public MenuTest {};

TEST_F(CoolMenuShow, OnlyWindowsTheStackRelatesToTheMenuAnswerSOk) {
    // Neither menu names the other as parent or owner; their order of creation is what relates
    // them.
    CMenuComponent* parent = NewMenu();
    CMenuComponent* sub = NewMenu();
    ASSERT_TRUE(parent && sub);
    // The relation runs one way: the later menu is related to the earlier one, but not the
    // reverse. A foreign window and a null handle answer S_FALSE, not an error.
    struct Case {
        CMenuComponent* menu;
        HWND other;
        HRESULT expected;
    } cases[] = {{parent, sub->m_hWnd, S_OK}, {sub, parent->m_hWnd, S_FALSE}, {parent, host(), S_FALSE},
                 {parent, nullptr, S_FALSE}};
    for (const Case& c : cases) {
        Bag bag;
        bag.SetPtr(L"Hwnd", c.other);
        EXPECT_EQ(AsUI(c.menu)->Execute(409, bag.get()), c.expected) << c.other;
        // The direct method and command 409 must give the same answer for the same window.
        EXPECT_EQ(c.menu->IsRelatedMenuWindow(c.other), c.expected);
    }
}

TEST_F(CoolMenuShow, PopupNotifiesFirstThenShowsTopmostAtThePoint) {
    CMenuComponent* menu = NewMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A", 25), S_OK);
    RecordingOwner& owner = NewOwner();
    // Starts as true so that the later EXPECT_FALSE also fails when the owner is never told.
    bool visibleWhenTold = true;
    // Each menu notification overwrites the flag, so it ends with the visibility seen at the last
    // one, the item's record. If even that came before showing, so did the menu's own record.
    owner.onEvent = [&](UINT msg, WPARAM) {
        if (msg == UIMSG_MENU_NOTIFY) visibleWhenTold = IsWindowVisible(menu->m_hWnd) != FALSE;
    };
    UIMenuNotifications before{};
    UIGetMenuNotifications(&before);
    Bag bag;
    bag.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner)).Set(L"x", 210L).Set(L"y", 170L);
    ASSERT_EQ(AsUI(menu)->Execute(410, bag.get()), S_OK);
    UIMenuNotifications after{};
    UIGetMenuNotifications(&after);
    EXPECT_EQ(after.popup, before.popup + 1);
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 0).size(), 1u);
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 1).size(), 1u);
    EXPECT_FALSE(visibleWhenTold);
    EXPECT_EQ(menu->Owner(), &owner);
    EXPECT_TRUE(IsWindowVisible(menu->m_hWnd));
    RECT rc{};
    GetWindowRect(menu->m_hWnd, &rc);
    EXPECT_EQ(rc.left, 210);
    EXPECT_EQ(rc.top, 171);  // its menu style opens it one pixel below the point
    // The 25 is the value given to Append, not one given to NewMenu, so the popup has fitted the
    // window to its item.
    EXPECT_EQ(rc.bottom - rc.top, 25);  // laid out before showing
    EXPECT_TRUE(GetWindowLongW(menu->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A sub-menu from XML opens right of the point and joins the stack.
    const std::wstring file = TestMenuFile();
    Bag xml;
    // The sub-menu is asked for at the parent's right edge and top. With the top at 171, the same
    // one-pixel drop puts the sub-menu at 172.
    xml.Set(L"File", file.c_str()).Set(L"Node", L"ID_TEST_SUB_MENU").Set(L"x", rc.right).Set(L"y", rc.top);
    EXPECT_EQ(AsUI(menu)->Execute(411, xml.get()), S_OK);
    ASSERT_EQ(stack_->GetCount(), 2);
    RECT sub{};
    GetWindowRect(stack_->GetTopMenu(), &sub);
    EXPECT_EQ(sub.left, rc.right);
    EXPECT_EQ(sub.top, rc.top + 1);
    EXPECT_TRUE(IsWindowVisible(menu->m_hWnd));
}

// A menu that records what it is asked to add at the end when it pops up.
class EvenMoreMenu : public CMenuComponent {
public:
    // The override records the request without calling the base class, so no entry is added and
    // the menu's items stay the same between popups.
    HRESULT AddEvenMoreItem(const wchar_t*, const wchar_t* text, bool withSeparator, bool highlight,
                            bool flash) override {
        // A wstring must not be built from a null pointer, so null text is recorded as empty.
        calls.push_back({text ? text : L"", withSeparator, highlight, flash});
        return S_OK;
    }
    struct Call {
        std::wstring text;
        bool withSeparator, highlight, flash;
    };
    std::vector<Call> calls;
};

TEST_F(CoolMenuShow, KeptBackItemsAskForTheEvenMoreEntryWithTheirHighlightAndFlash) {
    struct Entry {
        bool highlight, flash;
    };
    struct Case {
        std::vector<Entry> kept;
        // The limit in force when the menu pops up; the items are added earlier under a limit of
        // 1.
        long maxAtPopup;
        int calls;
        bool highlight, flash;
    };
    // One highlighted kept item is enough to highlight the entry. Between two highlighted ones the
    // later flash wins: {true, true} then {true, false} gives flash false. A lone item without
    // highlight yields flash true although its own is false. No kept item, or a limit of 0 at
    // popup, means no request.
    const std::vector<Case> cases = {
        {{}, 1, 0, false, false},
        {{{false, false}}, 1, 1, false, true},
        {{{true, false}}, 1, 1, true, false},
        {{{true, true}, {false, false}}, 1, 1, true, true},
        {{{true, false}, {true, true}}, 1, 1, true, true},
        {{{true, true}, {true, false}}, 1, 1, true, false},
        {{{true, false}}, 0, 0, false, false},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        // NewMenu builds the plain class, so the creation steps are done by hand here. The test
        // never releases the reference it takes; the menu is handed to the fixture through Adopt.
        auto* menu = new EvenMoreMenu();
        menu->InternalSetClass(L"coolmenu");
        menu->AddRef();
        Adopt(AsUI(menu));
        Bag bag;
        // With a limit of 1, ID_SHOWN fills the menu and every item added afterwards through
        // command 405 is kept back.
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 100L).Set(L"MaxItemCount", 1L)
            .Set(L"EvenMoreText", L"More...");
        ASSERT_EQ(menu->InternalCreate(bag.get()), S_OK);
        ASSERT_EQ(Append(menu, L"ID_SHOWN"), S_OK);
        for (const Entry& e : c.kept) {
            Bag item;
            item.Set(L"ID", L"ID_KEPT").Set(L"Highlight", I2Bool(e.highlight)).Set(L"Flash", I2Bool(e.flash));
            ASSERT_EQ(AsUI(menu)->Execute(405, item.get()), S_OK);
        }
        // The limit changes after the items were kept back, which lets the last row show that a
        // limit of 0 suppresses the request even with an item waiting.
        Props(AsUI(menu))->SetProperty(L"MaxItemCount", _variant_t(c.maxAtPopup));
        for (int round = 1; round <= 2; ++round) {
            EXPECT_EQ(menu->Popup(120, 120, nullptr, FALSE), S_OK);
            // Every popup asks again.
            ASSERT_EQ(menu->calls.size(), static_cast<size_t>(c.calls * round)) << n;
        }
        // Rows that expect no request leave calls empty, so reading calls[0] below would be out of
        // range.
        if (!c.calls) continue;
        EXPECT_EQ(menu->calls[0].text, L"More...") << n;
        EXPECT_TRUE(menu->calls[0].withSeparator) << n;
        EXPECT_EQ(menu->calls[0].highlight, c.highlight) << n;
        EXPECT_EQ(menu->calls[0].flash, c.flash) << n;
    }
    // The plain menu adds a separator and the entry, both named as the
    // even-more entry; without the separator only the entry.
    CMenuComponent* plain = NewMenu();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->AddEvenMoreItem(L"", L"...", true, false, true), S_OK);
    // The style child, the separator and the entry make 3. The second request, without a
    // separator, adds one child and brings the count to 4.
    ASSERT_EQ(ChildCount(AsUI(plain)), 3);
    EXPECT_EQ(ClassOf(Child(AsUI(plain), 1)), L"splitmenuitem");
    EXPECT_EQ(ClassOf(Child(AsUI(plain), 2)), L"coolmenuitem");
    EXPECT_EQ(IdOf(Child(AsUI(plain), 2)), CMenuComponent::kEvenMoreItemId);
    EXPECT_EQ(plain->AddEvenMoreItem(L"", L"...", false, false, true), S_OK);
    EXPECT_EQ(ChildCount(AsUI(plain)), 4);
}

TEST_F(CoolMenuShow, AModalPopupReturnsWhenItsWindowCloses) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    RecordingOwner& owner = NewOwner();
    // The message is posted, not sent, so it waits in the queue until the modal loop fetches it.
    // It has to be queued beforehand because Execute does not return while the loop runs; without
    // it the test would hang.
    PostMessageW(menu->m_hWnd, WM_CLOSE, 0, 0);
    Bag bag;
    bag.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&owner)).Set(L"x", 120L).Set(L"y", 120L)
        .Set(L"DoModal", I2Bool(true));
    EXPECT_EQ(AsUI(menu)->Execute(410, bag.get()), S_OK);
    EXPECT_EQ(menu->m_hWnd, nullptr);
    EXPECT_FALSE(menu->IsInModalLoop());
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 2).size(), 1u);
}

// ---------------------------------------------------------------------------
// The chosen command

class CoolMenuCommand : public MenuTest {
protected:
    // An item whose numeric ID the command carries.
    WORD ItemId(CMenuComponent* menu, long index) {
        // WM_COMMAND carries the ID in the low 16 bits of wParam, so the numeric ID is cut to a
        // word before it is packed or compared.
        long id = 0;
        Child(AsUI(menu), index)->GetIntegerID(&id);
        return static_cast<WORD>(id & 0xFFFF);
    }
};

TEST_F(CoolMenuCommand, AChoiceClosesTheStackAndReachesTheOwnerWithItsRecord) {
    CMenuComponent* below = NewMenu();
    CMenuComponent* menu = NewMenu();
    ASSERT_TRUE(below && menu);
    ASSERT_EQ(Append(menu, L"ID_CHOSEN"), S_OK);
    RecordingOwner& owner = NewOwner();
    // A distinctive value, so that finding it as the result of SendMessage proves the owner's
    // answer was passed back.
    owner.commandResult = 42;
    menu->SetEventPoint(&owner);
    const WORD id = ItemId(menu, 1);

    // A notification code other than 0 leaves the menus open.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 1), 0), 42);
    EXPECT_EQ(stack_->GetCount(), 2);
    // A plain choice closes every menu of the stack first.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0), 42);
    EXPECT_EQ(stack_->GetCount(), 0);
    EXPECT_EQ(below->m_hWnd, nullptr);
    EXPECT_EQ(menu->m_hWnd, nullptr);

    const std::vector<Seen> commands = owner.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].code, 1);
    EXPECT_EQ(commands[1].code, 0);
    EXPECT_EQ(commands[1].commandId, id);
    // The string ID still reaches the owner although the menu's window is already gone when the
    // command is delivered.
    EXPECT_EQ(commands[1].id, L"ID_CHOSEN");
    // The close came before the delivery.
    ASSERT_EQ(owner.seen.size(), 3u);
    // The three messages are the code 1 command, the closing record (kind 2) and then the plain
    // command. A delivery before the close would swap the last two.
    EXPECT_EQ(owner.seen[1].msg, static_cast<UINT>(UIMSG_MENU_NOTIFY));
    EXPECT_EQ(owner.seen[1].kind, 2);
}

TEST_F(CoolMenuCommand, WithoutOwnerTheParentGetsTheCommandAsAUiMessage) {
    RecordingParent* parent = new RecordingParent(host());
    parent->answer = 55;
    Bag bag;
    // The parent is given at creation and no event point is set, so the menu has no owner to
    // prefer.
    bag.SetPtr(L"ParentComponent", AsUI(parent)).Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 100L)
        .Set(L"Height", 30L);
    CMenuComponent* menu = NewMenu(bag);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_PARENTS"), S_OK);
    const WORD id = ItemId(menu, 1);

    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 1), 0), 55);
    NMHDR header{menu->m_hWnd, 7, NM_CLICK};
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)), 55);
    ASSERT_EQ(parent->calls.size(), 2u);
    EXPECT_EQ(parent->calls[0].msg, static_cast<UINT>(WM_COMMAND));
    // The parent logs both messages in calls but just WM_COMMAND in commands, so the counts are 2
    // and 1.
    ASSERT_EQ(parent->commands.size(), 1u);
    EXPECT_EQ(parent->commands[0].stringId, L"ID_PARENTS");
    EXPECT_EQ(parent->calls[1].msg, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(parent->calls[1].wParam, 7u);
    // The same NMHDR address arrives, so the header is passed through rather than copied.
    EXPECT_EQ(parent->calls[1].lParam, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(stack_->GetCount(), 1);  // WM_NOTIFY closes nothing

    // The menu is destroyed while its parent still exists; after that the test gives up its own
    // reference to the parent.
    AsUI(menu)->DestroyComponent();
    parent->Release();
}

TEST_F(CoolMenuCommand, NotificationsOfChildrenReachTheOwner) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    RecordingOwner& owner = NewOwner();
    owner.commandResult = 9;
    menu->SetEventPoint(&owner);
    NMHDR header{menu->m_hWnd, 3, NM_RETURN};
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)), 9);
    ASSERT_EQ(owner.Of(WM_NOTIFY).size(), 1u);
    // The recorded code is the control ID 3, used both as wParam and in the header, not the
    // notification code NM_RETURN.
    EXPECT_EQ(owner.Of(WM_NOTIFY)[0].code, 3);
}

TEST_F(CoolMenuCommand, WithNeitherOwnerNorParentTheCommandIsSwallowed) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    // No item of this menu has been added, so 100 is an arbitrary ID. The result is 0 because
    // nobody is there to answer.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(100, 1), 0), 0);
    // The even-more entry's selector dialog does not load without the
    // theme: nothing is delivered.
    RecordingOwner& owner = NewOwner();
    menu->SetEventPoint(&owner);
    ASSERT_EQ(Append(menu, CMenuComponent::kEvenMoreItemId), S_OK);
    // The entry is recognised by its ID before the owner is asked, so the call returns -1 even
    // though an owner is set.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(ItemId(menu, 1), 1), 0), -1);
    EXPECT_TRUE(owner.Of(WM_COMMAND).empty());
}

// ---------------------------------------------------------------------------
// A menu destroyed and released by its owner during its own notification
// lives until the notification is done.

class TrackedMenu : public CMenuComponent {
public:
    // The flag belongs to the test and must outlive the menu, since the destructor writes through
    // this pointer.
    explicit TrackedMenu(bool* gone) : gone_(gone) {}
    ~TrackedMenu() override { *gone_ = true; }

private:
    bool* gone_;
};

class CoolMenuLifetime : public MenuTest {
protected:
    // A menu whose only reference is the caller's.
    TrackedMenu* NewTracked(bool* gone, IUIComponent* parent = nullptr) {
        // Unlike NewMenu's menus, this one is not registered with the fixture, so the test decides
        // when the last reference goes.
        auto* menu = new TrackedMenu(gone);
        menu->InternalSetClass(L"coolmenu");
        menu->AddRef();
        Bag bag;
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", 100L).Set(L"Height", 40L);
        if (parent) bag.SetPtr(L"ParentComponent", parent);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(menu->InternalCreate(bag.get()), S_OK);
        return menu;
    }
};

TEST_F(CoolMenuLifetime, AnOwnerDestroyingTheMenuWhenToldOfThePopupLeavesPopupSafe) {
    bool gone = false;
    TrackedMenu* menu = NewTracked(&gone);
    ASSERT_EQ(Append(menu, L"ID_A"), S_OK);
    IMenuComponent* iface = nullptr;
    ASSERT_EQ(AsUI(menu)->QueryInterface(UIID_CoolMenuComponent, reinterpret_cast<void**>(&iface)), S_OK);
    // The pointer stays usable after this Release because the creation reference keeps the same
    // object alive.
    iface->Release();  // the creation reference is the only one again
    RecordingOwner& owner = NewOwner();
    // Starts as true, so a false value proves both that the handler ran and that the menu was
    // still alive after its release there.
    bool goneInsideHandler = true;
    owner.onEvent = [&](UINT msg, WPARAM wParam) {
        // The handler acts on kind 0 alone. DestroyComponent below sends a kind 2 record to this
        // same handler, which would otherwise destroy and release the menu again.
        if (msg != UIMSG_MENU_NOTIFY || reinterpret_cast<const MenuNotifyRecord*>(wParam)->kind != 0) return;
        AsUI(menu)->DestroyComponent();
        // This gives up the test's last reference, so from here the menu lives on a reference that
        // the running Popup holds.
        AsUI(menu)->Release();
        goneInsideHandler = gone;
    };
    EXPECT_EQ(iface->Popup(120, 120, &owner, FALSE), S_OK);
    EXPECT_FALSE(goneInsideHandler);
    // The object must go as soon as Popup returns, which shows that the temporary reference is not
    // leaked. From here on the test reads the owner's records and leaves the menu alone.
    EXPECT_TRUE(gone);
    EXPECT_EQ(owner.Of(UIMSG_MENU_NOTIFY, 2).size(), 1u);
    EXPECT_TRUE(owner.Of(UIMSG_MENU_NOTIFY, 1).empty());  // the items went with the menu
}

TEST_F(CoolMenuLifetime, AnOwnerOrParentDestroyingTheMenuOnTheChosenCommandGetsItsAnswerBack) {
    for (bool viaParent : {false, true}) {
        bool gone = false;
        RecordingParent* parent = viaParent ? new RecordingParent(host()) : nullptr;
        TrackedMenu* menu = NewTracked(&gone, parent ? AsUI(parent) : nullptr);
        if (parent) AsUI(menu)->Release();  // the parent's reference is the only one
        RecordingOwner& owner = NewOwner();
        owner.commandResult = 31;
        bool goneInsideHandler = true;
        const auto destroy = [&] {
            AsUI(menu)->DestroyComponent();
            // In the parent case the test released its reference right after creation, so a second
            // Release here would be one too many.
            if (!viaParent) AsUI(menu)->Release();
            goneInsideHandler = gone;
        };
        if (viaParent) {
            parent->answer = 31;
            parent->onEvent = [&](UINT) { destroy(); };
        } else {
            menu->SetEventPoint(&owner);
            owner.onEvent = [&](UINT msg, WPARAM) {
                // Destroying the menu also sends the owner a menu notification; the test for
                // WM_COMMAND keeps that from running destroy a second time.
                if (msg == WM_COMMAND) destroy();
            };
        }
        // Code 1 leaves the menu open by itself, so the handler alone destroys it. The answer 31
        // must survive the loss of both the window and the last outside reference.
        EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_COMMAND, MAKEWPARAM(77, 1), 0), 31) << viaParent;
        EXPECT_FALSE(goneInsideHandler) << viaParent;
        EXPECT_TRUE(gone) << viaParent;
        if (parent) parent->Release();
    }
}

// ---------------------------------------------------------------------------
// Resources

TEST_F(CoolMenuLifetime, CreatingShowingAndDestroyingMenusLeaksNoGdiObject) {
    const auto cycle = [&] {
        CMenuComponent* menu = NewMenu();
        ASSERT_NE(menu, nullptr);
        for (const wchar_t* id : {L"ID_1", L"ID_2", L"ID_3"}) ASSERT_EQ(Append(menu, id), S_OK);
        menu->Popup(130, 130, nullptr, FALSE);
        // Painting is forced at once, so that the GDI objects used for drawing take part in the
        // measurement.
        UpdateWindow(menu->m_hWnd);
        testsupport::PumpPending();
        // Take withdraws the menu from the fixture so that the Release below can end it within the
        // round. Otherwise menus would pile up until teardown and distort the count.
        Take(AsUI(menu));
        AsUI(menu)->DestroyComponent();
        AsUI(menu)->Release();
        testsupport::PumpPending();
    };
    // The system keeps a cache of window DCs (each with its clip region)
    // that gains an entry over the first rounds after the counter is made,
    // however many rounds ran before: the rounds measured come after that.
    for (int i = 0; i < 5; ++i) cycle();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 20; ++i) cycle();
    // The counter starts afresh after 20 rounds made with it in place, and the next 40 are
    // measured. A leak of one object per round would show as 40.
    gdi.Reset();
    for (int i = 0; i < 40; ++i) cycle();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
