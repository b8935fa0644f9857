// The simple shape: a windowless figure drawn with the component's pen, the
// type chosen by name (matched ignoring case): "Point" (a square of the pen
// width at the centre), "Line" (along the top), "VLine" (along the left
// side), "Rectangle", "RoundRectangle" (6-pixel round corners), "Ellipse".
// Pens of width 3 and more are drawn inside the rectangle; with "outline
// only" off, rectangles and ellipses are filled with the background colour.
// Registered as "SimpleShape"; a windowless component.
#pragma once

#include <windows.h>

#include "atl/atlgdi.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/windowless_component_impl.h"

class CShapeComponent : public CWindowlessComponentImpl<CShapeComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(24000);

    enum ShapeType : long { kPoint = 0, kLine = 1, kVLine = 2, kRectangle = 3, kRoundRectangle = 4, kEllipse = 5 };
    static constexpr int kRoundCorner = 6;
    static constexpr UIPropertyValueName kShapeNames[] = {
        {kPoint, L"Point"},         {kLine, L"Line"},       {kVLine, L"VLine"}, {kRectangle, L"Rectangle"},
        {kRoundRectangle, L"RoundRectangle"}, {kEllipse, L"Ellipse"}, {0, nullptr}};

    // The type by name; an unknown name (or a value that is no string)
    // answers E_FAIL and keeps the type.
    long GetShapeType(VARIANT* out);
    long SetShapeType(VARIANT value);
    long GetOutlineOnly(VARIANT* out) { return core::PropGetBool(outlineOnly_, out); }
    long SetOutlineOnly(VARIANT value) { return core::PropSetBool(outlineOnly_, value); }

    long Type() const noexcept { return type_; }
    // The rectangle the figure is drawn in: the component rectangle, inset
    // by (pen width + 1) / 2 for pens of width 3 and more.
    RECT FigureRect() const noexcept;

    // --- Hooks ------------------------------------------------------------------
    void OnDraw(WTL::CDC& dc, HRGN clip);
    // Drawn on its own (IUIComponent::UIDrawComponent): the figure only.
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    void DrawShape(HDC dc);
    COLORREF Colour(COLORREF colour) const;

    long type_ = kRectangle;
    bool outlineOnly_ = true;
};
