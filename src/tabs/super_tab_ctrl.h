// The super tab control: a skinned tab strip with close boxes and a tab-list menu.
// Registered as "SuperTabCtrl"; a window component.
#pragma once

#include <comutil.h>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

class CSuperTabCtrl : public CWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 78000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    // Class-level skin values shared by every instance, refilled each time a
    // skin becomes ready.
    struct ClassSkin {
        _bstr_t closeButtonIcon;
        int closeButtonRight = 0;
    };
    static ClassSkin& ClassSkinStatics();
    // The skin keys in reading order, each bound to its class static.
    using ClassSkinOwner = CSuperTabCtrl;
    static std::vector<core::ClassSkinValue> ClassSkinValues();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
