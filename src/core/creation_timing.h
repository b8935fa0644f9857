// Timing of a component's creation-finished handling (framework message
// 2026). Twelve components measure it the same way:
//
//     case 2026: {
//         static core::PerfLoggerSlot perfLogger;   // the class's logger
//         core::CreationTiming timing(perfLogger, this, L"CListBoxComponent::DispatchEvent", 135);
//         ...the component's own handling...
//     }   // measured here
//
// When the handling took at least a millisecond, one level-2 line
// "<function> <line> ::CreateComponentFinished  consumerTime = <ms>,class <Type>"
// goes to the "UIPerfromence" logger and the measurement is queued to the
// core library (queue_perf_task(2, ms, type, "CreateComponentFinished", 0)).
// A handling that took 0 ms, or that ended in an exception, records nothing.
#pragma once

#include <windows.h>

#include <string>
#include <typeinfo>

#include "vodido/vodido.h"

namespace core {

// The class's performance logger: acquired with GetPerfLogger on the first
// measurement (inside the measured span, so the first one of each class
// includes loading the logging module), handed back when the library is
// unloaded, but not while the process terminates, when the logging module
// may already be detached.
class PerfLoggerSlot {
public:
    constexpr PerfLoggerSlot() noexcept = default;
    // A slot holding `given` from the start (it is never handed back).
    explicit PerfLoggerSlot(logger::ILogger* given) noexcept : logger_(given), acquired_(true), owned_(false) {}
    ~PerfLoggerSlot();
    PerfLoggerSlot(const PerfLoggerSlot&) = delete;
    PerfLoggerSlot& operator=(const PerfLoggerSlot&) = delete;

    // The logger, acquired on the first call (null without a logging module).
    logger::ILogger* Acquire();

private:
    logger::ILogger* logger_ = nullptr;
    bool acquired_ = false;
    bool owned_ = true;
};

// Measures from construction to destruction (or Finish).
class CreationTiming {
public:
    template <class T>
    CreationTiming(PerfLoggerSlot& slot, const T* component, const wchar_t* function, int line) noexcept
        : CreationTiming(slot, typeid(*component), function, line) {}
    CreationTiming(PerfLoggerSlot& slot, const std::type_info& type, const wchar_t* function, int line) noexcept;
    ~CreationTiming();
    CreationTiming(const CreationTiming&) = delete;
    CreationTiming& operator=(const CreationTiming&) = delete;

    // Ends the measurement now and records it; answers the milliseconds.
    // The destructor then records nothing more.
    DWORD Finish() noexcept;

private:
    PerfLoggerSlot& slot_;
    const std::type_info& type_;
    const wchar_t* function_;
    int line_;
    DWORD start_;
    int uncaught_;
    bool finished_ = false;
};

// The run-time type name as the measurements carry it: "class " and the
// demangled name ("class CListBoxComponent").
std::wstring RuntimeTypeName(const std::type_info& type);

// The millisecond clock of the measurements (GetTickCount unless replaced;
// tests replace it). Answers the previous one; null restores GetTickCount.
using TickSource = DWORD(WINAPI*)();
TickSource SetCreationTickSource(TickSource source) noexcept;

}  // namespace core
