// Shared by the framework's event, routing and windowless sources (not
// exported).
#pragma once

#include <windows.h>

#include "vuruzo/component.h"

namespace vuruzo {

// The whole path of one event to a component, with a reference held on it:
// its sink and the handlers registered to run first, then its own
// DispatchEvent, then the handlers registered to run after it. True when
// handled; *result holds the answer.
bool DeliverEvent(CUIComponent* target, IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                  long* result) noexcept;

// The sink and the "before" handlers only (step one of DeliverEvent).
bool DeliverToSink(CUIComponent* target, IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                   long* result) noexcept;

// The windowless base part of a live component, or null for any other one.
CNoneWindowComponentBase* AsWindowless(CUIComponent* component) noexcept;
void RegisterWindowless(CNoneWindowComponentBase* component);
void UnregisterWindowless(CNoneWindowComponentBase* component) noexcept;

// The CUIComponent part of a component, with one reference; null when it is
// not one of the framework's.
CUIComponent* ComponentPart(IUIComponent* component) noexcept;

// The string ID the UI core keeps for a numeric command ID (valid for the
// life of the process), or null.
const wchar_t* CommandStringIdOf(long id) noexcept;

}  // namespace vuruzo
