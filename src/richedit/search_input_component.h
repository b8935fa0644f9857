// The search input: a search box with a default text and an inner edit.
// Registered as "SearchInput"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CSearchInputComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(73000);
};
