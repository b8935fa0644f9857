#include "core/common_drag_object.h"

IMPLEMENT_UI_COMPONENT_CLASS_WITHOUT_MAP(CCommonDragObject, L"CommonDragObject");
