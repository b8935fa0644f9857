// The logging module's objects: one module with its named loggers.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sync.h"
#include "vodido/vodido.h"

namespace vodido {

class Module;

// One named logger writing "<log folder><name>.log".
class Logger final : public logger::ILogger {
public:
    Logger(Module& module, std::wstring name);

    const wchar_t* STDMETHODCALLTYPE GetName() override;
    int STDMETHODCALLTYPE GetFilePath(wchar_t* buffer, int capacity) override;
    bool STDMETHODCALLTYPE Write(int level, const wchar_t* format, va_list args) override;

    // References taken with GetLogger; guarded by the module's lock.
    int references = 0;

private:
    Module& module_;
    const std::wstring name_;
};

class Module final : public logger::IModule {
public:
    int STDMETHODCALLTYPE GetInterfaceVersion() override;
    logger::ILogger* STDMETHODCALLTYPE GetLogger(const wchar_t* name, int flags) override;
    void STDMETHODCALLTYPE ReleaseLogger(logger::ILogger* logger) override;
    void STDMETHODCALLTYPE SetConfigFile(const wchar_t* path) override;
    int STDMETHODCALLTYPE GetConfigFile(wchar_t* buffer, int capacity) override;
    int STDMETHODCALLTYPE GetLogFolder(wchar_t* buffer, int capacity) override;
    int STDMETHODCALLTYPE GetLoggerCount() override;
    void STDMETHODCALLTYPE SetLogFolder(const wchar_t* path) override;

    // The file of the logger called `name`; empty without a log folder.
    std::wstring LogFileOf(const std::wstring& name);
    // Appends `line` (UTF-8) to `file`, serialised with the other writers.
    bool AppendLine(const std::wstring& file, const std::string& line);

    // References handed out by GetCppModuleInterface.
    int AddInterfaceRef();
    int ReleaseInterfaceRef();

private:
    Mutex lock_;
    std::map<std::wstring, std::unique_ptr<Logger>> loggers_;
    std::wstring configFile_;
    std::wstring logFolder_;
    int interfaceRefs_ = 0;
};

// Set when the module is detached from the process: calls that still arrive
// afterwards (through pointers someone kept) are traced as "late" and do
// nothing.
void MarkDetached() noexcept;
bool IsDetached() noexcept;

// The file name a logger name maps to: characters a file name cannot hold
// become '_', and the name is cut at 128 characters.
std::wstring FileNameForLogger(const std::wstring& name);

// The text of one log line: "YYYY-MM-DD hh:mm:ss.mmm <level> <text>\r\n",
// with line breaks inside the text turned into blanks.
std::wstring FormatLogLine(const SYSTEMTIME& time, int level, const std::wstring& text);

}  // namespace vodido
