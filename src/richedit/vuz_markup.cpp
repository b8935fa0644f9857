/*
 * Turns a stretch of a rich edit into backslash markup, reads such markup back into a rich edit,
 * and reduces it to plain text. Writing walks the control in position order: embedded objects
 * split the range, the text between them is cut into stretches of one format, and MarkupWriter
 * emits a command only where the format changes. Reading lets the commands alter a current format
 * while text runs wait in a list, which has to be flushed before an object goes in, or the order
 * would be lost. Both directions work through the control's own selection, so WriteRange leaves it
 * moved and WriteSelection puts it back.
 */
#include "richedit/vuz_markup.h"

#include <richedit.h>
#include <richole.h>

#include <comdef.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "richedit/rich_edit_pictures.h"

namespace vuz {

namespace {

// The four effects the markup can switch. Other effect bits, such as CFE_AUTOCOLOR, are left out
// so that they never count as a format change in the writer.
constexpr DWORD kEffectBits = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT;
// Serves both as the request to the control and as the test of its answer: a stretch is uniform
// only if all these bits come back.
constexpr DWORD kFormatMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
// In twips, so 180 is 9 points.
constexpr LONG kResetHeight = 180;
// Heights the reader accepts (twips); anything else leaves the height as it was.
constexpr LONG kMaxHeight = 1638 * 20;

// The "#" flag puts "0x" before nonzero values, which is what makes ParseNumber read them as
// hexadecimal: 180 becomes "0xb4". Zero comes out as a plain "0", which reads back as 0 too.
void AppendHex(std::string& out, unsigned long value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%#lx", value);
    out += buffer;
}

// ---- the code page's lead bytes (double-byte code pages) --------------------

class LeadBytes {
public:
    // The table stays all false for single-byte code pages and for UTF-8. UTF-8 needs no entries,
    // because the bytes of its multi-byte characters are never equal to a backslash.
    explicit LeadBytes(UINT codePage) {
        CPINFO info{};
        if (!::GetCPInfo(codePage, &info) || info.MaxCharSize != 2) return;
        // LeadByte holds pairs of first and last byte of a range, ended by a pair of zeros.
        for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2)
            for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1] && b < 256; ++b) lead_[b] = true;
    }
    // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
    bool IsLead(char c) const noexcept { return lead_[static_cast<unsigned char>(c)]; }

private:
    bool lead_[256] = {};
};

// ---- the rich edit -----------------------------------------------------------

LRESULT Send(HWND edit, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(edit, msg, wParam, lParam);
}

