/*
 * Keeps a window's vertical scroll bar in step with a view that lies elsewhere. The host sends the
 * two heights, from which Update sets range, page and position. Wheel and scroll bar messages go
 * through Apply, which moves the bar and sends the position to target_, while the step command
 * uses MoveTo alone and answers in the bag. followEnd_ and pending_ carry over between calls and
 * decide where the next Update puts the bar.
 */
#include "controls/independent_scroll_bar.h"

#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "core/xparam_access.h"

IMPLEMENT_UI_COMPONENT_CLASS(CIndependentScrollBar, L"IndependentScrollBar");

void CIndependentScrollBar::BuildPropertyMap() {
    using C = CIndependentScrollBar;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(956, L"IsVertical", &C::GetIsVertical, &C::SetIsVertical)
        .FinishWindow();
}

core::CommandTable<CIndependentScrollBar> CIndependentScrollBar::Commands() {
    using C = CIndependentScrollBar;
    static const core::CommandEntry<C> entries[] = {
        {kCmdSetHeights, &C::CmdSetHeights, E_POINTER}, {kCmdGoToEnd, &C::CmdGoToEnd, core::kRunsWithoutBag},
        {kCmdSetTarget, &C::CmdSetTarget, E_POINTER},   {kCmdGetState, &C::CmdGetState, E_POINTER},
        {kCmdStep, &C::CmdStep, E_POINTER},             {kCmdSetPending, &C::CmdSetPending, E_POINTER},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// Commands

HRESULT CIndependentScrollBar::CmdSetHeights(const IXParamPtr& bag) {
    viewHeight_ = xparam::GetLong(bag, L"nViewHeight");
    contentHeight_ = xparam::GetLong(bag, L"nPageHeight");
    Update();
    return S_OK;
}

HRESULT CIndependentScrollBar::CmdGoToEnd(const IXParamPtr&) {
    if (!scrollable_) return S_OK;
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    // The range maximum lies at or past the last position the bar can reach, so this turns
    // follow-end on. SetScrollPos then stops at that last position: content 500 and view 200 give
    // a maximum of 500 and a position of 301.
    EvaluateFollowEnd(maximum);
    SetScrollPos(SB_VERT, maximum, TRUE);
    return S_OK;
}

HRESULT CIndependentScrollBar::CmdSetTarget(const IXParamPtr& bag) {
    // Window handles have 32 significant bits, so an unsigned long holds one, and ULONG_PTR widens
    // it without sign extension.
    target_ = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(xparam::GetULong(bag, L"hWnd")));
    return S_OK;
}

HRESULT CIndependentScrollBar::CmdGetState(const IXParamPtr& bag) {
    xparam::SetBool(bag, L"bNeddToEnd", followEnd_);
    xparam::SetInt(bag, L"nPos", GetScrollPos(SB_VERT));
    return S_OK;
}

HRESULT CIndependentScrollBar::CmdStep(const IXParamPtr& bag) {
    const bool up = xparam::GetFlag(bag, L"bUp") != 0;
    pending_ = false;
    const int pos = GetScrollPos(SB_VERT) + (up ? -kStepCommandStep : kStepCommandStep);
    // The position the bar shows (the system keeps it within the range).
    xparam::SetInt(bag, L"nCurrentPos", MoveTo(pos));
    return S_OK;
}

HRESULT CIndependentScrollBar::CmdSetPending(const IXParamPtr& bag) {
    // The bar does not move here; the values wait for the next Update. A step, a wheel turn or a
    // scroll message drops the pending position.
    pending_ = true;
    followEnd_ = xparam::GetFlag(bag, L"bNeddToEnd") != 0;
    pendingPos_ = xparam::GetLong(bag, L"nPos");
    return S_OK;
}

// ---------------------------------------------------------------------------
// Scrolling

void CIndependentScrollBar::Update() {
    SCROLLINFO si;
    InitScrollInfo(si);
    si.nMin = 0;
    si.nMax = contentHeight_;
    si.nPage = static_cast<UINT>(viewHeight_);
    si.nPos = followEnd_ ? contentHeight_ : pending_ ? pendingPos_ : GetScrollPos(SB_VERT);
    scrollable_ = contentHeight_ > viewHeight_;
    if (!scrollable_) return;
    SetScrollInfo(SB_VERT, &si, TRUE);
    ShowScrollBar(SB_VERT, TRUE);
}

// With a limit of 301, position 291 turns following on and 290 turns it off.
void CIndependentScrollBar::EvaluateFollowEnd(int pos) { followEnd_ = pos + kFollowEndSlack >= GetScrollLimit(SB_VERT); }

int CIndependentScrollBar::MoveTo(int pos) {
    SetScrollPos(SB_VERT, pos, TRUE);
    const int held = GetScrollPos(SB_VERT);
    EvaluateFollowEnd(held);
    return held;
}

void CIndependentScrollBar::Apply(int pos) {
    const int held = MoveTo(pos);
    if (target_) ::SendMessageW(target_, kMsgPosition, 0, held);
}

void CIndependentScrollBar::OnVScroll(int code) {
    pending_ = false;
    SCROLLINFO si;
    InitScrollInfo(si);
    GetScrollInfo(SB_VERT, &si);
    Apply(core::ScrollCodePosition(code, si, GetScrollLimit(SB_VERT)));
}

void CIndependentScrollBar::OnMouseWheel(short delta) {
    // Cleared before the test, so a wheel turn cancels the pending position even when the content
    // fits.
    pending_ = false;
    if (!scrollable_) return;
    Apply(GetScrollPos(SB_VERT) + (delta > 0 ? -kWheelStep : kWheelStep));
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CIndependentScrollBar::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_MOUSEWHEEL: OnMouseWheel(MouseWheelEventArgs(e.wParam, e.lParam).delta); return result = 0, A::Handled;
    case WM_SIZE: return result = 0, A::Handled;
    case WM_VSCROLL:
        // SB_ENDSCROLL closes a scroll gesture without a new position, so the target gets no
        // message for it.
        if (LOWORD(e.wParam) != SB_ENDSCROLL) OnVScroll(LOWORD(e.wParam));
        return result = 0, A::Handled;
    default: return A::Default;
    }
}
