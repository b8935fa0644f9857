/*
 * Runs the window side of the control: it stacks the groups, keeps the vertical scroll bar in step
 * with their height, paints them and hands mouse, timer and cursor messages down to them. Messages
 * enter through OnEvent. Relayout gives the groups rectangles in content coordinates; ContentPoint
 * adds the scroll positions to mouse points and UIDrawClient shifts the drawing origin, so input
 * and painting work on those same rectangles. OnMouseMove picks the hovered group, and the button,
 * cursor and tooltip code rely on that choice.
 */
#include "panels/trade_management_ctrl.h"

#include <commctrl.h>

#include <algorithm>

#include "atl/atlgdi.h"
#include "core/paint_dc_helper.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "core/ui_object_ptr.h"
#include "core/window_tool_tip.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTradeManagementCtrl, L"TradeManagementCtrl");

void CTradeManagementCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

// ---------------------------------------------------------------------------
// Construction

CTradeManagementCtrl::CTradeManagementCtrl() { m_dwStyle = CTradeManagementWindowImpl::GetWndStyle(0); }

// Groups first (their items draw with the resources), then the fonts.
CTradeManagementCtrl::~CTradeManagementCtrl() { CTradeManagementObjects::DeleteAll(groups_); }

CTradeManagementGroup* CTradeManagementCtrl::GroupAt(size_t index) const noexcept {
    return index < groups_.size() ? static_cast<CTradeManagementGroup*>(groups_[index].get()) : nullptr;
}

CTradeManagementGroup* CTradeManagementCtrl::FindGroup(const std::wstring& id) const noexcept {
    for (const auto& group : groups_)
        if (group && group->GetID() == id) return static_cast<CTradeManagementGroup*>(group.get());
    return nullptr;
}

// Compares addresses without touching the group. It has to run before the group is destroyed, or
// the next mouse message would go through a dangling pointer.
void CTradeManagementCtrl::Forget(const CTradeManagementGroup* group) noexcept {
    if (hovered_ == group) hovered_ = nullptr;
    if (previousHovered_ == group) previousHovered_ = nullptr;
}

// With the vertical bar at 100, a click at client (10, 20) becomes content point (10, 120).
POINT CTradeManagementCtrl::ContentPoint(LPARAM lParam) const noexcept {
    POINT p = core::PointOf(lParam);
    if (HasWindow()) {
        p.x += ::GetScrollPos(m_hWnd, SB_HORZ);
        p.y += ::GetScrollPos(m_hWnd, SB_VERT);
    }
    return p;
}

