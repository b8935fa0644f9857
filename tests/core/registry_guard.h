// Tests that terminate the plug-in or register classes of their own put the
// library's registry back as it was after loading.
#pragma once

#include "core/class_registration.h"
#include "core/plugin.h"
#include "core/registry.h"

namespace coretest {

// Destroys the registry and registers the library's classes again (their
// maps were built at load and are not built twice).
inline void RestoreLibraryRegistry() {
    GetVazUIPlugin()->Terminate();
    const core::ClassList classes = core::LibraryClasses();
    core::RegisterClasses(classes.entries, classes.count);
}

// Restores the registry when the test ends, whatever it did to it.
class RegistryGuard {
public:
    RegistryGuard() = default;
    RegistryGuard(const RegistryGuard&) = delete;
    RegistryGuard& operator=(const RegistryGuard&) = delete;
    ~RegistryGuard() { RestoreLibraryRegistry(); }
};

}  // namespace coretest
