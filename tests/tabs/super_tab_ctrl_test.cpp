// The super tab control's registration, properties, commands with bound
// pages, the pages kept in step with the tabs, and its typed interface.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "super_tab_test_support.h"
#include "support/message_recorder.h"

namespace {

using sttest::C;
using sttest::Page;
using sttest::SuperTabTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::PropertyRow;
using testsupport::UI4;

// Each row gives an id, a name and the default, and some rows add a value to set and the value
// then read back. The values set here stay on the strip, and the checks after the table rely on
// that.
TEST_F(SuperTabTest, PropertiesHaveTheirDefaultsAndRoundTrip) {
    C* strip = MakeStrip({0, 0, 300, 30});
    ASSERT_TRUE(strip);
    testsupport::ExpectProperties(static_cast<IUIProperty*>(strip), {
        {233, L"Horizontal", Bool(true), Bool(false), Bool(false)},
        {266, L"ImageOnly", Bool(false)},
        {449, L"RightClickSel", Bool(true)},
        {66, L"ButtonPlace", Int(1), Int(0), Int(0)},
        {239, L"HotBkColor", Bstr(L"0,255,0")},
        {129, L"DragFlagColor", UI4(0xC0A875)},
        {50, L"BorderLineColor", UI4(0xFF0000)},
        {260, L"ImageAlignX", Bstr(L"AlignLeft"), Bstr(L"AlignRight"), Bstr(L"AlignRight")},
        {261, L"ImageAlignY", Bstr(L"AlignVCenter"), Bstr(L"AlignBottom"), Bstr(L"AlignBottom")},
        {296, L"ItemMargin", Bstr(L"0,0,0,0"), Bstr(L"2,3,4,5"), Bstr(L"2,3,4,5")},
        {25, L"AutoHideChildren", Bool(true)},
        {464, L"SelectedTextColor", UI4(0xFFFFFF)},
        {755, L"AddButtonWidth", I4(0)},
        {746, L"HasAddButton", Int(0)},
        {289, L"ItemCount", I4(0)},
    });
    // The table has just set the text "2,3,4,5". The four longs come out in the order of the text,
    // which a swap of two sides in the parser would break.
    const long* margin = strip->ItemMargins();
    EXPECT_EQ(margin[0], 2);
    EXPECT_EQ(margin[1], 3);
    EXPECT_EQ(margin[2], 4);
    EXPECT_EQ(margin[3], 5);
    // Unknown alignment names and a margin that is not text are refused.
    EXPECT_EQ(strip->SetProperty(L"ImageAlignX", Bstr(L"AlignMiddle")), E_FAIL);
    // A refused set must leave the earlier value alone. The table set "AlignRight", which is
    // stored as 2, so 2 is still expected after "AlignMiddle" has failed.
    EXPECT_EQ(strip->ImageAlignX(), 2);
    EXPECT_EQ(strip->SetProperty(L"ItemMargin", I4(3)), E_FAIL);
    // Only "ToolTip" waits for the window.
    EXPECT_TRUE(strip->IsDelayedProperty(L"ToolTip", _variant_t()));
    // One name is the beginning of "ToolTip" and the other starts with it, so a comparison of
    // prefixes instead of whole names would fail here.
    EXPECT_FALSE(strip->IsDelayedProperty(L"Tool", _variant_t()));
    EXPECT_FALSE(strip->IsDelayedProperty(L"ToolTipText", _variant_t()));
}

TEST_F(SuperTabTest, TheHotColourIsReadWhenTheWindowIsMade) {
    struct Row {
        const wchar_t* text;
        COLORREF colour;
    } rows[] = {
        {nullptr, RGB(0, 255, 0)}, {L"10,20,30", RGB(10, 20, 30)}, {L"10,20", RGB(10, 20, 0)},
        {L"red", RGB(255, 0, 0)},
    };
    // A new strip is needed for each row because the text goes in through the creation bag. The
    // null row leaves the property out, so the default "0,255,0" applies. "10,20" shows that a
    // missing third part counts as 0, and "red" that a colour name is accepted.
    for (const Row& row : rows) {
        C* strip = MakeStrip({0, 0, 300, 30}, [&](Bag& b) {
            if (row.text) b.Set(L"HotBkColor", Bstr(row.text));
        });
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->HotFillColour(), row.colour) << (row.text ? row.text : L"default");
        Destroy(strip);
    }
}

