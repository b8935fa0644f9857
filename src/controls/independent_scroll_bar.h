// The independent scroll bar: a window of its own that shows its standard
// vertical scroll bar for a view it does not contain. The host gives the
// heights of the content and of the view (907); the user's scrolling and
// the wheel (20 pixels a notch) become positions sent to a target window
// (message 2090, lParam the position). A follow-end flag, set while the
// position is within 10 pixels of the end, keeps a growing content scrolled
// to its end.
// Registered as "IndependentScrollBar"; a window component.
#pragma once

#include <windows.h>

#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/wtl_window_component_impl.h"

class CIndependentScrollBar : public CWTLWindowComponentImpl<CIndependentScrollBar> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(146000);
    DECLARE_WND_CLASS(L"IndependentScrollBar")

    enum ScrollBarCommand : long {
        kCmdSetHeights = 907,   // "nViewHeight", "nPageHeight"
        kCmdGoToEnd = 908,
        kCmdSetTarget = 909,    // "hWnd"
        kCmdGetState = 910,     // writes "bNeddToEnd" (VT_BOOL), "nPos" (VT_INT)
        kCmdStep = 911,         // "bUp"; writes "nCurrentPos" (VT_INT)
        kCmdSetPending = 912,   // "bNeddToEnd", "nPos": used by the next 907
    };
    // Sent to the target after each scroll by the user: wParam 0, lParam
    // the position.
    static constexpr UINT kMsgPosition = 2090;
    static constexpr int kWheelStep = 20;
    static constexpr int kStepCommandStep = 20;
    static constexpr int kFollowEndSlack = 10;

    long GetIsVertical(VARIANT* out) { return core::PropGetInt(vertical_, out); }
    long SetIsVertical(VARIANT value) { return core::PropSetInt(vertical_, value); }

    bool FollowsEnd() const noexcept { return followEnd_; }
    bool IsScrollable() const noexcept { return scrollable_; }

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CIndependentScrollBar> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    // The client area shows nothing of its own.
    HRESULT UIDrawClient(HDC, RECT*) override { return S_OK; }

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdSetHeights(const IXParamPtr& bag);
    HRESULT CmdGoToEnd(const IXParamPtr& bag);
    HRESULT CmdSetTarget(const IXParamPtr& bag);
    HRESULT CmdGetState(const IXParamPtr& bag);
    HRESULT CmdStep(const IXParamPtr& bag);
    HRESULT CmdSetPending(const IXParamPtr& bag);

    // The scroll information from the heights, placed by follow-end, then
    // the pending position, else where the bar is.
    void Update();
    void OnVScroll(int code);
    void OnMouseWheel(short delta);
    // Moves the bar, re-evaluates follow-end with the position it then
    // holds and tells the target.
    void Apply(int pos);
    // Moves the bar and re-evaluates follow-end; answers the position the
    // bar holds.
    int MoveTo(int pos);
    void EvaluateFollowEnd(int pos);

    int vertical_ = 0;
    HWND target_ = nullptr;
    bool scrollable_ = false;
    bool followEnd_ = true;
    int contentHeight_ = 0;
    int viewHeight_ = 1;
    bool pending_ = false;
    int pendingPos_ = -1;
};
