// The default table's texts. A key is looked up in the texts tests set, then
// in the version folder's "strings.txt", then in the built-in texts.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace dazuve {

using TextMap = std::map<std::wstring, std::wstring>;

// The text of `key`; false when no source has it.
bool FindText(const std::wstring& key, std::wstring& text);

bool IsStrict() noexcept;
void SetStrict(bool strict) noexcept;

// A null `text` makes `key` missing, hiding the other sources.
void SetTestText(const std::wstring& key, const wchar_t* text);

// Replaces the file texts with those of `path`.
HRESULT LoadStringFile(const std::wstring& path);

// No test texts, lenient, the version folder's file read again.
void ResetStrings();

// "key=text" lines of UTF-8 text (a byte-order mark is skipped). Blank
// lines and lines starting with '#' or ';' are skipped, so is a line with no
// '=' or an empty key. The key is trimmed of blanks; in the text "\n", "\t"
// and "\\" stand for a line break, a tab and a backslash. A later line for
// the same key wins.
TextMap ParseStringFile(const std::string& utf8);

}  // namespace dazuve
