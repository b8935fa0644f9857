// ATL-like window layer: a thin window-handle wrapper (CWindow), window
// traits, window implementations bound to C++ objects (CWindowImpl) with
// window-class information for own classes and superclasses, and message
// maps with notification reflection.
//
// How an object finds its window (and the other way round): every window
// class this layer registers, and every window it subclasses, runs the one
// window procedure of the current module (GetWindowProc()). That procedure
// finds the object through a window property whose name is private to the
// module, so several modules linking this layer never see each other's
// objects. CWindowImpl::Create hands the object to the procedure through a
// per-thread slot, and the procedure binds it on the window's very first
// message (WM_GETMINMAXINFO or WM_NCCREATE), so handlers see every message
// from WM_NCCREATE on. No executable thunks are involved.
//
// Exceptions: every message handler runs guarded. A C++ exception thrown by a
// handler is reported through platform's exception sink and the message gets
// default processing, as if no handler had taken it. OnFinalMessage is guarded
// the same way.
//
// One object per window and module: SubclassWindow refuses a window that an
// object of this module already serves.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <olectl.h>

#include <cstddef>
#include <type_traits>

#include "atl/atlbase.h"
#include "platform/entry_guard.h"

// Reflected notifications: a parent sends a child's notification back to the
// child as OCM__BASE + the original message.
#ifndef OCM__BASE
#define OCM__BASE (WM_USER + 0x1c00)
#define OCM_COMMAND (OCM__BASE + WM_COMMAND)
#define OCM_CTLCOLORBTN (OCM__BASE + WM_CTLCOLORBTN)
#define OCM_CTLCOLOREDIT (OCM__BASE + WM_CTLCOLOREDIT)
#define OCM_CTLCOLORDLG (OCM__BASE + WM_CTLCOLORDLG)
#define OCM_CTLCOLORLISTBOX (OCM__BASE + WM_CTLCOLORLISTBOX)
#define OCM_CTLCOLORMSGBOX (OCM__BASE + WM_CTLCOLORMSGBOX)
#define OCM_CTLCOLORSCROLLBAR (OCM__BASE + WM_CTLCOLORSCROLLBAR)
#define OCM_CTLCOLORSTATIC (OCM__BASE + WM_CTLCOLORSTATIC)
#define OCM_DRAWITEM (OCM__BASE + WM_DRAWITEM)
#define OCM_MEASUREITEM (OCM__BASE + WM_MEASUREITEM)
#define OCM_DELETEITEM (OCM__BASE + WM_DELETEITEM)
#define OCM_VKEYTOITEM (OCM__BASE + WM_VKEYTOITEM)
#define OCM_CHARTOITEM (OCM__BASE + WM_CHARTOITEM)
#define OCM_COMPAREITEM (OCM__BASE + WM_COMPAREITEM)
#define OCM_HSCROLL (OCM__BASE + WM_HSCROLL)
#define OCM_VSCROLL (OCM__BASE + WM_VSCROLL)
#define OCM_PARENTNOTIFY (OCM__BASE + WM_PARENTNOTIFY)
#define OCM_NOTIFY (OCM__BASE + WM_NOTIFY)
#endif
// Reflected messages lie in [OCM__BASE, OCM__LAST]: only messages below
// WM_USER are ever reflected.
#ifndef OCM__LAST
#define OCM__LAST (OCM__BASE + WM_USER - 1)
#endif

namespace ATL {

// ---------------------------------------------------------------------------
// Argument helpers

// A rectangle argument: a pointer, a RECT (or CRect) lvalue, or null.
class _U_RECT {
public:
    _U_RECT(LPRECT lpRect) noexcept : m_lpRect(lpRect) {}
    _U_RECT(RECT& rc) noexcept : m_lpRect(&rc) {}
    // The rectangle is only read; a const source is fine for the length of
    // the call that takes this argument.
    _U_RECT(const RECT& rc) noexcept : m_lpRect(const_cast<LPRECT>(&rc)) {}
    template <class R, class = std::enable_if_t<std::is_base_of<RECT, R>::value>>
    _U_RECT(const R* p) noexcept : m_lpRect(const_cast<LPRECT>(static_cast<const RECT*>(p))) {}

    LPRECT m_lpRect;
};

// A menu handle or a child-window ID.
class _U_MENUorID {
public:
    _U_MENUorID(HMENU hMenu) noexcept : m_hMenu(hMenu) {}
    _U_MENUorID(UINT nID) noexcept : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))) {}
    _U_MENUorID(int nID) noexcept : m_hMenu(reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID))) {}

    HMENU m_hMenu;
};

// The module (EXE or DLL) this code is linked into. Window classes are
// registered per module with this instance.
HINSTANCE AtlWinModuleInstance() noexcept;

// ---------------------------------------------------------------------------
// CWindow: a non-owning window handle with the common window operations.
// Copying copies the handle; nothing is destroyed in the destructor.
class CWindow {
public:
    // The "let the system choose" rectangle used when Create gets none.
    static RECT rcDefault;

    HWND m_hWnd;

    CWindow(HWND hWnd = nullptr) noexcept : m_hWnd(hWnd) {}
    CWindow& operator=(HWND hWnd) noexcept {
        m_hWnd = hWnd;
        return *this;
    }
    operator HWND() const noexcept { return m_hWnd; }

    // The system class a wrapper stands for; CWindow stands for none.
    static LPCWSTR GetWndClassName() noexcept { return nullptr; }

    void Attach(HWND hWndNew) noexcept { m_hWnd = hWndNew; }
    HWND Detach() noexcept {
        HWND h = m_hWnd;
        m_hWnd = nullptr;
        return h;
    }

    HWND Create(LPCWSTR lpstrWndClass, HWND hWndParent, _U_RECT rect = nullptr, LPCWSTR szWindowName = nullptr,
                DWORD dwStyle = 0, DWORD dwExStyle = 0, _U_MENUorID MenuOrID = 0U,
                LPVOID lpCreateParam = nullptr) noexcept {
        int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
        if (rect.m_lpRect) {
            x = rect.m_lpRect->left;
            y = rect.m_lpRect->top;
            cx = rect.m_lpRect->right - rect.m_lpRect->left;
            cy = rect.m_lpRect->bottom - rect.m_lpRect->top;
        }
        m_hWnd = ::CreateWindowExW(dwExStyle, lpstrWndClass, szWindowName, dwStyle, x, y, cx, cy, hWndParent,
                                   MenuOrID.m_hMenu, AtlWinModuleInstance(), lpCreateParam);
        return m_hWnd;
    }

