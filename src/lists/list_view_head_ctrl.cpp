/*
 * Routes presses, painting and layout of the header between the control's own window procedure and
 * the parent window. A press stores the column under the pointer, and a release is reported to the
 * parent when it falls on that same column. Painting asks the parent first and falls back to the
 * control's own procedure. The default procedure and the parent's handler can both destroy the
 * window, so the handle is tested again before it is used after such calls.
 */
#include "lists/list_view_head_ctrl.h"

#include "atl/atlgdi.h"
#include "core/paint_dc_helper.h"

int CListViewHeadCtrl::HitTestColumn(POINT point) const {
    if (!m_hWnd) return -1;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (point.y < client.top || point.y >= client.bottom) return -1;
    const int count = GetItemCount();
    int x = client.left;
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        if (!GetItem(i, &item)) continue;
        // With widths 100 and 80 from x 0, column 0 answers for 7 to 92 and column 1 for 107 to
        // 172, and 93 to 106 gives -1. A column of 14 pixels or less has no hit zone at all.
        const int left = x + kDividerZone;
        const int right = x + item.cxy - kDividerZone;
        if (point.x >= left && point.x < right) return i;
        x += item.cxy;
    }
    return -1;
}

LRESULT CListViewHeadCtrl::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&) {
    DefWindowProc();
    // The control may be gone once its own procedure ran (a parent that
    // destroys the list on the press).
    if (!m_hWnd) return 0;
    pressed_ = HitTestColumn(ClientPoint(lParam));
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CListViewHeadCtrl::OnLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&) {
    DefWindowProc();
    if (!m_hWnd) return 0;
    const POINT point = ClientPoint(lParam);
    const HWND self = m_hWnd;
    // A press on a divider stored -1 and so reports nothing. The value is not reset here, which
    // keeps PressedColumn answering after the release.
    if (pressed_ >= 0 && HitTestColumn(point) == pressed_)
        ::SendMessageW(::GetParent(self), kMsgColumnClicked, 0, MAKELPARAM(point.x, point.y));
    if (m_hWnd == self) ::InvalidateRect(self, nullptr, TRUE);
    return 0;
}

LRESULT CListViewHeadCtrl::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
    const HWND self = m_hWnd;
    const HWND parent = ::GetParent(self);
    if (const HDC dc = reinterpret_cast<HDC>(wParam)) {
        PaintInto(dc, parent);
        return 0;
    }
    // The list's paint pass draws the header into the list's DC too, but the
    // list clips its children: on the screen the header shows what it paints
    // itself, through a buffer.
    CPaintDCHelper paint(self, nullptr);
    RECT client{};
    ::GetClientRect(self, &client);
    WTL::CMemoryDC buffer(paint, client);
    if (buffer.IsNull()) return 0;
    ::FillRect(buffer, &client, ::GetSysColorBrush(COLOR_WINDOW));
    PaintInto(buffer, parent);
    return 0;
}

void CListViewHeadCtrl::PaintInto(HDC dc, HWND parent) {
    const HWND self = m_hWnd;
    if (!::SendMessageW(parent, kMsgPaintHeader, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(dc)) &&
        m_hWnd == self)
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

LRESULT CListViewHeadCtrl::OnLayout(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // The control fills in the rectangle and the window position first; changing them before this
    // call would let it overwrite the two values set below.
    const LRESULT laidOut = DefWindowProc();
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (layout && layout->prc) layout->prc->top = kRowsTop;
    if (layout && layout->pwpos) layout->pwpos->cy = kHeaderHeight;
    return laidOut;
}
