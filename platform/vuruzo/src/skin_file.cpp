// Reading a theme's "skin.ini": every section with its key=value lines.
#include <cwctype>

#include "skin_internal.h"

namespace vuruzo {
namespace {

// Buffers grow up to this many characters; a larger skin file is refused
// rather than read in part.
constexpr DWORD kMaxChars = 8u << 20;

std::wstring Trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b])) ++b;
    while (e > b && std::iswspace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Calls a GetPrivateProfile* reader that answers "size - 2" when its
// double-null list did not fit, growing the buffer until it fits.
template <class Reader>
HRESULT ReadList(Reader read, std::vector<wchar_t>* out) {
    for (DWORD size = 4096; size <= kMaxChars; size *= 2) {
        out->assign(size, L'\0');
        const DWORD n = read(out->data(), size);
        if (n < size - 2) {
            out->resize(n + 1);  // keep the final terminator
            out->push_back(L'\0');
            return S_OK;
        }
    }
    return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
}

// The strings of a double-null list.
std::vector<std::wstring> SplitList(const std::vector<wchar_t>& list) {
    std::vector<std::wstring> items;
    size_t i = 0;
    while (i < list.size() && list[i]) {
        size_t j = i;
        while (j < list.size() && list[j]) ++j;
        items.emplace_back(&list[i], j - i);
        i = j + 1;
    }
    return items;
}

}  // namespace

HRESULT ReadSkinFile(const std::wstring& path, std::vector<SkinSection>* sections) {
    sections->clear();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return HRESULT_FROM_WIN32(error ? error : ERROR_FILE_NOT_FOUND);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

    std::vector<wchar_t> names;
    HRESULT hr = ReadList(
        [&](wchar_t* buf, DWORD size) { return GetPrivateProfileSectionNamesW(buf, size, path.c_str()); }, &names);
    if (FAILED(hr)) return hr;
    for (const std::wstring& name : SplitList(names)) {
        std::vector<wchar_t> lines;
        hr = ReadList(
            [&](wchar_t* buf, DWORD size) { return GetPrivateProfileSectionW(name.c_str(), buf, size, path.c_str()); },
            &lines);
        if (FAILED(hr)) return hr;
        SkinSection section;
        section.name = name;
        for (const std::wstring& line : SplitList(lines)) {
            const std::wstring text = Trim(line);
            if (text.empty() || text[0] == L';' || text[0] == L'#') continue;
            const size_t eq = text.find(L'=');
            if (eq == std::wstring::npos || eq == 0) continue;
            std::wstring key = Trim(text.substr(0, eq));
            std::wstring value = Trim(text.substr(eq + 1));
            if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
                value = value.substr(1, value.size() - 2);
            if (!key.empty()) section.values.emplace_back(std::move(key), std::move(value));
        }
        sections->push_back(std::move(section));
    }
    return S_OK;
}

}  // namespace vuruzo
