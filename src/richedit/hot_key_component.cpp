/*
 * Wraps the system hot key control as a framework component. Creation runs in order:
 * AdjustBinUIResource turns the resource's style into a child's where the parent has a window,
 * OnBeforeCreate registers the system class, _Create picks the control id, and OnWindowCreated
 * removes the sunken edge. Afterwards two commands carry the key and its modifiers between a
 * parameter bag and the control, which keeps them itself.
 */
#include "richedit/hot_key_component.h"

#include "core/property_map_builder.h"
#include "core/xparam_access.h"

IMPLEMENT_UI_COMPONENT_CLASS(CHotKeyComponet, L"HotKeyComponent");

void CHotKeyComponet::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

CHotKeyComponet::CHotKeyComponet() { m_dwStyle = CHotKeyWindowImpl::GetWndStyle(0); }

void CHotKeyComponet::OnBeforeCreate(IUIComponent*, core::CreationSource) {
    // The system class must be registered before it is superclassed.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_HOTKEY_CLASS};
    ::InitCommonControlsEx(&init);
}

HWND CHotKeyComponet::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                              ATL::_U_MENUorID id, LPVOID param) {
    // For a child window this argument is its control id, for others a menu handle, so only a
    // child gets kControlId. A style with both WS_CHILD and WS_POPUP does not count as a child.
    const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    return CWTLWindowComponentImpl::_Create(parent, rect, name, style, exStyle,
                                            child ? ATL::_U_MENUorID(kControlId) : id, param);
}

void CHotKeyComponet::OnWindowCreated(core::CreationSource) {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    const LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    // Windows keeps using the old frame until SWP_FRAMECHANGED makes it recalculate the client
    // area, so the style change alone would not show.
    if (exStyle & WS_EX_CLIENTEDGE) {
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Done whether or not the window had the edge, so that the stored style agrees with it.
    m_dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

HRESULT CHotKeyComponet::AdjustBinUIResource(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    return CallGuarded(&CHotKeyComponet::AdjustResourceStyle, resource);
}

HRESULT CHotKeyComponet::AdjustResourceStyle(IBinUIResource* resource) {
    DWORD style = 0, exStyle = 0;
    const HRESULT hr = resource->GetStyle(&style, &exStyle);
    if (FAILED(hr)) return hr;
    IUIComponent* parent = nullptr;
    if (SUCCEEDED(resource->GetParentComponent(&parent)) && parent) {
        // A parent component that has no window yet leaves the style's popup and child bits as
        // they were.
        if (GetComponentHWND(parent)) style = (style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD;
        // GetParentComponent hands out a reference, which is given back here.
        parent->Release();
    }
    style &= ~static_cast<DWORD>(0x200);
    return resource->SetStyle(style, exStyle);
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CHotKeyComponet> CHotKeyComponet::Commands() {
    static const core::CommandEntry<CHotKeyComponet> entries[] = {
        {kCmdGetHotKey, &CHotKeyComponet::CmdGetHotKey, STG_E_INVALIDPARAMETER},
        {kCmdSetHotKey, &CHotKeyComponet::CmdSetHotKey, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

// True needs both a known command and a successful result. A known command that fails keeps its
// own code in hr, an unknown one gets E_FAIL.
bool CHotKeyComponet::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    if (RunCommandOf(Commands(), *this, command, bag, hr)) return hr >= 0;
    hr = E_FAIL;
    return false;
}

HRESULT CHotKeyComponet::CmdGetHotKey(const IXParamPtr& bag) {
    // Without a live window both stay 0, which is also what the control gives when no key is set.
    WORD key = 0, modifiers = 0;
    if (m_hWnd && ::IsWindow(m_hWnd)) GetHotKey(key, modifiers);
    xparam::SetUShort(bag, L"wResultVirtualKeyCode", key);
    xparam::SetUShort(bag, L"wResultModifiers", modifiers);
    return S_OK;
}

HRESULT CHotKeyComponet::CmdSetHotKey(const IXParamPtr& bag) {
    // The control's message packs key and modifiers into one byte each, so higher bits are cut
    // off: 0x141 becomes 0x41.
    const WORD key = static_cast<WORD>(xparam::GetLong(bag, L"wVirtualKeyCode") & 0xFF);
    const WORD modifiers = static_cast<WORD>(xparam::GetLong(bag, L"wModifiers") & 0xFF);
    if (m_hWnd && ::IsWindow(m_hWnd)) SetHotKey(key, modifiers);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CHotKeyComponet::UIDrawClient(HDC dc, RECT*) {
    // The control paints itself into the DC passed in wParam; SendMessage returns only when that
    // is done, so the DC need not outlive this call.
    if (dc && m_hWnd && ::IsWindow(m_hWnd)) ::SendMessageW(m_hWnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    return S_OK;
}
