// The splitters' registration and creation, their property table, the
// panes and the layout, the positions kept across resizes, the commands,
// the message filter and the timed creation-finished message.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/creation_timing.h"
#include "dazuve/DaZuveTest.h"
#include "splitter_test_support.h"

namespace {

using sptest::Along;
using sptest::Bag;
using sptest::HorSplitterTest;
using sptest::I4;
using sptest::Pane;
using sptest::SplitterTest;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::Int;
using testsupport::UI4;

// Adds nothing; it gives the typed tests a suite name of their own over the shared fixture.
template <class T>
class Splitters : public SplitterTest<T> {};
TYPED_TEST_SUITE(Splitters, sptest::BothSplitters);

// Not a typed test, because it walks over both classes itself: their tables must agree in
// everything but the block number.
TEST_F(HorSplitterTest, BothClassesHaveTheirBlockTheByIdTableAndTheSplitterBarClass) {
    // The expected order of the table, not just its contents. Index 5 is 497, SplitterPos, the one
    // entry the loop below expects to be delayed.
    const unsigned long ids[] = {256, 423, 448, 495, 496, 497, 407, 408, 331, 332, 84, 85, 594};
    struct Case {
        const wchar_t* name;
        CUIComponentPropertyMap2* map;
        long block;
    };
    const Case cases[] = {{L"HorSplitterComponent", CHorSplitterComponent::GetStaticPropertyMap2(), 61000},
                          {L"VerSplitterComponent", CVerSplitterComponent::GetStaticPropertyMap2(), 87000}};
    EXPECT_EQ(CHorSplitterComponent::kPropertyBlock, 61000);
    EXPECT_EQ(CVerSplitterComponent::kPropertyBlock, 87000);
    for (const Case& c : cases) {
        // Copies the wide name character by character into a narrow string, which is enough for
        // these ASCII names.
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        // Every entry must be added by id, so the count of named ones is zero.
        EXPECT_EQ(c.map->GetNamedCount(), 0);
        ASSERT_EQ(c.map->GetByIdCount(), 13);
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(c.map->GetAt(i)->m_id, ids[i]) << i;
            EXPECT_TRUE(c.map->IsAddedById(i)) << i;
            EXPECT_EQ(c.map->GetAt(i)->m_delayed, i == 5) << "only SplitterPos waits for the window";
        }
        ASSERT_EQ(c.map->GetChainCount(), 1);
        // What the table does not hold itself is left to the window base class, through this
        // single chain link.
        EXPECT_EQ(c.map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());

        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 100, 100});
        HRESULT hr = E_FAIL;
        // Created by class name and held by the common base, so one loop body serves both classes.
        CWindowComponentBase* made = Make<CWindowComponentBase>(bag, &hr, c.name);
        ASSERT_EQ(hr, S_OK);
        ASSERT_TRUE(made);
        HWND hwnd = nullptr;
        made->GetHWND(&hwnd);
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        EXPECT_STREQ(cls, L"SplitterBar");
        EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x88B);
        // Only the high word is compared: the low 16 bits of a window style belong to the window
        // class.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u, 0x56000000u);
        EXPECT_EQ(GetParent(hwnd), host());
        const _variant_t none;
        EXPECT_TRUE(made->IsDelayedProperty(L"SplitterPos", none));
        // The name is compared exactly, case included. The test below shows that other spellings
        // in a creation bag still wait for the window, so that does not hang on this answer alone.
        EXPECT_FALSE(made->IsDelayedProperty(L"SPLITTERPOS", none));
        EXPECT_FALSE(made->IsDelayedProperty(L"splitterpos", none));
        EXPECT_FALSE(made->IsDelayedProperty(L"MarginY", none));
    }
}

TYPED_TEST(Splitters, APositionInTheBagWaitsForTheWindowInAnySpellingAndConverts) {
    // Set before the window, the position would be clamped to an empty rectangle.
    for (const wchar_t* name : {L"SplitterPos", L"SPLITTERPOS", L"splitterpos"}) {
        // 306 less the 3-pixel frame on both sides gives an extent of 300, so 120 is in range and
        // must come through unchanged.
        TypeParam* s = this->MakeSplitter(this->Rect(306, 200), {{name, I4(120)}});
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_xySplitterPos, 120);
    }
    TypeParam* text = this->MakeSplitter(this->Rect(306, 200), {{L"SplitterPos", Bstr(L"200")}});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->m_xySplitterPos, 200);

    // The style entry comes first, so the position is kept as a proportion at once.
    TypeParam* prop =
        this->MakeSplitter(this->Rect(306, 200), {{L"SplitterPos", I4(100)}, {L"ProportionalPos", Bool(true)}});
    ASSERT_TRUE(prop);
    const int usable = prop->UsableExtent();
    // The usable extent is what the bar can travel: the extent less the bar and its edge.
    EXPECT_EQ(usable, 300 - prop->m_cxySplitBar - prop->m_cxyBarEdge);
    // The proportion is kept in ten-thousandths of the usable extent. If that were 290, position
    // 100 would be stored as 3448. A position applied before the style would not be stored this
    // way yet.
    EXPECT_EQ(prop->m_nProportionalPos, MulDiv(100, 10000, usable));
}

