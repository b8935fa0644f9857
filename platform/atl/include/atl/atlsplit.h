// A splitter: a window divided into two panes, side by side (vertical) or
// one above the other (horizontal), by a bar the user can drag.
//
// CSplitterImpl<T, vertical> keeps the splitter's state and geometry and
// moves the two pane windows; T is the window class that derives from it
// (an ATL window: m_hWnd, DefWindowProc). CSplitterWindowImpl<T, vertical>
// joins it to an own window class. The owner routes the window's messages
// to the handlers (OnSetCursor, OnSetFocus, OnMouseActivate) and drives
// dragging itself with DrawGhostBar and SetSplitterPos.
//
// Positions are offsets of the bar from the start of the splitter
// rectangle along the axis (x when vertical, y otherwise); -1 is "not
// placed yet". With SPLIT_PROPORTIONAL the position is also kept as a
// proportion of the usable extent (1/10000), with SPLIT_RIGHTALIGNED as the
// extent of the second pane (usable - position), so that an owner can keep
// either across resizes.
#pragma once

#include <windows.h>

#include "atl/atlgdi.h"
#include "atl/atlwin.h"

namespace WTL {

constexpr DWORD SPLIT_PROPORTIONAL = 0x00000001;
constexpr DWORD SPLIT_NONINTERACTIVE = 0x00000002;
constexpr DWORD SPLIT_RIGHTALIGNED = 0x00000004;

constexpr int SPLIT_PANE_LEFT = 0;
constexpr int SPLIT_PANE_RIGHT = 1;
constexpr int SPLIT_PANE_TOP = SPLIT_PANE_LEFT;
constexpr int SPLIT_PANE_BOTTOM = SPLIT_PANE_RIGHT;
constexpr int SPLIT_PANE_NONE = -1;

template <class T, bool t_bVertical = true>
class CSplitterImpl {
public:
    enum { m_nPanesCount = 2, m_nPropMax = 10000 };

    HWND m_hWndPane[m_nPanesCount] = {nullptr, nullptr};
    RECT m_rcSplitter = {0, 0, 0, 0};
    int m_xySplitterPos = -1;
    int m_nDefActivePane = SPLIT_PANE_NONE;
    int m_cxySplitBar = 0;
    int m_cxyMin = 0;
    int m_cxyBarEdge = 0;
    bool m_bFullDrag = true;
    int m_cxyDragOffset = 0;
    int m_nProportionalPos = 0;
    bool m_bUpdateProportionalPos = true;
    DWORD m_dwExtendedStyle = SPLIT_PROPORTIONAL;
    int m_nSinglePane = SPLIT_PANE_NONE;

    // The shared cursor over the bar (a system cursor: never destroyed).
    static HCURSOR BarCursor() noexcept {
        static const HCURSOR cursor = ::LoadCursorW(nullptr, t_bVertical ? IDC_SIZEWE : IDC_SIZENS);
        return cursor;
    }

    // --- geometry ---------------------------------------------------------------
    int SplitterStart() const noexcept { return t_bVertical ? m_rcSplitter.left : m_rcSplitter.top; }
    int SplitterExtent() const noexcept {
        return t_bVertical ? m_rcSplitter.right - m_rcSplitter.left : m_rcSplitter.bottom - m_rcSplitter.top;
    }
    // The extent the two panes share: the splitter less the bar.
    int UsableExtent() const noexcept { return SplitterExtent() - m_cxyBarEdge - m_cxySplitBar; }

    bool GetSplitterBarRect(LPRECT rect) const noexcept {
        if (!rect || m_nSinglePane != SPLIT_PANE_NONE || m_xySplitterPos == -1) return false;
        *rect = m_rcSplitter;
        const int from = SplitterStart() + m_xySplitterPos;
        if (t_bVertical) {
            rect->left = from;
            rect->right = from + m_cxySplitBar + m_cxyBarEdge;
        } else {
            rect->top = from;
            rect->bottom = from + m_cxySplitBar + m_cxyBarEdge;
        }
        return true;
    }

    bool GetSplitterPaneRect(int pane, LPRECT rect) const noexcept {
        if (!rect) return false;
        if (m_nSinglePane != SPLIT_PANE_NONE) {
            if (pane != m_nSinglePane) return false;
            *rect = m_rcSplitter;
            return true;
        }
        const int start = SplitterStart();
        *rect = m_rcSplitter;
        LONG& from = t_bVertical ? rect->left : rect->top;
        LONG& to = t_bVertical ? rect->right : rect->bottom;
        if (pane == SPLIT_PANE_LEFT) {
            to = start + m_xySplitterPos;
        } else if (pane == SPLIT_PANE_RIGHT) {
            from = start + m_xySplitterPos + m_cxySplitBar + m_cxyBarEdge;
        } else {
            return false;
        }
        return true;
    }

