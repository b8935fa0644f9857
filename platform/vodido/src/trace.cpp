#include "trace.h"

#include <windows.h>

#include "file_util.h"
#include "vodido/vodido.h"

namespace vodido {
namespace {

// Filled once at attach, read-only afterwards.
wchar_t g_traceFile[MAX_PATH * 4];

}  // namespace

void InitTrace() noexcept {
    const DWORD n = GetEnvironmentVariableW(kVodidoTraceVariable, g_traceFile, ARRAYSIZE(g_traceFile));
    if (n == 0 || n >= ARRAYSIZE(g_traceFile)) g_traceFile[0] = L'\0';
}

void Trace(const std::wstring& line) noexcept {
    if (!g_traceFile[0]) return;
    try {
        AppendToFile(g_traceFile, ToUtf8(line) + "\r\n");
    } catch (...) {
        // Tracing is best effort.
    }
}

}  // namespace vodido
