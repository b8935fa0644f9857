// The up-down control: a spin control painting its arrows from skin images.
// Registered as "UpDownComponent"; a window component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CUpDownComponent : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(86000);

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
    DECLARE_UI_COMPONENT_CLASS_SKIN(CUpDownComponent);
};
