// The stored properties both component bases share: their handlers read and
// write members, and report every change to OnStoredPropertyChanged so that a
// base can apply it to its window.
#include "internal.h"
#include "property_bodies.h"
#include "vuruzo/component.h"

using vuruzo::GetFlagProperty;
using vuruzo::GetNumberProperty;
using vuruzo::GetTextProperty;
using vuruzo::GetUnsignedProperty;
using vuruzo::SetFlagProperty;
using vuruzo::SetNumberProperty;
using vuruzo::SetTextProperty;
using vuruzo::StoreFlagProperty;
using vuruzo::StoreNumberProperty;
using vuruzo::StoreTextProperty;

namespace {

// Text alignment: 0, 1, 2 = left, centre, right (and top, centre, bottom),
// kept as DT_ flags in the text format; `start`, `centre` and `end` are the
// flags of one axis.
long AlignOf(UINT format, UINT centre, UINT end) { return (format & end) ? 2 : (format & centre) ? 1 : 0; }

// Clears both flags of the axis before setting one, so centre and end are never set together. With
// DT_WORDBREAK | DT_CENTER (0x11) and align 2 on the horizontal axis, clearing 3 leaves 0x10 and
// adding DT_RIGHT gives 0x12. DT_LEFT and DT_TOP are 0, so start adds no bit. Any align other than
// 1 or 2 ends up as start, so callers check the range first.
UINT WithAlign(UINT format, long align, UINT start, UINT centre, UINT end) {
    return (format & ~(centre | end)) | (align == 1 ? centre : align == 2 ? end : start);
}

// The rectangle: Left and Top move the component keeping its size, Right and
// Bottom move one edge, Width and Height size it from its left and top.
enum class Edge { kLeft, kTop, kRight, kBottom, kWidth, kHeight };

// Works on a copy and returns it. From left 10, top 20, right 110, bottom 70, the value 30 gives:
// as Left, 30, 20, 130, 70 (shifted by 20, width still 100); as Right, 10, 20, 30, 70; as Width,
// 10, 20, 40, 70.
RECT WithEdge(RECT rc, Edge edge, long n) {
    switch (edge) {
    case Edge::kLeft: OffsetRect(&rc, n - rc.left, 0); break;
    case Edge::kTop: OffsetRect(&rc, 0, n - rc.top); break;
    case Edge::kRight: rc.right = n; break;
    case Edge::kBottom: rc.bottom = n; break;
    case Edge::kWidth: rc.right = rc.left + n; break;
    case Edge::kHeight: rc.bottom = rc.top + n; break;
    }
    return rc;
}

// Stores the component's rectangle with the edge set from value through
// store (the component's own rectangle setter).
long SetEdgeProperty(CUIComponent& component, void (CUIComponent::*store)(const RECT&), Edge edge,
                     const VARIANT& value) {
    // Each call starts from the current rectangle, so the order of sets matters. With left 0 and
    // right 50, setting Left to 10 and then Right to 100 gives 10 to 100; the other way round,
    // Left shifts the widened rectangle and gives 10 to 110.
    return SetNumberProperty(value, [&](long n) {
        (component.*store)(WithEdge(component.m_rcComponent, edge, n));
        return S_OK;
    });
}

// Sets one axis of the text alignment from value (0, 1 or 2, else
// E_INVALIDARG) and reports propId.
long SetAlignProperty(CUIComponent& component, long propId, UINT start, UINT centre, UINT end,
                      const VARIANT& value) {
    return SetNumberProperty(value, [&](long n) -> long {
        // Rejected before anything is written, so a bad value leaves the format untouched and
        // reports nothing. Without this check, WithAlign would quietly treat 3 as left or top.
        if (n < 0 || n > 2) return E_INVALIDARG;
        // Starts from the whole current format, so the other axis and flags such as DT_NOPREFIX
        // are kept.
        component.m_uTextFormat = WithAlign(component.m_uTextFormat, n, start, centre, end);
        component.OnStoredPropertyChanged(propId);
        return S_OK;
    });
}

}  // namespace

long CUIComponent::GetVisible(VARIANT* out) { return GetFlagProperty(out, m_bVisible); }

// Goes through UIShowComponent instead of writing m_bVisible here, and hands its result back to
// the caller. The window base's SetVisible ends up here too.
long CUIComponent::SetVisible(VARIANT value) {
    return SetFlagProperty(value, [&](BOOL b) { return UIShowComponent(b); });
}

// Answers from the member, not from the window, so a window enabled or disabled by other means
// doesn't show up here.
long CUIComponent::GetEnable(VARIANT* out) { return GetFlagProperty(out, m_bEnable); }

long CUIComponent::SetEnable(VARIANT value) {
    return SetFlagProperty(value, [&](BOOL b) { return UIEnableComponent(b); });
}

long CUIComponent::GetTextStartY(VARIANT* out) { return GetNumberProperty(out, m_nTextStartY); }
long CUIComponent::SetTextStartY(VARIANT value) { return StoreNumberProperty(*this, m_nTextStartY, 536, value); }

