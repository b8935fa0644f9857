/*
 * Finds where a module lives and derives from the executable's folder the folder of the configured
 * version. Each step feeds the next, and an empty string stands for failure and passes through to
 * the end. The executable path and the version folder are kept in function statics, so a later
 * change to the ini file goes unnoticed until the process restarts.
 */
#include "core/host_paths.h"

#include <vector>

namespace core {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::wstring ModuleFileName(HMODULE module) {
    // Paths can be longer than MAX_PATH; grow until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::wstring();
        // A name that filled the whole buffer may have been cut.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        // Doubling from 260 first passes 65536 at 66560, so that is the last size tried before
        // giving up.
        if (buffer.size() >= 64 * 1024) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring FolderOfPath(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

std::wstring VersionFolderFor(const std::wstring& hostFolder) {
    if (hostFolder.empty()) return std::wstring();
    wchar_t version[101] = L"";
    GetPrivateProfileStringW(L"Common", L"Version", L"", version, ARRAYSIZE(version),
                             (hostFolder + L"Vezad.ini").c_str());
    return version[0] ? hostFolder + version + L"\\" : hostFolder;
}

bool IsAbsolutePath(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) {
        const wchar_t d = path[0];
        return (d >= L'A' && d <= L'Z') || (d >= L'a' && d <= L'z');
    }
    // The third character must start a server name: "\\srv" passes, "\\\srv" does not.
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

std::wstring GetHostExePath() {
    static const std::wstring path = ModuleFileName(nullptr);
    return path;
}

std::wstring GetHostFolder() { return FolderOfPath(GetHostExePath()); }

std::wstring GetVersionFolder() {
    static const std::wstring folder = VersionFolderFor(GetHostFolder());
    return folder;
}

}  // namespace core
