// Notifications a component sends synchronously to its parent or owner.
// The receiver may destroy the component, drop its last reference or drop
// its own while it handles the send: the component and the receiver are
// held for the length of the send, and afterwards the sender asks whether
// it is still in business (its window is the one it had) before it touches
// its window or state again.
#pragma once

#include <windows.h>

#include "core/xparam_access.h"
#include "vuruzo/component.h"

namespace core {

// Holds a window component for the length of a scope and tells whether its
// window survived what happened meanwhile.
class SendScope {
public:
    explicit SendScope(CWindowComponentBase& component) noexcept;
    ~SendScope();
    SendScope(const SendScope&) = delete;
    SendScope& operator=(const SendScope&) = delete;

    // The component still has the window it had when the scope began (and
    // had one then).
    bool Survived() const noexcept;

private:
    CWindowComponentBase& component_;
    HWND window_;
};

// Sends msg to the component's parent component as a framework message bag
// ("uiMsg", "wParam", "lParam"; the answer from "lResult"), holding both
// for the send. 0 without a parent. *survived (when given) tells whether
// the component's window outlived the send.
LRESULT NotifyParent(CWindowComponentBase& component, UINT msg, WPARAM wParam, LPARAM lParam,
                     bool* survived = nullptr);

}  // namespace core
