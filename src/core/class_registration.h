// Registration of the library's component classes: at load, every class's
// static property map is built and its runtime descriptor entered in the
// registry under the class's registered name, in one fixed order.
#pragma once

#include <cstddef>

#include "core/runtime_component.h"

namespace core {

// One class to register: its descriptor and the builder of its static
// property map (null for a class that answers a framework base's map).
struct ClassEntry {
    CRuntimeUIComponent& (*descriptor)() noexcept;
    void (*buildPropertyMap)();
};

template <class T>
constexpr ClassEntry ClassWithMap() noexcept {
    return {&DescriptorOf<T>, &T::BuildPropertyMap};
}
template <class T>
constexpr ClassEntry ClassWithoutMap() noexcept {
    return {&DescriptorOf<T>, nullptr};
}

// For each entry in order: builds the class's map (once: a class loaded
// before keeps its map), then registers its descriptor under its name. A
// class whose map or registration fails (an exception, an empty name) stays
// unregistered and the rest go on; without a registry nothing is registered.
// Answers how many were registered.
std::size_t LoadClasses(const ClassEntry* entries, std::size_t count) noexcept;

// Registers again the descriptors of the entries whose maps LoadClasses
// built, without building anything: for a host that terminated the plug-in
// and wants its classes back. Answers how many were registered.
std::size_t RegisterClasses(const ClassEntry* entries, std::size_t count) noexcept;

// The library's classes in load order.
struct ClassList {
    const ClassEntry* entries;
    std::size_t count;
};
ClassList LibraryClasses() noexcept;

}  // namespace core
