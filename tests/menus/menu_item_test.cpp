// The menu item "coolmenuitem": its property table and setters, the click
// and the keys as its menu window sees them, the sub-menu request to its
// parent (command 411), highlighting against the focused window, painting
// read back in pixels, measuring, the skin reset, and no GDI objects left
// behind.
#include <windows.h>

#include <comutil.h>

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "platform/vuruzo/skin_test_support.h"
#include "support/capture.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I2;
using testsupport::I4;
using testsupport::PropertyRow;
using testsupport::UI4;
using Item = CMenuItemComponent;

// The lowest 32-bit value marks an offset that was never given. Zero cannot serve for this, since
// it is a valid position; an unset offset is replaced by the class value, or by 0 when the skin
// has none.
constexpr long kNotSet = static_cast<long>(0x80000000u);

Item* AsItem(IUIComponent* c) { return testsupport::ComponentCast<Item>(c); }
IUIProperty* PropsOf(Item* item) { return Props(AsUI(item)); }

// The result code and the handled flag are separate answers: an event can succeed with S_OK and
// still be left unhandled for others.
struct Answer {
    HRESULT hr;
    BOOL handled;
    long result;
};

// One event as the framework's routing delivers it to the item.
Answer Dispatch(Item* item, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    // The fields start at values that no handler gives. Handled starts at -1, so EXPECT_FALSE on
    // it passes only when the dispatch really wrote FALSE.
    Answer a{E_UNEXPECTED, -1, -1};
    a.hr = item->DispatchEvent(AsUI(item), msg, item->GetHostWindow(), wParam, lParam, &a.result, &a.handled);
    return a;
}

// Mouse positions are packed in client coordinates of the window that holds the item. This one
// lies 5 pixels inside the top left corner, the next one 40 below the bottom edge.
LPARAM PointIn(const RECT& rc) { return MAKELPARAM(rc.left + 5, rc.top + 5); }
LPARAM PointBelow(const RECT& rc) { return MAKELPARAM(rc.left + 5, rc.bottom + 40); }

class CoolMenuItem : public MenuTest {
protected:
    // An item under the recording parent, on the test's host window.
    Item* NewItem(const RECT& rc = RECT{10, 20, 150, 44}) {
        // This item has a parent that records the commands it receives, so a test can read what
        // was asked. NewMenuItem below puts the item in a real menu instead, for tests of messages
        // and painting.
        Bag bag = testsupport::CreationBag(AsUI(parent), rc);
        bag.Set(L"ID", L"ID_ITEM").Set(L"Caption", L"Item");
        HRESULT hr = E_FAIL;
        Item* item = Make<Item>(bag, &hr, L"coolmenuitem");
        EXPECT_EQ(hr, S_OK);
        return item;
    }
    // The menu's child at an index (the style child is 0).
    static Item* ItemOf(CMenuComponent* menu, long index) { return AsItem(Child(AsUI(menu), index)); }
    // A menu holding one item with that ID (24 high).
    Item* NewMenuItem(const wchar_t* id, CMenuComponent** menuOut = nullptr) {
        // The new item is child 1, behind the style child. The result is null when the menu or the
        // append failed, so callers have to check it.
        CMenuComponent* menu = NewMenu(160, 40);
        if (!menu || FAILED(Append(menu, id, 24))) return nullptr;
        if (menuOut) *menuOut = menu;
        return ItemOf(menu, 1);
    }
    static HRESULT SetSubMenu(Item* item, const wchar_t* param) {
        return PropsOf(item)->SetProperty(L"SubMenuParam", Bstr(param));
    }
};

// ---------------------------------------------------------------------------
// Registration and properties

TEST_F(CoolMenuItem, RegistersSixteenNamedAndTheTenHighlightPropertiesThenTheWindowlessMapAndVisibility) {
    // The numbers fit together: the ten highlight IDs listed at the end and the one visibility
    // property, 594, make the 11 added by ID. A property added to or taken from the item changes
    // these counts.
    CUIComponentPropertyMap2* map = Item::GetStaticPropertyMap2();
    EXPECT_EQ(map->GetNamedCount(), 16);
    EXPECT_EQ(map->GetByIdCount(), 11);
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CNoneWindowComponentBase::GetStaticPropertyMap2());
    const long last = map->GetCount() - 1;
    ASSERT_GE(last, 0);
    // The visibility property has to be the last entry, so its place is worked out from the total
    // count and not written as a fixed index.
    EXPECT_TRUE(map->IsAddedById(last));
    EXPECT_EQ(map->GetAt(last)->m_id, 594u);
    for (long id : {220L, 224L, 337L, 226L, 227L, 228L, 229L, 230L, 231L, 614L})
        EXPECT_NE(map->FindById(id), nullptr) << id;
}

