/*
 * Draws one GDI figure, chosen by type_, inside the component rectangle. Both drawing entries,
 * OnDraw and UIDrawClient, lead to DrawShape, which takes its bounds from FigureRect and passes
 * its colours through Colour. Type names and numbers are translated through kShapeNames in both
 * directions.
 */
#include "controls/shape_component.h"

#include "core/property_map_builder.h"
#include "vuruzo/colorize.h"

IMPLEMENT_UI_COMPONENT_CLASS(CShapeComponent, L"SimpleShape");

void CShapeComponent::BuildPropertyMap() {
    using C = CShapeComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .ById(470, &C::GetShapeType, &C::SetShapeType)
        .ById(232, &C::GetOutlineOnly, &C::SetOutlineOnly)
        .FinishWindowless();
}

long CShapeComponent::GetShapeType(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    BSTR name = nullptr;
    // Fails before the caller's VARIANT is touched.
    if (FAILED(UIGetPropertyName(kShapeNames, type_, &name)) || !name) return E_FAIL;
    ::VariantInit(out);
    V_VT(out) = VT_BSTR;
    // The string passes to the caller, who frees it with the VARIANT.
    V_BSTR(out) = name;
    return S_OK;
}

long CShapeComponent::SetShapeType(VARIANT value) {
    if (V_VT(&value) != VT_BSTR) return E_FAIL;
    const long hr = core::PropSetNamed(kShapeNames, type_, value);
    // Repaints only when a name was accepted; otherwise the type is unchanged.
    if (SUCCEEDED(hr)) Invalidate(TRUE);
    return hr;
}

RECT CShapeComponent::FigureRect() const noexcept {
    RECT rc = m_rcComponent;
    // GDI centres a wide pen on the outline, so half of it would fall outside the rectangle. Width
    // 5 insets by 3, and width 4 by 2, as the division drops the remainder.
    if (m_nPenWidth >= 3) ::InflateRect(&rc, -(m_nPenWidth + 1) / 2, -(m_nPenWidth + 1) / 2);
    return rc;
}

COLORREF CShapeComponent::Colour(COLORREF colour) const { return m_bColorize ? UIColorize(colour) : colour; }

void CShapeComponent::DrawShape(HDC dc) {
    if (!dc || type_ < kPoint || type_ > kEllipse) return;
    const RECT rc = FigureRect();
    WTL::CPen pen;
    pen.CreatePen(m_nPenStyle, m_nPenWidth, Colour(m_clrPen));
    WTL::CBrush fill;
    if (!outlineOnly_) fill.CreateSolidBrush(Colour(m_clrBk));
    // Declared after the pen and brush, so it is destroyed first and takes them out of the DC
    // before they are deleted.
    const WTL::CSaveDC saved(dc);
    ::SelectObject(dc, pen.m_hObject ? static_cast<HGDIOBJ>(pen.m_hObject) : ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, fill.m_hObject ? static_cast<HGDIOBJ>(fill.m_hObject) : ::GetStockObject(NULL_BRUSH));
    switch (type_) {
    case kPoint: {
        // A pen width of 0 still gives a one-pixel dot. In a rectangle from 0 to 100, width 4
        // covers 48 to 52.
        const int size = m_nPenWidth > 0 ? m_nPenWidth : 1;
        const LONG x = (rc.left + rc.right - size) / 2, y = (rc.top + rc.bottom - size) / 2;
        const RECT dot{x, y, x + size, y + size};
        WTL::CBrush ink;
        ink.CreateSolidBrush(Colour(m_clrPen));
        ::FillRect(dc, &dot, ink.m_hObject);
        break;
    }
    case kLine:
        ::MoveToEx(dc, rc.left, rc.top, nullptr);
        ::LineTo(dc, rc.right, rc.top);
        break;
    case kVLine:
        ::MoveToEx(dc, rc.left, rc.top, nullptr);
        ::LineTo(dc, rc.left, rc.bottom);
        break;
    case kRectangle: ::Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom); break;
    // RoundRect takes the full width and height of the corner ellipse, hence twice the radius.
    case kRoundRectangle:
        ::RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, 2 * kRoundCorner, 2 * kRoundCorner);
        break;
    case kEllipse: ::Ellipse(dc, rc.left, rc.top, rc.right, rc.bottom); break;
    default: break;
    }
}

void CShapeComponent::OnDraw(WTL::CDC& dc, HRGN) { DrawShape(dc); }

HRESULT CShapeComponent::UIDrawClient(HDC dc, RECT*) {
    DrawShape(dc);
    return S_OK;
}
