// A second module linking the window layer, as each of the product's DLLs
// does: its classes, bindings and objects must stay apart from the test
// executable's.
#include "atl/atlwin.h"

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kModulePing = WM_APP + 7;

LONG g_liveObjects = 0;

// Same class name as a class of the test executable.
class ModuleWindow : public CWindowImpl<ModuleWindow> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestShared")
    BEGIN_MSG_MAP(ModuleWindow)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    ModuleWindow() { ++g_liveObjects; }
    ~ModuleWindow() override { --g_liveObjects; }
    void OnFinalMessage(HWND) override { delete this; }
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 2000; }
};

// Serves a window of another module on top of that module's object.
class ModuleSubclass : public CWindowImpl<ModuleSubclass> {
public:
    BEGIN_MSG_MAP(ModuleSubclass)
        MESSAGE_HANDLER(kModulePing, OnModulePing)
    END_MSG_MAP()
    ModuleSubclass() { ++g_liveObjects; }
    ~ModuleSubclass() override { --g_liveObjects; }
    void OnFinalMessage(HWND) override { delete this; }
    LRESULT OnModulePing(UINT, WPARAM, LPARAM, BOOL&) { return 3000; }
};

}  // namespace

extern "C" __declspec(dllexport) HWND CreateModuleWindow(HWND parent) {
    return platform::GuardCallback<HWND>("CreateModuleWindow", nullptr, [&]() -> HWND {
        auto* w = new ModuleWindow;
        HWND hwnd = w->Create(parent);
        if (!hwnd) delete w;
        return hwnd;
    });
}

extern "C" __declspec(dllexport) BOOL SubclassFromModule(HWND hwnd) {
    return platform::GuardCallback<BOOL>("SubclassFromModule", FALSE, [&]() -> BOOL {
        auto* w = new ModuleSubclass;
        if (w->SubclassWindow(hwnd)) return TRUE;
        delete w;
        return FALSE;
    });
}

extern "C" __declspec(dllexport) LONG ModuleLiveObjects() { return g_liveObjects; }
