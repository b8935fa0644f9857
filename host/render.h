// Renders components into bitmaps: each is created by class name, through
// the framework as a host would, inside one top-level panel, then drawn
// through WM_PRINTCLIENT (window components) or UIDrawComponent
// (windowless ones) into a 32-bit DIB.
#pragma once

#include <windows.h>

#include <string>

#include "sheet.h"
#include "vuruzo/Vuruzo.h"

namespace gallery {

class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool Ready() const { return panel_ != nullptr; }
    // Creates `className` at 240 x 160 on the stage and renders it; the
    // tile's note says why when there is no image.
    Tile Render(const std::wstring& className);

private:
    IUIComponent* panel_ = nullptr;
};

}  // namespace gallery
