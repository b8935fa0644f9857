// The tab strip template's list and layout: insertion, removal, moves,
// selection, the hot tab, the layout of scrolled and pinned strips, the
// equal layout, the total extent and DrawAll.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tab_strip_test_support.h"

namespace tabtest {
namespace {

using Calls = std::vector<std::string>;

// Only the sign of the index matters: -1 goes before every tab, while 0 and 5 both append, so 0
// does not mean "before the first tab". AddTabs passes 0, 1, ... and gets its tabs in order for
// the same reason.
TEST_F(TabStripTest, InsertPutsNegativeIndexFirstAndAnyOtherLast) {
    AddTabs(2);
    strip->InsertTab(-1, L"front");
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"front", L"0", L"1"}));
    strip->InsertTab(0, L"zero");
    strip->InsertTab(5, L"five");
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"front", L"0", L"1", L"zero", L"five"}));
}

TEST_F(TabStripTest, InsertGivesSizesOfZeroOrLessSixtyAndTheDefaults) {
    strip->InsertTab(0, -3, 0, L"a", nullptr, 0x1234);
    strip->InsertTab(80, 20, 0, L"b");
    // Taken only after both insertions, because adding a tab may move the items and leave an
    // earlier reference dangling.
    const CTabItem& a = strip->m_tabs[0];
    EXPECT_EQ(a.width, 60);
    EXPECT_EQ(a.height, 60);
    EXPECT_EQ(a.state, CTabItem::kNormal);
    EXPECT_EQ(a.param, 0x1234u);
    EXPECT_FALSE(a.interfaceParam);
    EXPECT_EQ(a.flashTogglesLeft, -1);
    EXPECT_EQ(a.fadeAlpha, 0.0f);
    EXPECT_EQ(strip->m_tabs[1].width, 80);
    EXPECT_EQ(strip->m_tabs[1].height, 20);
}

TEST_F(TabStripTest, TextMeasuringMoreThan45PixelsBecomesTheTooltip) {
    struct Case {
        long measured;
        bool tooltip;
    };
    // The limit is exclusive: a text of 45 pixels still counts as fitting, one of 46 gets the
    // tooltip.
    for (const Case& c : {Case{45, false}, Case{46, true}, Case{0, false}, Case{200, true}}) {
        SCOPED_TRACE(c.measured);
        strip->measure = [&](const wchar_t*) { return c.measured; };
        strip->InsertTab(0, L"caption");
        EXPECT_EQ(strip->m_tabs.back().tooltip == _bstr_t(L"caption"), c.tooltip);
        // The comparison above would also be false for a wrong but non-empty tooltip; this check
        // makes sure that a short text leaves it empty.
        EXPECT_EQ(strip->m_tabs.back().tooltip.length() != 0, c.tooltip);
    }
    // A tooltip given is kept whatever the text measures.
    strip->InsertTab(60, 60, 0, L"caption", nullptr, 0, L"own tip");
    EXPECT_EQ(strip->m_tabs.back().tooltip, _bstr_t(L"own tip"));

    // With the host's font: the expectation from the same measurement.
    strip->measure = nullptr;
    // With measure unset, MeasureText falls back to TextWidth, the same function the expectation
    // calls, so the result does not depend on how wide the installed font is.
    for (const wchar_t* text : {L"Ab", L"A much longer caption than fits"}) {
        strip->InsertTab(0, text);
        EXPECT_EQ(strip->m_tabs.back().tooltip.length() != 0, strip->TextWidth(text) > 45) << strip->TextWidth(text);
    }
}