long CUIComponent::GetPropTextStartX(VARIANT* out) { return GetNumberProperty(out, m_nTextStartX); }
long CUIComponent::SetPropTextStartX(VARIANT value) { return StoreNumberProperty(*this, m_nTextStartX, 535, value); }

long CUIComponent::GetPropCaption(VARIANT* out) { return GetTextProperty(out, m_strCaption); }

// In the window base, id 71 leads to SetWindowTextW once there is a window.
long CUIComponent::SetPropCaption(VARIANT value) {
    return StoreTextProperty("Caption", *this, m_strCaption, 71, value);
}

long CUIComponent::GetPropID(VARIANT* out) { return GetTextProperty(out, m_strID); }

// The text goes to UISetID rather than straight into m_strID, so the caller receives whatever
// result that function returns.
long CUIComponent::SetPropID(VARIANT value) {
    return SetTextProperty("ID", value, [&](const std::wstring& s) { return UISetID(s.c_str()); });
}

// The position getters read the stored rectangle even when a window exists; they never ask the
// window where it is.
long CUIComponent::GetPropLeft(VARIANT* out) { return GetNumberProperty(out, m_rcComponent.left); }
long CUIComponent::SetPropLeft(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kLeft, value);
}

long CUIComponent::GetPropTop(VARIANT* out) { return GetNumberProperty(out, m_rcComponent.top); }
long CUIComponent::SetPropTop(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kTop, value);
}

long CUIComponent::GetPropRight(VARIANT* out) { return GetNumberProperty(out, m_rcComponent.right); }
long CUIComponent::SetPropRight(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kRight, value);
}

long CUIComponent::GetPropBottom(VARIANT* out) { return GetNumberProperty(out, m_rcComponent.bottom); }
long CUIComponent::SetPropBottom(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kBottom, value);
}

// No width is stored; it is worked out from the two edges. Setting Left therefore leaves it
// unchanged, while setting Right changes it.
long CUIComponent::GetPropWidth(VARIANT* out) {
    return GetNumberProperty(out, m_rcComponent.right - m_rcComponent.left);
}
long CUIComponent::SetPropWidth(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kWidth, value);
}

long CUIComponent::GetPropHeight(VARIANT* out) {
    return GetNumberProperty(out, m_rcComponent.bottom - m_rcComponent.top);
}
long CUIComponent::SetPropHeight(VARIANT value) {
    return SetEdgeProperty(*this, &CUIComponent::SetStoredRect, Edge::kHeight, value);
}

// Read as unsigned, unlike the positions, because a colour is a pattern of bits and not a signed
// amount.
long CUIComponent::GetPropTextColor(VARIANT* out) { return GetUnsignedProperty(out, m_clrText); }
long CUIComponent::SetPropTextColor(VARIANT value) { return StoreNumberProperty(*this, m_clrText, 530, value); }

long CUIComponent::GetPropBkColor(VARIANT* out) { return GetUnsignedProperty(out, m_clrBk); }
long CUIComponent::SetPropBkColor(VARIANT value) { return StoreNumberProperty(*this, m_clrBk, 46, value); }

// Looks only at the horizontal flags. A format of DT_RIGHT | DT_VCENTER (6) reads as 2 here and as
// 1 in GetPropTextAlignY.
long CUIComponent::GetPropTextAlignX(VARIANT* out) {
    return GetNumberProperty(out, AlignOf(m_uTextFormat, DT_CENTER, DT_RIGHT));
}
long CUIComponent::SetPropTextAlignX(VARIANT value) {
    return SetAlignProperty(*this, 528, DT_LEFT, DT_CENTER, DT_RIGHT, value);
}

long CUIComponent::GetPropTextAlignY(VARIANT* out) {
    return GetNumberProperty(out, AlignOf(m_uTextFormat, DT_VCENTER, DT_BOTTOM));
}
// Uses the vertical flags, whose bits don't overlap the horizontal ones, so both axes can share
// m_uTextFormat and be set in either order.
long CUIComponent::SetPropTextAlignY(VARIANT value) {
    return SetAlignProperty(*this, 529, DT_TOP, DT_VCENTER, DT_BOTTOM, value);
}

long CUIComponent::GetPropTransparent(VARIANT* out) { return GetFlagProperty(out, m_bTransparent); }
// The window base has no case for 570, so a change there becomes a repaint with the background
// erased.
long CUIComponent::SetPropTransparent(VARIANT value) {
    return StoreFlagProperty(*this, m_bTransparent, 570, value);
}

long CUIComponent::GetPropFileName(VARIANT* out) { return GetTextProperty(out, m_strFileName); }
// Id 171 has no case of its own in the window base either, so there a new name leads to a repaint.
long CUIComponent::SetPropFileName(VARIANT value) {
    return StoreTextProperty("FileName", *this, m_strFileName, 171, value);
}
