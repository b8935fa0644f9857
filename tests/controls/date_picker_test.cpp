// The date picker: creation as a popup, commands 806-808, the calendar of
// a month, marking, the mouse (hover, press, release, auto-repeat), the
// modal run and a listener that destroys the picker.
#include <windows.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "date_picker_test_support.h"

namespace {

using dptest::C;
using dptest::DatePickerCell;
using dptest::DatePickerTest;
using dptest::Listener;
using testsupport::Bag;

// Zeller's congruence: 0 Sunday .. 6 Saturday of the first of a month.
int ReferenceFirstWeekday(long year, int month) {
    long y = year;
    int m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. February 2024 becomes month 14 of 2023.
    if (m < 3) {
        m += 12;
        --y;
    }
    const long k = y % 100;
    const long j = y / 100;
    // Adding 5 * j gives the same remainder as the usual minus 2 * j and keeps the sum from going
    // negative, where % would give a negative result. For March 2025 the sum is 1 + 10 + 25 + 6 +
    // 5 + 100 = 147, so h is 0, a Saturday.
    const long h = (1 + (13 * (m + 1)) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
    // Turns the count from Saturday into one from Sunday: 0 (Saturday) becomes 6 and 1 (Sunday)
    // becomes 0.
    return static_cast<int>((h + 6) % 7);
}

SYSTEMTIME Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

TEST_F(DatePickerTest, IsATopmostPopupOfFixedSizeWithAMenuStyleChild) {
    C* picker = MakePicker(true);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(IsWindow(picker->m_hWnd));
    const LONG style = GetWindowLongW(picker->m_hWnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(picker->m_hWnd, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    RECT window{};
    GetWindowRect(picker->m_hWnd, &window);
    EXPECT_EQ(window.right - window.left, C::kWidth);
    EXPECT_EQ(window.bottom - window.top, C::kHeight);
    IUIComponent* style_ = nullptr;
    // The child comes back with a reference that the Release below gives up, and its class name is
    // a BSTR that the test frees.
    ASSERT_EQ(picker->GetChildComponentByName(L"ID_MENU_STYLE", &style_), S_OK);
    ASSERT_TRUE(style_);
    BSTR name = nullptr;
    style_->UIGetClassName(&name);
    EXPECT_STREQ(name, L"MenuStyle");
    SysFreeString(name);
    style_->Release();
    // 4 buttons, 7 headers, 43 days.
    ASSERT_EQ(picker->Cells().size(), 54u);
    // Position in Cells() and cell id are two separate numberings. This ties their starting points
    // together, so that one weekday offset can serve both the index and the id of a month's first
    // day.
    EXPECT_EQ(picker->Cells()[datepicker::kFirstDayIndex]->id, datepicker::kFirstDay);

    // The cast gives the null pointer the bag's type. Creation and the commands answer a null bag
    // with different codes, so each is checked for its own.
    EXPECT_EQ(picker->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    for (const long command : {C::kCmdOpen, C::kCmdShowMonth, C::kCmdMarkDays})
        EXPECT_EQ(picker->Execute(command, nullptr), E_POINTER) << command;
}

TEST_F(DatePickerTest, CellLayoutFollowsTheGrid) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    // Client 172 x 203, shrunk by 2: header 25 high, status 26.
    EXPECT_EQ(picker->WeekdayBand().top, 27);
    EXPECT_EQ(picker->WeekdayBand().bottom, 49);
    // The inner area ends at 203 - 2 = 201, and the status line takes the last 26 pixels, from
    // 175.
    EXPECT_EQ(picker->StatusRect().top, 175);
    EXPECT_EQ(picker->StatusRect().bottom, 201);
    // Columns are 24 wide and start at 2, so header 7 begins at 2 + 6 * 24 = 146. Day rows are 22
    // high but only 21 apart, so neighbours share a pixel line: row 0 ends at 71 and row 1 starts
    // at 70. Cell 142 is row 6, column 0, with its top at 49 + 6 * 21 = 175, level with the status
    // line.
    const struct {
        int id;
        RECT rect;
    } cases[] = {
        {datepicker::kPrevYear, {4, 4, 22, 22}},     {datepicker::kPrevMonth, {24, 4, 42, 22}},
        {datepicker::kNextYear, {150, 4, 168, 22}},  {datepicker::kNextMonth, {130, 4, 148, 22}},
        {1, {2, 27, 26, 49}},                        {7, {146, 27, 170, 49}},
        {100, {2, 49, 26, 71}},                      {107, {2, 70, 26, 92}},
        {142, {2, 175, 26, 197}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DatePickerCell* cell = picker->FindCell(c.id);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(EqualRect(&cell->rect, &c.rect))
            << cell->rect.left << "," << cell->rect.top << "," << cell->rect.right << "," << cell->rect.bottom;
    }
    EXPECT_EQ(picker->FindCell(1)->textColour, RGB(255, 0, 0));
    EXPECT_EQ(picker->FindCell(2)->textColour, RGB(0, 0, 0));
    EXPECT_FALSE(picker->FindCell(3)->enabled);
    EXPECT_EQ(picker->FindCell(1)->text, L"Su");
    EXPECT_EQ(picker->FindCell(datepicker::kPrevYear)->statusText, L"Previous year");
}

TEST_F(DatePickerTest, OpenWithoutAMonthShowsTodayAndWritesItIntoTheBag) {
    const SYSTEMTIME today = Today();
    for (const bool yearGiven : {false, true}) {
        SCOPED_TRACE(yearGiven ? "nYear 2024, nMonth 0" : "neither");
        // The menu style places a popup it sees shown: the point still holds.
        C* picker = MakePicker(true);
        ASSERT_TRUE(picker);
        Listener listener;
        Bag bag;
        bag.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(&listener)).Set(L"x", 30L).Set(L"y", 40L);
        // A month of 0 counts as not given, and the year beside it is then dropped too: the picker
        // must show today's month in today's year, not in 2024.
        if (yearGiven) bag.Set(L"nYear", _variant_t(2024u)).Set(L"nMonth", _variant_t(0u));
        ASSERT_EQ(picker->Execute(C::kCmdOpen, bag), S_OK);
        // The bag carries values both ways. The entries must be there as VT_UINT afterwards even
        // when the caller set neither of them.
        EXPECT_EQ(bag.GetVT(L"nYear"), VT_UINT);
        EXPECT_EQ(bag.GetVT(L"nMonth"), VT_UINT);
        EXPECT_EQ(UIntEntry(bag, L"nYear"), today.wYear);
        EXPECT_EQ(UIntEntry(bag, L"nMonth"), today.wMonth);
        EXPECT_EQ(picker->Year(), today.wYear);
        EXPECT_EQ(picker->Month(), today.wMonth);
        EXPECT_TRUE(IsWindowVisible(picker->m_hWnd));
        RECT window{};
        GetWindowRect(picker->m_hWnd, &window);
        EXPECT_EQ(window.left, 30);
        // The popup opens one pixel below the point asked for: y 40 gives a top of 41, while x is
        // used as it is.
        EXPECT_EQ(window.top, 41);
        EXPECT_EQ(window.right - window.left, C::kWidth);
        // Common mode announces no month.
        EXPECT_TRUE(listener.Of(C::kMsgMonthShown).empty());
        // The picker was given the address of the listener, a local of this loop pass, so it is
        // destroyed while the listener still exists.
        Destroy(picker);
    }
}

TEST_F(DatePickerTest, OpenOutsideTheLimitsStillOpensOnTheMonthShownBefore) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    // A first month unlike today's tells the two possible fallbacks apart: the second Open must
    // keep May 2030 and not jump to the current month.
    ASSERT_EQ(Open(picker, nullptr, 2030, 5), S_OK);
    // Open answers S_OK even for a year it will not show. ShowMonth, by contrast, answers E_FAIL
    // for a month it refuses, such as 2023/14.
    ASSERT_EQ(Open(picker, nullptr, 2200, 5), S_OK);
    EXPECT_TRUE(IsWindowVisible(picker->m_hWnd));
    EXPECT_EQ(picker->Year(), 2030u);
    EXPECT_EQ(picker->Month(), 5u);
    EXPECT_EQ(picker->Title(), L"05 2030");
}

TEST_F(DatePickerTest, ShowMonthWrapsOneStepAndKeepsTheLimits) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    // Outside common mode each month shown is announced to the listener, which lets the test count
    // the changes. Open itself accounts for the first message.
    ASSERT_EQ(Open(picker, &listener, 2023, 6, [](Bag& b) { b.Set(L"bCommonMode", testsupport::Int(0)); }), S_OK);
    ASSERT_EQ(listener.Of(C::kMsgMonthShown).size(), 1u);

    // Month 13 is one step past December and becomes January of the next year. The message carries
    // the wrapped values, 2024 in wParam and 1 in lParam, not the ones passed in.
    ASSERT_EQ(ShowMonth(picker, 2023, 13), S_OK);
    EXPECT_EQ(picker->Year(), 2024u);
    EXPECT_EQ(picker->Month(), 1u);
    ASSERT_EQ(listener.Of(C::kMsgMonthShown).size(), 2u);
    EXPECT_EQ(listener.Of(C::kMsgMonthShown)[1].wParam, 2024u);
    EXPECT_EQ(listener.Of(C::kMsgMonthShown)[1].lParam, 1);

    // Month 14 is two steps past December, more than the wrap allows. A refused call must leave
    // the shown month alone and send no message, so the count stays at 2.
    EXPECT_EQ(ShowMonth(picker, 2023, 14), E_FAIL);
    EXPECT_EQ(ShowMonth(picker, 0, 0), E_FAIL);
    EXPECT_EQ(picker->Year(), 2024u);
    EXPECT_EQ(picker->Month(), 1u);
    EXPECT_EQ(listener.Of(C::kMsgMonthShown).size(), 2u);

    // Previous month on January: December of the year before.
    dptest::DatePickerTest::Click(picker, picker->FindCell(datepicker::kPrevMonth));
    EXPECT_EQ(picker->Year(), 2023u);
    EXPECT_EQ(picker->Month(), 12u);
    EXPECT_EQ(picker->Title(), L"12 2023");

    // On January of the minimum year nothing happens and nothing is told.
    ASSERT_EQ(ShowMonth(picker, 1900, 1), S_OK);
    // The count is taken after the jump to January 1900, which sends a message of its own. Both
    // backward buttons must then leave it unchanged, and the forward button shows that the picker
    // still reacts.
    const size_t told = listener.Of(C::kMsgMonthShown).size();
    Click(picker, picker->FindCell(datepicker::kPrevMonth));
    Click(picker, picker->FindCell(datepicker::kPrevYear));
    EXPECT_EQ(picker->Year(), 1900u);
    EXPECT_EQ(picker->Month(), 1u);
    EXPECT_EQ(listener.Of(C::kMsgMonthShown).size(), told);
    Click(picker, picker->FindCell(datepicker::kNextYear));
    EXPECT_EQ(picker->Year(), 1901u);
}

TEST_F(DatePickerTest, MonthLengthsFollowTheLeapYearRule) {
    // Years divisible by 100 are leap years only if 400 divides them too, hence 1900 and 2100 with
    // 28 days and 2000 with 29. The year 4000000000 is divisible by 400 and does not fit a signed
    // 32-bit number, so it catches a signed conversion. Months 0 and 13 have 0 days.
    const struct {
        unsigned year, month;
        int days;
    } cases[] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2100, 2, 28}, {2023, 4, 30},
                 {2023, 12, 31}, {4000000000u, 2, 29}, {2023, 0, 0},  {2023, 13, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(datepicker::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;

    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    // The upper limit is set to 2100 so that the picker accepts the latest year of the table that
    // the loop below shows.
    ASSERT_EQ(Open(picker, nullptr, 2000, 2, [](Bag& b) { b.Set(L"nMaxYear", _variant_t(2100u)); }), S_OK);
    for (const auto& c : cases) {
        if (c.year > 2100 || c.days == 0) continue;
        ASSERT_EQ(ShowMonth(picker, c.year, c.month), S_OK);
        EXPECT_EQ(picker->DaysInShownMonth(), c.days);
        int visible = 0;
        // Counting over the whole id range also catches day cells left visible by the longer month
        // shown before.
        for (int id = datepicker::kFirstDay; id <= datepicker::kLastDay; ++id) visible += picker->FindCell(id)->visible;
        EXPECT_EQ(visible, c.days) << c.year << "-" << c.month;
    }
}

TEST_F(DatePickerTest, FirstWeekdayMatchesAReferenceInEveryYear) {
    // The picker uses today's leap year rule for early years as well, as the reference does, so
    // 1582 and the years before it need no special case.
    for (const long year : {1L, 99L, 100L, 1582L, 1900L, 2024L, 9999L})
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(datepicker::FirstWeekday(static_cast<unsigned>(year), static_cast<unsigned>(month)),
                      ReferenceFirstWeekday(year, month))
                << year << "-" << month;

    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(Open(picker, nullptr, 2024, 3, [](Bag& b) {
                  b.Set(L"nMinYear", _variant_t(1u)).Set(L"nMaxYear", _variant_t(9999u));
              }),
              S_OK);
    for (const unsigned year : {1u, 99u, 100u, 2024u, 9999u}) {
        // Steps through months 1, 6 and 11, one before the leap day and two after it.
        for (unsigned month = 1; month <= 12; month += 5) {
            ASSERT_EQ(ShowMonth(picker, year, month), S_OK);
            // Day cells start at id 100 in the Sunday column, so the id of the 1st is 100 plus its
            // weekday. 1 January 2024 was a Monday, which gives 101.
            EXPECT_EQ(picker->FirstDayCellId(), 100 + ReferenceFirstWeekday(year, static_cast<int>(month)))
                << year << "-" << month;
            EXPECT_EQ(picker->FindCell(picker->FirstDayCellId())->text, L"1");
        }
    }
}

TEST_F(DatePickerTest, AThirtyOneDayMonthFromSaturdayUsesCells106To136) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    // 1 March 2025 was a Saturday.
    ASSERT_EQ(Open(picker, nullptr, 2025, 3), S_OK);
    // Saturday is the largest offset, 6, and 31 days the longest month, so this is the furthest
    // the days can reach: 106 + 30 = 136, still below the last cell, 142.
    EXPECT_EQ(picker->FirstDayCellId(), 106);
    EXPECT_EQ(picker->FirstDayIndex(), datepicker::kFirstDayIndex + 6);
    for (int id = datepicker::kFirstDay; id <= datepicker::kLastDay; ++id) {
        const DatePickerCell* cell = picker->FindCell(id);
        EXPECT_EQ(cell->visible, id >= 106 && id <= 136) << id;
    }
    EXPECT_EQ(picker->FindCell(136)->text, L"31");
    EXPECT_EQ(picker->FindCell(106)->statusText, L"Saturday,2025/03/01");
    // Cell 110 is the fifth from 106, hence the 5th. It lies 10 cells after the Sunday at 100, and
    // 10 % 7 = 3 is Wednesday.
    EXPECT_EQ(picker->FindCell(110)->statusText, L"Wednesday,2025/03/05");
}

TEST_F(DatePickerTest, SelectedDateIsShownOnlyWhenRepresentable) {
    const struct {
        double date;
        bool shown;
    } cases[] = {
        {45366.0, true},  // 15 March 2024
        {45366.75, true},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {1e300, false},
        {-1e300, false},
    };
    // The whole part of the date counts days and the fraction is the time of day, so 45366.75 is
    // 18:00 on the same 15 March. The last three values lie outside what such a date can hold and
    // must select no day, while Open still succeeds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        C* picker = MakePicker();
        ASSERT_TRUE(picker);
        ASSERT_EQ(Open(picker, nullptr, 2024, 3, [&](Bag& b) { b.Set(L"dateSelected", _variant_t(c.date)); }), S_OK);
        int selected = 0;
        for (int id = datepicker::kFirstDay; id <= datepicker::kLastDay; ++id) selected += picker->FindCell(id)->selected;
        EXPECT_EQ(selected, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_TRUE(Day(picker, 15)->selected);
        }
        EXPECT_EQ(picker->HasSelectedDate(), c.shown);
        // Only in the month of the date.
        ASSERT_EQ(ShowMonth(picker, 2024, 4), S_OK);
        // April has a 15th as well, so this fails if the selection is matched by day number alone.
        EXPECT_FALSE(Day(picker, 15)->selected);
        Destroy(picker);
    }
}

TEST_F(DatePickerTest, MarkDaysParsesTheListAndSkipsImpossibleNumbers) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(Open(picker, nullptr, 2023, 11, [](Bag& b) { b.Set(L"bCommonMode", testsupport::Int(0)); }), S_OK);
    // Outside common mode a day cannot be picked until it is marked, so a fresh month starts with
    // its days disabled.
    for (int d = 1; d <= 30; ++d) EXPECT_FALSE(Day(picker, d)->enabled) << d;

