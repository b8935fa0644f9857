/*
 * Keeps one heap-allocated class map behind a file-local pointer, created on demand, and looks up
 * descriptors in it by name.
 */
#include "core/registry.h"

#include <new>

#include "platform/entry_guard.h"

namespace {

CRumtimeUIComponentMap* g_registry = nullptr;

}  // namespace

CRumtimeUIComponentMap* GetUIComponentMap() noexcept {
    // A failed allocation leaves the pointer null, so the next call tries again.
    if (!g_registry) g_registry = new (std::nothrow) CRumtimeUIComponentMap();
    return g_registry;
}

namespace core {

void DestroyUIComponentMap() noexcept {
    delete g_registry;
    g_registry = nullptr;
}

CRuntimeUIComponent* FindRegisteredClass(const wchar_t* className) noexcept {
    // A lookup may itself create the registry, which then holds no classes and answers null.
    CRumtimeUIComponentMap* registry = GetUIComponentMap();
    if (!registry || !className) return nullptr;
    try {
        CRumtimeUIComponentMap::iterator it;
        return registry->Find(className, it) ? it.GetComponent() : nullptr;
    } catch (...) {
        // The lookup copies the name into a key; out of memory finds nothing.
        platform::ReportCurrentException("FindRegisteredClass");
        return nullptr;
    }
}

}  // namespace core
