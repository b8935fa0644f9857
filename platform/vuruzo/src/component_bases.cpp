// The two component bases: their static property maps, their own stored
// properties, and how stored changes reach a window once there is one.
#include <memory>
#include <vector>

#include "internal.h"
#include "property_bodies.h"
#include "vuruzo/component.h"

using vuruzo::GetFlagProperty;
using vuruzo::GetTextProperty;
using vuruzo::GetUnsignedProperty;
using vuruzo::SetFlagProperty;
using vuruzo::StoreFlagProperty;
using vuruzo::StoreNumberProperty;
using vuruzo::StoreTextProperty;

namespace {

// One row of a property table: plain data that can be copied between vectors before BaseMap builds
// a UIPropertyItem from it. Each name is a string literal, so the pointer stays valid for the
// whole run.
struct ItemSpec {
    long id;
    const wchar_t* name;
    UIPropertyGetter get;
    UIPropertySetter set;
    // Handed on unchanged to the UIPropertyItem constructor; of the rows below, only ToolTip sets
    // it.
    bool delayed;
};

// Turns a handler of T into the framework's getter type. The cast may go from a derived class to
// its base, but calling the result is only valid on an object that really is a T, so each table
// must serve its own class only.
template <class T>
UIPropertyGetter G(long (T::*get)(VARIANT*)) {
    return static_cast<UIPropertyGetter>(get);
}
template <class T>
UIPropertySetter S(long (T::*set)(VARIANT)) {
    return static_cast<UIPropertySetter>(set);
}

// The properties both bases answer.
std::vector<ItemSpec> CommonItems() {
    using C = CUIComponent;
    // The ids must agree with those the setters pass to OnStoredPropertyChanged. Caption, for
    // example, is 71 here, in SetPropCaption and in the window base's switch; changing it in one
    // place would break the link between them.
    return {
        {145, L"Enable", G(&C::GetEnable), S(&C::SetEnable), false},
        {71, L"Caption", G(&C::GetPropCaption), S(&C::SetPropCaption), false},
        {255, L"ID", G(&C::GetPropID), S(&C::SetPropID), false},
        {307, L"Left", G(&C::GetPropLeft), S(&C::SetPropLeft), false},
        {555, L"Top", G(&C::GetPropTop), S(&C::SetPropTop), false},
        {446, L"Right", G(&C::GetPropRight), S(&C::SetPropRight), false},
        {55, L"Bottom", G(&C::GetPropBottom), S(&C::SetPropBottom), false},
        {599, L"Width", G(&C::GetPropWidth), S(&C::SetPropWidth), false},
        {215, L"Height", G(&C::GetPropHeight), S(&C::SetPropHeight), false},
        {530, L"TextColor", G(&C::GetPropTextColor), S(&C::SetPropTextColor), false},
        {46, L"BkColor", G(&C::GetPropBkColor), S(&C::SetPropBkColor), false},
        {535, L"TextStartX", G(&C::GetPropTextStartX), S(&C::SetPropTextStartX), false},
        {536, L"TextStartY", G(&C::GetTextStartY), S(&C::SetTextStartY), false},
        {528, L"TextAlignX", G(&C::GetPropTextAlignX), S(&C::SetPropTextAlignX), false},
        {529, L"TextAlignY", G(&C::GetPropTextAlignY), S(&C::SetPropTextAlignY), false},
        {570, L"Transparent", G(&C::GetPropTransparent), S(&C::SetPropTransparent), false},
        {171, L"FileName", G(&C::GetPropFileName), S(&C::SetPropFileName), false},
    };
}

// A framework base map with the items it owns.
class BaseMap {
public:
    // Builds all the items first and then registers them in a single AddArray call, in table
    // order.
    explicit BaseMap(const std::vector<ItemSpec>& specs) {
        std::vector<UIPropertyItem*> raw;
        for (const ItemSpec& s : specs) {
            // Each item gets its own heap allocation, so the pointers collected in raw stay good
            // when items_ grows and moves its elements.
            items_.push_back(std::make_unique<UIPropertyItem>(s.id, s.name, s.get, s.set, s.delayed));
            raw.push_back(items_.back().get());
        }
        map_.AddArray(raw.data(), static_cast<long>(raw.size()));
    }
    CUIComponentPropertyMap2* Map() { return &map_; }

private:
    // Members are destroyed in reverse order of declaration, so map_ goes first while the items it
    // was given still exist. Swapping these two lines would reverse that.
    std::vector<std::unique_ptr<UIPropertyItem>> items_;  // outlive the map
    CUIComponentPropertyMap2 map_;
};

std::vector<ItemSpec> WindowItems() {
    using W = CWindowComponentBase;
    // Visible is kept out of the common rows because each base supplies its own pair of handlers
    // for it.
    std::vector<ItemSpec> v = {{594, L"Visible", G(&W::GetVisible), S(&W::SetVisible), false}};
    for (const ItemSpec& s : CommonItems()) v.push_back(s);
    v.push_back({1002, L"Style", G(&W::GetPropStyle), S(&W::SetPropStyle), false});
    v.push_back({1003, L"ExStyle", G(&W::GetPropExStyle), S(&W::SetPropExStyle), false});
    v.push_back({552, L"ToolTip", G(&W::GetToolTip), S(&W::SetToolTip), true});
    return v;
}

std::vector<ItemSpec> WindowlessItems() {
    using N = CNoneWindowComponentBase;
    std::vector<ItemSpec> v = {{594, L"Visible", G(&N::GetVisible), S(&N::SetVisible), false}};
    for (const ItemSpec& s : CommonItems()) v.push_back(s);
    v.push_back({1001, L"Hot", G(&N::GetPropHot), S(&N::SetPropHot), false});
    v.push_back({30, L"AutoSize", G(&N::GetPropAutoSize), S(&N::SetPropAutoSize), false});
    v.push_back({376, L"NoPrefix", G(&N::GetPropNoPrefix), S(&N::SetPropNoPrefix), false});
    v.push_back({987, L"NonSelectable", G(&N::GetPropNonSelectable), S(&N::SetPropNonSelectable), false});
    return v;
}

// The window's style (GWL_STYLE or GWL_EXSTYLE) once there is a window,
// else the stored one.
unsigned long StyleOf(HWND hwnd, int index, DWORD stored) {
    // GetWindowLongW returns a signed LONG; the cast keeps the bits and drops the sign, so a style
    // with WS_POPUP (0x80000000) comes back as that value and not as a negative number.
    return hwnd ? static_cast<DWORD>(::GetWindowLongW(hwnd, index)) : stored;
}

}  // namespace