    // Several separators are accepted, and the empty piece between the two commas is passed over.
    // The x and the 0 name no day and are skipped without failing the call, which leaves 3, 5 and
    // 12.
    EXPECT_EQ(Mark(picker, L"3,,5;/12 x 0"), S_OK);
    for (int d = 1; d <= 30; ++d) {
        const bool marked = d == 3 || d == 5 || d == 12;
        EXPECT_EQ(Day(picker, d)->selected, marked) << d;
        EXPECT_EQ(Day(picker, d)->enabled, marked) << d;
        EXPECT_EQ(Day(picker, d)->cursor, marked ? IDC_HAND : nullptr) << d;
    }
    // With no usable number in the list the call fails, whether the list is empty or holds only
    // skipped entries.
    EXPECT_EQ(Mark(picker, L"x 0"), E_FAIL);
    EXPECT_EQ(Mark(picker, L""), E_FAIL);

    ASSERT_EQ(ShowMonth(picker, 2023, 11), S_OK);  // a new fill clears the marks
    // The largest long must be dropped before a cell position is worked out from it, as adding an
    // offset would overflow. The 4 after it still counts, so the call succeeds.
    EXPECT_EQ(Mark(picker, L"2147483647,4"), S_OK);
    for (int d = 1; d <= 30; ++d) EXPECT_EQ(Day(picker, d)->selected, d == 4) << d;

