// The trade-management control's registration, creation and Execute
// commands: building and finding the content, the not-found answers, the
// removals, and the update masks of groups, orders and commodities.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trade_management_ctrl_test_support.h"

namespace {

using namespace tmtest;

// Drives the control through Execute with property bags and checks both the returned HRESULT and
// the content objects that can be read back afterwards. The fixture's helpers fill a bag for a
// command, and the control resolves group, order and commodity by the ids in it, so a parent has
// to be added before its children. Removals delete those objects, which is why the tests look
// items up again after a removal instead of keeping pointers. Layout is a separate step: after the
// content has changed, the relayout command brings the height up to date. The registration and
// creation tests come first and cover the property map, the window class and a parent without a
// window.
TEST_F(TMCtrlTest, RegistrationMapWindowClassAndCreation) {
    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    EXPECT_EQ(C::kPropertyBlock, 94000);
    EXPECT_EQ(map->GetNamedCount(), 0);
    EXPECT_EQ(map->GetByIdCount(), 1);
    // The control's own map holds a single entry, found by id and not by name. The inherited
    // entries are reached through the one chained map, which has to be the base class's own
    // object, since the pointers themselves are compared.
    EXPECT_EQ(map->GetAt(0)->m_id, 594u);
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());

    C* ctrl = MakeCtrl();
    ASSERT_TRUE(ctrl);
    wchar_t cls[32] = {};
    GetClassNameW(ctrl->m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"TradeManagementCtrl");
    WNDCLASSEXW wc{};
    // GetClassInfoExW needs the structure's size filled in before the call.
    wc.cbSize = sizeof(wc);
    // A window class is looked up together with the module that registered it, so the test tries
    // the executable first and then the ATL module. Either one may own the registration.
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"TradeManagementCtrl", &wc) ||
                GetClassInfoExW(ATL::AtlCurrentModule(), L"TradeManagementCtrl", &wc));
    // The style is compared as a whole value, so one class style added or dropped fails here.
    EXPECT_EQ(wc.style, 0x88Bu);
    EXPECT_EQ(wc.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    // Without a class brush the default erase handling fills nothing, so the control's own
    // painting has to cover its background.
    EXPECT_EQ(wc.hbrBackground, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(ctrl->m_hWnd, GWL_STYLE));
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_EQ(GetParent(ctrl->m_hWnd), host());
    EXPECT_EQ(ChildCount(parent), 1);

    // The cast gives the null its parameter type. A null creation parameter has to be refused with
    // an error code, here on a control that already has its window.
    EXPECT_EQ(ctrl->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
}

TEST_F(TMCtrlTest, AWindowThatCannotBeMadeFailsAndJoinsNoParent) {
    // A parent component whose window is gone: no child window can be made.
    HWND gone = CreateWindowExW(0, testsupport::HostWindowClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The parent takes the handle while the window still exists, and the window is destroyed on
    // the next line. What remains is a live component with a stale handle, which is the state this
    // test needs.
    auto* dead = new testsupport::RecordingParent(gone);
    DestroyWindow(gone);
    HRESULT hr = S_OK;
    // Failure has to show in both results: no control comes back and the HRESULT is an error. The
    // count below then shows that the failed control was not left in the parent's child list.
    EXPECT_EQ(Make(testsupport::CreationBag(dead, RECT{0, 0, 100, 100}), &hr), nullptr);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(ChildCount(dead), 0);
    // This parent was made here with new, so the test gives up its own reference.
    dead->Release();
}

TEST_F(TMCtrlTest, GroupsOrdersAndCommoditiesAreBuiltAndFoundByTheirIds) {
    C* ctrl = MakeCtrl();
    ASSERT_TRUE(ctrl);
    // Two groups with one id: both exist, later commands reach the first.
    ASSERT_EQ(AddGroup(ctrl, L"g"), S_OK);
    ASSERT_EQ(AddGroup(ctrl, L"g"), S_OK);
    // A repeated id is accepted, not refused or merged. Lookup by id then stops at the first
    // match, so o1 below lands in group 0 and group 1 stays without it.
    ASSERT_EQ(ctrl->Groups().size(), 2u);
    ASSERT_EQ(AddOrder(ctrl, L"g", L"o1"), S_OK);
    EXPECT_TRUE(OrderAt(ctrl, 0, L"o1"));
    EXPECT_FALSE(OrderAt(ctrl, 1, L"o1"));
    CTradeManagementGroup* first = ctrl->GroupAt(0);
    EXPECT_EQ(first->GetCaption(), L"Orders");
    // The total is the number sent with the group, not a count of its orders: it reads 3 although
    // the group holds one order.
    EXPECT_EQ(first->GetOrdersTotal(), 3);
    EXPECT_EQ(first->Link()->GetText(), L"All orders");
    EXPECT_TRUE(first->Link()->IsVisible());
    EXPECT_FALSE(first->IsCollapsed());

    // 809: before the named item; an empty id puts it ahead of the group's
    // own items; an unmatched id appends.
    const auto insert = [&](const wchar_t* id, const wchar_t* at) {
        return Run(ctrl, C::kCmdInsertOrder, [&](Bag& b) {
            OrderEntries(b, L"g", id);
            b.Set(L"strInsertAt", Bstr(at));
        });
    };
    // The starting list is three own items with empty ids, then o1. Inserting at o1 puts o0
    // directly before it. Inserting at an empty id matches the first own item and so goes to the
    // front. The id "nothing" matches no item, so the last order is appended.
    ASSERT_EQ(insert(L"o0", L"o1"), S_OK);
    ASSERT_EQ(insert(L"first", L""), S_OK);
    ASSERT_EQ(insert(L"last", L"nothing"), S_OK);
    std::vector<std::wstring> ids;
    for (const auto& item : first->Items()) ids.push_back(item->GetID());
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"first", L"", L"", L"", L"o0", L"o1", L"last"}));

    ASSERT_EQ(AddCommodity(ctrl, L"g", L"o1", L"c1", L"s1"), S_OK);
    CTradeManagementCommodity* commodity = OrderAt(ctrl, 0, L"o1")->FindCommodity(L"c1", L"s1");
    ASSERT_TRUE(commodity);
    EXPECT_EQ(commodity->GetCaption(), L"A commodity");
    // The picture carries the ids a click will report: the order's first, the commodity's second.
    EXPECT_EQ(commodity->Picture()->GetNotifyFirst(), L"o1");
    EXPECT_EQ(commodity->Picture()->GetNotifySecond(), L"c1");
    // A commodity is identified by its id and its SKU together, so the right id with another SKU
    // finds nothing.
    EXPECT_FALSE(OrderAt(ctrl, 0, L"o1")->FindCommodity(L"c1", L"other"));

    // An empty order id never finds an order (the group's own items have
    // empty ids).
    EXPECT_EQ(AddCommodity(ctrl, L"g", L"", L"c2"), E_FAIL);
}

