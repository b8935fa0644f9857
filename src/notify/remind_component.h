// The reminder-settings table: a table of reminder kinds and their options.
// Registered as "RemindComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CRemindComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(70000);
};
