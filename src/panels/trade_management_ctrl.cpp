#include "panels/trade_management_ctrl.h"

#include "core/property_map_builder.h"

_bstr_t CTradeManagementCtrl::ClassName() {
    static const _bstr_t name(L"TradeManagementCtrl");
    return name;
}

CUIComponentPropertyMap2* CTradeManagementCtrl::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CTradeManagementCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CTradeManagementCtrl::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CTradeManagementCtrl::GetComponentClassName() { return ClassName(); }
