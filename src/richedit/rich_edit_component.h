// The rich edit: the message-entry rich edit with its own markup.
// Registered as "RichEditComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CRichEditComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(71000);
};
