// The process-wide registry of the library's component classes: registered
// class name -> the class's static runtime descriptor.
#pragma once

#include "vuruzo/runtime_map.h"

// The registry, created on the first call; later calls answer the same one.
// Null only when it cannot be created.
CRumtimeUIComponentMap* GetUIComponentMap() noexcept;

namespace core {

// Destroys the registry (the descriptors are static and stay). The next
// GetUIComponentMap creates a new, empty one.
void DestroyUIComponentMap() noexcept;

// The descriptor registered under exactly that name, or null (also when
// there is no registry).
CRuntimeUIComponent* FindRegisteredClass(const wchar_t* className) noexcept;

}  // namespace core