TEST_F(TabStripTest, EveryChangeOfTheListRunsTheRelayoutSequence) {
    // The whole list is compared, so a hook that is added, dropped or called in another order
    // fails the test. CalcTotalExtent and Layout still run the template's code after being
    // recorded; the other hooks here only record.
    const Calls full{"CalcTotalExtent", "Redraw", "Layout", "PlaceChildButtons", "UpdateScrollButtons",
                     "UpdateToolTips"};
    strip->InsertTab(0, L"a");
    EXPECT_EQ(strip->calls, full);

    strip->m_transparentUnusedArea = true;
    strip->ClearCalls();
    strip->InsertTab(0, L"b");
    Calls withArea = full;
    withArea.push_back("UpdateUnusedArea");
    EXPECT_EQ(strip->calls, withArea);

    strip->ClearCalls();
    EXPECT_TRUE(strip->RemoveTab(0));
    EXPECT_EQ(strip->calls, withArea);

    // Without relayout; and remove-all only refreshes the tooltips.
    strip->InsertTab(0, L"c");
    strip->ClearCalls();
    // RemoveTabAt takes the tab out without calling a single recorded hook, so its caller has to
    // bring the layout and the tooltips up to date.
    EXPECT_TRUE(strip->RemoveTabAt(0));
    EXPECT_TRUE(strip->calls.empty());
    strip->ClearCalls();
    EXPECT_TRUE(strip->RemoveAllTabs());
    EXPECT_EQ(strip->calls, Calls{"UpdateToolTips"});
}

TEST_F(TabStripTest, RemoveRefusesBadIndexesAndMakesTheNextTabHot) {
    AddTabs(3);
    strip->SelectTab(0, FALSE, 0);
    EXPECT_FALSE(strip->RemoveTab(3));
    EXPECT_FALSE(strip->RemoveTab(-1));
    EXPECT_FALSE(strip->RemoveTabAt(3));
    EXPECT_EQ(strip->GetCount(), 3);
    EXPECT_TRUE(strip->RemoveTab(1));
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"0", L"2"}));
    // Tab "2" slides into index 1, the place of the removed tab, and becomes hot there; the
    // selection on tab "0" is not disturbed.
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kSelected, CTabItem::kHot}));
}

TEST_F(TabStripTest, RemoveAllResetsTheScrollIndexesAndTakesTheStripAgain) {
    StripOf(RECT{0, 0, 250, 30}, 5, 100);
    // A first index other than 0 is needed here, or the reset below would prove nothing. Two of
    // the 100-pixel tabs fit whole into 250, so the highest first index is 5 - 2 = 3.
    strip->SetFirstVisibleIndex(3);
    strip->Layout();
    ASSERT_EQ(strip->GetHighestFirstIndex(), 3);
    // The source rectangle changes without a SetStrip call, so GetStrip can return the new size
    // only if RemoveAllTabs asks GetStripRect again.
    strip->stripSource = RECT{0, 0, 300, 40};
    EXPECT_TRUE(strip->RemoveAllTabs());
    EXPECT_EQ(strip->GetCount(), 0);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 0);
    EXPECT_EQ(strip->GetHighestFirstIndex(), 0);
    EXPECT_EQ(strip->GetLowestFirstIndex(), 0);
    EXPECT_TRUE(SameRect(strip->GetStrip(), RECT{0, 0, 300, 40}));
}

// Three tabs of 100 pixels; the rectangles after Layout.
struct LayoutCase {
    const char* name;
    bool horizontal;
    long stripSize;
    int pinned;
    // The index set before Layout; wantFirst is what Layout makes of it.
    int firstVisible;
    int wantFirst;
    int wantLast;
    // The smallest first index that brings the last tab into view. Without pinned tabs two of
    // three fit into 250, giving 3 - 2 = 1; one pinned tab leaves 150 pixels, room for one
    // scrolled tab, giving 3 - 1 = 2.
    int wantHighest;
    // Equals the pinned count in these cases, since pinned tabs keep their place and scrolling
    // starts after them.
    int wantLowest;
    std::vector<std::pair<long, long>> spans;  // start, end along the strip; (0, 0) empty
};

