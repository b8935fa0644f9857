/*
 * Owns one reference to a menu component and turns each request into a numbered command with a
 * parameter bag. Load or the constructor supplies the menu, and AddItem and Show need one first.
 * Load and the destructor both let a menu go through ReleaseMenu, where m_loaded decides whether
 * it may be destroyed.
 */
#include "core/popup_menu_helper.h"

#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "vuruzo/ui_helper.h"

CPopupMenuHelper::CPopupMenuHelper(IUIComponent* menu) : m_menu(menu) {
    if (m_menu) m_menu->AddRef();
}

CPopupMenuHelper::~CPopupMenuHelper() { ReleaseMenu(); }

// Both members are cleared before any call on the menu, so a call that comes back into the helper
// meanwhile finds it empty. The local pointer still carries the reference until the final Release.
void CPopupMenuHelper::ReleaseMenu() noexcept {
    IUIComponent* menu = m_menu;
    const bool loaded = m_loaded;
    m_menu = nullptr;
    m_loaded = false;
    if (!menu) return;
    const HWND hwnd = GetComponentHWND(menu);
    const bool running = hwnd && ::IsWindowVisible(hwnd);
    if (loaded && !running) menu->DestroyComponent();
    menu->Release();
}

bool CPopupMenuHelper::Load(const wchar_t* xmlFile, const wchar_t* menuId) {
    return platform::GuardCallback<bool>("CPopupMenuHelper::Load", false, [&]() -> bool {
        // The old menu goes first, so a failed load leaves the helper empty instead of keeping the
        // previous menu.
        ReleaseMenu();
        m_menu = CUIHelper::LoadUIComponent2(xmlFile, menuId, nullptr, nullptr);
        m_loaded = m_menu != nullptr;
        if (m_menu) SetMenuXmlProperty(m_menu, xmlFile);
        return m_menu != nullptr;
    });
}

HRESULT CPopupMenuHelper::AddItem(long position, const wchar_t* id, const wchar_t* text) {
    if (!m_menu) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CPopupMenuHelper::AddItem", [&]() -> HRESULT {
        IXParamPtr bag = CreateXParamPtr();
        XParamSetItem(bag, position);
        XParamSetID(bag, id ? id : L"");
        XParamSetstrText(bag, text ? text : L"");
        XParamSetstrImage(bag, L"");
        return m_menu->Execute(768, bag.get());
    });
}

bool CPopupMenuHelper::Show(long x, long y, IUIEventPoint* ep) {
    if (!m_menu) return false;
    return platform::GuardCallback<bool>("CPopupMenuHelper::Show", false, [&]() -> bool {
        IXParamPtr bag = CreateXParamPtr();
        XParamSetx(bag, x);
        XParamSety(bag, y);
        XParamSetEventPointPtr(bag, ep);
        XParamSetDoModal(bag, FALSE);
        return SUCCEEDED(m_menu->Execute(410, bag.get()));
    });
}