TYPED_TEST(Splitters, AFailedWindowAnswersAFailureAndJoinsNoParent) {
    // A window handle already destroyed makes a parent under which no child window can be created.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    testsupport::RecordingParent* dead = new testsupport::RecordingParent(gone);
    Bag bag = testsupport::CreationBag(dead, RECT{0, 0, 100, 100});
    bag.Set(L"SplitterPos", I4(50));
    // Starts as success, so the failure checked below must have been written by Make.
    HRESULT hr = S_OK;
    EXPECT_FALSE(this->Make(bag, &hr));
    EXPECT_TRUE(FAILED(hr));
    // Starts at -1, so the 0 below must come from the call.
    long children = -1;
    dead->GetChildComponentCount(&children);
    EXPECT_EQ(children, 0);
    // The test created this parent with new and gives up its own reference here.
    dead->Release();
}

TYPED_TEST(Splitters, PropertiesRoundTripAndTheStyleBitsReadStringsAndIntegersSoundly) {
    TypeParam* s = this->MakeSplitter(this->Rect(306, 200));
    ASSERT_TRUE(s);
    // Each row gives the id, a name or null, the value found first, the value written and the
    // value read back. The rows run in order on one splitter: 423 sets bit 1 and 448 sets bit 4,
    // which is why 496 starts at 5. A position of -1 means none was set.
    testsupport::ExpectProperties(s, {
        {256, L"IOFilter", Int(0), Int(1), Int(1)},
        {423, nullptr, Bool(false), Bool(true), Bool(true)},
        {448, nullptr, Bool(false), Bool(true), Bool(true)},
        {495, nullptr, Int(0), Int(7), Int(7)},
        {496, nullptr, UI4(5), UI4(2), UI4(2)},  // the two bits the rows above set
        {497, L"SplitterPos", I4(-1), I4(90), I4(90)},
        {407, nullptr, Int(0), Int(11), Int(11)},
        {408, nullptr, Int(0), Int(12), Int(12)},
        {331, nullptr, I4(3), I4(4), I4(4)},
        {332, L"MarginY", I4(3), I4(5), I4(5)},
    });

    struct Case {
        long id;
        _variant_t value;
        DWORD style;  // the extended style after writing it
        int pos;      // the position after writing it
    };
    // The rows build on each other, starting from style 2 and position 90 left by the table above.
    // Property 423 switches bit 1, 448 bit 4, and 496 writes the whole value. An integer written
    // to a bit counts by its low 16 bits, so 0x10000 clears although it is not zero. The position
    // rows must leave the style at 2.
    const Case cases[] = {
        {496, UI4(0), 0, 90},
        {423, I4(0x10001), 1, 90},  // low 16 bits 1
        {423, I4(0x10000), 0, 90},  // low 16 bits 0 clears
        {448, I2(-1), 4, 90},
        {448, Bstr(L"0"), 0, 90},
        {423, Bstr(L"1"), 1, 90},
        {496, Bstr(L"6"), 6, 90},
        {496, _variant_t(2.0), 2, 90},
        {497, Bstr(L"150"), 2, 150},
        {497, _variant_t(120.0), 2, 120},
        {497, I2(80), 2, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << testsupport::Show(c.value));
        EXPECT_EQ(s->SetProperty2_GlobalPropID(c.id, c.value), S_OK);
        EXPECT_EQ(s->m_dwExtendedStyle, c.style);
        EXPECT_EQ(s->m_xySplitterPos, c.pos);
    }
    // Text that does not convert is refused before anything is stored: the position stays at the
    // 80 of the last row.
    EXPECT_TRUE(FAILED(s->SetProperty2_GlobalPropID(497, Bstr(L"far"))));
    EXPECT_EQ(s->m_xySplitterPos, 80);
    EXPECT_TRUE(FAILED(s->SetProperty2_GlobalPropID(423, Bstr(L"maybe"))));
    // Bit 1 was clear before the refused write and must still be clear.
    EXPECT_EQ(s->m_dwExtendedStyle, 2u);
    _variant_t out;
    // A null destination is refused with an error code rather than written to.
    EXPECT_EQ(s->GetProperty2_GlobalPropID(423, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(s->GetProperty2_GlobalPropID(448, &out.GetVARIANT()), S_OK);
}

TYPED_TEST(Splitters, TheFirstTwoChildrenBecomeThePanesLaidOutInsideTheMargins) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300));
    ASSERT_TRUE(s);
    Pane* a = this->AddPane(s, RGB(255, 0, 0));
    Pane* b = this->AddPane(s, RGB(0, 0, 255));
    // One child more than there are panes, to show below that it gets the resize message but no
    // place.
    Pane* c = this->AddPane(s, RGB(0, 255, 0));
    this->Resize(s, this->kVertical ? 206 : 300, this->kVertical ? 300 : 206);  // same size: no WM_SIZE
    Bag pane0;
    pane0.Set(L"Pane", I4(0));
    // Command 510 answers the window of the pane with the given index, or null while none is
    // attached.
    ASSERT_EQ(this->Run(s, 510, pane0), S_OK);
    EXPECT_EQ(testsupport::GetPointerEntry(pane0, L"Result"), nullptr) << "not attached before a resize or 2026";

    // Four pixels more than before is a real change of size, so Windows sends WM_SIZE this time.
    this->Resize(s, this->kVertical ? 210 : 300, this->kVertical ? 300 : 210);  // the first WM_SIZE attaches
    ASSERT_EQ(this->Run(s, 510, pane0), S_OK);
    EXPECT_EQ(testsupport::GetPointerEntry(pane0, L"Result"), a->m_hWnd);
    // Panes are taken in the order in which the children were added.
    EXPECT_EQ(s->m_hWndPane[1], b->m_hWnd);
    // No position yet: nothing moves.
    EXPECT_EQ(this->PaneRect(s, a), (RECT{0, 0, 10, 10}));
    EXPECT_EQ(this->PaneRect(s, b), (RECT{0, 0, 10, 10}));
    // One message for each of the three children, the third included.
    EXPECT_EQ(a->resets + b->resets + c->resets, 3) << "427 to every child";

    this->Resize(s, this->kVertical ? 206 : 300, this->kVertical ? 300 : 206);
    // The second resize sends 427 again, so it is tied to the resize and not to the first
    // attaching.
    EXPECT_EQ(c->resets, 2);
    EXPECT_EQ(s->SetProperty(L"SplitterPos", I4(100)), S_OK);
    // The second pane starts behind the bar and its edge, so both widths count.
    const int bar = s->m_cxySplitBar + s->m_cxyBarEdge;
    const RECT ra = this->PaneRect(s, a);
    const RECT rb = this->PaneRect(s, b);
    EXPECT_EQ(Along<TypeParam>(ra), std::make_pair(3L, 103L));
    // The far end is 206 less the 3-pixel margin.
    EXPECT_EQ(Along<TypeParam>(rb), std::make_pair(103L + bar, 203L));
    // The 3-pixel frame across the axis too.
    const auto across = this->kVertical ? std::make_pair(ra.top, ra.bottom) : std::make_pair(ra.left, ra.right);
    // 300 pixels across, less 3 on either side, is 3 to 297.
    EXPECT_EQ(across, std::make_pair(3L, 297L));
    EXPECT_EQ(this->PaneRect(s, c), (RECT{0, 0, 10, 10})) << "a third child is no pane";
}

