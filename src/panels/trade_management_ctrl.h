// The trade-management control: the panel that shows a user's shop orders
// as a vertically scrolling column of collapsible groups. The host builds
// and changes the whole content through Execute commands 788-799 and 809;
// a click on a clickable item sends message 2057 (kTMItemClicked) to the
// parent window, wParam the control's dialog ID, lParam the item's
// TMNotifyInfo (valid during the send).
// Registered as "TradeManagementCtrl"; a window component.
//
// The content is a tree the control owns: groups, each with its "more"
// button, wait image and link first and its orders after them; orders with
// their sub-items and commodities. Items are laid out and hit-tested in
// content coordinates (client coordinates plus the scroll positions),
// starting at (2, 2); groups are stacked 10 pixels apart.
//
// The parent may change or delete the content, or destroy the control,
// while it handles 2057: the control holds itself across a click, and the
// hovered groups are forgotten whenever their group goes.
#pragma once

#include <windows.h>

#include <string>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "panels/trade_management_group.h"
#include "panels/trade_management_objects.h"
#include "panels/trade_management_resources.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"

class CTradeManagementCtrl;

using CTradeManagementWindowImpl =
    ATL::CWindowImpl<CTradeManagementCtrl, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CTradeManagementCtrl : public CWTLWindowComponentImpl<CTradeManagementCtrl, CTradeManagementWindowImpl>,
                             public ITMCtrl {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(94000);
    DECLARE_WND_CLASS(L"TradeManagementCtrl")

    static constexpr int kMargin = 2;     // around the content
    static constexpr int kGroupGap = 10;  // under every group

    enum TradeManagementCommand : long {
        kCmdRelayout = 788,
        kCmdRemoveAllGroups = 789,
        kCmdAddGroup = 790,
        kCmdAddOrder = 791,
        kCmdAddCommodity = 792,
        kCmdRemoveGroup = 793,
        kCmdRemoveOrder = 794,
        kCmdRemoveAllOrders = 795,
        kCmdRemoveCommodity = 796,
        kCmdUpdateGroup = 797,
        kCmdUpdateOrder = 798,
        kCmdUpdateCommodity = 799,
        kCmdInsertOrder = 809,
    };

    // "dwMask" bits of 797.
    enum GroupMask : unsigned long {
        kGroupCaption = 0x1,
        kGroupTotal = 0x2,
        kGroupWaiting = 0x4,
        kGroupExpand = 0x8,
    };
    // "dwMask" bits of 798 (0x40 has no meaning).
    enum OrderMask : unsigned long {
        kOrderVendor = 0x1,
        kOrderStatus = 0x2,
        kOrderSum = 0x4,
        kOrderButton1 = 0x8,
        kOrderButton2 = 0x10,
        kOrderOnline = 0x20,
        kOrderCreateTime = 0x80,
        kOrderButton3 = 0x100,
        kOrderButton4 = 0x200,
        kOrderLogistics = 0x400,
        kOrderCoupon = 0x800,
    };
    // "dwMask" bits of 799.
    enum CommodityMask : unsigned long {
        kCommodityCaption = 0x1,
        kCommodityPicture = 0x2,
        kCommodityPrice = 0x4,
        kCommodityNum = 0x8,
        kCommodityRenderType = 0x10,
    };

    // State, read by owners and tests.
    const TMObjectList& Groups() const noexcept { return groups_; }
    CTradeManagementGroup* GroupAt(size_t index) const noexcept;
    // The first group with the id (exact comparison), or null.
    CTradeManagementGroup* FindGroup(const std::wstring& id) const noexcept;
    int ContentWidth() const noexcept { return contentWidth_; }
    int ContentHeight() const noexcept { return contentHeight_; }
    const TMResources& Resources() const noexcept { return res_; }
    CTradeManagementGroup* HoveredGroup() const noexcept { return hovered_; }
    CTradeManagementGroup* PreviousHoveredGroup() const noexcept { return previousHovered_; }
    HWND ToolTipWindow() const noexcept { return m_hToolTip; }
    // What the control last asked of its tooltip.
    bool ToolTipActive() const noexcept { return tipActive_; }
    const std::wstring& LastToolTipText() const noexcept { return lastTip_; }
    POINT LastContentPoint() const noexcept { return lastPoint_; }
    bool IsButtonDown() const noexcept { return buttonDown_; }
    bool IsTrackingLeave() const noexcept { return tracking_; }

    // --- Operations -------------------------------------------------------------
    CTradeManagementCtrl();
    ~CTradeManagementCtrl() override;

    // Stacks the groups, updates the vertical scroll bar and, when asked,
    // repaints.
    void Relayout(bool invalidate) override;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CTradeManagementCtrl> Commands();

    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    // A client point in content coordinates.
    POINT ContentPoint(LPARAM lParam) const noexcept;
    CTradeManagementOrder* FindOrder(const IXParamPtr& bag, CTradeManagementGroup** group = nullptr) const;
    // Forgets the group as hovered and previously hovered group.
    void Forget(const CTradeManagementGroup* group) noexcept;
    void InvalidateContentRect(const RECT& rc) const;

    // Commands (trade_management_ctrl_commands.cpp).
    HRESULT CmdRelayout(const IXParamPtr& bag);
    HRESULT CmdRemoveAllGroups(const IXParamPtr& bag);
    HRESULT CmdAddGroup(const IXParamPtr& bag);
    HRESULT CmdAddOrder(const IXParamPtr& bag);
    HRESULT CmdInsertOrder(const IXParamPtr& bag);
    HRESULT CmdAddCommodity(const IXParamPtr& bag);
    HRESULT CmdRemoveGroup(const IXParamPtr& bag);
    HRESULT CmdRemoveOrder(const IXParamPtr& bag);
    HRESULT CmdRemoveAllOrders(const IXParamPtr& bag);
    HRESULT CmdRemoveCommodity(const IXParamPtr& bag);
    HRESULT CmdUpdateGroup(const IXParamPtr& bag);
    HRESULT CmdUpdateOrder(const IXParamPtr& bag);
    HRESULT CmdUpdateCommodity(const IXParamPtr& bag);
    // A new order filled from the bag (791 and 809).
    std::unique_ptr<CTradeManagementOrder> NewOrder(const IXParamPtr& bag);
    // Relayout(true) when the bag asks for it.
    void RefreshIfAsked(const IXParamPtr& bag);

    // Messages.
    void OnCreate();
    void OnDestroy();
    void OnMouseMove(LPARAM lParam);
    void OnLButtonDown(LPARAM lParam);
    void OnLButtonUp(LPARAM lParam);
    void OnMouseLeave();
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    bool OnSetCursor();
    void OnTimer(WPARAM id);
    // Moves a bar by a scroll code.
    void ScrollBar(int bar, int code);
    void UpdateToolTip();

    TMObjectList groups_;  // every entry a CTradeManagementGroup
    bool tracking_ = false;
    bool buttonDown_ = false;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    TMResources res_;
    TMFontHolders fonts_;
    CResFontHelper tipFont_;  // the tooltip's, for the tooltip's life
    CTradeManagementGroup* hovered_ = nullptr;
    CTradeManagementGroup* previousHovered_ = nullptr;
    // Each control's own pointer and tooltip state.
    POINT lastPoint_{0, 0};
    std::wstring lastTip_;
    bool tipActive_ = false;
};
