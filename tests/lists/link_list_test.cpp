// The link list: registration and properties, the items file, the layout
// with its arrows and scrolling, clicks and the notification relay, the
// fade through the timer, the repaints of a scrolled column, commands 826
// and 827, the tooltips, the creation timing and the GDI objects.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/creation_timing.h"
#include "link_list_test_support.h"
#include "platform/entry_guard.h"
#include "support/gdi_counter.h"

namespace {

using namespace lltest;
using testsupport::CapturePrintClient;
using testsupport::PropertyRow;

// Creates real link lists under a host window and drives them through mouse messages, timer ticks,
// properties and commands. Results are read from item states and rectangles, captured pixels, the
// window's update rectangle and the messages the parent gets. Items 0 and 1 are the two arrows, so
// the list's own items start at index 2. Positions depend on a layout, so tests that append items
// lay the list out before they point at one. Hooks such as the exception sink are swapped around a
// single call and put back.
const char kItemsFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<links>
  <item strItemType="Button" strItemID="ID_MAIL" strText="~Test.Mail" strToolTip="~Test.MailTip"/>
  <item strItemType="button" strItemID="ID_SKIPPED_CASE"/>
  <other strItemType="Link" strItemID="ID_SKIPPED_NAME"/>
  <item strItemID="ID_SKIPPED_EMPTY"/>
  <item strItemType="Link" strItemID="ID_HELP" nItemWidth="90" nItemHeight="24" strText="~Test.Missing"
        nIconStateCount="0" bEnable="0" bVisible="0" xIconOffset="6"/>
  <item strItemType="Link" strItemID="ID_LAST" strText="plain"/>
</links>
)";

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// The sink is a plain function without a context argument, so it counts in a global; each test
// that reads the count sets it to 0 first.
int g_reports = 0;
void CountingSink(const char*, HRESULT, const char*) { ++g_reports; }

class LinkListProperties : public LinkListTest {};

TEST_F(LinkListProperties, DefaultsAndRoundTrips) {
    C* list = MakeList({0, 0, 120, 100});
    ASSERT_TRUE(list);
    // Each row holds the ID, the name, the default, a value to write and the value expected back.
    // The last two differ where the list converts: the string "24" reads back as the integer 24,
    // and a signed colour as an unsigned one.
    testsupport::ExpectProperties(static_cast<IUIProperty*>(list), {
        PropertyRow(649, L"EnableFadeEffect", Int(1), Int(0), Int(0)),
        PropertyRow(686, L"ItemsConfig", Bstr(L""), Bstr(L"common\\x.xml"), Bstr(L"common\\x.xml")),
        PropertyRow(688, L"IconWidth", Int(16), Int(24), Int(24)),
        PropertyRow(689, L"IconHeight", Int(16), Int(20), Int(20)),
        PropertyRow(299, L"ItemWidth", Int(20), Int(100), Int(100)),
        PropertyRow(295, L"ItemHeight", Int(20), Bstr(L"24"), Int(24)),
        PropertyRow(64, L"ButtonInterval", Int(2), Int(4), Int(4)),
        PropertyRow(249, L"HotTextColor", testsupport::UI4(0x0000FF), testsupport::I4(0x123456),
                    testsupport::UI4(0x123456)),
        PropertyRow(256, L"IOFilter", Int(0), Int(1), Int(1)),
        PropertyRow(900, nullptr, Bstr(L""), Bstr(L"common\\linklist_button_bk.png"),
                    Bstr(L"common\\linklist_button_bk.png")),
        PropertyRow(904, nullptr, Int(1), Int(4), Int(4)),
        PropertyRow(906, nullptr, Int(0), Int(3), Int(3)),
    });
    const CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    // Nine are the rows above that have a name; 900, 904 and 906 have none and are found by ID.
    EXPECT_EQ(map->GetNamedCount(), 9);
    EXPECT_EQ(map->GetByIdCount(), 8) << "900, its six settings and 594";
    IUIProperty* props = static_cast<IUIProperty*>(list);
    EXPECT_NE(props->SetProperty(L"ItemHeight", _variant_t(L"tall")), S_OK) << "an unconvertible value fails";
    _variant_t height;
    ASSERT_EQ(props->GetProperty(L"ItemHeight", &height.GetVARIANT()), S_OK);
    // 24 is what the rows above left behind, so a failed conversion keeps the old value instead of
    // resetting it to 20.
    EXPECT_EQ(V_INT(&height), 24);
}

