// The transparent menu: a popup menu drawn as a layered window. It inherits the popup menu's properties.
// Registered as "transparentmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "menus/menu_component.h"

class CTransparentMenuComponent : public CMenuComponent {
public:
    DECLARE_UI_COMPONENT_CLASS(133000);
};