TYPED_TEST(Splitters, PlainFrameworkPanesStayWhereTheSplitterPutsThemAcrossResizes) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300));
    ASSERT_TRUE(s);
    IUIComponent* panels[2] = {};
    // Real "Panel" components replace the recording panes here, so the framework's own handling of
    // a resize could also move them.
    for (IUIComponent*& panel : panels) {
        Bag bag;
        bag.SetRect(RECT{0, 0, 10, 10});
        ASSERT_EQ(CUIHelper::CreateComponent(&panel, L"Panel", s, bag), S_OK);
        ASSERT_TRUE(panel);
        // The pointer stays usable after this only as long as the splitter keeps the child.
        panel->Release();  // the splitter holds it
    }
    this->CreationFinished(s);
    // The style is set before the position, so the position is stored as a distance from the far
    // end.
    ASSERT_EQ(s->SetProperty(L"RightAlignedPos", Bool(true)), S_OK);
    ASSERT_EQ(s->SetProperty(L"SplitterPos", I4(100)), S_OK);
    const auto where = [&](IUIComponent* panel) {
        HWND hwnd = nullptr;
        panel->GetHWND(&hwnd);
        ATL::CRect rc;
        GetWindowRect(hwnd, &rc);
        // From screen coordinates to the splitter's client area, the system in which the expected
        // values are given.
        MapWindowPoints(nullptr, s->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return Along<TypeParam>(rc);
    };
    for (int along : {256, 306, 226}) {
        SCOPED_TRACE(along);
        this->Resize(s, this->kVertical ? along : 300, this->kVertical ? 300 : along);
        const long pos = s->m_xySplitterPos;
        // The last bracket is the distance to the far end at the first size, which must survive.
        // Bar and edge cancel out, leaving along - 106: 150 at 256, 200 at 306 and 120 at 226. The
        // last size is smaller than the one before it, so the bar is checked in both directions.
        EXPECT_EQ(pos, along - 6 - s->m_cxySplitBar - s->m_cxyBarEdge - (200 - s->m_cxySplitBar - s->m_cxyBarEdge - 100));
        EXPECT_EQ(where(panels[0]), std::make_pair(3L, 3L + pos));
        // The second pane always ends 3 pixels before the far side, whatever the position.
        EXPECT_EQ(where(panels[1]).second, along - 3L);
    }
}

