/*
 * Loads the logging DLL on demand and sends log lines and guarded exceptions to it. GetLogModule
 * creates the one module through g_logModule: the loader resolves the entry points and fetches the
 * interface, LogModule sets its paths, and the exception sink is installed last. The performance
 * logger functions go through the same module and give null or do nothing when it has no
 * interface. WriteLog needs only a logger, and the sink uses it too.
 */
#include "core/log_module.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "core/host_paths.h"
#include "platform/entry_guard.h"

namespace core {
namespace {

constexpr wchar_t kPerfLoggerName[] = L"UIPerfromence";
constexpr wchar_t kGuardLoggerName[] = L"duredudi";

OnceOnly<LogModule> g_logModule;

// Guarded exceptions go to the log once the logging module is there, and on
// to the sink that was installed before.
logger::ILogger* g_guardLogger = nullptr;
platform::ExceptionSink g_previousSink = nullptr;

void LogExceptionSink(const char* where, HRESULT hr, const char* what) {
    wchar_t text[600];
    std::swprintf(text, 600, L"[guard] %hs: exception caught (hr=0x%08lX): %hs", where ? where : "?",
                  static_cast<unsigned long>(hr), what ? what : "");
    // The text goes in as an argument, not as the format, so a "%" in an exception message is not
    // read as a directive.
    WriteLog(g_guardLogger, logger::kError, L"platform::GuardEntry", 0, L"%s", text);
    if (g_previousSink) g_previousSink(where, hr, what);
}

void InstallLogExceptionSink(logger::IModule* module) {
    g_guardLogger = module->GetLogger(kGuardLoggerName, 1);
    // The logger is stored before the sink is installed because the sink reads it; without a
    // logger the earlier sink stays in place.
    if (g_guardLogger) g_previousSink = platform::SetExceptionSink(&LogExceptionSink);
}

// "%" in a function name is not a format directive.
std::wstring EscapePercent(const wchar_t* text) {
    // Doubles each percent sign: "a%b" becomes "a%%b". Null gives an empty string.
    std::wstring out;
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        out += *p;
        if (*p == L'%') out += L'%';
    }
    return out;
}

}  // namespace

template <class I>
CppModuleLoader<I>::CppModuleLoader(const std::wstring& absolutePath, bool keepLoaded) : keepLoaded_(keepLoaded) {
    if (!IsAbsolutePath(absolutePath)) return;
    // With this flag and an absolute path, the DLL's own dependencies are looked for in its folder
    // first.
    module_ = LoadLibraryExW(absolutePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_) return;
    get_ = reinterpret_cast<GetFn>(reinterpret_cast<void (*)()>(GetProcAddress(module_, kGetCppModuleInterfaceName)));
    free_ = reinterpret_cast<FreeFn>(reinterpret_cast<void (*)()>(GetProcAddress(module_, kFreeCppModuleInterfaceName)));
    // Nulling the pointer after a failed call keeps the destructor from handing it to free_.
    if (get_ && FAILED(get_(&interface_))) interface_ = nullptr;
}

template <class I>
CppModuleLoader<I>::~CppModuleLoader() {
    // The interface goes first, since free_ is code inside the library that the next line may
    // unload.
    if (interface_ && free_) free_(&interface_);
    if (module_ && !keepLoaded_) FreeLibrary(module_);
}

// The template's members are defined in this .cpp, so each further interface type needs its own
// instantiation here.
template class CppModuleLoader<logger::IModule>;

LogModule::LogModule(const std::wstring& versionFolder) : loader_(versionFolder + L"vodido.dll") {
    if (logger::IModule* module = loader_.Interface()) {
        module->SetLogFolder((versionFolder + L"log\\").c_str());
        module->SetConfigFile((versionFolder + L"log.property").c_str());
    }
}

LogModule* GetLogModule() {
    return g_logModule.Get([]() -> LogModule* {
        // Never freed: the module and its library live until the process ends.
        LogModule* module = new LogModule(GetVersionFolder());
        // This still runs inside OnceOnly's creation step: a call to GetLogModule from here on the
        // same thread would wait for itself forever.
        if (module->Interface()) InstallLogExceptionSink(module->Interface());
        return module;
    });
}

logger::ILogger* GetPerfLogger() {
    LogModule* module = GetLogModule();
    if (!module || !module->Interface()) return nullptr;
    return module->Interface()->GetLogger(kPerfLoggerName, 1);
}

void ReleasePerfLogger(logger::ILogger* log) {
    if (!log) return;
    LogModule* module = GetLogModule();
    if (module && module->Interface()) module->Interface()->ReleaseLogger(log);
}

bool WriteLog(logger::ILogger* log, int level, const wchar_t* function, int line, const wchar_t* format, ...) {
    if (!log) return false;
    // The prefix becomes part of the format: "Foo", 12 and "x=%d" give "Foo 12 x=%d". Only the
    // function name is escaped, so the directives in `format` still match the arguments.
    const std::wstring text = EscapePercent(function) + L" " + std::to_wstring(line) + L" " + (format ? format : L"");
    va_list args;
    va_start(args, format);
    const bool written = log->Write(level, text.c_str(), args);
    va_end(args);
    return written;
}

bool ProcessIsTerminating() noexcept {
    using Fn = BOOLEAN(NTAPI*)();
    // Looked up once and kept; if the export is not found, the answer is false.
    static const Fn query = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(
                           GetProcAddress(ntdll, "RtlDllShutdownInProgress")))
                     : nullptr;
    }();
    return query && query() != FALSE;
}

}  // namespace core
