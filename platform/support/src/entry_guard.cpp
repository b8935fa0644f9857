/*
 * Turns the exception being handled into an HRESULT and reports it to a replaceable sink, by
 * default the debugger output.
 */
#include "platform/entry_guard.h"

#include <comdef.h>

#include <cstdio>
#include <new>

namespace platform {
namespace {

void DebugSink(const char* where, HRESULT hr, const char* what) {
    char line[512];
    std::snprintf(line, sizeof line, "[guard] %s: exception caught (hr=0x%08lX): %s\n",
                  where ? where : "?", static_cast<unsigned long>(hr), what ? what : "");
    OutputDebugStringA(line);
}

ExceptionSink g_sink = &DebugSink;

}  // namespace

ExceptionSink SetExceptionSink(ExceptionSink sink) noexcept {
    ExceptionSink old = g_sink;
    // Null brings back the default, so g_sink can be called without a check.
    g_sink = sink ? sink : &DebugSink;
    return old;
}

// Must run inside a catch handler: a bare throw with no exception being handled ends the process.
// The caller's handler keeps the exception alive, so the text is still valid when the sink reads
// it.
HRESULT CurrentExceptionToHResult(const char* where) noexcept {
    HRESULT hr = E_FAIL;
    const char* what = "unknown exception";
    try {
        throw;
    } catch (const _com_error& e) {
        hr = e.Error();
        what = "_com_error";
    } catch (const HResultError& e) {
        hr = e.Error();
        what = e.what();
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
        what = "out of memory";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // A success code carried by an exception is still a failure for the caller.
    if (SUCCEEDED(hr)) hr = E_FAIL;
    g_sink(where, hr, what);
    return hr;
}

}  // namespace platform
