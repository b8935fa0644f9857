// The one translation unit that registers the library's component classes.
// The static initialisation order of separate files is not ours to choose,
// so every class keeps its statics (name, map, skin values) in
// function-local statics (core/component_class.h), and this file's one
// initialiser builds the maps and registers the classes in a fixed order.
// A map may chain the map of a class later in the order: chaining records
// the address only, and every map is complete before the host can use any
// of them.
#include "core/class_registration.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/registry.h"

#include "controls/date_picker_ctrl.h"
#include "controls/group_box.h"
#include "controls/image_thumb_component.h"
#include "controls/independent_scroll_bar.h"
#include "controls/multi_image_component.h"
#include "controls/multi_text_label.h"
#include "controls/progress_bar_component.h"
#include "controls/shape_component.h"
#include "controls/simple_volumn_component.h"
#include "controls/slider_bar.h"
#include "controls/string_item.h"
#include "controls/tool_bar_button.h"
#include "controls/up_down_component.h"
#include "core/common_drag_object.h"
#include "lists/link_list_component.h"
#include "lists/list_box_component.h"
#include "lists/list_view_component.h"
#include "lists/simple_list_view_component.h"
#include "lists/system_msg_tree_view.h"
#include "lists/tree_view_component.h"
#include "menus/cool_menu_button.h"
#include "menus/main_menu_component.h"
#include "menus/main_menu_item_component.h"
#include "menus/menu_component.h"
#include "menus/menu_item_component.h"
#include "menus/menu_style_component.h"
#include "menus/simple_scroll_menu_component.h"
#include "menus/simple_scroll_menu_component_ex.h"
#include "menus/split_menu_item_component.h"
#include "menus/transparent_menu_component.h"
#include "notify/common_tooltip.h"
#include "notify/remind_component.h"
#include "notify/reminder_component.h"
#include "notify/shake_component.h"
#include "panels/app_box_component.h"
#include "panels/trade_management_ctrl.h"
#include "richedit/combo_box_component_ex.h"
#include "richedit/hot_key_component.h"
#include "richedit/rich_edit_component.h"
#include "richedit/search_input_component.h"
#include "tabs/hor_splitter_component.h"
#include "tabs/side_bar_window.h"
#include "tabs/super_tab_ctrl.h"
#include "tabs/tab_sub_window_component.h"
#include "tabs/ver_splitter_component.h"

namespace core {
namespace {

// The library's classes in load order.
constexpr ClassEntry kLibraryClasses[] = {
    ClassWithMap<CAppBoxComponent>(),
    ClassWithMap<CComboBoxComponentEx>(),
    ClassWithMap<CCommonTooltip>(),
    ClassWithMap<CDatePickerCtrl>(),
    ClassWithMap<CIndependentScrollBar>(),
    ClassWithMap<CLinkListComponent>(),
    ClassWithMap<CListViewComponent>(),
    ClassWithMap<CMainMenuComponent>(),
    ClassWithMap<CMainMenuItemComponent>(),
    ClassWithMap<CStringItem>(),
    ClassWithMap<CReminderComponent>(),
    ClassWithMap<CSimpleListViewComponent>(),
    ClassWithMap<CSimpleScrollMenuComponent>(),
    ClassWithMap<CSimpleScrollMenuComponentEx>(),
    ClassWithMap<CSystemMsgTreeView>(),
    ClassWithMap<CTradeManagementCtrl>(),
    ClassWithMap<CTransparentMenuComponent>(),
    ClassWithoutMap<CCommonDragObject>(),
    ClassWithMap<CHorSplitterComponent>(),
    ClassWithMap<CHotKeyComponet>(),
    ClassWithMap<CListBoxComponent>(),
    ClassWithMap<CMenuComponent>(),
    ClassWithMap<CMenuItemComponent>(),
    ClassWithMap<CProgressBarComponent>(),
    ClassWithMap<CRemindComponent>(),
    ClassWithMap<CRichEditComponent>(),
    ClassWithMap<CSearchInputComponent>(),
    ClassWithMap<CSideBarWindow>(),
    ClassWithMap<CSliderBar>(),
    ClassWithMap<CSplitMenuItemComponent>(),
    ClassWithMap<CSuperTabCtrl>(),
    ClassWithMap<CTabSubWindowComponent>(),
    ClassWithMap<CToolBarButton>(),
    ClassWithMap<CTreeViewComponent>(),
    ClassWithMap<CUpDownComponent>(),
    ClassWithMap<CVerSplitterComponent>(),
    ClassWithMap<CCoolMenuButton>(),
    ClassWithMap<CGroupBox>(),
    ClassWithMap<CImageThumbComponent>(),
    ClassWithMap<CMenuStyleComponent>(),
    ClassWithMap<CMultiImageComponent>(),
    ClassWithMap<CMultiTextLabel>(),
    ClassWithMap<CShakeComponent>(),
    ClassWithMap<CShapeComponent>(),
    ClassWithMap<CSimpleVolumnComponent>(),
};

// The classes whose maps were built: only these may be registered again.
std::vector<const CRuntimeUIComponent*>& LoadedClasses() {
    static std::vector<const CRuntimeUIComponent*> loaded;
    return loaded;
}

bool WasLoaded(const CRuntimeUIComponent& descriptor) {
    const auto& loaded = LoadedClasses();
    return std::find(loaded.begin(), loaded.end(), &descriptor) != loaded.end();
}

// Registers one descriptor under its registered name; throws what the name
// or the registry throws.
bool Register(CRumtimeUIComponentMap& registry, CRuntimeUIComponent& descriptor) {
    const _bstr_t name = descriptor.GetComponentClassName();
    if (name.length() == 0) return false;  // the name could not be built
    return registry.Add(static_cast<const wchar_t*>(name), &descriptor) != FALSE;
}

template <class Step>
std::size_t ForEachClass(const ClassEntry* entries, std::size_t count, const char* where, Step step) noexcept {
    CRumtimeUIComponentMap* registry = GetUIComponentMap();
    if (!registry || !entries) return 0;
    std::size_t registered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            if (step(*registry, entries[i])) ++registered;
        } catch (...) {
            // This class stays unregistered; the others still load.
            platform::ReportCurrentException(where);
        }
    }
    return registered;
}

// Runs at load, before any host can reach the plug-in.
struct LoadTimeRegistration {
    LoadTimeRegistration() noexcept { LoadClasses(kLibraryClasses, std::size(kLibraryClasses)); }
};
LoadTimeRegistration g_loadTimeRegistration;

}  // namespace

std::size_t LoadClasses(const ClassEntry* entries, std::size_t count) noexcept {
    return ForEachClass(entries, count, "core::LoadClasses", [](CRumtimeUIComponentMap& registry,
                                                                const ClassEntry& entry) {
        CRuntimeUIComponent& descriptor = entry.descriptor();
        if (!WasLoaded(descriptor)) {
            if (entry.buildPropertyMap) entry.buildPropertyMap();
            LoadedClasses().push_back(&descriptor);
        }
        return Register(registry, descriptor);
    });
}

std::size_t RegisterClasses(const ClassEntry* entries, std::size_t count) noexcept {
    return ForEachClass(entries, count, "core::RegisterClasses",
                        [](CRumtimeUIComponentMap& registry, const ClassEntry& entry) {
                            CRuntimeUIComponent& descriptor = entry.descriptor();
                            return WasLoaded(descriptor) && Register(registry, descriptor);
                        });
}

ClassList LibraryClasses() noexcept { return {kLibraryClasses, std::size(kLibraryClasses)}; }

}  // namespace core
