// The super tab control: a skinned strip of tabs (text, icon, optional close
// box) running horizontally or vertically on the tab-strip engine
// (CTabCtrlTemplate), with a bound page component per tab, an optional add
// button after the tabs, three child buttons (previous, next, tab list)
// that show when the tabs do not fit, hover fading, flashing, tooltips and
// the selection event 2027 to the parent component.
// Registered as "SuperTabCtrl"; a window component, a drag source and a drop
// target; typed interface ISuperTabCtrlComponent (super_tab_ctrl_iface.h).
//
// Bound pages: exactly one page slot per tab, on every change of the list
// however it is made (the control's commands, the engine's commands, the
// typed interface): an inserted tab gets an empty slot unless a page comes
// with it, a removed tab's page is hidden and released with it, a moved tab
// takes its page along, removing every tab releases every page.
//
// The three child buttons are the control's children named
// "ID_SUPERTABCTRL_PREV_BUTTON", "ID_SUPERTABCTRL_NEXT_BUTTON" and
// "ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON" (the skin description
// "common\supertabctrl.xml" gives them); they are looked up by name each
// time they are needed.
//
// Events to the parent component (UI messages, sent): 2027 the selection
// changed (TabEventRecord), 2048 a close box was clicked (CloseRequestRecord;
// the answer decides), 2051 a left click left no tab selected (wParam the
// control). The add button sends WM_COMMAND ("AddButtonID" mapped to its
// number) to the control's window and then to the parent's window. The
// control holds itself across every send.
//
// The tab-list button opens the menu "ID_SUPERTABCTRL_MENU" of
// "common\supertabctrl_menu.xml" at the cursor, listing the tabs that are
// not fully shown as "ID_POPUP_MENU_ITEM_<index>".
//
// Dragging ("EnableDrag"): the selected tab, once the pointer has moved 17
// squared pixels from the press; command 530 reports the dragged tab and the
// insertion position while the drag runs, the host moves the tab (580).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/smart_image_settings.h"
#include "core/ui_helpers.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "tabs/super_tab_ctrl_iface.h"
#include "tabs/tab_ctrl_template.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"
#include "vuruzo/font.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/image.h"

class CSuperTabCtrl;

// The record whose address travels as "wParam" of the close request 2048;
// valid only while the request is being sent. The parent answers "lResult"
// 0 (or nothing) to let the tab close, anything else to keep it.
struct CloseRequestRecord {
    LONG index;                // the tab whose close box was clicked
    const wchar_t* controlId;  // the control's component ID
    IUIComponent* sender;      // the control
    DWORD padding;             // 0
    ULONGLONG param;           // the tab's param
};
static_assert(offsetof(CloseRequestRecord, controlId) == 4, "record layout");
static_assert(offsetof(CloseRequestRecord, sender) == 8, "record layout");
static_assert(offsetof(CloseRequestRecord, param) == 16, "record layout");
static_assert(sizeof(CloseRequestRecord) == 24, "record layout");

using CSuperTabWindowImpl =
    ATL::CWindowImpl<CSuperTabCtrl, ATL::CWindow,
                     ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>;

