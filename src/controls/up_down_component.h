// The up-down control: a spin control painting its arrows from skin images.
// Registered as "UpDownComponent"; a window component.
#pragma once

#include <comutil.h>
#include <vector>

#include "core/class_skin.h"
#include "vuruzo/component.h"

class CUpDownComponent : public CWindowComponentBase {
public:
    // Lowest ID of the class's block of 1000 property IDs.
    static constexpr long kPropertyBlock = 86000;

    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // The class's one static property map, and the builder that fills it at load.
    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    static void BuildPropertyMap();

    // Class-level skin values shared by every instance, refilled each time a
    // skin becomes ready.
    struct ClassSkin {
        _bstr_t upLeftDownImage;
        _bstr_t upLeftUnDownImage;
        _bstr_t upLeftHotImage;
        _bstr_t upLeftDisableImage;
        _bstr_t downRightDownImage;
        _bstr_t downRightUnDownImage;
        _bstr_t downRightHotImage;
        _bstr_t downRightDisableImage;
    };
    static ClassSkin& ClassSkinStatics();
    // The skin keys in reading order, each bound to its class static.
    using ClassSkinOwner = CUpDownComponent;
    static std::vector<core::ClassSkinValue> ClassSkinValues();

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
