// services_probe.exe <scenario> <result file> [unload]: loads
// services_probe_module.dll from its own folder and runs the scenario. With
// "unload" the module is freed before the process exits; otherwise the
// process ends with it loaded.
#include <windows.h>
#include <shellapi.h>

#include <string>

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 10;
    wchar_t exe[32768];
    const DWORD n = GetModuleFileNameW(nullptr, exe, 32768);
    if (n == 0 || n >= 32768) return 11;
    std::wstring folder(exe, n);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    HMODULE module = LoadLibraryW((folder + L"services_probe_module.dll").c_str());
    if (!module) return 12;
    using RunFn = int(__cdecl*)(const wchar_t*, const wchar_t*);
    const RunFn run = reinterpret_cast<RunFn>(reinterpret_cast<void (*)()>(GetProcAddress(module, "ProbeRun")));
    if (!run) return 13;
    const int rc = run(argv[1], argv[2]);
    if (argc > 3 && std::wstring(argv[3]) == L"unload") FreeLibrary(module);
    LocalFree(argv);
    return rc;
}
