// The drag-image window: a small topmost popup that follows the cursor and
// shows what is being dragged. Registered as "CommonDragObject"; a window
// component without a property map of its own: it answers the window base's.
#pragma once

#include <comutil.h>

#include "vuruzo/component.h"

class CCommonDragObject : public CWindowComponentBase {
public:
    // The registered class name, built once and shared.
    static _bstr_t ClassName();
    // GetStaticPropertyMap2 is the window base's own.

    CUIComponentPropertyMap2* GetPropertyMap2() override;
    _bstr_t GetComponentClassName() override;
};