CHARRANGE GetSelection(HWND edit) {
    CHARRANGE sel{0, 0};
    Send(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    return sel;
}

void SetSelection(HWND edit, LONG from, LONG to) {
    CHARRANGE sel{from, to};
    Send(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
}

// The control clears the mask bits of attributes that differ within the selection, so the dwMask
// returned matters as much as the values. UniformFormat relies on it.
CHARFORMATW SelectionFormat(HWND edit, DWORD mask) {
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = mask;
    Send(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // Ends the name in any case, since FormatOf reads it as a terminated string.
    cf.szFaceName[LF_FACESIZE - 1] = L'\0';
    return cf;
}

Format FormatOf(const CHARFORMATW& cf) {
    Format f;
    f.effects = cf.dwEffects & kEffectBits;
    f.height = cf.yHeight;
    f.color = cf.crTextColor;
    f.face = cf.szFaceName;
    return f;
}

// The result may be shorter than to - from when the control copies less. WriteTextRun therefore
// limits its range to the text it really got.
std::wstring TextRange(HWND edit, LONG from, LONG to) {
    if (to <= from) return std::wstring();
    // One unit more than the range, for the terminator the control writes.
    std::vector<wchar_t> buffer(static_cast<size_t>(to - from) + 1, L'\0');
    TEXTRANGEW range{{from, to}, buffer.data()};
    const LRESULT copied = Send(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const size_t n = copied > 0 ? std::min<size_t>(static_cast<size_t>(copied), buffer.size() - 1) : 0;
    return std::wstring(buffer.data(), n);
}

// Keeps the control from painting and from announcing every selection step
// while the writer walks the text or the reader inserts it.
class QuietWalk {
public:
    // Only the selection-change bit is taken out of the event mask; the other notifications go on
    // as before.
    explicit QuietWalk(HWND edit) : edit_(edit) {
        mask_ = static_cast<DWORD>(Send(edit_, EM_GETEVENTMASK));
        Send(edit_, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask_ & ~static_cast<DWORD>(ENM_SELCHANGE)));
        Send(edit_, WM_SETREDRAW, FALSE);
    }
    // Runs on an exception as well, so the control is not left with painting off. Turning redraw
    // on does not repaint by itself, which is why Parse invalidates the window afterwards.
    ~QuietWalk() {
        Send(edit_, WM_SETREDRAW, TRUE);
        Send(edit_, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask_));
    }
    QuietWalk(const QuietWalk&) = delete;
    QuietWalk& operator=(const QuietWalk&) = delete;

private:
    HWND edit_;
    DWORD mask_ = 0;
};

// High and low surrogates, the two halves of a UTF-16 pair.
bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The format of [from, to) when every character in it has the same one
// (false when the range mixes formats).
bool UniformFormat(HWND edit, LONG from, LONG to, Format* out) {
    // Probing moves the selection and does not put it back; WriteSelection restores it after the
    // whole walk. On a mixed range *out stays untouched.
    SetSelection(edit, from, to);
    const CHARFORMATW cf = SelectionFormat(edit, kFormatMask);
    if ((cf.dwMask & kFormatMask) != kFormatMask) return false;
    *out = FormatOf(cf);
    return true;
}

// Text of [a, b): each character with its own format (the caret after a
// paragraph mark would report the next paragraph's), a surrogate pair as one
// character with the format of its first unit. Runs of one format are found
// by widening a range while the control reports it uniform (doubling, then
// halving back), so a run costs a few messages, not two per character; the
// output is the same as probing every character.
void WriteTextRun(HWND edit, MarkupWriter& writer, const std::wstring& text, LONG textStart, LONG a, LONG b) {
    // Positions are the control's, while indexes into text start at textStart. The limit on b
    // keeps the indexing below inside the string.
    const LONG textEnd = textStart + static_cast<LONG>(text.size());
    if (b > textEnd) b = textEnd;
    LONG i = a;
    while (i < b) {
        Format format;
        // A single character can still report an incomplete mask. Its values are then taken as
        // they come, so that the walk moves on.
        if (!UniformFormat(edit, i, i + 1, &format)) format = FormatOf(SelectionFormat(edit, kFormatMask));
        // For a run of 5 with plenty of text after it, lengths 2 and 4 are uniform and 8 is mixed.
        // Halving then finds 6 mixed and 5 uniform, and stops with good = 5 and bad = 6.
        LONG good = 1;  // [i, i + good) is known uniform
        LONG bad = 0;   // [i, i + bad) is known mixed (0: none found yet)
        Format probe;
        // Ends at the first mixed length or when the rest up to b is uniform. In the second case
        // bad stays 0 and the halving loop below does not run.
        for (LONG len = 2; bad == 0 && good < b - i;) {
            const LONG tryLen = std::min(len, b - i);
            if (UniformFormat(edit, i, i + tryLen, &probe)) {
                good = tryLen;
                len *= 2;
            } else {
                bad = tryLen;
            }
        }
        while (bad > good + 1) {
            const LONG mid = good + (bad - good) / 2;
            if (UniformFormat(edit, i, i + mid, &probe)) good = mid;
            else bad = mid;
        }
        LONG k = i;
        const LONG runEnd = i + good;
        while (k < runEnd) {
            const size_t at = static_cast<size_t>(k - textStart);
            // The test goes up to b, not runEnd, so a pair whose second unit lies beyond the run
            // is still written whole. The index at + 1 is valid because b was limited to the end
            // of the text.
            const bool pair = IsHigh(text[at]) && k + 1 < b && IsLow(text[at + 1]);
            writer.AppendChar(format, text.data() + at, pair ? 2 : 1);
            k += pair ? 2 : 1;
        }
        // Takes k rather than runEnd, since a pair across the run's end has moved k one unit
        // further.
        i = k;
    }
}

// Writes an emoticon as its key and a picture as its hash or file name. An object without a
// description leaves nothing in the markup.
void WriteObject(const Target& target, MarkupWriter& writer, const richedit::EmbeddedPicture& picture,
                 PictureMode mode) {
    if (!picture.description) return;
    if (picture.isSys) {
        writer.AppendEmoticon(picture.key);
        return;
    }
    std::wstring file = picture.file;
    std::wstring key = picture.md5;
    // A picture without a hash gets one from the holder, and the hash is stored in the object's
    // description. The file name is replaced only when the holder reports an exact match for that
    // hash.
    if (key.empty() && target.holder) {
        key = richedit::HolderGetImageMD5(target.holder, file);
        if (!key.empty()) {
            xparam::SetStr(picture.description, richedit::kPictureMD5, key.c_str());
            bool exact = false;
            const std::wstring resolved = richedit::HolderResolveImageFile(target.holder, key, &exact);
            if (exact) {
                file = resolved;
                xparam::SetStr(picture.description, richedit::kPictureFile, file.c_str());
            }
        }
    }
    // The hash is preferred; the file name stands in when there is no hash or the caller asked for
    // files.
    const std::wstring value = (key.empty() || mode == PictureMode::File) ? file : key;
    writer.AppendPicture(value, picture.key,
                         core::ToWString(xparam::GetStr(picture.description, richedit::kPictureDesc)));
}

// ---- reading -------------------------------------------------------------------

// Parses a number the way "%i" does (decimal, 0x hexadecimal, leading-0
// octal, optional sign); false when there is none. Wraps like a 32-bit int.
bool ParseNumber(const char* p, const char* end, long* out) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    unsigned base = 10;
    if (p < end && *p == '0') {
        base = 8;
        // The prefix counts only when a hexadecimal digit follows. Otherwise the "0" is read as
        // octal and the "x" ends the number. So "0xff" gives 255, "017" gives 15 and "08" gives 0,
        // because 8 is no octal digit.
        if (p + 1 < end && (p[1] == 'x' || p[1] == 'X') && p + 2 < end && std::isxdigit(static_cast<unsigned char>(p[2]))) {
            base = 16;
            p += 2;
        }
    }
    // Unsigned, so that a number too large wraps instead of overflowing a signed type.
    unsigned long value = 0;
    bool any = false;
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        unsigned digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        if (digit >= base) break;
        value = value * base + digit;
        any = true;
    }
    // Without a digit *out keeps its value, and the callers then keep the old colour or height.
    if (!any) return false;
    *out = static_cast<long>(negative ? 0ul - value : value);
    return true;
}