// The content starts as group g, order o and commodity c with SKU s. Each row names at least one
// id that does not exist, at the group, order or commodity level. The height is taken beforehand
// to show that the failed commands did not alter the layout.
TEST_F(TMCtrlTest, WhatIsNotFoundAnswersEFailAndChangesNothing) {
    C* ctrl = MakeWithOne();
    ASSERT_TRUE(ctrl);
    const int height = ctrl->ContentHeight();

    struct Row {
        long command;
        const wchar_t* group;
        const wchar_t* order;
        const wchar_t* commodity;
    } rows[] = {
        {C::kCmdAddOrder, L"x", L"o2", nullptr},       {C::kCmdInsertOrder, L"x", L"o2", nullptr},
        {C::kCmdAddCommodity, L"x", L"o", L"c2"},     {C::kCmdAddCommodity, L"g", L"x", L"c2"},
        {C::kCmdRemoveGroup, L"x", nullptr, nullptr}, {C::kCmdRemoveOrder, L"x", L"o", nullptr},
        {C::kCmdRemoveOrder, L"g", L"x", nullptr},    {C::kCmdRemoveCommodity, L"g", L"o", L"x"},
        {C::kCmdRemoveCommodity, L"g", L"x", L"c"},   {C::kCmdUpdateGroup, L"x", nullptr, nullptr},
        {C::kCmdUpdateOrder, L"g", L"x", nullptr},    {C::kCmdUpdateOrder, L"x", L"o", nullptr},
        {C::kCmdUpdateCommodity, L"g", L"o", L"x"},   {C::kCmdUpdateCommodity, L"x", L"o", L"c"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(Run(ctrl, r.command,
                      [&](Bag& b) {
                          // The bag asks for as much as possible, with twelve mask bits, a refresh
                          // and a new caption. A command that went on after a failed lookup would
                          // therefore leave a visible trace in the checks after the loop.
                          b.Set(L"strGroupID", Bstr(r.group)).Set(L"dwMask", UI4(0xFFF)).Set(L"bRefresh", Int(1));
                          // The SKU is that of the existing commodity, so the rows with commodity
                          // x fail on the commodity id alone.
                          b.Set(L"strCaption", Bstr(L"changed")).Set(L"strSkuID", Bstr(L"s"));
                          // A row without an order or commodity leaves the entry out of the bag
                          // altogether instead of sending a null string.
                          if (r.order) b.Set(L"strOrderID", Bstr(r.order));
                          if (r.commodity) b.Set(L"strCommodityID", Bstr(r.commodity));
                      }),
                  E_FAIL);
    }
    ASSERT_EQ(ctrl->Groups().size(), 1u);
    EXPECT_EQ(ctrl->GroupAt(0)->GetCaption(), L"Orders");
    CTradeManagementOrder* order = OrderAt(ctrl, 0, L"o");
    ASSERT_TRUE(order);
    EXPECT_FALSE(OrderAt(ctrl, 0, L"o2"));
    ASSERT_TRUE(order->FindCommodity(L"c", L"s"));
    EXPECT_EQ(order->FindCommodity(L"c", L"s")->GetCaption(), L"A commodity");
    EXPECT_EQ(ctrl->ContentHeight(), height);

    // A null bag, an unconvertible entry and an unknown command.
    EXPECT_EQ(ctrl->Execute(C::kCmdAddGroup, nullptr), E_POINTER);
    // Relayout succeeds with a null bag, while adding a group without one answers E_POINTER.
    EXPECT_EQ(ctrl->Execute(C::kCmdRelayout, nullptr), S_OK);
    // The ids are valid here, so the failure comes from the sum that cannot be converted to a
    // number. The order has to keep its earlier 12.5, shown with two decimals.
    EXPECT_TRUE(FAILED(Run(ctrl, C::kCmdUpdateOrder, [](Bag& b) {
        b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o"));
        b.Set(L"dwMask", UI4(0x4)).Set(L"fTradeSum", Bstr(L"not a number"));
    })));
    EXPECT_EQ(order->SumText(), L"12.50");
    EXPECT_EQ(ctrl->Execute(7777, Bag()), E_FAIL);
}

TEST_F(TMCtrlTest, RemovalsDeleteTheirItemsAndRemovingAllOrdersWaitsForTheNextLayout) {
    C* ctrl = MakeCtrl();
    ASSERT_TRUE(ctrl);
    ASSERT_EQ(AddGroup(ctrl, L"a"), S_OK);
    ASSERT_EQ(AddGroup(ctrl, L"b"), S_OK);
    for (const wchar_t* id : {L"o1", L"o2"}) ASSERT_EQ(AddOrder(ctrl, L"a", id), S_OK);
    ASSERT_EQ(AddOrder(ctrl, L"b", L"o3"), S_OK);
    ASSERT_EQ(AddCommodity(ctrl, L"a", L"o1", L"c", L"s"), S_OK);
    // The relayout gives the groups their measured sizes, so that the heights compared further
    // down describe real content.
    ASSERT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);

    ASSERT_EQ(Run(ctrl, C::kCmdRemoveCommodity,
                  [](Bag& b) {
                      b.Set(L"strGroupID", Bstr(L"a")).Set(L"strOrderID", Bstr(L"o1"));
                      b.Set(L"strCommodityID", Bstr(L"c")).Set(L"strSkuID", Bstr(L"s"));
                  }),
              S_OK);
    EXPECT_FALSE(OrderAt(ctrl, 0, L"o1")->FindCommodity(L"c", L"s"));
    ASSERT_EQ(Run(ctrl, C::kCmdRemoveOrder,
                  [](Bag& b) { b.Set(L"strGroupID", Bstr(L"a")).Set(L"strOrderID", Bstr(L"o2")); }),
              S_OK);
    EXPECT_FALSE(OrderAt(ctrl, 0, L"o2"));

    // 795: every order goes, layout and screen stay until a relayout.
    const int height = ctrl->ContentHeight();
    // Clearing the pending update region first means that GetUpdateRect below can report only an
    // invalidation caused by the removal itself.
    ValidateRect(ctrl->m_hWnd, nullptr);
    EXPECT_EQ(ctrl->Execute(C::kCmdRemoveAllOrders, nullptr), S_OK);
    // The command takes no group id and empties both groups, but the groups themselves stay in the
    // list.
    EXPECT_FALSE(OrderAt(ctrl, 0, L"o1"));
    EXPECT_FALSE(OrderAt(ctrl, 1, L"o3"));
    EXPECT_EQ(ctrl->ContentHeight(), height);
    EXPECT_FALSE(GetUpdateRect(ctrl->m_hWnd, nullptr, FALSE));
    ASSERT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
    EXPECT_LT(ctrl->ContentHeight(), height);

    ASSERT_EQ(Run(ctrl, C::kCmdRemoveGroup, [](Bag& b) { b.Set(L"strGroupID", Bstr(L"a")); }), S_OK);
    ASSERT_EQ(ctrl->Groups().size(), 1u);
    // Positions close up after a removal: b was at index 1 and is now at index 0.
    EXPECT_EQ(ctrl->GroupAt(0)->GetID(), L"b");
    EXPECT_EQ(ctrl->Execute(C::kCmdRemoveAllGroups, nullptr), S_OK);
    EXPECT_TRUE(ctrl->Groups().empty());
    // Unlike the removal of all orders, this one updates the height without a relayout. An empty
    // control measures 4; the height of two groups is their own heights plus 24, which is this 4
    // and 10 for each group.
    EXPECT_EQ(ctrl->ContentHeight(), 4);
}

