// The main menu: a menu bar drawn as a layered window. It inherits the popup menu's properties.
// Registered as "coolmainmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "menus/menu_component.h"

class CMainMenuComponent : public CMenuComponent {
public:
    DECLARE_UI_COMPONENT_CLASS(128000);
};