TEST_F(LinkListProperties, TheDefaultThemeHasTheArrowsTheButtonStripAndAnItemsFile) {
    for (const wchar_t* file : {L"LinkList_UpArrow.png", L"LinkList_DownArrow.png", L"linklist_button_bk.png",
                                L"linklist_mail.png", L"linklist_items.xml"}) {
        const std::wstring path = testsupport::DefaultThemeFolder() + L"\\common\\" + file;
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << std::string(path.begin(), path.end());
    }
    C* list = MakeList({0, 0, 130, 200}, [](Bag& b) { b.Set(L"ItemsConfig", Bstr(L"common\\linklist_items.xml")); });
    ASSERT_TRUE(list);
    ASSERT_GE(list->ItemCount(), 5);
    EXPECT_EQ(list->Item(2)->GetText(), L"Mail") << "a \"~\" text of the built-in table";
    // The arrows: two frames each.
    CSmartImage arrow;
    ASSERT_EQ(arrow.SetImage(C::kUpArrowImage), S_OK);
    // Two frames in 32 pixels make each arrow frame 16 wide.
    EXPECT_EQ(arrow.GetImage()->GetWidth(), 32u);
}

// ---------------------------------------------------------------------------
// The items file

class LinkListItemsFile : public LinkListTest {};

TEST_F(LinkListItemsFile, OnlyButtonAndLinkItemsLoadInOrderWithTheirDefaultsAndLocalizedTexts) {
    const TempFile file(L"items", kItemsFile);
    DaZuveTest_SetString(L"Test.Mail", L"Post");
    DaZuveTest_SetString(L"Test.MailTip", L"Read the post");
    // A null text makes the key unresolvable. The item then shows the key without its "~", and the
    // failure is reported to the sink.
    DaZuveTest_SetString(L"Test.Missing", nullptr);
    DaZuveTest_SetStrict(TRUE);
    g_reports = 0;
    const platform::ExceptionSink previous = platform::SetExceptionSink(&CountingSink);
    C* list = MakeList({0, 0, 120, 200}, [&](Bag& b) { b.Set(L"ItemsConfig", Bstr(file.Path())); });
    // Put back before the assertion, which leaves the test at once on failure and would otherwise
    // keep the counting sink installed for later tests.
    platform::SetExceptionSink(previous);
    ASSERT_TRUE(list);
    EXPECT_GE(g_reports, 1) << "the unresolvable key is logged";

    // Three of the file's six elements are dropped: "button" differs in case, one element is not
    // named item, and one has no type. The rest keep the file's order behind the arrows.
    ASSERT_EQ(list->ItemCount(), 5) << "two arrows and three items";
    EXPECT_EQ(list->Item(0)->GetId(), C::kUpArrowId);
    EXPECT_EQ(list->Item(1)->GetId(), C::kDownArrowId);
    const CLinkListItem* mail = list->Item(2);
    EXPECT_TRUE(mail->IsButton());
    EXPECT_EQ(mail->GetId(), L"ID_MAIL");
    EXPECT_EQ(mail->GetText(), L"Post");
    EXPECT_EQ(mail->GetToolTip(), L"Read the post");
    // The file gives this item no size, so it gets 64 by 32 and not the list's own ItemWidth and
    // ItemHeight, which default to 20. Items appended by command do take the list's sizes.
    EXPECT_EQ(mail->GetSize().cx, 64);
    EXPECT_EQ(mail->GetSize().cy, 32);
    EXPECT_TRUE(mail->IsEnabled());

    const CLinkListItem* help = list->Item(3);
    EXPECT_FALSE(help->IsButton());
    EXPECT_EQ(help->GetText(), L"Test.Missing") << "an unresolvable key gives the key itself";
    EXPECT_EQ(help->GetSize().cx, 90);
    EXPECT_FALSE(help->IsEnabled());
    EXPECT_TRUE(help->IsVisible()) << "every layout shows the items again";
    EXPECT_EQ(list->Item(4)->GetId(), L"ID_LAST");
}

