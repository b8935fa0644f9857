// The logging module vodido.dll, loaded once per process from the version
// folder, and the performance logger "UIPerfromence".
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "vodido/vodido.h"

namespace core {

// A module reached through "GetCppModuleInterface" and
// "FreeCppModuleInterface". Loads only by absolute path; when the library
// does not load or lacks the entry point, there is no interface.
template <class I>
class CppModuleLoader {
public:
    using GetFn = HRESULT(__cdecl*)(I** out);
    using FreeFn = HRESULT(__cdecl*)(I** in);

    explicit CppModuleLoader(const std::wstring& absolutePath, bool keepLoaded = false);
    ~CppModuleLoader();
    CppModuleLoader(const CppModuleLoader&) = delete;
    CppModuleLoader& operator=(const CppModuleLoader&) = delete;

    HMODULE Module() const noexcept { return module_; }
    I* Interface() const noexcept { return interface_; }

private:
    HMODULE module_ = nullptr;
    GetFn get_ = nullptr;
    FreeFn free_ = nullptr;
    I* interface_ = nullptr;
    bool keepLoaded_;
};

// The loaded logging module, told where to write.
class LogModule {
public:
    // Loads `versionFolder`"vodido.dll" and, when it answers, sets its log
    // folder to `versionFolder`"log\" and its configuration file to
    // `versionFolder`"log.property". An empty or relative folder loads
    // nothing (the DLL search path is never used).
    explicit LogModule(const std::wstring& versionFolder);

    logger::IModule* Interface() const noexcept { return loader_.Interface(); }
    HMODULE Module() const noexcept { return loader_.Module(); }

private:
    CppModuleLoader<logger::IModule> loader_;
};

// Once-only creation safe for several threads: the first caller runs `make`,
// the others wait (1 ms sleeps) and get the same pointer. When `make`
// throws, the exception goes to the first caller and later callers get
// null. Constant-initialised, so it works for statics at any time.
template <class T>
class OnceOnly {
public:
    constexpr OnceOnly() noexcept = default;

    template <class Make>
    T* Get(Make&& make) {
        long expected = kNotCreated;
        if (state_.compare_exchange_strong(expected, kCreating)) {
            try {
                pointer_ = make();
            } catch (...) {
                state_.store(kCreated);
                throw;
            }
            state_.store(kCreated);
            return pointer_;
        }
        while (state_.load() == kCreating) Sleep(1);
        return pointer_;
    }

private:
    static constexpr long kNotCreated = 0;
    static constexpr long kCreating = 1;
    static constexpr long kCreated = 2;
    std::atomic<long> state_{kNotCreated};
    T* pointer_ = nullptr;
};

// The process's log module (loaded from GetVersionFolder() on the first
// call, never freed); null only when its construction failed.
LogModule* GetLogModule();

// The "UIPerfromence" logger, or null without a logging module.
logger::ILogger* GetPerfLogger();

// Hands a logger from GetPerfLogger back to the logging module.
void ReleasePerfLogger(logger::ILogger* log);

// Writes one line: `function`, a blank, `line`, a blank and `format`
// formatted with the further arguments (the logging module's printf: %s is a
// wide string). False when there is no logger or nothing was written.
bool WriteLog(logger::ILogger* log, int level, const wchar_t* function, int line, const wchar_t* format, ...);

// True while the process is terminating (DLLs are being detached because the
// process exits): modules loaded after us may already be gone.
bool ProcessIsTerminating() noexcept;

}  // namespace core
