// The string item: a windowless holder of one tag string.
// Registered as "StringItem"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CStringItem : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(30000);
};
