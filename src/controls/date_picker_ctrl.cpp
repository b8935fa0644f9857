/*
 * Runs a popup month calendar that is driven by commands and by the mouse. WM_CREATE builds a
 * fixed set of cells; SetYearMonth then works out a month and FillMonth writes its days into those
 * cells. In common mode each day shown can be clicked. Otherwise days start disabled, the listener
 * is told which month is shown, and MarkDays enables the days it names. Clicks and the repeat
 * timer both go through OnCellClick, which changes the month or reports a day and closes the
 * popup. The listener may destroy the picker in any notification, so callers check for that before
 * touching it again.
 */
#include "controls/date_picker_ctrl.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "atl/atlcomtime.h"
#include "atl/atlgdi.h"
#include "core/core_services.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/colorize.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/ui_helper.h"

IMPLEMENT_UI_COMPONENT_CLASS(CDatePickerCtrl, L"DatePickerCtrl");

void CDatePickerCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

using datepicker::DatePickerCell;

namespace {

using core::PointOf;

// The localized text of a key; empty when the table has none.
std::wstring Text(dazuve::IStringTable* table, const wchar_t* key) {
    if (!table) return std::wstring();
    const ATL::CString text = core::LoadStringByKey(table, key);
    return std::wstring(static_cast<const wchar_t*>(text));
}

std::wstring Format(const wchar_t* format, ...) {
    wchar_t buffer[128] = {};
    va_list args;
    va_start(args, format);
    // At most 127 characters are written into a zeroed buffer of 128, so the text stays terminated
    // even when it is cut.
    _vsnwprintf(buffer, 127, format, args);
    va_end(args);
    return buffer;
}

// The picker is a popup: without the child, border, caption-frame, system
// menu and sizing-frame bits.
DWORD PopupStyle(DWORD style) noexcept {
    return (style & ~static_cast<DWORD>(WS_CHILD | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_THICKFRAME)) | WS_POPUP;
}

// Title and status line: black text, centred on one line.
void DrawLine(HDC dc, const std::wstring& text, const RECT& box) {
    if (text.empty()) return;
    // Colour and mode are put back at the end because the same DC goes on to draw other parts.
    const COLORREF former = ::SetTextColor(dc, RGB(0, 0, 0));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    RECT r = box;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SetBkMode(dc, mode);
    ::SetTextColor(dc, former);
}

struct ButtonSpec {
    int id;
    const wchar_t* image;
    const wchar_t* status;
};
// The position in this table matters: CreateCells pairs entry i with its buttonLeft[i]. The IDs
// are therefore not in numeric order here.
constexpr ButtonSpec kButtons[4] = {
    {datepicker::kPrevYear, L"common\\DPCtrl_PrevYear_Btn.png", L"DPCtrl.PrevYear"},
    {datepicker::kPrevMonth, L"common\\DPCtrl_PrevMonth_Btn.png", L"DPCtrl.PrevMonth"},
    {datepicker::kNextYear, L"common\\DPCtrl_NextYear_Btn.png", L"DPCtrl.NextYear"},
    {datepicker::kNextMonth, L"common\\DPCtrl_NextMonth_Btn.png", L"DPCtrl.NextMonth"},
};
// Sunday comes first, to match FirstWeekday, where 0 is Sunday. Header cell 1 reads entry 0.
constexpr const wchar_t* kShortDays[7] = {L"DPCtrl.Sun", L"DPCtrl.Mon", L"DPCtrl.Tue", L"DPCtrl.Wed",
                                          L"DPCtrl.Thu", L"DPCtrl.Fri", L"DPCtrl.Sat"};
constexpr const wchar_t* kLongDays[7] = {L"DPCtrl.Sunday",   L"DPCtrl.Monday", L"DPCtrl.Tuesday",
                                         L"DPCtrl.Wednesday", L"DPCtrl.Thursday", L"DPCtrl.Friday",
                                         L"DPCtrl.Saturday"};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CDatePickerCtrl::CDatePickerCtrl() {
    // A tool window gets no taskbar button.
    m_dwExStyle = WS_EX_TOOLWINDOW;
    background_.SetImage(kBackgroundImage, false, false);
    // Nine cells with 8-pixel margins. The edges and the centre are tiled:
    // the picture's are uniform, so they look as stretched ones would, and
    // the framework's stretched edges leave a one-pixel seam.
    background_.Parse9CellParams(L"8,8,8,8");
    background_.m_nFrameCount = 1;
    background_.m_nStretchCenter = 0;
    background_.m_bDrawCenter = 1;
}

CDatePickerCtrl::~CDatePickerCtrl() {
    hot_ = nullptr;
    prevHot_ = nullptr;
}

// The cell stays owned by cells_, so the pointer is good until CreateCells runs again. An unknown
// ID gives null.
const DatePickerCell* CDatePickerCtrl::FindCell(int id) const noexcept {
    for (const auto& cell : cells_)
        if (cell->id == id) return cell.get();
    return nullptr;
}

CDatePickerCtrl::SelectedDate CDatePickerCtrl::DateFromOle(double value) noexcept {
    const ATL::COleDateTime date(value);
    SelectedDate out;
    // valid is set only after both the OLE value and its conversion to a SYSTEMTIME have
    // succeeded.
    if (date.GetStatus() != ATL::COleDateTime::valid) return out;
    SYSTEMTIME st{};
    if (!date.GetAsSystemTime(st)) return out;
    out.valid = true;
    out.year = st.wYear;
    out.month = st.wMonth;
    out.day = st.wDay;
    return out;
}

void CDatePickerCtrl::OnBeforeCreate(IUIComponent*, core::CreationSource) {
    parentWindow_ = UIGetDefaultParentWindow();
}

DWORD CDatePickerCtrl::CreationStyle(DWORD style, HWND) {
    // A style of zero means the window class's default, from which PopupStyle then strips the same
    // bits as from an explicit one.
    if (style == 0) style = CDatePickerWindowImpl::GetWndStyle(0);
    return PopupStyle(style);
}

HWND CDatePickerCtrl::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                              ATL::_U_MENUorID id, LPVOID param) {
    return platform::GuardCallback<HWND>("DatePickerCtrl::_Create", nullptr, [&]() -> HWND {
        RECT box{};
        RECT* placed = nullptr;
        // Only the left and top of the given rectangle count; the size is replaced by the fixed
        // one. Without a rectangle, null is passed on.
        if (rect.m_lpRect) {
            box = *rect.m_lpRect;
            box.right = box.left + kWidth;
            box.bottom = box.top + kHeight;
            placed = &box;
        }
        // Topmost from the start: the tooltip it owns (itself topmost) may
        // keep a later SetWindowPos from lifting it.
        return CDatePickerWindowImpl::Create(parent, placed, name, PopupStyle(style), exStyle | WS_EX_TOPMOST, id,
                                             param);
    });
}

