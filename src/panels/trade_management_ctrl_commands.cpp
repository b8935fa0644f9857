// The trade-management control's Execute commands: building the content
// (groups, orders, commodities), removing it, and updating its parts by
// mask. A group, order or commodity that is not found answers E_FAIL with
// nothing created, changed or removed.
#include <memory>

#include "atl/atlgdi.h"
#include "core/string_copy.h"
#include "panels/trade_management_ctrl.h"

namespace {

std::wstring Text(const IXParamPtr& bag, const wchar_t* key) { return core::ToWString(xparam::GetStr(bag, key)); }
// The "int" entries (VT_INT) and "long" ones share one 32-bit range here.
int Int(const IXParamPtr& bag, const wchar_t* key) { return static_cast<int>(xparam::GetLong(bag, key)); }
// Turns any non-zero value into exactly TRUE, so an entry of -1 or 2 counts the same as 1.
BOOL Flag(const IXParamPtr& bag, const wchar_t* key) { return Int(bag, key) != 0 ? TRUE : FALSE; }
float Float(const IXParamPtr& bag, const wchar_t* key) { return xparam::GetFloat(bag, key); }
unsigned long Mask(const IXParamPtr& bag) { return xparam::GetULong(bag, L"dwMask"); }

// The window is a parameter because the callers differ: 790 passes null for a group that is not in
// the list yet, while 797 passes the live window.
void SetWaitingFrom(CTradeManagementGroup& group, const IXParamPtr& bag, HWND hwnd) {
    group.SetWaitingState(Flag(bag, L"bWaitingState"), Flag(bag, L"bMoreButtonEnable"),
                          Flag(bag, L"bMoreButtonVisible"), Text(bag, L"strMoreButtonToolTip"), hwnd);
}

// The order's fields that 798 updates by mask (791 and 809 set them all).
void SetOrderFrom(CTradeManagementOrder& order, const IXParamPtr& bag, unsigned long mask) {
    using C = CTradeManagementCtrl;
    // Read whatever the mask says, because the coupon needs it as well: an update with mask 0x800
    // alone must still carry strVender, though SetVendor is not called for it.
    const std::wstring vendor = Text(bag, L"strVender");
    if (mask & C::kOrderVendor) order.SetVendor(vendor);
    if (mask & C::kOrderStatus) order.SetStatus(Text(bag, L"strTradeStatus"));
    if (mask & C::kOrderSum) order.SetSum(Float(bag, L"fTradeSum"));
    // Button 1 takes its visibility first and its text second; the other three buttons take them
    // the other way round.
    if (mask & C::kOrderButton1) order.SetButton1(Flag(bag, L"bButtonVisible1"), Text(bag, L"strButtonText1"));
    if (mask & C::kOrderButton2) order.SetButton2(Text(bag, L"strButtonText2"), Flag(bag, L"bButtonVisible2"));
    if (mask & C::kOrderButton3) order.SetButton3(Text(bag, L"strButtonText3"), Flag(bag, L"bButtonVisible3"));
    if (mask & C::kOrderButton4) order.SetButton4(Text(bag, L"strButtonText4"), Flag(bag, L"bButtonVisible4"));
    if (mask & C::kOrderOnline) order.SetVendorOnline(Flag(bag, L"bVenderOnline"));
    if (mask & C::kOrderCreateTime) order.SetCreateTime(Text(bag, L"strCreateTime"));
    if (mask & C::kOrderLogistics)
        order.SetLatestLogistics(Text(bag, L"strLatestLogisicsTime"), Text(bag, L"strLatestLogisicsDesc"));
    if (mask & C::kOrderCoupon) order.SetCoupon(vendor, Int(bag, L"nCoupon"));
}

// The commodity's fields that 799 updates by mask (792 sets them all).
void SetCommodityFrom(CTradeManagementCommodity& commodity, const IXParamPtr& bag, unsigned long mask) {
    using C = CTradeManagementCtrl;
    // The bits combine, so mask 0x5 replaces caption and price and leaves the rest alone. The
    // setters do not move any rectangles; the caller has to see to the layout.
    if (mask & C::kCommodityCaption) commodity.SetCaption(Text(bag, L"strCaption"));
    if (mask & C::kCommodityPicture) commodity.SetPicture(core::ToWString(XParamGetstrImage(bag)));
    if (mask & C::kCommodityPrice) commodity.SetPrice(Float(bag, L"fPrice"));
    if (mask & C::kCommodityNum) commodity.SetQuantity(Int(bag, L"nNum"));
    if (mask & C::kCommodityRenderType) commodity.SetRenderType(Int(bag, L"nRenderType"));
}

// All bits set, so a new object goes through the same code as an update with no field skipped. A
// field that gets a new mask bit in these helpers is then filled on creation too.
constexpr unsigned long kEveryField = ~0ul;

}  // namespace

