// The gallery's contact sheet: every tile with its label.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

namespace gallery {

struct Tile {
    std::wstring label;                      // class name (and state)
    std::shared_ptr<Gdiplus::Bitmap> image;  // null: not rendered
    std::wstring note;                       // why not, when not rendered
    bool byDesign = false;                   // the class draws nothing by design (note: why)
};

// Lays the tiles out in a grid, each with its label under it; a tile
// without an image shows its note.
std::unique_ptr<Gdiplus::Bitmap> MakeSheet(const std::wstring& title, const std::vector<Tile>& tiles);

}  // namespace gallery