void CDatePickerCtrl::OnWindowCreated(core::CreationSource) {
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(m_hWnd);
    IXParamPtr bag = CreateXParamPtr();
    if (!bag) return;
    XParamSetID(bag, L"ID_MENU_STYLE");
    // The reference that creation hands back is released at once, since the picker never calls the
    // style itself.
    IUIComponent* style = nullptr;
    // The picker works without it (it only loses its closing on focus loss).
    if (SUCCEEDED(CUIHelper::CreateComponent(&style, L"MenuStyle", SelfComponent(), bag.get())) && style)
        style->Release();
}

// ---------------------------------------------------------------------------
// Layout

void CDatePickerCtrl::OnCreate() {
    // The tooltip is made once per window: WM_DESTROY sets the handle to null, so a window created
    // again gets a new one.
    if (!m_hToolTip) {
        RECT r = m_rcComponent;
        m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr,
                                       TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, m_hWnd, nullptr, nullptr, nullptr);
    }
    RECT d{};
    ::GetClientRect(m_hWnd, &d);
    ::InflateRect(&d, -2, -2);
    weekdayBand_ = RECT{d.left, d.top + 25, d.right, d.top + 47};
    statusRect_ = RECT{d.left, d.bottom - 26, d.right, d.bottom};
    CreateCells(RECT{d.left, d.top, d.right, d.top + 25}, RECT{d.left, d.top + 25, d.right, d.bottom - 26});
}

