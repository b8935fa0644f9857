#include "menus/menu_item_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMenuItemComponent, L"coolmenuitem");

void CMenuItemComponent::BuildPropertyMap() {
    using C = CMenuItemComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named<C>(276, L"IsMenuItem", &C::GetIsMenuItem, nullptr)
        .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .FinishWindowless();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);

std::vector<core::ClassSkinValue> CMenuItemComponent::ItemSkinValues(ItemSkin& s) {
    return {
        {L"SubMenuArrow", s.subMenuArrow},
        {L"CheckImage", s.checkImage},
        {L"RadioImage", s.radioImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

std::vector<core::ClassSkinValue> CMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = ItemSkinValues(s);
    values.emplace_back(L"EnableHighlightTextColor", s.enableHighlightTextColor);
    values.emplace_back(L"Height", s.height);
    return values;
}

CMenuItemComponent::CMenuItemComponent() { m_rcComponent.bottom = m_rcComponent.top + kDefaultHeight; }