TYPED_TEST(Splitters, AMinimizedSizeAttachesThePanesWithoutANewSplitterRectangle) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300), {{L"SplitterPos", I4(100)}});
    ASSERT_TRUE(s);
    Pane* a = this->AddPane(s, RGB(255, 0, 0));
    this->AddPane(s, RGB(0, 0, 255));
    // New margins alone do not recompute the splitter rectangle; its left edge is still 3 after
    // the minimized size below.
    ASSERT_EQ(s->SetProperty(L"MarginY", I4(10)), S_OK);
    ASSERT_EQ(s->SetProperty(L"MarginX", I4(10)), S_OK);
    // The sizes in the message are the window's real ones, so SIZE_MINIMIZED is the only thing
    // that can keep the rectangle from being recomputed.
    SendMessageW(s->m_hWnd, WM_SIZE, SIZE_MINIMIZED, this->kVertical ? MAKELPARAM(206, 300) : MAKELPARAM(300, 206));
    EXPECT_EQ(s->m_hWndPane[0], a->m_hWnd);
    EXPECT_EQ(s->m_rcSplitter.left, 3);
    // The children still get 427, even though the rectangle stays as it was.
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, a)), std::make_pair(3L, 103L)) << "placed by the attach";
    SendMessageW(s->m_hWnd, WM_SIZE, SIZE_RESTORED, this->kVertical ? MAKELPARAM(206, 300) : MAKELPARAM(300, 206));
    // The same dimensions with SIZE_RESTORED bring the margins in. The position counts from the
    // rectangle's edge, so the first pane moves from 3-103 to 10-110.
    EXPECT_EQ(s->m_rcSplitter.left, 10);
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, a)), std::make_pair(10L, 110L));
}