void CDatePickerCtrl::CreateCells(const RECT& h, const RECT& b) {
    using namespace datepicker;
    cells_.clear();
    // Both pointers lead into the cells just destroyed, so they must be reset together with the
    // list.
    hot_ = prevHot_ = nullptr;
    const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    titleRect_ = RECT{h.left + 40, h.top - 1, h.right - 40, h.bottom};

    // Two buttons sit at each end, with the title between them: the second left one spans 22 to
    // 40, where titleRect_ begins. The last two entries run from the right edge inwards, so the
    // year button is the outer one on both sides.
    const int buttonLeft[4] = {h.left + 2, h.left + 22, h.right - 20, h.right - 40};
    for (int i = 0; i < 4; ++i) {
        auto cell = std::make_unique<DatePickerCell>(kButtons[i].id);
        cell->rect = RECT{buttonLeft[i], h.top + 2, buttonLeft[i] + kButtonSize, h.top + 2 + kButtonSize};
        cell->image.SetImage(kButtons[i].image, false, false);
        cell->statusText = Text(table, kButtons[i].status);
        cells_.push_back(std::move(cell));
    }

    RECT r{b.left, b.top, b.left + kCellWidth, b.top + kCellHeight};
    // The next box to the right, or the start of the next row: the header
    // row and the first day row are 22 pixels apart, day rows 21 (they
    // share one pixel).
    const auto advance = [&](bool dayRow) {
        ::OffsetRect(&r, kCellWidth, 0);
        // The row breaks by width, not by counting. Seven cells take 168 pixels, so the grid must
        // be at least 168 and less than 192 wide, or the boxes no longer line up with the weekday
        // columns computed from the IDs.
        if (r.right <= b.right) return;
        const int step = dayRow ? kCellHeight - 1 : kCellHeight;
        r = RECT{b.left, r.top + step, b.left + kCellWidth, r.top + step + kCellHeight};
    };
    for (int id = kFirstHeader; id <= kLastHeader; ++id) {
        auto cell = std::make_unique<DatePickerCell>(id);
        cell->rect = r;
        cell->text = Text(table, kShortDays[id - 1]);
        // A disabled header draws with the normal look and takes no clicks.
        cell->enabled = false;
        cell->textColour = (id == 1 || id == 7) ? kWeekendColour : RGB(0, 0, 0);
        cells_.push_back(std::move(cell));
        // Only the step after the last header wraps to a new row, and it needs the full 22 pixels;
        // for the others the argument makes no difference.
        advance(id != kLastHeader);
    }
    // There are cells enough for any month: a 31-day month that starts on a Saturday ends in cell
    // 100 + 6 + 30 = 136.
    for (int id = kFirstDay; id <= kLastDay; ++id) {
        auto cell = std::make_unique<DatePickerCell>(id);
        cell->rect = r;
        // Column 0 is Sunday and 6 is Saturday, the two in the weekend colour. FillMonth keeps
        // this true by putting the first of the month in the cell of its weekday.
        const int column = (id - kFirstDay) % 7;
        cell->weekdayName = Text(table, kLongDays[column]);
        cell->textColour = (column == 0 || column == 6) ? kWeekendColour : RGB(0, 0, 0);
        cells_.push_back(std::move(cell));
        advance(true);
    }
}

// ---------------------------------------------------------------------------
// Months and marks

