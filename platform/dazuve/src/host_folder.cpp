/*
 * Finds the folder of the running executable, reads a version name from the ini file beside it,
 * and joins the two into a path that is kept for the life of the module.
 */
#include "host_folder.h"

#include <windows.h>

#include <vector>

namespace dazuve {
namespace {

std::wstring HostExePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::wstring();
        // A truncated path returns the full buffer size, so only a smaller count is complete. The
        // buffer doubles from 260 up to 33280 characters before giving up.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        if (buffer.size() >= 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ComputeVersionFolder() {
    const std::wstring exe = HostExePath();
    const size_t cut = exe.find_last_of(L"\\/");
    // Also taken when HostExePath failed and returned an empty string.
    if (cut == std::wstring::npos) return std::wstring();
    const std::wstring host = exe.substr(0, cut + 1);
    wchar_t version[101] = L"";
    GetPrivateProfileStringW(L"Common", L"Version", L"", version, ARRAYSIZE(version),
                             (host + L"Vezad.ini").c_str());
    return version[0] ? host + version + L"\\" : host;
}

}  // namespace

const std::wstring& VersionFolder() {
    static const std::wstring folder = ComputeVersionFolder();
    return folder;
}

}  // namespace dazuve
