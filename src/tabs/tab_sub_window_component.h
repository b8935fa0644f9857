// The tab sub-window: one page of a tab control, a plain child window that
// holds other components and paints nothing of its own. With "IOFilter" on,
// the notifications its child windows send it (WM_COMMAND, WM_NOTIFY and the
// menu notification) go on to its parent component; with it off (the
// default) they are absorbed. It keeps three values for its owner
// (properties 517, 298 and 525) without using them.
// Registered as "PropetyPageComponent"; a window component.
#pragma once

#include <windows.h>
#include <comutil.h>

#include <string>

#include "atl/atlwin.h"
#include "core/component_class.h"
#include "core/io_filter_impl.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"

class CTabSubWindowComponent;

using CTabSubWindowImpl = ATL::CWindowImpl<CTabSubWindowComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CTabSubWindowComponent : public CWTLWindowComponentImpl<CTabSubWindowComponent, CTabSubWindowImpl>,
                               public CIOFilterImpl<CTabSubWindowComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(80000);
    DECLARE_WND_CLASS(L"PropetyPageComponent")

    static constexpr DWORD kCaptionBits = WS_CAPTION;

    long GetTextOne(VARIANT* out);
    long SetTextOne(VARIANT value);
    long GetTextTwo(VARIANT* out);
    long SetTextTwo(VARIANT value);
    long GetNumber(VARIANT* out);
    long SetNumber(VARIANT value);
    long GetIOFilter(VARIANT* out);
    long SetIOFilter(VARIANT value);

    // --- Operations -------------------------------------------------------------
    CTabSubWindowComponent();

    // --- Hooks ------------------------------------------------------------------
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    HRESULT AdjustBinUIResource(IBinUIResource* resource) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

    // The relay's and the event point's DispatchEvent are one.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return CWTLWindowComponentImpl::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT AdjustResourceStyle(IBinUIResource* resource);

    std::wstring textOne_;
    std::wstring textTwo_;
    long number_ = 20;
};