TEST_F(SuperTabTest, ASkinResetAppliesTheClassValues) {
    C* strip = MakeStrip({0, 0, 300, 30});
    ASSERT_TRUE(strip);
    // This is a reference to values shared by the class, not a copy. Whatever is written through
    // it outlives this strip and would reach later tests, so the old values are saved first and
    // put back at the end.
    C::ClassSkin& skin = C::ClassSkinStatics();
    const C::ClassSkin saved = skin;
    // The image is 16 wide and 128 high, while the frame expected below is 16 x 16. One frame is
    // therefore an eighth of the image's height.
    testsupport::SolidImage box(L"st_close", 16, 128, RGB(1, 2, 3));
    ASSERT_TRUE(box.Saved());
    skin.closeButtonIcon = box.Path();
    skin.closeButtonRight = 9;
    EXPECT_EQ(strip->OnResetSkin(), S_OK);
    _variant_t right, icon;
    EXPECT_EQ(strip->GetProperty(L"CloseButtonRight", &right.GetVARIANT()), S_OK);
    EXPECT_EQ(static_cast<long>(right), 9);
    EXPECT_EQ(strip->CloseBoxFrame().cx, 16);
    EXPECT_EQ(strip->CloseBoxFrame().cy, 16);
    skin = saved;
}

TEST_F(SuperTabTest, InsertingPutsTheTabAndItsPageTogether) {
    C* strip = MakeStrip({0, 0, 600, 30});
    ASSERT_TRUE(strip);
    // The pages are locals and are gone before TearDown runs. DestroyMade must therefore be called
    // in the test body, while the strip can still release them.
    Page a, b, c;
    // Position 0 means "at the end", not "before the first tab"; -1 is the way to the front. The
    // order grows as A, then B A, then B A C, then B A C D.
    ASSERT_EQ(Insert(strip, 0, L"A", 100, &a), S_OK);
    ASSERT_EQ(Insert(strip, -1, L"B", 100, &b), S_OK);  // first
    ASSERT_EQ(Insert(strip, 2, L"C", 100, &c), S_OK);   // = count: last
    ASSERT_EQ(Insert(strip, 0, L"D"), S_OK);            // 0 on a full strip: last, no page
    const wchar_t* texts[] = {L"B", L"A", L"C", L"D"};
    IUIComponent* pages[] = {&b, &a, &c, nullptr};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TextOf(strip, i), texts[i]);
        EXPECT_EQ(PageOf(strip, i), pages[i]) << i;
    }
    // 532 without a page: Result 0 and E_FAIL.
    Bag none;
    // Item 3 is tab D, a valid tab that was inserted without a page, so the failure comes from the
    // missing page and not from the index.
    none.Set(L"Item", I4(3));
    EXPECT_EQ(strip->Execute(C::kCmdGetPage, none), E_FAIL);
    EXPECT_EQ(testsupport::GetI4(none, L"Result"), 0);
    // One reference belongs to the local object itself and one to the strip. After the strip is
    // destroyed only the first is left.
    EXPECT_EQ(a.GetRefCount(), 2);
    DestroyMade();
    EXPECT_EQ(a.GetRefCount(), 1) << "released with the strip";
    EXPECT_EQ(b.GetRefCount(), 1);
}