bool CDatePickerCtrl::SetYearMonth(unsigned year, unsigned month) {
    // The month buttons pass month_ - 1 or month_ + 1 unchecked, and the year is carried here:
    // month 0 of 2024 becomes December 2023, month 13 becomes January 2025.
    if (month == 0) {
        month = 12;
        --year;
    } else if (month == 13) {
        month = 1;
        ++year;
    }
    // Tested before any member changes, so a refused month leaves the shown one intact.
    if (year < minYear_ || year > maxYear_ || month < 1 || month > 12) return false;
    year_ = year;
    month_ = month;
    daysInMonth_ = datepicker::DaysInMonth(year, month);
    // A month starting on a Wednesday, weekday 3, has its first day in cell 103.
    firstDayCellId_ = datepicker::kFirstDay + datepicker::FirstWeekday(year, month);
    FillMonth();
    title_ = Format(L"%02u %04u", month_, year_);
    if (HasWindow()) Invalidate(FALSE);
    // Comes last, when the cells are filled: a listener can answer with the days to mark, and no
    // member is touched after the call in case it destroyed the picker.
    if (!commonMode_ && listener_) Notify(kMsgMonthShown, year_, month_);
    return true;
}

void CDatePickerCtrl::FillMonth() {
    // Stays -1 if the cells don't exist yet, which makes MarkDays do nothing.
    firstDayIndex_ = -1;
    int day = 1;
    for (size_t i = datepicker::kFirstDayIndex; i < cells_.size(); ++i) {
        DatePickerCell& cell = *cells_[i];
        // Cells before the first and after the last day are hidden. A 30-day month starting in
        // cell 103 shows 103 to 132. Hidden cells are neither drawn nor hit by the mouse.
        if (cell.id < firstDayCellId_ || day > daysInMonth_) {
            cell.visible = false;
            continue;
        }
        if (cell.id == firstDayCellId_) firstDayIndex_ = static_cast<int>(i);
        // The whole date is compared, so the same day number in another month is not selected.
        // Outside common mode this clears the marks of the previous month.
        cell.selected = commonMode_ && selected_.valid && selected_.day == static_cast<unsigned>(day) &&
                        selected_.month == month_ && selected_.year == year_;
        cell.text = std::to_wstring(day);
        cell.statusText = Format(L"%ls,%04u/%02u/%02d", cell.weekdayName.c_str(), year_, month_, day);
        cell.visible = true;
        cell.cursor = nullptr;
        // Outside common mode each day starts disabled, until MarkDays enables it.
        cell.enabled = commonMode_;
        ++day;
    }
}

// Adds to the marks already set; they last until FillMonth runs again.
void CDatePickerCtrl::MarkDays(const std::vector<int>& days) {
    if (commonMode_ || firstDayIndex_ < 0) return;
    for (const int n : days) {
        // Beyond 42 no day cell can be meant (and the sum could overflow).
        if (n < 1 || n > kMaxDayNumber) continue;
        // If the first is at list position 14, day 5 is at 14 + 5 - 1 = 18.
        const int position = firstDayIndex_ + n - 1;
        // Day 31 of a 30-day month passes this test but lands on a hidden cell, so its mark has no
        // visible effect.
        if (position < datepicker::kFirstDayIndex || position >= static_cast<int>(cells_.size())) continue;
        DatePickerCell& cell = *cells_[static_cast<size_t>(position)];
        cell.selected = true;
        cell.enabled = true;
        cell.cursor = IDC_HAND;
    }
    if (HasWindow()) Invalidate(FALSE);
}

// Returns false when there is no window or the picker did not survive the call; the caller must
// then leave its members alone. Having no listener counts as success. The listener's own result is
// ignored.
bool CDatePickerCtrl::Notify(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!HasWindow()) return false;
    // The listener may destroy or release the picker, or replace its own
    // registration, while it handles the event.
    const core::SendScope scope(*this);
    const UIObjectPtr<IUIEventPoint> listener = listener_;
    if (!listener) return true;
    long result = 0;
    BOOL handled = FALSE;
    listener->DispatchEvent(SelfComponent(), msg, m_hWnd, wParam, lParam, &result, &handled);
    return scope.Survived();
}

