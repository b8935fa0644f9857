// The date picker: a month calendar in a topmost popup. The host opens it
// with command 806 at a screen point, with the month to show, the year
// limits and a listener; the popup shows one month (buttons for the year
// and month, weekday headers, day cells, a status line), tells the listener
// of a picked day (2059) and closes itself. In marked-days mode no day can
// be picked until the host marks days (808); every month shown is
// announced (2058) so that the host can answer with the days to mark.
// With "DoModal" command 806 runs a nested message loop until the popup
// is gone. The cells and the calendar arithmetic are in
// controls/date_picker_cell.h.
// Registered as "DatePickerCtrl"; a window component (a popup of 172 x 203
// pixels with a "MenuStyle" child, which closes it when the focus leaves).
//
// The listener may destroy or release the picker from its handler of 2058
// or 2059: the picker holds itself and the listener across each call and
// touches nothing of a window that is gone afterwards.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "controls/date_picker_cell.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/message_loop.h"

class CDatePickerCtrl;

using CDatePickerWindowImpl =
    ATL::CWindowImpl<CDatePickerCtrl, ATL::CWindow, ATL::CWinTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                                                     WS_EX_TOOLWINDOW>>;

class CDatePickerCtrl : public CWTLWindowComponentImpl<CDatePickerCtrl, CDatePickerWindowImpl>,
                        public CUIMessageLoop {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(95000);
    DECLARE_WND_CLASS(L"DatePickerCtrl")

    static constexpr int kWidth = 172;
    static constexpr int kHeight = 203;
    static constexpr UINT_PTR kDelayTimer = 1;   // from a press to the first repeat
    static constexpr UINT_PTR kRepeatTimer = 2;  // each further repeat
    static constexpr UINT kDelayPeriod = 500;
    static constexpr UINT kRepeatPeriod = 100;
    // Events to the listener: wParam the year, lParam the month (2058) or
    // MAKELONG(month, day) (2059).
    static constexpr UINT kMsgMonthShown = 2058;
    static constexpr UINT kMsgDayPicked = 2059;
    static constexpr unsigned kDefaultMinYear = 1900;
    static constexpr unsigned kDefaultMaxYear = 2099;
    // Day numbers above this can never name a cell (43 day cells).
    static constexpr int kMaxDayNumber = 42;
    static constexpr const wchar_t* kBackgroundImage = L"common\\date_bk.png";

    enum DatePickerCommand : long {
        kCmdOpen = 806,
        kCmdShowMonth = 807,
        kCmdMarkDays = 808,
    };

    // State, read by owners and tests.
    unsigned Year() const noexcept { return year_; }
    unsigned Month() const noexcept { return month_; }
    int DaysInShownMonth() const noexcept { return daysInMonth_; }
    int FirstDayCellId() const noexcept { return firstDayCellId_; }
    int FirstDayIndex() const noexcept { return firstDayIndex_; }
    bool IsCommonMode() const noexcept { return commonMode_; }
    const std::vector<std::unique_ptr<datepicker::DatePickerCell>>& Cells() const noexcept { return cells_; }
    // The cell with that ID; null when there is none.
    const datepicker::DatePickerCell* FindCell(int id) const noexcept;
    const datepicker::DatePickerCell* HotCell() const noexcept { return hot_; }
    const std::wstring& Title() const noexcept { return title_; }
    const std::wstring& StatusText() const noexcept { return status_; }
    const RECT& WeekdayBand() const noexcept { return weekdayBand_; }
    const RECT& TitleRect() const noexcept { return titleRect_; }
    const RECT& StatusRect() const noexcept { return statusRect_; }
    bool HasSelectedDate() const noexcept { return selected_.valid; }
    bool DelayTimerRunning() const noexcept { return delayTimer_ != 0; }
    bool RepeatTimerRunning() const noexcept { return repeatTimer_ != 0; }

    // --- Operations -------------------------------------------------------------
    CDatePickerCtrl();
    ~CDatePickerCtrl() override;

    // Shows a month: month 0 is December of the year before, 13 January of
    // the year after; false, and nothing changed, for a year outside the
    // limits or a month outside 1..12. Outside common mode the listener
    // hears 2058.
    bool SetYearMonth(unsigned year, unsigned month);
    // Marks the days (selected, enabled, hand cursor) outside common mode
    // once a month is shown; numbers that name no day cell are skipped.
    void MarkDays(const std::vector<int>& days);

    // --- Hooks ------------------------------------------------------------------
    void OnBeforeCreate(IUIComponent* parent, core::CreationSource source);
    // Always a popup: no child, border or frame styles.
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CDatePickerCtrl> Commands();

    // Always 172 x 203 at the rectangle's top-left, and a popup.
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    struct SelectedDate {
        bool valid = false;
        unsigned year = 0;
        unsigned month = 0;
        unsigned day = 0;
    };

    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    // Takes a date as an OLE date; none for one that is not representable.
    static SelectedDate DateFromOle(double value) noexcept;
    void CreateCells(const RECT& header, const RECT& body);
    void FillMonth();
    datepicker::DatePickerCell* CellAt(POINT point) const noexcept;
    // The one invalidation funnel: part of the client area, background erased.
    void InvalidateBox(const RECT& box);
    // Calls the listener; false when the picker's window went meanwhile.
    bool Notify(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCellClick(int id);
    void StopTimers();

    // Commands.
    HRESULT CmdOpen(const IXParamPtr& bag);
    HRESULT CmdShowMonth(const IXParamPtr& bag);
    HRESULT CmdMarkDays(const IXParamPtr& bag);

    // Messages.
    void OnCreate();
    bool OnSetCursor();
    void OnTimer(UINT_PTR id);
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void OnLButtonDown();
    void OnLButtonUp();

    bool tracking_ = false;
    bool pressed_ = false;
    bool commonMode_ = true;
    std::vector<std::unique_ptr<datepicker::DatePickerCell>> cells_;
    RECT weekdayBand_{};
    RECT titleRect_{};
    RECT statusRect_{};
    std::wstring title_;
    std::wstring status_;
    datepicker::DatePickerCell* prevHot_ = nullptr;
    datepicker::DatePickerCell* hot_ = nullptr;
    SelectedDate selected_{true, 1900, 1, 1};
    unsigned minYear_ = kDefaultMinYear;
    unsigned maxYear_ = kDefaultMaxYear;
    unsigned year_ = 1900;
    unsigned month_ = 1;
    int daysInMonth_ = 0;
    int firstDayCellId_ = 0;
    int firstDayIndex_ = -1;
    UINT_PTR delayTimer_ = 0;
    UINT_PTR repeatTimer_ = 0;
    UIObjectPtr<IUIEventPoint> listener_;
    HWND parentWindow_ = nullptr;
    CSmartImage background_;
};
