// The gallery's class views: what the gallery does for a class beyond
// creating it at 240 x 160 on the stage and capturing its window through
// WM_PRINTCLIENT (or drawing a windowless one through UIDrawComponent).
// Each family of the library lists its classes in views_<family>.cpp.
#pragma once

#include <string>
#include <vector>

#include "view_kit.h"

namespace gallery {

struct ClassView {
    explicit ClassView(const wchar_t* name) : className(name) {}

    const wchar_t* className;
    // Entries of the creation bag besides ID and placement, as a skin's
    // description gives them.
    void (*creation)(IXParam* bag, const std::wstring& themeFolder) = nullptr;
    // Content put in after creation, as a host fills the component.
    void (*fill)(IUIComponent* component, const std::wstring& themeFolder) = nullptr;
    // The class's own capture of its window (w, h: its client size) in
    // place of the WM_PRINTCLIENT one; empty when it drew nothing.
    std::vector<uint32_t> (*capture)(IUIComponent* component, HWND hwnd, int w, int h) = nullptr;
    // A further view shown beside the tile: a menu window the class shows,
    // another state; made and destroyed by the view itself.
    Picture (*beside)(const std::wstring& themeFolder) = nullptr;
    // The window draws only when it paints on the screen (it answers
    // WM_PRINTCLIENT with its background): it is painted and copied from
    // the screen.
    bool paintsOnlyOnScreen = false;
    // The window is captured whole, with its non-client area (its scroll
    // bars), from the screen.
    bool withNonClient = false;
    // Why the class draws nothing by design, in one line (null for a class
    // that draws): the gallery lists it as such, not as a failure.
    const wchar_t* drawsNothing = nullptr;
};

std::vector<ClassView> CoreViews();
std::vector<ClassView> MenuViews();
std::vector<ClassView> RichEditViews();
std::vector<ClassView> ListViews();
std::vector<ClassView> TabViews();
std::vector<ClassView> PanelViews();
std::vector<ClassView> NotifyViews();
std::vector<ClassView> ControlViews();

// The view of a class; null when the gallery only creates and captures it.
const ClassView* FindView(const std::wstring& className);

}  // namespace gallery
