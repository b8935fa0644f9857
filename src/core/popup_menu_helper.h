// CPopupMenuHelper: holds one popup menu component loaded from a skin XML
// file (or given), adds items to a scroll menu and shows the menu at a
// screen point.
//
// A menu shown without a modal loop keeps running after Show returns and
// closes itself (its window goes); the helper then only drops its
// reference. A menu the helper loaded that is not running when the helper
// lets it go (never shown, or already closed) is destroyed, so its window
// does not linger. A menu given to the constructor is only released: its
// owner decides.
#pragma once

#include <windows.h>
#include <comutil.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_event.h"

class CPopupMenuHelper {
public:
    // Holds menu (may be null) with an added reference.
    explicit CPopupMenuHelper(IUIComponent* menu = nullptr);
    ~CPopupMenuHelper();
    CPopupMenuHelper(const CPopupMenuHelper&) = delete;
    CPopupMenuHelper& operator=(const CPopupMenuHelper&) = delete;

    // Lets a menu held before go, loads the element with that ID from the
    // theme-relative XML file as a top-level component and records the file
    // on it (property 171). Whether a menu is held.
    bool Load(const wchar_t* xmlFile, const wchar_t* menuId);
    // Command 768 with "Item" = position, "ID" = id, "strText" = text and
    // "strImage" = "". STG_E_INVALIDPARAMETER without a menu.
    HRESULT AddItem(long position, const wchar_t* id, const wchar_t* text);
    // Command 410 with "x", "y", "EventPointPtr" = ep and "DoModal" = 0.
    // False without a menu or when the command fails.
    bool Show(long x, long y, IUIEventPoint* ep);

    IUIComponent* GetMenu() const { return m_menu; }

private:
    void ReleaseMenu() noexcept;

    IUIComponent* m_menu = nullptr;  // one reference
    bool m_loaded = false;           // the helper loaded it
    _bstr_t m_first;                 // kept empty
    _bstr_t m_second;                // kept empty
};
