/*
 * Answers calendar questions about a month and paints one cell of the month grid. Both month
 * functions first map the year into 400..799, so the date helpers see small positive years. Draw
 * lets Look decide the state to show, picks the fill from it, then either writes the cell's text
 * or centres its image.
 */
#include "controls/date_picker_cell.h"

#include "atl/atlcomtime.h"
#include "atl/atlgdi.h"
#include "vuruzo/colorize.h"

namespace datepicker {

namespace {

// The same year within the 400-year cycle, kept positive: every calendar
// rule (leap years, weekdays) gives the same answer for it.
long CycleYear(unsigned year) noexcept { return 400L + static_cast<long>(year % 400U); }

COLORREF Tinted(COLORREF colour, bool colorize) { return colorize ? UIColorize(colour) : colour; }

}  // namespace

int DaysInMonth(unsigned year, unsigned month) noexcept {
    if (month < 1 || month > 12) return 0;
    // 2024 becomes 424, a leap year as well, so February gives 29.
    return ATL::datedetail::DaysInMonth(CycleYear(year), static_cast<int>(month));
}

int FirstWeekday(unsigned year, unsigned month) noexcept {
    if (month < 1 || month > 12) return -1;
    return ATL::datedetail::WeekdayFromDay(ATL::datedetail::DayFromCivil(CycleYear(year), static_cast<int>(month), 1));
}

int DatePickerCell::Look() const noexcept {
    if (!enabled) return kNormal;
    // Hot wins over selected, so hovering stays visible on a selected cell.
    if (state != kHot && selected) return kPressed;
    return state;
}

void DatePickerCell::Draw(HDC dc, bool colorize) const {
    const int look = Look();
    WTL::CBrush solid;
    if (look == kHot) solid.CreateSolidBrush(Tinted(kHotColour, colorize));
    if (look == kPressed) solid.CreateSolidBrush(Tinted(kPressedColour, colorize));
    // With the null brush RoundRect leaves the inside unpainted and the background shows through.
    const HBRUSH brush = !solid.IsNull() ? solid.m_hObject : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // Declared after solid, so it is destroyed first: the DC gets its old brush back before this
    // one is deleted.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::SelectObject(dc, brush);
    // Black text turns white on the pressed fill; other colours, such as the weekend red, are
    // kept.
    if (!text.empty()) {
        ::RoundRect(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, 2, 2);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, look == kPressed && textColour == RGB(0, 0, 0) ? RGB(255, 255, 255) : textColour);
        RECT box = rect;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    ::RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2, 2);
    if (!image.Raw() || !image->HasImage()) return;
    // A 16-pixel image in an 18-pixel box starts one pixel in.
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    core::DrawImageAt(dc, image->GetImage(), rect.left + (rect.right - rect.left - w) / 2,
                      rect.top + (rect.bottom - rect.top - h) / 2);
}

}  // namespace datepicker
