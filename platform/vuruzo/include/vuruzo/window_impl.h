// The framework's own join of a component class to an ATL window, for the
// framework's window classes (and tests): T derives from
// CUIWindowComponentImpl<T, TCtrl> and supplies its window class
// information (DECLARE_WND_CLASS / DECLARE_WND_SUPERCLASS) when it wants
// more than a plain own class.
//
// Messages reach CWindowComponentBase's message path first, then ATL's
// reflection of child notifications (OCM__BASE + message), then default
// processing (the superclassed control's procedure or DefWindowProc).
#pragma once

#include "atl/atlwin.h"
#include "vuruzo/component.h"

// What every join of an ATL window implementation (TWindow, a
// CWindowImpl<T, ...>) to CWindowComponentBase shares: one reference count,
// the framework's message path before reflection, and the window-component
// slots answered from the ATL window. The library's window template is built
// on it too.
template <class TWindow>
class CUIWindowJoin : public TWindow, public CWindowComponentBase {
public:
    using WindowBase = TWindow;

    // Names both bases have: the component's reference count and its
    // invalidation (which always erases) win.
    using CWindowComponentBase::AddRef;
    using CWindowComponentBase::Invalidate;
    using CWindowComponentBase::QueryInterface;
    using CWindowComponentBase::Release;

    // ATL message map 0: the framework's message path, then reflection.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                              DWORD dwMsgMapID = 0) override {
        if (CWindowComponentBase::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID)) return TRUE;
        if (dwMsgMapID != 0) return FALSE;
        BOOL handled = TRUE;
        const LRESULT reflected = this->ReflectNotifications(uMsg, wParam, lParam, handled);
        if (!handled) return FALSE;
        lResult = reflected;
        return TRUE;
    }

    // One override for ATL's last-message hook and the framework's.
    void OnFinalMessage(HWND hWnd) override { CWindowComponentBase::OnFinalMessage(hWnd); }
    void OnFirstMessage(HWND hWnd) override { CWindowComponentBase::OnFirstMessage(hWnd); }
    HWND GetWindowHandle() override { return this->m_hWnd; }
    // The message being processed, given to the superclassed (or default)
    // window procedure; 0 outside message processing.
    LRESULT DefaultWindowProc() override { return TWindow::DefWindowProc(); }
    HWND GetParentWindow() override { return this->m_hWnd ? ::GetParent(this->m_hWnd) : nullptr; }
};

template <class T, class TCtrl = ATL::CWindow>
class CUIWindowComponentImpl
    : public CUIWindowJoin<
          ATL::CWindowImpl<T, TCtrl, ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>> {
public:
    using typename CUIWindowComponentImpl::CUIWindowJoin::WindowBase;

    // Registers T's window class once and creates the window; a style of 0
    // takes WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID menuOrId,
                 LPVOID param) override {
        return WindowBase::Create(parent, rect, name, style, exStyle, menuOrId, param);
    }
};
