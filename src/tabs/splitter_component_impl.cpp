/*
 * Holds the splitter steps that need no template type, so that both orientations share one copy:
 * reading a property value as a number, telling the parent component of a new bar position, and
 * putting a component back to its rectangle.
 */
#include "tabs/splitter_component_impl.h"

#include "core/notification.h"

namespace splitter {

HRESULT ReadNumber(const VARIANT& value, VARTYPE vt, long& out) noexcept {
    switch (V_VT(&value)) {
    case VT_I1: out = V_I1(&value); return S_OK;
    case VT_UI1: out = V_UI1(&value); return S_OK;
    case VT_I2: out = V_I2(&value); return S_OK;
    case VT_UI2: out = V_UI2(&value); return S_OK;
    // True comes out as -1, not 1.
    case VT_BOOL: out = V_BOOL(&value); return S_OK;
    case VT_I4: out = V_I4(&value); return S_OK;
    case VT_UI4: out = static_cast<long>(V_UI4(&value)); return S_OK;
    case VT_INT: out = V_INT(&value); return S_OK;
    case VT_UINT: out = static_cast<long>(V_UINT(&value)); return S_OK;
    // A long has 32 bits on Windows, so the upper half is dropped: 4294967297 reads as 1.
    case VT_I8: out = static_cast<long>(V_I8(&value)); return S_OK;
    case VT_UI8: out = static_cast<long>(V_UI8(&value)); return S_OK;
    default: break;
    }
    VARIANT converted;
    VariantInit(&converted);
    // The converted value may own memory, hence the VariantClear on both paths; on failure out
    // keeps its old value.
    const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, vt);
    if (SUCCEEDED(hr)) {
        switch (vt) {
        case VT_BOOL: out = V_BOOL(&converted); break;
        case VT_UI4: out = static_cast<long>(V_UI4(&converted)); break;
        default: out = V_I4(&converted); break;
        }
    }
    VariantClear(&converted);
    return hr;
}

void FirePositionChanged(CWindowComponentBase& component, int position) {
    IUIComponent* parent = nullptr;
    if (FAILED(component.GetParentComponent(&parent)) || !parent) return;
    parent->Release();  // NotifyParent holds it for the send
    long integerId = 0;
    // A failed lookup sends 0, or no string ID, instead of dropping the notification.
    if (FAILED(component.GetIntegerID(&integerId))) integerId = 0;
    const wchar_t* stringId = nullptr;
    if (FAILED(component.UIGetID(&stringId))) stringId = nullptr;
    // Read by the receiver during the send only.
    const CommandRecord record{0x0300, static_cast<WORD>(integerId & 0xFFFF), 0, stringId};
    core::NotifyParent(component, WM_COMMAND, reinterpret_cast<WPARAM>(&record), position);
}

HRESULT ResetComponentRect(CWindowComponentBase& component, const IXParamPtr& bag) {
    RECT rc{};
    const auto read = [&rc](const IXParamPtr& from) {
        const long left = XParamGetLeft(from);
        const long top = XParamGetTop(from);
        // Left 10 with Width 200 gives a right edge of 210.
        rc = RECT{left, top, left + XParamGetWidth(from), top + XParamGetHeight(from)};
    };
    if (bag) {
        read(bag);
    } else {
        const IXParamPtr asked = CreateXParamPtr();
        // Any answer but S_OK, S_FALSE included, leaves rc empty.
        if (component.Execute(162, asked.get()) == S_OK) read(asked);
    }
    component.UIComponent_ResetRect(rc);
    return S_OK;
}

}  // namespace splitter
