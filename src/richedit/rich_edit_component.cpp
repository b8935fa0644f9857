#include "richedit/rich_edit_component.h"

#include "core/property_map_builder.h"

_bstr_t CRichEditComponent::ClassName() {
    static const _bstr_t name(L"RichEditComponent");
    return name;
}

CUIComponentPropertyMap2* CRichEditComponent::GetStaticPropertyMap2() {
    static CUIComponentPropertyMap2 map;
    return &map;
}

void CRichEditComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CUIComponentPropertyMap2* CRichEditComponent::GetPropertyMap2() { return GetStaticPropertyMap2(); }

_bstr_t CRichEditComponent::GetComponentClassName() { return ClassName(); }
