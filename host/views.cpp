/*
 * Joins the views of all families into one table and finds a class's view in it by name.
 */
#include "views.h"

namespace gallery {

const ClassView* FindView(const std::wstring& className) {
    // Built on the first call and not changed afterwards, so the returned pointers stay valid.
    static const std::vector<ClassView> all = [] {
        std::vector<ClassView> views;
        for (auto family : {CoreViews, MenuViews, RichEditViews, ListViews, TabViews, PanelViews, NotifyViews, ControlViews}) {
            std::vector<ClassView> more = family();
            views.insert(views.end(), more.begin(), more.end());
        }
        return views;
    }();
    // Names must match in case; the earliest family wins a duplicate.
    for (const ClassView& view : all)
        if (view.className && className == view.className) return &view;
    return nullptr;
}

}  // namespace gallery
