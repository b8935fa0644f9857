// The trade-management control: a scrolling list of orders and commodities.
// Registered as "TradeManagementCtrl"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CTradeManagementCtrl : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(94000);
};