void CTradeManagementCtrl::InvalidateContentRect(const RECT& rc) const {
    if (HasWindow()) CTradeManagementObject::InvalidateScrolledRect(rc, m_hWnd);
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void CTradeManagementCtrl::Relayout(bool invalidate) {
    if (!HasWindow()) return;
    // Kept in a local because ShowScrollBar and SendMessageW below can dispatch messages, during
    // which the window may go. Showing or hiding the bar also changes the client width, which can
    // bring a nested WM_SIZE and with it another Relayout.
    const HWND hwnd = m_hWnd;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // This rectangle slides down past each visible group by its height plus the gap; hidden groups
    // take no space. In a client 200 high, two groups of 150 move its top from 2 to 162 and then
    // 322, which gives a content height of 324 and a page of 196.
    RECT layout = client;
    ::InflateRect(&layout, -kMargin, -kMargin);
    {
        WTL::CClientDC dc(hwnd);
        for (const auto& group : groups_) {
            if (!group || !group->IsVisible()) continue;
            const SIZE size = group->Layout(res_, layout, dc);
            ::OffsetRect(&layout, 0, size.cy + kGroupGap);
        }
    }
    contentWidth_ = layout.right - layout.left + 2 * kMargin;
    contentHeight_ = layout.top + kMargin;

    SCROLLINFO si;
    InitScrollInfo(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = contentHeight_;
    const int page = std::max<int>(client.bottom - client.top - 2 * kMargin, 0);
    si.nPage = static_cast<UINT>(page);
    si.nPos = ::GetScrollPos(hwnd, SB_VERT);
    // Content that has shrunk may end above the old position. The height is at least 4 even
    // without groups, from the two margins, so the result cannot go negative.
    if (si.nPos >= contentHeight_) si.nPos = contentHeight_ - 1;
    ::SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    ::ShowScrollBar(hwnd, SB_VERT, contentHeight_ > page);
    ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (invalidate && ::IsWindow(hwnd)) Invalidate(FALSE);
}

void CTradeManagementCtrl::ScrollBar(int bar, int code) {
    SCROLLINFO si;
    InitScrollInfo(si);
    if (!::GetScrollInfo(m_hWnd, bar, &si)) return;
    ::SetScrollPos(m_hWnd, bar, core::ScrollCodePosition(code, si, GetScrollLimit(bar)), TRUE);
}

// From position 300, a delta of 120 leads to 180.
void CTradeManagementCtrl::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    const MouseWheelEventArgs wheel(wParam, lParam);
    // A turn away from the user (a positive delta) scrolls up by the delta.
    ::SetScrollPos(m_hWnd, SB_VERT, ::GetScrollPos(m_hWnd, SB_VERT) - wheel.delta, TRUE);
    const HWND hwnd = m_hWnd;
    ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (::IsWindow(hwnd)) Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CTradeManagementCtrl::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Stays 0 for every message but WM_ERASEBKGND, which sets its own answer.
    result = 0;
    switch (e.msg) {
    case WM_CREATE: OnCreate(); return A::Handled;
    case WM_DESTROY: OnDestroy(); return A::Handled;
    case WM_SIZE: Relayout(false); return A::Handled;
    case WM_PAINT: {
        // Only validates: the look comes from the framework's erase.
        const CPaintDCHelper paint(m_hWnd, reinterpret_cast<HDC>(e.wParam));
        return A::Handled;
    }
    case WM_ERASEBKGND: result = static_cast<long>(OnEraseBkgnd(e.wParam, e.lParam)); return A::Handled;
    // When no hovered item sets a cursor, the default handling has to run, or the previous cursor
    // shape would stay.
    case WM_SETCURSOR: return OnSetCursor() ? A::Handled : A::Default;
    case WM_TIMER: OnTimer(e.wParam); return A::Handled;
    case WM_HSCROLL: ScrollBar(SB_HORZ, LOWORD(e.wParam)); return A::Handled;
    case WM_VSCROLL:
        // Relayout and OnMouseWheel send SB_ENDSCROLL after they have set the position themselves,
        // so it must neither move the bar again nor repaint.
        if (LOWORD(e.wParam) != SB_ENDSCROLL) {
            ScrollBar(SB_VERT, LOWORD(e.wParam));
            Invalidate(FALSE);
        }
        return A::Handled;
    case WM_MOUSEMOVE:
        core::RelayToToolTip(m_hToolTip, m_hWnd, e.msg, e.wParam, e.lParam);
        OnMouseMove(e.lParam);
        return A::Handled;
    case WM_LBUTTONDOWN:
        core::RelayToToolTip(m_hToolTip, m_hWnd, e.msg, e.wParam, e.lParam);
        OnLButtonDown(e.lParam);
        return A::Handled;
    case WM_LBUTTONUP:
        // The relay comes before the click is handled, because the parent may destroy the control,
        // and its tooltip with it, during OnLButtonUp.
        core::RelayToToolTip(m_hToolTip, m_hWnd, e.msg, e.wParam, e.lParam);
        OnLButtonUp(e.lParam);
        return A::Handled;
    // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN.
    // Setting the flag lets the release after it count as a click too.
    case WM_LBUTTONDBLCLK: buttonDown_ = true; return A::Handled;
    case WM_MOUSEWHEEL: OnMouseWheel(e.wParam, e.lParam); return A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return A::Handled;
    default: return A::Default;
    }
}

void CTradeManagementCtrl::OnCreate() {
    if (!m_hToolTip || !::IsWindow(m_hToolTip)) m_hToolTip = core::CreateWindowToolTip(m_hWnd, m_rcComponent, tipFont_);
    LoadTMResources(res_, fonts_, *this);
}

// The tooltip's owner is the control's top-level window (a child window
// cannot own one), so it would outlive the control: it goes here.
void CTradeManagementCtrl::OnDestroy() {
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
    // The groups stay alive here; just the mouse state is reset, since no more mouse messages will
    // come to update it.
    hovered_ = nullptr;
    previousHovered_ = nullptr;
    tracking_ = false;
    buttonDown_ = false;
}

bool CTradeManagementCtrl::OnSetCursor() { return hovered_ && hovered_->OnSetCursor(); }

// The first group that accepts the timer id ends the search.
void CTradeManagementCtrl::OnTimer(WPARAM id) {
    for (const auto& group : groups_)
        if (group && group->OnTimer(id, m_hWnd)) break;
}

void CTradeManagementCtrl::OnMouseMove(LPARAM lParam) {
    // TME_LEAVE reports once and then expires, so OnMouseLeave clears tracking_ and the next move
    // asks again.
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::_TrackMouseEvent(&track);
        tracking_ = true;
    }
    const POINT p = ContentPoint(lParam);
    // Windows can send WM_MOUSEMOVE without any movement. The comparison uses content coordinates,
    // so after a scroll the same client point counts as a new one and is hit-tested again.
    if (p.x == lastPoint_.x && p.y == lastPoint_.y) return;
    lastPoint_ = p;
    previousHovered_ = hovered_;
    // The hit test must come before the calls below: it also lets the group record which of its
    // own items is under the pointer.
    hovered_ = static_cast<CTradeManagementGroup*>(CTradeManagementObjects::HitTest(groups_, p));
    if (hovered_) hovered_->OnMouseMove(p, m_hWnd);
    if (previousHovered_ && previousHovered_ != hovered_) previousHovered_->OnMouseLeave(m_hWnd);
    UpdateToolTip();
}