void CDatePickerCtrl::OnCellClick(int id) {
    using namespace datepicker;
    switch (id) {
    // A step beyond the year limits is refused by SetYearMonth, so the buttons need no check of
    // their own.
    case kPrevYear: SetYearMonth(year_ - 1, month_); return;
    case kNextYear: SetYearMonth(year_ + 1, month_); return;
    case kPrevMonth: SetYearMonth(year_, month_ - 1); return;
    case kNextMonth: SetYearMonth(year_, month_ + 1); return;
    default: break;
    }
    if (id < kFirstDay || id > kLastDay) return;
    // With the first in cell 103, a click on cell 107 is day 5. The test after it drops cells
    // outside the month.
    const int day = id - firstDayCellId_ + 1;
    if (day < 1 || day > daysInMonth_) return;
    // The month travels in the low word and the day in the high word: 5 March gives 0x00050003.
    // The window is used afterwards only if the picker survived. The close is posted, not sent, so
    // the click handler finishes first.
    if (!Notify(kMsgDayPicked, year_, MAKELONG(month_, day))) return;
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CDatePickerCtrl> CDatePickerCtrl::Commands() {
    using C = CDatePickerCtrl;
    static const core::CommandEntry<C> entries[] = {
        {kCmdOpen, &C::CmdOpen, E_POINTER},
        {kCmdShowMonth, &C::CmdShowMonth, E_POINTER},
        {kCmdMarkDays, &C::CmdMarkDays, E_POINTER},
    };
    return entries;
}

HRESULT CDatePickerCtrl::CmdOpen(const IXParamPtr& bag) {
    // Holds the picker for the whole command: the modal loop below may see
    // the listener destroy and release it.
    const CUICallHelper hold(SelfComponent());
    listener_ = UIObjectPtr<IUIEventPoint>(static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr")));
    // Mode, selection and limits are set before SetYearMonth, which reads all of them. A missing
    // flag means common mode.
    commonMode_ = xparam::Has(bag, L"bCommonMode") ? xparam::GetLong(bag, L"bCommonMode") != 0 : true;
    selected_ = DateFromOle(xparam::GetDouble(bag, L"dateSelected"));
    minYear_ = xparam::Has(bag, L"nMinYear") ? xparam::GetUInt(bag, L"nMinYear") : kDefaultMinYear;
    maxYear_ = xparam::Has(bag, L"nMaxYear") ? xparam::GetUInt(bag, L"nMaxYear") : kDefaultMaxYear;
    // If either number is zero, both are replaced by today's: year 2030 with month 0 opens on the
    // current month, not in 2030. The values are written back into the caller's bag.
    if (xparam::GetUInt(bag, L"nYear") == 0 || xparam::GetUInt(bag, L"nMonth") == 0) {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        xparam::SetUInt(bag, L"nYear", now.wYear);
        xparam::SetUInt(bag, L"nMonth", now.wMonth);
    }
    // A month outside the limits opens the popup on what it showed before.
    SetYearMonth(xparam::GetUInt(bag, L"nYear"), xparam::GetUInt(bag, L"nMonth"));
    // Without a window the month is still prepared, but there is nothing to show.
    if (!HasWindow()) return S_OK;

    const int x = XParamGetx(bag);
    // The popup opens one pixel below the given point.
    const int y = XParamGety(bag) + 1;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
    ::SetForegroundWindow(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    // The menu style places a popup it sees shown one pixel below its
    // top-left corner: the host's point stands.
    if (HasWindow()) ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
    // Moving and showing the window run message handlers that may destroy it, so the later steps
    // ask again.
    if (HasWindow()) ::SetFocus(m_hWnd);

    // Without this flag the command returns with the popup still open, and the answer comes later
    // through the listener.
    if (xparam::GetFlag(bag, L"DoModal") && HasWindow()) {
        if (!parentWindow_) parentWindow_ = UIGetDefaultParentWindow();
        RunModalLoopEx(m_hWnd, parentWindow_);
    }
    return S_OK;
}

HRESULT CDatePickerCtrl::CmdShowMonth(const IXParamPtr& bag) {
    // Months 0 and 13 roll over here as well; E_FAIL means that the month or year was refused and
    // the picture is unchanged.
    return SetYearMonth(xparam::GetUInt(bag, L"nYear"), xparam::GetUInt(bag, L"nMonth")) ? S_OK : E_FAIL;
}

HRESULT CDatePickerCtrl::CmdMarkDays(const IXParamPtr& bag) {
    const _bstr_t text = xparam::GetStr(bag, L"strDays");
    const wchar_t* p = core::OrEmpty(text);
    static const wchar_t kSeparators[] = L",;/\\| ";
    std::vector<int> days;
    while (*p) {
        // A run of separators counts as one: "3, 7;;12" gives 3, 7 and 12. After trailing
        // separators nothing is left, the length is 0 and the loop ends.
        const size_t skip = std::wcsspn(p, kSeparators);
        p += skip;
        const size_t length = std::wcscspn(p, kSeparators);
        if (length == 0) break;
        const std::wstring token(p, length);
        // A token that doesn't start with a number gives 0 and is dropped, while "5th" counts as
        // 5.
        const int n = _wtoi(token.c_str());
        if (n > 0) days.push_back(n);
        p += length;
    }
    // Fails only when no positive number was found. Numbers that MarkDays then ignores still give
    // S_OK.
    if (days.empty()) return E_FAIL;
    MarkDays(days);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CDatePickerCtrl::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_CREATE: OnCreate(); return A::Default;
    // The timers are stopped while the window still exists. The tooltip is owned by this window
    // and goes with it, so only the handle is forgotten.
    case WM_DESTROY: StopTimers(); m_hToolTip = nullptr; return A::Default;
    // The layout is computed once at creation, so a new size moves no cell.
    case WM_SIZE: return A::Handled;
    case WM_SETCURSOR: return OnSetCursor() ? (result = TRUE, A::Handled) : A::Default;
    case WM_TIMER: OnTimer(e.wParam); return A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(e.lParam)); return A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(); return A::Handled;
    // Windows sends this in place of the second WM_LBUTTONDOWN of a double click. Without it, the
    // second release would find no press and a quick double click on a button would step only
    // once.
    case WM_LBUTTONDBLCLK: pressed_ = true; return A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(); return A::Handled;
    default: return A::Default;
    }
}

// Day rows overlap by one pixel row, and there the earlier cell wins, the one in the upper row.
DatePickerCell* CDatePickerCtrl::CellAt(POINT point) const noexcept {
    for (const auto& cell : cells_)
        if (cell->visible && ::PtInRect(&cell->rect, point)) return cell.get();
    return nullptr;
}

void CDatePickerCtrl::InvalidateBox(const RECT& box) {
    if (HasWindow()) ::InvalidateRect(m_hWnd, &box, TRUE);
}

void CDatePickerCtrl::StopTimers() {
    if (delayTimer_ && HasWindow()) ::KillTimer(m_hWnd, kDelayTimer);
    if (repeatTimer_ && HasWindow()) ::KillTimer(m_hWnd, kRepeatTimer);
    // KillTimer doesn't remove a WM_TIMER already in the queue. OnTimer recognises such a late
    // tick by these zeros.
    delayTimer_ = 0;
    repeatTimer_ = 0;
}

bool CDatePickerCtrl::OnSetCursor() {
    // Returning false leaves the choice to the default handling, which sets the window's own
    // cursor.
    if (!hot_ || !hot_->cursor) return false;
    ::SetCursor(::LoadCursorW(nullptr, hot_->cursor));
    return true;
}

void CDatePickerCtrl::OnTimer(UINT_PTR id) {
    // A tick of a timer that is not running (the button was released) does
    // nothing.
    if (id == kDelayTimer) {
        if (!delayTimer_) return;
        ::KillTimer(m_hWnd, kDelayTimer);
        // The first tick ends the delay and starts the faster repeat, then falls through to click
        // once itself.
        delayTimer_ = 0;
        if (!repeatTimer_) repeatTimer_ = ::SetTimer(m_hWnd, kRepeatTimer, kRepeatPeriod, nullptr);
    } else if (id != kRepeatTimer || !repeatTimer_) {
        return;
    }
    // Only a cell that takes clicks repeats: an unmarked day held down is
    // not picked.
    if (hot_ && hot_->enabled) OnCellClick(hot_->id);
}

void CDatePickerCtrl::OnMouseMove(POINT point) {
    // Leave tracking ends with each WM_MOUSELEAVE, so it is requested again on the first move
    // after that.
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
        tracking_ = true;
    }
    prevHot_ = hot_;
    hot_ = CellAt(point);
    if (hot_) {
        hot_->state = datepicker::kHot;
        InvalidateBox(hot_->rect);
    }
    // Without the comparison, a move inside one cell would undo the hot state just set.
    if (prevHot_ && prevHot_ != hot_) {
        prevHot_->state = datepicker::kNormal;
        InvalidateBox(prevHot_->rect);
    }
    std::wstring status = hot_ ? hot_->statusText : std::wstring();
    // The status line is repainted only when its text changes, not on each mouse move.
    if (status != status_) {
        status_ = std::move(status);
        InvalidateBox(statusRect_);
    }
}

