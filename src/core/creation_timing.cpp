/*
 * Measures how long a scope takes and logs it when at least one tick has passed. The constructor
 * notes the clock and the number of exceptions in flight; Finish, called directly or by the
 * destructor, takes the logger from the slot, computes the difference and writes the record.
 */
#include "core/creation_timing.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <exception>

#include "core/log_module.h"
#include "platform/entry_guard.h"
#include "dazuve/DaZuve.h"

namespace core {
namespace {

std::atomic<TickSource> g_ticks{nullptr};

DWORD Now() noexcept {
    const TickSource source = g_ticks.load();
    return source ? source() : GetTickCount();
}

std::wstring Widen(const char* s) {
    std::wstring out;
    // Going through unsigned char avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *s; ++s) out += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return out;
}

}  // namespace

PerfLoggerSlot::~PerfLoggerSlot() {
    if (owned_ && logger_ && !ProcessIsTerminating()) {
        try {
            ReleasePerfLogger(logger_);
        } catch (...) {
            platform::ReportCurrentException("PerfLoggerSlot::~PerfLoggerSlot");
        }
    }
}

logger::ILogger* PerfLoggerSlot::Acquire() {
    if (!acquired_) {
        // Set before the call, so a null result or an exception is not followed by another
        // attempt.
        acquired_ = true;
        logger_ = GetPerfLogger();
    }
    return logger_;
}

CreationTiming::CreationTiming(PerfLoggerSlot& slot, const std::type_info& type, const wchar_t* function,
                               int line) noexcept
    : slot_(slot), type_(type), function_(function), line_(line), start_(Now()),
      uncaught_(std::uncaught_exceptions()) {}

CreationTiming::~CreationTiming() {
    // Counts are compared rather than tested for zero, so a timing begun during unwinding (1 then,
    // 1 now) still records, while a new exception (0 then, 1 now) suppresses it.
    if (!finished_ && std::uncaught_exceptions() == uncaught_) Finish();
}

DWORD CreationTiming::Finish() noexcept {
    if (finished_) return 0;
    finished_ = true;
    try {
        logger::ILogger* log = slot_.Acquire();
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32.
        const DWORD elapsed = Now() - start_;
        if (elapsed == 0) return 0;
        const std::wstring type = RuntimeTypeName(type_);
        const std::wstring message =
            L"::CreateComponentFinished  consumerTime = " + std::to_wstring(elapsed) + L"," + type;
        WriteLog(log, logger::kInfo, function_, line_, L"%s", message.c_str());
        queue_perf_task(2, static_cast<int>(elapsed), type.c_str(), L"CreateComponentFinished", 0);
        return elapsed;
    } catch (...) {
        // A measurement is never worth failing the component's creation.
        platform::ReportCurrentException("CreationTiming::Finish");
        return 0;
    }
}

std::wstring RuntimeTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used instead.
    const std::wstring name = Widen(status == 0 && demangled ? demangled : type.name());
    // The demangler allocates with malloc, hence free, which accepts null.
    std::free(demangled);
    return L"class " + name;
}

TickSource SetCreationTickSource(TickSource source) noexcept { return g_ticks.exchange(source); }

}  // namespace core