// Tabs can be changed through commands and through the typed interface, and both ways must keep
// the list of pages aligned with the list of tabs. Each step makes the same change to the strip
// and to a plain model, and the two are then compared in full.
TEST_F(SuperTabTest, PagesStayInStepWithTheTabsThroughEveryListChange) {
    C* strip = MakeStrip({0, 0, 2000, 30});
    ASSERT_TRUE(strip);
    ISuperTabCtrlComponent* tabs = nullptr;
    ASSERT_EQ(strip->QueryInterface(UIID_SuperTabCtrl, reinterpret_cast<void**>(&tabs)), S_OK);
    Page pages[4];
    // The model: the text and the page of every tab, in order.
    std::vector<std::pair<std::wstring, IUIComponent*>> model;
    // A negative position goes to the front and any other goes to the end. That is enough for the
    // positions the steps use: 0 means last, and 7 lies past the count.
    const auto insertModel = [&](int at, const wchar_t* text, IUIComponent* page) {
        model.insert(at < 0 ? model.begin() : model.end(), {text, page});
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps depend on their order, as each starts from the list the one before it left. After
    // the first five the tabs are t578, i5, p1, p0, t577. A step added in the middle shifts the
    // indexes of those after it.
    const Step steps[] = {
        {"535 with a page", [&] { Insert(strip, 0, L"p0", 60, &pages[0]); insertModel(0, L"p0", &pages[0]); }},
        {"535 first with a page", [&] { Insert(strip, -1, L"p1", 60, &pages[1]); insertModel(-1, L"p1", &pages[1]); }},
        {"slot 5", [&] { tabs->InsertTab(-1, L"i5"); insertModel(-1, L"i5", nullptr); }},
        {"577", [&] { Run(strip, 577, [](Bag& b) { b.Set(L"SzItem", Bstr(L"t577")).Set(L"Item", I4(0)); });
                      insertModel(0, L"t577", nullptr); }},
        {"578 first", [&] { Run(strip, 578, [](Bag& b) { b.Set(L"SzItem", Bstr(L"t578")).Set(L"Item", I4(-1)); });
                            insertModel(-1, L"t578", nullptr); }},
        {"540 binds", [&] { Run(strip, C::kCmdBindPage, [&](Bag& b) { b.SetPtr(L"pTabPage", &pages[2]).Set(L"Item", I4(0)); });
                            model[0].second = &pages[2]; }},
        {"580 moves", [&] { Run(strip, C::kCmdMoveWithPage, [](Bag& b) { b.Set(L"ItemFrom", I4(0)).Set(L"ItemTo", I4(4)); });
                            // ItemTo is a gap counted while the tab is still in its old place.
                            // Moving 0 to 4 puts the tab before the old index 4, which is index 3
                            // once the tab has been taken out.
                            auto t = model[0]; model.erase(model.begin()); model.insert(model.begin() + 3, t); }},
        {"slot 7", [&] { tabs->MoveTab(4, 1); auto t = model[4]; model.erase(model.begin() + 4);
                         // Moving towards the front needs no such correction: t577 leaves index 4
                         // and lands at exactly 1.
                         model.insert(model.begin() + 1, t); }},
        {"slot 6", [&] { tabs->RemoveTabAt(1); model.erase(model.begin() + 1); }},
        {"564", [&] { Run(strip, C::kCmdRemoveWithPage, [](Bag& b) { b.Set(L"Item", I4(2)); });
                      // The list is now i5, p1, p0, t578, so index 2 is p0. Its page must drop
                      // back to one reference here, and it is bound again in a later step.
                      model.erase(model.begin() + 2); }},
        {"535 last with a page", [&] { Insert(strip, 7, L"p3", 60, &pages[3]); insertModel(7, L"p3", &pages[3]); }},
        {"slot 8", [&] { tabs->RemoveAllTabs(); model.clear(); }},
        {"535 again", [&] { Insert(strip, 0, L"again", 60, &pages[0]); insertModel(0, L"again", &pages[0]); }},
        {"563", [&] { Run(strip, C::kCmdRemoveAll); model.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        // A wrong count stops the test, because the loop below indexes the model with the strip's
        // own count and could run past its end.
        ASSERT_EQ(strip->GetCount(), static_cast<int>(model.size()));
        // Tabs without a page take up a slot too. With slots only for bound pages, each index
        // after such a tab would find the wrong page.
        EXPECT_EQ(strip->PageSlots(), strip->GetCount());
        for (int i = 0; i < strip->GetCount(); ++i) {
            EXPECT_EQ(TextOf(strip, i), model[i].first) << i;
            EXPECT_EQ(PageOf(strip, i), model[i].second) << i;
        }
        // Every page the strip does not hold any more has been let go, once.
        for (Page& page : pages) {
            // A page still in the model has its own reference and the strip's, 2 in all. Any other
            // page must be at exactly 1: a leak would leave 2, and a double release would go below
            // 1.
            bool held = false;
            for (const auto& entry : model) held = held || entry.second == &page;
            EXPECT_EQ(page.GetRefCount(), held ? 2 : 1);
        }
    }
    EXPECT_FALSE(pages[1].Shown()) << "a removed tab's page is hidden";
    // The reference that QueryInterface gave is returned before the strip is destroyed, and the
    // strip must be destroyed before the local pages go out of scope.
    tabs->Release();
    DestroyMade();
}

TEST_F(SuperTabTest, CommandsReadAndChangeTabs) {
    C* strip = MakeStrip({0, 0, 600, 30});
    ASSERT_TRUE(strip);
    Insert(strip, 0, L"one");
    Insert(strip, 0, L"two");
    Insert(strip, 0, L"three");
    // Only the second tab gets the param 77, so the search by param below has a single possible
    // hit.
    Run(strip, C::kCmdChangeTab, [](Bag& b) {
        b.Set(L"lItem", I4(1)).Set(L"lMask", I4(C::kChangeParam)).SetPtr(L"ullParam", reinterpret_cast<void*>(77));
    });

    // 529 by text, by param, by nothing.
    Bag byText;
    byText.Set(L"lFindBy", I4(0)).Set(L"szItem", Bstr(L"three"));
    EXPECT_EQ(strip->Execute(C::kCmdFind, byText), S_OK);
    EXPECT_EQ(testsupport::GetI4(byText, L"lItem"), 2);
    EXPECT_EQ(testsupport::GetI4(byText, L"lWidth"), 100);
    Bag byParam;
    byParam.Set(L"lFindBy", I4(1)).SetPtr(L"ullParam", reinterpret_cast<void*>(77));
    EXPECT_EQ(strip->Execute(C::kCmdFind, byParam), S_OK);
    EXPECT_EQ(testsupport::GetI4(byParam, L"lItem"), 1);
    EXPECT_EQ(testsupport::GetStr(byParam, L"szItem"), L"two");
    Bag byOther;
    // The bag holds a text that does match a tab. The search still fails, because lFindBy alone
    // decides what is compared and 2 is not a known way.
    byOther.Set(L"lFindBy", I4(2)).Set(L"szItem", Bstr(L"one"));
    EXPECT_EQ(strip->Execute(C::kCmdFind, byOther), E_FAIL);

    // 536 applies each bit of its mask and nothing else.
    Run(strip, C::kCmdChangeTab, [](Bag& b) {
        // The text "x" is in the bag without its bit in the mask, so it must be ignored. The next
        // call turns this round: the text bit is set, and the width 5 must be ignored.
        b.Set(L"lItem", I4(0)).Set(L"lMask", I4(C::kChangeWidth)).Set(L"lWidth", I4(140)).Set(L"szItem", Bstr(L"x"));
    });
    EXPECT_EQ(strip->GetItem(0)->width, 140);
    EXPECT_EQ(TextOf(strip, 0), L"one");
    Run(strip, C::kCmdChangeTab, [](Bag& b) {
        b.Set(L"lItem", I4(0)).Set(L"lMask", I4(C::kChangeText)).Set(L"szItem", Bstr(L"uno")).Set(L"lWidth", I4(5));
    });
    EXPECT_EQ(TextOf(strip, 0), L"uno");
    EXPECT_EQ(strip->GetItem(0)->width, 140);
    // With three tabs the last valid index is 2, so 3 tests the first index past the end.
    EXPECT_EQ(Run(strip, C::kCmdChangeTab, [](Bag& b) { b.Set(L"lItem", I4(3)); }), E_FAIL);

    // 531 gives the rectangle.
    Bag tab;
    // The first tab was widened to 140, and the second therefore runs from 140 to 140 + 100 = 240.
    // This also shows that 536 lays the tabs out again after a change of width.
    tab.Set(L"lItem", I4(1));
    EXPECT_EQ(strip->Execute(C::kCmdGetTab, tab), S_OK);
    EXPECT_EQ(testsupport::GetI4(tab, L"Left"), 140);
    EXPECT_EQ(testsupport::GetI4(tab, L"Right"), 240);
    EXPECT_EQ(Run(strip, C::kCmdGetTab, [](Bag& b) { b.Set(L"lItem", I4(5)); }), E_FAIL);

    // 564 with a bad index: Result 0, still S_OK; a good one: 1.
    Bag bad;
    bad.Set(L"Item", I4(9));
    EXPECT_EQ(strip->Execute(C::kCmdRemoveWithPage, bad), S_OK);
    EXPECT_EQ(testsupport::Get(bad, L"Result"), I2(0));
    // The engine's own commands through the control.
    Bag count;
    // The count of 3 also shows that the failed 564 just above removed nothing.
    EXPECT_EQ(strip->Execute(570, count), S_OK);
    EXPECT_EQ(testsupport::GetI4(count, L"Result"), 3);
    Run(strip, C::kCmdSelect, [](Bag& b) { b.Set(L"lItem", I4(2)); });
    Bag selected;
    EXPECT_EQ(strip->Execute(567, selected), S_OK);
    EXPECT_EQ(testsupport::GetI4(selected, L"Result"), 2);
    Bag sel;
    EXPECT_EQ(strip->Execute(C::kCmdGetSelection, sel), S_OK);
    EXPECT_EQ(testsupport::GetStr(sel, L"szItem"), L"three");

    // 563 on an empty strip still answers -1; a null bag is E_POINTER; a
    // command nobody knows is not handled.
    Run(strip, C::kCmdRemoveAll);
    Bag empty;
    EXPECT_EQ(strip->Execute(C::kCmdRemoveAll, empty), S_OK);
    EXPECT_EQ(testsupport::Get(empty, L"Result"), I2(-1));
    // The null bag must be caught whichever command is asked for. The answer E_POINTER differs
    // from the E_FAIL that an unknown command gets with a real bag.
    for (long command : {529L, 535L, 563L, 564L, 580L, 900L, 577L})
        EXPECT_EQ(strip->Execute(command, nullptr), E_POINTER) << command;
    Bag unknown;
    EXPECT_EQ(strip->Execute(599, unknown), E_FAIL);
}

TEST_F(SuperTabTest, MovingATabTakesItsPageAndRefusesBadPairs) {
    C* strip = MakeStrip({0, 0, 600, 30});
    ASSERT_TRUE(strip);
    Page pages[3];
    // Each tab's text is the index of its page, so the right page can be worked out from the text
    // wherever the tab has moved.
    for (int i = 0; i < 3; ++i) Insert(strip, 0, std::to_wstring(i).c_str(), 60, &pages[i]);
    struct Row {
        long from, to;
        HRESULT hr;
        const wchar_t* order;
    } rows[] = {
        {0, 3, S_OK, L"120"}, {2, 0, S_OK, L"012"}, {1, 2, S_OK, L"012"}, {1, 1, S_OK, L"012"},
        {3, 0, E_FAIL, L"012"}, {0, 4, E_FAIL, L"012"}, {-1, 0, E_FAIL, L"012"},
    };
    // The rows run on the same strip, so each starts from the order the last one left. 0 to 3
    // gives 120, and 2 to 0 brings it back to 012. 1 to 2 names the gap just behind the tab, which
    // changes nothing. A source of 3 is out of range with three tabs, while a target of 3 is the
    // end and only 4 is refused.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        EXPECT_EQ(Run(strip, C::kCmdMoveWithPage,
                      [&](Bag& b) { b.Set(L"ItemFrom", I4(row.from)).Set(L"ItemTo", I4(row.to)); }),
                  row.hr);
        std::wstring order;
        for (int i = 0; i < 3; ++i) {
            order += TextOf(strip, i);
            EXPECT_EQ(PageOf(strip, i), &pages[TextOf(strip, i)[0] - L'0']);
        }
        EXPECT_EQ(order, row.order);
    }
    DestroyMade();
}