    // Day 31 of a 30-day month lands on a hidden cell.
    ASSERT_EQ(ShowMonth(picker, 2023, 11), S_OK);
    // 1 November 2023 was a Wednesday, so the days fill cells 103 to 132 and a 31st would fall on
    // 133. Marking it is accepted, but must not bring that cell into view, so the visibility of
    // the cells is compared before and after.
    std::vector<bool> visibleBefore;
    for (const auto& cell : picker->Cells()) visibleBefore.push_back(cell->visible);
    EXPECT_EQ(Mark(picker, L"31"), S_OK);
    for (size_t i = 0; i < picker->Cells().size(); ++i)
        EXPECT_EQ(picker->Cells()[i]->visible, visibleBefore[i]) << i;
    for (int d = 1; d <= 30; ++d) EXPECT_FALSE(Day(picker, d)->selected) << d;
}

TEST_F(DatePickerTest, MarkDaysInCommonModeMarksNothingAndDoesNotRepaint) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(Open(picker, nullptr, 2023, 11), S_OK);
    // Empties the update region left by Open. Any region found after Mark would then come from
    // Mark itself.
    ValidateRect(picker->m_hWnd, nullptr);
    EXPECT_EQ(Mark(picker, L"3,5"), S_OK);
    EXPECT_FALSE(GetUpdateRect(picker->m_hWnd, nullptr, FALSE));
    EXPECT_FALSE(Day(picker, 3)->selected);
    EXPECT_EQ(Day(picker, 3)->cursor, nullptr);
}