// A bad items file never fails the creation. The broken file starts with a complete button, yet
// that is not kept either: the file loads as a whole or not at all.
TEST_F(LinkListItemsFile, AMissingOrMalformedFileLeavesTheArrowsOnly) {
    const TempFile broken(L"broken", "<links><item strItemType=\"Button\" strItemID=\"ID_A\"/><item");
    const TempFile wrongRoot(L"nolist", "<links><entry strItemType=\"Button\"/></links>");
    const std::wstring missing = std::wstring(broken.Path()) + L".none.xml";
    struct Case {
        const wchar_t* path;
        int logged;  // at least
    };
    // The third file is well-formed XML that merely holds no item element, so no report is
    // required for it; the other two must give at least one.
    for (const Case& c : {Case{broken.Path(), 1}, Case{missing.c_str(), 1}, Case{wrongRoot.Path(), 0}}) {
        g_reports = 0;
        const platform::ExceptionSink previous = platform::SetExceptionSink(&CountingSink);
        C* list = MakeList({0, 0, 120, 100}, [&](Bag& b) { b.Set(L"ItemsConfig", Bstr(c.path)); });
        platform::SetExceptionSink(previous);
        ASSERT_TRUE(list) << "creation succeeds";
        EXPECT_EQ(list->ItemCount(), 2);
        EXPECT_GE(g_reports, c.logged);
        // Layout and painting also have to cope with a list that holds nothing after the arrows.
        Relayout(list);
        CapturePrintClient(list->m_hWnd);
        Destroy(list);
    }
}

// ---------------------------------------------------------------------------
// Layout and scrolling

class LinkListLayout : public LinkListTest {};

TEST_F(LinkListLayout, ArrowsShowExactlyWhenTheItemsDoNotFit) {
    struct Case {
        int height;
        bool arrows;
        int shown;
    };
    // 4 x 2 + 3 x 20 + 30 = 98.
    for (const Case& c : {Case{100, false, 3}, Case{98, false, 2}, Case{97, true, 2}, Case{60, true, 1}}) {
        C* list = ListOfButtons(3, {0, 0, 100, c.height});
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Item(C::kUpArrow)->IsVisible(), c.arrows) << c.height;
        EXPECT_EQ(list->Item(C::kDownArrow)->IsVisible(), c.arrows) << c.height;
        EXPECT_EQ(list->ShownCount(), c.shown) << c.height;
        // The room for the arrow, 2 + 15, is kept in the cases without arrows too, so the items do
        // not jump when the arrows appear.
        EXPECT_EQ(list->Item(2)->GetRect().top, 17) << "interval + arrow height";
        EXPECT_EQ(list->Item(3)->GetRect().top, 39);
        EXPECT_EQ(list->Item(C::kDownArrow)->GetRect().top, c.height - 15);
        Destroy(list);
    }
}

