// The UI core (one per process): services by ID, the two-way map between
// string and numeric command IDs, the menu notifications, the colorize
// sinks and the message pre-filter; the menu stack shared by all menus; the
// multi-monitor helper; message boxes; the default parent window.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "vuruzo/colorize.h"
#include "vuruzo/ui_component.h"
#include "vuruzo/vuruzo_api.h"

#define UIID_SysMenuStack L"IID.UI.SysMenuStack"
#define UIID_UICore L"IID.UI.UICore"

// The windows of the open menus in opening order (the last pushed is the
// top), and a closing flag. Dead windows are dropped on every call.
struct ISysMenuStack : IUIObject {
    // slot 3. The window becomes the top (moved there when already held).
    // The two texts describe the menu (diagnostics only).
    virtual void STDMETHODCALLTYPE PushMenu(HWND menu, LPCWSTR name, LPCWSTR description) = 0;
    // slot 4. The top leaves the stack (its window is not touched).
    virtual void STDMETHODCALLTYPE PopMenu() = 0;
    // slot 5. For null or a window that is not on the stack: destroys every
    // menu, top first. For a menu of the stack: destroys only the menus
    // above it.
    virtual void STDMETHODCALLTYPE CloseMenus(HWND menu) = 0;
    // slot 6. Empties the stack without destroying anything.
    virtual void STDMETHODCALLTYPE Clear() = 0;
    // slot 7. TRUE when other belongs with menu, which stays open: other is
    // a stack menu pushed after menu, or a child or owned window of menu or
    // of one of those. FALSE when menu is not on the stack.
    virtual BOOL STDMETHODCALLTYPE IsRelated(HWND menu, HWND other) = 0;
    // slot 8. The top menu, or null.
    virtual HWND STDMETHODCALLTYPE GetTopMenu() = 0;
    // slot 9. The menu below the top, or null.
    virtual HWND STDMETHODCALLTYPE GetPreviousMenu() = 0;
    // slot 10, 11
    virtual BOOL STDMETHODCALLTYPE IsClosing() = 0;
    virtual void STDMETHODCALLTYPE SetClosing(BOOL closing) = 0;
    // slot 12, 13, 14
    virtual int STDMETHODCALLTYPE GetCount() = 0;
    virtual BOOL STDMETHODCALLTYPE Contains(HWND menu) = 0;
    // Null for an index out of range (0 is the first pushed).
    virtual HWND STDMETHODCALLTYPE GetMenuAt(int index) = 0;
};

// The UI core. Its AddRef and Release do not count: it lives as long as the
// process.
struct IUICore : IUIObject {
    // slot 3. UIID_SysMenuStack gives the menu stack (with a reference);
    // anything else E_NOINTERFACE with *out null.
    virtual HRESULT STDMETHODCALLTYPE QueryService(LPCWSTR serviceId, void** out) = 0;
    // slot 4. The numeric command ID of a string ID, stable for the process
    // and reversible: "IDOK" 1, "IDCANCEL" 2, a decimal string up to 0xFFFF
    // its number, any other string the numeric ID components get for it
    // (from 0xA000 up). Null or empty: E_INVALIDARG.
    virtual HRESULT STDMETHODCALLTYPE MapCommandId(LPCWSTR stringId, long* out) = 0;
    // slot 5. The string ID a numeric ID was mapped from; E_FAIL (null) for
    // a number never mapped.
    virtual HRESULT STDMETHODCALLTYPE GetCommandStringId(long id, BSTR* out) = 0;
    // slot 6, 7, 8. Menu notifications (counted; see UIGetMenuNotifications).
    virtual HRESULT STDMETHODCALLTYPE NotifyMenuItemHot(IUIComponent* item) = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyMenuPopup() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyMenuDestroyed() = 0;
    // slot 9, 10. The colorize sinks (UIRegisterColorizeSink).
    virtual HRESULT STDMETHODCALLTYPE RegisterColorizeSink(IUIColorizeSink* sink) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnregisterColorizeSink(IUIColorizeSink* sink) = 0;
    // slot 11. Offers a message of a subclassed window before its
    // processing. The caller passes *handled = TRUE; without a hook the
    // core clears it (not handled). A hook may change the message.
    virtual HRESULT STDMETHODCALLTYPE PreFilterMessage(HWND hwnd, UINT& msg, WPARAM& wParam, LPARAM& lParam,
                                                       BOOL* handled) = 0;
};

VUZ_API IUICore* GetUICoreInstance();

// Test hooks of the core.
typedef BOOL (*UIPreFilterHook)(HWND hwnd, UINT& msg, WPARAM& wParam, LPARAM& lParam, void* context);
// Installs (or with null removes) the pre-filter hook; its answer is the
// handled flag.
VUZ_API void UISetPreFilterHook(UIPreFilterHook hook, void* context);

struct UIMenuNotifications {
    long itemHot;         // NotifyMenuItemHot calls
    long popup;           // NotifyMenuPopup calls
    long destroyed;       // NotifyMenuDestroyed calls
    IUIComponent* lastHotItem;  // not referenced; for comparison only
};
VUZ_API void UIGetMenuNotifications(UIMenuNotifications* out);
VUZ_API void UIResetMenuNotifications();

// Message boxes: the handler answers instead of MessageBoxW (null restores
// it), so tests never block.
typedef int (*UIMessageBoxHandler)(LPCWSTR text, LPCWSTR caption, UINT type, void* context);
VUZ_API void UISetMessageBoxHandler(UIMessageBoxHandler handler, void* context);
// A message box owned by owner, through the handler when one is set.
VUZ_API int UIShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The window hosts give as parent to top-level framework windows; null
// until set.
VUZ_API HWND UIGetDefaultParentWindow();
VUZ_API void UISetDefaultParentWindow(HWND hwnd);

// Monitor rectangles. Tests can replace the system's monitors (Xvfb has
// one) with their own list.
class VUZ_API MultiMonitor {
public:
    // The rectangle of the monitor holding pt; without one, by flag as
    // MonitorFromPoint: 0 none (empty rectangle), 1 the primary, 2 the
    // nearest.
    static RECT GetFullScreenRectInCurrentMonitor(POINT pt, DWORD flag);
    // The monitor with the largest part of the window (the nearest when it
    // is on none).
    static RECT GetFullScreenRectOfWindow(HWND hwnd);
    // The union of all monitors.
    static RECT GetVirtualScreenRect();
    // Replaces the monitors (the first is the primary); null or n <= 0
    // returns to the system's.
    static void SetTestMonitors(const RECT* monitors, int n);
};
