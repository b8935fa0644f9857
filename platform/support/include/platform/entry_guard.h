// Entry-point guard: the one place where a C++ exception becomes an HRESULT.
//
// RULE OF THIS CODEBASE: no C++ exception may leave a module or unwind
// through a Windows callback. Every module links the runtime statically and so
// has its own unwinder, and mingw's i686 DWARF unwinder cannot pass through
// system frames: an exception that escapes calls std::terminate. Every entry
// point a host, the framework or Windows can call (interface methods, window
// procedures, timer and thread-pool callbacks, DLL initialisers) runs its body
// through GuardEntry or GuardCallback.
#pragma once

#include <windows.h>
#include <exception>
#include <utility>

namespace platform {

// Base of the library's own exceptions that carry an HRESULT.
class HResultError : public std::exception {
public:
    explicit HResultError(HRESULT hr) noexcept : hr_(hr) {}
    HRESULT Error() const noexcept { return hr_; }
    const char* what() const noexcept override { return "HRESULT error"; }

private:
    HRESULT hr_;
};

// Maps the exception being handled to its HRESULT and logs it with `where`:
// _com_error and HResultError give their own code, std::bad_alloc gives
// E_OUTOFMEMORY, anything else E_FAIL. Call only from inside a catch block.
HRESULT CurrentExceptionToHResult(const char* where) noexcept;

// Reports the exception being handled to the sink with `where`, for a catch
// block that answers its own fallback (an empty result, "not found", a
// fixed failure code). Call only from inside a catch block.
inline void ReportCurrentException(const char* where) noexcept { (void)CurrentExceptionToHResult(where); }

// Where guarded exceptions are reported. The default writes to the debugger
// output; modules with a logger install their own. Returns the previous sink.
using ExceptionSink = void (*)(const char* where, HRESULT hr, const char* what);
ExceptionSink SetExceptionSink(ExceptionSink sink) noexcept;

// Runs `body` (returning HRESULT) and turns any exception into its HRESULT.
template <class Body>
HRESULT GuardEntry(const char* where, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return CurrentExceptionToHResult(where);
    }
}

// Runs `body` (returning any value) for a callback that cannot report an
// HRESULT; on an exception logs it and answers `fallback`.
template <class T, class Body>
T GuardCallback(const char* where, T fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        CurrentExceptionToHResult(where);
        return fallback;
    }
}

}  // namespace platform