TEST_F(LinkListLayout, TheTopArrowScrollsForwardAndIsDrawnDisabledAtTheEnd) {
    C* list = ListOfButtons(5, {0, 0, 100, 80});
    ASSERT_TRUE(list);
    GiveBackground(list);
    // 80 - 15: items at 17, 39, 61; shown while y + 22 < 65: two.
    ASSERT_EQ(list->ShownCount(), 2);
    EXPECT_TRUE(list->Item(C::kUpArrow)->IsEnabled());
    EXPECT_FALSE(list->Item(C::kDownArrow)->IsEnabled()) << "at the start";

    Click(list, At(list, C::kUpArrow));
    // The first shown item has index 2 + offset, so an offset of 1 puts item 3 on top.
    EXPECT_EQ(list->ScrollOffset(), 1);
    EXPECT_TRUE(list->IsShownListItem(3)) << "the next item is the first shown";
    EXPECT_FALSE(list->IsShownListItem(2));
    // Without scrolling item 3 sits at 39. ShownRect takes the scroll offset into account and
    // gives the place on screen, 39 - 22 = 17.
    EXPECT_EQ(list->ShownRect(3).top, 17);
    EXPECT_TRUE(list->Item(C::kDownArrow)->IsEnabled());

    Click(list, At(list, C::kUpArrow));
    Click(list, At(list, C::kUpArrow));
    EXPECT_EQ(list->ScrollOffset(), 3) << "5 - 2 shown";
    // The offset stops where the last two items fill the column; a fourth click must not push it
    // to 4.
    Click(list, At(list, C::kUpArrow));
    EXPECT_EQ(list->ScrollOffset(), 3) << "no further";
    EXPECT_FALSE(list->Item(C::kUpArrow)->IsEnabled());
    // The clicks left the pointer on the top arrow; leaving ends its hot state before the pixels
    // are read.
    Mouse(list, WM_MOUSELEAVE, POINT{0, 0});

    const testsupport::Capture shot = CapturePrintClient(list->m_hWnd);
    // x = 2 keeps clear of anything centred in an item. The rows fall in the top arrow (2 to 16),
    // the down arrow (65 to 79) and the first shown item (17 to 36).
    EXPECT_EQ(shot.At(2, 7), kFrameColours[3]) << "the disabled frame";
    EXPECT_EQ(shot.At(2, 72), kFrameColours[0]) << "the down arrow, enabled and at rest";
    EXPECT_EQ(shot.At(2, 20), kFrameColours[0]) << "the first shown item";

    Click(list, At(list, C::kDownArrow));
    EXPECT_EQ(list->ScrollOffset(), 2);
}

// ---------------------------------------------------------------------------
// Clicks and the relay

class LinkListClicks : public LinkListTest {};

TEST_F(LinkListClicks, OnlyALinkWithACommandSendsWmCommandToTheParentWindow) {
    C* list = MakeList({0, 0, 120, 200});
    ASSERT_TRUE(list);
    ASSERT_EQ(Append(list, L"Link", L"ID_LINK_A", L"A"), S_OK);
    ASSERT_EQ(Append(list, L"Link", L"", L"no id"), S_OK);
    ASSERT_EQ(Append(list, L"Button", L"ID_BUTTON_B", L"B"), S_OK);
    Relayout(list);
    testsupport::MessageSpy spy(host(), WM_COMMAND);
    Click(list, At(list, 2));
    ASSERT_EQ(spy.Calls().size(), 1u);
    EXPECT_EQ(LOWORD(spy.Calls()[0].wParam), LOWORD(core::MapCommandId(L"ID_LINK_A")));
    // The command looks like a control's notification: the ID in the low word, notification code 0
    // in the high word and the list's window in lParam.
    EXPECT_EQ(HIWORD(spy.Calls()[0].wParam), 0);
    EXPECT_EQ(spy.Calls()[0].lParam, reinterpret_cast<LPARAM>(list->m_hWnd));
    Click(list, At(list, 3));
    Click(list, At(list, 4));
    EXPECT_EQ(spy.Calls().size(), 1u) << "no ID, or a button: nothing";

    // A press on one item released on another clicks nothing and resets it.
    Mouse(list, WM_MOUSEMOVE, At(list, 2));
    Mouse(list, WM_LBUTTONDOWN, At(list, 2));
    EXPECT_EQ(list->Item(2)->GetState(), CLinkListItem::kPressed);
    // Item 2 is the link that did send a command above, so the unchanged count shows that press
    // and release must fall on the same item.
    Mouse(list, WM_LBUTTONUP, At(list, 4));
    EXPECT_EQ(list->Item(2)->GetState(), CLinkListItem::kNormal);
    EXPECT_EQ(spy.Calls().size(), 1u);
}

