// The common tooltip's Execute commands 861-875: rows and separators, the
// single text, the build step, the anchor, the notify window and the show,
// auto-hide and hide timers.
#include "notify/common_tooltip.h"

namespace {

// The length is tested before the pointer is used, because an empty _bstr_t may hold a null
// pointer and std::wstring must not be built from one. Passing the length also keeps characters
// that follow an embedded null.
std::wstring ReadText(const IXParamPtr& bag, const wchar_t* key) {
    const _bstr_t text = xparam::GetStr(bag, key);
    return text.length() ? std::wstring(static_cast<const wchar_t*>(text), text.length()) : std::wstring();
}

// The row kind of a bag: 1 (plain text) when the entry is missing.
int ReadKind(const IXParamPtr& bag) {
    // Has tells a missing entry from a stored 0: a bag without emType gives plain text, while an
    // explicit 0 is passed on as 0.
    return xparam::Has(bag, L"emType") ? static_cast<int>(xparam::GetLong(bag, L"emType")) : tooltip::kKindText;
}

UINT ReadRowId(const IXParamPtr& bag) { return static_cast<UINT>(xparam::GetULong(bag, L"uIDTool")); }

}  // namespace

// The third column decides what happens on a null bag. Commands whose handler reads the bag
// straight away carry E_POINTER there; the others use core::kRunsWithoutBag, so their handler is
// entered and can give its own answer.
core::CommandTable<CCommonTooltip> CCommonTooltip::Commands() {
    using C = CCommonTooltip;
    // Commands that need the window check it before they read the bag, so
    // they run with a null bag and answer E_FAIL without window first.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddRow, &C::CmdAddRow, E_POINTER},
        {kCmdRemoveRow, &C::CmdRemoveRow, E_POINTER},
        {kCmdUpdateRow, &C::CmdUpdateRow, E_POINTER},
        {kCmdBuild, &C::CmdBuild, core::kRunsWithoutBag},
        {kCmdClearRows, &C::CmdClearRows, core::kRunsWithoutBag},
        {kCmdSetSingleText, &C::CmdSetSingleText, E_POINTER},
        {kCmdSetAnchor, &C::CmdSetAnchor, core::kRunsWithoutBag},
        {kCmdAddSeparator, &C::CmdAddSeparator, core::kRunsWithoutBag},
        {kCmdSetNotify, &C::CmdSetNotify, E_POINTER},
        {kCmdShow, &C::CmdShow, core::kRunsWithoutBag},
        {kCmdCancelShow, &C::CmdCancelShow, core::kRunsWithoutBag},
        {kCmdAutoHide, &C::CmdAutoHide, core::kRunsWithoutBag},
        {kCmdCancelAutoHide, &C::CmdCancelAutoHide, core::kRunsWithoutBag},
        {kCmdHide, &C::CmdHide, core::kRunsWithoutBag},
        {kCmdCancelHide, &C::CmdCancelHide, core::kRunsWithoutBag},
    };
    return entries;
}

// The row only joins the list here and gets its place when the next layout runs. An id that is
// already in the list is refused and answers E_FAIL; CmdUpdateRow is the way to change such a row.
HRESULT CCommonTooltip::CmdAddRow(const IXParamPtr& bag) {
    const UINT id = ReadRowId(bag);
    const int kind = ReadKind(bag);
    const std::wstring text = ReadText(bag, L"bstrText");
    return rows_.AddRow(text, kind, id) ? S_OK : E_FAIL;
}

HRESULT CCommonTooltip::CmdRemoveRow(const IXParamPtr& bag) { return RemoveRow(ReadRowId(bag)) ? S_OK : E_FAIL; }

// Changes the row in place, so its position, its id and the hover pointers to it stay valid.
// Nothing is laid out or painted here.
HRESULT CCommonTooltip::CmdUpdateRow(const IXParamPtr& bag) {
    const UINT id = ReadRowId(bag);
    const int kind = ReadKind(bag);
    std::wstring text = ReadText(bag, L"bstrText");
    tooltip::CCommonTooltipItem* row = rows_.FindRow(id);
    if (!row) return E_FAIL;
    row->kind = kind;
    row->text = std::move(text);
    return S_OK;
}

HRESULT CCommonTooltip::CmdBuild(const IXParamPtr&) { return Build() ? S_OK : E_FAIL; }

HRESULT CCommonTooltip::CmdClearRows(const IXParamPtr&) {
    // The hover pointers do not own their rows, so they are dropped before Clear destroys the
    // objects; otherwise the next mouse message could follow a dangling pointer.
    ForgetHover();
    rows_.Clear();
    return S_OK;
}