TEST_F(DatePickerTest, ClickOnADaySendsThePickAndCloses) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    ASSERT_EQ(Open(picker, &listener, 2024, 2), S_OK);
    Click(picker, Day(picker, 29));
    ASSERT_EQ(listener.Of(C::kMsgDayPicked).size(), 1u);
    EXPECT_EQ(listener.Of(C::kMsgDayPicked)[0].wParam, 2024u);
    // The year travels in wParam; lParam holds the month in its low word and the day in its high
    // word.
    EXPECT_EQ(listener.Of(C::kMsgDayPicked)[0].lParam, MAKELONG(2, 29));
    // The pick is sent during the click, but the close is still waiting when Click returns. The
    // window goes once the pending messages have run; the component outlives it, so picker can
    // still be read.
    EXPECT_TRUE(ClosePending(picker));
    testsupport::PumpPending();
    EXPECT_FALSE(IsWindow(picker->m_hWnd));
}

TEST_F(DatePickerTest, AReleaseWithoutAPressInTheWindowPicksNothing) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    ASSERT_EQ(Open(picker, &listener, 2024, 2), S_OK);
    // The release of the click that opened the picker.
    Move(picker, Day(picker, 10));
    Release(picker, Day(picker, 10));
    // A press elsewhere then a release, then a second release.
    Press(picker, picker->FindCell(3));
    Release(picker, picker->FindCell(3));
    Move(picker, Day(picker, 11));
    // The release over the header used up the press made there, so this one has no press of its
    // own and must not pick the 11th.
    Release(picker, Day(picker, 11));
    EXPECT_FALSE(ClosePending(picker));
    testsupport::PumpPending();
    EXPECT_TRUE(listener.Of(C::kMsgDayPicked).empty());
    EXPECT_TRUE(IsWindow(picker->m_hWnd));
    EXPECT_EQ(picker->Month(), 2u);
}

