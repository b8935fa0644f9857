// Fixtures of the XML loader tests: probe components that record the
// properties they are given and the creation-finished order, their
// registration with the framework, a parent standing for a plain window,
// and temporary description files.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_components.h"
#include "vuruzo/Vuruzo.h"
#include "vuruzo/ui_loader.h"
#include "vuruzo/window_impl.h"

namespace vuzx {

struct Applied {
    std::wstring name;
    VARTYPE vt;
    std::wstring text;  // the value as a string
    bool hadWindow;
};

// Creation-finished deliveries of every probe, as "ID" in delivery order.
inline std::vector<std::wstring>& FinishedLog() {
    static std::vector<std::wstring> log;
    return log;
}

inline int& LiveProbes() {
    static int live = 0;
    return live;
}

inline std::wstring Text(const VARIANT& v) {
    _variant_t copy;
    if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR))) return L"?";
    return copy.bstrVal ? copy.bstrVal : L"";
}

template <class T, class Base>
class ProbeCommon : public Base {
public:
    ProbeCommon() { ++LiveProbes(); }
    ~ProbeCommon() override { --LiveProbes(); }

    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2* map = [] {
            auto* m = new CUIComponentPropertyMap2();
            static UIPropertyItem items[] = {
                {0, L"Label", nullptr, static_cast<UIPropertySetter>(&T::SetLabel), false},
                {0, L"Count", nullptr, static_cast<UIPropertySetter>(&T::SetCount), false},
                {0, L"Mask", nullptr, static_cast<UIPropertySetter>(&T::SetMask), false},
                {0, L"Flag", nullptr, static_cast<UIPropertySetter>(&T::SetFlag), false},
                {312, L"LimitText", nullptr, static_cast<UIPropertySetter>(&T::SetLimit), false},
                {0, L"AfterWindow", nullptr, static_cast<UIPropertySetter>(&T::SetAfterWindow), true},
            };
            static UIPropertyItem* list[] = {&items[0], &items[1], &items[2], &items[3], &items[4], &items[5]};
            m->AddArray(list, 6);
            m->Chain(Base::GetStaticPropertyMap2());
            return m;
        }();
        return map;
    }
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    long Record(const wchar_t* name, VARIANT v) {
        HWND hwnd = nullptr;
        this->GetHWND(&hwnd);
        applied.push_back(Applied{name, v.vt, Text(v), hwnd != nullptr});
        return S_OK;
    }
    long SetLabel(VARIANT v) { return Record(L"Label", v); }
    long SetCount(VARIANT v) { return Record(L"Count", v); }
    long SetMask(VARIANT v) { return Record(L"Mask", v); }
    long SetFlag(VARIANT v) { return Record(L"Flag", v); }
    long SetLimit(VARIANT v) { return Record(L"LimitText", v); }
    long SetAfterWindow(VARIANT v) { return Record(L"AfterWindow", v); }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (msg == UIMSG_CREATE_FINISHED) {
            const wchar_t* id = nullptr;
            this->UIGetID(&id);
            FinishedLog().push_back(id ? id : L"");
            finishedWParam = wParam;
        }
        return Base::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    const Applied* Find(const std::wstring& name) const {
        for (const Applied& a : applied)
            if (a.name == name) return &a;
        return nullptr;
    }

    std::vector<Applied> applied;
    WPARAM finishedWParam = 0;
};

// A window component with a window class of its own.
class Probe : public ProbeCommon<Probe, CUIWindowComponentImpl<Probe>> {
public:
    DECLARE_WND_CLASS_EX(L"VuzXmlProbe", 0, COLOR_WINDOW)
};

// A windowless component.
class ProbeItem : public ProbeCommon<ProbeItem, CNoneWindowComponentBase> {};

// A component whose creation from a resource fails.
class Broken : public CUIWindowComponentImpl<Broken> {
public:
    DECLARE_WND_CLASS_EX(L"VuzXmlBroken", 0, COLOR_WINDOW)
    Broken() { ++LiveProbes(); }
    ~Broken() override { --LiveProbes(); }
    using CUIWindowComponentImpl<Broken>::InternalCreate;
    HRESULT InternalCreate(IBinUIResource*) override { return E_ABORT; }
};

// Registers "XmlProbe", "XmlItem" and "XmlBroken" for the length of a test.
class Registered {
private:
    vuzt::TestDescriptor<Probe> probe_{L"XmlProbe"};
    vuzt::TestDescriptor<ProbeItem> item_{L"XmlItem"};
    vuzt::TestDescriptor<Broken> broken_{L"XmlBroken"};
    testsupport::RegisteredClasses classes_{{L"XmlProbe", &probe_}, {L"XmlItem", &item_}, {L"XmlBroken", &broken_}};
};

// A plain window standing for a parent component (no window of its own is
// made; the given one is answered).
class HostParent : public CWindowComponentBase {
public:
    explicit HostParent(HWND hwnd) : hwnd_(hwnd) { AddRef(); }
    HWND GetWindowHandle() override { return hwnd_; }

private:
    HWND hwnd_;
};

// A temporary folder with description files, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vuzxml_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                  std::to_wstring(++counter);
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    ~TempFolder() {
        for (const std::wstring& f : files_) DeleteFileW(f.c_str());
        for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) RemoveDirectoryW(it->c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Folder() const { return folder_; }

    // Writes UTF-8 text (rel may hold one sub-folder: "common\\x.xml").
    std::wstring Write(const std::wstring& rel, const std::string& utf8) {
        const size_t slash = rel.find(L'\\');
        if (slash != std::wstring::npos) {
            const std::wstring dir = folder_ + L"\\" + rel.substr(0, slash);
            CreateDirectoryW(dir.c_str(), nullptr);
            dirs_.push_back(dir);
        }
        const std::wstring path = folder_ + L"\\" + rel;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        CloseHandle(h);
        files_.push_back(path);
        return path;
    }

private:
    std::wstring folder_;
    std::vector<std::wstring> files_;
    std::vector<std::wstring> dirs_;
};

inline std::wstring LastError() {
    BSTR b = nullptr;
    UIGetLastLoadError(&b);
    std::wstring s = b ? b : L"";
    SysFreeString(b);
    return s;
}

// The probe a component is, or null.
template <class T>
T* As(IUIComponent* c) {
    CUIComponent* base = nullptr;
    if (!c || FAILED(c->QueryInterface(UIID_CUIComponent, reinterpret_cast<void**>(&base))) || !base) return nullptr;
    base->Release();
    return dynamic_cast<T*>(base);
}

inline IUIComponent* Child(IUIComponent* c, long i) {
    IUIComponent* child = nullptr;
    c->GetChildComponent(i, &child);
    if (child) child->Release();  // borrowed: the parent holds it
    return child;
}

}  // namespace vuzx