// A key-block length: optional sign and decimal digits (as atoi reads them),
// then ">". False when the ">" is missing; otherwise i moves past it and *n
// is the length, or -1 for a negative one or one longer than the markup.
bool ParseLength(const std::string& s, size_t& i, long long* n) {
    size_t p = i;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    // Saturating at one more than the markup's size keeps a long row of digits from overflowing.
    // In a markup of 20 bytes the cap is 21, so "999>" sticks at 21 and is reported as -1.
    const long long cap = static_cast<long long>(s.size()) + 1;
    long long value = 0;
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p) value = std::min(cap, value * 10 + (s[p] - '0'));
    // i is still unchanged here, so the caller can treat the block as absent. No digits before the
    // ">" count as length 0.
    if (p >= s.size() || s[p] != '>') return false;
    i = p + 1;
    *n = (negative && value != 0) || value >= cap ? -1 : value;
    return true;
}

// The file-name part of a path (after the last "\\", "/" or ":"); the whole
// value when that part is empty.
std::wstring FileNamePart(const std::wstring& path) {
    // Both kinds of slash are needed because the writer turns backslashes into "/". "a/b.png"
    // gives "b.png", while "a/" has no last part and comes back whole.
    const size_t slash = path.find_last_of(L"\\/:");
    if (slash == std::wstring::npos) return path;
    const std::wstring name = path.substr(slash + 1);
    return name.empty() ? path : name;
}

// Carries out the markup's commands from left to right on current_ and collects text in pending_.
// It keeps references to the target and the markup, so both must outlive it.
class Reader {
public:
    Reader(const Target& target, UINT codePage, const std::string& markup)
        : t_(target), cp_(codePage), s_(markup), lead_(codePage) {}

    void Run() {
        // The format at the selection is the starting point, so attributes the markup does not
        // mention carry on from the surrounding text.
        CHARFORMATW cf = SelectionFormat(t_.edit, kFormatMask);
        cf.dwMask = kFormatMask;
        // The effect commands are toggles and give the right result only from a known state.
        // Markup with a face command therefore starts with all four effects off.
        if (s_.find("\\F") != std::string::npos) cf.dwEffects &= ~kEffectBits;
        current_ = cf;
        size_t i = NextBackslash(0);
        // Each case must leave i on a later backslash or at the end of the markup, or the loop
        // would misread its position or not end.
        while (i < s_.size()) {
            // s_[i] is a backslash.
            if (i + 1 >= s_.size()) break;
            const char letter = s_[i + 1];
            const size_t arg = i + 2;
            switch (letter) {
                case 'B': Toggle(CFE_BOLD); i = NextBackslash(arg); break;
                case 'I': Toggle(CFE_ITALIC); i = NextBackslash(arg); break;
                case 'U': Toggle(CFE_UNDERLINE); i = NextBackslash(arg); break;
                case 'D': Toggle(CFE_STRIKEOUT); i = NextBackslash(arg); break;
                case 'C': i = ReadColor(arg); break;
                case 'S': i = ReadSize(arg); break;
                case 'F': i = ReadFace(arg); break;
                case 'T': i = ReadText(arg); break;
                // ReadPicture may stop short of a backslash, so the search is repeated here. After
                // a key block it stops on the closing "\Z", which the default case then passes
                // over.
                case 'P': i = NextBackslash(ReadPicture(arg)); break;
                case 'R': Reset(); i = NextBackslash(arg); break;
                default: i = NextBackslash(i + 1); break;  // goes on from the character after "\"
            }
        }
        // Puts in the text gathered since the last object; without this it would be lost.
        Flush();
    }

private:
    // The next backslash at or after from (a double-byte character's second
    // byte never counts); the size when there is none.
    size_t NextBackslash(size_t from) const {
        for (size_t p = from; p < s_.size(); ++p) {
            if (s_[p] == '\\') return p;
            // The second byte of a double-byte character can have the value of a backslash, so it
            // is stepped over together with its lead byte.
            if (lead_.IsLead(s_[p]) && p + 1 < s_.size()) ++p;
        }
        return s_.size();
    }