TEST_F(LinkListClicks, AWmCommandOfTheListGoesToTheParentComponentWhenTheFilterIsOn) {
    C* list = MakeList({0, 0, 120, 100});
    ASSERT_TRUE(list);
    parent->answer = 42;
    // A child's notification as the window gets it; the framework hands the
    // component a command record of it.
    const WPARAM wParam = MAKEWPARAM(7, 0x1234);
    // With the filter off the message ends at the list: the sender gets 0 and the parent component
    // is not called at all.
    EXPECT_EQ(SendMessageW(list->m_hWnd, WM_COMMAND, wParam, 99), 0) << "absorbed while off";
    EXPECT_TRUE(parent->calls.empty());

    static_cast<IUIProperty*>(list)->SetProperty(L"IOFilter", Int(1));
    // SendMessageW returns only after the list has handled the message, so the parent's 42 comes
    // back as the result and its records can be read at once.
    EXPECT_EQ(SendMessageW(list->m_hWnd, WM_COMMAND, wParam, 99), 42) << "the parent's lResult";
    ASSERT_EQ(parent->calls.size(), 1u);
    EXPECT_EQ(parent->calls[0].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(parent->calls[0].lParam, 99);
    ASSERT_EQ(parent->commands.size(), 1u);
    EXPECT_EQ(parent->commands[0].code, 0x1234);
    EXPECT_EQ(parent->commands[0].id, 7);
}

// ---------------------------------------------------------------------------
// The fade

class LinkListFade : public LinkListTest {};

TEST_F(LinkListFade, HoverStartsTheTimerTicksRaiseTheButtonAndTheLastTickStopsIt) {
    C* list = ListOfButtons(2, {0, 0, 100, 100});
    ASSERT_TRUE(list);
    GiveBackground(list);
    // The timer already runs after creation. It has to be stopped first, or the check after the
    // hover could not tell that the hover started it.
    Tick(list);
    EXPECT_FALSE(list->FadeTimerRunning()) << "the first tick with nothing fading stops it";
    auto* button = static_cast<CLinkListButton*>(list->Item(2));
    Mouse(list, WM_MOUSEMOVE, At(list, 2));
    EXPECT_EQ(list->HotIndex(), 2);
    EXPECT_TRUE(list->FadeTimerRunning());
    // Ten ticks take the button to full opacity, but the timer outlives them: only the next tick
    // finds nothing fading and stops it.
    for (int i = 0; i < 10; ++i) Tick(list);
    EXPECT_EQ(button->FadeLevel(), 1.0f);
    EXPECT_FALSE(button->IsFading());
    Tick(list);
    EXPECT_FALSE(list->FadeTimerRunning());
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).At(3, 20), kFrameColours[1]) << "the hot frame, opaque";

    Mouse(list, WM_MOUSELEAVE, POINT{0, 0});
    EXPECT_EQ(list->HotIndex(), -1);
    EXPECT_TRUE(list->FadeTimerRunning());
    // The leave has to be 100 ms old before the button falls. The first of the eleven ticks turns
    // the fade and ten lower it to 0; the twelfth stops the timer.
    g_clock += 100;
    for (int i = 0; i < 11; ++i) Tick(list);
    EXPECT_EQ(button->FadeLevel(), 0.0f);
    Tick(list);
    EXPECT_FALSE(list->FadeTimerRunning());
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).At(3, 20), kFrameColours[0]);
}