TEST_F(TabStripTest, LayoutPlacesScrolledAndPinnedTabs) {
    // A first index above the highest is not clamped to the highest but falls back to the lowest:
    // 5 becomes 0 without pinned tabs, and 3 becomes 1 with one pinned. A tab that does not fit
    // whole gets an empty rectangle, not a clipped one.
    const std::vector<LayoutCase> cases{
        {"first 0: tab 2 cut off", true, 250, 0, 0, 0, 1, 1, 0, {{0, 100}, {100, 200}, {0, 0}}},
        {"first 1", true, 250, 0, 1, 1, 2, 1, 0, {{0, 0}, {0, 100}, {100, 200}}},
        {"first above the highest", true, 250, 0, 5, 0, 1, 1, 0, {{0, 100}, {100, 200}, {0, 0}}},
        {"everything fits", true, 300, 0, 0, 0, 2, 0, 0, {{0, 100}, {100, 200}, {200, 300}}},
        {"pinned, first 1", true, 250, 1, 1, 1, 1, 2, 1, {{0, 100}, {100, 200}, {0, 0}}},
        {"pinned, scrolled to 2", true, 250, 1, 2, 2, 2, 2, 1, {{0, 100}, {0, 0}, {100, 200}}},
        {"pinned, first above the highest snaps to the pinned count", true, 250, 1, 3, 1, 1, 2, 1,
         {{0, 100}, {100, 200}, {0, 0}}},
        {"pinned, first below the pinned count", true, 250, 1, 0, 1, 1, 2, 1, {{0, 100}, {100, 200}, {0, 0}}},
        {"vertical, first 0", false, 250, 0, 0, 0, 1, 1, 0, {{0, 100}, {100, 200}, {0, 0}}},
        {"vertical, first 1", false, 250, 0, 1, 1, 2, 1, 0, {{0, 0}, {0, 100}, {100, 200}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        strip->RemoveAllTabs();
        const RECT rc = c.horizontal ? RECT{0, 0, c.stripSize, 30} : RECT{0, 0, 40, c.stripSize};
        StripOf(rc, 3, 100, c.horizontal);
        // The strip is shared by all cases, so the pinned count and first index of the previous
        // case are still set while StripOf adds the tabs. Both are overwritten before the Layout
        // whose result is checked.
        strip->SetPinnedCount(c.pinned);
        strip->SetFirstVisibleIndex(c.firstVisible);
        strip->Layout();
        EXPECT_EQ(strip->GetFirstVisibleIndex(), c.wantFirst);
        EXPECT_EQ(strip->GetLastVisibleIndex(), c.wantLast);
        EXPECT_EQ(strip->GetHighestFirstIndex(), c.wantHighest);
        EXPECT_EQ(strip->GetLowestFirstIndex(), c.wantLowest);
        for (int i = 0; i < 3; ++i) {
            const auto [from, to] = c.spans[i];
            RECT want{};
            if (to != 0) want = c.horizontal ? RECT{from, 0, to, 30} : RECT{0, from, 40, to};
            EXPECT_TRUE(SameRect(strip->m_tabs[i].rect, want))
                << "tab " << i << " " << Show(strip->m_tabs[i].rect) << " wanted " << Show(want);
        }
    }
}

TEST_F(TabStripTest, PinnedTabsRectAndRectInsideStrip) {
    StripOf(RECT{0, 0, 250, 30}, 3, 100);
    RECT pinned{1, 1, 1, 1};
    EXPECT_FALSE(strip->GetPinnedTabsRect(&pinned));
    strip->SetPinnedCount(2);
    strip->Layout();
    EXPECT_TRUE(strip->GetPinnedTabsRect(&pinned));
    EXPECT_TRUE(SameRect(pinned, RECT{0, 0, 200, 30}));
    // More pinned tabs than the strip has tabs is answered like none at all.
    strip->SetPinnedCount(4);
    EXPECT_FALSE(strip->GetPinnedTabsRect(&pinned));

    struct Case {
        RECT rc;
        bool inside;
    };
    // The start has a tolerance of one pixel, so -1 passes and -2 does not; the end has none, so
    // 250 passes and 251 does not. Rectangles without width are refused wherever they lie.
    for (const Case& c : {Case{{0, 0, 100, 30}, true}, Case{{200, 0, 250, 30}, true}, Case{{200, 0, 251, 30}, false},
                          Case{{-1, 0, 50, 30}, true}, Case{{-2, 0, 50, 30}, false}, Case{{0, 0, 0, 0}, false},
                          Case{{10, 0, 10, 30}, false}}) {
        EXPECT_EQ(strip->RectInsideRect(c.rc) != FALSE, c.inside) << Show(c.rc);
    }
}

TEST_F(TabStripTest, LayoutEqualSharesTheStripAndLeavesTheRemainder) {
    strip->stripSource = RECT{0, 0, 100, 30};
    AddTabs(3);
    strip->ClearCalls();
    // 100 / 3 gives 33 pixels each, and the last pixel, 99 to 100, stays unused. Width and height
    // are both set to the share, but the rectangles keep the strip's full height of 30.
    EXPECT_TRUE(strip->LayoutEqual());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->m_tabs[i].width, 33);
        EXPECT_EQ(strip->m_tabs[i].height, 33);
        EXPECT_TRUE(SameRect(strip->m_tabs[i].rect, RECT{33 * i, 0, 33 * (i + 1), 30})) << Show(strip->m_tabs[i].rect);
    }
    EXPECT_EQ(strip->calls, Calls{"Redraw"});

    strip->RemoveAllTabs();
    strip->SetHorizontal(false);
    strip->stripSource = RECT{0, 0, 40, 100};
    AddTabs(2);
    EXPECT_TRUE(strip->LayoutEqual());
    EXPECT_TRUE(SameRect(strip->m_tabs[1].rect, RECT{0, 50, 40, 100}));
}