// ---------------------------------------------------------------------------
// CWindowComponentBase

CUIComponentPropertyMap2* CWindowComponentBase::GetStaticPropertyMap2() {
    // Built on the first call and then shared by all instances of this class. The returned pointer
    // refers to this static object, so callers must not delete it.
    static BaseMap map(WindowItems());
    return map.Map();
}

// A map supplied by CUIComponent wins; the static one is only the fallback when that call returns
// null.
CUIComponentPropertyMap2* CWindowComponentBase::GetPropertyMap2() {
    CUIComponentPropertyMap2* own = CUIComponent::GetPropertyMap2();
    return own ? own : GetStaticPropertyMap2();
}

// Lifetime, window operations and creation: window_component*.cpp.

void CWindowComponentBase::OnStoredPropertyChanged(long propId) {
    HWND hwnd = GetWindowHandle();
    // Without a live window the new value simply stays in its member, and nothing is applied here.
    if (!hwnd || !::IsWindow(hwnd)) return;
    switch (propId) {
    // SetWindowPos wants a size, not a right and bottom edge: a stored left of 10 and right of 110
    // gives a width of 100. The flags keep the window's place in the Z order and leave activation
    // alone.
    case kRectChanged:
        ::SetWindowPos(hwnd, nullptr, m_rcComponent.left, m_rcComponent.top, m_rcComponent.right - m_rcComponent.left,
                       m_rcComponent.bottom - m_rcComponent.top, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    // SW_SHOWNA shows the window without activating it, so setting the property doesn't take the
    // focus from another window.
    case 594:
        ::ShowWindow(hwnd, m_bVisible ? SW_SHOWNA : SW_HIDE);
        break;
    case 145:
        ::EnableWindow(hwnd, m_bEnable);
        break;
    case 71:
        ::SetWindowTextW(hwnd, m_strCaption.c_str());
        break;
    // Windows caches frame data, so a new style needs SWP_FRAMECHANGED to take full effect.
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros ignored, leaving the position and size as they
    // are.
    case 1002:
        ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(m_dwStyle));
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        break;
    case 1003:
        ::SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(m_dwExStyle));
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        break;
    // Properties with no window call of their own, such as TextColor (530) or TextAlignX (528),
    // get a full repaint; TRUE also erases the background.
    default:
        ::InvalidateRect(hwnd, nullptr, TRUE);
        break;
    }
}

long CWindowComponentBase::GetVisible(VARIANT* out) { return CUIComponent::GetVisible(out); }
long CWindowComponentBase::SetVisible(VARIANT value) { return CUIComponent::SetVisible(value); }

