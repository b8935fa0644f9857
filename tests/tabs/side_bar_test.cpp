// The side bar: registration, properties and their store, patterns and
// the elements command 258 adds, group layout and painting, the mouse
// (hover, leave, the press that selects and opens), the commands 169, 415
// and 556, and GDI objects over many paints and creations.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dib_capture.h"
#include "side_bar_test_support.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"

namespace {

using namespace sbtest;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;

// The tokens of group `g` as plain strings that can be compared and printed. A group without an
// entry and one with an empty list both give an empty vector.
std::vector<std::wstring> TokensOf(CSideBarWindow* bar, int g) {
    std::vector<std::wstring> out;
    const auto it = bar->Tokens().find(g);
    if (it == bar->Tokens().end()) return out;
    for (const ATL::CString& t : it->second) out.emplace_back(t.GetString());
    return out;
}

TEST_F(SideBarTest, TheMapNamesTwentyPropertiesInOrderThenTheWindowBase) {
    CUIComponentPropertyMap2* map = CSideBarWindow::GetStaticPropertyMap2();
    EXPECT_EQ(CSideBarWindow::kPropertyBlock, 74000);
    const unsigned long ids[] = {479, 480, 278, 279, 280, 281, 282, 283, 284, 285, 286,
                                 290, 291, 292, 293, 294, 206, 204, 205, 295};
    ASSERT_EQ(map->GetNamedCount(), 20);
    EXPECT_EQ(map->GetDelayedCount(), 0);
    // The ids are not in ascending order, so this pins the order of the map's entries as well as
    // their presence.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(map->GetAt(i)->m_id, ids[i]) << i;
    // Positions past the 20 own entries continue into the chained map, so 20 is the first property
    // of the window base.
    EXPECT_EQ(map->GetAt(20)->m_id, 594u);
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());

    CSideBarWindow* bar = MakeBar();
    ASSERT_TRUE(bar);
    // The high word is 0x40000000 (WS_CHILD) + 0x10000000 (WS_VISIBLE) and nothing else. The low
    // word is masked out, as its bits depend on the window class.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bar->m_hWnd, GWL_STYLE)) & 0xFFFF0000u, 0x50000000u);
    EXPECT_EQ(GetParent(bar->m_hWnd), host());
    long children = 0;
    parent->GetChildComponentCount(&children);
    EXPECT_EQ(children, 1);
}

TEST_F(SideBarTest, AFailedWindowAnswersAFailureAndJoinsNoParent) {
    // A handle whose window is already destroyed: creating a child under it fails, which is the
    // failure this test needs.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    auto* dead = new testsupport::RecordingParent(gone);
    Bag bag = testsupport::CreationBag(dead, RECT{0, 0, 100, 100});
    // Starts as success, so a failure below must have been written by the creation.
    HRESULT hr = S_OK;
    EXPECT_FALSE(Make(bag, &hr));
    EXPECT_TRUE(FAILED(hr));
    // Starts at -1, so the 0 expected below is a real answer and not a variable left untouched.
    long children = -1;
    dead->GetChildComponentCount(&children);
    EXPECT_EQ(children, 0);
    dead->Release();
}