    BOOL DestroyWindow() noexcept {
        if (!::DestroyWindow(m_hWnd)) return FALSE;
        m_hWnd = nullptr;
        return TRUE;
    }

    BOOL IsWindow() const noexcept { return ::IsWindow(m_hWnd); }

    // --- window longs and styles
    // On 32-bit Windows the ...LongPtr functions are the ...Long functions,
    // so GetWindowLongPtr/SetWindowLongPtr resolve to these members.
    LONG GetWindowLong(int nIndex) const noexcept { return ::GetWindowLongW(m_hWnd, nIndex); }
    LONG SetWindowLong(int nIndex, LONG dwNewLong) noexcept { return ::SetWindowLongW(m_hWnd, nIndex, dwNewLong); }
#ifdef _WIN64
    LONG_PTR GetWindowLongPtr(int nIndex) const noexcept { return ::GetWindowLongPtrW(m_hWnd, nIndex); }
    LONG_PTR SetWindowLongPtr(int nIndex, LONG_PTR dwNewLong) noexcept {
        return ::SetWindowLongPtrW(m_hWnd, nIndex, dwNewLong);
    }
#endif
    WORD GetWindowWord(int nIndex) const noexcept { return ::GetWindowWord(m_hWnd, nIndex); }
    WORD SetWindowWord(int nIndex, WORD wNewWord) noexcept { return ::SetWindowWord(m_hWnd, nIndex, wNewWord); }