TEST_F(TabStripTest, CalcTotalExtentEndsTheStripAfterAllTabs) {
    // The source starts at (5, 2) and the stored strip at (0, 0), so the result shows which one is
    // used. Horizontally the end is 5 + 100 + 70 = 175, vertically 2 + 20 + 40 = 62; the other
    // edges stay as in the source, and the stored strip is not changed.
    strip->stripSource = RECT{5, 2, 250, 30};
    strip->SetStrip(RECT{0, 0, 250, 30});
    strip->InsertTab(100, 20, 0, L"a");
    strip->InsertTab(70, 40, 0, L"b");
    RECT out{};
    strip->CalcTotalExtent(&out);
    EXPECT_TRUE(SameRect(out, RECT{5, 2, 175, 30})) << Show(out);
    EXPECT_TRUE(SameRect(strip->GetStrip(), RECT{0, 0, 250, 30}));
    strip->SetHorizontal(false);
    strip->CalcTotalExtent(&out);
    EXPECT_TRUE(SameRect(out, RECT{5, 2, 250, 62})) << Show(out);
}

// The order after MoveTab on tabs 0..4, with tab "2" selected, one pinned
// tab, and every tab's fields told apart by its text.
TEST_F(TabStripTest, MoveTabTable) {
    struct Case {
        int from;
        int to;
        BOOL answer;
        const wchar_t* order;
    };
    // The target is a gap counted before the tab is taken out, so a move to the right lands at to
    // - 1: 2 to 4 puts "2" just before "4". A target of 5, the count, means the end. 2 to 3 is the
    // gap right behind the tab itself and answers FALSE, yet 2 to 2 answers TRUE with the order
    // equally unchanged.
    const Case cases[] = {
        {2, 3, FALSE, L"01234"}, {2, 4, TRUE, L"01324"}, {3, 0, TRUE, L"30124"}, {2, 2, TRUE, L"01234"},
        {0, 5, TRUE, L"12340"},  {4, 1, TRUE, L"04123"}, {5, 0, FALSE, L"01234"}, {0, 6, FALSE, L"01234"},
        {-1, 2, FALSE, L"01234"}, {1, -1, FALSE, L"01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        strip->RemoveAllTabs();
        StripOf(RECT{0, 0, 600, 30}, 5, 100);
        for (int i = 0; i < 5; ++i) {
            strip->m_tabs[i].param = 100 + i;
            strip->m_tabs[i].width = 50 + i;
            strip->m_tabs[i].tooltip = (L"tip" + std::to_wstring(i)).c_str();
        }
        strip->SetPinnedCount(1);
        strip->SelectTab(2, FALSE, 0);
        EXPECT_EQ(strip->MoveTab(c.from, c.to), c.answer);
        std::wstring order;
        for (const std::wstring& t : strip->Texts()) order += t;
        EXPECT_EQ(order, c.order);
        for (int i = 0; i < 5; ++i) {
            const CTabItem& tab = strip->m_tabs[i];
            // The text's digit is the tab's old index, from which all other expected values
            // follow; a move that left a field or the selection behind would show up here.
            const int was = static_cast<const wchar_t*>(tab.text)[0] - L'0';
            EXPECT_EQ(tab.param, 100u + was);
            EXPECT_EQ(tab.width, 50 + was);
            EXPECT_EQ(tab.tooltip, _bstr_t((L"tip" + std::to_wstring(was)).c_str()));
            EXPECT_EQ(tab.IsSelected(), was == 2);
        }
        // The count stays 1 even when a move crosses the pinned border, as 3 to 0 does, so another
        // tab becomes the pinned one.
        EXPECT_EQ(strip->GetPinnedCount(), 1);
    }
}

TEST_F(TabStripTest, SelectTabReportsThePreviousSelection) {
    AddTabs(3);
    EXPECT_EQ(strip->SelectTab(3, TRUE, 0), -1);
    EXPECT_EQ(strip->SelectTab(-1, TRUE, 0), -1);
    // -1 stands both for a refused index and for no previous selection; only the missing
    // notification tells the two apart.
    EXPECT_TRUE(strip->selChanges.empty());

    EXPECT_EQ(strip->SelectTab(1, TRUE, 0), -1);
    EXPECT_EQ(strip->SelectTab(2, TRUE, 1), 1);
    EXPECT_EQ(strip->SelectTab(2, TRUE, 0), -1);  // already selected: no previous
    EXPECT_EQ(strip->SelectTab(0, FALSE, 0), 2);
    // The three valid calls with TRUE notify, including the one that selects tab 2 again. The last
    // call passes FALSE and still returns the previous index, but notifies nobody.
    ASSERT_EQ(strip->selChanges.size(), 3u);
    EXPECT_EQ(strip->selChanges[0].oldIndex, -1);
    EXPECT_EQ(strip->selChanges[1].oldIndex, 1);
    EXPECT_EQ(strip->selChanges[1].newIndex, 2);
    EXPECT_EQ(strip->selChanges[1].extra, 1);
    EXPECT_EQ(strip->selChanges[2].oldIndex, -1);
    EXPECT_EQ(strip->selChanges[2].newIndex, 2);
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kSelected, CTabItem::kNormal, CTabItem::kNormal}));
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
}