TEST_F(SideBarTest, PatternsBecomeTokensAndHeadersTakeTheirImageNumber) {
    struct Case {
        const char* what;
        std::vector<std::pair<const wchar_t*, _variant_t>> entries;
        int group;
        std::vector<std::wstring> tokens;
    };
    const std::vector<std::wstring> none;
    // A pattern is split at %, each piece trimmed and empty ones dropped. "Group#2%one%%two" gives
    // three tokens, and the #2 stays in the first until a header is made of it. A pattern without
    // % is just a caption, so the group's default items follow it: "Friends" plus the six of group
    // 1.
    const Case cases[] = {
        {"default group 0", {}, 0, {L"item1", L"item2", L"item3", L"item4", L"item5", L"item6", L"item7", L"item8"}},
        {"default group 1", {}, 1, {L"item1", L"item2", L"item3", L"item4", L"item5", L"item6"}},
        {"default group 2", {}, 2, {L"item1", L"item2"}},
        {"no default for group 3", {}, 3, none},
        {"a plain caption gets the default items", {{L"Item1", Bstr(L"Friends")}}, 1,
         {L"Friends", L"item1", L"item2", L"item3", L"item4", L"item5", L"item6"}},
        {"runs of % are one separator", {{L"Item0", Bstr(L"Group#2%one%%two")}}, 0, {L"Group#2", L"one", L"two"}},
        {"trimmed, no empty token", {{L"Item4", Bstr(L"  %a  ")}}, 4, {L"a"}},
        {"only blanks", {{L"Item5", Bstr(L"   ")}}, 5, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSideBarWindow* bar = MakeBar(RECT{0, 0, 160, 400}, c.entries);
        ASSERT_TRUE(bar);
        EXPECT_EQ(TokensOf(bar, c.group), c.tokens);
        // Each case gets a new bar, so no pattern carries over from the one before.
        DestroyMade();
    }

    CSideBarWindow* bar = MakeBar(RECT{0, 0, 160, 400}, {{L"Item0", Bstr(L"Group#2%one%%two")}, {L"Item2", Bstr(L"#5")}});
    ASSERT_TRUE(bar);
    // Command 258 answers S_FALSE, not an error, when there is no such token. Group 3 has none,
    // and group 0 has positions 0 to 2, so 3 and -1 miss. None of these calls creates the group
    // either.
    EXPECT_EQ(Add(bar, 3, 0), S_FALSE);
    EXPECT_EQ(Add(bar, 0, 3), S_FALSE);
    EXPECT_EQ(Add(bar, 0, -1), S_FALSE);
    EXPECT_FALSE(bar->Group(0));
    EXPECT_EQ(Add(bar, 0, 0), S_OK);
    // Token 1 is skipped on purpose: "two" then becomes element 1, which shows that an element's
    // position need not match its token's.
    EXPECT_EQ(Add(bar, 0, 2), S_OK);
    EXPECT_EQ(Add(bar, 2, 0), S_OK);
    auto* header = dynamic_cast<SBGroupElem*>(Element(bar, 0, 0));
    ASSERT_TRUE(header);
    // The header's token "Group#2" is cut at the #: the text before it is the caption, the number
    // after it the image.
    EXPECT_EQ(header->GetText(), L"Group");
    EXPECT_EQ(header->imageNumber, 2);
    EXPECT_EQ(header->groupIndex, 0);
    EXPECT_EQ(header->GetID(), 0);
    EXPECT_TRUE(header->GetFlag());
    EXPECT_EQ(header->GetHeight(), 40);
    ISBElem* sub = Element(bar, 0, 1);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetText(), L"two") << "the position is the order of adding";
    EXPECT_EQ(sub->GetID(), 1);
    EXPECT_EQ(sub->GetHeight(), 30);
    auto* sharp = dynamic_cast<SBGroupElem*>(Element(bar, 2, 0));
    ASSERT_TRUE(sharp);
    // With nothing before the # the token is not cut: all of it is the caption, and the image
    // number falls back to the group's index, 2 and not 5.
    EXPECT_EQ(sharp->GetText(), L"#5");
    EXPECT_EQ(sharp->imageNumber, 2) << "the group index";
    EXPECT_EQ(bar->Group(0)->width, 160);

    // The second layout type: groups 0-4 from ItemEx0..ItemEx4; the elements stay.
    ASSERT_EQ(bar->SetProperty(L"ItemEx1", Bstr(L"x%y")), S_OK);
    Bag type;
    type.Set(L"type", I2(0));
    // Command 556 with type 0 switches to the ItemEx patterns and builds the tokens again. Group 1
    // gets "x" and "y", and group 2 nothing, since ItemEx2 was not set.
    ASSERT_EQ(bar->Execute(556, type), S_OK);
    EXPECT_EQ(TokensOf(bar, 0), (std::vector<std::wstring>{L"item1", L"item2"}));
    EXPECT_EQ(TokensOf(bar, 1), (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(TokensOf(bar, 2), none);
    // Only the tokens change. The two elements added before stay until the caller does something
    // about them.
    EXPECT_EQ(bar->Group(0)->elements.size(), 2u);
    type.Set(L"type", I2(-1));
    // Type -1 goes back to the Item patterns, so the tokens of the start return.
    ASSERT_EQ(bar->Execute(556, type), S_OK);
    EXPECT_EQ(TokensOf(bar, 0), (std::vector<std::wstring>{L"Group#2", L"one", L"two"}));
}

TEST_F(SideBarTest, TheStoreKeepsTheFirstValueWhileGettersAnswerTheCurrentOne) {
    CSideBarWindow* bar = MakeBar();
    ASSERT_TRUE(bar);
    testsupport::ExpectProperties(bar, {
        {479, L"SideBarBkColor", Int(0xCCA53E), Int(0x112233), Int(0x112233)},
        {480, L"SideBarBkPic", Bstr(L""), Bstr(L"pic.png"), Bstr(L"pic.png")},
        {278, L"Item0", Bstr(L"%item1%item2%item3%item4%item5%item6%item7%item8"), Bstr(L"A%b"), Bstr(L"A%b")},
        {294, L"ItemEx4", Bstr(L""), Bstr(L"E"), Bstr(L"E")},
        {206, L"GroupMargin", Int(3), Int(5), Int(5)},
        {204, L"GroupHeight", Int(40), Int(44), Int(44)},
        {205, L"HasIcon", Bool(true), Bool(false), Bool(false)},
        {295, L"ItemHeight", Int(30), Int(20), Int(20)},
    });
    // The rows above already set GroupMargin to 5. This second set changes what the getter
    // answers, 9, but not the stored 5.
    ASSERT_EQ(bar->SetProperty(L"GroupMargin", Int(9)), S_OK);
    _variant_t margin;
    ASSERT_EQ(bar->GetProperty(L"GroupMargin", &margin.GetVARIANT()), S_OK);
    EXPECT_EQ(V_INT(&margin), 9);
    ASSERT_TRUE(bar->StoredProperty(L"GroupMargin"));
    EXPECT_EQ(static_cast<long>(*bar->StoredProperty(L"GroupMargin")), 5) << "the first value set";
    // The store has entries only for properties that were set. Item3 was not, although its getter
    // has a value to give.
    EXPECT_FALSE(bar->StoredProperty(L"Item3"));
    EXPECT_EQ(bar->GetProperty(L"ItemHeight", nullptr), STG_E_INVALIDPARAMETER);

    struct Case {
        _variant_t value;
        bool hasIcon;
    };
    // Only the value -1, the numeric form of VARIANT_TRUE, switches the icon on: I2(-1) and the
    // text "-1" do, but the number 1 does not.
    const Case icons[] = {{Bool(true), true}, {I4(1), false}, {I2(-1), true}, {Int(0), false}, {Bstr(L"-1"), true}};
    for (const Case& c : icons) {
        SCOPED_TRACE(testsupport::Show(c.value));
        ASSERT_EQ(bar->SetProperty(L"HasIcon", c.value), S_OK);
        _variant_t out;
        ASSERT_EQ(bar->GetProperty(L"HasIcon", &out.GetVARIANT()), S_OK);
        EXPECT_EQ(V_BOOL(&out), c.hasIcon ? VARIANT_TRUE : VARIANT_FALSE);
    }
    // A text that cannot be read as a number is refused, while the text "-1" above was converted.
    EXPECT_TRUE(FAILED(bar->SetProperty(L"ItemHeight", Bstr(L"tall"))));

    // Heights and the icon flag go to elements added later only.
    CSideBarWindow* later = MakeBar(RECT{0, 170, 160, 400});
    ASSERT_TRUE(later);
    AddGroup(later, 0, 1);
    ASSERT_EQ(later->SetProperty(L"ItemHeight", Int(22)), S_OK);
    ASSERT_EQ(later->SetProperty(L"HasIcon", Bool(false)), S_OK);
    // Added after the change: sub-item 2 takes the height 22 while sub-item 1 keeps 30. Likewise
    // group 1's header has no icon flag and group 0's keeps it.
    Add(later, 0, 2);
    Add(later, 1, 0);
    EXPECT_EQ(Element(later, 0, 1)->GetHeight(), 30);
    EXPECT_EQ(Element(later, 0, 2)->GetHeight(), 22);
    EXPECT_TRUE(dynamic_cast<SBGroupElem*>(Element(later, 0, 0))->GetFlag());
    EXPECT_FALSE(dynamic_cast<SBGroupElem*>(Element(later, 1, 0))->GetFlag());
}

// The side bar tests that look at pixels: the same bar and host as SideBarTest, with the theme's
// images in place.
class SideBarPaint : public SideBarTest {
protected:
    void SetUp() override {
        SideBarTest::SetUp();
        ASSERT_TRUE(theme.Applied());
    }
    // A member, so the theme is there before SetUp runs and before any bar is made, and it lasts
    // until after TearDown.
    SideBarTheme theme;
};

TEST_F(SideBarPaint, GroupsStackWithTheMarginAndShowTheirImages) {
    CSideBarWindow* bar = MakeBar(RECT{0, 0, 160, 300}, {{L"SideBarBkColor", Int(RGB(1, 2, 3))}});
    ASSERT_TRUE(bar);
    AddGroup(bar, 0, 2);
    AddGroup(bar, 2, 1);
    // Group 0 collapsed (its header of 40), group 1 absent, margin 3.
    EXPECT_EQ(bar->GetGroupTop(1), 43);
    // An absent group has no height but still its margin: 43 + 0 + 3 = 46.
    EXPECT_EQ(bar->GetGroupTop(2), 46);
    testsupport::Capture shot = Shot(bar);
    // The samples at x 150 keep to the right edge, clear of the icon at the left and the centred
    // caption.
    EXPECT_EQ(shot.At(150, 20), kHeaderDef);
    EXPECT_EQ(shot.At(150, 44), RGB(1, 2, 3)) << "the margins show the background";
    EXPECT_EQ(shot.At(150, 47), kHeaderDef) << "group 2's header";
    EXPECT_EQ(shot.At(10, 20), kIcon0);
    // Group 2's header starts at 46, so its middle is 46 + 20 = 66. Its caption has no #, so the
    // icon is that of the group's index.
    EXPECT_EQ(shot.At(10, 66), kIcon2);
    EXPECT_EQ(shot.At(150, 90), RGB(1, 2, 3)) << "collapsed: no sub-items";

    // Opened by a press on its header: 40 + 2 x 30 and no gap after it.
    Mouse(bar, WM_LBUTTONDOWN, 100, 20);
    EXPECT_FALSE(bar->Group(0)->collapsed);
    // 40 + 30 + 30 = 100. An open group is followed by no margin, but the absent group 1 still
    // adds its own, which puts group 2 at 103.
    EXPECT_EQ(bar->GetGroupTop(1), 100);
    EXPECT_EQ(bar->GetGroupTop(2), 103);
    shot = Shot(bar);
    EXPECT_EQ(shot.At(150, 20), kHeaderSel);
    // The sub-items lie at 40..70 and 70..100, so 55 and 85 are their middles.
    EXPECT_EQ(shot.At(150, 55), kSubDef);
    EXPECT_EQ(shot.At(150, 85), kSubDef);
    EXPECT_EQ(shot.At(150, 101), RGB(1, 2, 3));
    EXPECT_EQ(shot.At(150, 104), kHeaderDef);

    // The margin is read at painting; a background picture takes the colour's place.
    testsupport::SolidImage picture(L"sidebar_bk", 8, 7, RGB(9, 99, 199));
    ASSERT_TRUE(picture.Saved());
    ASSERT_EQ(bar->SetProperty(L"SideBarBkPic", Bstr(picture.Path())), S_OK);
    ASSERT_EQ(bar->SetProperty(L"GroupMargin", Int(10)), S_OK);
    // With the margin at 10, group 2 moves to 100 + 10 = 110: 105 is in the gap, 111 in the
    // header. The 8 x 7 picture shows even at y 290, so it is made to cover the whole bar.
    shot = Shot(bar);
    EXPECT_EQ(shot.At(150, 105), RGB(9, 99, 199));
    EXPECT_EQ(shot.At(150, 290), RGB(9, 99, 199));
    EXPECT_EQ(shot.At(150, 111), kHeaderDef);
    // A picture that cannot be loaded does not leave the bar blank: the background colour comes
    // back.
    ASSERT_EQ(bar->SetProperty(L"SideBarBkPic", Bstr(L"SideBarConfig\\missing.png")), S_OK);
    EXPECT_EQ(Shot(bar).At(150, 290), RGB(1, 2, 3));
}

TEST_F(SideBarPaint, TheMouseMakesElementsHotAndAPressSelectsAndOpens) {
    CSideBarWindow* bar = MakeBar();
    ASSERT_TRUE(bar);
    AddGroup(bar, 0, 2);
    AddGroup(bar, 1, 2);
    testsupport::MessageSpy commands(host(), WM_COMMAND);
    Shot(bar);  // lay the elements out
    Mouse(bar, WM_LBUTTONDOWN, 100, 20);  // opens group 0 (header 0..40, subs to 100)
    ASSERT_FALSE(bar->Group(0)->collapsed);
    ASSERT_EQ(commands.Calls().size(), 1u);
    // The form of a control notification: the bar's control id in the low word, code 0 in the high
    // one, and its window in lParam.
    EXPECT_EQ(commands.Calls()[0].wParam, MAKEWPARAM(GetDlgCtrlID(bar->m_hWnd), 0));
    EXPECT_EQ(commands.Calls()[0].lParam, reinterpret_cast<LPARAM>(bar->m_hWnd));
    Shot(bar);

    // Hover: hot on an element, still hot over empty space, cleared by the leave.
    Mouse(bar, WM_MOUSEMOVE, 100, 50);
    // 1 normal + 2 hot. The point y 50 lies in the first sub-item, at 40..70.
    EXPECT_EQ(Element(bar, 0, 1)->GetState(), 3);
    EXPECT_EQ(Shot(bar).At(150, 50), kSubFocus);
    Mouse(bar, WM_MOUSEMOVE, 100, 300);
    EXPECT_EQ(Element(bar, 0, 1)->GetState(), 3);
    // Reaching another element moves the hot bit: y 80 is in the second sub-item, at 70..100, and
    // the first falls back to 1.
    Mouse(bar, WM_MOUSEMOVE, 100, 80);
    EXPECT_EQ(Element(bar, 0, 1)->GetState(), 1);
    EXPECT_EQ(Element(bar, 0, 2)->GetState(), 3);
    // Sent, not posted: a pump could also deliver the system's own moves
    // from wherever the cursor is.
    SendMessageW(bar->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Element(bar, 0, 2)->GetState(), 1);

    // A press on group 1's header opens it and keeps group 0 open; a press on
    // one of its sub-items then closes group 0.
    Mouse(bar, WM_LBUTTONDOWN, 100, 105);  // group 1's header at 100..140
    // Hit tests use the rectangles of the last drawing, and a press that opens or closes a group
    // moves the rest. Each press is therefore followed by a drawing before the next point is aimed
    // at.
    Shot(bar);
    EXPECT_FALSE(bar->Group(0)->collapsed);
    EXPECT_FALSE(bar->Group(1)->collapsed);
    Mouse(bar, WM_LBUTTONDOWN, 100, 140 + 5);  // its first sub-item
    Shot(bar);
    // Other groups close when a sub-item is pressed, not when a header is. That is why two groups
    // could be open until now.
    EXPECT_TRUE(bar->Group(0)->collapsed);
    EXPECT_FALSE(bar->Group(1)->collapsed);
    EXPECT_EQ(bar->CurrentHit().parentIndex, 1);
    EXPECT_EQ(bar->CurrentHit().selfIndex, 1);
    // A press replaces the state by 4 alone. The normal bit comes back later, when the hot bit is
    // cleared.
    EXPECT_EQ(Element(bar, 1, 1)->GetState(), 4);
    EXPECT_EQ(Element(bar, 1, 0)->GetState(), 1) << "the earlier selection cleared";
    // One WM_COMMAND for each of the three presses so far. Moves and leaves send none.
    EXPECT_EQ(commands.Calls().size(), 3u);
    // Group 1 now starts at 43: its first sub-item at 83..113.
    testsupport::Capture shot = Shot(bar);
    EXPECT_EQ(shot.At(150, 90), kSubSel);

    // Hovered and left, the selected element keeps its look.
    Mouse(bar, WM_MOUSEMOVE, 100, 90);
    // The hover adds hot and normal to the selection: 4 + 2 + 1 = 7. The leave then takes 2 away,
    // which leaves 5, and the selected image is drawn throughout.
    EXPECT_EQ(Element(bar, 1, 1)->GetState(), 7);
    EXPECT_EQ(Shot(bar).At(150, 90), kSubSel);
    SendMessageW(bar->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Element(bar, 1, 1)->GetState(), 5);
    EXPECT_EQ(Shot(bar).At(150, 90), kSubSel);

    // A press on empty space: no hit, nothing repainted, the parent still told.
    UpdateWindow(bar->m_hWnd);
    // With the update region emptied first, an update region after the press could only come from
    // the press.
    ValidateRect(bar->m_hWnd, nullptr);
    Mouse(bar, WM_LBUTTONDOWN, 100, 390);
    EXPECT_FALSE(bar->CurrentHit().hit);
    EXPECT_FALSE(GetUpdateRect(bar->m_hWnd, nullptr, FALSE));
    EXPECT_EQ(commands.Calls().size(), 4u);
    // The current hit is cleared, but the last selected element keeps its bit. What is selected
    // cannot be read from the hit alone.
    EXPECT_EQ(Element(bar, 1, 1)->GetState(), 5);
    Bag query;
    ASSERT_EQ(bar->Execute(169, query), S_OK);
    EXPECT_EQ(query.GetVT(L"hit"), VT_BOOL);
    EXPECT_EQ(V_BOOL(&testsupport::Get(query, L"hit").GetVARIANT()), VARIANT_FALSE);
    // Without a hit the answer carries just `hit` as false and leaves `content` unset, so callers
    // should test `hit` first.
    EXPECT_EQ(query.GetVT(L"content"), VT_EMPTY);
}

TEST_F(SideBarPaint, CommandsQueryTheHitAndSelectWithoutTellingTheParent) {
    CSideBarWindow* bar = MakeBar(RECT{0, 0, 160, 400}, {{L"Item1", Bstr(L"Team%Ann%Bob")}});
    ASSERT_TRUE(bar);
    AddGroup(bar, 0, 2);
    AddGroup(bar, 1, 2);
    testsupport::MessageSpy commands(host(), WM_COMMAND);
    Bag select;
    select.Set(L"parentIndex", Int(1)).Set(L"selfIndex", Int(2));
    // Selects by position, so unlike a press it needs no drawing beforehand. It opens the group
    // and sets the state to 4 as a press does.
    ASSERT_EQ(bar->Execute(415, select), S_OK);
    EXPECT_TRUE(commands.Calls().empty());
    EXPECT_FALSE(bar->Group(1)->collapsed);
    EXPECT_EQ(Element(bar, 1, 2)->GetState(), 4);

    Bag query;
    ASSERT_EQ(bar->Execute(169, query), S_OK);
    EXPECT_EQ(V_BOOL(&testsupport::Get(query, L"hit").GetVARIANT()), VARIANT_TRUE);
    EXPECT_EQ(query.GetVT(L"parentIndex"), VT_INT);
    EXPECT_EQ(V_INT(&testsupport::Get(query, L"parentIndex").GetVARIANT()), 1);
    EXPECT_EQ(V_INT(&testsupport::Get(query, L"selfIndex").GetVARIANT()), 2);
    // "Team%Ann%Bob" gives the header Team and the sub-items Ann and Bob, so position 2 is Bob.
    EXPECT_EQ(query.GetStr(L"content"), L"Bob");
    EXPECT_EQ(V_INT(&testsupport::Get(query, L"bkgndColor").GetVARIANT()), -1);
    EXPECT_EQ(V_INT(&testsupport::Get(query, L"textColor").GetVARIANT()), -1);
    EXPECT_EQ(query.GetVT(L"fontName"), VT_BSTR);

    // Beyond the list, or a missing group: nothing changes.
    for (const auto& [g, k] : {std::pair{1, 3}, std::pair{1, -1}, std::pair{5, 0}}) {
        Bag beyond;
        beyond.Set(L"parentIndex", Int(g)).Set(L"selfIndex", Int(k));
        EXPECT_EQ(bar->Execute(415, beyond), S_OK);
        EXPECT_EQ(bar->CurrentHit().selfIndex, 2);
        EXPECT_EQ(Element(bar, 1, 2)->GetState(), 4);
    }
    // A null bag is refused by all four commands before they do anything.
    for (long id : {258L, 556L, 169L, 415L}) EXPECT_EQ(bar->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
}

TEST_F(SideBarPaint, PaintsAndCreationsLeaveNoGdiObjects) {
    CSideBarWindow* bar = MakeBar(RECT{0, 0, 160, 400}, {{L"Item0", Bstr(L"A%1%2%3%4%5")},
                                                          {L"Item1", Bstr(L"B%1%2%3%4%5")},
                                                          {L"Item2", Bstr(L"C%1%2%3%4%5")}});
    ASSERT_TRUE(bar);
    for (int g = 0; g < 3; ++g) AddGroup(bar, g, 5);
    Bag select;
    select.Set(L"parentIndex", Int(1)).Set(L"selfIndex", Int(3));
    bar->Execute(415, select);
    platform::DibSection dib(160, 400);
    // One paint before counting, so objects made at the first drawing and then kept are not taken
    // for a leak.
    bar->UIDrawComponent(dib.Dc(), nullptr, TRUE);
    testsupport::GdiObjectCounter counter;
    RECT client{0, 0, 160, 400};
    // A thousand paints with an open group and a selection: even one object left per paint would
    // show plainly in the count.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(bar->UIDrawComponent(dib.Dc(), &client, TRUE), S_OK);
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
    DestroyMade();
    // A new baseline once the first bar is gone, since destroying it may itself change the number
    // of objects.
    counter.Reset();
    for (int i = 0; i < 100; ++i) {
        CSideBarWindow* made = MakeBar();
        ASSERT_TRUE(made);
        AddGroup(made, 0, 3);
        // Painted inside the loop, so that what a bar makes only when it first draws must also be
        // freed with it.
        Shot(made);
        DestroyMade();
    }
    // Messages still queued from the destroyed windows are handled first, so that the count is
    // taken at rest.
    testsupport::PumpPending();
    EXPECT_EQ(counter.Delta(), 0) << counter.Report();
}

}  // namespace
