/*
 * Paints a caption in the component's rectangle, passing the base's text flags through DrawFormat
 * on the way.
 */
#include "controls/string_item.h"

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CStringItem, L"StringItem");

void CStringItem::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .ById(507, &CStringItem::GetValue507, &CStringItem::SetValue507)
        .FinishWindowless();
}

UINT CStringItem::DrawFormat(UINT baseFormat) noexcept {
    UINT format = baseFormat;
    // DrawTextW honours vertical centring and bottom alignment only for single-line text.
    if (format & (DT_VCENTER | DT_BOTTOM)) format |= DT_SINGLELINE;
    return format & ~static_cast<UINT>(DT_CENTER);
}

void CStringItem::Paint(HDC dc) {
    if (!dc) return;
    // Gives the host its DC back with the former background mode and text colour.
    WTL::CSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    RECT box = m_rcComponent;
    box.left += kTextIndent;
    ::DrawTextW(dc, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &box, DrawFormat(m_uTextFormat));
}
