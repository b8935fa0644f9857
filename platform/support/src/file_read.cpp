/*
 * Reads a file into memory after checking its size against the caller's limit, so nothing is
 * allocated for a file that is too large.
 */
#include "platform/file_read.h"

namespace platform {
namespace {

HRESULT LastError() {
    const DWORD e = GetLastError();
    if (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // HRESULT_FROM_WIN32(0) is S_OK, so an error code of 0 becomes E_FAIL to keep the failure
    // visible.
    return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}

}  // namespace

HRESULT ReadWholeFile(const std::wstring& path, size_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return LastError();
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size)) return LastError();
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            return LastError();
        // The file can shrink while it is read, as other writers are allowed: if 100 bytes were
        // expected and 60 arrived, the result is cut to 60.
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return S_OK;
}

}  // namespace platform
