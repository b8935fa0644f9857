// A tooltip window with one tool standing for a whole window: the tool is a
// TTF_IDISHWND tool (uId the window, hwnd its parent) whose text the window
// changes as the pointer moves over its content, and the tooltip sees the
// mouse only through TTM_RELAYEVENT. The tooltip is a popup owned by the
// window, so it goes when the window is destroyed.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>

#include "vuruzo/font.h"

namespace core {

// The styles of such a tooltip (always shown, no prefix, no animation or
// fade).
constexpr DWORD kWindowToolTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE;
static_assert(kWindowToolTipStyle == 0x33, "the tooltip styles");

// The tool record every comctl32 accepts: up to and with lParam.
constexpr UINT kToolInfoSize = 44;
static_assert(offsetof(TTTOOLINFOW, lpReserved) == kToolInfoSize, "TOOLINFO without lpReserved");

// Creates the tooltip at rc (the owner's component rectangle), owned by
// `window`, with the framework's default font at height -12 made into
// `font` (which must live as long as the tooltip), and adds the window's
// tool with an empty text. Null when no tooltip could be made.
HWND CreateWindowToolTip(HWND window, const RECT& rc, CResFontHelper& font);

// The window's tool, as the messages to the tooltip name it.
TTTOOLINFOW WindowTool(HWND window) noexcept;

// Gives the tooltip one mouse message of the window (time 0, point 0, 0).
void RelayToToolTip(HWND tip, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;

// Sets the window tool's text.
void SetWindowToolText(HWND tip, HWND window, const wchar_t* text) noexcept;

}  // namespace core