class CSuperTabCtrl : public CWTLWindowComponentImpl<CSuperTabCtrl, CSuperTabWindowImpl>,
                      public CTabCtrlTemplate,
                      public CUIDragSourceBase,
                      public CUIDropTargetBase,
                      public core::CSmartImageSettings<CSuperTabCtrl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(78000);
    DECLARE_WND_CLASS(L"SuperTabCtrl")

    struct ClassSkin {
        _bstr_t closeButtonIcon;
        int closeButtonRight = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSuperTabCtrl);

    // The child buttons.
    static constexpr const wchar_t* kPrevButton = L"ID_SUPERTABCTRL_PREV_BUTTON";
    static constexpr const wchar_t* kNextButton = L"ID_SUPERTABCTRL_NEXT_BUTTON";
    static constexpr const wchar_t* kListButton = L"ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON";
    // The framework properties the control sets on them.
    static constexpr long kPropVisible = 594;
    static constexpr long kPropEnable = 145;
    static constexpr long kPropLeft = 307;
    static constexpr long kPropTop = 555;
    static constexpr long kPropRight = 446;
    static constexpr long kPropBottom = 55;
    static constexpr long kPropHiddenFlash = 912;
    // The hover fade: timer 1 every 30 ms, 0.1 a step.
    static constexpr UINT_PTR kFadeTimer = 1;
    static constexpr UINT kFadePeriodMs = 30;
    static constexpr float kFadeStep = 0.1f;
    // The hover index naming the add button.
    static constexpr int kAddButtonIndex = 100;
    static constexpr const wchar_t* kHighlightBackImage = L"common\\superTable_High_back.png";
    // The close request and the click on no tab.
    static constexpr UINT kCloseRequest = 2048;
    static constexpr UINT kClickedNoTab = 2051;
    static constexpr const wchar_t* kMenuFile = L"common\\supertabctrl_menu.xml";
    static constexpr const wchar_t* kMenuId = L"ID_SUPERTABCTRL_MENU";
    static constexpr const wchar_t* kMenuItemPrefix = L"ID_POPUP_MENU_ITEM_";
    static constexpr long kMenuItemHeight = 30;
    static constexpr long kMenuAppendCommand = 405;
    // A drag starts once the pointer moved this far (squared pixels).
    static constexpr long kDragThreshold = 17;
    static constexpr long kMaxPreviewWidth = 10240;
    static constexpr long kDragAlpha = 120;
    // The strip's measuring rectangle.
    static constexpr long kMeasureWidth = 200;
    static constexpr long kMeasureHeight = 30;

    enum SuperTabCommand : long {
        kCmdFind = 529,
        kCmdGetDrag = 530,
        kCmdGetTab = 531,
        kCmdGetPage = 532,
        kCmdGetSelection = 533,
        kCmdRebuildTools = 534,
        kCmdInsertWithPage = 535,
        kCmdChangeTab = 536,
        kCmdHitTest = 537,
        kCmdClearSelection = 538,
        kCmdSetPinned = 539,
        kCmdBindPage = 540,
        kCmdNothing = 541,
        kCmdRemoveAll = 563,
        kCmdRemoveWithPage = 564,
        kCmdFlash = 576,
        kCmdMoveWithPage = 580,
        kCmdEnsureSelectedVisible = 781,
        kCmdSelect = 893,
        kCmdHighlightEmpty = 900,
    };
    // Command 536's mask.
    enum ChangeMask : long { kChangeText = 0x1, kChangeWidth = 0x2, kChangeParam = 0x4 };

    // One count and one query for every interface.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }

    // Property accessors.
    long GetHorizontal(VARIANT* out);
    long SetHorizontal(VARIANT value);
    long GetAutoSize(VARIANT* out);
    long SetAutoSize(VARIANT value);
    long GetRightClickSel(VARIANT* out);
    long SetRightClickSel(VARIANT value);
    long GetHotBkColor(VARIANT* out);
    long SetHotBkColor(VARIANT value);
    long GetImageAlignX(VARIANT* out);
    long SetImageAlignX(VARIANT value);
    long GetImageAlignY(VARIANT* out);
    long SetImageAlignY(VARIANT value);
    long GetItemMargin(VARIANT* out);
    long SetItemMargin(VARIANT value);
    long GetTransparentUnusedArea(VARIANT* out);
    long SetTransparentUnusedArea(VARIANT value);
    long GetAllowSelectNone(VARIANT* out);
    long SetAllowSelectNone(VARIANT value);
    long GetAutoItemWidth(VARIANT* out);
    long SetAutoItemWidth(VARIANT value);
    long GetCloseButtonIcon(VARIANT* out);
    long SetCloseButtonIcon(VARIANT value);
    long GetAddButtonImage(VARIANT* out);
    long SetAddButtonImage(VARIANT value);
    long GetSplitter(VARIANT* out);
    long SetSplitter(VARIANT value);
    long GetItemCount(VARIANT* out);
    long GetTabBackground(VARIANT* out);
    long SetTabBackground(VARIANT value);
    long GetAddButtonBackground(VARIANT* out);
    long SetAddButtonBackground(VARIANT value);
    template <class V, V CSuperTabCtrl::*Field>
    long GetField(VARIANT* out);
    template <class V, V CSuperTabCtrl::*Field>
    long SetField(VARIANT value);

    // State, read by owners and tests.
    int ButtonPlace() const noexcept { return buttonPlace_; }
    const long* ItemMargins() const noexcept { return margin_; }
    COLORREF HotFillColour() const noexcept { return hotFill_; }
    bool IsOverflowing() const noexcept { return overflow_; }
    bool PrevEnabled() const noexcept { return prevEnabled_; }
    bool NextEnabled() const noexcept { return nextEnabled_; }
    bool FadeTimerRunning() const noexcept { return fadeTimer_; }
    int HoverIndex() const noexcept { return hoverIndex_; }
    const CTabItem& AddButton() const noexcept { return addButton_; }
    HRGN UnusedArea() const noexcept { return unusedArea_.m_hObject; }
    int ImageAlignX() const noexcept { return imageAlignX_; }
    int CloseIndex() const noexcept { return closeIndex_; }
    int CloseState() const noexcept { return closeState_; }
    int DragSourceIndex() const noexcept { return dragSource_; }
    int DropPosition() const noexcept { return dropPosition_; }
    HWND ToolTipWindow() const noexcept { return m_hToolTip; }
    // The insertion position for a client point: 0..count, -1 for none.
    int InsertPositionAt(POINT pt);
    // The drag rectangle and preview the last drag start computed (screen
    // coordinates; the preview's size, 0 x 0 without one).
    const RECT& DragRect() const noexcept { return dragRect_; }
    SIZE PreviewSize() const noexcept { return preview_; }
    // The page bound to the tab (not referenced; null for none or a bad
    // index) and the number of page slots.
    IUIComponent* PageAt(int index) const noexcept;
    int PageSlots() const noexcept { return static_cast<int>(pages_.size()); }
    // The close box's rectangle for a tab rectangle (empty without image).
    RECT CloseBoxRect(const RECT& tab) const noexcept;
    // The frame size of the close-box image (0 x 0 without one).
    SIZE CloseBoxFrame() const noexcept;

    // --- Operations -------------------------------------------------------------
    CSuperTabCtrl();
    ~CSuperTabCtrl() override;

    // The relayout after a resize or a change of the settings.
    void RelayoutAll();
    // One step of the hover fade (what timer 1 runs).
    void FadeTick();
    // Starts the hover fade of a tab (or the add button, kAddButtonIndex):
    // in, or out from now.
    void StartFade(int index, bool fadeIn);

    // --- Hooks ------------------------------------------------------------------
    void OnWindowCreated(core::CreationSource source);
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CSuperTabCtrl> Commands();
    bool QueryOwnInterface(const wchar_t* iid, void** out);
    // The control's commands, then the framework base's, then the engine's.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    HRESULT OnResetSkin() override;
    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    // Drag source: the dragged band (and preview), the caller owns it. Drop
    // target: the insertion position follows the pointer; without
    // "EnableDrag" every operation answers S_FALSE (1) and changes nothing.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override;
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragLeave() override;
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) override;
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) override;

    // The engine's hooks.
    void UpdateUnusedArea() override;
    void CalcTotalExtent(RECT* out) override;
    void Redraw(const RECT* rect, BOOL erase) override;
    void GetStripRect(RECT* out) override;
    int MeasureText(const wchar_t* text, RECT* rect) override;
    void DrawItem(HDC dc, int index, CTabItem& tab, const RECT& rect) override;
    BOOL DrawAll(HDC dc, BOOL drawStates) override;
    UINT_PTR StartTimer(UINT_PTR id, UINT periodMs) override;
    void StopTimer(UINT_PTR id) override;
    void PlaceChildButtons() override;
    void UpdateScrollButtons() override;
    void UpdateToolTips() override;
    BOOL OnTabClicked() override;
    void GetControlId(_bstr_t& out) override;
    long OnSelChanged(int oldIndex, int newIndex, long extra) override;
    void OnTabInserted(int index) override;
    void OnTabErased(int index) override;
    void OnTabMoved(int from, int to) override;
    void OnTabsCleared() override;

