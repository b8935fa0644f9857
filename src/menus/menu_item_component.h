// The menu item: a windowless item of a popup menu.
// Registered as "coolmenuitem"; a windowless component.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "core/component_class.h"
#include "core/property_values.h"
#include "vuruzo/component.h"

class CMenuItemComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(38000);

    struct ClassSkin {
        _bstr_t subMenuArrow;
        _bstr_t checkImage;
        _bstr_t radioImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);

    // An offset that was never given.
    static constexpr long kNotSet = static_cast<long>(0x80000000u);
    static constexpr int kDefaultHeight = 16;

    CMenuItemComponent();

    // "IsMenuItem": always TRUE (read only).
    long GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }
    long GetTextLeft(VARIANT* out) { return core::PropGetI4(textLeft_, out); }
    long SetTextLeft(VARIANT value) { return core::PropSetI4(textLeft_, value); }
    long GetRenderLeft(VARIANT* out) { return core::PropGetI4(renderLeft_, out); }
    long SetRenderLeft(VARIANT value) { return core::PropSetI4(renderLeft_, value); }
    long GetImageLeft(VARIANT* out) { return core::PropGetI4(imageLeft_, out); }
    long SetImageLeft(VARIANT value) { return core::PropSetI4(imageLeft_, value); }

    // The stored offsets (kNotSet while not given).
    long ImageLeft() const noexcept { return imageLeft_; }
    long TextLeft() const noexcept { return textLeft_; }
    long RenderLeft() const noexcept { return renderLeft_; }

private:

    long imageLeft_ = kNotSet;
    long textLeft_ = kNotSet;
    long renderLeft_ = kNotSet;
};
