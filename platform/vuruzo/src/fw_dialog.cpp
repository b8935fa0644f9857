// "Dialog", "Button" and "Panel": the framework's top-level dialog window,
// its plain push button and a plain container.
#include <cwchar>
#include <new>

#include "fw_classes.h"
#include "fw_registry.h"
#include "internal.h"
#include "vuruzo/call_helper.h"

namespace vuruzo {

HWND CFwButton::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                        ATL::_U_MENUorID menuOrId, LPVOID param) {
    // The standard command IDs keep their numbers, so dialogs see IDOK and
    // IDCANCEL as Windows dialogs do.
    const wchar_t* id = nullptr;
    UIGetID(&id);
    ATL::_U_MENUorID control = menuOrId;
    if (parent && id && EqualsNoCase(id, L"IDOK")) control = ATL::_U_MENUorID(static_cast<UINT>(IDOK));
    if (parent && id && EqualsNoCase(id, L"IDCANCEL")) control = ATL::_U_MENUorID(static_cast<UINT>(IDCANCEL));
    return FwWindow<CFwButton>::_Create(parent, rect, name, style | WS_TABSTOP, exStyle, control, param);
}

HWND CFwDialog::_Create(HWND, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID,
                        LPVOID param) {
    // A popup with a caption unless the description says otherwise; it is
    // shown by whoever runs it.
    if (style == 0) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style &= ~static_cast<DWORD>(WS_CHILD);
    RECT place = rect.m_lpRect ? *rect.m_lpRect : RECT{0, 0, 300, 200};
    if (place.left == 0 && place.top == 0) {
        // Centred over the owner, or on the screen's work area.
        RECT area{};
        if (!m_owner || !::GetWindowRect(m_owner, &area)) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        const int w = place.right - place.left, h = place.bottom - place.top;
        place.left = area.left + ((area.right - area.left) - w) / 2;
        place.top = area.top + ((area.bottom - area.top) - h) / 2;
        place.right = place.left + w;
        place.bottom = place.top + h;
    }
    return WindowBase::Create(m_owner, place, name, style, exStyle | WS_EX_CONTROLPARENT, 0U, param);
}

bool CFwDialog::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    if (command == 157) {  // end with "Result"
        long result = 0;
        if (!BagLong(bag, L"Result", &result)) {
            hr = STG_E_INVALIDPARAMETER;
            return true;
        }
        IUIComponent* self = this;
        if (FAILED(UIEndDialog(self, result)) && m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
        hr = S_OK;
        return true;
    }
    if (command == 427) {  // lay out again, then paint at once
        const bool handled = CUIWindowComponentImpl<CFwDialog>::ProcessExecuteCommand(command, bag, hr);
        if (m_hWnd) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            ::UpdateWindow(m_hWnd);
        }
        return handled;
    }
    return CUIWindowComponentImpl<CFwDialog>::ProcessExecuteCommand(command, bag, hr);
}

void SetTopLevelOwner(IUIComponent* component, HWND owner) {
    CUIComponent* base = nullptr;
    if (!component || FAILED(component->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) || !base)
        return;
    if (auto* dialog = dynamic_cast<CFwDialog*>(base)) dialog->m_owner = owner;
    base->Release();
}

IUIComponent* NewFwButton() {
    auto* p = new (std::nothrow) CFwButton();
    if (!p) return nullptr;
    p->InternalSetClass(L"Button");
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

IUIComponent* NewFwPanel() {
    auto* p = new (std::nothrow) CFwPanel();
    if (!p) return nullptr;
    p->InternalSetClass(L"Panel");
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

IUIComponent* NewFwDialog() {
    auto* p = new (std::nothrow) CFwDialog();
    if (!p) return nullptr;
    p->InternalSetClass(L"Dialog");
    p->m_bVisible = FALSE;  // shown by whoever runs it
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

}  // namespace vuruzo