    DWORD GetStyle() const noexcept { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const noexcept { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

    // Removes, then adds style bits. Answers FALSE when the style is
    // unchanged. A nonzero nFlags also runs SetWindowPos with those flags
    // (e.g. SWP_FRAMECHANGED) without moving, sizing or reordering.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) noexcept {
        return ModifyLong(GWL_STYLE, dwRemove, dwAdd, nFlags);
    }
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) noexcept {
        return ModifyLong(GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
    }

    // --- messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL SendNotifyMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
        return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
    }
    // Sends the message to every descendant (bDeep) or to the direct children.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE) const noexcept {
        for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::SendMessageW(child, message, wParam, lParam);
            if (bDeep && ::GetTopWindow(child)) CWindow(child).SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }

    // --- text
    BOOL SetWindowText(LPCWSTR lpszString) noexcept { return ::SetWindowTextW(m_hWnd, lpszString); }
    int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const noexcept {
        return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
    }
    int GetWindowTextLength() const noexcept { return ::GetWindowTextLengthW(m_hWnd); }
    // Frees what bstrText held and stores the window text in a new BSTR
    // (an empty text gives an empty BSTR). FALSE, with bstrText null, when no
    // memory is left.
    BOOL GetWindowText(BSTR& bstrText) const noexcept {
        ::SysFreeString(bstrText);
        bstrText = nullptr;
        return GetWindowText(&bstrText);
    }
    // Stores the window text in a new BSTR at *pbstrText (an out parameter:
    // the previous value is not freed).
    BOOL GetWindowText(BSTR* pbstrText) const noexcept;

    // --- fonts, icons, menus
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE) noexcept {
        ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
    }
    HFONT GetFont() const noexcept { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon = TRUE) noexcept {
        return reinterpret_cast<HICON>(
            ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
    }
    HICON GetIcon(BOOL bBigIcon = TRUE) const noexcept {
        return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
    }
    HMENU GetMenu() const noexcept { return ::GetMenu(m_hWnd); }
    BOOL SetMenu(HMENU hMenu) noexcept { return ::SetMenu(m_hWnd, hMenu); }
    BOOL DrawMenuBar() noexcept { return ::DrawMenuBar(m_hWnd); }
    HMENU GetSystemMenu(BOOL bRevert) const noexcept { return ::GetSystemMenu(m_hWnd, bRevert); }

    // --- position and size
    BOOL GetClientRect(LPRECT lpRect) const noexcept { return ::GetClientRect(m_hWnd, lpRect); }
    BOOL GetWindowRect(LPRECT lpRect) const noexcept { return ::GetWindowRect(m_hWnd, lpRect); }
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) noexcept {
        return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    BOOL MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) noexcept {
        return ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                            lpRect->bottom - lpRect->top, bRepaint);
    }
    BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) noexcept {
        return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
    }
    BOOL SetWindowPos(HWND hWndInsertAfter, LPCRECT lpRect, UINT nFlags) noexcept {
        return ::SetWindowPos(m_hWnd, hWndInsertAfter, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                              lpRect->bottom - lpRect->top, nFlags);
    }
    BOOL BringWindowToTop() noexcept { return ::BringWindowToTop(m_hWnd); }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const noexcept {
        return ::GetWindowPlacement(m_hWnd, lpwndpl);
    }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) noexcept {
        return ::SetWindowPlacement(m_hWnd, lpwndpl);
    }
    int MapWindowPoints(HWND hWndTo, LPPOINT lpPoint, UINT nCount) const noexcept {
        return ::MapWindowPoints(m_hWnd, hWndTo, lpPoint, nCount);
    }
    int MapWindowPoints(HWND hWndTo, LPRECT lpRect) const noexcept {
        return ::MapWindowPoints(m_hWnd, hWndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    BOOL ClientToScreen(LPPOINT lpPoint) const noexcept { return ::ClientToScreen(m_hWnd, lpPoint); }
    BOOL ClientToScreen(LPRECT lpRect) const noexcept {
        POINT* pts = reinterpret_cast<POINT*>(lpRect);
        return ::ClientToScreen(m_hWnd, &pts[0]) && ::ClientToScreen(m_hWnd, &pts[1]);
    }
    BOOL ScreenToClient(LPPOINT lpPoint) const noexcept { return ::ScreenToClient(m_hWnd, lpPoint); }
    BOOL ScreenToClient(LPRECT lpRect) const noexcept {
        POINT* pts = reinterpret_cast<POINT*>(lpRect);
        return ::ScreenToClient(m_hWnd, &pts[0]) && ::ScreenToClient(m_hWnd, &pts[1]);
    }
    // Centres the window over hWndCenter (default: its owner, or for a child
    // its parent), kept inside the work area of the monitor it lands on.
    BOOL CenterWindow(HWND hWndCenter = nullptr) noexcept;

    // --- painting
    HDC BeginPaint(LPPAINTSTRUCT lpPaint) noexcept { return ::BeginPaint(m_hWnd, lpPaint); }
    void EndPaint(LPPAINTSTRUCT lpPaint) noexcept { ::EndPaint(m_hWnd, lpPaint); }
    HDC GetDC() noexcept { return ::GetDC(m_hWnd); }
    HDC GetWindowDC() noexcept { return ::GetWindowDC(m_hWnd); }
    HDC GetDCEx(HRGN hRgnClip, DWORD flags) noexcept { return ::GetDCEx(m_hWnd, hRgnClip, flags); }
    int ReleaseDC(HDC hDC) noexcept { return ::ReleaseDC(m_hWnd, hDC); }
    void Print(HDC hDC, DWORD dwFlags) const noexcept {
        ::SendMessageW(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hDC), static_cast<LPARAM>(dwFlags));
    }
    void PrintClient(HDC hDC, DWORD dwFlags) const noexcept {
        ::SendMessageW(m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), static_cast<LPARAM>(dwFlags));
    }
    BOOL UpdateWindow() noexcept { return ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL bRedraw = TRUE) noexcept { ::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) noexcept { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
    int GetUpdateRgn(HRGN hRgn, BOOL bErase = FALSE) noexcept { return ::GetUpdateRgn(m_hWnd, hRgn, bErase); }
    BOOL Invalidate(BOOL bErase = TRUE) noexcept { return ::InvalidateRect(m_hWnd, nullptr, bErase); }
    BOOL InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) noexcept {
        return ::InvalidateRect(m_hWnd, lpRect, bErase);
    }
    BOOL ValidateRect(LPCRECT lpRect) noexcept { return ::ValidateRect(m_hWnd, lpRect); }
    void InvalidateRgn(HRGN hRgn, BOOL bErase = TRUE) noexcept { ::InvalidateRgn(m_hWnd, hRgn, bErase); }
    BOOL ValidateRgn(HRGN hRgn) noexcept { return ::ValidateRgn(m_hWnd, hRgn); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hRgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) noexcept {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, hRgnUpdate, flags);
    }
    BOOL LockWindowUpdate(BOOL bLock = TRUE) noexcept { return ::LockWindowUpdate(bLock ? m_hWnd : nullptr); }
    int GetWindowRgn(HRGN hRgn) const noexcept { return ::GetWindowRgn(m_hWnd, hRgn); }
    // On success the system owns hRgn.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw = FALSE) noexcept { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }

    // --- showing and state
    BOOL ShowWindow(int nCmdShow) noexcept { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const noexcept { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const noexcept { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const noexcept { return ::IsZoomed(m_hWnd); }
    BOOL IsWindowEnabled() const noexcept { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) noexcept { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowUnicode() const noexcept { return ::IsWindowUnicode(m_hWnd); }
    BOOL FlashWindow(BOOL bInvert) noexcept { return ::FlashWindow(m_hWnd, bInvert); }
    HWND SetActiveWindow() noexcept { return ::SetActiveWindow(m_hWnd); }
    HWND SetFocus() noexcept { return ::SetFocus(m_hWnd); }
    HWND SetCapture() noexcept { return ::SetCapture(m_hWnd); }
    BOOL SetForegroundWindow() noexcept { return ::SetForegroundWindow(m_hWnd); }
    static HWND GetFocus() noexcept { return ::GetFocus(); }
    static HWND GetCapture() noexcept { return ::GetCapture(); }
    static HWND GetActiveWindow() noexcept { return ::GetActiveWindow(); }

    // --- timers
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) noexcept {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) noexcept { return ::KillTimer(m_hWnd, nIDEvent); }

    // --- window tree
    HWND GetParent() const noexcept { return ::GetParent(m_hWnd); }
    HWND SetParent(HWND hWndNewParent) noexcept { return ::SetParent(m_hWnd, hWndNewParent); }
    BOOL IsChild(HWND hWnd) const noexcept { return ::IsChild(m_hWnd, hWnd); }
    HWND GetWindow(UINT nCmd) const noexcept { return ::GetWindow(m_hWnd, nCmd); }
    HWND GetTopWindow() const noexcept { return ::GetTopWindow(m_hWnd); }
    HWND GetLastActivePopup() const noexcept { return ::GetLastActivePopup(m_hWnd); }
    HWND ChildWindowFromPoint(POINT point) const noexcept { return ::ChildWindowFromPoint(m_hWnd, point); }
    HWND ChildWindowFromPointEx(POINT point, UINT uFlags) const noexcept {
        return ::ChildWindowFromPointEx(m_hWnd, point, uFlags);
    }
    // The nearest ancestor that is not a child window (itself when it is none).
    HWND GetTopLevelParent() const noexcept {
        HWND h = m_hWnd;
        while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
        return h;
    }
    // The top-level window: children climb to their parents, popups to their owners.
    HWND GetTopLevelWindow() const noexcept {
        HWND h = m_hWnd;
        for (;;) {
            HWND up = (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
            if (!up) return h;
            h = up;
        }
    }
    int GetDlgCtrlID() const noexcept { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int nID) noexcept { return static_cast<int>(::SetWindowLongW(m_hWnd, GWL_ID, nID)); }
    DWORD GetWindowThreadID() const noexcept { return ::GetWindowThreadProcessId(m_hWnd, nullptr); }
    DWORD GetWindowProcessID() const noexcept {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(m_hWnd, &pid);
        return pid;
    }

    // --- dialog items
    HWND GetDlgItem(int nID) const noexcept { return ::GetDlgItem(m_hWnd, nID); }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept {
        return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
    }
    UINT GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const noexcept {
        return ::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount);
    }
    BOOL SetDlgItemText(int nID, LPCWSTR lpszString) noexcept { return ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const noexcept {
        return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
    }
    BOOL SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) noexcept {
        return ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
    }
    BOOL CheckDlgButton(int nIDButton, UINT nCheck) noexcept { return ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const noexcept { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    BOOL CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) noexcept {
        return ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
    }
    HWND GetNextDlgGroupItem(HWND hWndCtl, BOOL bPrevious = FALSE) const noexcept {
        return ::GetNextDlgGroupItem(m_hWnd, hWndCtl, bPrevious);
    }
    HWND GetNextDlgTabItem(HWND hWndCtl, BOOL bPrevious = FALSE) const noexcept {
        return ::GetNextDlgTabItem(m_hWnd, hWndCtl, bPrevious);
    }

    // --- scrolling
    int GetScrollPos(int nBar) const noexcept { return ::GetScrollPos(m_hWnd, nBar); }
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) noexcept {
        return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
    }
    BOOL GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const noexcept {
        return ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
    }
    BOOL SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) noexcept {
        return ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
    }
    BOOL ShowScrollBar(UINT nBar, BOOL bShow = TRUE) noexcept { return ::ShowScrollBar(m_hWnd, nBar, bShow); }
    BOOL EnableScrollBar(UINT uSBFlags, UINT uArrowFlags = ESB_ENABLE_BOTH) noexcept {
        return ::EnableScrollBar(m_hWnd, uSBFlags, uArrowFlags);
    }
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo) const noexcept {
        return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
    }
    int SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) noexcept {
        return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    }
    BOOL ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr) noexcept {
        return ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
    }
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, HRGN hRgnUpdate,
                       LPRECT lpRectUpdate, UINT uFlags) noexcept {
        return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, hRgnUpdate, lpRectUpdate, uFlags);
    }

    // --- caret and misc
    BOOL CreateSolidCaret(int nWidth, int nHeight) noexcept { return ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
    BOOL HideCaret() noexcept { return ::HideCaret(m_hWnd); }
    BOOL ShowCaret() noexcept { return ::ShowCaret(m_hWnd); }
    int MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption = nullptr, UINT nType = MB_OK) noexcept {
        return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
    }
    // The window's current window procedure.
    WNDPROC GetWindowProcedure() const noexcept {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    }

