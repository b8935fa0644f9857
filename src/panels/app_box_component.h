// The application-centre box: a scrolling grid of application entries.
// Registered as "AppBoxComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CAppBoxComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(141000);
};