    // Exclusive or matches the writer, which emits a switch when the bit differs from the
    // character before.
    void Toggle(DWORD bit) { current_.dwEffects ^= bit; }

    // Leaves black text, no effects and an empty face name. Text added before the next face
    // command makes Streamable refuse, so that batch goes in run by run.
    void Reset() {
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = kFormatMask;
        cf.yHeight = kResetHeight;
        current_ = cf;
    }

    size_t ReadColor(size_t arg) {
        const size_t end = NextBackslash(arg);
        long value = 0;
        if (ParseNumber(s_.data() + arg, s_.data() + end, &value)) {
            current_.crTextColor = static_cast<COLORREF>(value);
            // With CFE_AUTOCOLOR set the control would ignore crTextColor and use the system text
            // colour.
            current_.dwEffects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
        }
        return end;
    }

    size_t ReadSize(size_t arg) {
        const size_t end = NextBackslash(arg);
        // The number after the dot is the height in twips, a number alone is in points: "0x9.0xb4"
        // and "9" both give 180. A dot at or past end belongs to later markup and does not count.
        const size_t dot = s_.find('.', arg);
        long value = 0;
        bool ok;
        if (dot != std::string::npos && dot < end) {
            ok = ParseNumber(s_.data() + dot + 1, s_.data() + end, &value);
        } else {
            ok = ParseNumber(s_.data() + arg, s_.data() + end, &value) && value >= 0 && value <= kMaxHeight / 20;
            value *= 20;
        }
        // Zero and out-of-range heights leave the current one in force.
        if (ok && value > 0 && value <= kMaxHeight) current_.yHeight = value;
        return end;
    }

    size_t ReadFace(size_t arg) {
        const size_t end = NextBackslash(arg);
        std::wstring face;
        if (FromCodePage(cp_, s_.data() + arg, static_cast<int>(end - arg), &face)) {
            // Longer names are cut so that the terminator still fits in the fixed array. An empty
            // or unconvertible name keeps the current face.
            const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
            std::wmemcpy(current_.szFaceName, face.data(), n);
            current_.szFaceName[n] = L'\0';
        }
        return end;
    }

    // Collects the raw bytes up to the next command and converts them in one go, so no multi-byte
    // character is split. A doubled backslash stands for one backslash and does not end the text.
    // Returns the position of the command that ended it, or the markup's size.
    size_t ReadText(size_t arg) {
        std::string bytes;
        size_t p = arg;
        while (p < s_.size()) {
            const char c = s_[p];
            if (c == '\\') {
                if (p + 1 < s_.size() && s_[p + 1] == '\\') {
                    bytes += '\\';
                    p += 2;
                    continue;
                }
                break;
            }
            bytes += c;
            // The trail byte is copied along with its lead byte, before it could be taken for the
            // start of a command.
            if (lead_.IsLead(c) && p + 1 < s_.size()) bytes += s_[++p];
            ++p;
        }
        std::wstring text;
        if (!bytes.empty() && FromCodePage(cp_, bytes.data(), static_cast<int>(bytes.size()), &text)) InsertText(text);
        return p;
    }

