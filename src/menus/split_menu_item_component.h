// The menu separator: a windowless line between menu items. It counts as a
// menu item (its menu lays it out and walks over it like any item) but draws
// nothing of its own: the framework erases its background, which is all a
// separator shows.
// Registered as "splitmenuitem"; a windowless component.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "atl/atlgdi.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/windowless_component_impl.h"

class CSplitMenuItemComponent : public CWindowlessComponentImpl<CSplitMenuItemComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(76000);

    // "MMICHot": stored only.
    long GetHot(VARIANT* out) { return core::PropGetBool(hot_, out); }
    long SetHot(VARIANT value) { return core::PropSetBool(hot_, value); }
    // "IsMenuItem": always TRUE (read only).
    long GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }

    // --- Operations -------------------------------------------------------------
    // Not transparent: the framework erases the separator's rectangle.
    CSplitMenuItemComponent();

    // --- Hooks ------------------------------------------------------------------
    // Nothing beyond the erased background.
    void OnDraw(WTL::CDC& dc, HRGN clip);

private:
    // --- Implementation ---------------------------------------------------------
    bool hot_ = false;
};
