// Whole-process scenarios: services_probe.exe runs from a private host
// folder (with its "Vezad.ini" and version folder), so the process-wide
// paths, the logging module and the at-exit release are seen as a host
// would see them.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "platform/dazuve/scratch_folder.h"
#include "vodido/vodido.h"

namespace {

std::string Utf8(const std::wstring& s) {
    if (s.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// A host folder holding the probe, its module and the core library.
class ProbeHost {
public:
    ProbeHost() : folder_(root_.path()) {
        const std::wstring bin = testsupport::ExecutableFolder();
        for (const wchar_t* file : {L"services_probe.exe", L"services_probe_module.dll", L"DaZuve.dll"})
            root_.Copy(bin + file, file);
    }

    const std::wstring& folder() const { return folder_; }

    // Writes a file below the host folder.
    void Write(const std::wstring& relative, const std::string& bytes) const { root_.Write(relative, bytes); }
    std::string Read(const std::wstring& relative) const { return root_.Read(relative); }
    void MakeFolder(const std::wstring& relative) const { root_.MakeFolder(relative); }
    void InstallLogModule(const std::wstring& relativeFolder) const {
        root_.Copy(testsupport::ExecutableFolder() + L"vodido.dll", relativeFolder + L"vodido.dll");
    }

    // Runs the probe's `scenario` ("unload" as `mode` frees its module
    // before the process exits); answers its exit code, or a negative value
    // when it could not be started (-1000 - error) or did not end.
    long Run(const std::wstring& scenario, const std::wstring& mode = L"", const std::wstring& traceFile = L"") {
        const std::wstring exe = folder_ + L"services_probe.exe";
        std::wstring cmd = L"\"" + exe + L"\" " + scenario + L" \"" + folder_ + L"result.txt\" " + mode;
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        if (!traceFile.empty()) SetEnvironmentVariableW(kVodidoTraceVariable, traceFile.c_str());
        const BOOL started = CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
        const DWORD error = GetLastError();
        if (!traceFile.empty()) SetEnvironmentVariableW(kVodidoTraceVariable, nullptr);
        if (!started) return -1000 - static_cast<long>(error);
        DWORD code = 0;
        const bool ended = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
        if (!ended) TerminateProcess(pi.hProcess, 99);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return ended ? static_cast<long>(code) : -2;
    }

    // The probe's "key=value" results (a repeated key keeps the last value;
    // "perf" is also counted).
    std::map<std::string, std::string> Results() const {
        std::map<std::string, std::string> out;
        for (const std::string& line : Lines(Read(L"result.txt"))) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            out[line.substr(0, eq)] = line.substr(eq + 1);
            if (line.compare(0, 5, "perf=") == 0) out["perf.count"] += "x";
        }
        return out;
    }

private:
    testsupport::ScratchFolder root_{L"svc-host"};
    std::wstring folder_;
};

TEST(ServicesHostScenario, VersionFolderFromVezadIniServesLogAndTexts) {
    ProbeHost host;
    host.Write(L"Vezad.ini", "[Common]\r\nVersion=V4.2\r\n");
    host.MakeFolder(L"V4.2");
    host.InstallLogModule(L"V4.2\\");
    host.Write(L"V4.2\\strings.txt", "Probe.Key=from the version folder\n");
    ASSERT_EQ(host.Run(L"paths"), 0);

    const auto r = host.Results();
    const std::string F = Utf8(host.folder());
    EXPECT_EQ(r.at("exe"), F + "services_probe.exe");
    EXPECT_EQ(r.at("host"), F);
    EXPECT_EQ(r.at("version"), F + "V4.2\\");
    EXPECT_EQ(r.at("logdll"), F + "V4.2\\vodido.dll");
    EXPECT_EQ(r.at("logfolder"), F + "V4.2\\log\\");
    EXPECT_EQ(r.at("config"), F + "V4.2\\log.property");
    EXPECT_EQ(r.at("text"), "from the version folder");

    // One measurement, logged once at level 2 and queued once.
    ASSERT_EQ(r.count("perf"), 1u);
    EXPECT_EQ(r.at("perf.count"), "x");
    std::smatch perf;
    const std::string perfText = r.at("perf");
    ASSERT_TRUE(std::regex_match(perfText, perf, std::regex("2,(\\d+),class CListBoxComponent,CreateComponentFinished,0")))
        << perfText;
    const auto lines = Lines(host.Read(L"V4.2\\log\\UIPerfromence.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} 2 "
                                                      "CListBoxComponent::DispatchEvent 135 ::CreateComponentFinished"
                                                      "  consumerTime = " +
                                                      perf[1].str() + ",class CListBoxComponent")))
        << lines[0];
    EXPECT_GE(std::stoi(perf[1].str()), 1);
}

TEST(ServicesHostScenario, WithoutVersionTheHostFolderIsUsed) {
    ProbeHost host;
    host.Write(L"Vezad.ini", "[Common]\r\nLanguage=en\r\n");
    host.InstallLogModule(L"");
    host.Write(L"strings.txt", "Probe.Key=from the host folder\n");
    ASSERT_EQ(host.Run(L"paths"), 0);
    const auto r = host.Results();
    const std::string F = Utf8(host.folder());
    EXPECT_EQ(r.at("version"), F);
    EXPECT_EQ(r.at("logdll"), F + "vodido.dll");
    EXPECT_EQ(r.at("logfolder"), F + "log\\");
    EXPECT_EQ(r.at("text"), "from the host folder");
    EXPECT_EQ(Lines(host.Read(L"log\\UIPerfromence.log")).size(), 1u);
}

TEST(ServicesHostScenario, MissingLogModuleStillQueuesTheMeasurement) {
    ProbeHost host;
    host.Write(L"strings.txt", "Probe.Key=x\n");
    ASSERT_EQ(host.Run(L"paths"), 0);
    const auto r = host.Results();
    EXPECT_EQ(r.at("logdll"), "");
    EXPECT_EQ(r.at("logfolder"), "");
    EXPECT_EQ(r.at("perf.count"), "x");
}

// The class loggers are handed back when the library is unloaded, but not
// while the process terminates: the logging module, loaded after the
// library, has been detached by then.
TEST(ServicesHostScenario, LoggerHandedBackAtUnloadNotAtProcessExit) {
    for (const bool unload : {true, false}) {
        SCOPED_TRACE(unload ? "unload" : "exit");
        ProbeHost host;
        host.InstallLogModule(L"");
        const std::wstring trace = host.folder() + L"trace.txt";
        ASSERT_EQ(host.Run(L"logger", unload ? L"unload" : L"", trace), 0);
        const std::string calls = testsupport::ScratchFolder::ReadFile(trace);
        const size_t acquired = calls.find("GetLogger UIPerfromence\r\n");
        const size_t released = calls.find("ReleaseLogger UIPerfromence\r\n");
        // The logging module is never freed: it detaches when the process ends.
        const size_t detached = calls.find("detach terminate");
        ASSERT_NE(acquired, std::string::npos) << calls;
        ASSERT_NE(detached, std::string::npos) << calls;
        EXPECT_EQ(calls.find("late "), std::string::npos) << calls;
        if (unload) {
            ASSERT_NE(released, std::string::npos) << calls;
            EXPECT_LT(acquired, released);
            EXPECT_LT(released, detached);
        } else {
            EXPECT_EQ(released, std::string::npos) << calls;
        }
    }
}

}  // namespace
