// vodido.dll, loaded the way the library loads it: a copy in a private
// folder, reached through its two entry points.
#include <gtest/gtest.h>

#include <cstdarg>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dazuve/scratch_folder.h"
#include "vodido/vodido.h"

namespace {

// Checks the logging DLL from outside, through its two exported functions and the interfaces they
// hand out. The fixture loads a private copy for each test, takes one module interface, and gives
// it back before the library is freed. Most tests set a log folder, take loggers by name, write
// with WriteLine and read the file back, where Lines splits it for comparison. The log folder
// belongs to the module and not to a logger, so one call to set it reaches loggers taken before or
// after it.
bool WriteLine(logger::ILogger* log, int level, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = log->Write(level, format, args);
    va_end(args);
    return ok;
}

std::wstring FilePath(logger::ILogger* log) {
    wchar_t path[1024] = L"";
    log->GetFilePath(path, 1024);
    return path;
}

// Splits on CRLF alone, so a lone \n stays inside its line and shows up in the comparison. Text
// after the last CRLF is kept with a marker: "a\r\nb" gives "a" and "b<no line end>". Empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start) + "<no line end>");
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The stamp has a fixed width: 10 for the date, a space, 12 for the time with milliseconds, and a
// space, 24 in all. That is why the tests use substr(24) to reach the level and the message.
const std::regex kStamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");

class VodidoModule : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    void Load() {
        const std::wstring dll = folder_.Copy(testsupport::ExecutableFolder() + L"vodido.dll", L"vodido.dll");
        // The flag makes Windows look for the DLL's own dependencies beside the copy first,
        // instead of beside the test executable.
        module_ = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(module_, nullptr);
        // The step through void (*)() keeps compilers from warning about a cast between unlike
        // function types.
        get_ = reinterpret_cast<GetCppModuleInterfaceFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(module_, kGetCppModuleInterfaceName)));
        free_ = reinterpret_cast<FreeCppModuleInterfaceFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(module_, kFreeCppModuleInterfaceName)));
        ASSERT_NE(get_, nullptr);
        ASSERT_NE(free_, nullptr);
        ASSERT_EQ(get_(&log_), S_OK);
        ASSERT_NE(log_, nullptr);
    }
    // The interface goes back while the DLL's code is still mapped, and free_ must also null log_.
    // With both members null a second call does nothing, so a test may call this itself before
    // TearDown does.
    void Unload() {
        if (log_) {
            EXPECT_EQ(free_(&log_), S_OK);
        }
        EXPECT_EQ(log_, nullptr);
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }

    testsupport::ScratchFolder folder_{L"vodido"};
    HMODULE module_ = nullptr;
    GetCppModuleInterfaceFn get_ = nullptr;
    FreeCppModuleInterfaceFn free_ = nullptr;
    logger::IModule* log_ = nullptr;
};

