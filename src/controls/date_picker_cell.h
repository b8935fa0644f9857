// The date picker's cells and calendar arithmetic: one cell of the month
// grid (a navigation button, a weekday header or a day), how it draws, and
// the length and first weekday of a month. Used by CDatePickerCtrl
// (controls/date_picker_ctrl.h).
#pragma once

#include <windows.h>

#include <string>

#include "core/ui_helpers.h"

namespace datepicker {

// Cell IDs, in the order the picker creates them: the four navigation
// buttons, the weekday headers 1..7 (Sunday..Saturday), the day cells
// 100..142.
enum CellId : int {
    kPrevYear = 1000,
    kNextYear = 1001,
    kPrevMonth = 1002,
    kNextMonth = 1003,
    kFirstHeader = 1,
    kLastHeader = 7,
    kFirstDay = 100,
    kLastDay = 142,
};
// The list position of the first day cell (after 4 buttons, 7 headers).
constexpr int kFirstDayIndex = 11;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 22;
constexpr int kButtonSize = 18;

enum CellState : int { kNormal = 0, kHot = 1, kPressed = 2 };

// Colours of the hot and pressed (or selected) looks and of the weekday band.
constexpr COLORREF kHotColour = RGB(191, 226, 238);
constexpr COLORREF kPressedColour = RGB(102, 176, 207);
constexpr COLORREF kWeekdayBandColour = RGB(227, 239, 244);
constexpr COLORREF kWeekendColour = RGB(255, 0, 0);

struct DatePickerCell {
    explicit DatePickerCell(int cellId) : id(cellId) {}

    bool IsButton() const noexcept { return id >= kPrevYear && id <= kNextMonth; }
    bool IsHeader() const noexcept { return id >= kFirstHeader && id <= kLastHeader; }
    bool IsDay() const noexcept { return id >= kFirstDay && id <= kLastDay; }
    // The look it draws with: its state, pressed when selected and not hot,
    // normal whenever it is disabled.
    int Look() const noexcept;
    // A cell with text: a 2 x 2 round rectangle one pixel inside its box in
    // the look's colour (none for normal) and the text centred; a button: the
    // round rectangle over the whole box and its image centred at its own
    // size. Colours pass through the skin's tint when colorize is set.
    void Draw(HDC dc, bool colorize) const;

    int id;
    int state = kNormal;
    bool selected = false;
    bool enabled = true;
    bool visible = true;
    RECT rect{};
    CResImageObjectPtr image;  // buttons only
    std::wstring text;         // header name or day number
    std::wstring statusText;   // shown in the status line while hot
    LPCWSTR cursor = nullptr;  // system cursor while hot (none: the window's)
    COLORREF textColour = RGB(0, 0, 0);
    std::wstring weekdayName;  // long weekday name, day cells only
};

// Days of a month: 28..31, with the Gregorian leap-year rule for every year;
// 0 for a month outside 1..12.
int DaysInMonth(unsigned year, unsigned month) noexcept;
// The weekday (0 Sunday .. 6 Saturday) of the first of a month, proleptic
// Gregorian, exact for every year (the calendar repeats every 400 years);
// -1 for a month outside 1..12.
int FirstWeekday(unsigned year, unsigned month) noexcept;

}  // namespace datepicker
