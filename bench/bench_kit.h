// What the benchmarks share: the clock, the folder of the running program
// (the default theme is built beside it), bag entries, and a stage: a
// framework panel that parents the measured windows (it reflects their
// owner-draw messages back to them, as a host's panel does).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <cstdio>
#include <string>

#include "core/plugin.h"
#include "vuruzo/Vuruzo.h"

namespace bench {

inline LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

inline double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.erase(folder.find_last_of(L"\\/") + 1);
}

// The library as a host has it for the benchmark's life: OLE and the
// common controls started, the plug-in registered, the default theme beside
// the program applied (unskinned, with a line saying so, when there is none).
class Library {
public:
    Library() {
        OleInitialize(nullptr);
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        registered_ = SUCCEEDED(UIRegisterPlugin(GetVazUIPlugin()));
        if (!registered_) {
            std::printf("the plug-in could not be registered\n");
            return;
        }
        const std::wstring theme = ProgramFolder() + L"theme\\default";
        if (FAILED(UIApplySkin(theme.c_str()))) std::printf("(no default theme beside the program: unskinned)\n");
    }
    ~Library() {
        if (registered_) {
            UIApplySkin(nullptr);
            UIUnloadPlugin(GetVazUIPlugin());
        }
        OleUninitialize();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Ready() const { return registered_; }

private:
    bool registered_ = false;
};

inline void Put(IXParam* bag, const wchar_t* name, _variant_t value) {
    bag->SetValue(const_cast<BSTR>(name), &value);
}

// A visible popup panel of the given client size at the screen's corner.
class Stage {
public:
    Stage(int width, int height) {
        IXParam* bag = CreateXParam();
        if (!bag) return;
        Put(bag, L"ID", L"ID_BENCH_STAGE");
        Put(bag, L"Left", 0L);
        Put(bag, L"Top", 0L);
        Put(bag, L"Width", long(width));
        Put(bag, L"Height", long(height));
        Put(bag, L"Style", static_cast<unsigned long>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
        CUIHelper::CreateComponent(&panel_, L"Panel", nullptr, bag);
        bag->Release();
        if (panel_) panel_->GetHWND(&hwnd_);
    }
    ~Stage() {
        if (!panel_) return;
        panel_->DestroyComponent();
        panel_->Release();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    IUIComponent* Panel() const { return panel_; }
    HWND Window() const { return hwnd_; }

private:
    IUIComponent* panel_ = nullptr;
    HWND hwnd_ = nullptr;
};

}  // namespace bench