long CWindowComponentBase::GetToolTip(VARIANT* out) { return GetTextProperty(out, m_strToolTip); }
long CWindowComponentBase::SetToolTip(VARIANT value) {
    return StoreTextProperty("ToolTip", *this, m_strToolTip, 552, value);
}

// With a window present the answer is its live style, which can differ from m_dwStyle if something
// else changed it. Without one, the stored value is returned.
long CWindowComponentBase::GetPropStyle(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;  // before asking for the window
    return GetUnsignedProperty(out, StyleOf(GetWindowHandle(), GWL_STYLE, m_dwStyle));
}
long CWindowComponentBase::SetPropStyle(VARIANT value) { return StoreNumberProperty(*this, m_dwStyle, 1002, value); }

long CWindowComponentBase::GetPropExStyle(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;  // before asking for the window
    return GetUnsignedProperty(out, StyleOf(GetWindowHandle(), GWL_EXSTYLE, m_dwExStyle));
}
long CWindowComponentBase::SetPropExStyle(VARIANT value) {
    return StoreNumberProperty(*this, m_dwExStyle, 1003, value);
}

// ---------------------------------------------------------------------------
// CNoneWindowComponentBase (its behaviour is in windowless.cpp)


CUIComponentPropertyMap2* CNoneWindowComponentBase::GetStaticPropertyMap2() {
    // Kept apart from the window base's map because these handlers were cast from
    // CNoneWindowComponentBase and may only be called on such objects.
    static BaseMap map(WindowlessItems());
    return map.Map();
}

CUIComponentPropertyMap2* CNoneWindowComponentBase::GetPropertyMap2() {
    CUIComponentPropertyMap2* own = CUIComponent::GetPropertyMap2();
    return own ? own : GetStaticPropertyMap2();
}


long CNoneWindowComponentBase::GetVisible(VARIANT* out) { return CUIComponent::GetVisible(out); }

// Unlike the window base, which forwards to CUIComponent, this calls UIShowComponent itself so
// that it can add a repaint.
long CNoneWindowComponentBase::SetVisible(VARIANT value) {
    return SetFlagProperty(value, [&](BOOL b) {
        // Both sides are reduced to true or false first, since any nonzero BOOL means true: -1
        // against a stored 1 is no change. This must be worked out before UIShowComponent runs, as
        // that call may alter m_bVisible.
        const bool changed = (b != FALSE) != (m_bVisible != FALSE);
        const long result = UIShowComponent(b);
        // Comes after the state change so that painting sees the new state. Setting the same value
        // again skips it, and the result of UIShowComponent is returned either way.
        if (changed) InvalidateRect(nullptr, TRUE);  // showing or hiding repaints the host
        return result;
    });
}

long CNoneWindowComponentBase::GetPropHot(VARIANT* out) { return GetFlagProperty(out, m_bHot); }
long CNoneWindowComponentBase::SetPropHot(VARIANT value) { return StoreFlagProperty(*this, m_bHot, 1001, value); }

long CNoneWindowComponentBase::GetPropAutoSize(VARIANT* out) { return GetFlagProperty(out, m_bAutoSize); }
long CNoneWindowComponentBase::SetPropAutoSize(VARIANT value) {
    return StoreFlagProperty(*this, m_bAutoSize, 30, value);
}

long CNoneWindowComponentBase::GetPropNoPrefix(VARIANT* out) {
    // The comparison reduces the masked bit to true or false, so the mask value itself never
    // reaches the caller.
    return GetFlagProperty(out, (m_uTextFormat & DT_NOPREFIX) != 0);
}
// The setting lives as one bit of m_uTextFormat rather than in a BOOL member, so StoreFlagProperty
// has nothing to store into, and this handler writes the bit and reports 376 itself.
long CNoneWindowComponentBase::SetPropNoPrefix(VARIANT value) {
    return SetFlagProperty(value, [&](BOOL b) {
        // Only this bit changes; the alignment flags held in the same field survive.
        m_uTextFormat = b ? (m_uTextFormat | DT_NOPREFIX) : (m_uTextFormat & ~static_cast<UINT>(DT_NOPREFIX));
        OnStoredPropertyChanged(376);
        return S_OK;
    });
}

long CNoneWindowComponentBase::GetPropNonSelectable(VARIANT* out) { return GetFlagProperty(out, m_bNonSelectable); }
long CNoneWindowComponentBase::SetPropNonSelectable(VARIANT value) {
    return StoreFlagProperty(*this, m_bNonSelectable, 987, value);
}
