// Loading the logging module by absolute path from a version folder, the
// once-only process-wide module, and WriteLog.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/host_paths.h"
#include "core/log_module.h"
#include "platform/dazuve/scratch_folder.h"
#include "fake_logger.h"

namespace {

// Both getters share one signature, so a member pointer lets this helper serve either. The calling
// convention is part of the pointer's type and has to match the interface. The buffer starts
// empty, so a getter that writes nothing yields an empty string.
std::wstring Copied(int (STDMETHODCALLTYPE logger::IModule::*get)(wchar_t*, int), logger::IModule* module) {
    wchar_t buffer[1024] = L"";
    (module->*get)(buffer, 1024);
    return buffer;
}

// Given a bare name, GetModuleHandleW matches a loaded module of that file name from whatever
// folder it came, and it adds no reference.
bool AnyVodidoLoaded() { return GetModuleHandleW(L"vodido.dll") != nullptr; }

TEST(ServicesLogModule, LoadsTheVersionFoldersModuleAndTellsItWhereToWrite) {
    testsupport::ScratchFolder host(L"svc-log");
    const std::wstring version = host.MakeFolder(L"V1");
    const std::wstring dll = host.Copy(testsupport::ExecutableFolder() + L"vodido.dll", L"V1\\vodido.dll");
    {
        // The inner block ends the loader's life before the last check of the test, which needs
        // the library to be gone.
        core::LogModule log(version);
        ASSERT_NE(log.Interface(), nullptr);
        EXPECT_EQ(core::ModuleFileName(log.Module()), dll);
        EXPECT_EQ(Copied(&logger::IModule::GetLogFolder, log.Interface()), version + L"log\\");
        EXPECT_EQ(Copied(&logger::IModule::GetConfigFile, log.Interface()), version + L"log.property");

        logger::ILogger* l = log.Interface()->GetLogger(L"UIPerfromence", 1);
        EXPECT_TRUE(core::WriteLog(l, 2, L"CListBoxComponent::DispatchEvent", 135, L"%s",
                                   L"::CreateComponentFinished  consumerTime = 16,class CListBoxComponent"));
        // The logger belongs to the module, so it is given back while the loader still holds the
        // library.
        log.Interface()->ReleaseLogger(l);
        const std::string text = host.Read(L"V1\\log\\UIPerfromence.log");
        ASSERT_GT(text.size(), 24u);
        // The first 24 characters are the time stamp and the space after it: 10 for the date, a
        // space, 12 for the time with milliseconds, a space. They change with each run, so the
        // comparison starts behind them.
        EXPECT_EQ(text.substr(24),
                  "2 CListBoxComponent::DispatchEvent 135 ::CreateComponentFinished  consumerTime = 16,"
                  "class CListBoxComponent\r\n");
    }
    // Destroying the loader hands the interface back and frees the library.
    EXPECT_EQ(GetModuleHandleW(dll.c_str()), nullptr);
}

TEST(ServicesLogModule, NeverLoadsByBareNameOrRelativePath) {
    // This executable's folder holds a vodido.dll that the DLL search path
    // would find.
    ASSERT_NE(GetFileAttributesW((testsupport::ExecutableFolder() + L"vodido.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    // The checks in the loop mean something only if no module of this name is loaded beforehand.
    // The process-wide module used in a later test loads one, so this test has to run before it,
    // as it does in definition order.
    ASSERT_FALSE(AnyVodidoLoaded());
    // One folder of each kind that is not absolute: empty, relative to the current folder in two
    // spellings, and rooted but without a drive.
    for (const wchar_t* folder : {L"", L".\\", L"relative\\", L"\\rooted\\"}) {
        core::LogModule log(folder);
        EXPECT_EQ(log.Module(), nullptr) << folder;
        EXPECT_EQ(log.Interface(), nullptr) << folder;
        EXPECT_FALSE(AnyVodidoLoaded()) << folder;
    }
}

TEST(ServicesLogModule, MissingModuleOrEntryPointGivesNoInterface) {
    testsupport::ScratchFolder host(L"svc-log");
    core::LogModule missing(host.path());
    EXPECT_EQ(missing.Module(), nullptr);
    EXPECT_EQ(missing.Interface(), nullptr);
    // A DLL of that name without the entry points loads but answers nothing.
    host.Copy(testsupport::ExecutableFolder() + L"DaZuve.dll", L"vodido.dll");
    // Made after the copy, while "missing" was made before it. A non-null Module() therefore does
    // not promise an Interface(), and callers have to test the latter before using it.
    core::LogModule wrong(host.path());
    EXPECT_NE(wrong.Module(), nullptr);
    EXPECT_EQ(wrong.Interface(), nullptr);
}

TEST(ServicesLogModule, ProcessModuleIsCreatedOnceForAllThreads) {
    // The vector has its full size before the threads start and each thread writes only its own
    // slot, so no lock is needed; the joins come before the first read.
    std::vector<core::LogModule*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = core::GetLogModule(); });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (core::LogModule* m : seen) EXPECT_EQ(m, seen[0]);
    EXPECT_EQ(core::GetLogModule(), seen[0]);
    // Loaded from the version folder (this executable's folder here).
    ASSERT_NE(seen[0]->Interface(), nullptr);
    EXPECT_EQ(core::ModuleFileName(seen[0]->Module()), core::GetVersionFolder() + L"vodido.dll");

    logger::ILogger* perf = core::GetPerfLogger();
    ASSERT_NE(perf, nullptr);
    EXPECT_STREQ(perf->GetName(), L"UIPerfromence");
    // The count is taken while perf is still held, so the release below must lower it by exactly
    // one, however many other loggers are out.
    const int held = seen[0]->Interface()->GetLoggerCount();
    core::ReleasePerfLogger(perf);
    EXPECT_EQ(seen[0]->Interface()->GetLoggerCount(), held - 1);
    // Releasing null has to be accepted; the test passes here simply by returning.
    core::ReleasePerfLogger(nullptr);
}

TEST(ServicesLogModule, OnceOnlyRunsTheFactoryOnceUnderContention) {
    static core::OnceOnly<int> once;
    static int value = 7;
    std::atomic<int> calls{0};
    std::vector<int*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            seen[i] = once.Get([&] {
                ++calls;
                // The pause keeps the first factory call running long enough for the other threads
                // to reach Get. Without it the first call could be over before they start, and
                // nothing would contend.
                Sleep(50);  // the others wait meanwhile
                return &value;
            });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(calls.load(), 1);
    for (int* p : seen) EXPECT_EQ(p, &value);
}

TEST(ServicesLogModule, OnceOnlyFailureReachesTheFirstCallerOnly) {
    static core::OnceOnly<int> once;
    // The throw uses up the single run. The next Get neither retries nor throws again: it answers
    // null and leaves its own factory uncalled, so a failed load is not repeated.
    EXPECT_THROW(once.Get([]() -> int* { throw std::runtime_error("no module"); }), std::runtime_error);
    bool called = false;
    EXPECT_EQ(once.Get([&]() -> int* {
        called = true;
        return nullptr;
    }),
              nullptr);
    EXPECT_FALSE(called);
}

TEST(ServicesLogModule, WriteLogHeadsTheFormatWithFunctionAndLine) {
    testsupport::RecordingLogger log;
    EXPECT_TRUE(core::WriteLog(&log, 2, L"CListBoxComponent::DispatchEvent", 135, L"%s", L"message"));
    // If the "%s" in the name were taken as a directive it would consume the 5 as a string pointer
    // and shift the remaining arguments. The expected text "Odd%sName -1 5-x" shows that both
    // arguments still reach the caller's own format.
    EXPECT_TRUE(core::WriteLog(&log, 3, L"Odd%sName", -1, L"%d-%s", 5, L"x"));
    // WriteLog passes on the logger's own answer. The refused line is still recorded, which is why
    // three lines are expected below.
    log.answer = false;
    EXPECT_FALSE(core::WriteLog(&log, 4, L"F", 0, L"plain"));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].level, 2);
    EXPECT_EQ(log.lines[0].format, L"CListBoxComponent::DispatchEvent 135 %s");
    EXPECT_EQ(log.lines[0].text, L"CListBoxComponent::DispatchEvent 135 message");
    // A "%" in the function name is text, not a directive.
    EXPECT_EQ(log.lines[1].text, L"Odd%sName -1 5-x");
    EXPECT_EQ(log.lines[2].text, L"F 0 plain");
    EXPECT_FALSE(core::WriteLog(nullptr, 2, L"F", 1, L"lost"));
}

}  // namespace