TEST_F(LinkListFade, WithoutTheFadeNoTimerStartsAndFramesSwitchAtOnce) {
    C* list = ListOfButtons(2, {0, 0, 100, 100});
    ASSERT_TRUE(list);
    GiveBackground(list);
    static_cast<IUIProperty*>(list)->SetProperty(L"EnableFadeEffect", Int(0));
    // Ends the timer that creation started, so a running timer after the hover could only come
    // from the hover.
    Tick(list);
    Mouse(list, WM_MOUSEMOVE, At(list, 2));
    EXPECT_FALSE(list->FadeTimerRunning());
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).At(3, 20), kFrameColours[1]);
    Mouse(list, WM_LBUTTONDOWN, At(list, 2));
    // With the fade off, a state's frame shows with no tick in between: hot is frame 1, pressed
    // frame 2, and leaving returns to frame 0.
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).At(3, 20), kFrameColours[2]);
    Mouse(list, WM_LBUTTONUP, At(list, 2));
    Mouse(list, WM_MOUSELEAVE, POINT{0, 0});
    EXPECT_EQ(CapturePrintClient(list->m_hWnd).At(3, 20), kFrameColours[0]);
    EXPECT_FALSE(list->FadeTimerRunning());
}

// After scrolling by two, hover, press and the ticks repaint the shown
// rectangles of the items concerned, and nothing of the scrolled-out ones.
TEST_F(LinkListFade, AScrolledColumnRepaintsTheShownRectanglesOnly) {
    C* list = ListOfButtons(6, {0, 0, 100, 80});
    ASSERT_TRUE(list);
    Click(list, At(list, C::kUpArrow));
    Click(list, At(list, C::kUpArrow));
    ASSERT_EQ(list->ScrollOffset(), 2);
    Mouse(list, WM_MOUSELEAVE, POINT{0, 0});
    g_clock += 200;  // the arrow's fade-out falls
    // One tick turns the arrow's fade and ten bring it to zero, so 30 are enough. An arrow still
    // fading would add its own rectangle to the measurements below.
    for (int i = 0; i < 30; ++i) Tick(list);
    ASSERT_FALSE(list->Item(C::kUpArrow)->IsFading());
    const auto updated = [&] {
        RECT rc{};
        const BOOL any = GetUpdateRect(list->m_hWnd, &rc, FALSE);
        // Clearing the update region makes each call report only what was invalidated since the
        // last one. The rectangle read bounds the whole region, so one extra item repainted would
        // enlarge it and fail the comparison.
        ValidateRect(list->m_hWnd, nullptr);
        return any ? rc : RECT{};
    };
    // The answer is dropped; the call only clears what the clicks and ticks left pending.
    updated();
    const RECT first = list->ShownRect(4);
    ASSERT_EQ(first.top, 17);
    // Unscrolled, (5, 20) would lie in item 2. With an offset of 2, item 4 shows there, although
    // its own place in the column is 17 + 2 x 22 = 61.
    Mouse(list, WM_MOUSEMOVE, POINT{5, 20});
    EXPECT_EQ(list->HotIndex(), 4) << "the first shown item, not the first item";
    const RECT hover = updated();
    EXPECT_TRUE(Same(hover, first)) << hover.left << "," << hover.top << "," << hover.right << "," << hover.bottom;
    Tick(list);
    EXPECT_TRUE(Same(updated(), first)) << "the tick repaints where the item shows";
    Mouse(list, WM_LBUTTONDOWN, POINT{5, 20});
    EXPECT_EQ(list->Item(4)->GetState(), CLinkListItem::kPressed);
    EXPECT_TRUE(Same(updated(), first));
    // Ticks while items 2 and 3 (scrolled out) are still: their rectangles
    // at 17 and 39 unscrolled are never asked for.
    Mouse(list, WM_LBUTTONUP, POINT{5, 20});
    updated();
    for (int i = 0; i < 3; ++i) Tick(list);
    const RECT after = updated();
    // Both outcomes are accepted: no repaint if the fade is already still, or item 4's rectangle
    // if it still moves.
    EXPECT_TRUE(IsRectEmpty(&after) || Same(after, first));
    EXPECT_EQ(list->Item(2)->GetState(), CLinkListItem::kNormal);
    EXPECT_FALSE(list->Item(2)->IsFading());
}

