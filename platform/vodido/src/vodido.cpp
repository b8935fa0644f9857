// vodido.dll: the logging module, loaded at run time from the host's version
// folder through its module-interface entry points.
#include <windows.h>

#include "log_module.h"
#include "platform/entry_guard.h"
#include "sync.h"
#include "trace.h"
#include "vodido/vodido.h"

namespace {

vodido::Mutex g_createLock;
// Created by the first GetCppModuleInterface; deleted when the module is
// unloaded with FreeLibrary, left alone at process termination (whoever still
// holds a pointer then must not find freed memory).
vodido::Module* g_module = nullptr;

}  // namespace

extern "C" __declspec(dllexport) HRESULT __cdecl GetCppModuleInterface(logger::IModule** out) {
    return platform::GuardEntry("vodido GetCppModuleInterface", [&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (vodido::IsDetached()) {
            vodido::Trace(L"late GetCppModuleInterface");
            return E_UNEXPECTED;
        }
        vodido::Trace(L"GetCppModuleInterface");
        vodido::LockGuard guard(g_createLock);
        if (!g_module) g_module = new vodido::Module;
        g_module->AddInterfaceRef();
        *out = g_module;
        return S_OK;
    });
}

extern "C" __declspec(dllexport) HRESULT __cdecl FreeCppModuleInterface(logger::IModule** in) {
    return platform::GuardEntry("vodido FreeCppModuleInterface", [&]() -> HRESULT {
        if (!in || !*in) return E_POINTER;
        if (vodido::IsDetached()) {
            vodido::Trace(L"late FreeCppModuleInterface");
            return E_UNEXPECTED;
        }
        vodido::LockGuard guard(g_createLock);
        if (*in != g_module) return E_INVALIDARG;
        vodido::Trace(L"FreeCppModuleInterface");
        g_module->ReleaseInterfaceRef();
        *in = nullptr;
        return S_OK;
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return platform::GuardCallback<BOOL>("vodido DllMain", TRUE, [&]() -> BOOL {
        switch (reason) {
        case DLL_PROCESS_ATTACH:
            DisableThreadLibraryCalls(instance);
            vodido::InitTrace();
            vodido::Trace(L"attach");
            break;
        case DLL_PROCESS_DETACH:
            vodido::MarkDetached();
            // A non-null `reserved` means the process is terminating.
            vodido::Trace(reserved ? L"detach terminate" : L"detach unload");
            if (!reserved) {
                delete g_module;
                g_module = nullptr;
            }
            break;
        default:
            break;
        }
        return TRUE;
    });
}
