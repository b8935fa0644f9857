/*
 * Keeps one counted logger per name and turns each Write into a line of that logger's file. Write
 * asks the module for the file, formats without the lock, then hands the UTF-8 line to AppendLine,
 * which holds the lock while it creates the folder and writes. That lock guards the logger map,
 * the paths and the counts, and is not recursive, so a method holding it must not call another
 * that takes it. After MarkDetached, calls checked by Late are traced and do nothing else.
 */
#include "log_module.h"

#include <atomic>
#include <cwchar>
#include <utility>
#include <vector>

#include "file_util.h"
#include "trace.h"

namespace vodido {
namespace {

// Longest message one line holds; longer ones are cut.
constexpr int kMaxMessage = 64 * 1024;

// Formats with the C run time's own printf (%s is a wide string).
bool FormatMessageText(const wchar_t* format, va_list args, std::wstring& out) {
    va_list measure;
    // Each formatting pass consumes its argument list, so both work on copies and args stays
    // usable.
    va_copy(measure, args);
    const int needed = _vscwprintf(format, measure);
    va_end(measure);
    if (needed < 0) return false;
    const int size = needed < kMaxMessage ? needed : kMaxMessage;
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1, L'\0');
    va_list copy;
    va_copy(copy, args);
    // When the text fills all size characters no terminator is written, hence the extra element
    // set below. A text of 70000 characters is cut to 65536.
    _vsnwprintf(buffer.data(), static_cast<size_t>(size), format, copy);
    va_end(copy);
    buffer[static_cast<size_t>(size)] = L'\0';
    out.assign(buffer.data(), static_cast<size_t>(size));
    return true;
}

// An empty path stays empty, which LogFileOf reads as having no log folder.
std::wstring WithTrailingSeparator(std::wstring path) {
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path;
}

// Atomic because it is read without the module's lock.
std::atomic<bool> g_detached{false};

// True (and traced) when `call` arrives after the module was detached.
bool Late(const wchar_t* call) {
    if (!g_detached.load()) return false;
    Trace(std::wstring(L"late ") + call);
    return true;
}

}  // namespace

void MarkDetached() noexcept { g_detached = true; }
bool IsDetached() noexcept { return g_detached.load(); }

std::wstring FileNameForLogger(const std::wstring& name) {
    std::wstring out = name.substr(0, 128);
    for (wchar_t& c : out) {
        // The names a/b and a:b both become a_b, so two loggers can share one file.
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) c = L'_';
    }
    if (out == L"." || out == L"..") out.assign(out.size(), L'_');
    return out;
}

std::wstring FormatLogLine(const SYSTEMTIME& t, int level, const std::wstring& text) {
    wchar_t stamp[64];
    std::swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u %d ", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, level);
    std::wstring line = stamp;
    line.reserve(line.size() + text.size() + 2);
    // A CR LF pair becomes two blanks, so the text keeps its length.
    for (wchar_t c : text) line += (c == L'\r' || c == L'\n') ? L' ' : c;
    line += L"\r\n";
    return line;
}

Logger::Logger(Module& module, std::wstring name) : module_(module), name_(std::move(name)) {}

const wchar_t* STDMETHODCALLTYPE Logger::GetName() { return name_.c_str(); }

int STDMETHODCALLTYPE Logger::GetFilePath(wchar_t* buffer, int capacity) {
    try {
        return CopyOut(module_.LogFileOf(name_), buffer, capacity);
    } catch (...) {
        return CopyOut(std::wstring(), buffer, capacity);
    }
}

bool STDMETHODCALLTYPE Logger::Write(int level, const wchar_t* format, va_list args) {
    try {
        if (!format || Late(L"Write")) return false;
        const std::wstring file = module_.LogFileOf(name_);
        if (file.empty()) return false;
        std::wstring text;
        if (!FormatMessageText(format, args, text)) return false;
        SYSTEMTIME now;
        // The time is taken before AppendLine locks, so lines of two threads can land slightly out
        // of order.
        GetLocalTime(&now);
        return module_.AppendLine(file, ToUtf8(FormatLogLine(now, level, text)));
    } catch (...) {
        return false;
    }
}

