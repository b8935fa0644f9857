// The host's folders as the core library sees them.
#pragma once

#include <string>

namespace dazuve {

// The host's version folder: the host executable's folder followed by
// "Vezad.ini" [Common] Version and a backslash, or the host folder alone
// when there is no such value. Computed once.
const std::wstring& VersionFolder();

}  // namespace dazuve