core::CommandTable<CTradeManagementCtrl> CTradeManagementCtrl::Commands() {
    using C = CTradeManagementCtrl;
    // The three commands marked core::kRunsWithoutBag are those whose handlers ignore their bag
    // parameter. A handler that starts to read the bag needs E_POINTER here like the others.
    static const core::CommandEntry<C> entries[] = {
        {kCmdRelayout, &C::CmdRelayout, core::kRunsWithoutBag},
        {kCmdRemoveAllGroups, &C::CmdRemoveAllGroups, core::kRunsWithoutBag},
        {kCmdAddGroup, &C::CmdAddGroup, E_POINTER},
        {kCmdAddOrder, &C::CmdAddOrder, E_POINTER},
        {kCmdAddCommodity, &C::CmdAddCommodity, E_POINTER},
        {kCmdRemoveGroup, &C::CmdRemoveGroup, E_POINTER},
        {kCmdRemoveOrder, &C::CmdRemoveOrder, E_POINTER},
        {kCmdRemoveAllOrders, &C::CmdRemoveAllOrders, core::kRunsWithoutBag},
        {kCmdRemoveCommodity, &C::CmdRemoveCommodity, E_POINTER},
        {kCmdUpdateGroup, &C::CmdUpdateGroup, E_POINTER},
        {kCmdUpdateOrder, &C::CmdUpdateOrder, E_POINTER},
        {kCmdUpdateCommodity, &C::CmdUpdateCommodity, E_POINTER},
        {kCmdInsertOrder, &C::CmdInsertOrder, E_POINTER},
    };
    return entries;
}

// Handlers call this last, when the tree is complete again, because Relayout walks all the groups
// and sends window messages.
void CTradeManagementCtrl::RefreshIfAsked(const IXParamPtr& bag) {
    if (Flag(bag, L"bRefresh")) Relayout(true);
}

// Null means that either the group or the order is missing. The optional group result is written
// in both cases, so it can be set while the order is null; when an order is returned, its group is
// there as well.
CTradeManagementOrder* CTradeManagementCtrl::FindOrder(const IXParamPtr& bag, CTradeManagementGroup** group) const {
    CTradeManagementGroup* found = FindGroup(Text(bag, L"strGroupID"));
    if (group) *group = found;
    return found ? found->FindOrder(Text(bag, L"strOrderID")) : nullptr;
}

