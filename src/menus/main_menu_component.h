// The main menu: a menu over its own nine-cell background image, whose items
// are main-menu items, drawn as a layered window. It inherits the popup
// menu's properties, commands and behaviour. Up and Down move the hot item
// round all items; a click released on the last child closes every open
// menu. A background that does not load leaves an ordinary painted menu.
// Registered as "coolmainmenu"; a window component.
#pragma once

#include "core/component_class.h"
#include "menus/layered_menu_component.h"

class CMainMenuComponent : public CLayeredMenuComponent {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(128000);

    static constexpr const wchar_t* kBackgroundImage = L"mainframe\\mainmenubk.png";

    // --- Operations -------------------------------------------------------------
    CMainMenuComponent();

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result) override;

protected:
    const CSmartImage& LayeredBackground() const override { return mainBackground_; }
    bool CanCompose() const override { return mainBackground_.HasImage(); }
    SIZE RestoredSize() const override { return size_; }
    void OnPicturePrepared(SIZE size) override { size_ = size; }
    int KeyTarget(const std::vector<UIObjectPtr<IUIComponent>>& items, int current, bool down,
                  bool& changes) override;
    core::EventAnswer OnButtonUp(POINT pt, long& result) override;

private:
    // --- Implementation ---------------------------------------------------------
    CSmartImage mainBackground_;
    SIZE size_{0, 0};  // the client size when the picture was prepared
};