    // A run that begins with "/" is looked up whole as an emoticon shortcut, unless the target
    // uses quick-reply search or has no holder. Anything else joins the waiting runs.
    void InsertText(const std::wstring& text) {
        if (!t_.useQuickReplySearch && t_.holder && !text.empty() && text[0] == L'/') {
            std::wstring desc, file;
            if (richedit::HolderLookupShortcut(t_.holder, text, &desc, &file)) {
                try {
                    // Earlier text has to be in the control first, or the emoticon would land in
                    // front of it.
                    Flush();
                    Send(t_.edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&current_));
                    richedit::InsertEmoticon(t_.edit, text, file, -1, desc);
                    return;
                } catch (...) {
                    // falls back to the text
                    platform::ReportCurrentException("vuz::Reader::InsertText");
                }
            }
        }
        // The format is stored as a copy, so later commands do not change runs already gathered.
        pending_.push_back(TextRun{current_, text});
    }

    struct TextRun {
        CHARFORMATW format;
        std::wstring text;
    };

    // Text runs are gathered and put in as one RTF stream: one insertion into
    // a long paragraph costs far more than the whole stream. A run the stream
    // can't carry exactly goes in run by run as before. Of the control
    // characters the stream carries tabs and line breaks (CR, LF and CR LF,
    // each one paragraph mark as the control makes of them); "\r\r\n", which
    // the control may read otherwise, and every other one go in run by run.
    bool Streamable() const {
        // One run that fails the test sends the whole batch down the run-by-run path.
        for (const TextRun& r : pending_) {
            // RTF gives font sizes in half points, which are 10 twips each. 180 becomes 18, but
            // 185 could not be expressed exactly.
            if (r.format.yHeight % 10 != 0 || r.format.yHeight <= 0) return false;
            const std::wstring& t = r.text;
            for (size_t k = 0; k < t.size(); ++k) {
                const wchar_t c = t[k];
                if (c >= 0x20 || c == L'\t' || c == L'\n') continue;
                if (c != L'\r') return false;
                if (k + 2 < t.size() && t[k + 1] == L'\r' && t[k + 2] == L'\n') return false;
            }
            // These characters have a meaning in the RTF font table, where ";" ends a name.
            for (const wchar_t* f = r.format.szFaceName; *f; ++f)
                if (*f == L';' || *f == L'{' || *f == L'}' || *f == L'\\' || *f < 0x20) return false;
            if (!r.format.szFaceName[0]) return false;
        }
        return true;
    }

    static void AppendEscaped(std::string& out, const wchar_t* text, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            const wchar_t c = text[k];
            if (c == L'\r' || c == L'\n') {
                // CR LF is one paragraph mark, so the LF is passed over.
                if (c == L'\r' && k + 1 < n && text[k + 1] == L'\n') ++k;
                // The space ends the control word and is swallowed by the RTF reader; it does not
                // show up in the text.
                out += "\\par ";
            } else if (c == L'\t') {
                out += "\\tab ";
            } else if (c == L'\\' || c == L'{' || c == L'}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += "\\u";
                out += std::to_string(static_cast<int>(static_cast<short>(c)));
                out += '?';
            }
        }
    }

    // Builds the body first, because walking the runs is what fills the font and colour tables,
    // and only then puts the header and tables in front of it.
    std::string BuildRtf() const {
        std::vector<std::wstring> faces;
        std::vector<COLORREF> colors;
        std::string body;
        for (const TextRun& r : pending_) {
            const std::wstring face = r.format.szFaceName;
            size_t fi = std::find(faces.begin(), faces.end(), face) - faces.begin();
            if (fi == faces.size()) faces.push_back(face);
            // Index 0 is the automatic colour, the empty first entry of the colour table, so real
            // colours are numbered from 1.
            size_t ci = 0;
            if (!(r.format.dwEffects & CFE_AUTOCOLOR)) {
                ci = std::find(colors.begin(), colors.end(), r.format.crTextColor) - colors.begin();
                if (ci == colors.size()) colors.push_back(r.format.crTextColor);
                ++ci;
            }
            // Each run is a group of its own and starts with "\plain", so no attribute leaks from
            // one run into the next.
            body += "{\\plain\\f" + std::to_string(fi) + "\\fs" + std::to_string(r.format.yHeight / 10) +
                    "\\cf" + std::to_string(ci);
            if (r.format.dwEffects & CFE_BOLD) body += "\\b";
            if (r.format.dwEffects & CFE_ITALIC) body += "\\i";
            if (r.format.dwEffects & CFE_UNDERLINE) body += "\\ul";
            if (r.format.dwEffects & CFE_STRIKEOUT) body += "\\strike";
            // Ends the last control word; without it, text starting with a letter or digit would
            // be read as part of that word.
            body += ' ';
            AppendEscaped(body, r.text.data(), r.text.size());
            body += '}';
        }
        std::string out = "{\\rtf1\\ansi\\uc1\\deff0{\\fonttbl";
        for (size_t k = 0; k < faces.size(); ++k) {
            out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset1 ";
            AppendEscaped(out, faces[k].data(), faces[k].size());
            out += ";}";
        }
        out += "}{\\colortbl;";
        for (COLORREF c : colors)
            out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
                   std::to_string(GetBValue(c)) + ';';
        out += '}';
        out += body;
        out += '}';
        return out;
    }

    // The cookie of the stream callback. It borrows the RTF string, which lives in Flush until
    // EM_STREAMIN returns.
    struct StreamSource {
        const std::string* data;
        size_t at;
    };

    // The control calls this repeatedly until it gets zero bytes, which happens once at reaches
    // the end. The return value 0 means no error.
    static DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
        auto* src = reinterpret_cast<StreamSource*>(cookie);
        const size_t n = std::min<size_t>(static_cast<size_t>(size), src->data->size() - src->at);
        std::memcpy(buffer, src->data->data() + src->at, n);
        src->at += n;
        *done = static_cast<LONG>(n);
        return 0;
    }

    // Puts the waiting runs in at the selection, as one stream if possible and otherwise one at a
    // time, and empties the list.
    void Flush() {
        if (pending_.empty()) return;
        bool streamed = false;
        if (Streamable()) {
            const std::string rtf = BuildRtf();
            StreamSource src{&rtf, 0};
            EDITSTREAM es{};
            es.dwCookie = reinterpret_cast<DWORD_PTR>(&src);
            es.pfnCallback = &Reader::StreamOut;
            const CHARRANGE before = GetSelection(t_.edit);
            Send(t_.edit, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&es));
            // The stream counts as done only if the control reported no error and also fetched all
            // of the RTF.
            streamed = es.dwError == 0 && src.at == rtf.size();
            if (!streamed) SetSelection(t_.edit, before.cpMin, before.cpMax);
        }
        if (streamed) {
            // Gives the caret the last run's format, as the run-by-run way does.
            Send(t_.edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&pending_.back().format));
        } else {
            for (const TextRun& r : pending_) {
                // The format is set before the text because inserted text takes the format in
                // force at the selection. EM_REPLACESEL leaves the caret behind the new text,
                // ready for the next run.
                Send(t_.edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&r.format));
                Send(t_.edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(r.text.c_str()));
            }
        }
        pending_.clear();
    }

    // Returns where reading goes on.
    size_t ReadPicture(size_t arg) {
        // A picture is its value, a "<" and an optional key block. With the key "ab" and the
        // description "x" that is "\Pp.png<\Z<2>ab<1>x\Z".
        const size_t lt = s_.find('<', arg);
        if (lt == std::string::npos) return arg;
        const size_t after = lt + 1;
        // A "<" followed by anything but a backslash or the end does not form a picture. Returning
        // arg makes reading go on from there with nothing inserted.
        if (after < s_.size() && s_[after] != '\\') return arg;
        std::string key, desc;
        size_t next = after;
        if (s_.compare(after, 2, "\\Z") == 0) {
            size_t p = after + 3;  // after "\\Z<"
            long long n = 0;
            if (after + 2 < s_.size() && s_[after + 2] == '<' && ParseLength(s_, p, &n)) {
                // A length outside 0..what follows the ">" runs past the end.
                if (n < 0 || static_cast<size_t>(n) > s_.size() - p) return arg;
                // The length counts bytes in the markup's code page, so a key may itself contain
                // "<" or a backslash without escaping.
                key.assign(s_, p, static_cast<size_t>(n));
                p += static_cast<size_t>(n);
                next = p;
                // The description is optional. If its length cannot be read, next stays right
                // behind the key.
                if (p < s_.size() && s_[p] == '<') {
                    size_t q = p + 1;
                    long long m = 0;
                    if (ParseLength(s_, q, &m)) {
                        if (m < 0 || static_cast<size_t>(m) > s_.size() - q) return arg;
                        desc.assign(s_, q, static_cast<size_t>(m));
                        next = q + static_cast<size_t>(m);
                    }
                }
            }
        }
        // Text read before the picture must be in the control first. When the target takes no
        // pictures, only the insertion is skipped and reading still moves past the picture.
        Flush();
        if (t_.canPasteImage) InsertPicture(std::string(s_, arg, lt - arg), key, desc);
        return next;
    }

    std::wstring Convert(const std::string& bytes) const {
        std::wstring out;
        if (!bytes.empty()) FromCodePage(cp_, bytes.data(), static_cast<int>(bytes.size()), &out);
        return out;
    }

    void InsertPicture(const std::string& value, const std::string& key, const std::string& desc) {
        try {
            IXParamPtr bag = CreateXParamPtr();
            if (!bag) return;
            const std::wstring wvalue = Convert(value);
            std::wstring file = wvalue;
            std::wstring md5;
            if (t_.holder) {
                // When the holder resolves the value, the file it names is used and the last part
                // of the value is recorded as the hash. Otherwise the value itself serves as the
                // file.
                const std::wstring resolved = richedit::HolderResolveImageFile(t_.holder, wvalue);
                if (!resolved.empty()) {
                    file = resolved;
                    md5 = FileNamePart(wvalue);
                }
            }
            xparam::SetStr(bag, richedit::kPictureFile, file.c_str());
            if (!md5.empty()) xparam::SetStr(bag, richedit::kPictureMD5, md5.c_str());
            xparam::SetStr(bag, richedit::kPictureKey, Convert(key).c_str());
            xparam::SetStr(bag, richedit::kPictureDesc, Convert(desc).c_str());
            xparam::SetFlag(bag, richedit::kPictureIsSys, FALSE);
            richedit::InsertImage(t_.edit, bag.get());
        } catch (...) {
            // A picture that cannot be inserted is left out.
            platform::ReportCurrentException("vuz::Reader::InsertPicture");
        }
    }

    const Target& t_;
    UINT cp_;
    const std::string& s_;
    LeadBytes lead_;
    CHARFORMATW current_{};
    std::vector<TextRun> pending_;
};

}  // namespace

