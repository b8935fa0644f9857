#include "sheet.h"

#include <algorithm>

namespace gallery {
namespace {

CLSID PngEncoder() {
    CLSID clsid = {};
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<char> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    if (size && Gdiplus::GetImageEncoders(count, size, codecs) == Gdiplus::Ok)
        for (UINT i = 0; i < count; ++i)
            if (wcscmp(codecs[i].MimeType, L"image/png") == 0) clsid = codecs[i].Clsid;
    return clsid;
}

}  // namespace

bool SavePng(Gdiplus::Bitmap& bitmap, const std::wstring& path) {
    static const CLSID png = PngEncoder();
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

std::unique_ptr<Gdiplus::Bitmap> MakeSheet(const std::wstring& title, const std::vector<Tile>& tiles) {
    const int pad = 12, labelH = 18, titleH = 32, columns = 4;
    int cellW = 200, cellH = 60;
    for (const Tile& t : tiles)
        if (t.image) {
            cellW = std::max<int>(cellW, t.image->GetWidth());
            cellH = std::max<int>(cellH, t.image->GetHeight());
        }
    cellW = std::min(cellW, 480);
    cellH = std::min(cellH, 360);
    const int rows = tiles.empty() ? 1 : int((tiles.size() + columns - 1) / columns);
    const int width = pad + columns * (cellW + pad);
    const int height = titleH + pad + rows * (cellH + labelH + pad);
    auto sheet = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics g(sheet.get());
    g.Clear(Gdiplus::Color(255, 240, 240, 240));
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    Gdiplus::FontFamily family(L"Tahoma");
    Gdiplus::Font titleFont(&family, 14, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::Font font(&family, 11, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush ink(Gdiplus::Color(255, 20, 20, 20));
    Gdiplus::SolidBrush grey(Gdiplus::Color(255, 120, 120, 120));
    Gdiplus::Pen frame(Gdiplus::Color(255, 200, 200, 200));
    g.DrawString(title.c_str(), -1, &titleFont, Gdiplus::PointF(float(pad), 8.f), &ink);
    if (tiles.empty())
        g.DrawString(L"(no component classes registered)", -1, &font,
                     Gdiplus::PointF(float(pad), float(titleH + pad)), &grey);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int x = pad + int(i % columns) * (cellW + pad);
        const int y = titleH + pad + int(i / columns) * (cellH + labelH + pad);
        const Tile& t = tiles[i];
        g.DrawRectangle(&frame, x - 1, y - 1, cellW + 1, cellH + 1);
        if (t.image) {
            const int w = std::min<int>(t.image->GetWidth(), cellW);
            const int h = std::min<int>(t.image->GetHeight(), cellH);
            g.DrawImage(t.image.get(), Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        } else {
            Gdiplus::RectF box(float(x + 4), float(y + 4), float(cellW - 8), float(cellH - 8));
            g.DrawString(t.note.c_str(), -1, &font, box, nullptr, &grey);
        }
        g.DrawString(t.label.c_str(), -1, &font, Gdiplus::PointF(float(x), float(y + cellH + 3)), &ink);
    }
    return sheet;
}

}  // namespace gallery