TEST_F(VodidoModule, WritesStampedUtf8LinesToOneFilePerLogger) {
    const std::wstring logFolder = folder_.path() + L"V\\log";  // no trailing backslash, not yet there
    log_->SetLogFolder(logFolder.c_str());
    wchar_t buffer[512] = L"";
    // The answer is a length without the terminator; the extra 1 is the backslash the module
    // appends.
    EXPECT_EQ(log_->GetLogFolder(buffer, 512), static_cast<int>(logFolder.size() + 1));
    EXPECT_EQ(std::wstring(buffer), logFolder + L"\\");

    logger::ILogger* perf = log_->GetLogger(L"UIPerfromence", 1);
    logger::ILogger* other = log_->GetLogger(L"Other", 1);
    ASSERT_NE(perf, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(perf->GetName(), L"UIPerfromence");
    EXPECT_EQ(FilePath(perf), logFolder + L"\\UIPerfromence.log");

    EXPECT_TRUE(WriteLine(perf, 2, L"%s %d %s", L"CListBoxComponent::DispatchEvent", 135,
                          L"::CreateComponentFinished  consumerTime = 16,class CListBoxComponent"));
    EXPECT_TRUE(WriteLine(perf, 4, L"two\r\nlines and \x65E5"));
    EXPECT_TRUE(WriteLine(other, 0, L"%d%%", 50));

    const auto perfLines = Lines(testsupport::ScratchFolder::ReadFile(FilePath(perf)));
    ASSERT_EQ(perfLines.size(), 2u);
    EXPECT_TRUE(std::regex_search(perfLines[0], kStamp)) << perfLines[0];
    EXPECT_EQ(perfLines[0].substr(24),
              "2 CListBoxComponent::DispatchEvent 135 ::CreateComponentFinished  consumerTime = 16,"
              "class CListBoxComponent");
    // The \r and the \n each turned into a space, hence two of them, so one message stays one
    // line. U+65E5 is stored as the three UTF-8 bytes E6 97 A5.
    EXPECT_EQ(perfLines[1].substr(24), "4 two  lines and \xE6\x97\xA5");
    const auto otherLines = Lines(testsupport::ScratchFolder::ReadFile(FilePath(other)));
    ASSERT_EQ(otherLines.size(), 1u);
    EXPECT_EQ(otherLines[0].substr(24), "0 50%");

    log_->ReleaseLogger(perf);
    log_->ReleaseLogger(other);
}

TEST_F(VodidoModule, NothingIsWrittenWithoutALogFolder) {
    logger::ILogger* perf = log_->GetLogger(L"UIPerfromence", 1);
    ASSERT_NE(perf, nullptr);
    EXPECT_FALSE(WriteLine(perf, 2, L"lost"));
    EXPECT_EQ(perf->GetFilePath(nullptr, 0), 0);
    log_->SetLogFolder((folder_.path() + L"log\\").c_str());
    // A null format is refused even with a folder set, and it leaves no line behind: the file
    // below holds only "kept".
    EXPECT_FALSE(perf->Write(2, nullptr, nullptr));
    EXPECT_TRUE(WriteLine(perf, 2, L"kept"));
    EXPECT_EQ(Lines(folder_.Read(L"log\\UIPerfromence.log")).size(), 1u);
    log_->ReleaseLogger(perf);
}

TEST_F(VodidoModule, OneLoggerPerNameCountedByReference) {
    EXPECT_EQ(log_->GetLogger(nullptr, 1), nullptr);
    EXPECT_EQ(log_->GetLogger(L"", 1), nullptr);
    logger::ILogger* a = log_->GetLogger(L"A", 1);
    logger::ILogger* again = log_->GetLogger(L"A", 1);
    logger::ILogger* b = log_->GetLogger(L"B", 1);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    // The count is of references, not of names: two for A and one for B.
    EXPECT_EQ(log_->GetLoggerCount(), 3);
    log_->ReleaseLogger(a);
    EXPECT_EQ(log_->GetLoggerCount(), 2);
    EXPECT_STREQ(again->GetName(), L"A");  // still held once
    log_->ReleaseLogger(again);
    EXPECT_EQ(log_->GetLoggerCount(), 1);
    log_->ReleaseLogger(b);
    log_->ReleaseLogger(b);        // one release too many is ignored
    log_->ReleaseLogger(nullptr);
    EXPECT_EQ(log_->GetLoggerCount(), 0);
}

TEST_F(VodidoModule, LoggerNamesStayInsideTheLogFolder) {
    log_->SetLogFolder((folder_.path() + L"log").c_str());
    // Each character that Windows forbids in file names becomes an underscore. Dots survive beside
    // other characters, but a name of dots alone has them replaced too, so ".." cannot climb out
    // of the folder.
    struct {
        const wchar_t* name;
        const wchar_t* file;
    } cases[] = {{L"..\\..\\evil", L"log\\.._.._evil.log"},
                 {L"a/b:c*d?e\"f<g>h|i", L"log\\a_b_c_d_e_f_g_h_i.log"},
                 {L"..", L"log\\__.log"}};
    for (const auto& c : cases) {
        logger::ILogger* l = log_->GetLogger(c.name, 1);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(FilePath(l), folder_.path() + c.file);
        EXPECT_TRUE(WriteLine(l, 1, L"x"));
        EXPECT_EQ(Lines(folder_.Read(c.file)).size(), 1u) << c.name;
        log_->ReleaseLogger(l);
    }
}

TEST_F(VodidoModule, ConcurrentWritersNeverInterleaveLines) {
    log_->SetLogFolder((folder_.path() + L"log\\").c_str());
    logger::ILogger* l = log_->GetLogger(L"Threads", 1);
    constexpr int kThreads = 4;
    constexpr int kLines = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([l, t] {
            for (int i = 0; i < kLines; ++i) WriteLine(l, 2, L"thread %d line %d %s", t, i, L"padding-padding-padding");
        });
    // Every writer must end before the file is read and before the logger they share is released.
    for (auto& th : threads) th.join();
    const auto lines = Lines(folder_.Read(L"log\\Threads.log"));
    // 4 threads times 150 lines make 600. A lost line changes this count, and a mixed one fails
    // the whole-line match below.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    const std::regex line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} 2 thread \\d line \\d+ padding-padding-padding$");
    for (const auto& text : lines) EXPECT_TRUE(std::regex_match(text, line)) << text;
    log_->ReleaseLogger(l);
}

TEST_F(VodidoModule, EntryPointsCheckTheirArguments) {
    EXPECT_EQ(get_(nullptr), E_POINTER);
    logger::IModule* none = nullptr;
    EXPECT_EQ(free_(nullptr), E_POINTER);
    EXPECT_EQ(free_(&none), E_POINTER);
    // The pointer is not null but leads to a variable, not to a module. The argument has to be
    // refused by its address, since a virtual call through it would go through a null table.
    logger::IModule* bogus = reinterpret_cast<logger::IModule*>(&none);
    EXPECT_EQ(free_(&bogus), E_INVALIDARG);
    // A second interface is the same module.
    logger::IModule* second = nullptr;
    ASSERT_EQ(get_(&second), S_OK);
    EXPECT_EQ(second, log_);
    EXPECT_EQ(free_(&second), S_OK);
    EXPECT_EQ(second, nullptr);
    log_->SetConfigFile(L"C:\\V\\log.property");
    wchar_t small[4] = L"zzz";
    // The answer is the full length, 17, though the buffer takes only three characters and the
    // terminator. A caller can tell from it that the text was cut.
    EXPECT_EQ(log_->GetConfigFile(small, 4), 17);
    EXPECT_STREQ(small, L"C:\\");
    EXPECT_EQ(log_->GetInterfaceVersion(), 1);
}

TEST_F(VodidoModule, TraceShowsCallsAndHowTheModuleWasDetached) {
    // SetUp has already loaded the DLL without the variable, so it must be loaded afresh.
    // Unloading comes before DeleteFileW because Windows will not delete a mapped DLL.
    Unload();
    const std::wstring trace = folder_.path() + L"trace.txt";
    SetEnvironmentVariableW(kVodidoTraceVariable, trace.c_str());
    DeleteFileW((folder_.path() + L"vodido.dll").c_str());
    Load();
    // Cleared at once so that later tests run without a trace. The calls below still reach the
    // file, so the module has taken the path by the end of Load.
    SetEnvironmentVariableW(kVodidoTraceVariable, nullptr);
    logger::ILogger* l = log_->GetLogger(L"UIPerfromence", 1);
    log_->SetLogFolder(L"C:\\nowhere\\log\\");
    log_->ReleaseLogger(l);
    // Unloading here puts the detach line into the file before it is read.
    Unload();
    EXPECT_EQ(folder_.Read(L"trace.txt"),
              "attach\r\nGetCppModuleInterface\r\nGetLogger UIPerfromence\r\nSetLogFolder C:\\nowhere\\log\\\r\n"
              "ReleaseLogger UIPerfromence\r\nFreeCppModuleInterface\r\ndetach unload\r\n");
}

}  // namespace