    void UpdateSplitterLayout() noexcept {
        if (m_nSinglePane == SPLIT_PANE_NONE && m_xySplitterPos == -1) return;
        T* self = static_cast<T*>(this);
        RECT rect;
        if (GetSplitterBarRect(&rect)) ::InvalidateRect(self->m_hWnd, &rect, TRUE);
        for (int pane = 0; pane < m_nPanesCount; ++pane) {
            if (m_nSinglePane != SPLIT_PANE_NONE && pane != m_nSinglePane) continue;
            if (!GetSplitterPaneRect(pane, &rect)) continue;
            if (m_hWndPane[pane])
                ::SetWindowPos(m_hWndPane[pane], nullptr, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, SWP_NOZORDER);
            else
                ::InvalidateRect(self->m_hWnd, &rect, TRUE);
        }
    }

    // Both ends included; a coordinate of -1 is not tested.
    bool IsOverSplitterRect(int x, int y) const noexcept {
        return (x == -1 || (x >= m_rcSplitter.left && x <= m_rcSplitter.right)) &&
               (y == -1 || (y >= m_rcSplitter.top && y <= m_rcSplitter.bottom));
    }

    bool IsOverSplitterBar(int x, int y) const noexcept {
        if (m_nSinglePane != SPLIT_PANE_NONE || m_xySplitterPos == -1 || !IsOverSplitterRect(x, y)) return false;
        const int along = t_bVertical ? x : y;
        const int from = SplitterStart() + m_xySplitterPos;
        return along >= from && along < from + m_cxySplitBar + m_cxyBarEdge;
    }

    // --- position -----------------------------------------------------------------
    // -1 is the middle. Clamped to the platform minimum at both ends (not to
    // any pane minimum an owner keeps). Records the proportional or
    // right-aligned reading unless the next record was skipped; lays out when
    // asked and the position changed. Answers whether it changed.
    bool SetSplitterPos(int pos = -1, bool update = true) noexcept {
        if (pos == -1) pos = UsableExtent() / 2;
        const int last = SplitterExtent() - m_cxySplitBar - m_cxyMin - m_cxyBarEdge;
        if (pos < m_cxyMin + m_cxyBarEdge)
            pos = m_cxyMin;
        else if (pos > last)
            pos = last;
        const bool changed = pos != m_xySplitterPos;
        m_xySplitterPos = pos;
        if (m_bUpdateProportionalPos) {
            if (m_dwExtendedStyle & SPLIT_PROPORTIONAL)
                StoreProportionalPos();
            else if (m_dwExtendedStyle & SPLIT_RIGHTALIGNED)
                StoreRightAlignPos();
        } else {
            m_bUpdateProportionalPos = true;
        }
        if (update && changed) UpdateSplitterLayout();
        return changed;
    }

    int GetSplitterPos() const noexcept { return m_xySplitterPos; }

    void StoreProportionalPos() noexcept {
        const int usable = UsableExtent();
        m_nProportionalPos = usable > 0 ? ::MulDiv(m_xySplitterPos, m_nPropMax, usable) : 0;
    }

    // The second pane's extent: usable - position.
    void StoreRightAlignPos() noexcept {
        const int usable = UsableExtent();
        m_nProportionalPos = usable > 0 ? usable - m_xySplitterPos : 0;
    }

    // --- panes ----------------------------------------------------------------------
    bool SetSinglePaneMode(int pane = SPLIT_PANE_NONE) noexcept {
        if (pane != SPLIT_PANE_NONE && pane != SPLIT_PANE_LEFT && pane != SPLIT_PANE_RIGHT) return false;
        if (pane != SPLIT_PANE_NONE) {
            if (m_hWndPane[pane] && !::IsWindowVisible(m_hWndPane[pane])) ::ShowWindow(m_hWndPane[pane], SW_SHOW);
            const int other = pane == SPLIT_PANE_LEFT ? SPLIT_PANE_RIGHT : SPLIT_PANE_LEFT;
            if (m_hWndPane[other]) ::ShowWindow(m_hWndPane[other], SW_HIDE);
            m_nDefActivePane = pane;
        } else if (m_nSinglePane != SPLIT_PANE_NONE) {
            const int other = m_nSinglePane == SPLIT_PANE_LEFT ? SPLIT_PANE_RIGHT : SPLIT_PANE_LEFT;
            if (m_hWndPane[other]) ::ShowWindow(m_hWndPane[other], SW_SHOW);
        }
        m_nSinglePane = pane;
        UpdateSplitterLayout();
        return true;
    }
    int GetSinglePaneMode() const noexcept { return m_nSinglePane; }