// Works by difference: an unchanged text sends nothing, a change from one text to another updates
// the text alone, and TTM_ACTIVATE goes out when the text turns from empty to non-empty or back.
void CTradeManagementCtrl::UpdateToolTip() {
    std::wstring text;
    if (hovered_ && !hovered_->GetToolTip(&text)) text.clear();
    if (text == lastTip_) return;
    core::SetWindowToolText(m_hToolTip, m_hWnd, text.c_str());
    lastTip_ = text;
    const bool active = !text.empty();
    if (active == tipActive_) return;
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::SendMessageW(m_hToolTip, TTM_ACTIVATE, active, 0);
    tipActive_ = active;
}

void CTradeManagementCtrl::OnLButtonDown(LPARAM lParam) {
    buttonDown_ = true;
    if (hovered_) hovered_->OnLButtonDown(ContentPoint(lParam), m_hWnd);
    ::OutputDebugStringW(L"CTradeManagementCtrl::OnLButtonDown\n");
}

void CTradeManagementCtrl::OnLButtonUp(LPARAM lParam) {
    const HWND hwnd = m_hWnd;
    // A release whose press happened outside this control is not a click. The flag is cleared
    // before the click goes out, so messages handled during it already see the button as up.
    if (buttonDown_) {
        buttonDown_ = false;
        if (hovered_) {
            // The parent may delete the content or destroy the control while
            // it handles the click: the control lives on until the click is
            // done, and a group it removes is forgotten by the command.
            const UIObjectPtr<IUIComponent> hold(SelfComponent());
            CTradeManagementGroup* group = hovered_;
            group->OnLButtonUp(ContentPoint(lParam), hwnd);
        }
        ::OutputDebugStringW(L"CTradeManagementCtrl::OnLButtonUp\n");
    }
    // The hold has ended by now and the control may be gone with it, so this line uses the local
    // handle and no member.
    if (hwnd && ::GetCapture() == hwnd) ::ReleaseCapture();
}

void CTradeManagementCtrl::OnMouseLeave() {
    tracking_ = false;
    // Cleared before the call, so anything that runs during it finds no hovered group.
    if (CTradeManagementGroup* group = hovered_) {
        hovered_ = nullptr;
        group->OnMouseLeave(m_hWnd);
    }
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CTradeManagementCtrl::UIDrawClient(HDC hdc, RECT*) {
    if (!hdc || !HasWindow()) return 0;
    const WTL::CSaveDC saved(hdc);
    ::OffsetViewportOrgEx(hdc, 0, -::GetScrollPos(m_hWnd, SB_VERT), nullptr);
    // Read after the origin shift, so the box is in content coordinates like the groups'
    // rectangles: scrolled by 100, a fully exposed client 200 high gives 100 to 300.
    RECT clip{};
    ::GetClipBox(hdc, &clip);
    CTradeManagementObjects::Draw(groups_, res_, hdc, clip);
    return 0;
}
