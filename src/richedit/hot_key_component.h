// The hot-key edit: the system hot-key control as a component.
// Registered as "HotKeyComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CHotKeyComponet : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(62000);
};
