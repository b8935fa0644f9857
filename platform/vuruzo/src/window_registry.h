// The framework's windows: which live window component a window belongs to.
// Filled by CWindowComponentBase from a window's first message to its last.
#pragma once

#include <windows.h>

class CWindowComponentBase;

namespace vuruzo {

// The window property every framework window carries (the component's
// CUIComponent part). Informational only: lookups use the registry, so a
// foreign window that sets the same property is not taken for ours.
extern const wchar_t kWindowComponentProperty[];

void RegisterWindowComponent(HWND hwnd, CWindowComponentBase* component);
void UnregisterWindowComponent(HWND hwnd, const CWindowComponentBase* component) noexcept;
// The live component of a framework window (borrowed, no reference); null
// for a window the framework does not know.
CWindowComponentBase* FindWindowComponent(HWND hwnd) noexcept;

}  // namespace vuruzo
