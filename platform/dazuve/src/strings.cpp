/*
 * Looks up display texts by key in three layers: test overrides first, then a string file, then
 * the English texts built in here. The file layer is read from the version folder at the first
 * lookup that gets past the overrides, unless LoadStringFile has already filled it. Overrides,
 * file texts and the strict flag sit in one State behind one mutex, and ResetStrings clears them
 * so that the default file is read afresh.
 */
#include "strings.h"

#include <climits>
#include <mutex>
#include <optional>

#include "host_folder.h"
#include "platform/file_read.h"

namespace dazuve {
namespace {

// 4 MiB, applied both to the default file and to one named in LoadStringFile.
constexpr size_t kMaxStringFile = 4u << 20;

// Plain English texts for the keys the components use, so that they render
// readably without a host's own table.
const TextMap& BuiltInTexts() {
    // Built once on first use and constant afterwards, so it is read without needing the State
    // lock.
    static const TextMap texts = {
        {L"common.title.remind", L"Reminder"},
        {L"tooltip.button.iknow", L"I know"},
        {L"RemindComponetLeixing", L"Type"},
        {L"RemindComponetFloatWindow", L"Pop-up window"},
        {L"RemindComponetVolumn", L"Sound"},
        {L"RemindComponetVolumnFile", L"Sound file"},
        {L"DPCtrl.PrevYear", L"Previous year"},
        {L"DPCtrl.PrevMonth", L"Previous month"},
        {L"DPCtrl.NextYear", L"Next year"},
        {L"DPCtrl.NextMonth", L"Next month"},
        {L"DPCtrl.Sun", L"Su"},
        {L"DPCtrl.Mon", L"Mo"},
        {L"DPCtrl.Tue", L"Tu"},
        {L"DPCtrl.Wed", L"We"},
        {L"DPCtrl.Thu", L"Th"},
        {L"DPCtrl.Fri", L"Fr"},
        {L"DPCtrl.Sat", L"Sa"},
        {L"DPCtrl.Sunday", L"Sunday"},
        {L"DPCtrl.Monday", L"Monday"},
        {L"DPCtrl.Tuesday", L"Tuesday"},
        {L"DPCtrl.Wednesday", L"Wednesday"},
        {L"DPCtrl.Thursday", L"Thursday"},
        {L"DPCtrl.Friday", L"Friday"},
        {L"DPCtrl.Saturday", L"Saturday"},
        {L"AppCenter.DelItem", L"Remove"},
        {L"AppCenter.DelItemSuffix", L"from the application list?"},
        {L"AppCenter.DelItemCaption", L"Remove application"},
        {L"AppCenter.DelItemFromNormalList", L"Remove from the list"},
        {L"AppCenter.CloseAppBox", L"Close"},
        {L"appbox.set_short_cut", L"Set as shortcut"},
        {L"TMCtrl.Price", L"Price:"},
        {L"TMCtrl.Num", L"Quantity:"},
        {L"TMCtrl.PriceUnit", L"USD"},
        {L"TMCtrl.NumUnit", L"pcs"},
        {L"TMCtrl.OrderID", L"Order:"},
        {L"TMCtrl.RealPay", L"Paid:"},
        {L"TMCtrl.ContactToolTip", L"Contact %s"},
        {L"TMCtrl.OrderCreateTime", L"Created: "},
        {L"TMCtrl.OrderShop", L"Shop"},
        {L"TMCtrl.OrderShopTip", L"Visit the shop of %s"},
        {L"TMCtrl.OrderCouponTip", L"Coupons used"},
        {L"TMCtrl.MoreTradeBtn", L"More orders"},
        {L"LinkList.Mail", L"Mail"},
        {L"LinkList.MailTip", L"Open the mailbox"},
        {L"LinkList.Calendar", L"Calendar"},
        {L"LinkList.Help", L"Help centre"},
    };
    return texts;
}

struct State {
    std::mutex lock;
    // An entry with no value marks the key as missing, which differs from having no entry: it
    // stops FindText from trying the other layers.
    std::map<std::wstring, std::optional<std::wstring>> testTexts;
    TextMap fileTexts;
    // Means that loading was tried or replaced, not that a file was found.
    bool fileLoaded = false;
    bool strict = false;
};

State& GetState() {
    static State state;
    return state;
}

std::wstring FromUtf8(const char* data, size_t size) {
    // MultiByteToWideChar takes an int length, so a larger size could not be passed on correctly.
    if (size == 0 || size > INT_MAX) return std::wstring();
    // The first call only measures; the second fills a string of exactly that length. With an
    // explicit size no terminating null is counted.
    const int n = MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), &out[0], n);
    return out;
}

