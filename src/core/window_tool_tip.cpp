/*
 * Creates a tooltip for a whole window, passes it the window's messages and changes its text. No
 * state is kept here: WindowTool rebuilds the tool's identity from the window for both adding and
 * updating. CreateWindowToolTip comes first, and the other calls do nothing for a null or
 * destroyed tip.
 */
#include "core/window_tool_tip.h"

#include "atl/atlbase.h"

namespace core {

TTTOOLINFOW WindowTool(HWND window) noexcept {
    TTTOOLINFOW tool{};
    tool.cbSize = kToolInfoSize;
    tool.uFlags = TTF_IDISHWND;
    // The tooltip finds a tool by hwnd and uId together, so the window must keep the same parent
    // between adding the tool and updating its text.
    tool.hwnd = window ? ::GetParent(window) : nullptr;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    return tool;
}

HWND CreateWindowToolTip(HWND window, const RECT& rc, CResFontHelper& font) {
    if (!window || !::IsWindow(window)) return nullptr;
    const HWND tip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | kWindowToolTipStyle, rc.left, rc.top,
                                       rc.right - rc.left, rc.bottom - rc.top, window, nullptr,
                                       ATL::AtlCurrentModule(), nullptr);
    if (!tip) return nullptr;
    font.SetFont(GetDefaultFontName(), -12, FW_NORMAL);
    ::SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetFont()), TRUE);
    TTTOOLINFOW tool = WindowTool(window);
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

void RelayToToolTip(HWND tip, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (!tip || !::IsWindow(tip)) return;
    MSG relayed{};
    relayed.hwnd = window;
    relayed.message = msg;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    ::SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void SetWindowToolText(HWND tip, HWND window, const wchar_t* text) noexcept {
    if (!tip || !::IsWindow(tip)) return;
    TTTOOLINFOW tool = WindowTool(window);
    // A null text is sent as an empty one, for which the control shows no tip.
    tool.lpszText = const_cast<wchar_t*>(text ? text : L"");
    ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace core
