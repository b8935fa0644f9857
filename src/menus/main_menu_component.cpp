/*
 * Runs the image-backed main menu on top of the layered menu base. Its creation-finished event is
 * timed and handed straight to OnCreateFinishedEvent, while other messages go through the base's
 * OnEvent. KeyTarget chooses the next hot index, and OnButtonUp closes the menu stack.
 */
#include "menus/main_menu_component.h"

#include "core/creation_timing.h"
#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMainMenuComponent, L"coolmainmenu");

void CMainMenuComponent::BuildPropertyMap() {
    // Chains the coolmenu map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .FinishWindow(CMenuComponent::GetStaticPropertyMap2());
}

CMainMenuComponent::CMainMenuComponent() : mainBackground_(kBackgroundImage) {
    // Nine cells of 20/30 source and 110/30 destination margins over one
    // stretched frame, centre drawn.
    mainBackground_.m_nDrawMode = CSmartImage::kNineCell;
    mainBackground_.m_nFrameCount = 1;
    mainBackground_.m_nStretchCenter = 1;
    static constexpr int kNineCell[8] = {20, 30, 30, 30, 110, 30, 30, 30};
    for (int i = 0; i < 8; ++i) mainBackground_.m_n9Cell[i] = kNineCell[i];
    mainBackground_.m_bDrawCenter = 1;
}

core::EventAnswer CMainMenuComponent::OnEvent(const core::UIEvent& e, long& result) {
    if (e.msg != UIMSG_CREATE_FINISHED) return CLayeredMenuComponent::OnEvent(e, result);
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CMainMenuComponent::DispatchEvent", 14);
    return OnCreateFinishedEvent(e, result);
}

int CMainMenuComponent::KeyTarget(const std::vector<UIObjectPtr<IUIComponent>>& items, int current, bool down,
                                  bool& changes) {
    const int n = static_cast<int>(items.size());
    changes = n > 0;
    // With three items, Down from 2 gives 3 and wraps to 0; Up from 0 gives -1 and wraps to 2.
    // With no hot item (-1), Down gives 0 and Up gives -2, which wraps to 2.
    int target = down ? current + 1 : current - 1;
    if (target < 0) target = n - 1;
    if (target >= n) target = 0;
    return target;
}

core::EventAnswer CMainMenuComponent::OnButtonUp(POINT pt, long&) {
    long count = 0;
    if (FAILED(GetChildComponentCount(&count)) || count <= 0) return core::EventAnswer::Unhandled;
    IUIComponent* last = nullptr;
    if (FAILED(GetChildComponent(count - 1, &last)) || !last) return core::EventAnswer::Unhandled;
    // Adopts the reference from GetChildComponent without adding one, so every return below
    // releases it.
    const UIObjectPtr<IUIComponent> held(last, false);
    BOOL visible = FALSE;
    RECT rc{};
    // A hidden last child, or a release outside it, leaves the menus open.
    if (FAILED(last->UIIsVisible(&visible)) || !visible || FAILED(last->UIGetRect(&rc)) || !::PtInRect(&rc, pt))
        return core::EventAnswer::Unhandled;
    CloseMenuStack();
    return core::EventAnswer::Handled;
}
