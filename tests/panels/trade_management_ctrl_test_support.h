// What the trade-management control's tests share: the fixture (the default
// theme, the control made by name under the recording parent), content
// built through the commands, and the pointer driven at content points
// with the cursor kept in step.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "panels/trade_management_ctrl.h"
#include "support/component_test.h"
#include "trade_management_test_support.h"
#include "vuruzo/skin.h"

namespace tmtest {

using C = CTradeManagementCtrl;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;
using testsupport::UI4;

class TMCtrlTest : public testsupport::ComponentTest<C> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    }
    void TearDown() override {
        ComponentTest::TearDown();
        UIApplySkin(nullptr);
        DaZuveTest_Reset();
    }

    C* MakeCtrl(const RECT& rc = RECT{0, 0, 480, 400}) {
        C* ctrl = MakeAt(rc);
        testsupport::PumpPending();
        return ctrl;
    }

    // One expanded group "g" with order "o" and commodity "c"/"s", laid out.
    C* MakeWithOne(const RECT& rc = RECT{0, 0, 480, 400}) {
        C* ctrl = MakeCtrl(rc);
        if (!ctrl) return nullptr;
        EXPECT_EQ(AddGroup(ctrl, L"g"), S_OK);
        EXPECT_EQ(AddOrder(ctrl, L"g", L"o"), S_OK);
        EXPECT_EQ(AddCommodity(ctrl, L"g", L"o", L"c", L"s"), S_OK);
        EXPECT_EQ(Run(ctrl, C::kCmdRelayout), S_OK);
        return ctrl;
    }

    static HRESULT Run(C* ctrl, long command, const std::function<void(Bag&)>& entries = nullptr) {
        Bag bag;
        if (entries) entries(bag);
        return ctrl->Execute(command, bag);
    }
    // A group with a caption, a total and its link shown; expanded unless
    // asked otherwise; the "more" button shown and enabled.
    static HRESULT AddGroup(C* ctrl, const wchar_t* id, bool expand = true,
                            const std::function<void(Bag&)>& more = nullptr) {
        return Run(ctrl, C::kCmdAddGroup, [&](Bag& b) {
            b.Set(L"strGroupID", Bstr(id)).Set(L"strCaption", Bstr(L"Orders")).Set(L"nOrdersTotal", Int(3));
            b.Set(L"strLinkCaption", Bstr(L"All orders")).Set(L"bGroupLinkVisible", Int(1));
            b.Set(L"bMoreButtonEnable", Int(1)).Set(L"bMoreButtonVisible", Int(1));
            b.Set(L"strMoreButtonToolTip", Bstr(L"More orders")).Set(L"bExpand", Int(expand ? 1 : 0));
            if (more) more(b);
        });
    }
    // An order with every part shown: four buttons, the vendor online, a
    // coupon, the logistics line.
    static void OrderEntries(Bag& b, const wchar_t* group, const wchar_t* order) {
        b.Set(L"strGroupID", Bstr(group)).Set(L"strOrderID", Bstr(order)).Set(L"strVender", Bstr(L"ShopA"));
        b.Set(L"bVenderOnline", Int(1)).Set(L"strTradeStatus", Bstr(L"Shipped")).Set(L"fTradeSum", _variant_t(12.5f));
        b.Set(L"strButtonText1", Bstr(L"Track")).Set(L"bButtonVisible1", Int(1));
        b.Set(L"strButtonText2", Bstr(L"Pay")).Set(L"bButtonVisible2", Int(1));
        b.Set(L"strButtonText3", Bstr(L"Refund")).Set(L"bButtonVisible3", Int(1));
        b.Set(L"strButtonText4", Bstr(L"Rate")).Set(L"bButtonVisible4", Int(1));
        b.Set(L"nCommoditySum", Int(1)).Set(L"strCreateTime", Bstr(L"2024-05-01"));
        b.Set(L"strLatestLogisicsTime", Bstr(L"05-02 10:00")).Set(L"strLatestLogisicsDesc", Bstr(L"Left the depot"));
        b.Set(L"nCoupon", Int(2));
    }
    static HRESULT AddOrder(C* ctrl, const wchar_t* group, const wchar_t* order,
                            const std::function<void(Bag&)>& more = nullptr) {
        return Run(ctrl, C::kCmdAddOrder, [&](Bag& b) {
            OrderEntries(b, group, order);
            if (more) more(b);
        });
    }
    static HRESULT AddCommodity(C* ctrl, const wchar_t* group, const wchar_t* order, const wchar_t* commodity,
                                const wchar_t* sku = L"sku", const std::function<void(Bag&)>& more = nullptr) {
        return Run(ctrl, C::kCmdAddCommodity, [&](Bag& b) {
            b.Set(L"strGroupID", Bstr(group)).Set(L"strOrderID", Bstr(order));
            b.Set(L"strCommodityID", Bstr(commodity)).Set(L"strSkuID", Bstr(sku));
            b.Set(L"strCaption", Bstr(L"A commodity")).Set(L"fPrice", _variant_t(9.5f)).Set(L"nNum", Int(2));
            if (more) more(b);
        });
    }
    static long ChildCount(IUIComponent* component) {
        long count = -1;
        component->GetChildComponentCount(&count);
        return count;
    }
    static CTradeManagementOrder* OrderAt(C* ctrl, size_t group, const std::wstring& id) {
        CTradeManagementGroup* g = ctrl->GroupAt(group);
        return g ? g->FindOrder(id) : nullptr;
    }

    // The client point of a content point.
    static POINT ClientPoint(C* ctrl, POINT content) {
        return POINT{content.x - GetScrollPos(ctrl->m_hWnd, SB_HORZ), content.y - GetScrollPos(ctrl->m_hWnd, SB_VERT)};
    }
    // The client point at the middle of an item's rectangle.
    static POINT Middle(C* ctrl, const RECT& rc) {
        return ClientPoint(ctrl, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    static void Mouse(C* ctrl, UINT msg, WPARAM keys, POINT client) {
        SendMessageW(ctrl->m_hWnd, msg, keys, MAKELPARAM(client.x, client.y));
    }
    // A move with the cursor in step (so the system's leave tracking sees
    // it inside).
    static void MoveTo(C* ctrl, POINT client) {
        POINT screen = client;
        ClientToScreen(ctrl->m_hWnd, &screen);
        SetCursorPos(screen.x, screen.y);
        Mouse(ctrl, WM_MOUSEMOVE, 0, client);
    }
    static void ClickAt(C* ctrl, POINT client) {
        MoveTo(ctrl, client);
        Mouse(ctrl, WM_LBUTTONDOWN, MK_LBUTTON, client);
        if (IsWindow(ctrl->m_hWnd)) Mouse(ctrl, WM_LBUTTONUP, 0, client);
    }
};

}  // namespace tmtest
