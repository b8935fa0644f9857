// The drag-image window: a small topmost popup that follows the cursor and
// shows what is being dragged. Registered as "CommonDragObject"; a window
// component without a property map of its own: it answers the window base's.
#pragma once

#include "core/component_class.h"
#include "vuruzo/component.h"

class CCommonDragObject : public CWindowComponentBase {
public:
    DECLARE_UI_COMPONENT_CLASS_WITHOUT_MAP();
};