private:
    BOOL ModifyLong(int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) noexcept {
        const DWORD oldValue = static_cast<DWORD>(::GetWindowLongW(m_hWnd, nIndex));
        const DWORD newValue = (oldValue & ~dwRemove) | dwAdd;
        if (newValue == oldValue) return FALSE;
        ::SetWindowLongW(m_hWnd, nIndex, static_cast<LONG>(newValue));
        if (nFlags != 0) {
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
        }
        return TRUE;
    }
};

inline RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

// ---------------------------------------------------------------------------
// Window traits: the style and extended style a window gets when its creator
// passes 0 for them.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
public:
    static DWORD GetWndStyle(DWORD dwStyle) noexcept { return dwStyle == 0 ? t_dwStyle : dwStyle; }
    static DWORD GetWndExStyle(DWORD dwExStyle) noexcept { return dwExStyle == 0 ? t_dwExStyle : dwExStyle; }
};

// Traits whose bits are always added to what the creator passes (or to the
// base traits' defaults when the creator passes 0).
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0, class TWinTraits = CWinTraits<>>
class CWinTraitsOR {
public:
    static DWORD GetWndStyle(DWORD dwStyle) noexcept { return t_dwStyle | TWinTraits::GetWndStyle(dwStyle); }
    static DWORD GetWndExStyle(DWORD dwExStyle) noexcept {
        return t_dwExStyle | TWinTraits::GetWndExStyle(dwExStyle);
    }
};

typedef CWinTraits<0, 0> CNullTraits;
// WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS (0x56000000).
typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>
    CFrameWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_MDICHILD>
    CMDIChildWinTraits;

// ---------------------------------------------------------------------------
// Window-class information: either an own class (m_lpszOrigName null) or a
// superclass of an existing class (m_lpszOrigName names it).
//
// Register() registers the class once per module (with the module's
// instance) and answers its atom; the window procedure is always this layer's
// (GetWindowProc()). It stores in *pProc the procedure that default processing
// must call: DefWindowProcW for an own class, the original class's procedure
// for a superclass.
//
// Own class: m_wc as given (DECLARE_WND_CLASS: CS_HREDRAW | CS_VREDRAW |
// CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS (0x88B), no background brush); the
// cursor m_lpszCursorID (IDC_ARROW by default).
// Superclass: style, extra bytes, icon, background and cursor come from the
// original class; a nonzero m_wc.style replaces the style
// (DECLARE_WND_SUPERCLASS_EX) and a non-null m_lpszCursorID the cursor.
// A null class name gets a generated one ("ATL:" and the address of the
// information), as does every CWindowImpl that declares no class.
struct CWndClassInfo {
    WNDCLASSEXW m_wc;
    LPCWSTR m_lpszOrigName;
    WNDPROC pWndProc;
    LPCWSTR m_lpszCursorID;
    BOOL m_bSystemCursor;
    ATOM m_atom;
    WCHAR m_szAutoName[24];

    ATOM Register(WNDPROC* pProc) noexcept;

    // Information for an own class; bkgnd is a system colour index
    // (COLOR_WINDOW ...) or -1 for no background brush.
    static CWndClassInfo OwnClass(LPCWSTR name, UINT style, int bkgnd) noexcept {
        CWndClassInfo info = Blank();
        info.m_wc.style = style;
        info.m_wc.hbrBackground = bkgnd < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(bkgnd + 1));
        info.m_wc.lpszClassName = name;
        info.m_lpszCursorID = IDC_ARROW;
        return info;
    }
    // Information for a superclass of origName.
    static CWndClassInfo Superclass(LPCWSTR name, LPCWSTR origName, UINT style = 0) noexcept {
        CWndClassInfo info = Blank();
        info.m_wc.style = style;
        info.m_wc.lpszClassName = name;
        info.m_lpszOrigName = origName;
        return info;
    }

private:
    static CWndClassInfo Blank() noexcept {
        CWndClassInfo info{};
        info.m_wc.cbSize = sizeof(WNDCLASSEXW);
        info.m_bSystemCursor = TRUE;
        return info;
    }
};

