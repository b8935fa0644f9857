// Reading a whole file into memory, with a size limit.
#pragma once

#include <windows.h>

#include <string>

namespace dazuve {

// Reads `path` into `bytes`. HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when
// the file or its folder is missing, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)
// past `maxBytes`, another Win32 error as its HRESULT.
HRESULT ReadWholeFile(const std::wstring& path, size_t maxBytes, std::string& bytes);

}  // namespace dazuve