    bool SetActivePane(int pane) noexcept {
        if (pane != SPLIT_PANE_LEFT && pane != SPLIT_PANE_RIGHT) return false;
        if (m_nSinglePane != SPLIT_PANE_NONE && pane != m_nSinglePane) return false;
        ::SetFocus(m_hWndPane[pane]);
        m_nDefActivePane = pane;
        return true;
    }

    int GetActivePane() const noexcept {
        const HWND focus = ::GetFocus();
        if (!focus) return SPLIT_PANE_NONE;
        for (int pane = 0; pane < m_nPanesCount; ++pane) {
            if (m_hWndPane[pane] && (m_hWndPane[pane] == focus || ::IsChild(m_hWndPane[pane], focus))) return pane;
        }
        return SPLIT_PANE_NONE;
    }

    // --- drawing and settings -----------------------------------------------------
    // Inverts the bar with a halftone pattern: drawing it twice restores
    // the screen.
    void DrawGhostBar() noexcept {
        RECT rect;
        if (!GetSplitterBarRect(&rect)) return;
        T* self = static_cast<T*>(this);
        CClientDC dc(self->m_hWnd);
        if (!dc.m_hDC) return;
        static const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        CBitmap pattern;
        pattern.CreateBitmap(8, 8, 1, 1, rows);
        if (pattern.IsNull()) return;
        CBrush brush;
        brush.CreatePatternBrush(pattern);
        if (brush.IsNull()) return;
        (dc.SelectBrush)(brush);
        dc.PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
        dc.RestoreSelections();
    }

    void GetSystemSettings(bool update) noexcept {
        T* self = static_cast<T*>(this);
        m_cxySplitBar = ::GetSystemMetrics(t_bVertical ? SM_CXSIZEFRAME : SM_CYSIZEFRAME);
        const int edge = ::GetSystemMetrics(t_bVertical ? SM_CXEDGE : SM_CYEDGE);
        if (::GetWindowLongW(self->m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
            m_cxyBarEdge = 2 * edge;
            m_cxyMin = 0;
        } else {
            m_cxyBarEdge = 0;
            m_cxyMin = 2 * edge;
        }
        BOOL full = FALSE;
        ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
        m_bFullDrag = full != FALSE;
        if (update) UpdateSplitterLayout();
    }

    // --- message handlers -------------------------------------------------------------
    // WM_SETCURSOR: over the bar (at the message position) sets the bar
    // cursor and answers true (handled).
    bool OnSetCursor(HWND hwnd, UINT hitTest) noexcept {
        T* self = static_cast<T*>(this);
        if (hwnd != self->m_hWnd || hitTest != HTCLIENT) return false;
        const DWORD where = ::GetMessagePos();
        POINT pt = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
        ::ScreenToClient(self->m_hWnd, &pt);
        if (!IsOverSplitterBar(pt.x, pt.y)) return false;
        ::SetCursor(BarCursor());
        return true;
    }

    // WM_SETFOCUS: the focus goes on to the shown or default active pane.
    void OnSetFocus() noexcept {
        if (m_nSinglePane != SPLIT_PANE_NONE) {
            if (m_hWndPane[m_nSinglePane]) ::SetFocus(m_hWndPane[m_nSinglePane]);
        } else if (m_nDefActivePane == SPLIT_PANE_LEFT || m_nDefActivePane == SPLIT_PANE_RIGHT) {
            if (m_hWndPane[m_nDefActivePane]) ::SetFocus(m_hWndPane[m_nDefActivePane]);
        }
    }

    // WM_MOUSEACTIVATE: default processing; on activation the pane under the
    // message position becomes the default active pane.
    LRESULT OnMouseActivate() noexcept {
        T* self = static_cast<T*>(this);
        const LRESULT answer = self->DefWindowProc();
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
            const DWORD where = ::GetMessagePos();
            POINT pt = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
            ::ScreenToClient(self->m_hWnd, &pt);
            for (int pane = 0; pane < m_nPanesCount; ++pane) {
                RECT rect;
                if (GetSplitterPaneRect(pane, &rect) && ::PtInRect(&rect, pt)) {
                    m_nDefActivePane = pane;
                    break;
                }
            }
        }
        return answer;
    }
};

// The splitter on an own window class.
template <class T, bool t_bVertical = true, class TWinTraits = ATL::CControlWinTraits>
class CSplitterWindowImpl : public ATL::CWindowImpl<T, ATL::CWindow, TWinTraits>,
                            public CSplitterImpl<T, t_bVertical> {};

}  // namespace WTL