private:
    // --- Implementation ---------------------------------------------------------
    // ISuperTabCtrlComponent as a part of the control: every operation
    // forwards.
    class CTabInterface final : public ISuperTabCtrlComponent {
    public:
        explicit CTabInterface(CSuperTabCtrl& owner) noexcept : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
        long STDMETHODCALLTYPE AddRef() override;
        long STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override;
        HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) override;
        long STDMETHODCALLTYPE InsertTab(int index, const wchar_t* text) override;
        long STDMETHODCALLTYPE RemoveTabAt(int index) override;
        long STDMETHODCALLTYPE MoveTab(int from, int to) override;
        long STDMETHODCALLTYPE RemoveAllTabs() override;
        long STDMETHODCALLTYPE ModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath,
                                         DWORD paramLow, DWORD paramHigh) override;
        long STDMETHODCALLTYPE GetTab(int index, UINT mask, BSTR* text, BSTR* imagePath, ULONGLONG* param) override;
        long STDMETHODCALLTYPE SelectTab(int index, BOOL notify) override;
        long STDMETHODCALLTYPE GetSelectedIndex() override;
        long STDMETHODCALLTYPE GetCount() override;
        long STDMETHODCALLTYPE FlashTab(int index, BOOL highlight) override;
        HRESULT STDMETHODCALLTYPE GetItemParam(IUnknown** out, int index) override;
        long STDMETHODCALLTYPE SetItemParam(int index, IUnknown* value) override;
        long STDMETHODCALLTYPE GetTabRect(int index, RECT* out) override;

    private:
        CSuperTabCtrl& owner_;
    };
    friend class CTabInterface;

    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    // The interface's bodies (run inside the guard).
    HRESULT IfInsertTab(int index, const wchar_t* text);
    HRESULT IfRemoveTabAt(int index);
    HRESULT IfMoveTab(int from, int to);
    HRESULT IfRemoveAllTabs();
    HRESULT IfModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath, ULONGLONG param);
    HRESULT IfGetTab(int index, UINT mask, BSTR* text, BSTR* imagePath, ULONGLONG* param);
    HRESULT IfSelectTab(int index, BOOL notify);
    HRESULT IfFlashTab(int index, BOOL highlight);
    HRESULT IfGetItemParam(IUnknown** out, int index);
    HRESULT IfSetItemParam(int index, IUnknown* value);
    HRESULT IfGetTabRect(int index, RECT* out);

    // Commands (super_tab_ctrl_commands.cpp).
    HRESULT CmdFind(const IXParamPtr& bag);
    HRESULT CmdGetDrag(const IXParamPtr& bag);
    HRESULT CmdGetTab(const IXParamPtr& bag);
    HRESULT CmdGetPage(const IXParamPtr& bag);
    HRESULT CmdGetSelection(const IXParamPtr& bag);
    HRESULT CmdRebuildTools(const IXParamPtr& bag);
    HRESULT CmdInsertWithPage(const IXParamPtr& bag);
    HRESULT CmdChangeTab(const IXParamPtr& bag);
    HRESULT CmdHitTest(const IXParamPtr& bag);
    HRESULT CmdClearSelection(const IXParamPtr& bag);
    HRESULT CmdSetPinned(const IXParamPtr& bag);
    HRESULT CmdBindPage(const IXParamPtr& bag);
    HRESULT CmdNothing(const IXParamPtr& bag);
    HRESULT CmdRemoveAll(const IXParamPtr& bag);
    HRESULT CmdRemoveWithPage(const IXParamPtr& bag);
    HRESULT CmdFlash(const IXParamPtr& bag);
    HRESULT CmdMoveWithPage(const IXParamPtr& bag);
    HRESULT CmdEnsureSelectedVisible(const IXParamPtr& bag);
    HRESULT CmdSelect(const IXParamPtr& bag);
    HRESULT CmdHighlightEmpty(const IXParamPtr& bag);

    // Pages.
    void ReleasePage(UIObjectPtr<IUIComponent>& page);
    // Shows the selected tab's page and hides the others ("AutoHideChildren").
    void ShowSelectedPage();

    // Child buttons.
    UIObjectPtr<IUIComponent> ChildButton(const wchar_t* name);
    bool ButtonShown(IUIComponent* button);
    void SetChildButtonsVisible(bool visible);
    // Builds the add button from the properties (at creation).
    void BuildAddButton();

    // Mouse, child buttons and the tab-list menu (super_tab_ctrl_input.cpp).
    bool OnPress(POINT pt);
    void OnRelease(POINT pt);
    void OnHover(WPARAM keys, POINT pt);
    void OnLeave();
    void OnRightRelease(POINT pt);
    void OnCaptureChanged();
    bool OnCommand(const CommandRecord* record);
    bool OnMenuNotify(const MenuNotifyRecord* record);
    void OnShowWindow(bool show);
    void ScrollBy(int step);
    void ShowTabList();
    void InvalidateScrollingPart();
    // The close request for a tab; true when the tab was closed.
    bool RequestClose(int index);
    bool CloseBoxShown(const CTabItem& tab) const noexcept;
    bool OnCloseBox(int index, POINT pt);
    CTabItem* HoverItem(int index) noexcept;
    // Repaints a tab (or the add button); the whole control when it has no
    // rectangle.
    void RedrawItem(const CTabItem& tab);
    void RebuildTools(bool everyTab);
    // Dragging (super_tab_ctrl_drag.cpp).
    void TryStartDrag(POINT pt);
    void DragMove(WPARAM keys, POINT pt);
    void DrawMarker(HDC dc, int position);
    RECT MarkerRect(int position);

    // Messages.
    void OnCreate();
    void OnDestroy();
    void HandleSize();
    LRESULT OnEraseBackground(HDC dc, LPARAM lParam);
    LRESULT OnNcHitTest(LPARAM lParam);
    void ConvertHotColour();

    // Painting.
    void DrawBackgroundFrame(HDC dc, const CSmartImage& image, const RECT& rect, int frame, float alpha);
    void DrawAddButton(HDC dc);
    void DrawCloseBox(HDC dc, int index, const CTabItem& tab);
    void DrawDropMarker(HDC dc);
    CResImageObject* CloseBoxImage();
    bool FlashShows(const CTabItem& tab) const noexcept;
    static bool StepFade(CTabItem& tab) noexcept;

    CTabInterface interface_{*this};

    // Properties.
    bool imageOnly_ = false;
    bool enableDrag_ = false;
    int buttonPlace_ = 1;
    int buttonTop_ = 0;
    std::wstring hotBkColor_ = L"0,255,0";
    unsigned long dragFlagColor_ = 0xC0A875;
    unsigned long borderLineColor_ = 0xFF0000;
    int borderLineType_ = 0;
    long imageAlignX_ = 0;
    long imageAlignY_ = 1;
    long margin_[4] = {0, 0, 0, 0};
    bool autoHideChildren_ = true;
    bool hasCloseBox_ = false;
    bool autoHideCloseBox_ = false;
    std::wstring closeButtonIconPath_;
    long closeButtonRight_ = 0;
    bool useMultiTextColor_ = false;
    unsigned long hotTextColor_ = 0;
    unsigned long selectedTextColor_ = 0xFFFFFF;
    unsigned long highlightTextColor_ = 0;
    long itemWidth_ = 0;
    long itemHeight_ = 0;
    int hasAddButton_ = 0;
    long addButtonWidth_ = 0;
    std::wstring addButtonId_;
    std::wstring addButtonTips_;
    std::wstring addButtonImagePath_;
    int enableFade_ = 0;
    std::wstring splitterPath_;
    int selectedTextStartY_ = 0;
    bool showDraggingPrev_ = false;
    bool closeBoxOnHot_ = false;
    int marginY_ = 0;

    // Images.
    CResImageObjectPtr closeBox_;
    CResImageObjectPtr splitter_;
    CSmartImage tabBackground_;
    CSmartImage addButtonBackground_;
    CSmartImage highlightBack_;

    // The tooltip's font; lives until the tooltip window is gone.
    CResFontHelper tipFont_;

    // State.
    std::vector<UIObjectPtr<IUIComponent>> pages_;
    UIObjectPtr<IUIComponent> pendingPage_;  // the page of the tab being inserted, taken by OnTabInserted
    int hoverIndex_ = -1;
    int closeIndex_ = -1;
    int closeState_ = 0;
    POINT mouseDown_{-1, -1};
    int dragSource_ = -1;
    int dropPosition_ = -1;
    bool pressOnSelected_ = false;
    bool selChangedByPress_ = false;
    COLORREF hotFill_ = RGB(255, 0, 0);
    WTL::CRgn unusedArea_;
    bool fadeTimer_ = false;
    bool prevEnabled_ = false;
    bool nextEnabled_ = false;
    bool overflow_ = false;
    bool highlightEmpty_ = false;
    CTabItem addButton_;
    RECT dragRect_{};
    SIZE preview_{0, 0};
    RECT dragBand_{};
};
