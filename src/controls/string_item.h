// The string item: a windowless text its host paints, drawn 10 pixels in
// from the left edge and never centred horizontally (DT_CENTER is dropped;
// DT_VCENTER or DT_BOTTOM draw one line). Property 507 is stored and read
// back only.
// Registered as "StringItem"; a windowless component.
#pragma once

#include <windows.h>

#include "core/component_class.h"
#include "core/property_values.h"
#include "core/windowless_component_impl.h"

class CStringItem : public CWindowlessComponentImpl<CStringItem> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(30000);
    static constexpr int kTextIndent = 10;

    long GetValue507(VARIANT* out) { return core::PropGetInt(value507_, out); }
    long SetValue507(VARIANT value) { return core::PropSetInt(value507_, value); }

    // The format the text is drawn with, from the base's flags.
    static UINT DrawFormat(UINT baseFormat) noexcept;

    // --- Hooks ------------------------------------------------------------------
    void OnDraw(WTL::CDC& dc, HRGN) { Paint(dc.m_hDC); }
    // A host drawing the component into a DC of its own draws the same.
    HRESULT UIDrawClient(HDC dc, RECT*) override { return Paint(dc), S_OK; }

private:
    void Paint(HDC dc);

    int value507_ = 0;
};
