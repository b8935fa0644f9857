// The date picker: a date field with a drop-down calendar.
// Registered as "DatePickerCtrl"; a window component.
#pragma once

#include <comutil.h>

#include "vuruzo/component.h"

class CDatePickerCtrl : public CWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 95000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
