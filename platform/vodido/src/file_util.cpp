/*
 * Converts text, creates folders, appends to files and copies strings into caller buffers for the
 * logging code. Failed Windows calls come back as false or an empty string, without an error code.
 */
#include "file_util.h"

#include <windows.h>

#include <climits>

#include "platform/file_read.h"

namespace vodido {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    // A UTF-16 unit takes at most three UTF-8 bytes, so this limit keeps the byte count within an
    // int.
    if (text.empty() || text.size() > INT_MAX / 4) return std::string();
    const int wlen = static_cast<int>(text.size());
    const int len = WideCharToMultiByte(CP_UTF8, 0, text.data(), wlen, nullptr, 0, nullptr, nullptr);
    if (len <= 0) return std::string();
    std::string out(static_cast<size_t>(len), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wlen, &out[0], len, nullptr, nullptr);
    return out;
}

bool CreateFolderTree(const std::wstring& folder) {
    if (folder.empty()) return false;
    // Skip the root: "X:\" or the "\\server\share\" of a UNC path.
    size_t start = 0;
    if (folder.size() >= 2 && folder[1] == L':') {
        start = 3;
    } else if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
        int seen = 0;
        for (start = 2; start < folder.size() && seen < 2; ++start)
            if (IsSeparator(folder[start])) ++seen;
    }
    // Creates each level in turn, parents first: C:\logs\app starts at index 3 and tries C:\logs,
    // then C:\logs\app.
    for (size_t i = start; i <= folder.size(); ++i) {
        if (i < folder.size() && !IsSeparator(folder[i])) continue;
        const std::wstring part = folder.substr(0, i);
        if (part.empty() || IsSeparator(part.back())) continue;
        // CreateDirectoryW can fail with another error, such as access denied, on a folder that
        // exists, so the attributes decide whether the walk goes on.
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            const DWORD attrs = GetFileAttributesW(part.c_str());
            if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return false;
        }
    }
    const DWORD attrs = GetFileAttributesW(folder.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

bool AppendToFile(const std::wstring& path, const std::string& bytes) {
    if (bytes.size() > MAXDWORD) return false;
    // FILE_APPEND_DATA without FILE_WRITE_DATA puts each write at the current end of the file, so
    // no seek is needed.
    platform::FileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A result of capacity or more means the text was cut: abcdef with capacity 4 stores abc and
// returns 6. A null buffer just asks for the length.
int CopyOut(const std::wstring& text, wchar_t* buffer, int capacity) {
    if (buffer && capacity > 0) {
        const size_t n = text.size() < static_cast<size_t>(capacity - 1) ? text.size()
                                                                          : static_cast<size_t>(capacity - 1);
        text.copy(buffer, n);
        buffer[n] = L'\0';
    }
    return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
}

}  // namespace vodido