HRESULT CTradeManagementCtrl::CmdRelayout(const IXParamPtr&) {
    Relayout(true);
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdRemoveAllGroups(const IXParamPtr&) {
    // Both pointers refer to groups that DeleteAll is about to destroy, so they are cleared first.
    // The Relayout below then works on an empty list and shrinks the content to its margins.
    hovered_ = nullptr;
    previousHovered_ = nullptr;
    CTradeManagementObjects::DeleteAll(groups_);
    Relayout(true);
    return S_OK;
}

// Does not check whether the id is taken. FindGroup returns the first match, so a second group
// with the same id is shown but cannot be reached by id until the first one is removed.
HRESULT CTradeManagementCtrl::CmdAddGroup(const IXParamPtr& bag) {
    auto group = std::make_unique<CTradeManagementGroup>(res_, m_hWnd);
    group->SetOwner(this);
    group->SetID(Text(bag, L"strGroupID"));
    group->SetCaption(Text(bag, L"strCaption"));
    group->SetLinkCaption(Text(bag, L"strLinkCaption"));
    group->SetLinkVisible(Flag(bag, L"bGroupLinkVisible"));
    group->SetOrdersTotal(Int(bag, L"nOrdersTotal"));
    // No window is passed, because the group is not in groups_ yet and a layout started now would
    // miss it. The Relayout at the end covers it.
    SetWaitingFrom(*group, bag, nullptr);
    // The bag says expanded and the group stores collapsed, so the value is inverted: bExpand 0
    // collapses the group, anything else opens it.
    group->SetCollapsed(Int(bag, L"bExpand") == 0);
    const bool refresh = Flag(bag, L"bRefresh") != FALSE;
    groups_.push_back(std::move(group));
    if (refresh) Relayout(true);
    return S_OK;
}

std::unique_ptr<CTradeManagementOrder> CTradeManagementCtrl::NewOrder(const IXParamPtr& bag) {
    auto order = std::make_unique<CTradeManagementOrder>(res_, m_hWnd);
    // The id first: the other parts' notifications carry it.
    order->SetOrderID(Text(bag, L"strOrderID"));
    SetOrderFrom(*order, bag, kEveryField);
    // strVender is used twice, as vendor in SetOrderFrom and as shop here. The shop and the
    // commodity sum have no mask bit, so 798 does not call these two setters.
    order->SetShop(Text(bag, L"strVender"));
    order->SetCommoditySum(Int(bag, L"nCommoditySum"));
    return order;
}

// The group is looked up before the order is built, so a wrong group id creates nothing. After
// release the group is responsible for the order, and this method must not delete it.
HRESULT CTradeManagementCtrl::CmdAddOrder(const IXParamPtr& bag) {
    CTradeManagementGroup* group = FindGroup(Text(bag, L"strGroupID"));
    if (!group) return E_FAIL;
    std::unique_ptr<CTradeManagementOrder> order = NewOrder(bag);
    group->AddOrder(order.release());
    RefreshIfAsked(bag);
    return S_OK;
}

// Same steps as CmdAddOrder, except that the group also gets strInsertAt to choose the position.
HRESULT CTradeManagementCtrl::CmdInsertOrder(const IXParamPtr& bag) {
    CTradeManagementGroup* group = FindGroup(Text(bag, L"strGroupID"));
    if (!group) return E_FAIL;
    std::unique_ptr<CTradeManagementOrder> order = NewOrder(bag);
    const std::wstring before = Text(bag, L"strInsertAt");
    group->InsertOrder(before, order.release());
    RefreshIfAsked(bag);
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdAddCommodity(const IXParamPtr& bag) {
    CTradeManagementOrder* order = FindOrder(bag);
    if (!order) return E_FAIL;
    auto commodity = std::make_unique<CTradeManagementCommodity>(res_);
    // The order id goes in along with the commodity's own, because the click notifications of
    // picture and caption carry both.
    commodity->SetIDs(Text(bag, L"strOrderID"), Text(bag, L"strCommodityID"));
    commodity->SetSKU(Text(bag, L"strSkuID"));
    SetCommodityFrom(*commodity, bag, kEveryField);
    order->AddCommodity(commodity.release());
    RefreshIfAsked(bag);
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdRemoveGroup(const IXParamPtr& bag) {
    const std::wstring id = Text(bag, L"strGroupID");
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        if (!*it || (*it)->GetID() != id) continue;
        // Must come before the group is destroyed, while the hover pointers can still be compared
        // with it.
        Forget(static_cast<CTradeManagementGroup*>(it->get()));
        // The group leaves the list before it is destroyed, so code that runs during its
        // destruction does not find it in groups_. The erase invalidates the iterator, which is
        // why this branch returns and does not go on with the loop. With duplicate ids the first
        // match alone is removed.
        std::unique_ptr<CTradeManagementObject> doomed = std::move(*it);
        groups_.erase(it);
        doomed.reset();
        RefreshIfAsked(bag);
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CTradeManagementCtrl::CmdRemoveOrder(const IXParamPtr& bag) {
    CTradeManagementGroup* group = nullptr;
    // A non-null order implies a non-null group, so checking the order is enough for the use of
    // group below.
    CTradeManagementOrder* order = FindOrder(bag, &group);
    if (!order) return E_FAIL;
    group->RemoveOrder(order->GetID());
    RefreshIfAsked(bag);
    return S_OK;
}

// The groups themselves stay. This handler does not call Relayout, so a host that wants the column
// closed up at once sends 788 afterwards.
HRESULT CTradeManagementCtrl::CmdRemoveAllOrders(const IXParamPtr&) {
    for (const auto& group : groups_)
        if (group) static_cast<CTradeManagementGroup*>(group.get())->RemoveAllOrders();
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdRemoveCommodity(const IXParamPtr& bag) {
    CTradeManagementOrder* order = FindOrder(bag);
    // The order is tested first, so the removal is not tried on a null pointer; a missing order
    // and a missing commodity give the same E_FAIL.
    if (!order || !order->RemoveCommodity(Text(bag, L"strCommodityID"), Text(bag, L"strSkuID"))) return E_FAIL;
    RefreshIfAsked(bag);
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdUpdateGroup(const IXParamPtr& bag) {
    CTradeManagementGroup* group = FindGroup(Text(bag, L"strGroupID"));
    if (!group) return E_FAIL;
    const unsigned long mask = Mask(bag);
    const bool refresh = Flag(bag, L"bRefresh") != FALSE;
    if (mask & kGroupCaption) group->SetCaption(Text(bag, L"strCaption"));
    if (mask & kGroupTotal) group->SetOrdersTotal(Int(bag, L"nOrdersTotal"));
    // The window relays out on the WM_SIZE this sends (and may be gone
    // after it when its parent reacted to that).
    if (mask & kGroupWaiting) SetWaitingFrom(*group, bag, HasWindow() ? m_hWnd : nullptr);
    // Opening or closing a group changes its height and moves the groups below it, so the whole
    // column is laid out again whether or not bRefresh is set.
    if (mask & kGroupExpand) {
        group->SetCollapsed(Int(bag, L"bExpand") == 0);
        Relayout(true);
    }
    // A caption or total does not move the group, so repainting its header is enough: mask 0x3
    // with bRefresh ends here. Mask 0x9 does not, because the expand bit has already caused a full
    // repaint.
    if (refresh && !(mask & (kGroupWaiting | kGroupExpand))) InvalidateContentRect(group->HeaderRect());
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdUpdateOrder(const IXParamPtr& bag) {
    CTradeManagementOrder* order = FindOrder(bag);
    if (!order) return E_FAIL;
    SetOrderFrom(*order, bag, Mask(bag));
    // Repaints the order within its present rectangle, without a new layout.
    if (Flag(bag, L"bRefresh")) InvalidateContentRect(order->GetRect());
    return S_OK;
}

HRESULT CTradeManagementCtrl::CmdUpdateCommodity(const IXParamPtr& bag) {
    CTradeManagementOrder* order = FindOrder(bag);
    // The commodity is identified by its id together with its SKU. A missing order skips the
    // search and ends in the same E_FAIL as a missing commodity.
    CTradeManagementCommodity* commodity =
        order ? order->FindCommodity(Text(bag, L"strCommodityID"), Text(bag, L"strSkuID")) : nullptr;
    if (!commodity) return E_FAIL;
    SetCommodityFrom(*commodity, bag, Mask(bag));
    // The value boxes are as wide as their text, so going from "9.50" to "1000.00" needs a new
    // layout or the price would be cut off with an ellipsis. Measuring text takes a device
    // context, hence the window check.
    if (Flag(bag, L"bRefresh") && HasWindow()) {
        {
            WTL::CClientDC dc(m_hWnd);
            // Passing the commodity's own rectangle keeps it in place: Layout takes left, top and
            // right from it and sets the bottom to top plus 87 again, so nothing else in the order
            // has to move.
            const RECT current = commodity->GetRect();
            commodity->Layout(res_, current, dc);
        }
        InvalidateContentRect(order->GetRect());
    }
    // Success is reported as S_FALSE, unlike the other handlers here. SUCCEEDED accepts it, but a
    // caller that compares with S_OK would take the update for a failure.
    return S_FALSE;
}