TEST_F(DatePickerTest, UnmarkedDaysIgnoreReleaseHoverAndHolding) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    ASSERT_EQ(Open(picker, &listener, 2024, 2, [](Bag& b) { b.Set(L"bCommonMode", testsupport::Int(0)); }), S_OK);
    ASSERT_EQ(Mark(picker, L"20"), S_OK);
    const DatePickerCell* unmarked = Day(picker, 10);
    Move(picker, unmarked);
    EXPECT_EQ(picker->HotCell(), unmarked);
    // The unmarked day is tracked as the hot cell but keeps its normal look, so HotCell() alone
    // does not tell how a cell is drawn.
    EXPECT_EQ(unmarked->Look(), datepicker::kNormal);
    Press(picker, unmarked);
    // The timer messages are sent by hand to act out a long hold without waiting. Neither they nor
    // the release may turn the press into a pick.
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kDelayTimer, 0);
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kRepeatTimer, 0);
    Release(picker, unmarked);
    EXPECT_FALSE(ClosePending(picker));
    testsupport::PumpPending();
    EXPECT_TRUE(listener.Of(C::kMsgDayPicked).empty());
    ASSERT_TRUE(IsWindow(picker->m_hWnd));

    // A marked day shows its hover look and is picked.
    const DatePickerCell* marked = Day(picker, 20);
    Move(picker, marked);
    EXPECT_EQ(marked->Look(), datepicker::kHot);
    Click(picker, marked);
    ASSERT_EQ(listener.Of(C::kMsgDayPicked).size(), 1u);
    EXPECT_EQ(listener.Of(C::kMsgDayPicked)[0].lParam, MAKELONG(2, 20));
}

