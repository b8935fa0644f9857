// The menu item: a windowless item of a popup menu.
// Registered as "coolmenuitem"; a windowless component.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "core/component_class.h"
#include "core/item_offsets.h"
#include "core/property_values.h"
#include "vuruzo/component.h"

// Its offsets read 0x80000000 (the skin's "not set") until given.
class CMenuItemComponent : public core::CItemOffsetsImpl<CNoneWindowComponentBase, core::kSkinValueNotSet> {
public:
    DECLARE_UI_COMPONENT_CLASS(38000);

    // The skin values every kind of menu item reads first.
    struct ItemSkin {
        _bstr_t subMenuArrow;
        _bstr_t checkImage;
        _bstr_t radioImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
    };
    // The keys of ItemSkin bound to `skin`, in reading order.
    static std::vector<core::ClassSkinValue> ItemSkinValues(ItemSkin& skin);

    struct ClassSkin : ItemSkin {
        int enableHighlightTextColor = 0;
        int height = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);

    static constexpr int kDefaultHeight = 16;

    CMenuItemComponent();

    // "IsMenuItem": always TRUE (read only).
    long GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }
};