int STDMETHODCALLTYPE Module::GetInterfaceVersion() { return 1; }

logger::ILogger* STDMETHODCALLTYPE Module::GetLogger(const wchar_t* name, int /*flags*/) {
    try {
        if (!name || !*name || Late(L"GetLogger")) return nullptr;
        Trace(std::wstring(L"GetLogger ") + name);
        LockGuard guard(lock_);
        std::unique_ptr<Logger>& slot = loggers_[name];
        if (!slot) slot.reset(new Logger(*this, name));
        ++slot->references;
        return slot.get();
    } catch (...) {
        return nullptr;
    }
}

// Finds the logger by comparing addresses, so an unknown pointer is ignored without being used.
// The last release destroys the logger, and its name pointer ends with it.
void STDMETHODCALLTYPE Module::ReleaseLogger(logger::ILogger* logger) {
    try {
        if (!logger || Late(L"ReleaseLogger")) return;
        LockGuard guard(lock_);
        for (auto it = loggers_.begin(); it != loggers_.end(); ++it) {
            if (it->second.get() != logger) continue;
            // Traced before the erase, which frees the key.
            Trace(L"ReleaseLogger " + it->first);
            if (--it->second->references <= 0) loggers_.erase(it);
            return;
        }
    } catch (...) {
    }
}

void STDMETHODCALLTYPE Module::SetConfigFile(const wchar_t* path) {
    try {
        if (Late(L"SetConfigFile")) return;
        Trace(std::wstring(L"SetConfigFile ") + (path ? path : L""));
        LockGuard guard(lock_);
        configFile_ = path ? path : L"";
    } catch (...) {
    }
}

int STDMETHODCALLTYPE Module::GetConfigFile(wchar_t* buffer, int capacity) {
    try {
        LockGuard guard(lock_);
        return CopyOut(configFile_, buffer, capacity);
    } catch (...) {
        return CopyOut(std::wstring(), buffer, capacity);
    }
}

int STDMETHODCALLTYPE Module::GetLogFolder(wchar_t* buffer, int capacity) {
    try {
        LockGuard guard(lock_);
        return CopyOut(logFolder_, buffer, capacity);
    } catch (...) {
        return CopyOut(std::wstring(), buffer, capacity);
    }
}

int STDMETHODCALLTYPE Module::GetLoggerCount() {
    LockGuard guard(lock_);
    int references = 0;
    // Two references on one logger and one on another give 3.
    for (const auto& entry : loggers_) references += entry.second->references;
    return references;
}

void STDMETHODCALLTYPE Module::SetLogFolder(const wchar_t* path) {
    try {
        if (Late(L"SetLogFolder")) return;
        Trace(std::wstring(L"SetLogFolder ") + (path ? path : L""));
        LockGuard guard(lock_);
        // A null path clears the folder, and later writes return false.
        logFolder_ = WithTrailingSeparator(path ? path : L"");
    } catch (...) {
    }
}

std::wstring Module::LogFileOf(const std::wstring& name) {
    LockGuard guard(lock_);
    if (logFolder_.empty()) return std::wstring();
    return logFolder_ + FileNameForLogger(name) + L".log";
}

bool Module::AppendLine(const std::wstring& file, const std::string& line) {
    LockGuard guard(lock_);
    const size_t cut = file.find_last_of(L"\\/");
    // The result is not needed: if the folder is missing, opening the file fails and AppendToFile
    // returns false.
    if (cut != std::wstring::npos) CreateFolderTree(file.substr(0, cut));
    return AppendToFile(file, line);
}

int Module::AddInterfaceRef() {
    LockGuard guard(lock_);
    return ++interfaceRefs_;
}

// Stops at 0, and does not delete the module when it gets there.
int Module::ReleaseInterfaceRef() {
    LockGuard guard(lock_);
    return interfaceRefs_ > 0 ? --interfaceRefs_ : 0;
}

}  // namespace vodido