// ---------------------------------------------------------------------------
// Commands, tooltips, timing

class LinkListCommands : public LinkListTest {};

TEST_F(LinkListCommands, AppendTakesTheListsSizesAndRefusesOtherTypes) {
    C* list = MakeList({0, 0, 120, 200}, [](Bag& b) { b.Set(L"ItemWidth", Int(110)).Set(L"ItemHeight", Int(26)); });
    ASSERT_TRUE(list);
    Bag bag;
    // The sizes and the "~" text in this bag are there to be overruled or kept: the sizes give way
    // to the list's, the text stays as it is.
    bag.Set(L"strItemType", Bstr(L"Link")).Set(L"strItemID", Bstr(L"ID_X")).Set(L"strText", Bstr(L"~Not.Translated"))
        .Set(L"nItemWidth", Int(200)).Set(L"nItemHeight", Int(50)).Set(L"strToolTip", Bstr(L"tip"));
    ASSERT_EQ(list->Execute(C::kCmdAppendItem, bag), S_OK);
    // The command writes into the caller's own bag: 200 by 50 becomes the list's 110 by 26. A
    // caller that reuses the bag finds the changed values.
    EXPECT_EQ(bag.GetVT(L"nItemWidth"), VT_INT);
    EXPECT_EQ(V_INT(&bag.Get(L"nItemWidth").GetVARIANT()), 110);
    EXPECT_EQ(V_INT(&bag.Get(L"nItemHeight").GetVARIANT()), 26);
    ASSERT_EQ(list->ItemCount(), 3);
    EXPECT_EQ(list->Item(2)->GetSize().cx, 110);
    EXPECT_EQ(list->Item(2)->GetSize().cy, 26);
    // An appended text is not looked up as a key, unlike a "~" text from the items file.
    EXPECT_EQ(list->Item(2)->GetText(), L"~Not.Translated");
    EXPECT_EQ(static_cast<CLinkListLink*>(list->Item(2))->HotTextColor(), 0x0000FFu);

    Bag other;
    other.Set(L"strItemType", Bstr(L"Separator"));
    EXPECT_EQ(list->Execute(C::kCmdAppendItem, other), E_FAIL);
    EXPECT_EQ(list->ItemCount(), 3);
    // Appending needs a bag, so null has its own error code; the layout command below takes null.
    EXPECT_EQ(list->Execute(C::kCmdAppendItem, nullptr), E_POINTER);
    EXPECT_EQ(list->Execute(830, nullptr), E_FAIL) << "not a command of the list";

    // Clears the pending repaint of the append, so the update rectangle found below comes from the
    // layout command.
    ValidateRect(list->m_hWnd, nullptr);
    EXPECT_EQ(list->Execute(C::kCmdLayout, nullptr), S_OK);
    EXPECT_EQ(list->ShownCount(), 1);
    RECT rc{};
    EXPECT_TRUE(GetUpdateRect(list->m_hWnd, &rc, FALSE));
}

