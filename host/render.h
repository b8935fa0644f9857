// Renders components into bitmaps: each is created by class name, through
// the framework as a host would, inside one top-level panel, then drawn
// through WM_PRINTCLIENT (window components), copied from the screen after
// a paint (window components whose control draws only when it paints) or
// through UIDrawComponent (windowless ones) into a 32-bit DIB. A class
// with a view (views.h) gets its content and its own capture from it.
#pragma once

#include <windows.h>

#include <string>

#include "sheet.h"
#include "vuruzo/Vuruzo.h"

namespace gallery {

class Stage {
public:
    // `themeFolder` is the theme the host applied; the pictures the stage
    // puts into components come from it.
    explicit Stage(std::wstring themeFolder);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool Ready() const { return panel_ != nullptr; }
    // Creates `className` at 240 x 160 on the stage and renders it; the
    // tile's note says why when there is no image. A capture of one colour
    // over the whole tile counts as drawing nothing.
    Tile Render(const std::wstring& className);

private:
    std::wstring themeFolder_;
    IUIComponent* panel_ = nullptr;
};

}  // namespace gallery