// The module's window-class bookkeeping: every class the layer registered in
// this module is unregistered by Term(), and at the latest when the module is
// unloaded (a DLL's classes otherwise outlive it).
class CAtlWinModule {
public:
    HINSTANCE GetModuleInstance() const noexcept { return AtlWinModuleInstance(); }
    // Unregisters the module's classes (those with windows left stay).
    void Term() noexcept;
    // The procedure default processing calls for windows of a class this
    // module registered (DefWindowProcW for an own class); null for others.
    WNDPROC GetOriginalProc(ATOM atom) const noexcept;
};
CAtlWinModule& AtlWinModule() noexcept;

// ---------------------------------------------------------------------------
// Message maps

// A message as it is being processed, with the handled flag of the map.
struct _ATL_MSG : public MSG {
    BOOL bHandled;

    _ATL_MSG() noexcept : MSG{}, bHandled(TRUE) {}
    _ATL_MSG(HWND hWnd, UINT uMsg, WPARAM wParamIn, LPARAM lParamIn, BOOL handled = TRUE) noexcept
        : MSG{}, bHandled(handled) {
        hwnd = hWnd;
        message = uMsg;
        wParam = wParamIn;
        lParam = lParamIn;
    }
};

// The one virtual every message map fills (BEGIN_MSG_MAP ... END_MSG_MAP).
// Answers TRUE when the message was handled, with its result in lResult.
class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;
};

namespace detail {

// The link from a window to the object serving it. dispatch runs the
// object's message processing for one message.
struct WindowBinding {
    using Dispatch = LRESULT (*)(WindowBinding& binding, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    Dispatch dispatch = nullptr;
    void* owner = nullptr;
    ATOM expectedAtom = 0;  // while creating: the class the new window must have
};

// The window procedure of every class and subclass of this module's layer.
LRESULT CALLBACK LayerWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

WindowBinding* FindBinding(HWND hWnd) noexcept;
bool Bind(HWND hWnd, WindowBinding* binding) noexcept;
void Unbind(HWND hWnd, const WindowBinding* binding) noexcept;

// While alive, the next window of binding->expectedAtom that this thread
// creates is bound to binding at its first message.
class PendingCreation {
public:
    explicit PendingCreation(WindowBinding* binding) noexcept;
    ~PendingCreation();
    PendingCreation(const PendingCreation&) = delete;
    PendingCreation& operator=(const PendingCreation&) = delete;

private:
    WindowBinding* previous_;
};

// The child window a notification of hWndParent comes from, when it is a
// real child of hWndParent; null otherwise (and for messages that are never
// reflected).
HWND FindReflectionTarget(HWND hWndParent, UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept;

// True for the notification messages that reflection and forwarding handle.
bool IsNotificationMessage(UINT uMsg) noexcept;

// Default processing for a message whose handler threw.
LRESULT GuardedCall(WNDPROC proc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace detail

// The message-map part of a window implementation: the message being
// processed and notification reflection/forwarding.
template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
public:
    enum { WINSTATE_DESTROYED = 0x00000001 };

    const _ATL_MSG* m_pCurrentMsg = nullptr;
    DWORD m_dwState = 0;

    CWindowImplRoot() noexcept {}
    virtual ~CWindowImplRoot() {}

    // The message being processed (null outside message processing).
    const _ATL_MSG* GetCurrentMessage() const noexcept { return m_pCurrentMsg; }
    BOOL IsMsgHandled() const noexcept { return m_pCurrentMsg ? m_pCurrentMsg->bHandled : FALSE; }
    void SetMsgHandled(BOOL bHandled) noexcept {
        if (m_pCurrentMsg) const_cast<_ATL_MSG*>(m_pCurrentMsg)->bHandled = bHandled;
    }

    // Sends a child's notification back to that child as OCM__BASE + uMsg
    // and answers its result. Without a real child window to send it to,
    // bHandled is set to FALSE (and 1 answered).
    LRESULT ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) noexcept {
        HWND child = detail::FindReflectionTarget(this->m_hWnd, uMsg, wParam, lParam);
        if (!child) {
            bHandled = FALSE;
            return 1;
        }
        return ::SendMessageW(child, OCM__BASE + uMsg, wParam, lParam);
    }

    // Passes a notification message on to the parent window unchanged.
    LRESULT ForwardNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) noexcept {
        if (!detail::IsNotificationMessage(uMsg)) {
            bHandled = FALSE;
            return 0;
        }
        return ::SendMessageW(::GetParent(this->m_hWnd), uMsg, wParam, lParam);
    }

    // For a reflected message (OCM__BASE ... OCM__LAST) that the child does
    // not handle: the system default processing of the original message.
    static BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                         LRESULT& lResult) noexcept {
        if (uMsg < OCM__BASE || uMsg > OCM__LAST) return FALSE;
        lResult = ::DefWindowProcW(hWnd, uMsg - OCM__BASE, wParam, lParam);
        return TRUE;
    }
};

