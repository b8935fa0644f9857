/*
 * Strips the caption bits from the page at three points: the style asked for at creation, the
 * style held in a UI resource, and the window itself once it exists. The first two also turn the
 * page into a child when there is a parent window. Events go to the IO filter first, and those it
 * does not report as handled fall through to the default handling. The property map ties the ids
 * to getters and setters that only store values.
 */
#include "tabs/tab_sub_window_component.h"

#include "core/property_map_builder.h"
#include "core/property_values.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTabSubWindowComponent, L"PropetyPageComponent");

void CTabSubWindowComponent::BuildPropertyMap() {
    using C = CTabSubWindowComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .ById(517, &C::GetTextOne, &C::SetTextOne)
        .ById(298, &C::GetTextTwo, &C::SetTextTwo)
        .ById(525, &C::GetNumber, &C::SetNumber)
        .Named(256, L"IOFilter", &C::GetIOFilter, &C::SetIOFilter)
        .FinishWindow();
}

// A style of 0 makes ATL return the one from the window traits, 0x56000000: child, visible,
// clipping siblings and children.
CTabSubWindowComponent::CTabSubWindowComponent() { m_dwStyle = CTabSubWindowImpl::GetWndStyle(0); }

// ---------------------------------------------------------------------------
// Properties: stored for the owner, never read here

long CTabSubWindowComponent::GetTextOne(VARIANT* out) { return core::PropGetString(textOne_, out); }
long CTabSubWindowComponent::SetTextOne(VARIANT value) { return core::PropSetString(textOne_, value); }
long CTabSubWindowComponent::GetTextTwo(VARIANT* out) { return core::PropGetString(textTwo_, out); }

// Only text is taken; anything else is ignored.
long CTabSubWindowComponent::SetTextTwo(VARIANT value) {
    return V_VT(&value) == VT_BSTR ? core::PropSetString(textTwo_, value) : S_OK;
}

long CTabSubWindowComponent::GetNumber(VARIANT* out) { return core::PropGetI4(number_, out); }

long CTabSubWindowComponent::SetNumber(VARIANT value) {
    // Only VT_I4 is stored. A VT_I2 or VT_UINT value leaves number_ as it was, and the caller
    // still gets S_OK.
    if (V_VT(&value) == VT_I4) number_ = V_I4(&value);
    return S_OK;
}

long CTabSubWindowComponent::GetIOFilter(VARIANT* out) { return core::PropGetInt(m_bIOFilter, out); }
long CTabSubWindowComponent::SetIOFilter(VARIANT value) { return core::PropSetInt(m_bIOFilter, value); }

// ---------------------------------------------------------------------------
// Creation: a child of a parent window, never with a caption or a border

DWORD CTabSubWindowComponent::CreationStyle(DWORD style, HWND parentWindow) {
    // The mask clears the top two bits, WS_POPUP and WS_CHILD, before WS_CHILD is set, because a
    // window cannot be both. A style of 0x80000000 becomes 0x40000000.
    if (parentWindow) style = (style & 0x3FFFFFFFu) | WS_CHILD;
    return style & ~kCaptionBits;
}

void CTabSubWindowComponent::OnWindowCreated(core::CreationSource) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and either one is enough to go on. The
    // frame is recalculated only through SWP_FRAMECHANGED; changing the style alone would leave
    // the old border in place.
    if (!(style & kCaptionBits)) return;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style & ~kCaptionBits));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HRESULT CTabSubWindowComponent::AdjustBinUIResource(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    return CallGuarded(&CTabSubWindowComponent::AdjustResourceStyle, resource);
}

HRESULT CTabSubWindowComponent::AdjustResourceStyle(IBinUIResource* resource) {
    DWORD style = 0, exStyle = 0;
    const HRESULT hr = resource->GetStyle(&style, &exStyle);
    if (FAILED(hr)) return hr;
    IUIComponent* parent = nullptr;
    // A failed call counts as having no parent, so the style then keeps its popup and child bits.
    if (FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
    const UIObjectPtr<IUIComponent> held(parent, false);
    if (GetComponentHWND(parent)) style = (style & 0x3FFFFFFFu) | WS_CHILD;
    return resource->SetStyle(style & ~kCaptionBits, exStyle);
}

// ---------------------------------------------------------------------------
// Messages: the children's notifications through the filter

core::EventAnswer CTabSubWindowComponent::OnEvent(const core::UIEvent& e, long& result) {
    long relayed = 0;
    BOOL handled = FALSE;
    const HRESULT hr = CIOFilterImpl<CTabSubWindowComponent>::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam,
                                                                            e.lParam, &relayed, &handled);
    // The relayed value reaches result only when the filter succeeded and handled the event;
    // otherwise result stays untouched.
    if (SUCCEEDED(hr) && handled) return result = relayed, core::EventAnswer::Handled;
    return core::EventAnswer::Default;
}

HRESULT CTabSubWindowComponent::UIDrawClient(HDC, RECT*) { return S_OK; }
