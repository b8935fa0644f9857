// vodido.dll, the logging module. The library loads it at run time by
// absolute path from the host's version folder and reaches it only through
// the two entry points below; it is never linked.
//
// The interfaces are plain abstract classes (no IUnknown, no virtual
// destructor) whose slot order is binary contract. Loggers live inside the
// module: one per name, handed out with a reference and handed back with
// ReleaseLogger.
#pragma once

#include <windows.h>

#include <cstdarg>

namespace logger {

// Levels of a log line.
enum Level : int { kTrace = 0, kDebug = 1, kInfo = 2, kWarning = 3, kError = 4 };

class ILogger {
public:
    // 0: the logger's name, valid while the logger is held.
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    // 1: copies the file the logger writes to into `buffer` (NUL-terminated,
    // truncated to `capacity`); answers the full length, 0 while the module
    // has no log folder.
    virtual int STDMETHODCALLTYPE GetFilePath(wchar_t* buffer, int capacity) = 0;
    // 2: formats `format` with `args` (Microsoft conventions: %s is a wide
    // string) and appends one line "YYYY-MM-DD hh:mm:ss.mmm <level> <text>"
    // to the logger's UTF-8 file. False when nothing was written (no log
    // folder, a null format, or the file could not be written).
    virtual bool STDMETHODCALLTYPE Write(int level, const wchar_t* format, va_list args) = 0;

protected:
    ~ILogger() = default;
};

class IModule {
public:
    // 0: version of this interface (1).
    virtual int STDMETHODCALLTYPE GetInterfaceVersion() = 0;
    // 1: the logger called `name` (one per name; null for a null or empty
    // name), with one more reference. `flags` is reserved (callers pass 1).
    virtual ILogger* STDMETHODCALLTYPE GetLogger(const wchar_t* name, int flags) = 0;
    // 2: hands back one reference taken with GetLogger.
    virtual void STDMETHODCALLTYPE ReleaseLogger(ILogger* logger) = 0;
    // 3: records the configuration file (it is not read).
    virtual void STDMETHODCALLTYPE SetConfigFile(const wchar_t* path) = 0;
    // 4: copies the recorded configuration file, as GetFilePath does.
    virtual int STDMETHODCALLTYPE GetConfigFile(wchar_t* buffer, int capacity) = 0;
    // 5: copies the log folder (with its trailing backslash), likewise.
    virtual int STDMETHODCALLTYPE GetLogFolder(wchar_t* buffer, int capacity) = 0;
    // 6: references currently held on loggers (GetLogger calls not yet
    // matched by ReleaseLogger).
    virtual int STDMETHODCALLTYPE GetLoggerCount() = 0;
    // 7: sets the folder the log files go to; created on the first write.
    virtual void STDMETHODCALLTYPE SetLogFolder(const wchar_t* path) = 0;

protected:
    ~IModule() = default;
};

}  // namespace logger

// Entry points, looked up by these names with GetProcAddress.
// GetCppModuleInterface stores the module interface (with a reference) in
// *out; FreeCppModuleInterface hands that reference back and nulls *in.
using GetCppModuleInterfaceFn = HRESULT(__cdecl*)(logger::IModule** out);
using FreeCppModuleInterfaceFn = HRESULT(__cdecl*)(logger::IModule** in);
inline constexpr char kGetCppModuleInterfaceName[] = "GetCppModuleInterface";
inline constexpr char kFreeCppModuleInterfaceName[] = "FreeCppModuleInterface";

// When this environment variable names a file at the time the module is
// loaded, the module appends one line per call of its entry points and of
// GetLogger/ReleaseLogger, and one at its detach ("detach unload" or
// "detach terminate"), so that tests can see what reached it and when.
inline constexpr wchar_t kVodidoTraceVariable[] = L"VODIDO_TRACE_FILE";