// A window implementation: binds the object to a window it creates or
// subclasses and runs its message map for every message.
//
// Virtual functions, in this order after the message map's
// ProcessWindowMessage and the destructor: GetWindowProc, OnFinalMessage.
template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    // Where default processing goes: DefWindowProcW, the original class
    // procedure of a superclass, or the previous procedure of a subclassed
    // window.
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

    CWindowImplBaseT() noexcept {
        binding_.dispatch = &CWindowImplBaseT::Dispatch;
        binding_.owner = this;
    }
    // An object destroyed while its window lives lets go of the window: the
    // window keeps working with its default processing.
    ~CWindowImplBaseT() override { Release(); }
    CWindowImplBaseT(const CWindowImplBaseT&) = delete;
    CWindowImplBaseT& operator=(const CWindowImplBaseT&) = delete;

    static DWORD GetWndStyle(DWORD dwStyle) noexcept { return TWinTraits::GetWndStyle(dwStyle); }
    static DWORD GetWndExStyle(DWORD dwExStyle) noexcept { return TWinTraits::GetWndExStyle(dwExStyle); }

    // The procedure this object installs; it must find the object through
    // the module's binding (an override normally calls back into it).
    virtual WNDPROC GetWindowProc() { return &detail::LayerWindowProc; }
    // Runs once after the window processed WM_NCDESTROY, when m_hWnd is
    // already null. The object may delete itself here.
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    // Creates a window of the registered class atom, bound to this object.
    HWND Create(HWND hWndParent, _U_RECT rect, LPCWSTR szWindowName, DWORD dwStyle, DWORD dwExStyle,
                _U_MENUorID MenuOrID, ATOM atom, LPVOID lpCreateParam) noexcept {
        if (atom == 0 || this->m_hWnd != nullptr) return nullptr;
        int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
        if (rect.m_lpRect) {
            x = rect.m_lpRect->left;
            y = rect.m_lpRect->top;
            cx = rect.m_lpRect->right - rect.m_lpRect->left;
            cy = rect.m_lpRect->bottom - rect.m_lpRect->top;
        }
        binding_.expectedAtom = atom;
        HWND hWnd;
        {
            detail::PendingCreation pending(&binding_);
            hWnd = ::CreateWindowExW(dwExStyle, MAKEINTATOM(atom), szWindowName, dwStyle, x, y, cx, cy, hWndParent,
                                     MenuOrID.m_hMenu, AtlWinModuleInstance(), lpCreateParam);
        }
        binding_.expectedAtom = 0;
        return hWnd;
    }

    // Destroys the window. The object is not touched afterwards (it may have
    // deleted itself in OnFinalMessage).
    BOOL DestroyWindow() noexcept {
        HWND hWnd = this->m_hWnd;
        return hWnd ? ::DestroyWindow(hWnd) : FALSE;
    }

    // Serves an existing window: installs GetWindowProc() and keeps its
    // previous procedure for default processing. FALSE when this object
    // already has a window, hWnd is no window, or another object of this
    // module already serves it.
    BOOL SubclassWindow(HWND hWnd) noexcept {
        if (this->m_hWnd != nullptr || !::IsWindow(hWnd)) return FALSE;
        if (!detail::Bind(hWnd, &binding_)) return FALSE;
        WNDPROC ours = GetWindowProc();
        WNDPROC previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
        if (previous == &detail::LayerWindowProc) {
            // A window of one of this module's classes that no object serves:
            // default processing goes to its class's original procedure.
            previous = AtlWinModule().GetOriginalProc(static_cast<ATOM>(::GetClassWord(hWnd, GCW_ATOM)));
            if (!previous) previous = ::DefWindowProcW;
        }
        if (!::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ours))) {
            detail::Unbind(hWnd, &binding_);
            return FALSE;
        }
        m_pfnSuperWindowProc = previous;
        subclassed_ = true;
        this->m_hWnd = hWnd;
        return TRUE;
    }

    // Gives a subclassed window back its previous procedure and answers it.
    // Null when the window was created (not subclassed) by this object, or
    // when another procedure was installed on top of ours since (unless
    // bForce, which puts the previous procedure back all the same).
    HWND UnsubclassWindow(BOOL bForce = FALSE) noexcept {
        HWND hWnd = this->m_hWnd;
        if (!hWnd || !subclassed_) return nullptr;
        WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
        if (current != GetWindowProc() && !bForce) return nullptr;
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        detail::Unbind(hWnd, &binding_);
        subclassed_ = false;
        m_pfnSuperWindowProc = ::DefWindowProcW;
        this->m_hWnd = nullptr;
        return hWnd;
    }

    // Default processing of the message being processed (0 outside message
    // processing).
    LRESULT DefWindowProc() noexcept {
        const _ATL_MSG* msg = this->m_pCurrentMsg;
        return msg ? ::CallWindowProcW(m_pfnSuperWindowProc, msg->hwnd, msg->message, msg->wParam, msg->lParam)
                   : 0;
    }
    // Default processing of any message for this window.
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }

private:
    static LRESULT Dispatch(detail::WindowBinding& binding, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<CWindowImplBaseT*>(binding.owner);
        if (self->m_hWnd == nullptr) self->m_hWnd = hWnd;  // first message of a window being created

        _ATL_MSG msg(hWnd, uMsg, wParam, lParam);
        const _ATL_MSG* outer = self->m_pCurrentMsg;
        self->m_pCurrentMsg = &msg;

        LRESULT lResult = 0;
        bool threw = true;
        const BOOL handled = platform::GuardCallback<BOOL>("ATL::CWindowImpl message handler", FALSE, [&] {
            const BOOL h = self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0);
            threw = false;
            return h;
        });
        if (threw) lResult = 0;
        if (!handled || threw) lResult = detail::GuardedCall(self->m_pfnSuperWindowProc, hWnd, uMsg, wParam, lParam);

        if (uMsg == WM_NCDESTROY) {
            if (self->subclassed_ &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == self->GetWindowProc()) {
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
            }
            detail::Unbind(hWnd, &self->binding_);
            self->subclassed_ = false;
            self->m_dwState |= CWindowImplRoot<TBase>::WINSTATE_DESTROYED;
        }

        self->m_pCurrentMsg = outer;
        if ((self->m_dwState & CWindowImplRoot<TBase>::WINSTATE_DESTROYED) && outer == nullptr) {
            // The outermost message of a destroyed window has finished: the
            // object is free now (it may delete itself in OnFinalMessage).
            self->m_dwState &= ~static_cast<DWORD>(CWindowImplRoot<TBase>::WINSTATE_DESTROYED);
            HWND finished = self->m_hWnd;
            self->m_hWnd = nullptr;
            self->m_pfnSuperWindowProc = ::DefWindowProcW;
            platform::GuardCallback<int>("ATL::CWindowImpl::OnFinalMessage", 0, [&] {
                self->OnFinalMessage(finished);
                return 0;
            });
        }
        return lResult;
    }

    void Release() noexcept {
        HWND hWnd = this->m_hWnd;
        if (!hWnd) return;
        if (::IsWindow(hWnd)) {
            if (subclassed_ &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &detail::LayerWindowProc) {
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
            }
            detail::Unbind(hWnd, &binding_);
        }
        this->m_hWnd = nullptr;
    }

    detail::WindowBinding binding_;
    bool subclassed_ = false;
};

typedef CWindowImplBaseT<CWindow> CWindowImplBase;