HRESULT CCommonTooltip::CmdSetSingleText(const IXParamPtr& bag) {
    const UINT id = ReadRowId(bag);
    const int kind = ReadKind(bag);
    std::wstring text = ReadText(bag, L"bstrText");
    const bool separator = xparam::GetLong(bag, L"bHasSeparate") != 0;
    // The object is made once and then reused, so a later call replaces the id, kind and text of
    // the same single text.
    if (!single_) single_ = std::make_unique<tooltip::CCommonTooltipSingle>();
    single_->SetID(id);
    single_->kind = kind;
    single_->text = std::move(text);
    if (separator) {
        if (!singleSeparator_) singleSeparator_ = std::make_unique<tooltip::CTooltipSeparate>();
        singleSeparator_->visible = true;
    } else if (singleSeparator_) {
        // The separator is hidden and kept, ready for a later call that asks for it again.
        singleSeparator_->visible = false;
    }
    return S_OK;
}

HRESULT CCommonTooltip::CmdSetAnchor(const IXParamPtr& bag) {
    if (!HasWindow()) return E_FAIL;
    const long x = XParamGetx(bag);
    const long y = XParamGety(bag);
    anchor_ = POINT{x, y};
    MoveOntoAnchor();
    return S_OK;
}

HRESULT CCommonTooltip::CmdAddSeparator(const IXParamPtr&) { return rows_.AddSeparator() ? S_OK : E_FAIL; }

HRESULT CCommonTooltip::CmdSetNotify(const IXParamPtr& bag) {
    const HWND notify = static_cast<HWND>(xparam::GetPtr(bag, L"hWndNotify"));
    const UINT id = static_cast<UINT>(xparam::GetULong(bag, L"uTooltipID"));
    settings_.notifyWindow = notify;
    // This id comes back as wParam of the notifications, so one notify window can tell several
    // tooltips apart.
    settings_.tooltipId = id;
    return S_OK;
}

HRESULT CCommonTooltip::CmdShow(const IXParamPtr& bag) {
    if (!HasWindow()) return E_FAIL;
    const UINT period = TimerPeriod(xparam::GetFloat(bag, L"fTime"));
    // Stopping first means that a second show command replaces the pending one, and that a show
    // without delay leaves no timer behind to fire later.
    StopTimer(kShowTimer, &showTimer_);
    if (period) {
        StopTimer(kAutoHideTimer, &autoHideTimer_);
        StartTimer(kShowTimer, period, &showTimer_);
    } else {
        // ShowWindow is called directly, so the component's visible flag has to be set by hand to
        // match. SW_SHOWNOACTIVATE leaves the focus where it is.
        m_bVisible = TRUE;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    }
    return S_OK;
}

HRESULT CCommonTooltip::CmdCancelShow(const IXParamPtr&) {
    if (!HasWindow()) return E_FAIL;
    StopTimer(kShowTimer, &showTimer_);
    return S_OK;
}

HRESULT CCommonTooltip::CmdAutoHide(const IXParamPtr& bag) {
    if (!HasWindow()) return E_FAIL;
    const float delay = xparam::GetFloat(bag, L"fTime");
    StopTimer(kAutoHideTimer, &autoHideTimer_);
    autoHideDelay_ = delay;
    // While a show is pending the delay starts when the tooltip appears.
    const UINT period = TimerPeriod(delay);
    // With a show pending, an auto-hide of 5 seconds starts no timer here: only autoHideDelay_
    // keeps the 5. A delay that is not above 0 gives period 0 and so just stops the running timer.
    if (!showTimer_ && period) StartTimer(kAutoHideTimer, period, &autoHideTimer_);
    return S_OK;
}

HRESULT CCommonTooltip::CmdCancelAutoHide(const IXParamPtr&) {
    if (!HasWindow()) return E_FAIL;
    StopTimer(kAutoHideTimer, &autoHideTimer_);
    return S_OK;
}

HRESULT CCommonTooltip::CmdHide(const IXParamPtr& bag) {
    if (!HasWindow()) return E_FAIL;
    const UINT period = TimerPeriod(xparam::GetFloat(bag, L"fTime"));
    // A hide overrides the other timers: a pending show must not bring the tooltip up afterwards,
    // and an earlier hide timer is replaced by the new period.
    StopTimer(kShowTimer, &showTimer_);
    StopTimer(kAutoHideTimer, &autoHideTimer_);
    // The hide timer has no mark member, unlike the other two, hence the null pointer.
    StopTimer(kHideTimer, nullptr);
    if (period)
        StartTimer(kHideTimer, period, nullptr);
    else
        CWindowComponentBase::UIShowComponent(FALSE);
    return S_OK;
}

// Stops the delayed hide only. The show and auto-hide timers that CmdHide stopped are not started
// again.
HRESULT CCommonTooltip::CmdCancelHide(const IXParamPtr&) {
    if (!HasWindow()) return E_FAIL;
    StopTimer(kHideTimer, nullptr);
    return S_OK;
}
