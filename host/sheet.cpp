/*
 * Draws all tiles into one bitmap, four to a row, under a title. MakeSheet first derives a common
 * cell size from the images, then the sheet size from the number of rows, and then draws frame,
 * image or note, and label for each tile in order. Text goes through DrawLabel, which borrows the
 * device context of the same Graphics.
 */
#include "sheet.h"

#include <algorithm>

#include "atl/atlgdi.h"

namespace gallery {
namespace {

// Text through GDI: GDI+ text output is unreliable under Wine.
void DrawLabel(Gdiplus::Graphics& g, const std::wstring& text, int x, int y, int w, int h, int height, bool bold,
               COLORREF colour) {
    WTL::CFont font;
    // A negative height asks for the character height, without the internal leading.
    font.CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // The Graphics cannot be drawn with until ReleaseHDC, so the inner block ends first: the old
    // font is back and the state restored before the context is returned.
    HDC dc = g.GetHDC();
    {
        const WTL::CSaveDC saved(dc);
        const WTL::CSelectObject selected(dc, font.m_hObject);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        RECT rc = {x, y, x + w, y + h};
        DrawTextW(dc, text.c_str(), int(text.size()), &rc, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    }
    g.ReleaseHDC(dc);
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> MakeSheet(const std::wstring& title, const std::vector<Tile>& tiles) {
    const int pad = 12, labelH = 18, titleH = 32, columns = 4;
    int cellW = 200, cellH = 60;
    for (const Tile& t : tiles)
        if (t.image) {
            cellW = std::max<int>(cellW, t.image->GetWidth());
            cellH = std::max<int>(cellH, t.image->GetHeight());
        }
    // Cells stay between 200 x 60 and 480 x 360, whatever the images measure.
    cellW = std::min(cellW, 480);
    cellH = std::min(cellH, 360);
    // Rounds up: 5 tiles give (5 + 3) / 4 = 2 rows. An empty list keeps one row for its message.
    const int rows = tiles.empty() ? 1 : int((tiles.size() + columns - 1) / columns);
    const int width = pad + columns * (cellW + pad);
    const int height = titleH + pad + rows * (cellH + labelH + pad);
    auto sheet = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics g(sheet.get());
    g.Clear(Gdiplus::Color(255, 240, 240, 240));
    const COLORREF ink = RGB(20, 20, 20), grey = RGB(120, 120, 120);
    Gdiplus::Pen frame(Gdiplus::Color(255, 200, 200, 200));
    DrawLabel(g, title, pad, 8, width - 2 * pad, titleH - 8, 14, true, ink);
    if (tiles.empty())
        DrawLabel(g, L"(no component classes registered)", pad, titleH + pad, width - 2 * pad, 20, 11, false, grey);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // With 240 x 160 cells, tile 5 is in column 1, row 1: x = 12 + 252 = 264, y = 44 + 190 =
        // 234.
        const int x = pad + int(i % columns) * (cellW + pad);
        const int y = titleH + pad + int(i / columns) * (cellH + labelH + pad);
        const Tile& t = tiles[i];
        // One pixel outside the cell on each side, so the image does not cover the frame.
        g.DrawRectangle(&frame, x - 1, y - 1, cellW + 1, cellH + 1);
        if (t.image) {
            const int w = std::min<int>(t.image->GetWidth(), cellW);
            const int h = std::min<int>(t.image->GetHeight(), cellH);
            // Never scaled: an image larger than the cell is cropped at the right and bottom.
            g.DrawImage(t.image.get(), Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        } else {
            DrawLabel(g, t.note, x + 4, y + 4, cellW - 8, cellH - 8, 11, false, grey);
        }
        DrawLabel(g, t.label, x, y + cellH + 3, cellW, labelH, 11, false, ink);
    }
    return sheet;
}

}  // namespace gallery
