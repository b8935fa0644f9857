/*
 * Registers the separator's class and its two properties; with the transparent flag cleared in the
 * constructor and an empty OnDraw, the erased background is the whole picture.
 */
#include "menus/split_menu_item_component.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSplitMenuItemComponent, L"splitmenuitem");

void CSplitMenuItemComponent::BuildPropertyMap() {
    using C = CSplitMenuItemComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(885, L"MMICHot", &C::GetHot, &C::SetHot)
        .ById<C>(276, &C::GetIsMenuItem, nullptr)
        .FinishWindowless();
}

CSplitMenuItemComponent::CSplitMenuItemComponent() { m_bTransparent = FALSE; }

void CSplitMenuItemComponent::OnDraw(WTL::CDC&, HRGN) {}
