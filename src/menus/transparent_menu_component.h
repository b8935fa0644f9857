// The transparent menu: a popup menu over the popup menu's background image,
// drawn as a layered window. It inherits the popup menu's properties,
// commands and behaviour. Up, Down and the mouse pass over items marked not
// selectable (framework property 987); its even-more entry is a main-menu
// item.
// Registered as "transparentmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "menus/layered_menu_component.h"

class CTransparentMenuComponent : public CLayeredMenuComponent {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(133000);

    // --- Operations -------------------------------------------------------------
    // The popup menu's, with a "coolmainmenuitem" entry.
    HRESULT AddEvenMoreItem(const wchar_t* ignoredId, const wchar_t* text, bool withSeparator, bool highlight,
                            bool flash) override;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) override;

protected:
    const CSmartImage& LayeredBackground() const override { return Background(); }
    SIZE RestoredSize() const override { return ClientSize(); }
    int KeyTarget(const std::vector<UIObjectPtr<IUIComponent>>& items, int current, bool down,
                  bool& changes) override;
    bool FollowsKeys(IUIComponent* item) const override { return !IsNonSelectable(item); }
    bool TakesPointer(IUIComponent* item) const override;
    core::EventAnswer OnButtonUp(POINT pt, long& result) override;
};
