// The host's folders on disk: the executable, its folder, and the version
// folder named by "Vezad.ini" ([Common] Version) in that folder.
#pragma once

#include <windows.h>

#include <string>

namespace core {

// The host executable's full path, computed on the first call (any length).
std::wstring GetHostExePath();

// The host path cut after its last "\" or "/" (the separator kept); empty
// when the path has neither.
std::wstring GetHostFolder();

// The version folder, computed on the first call: the host folder followed
// by the configured version and a backslash, or the host folder alone when
// no version is configured.
std::wstring GetVersionFolder();

// The building blocks of the above, for any module or folder.

// The full path of `module` (null: the executable), however long; empty
// when it cannot be read.
std::wstring ModuleFileName(HMODULE module);

// `path` cut after its last "\" or "/", whichever comes later.
std::wstring FolderOfPath(const std::wstring& path);

// The version folder of a host living in `hostFolder` (with its trailing
// separator): reads `hostFolder`"Vezad.ini" [Common] Version (at most 100
// characters). An empty host folder gives an empty version folder: the ini
// file is then not looked for anywhere else.
std::wstring VersionFolderFor(const std::wstring& hostFolder);

// True for "X:\..." (or "X:/...") and UNC paths ("\\server\share...").
bool IsAbsolutePath(const std::wstring& path);

}  // namespace core
