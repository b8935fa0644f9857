// The common tooltip: a balloon popup shown next to a screen point, with an
// optional title line (icon and caption), then one block of text or a list
// of rows (plain and link rows, optionally with a delete icon, separators
// between them), then an optional acknowledge button, on a skinned
// background with a callout arrow whose tip lies on the anchor point.
// Registered as "CommonTooltip"; a window component.
//
// The window is a top-level layered tool window owned by the parent
// component's window (it does not join the parent's children). Everything
// it shows is drawn into a back buffer (all objects) and a front buffer (the
// back buffer with the hover highlights) and pushed with
// UpdateLayeredWindow; WM_PRINTCLIENT copies the front buffer into the DC
// it is given. Hosts drive it with commands 861-875 and hear of closing,
// link clicks, deleted rows and the button through window messages 2030,
// 2070, 2071 and 2072 to the notify window (notify/common_tooltip_objects.h).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "atl/atlgdi.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/layered_composition.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "notify/common_tooltip_objects.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"

class CCommonTooltip;

using CCommonTooltipWindowImpl = ATL::CWindowImpl<CCommonTooltip, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CCommonTooltip : public CWTLWindowComponentImpl<CCommonTooltip, CCommonTooltipWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(139000);
    DECLARE_WND_CLASS(L"CommonTooltip")

    static constexpr UINT_PTR kShowTimer = 1;
    static constexpr UINT_PTR kAutoHideTimer = 2;
    static constexpr UINT_PTR kHideTimer = 3;
    // Close reasons (lParam of 2030): the message that caused the close.
    static constexpr LPARAM kCloseByTimer = WM_TIMER;
    static constexpr LPARAM kCloseByClick = WM_LBUTTONUP;
    static constexpr LPARAM kCloseByLastRow = tooltip::kMsgRemoveRow;
    static constexpr const wchar_t* kDefaultTitleIcon = L"mainwnd\\reminder_exclamation.png";
    static constexpr const wchar_t* kCaptionKey = L"common.title.remind";
    static constexpr const wchar_t* kButtonKey = L"tooltip.button.iknow";

    enum TooltipCommand : long {
        kCmdAddRow = 861,
        kCmdRemoveRow = 862,
        kCmdUpdateRow = 863,
        kCmdBuild = 864,
        kCmdClearRows = 865,
        kCmdSetSingleText = 866,
        kCmdSetAnchor = 867,
        kCmdAddSeparator = 868,
        kCmdSetNotify = 869,
        kCmdShow = 870,
        kCmdCancelShow = 871,
        kCmdAutoHide = 872,
        kCmdCancelAutoHide = 873,
        kCmdHide = 874,
        kCmdCancelHide = 875,
    };

    long GetImage(VARIANT* out);
    long SetImage(VARIANT value);
    long GetCaption(VARIANT* out);
    long SetCaption(VARIANT value);
    long GetWidth(VARIANT* out);
    long SetWidth(VARIANT value);
    long GetMaxItemCount(VARIANT* out);
    long SetMaxItemCount(VARIANT value);
    long GetTooltipStyle(VARIANT* out);
    long SetTooltipStyle(VARIANT value);
    long GetArrowOffset(VARIANT* out);
    long SetArrowOffset(VARIANT value);
    long GetArrowDirection(VARIANT* out);
    long SetArrowDirection(VARIANT value);
    long GetItemClickDelete(VARIANT* out);
    long SetItemClickDelete(VARIANT value);

    // State, read by owners and tests.
    const tooltip::TooltipSettings& Settings() const noexcept { return settings_; }
    const tooltip::CTooltipObjectList& Rows() const noexcept { return rows_; }
    const tooltip::CTooltipObject* HoverObject() const noexcept { return hover_; }
    const tooltip::CTooltipTitle* Title() const noexcept { return title_.get(); }
    const tooltip::CTooltipButton* Button() const noexcept { return button_.get(); }
    const tooltip::CTooltipBackground* Background() const noexcept { return background_.get(); }
    const tooltip::CCommonTooltipSingle* SingleText() const noexcept { return single_.get(); }
    const tooltip::CTooltipSeparate* SingleSeparator() const noexcept { return singleSeparator_.get(); }
    POINT Anchor() const noexcept { return anchor_; }
    bool ShowPending() const noexcept { return showTimer_ != 0; }
    bool AutoHidePending() const noexcept { return autoHideTimer_ != 0; }
    // How many times UpdateLayeredWindow refused the buffer.
    int FailedPushes() const noexcept { return failedPushes_; }
    int Pushes() const noexcept { return pushes_; }

    // --- Operations -------------------------------------------------------------
    CCommonTooltip();
    ~CCommonTooltip() override;

    // Period in milliseconds of a delay in seconds: 0 when it is not above 0
    // (zero, negative, NaN), at most the largest timer period.
    static UINT TimerPeriod(float seconds) noexcept;

    // The build step: the objects the style asks for, the layout, a full
    // repaint and the move onto the anchor. False without a window.
    bool Build();
    // Stacks the objects, sizes the window and clamps the arrow offset.
    void LayoutObjects();
    // New buffers of the client size, everything drawn, pushed to the
    // screen, and the window moved onto the anchor.
    void RepaintFully();
    // The front buffer again from the back buffer, with the highlights that
    // meet the rectangle (none for an empty one), pushed to the screen.
    void RepaintPart(const RECT& rect);

    // --- Hooks ------------------------------------------------------------------
    // A popup, never a child.
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    // Owned by the parent's window, not one of the parent's children.
    bool JoinsParentAtCreation() noexcept { return false; }
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CCommonTooltip> Commands();

    // Showing is refused while a delayed show is pending or without window.
    HRESULT STDMETHODCALLTYPE UIShowComponent(BOOL show) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    SIZE WindowSize() const;
    HRESULT ShowOperation(BOOL show);

    // Commands (common_tooltip_commands.cpp).
    HRESULT CmdAddRow(const IXParamPtr& bag);
    HRESULT CmdRemoveRow(const IXParamPtr& bag);
    HRESULT CmdUpdateRow(const IXParamPtr& bag);
    HRESULT CmdBuild(const IXParamPtr& bag);
    HRESULT CmdClearRows(const IXParamPtr& bag);
    HRESULT CmdSetSingleText(const IXParamPtr& bag);
    HRESULT CmdSetAnchor(const IXParamPtr& bag);
    HRESULT CmdAddSeparator(const IXParamPtr& bag);
    HRESULT CmdSetNotify(const IXParamPtr& bag);
    HRESULT CmdShow(const IXParamPtr& bag);
    HRESULT CmdCancelShow(const IXParamPtr& bag);
    HRESULT CmdAutoHide(const IXParamPtr& bag);
    HRESULT CmdCancelAutoHide(const IXParamPtr& bag);
    HRESULT CmdHide(const IXParamPtr& bag);
    HRESULT CmdCancelHide(const IXParamPtr& bag);

    // Timers.
    void StartTimer(UINT_PTR id, UINT period, UINT_PTR* mark);
    void StopTimer(UINT_PTR id, UINT_PTR* mark);
    void OnTimer(UINT_PTR id);

    // Messages.
    void OnCreate();
    void OnDestroy();
    void LoadSkin();
    // The normal font from the component's font holder, and its bold form.
    void RefreshFonts();
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    bool OnSetCursor();
    void OnRemoveRow(UINT id);
    void OnPrintClient(HDC dc);
    // Posts WM_CLOSE to the window, then tells the notify window (2030).
    void Close(LPARAM reason);
    // Removes a row by id (with its separator rule); forgets the hover
    // objects when they were that row.
    bool RemoveRow(UINT id);
    void ForgetHover() noexcept;

    // Painting.
    void DrawAll(const tooltip::Canvas& canvas);
    void DrawHighlights(const tooltip::Canvas& canvas, const RECT& rect);
    void MoveOntoAnchor();
    void Push();

    tooltip::TooltipSettings settings_;
    CResFontHelper boldFont_;
    std::unique_ptr<tooltip::CTooltipTitle> title_;
    std::unique_ptr<tooltip::CTooltipButton> button_;
    std::unique_ptr<tooltip::CTooltipSeparate> singleSeparator_;
    std::unique_ptr<tooltip::CTooltipBackground> background_;
    std::unique_ptr<tooltip::CCommonTooltipSingle> single_;
    tooltip::CTooltipObject* hover_ = nullptr;          // not owned
    tooltip::CTooltipObject* previousHover_ = nullptr;  // not owned
    tooltip::CTooltipObjectList rows_;
    // The back buffer (the picture: every object in its state) and the
    // front buffer (the composition: the picture with the highlights).
    core::CLayeredComposition layered_;
    WTL::CDC measureDc_;  // compatible with the window's DC; lays out text
    BLENDFUNCTION blend_{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT anchor_{300, 300};
    float autoHideDelay_ = 0.0f;
    UINT_PTR autoHideTimer_ = 0;
    UINT_PTR showTimer_ = 0;
    bool tracking_ = false;
    bool pressed_ = false;
    int pushes_ = 0;
    int failedPushes_ = 0;
};