TEST_F(TabStripTest, SelectTabAndShowScrollsTheTabIntoView) {
    StripOf(RECT{0, 0, 250, 30}, 5, 100);
    ASSERT_EQ(strip->GetHighestFirstIndex(), 3);
    strip->SelectTabAndShow(4, FALSE, 0);
    // Two whole tabs fit, so first index 3 is enough to show tab 4 in the second place.
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 3);
    EXPECT_TRUE(SameRect(strip->m_tabs[4].rect, RECT{100, 0, 200, 30}));
    strip->SelectTabAndShow(1, FALSE, 0);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 1);
    // A tab already in view does not scroll.
    strip->ClearCalls();
    strip->EnsureVisible(2);
    EXPECT_EQ(strip->GetFirstVisibleIndex(), 1);
    EXPECT_TRUE(strip->calls.empty());
}

TEST_F(TabStripTest, SetHotTabKeepsTheSelectedTab) {
    AddTabs(3);
    strip->SelectTab(1, FALSE, 0);
    EXPECT_TRUE(strip->SetHotTab(0));
    EXPECT_FALSE(strip->SetHotTab(0));
    EXPECT_TRUE(strip->SetHotTab(1));  // tab 0 cools; tab 1 stays selected
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kNormal, CTabItem::kSelected, CTabItem::kNormal}));
    EXPECT_TRUE(strip->SetHotTab(2));
    // -1 cools the hot tab without heating another, and answers TRUE because tab 2 changed.
    EXPECT_TRUE(strip->SetHotTab(-1));
    EXPECT_EQ(strip->States(), (std::vector<long>{CTabItem::kNormal, CTabItem::kSelected, CTabItem::kNormal}));
}

