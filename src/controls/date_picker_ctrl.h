// The date picker: a date field with a drop-down calendar.
// Registered as "DatePickerCtrl"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CDatePickerCtrl : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(95000);
};
