// The gallery host: loads duredudi.dll exactly as a real host does, lists the
// registered component classes and renders every component it can create to
// PNG, plus a labelled contact sheet of them all. Exits with 2 when a class
// could not be created or rendered (a class that draws nothing by design is
// listed with the reason, not counted as a failure).
//
//   gallery.exe [output-folder]     (default: gallery-out)
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_encoder.h"
#include "render.h"
#include "sheet.h"
#include "vuruzo/Vuruzo.h"

namespace {

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

void Print(const std::wstring& line) {
    // Console output as UTF-8, whatever the console's code page.
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), out.data(), n, nullptr, nullptr);
    std::printf("%s\n", out.c_str());
    std::fflush(stdout);
}

int Run(const std::wstring& outDir) {
    CreateDirectoryW(outDir.c_str(), nullptr);
    const std::wstring dllPath = ExeFolder() + L"duredudi.dll";
    CUIPluginModule plugin;
    const HRESULT hr = plugin.Load(dllPath.c_str());
    if (FAILED(hr)) {
        wchar_t buf[64];
        swprintf(buf, 64, L"0x%08lX", static_cast<unsigned long>(hr));
        Print(L"cannot load " + dllPath + L": " + buf);
        return 1;
    }
    Print(L"plug-in: " + plugin.Name() + L" (" + plugin.Description() + L")");
    const std::vector<std::wstring> names = plugin.ClassNames();
    Print(L"registered classes: " + std::to_wstring(names.size()));

    // The default theme beside the program, as a host applies its skin.
    const std::wstring theme = ExeFolder() + L"theme\\default";
    if (FAILED(UIApplySkin(theme.c_str()))) Print(L"no default theme at " + theme + L"; drawing unskinned");
    gallery::Stage stage(theme);
    if (!stage.Ready()) {
        Print(L"cannot create the stage window");
        return 1;
    }

    std::vector<gallery::Tile> tiles;
    int rendered = 0;
    int byDesign = 0;
    int failed = 0;
    for (const std::wstring& name : names) {
        gallery::Tile tile = stage.Render(name);
        if (tile.byDesign) {
            ++byDesign;
            Print(L"  " + name + L": " + tile.note);
        } else if (tile.image && platform::SavePng(*tile.image, outDir + L"\\" + name + L".png")) {
            ++rendered;
            Print(L"  " + name + L": rendered");
        } else {
            ++failed;
            Print(L"  " + name + L": not rendered: " + tile.note);
        }
        tiles.push_back(std::move(tile));
    }
    auto sheet = gallery::MakeSheet(plugin.Name() + L" gallery", tiles);
    const std::wstring sheetPath = outDir + L"\\sheet.png";
    if (!platform::SavePng(*sheet, sheetPath)) {
        Print(L"cannot write " + sheetPath);
        return 1;
    }
    Print(L"rendered " + std::to_wstring(rendered) + L" of " + std::to_wstring(names.size()) + L" classes, " +
          std::to_wstring(byDesign) + L" draw nothing by design, " + std::to_wstring(failed) +
          L" failed; sheet: " + sheetPath);
    return failed ? 2 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    UIInitialize();
    int rc = 1;
    try {
        rc = Run(argc > 1 ? argv[1] : L"gallery-out");
    } catch (...) {
        Print(L"gallery: unexpected failure");
    }
    Gdiplus::GdiplusShutdown(token);
    OleUninitialize();
    return rc;
}
