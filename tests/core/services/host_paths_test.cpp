// Host folder, version folder from "Vezad.ini", and module paths of any
// length.
#include <gtest/gtest.h>

#include "core/host_paths.h"
#include "platform/dazuve/scratch_folder.h"

namespace {

// The cut keeps the separator itself, so a folder can be joined to a file name directly. A path
// that already ends in one comes back unchanged, and a bare "app.exe" gives an empty folder, not
// ".".
TEST(ServicesHostPaths, FolderIsCutAfterTheLastSeparatorOfEitherKind) {
    struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Host\\app.exe", L"C:\\Host\\"},   {L"C:/Host/app.exe", L"C:/Host/"},
        {L"C:\\a/b\\app.exe", L"C:\\a/b\\"},     {L"C:/a\\b/app.exe", L"C:/a\\b/"},
        {L"\\\\srv\\share\\x.exe", L"\\\\srv\\share\\"}, {L"app.exe", L""},
        {L"", L""},                              {L"C:\\Host\\", L"C:\\Host\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::FolderOfPath(c.path), c.folder) << c.path;
}

TEST(ServicesHostPaths, VersionFolderComesFromVezadIni) {
    testsupport::ScratchFolder host(L"svc-ini");
    // 20 characters over the limit: the last case expects the first 100 of them, then the
    // separator.
    const std::string longName(120, 'L');
    struct {
        const char* what;
        std::string ini;  // empty: no file
        std::wstring version;
    } cases[] = {
        {"version set", "[Common]\r\nVersion=V2.5\r\n", L"V2.5\\"},
        {"among other keys", "[Other]\r\nVersion=Nope\r\n[Common]\r\nLang=en\r\nVersion = V3 \r\n", L"V3\\"},
        {"empty value", "[Common]\r\nVersion=\r\n", L""},
        {"no key", "[Common]\r\nLang=en\r\n", L""},
        {"other section only", "[Settings]\r\nVersion=V9\r\n", L""},
        {"no file", "", L""},
        {"at most 100 characters", "[Common]\r\nVersion=" + longName + "\r\n", std::wstring(100, L'L') + L"\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one host folder, so the previous case's file has to go first; otherwise
        // "no file" would read the 120-letter version or whatever ran before it.
        DeleteFileW((host.path() + L"Vezad.ini").c_str());
        if (!c.ini.empty()) host.Write(L"Vezad.ini", c.ini);
        // With no usable version the answer is the host folder itself, not an empty string.
        EXPECT_EQ(core::VersionFolderFor(host.path()), host.path() + c.version);
    }
}

TEST(ServicesHostPaths, NoHostFolderMeansNoVersionFolder) {
    // Not even a "Vezad.ini" found elsewhere (a bare name would be looked for
    // in the Windows folder).
    EXPECT_EQ(core::VersionFolderFor(L""), L"");
}

// Absolute means a letter, a colon and a separator, or two separators with a name after them.
// "C:v.dll" depends on the drive's current folder and "\v\x.dll" on the current drive, so neither
// counts.
TEST(ServicesHostPaths, AbsolutePaths) {
    struct {
        const wchar_t* path;
        bool absolute;
    } cases[] = {{L"C:\\v\\", true},  {L"c:/v/", true},      {L"\\\\srv\\share\\", true}, {L"//srv/share/", true},
                 {L"", false},        {L"vodido.dll", false}, {L"v\\vodido.dll", false},  {L"\\v\\x.dll", false},
                 {L"C:v.dll", false}, {L"1:\\v", false},      {L"\\\\\\x", false}};
    for (const auto& c : cases) EXPECT_EQ(core::IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(ServicesHostPaths, ProcessWidePathsAreThisExecutables) {
    const std::wstring exe = core::GetHostExePath();
    EXPECT_EQ(exe, core::ModuleFileName(nullptr));
    // The expected name is 23 characters long, so this compares just the tail of the path and
    // leaves the build folder open.
    EXPECT_EQ(exe.substr(exe.size() - 23), L"core_services_tests.exe");
    EXPECT_EQ(core::GetHostFolder(), testsupport::ExecutableFolder());
    EXPECT_EQ(core::GetVersionFolder(), core::VersionFolderFor(core::GetHostFolder()));
}

TEST(ServicesHostPaths, ModulePathLongerThanMaxPath) {
    testsupport::ScratchFolder root(L"svc-long");
    std::wstring relative;
    // Six names of 50 letters, each with its separator, make 306 characters, which passes MAX_PATH
    // (260) even before the root is added, while each single name stays within what the file
    // system takes.
    for (int i = 0; i < 6; ++i) relative += std::wstring(50, static_cast<wchar_t>(L'a' + i)) + L"\\";
    const std::wstring folder = root.MakeFolder(relative);
    ASSERT_GT(folder.size(), 300u);
    const std::wstring dll = root.Copy(testsupport::ExecutableFolder() + L"vodido.dll", relative + L"vodido.dll");
    ASSERT_NE(GetFileAttributesW(dll.c_str()), INVALID_FILE_ATTRIBUTES);
    HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    EXPECT_EQ(core::ModuleFileName(module), dll);
    // Windows does not let the file of a loaded DLL be deleted, so the module is let go before
    // root is destroyed.
    FreeLibrary(module);
}

}  // namespace
