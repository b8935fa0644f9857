// What the simple scroll menu tests share: the class registered with the
// framework, a parent component over a real window that records what the
// list sends it, a subclass that counts its destruction, and a fixture that
// makes a filled list with a known row height.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime_component.h"
#include "menus/simple_scroll_menu_component.h"
#include "support/component_fixtures.h"
#include "support/test_window.h"
#include "test_components.h"
#include "vuruzo/Vuruzo.h"

namespace ssmtest {

using testsupport::Put;

// Counts its destructions, so a test can tell when the list really went.
class CountedScrollMenu : public CSimpleScrollMenuComponent {
public:
    ~CountedScrollMenu() override { ++Destroyed(); }
    static int& Destroyed() {
        static int count = 0;
        return count;
    }
};

inline const wchar_t* const kCountedClass = L"countedscrollmenu";

// "simplescrollmenu" (and the counting subclass) registered for a test.
class Registered {
public:
    Registered() {
        static const bool built = (CSimpleScrollMenuComponent::BuildPropertyMap(), true);
        (void)built;
    }

private:
    vuzt::RegisteredClasses classes_{{L"simplescrollmenu", &core::DescriptorOf<CSimpleScrollMenuComponent>()},
                                     {kCountedClass, &core::DescriptorOf<CountedScrollMenu>()}};
};

// A command as the parent saw it (the record lives only during the send).
struct SeenCommand {
    WORD id;
    WORD code;
    std::wstring stringId;
};

// A parent component standing for a real window: records the UI messages
// it gets and can run a handler on a command.
class RecordingParent : public CWindowComponentBase {
public:
    explicit RecordingParent(HWND hwnd) : hwnd_(hwnd) { AddRef(); }
    ~RecordingParent() override { ++Destroyed(); }
    static int& Destroyed() {
        static int count = 0;
        return count;
    }
    HWND GetWindowHandle() override { return hwnd_; }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        messages.push_back(msg);
        if (msg == WM_COMMAND && wParam) {
            const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
            commands.push_back(SeenCommand{record->id, record->code, record->stringId ? record->stringId : L""});
            if (onCommand) onCommand();
        }
        if (msg == WM_NOTIFY && result && handled) {
            *result = notifyResult;
            *handled = TRUE;
            return S_OK;
        }
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    std::vector<UINT> messages;
    std::vector<SeenCommand> commands;
    std::function<void()> onCommand;
    long notifyResult = 0;  // what a WM_NOTIFY answers

private:
    HWND hwnd_;
};

// Subclasses a window and records the messages of one kind it gets.
class WindowSpy {
public:
    struct Call {
        WPARAM wParam;
        LPARAM lParam;
    };
    WindowSpy(HWND hwnd, UINT msg) : hwnd_(hwnd), msg_(msg) {
        ::SetWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    }
    ~WindowSpy() { ::RemoveWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this)); }
    WindowSpy(const WindowSpy&) = delete;
    WindowSpy& operator=(const WindowSpy&) = delete;
    std::vector<Call> calls;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<WindowSpy*>(data);
        if (msg == self->msg_) self->calls.push_back(Call{wParam, lParam});
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    HWND hwnd_;
    UINT msg_;
};

inline _variant_t I2(short v) {
    _variant_t r;
    V_VT(&r) = VT_I2;
    V_I2(&r) = v;
    return r;
}

inline _variant_t Int(int v) {
    _variant_t r;
    V_VT(&r) = VT_INT;
    V_INT(&r) = v;
    return r;
}

// The fixture: a host window (400 x 300), a recording parent over it, the
// class-level values a test needs (row height 20 unless it says otherwise),
// restored afterwards.
class ScrollMenuTest : public testsupport::WindowTest {
protected:
    static constexpr int kRow = 20;

    void SetUp() override {
        WindowTest::SetUp();
        savedSkin_ = CSimpleScrollMenuComponent::ClassSkinStatics();
        Skin() = CSimpleScrollMenuComponent::ClassSkin{};
        Skin().itemHeight = kRow;
        parent = new RecordingParent(host());
    }
    void TearDown() override {
        for (CSimpleScrollMenuComponent* menu : made_) {
            menu->DestroyComponent();
            menu->Release();
        }
        made_.clear();
        parent->Release();
        testsupport::PumpPending();
        CSimpleScrollMenuComponent::ClassSkinStatics() = savedSkin_;
        WindowTest::TearDown();
    }

    static CSimpleScrollMenuComponent::ClassSkin& Skin() { return CSimpleScrollMenuComponent::ClassSkinStatics(); }

    // A list at (10, 10) of the given size, created hidden, then shown. The
    // fixture destroys it unless the test takes it (Take).
    CSimpleScrollMenuComponent* Make(int width = 150, int height = 100, const wchar_t* cls = L"simplescrollmenu",
                                     HRESULT* hr = nullptr) {
        IXParam* bag = CreateXParam();
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), static_cast<IUIComponent*>(parent));
        Put(bag, L"Left", 10L);
        Put(bag, L"Top", 10L);
        Put(bag, L"Width", static_cast<long>(width));
        Put(bag, L"Height", static_cast<long>(height));
        IUIComponent* out = nullptr;
        const HRESULT result = CUIHelper::CreateComponent(&out, cls, nullptr, bag);
        bag->Release();
        if (hr) *hr = result;
        if (FAILED(result) || !out) return nullptr;
        auto* menu = static_cast<CSimpleScrollMenuComponent*>(static_cast<CUIComponent*>(out));
        made_.push_back(menu);
        return menu;
    }

    // Takes the list out of the fixture's care (the test owns its reference).
    void Take(CSimpleScrollMenuComponent* menu) {
        for (auto it = made_.begin(); it != made_.end(); ++it) {
            if (*it == menu) {
                made_.erase(it);
                return;
            }
        }
    }

    // Adds rows "ID_ROW_<n>" / "Row <n>" through command 769.
    static void AddRows(CSimpleScrollMenuComponent* menu, int count) {
        for (int i = 0; i < count; ++i) {
            IXParam* bag = CreateXParam();
            Put(bag, L"ID", (L"ID_ROW_" + std::to_wstring(i)).c_str());
            Put(bag, L"strText", (L"Row " + std::to_wstring(i)).c_str());
            EXPECT_EQ(menu->Execute(CSimpleScrollMenuComponent::kCmdAddItem, bag), S_OK);
            bag->Release();
        }
    }

    static HRESULT SetLongProperty(CSimpleScrollMenuComponent* menu, const wchar_t* name, long value) {
        return menu->SetProperty(name, _variant_t(value));
    }

    // count rows, "MaxHeight" as given, command 771, then shown.
    CSimpleScrollMenuComponent* MakeSized(int rows, long maxHeight = -1, int width = 150) {
        CSimpleScrollMenuComponent* menu = Make(width, 100);
        if (!menu) return nullptr;
        AddRows(menu, rows);
        SetLongProperty(menu, L"MaxHeight", maxHeight);
        EXPECT_EQ(menu->Execute(CSimpleScrollMenuComponent::kCmdRecalcSize, nullptr), S_OK);
        ::ShowWindow(menu->m_hWnd, SW_SHOWNA);
        return menu;
    }

    static int ClientHeight(HWND hwnd) {
        RECT rc{};
        ::GetClientRect(hwnd, &rc);
        return rc.bottom;
    }

    Registered registered_;
    RecordingParent* parent = nullptr;

private:
    CSimpleScrollMenuComponent::ClassSkin savedSkin_;
    std::vector<CSimpleScrollMenuComponent*> made_;
};

}  // namespace ssmtest