void CDatePickerCtrl::OnMouseLeave() {
    tracking_ = false;
    if (!prevHot_) return;
    prevHot_->state = datepicker::kNormal;
    InvalidateBox(prevHot_->rect);
    prevHot_ = nullptr;
}

void CDatePickerCtrl::OnLButtonDown() {
    pressed_ = true;
    if (hot_) {
        // Starts the wait before a held button repeats. Disabled cells get here too, but OnTimer
        // doesn't click them and Look draws them as normal. The capture taken below brings the
        // release here even if it happens outside the window.
        if (!delayTimer_) delayTimer_ = ::SetTimer(m_hWnd, kDelayTimer, kDelayPeriod, nullptr);
        hot_->state = datepicker::kPressed;
        InvalidateBox(hot_->rect);
    }
    ::SetCapture(m_hWnd);
}

void CDatePickerCtrl::OnLButtonUp() {
    // A release clicks only what a press in this window began (the release
    // of the click that opened the picker picks nothing).
    const bool wasPressed = pressed_;
    // Cleared before the click is carried out, because the listener may process further messages
    // while it handles it.
    pressed_ = false;
    const core::SendScope scope(*this);
    if (wasPressed && hot_ && hot_->enabled) {
        OnCellClick(hot_->id);
        // The click may have destroyed the picker, so nothing below may run then.
        if (!scope.Survived()) return;
    }
    if (wasPressed && hot_) {
        hot_->state = datepicker::kHot;
        InvalidateBox(hot_->rect);
    }
    // Releases the capture only if this window still holds it, since the click may have passed it
    // to another.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    StopTimers();
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CDatePickerCtrl::UIDrawClient(HDC dc, RECT*) {
    // Without a DC or a window there is nothing to draw, and that is not an error.
    if (!dc || !HasWindow()) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    // Later parts paint over earlier ones, so the background comes first, then the weekday band,
    // and the texts and cells go on top.
    if (background_.HasImage()) {
        Gdiplus::Graphics graphics(dc);
        background_.DrawImage(graphics,
                              Gdiplus::Rect(client.left, client.top, client.right - client.left,
                                            client.bottom - client.top),
                              0, 1.0f);
    }
    const COLORREF band = m_bColorize ? UIColorize(datepicker::kWeekdayBandColour) : datepicker::kWeekdayBandColour;
    const COLORREF former = ::SetBkColor(dc, band);
    // Opaque ExtTextOutW with no text fills the rectangle with the background colour, which saves
    // creating a brush.
    if (former != CLR_INVALID) {
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &weekdayBand_, nullptr, 0, nullptr);
        ::SetBkColor(dc, former);
    }
    DrawLine(dc, title_, titleRect_);
    // Skips the cells that FillMonth has hidden, whose text may still be that of another month.
    for (const auto& cell : cells_)
        if (cell->visible) cell->Draw(dc, m_bColorize != FALSE);
    DrawLine(dc, status_, statusRect_);
    return S_OK;
}
