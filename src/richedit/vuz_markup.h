// The rich edit's own markup: an 8-bit string in a code page the caller
// chooses that carries text with its character formatting, emoticons and
// pictures.
//
//   \C<colour>      text colour ("%#x")            \B \I \U \D  switch an effect
//   \S<pt>.<twips>  height ("%#x" both)            \T<text>     text ("\" doubled)
//   \F<face>        face name (HTML-escaped)       \R           reset the format
//   \P<value><      a picture (MD5 key or path with "/" for "\"), optionally
//                   followed by \Z<n>key<m>desc\Z (byte lengths, decimal)
//
// The writer is exact and lossless: a surrogate pair is converted as one
// character, a backslash in an emoticon key is doubled like any other text.
// The reader accepts any input: key-block lengths outside 0..remaining bytes
// insert no picture, other malformed pieces are skipped; it never fails on
// the markup itself.
#pragma once

#include <windows.h>

#include <string>

#include "dazuve/RichEditHolder.h"

namespace vuz {

// How the writer names a picture: always by its file (the clipboard copy), or
// by its picture key when one is known (the host's commands).
enum class PictureMode { File, Key };

// The rich edit the markup is written from or read into.
struct Target {
    HWND edit = nullptr;
    dazuve::IRichEditHolder* holder = nullptr;  // may be null
    bool canPasteImage = false;
    bool useQuickReplySearch = false;
};

// The character format the markup carries.
struct Format {
    DWORD effects = 0;  // CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT
    LONG height = 0;    // twips
    COLORREF color = 0;
    std::wstring face;
};

// The writer's state for one walk: what was written last, so that only
// changes are written. Text is appended one character (or surrogate pair) at a
// time with its format; objects in between.
class MarkupWriter {
public:
    explicit MarkupWriter(UINT codePage) : codePage_(codePage) {}

    // One character: a single UTF-16 unit or a surrogate pair (count 2).
    void AppendChar(const Format& format, const wchar_t* units, int count);
    // A built-in emoticon: its key as text.
    void AppendEmoticon(const std::wstring& key);
    // A picture named by value, with its key block when key is not empty.
    void AppendPicture(const std::wstring& value, const std::wstring& key, const std::wstring& desc);

    const std::string& Markup() const noexcept { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void WriteFormatChanges(const Format& format);

    UINT codePage_;
    std::string out_;
    Format previous_;
    bool colorWritten_ = false;
    bool sizeWritten_ = false;
    bool faceWritten_ = false;
    bool pendingText_ = false;
};

// UTF-16 to the code page and back with the system's conversions (no flags);
// false when the conversion fails (an empty input fails too).
bool ToCodePage(UINT codePage, const wchar_t* text, int count, std::string* out);
bool FromCodePage(UINT codePage, const char* text, int count, std::wstring* out);

// Face names in the markup: carriage returns dropped, ", ', <, > as entities.
std::wstring EscapeHtml(const std::wstring& text);

// Markup of [start, end) of the rich edit (the selection is left at the end
// of the walk). Empty without an OLE interface.
std::string WriteRange(const Target& target, LONG start, LONG end, UINT codePage, PictureMode mode);
// Markup of the selection; the selection is restored afterwards. Empty for an
// empty selection.
std::string WriteSelection(const Target& target, UINT codePage, PictureMode mode);

// Inserts the markup at the selection (the first text replaces it).
void Parse(const Target& target, UINT codePage, const std::string& markup);

// The text of the markup (text runs and emoticon keys; pictures and formats
// left out), in the markup's code page.
std::string ToPlainText(const std::string& markup, UINT codePage = CP_UTF8);

}  // namespace vuz
