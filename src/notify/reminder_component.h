// The reminder popup: a window announcing reminders.
// Registered as "ReminderComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CReminderComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(150000);
};
