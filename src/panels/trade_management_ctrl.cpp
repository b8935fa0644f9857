#include "panels/trade_management_ctrl.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTradeManagementCtrl, L"TradeManagementCtrl");

void CTradeManagementCtrl::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}
