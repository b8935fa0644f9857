// services_probe_module.dll: the library's host-path, logging and timing
// code in a DLL of its own, driven by services_probe.exe from a private host
// folder. Results go to a UTF-8 file of "key=value" lines.
#include <windows.h>

#include <string>

#include "core/core_services.h"
#include "core/creation_timing.h"
#include "core/host_paths.h"
#include "core/log_module.h"
#include "dazuve/DaZuveTest.h"
#include "platform/entry_guard.h"

// A component class of the name the measurement reports.
class CListBoxComponent {
public:
    virtual ~CListBoxComponent() = default;
    void OnCreateComponentFinished(DWORD workMs) {
        // One slot serves all instances of the class. It is built on the first call and destroyed
        // with the module's other statics, which ties the logger it holds to the DLL's unload.
        static core::PerfLoggerSlot perfLogger;
        // This has to be a named local: it lives until the closing brace, so the sleep falls
        // within its lifetime. An unnamed temporary would be gone before the sleep began.
        core::CreationTiming timing(perfLogger, this, L"CListBoxComponent::DispatchEvent", 135);
        Sleep(workMs);
    }
};

namespace {

std::string Utf8(const std::wstring& s) {
    if (s.empty()) return std::string();
    // The first call only asks for the size. As the length is passed explicitly, n covers no
    // terminating null, and the empty string has to return earlier because a length of zero makes
    // the call fail.
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Lines gather in memory and reach the disk only in Save. A key added twice stays as two lines, so
// a second measurement would show up in the file.
class Results {
public:
    void Add(const char* key, const std::wstring& value) { text_ += std::string(key) + "=" + Utf8(value) + "\r\n"; }
    bool Save(const wchar_t* file) const {
        HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        const BOOL ok = WriteFile(h, text_.data(), static_cast<DWORD>(text_.size()), &written, nullptr);
        CloseHandle(h);
        return ok != FALSE;
    }

private:
    std::string text_;
};

// A null module gives an empty string, which the reader of the results sees as an empty value
// rather than a missing key.
std::wstring Copied(int (STDMETHODCALLTYPE logger::IModule::*get)(wchar_t*, int), logger::IModule* module) {
    wchar_t buffer[2048] = L"";
    if (module) (module->*get)(buffer, 2048);
    return buffer;
}

void Paths(Results& r) {
    r.Add("exe", core::GetHostExePath());
    r.Add("host", core::GetHostFolder());
    r.Add("version", core::GetVersionFolder());
    core::LogModule* log = core::GetLogModule();
    // The null test matters: ModuleFileName(nullptr) answers the executable's path, which would
    // look like a loaded logging module.
    r.Add("logdll", log && log->Module() ? core::ModuleFileName(log->Module()) : L"");
    r.Add("logfolder", Copied(&logger::IModule::GetLogFolder, log ? log->Interface() : nullptr));
    r.Add("config", Copied(&logger::IModule::GetConfigFile, log ? log->Interface() : nullptr));
    DaZuveTest_SetStrict(TRUE);
    r.Add("text", std::wstring(core::LoadStringByKey(core::GetStringTable(), L"Probe.Key")));
}

void Timing(Results& r) {
    DaZuveTest_Reset();
    CListBoxComponent component;
    component.OnCreateComponentFinished(30);
    // Each queued task becomes one line, for example "perf=2,31,class
    // CListBoxComponent,CreateComponentFinished,0" when the 30 ms sleep was measured as 31.
    for (const auto& t : dazuve_test::PerfTasks())
        r.Add("perf", std::to_wstring(t.kind) + L"," + std::to_wstring(t.ms) + L"," + t.typeName + L"," + t.name +
                          L"," + std::to_wstring(t.flags));
}

}  // namespace

// The result becomes the probe's exit code: 0 when the file was saved, 3 for an unknown or null
// scenario, where no file is written, and 4 when saving failed. The executable's own failures use
// 10 to 13, so the two do not mix.
extern "C" __declspec(dllexport) int __cdecl ProbeRun(const wchar_t* scenario, const wchar_t* resultFile) {
    return platform::GuardCallback<int>("ProbeRun", 2, [&] {
        Results r;
        const std::wstring s = scenario ? scenario : L"";
        if (s == L"paths") {
            Paths(r);
            Timing(r);
        } else if (s == L"logger") {
            // One measurement: the class's logger is now held until unload.
            Timing(r);
        } else {
            return 3;
        }
        return r.Save(resultFile) ? 0 : 4;
    });
}