TEST_F(TabStripTest, DrawAllDrawsEveryTabWithOrWithoutItsState) {
    StripOf(RECT{0, 0, 250, 30}, 3, 100);
    strip->SelectTab(1, FALSE, 0);
    // A null device context will do because the fake host's DrawItem only records its arguments.
    EXPECT_TRUE(strip->DrawAll(nullptr, TRUE));
    ASSERT_EQ(strip->drawn.size(), 3u);
    EXPECT_EQ(strip->drawn[1].state, CTabItem::kSelected);
    EXPECT_TRUE(SameRect(strip->drawn[1].rect, RECT{100, 0, 200, 30}));
    // Tab 2 does not fit into 250 pixels but is still passed to DrawItem, with an empty rectangle
    // that an override has to cope with.
    EXPECT_TRUE(SameRect(strip->drawn[2].rect, RECT{}));
    strip->drawn.clear();
    EXPECT_TRUE(strip->DrawAll(nullptr, FALSE));
    ASSERT_EQ(strip->drawn.size(), 3u);
    EXPECT_EQ(strip->drawn[1].state, CTabItem::kNormal);
    // Drawing without state reports kNormal to DrawItem but must leave the selection in the list
    // as it was.
    EXPECT_TRUE(strip->m_tabs[1].IsSelected());
}

TEST_F(TabStripTest, ItemAccessAndTheInterfaceValue) {
    AddTabs(2);
    CTabItem* item = nullptr;
    EXPECT_TRUE(strip->GetItem(1, &item));
    EXPECT_EQ(item, &strip->m_tabs[1]);
    EXPECT_FALSE(strip->GetItem(2, &item));
    EXPECT_EQ(item, nullptr);

    CountedUnknown object;
    CTabItem copy = strip->m_tabs[0];
    copy.interfaceParam = UIObjectPtr<IUnknown>(&object);
    copy.text = L"copied";
    EXPECT_FALSE(strip->SetItemAt(2, copy));
    EXPECT_TRUE(strip->SetItemAt(1, copy));
    EXPECT_EQ(strip->Texts(), (std::vector<std::wstring>{L"0", L"copied"}));
    EXPECT_EQ(object.refs, 3u);  // ours, the copy's, the tab's

    // A non-null start value makes it visible that a failing call clears the output.
    IUnknown* got = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(strip->GetItemParam(5, &got), E_FAIL);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(strip->GetItemParam(1, &got), S_OK);
    EXPECT_EQ(got, &object);
    // The caller receives a reference of its own and has to release it.
    EXPECT_EQ(object.refs, 4u);
    got->Release();
    copy.interfaceParam.Release();
    // The object lives on the stack while the strip lasts until TearDown, so the tab has to give
    // up its reference before this scope ends.
    strip->RemoveAllTabs();
    EXPECT_EQ(object.refs, 1u);
}

}  // namespace
}  // namespace tabtest