TYPED_TEST(Splitters, PositionsFollowResizesByStyleAndPaneMinimums) {
    // How the position is first placed on a usable extent of 200.
    enum class Place { Property, Command524, DoubleClick };
    struct Case {
        const char* what;
        const wchar_t* style;  // the style property set before placing
        Place place;
        int placed;            // the position placed
        int firstMin;
        int resizedTo;         // the usable extent then
        int expected;          // the position after the resize
        bool notified;         // whether the resize sent 273
    };
    // Proportional: 50 of 200 is 2500 ten-thousandths, which is 100 of 400; a first minimum of 150
    // lifts that to 150. Right-aligned: 150 of 200 leaves 50 behind the bar, so 300 gives 250. At
    // 60 the same 50 would give 10, the minimum holds it at 40, and only this row notifies. The
    // last two rows show that 524 (80 behind, 300 - 80 = 220) and a double-click (100 behind, 200)
    // store the distance as the property does.
    const Case cases[] = {
        {"plain: the bar stays", nullptr, Place::Property, 50, 0, 400, 50, false},
        {"proportional 2500 at 400", L"ProportionalPos", Place::Property, 50, 0, 400, 100, false},
        {"proportional, lifted to the minimum", L"ProportionalPos", Place::Property, 50, 150, 400, 150, false},
        {"right-aligned keeps the second pane", L"RightAlignedPos", Place::Property, 150, 0, 300, 250, false},
        {"right-aligned held at the first minimum", L"RightAlignedPos", Place::Property, 150, 40, 60, 40, true},
        {"right-aligned after 524", L"RightAlignedPos", Place::Command524, 120, 0, 300, 220, false},
        {"right-aligned after a double-click", L"RightAlignedPos", Place::DoubleClick, 100, 0, 300, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam* s = this->MakeSplitter(this->Rect(206, 300));
        ASSERT_TRUE(s);
        // The bar's width is not fixed in the test, so the window is sized for a usable extent of
        // exactly 200; the numbers in the table depend on it.
        this->ResizeToUsable(s, 200, 300);
        ASSERT_EQ(s->UsableExtent(), 200);
        // The style goes in before the position, because placing the bar is what stores the
        // proportion or distance.
        if (c.style) {
            ASSERT_EQ(s->SetProperty(c.style, Bool(true)), S_OK);
        }
        ASSERT_EQ(s->SetProperty(L"Pane0Min", Int(c.firstMin)), S_OK);
        switch (c.place) {
        case Place::Property: ASSERT_EQ(s->SetProperty(L"SplitterPos", I4(c.placed)), S_OK); break;
        case Place::Command524: {
            Bag bag;
            bag.Set(L"Pos", I4(c.placed)).Set(L"Update", I2(-1));
            ASSERT_EQ(this->Run(s, 524, bag), S_OK);
            break;
        }
        case Place::DoubleClick: this->Mouse(s, WM_LBUTTONDBLCLK, MK_LBUTTON, 20); break;
        }
        // The position must stand as placed, even at 50 with a first minimum of 150: in that row
        // the minimum takes effect at the resize.
        ASSERT_EQ(s->m_xySplitterPos, c.placed);
        // Drops what was recorded while placing, so that only the resize can account for a
        // notification.
        this->parent->calls.clear();
        this->ResizeToUsable(s, c.resizedTo, 300);
        EXPECT_EQ(s->m_xySplitterPos, c.expected);
        const std::vector<long> sent = this->Notified();
        EXPECT_EQ(sent, c.notified ? std::vector<long>{c.expected} : std::vector<long>{});
        if (c.notified) {
            // In the right-aligned style this field holds pixels from the far end, not
            // ten-thousandths. Holding the bar at 40 in an extent of 60 replaces the old 50 with
            // 20, so later resizes start from the new distance.
            EXPECT_EQ(s->m_nProportionalPos, c.resizedTo - c.expected) << "the stored value rewritten";
        }
        // Each row gets a fresh splitter, since styles and minimums would otherwise carry over
        // into the next.
        this->DestroyMade();
    }
}

TYPED_TEST(Splitters, CommandsReadAndMoveTheBarAndThePanes) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300));
    ASSERT_TRUE(s);
    // No position: neither rectangle exists.
    Bag barRect;
    // The command succeeds even without a bar; the answer is in Result, where 0 is VARIANT_FALSE
    // and -1 is VARIANT_TRUE, with zeros for the rectangle.
    ASSERT_EQ(this->Run(s, 528, barRect), S_OK);
    EXPECT_EQ(barRect.GetI2(L"Result"), 0);
    EXPECT_EQ(barRect.GetVT(L"Result"), VT_I2);
    for (const wchar_t* k : {L"Top", L"Left", L"Height", L"Width"}) EXPECT_EQ(barRect.GetI4(k), 0);

    auto [a, b] = this->AddPanes(s);
    ASSERT_EQ(s->SetProperty(L"SplitterPos", I4(100)), S_OK);
    const int bar = s->m_cxySplitBar + s->m_cxyBarEdge;
    // Sends a command and hands back the same bag, which then holds the answers beside the inputs.
    // A failing HRESULT is reported with the command's id, and the test goes on.
    const auto run = [&](long id, std::vector<std::pair<const wchar_t*, _variant_t>> in = {}) {
        Bag bag;
        for (auto& e : in) bag.Set(e.first, e.second);
        const HRESULT hr = this->Run(s, id, bag);
        EXPECT_EQ(hr, S_OK) << id;
        return bag;
    };
    EXPECT_EQ(run(511).GetI4(L"Result"), 100);
    Bag paneRect = run(509, {{L"Pane", I4(1)}});
    EXPECT_EQ(paneRect.GetI2(L"Result"), -1);
    EXPECT_EQ(this->kVertical ? paneRect.GetI4(L"Left") : paneRect.GetI4(L"Top"), 103 + bar);
    // From 103 + bar to 203 there are 100 - bar pixels.
    EXPECT_EQ(this->kVertical ? paneRect.GetI4(L"Width") : paneRect.GetI4(L"Height"), 100 - bar);
    // An index past the second pane is not an error of the call: it returns S_OK with Result 0 and
    // an empty rectangle.
    Bag noPane = run(509, {{L"Pane", I4(2)}});
    EXPECT_EQ(noPane.GetI2(L"Result"), 0);
    EXPECT_EQ(noPane.GetI4(L"Width"), 0);
    Bag bar528 = run(528);
    EXPECT_EQ(bar528.GetI2(L"Result"), -1);
    EXPECT_EQ(this->kVertical ? bar528.GetI4(L"Width") : bar528.GetI4(L"Height"), bar);
    EXPECT_EQ(testsupport::GetPointerEntry(run(510, {{L"Pane", I4(-1)}}), L"Result"), nullptr);
    EXPECT_EQ(testsupport::GetPointerEntry(run(510, {{L"Pane", I4(1)}}), L"Result"), b->m_hWnd);
    // 104 lies on the bar, which starts at 103, so 514 must answer true for this point.
    const auto [x, y] = this->At(104, 50);
    EXPECT_EQ(run(514, {{L"X", I4(x)}, {L"Y", I4(y)}}).GetI2(L"Result"), -1);
    EXPECT_EQ(run(515, {{L"X", I4(-1)}, {L"Y", I4(-1)}}).GetI2(L"Result"), -1);
    EXPECT_EQ(run(516).GetI2(L"Result"), 0);
    EXPECT_EQ(run(517).GetI2(L"Result"), 0);
    EXPECT_EQ(run(513).GetI2(L"Result"), -1);
    ASSERT_EQ(s->SetProperty(L"SplitterExStyle", UI4(2)), S_OK);
    // The answer of 513 follows the non-interactive style: -1 before it is set, 0 after.
    EXPECT_EQ(run(513).GetI2(L"Result"), 0);

    // Focus and the default active pane.
    EXPECT_EQ(run(518, {{L"Pane", I4(1)}}).GetI2(L"Result"), -1);
    EXPECT_EQ(GetFocus(), b->m_hWnd);
    // 506 answers the index of the pane that has the focus.
    EXPECT_EQ(run(506).GetI4(L"Result"), 1);
    EXPECT_EQ(run(504).GetI2(L"Result"), -1);
    // 504 moves the focus to the default pane, still index 0 as 507 confirms below.
    EXPECT_EQ(GetFocus(), a->m_hWnd);
    EXPECT_EQ(run(507).GetI4(L"Result"), 0);
    EXPECT_EQ(run(519, {{L"Pane", I4(1)}}).GetI2(L"Result"), -1);
    EXPECT_EQ(run(507).GetI4(L"Result"), 1);
    // An index that names no pane is refused through Result, and the call itself still succeeds.
    EXPECT_EQ(run(519, {{L"Pane", I4(3)}}).GetI2(L"Result"), 0);

    // Single-pane mode: the shown pane fills the rectangle, the bar is gone.
    EXPECT_EQ(run(520, {{L"Pane", I4(1)}}).GetI2(L"Result"), -1);
    EXPECT_EQ(run(508).GetI2(L"Result"), 1);
    EXPECT_FALSE(IsWindowVisible(a->m_hWnd));
    // The remaining pane gets the whole splitter rectangle, margins kept, so its left and top are
    // 3 below.
    EXPECT_EQ(this->PaneRect(s, b), s->m_rcSplitter);
    Bag single = run(509, {{L"Pane", I4(1)}});
    EXPECT_EQ(single.GetI4(L"Left"), 3);
    EXPECT_EQ(single.GetI4(L"Top"), 3);
    EXPECT_EQ(run(528).GetI2(L"Result"), 0);
    // In 520, -1 means no single pane: it ends the mode and shows the hidden pane again. Any other
    // index without a pane, such as 4, is refused.
    EXPECT_EQ(run(520, {{L"Pane", I4(-1)}}).GetI2(L"Result"), -1);
    EXPECT_TRUE(IsWindowVisible(a->m_hWnd));
    EXPECT_EQ(run(520, {{L"Pane", I4(4)}}).GetI2(L"Result"), 0);

    // Pane windows by command.
    run(521, {{L"Pane", I4(2)}, {L"Update", I2(-1)}});
    // The command just sent named pane 2, so the attached windows must be unchanged.
    EXPECT_EQ(s->m_hWndPane[0], a->m_hWnd);
    Bag swap;
    // The panes are passed as component pointers, not as window handles; the splitter gets the
    // windows from them.
    swap.SetPtr(L"WndLeftTop", static_cast<IUIComponent*>(b))
        .SetPtr(L"WndRightBottom", static_cast<IUIComponent*>(a))
        .Set(L"Update", I2(-1));
    ASSERT_EQ(this->Run(s, 522, swap), S_OK);
    // After the exchange b stands in the first place, which shows that -1 in "Update" laid the
    // panes out at once.
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, b)), std::make_pair(3L, 103L));
    Bag setOne;
    // After the exchange the order is b, a. This write puts a first without a layout, so for a
    // moment both places hold a; the next one puts b second and lays out, which restores the order
    // a, b.
    setOne.SetPtr(L"Wnd", static_cast<IUIComponent*>(a)).Set(L"Pane", I4(0)).Set(L"Update", I2(1));
    ASSERT_EQ(this->Run(s, 521, setOne), S_OK);
    EXPECT_EQ(s->m_hWndPane[0], a->m_hWnd);
    setOne.SetPtr(L"Wnd", static_cast<IUIComponent*>(b)).Set(L"Pane", I4(1)).Set(L"Update", I2(-1));
    ASSERT_EQ(this->Run(s, 521, setOne), S_OK);
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, b)), std::make_pair(103L + bar, 203L));

    // 524: -1 centres; "Update" 1 is no VARIANT_TRUE, so nothing is laid out.
    Bag centre = run(524, {{L"Pos", I4(-1)}, {L"Update", I2(-1)}});
    EXPECT_EQ(centre.GetI2(L"Result"), -1);
    EXPECT_EQ(s->m_xySplitterPos, s->UsableExtent() / 2);
    // Taken while the bar is centred, to compare with after the move to 60.
    const ATL::CRect before = this->PaneRect(s, a);
    run(524, {{L"Pos", I4(60)}, {L"Update", I2(1)}});
    EXPECT_EQ(s->m_xySplitterPos, 60);
    EXPECT_EQ(this->PaneRect(s, a), before);

    // The proportion: stored, and applied without layout.
    ASSERT_EQ(s->SetProperty(L"ProportionalPos", Bool(true)), S_OK);
    run(525);
    // 525 turns the current position into the stored proportion, in ten-thousandths of the usable
    // extent.
    EXPECT_EQ(s->m_nProportionalPos, MulDiv(60, 10000, s->UsableExtent()));
    // Written directly, so that the position after 526 can only come from this value: 5000 is half
    // of the usable extent.
    s->m_nProportionalPos = 5000;
    run(526);
    EXPECT_EQ(s->m_xySplitterPos, MulDiv(5000, s->UsableExtent(), 10000));
    // The position has changed twice since the snapshot, and the pane has not moved in either
    // case.
    EXPECT_EQ(this->PaneRect(s, a), before);

    // Odd answers.
    Bag any;
    // 523 is answered as not implemented, while 512 accepts a bag and returns S_OK.
    EXPECT_EQ(this->Run(s, 523, any), E_NOTIMPL);
    EXPECT_EQ(this->Run(s, 512, any), S_OK);
    // These commands need a bag for their inputs or answers, so a null one is refused. 505 needs
    // neither and accepts null.
    for (long id : {504L, 506L, 509L, 510L, 511L, 512L, 514L, 518L, 520L, 521L, 522L, 524L, 528L})
        EXPECT_EQ(s->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
    // Sent twice on purpose: the second inversion takes the ghost bar off the screen again.
    EXPECT_EQ(s->Execute(505, nullptr), S_OK);
    EXPECT_EQ(s->Execute(505, nullptr), S_OK);
}

