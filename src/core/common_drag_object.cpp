#include "core/common_drag_object.h"

_bstr_t CCommonDragObject::ClassName() {
    static const _bstr_t name(L"CommonDragObject");
    return name;
}

CUIComponentPropertyMap2* CCommonDragObject::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CCommonDragObject::GetComponentClassName() { return ClassName(); }
