// The common tooltip: a popup balloon with a title, text and buttons.
// Registered as "CommonTooltip"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CCommonTooltip : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(139000);
};
