// Theme paths: relative skin paths made absolute in the applied theme.
#include <cwchar>

#include "internal.h"
#include "platform/entry_guard.h"
#include "skin_internal.h"
#include "vuruzo/skin.h"

namespace vuruzo {

// Turns skin paths into absolute ones and hands them out as std::wstring, CString or BSTR.
// ResolveThemePath leaves absolute paths where they point and puts relative ones under the given
// theme folder, or under the host program's folder when that is empty. The one-argument form asks
// the applied skin for its folder on each call, so results follow a skin change. A null or empty
// path gives an empty string, not a folder.
std::wstring HostFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return std::wstring();
        // A truncated name fills the buffer and returns its full size, so n equal to the size
        // means grow and retry: 260, 520, 1040 and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return std::wstring();
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring CurrentThemeFolder() {
    ISkinManager* skin = CurrentSkinManager();
    if (!skin) return std::wstring();
    BSTR folder = nullptr;
    std::wstring result;
    if (SUCCEEDED(skin->GetThemeFolder(&folder)) && folder) result.assign(folder, SysStringLen(folder));
    // SysFreeString accepts null, so the failed case needs no check.
    SysFreeString(folder);
    return result;
}

namespace {

bool IsAbsolute(const std::wstring& p) {
    if (p.size() >= 2 && p[1] == L':' && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')))
        return true;
    return !p.empty() && p[0] == L'\\';  // "\\server\share" and "\rooted"
}

}  // namespace

std::wstring ResolveThemePath(const wchar_t* path, const std::wstring& themeFolder) {
    if (!path || !*path) return std::wstring();
    std::wstring p(path);
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    if (IsAbsolute(p)) return p;
    if (themeFolder.empty()) return HostFolder() + p;
    std::wstring folder = themeFolder;
    // Adds a separator only where one is missing: "C:\T" and "C:\T\" both give "C:\T\a.png" for
    // "a.png".
    if (folder.back() != L'\\') folder += L'\\';
    return folder + p;
}

std::wstring ResolveThemePath(const wchar_t* path) { return ResolveThemePath(path, CurrentThemeFolder()); }

}  // namespace vuruzo

CString MakeAbsoluteThemePath(const wchar_t* path) {
    return platform::GuardCallback<CString>("MakeAbsoluteThemePath", CString(), [&] {
        return CString(vuruzo::ResolveThemePath(path).c_str());
    });
}

HRESULT MakeAbsoluteThemePathB(const wchar_t* path, BSTR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    return platform::GuardEntry("MakeAbsoluteThemePathB", [&]() -> HRESULT {
        const std::wstring resolved = vuruzo::ResolveThemePath(path);
        *out = SysAllocStringLen(resolved.data(), static_cast<UINT>(resolved.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    });
}

CString UIGetThemeFolder() {
    return platform::GuardCallback<CString>("UIGetThemeFolder", CString(), [&] {
        return CString(vuruzo::CurrentThemeFolder().c_str());
    });
}
