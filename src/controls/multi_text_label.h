// The multi-link text label: windowless text with links.
// Registered as "MultiTextLabel"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CMultiTextLabel : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(124000);
};
