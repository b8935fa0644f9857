// Small file helpers of the logging module.
#pragma once

#include <string>

namespace vodido {

// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
std::string ToUtf8(const std::wstring& text);

// Creates `folder` and every missing parent; true when it exists afterwards.
bool CreateFolderTree(const std::wstring& folder);

// Appends `bytes` to `path` with one write, creating the file when missing.
// Other processes may append to the same file at the same time.
bool AppendToFile(const std::wstring& path, const std::string& bytes);

// Copies `text` into `buffer` (NUL-terminated, truncated to `capacity`) and
// answers the length of `text`.
int CopyOut(const std::wstring& text, wchar_t* buffer, int capacity);

}  // namespace vodido
