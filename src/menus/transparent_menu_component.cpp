#include "menus/transparent_menu_component.h"

#include "core/creation_timing.h"
#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTransparentMenuComponent, L"transparentmenu");

void CTransparentMenuComponent::BuildPropertyMap() {
    // Chains the coolmenu map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CMenuComponent::GetStaticPropertyMap2());
}

HRESULT CTransparentMenuComponent::AddEvenMoreItem(const wchar_t*, const wchar_t* text, bool withSeparator,
                                                   bool highlight, bool flash) {
    return AddEvenMoreItemOf(L"coolmainmenuitem", text, withSeparator, highlight, flash);
}

core::EventAnswer CTransparentMenuComponent::OnEvent(const core::UIEvent& e, long& result) {
    if (e.msg != UIMSG_CREATE_FINISHED) return CLayeredMenuComponent::OnEvent(e, result);
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CTransparentMenuComponent::DispatchEvent", 14);
    return OnCreateFinishedEvent(e, result);
}

// From the current item the key examines the others in its direction, round
// the ends, passing over those not selectable. With no current item every
// item is examined (from the current one, all but itself).
int CTransparentMenuComponent::KeyTarget(const std::vector<UIObjectPtr<IUIComponent>>& items, int current,
                                         bool down, bool& changes) {
    const int n = static_cast<int>(items.size());
    changes = n > 1;
    if (!changes) return -1;
    const int examined = current < 0 ? n : n - 1;
    int index = current;
    for (int step = 0; step < examined; ++step) {
        index = down ? index + 1 : index - 1;
        if (index < 0) index = n - 1;
        if (index >= n) index = 0;
        if (!IsNonSelectable(items[index].get())) return index;
    }
    return -1;
}

bool CTransparentMenuComponent::TakesPointer(IUIComponent* item) const {
    BOOL visible = FALSE;
    return SUCCEEDED(item->UIIsVisible(&visible)) && visible && !IsNonSelectable(item);
}

core::EventAnswer CTransparentMenuComponent::OnButtonUp(POINT, long& result) {
    result = 0;
    return core::EventAnswer::Unhandled;
}