// Every update bag carries new values for many fields while the mask selects one bit. Comparing
// the complete state before and after shows both that the selected field changed and that its
// neighbours did not.
TEST_F(TMCtrlTest, EachMaskBitAppliesExactlyItsChange) {
    C* ctrl = MakeWithOne();
    ASSERT_TRUE(ctrl);

    // Snapshots of what each bit may change.
    struct GroupState {
        std::wstring caption;
        int total;
        BOOL waiting;
        BOOL collapsed;
        bool operator==(const GroupState& o) const {
            return caption == o.caption && total == o.total && waiting == o.waiting && collapsed == o.collapsed;
        }
    };
    // The group is fetched on each call and its values are copied, so a snapshot does not follow
    // later updates.
    const auto groupState = [&] {
        CTradeManagementGroup* g = ctrl->GroupAt(0);
        return GroupState{g->GetCaption(), g->GetOrdersTotal(), g->WaitImage()->IsVisible(), g->IsCollapsed()};
    };
    // The caption, total, waiting and expand values differ from those of the starting state. A
    // field applied without its bit would therefore show up. Expand is sent as 0, so the matching
    // change is collapsed becoming TRUE.
    const auto groupBag = [](Bag& b, unsigned long mask) {
        b.Set(L"strGroupID", Bstr(L"g")).Set(L"dwMask", UI4(mask)).Set(L"strCaption", Bstr(L"New caption"));
        b.Set(L"nOrdersTotal", Int(9)).Set(L"bWaitingState", Int(1)).Set(L"bMoreButtonVisible", Int(1));
        b.Set(L"bMoreButtonEnable", Int(1)).Set(L"bExpand", Int(0));
    };
    struct GroupRow {
        unsigned long bit;
        std::function<void(GroupState&)> change;
    } groupRows[] = {
        {0, [](GroupState&) {}},
        {C::kGroupCaption, [](GroupState& s) { s.caption = L"New caption"; }},
        {C::kGroupTotal, [](GroupState& s) { s.total = 9; }},
        {C::kGroupWaiting, [](GroupState& s) { s.waiting = TRUE; }},
        {C::kGroupExpand, [](GroupState& s) { s.collapsed = TRUE; }},
    };
    for (const GroupRow& row : groupRows) {
        SCOPED_TRACE(row.bit);
        // Back to the starting state first.
        ASSERT_EQ(Run(ctrl, C::kCmdUpdateGroup,
                      [](Bag& b) {
                          b.Set(L"strGroupID", Bstr(L"g")).Set(L"dwMask", UI4(0xF)).Set(L"strCaption", Bstr(L"Orders"));
                          b.Set(L"nOrdersTotal", Int(3)).Set(L"bMoreButtonVisible", Int(1)).Set(L"bExpand", Int(1));
                          b.Set(L"bMoreButtonEnable", Int(1));
                      }),
                  S_OK);
        // The expectation starts from the state actually read after the reset and then receives
        // the row's one change. For mask 0 nothing is changed, so the full bag must have no
        // effect.
        GroupState expected = groupState();
        row.change(expected);
        ASSERT_EQ(Run(ctrl, C::kCmdUpdateGroup, [&](Bag& b) { groupBag(b, row.bit); }), S_OK);
        EXPECT_TRUE(groupState() == expected);
        // After a new caption or total the header text has to be empty as soon as the command
        // returns, with no relayout in between.
        if (row.bit & (C::kGroupCaption | C::kGroupTotal)) {
            EXPECT_TRUE(ctrl->GroupAt(0)->HeaderText().empty());
        }
    }

    // Orders: one row per bit, what the order shows afterwards.
    const auto orderBag = [](Bag& b, unsigned long mask) {
        b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o")).Set(L"dwMask", UI4(mask));
        b.Set(L"strVender", Bstr(L"ShopZ")).Set(L"strTradeStatus", Bstr(L"Closed")).Set(L"fTradeSum", _variant_t(1.25f));
        for (const wchar_t* key : {L"strButtonText1", L"strButtonText2", L"strButtonText3", L"strButtonText4"})
            b.Set(key, Bstr(L"Changed"));
        for (const wchar_t* key : {L"bButtonVisible1", L"bButtonVisible2", L"bButtonVisible3", L"bButtonVisible4"})
            b.Set(key, Int(1));
        b.Set(L"bVenderOnline", Int(0)).Set(L"strCreateTime", Bstr(L"1999-01-01"));
        b.Set(L"strLatestLogisicsTime", Bstr(L"t")).Set(L"strLatestLogisicsDesc", Bstr(L"d")).Set(L"nCoupon", Int(7));
    };
    // The position of a value in this vector is the field number used in the rows below, so the
    // two have to be kept in the same order.
    const auto orderState = [&] {
        CTradeManagementOrder* o = OrderAt(ctrl, 0, L"o");
        return std::vector<std::wstring>{o->GetVendor(),
                                         o->GetStatus(),
                                         o->SumText(),
                                         o->Button1Link()->GetText(),
                                         o->Button2()->GetText(),
                                         o->Button3Link()->GetText(),
                                         o->Button4Link()->GetText(),
                                         o->OnlineImage()->IsVisible() ? L"online" : L"offline",
                                         o->CreateTimeText(),
                                         o->LatestLogisticsLink()->GetText(),
                                         o->CouponCount()->GetText()};
    };
    struct OrderRow {
        unsigned long bit;
        // The index of the one value that may change. The last row pairs bit 0x40 with 99, beyond
        // the eleven values, so no index matches and the bit has to leave the whole vector
        // unchanged.
        size_t field;
    } orderRows[] = {{C::kOrderVendor, 0},  {C::kOrderStatus, 1},  {C::kOrderSum, 2},        {C::kOrderButton1, 3},
                     {C::kOrderButton2, 4}, {C::kOrderButton3, 5}, {C::kOrderButton4, 6},    {C::kOrderOnline, 7},
                     {C::kOrderCreateTime, 8}, {C::kOrderLogistics, 9}, {C::kOrderCoupon, 10}, {0x40, 99}};
    for (const OrderRow& row : orderRows) {
        SCOPED_TRACE(row.bit);
        // Removing and adding the order again restores its starting values for each row. The old
        // object is gone after this, which is why orderState looks the order up anew.
        ASSERT_EQ(Run(ctrl, C::kCmdRemoveOrder,
                      [](Bag& b) { b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o")); }),
                  S_OK);
        ASSERT_EQ(AddOrder(ctrl, L"g", L"o"), S_OK);
        const std::vector<std::wstring> before = orderState();
        ASSERT_EQ(Run(ctrl, C::kCmdUpdateOrder, [&](Bag& b) { orderBag(b, row.bit); }), S_OK);
        const std::vector<std::wstring> after = orderState();
        for (size_t i = 0; i < before.size(); ++i) {
            // Requiring a difference at the selected index also catches a bit that is ignored,
            // which a check of the other fields alone would miss.
            if (i == row.field) EXPECT_NE(after[i], before[i]) << i;
            else EXPECT_EQ(after[i], before[i]) << i;
        }
    }

    // Commodities: 799 answers 1 on success.
    ASSERT_EQ(AddCommodity(ctrl, L"g", L"o", L"c", L"s"), S_OK);
    const auto commodityState = [&] {
        CTradeManagementCommodity* c = OrderAt(ctrl, 0, L"o")->FindCommodity(L"c", L"s");
        return std::vector<std::wstring>{c->GetCaption(), c->Picture()->Icon().HasImage() ? L"picture" : L"none",
                                         c->PriceText(), c->QuantityText(), std::to_wstring(c->GetRenderType())};
    };
    // The picture is a real file on disk, because the test looks at whether the icon holds an
    // image afterwards. AddCommodity sends no image, so a loaded one counts as the change.
    const StripImage picture(L"commodity", 82, 82, {RGB(10, 20, 30)});
    ASSERT_TRUE(picture.Saved());
    struct CommodityRow {
        unsigned long bit;
        size_t field;
    } commodityRows[] = {{C::kCommodityCaption, 0}, {C::kCommodityPicture, 1}, {C::kCommodityPrice, 2},
                         {C::kCommodityNum, 3},     {C::kCommodityRenderType, 4}};
    for (const CommodityRow& row : commodityRows) {
        SCOPED_TRACE(row.bit);
        // The first pass removes the commodity added just above the loop, later passes the one
        // from the pass before.
        ASSERT_EQ(Run(ctrl, C::kCmdRemoveCommodity,
                      [](Bag& b) {
                          b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o"));
                          b.Set(L"strCommodityID", Bstr(L"c")).Set(L"strSkuID", Bstr(L"s"));
                      }),
                  S_OK);
        ASSERT_EQ(AddCommodity(ctrl, L"g", L"o", L"c", L"s"), S_OK);
        const std::vector<std::wstring> before = commodityState();
        EXPECT_EQ(Run(ctrl, C::kCmdUpdateCommodity,
                      [&](Bag& b) {
                          b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o"));
                          b.Set(L"strCommodityID", Bstr(L"c")).Set(L"strSkuID", Bstr(L"s"));
                          b.Set(L"dwMask", UI4(row.bit)).Set(L"strCaption", Bstr(L"Other"));
                          b.Set(L"strImage", Bstr(picture.Path())).Set(L"fPrice", _variant_t(3.0f));
                          b.Set(L"nNum", Int(5)).Set(L"nRenderType", Int(1));
                      }),
                  S_FALSE);
        const std::vector<std::wstring> after = commodityState();
        for (size_t i = 0; i < before.size(); ++i) {
            // For the price bit, index 2 has to move away from the text for 9.5 while the quantity
            // still shows 2, although the bag also carries 5.
            if (i == row.field) EXPECT_NE(after[i], before[i]) << i;
            else EXPECT_EQ(after[i], before[i]) << i;
        }
    }
}

TEST_F(TMCtrlTest, AnEmptyMaskChangesNothingButARefreshStillRepaints) {
    C* ctrl = MakeWithOne();
    ASSERT_TRUE(ctrl);
    // One bag serves the three commands, since it holds the ids of all three levels. The caption
    // in it differs from the present ones, so a command that ignored the zero mask would be
    // noticed below.
    const auto entries = [](Bag& b, bool refresh) {
        b.Set(L"strGroupID", Bstr(L"g")).Set(L"strOrderID", Bstr(L"o")).Set(L"strCommodityID", Bstr(L"c"));
        b.Set(L"strSkuID", Bstr(L"s")).Set(L"dwMask", UI4(0)).Set(L"strCaption", Bstr(L"changed"));
        b.Set(L"bRefresh", Int(refresh ? 1 : 0));
    };
    for (long command : {static_cast<long>(C::kCmdUpdateGroup), static_cast<long>(C::kCmdUpdateOrder),
                         static_cast<long>(C::kCmdUpdateCommodity)}) {
        SCOPED_TRACE(command);
        for (bool refresh : {false, true}) {
            ValidateRect(ctrl->m_hWnd, nullptr);
            // SUCCEEDED is used instead of S_OK because the commodity update answers S_FALSE on
            // success.
            EXPECT_TRUE(SUCCEEDED(Run(ctrl, command, [&](Bag& b) { entries(b, refresh); })));
            RECT update{};
            // GetUpdateRect returns nonzero when there is something to repaint. With the region
            // cleared before each command, the answer has to equal the refresh flag.
            EXPECT_EQ(GetUpdateRect(ctrl->m_hWnd, &update, FALSE) != FALSE, refresh);
        }
    }
    EXPECT_EQ(ctrl->GroupAt(0)->GetCaption(), L"Orders");
    EXPECT_EQ(OrderAt(ctrl, 0, L"o")->FindCommodity(L"c", L"s")->GetCaption(), L"A commodity");
}

}  // namespace
