// The main menu: a menu bar drawn as a layered window. It inherits the popup menu's properties.
// Registered as "coolmainmenu"; a window component.
#pragma once

#include <comutil.h>

#include "menus/menu_component.h"

class CMainMenuComponent : public CMenuComponent {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 128000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
