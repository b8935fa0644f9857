// The list view's column header: the list-view control's own header window,
// subclassed (not created) so that the list view paints it: a WM_PAINT is
// handed to the list view as message 2052 with the DC that came with it, or
// with a buffer over the header's own paint DC (the list clips its
// children, so its own pass does not reach the screen there). A press and release on the same column reports
// the click to the list as 1026; the last pressed column is kept for the
// pressed look. The layout gives the header 26 pixels and the rows start at
// y 25, so that the header's lower edge overlaps the first row by one.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"

class CListViewHeadCtrl : public ATL::CWindowImpl<CListViewHeadCtrl, WTL::CHeaderCtrlT<ATL::CWindow>> {
public:
    // To the parent (the list): a click on a column, lParam the release
    // point in header client coordinates.
    static constexpr UINT kMsgColumnClicked = WM_USER + 2;  // 1026
    // To the parent: paint the header (wParam) into the DC (lParam); 0
    // answers that the header's own procedure paints.
    static constexpr UINT kMsgPaintHeader = WM_USER + 1028;  // 2052
    // Half of a divider zone: the pixels on each side of a column edge that
    // belong to no column.
    static constexpr int kDividerZone = 7;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowsTop = 25;

    BEGIN_MSG_MAP(CListViewHeadCtrl)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(HDM_LAYOUT, OnLayout)
    END_MSG_MAP()

    // The column whose hit zone (its rectangle less the divider zones, the
    // whole client height) holds the point; -1 for none.
    int HitTestColumn(POINT point) const;
    // The signed client point of a mouse message's lParam.
    static POINT ClientPoint(LPARAM lParam) noexcept {
        return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    int PressedColumn() const noexcept { return pressed_; }
    bool IsAttached() const noexcept { return m_hWnd != nullptr; }

private:
    LRESULT OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnLayout(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // The list paints the header into the DC; the control's own painting
    // when the list does not.
    void PaintInto(HDC dc, HWND parent);

    int pressed_ = -1;
};
