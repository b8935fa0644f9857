// The toolbar button: a windowless button with an image, text and highlight.
// Registered as "toolbarbutton"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CToolBarButton : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(82000);
};
