/*
 * Paint measures the caption with the font already selected in the DC, draws it with GDI, and then
 * lays a GDI+ frame around it. The measured size fixes both the frame's top edge and the gap left
 * for the text, so the measuring has to come first.
 */
#include "controls/group_box.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CGroupBox, L"GroupBox");

void CGroupBox::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindowless();
}

void CGroupBox::Paint(HDC dc) {
    if (!dc) return;
    const RECT rc = m_rcComponent;
    const int textLength = static_cast<int>(m_strCaption.size());
    RECT measured{};
    ::DrawTextW(dc, m_strCaption.c_str(), textLength, &measured, DT_CALCRECT | DT_SINGLELINE);
    const int h = measured.bottom - measured.top;
    const int w = measured.right - measured.left;
    RECT caption{rc.left + kCaptionIndent, rc.top, rc.left + kCaptionIndent + w, rc.top + h};
    ::DrawTextW(dc, m_strCaption.c_str(), textLength, &caption, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
    const INT x = caption.right;
    // For a rectangle at (0, 0) and a caption measuring 50 x 16, x is 60 and y is 8: the grey top
    // edge runs from 0 to 7, then resumes at 60.
    const INT y = rc.top + h / 2;

    Gdiplus::Graphics graphics(dc);
    const Gdiplus::Pen line(Gdiplus::Color(kLineColour), 1.0f);
    const Gdiplus::Pen shade(Gdiplus::Color(kShadeColour), 3.0f);
    // The white shade first, the grey lines over it.
    const INT l = rc.left, r = rc.right, b = rc.bottom;
    graphics.DrawLine(&shade, l - 1, y, l + 8, y);
    graphics.DrawLine(&shade, x, y, r + 2, y);
    graphics.DrawLine(&shade, l, y, l, b);
    graphics.DrawLine(&shade, l - 1, b, r + 2, b);
    graphics.DrawLine(&shade, r, b, r, y);
    graphics.DrawLine(&line, l, y, l + 7, y);
    graphics.DrawLine(&line, x, y, r, y);
    graphics.DrawLine(&line, l, y, l, b);
    graphics.DrawLine(&line, l, b, r, b);
    graphics.DrawLine(&line, r, b, r, y);
}
