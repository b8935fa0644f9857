// Opens a 50-item popup menu 100 times and closes it, both sides creating
// their menu each round: the "coolmenu" of the default theme's test menu,
// loaded from XML and shown with command 410 (not modal) until its first
// paint is done, beside TrackPopupMenu of a 50-item Windows menu, timed
// until the owner receives WM_ENTERIDLE with MSGF_MENU and ends it
// (EndMenu). Prints what each side did, the times and their ratio.
//
//   menu_popup.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/plugin.h"
#include "core/popup_menu_helper.h"
#include "vuruzo/Vuruzo.h"

#include "bench_kit.h"

namespace {

using bench::ProgramFolder;
using bench::Seconds;

constexpr int kItems = 50;

int g_idle = 0;
// Where a component round's time goes: loading (XML read, 52 components
// created, skin values, layout), showing (410: notifications, placement,
// focus), painting, closing.
double g_load = 0, g_show = 0, g_paint = 0, g_close = 0;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        ++g_idle;
        EndMenu();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// One round of the component: load, show, first paint, close. The number
// of components the menu held, or -1.
long ComponentRound(const std::wstring& file) {
    LARGE_INTEGER t[5];
    QueryPerformanceCounter(&t[0]);
    CPopupMenuHelper helper;
    if (!helper.Load(file.c_str(), L"ID_TEST_MENU")) return -1;
    IUIComponent* menu = helper.GetMenu();
    long children = 0;
    menu->GetChildComponentCount(&children);
    QueryPerformanceCounter(&t[1]);
    if (!helper.Show(200, 40, nullptr)) return -1;
    HWND hwnd = nullptr;
    menu->GetHWND(&hwnd);
    QueryPerformanceCounter(&t[2]);
    UpdateWindow(hwnd);  // the first paint, done when it returns
    QueryPerformanceCounter(&t[3]);
    DestroyWindow(hwnd);
    QueryPerformanceCounter(&t[4]);
    g_load += Seconds(t[0], t[1]);
    g_show += Seconds(t[1], t[2]);
    g_paint += Seconds(t[2], t[3]);
    g_close += Seconds(t[3], t[4]);
    return children;
}

// One round of the system menu: made, tracked until idle, ended, destroyed.
bool SystemRound(HWND owner) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return false;
    for (int i = 1; i <= kItems; ++i)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i), (L"Item " + std::to_wstring(i)).c_str());
    const int idleBefore = g_idle;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 200, 40, 0, owner, nullptr);
    DestroyMenu(menu);
    return g_idle == idleBefore + 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    OleInitialize(nullptr);
    if (FAILED(UIRegisterPlugin(GetVazUIPlugin()))) {
        std::printf("the plug-in could not be registered\n");
        return 1;
    }
    const std::wstring theme = ProgramFolder() + L"theme\\default";
    if (FAILED(UIApplySkin(theme.c_str()))) std::printf("(no default theme beside the program: unskinned)\n");
    const std::wstring file = theme + L"\\menus\\test_menu.xml";

    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MenuBenchOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, wc.lpszClassName, L"menu bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, wc.hInstance, nullptr);
    UISetDefaultParentWindow(owner);
    SetForegroundWindow(owner);

    // One of each first, so that neither side pays for loading code or
    // files in the measured rounds.
    const long components = ComponentRound(file);
    if (components < 0 || !SystemRound(owner)) {
        std::printf("a warm-up round failed (component children %ld)\n", components);
        return 1;
    }
    g_load = g_show = g_paint = g_close = 0;
    LARGE_INTEGER t0, t1, t2;
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < rounds; ++i) ComponentRound(file);
    QueryPerformanceCounter(&t1);
    int tracked = 0;
    for (int i = 0; i < rounds; ++i) tracked += SystemRound(owner) ? 1 : 0;
    QueryPerformanceCounter(&t2);

    const double component = Seconds(t0, t1);
    const double system = Seconds(t1, t2);
    std::printf("rounds:                 %d, each creating, showing and closing one menu of %d items\n", rounds,
                kItems);
    std::printf("coolmenu (XML, 410):    %.3f s (%.2f ms a round; per menu: 1 window, %ld child components = "
                "%d items + its style)\n",
                component, component * 1000.0 / rounds, components, kItems);
    std::printf("  of which: load %.3f s, show %.3f s, first paint %.3f s, close %.3f s\n", g_load, g_show,
                g_paint, g_close);
    std::printf("TrackPopupMenu:         %.3f s (%.2f ms a round; per menu: 1 HMENU, %d items; %d of %d rounds "
                "reached WM_ENTERIDLE)\n",
                system, system * 1000.0 / rounds, kItems, tracked, rounds);
    std::printf("ratio coolmenu/system:  %.2f (goal: 2.00 or less)\n", system > 0 ? component / system : 0.0);
    UISetDefaultParentWindow(nullptr);
    DestroyWindow(owner);
    UIApplySkin(nullptr);
    UIUnloadPlugin(GetVazUIPlugin());
    OleUninitialize();
    return 0;
}
