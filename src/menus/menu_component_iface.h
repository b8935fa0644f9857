// The popup menu's own interface, asked for with UIID_CoolMenuComponent on
// a "coolmenu" (or a menu derived from it). Slot order is binary contract.
#pragma once

#include <windows.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/window_component.h"

#define UIID_CoolMenuComponent L"IID.UI.CoolMenuComponent"

struct IMenuComponent : IUIObject {
    // slot 3, 4: the menu as a component and as a window component, with one
    // added reference each.
    virtual HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) = 0;
    // slot 5. The owner that receives the notifications and the chosen
    // command (null clears it); S_OK.
    virtual HRESULT STDMETHODCALLTYPE SetEventPoint(IUIEventPoint* owner) = 0;
    // slot 6. Stacks the items and sizes the window; E_FAIL without a window.
    virtual HRESULT STDMETHODCALLTYPE LayoutItems() = 0;
    // slot 7. S_OK when the menu stack relates the window to this menu (a
    // sub-menu, or a window inside one), else S_FALSE.
    virtual HRESULT STDMETHODCALLTYPE IsRelatedMenuWindow(HWND window) = 0;
    // slot 8. Shows the menu at a screen point, optionally running a modal
    // loop until it closes; S_OK.
    virtual HRESULT STDMETHODCALLTYPE Popup(long x, long y, IUIEventPoint* owner, BOOL modal) = 0;
    // slot 9. Loads a sub-menu from an XML file's node and shows it.
    virtual HRESULT STDMETHODCALLTYPE PopupFromXml(wchar_t* file, wchar_t* node, long x, long y, long itemHeight,
                                                   IUIEventPoint* owner) = 0;
    // slot 10..12. Items: appended (kept back beyond the maximum item count
    // unless forced), inserted at a child index, removed by string ID.
    virtual HRESULT STDMETHODCALLTYPE AppendItem(wchar_t* className, wchar_t* id, long height, wchar_t* text,
                                                 wchar_t* image, bool forceAppend, bool noPrefix, bool highlight,
                                                 bool flash) = 0;
    virtual HRESULT STDMETHODCALLTYPE InsertItem(long index, wchar_t* className, wchar_t* id, long height,
                                                 wchar_t* text, wchar_t* image, bool forceInsert, bool noPrefix) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveItem(wchar_t* id) = 0;
};
