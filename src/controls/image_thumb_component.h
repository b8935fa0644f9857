// The image thumbnail: a windowless scaled picture with a caption.
// Registered as "ImageThumb"; a windowless component.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CImageThumbComponent : public CNoneWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS(39000);
};