TEST_F(CoolMenuItem, PropertiesHaveTheirDefaultsAndRoundTrip) {
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHeight(), 24);  // the bag's; a new item is 16 high (menu_items_test)
    EXPECT_EQ(item->m_uTextFormat, 0x8024u);
    EXPECT_TRUE(item->m_bTransparent);
    // A row with one value checks just the default. IsMenuItem is such a row because it has no
    // setter, and 220 because writing it switches the highlight on, which a later test does.
    const std::vector<PropertyRow> rows = {
        {276, L"IsMenuItem", Bool(true)},
        {514, L"SubMenuParam", Bstr(L""), Bstr(L"menus\\a.xml|ID_A"), Bstr(L"menus\\a.xml|ID_A")},
        {513, L"SubMenuArrow", Bstr(L""), Bstr(L"common\\arrow.png"), Bstr(L"common\\arrow.png")},
        {532, L"TextLeft", I4(kNotSet), I4(30), I4(30)},
        {436, L"RenderLeft", I4(kNotSet), I4(3), I4(3)},
        {264, L"ImageLeft", I4(kNotSet), I4(12), I4(12)},
        {259, L"Image", Bstr(L""), Bstr(L"common\\open.png"), Bstr(L"common\\open.png")},
        {76, L"Check", Bool(false), Bool(true), Bool(true)},
        {429, L"Radio", Bool(false), Bool(true), Bool(true)},
        {222, L"HighlightColor", UI4(0xCD9732), UI4(0x123456), UI4(0x123456)},
        {82, L"CheckImage", Bstr(L""), Bstr(L"c.png"), Bstr(L"c.png")},
        {431, L"RadioImage", Bstr(L""), Bstr(L"r.png"), Bstr(L"r.png")},
        {225, L"HighlightTextColor", I4(0x3F2E25), I4(0x010203), I4(0x010203)},
        {150, L"EnableHighlightTextColor", Bool(false), Bool(true), Bool(true)},
        {238, L"HotBackgroundRenderID", Bstr(L"ID_HOT_BACKGROUND_IMAGE_RENDER"), Bstr(L"ID_H"), Bstr(L"ID_H")},
        {426, L"PushedBackgroundRenderID", Bstr(L"ID_PUSHED_BACKGROUND_IMAGE_RENDER"), Bstr(L"ID_P"),
         Bstr(L"ID_P")},
        // The highlight effect's, by ID.
        {220, nullptr, I4(0)},
        {224, nullptr, I4(500), I4(40), I4(40)},
        {337, nullptr, I4(3), I4(0), I4(0)},
        {614, nullptr, I4(0), I4(1), I4(1)},
        {231, nullptr, I4(0), I4(2), I4(2)},
    };
    testsupport::ExpectProperties(PropsOf(item), rows);

    // Values that do not convert fail and change nothing; a non-string
    // clears an image; the read-only property has no setter.
    IUIProperty* props = PropsOf(item);
    EXPECT_TRUE(FAILED(props->SetProperty(L"TextLeft", Bstr(L"wide"))));
    // The 30 is what the table wrote last. It shows that the failed conversion did not put the
    // offset back to its unset value.
    EXPECT_EQ(PropById(AsUI(item), 532), _variant_t(30L));
    EXPECT_TRUE(FAILED(props->SetProperty(L"HighlightColor", Bstr(L"blue"))));
    EXPECT_EQ(PropById(AsUI(item), 222), UI4(0x123456));
    EXPECT_EQ(props->SetProperty(L"Image", I4(7)), S_OK);
    EXPECT_EQ(PropById(AsUI(item), 259), Bstr(L""));
    EXPECT_EQ(props->SetProperty(L"IsMenuItem", Bool(false)), E_NOTIMPL);
    EXPECT_EQ(props->GetProperty(L"SubMenuParam", nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(props->GetProperty(L"Check", nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(CoolMenuItem, SubMenuParamSplitsAtTheFirstBarAfterAFileName) {
    struct Case {
        const char* what;
        _variant_t value;
        HRESULT hr;
        const wchar_t* file;
        const wchar_t* node;
        bool subMenu;
        const wchar_t* readBack;
    };
    // A null BSTR is a legal way to pass an empty string in COM, so the setter must not read
    // through the pointer.
    _variant_t nullString;
    V_VT(&nullString) = VT_BSTR;
    V_BSTR(&nullString) = nullptr;
    // Three outcomes have to be kept apart. A file name before a bar succeeds, even with no node
    // behind it, though that gives no sub-menu. A string without a file name fails with E_FAIL and
    // also clears both parts. A value that is no string fails with a parameter error and leaves
    // the old file and node in place.
    const Case cases[] = {
        {"file, node with a bar", Bstr(L"f|n|x"), S_OK, L"f", L"n|x", true, L"f|n|x"},
        {"bar first", Bstr(L"|x"), E_FAIL, L"", L"", false, L""},
        {"no bar", Bstr(L"x"), E_FAIL, L"", L"", false, L""},
        {"empty", Bstr(L""), E_FAIL, L"", L"", false, L""},
        {"no node", Bstr(L"f|"), S_OK, L"f", L"", false, L"f|"},
        {"not a string", I4(5), STG_E_INVALIDPARAMETER, L"old.xml", L"ID_OLD", true, L"old.xml|ID_OLD"},
        {"null string", nullString, E_FAIL, L"", L"", false, L""},
    };
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a known file and node, so that cleared and left alone can be told
        // apart afterwards.
        ASSERT_EQ(SetSubMenu(item, L"old.xml|ID_OLD"), S_OK);
        EXPECT_EQ(PropsOf(item)->SetProperty2_GlobalPropID(514, c.value), c.hr);
        EXPECT_EQ(item->SubMenuFile(), c.file);
        EXPECT_EQ(item->SubMenuNode(), c.node);
        EXPECT_EQ(item->HasSubMenu(), c.subMenu);
        // The text is put together again from its two parts, so f with no node reads back as f and
        // a bar.
        EXPECT_EQ(PropById(AsUI(item), 514), Bstr(c.readBack));
    }
}

TEST_F(CoolMenuItem, CheckAndRadioConvertToABooleanFirst) {
    struct Case {
        const char* what;
        _variant_t value;
        HRESULT hr;
        bool on;  // the bit afterwards (from cleared, and from set)
    };
    const Case cases[] = {
        {"VT_BOOL true", Bool(true), S_OK, true},
        {"VT_BOOL false", Bool(false), S_OK, false},
        {"VT_I2 -1", I2(-1), S_OK, true},
        {"VT_I2 0", I2(0), S_OK, false},
        {"VT_I2 1", I2(1), S_OK, true},
        {"\"true\"", Bstr(L"true"), S_OK, true},
        {"\"0\"", Bstr(L"0"), S_OK, false},
    };
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    // Both properties run through the same table. Each tuple holds the property ID, the state bit
    // it controls and the bit of the other property, which must stay untouched.
    for (const auto& [id, bit, other] : {std::tuple<long, DWORD, DWORD>{76, Item::kStateCheck, Item::kStateRadio},
                                         std::tuple<long, DWORD, DWORD>{429, Item::kStateRadio, Item::kStateCheck}}) {
        for (const Case& c : cases) {
            // Each value is written once over a cleared bit and once over a set one. A setter that
            // answered S_OK and did nothing would fail one of the two.
            for (const bool from : {false, true}) {
                SCOPED_TRACE(testing::Message() << id << " " << c.what << " from " << from);
                // The whole state is overwritten, which also clears the other property's bit. The
                // check on that bit below depends on it.
                item->m_dwState = from ? bit : 0;
                EXPECT_EQ(PropsOf(item)->SetProperty2_GlobalPropID(id, c.value), c.hr);
                EXPECT_EQ((item->m_dwState & bit) != 0, c.on);
                EXPECT_EQ(item->m_dwState & other, 0u);
                // The number itself is not kept: an I2 of 1 reads back as the boolean true, the
                // same as -1 does.
                EXPECT_EQ(PropById(AsUI(item), id), Bool(c.on));
            }
        }
        // A string that names no boolean fails and leaves the bit alone.
        for (const DWORD state : {DWORD{0}, bit}) {
            // The failed write is tried with the bit clear and with it set, because a setter that
            // cleared the bit on failure would pass the first alone.
            item->m_dwState = state;
            EXPECT_TRUE(FAILED(PropsOf(item)->SetProperty2_GlobalPropID(id, Bstr(L"sometimes")))) << id;
            EXPECT_EQ(item->m_dwState, state) << id;
        }
    }
}

// ---------------------------------------------------------------------------
// Mouse and keys

bool ClickTraffic(UINT msg) {
    // The recorder compares complete sequences, so painting, mouse moves and other traffic of the
    // window have to be kept out of it.
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_KEYDOWN || msg == WM_COMMAND;
}

// WM_COMMAND carries the ID in the low 16 bits of wParam. 70000 is 65536 + 4464 and 135536 is 2 *
// 65536 + 4464, so all three IDs arrive as 4464.
TEST_F(CoolMenuItem, APressAndReleaseInsideSendOneCommandWithTheLowWordOfTheId) {
    using testsupport::kLParam;
    using testsupport::kSent;
    using testsupport::kWParam;
    // Numeric IDs that differ only above bit 15 send the same command.
    for (const wchar_t* id : {L"4464", L"70000", L"135536"}) {
        SCOPED_TRACE(testing::Message() << std::string(id, id + wcslen(id)));
        CMenuComponent* menu = nullptr;
        Item* item = NewMenuItem(id, &menu);
        ASSERT_NE(item, nullptr);
        const HWND hwnd = menu->m_hWnd;
        const RECT rc = RectOf(AsUI(item));
        testsupport::MessageRecorder rec;
        rec.SetFilter(ClickTraffic);
        rec.Watch(hwnd);
        // SendMessage to a window of the same thread returns after the message has been handled,
        // so the pressed state can be read straight away.
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(rc));
        EXPECT_TRUE(item->IsPressed());
        SendMessageW(hwnd, WM_LBUTTONUP, 0, PointIn(rc));
        // The expected list is complete and in order: one command, sent after the release. A
        // wParam of exactly 4464 also means that the high word is 0, so the rest of the ID has not
        // leaked into it.
        EXPECT_TRUE(rec.Matches({{WM_LBUTTONDOWN, kSent},
                                 {WM_LBUTTONUP, kSent},
                                 {WM_COMMAND, kSent | kWParam | kLParam, 4464, 0}}));
        EXPECT_FALSE(item->IsPressed());
    }
}

TEST_F(CoolMenuItem, AReleaseSendsTheCommandOnlyInsideAnItemWithoutSubMenu) {
    struct Case {
        const char* what;
        bool subMenu;
        bool releaseInside;
        size_t commands;
        BOOL handled;  // the release
    };
    // A release inside is handled whether or not it sends a command: an item with a sub-menu takes
    // the click and does nothing more with it. A release outside is left unhandled, and the press
    // is forgotten in all four cases.
    const Case cases[] = {
        {"inside", false, true, 1, TRUE},
        {"outside", false, false, 0, FALSE},
        {"inside, with a sub-menu", true, true, 0, TRUE},
        {"outside, with a sub-menu", true, false, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuComponent* menu = nullptr;
        Item* item = NewMenuItem(L"ID_CLICK", &menu);
        ASSERT_NE(item, nullptr);
        if (c.subMenu) {
            ASSERT_EQ(SetSubMenu(item, L"menus\\sub.xml|ID_SUB"), S_OK);
        }
        const HWND hwnd = menu->m_hWnd;
        ShowWindow(hwnd, SW_SHOWNA);  // a hidden window collects no update region
        // The rectangle is read after the window is shown, and both the mouse points and the
        // repaint check below use it.
        const RECT rc = RectOf(AsUI(item));
        testsupport::MessageSpy commands(hwnd, WM_COMMAND);
        const Answer down = Dispatch(item, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(rc));
        EXPECT_EQ(down.hr, S_OK);
        EXPECT_FALSE(down.handled);  // the press is never handled
        EXPECT_TRUE(item->IsPressed());
        // The press has already asked for a repaint. Validating the window here leaves only what
        // the release itself invalidates.
        ValidateRect(hwnd, nullptr);
        const Answer up = Dispatch(item, WM_LBUTTONUP, 0, c.releaseInside ? PointIn(rc) : PointBelow(rc));
        EXPECT_EQ(up.hr, S_OK);
        EXPECT_EQ(up.handled, c.handled);
        EXPECT_EQ(up.result, 0);
        EXPECT_EQ(commands.Calls().size(), c.commands);
        EXPECT_FALSE(item->IsPressed());
        if (c.commands == 0) {
            // Repainted unpressed.
            RECT update{};
            // Windows gives the bounding rectangle of the update region. If its intersection with
            // the item equals the item, the repaint covers the whole item and not just a part of
            // it.
            ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
            RECT both{};
            IntersectRect(&both, &update, &rc);
            EXPECT_TRUE(EqualRect(&both, &rc));
        }
    }
}

TEST_F(CoolMenuItem, APressOutsideOrOnADisabledItemDoesNotPressAndLeavingClearsHotAndPressed) {
    Item* item = NewMenuItem(L"ID_LEAVE");
    ASSERT_NE(item, nullptr);
    const RECT rc = RectOf(AsUI(item));
    // A press outside must not be remembered, or a release inside would choose an item the user
    // never pressed.
    Dispatch(item, WM_LBUTTONDOWN, MK_LBUTTON, PointBelow(rc));
    EXPECT_FALSE(item->IsPressed());
    EXPECT_FALSE(Dispatch(item, WM_LBUTTONUP, 0, PointIn(rc)).handled);  // never pressed

    ASSERT_EQ(AsUI(item)->UIEnableComponent(FALSE), S_OK);
    // A disabled item ignores the press. It is enabled again afterwards so that the last part can
    // press it in the ordinary way.
    Dispatch(item, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(rc));
    EXPECT_FALSE(item->IsPressed());
    ASSERT_EQ(AsUI(item)->UIEnableComponent(TRUE), S_OK);

    Dispatch(item, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(rc));
    // Both states are set before the mouse leaves. Pressed comes from the press and hot is written
    // as a property, because no mouse move is sent here.
    ASSERT_EQ(PropsOf(item)->SetProperty(L"Hot", Bool(true)), S_OK);
    const Answer leave = Dispatch(item, WM_MOUSELEAVE, 0, PointBelow(rc));
    EXPECT_FALSE(leave.handled);
    EXPECT_FALSE(item->IsPressed());
    EXPECT_FALSE(item->IsHot());
}

TEST_F(CoolMenuItem, EnterChoosesAHotItemWithoutSubMenuAndIsSwallowedWithOne) {
    struct Case {
        const char* what;
        bool hot;
        bool subMenu;
        WPARAM key;
        size_t commands;
        BOOL handled;
    };
    // Enter belongs to the hot item. With a sub-menu the key is still reported as handled but
    // sends nothing. Right is left unhandled here and also where it opens a sub-menu.
    const Case cases[] = {
        {"Enter, hot", true, false, VK_RETURN, 1, TRUE},
        {"Enter, not hot", false, false, VK_RETURN, 0, FALSE},
        {"Enter, hot with a sub-menu", true, true, VK_RETURN, 0, TRUE},
        {"Right, hot", true, false, VK_RIGHT, 0, FALSE},
        {"a letter, hot", true, false, 'A', 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuComponent* menu = nullptr;
        Item* item = NewMenuItem(L"4464", &menu);
        ASSERT_NE(item, nullptr);
        if (c.subMenu) {
            ASSERT_EQ(SetSubMenu(item, L"menus\\sub.xml|ID_SUB"), S_OK);
        }
        ASSERT_EQ(PropsOf(item)->SetProperty(L"Hot", Bool(c.hot)), S_OK);
        testsupport::MessageSpy commands(menu->m_hWnd, WM_COMMAND);
        const Answer key = Dispatch(item, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(key.hr, S_OK);
        EXPECT_EQ(key.handled, c.handled);
        // This has to be an ASSERT, since the first call is read by index just below.
        ASSERT_EQ(commands.Calls().size(), c.commands);
        if (c.commands) {
            EXPECT_EQ(commands.Calls()[0].wParam, 4464u);
            EXPECT_EQ(commands.Calls()[0].lParam, 0);
        }
    }

    // The same through the menu window: the key reaches the hot item.
    using testsupport::kSent;
    using testsupport::kWParam;
    // The cases above call the item directly. This part sends the key to the menu window, so it
    // also covers the way from the window to its hot item.
    CMenuComponent* menu = nullptr;
    Item* item = NewMenuItem(L"4464", &menu);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(PropsOf(item)->SetProperty(L"Hot", Bool(true)), S_OK);
    testsupport::MessageRecorder rec;
    rec.SetFilter(ClickTraffic);
    rec.Watch(menu->m_hWnd);
    SendMessageW(menu->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(rec.Matches({{WM_KEYDOWN, kSent}, {WM_COMMAND, kSent | kWParam, 4464}}));
}

// The command is sent from inside the item's release handler, and the owner may destroy the menu
// in answer. The handler therefore needs a reference of its own, or it would return into an object
// that is gone.
TEST_F(CoolMenuItem, AMenuThatDropsTheItemWhileItHandlesTheCommandLeavesItSound) {
    CMenuComponent* menu = nullptr;
    Item* item = NewMenuItem(L"ID_DROP", &menu);
    ASSERT_NE(item, nullptr);
    // Together these three settings give an item whose highlight is on before the click. It is
    // found off at the end, which shows that the item goes on working on itself after the command
    // has returned.
    ASSERT_EQ(PropsOf(item)->SetProperty2_GlobalPropID(337, I4(0)), S_OK);
    ASSERT_EQ(PropsOf(item)->SetProperty2_GlobalPropID(614, I4(1)), S_OK);
    ASSERT_EQ(PropsOf(item)->SetProperty2_GlobalPropID(220, I4(1)), S_OK);
    ASSERT_TRUE(item->IsHighlightOn());
    // The menu goes while the command is sent: its tree, and with it the
    // item's last reference but the one the click holds.
    RecordingOwner& owner = NewOwner();
    owner.onEvent = [&](UINT msg, WPARAM) {
        // The pointer is cleared once the menu is gone, so a second command could not destroy it
        // twice. The checks below also use the null to see that this ran.
        if (msg != WM_COMMAND || !menu) return;
        Take(AsUI(menu));
        AsUI(menu)->DestroyComponent();
        AsUI(menu)->Release();
        menu = nullptr;
    };
    menu->SetEventPoint(&owner);
    const RECT rc = RectOf(AsUI(item));
    AsUI(item)->AddRef();  // watched from outside: the count tells when it goes
    // The count includes the menu's reference and the test's own. It must be lower after the
    // click, because the menu has let go of the item.
    const long before = item->GetRefCount();
    Dispatch(item, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(rc));
    const Answer up = Dispatch(item, WM_LBUTTONUP, 0, PointIn(rc));
    EXPECT_TRUE(up.handled);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(owner.Of(WM_COMMAND).size(), 1u);
    EXPECT_FALSE(item->IsHighlightOn());  // switched off after the send: auto-cancel
    EXPECT_LT(item->GetRefCount(), before);  // the menu let it go
    // The test's reference is given up last, because the item is read up to here.
    AsUI(item)->Release();
}

// ---------------------------------------------------------------------------
// The sub-menu request

struct Request {
    // The position is in screen coordinates, while the item's own rectangle is in client
    // coordinates of its window.
    long x, y, itemHeight;
    std::wstring file, node;
};

Request ReadRequest(IXParam* bag) {
    return Request{testsupport::GetI4(bag, L"x"), testsupport::GetI4(bag, L"y"),
                   testsupport::GetI4(bag, L"ItemHeight"), testsupport::GetStr(bag, L"File"),
                   testsupport::GetStr(bag, L"Node")};
}

void ExpectRequest(const RecordingParent& parent, HWND host, const RECT& rc, const wchar_t* file,
                   const wchar_t* node) {
    ASSERT_EQ(parent.executions.size(), 1u);
    EXPECT_EQ(parent.executions[0].command, 411);
    IXParam* bag = parent.executions[0].bag.get();
    ASSERT_NE(bag, nullptr);
    // The sub-menu is asked for at the item's top right corner. For the rectangle 10,20 to 150,44
    // this is the point 150,20 before the conversion to the screen, with an item height of 24.
    POINT corner{rc.right, rc.top};
    ClientToScreen(host, &corner);
    const Request r = ReadRequest(bag);
    EXPECT_EQ(r.x, corner.x);
    EXPECT_EQ(r.y, corner.y);
    EXPECT_EQ(r.itemHeight, rc.bottom - rc.top);
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.node, node);
    // A null pointer and a missing value look alike when they are just fetched. The key is looked
    // up first, and the output starts as non-null, so the item must have put a null under this
    // name itself.
    BOOL present = FALSE;
    EXPECT_EQ(bag->HasValue(const_cast<BSTR>(L"EventPointPtr"), &present), S_OK);
    EXPECT_TRUE(present);
    void* owner = reinterpret_cast<void*>(1);
    bag->GetPointer(const_cast<BSTR>(L"EventPointPtr"), &owner);
    EXPECT_EQ(owner, nullptr);
}

// The request is told from the parent's record alone. The key stays unhandled even when it led to
// a request.
TEST_F(CoolMenuItem, RightOnAHotItemWithASubMenuAsksTheParentForIt) {
    struct Case {
        const char* what;
        bool hot;
        const wchar_t* param;
        bool asks;
    };
    // The first parameter has a second bar, which stays with the node: the request must carry
    // ID_SUB|2. The last one names a file but no node, which does not count as a sub-menu.
    const Case cases[] = {
        {"hot with a sub-menu", true, L"menus\\sub.xml|ID_SUB|2", true},
        {"not hot", false, L"menus\\sub.xml|ID_SUB", false},
        {"hot without a sub-menu", true, L"menus\\sub.xml|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent serves all the cases, and ExpectRequest wants exactly one command in its
        // list.
        parent->executions.clear();
        const RECT rc{10, 20, 150, 44};
        Item* item = NewItem(rc);
        ASSERT_NE(item, nullptr);
        SetSubMenu(item, c.param);
        ASSERT_EQ(PropsOf(item)->SetProperty(L"Hot", Bool(c.hot)), S_OK);
        const Answer right = Dispatch(item, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(right.hr, S_OK);
        EXPECT_FALSE(right.handled);
        if (c.asks) {
            ExpectRequest(*parent, host(), rc, L"menus\\sub.xml", L"ID_SUB|2");
        } else {
            EXPECT_TRUE(parent->executions.empty());
        }
        Destroy(AsUI(item));
    }

    // A sub-menu the popup menu cannot load (E_FAIL): the answer is not
    // read, and the item carries on.
    CMenuComponent* menu = nullptr;
    Item* item = NewMenuItem(L"ID_SUB_ITEM", &menu);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(SetSubMenu(item, L"menus\\sub.xml|ID_SUB"), S_OK);
    ASSERT_EQ(PropsOf(item)->SetProperty(L"Hot", Bool(true)), S_OK);
    // The command is run directly first, with an empty bag, to establish that this menu does
    // refuse it. The key press after it then shows that the item carries on.
    EXPECT_EQ(AsUI(menu)->Execute(411, Bag().get()), E_FAIL);
    EXPECT_EQ(Dispatch(item, WM_KEYDOWN, VK_RIGHT, 0).hr, S_OK);
    EXPECT_TRUE(item->IsHot());
}

// ---------------------------------------------------------------------------
// Highlighting (2043) against the focused window

class CoolMenuItemHighlight : public CoolMenuItem {
protected:
    void TearDown() override {
        // The window is a member so that it is destroyed even when a failed assertion has ended
        // the test early.
        if (foreign_) DestroyWindow(foreign_);
        foreign_ = nullptr;
        CoolMenuItem::TearDown();
    }
    // A menu window shown as a sub-menu from that file and node.
    HWND NewSubMenu(const wchar_t* file, const wchar_t* node) {
        Bag bag;
        // The node goes in as the menu's ID and the file is set as property 171 below. These are
        // the two parts of an item's SubMenuParam, and by them an open menu can be matched to the
        // item it belongs to.
        bag.Set(L"ID", node).Set(L"Left", 300L).Set(L"Top", 100L).Set(L"Width", 80L).Set(L"Height", 40L);
        CMenuComponent* menu = NewMenu(bag);
        if (!menu) return nullptr;
        Props(AsUI(menu))->SetProperty2_GlobalPropID(171, Bstr(file));
        return menu->m_hWnd;
    }
    // A plain window of the thread that is no framework component.
    HWND NewForeignWindow() {
        // It is created visible and on the test's own thread, so that it can be given the focus
        // with SetFocus.
        foreign_ = CreateWindowExW(0, testsupport::HostWindowClass(), L"foreign", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   400, 300, 100, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        return foreign_;
    }

    HWND foreign_ = nullptr;
};

TEST_F(CoolMenuItemHighlight, OpensTheSubMenuUnlessItsOwnHasTheFocusAndTakesTheFocusBackFromOthers) {
    enum Focus { kHost, kOwnSubMenu, kOtherMenu, kForeign, kNone };
    struct Case {
        const char* what;
        Focus focus;
        bool subMenu;
        bool asks;        // 411 to the parent
        bool focusBack;   // the host has the focus afterwards
    };
    // The only case that leaves the focus where it is has the item's own sub-menu focused: that
    // menu is already open, so it is neither asked for again nor robbed of the focus. In every
    // other case the host ends up with the focus, whether or not there is a sub-menu to open.
    const Case cases[] = {
        {"the host has the focus", kHost, true, true, true},
        {"its own sub-menu has it", kOwnSubMenu, true, false, false},
        {"another menu has it", kOtherMenu, true, true, true},
        {"a foreign window answering 2039 with garbage", kForeign, true, true, true},
        {"nothing has it", kNone, true, true, true},
        {"the host, no sub-menu", kHost, false, false, true},
        {"another menu, no sub-menu", kOtherMenu, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->executions.clear();
        const RECT rc{10, 20, 150, 44};
        Item* item = NewItem(rc);
        ASSERT_NE(item, nullptr);
        if (c.subMenu) {
            ASSERT_EQ(SetSubMenu(item, L"menus\\sub.xml|ID_SUB"), S_OK);
        }
        HWND target = host();
        switch (c.focus) {
            case kHost: break;
            case kOwnSubMenu: target = NewSubMenu(L"menus\\sub.xml", L"ID_SUB"); break;
            case kOtherMenu: target = NewSubMenu(L"menus\\other.xml", L"ID_OTHER"); break;
            case kForeign: target = NewForeignWindow(); break;
            // SetFocus with a null window takes the focus away altogether, and GetFocus then
            // answers null.
            case kNone: target = nullptr; break;
        }
        {
        // The only window of the thread that answers 2039 answers garbage.
        testsupport::MessageSpy garbage(foreign_ ? foreign_ : host(), UIMSG_GET_COMPONENT, 0x7F7F7F7F);
        SetFocus(target);
        // If the focus did not really move, the case would say nothing, so the test stops here.
        ASSERT_EQ(GetFocus(), target);

        // A wParam of 1 highlights the item and a wParam of 0, further down, takes the highlight
        // away.
        const Answer a = Dispatch(item, UIMSG_NW_HIGHLIGHT, 1, 0);
        EXPECT_EQ(a.hr, S_OK);
        EXPECT_TRUE(a.handled);
        EXPECT_TRUE(item->IsHot());
        if (c.asks) {
            ExpectRequest(*parent, host(), rc, L"menus\\sub.xml", L"ID_SUB");
        } else {
            EXPECT_TRUE(parent->executions.empty());
        }
        EXPECT_EQ(GetFocus(), c.focusBack ? host() : target);
        EXPECT_TRUE(garbage.Calls().empty());  // never asked: the framework says which window is whose

        // Not highlighted any more: nothing opens, nothing moves.
        parent->executions.clear();
        // Removing the highlight must leave the parent alone, so the commands recorded so far were
        // cleared just before.
        const Answer off = Dispatch(item, UIMSG_NW_HIGHLIGHT, 0, 0);
        EXPECT_TRUE(off.handled);
        EXPECT_FALSE(item->IsHot());
        EXPECT_TRUE(parent->executions.empty());
        }

        // All that the case made is taken down before the next one starts: a menu left open or on
        // the stack could be taken for the sub-menu, or hold the focus.
        Destroy(AsUI(item));
        DestroyMade();
        stack_->CloseMenus(nullptr);
        stack_->Clear();
        if (foreign_) DestroyWindow(foreign_);
        foreign_ = nullptr;
    }
}

TEST_F(CoolMenuItemHighlight, RealFocusChangesBetweenTwoMenusAreFollowed) {
    // The item's menu and an unrelated menu: highlighting the item while the
    // other one has the focus gives the focus back to the item's menu.
    CMenuComponent* menu = nullptr;
    // Here the item sits in a real menu window, so the focus has to come back to that window and
    // not to the test's host.
    Item* item = NewMenuItem(L"ID_REAL", &menu);
    ASSERT_NE(item, nullptr);
    const HWND other = NewSubMenu(L"menus\\other.xml", L"ID_OTHER");
    ASSERT_NE(other, nullptr);
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    EXPECT_TRUE(Dispatch(item, UIMSG_NW_HIGHLIGHT, 1, 0).handled);
    EXPECT_EQ(GetFocus(), menu->m_hWnd);
}

// ---------------------------------------------------------------------------
// Painting, measuring and the skin

constexpr COLORREF kCheckRed = RGB(255, 0, 0);
// Every mark, fill and text colour in these tests is different, so counting the pixels of one
// colour tells which of them was painted and where.
constexpr COLORREF kRadioGreen = RGB(0, 255, 0);
constexpr COLORREF kArrowBlue = RGB(0, 0, 255);
constexpr COLORREF kIconYellow = RGB(255, 255, 0);
constexpr COLORREF kHotRenderColour = RGB(0x10, 0xA0, 0x30);
constexpr COLORREF kPushedRenderColour = RGB(0xA0, 0x30, 0x10);
constexpr COLORREF kHotFill = RGB(0, 0, 200);
constexpr COLORREF kHotText = RGB(0, 128, 128);
constexpr COLORREF kClassHotText = RGB(0x10, 0x20, 0x40);
constexpr int kMark = 8;       // check, radio and icon: 8 x 8
constexpr int kArrowW = 6;     // arrow: 6 x 8
// The positions keep the parts from overlapping: the mark covers 2 to 10, the icon 14 to 22, and
// the caption starts at 40. The theme text in SetUp has to give the same numbers.
constexpr int kRenderLeft = 2, kImageLeft = 14, kTextLeft = 40, kHeight = 24;

// A theme of flat-colour images and colour renders for the items.
class CoolMenuItemPaint : public CoolMenuItem {
protected:
    void SetUp() override {
        // The theme is written here but not applied, so tests that need an item without class
        // values can still use its image files.
        CoolMenuItem::SetUp();
        // The file writer takes alpha, red, green and blue from the top byte down, while a
        // COLORREF has red in its lowest byte. 0xFFFF0000 is therefore opaque red, the same colour
        // as RGB(255, 0, 0).
        theme_.WriteSolidPng(L"img\\check.png", kMark, kMark, 0xFFFF0000u);
        theme_.WriteSolidPng(L"img\\radio.png", kMark, kMark, 0xFF00FF00u);
        theme_.WriteSolidPng(L"img\\arrow.png", kArrowW, kMark, 0xFF0000FFu);
        theme_.WriteSolidPng(L"img\\icon.png", kMark, kMark, 0xFFFFFF00u);
        // The first section gives the class values of the items, the second the two renders that
        // paint hot and pushed backgrounds. The colours repeat the constants above: #102040 is
        // RGB(0x10, 0x20, 0x40).
        theme_.WriteIni(L"[coolmenuitem]\n"
                        L"SubMenuArrow=img\\arrow.png\n"
                        L"CheckImage=img\\check.png\n"
                        L"RadioImage=img\\radio.png\n"
                        L"RenderLeft=2\n"
                        L"ImageLeft=14\n"
                        L"TextLeft=40\n"
                        L"HighlightTextColor=#102040\n"
                        L"EnableHighlightTextColor=1\n"
                        L"Height=24\n"
                        L"[Render:coolmenuitem]\n"
                        L"ID_HOT_BACKGROUND_IMAGE_RENDER=color:#10A030\n"
                        L"ID_PUSHED_BACKGROUND_IMAGE_RENDER=color:#A03010\n");
    }
    void TearDown() override {
        // Tint and skin are global settings, and both have to be undone here or later tests would
        // paint with them.
        UISetColorizeTint(CLR_NONE);
        CoolMenuItem::TearDown();
        UIApplySkin(nullptr);
    }
    // A failed ASSERT in this helper returns from the helper alone. The test is marked as failed
    // but runs on.
    void ApplyTheme() { ASSERT_EQ(UIApplySkin(theme_.Folder().c_str()), S_OK); }

    // Every state an item paints, one item each, in a menu 200 wide.
    enum Row { kPlain = 1, kHot, kHotRender, kPushed, kPushedRender, kCheckAndRadio, kRadio, kIcon, kSubMenu,
               kHotText, kHotDisabled, kRows };
    // The rows count from 1 because the style child is child 0, so a row's number is also its
    // index in the menu.
    CMenuComponent* NewMenuWithEveryState() {
        CMenuComponent* menu = NewMenu(200, 40);
        if (!menu) return nullptr;
        for (int row = kPlain; row < kRows; ++row)
            if (FAILED(Append(menu, (L"ID_ROW_" + std::to_wstring(row)).c_str(), kHeight))) return nullptr;
        const auto props = [menu](int row) { return PropsOf(ItemOf(menu, row)); };
        const auto renderBackground = [menu](int row) {
            // The flag alone is not enough: the renders are looked up under a skin class and an
            // ID, so the item is told the class as well.
            ItemOf(menu, row)->m_bRenderBackground = TRUE;
            ItemOf(menu, row)->m_strSkinClass = L"coolmenuitem";
        };
        props(kHot)->SetProperty(L"Hot", Bool(true));
        props(kHot)->SetProperty(L"HighlightColor", UI4(kHotFill));
        props(kHotRender)->SetProperty(L"Hot", Bool(true));
        renderBackground(kHotRender);
        // The state is written directly, so no mouse message is needed and no other state changes
        // with it.
        ItemOf(menu, kPushed)->m_bPressed = TRUE;
        ItemOf(menu, kPushedRender)->m_bPressed = TRUE;
        renderBackground(kPushedRender);
        props(kCheckAndRadio)->SetProperty(L"Check", Bool(true));
        props(kCheckAndRadio)->SetProperty(L"Radio", Bool(true));
        props(kRadio)->SetProperty(L"Radio", Bool(true));
        props(kIcon)->SetProperty(L"Image", Bstr(theme_.Path(L"img\\icon.png").c_str()));
        props(kSubMenu)->SetProperty(L"SubMenuParam", Bstr(L"menus\\sub.xml|ID_SUB"));
        // Both rows get the same settings and differ only in that the second is disabled
        // afterwards. A difference in their text colour can then come from nothing else.
        for (int row : {kHotText, kHotDisabled}) {
            props(row)->SetProperty(L"Hot", Bool(true));
            props(row)->SetProperty(L"EnableHighlightTextColor", Bool(true));
            props(row)->SetProperty(L"HighlightTextColor", I4(static_cast<long>(kHotText)));
        }
        AsUI(ItemOf(menu, kHotDisabled))->UIEnableComponent(FALSE);
        return menu;
    }
    static RECT MarkBox(const RECT& rc, int left, int width = kMark) {
        // The marks are centred vertically. In an item from 0 to 24 the top is (0 + 24 - 8) / 2 =
        // 8, and the mark covers 8 to 16.
        const int top = (rc.top + rc.bottom - kMark) / 2;
        return RECT{left, top, left + width, top + kMark};
    }

    skintest::TempTheme theme_;
};

TEST_F(CoolMenuItemPaint, EveryStatePaintsItsBackgroundMarksIconCaptionAndArrow) {
    ApplyTheme();
    CMenuComponent* menu = NewMenuWithEveryState();
    ASSERT_NE(menu, nullptr);
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    ASSERT_FALSE(shot.Empty());
    const auto rect = [menu](int row) { return RectOf(AsUI(ItemOf(menu, row))); };
    // Right of the caption and left of where an arrow goes.
    const auto background = [&](int row) { return shot.At(rect(row).right - 20, rect(row).top + 2); };
    // The plain row gives the colour to compare with. The sample lies 20 pixels from the right
    // edge, and an arrow would cover 16 to 10 from it, so neither arrow nor caption gets in the
    // way.
    const COLORREF none = background(kPlain);
    EXPECT_NE(none, kHotFill);

    // Backgrounds: hot filled or rendered; pushed only through the render.
    EXPECT_EQ(background(kHot), kHotFill);
    EXPECT_EQ(background(kHotRender), kHotRenderColour);
    // A pushed item without the render looks like a plain one: the item has no fill of its own for
    // that state.
    EXPECT_EQ(background(kPushed), none);
    EXPECT_EQ(background(kPushedRender), kPushedRenderColour);
    EXPECT_EQ(shot.Count(kHotRenderColour, rect(kPlain)) + shot.Count(kHotFill, rect(kPlain)), 0);

    // Marks: Check wins over Radio; unscaled at RenderLeft, centred.
    const RECT mark = MarkBox(rect(kCheckAndRadio), rect(kCheckAndRadio).left + kRenderLeft);
    // Exactly 8 * 8 = 64 pixels of the pure colour mean that the image was neither stretched nor
    // blended nor cut off.
    EXPECT_EQ(shot.Count(kCheckRed, mark), kMark * kMark);
    // The whole row is searched, since a radio mark drawn over the check or beside it would leave
    // green somewhere.
    EXPECT_EQ(shot.Count(kRadioGreen, rect(kCheckAndRadio)), 0);
    EXPECT_EQ(shot.Count(kRadioGreen, MarkBox(rect(kRadio), rect(kRadio).left + kRenderLeft)), kMark * kMark);
    EXPECT_EQ(shot.Count(kCheckRed, rect(kPlain)) + shot.Count(kRadioGreen, rect(kPlain)), 0);

    // The icon at ImageLeft.
    EXPECT_EQ(shot.Count(kIconYellow, MarkBox(rect(kIcon), rect(kIcon).left + kImageLeft)), kMark * kMark);

    // The arrow only with a sub-menu, at right - width - 10.
    const RECT arrow = MarkBox(rect(kSubMenu), rect(kSubMenu).right - kArrowW - 10, kArrowW);
    EXPECT_EQ(shot.Count(kArrowBlue, arrow), kArrowW * kMark);
    // The count over the whole picture equals the 48 pixels of that one arrow, so no other row has
    // one.
    EXPECT_EQ(shot.Count(kArrowBlue), kArrowW * kMark);

    // Captions start at TextLeft; the highlight colour only on a hot,
    // enabled item that asks for it.
    const RECT plain = rect(kPlain);
    EXPECT_GT(shot.Count(RGB(0, 0, 0), plain), 0);
    // The strip from the left edge to TextLeft has to be free of black, or the caption began too
    // early.
    EXPECT_EQ(shot.Count(RGB(0, 0, 0), RECT{plain.left, plain.top, plain.left + kTextLeft, plain.bottom}), 0);
    EXPECT_GT(shot.Count(kHotText, rect(kHotText)), 0);
    EXPECT_EQ(shot.Count(kHotText, rect(kHotDisabled)), 0);
    EXPECT_EQ(shot.Count(kHotText, rect(kHot)), 0);
    EXPECT_EQ(shot.Count(kClassHotText, rect(kHot)), 0);  // the item's own setting: off until told
    // Being disabled takes away the highlight text colour but not the fill. This row was given no
    // HighlightColor, so the default shows.
    EXPECT_EQ(background(kHotDisabled), CMenuItemComponent::kDefaultHighlightColor);
}

TEST_F(CoolMenuItemPaint, AColorizedHotFillPassesThroughTheTint) {
    ApplyTheme();
    CMenuComponent* menu = NewMenuWithEveryState();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(UISetColorizeTint(RGB(255, 128, 0)), S_OK);
    // If the tint left this colour as it is, the last check would pass without any colorizing, so
    // the test makes sure that it changes.
    ASSERT_NE(UIColorize(kHotFill), kHotFill);
    Item* hot = ItemOf(menu, kHot);
    // The tint alone does nothing to an item. This flag asks for it, and it is set on the one row
    // that is looked at.
    hot->m_bColorize = TRUE;
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    const RECT rc = RectOf(AsUI(hot));
    EXPECT_EQ(shot.At(rc.right - 20, rc.top + 2), UIColorize(kHotFill));
}

TEST_F(CoolMenuItemPaint, UnsetOffsetsDrawAtZeroWithoutAClassValue) {
    // No skin: the caption begins at the left edge, the marks too.
    CMenuComponent* menu = NewMenu(200, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_MARK", kHeight), S_OK);
    ASSERT_EQ(Append(menu, L"ID_TEXT", kHeight), S_OK);
    Item* marked = ItemOf(menu, 1);
    // The caption is emptied because text and mark both start at the left edge here, and letters
    // over the image would spoil the pixel count.
    PropsOf(marked)->SetProperty(L"Caption", Bstr(L""));
    // No skin is applied, so there is no class image to fall back on and the item needs its own.
    PropsOf(marked)->SetProperty(L"CheckImage", Bstr(theme_.Path(L"img\\check.png").c_str()));
    PropsOf(marked)->SetProperty(L"Check", Bool(true));
    Item* text = ItemOf(menu, 2);
    PropsOf(text)->SetProperty(L"Caption", Bstr(L"WWWW"));
    // The properties still answer the unset value. The 0 is worked out when the item paints and is
    // not stored.
    for (long id : {532L, 436L, 264L}) EXPECT_EQ(PropById(AsUI(text), id), _variant_t(kNotSet)) << id;
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    const RECT mark = RectOf(AsUI(marked));
    EXPECT_EQ(shot.Count(kCheckRed, MarkBox(mark, mark.left)), kMark * kMark);
    const RECT rc = RectOf(AsUI(text));
    EXPECT_GT(shot.Count(RGB(0, 0, 0), RECT{rc.left, rc.top, rc.left + 10, rc.bottom}), 0);
}

TEST_F(CoolMenuItemPaint, MeasuringAddsTheEffectiveTextLeftSixteenAndTheArrowOfASubMenu) {
    struct Case {
        const char* what;
        bool skin;
        long textLeft;   // stored (kNotSet: never given)
        bool subMenu;
        int expectedExtra;  // beyond the text's width
    };
    // With a TextLeft of 40 from the class, the extra is 40 + 16 = 56, and a sub-menu adds the
    // arrow's 6 to make 62. A value given on the item goes before the class value: 5 + 16 = 21.
    const Case cases[] = {
        {"unset, no skin", false, kNotSet, false, 16},
        {"unset, the class value", true, kNotSet, false, kTextLeft + 16},
        {"given", true, 5, false, 5 + 16},
        {"unset, with a sub-menu", true, kNotSet, true, kTextLeft + 16 + kArrowW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skin) ApplyTheme();
        Item* item = NewItem(RECT{10, 20, 150, 44});
        ASSERT_NE(item, nullptr);
        PropsOf(item)->SetProperty(L"Caption", Bstr(L"Measure me"));
        // The unset value is left out and not written, so the item is measured in the state in
        // which it was created.
        if (c.textLeft != kNotSet) PropsOf(item)->SetProperty(L"TextLeft", I4(c.textLeft));
        if (c.subMenu) {
            SetSubMenu(item, L"menus\\sub.xml|ID_SUB");
            PropsOf(item)->SetProperty(L"SubMenuArrow", Bstr(theme_.Path(L"img\\arrow.png").c_str()));
        }
        RECT text{0, 0, 10000, 10000};
        {
            const WTL::CClientDC screen(nullptr);
            // The text must be measured in the item's own font. The objects are destroyed in
            // reverse order, so the old font is back in the device context before the context is
            // released.
            const WTL::CSelectObject font(screen, item->GetCurrentFont());
            // DT_CALCRECT draws nothing and only shrinks the rectangle to the text. The item's own
            // format flags are used, so both measurements follow the same rules.
            DrawTextW(screen, L"Measure me", -1, &text, item->m_uTextFormat | DT_CALCRECT | DT_SINGLELINE);
        }
        RECT rc{};
        ASSERT_TRUE(item->CalcForegroundRect(rc));
        EXPECT_EQ(rc.left, 10);
        EXPECT_EQ(rc.top, 20);
        EXPECT_EQ(rc.bottom, 44);
        // Only the right edge is worked out from the contents. The other three are those of the
        // item's rectangle.
        EXPECT_EQ(rc.right - rc.left, (text.right - text.left) + c.expectedExtra);
        Destroy(AsUI(item));
        // Without this the next case would begin with the class values of this one.
        if (c.skin) UIApplySkin(nullptr);
    }
}

TEST_F(CoolMenuItemPaint, ASkinResetDropsTheImagesAndTakesTheClassValues) {
    CMenuComponent* menu = NewMenu(200, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_RESET", 30), S_OK);
    Item* item = ItemOf(menu, 1);
    IUIProperty* props = PropsOf(item);
    props->SetProperty(L"Image", Bstr(theme_.Path(L"img\\icon.png").c_str()));
    // The item's own check image is the green one and the class's is red, so the colour of the
    // mark shows which of them was painted.
    props->SetProperty(L"CheckImage", Bstr(theme_.Path(L"img\\radio.png").c_str()));
    for (const wchar_t* name : {L"TextLeft", L"ImageLeft", L"RenderLeft"}) props->SetProperty(name, I4(5));
    props->SetProperty(L"HighlightTextColor", I4(1));
    props->SetProperty(L"Check", Bool(true));

    // The item already exists, so applying the theme resets it. The offsets of 5, the text colour
    // and the height of 30 all give way to the class values.
    ApplyTheme();
    EXPECT_EQ(PropById(AsUI(item), 532), _variant_t(static_cast<long>(kTextLeft)));
    EXPECT_EQ(PropById(AsUI(item), 264), _variant_t(static_cast<long>(kImageLeft)));
    EXPECT_EQ(PropById(AsUI(item), 436), _variant_t(static_cast<long>(kRenderLeft)));
    EXPECT_EQ(PropById(AsUI(item), 225), _variant_t(static_cast<long>(kClassHotText)));
    // A reset does take this switch from the class. An item appended after the theme was applied
    // starts with it off, as the state test above shows.
    EXPECT_EQ(PropById(AsUI(item), 150), Bool(true));
    EXPECT_EQ(item->GetHeight(), kHeight);
    // The images are dropped by the reset and not replaced at once. Code that reads these
    // properties between a reset and the next paint finds no name.
    EXPECT_EQ(PropById(AsUI(item), 259), Bstr(L""));
    EXPECT_EQ(PropById(AsUI(item), 82), Bstr(L""));

    // The next paint loads the class's check image, not the one given before.
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    const RECT rc = RectOf(AsUI(item));
    EXPECT_EQ(PropById(AsUI(item), 82), Bstr(L"img\\check.png"));
    // The mark is still painted, so the check itself has outlived the reset that took the images
    // and offsets away.
    EXPECT_EQ(shot.Count(kCheckRed, MarkBox(rc, rc.left + kRenderLeft)), kMark * kMark);
    EXPECT_EQ(shot.Count(kRadioGreen, rc), 0);
    // The theme names no class value for Image, so the icon does not come back.
    EXPECT_EQ(shot.Count(kIconYellow, rc), 0);
}

TEST_F(CoolMenuItemPaint, TheDefaultThemeGivesTheItemsTheirValuesImagesAndRenders) {
    ASSERT_EQ(UIApplySkin(skintest::DefaultTheme().c_str()), S_OK);
    const Item::ClassSkin& s = Item::ClassSkinStatics();
    EXPECT_STREQ(static_cast<const wchar_t*>(s.subMenuArrow), L"common\\menu_arrow.png");
    EXPECT_STREQ(static_cast<const wchar_t*>(s.checkImage), L"common\\menu_check.png");
    EXPECT_STREQ(static_cast<const wchar_t*>(s.radioImage), L"common\\menu_radio.png");
    // For the real theme the order is checked and not the exact numbers: mark, icon and caption
    // have to follow one another from the left, whatever the distances are.
    EXPECT_GE(s.renderLeft, 0);
    EXPECT_GT(s.imageLeft, s.renderLeft);
    EXPECT_GT(s.textLeft, s.imageLeft);
    EXPECT_NE(s.highlightTextColor, 0u);
    EXPECT_NE(s.enableHighlightTextColor, 0);
    EXPECT_GT(s.height, 0);
    for (const wchar_t* id : {Item::kHotRenderId, Item::kPushedRenderId}) {
        // The lookup gives a reference that has to be released, and null when the theme has no
        // such render.
        IUIComponent* render = _UI_Utils::SysGetUIComponent(nullptr, 0, L"coolmenuitem", id);
        EXPECT_NE(render, nullptr);
        if (render) render->Release();
    }

    // The three images load from the theme and show where they belong.
    CMenuComponent* menu = NewMenu(200, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_CHECK", s.height), S_OK);
    ASSERT_EQ(Append(menu, L"ID_RADIO", s.height), S_OK);
    ASSERT_EQ(Append(menu, L"ID_SUB", s.height), S_OK);
    PropsOf(ItemOf(menu, 1))->SetProperty(L"Check", Bool(true));
    PropsOf(ItemOf(menu, 2))->SetProperty(L"Radio", Bool(true));
    SetSubMenu(ItemOf(menu, 3), L"menus\\sub.xml|ID_SUB");
    const Capture shot = CapturePrintClient(menu->m_hWnd);
    // The same menu is captured a second time with all marks and arrows off. Any difference
    // between the pictures comes from those images and not from text or background.
    const Capture blank = [&] {
        for (long row = 1; row <= 3; ++row) {
            PropsOf(ItemOf(menu, row))->SetProperty(L"Check", Bool(false));
            PropsOf(ItemOf(menu, row))->SetProperty(L"Radio", Bool(false));
            // Setting a text without a file name fails but still clears the file and the node, so
            // the arrow goes and the result can be ignored.
            SetSubMenu(ItemOf(menu, row), L"");
        }
        return CapturePrintClient(menu->m_hWnd);
    }();
    const auto changed = [&](const RECT& area) {
        // Counting changed pixels works without knowing the colours of the theme's images.
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += shot.At(x, y) != blank.At(x, y);
        return n;
    };
    for (long row = 1; row <= 2; ++row) {
        const RECT rc = RectOf(AsUI(ItemOf(menu, row)));
        EXPECT_GT(changed(RECT{rc.left, rc.top, rc.left + s.imageLeft, rc.bottom}), 0) << row;  // the mark
    }
    const RECT sub = RectOf(AsUI(ItemOf(menu, 3)));
    // The strip ends 10 pixels from the right because the arrow does. It is 30 wide, which leaves
    // room for arrows of different sizes.
    EXPECT_GT(changed(RECT{sub.right - 40, sub.top, sub.right - 10, sub.bottom}), 0);  // the arrow
}

TEST_F(CoolMenuItemPaint, ManyPaintsAndMenusLeaveNoGdiObjectsBehind) {
    ApplyTheme();
    CMenuComponent* menu = NewMenuWithEveryState();
    ASSERT_NE(menu, nullptr);
    // The first paint loads images and makes renders that then stay in use. It has to come before
    // the counter, or they would be taken for a leak.
    CapturePrintClient(menu->m_hWnd);  // images loaded, renders made
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        // The switch alternates so that both ways of filling a hot item, tinted and plain, are run
        // 500 times each.
        ItemOf(menu, kHot)->m_bColorize = (i % 2) ? TRUE : FALSE;
        CapturePrintClient(menu->m_hWnd);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();

    // The first menu goes before the counter is reset, so the second part starts and ends without
    // a menu of its own.
    DestroyMade();
    gdi.Reset();
    for (int i = 0; i < 100; ++i) {
        CMenuComponent* cycled = NewMenuWithEveryState();
        ASSERT_NE(cycled, nullptr);
        CapturePrintClient(cycled->m_hWnd);
        Destroy(AsUI(cycled));
        // The stack is emptied in each round too, so that closed menus do not pile up on it over
        // the hundred rounds.
        stack_->CloseMenus(nullptr);
        stack_->Clear();
    }
    // Messages still in the queue are handled before the count, so that clean-up waiting there is
    // not reported as a leak.
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