TEST_F(DatePickerTest, HeldNavigationButtonRepeats) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(Open(picker, nullptr, 2024, 1), S_OK);
    const DatePickerCell* next = picker->FindCell(datepicker::kNextMonth);
    Press(picker, next);
    EXPECT_EQ(next->state, datepicker::kPressed);
    EXPECT_TRUE(picker->DelayTimerRunning());
    // The press alone does not change the month. The first step comes from the delay timer or, on
    // a short click, from the release.
    EXPECT_EQ(picker->Month(), 1u);
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kDelayTimer, 0);  // 500 ms
    // The delay tick makes one step and hands over to the repeat timer. Two repeat ticks then lead
    // from 2 to 4, and the release adds the click's own step to reach 5.
    EXPECT_EQ(picker->Month(), 2u);
    EXPECT_FALSE(picker->DelayTimerRunning());
    EXPECT_TRUE(picker->RepeatTimerRunning());
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kRepeatTimer, 0);  // each 100 ms
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kRepeatTimer, 0);
    EXPECT_EQ(picker->Month(), 4u);
    SendMessageW(picker->m_hWnd, WM_TIMER, 77, 0);  // not ours
    EXPECT_EQ(picker->Month(), 4u);
    Release(picker, next);
    EXPECT_EQ(picker->Month(), 5u);
    EXPECT_FALSE(picker->RepeatTimerRunning());
    EXPECT_EQ(next->state, datepicker::kHot);
    // Stopping a timer does not remove a WM_TIMER already in the queue, so a tick can still arrive
    // after the release and must not move the month.
    SendMessageW(picker->m_hWnd, WM_TIMER, C::kRepeatTimer, 0);  // a late tick: not held
    EXPECT_EQ(picker->Month(), 5u);
}

TEST_F(DatePickerTest, HeadersDoNothingAndClearTheStatusLine) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    ASSERT_EQ(Open(picker, &listener, 2024, 3), S_OK);
    Move(picker, Day(picker, 5));
    EXPECT_EQ(picker->StatusText(), L"Tuesday,2024/03/05");
    Click(picker, picker->FindCell(2));
    EXPECT_EQ(picker->StatusText(), L"");
    Move(picker, picker->FindCell(datepicker::kPrevYear));
    EXPECT_EQ(picker->StatusText(), L"Previous year");
    // Runs whatever the header click might have posted, so that a wrongly requested close would
    // show up in the checks below.
    testsupport::PumpPending();
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(IsWindow(picker->m_hWnd));
    EXPECT_EQ(picker->Month(), 3u);
}