TYPED_TEST(Splitters, Command427PlacesTheComponentFromTheBagOrFromWhat162Answers) {
    TypeParam* s = this->MakeSplitter(RECT{0, 0, 200, 150});
    ASSERT_TRUE(s);
    Bag bag;
    bag.Set(L"Left", I4(10)).Set(L"Top", I4(20)).Set(L"Width", I4(120)).Set(L"Height", I4(90));
    // The bag gives a corner and a size, the window rectangle two corners: 10 + 120 = 130 and 20 +
    // 90 = 110.
    ASSERT_EQ(this->Run(s, 427, bag), S_OK);
    RECT rc{};
    GetWindowRect(s->m_hWnd, &rc);
    // The component is a child window, so its place is compared in the host's client coordinates.
    MapWindowPoints(nullptr, this->host(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(ATL::CRect(rc), (RECT{10, 20, 130, 110}));
    // Without a bag, the rectangle comes from command 162. The window must not move, and the
    // layout rectangle below must agree with it.
    ASSERT_EQ(s->Execute(427, nullptr), S_OK);
    GetWindowRect(s->m_hWnd, &rc);
    MapWindowPoints(nullptr, this->host(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(ATL::CRect(rc), (RECT{10, 20, 130, 110})) << "the rectangle 162 answers, applied again";
    EXPECT_EQ(ATL::CRect(s->GetLayoutRect()), (RECT{10, 20, 130, 110}));
}

TYPED_TEST(Splitters, TheFilterAbsorbsAPanesCommandUntilItIsSwitchedOn) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300));
    ASSERT_TRUE(s);
    auto [a, b] = this->AddPanes(s);
    // Drops what the parent recorded while the splitter and its panes were made.
    this->parent->messages.clear();
    // Sent as a pane's button would send it: the control's id and code in wParam, its window in
    // lParam.
    SendMessageW(s->m_hWnd, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
    EXPECT_TRUE(this->parent->calls.empty());
    // The filter property starts at 0, as the round-trip test shows; 1 lets a pane's commands
    // through to the parent.
    ASSERT_EQ(s->SetProperty(L"IOFilter", Int(1)), S_OK);
    SendMessageW(s->m_hWnd, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
    ASSERT_EQ(this->parent->commands.size(), 1u);
    EXPECT_EQ(this->parent->commands[0].id, 7);
    EXPECT_EQ(this->parent->commands[0].code, BN_CLICKED);
    // Exactly one WM_COMMAND, so the first was dropped and not merely held back until the switch.
    EXPECT_EQ(this->parent->messages, std::vector<UINT>{WM_COMMAND});
}

DWORD g_ticks = 9000;
// A clock that moves on by 5 at each reading, so a timed span is never zero however fast the test
// runs. The counter carries on between the two typed runs, since only differences matter.
DWORD WINAPI SlowTicks() { return g_ticks += 5; }

TYPED_TEST(Splitters, CreationFinishedAttachesThePanesAndIsTimed) {
    TypeParam* s = this->MakeSplitter(this->Rect(206, 300), {{L"SplitterPos", I4(100)}});
    ASSERT_TRUE(s);
    Pane* a = this->AddPane(s, RGB(255, 0, 0));
    this->AddPane(s, RGB(0, 0, 255));
    // Empties the recorded tasks, so that the count of two below covers only the messages sent
    // here.
    DaZuveTest_Reset();
    const core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    long result = -1;
    BOOL handled = FALSE;
    // From another sender: timed, but nothing attached.
    EXPECT_EQ(s->DispatchEvent(this->parent, UIMSG_CREATE_FINISHED, s->m_hWnd, 0, 0, &result, &handled), S_OK);
    // The message came from the parent and not from the splitter itself, so the panes are still
    // unattached although a position is set.
    EXPECT_EQ(s->m_hWndPane[0], nullptr);
    // The splitter is now both the sender and the component named in wParam, which is what makes
    // it attach its panes.
    EXPECT_EQ(s->DispatchEvent(s, UIMSG_CREATE_FINISHED, s->m_hWnd,
                               reinterpret_cast<WPARAM>(static_cast<IUIComponent*>(s)), 0, &result, &handled),
              S_OK);
    // Put back before the first ASSERT that follows, because a failing ASSERT leaves the test and
    // would keep the false clock for later tests.
    core::SetCreationTickSource(previous);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s->m_hWndPane[0], a->m_hWnd);
    // Attaching also lays out here, because the position came in with the creation bag.
    EXPECT_EQ(Along<TypeParam>(this->PaneRect(s, a)), std::make_pair(3L, 103L));
    const auto tasks = dazuve_test::PerfTasks();
    // Two tasks, so the message from the other sender was timed as well.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].name, L"CreateComponentFinished");
    // Searched rather than compared, so the type name may carry more text around the class name.
    EXPECT_NE(tasks[1].typeName.find(this->kVertical ? L"CVerSplitterComponent" : L"CHorSplitterComponent"),
              std::wstring::npos);
    // Without a place for the result, the dispatch answers E_FAIL.
    EXPECT_EQ(s->DispatchEvent(s, UIMSG_CREATE_FINISHED, s->m_hWnd, 0, 0, nullptr, &handled), E_FAIL);
}

}  // namespace