TEST_F(SuperTabTest, TheTypedInterfaceAnswersItsSlots) {
    C* strip = MakeStrip({0, 0, 600, 30});
    ASSERT_TRUE(strip);
    void* raw = nullptr;
    ASSERT_EQ(strip->QueryInterface(UIID_TabCtrl, &raw), S_OK);
    void* super = nullptr;
    ASSERT_EQ(strip->QueryInterface(UIID_SuperTabCtrl, &super), S_OK);
    EXPECT_EQ(raw, super);
    // Both ids gave the same pointer, and each query took its own reference. This one is returned
    // now, and the one held in raw lasts until the slot calls are finished.
    static_cast<IUIObject*>(super)->Release();
    void* drag = nullptr;
    ASSERT_EQ(strip->QueryInterface(UIID_DragSource, &drag), S_OK);
    EXPECT_EQ(drag, static_cast<IUIDragSource*>(strip));
    static_cast<IUIDragSource*>(drag)->Release();
    ASSERT_EQ(strip->QueryInterface(UIID_DropTarget, &drag), S_OK);
    static_cast<IUIDropTarget*>(drag)->Release();

    using testsupport::CallSlot;
    EXPECT_EQ((CallSlot<long, int, const wchar_t*>(raw, 5, 0, L"a")), 0);
    EXPECT_EQ((CallSlot<long, int, const wchar_t*>(raw, 5, 0, L"b")), 0);
    EXPECT_EQ(CallSlot<long>(raw, 13), 2);
    // Slot 9: only the masked fields change; a bad index fails.
    CTabItem* first = nullptr;
    ASSERT_TRUE(strip->GetItem(0, &first));
    // These values are written straight into the item, past the interface. They give the masked
    // calls something to preserve, and the new width moves no tab, which the rectangle check near
    // the end depends on.
    first->param = 5;
    first->width = 120;
    // The call also passes 9 as the low half of a param, but the mask names only the text. The
    // param must therefore stay 5.
    EXPECT_EQ((CallSlot<long, int, UINT, const wchar_t*, const wchar_t*, DWORD, DWORD>(raw, 9, 0, kTabFieldText,
                                                                                      L"A", nullptr, 9, 0)),
              TRUE);
    EXPECT_EQ(TextOf(strip, 0), L"A");
    EXPECT_EQ(strip->GetItem(0)->param, 5u);
    EXPECT_EQ(strip->GetItem(0)->width, 120);
    EXPECT_EQ((CallSlot<long, int, UINT, const wchar_t*, const wchar_t*, DWORD, DWORD>(raw, 9, 0, kTabFieldParam,
                                                                                      nullptr, nullptr, 1, 2)),
              TRUE);
    // The two DWORDs arrive as low half, then high half: 1 and 2 make 0x200000001.
    EXPECT_EQ(strip->GetItem(0)->param, (2ull << 32) | 1);
    EXPECT_EQ((CallSlot<long, int, UINT, const wchar_t*, const wchar_t*, DWORD, DWORD>(raw, 9, 7, kTabFieldText,
                                                                                      L"x", nullptr, 0, 0)),
              E_FAIL);
    // Slot 10 reads the masked fields.
    BSTR text = nullptr;
    ULONGLONG param = 0;
    // The second text pointer may be null because its field is not in the mask.
    EXPECT_EQ((CallSlot<long, int, UINT, BSTR*, BSTR*, ULONGLONG*>(raw, 10, 0, kTabFieldText | kTabFieldParam, &text,
                                                                   nullptr, &param)),
              TRUE);
    EXPECT_STREQ(text, L"A");
    // The caller owns the text it was given and has to free it.
    SysFreeString(text);
    EXPECT_EQ(param, (2ull << 32) | 1);
    // Slots 11, 12, 14.
    EXPECT_EQ((CallSlot<long, int, BOOL>(raw, 11, 1, FALSE)), -1);
    EXPECT_EQ(CallSlot<long>(raw, 12), 1);
    EXPECT_EQ((CallSlot<long, int, BOOL>(raw, 14, 0, TRUE)), TRUE);
    EXPECT_EQ((CallSlot<long, int, BOOL>(raw, 14, 9, TRUE)), FALSE);
    // Slots 15 and 16: the interface value; E_FAIL and null for a bad index.
    Page value;
    // The pointer goes in as an IUIComponent pointer with only its type changed. The comparison
    // below makes the same two casts, because a cast from Page by another route could give a
    // different address.
    EXPECT_EQ((CallSlot<long, int, IUnknown*>(raw, 16, 1, reinterpret_cast<IUnknown*>(static_cast<IUIComponent*>(&value)))),
              TRUE);
    EXPECT_EQ((CallSlot<long, int, IUnknown*>(raw, 16, 5, nullptr)), FALSE);
    // A value that is not null is put in first, so that the null check proves the failing call
    // wrote to it.
    IUnknown* out = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ((CallSlot<HRESULT, IUnknown**, int>(raw, 15, &out, 8)), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ((CallSlot<HRESULT, IUnknown**, int>(raw, 15, &out, 1)), S_OK);
    EXPECT_EQ(out, reinterpret_cast<IUnknown*>(static_cast<IUIComponent*>(&value)));
    // The object's own reference, the one the tab holds and the one just handed out make 3.
    EXPECT_EQ(value.GetRefCount(), 3);
    out->Release();
    // Slot 17: the rectangle.
    RECT rc{};
    EXPECT_EQ((CallSlot<long, int, RECT*>(raw, 17, 1, &rc)), TRUE);
    // The first tab's width has been 120 since the direct write, yet the second still starts at
    // 60, where the layout at insertion put it.
    EXPECT_EQ(rc.left, 60) << "slot 9 does not relay out";
    EXPECT_EQ(rc.right, 120);
    static_cast<IUIObject*>(raw)->Release();
    Destroy(strip);
    EXPECT_EQ(value.GetRefCount(), 1);
}

}  // namespace