// The modal run is driven from inside its loop: messages posted before 806
// move, press and release on a day cell.
TEST_F(DatePickerTest, ModalOpenReturnsAfterThePick) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    Listener listener;
    bool returned = false;
    bool pickedBeforeReturn = false;
    // Records whether the pick arrived while Open was still running, since returned is set only
    // after Open comes back.
    listener.onEvent = [&](UINT msg) {
        if (msg == C::kMsgDayPicked) pickedBeforeReturn = !returned;
    };
    // The month is laid out before Open because the point to click depends on it. June 2024 starts
    // on a Saturday, cell 106, so the 14th is cell 119.
    ASSERT_EQ(ShowMonth(picker, 2024, 6), S_OK);
    const POINT day = dptest::Centre(Day(picker, 14)->rect);
    // Posted messages wait in the thread's queue until the modal loop fetches them. They must be
    // there before Open, which does not return until the picker closes; nothing later in the test
    // could end the loop.
    PostMessageW(picker->m_hWnd, WM_MOUSEMOVE, 0, dptest::At(day));
    PostMessageW(picker->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, dptest::At(day));
    PostMessageW(picker->m_hWnd, WM_LBUTTONUP, 0, dptest::At(day));
    ASSERT_EQ(Open(picker, &listener, 2024, 6, [](Bag& b) { b.Set(L"DoModal", testsupport::I2Bool(true)); }), S_OK);
    returned = true;
    EXPECT_TRUE(pickedBeforeReturn);
    ASSERT_EQ(listener.Of(C::kMsgDayPicked).size(), 1u);
    EXPECT_EQ(listener.Of(C::kMsgDayPicked)[0].lParam, MAKELONG(6, 14));
    EXPECT_FALSE(IsWindow(picker->m_hWnd));
}

TEST_F(DatePickerTest, AListenerThatDestroysThePickerCausesNoCrash) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        C* picker = MakePicker();
        ASSERT_TRUE(picker);
        Take(picker);
        Listener listener;
        // The listener destroys and releases the picker from inside the pick message, while the
        // picker's own mouse handling is still on the stack. It then clears the shared pointer,
        // and the check at the top keeps a later message from using it again.
        listener.onEvent = [&](UINT msg) {
            if (msg != C::kMsgDayPicked || !picker) return;
            picker->DestroyComponent();
            picker->Release();
            picker = nullptr;
        };
        ASSERT_EQ(ShowMonth(picker, 2024, 6), S_OK);
        const POINT day = dptest::Centre(Day(picker, 3)->rect);
        // The handle is copied because picker is null by the time the window is checked.
        const HWND window = picker->m_hWnd;
        if (modal) {
            PostMessageW(window, WM_MOUSEMOVE, 0, dptest::At(day));
            PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, dptest::At(day));
            PostMessageW(window, WM_LBUTTONUP, 0, dptest::At(day));
            // Here the picker goes away inside the modal loop, so Open has to find its way out and
            // return S_OK without the object.
            ASSERT_EQ(Open(picker, &listener, 2024, 6, [](Bag& b) { b.Set(L"DoModal", testsupport::I2Bool(true)); }),
                      S_OK);
        } else {
            ASSERT_EQ(Open(picker, &listener, 2024, 6), S_OK);
            Click(picker, Day(picker, 3));
        }
        testsupport::PumpPending();
        EXPECT_EQ(picker, nullptr);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(listener.Of(C::kMsgDayPicked).size(), 1u);
    }
}

TEST_F(DatePickerTest, WithoutAListenerThePickerClosesOnAPick) {
    C* picker = MakePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(Open(picker, nullptr, 2024, 6, [](Bag& b) { b.Set(L"bCommonMode", testsupport::Int(0)); }), S_OK);
    // Outside common mode an unmarked day ignores the click. Without this mark the picker would
    // stay open for that reason, whatever it does when there is no listener.
    ASSERT_EQ(Mark(picker, L"8"), S_OK);
    Click(picker, Day(picker, 8));
    testsupport::PumpPending();
    EXPECT_FALSE(IsWindow(picker->m_hWnd));
}

}  // namespace
