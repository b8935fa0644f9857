// What tests can switch and read: failing operations and call counts.
#pragma once

#include <windows.h>

namespace dazuve {

// Counts a call of operation `op` (DaZuveTestOp) and answers the failure
// set for it, or S_OK.
HRESULT EnterOp(int op) noexcept;

void SetOpFailure(int op, HRESULT hr);
long CallCount(int op) noexcept;
void ResetOps() noexcept;

}  // namespace dazuve