TEST_F(LinkListCommands, ToolsExistForTheShownItemsWithATooltipText) {
    C* list = MakeList({0, 0, 100, 80});
    ASSERT_TRUE(list);
    for (int i = 1; i <= 4; ++i) {
        const std::wstring tip = i == 2 ? L"" : L"tip " + std::to_wstring(i);
        Append(list, L"Button", L"ID_T", L"", [&](Bag& b) { b.Set(L"strToolTip", Bstr(tip.c_str())); });
    }
    Relayout(list);
    ASSERT_EQ(list->ShownCount(), 2);
    const HWND tip = list->ToolTipWindow();
    ASSERT_TRUE(tip);
    // Asks the tooltip control itself for its tools, so the test sees the texts and rectangles the
    // control will really use.
    const auto tools = [&] {
        std::vector<std::pair<std::wstring, RECT>> out;
        const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[80] = {};
            TTTOOLINFOW tool{};
            tool.cbSize = 44;
            tool.lpszText = text;
            if (SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool))) out.emplace_back(text, tool.rect);
        }
        return out;
    };
    auto shown = tools();
    ASSERT_EQ(shown.size(), 1u) << "item 2 has no tip, 3 and 4 are not shown";
    EXPECT_EQ(shown[0].first, L"tip 1");
    // Two clicks scroll by two, so tips 3 and 4 move into view. The tool of tip 1 must go and both
    // new ones must appear without another call to lay out.
    Click(list, At(list, C::kUpArrow));
    Click(list, At(list, C::kUpArrow));
    shown = tools();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, L"tip 3");
    EXPECT_EQ(shown[0].second.top, 17) << "the shown rectangle";
    EXPECT_EQ(shown[1].first, L"tip 4");
}

DWORD g_slow = 7000;
// Each reading is 4 more than the last (7004, 7008), so a span between two readings is never zero.
DWORD WINAPI SlowTicks() { return g_slow += 4; }

TEST_F(LinkListCommands, CreationFinishedLaysOutAndIsTimed) {
    // Three buttons need a height of 98, so at 97 the arrows must appear. Nothing lays the list
    // out after the appends except the event sent below, which makes the visible arrow its proof.
    C* list = MakeList({0, 0, 100, 97});
    ASSERT_TRUE(list);
    for (int i = 0; i < 3; ++i) Append(list, L"Button", L"ID_B");
    DaZuveTest_Reset();
    const core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    long result = -1;
    BOOL handled = FALSE;
    IUIComponent* self = static_cast<IUIComponent*>(list);
    EXPECT_EQ(list->DispatchEvent(self, UIMSG_CREATE_FINISHED, list->m_hWnd, reinterpret_cast<WPARAM>(self), 0,
                                  &result, &handled),
              S_OK);
    core::SetCreationTickSource(previous);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(list->Item(C::kUpArrow)->IsVisible());
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    // This is the form typeid gives for a class name with Microsoft's compiler, including the word
    // "class".
    EXPECT_EQ(tasks[0].typeName, L"class CLinkListComponent");
    EXPECT_EQ(tasks[0].name, L"CreateComponentFinished");
}

TEST_F(LinkListCommands, FadeCyclesPaintsAndCreationsLeaveNoGdiObjects) {
    const TempFile file(L"gdi", kItemsFile);
    {
        // One list is created, painted and destroyed before counting starts, so objects made once
        // and kept for the process do not look like a leak.
        C* warm = MakeList({0, 0, 100, 80}, [&](Bag& b) { b.Set(L"ItemsConfig", Bstr(file.Path())); });
        ASSERT_TRUE(warm);
        CapturePrintClient(warm->m_hWnd);
        Destroy(warm);
    }
    testsupport::GdiObjectCounter gdi;
    C* list = ListOfButtons(4, {0, 0, 100, 80});
    ASSERT_TRUE(list);
    GiveBackground(list);
    for (int i = 0; i < 1000; ++i) {
        // The pointer alternates between items 2 and 3, so each move leaves one button and enters
        // the other, and fades keep restarting before they can finish.
        Mouse(list, WM_MOUSEMOVE, At(list, 2 + i % 2));
        Tick(list);
        if (i % 50 == 0) CapturePrintClient(list->m_hWnd);
    }
    Destroy(list);
    for (int i = 0; i < 100; ++i) {
        C* made = MakeList({0, 0, 100, 80}, [&](Bag& b) { b.Set(L"ItemsConfig", Bstr(file.Path())); });
        ASSERT_TRUE(made);
        Destroy(made);
    }
    // Handles messages still queued by the destroyed windows, so any cleanup they trigger is done
    // before the count.
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
