// Files every module reads: an owned file handle and reading a whole file
// into memory with a size limit.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Owns a handle from CreateFileW (INVALID_HANDLE_VALUE when opening failed).
class FileHandle {
public:
    explicit FileHandle(HANDLE h) noexcept : h_(h) {}
    ~FileHandle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const noexcept { return h_; }
    bool valid() const noexcept { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Reads `path` into `bytes`. HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when
// the file or its folder is missing, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)
// past `maxBytes`, another Win32 error as its HRESULT.
HRESULT ReadWholeFile(const std::wstring& path, size_t maxBytes, std::string& bytes);

}  // namespace platform
