// The combo box: a caption edited in an inner edit, with its items in a drop-down menu.
// Registered as "ComboBoxEx"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CComboBoxComponentEx : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(136000);
};
