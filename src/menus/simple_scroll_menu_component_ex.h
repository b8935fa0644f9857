// The extended scroll menu: a scroll menu with portraits, render backgrounds and tooltips.
// Registered as "simplescrollmenuex"; a window component.
#pragma once

#include <comutil.h>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

class CSimpleScrollMenuComponentEx : public CWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 186000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    // Class-level skin values shared by every instance, refilled each time a
    // skin becomes ready.
    struct ClassSkin {
        int width = 0;
        _bstr_t checkImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int itemHeight = 0;
        unsigned long highlightColor = 0;
    };
    static ClassSkin& ClassSkinStatics();
    // The skin keys in reading order, each bound to its class static.
    using ClassSkinOwner = CSimpleScrollMenuComponentEx;
    static std::vector<core::ClassSkinValue> ClassSkinValues();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