// ---- conversions -------------------------------------------------------------

bool ToCodePage(UINT codePage, const wchar_t* text, int count, std::string* out) {
    if (count <= 0) return false;
    // Sized for single characters, the writer's most frequent call, and saves them the separate
    // measuring call. Longer results fail here and go through the two calls below.
    char small[16];
    int n = ::WideCharToMultiByte(codePage, 0, text, count, small, sizeof small, nullptr, nullptr);
    if (n > 0) {
        out->assign(small, static_cast<size_t>(n));
        return true;
    }
    n = ::WideCharToMultiByte(codePage, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    out->assign(static_cast<size_t>(n), '\0');
    return ::WideCharToMultiByte(codePage, 0, text, count, &(*out)[0], n, nullptr, nullptr) == n;
}

// Returns false for empty input and leaves *out as it was, so callers start with an empty string.
// The first call measures and the second converts.
bool FromCodePage(UINT codePage, const char* text, int count, std::wstring* out) {
    if (count <= 0) return false;
    const int n = ::MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
    if (n <= 0) return false;
    out->assign(static_cast<size_t>(n), L'\0');
    return ::MultiByteToWideChar(codePage, 0, text, count, &(*out)[0], n) == n;
}

std::wstring EscapeHtml(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
            // Carriage returns are dropped, so CR LF comes out as LF alone.
            case L'\r': break;
            case L'"': out += L"&quot;"; break;
            case L'\'': out += L"&#039;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// ---- the writer's state --------------------------------------------------------

void MarkupWriter::WriteFormatChanges(const Format& f) {
    // After an emoticon or a picture a new "\T" is needed even if the format is unchanged, since
    // text is read only behind that command.
    bool changed = pendingText_;
    // The written flags force colour, size and face out with the first character, even when they
    // equal the initial previous_.
    if (f.color != previous_.color || !colorWritten_) {
        out_ += "\\C";
        AppendHex(out_, f.color);
        colorWritten_ = true;
        changed = true;
    }
    if (f.height != previous_.height || !sizeWritten_) {
        // Writes points, a dot and twips, so 180 gives "\S0x9.0xb4". The twips keep heights that
        // are not whole points.
        out_ += "\\S";
        AppendHex(out_, static_cast<unsigned long>(f.height / 20));
        out_ += '.';
        AppendHex(out_, static_cast<unsigned long>(f.height));
        sizeWritten_ = true;
        changed = true;
    }
    const std::wstring a = f.face.substr(0, LF_FACESIZE);
    const std::wstring b = previous_.face.substr(0, LF_FACESIZE);
    // Face names are compared without regard to case and only up to LF_FACESIZE characters.
    if (_wcsicmp(a.c_str(), b.c_str()) != 0 || !faceWritten_) {
        out_ += "\\F";
        const std::wstring escaped = EscapeHtml(f.face);
        std::string name;
        if (ToCodePage(codePage_, escaped.data(), static_cast<int>(escaped.size()), &name)) out_ += name;
        faceWritten_ = true;
        changed = true;
    }
    static const struct {
        DWORD bit;
        const char* command;
    } kSwitches[] = {{CFE_BOLD, "\\B"}, {CFE_ITALIC, "\\I"}, {CFE_UNDERLINE, "\\U"}, {CFE_STRIKEOUT, "\\D"}};
    for (const auto& s : kSwitches) {
        // Writes a switch only for a bit that differs from the character before, to match the
        // reader's toggling.
        if ((f.effects ^ previous_.effects) & s.bit) {
            out_ += s.command;
            changed = true;
        }
    }
    if (changed) {
        out_ += "\\T";
        pendingText_ = false;
    }
}

// Takes one character, in one unit or as a surrogate pair in two. A character that cannot be
// converted adds no text, but its format still becomes the one to compare with.
void MarkupWriter::AppendChar(const Format& format, const wchar_t* units, int count) {
    WriteFormatChanges(format);
    if (count == 1 && units[0] == L'\\') {
        // Doubled, because a single backslash would start a command.
        out_ += "\\\\";
    } else {
        std::string bytes;
        if (ToCodePage(codePage_, units, count, &bytes)) out_ += bytes;
    }
    previous_ = format;
    previous_.effects &= kEffectBits;
}

void MarkupWriter::AppendEmoticon(const std::wstring& key) {
    // The key gets a "\T" of its own, so the reader sees it as a separate run and can look it up
    // whole as a shortcut. pendingText_ then separates it from the text that follows.
    out_ += "\\T";
    std::string bytes;
    if (ToCodePage(codePage_, key.data(), static_cast<int>(key.size()), &bytes)) {
        for (char c : bytes) {
            out_ += c;
            if (c == '\\') out_ += '\\';
        }
    }
    pendingText_ = true;
}

void MarkupWriter::AppendPicture(const std::wstring& value, const std::wstring& key, const std::wstring& desc) {
    std::string v;
    ToCodePage(codePage_, value.data(), static_cast<int>(value.size()), &v);
    // A backslash in the path would be read as a command. FileNamePart accepts "/" as well, so the
    // last part can still be found.
    for (char& c : v)
        if (c == '\\') c = '/';
    out_ += "\\P";
    out_ += v;
    out_ += '<';
    // Without a key there is no block, and the description is then not written either.
    if (!key.empty()) {
        std::string k, d;
        ToCodePage(codePage_, key.data(), static_cast<int>(key.size()), &k);
        ToCodePage(codePage_, desc.data(), static_cast<int>(desc.size()), &d);
        char length[24];
        out_ += "\\Z";
        // The size is taken after conversion to the code page, since the reader counts bytes, not
        // characters.
        std::snprintf(length, sizeof length, "<%u>", static_cast<unsigned>(k.size()));
        out_ += length;
        out_ += k;
        std::snprintf(length, sizeof length, "<%u>", static_cast<unsigned>(d.size()));
        out_ += length;
        out_ += d;
        out_ += "\\Z";
    }
    pendingText_ = true;
}

// ---- the rich edit walks ---------------------------------------------------------

std::string WriteRange(const Target& target, LONG start, LONG end, UINT codePage, PictureMode mode) {
    if (!target.edit || end <= start) return std::string();
    IRichEditOle* ole = nullptr;
    // Asked for only to make sure that the control offers its OLE interface; the reference is
    // given back at once.
    if (!Send(target.edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return std::string();
    ole->Release();
    if (start < 0) start = 0;
    MarkupWriter writer(codePage);
    {
        QuietWalk quiet(target.edit);
        const std::wstring text = TextRange(target.edit, start, end);
        const std::vector<richedit::EmbeddedPicture> objects = richedit::EnumeratePictures(target.edit, start, end);
        LONG p = start;
        // Relies on the objects coming in ascending position. With the range 0 to 10 and an object
        // at 4, text [0, 4) is written, then the object, then text [5, 10).
        for (const richedit::EmbeddedPicture& object : objects) {
            if (object.cp >= end) break;
            if (object.cp < p) continue;
            WriteTextRun(target.edit, writer, text, start, p, object.cp);
            WriteObject(target, writer, object, mode);
            // An object takes up one character position, and its placeholder must not be written
            // as text.
            p = object.cp + 1;
        }
        if (p < end) WriteTextRun(target.edit, writer, text, start, p, end);
    }
    return writer.Take();
}

std::string WriteSelection(const Target& target, UINT codePage, PictureMode mode) {
    if (!target.edit) return std::string();
    const CHARRANGE sel = GetSelection(target.edit);
    if (sel.cpMax <= sel.cpMin) return std::string();
    std::string markup;
    try {
        markup = WriteRange(target, sel.cpMin, sel.cpMax, codePage, mode);
    } catch (...) {
        // The probes have moved the selection, so it is restored on failure too before the
        // exception goes on.
        SetSelection(target.edit, sel.cpMin, sel.cpMax);
        throw;
    }
    SetSelection(target.edit, sel.cpMin, sel.cpMax);
    return markup;
}

void Parse(const Target& target, UINT codePage, const std::string& markup) {
    if (!target.edit || markup.empty()) return;
    {
        // The inner scope ends before InvalidateRect, so that redraw is on again when the repaint
        // is requested.
        QuietWalk quiet(target.edit);
        Reader(target, codePage, markup).Run();
    }
    ::InvalidateRect(target.edit, nullptr, TRUE);
}

// Keeps only what follows a "\T" or a doubled backslash. "\C0xff\Ta\\b\B\Tc" gives "a\bc". An
// emoticon stays as its key, since that is written as text.
std::string ToPlainText(const std::string& markup, UINT codePage) {
    const LeadBytes lead(codePage);
    std::string out;
    const size_t n = markup.size();
    size_t i = 0;
    // Copies up to the next backslash and returns its position, or the size at the end.
    // Double-byte characters are copied whole so that a trail byte does not end the run.
    auto copyRun = [&](size_t from) {
        size_t p = from;
        for (; p < n && markup[p] != '\\'; ++p) {
            out += markup[p];
            if (lead.IsLead(markup[p]) && p + 1 < n) out += markup[++p];
        }
        return p;
    };
    auto skip = [&](size_t from) {
        size_t p = from;
        for (; p < n && markup[p] != '\\'; ++p)
            if (lead.IsLead(markup[p]) && p + 1 < n) ++p;
        return p;
    };
    // Anything before the first command is dropped, as Reader does.
    i = skip(0);
    while (i < n) {
        if (i + 1 >= n) break;
        const char letter = markup[i + 1];
        if (letter == 'T') {
            i = copyRun(i + 2);
        } else if (letter == '\\') {
            // The pair is one literal backslash, and the text behind it continues without a new
            // "\T".
            out += '\\';
            i = copyRun(i + 2);
        } else {
            i = skip(i + 2);
        }
    }
    return out;
}

}  // namespace vuz