// Class information for a window implementation (put one inside the class).
// DECLARE_WND_CLASS: an own class with CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS |
// CS_PARENTDC | CS_SAVEBITS (0x88B), the arrow cursor and no brush.
// DECLARE_WND_CLASS_EX: an own class with the given style and background
// colour index (-1 for none). DECLARE_WND_SUPERCLASS: a superclass of
// OrigWndClassName with that class's settings; DECLARE_WND_SUPERCLASS_EX
// replaces its class style. A null name is replaced by a generated one.
#define DECLARE_WND_CLASS(WndClassName) \
    DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS, -1)

#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                         \
    static ATL::CWndClassInfo& GetWndClassInfo() {                                               \
        static ATL::CWndClassInfo wc = ATL::CWndClassInfo::OwnClass(WndClassName, style, bkgnd); \
        return wc;                                                                               \
    }

#define DECLARE_WND_SUPERCLASS(WndClassName, OrigWndClassName) \
    DECLARE_WND_SUPERCLASS_EX(WndClassName, OrigWndClassName, 0)

#define DECLARE_WND_SUPERCLASS_EX(WndClassName, OrigWndClassName, style)                                   \
    static ATL::CWndClassInfo& GetWndClassInfo() {                                                         \
        static ATL::CWndClassInfo wc = ATL::CWndClassInfo::Superclass(WndClassName, OrigWndClassName, style); \
        return wc;                                                                                         \
    }

// A window implementation of class T over TBase (CWindow or a control
// wrapper). Create registers T's class once and creates the window with
// T's procedure. When T's class information names no class to superclass,
// the wrapper's class (TBase::GetWndClassName(), e.g. "SysListView32") is
// superclassed; for plain CWindow an own class is registered.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
public:
    DECLARE_WND_CLASS(nullptr)

    // A style or extended style of 0 takes the traits' value; a null rect
    // lets the system choose.
    HWND Create(HWND hWndParent, _U_RECT rect = nullptr, LPCWSTR szWindowName = nullptr, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, _U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = nullptr) noexcept {
        return CreateOfClass(T::GetWndClassInfo(), hWndParent, rect, szWindowName, dwStyle, dwExStyle, MenuOrID,
                             lpCreateParam);
    }

    // Create with the window class `info` instead of T's own: how a class
    // derived from T gets a window class of its own.
    HWND CreateOfClass(CWndClassInfo& info, HWND hWndParent, _U_RECT rect = nullptr, LPCWSTR szWindowName = nullptr,
                       DWORD dwStyle = 0, DWORD dwExStyle = 0, _U_MENUorID MenuOrID = 0U,
                       LPVOID lpCreateParam = nullptr) noexcept {
        if (info.m_lpszOrigName == nullptr && info.m_atom == 0) {
            if (LPCWSTR wrapped = T::GetWndClassName()) {
                // Superclass the wrapped control with all of its own settings.
                info.m_lpszOrigName = wrapped;
                info.m_wc.style = 0;
                info.m_lpszCursorID = nullptr;
            }
        }
        const ATOM atom = info.Register(&this->m_pfnSuperWindowProc);
        return CWindowImplBaseT<TBase, TWinTraits>::Create(hWndParent, rect, szWindowName, T::GetWndStyle(dwStyle),
                                                           T::GetWndExStyle(dwExStyle), MenuOrID, atom,
                                                           lpCreateParam);
    }
};

// ---------------------------------------------------------------------------
// Message-map macros. Inside the class:
//
//   BEGIN_MSG_MAP(CMyWindow)
//       MESSAGE_HANDLER(WM_PAINT, OnPaint)       // LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL& bHandled)
//       COMMAND_ID_HANDLER(IDOK, OnOk)           // LRESULT OnOk(WORD code, WORD id, HWND, BOOL& bHandled)
//       NOTIFY_CODE_HANDLER(NM_CLICK, OnClick)   // LRESULT OnClick(int id, LPNMHDR, BOOL& bHandled)
//       CHAIN_MSG_MAP(CBaseWindow)
//       REFLECT_NOTIFICATIONS()
//   ALT_MSG_MAP(1)
//       ...
//   END_MSG_MAP()
//
// A handler is called with bHandled TRUE; setting it FALSE lets the search
// go on to the following entries (and finally to default processing).

#define BEGIN_MSG_MAP(theClass)                                                                   \
public:                                                                                           \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, \
                              DWORD dwMsgMapID = 0) {                                             \
        BOOL bHandled = TRUE;                                                                     \
        (void)hWnd;                                                                               \
        (void)uMsg;                                                                               \
        (void)wParam;                                                                             \
        (void)lParam;                                                                             \
        (void)lResult;                                                                            \
        (void)bHandled;                                                                           \
        switch (dwMsgMapID) {                                                                     \
        case 0:

#define ALT_MSG_MAP(msgMapID) \
    break;                    \
    case msgMapID:

// A class with a message map that handles nothing.
#define DECLARE_EMPTY_MSG_MAP()                                                                  \
public:                                                                                          \
    BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD = 0) { return FALSE; }

#define END_MSG_MAP() \
    break;            \
    default:          \
        break;        \
        }             \
        return FALSE; \
        }

#define MESSAGE_HANDLER(msg, func)                      \
    if (uMsg == static_cast<UINT>(msg)) {               \
        bHandled = TRUE;                                \
        lResult = func(uMsg, wParam, lParam, bHandled); \
        if (bHandled) return TRUE;                      \
    }

// The range tests compare offsets from the first value, so that a range
// starting at 0 is no always-true comparison.
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)                                 \
    if (static_cast<UINT>(uMsg - static_cast<UINT>(msgFirst)) <=                       \
        static_cast<UINT>(static_cast<UINT>(msgLast) - static_cast<UINT>(msgFirst))) { \
        bHandled = TRUE;                                                               \
        lResult = func(uMsg, wParam, lParam, bHandled);                                \
        if (bHandled) return TRUE;                                                     \
    }

// WM_COMMAND entries (and OCM_COMMAND ones in a child that takes reflected
// notifications): func(WORD code, WORD id, HWND control, BOOL& bHandled).
#define ATL_COMMAND_ENTRY_(message, condition, func)                                              \
    if (uMsg == static_cast<UINT>(message) && (condition)) {                                      \
        bHandled = TRUE;                                                                          \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
        if (bHandled) return TRUE;                                                                \
    }
