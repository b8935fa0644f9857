// The framework's list of registered drop targets, in registration order.
#pragma once

#include <windows.h>

#include <vector>

struct IUIDropTarget;

namespace vuruzo {

struct DropTargetEntry {
    HWND hwnd;
    IUIDropTarget* target;  // not referenced: the target unregisters itself
};

std::vector<DropTargetEntry>& DropTargets();
bool IsDropTargetRegistered(IUIDropTarget* target) noexcept;

}  // namespace vuruzo