// Strips spaces and tabs only, so other white space stays part of the text.
std::wstring Trim(const std::wstring& s) {
    const size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos) return std::wstring();
    const size_t e = s.find_last_not_of(L" \t");
    return s.substr(b, e - b + 1);
}

std::wstring Unescape(const std::wstring& s) {
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (s[i] == L'\\' && i + 1 < s.size()) {
            const wchar_t n = s[i + 1];
            // Other pairs are left alone, so \q stays \q. An escaped backslash is consumed whole,
            // so \\n becomes a backslash and the letter n, not a line break.
            if (n == L'n' || n == L't' || n == L'\\') {
                out += n == L'n' ? L'\n' : n == L't' ? L'\t' : L'\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Called with the lock held.
void EnsureFileLoaded(State& s) {
    if (s.fileLoaded) return;
    // Set before the read, so a missing or unreadable file is not tried again at each lookup.
    s.fileLoaded = true;
    std::string bytes;
    const std::wstring& folder = VersionFolder();
    if (!folder.empty() && SUCCEEDED(platform::ReadWholeFile(folder + L"strings.txt", kMaxStringFile, bytes)))
        s.fileTexts = ParseStringFile(bytes);
}

}  // namespace

TextMap ParseStringFile(const std::string& utf8) {
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first key.
    size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::wstring text = FromUtf8(utf8.data() + start, utf8.size() - start);
    TextMap out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(L'\n', pos);
        // The last line may lack a line break.
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(pos, end - pos);
        pos = end + 1;
        // Drops the carriage return of a CRLF ending, which Trim would leave in place.
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        const std::wstring trimmed = Trim(line);
        // Tested on the trimmed line, so an indented # or ; also starts a comment.
        if (trimmed.empty() || trimmed[0] == L'#' || trimmed[0] == L';') continue;
        // Only the first equals sign separates: "a=b=c" gives the key "a" and the text "b=c".
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        const std::wstring key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        // The value is not trimmed, so spaces around it are kept. A repeated key takes the text of
        // its last line.
        out[key] = Unescape(line.substr(eq + 1));
    }
    return out;
}

bool FindText(const std::wstring& key, std::wstring& text) {
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto t = s.testTexts.find(key);
    if (t != s.testTexts.end()) {
        // An override without a value hides the key even if the file or the built-in texts have
        // it; `text` is left unchanged.
        if (!t->second) return false;
        text = *t->second;
        return true;
    }
    // Runs only when no override answered, so overridden keys cause no file access.
    EnsureFileLoaded(s);
    const auto f = s.fileTexts.find(key);
    if (f != s.fileTexts.end()) {
        text = f->second;
        return true;
    }
    const auto b = BuiltInTexts().find(key);
    if (b != BuiltInTexts().end()) {
        text = b->second;
        return true;
    }
    return false;
}

bool IsStrict() noexcept {
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.strict;
}

void SetStrict(bool strict) noexcept {
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.strict = strict;
}

void SetTestText(const std::wstring& key, const wchar_t* text) {
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (text)
        s.testTexts[key] = std::wstring(text);
    else
        s.testTexts[key] = std::nullopt;
}

HRESULT LoadStringFile(const std::wstring& path) {
    std::string bytes;
    const HRESULT hr = platform::ReadWholeFile(path, kMaxStringFile, bytes);
    // Returns before the state is touched, so a failed load keeps the earlier texts.
    if (FAILED(hr)) return hr;
    // Reading and parsing happen outside the lock, so lookups on other threads wait only for the
    // swap.
    TextMap texts = ParseStringFile(bytes);
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Replaces the whole file layer without merging. The old texts end up in `texts` and are freed
    // after the lock is released.
    s.fileTexts.swap(texts);
    // Keeps EnsureFileLoaded from overwriting these texts with the default file.
    s.fileLoaded = true;
    return S_OK;
}

void ResetStrings() {
    State& s = GetState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.testTexts.clear();
    s.fileTexts.clear();
    // Lets the next lookup read the default file again, so texts from LoadStringFile do not
    // survive a reset.
    s.fileLoaded = false;
    s.strict = false;
}

}  // namespace dazuve
