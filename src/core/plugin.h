// The plug-in object the host reaches through the library's one export, its
// component factory, and the module's own state.
#pragma once

#include "vuruzo/ui_plugin.h"

// The library's only export (ordinal 1): the one static plug-in object. Never
// null, the same pointer on every call, no reference counting.
extern "C" IUIPlugin* WINAPI GetVazUIPlugin();

namespace core {

// The host object the host handed over with SetHost (null before), borrowed.
IUIHost* PluginHost() noexcept;

// The library's module handle, recorded when the DLL is attached (null when
// the library's code is linked into an executable).
HINSTANCE ModuleHandle() noexcept;

}  // namespace core
