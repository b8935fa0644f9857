// The hot-key edit: the system hot-key control ("msctls_hotkey32") as a
// component. The user presses a key combination and the control shows it;
// the host reads it with command 171 and sets it with 172 (the low byte of
// each entry counts). No other commands, not even the framework base's. The
// window never has a client edge; the control paints itself, also into the
// framework's paint DC.
// Registered as "HotKeyComponent" (class CHotKeyComponet, spelled so); a
// window component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"

class CHotKeyComponet;

using CHotKeyWindowImpl =
    ATL::CWindowImpl<CHotKeyComponet, WTL::CHotKeyCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

class CHotKeyComponet : public CWTLWindowComponentImpl<CHotKeyComponet, CHotKeyWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(62000);
    DECLARE_WND_SUPERCLASS(L"HotKeyComponent", HOTKEY_CLASSW)

    enum HotKeyCommand : long { kCmdGetHotKey = 171, kCmdSetHotKey = 172 };
    // The child-window identifier of the control.
    static constexpr UINT kControlId = 100;

    // --- Operations -------------------------------------------------------------
    CHotKeyComponet();

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CHotKeyComponet> Commands();
    void OnBeforeCreate(IUIComponent* parent, core::CreationSource source);
    void OnWindowCreated(core::CreationSource source);
    // Only 171 and 172: any other ID answers E_FAIL, not handled.
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    // A compiled resource: a child under a parent window, never a client edge.
    HRESULT AdjustBinUIResource(IBinUIResource* resource) override;
    // The control paints itself into the DC (WM_PAINT with the DC).
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdGetHotKey(const IXParamPtr& bag);
    HRESULT CmdSetHotKey(const IXParamPtr& bag);
    HRESULT AdjustResourceStyle(IBinUIResource* resource);
};
