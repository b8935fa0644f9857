// The group box: a windowless caption at L + 10 with a frame that starts at
// the caption's mid-height and encloses the rest of the component
// rectangle: five white 3-pixel lines (alpha 150) under five grey 1-pixel
// lines, the top edge in two pieces around the caption. The caption uses
// the font, colour and background mode the host's DC holds.
// Registered as "GroupBox"; a windowless component.
#pragma once

#include <windows.h>

#include "core/component_class.h"
#include "core/windowless_component_impl.h"

class CGroupBox : public CWindowlessComponentImpl<CGroupBox> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(15000);
    static constexpr int kCaptionIndent = 10;
    static constexpr Gdiplus::ARGB kLineColour = 0xFFB4B4B4;
    static constexpr Gdiplus::ARGB kShadeColour = 0x96FFFFFF;

    // --- Hooks ------------------------------------------------------------------
    void OnDraw(WTL::CDC& dc, HRGN) { Paint(dc.m_hDC); }
    // A host drawing the component into a DC of its own draws the same.
    HRESULT UIDrawClient(HDC dc, RECT*) override { return Paint(dc), S_OK; }

private:
    void Paint(HDC dc);
};