#define ATL_COMMAND_ID_IS_(id) (LOWORD(wParam) == static_cast<WORD>(id))
#define ATL_COMMAND_CODE_IS_(code) (HIWORD(wParam) == static_cast<WORD>(code))
#define ATL_COMMAND_ID_IN_(idFirst, idLast)                           \
    (static_cast<WORD>(LOWORD(wParam) - static_cast<WORD>(idFirst)) <= \
     static_cast<WORD>(static_cast<WORD>(idLast) - static_cast<WORD>(idFirst)))

#define COMMAND_HANDLER(id, code, func) \
    ATL_COMMAND_ENTRY_(WM_COMMAND, ATL_COMMAND_ID_IS_(id) && ATL_COMMAND_CODE_IS_(code), func)
#define COMMAND_ID_HANDLER(id, func) ATL_COMMAND_ENTRY_(WM_COMMAND, ATL_COMMAND_ID_IS_(id), func)
#define COMMAND_CODE_HANDLER(code, func) ATL_COMMAND_ENTRY_(WM_COMMAND, ATL_COMMAND_CODE_IS_(code), func)
#define COMMAND_RANGE_HANDLER(idFirst, idLast, func) \
    ATL_COMMAND_ENTRY_(WM_COMMAND, ATL_COMMAND_ID_IN_(idFirst, idLast), func)
#define REFLECTED_COMMAND_HANDLER(id, code, func) \
    ATL_COMMAND_ENTRY_(OCM_COMMAND, ATL_COMMAND_ID_IS_(id) && ATL_COMMAND_CODE_IS_(code), func)
#define REFLECTED_COMMAND_ID_HANDLER(id, func) ATL_COMMAND_ENTRY_(OCM_COMMAND, ATL_COMMAND_ID_IS_(id), func)
#define REFLECTED_COMMAND_CODE_HANDLER(code, func) ATL_COMMAND_ENTRY_(OCM_COMMAND, ATL_COMMAND_CODE_IS_(code), func)
#define REFLECTED_COMMAND_RANGE_HANDLER(idFirst, idLast, func) \
    ATL_COMMAND_ENTRY_(OCM_COMMAND, ATL_COMMAND_ID_IN_(idFirst, idLast), func)

// WM_NOTIFY entries (and OCM_NOTIFY ones): func(int id, LPNMHDR, BOOL& bHandled).
#define ATL_NOTIFY_ENTRY_(message, condition, func)                                            \
    if (uMsg == static_cast<UINT>(message) && lParam != 0 && (condition)) {                    \
        bHandled = TRUE;                                                                       \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled); \
        if (bHandled) return TRUE;                                                             \
    }
#define ATL_NOTIFY_ID_IS_(id) (reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id))
#define ATL_NOTIFY_CODE_IS_(cd) (reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd))
#define ATL_NOTIFY_ID_IN_(idFirst, idLast)                                                             \
    (static_cast<UINT_PTR>(reinterpret_cast<LPNMHDR>(lParam)->idFrom - static_cast<UINT_PTR>(idFirst)) <= \
     static_cast<UINT_PTR>(static_cast<UINT_PTR>(idLast) - static_cast<UINT_PTR>(idFirst)))

#define NOTIFY_HANDLER(id, cd, func) ATL_NOTIFY_ENTRY_(WM_NOTIFY, ATL_NOTIFY_ID_IS_(id) && ATL_NOTIFY_CODE_IS_(cd), func)
#define NOTIFY_ID_HANDLER(id, func) ATL_NOTIFY_ENTRY_(WM_NOTIFY, ATL_NOTIFY_ID_IS_(id), func)
#define NOTIFY_CODE_HANDLER(cd, func) ATL_NOTIFY_ENTRY_(WM_NOTIFY, ATL_NOTIFY_CODE_IS_(cd), func)
#define NOTIFY_RANGE_HANDLER(idFirst, idLast, func) \
    ATL_NOTIFY_ENTRY_(WM_NOTIFY, ATL_NOTIFY_ID_IN_(idFirst, idLast), func)
#define REFLECTED_NOTIFY_HANDLER(id, cd, func) \
    ATL_NOTIFY_ENTRY_(OCM_NOTIFY, ATL_NOTIFY_ID_IS_(id) && ATL_NOTIFY_CODE_IS_(cd), func)
#define REFLECTED_NOTIFY_ID_HANDLER(id, func) ATL_NOTIFY_ENTRY_(OCM_NOTIFY, ATL_NOTIFY_ID_IS_(id), func)
#define REFLECTED_NOTIFY_CODE_HANDLER(cd, func) ATL_NOTIFY_ENTRY_(OCM_NOTIFY, ATL_NOTIFY_CODE_IS_(cd), func)
#define REFLECTED_NOTIFY_RANGE_HANDLER(idFirst, idLast, func) \
    ATL_NOTIFY_ENTRY_(OCM_NOTIFY, ATL_NOTIFY_ID_IN_(idFirst, idLast), func)

// Runs the message map of a base class (its map 0).
#define CHAIN_MSG_MAP(theChainClass)                                                          \
    {                                                                                         \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
    }

#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                            \
    {                                                                                         \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) return TRUE; \
    }

// Runs the message map of a member object (its map 0).
#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                  \
    {                                                                                         \
        if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
    }

#define CHAIN_MSG_MAP_ALT_MEMBER(theChainMember, msgMapID)                                    \
    {                                                                                         \
        if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) return TRUE; \
    }

// Sends notifications of child windows back to them (OCM__BASE + message).
#define REFLECT_NOTIFICATIONS()                                               \
    {                                                                         \
        bHandled = TRUE;                                                      \
        lResult = this->ReflectNotifications(uMsg, wParam, lParam, bHandled); \
        if (bHandled) return TRUE;                                            \
    }

// In a child: a reflected message it does not handle gets the system's
// default processing of the original message.
#define DEFAULT_REFLECTION_HANDLER()                                                    \
    if (this->DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

// Passes notification messages on to the parent window.
#define FORWARD_NOTIFICATIONS()                                               \
    {                                                                         \
        bHandled = TRUE;                                                      \
        lResult = this->ForwardNotifications(uMsg, wParam, lParam, bHandled); \
        if (bHandled) return TRUE;                                            \
    }

}  // namespace ATL

using namespace ATL;
