// The call trace tests ask for through the VODIDO_TRACE_FILE variable.
#pragma once

#include <string>

namespace vodido {

// Reads the variable; called once when the module is attached.
void InitTrace() noexcept;

// Appends `line` to the trace file, when there is one.
void Trace(const std::wstring& line) noexcept;

}  // namespace vodido
