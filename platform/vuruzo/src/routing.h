// The routing steps of a framework window's message path, shared by the
// window base's message handling and the windowless/event side. Each answers
// "handled"; results go through *result (may not be null).
#pragma once

#include <windows.h>

#include "vuruzo/component.h"
#include "vuruzo/ui_event.h"

namespace vuruzo {

// Step (a): replaces a WM_COMMAND's wParam by the address of a CommandRecord
// built in storage (code, id, lParam, string ID), so the later steps see the
// record. Answers true when it converted (msg was WM_COMMAND); msg, lParam
// are left as they were.
bool RouteConvertCommand(CUIComponent* self, UINT& msg, WPARAM& wParam, LPARAM& lParam, CommandRecord& storage);

// Step (b): the component's sink, then the handlers registered with
// UI_EVENT_BEFORE; true when one of them handled the event.
bool RouteToSink(CUIComponent* self, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Step (c): hot tracking and delivery of the routed keyboard, mouse, focus
// and timer messages to the host's windowless children (each held across its
// call); true when a child handled the message.
bool RouteToWindowlessChildren(CUIComponent* host, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                               LRESULT* result);

// Step (e): the handlers registered with UI_EVENT_AFTER, whatever the
// component answered; they may set *handled and *result.
void RouteToRegisteredHandlers(CUIComponent* self, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                               LRESULT* result, BOOL* handled);

// Paints the host's visible windowless children into dc, in child order.
void PaintWindowlessChildren(CUIComponent* host, HDC dc);

}  // namespace vuruzo
