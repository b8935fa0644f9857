// What the popup menu tests share: the fixture (the library's own plug-in
// registered, a clean menu stack, menus made by class name), component
// accessors, and an owner event point that records what it is told. Bags,
// builders and the recording parent come from the component test kit.
#pragma once

#include <windows.h>

#include <comutil.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "menus/menu_component.h"
#include "menus/menu_item_component.h"
#include "support/component_test.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"

namespace menutest {

using testsupport::Bag;
using testsupport::I2Bool;
using testsupport::Int;
using testsupport::RecordingParent;

inline CMenuComponent* AsMenu(IUIComponent* c) {
    return c ? static_cast<CMenuComponent*>(static_cast<CUIComponent*>(c)) : nullptr;
}
inline IUIComponent* AsUI(CUIComponent* c) { return static_cast<IUIComponent*>(c); }

inline std::wstring ClassOf(IUIComponent* c) {
    BSTR name = nullptr;
    if (FAILED(c->UIGetClassName(&name)) || !name) return L"";
    std::wstring s(name);
    SysFreeString(name);
    return s;
}
inline std::wstring IdOf(IUIComponent* c) {
    const wchar_t* id = nullptr;
    c->UIGetID(&id);
    return id ? id : L"";
}
inline long ChildCount(IUIComponent* c) {
    long n = -1;
    c->GetChildComponentCount(&n);
    return n;
}
// The child at an index (borrowed: the parent holds it).
inline IUIComponent* Child(IUIComponent* c, long i) {
    IUIComponent* child = nullptr;
    if (FAILED(c->GetChildComponent(i, &child)) || !child) return nullptr;
    child->Release();
    return child;
}
inline RECT RectOf(IUIComponent* c) {
    RECT rc{};
    c->UIGetRect(&rc);
    return rc;
}
inline _variant_t PropById(IUIComponent* c, long id) {
    IUIProperty* p = nullptr;
    _variant_t v;
    if (SUCCEEDED(c->QueryInterface(UIID_Property, reinterpret_cast<void**>(&p))) && p) {
        p->GetProperty2_GlobalPropID(id, &v.GetVARIANT());
        p->Release();
    }
    return v;
}
inline IUIProperty* Props(IUIComponent* c) { return static_cast<IUIProperty*>(static_cast<CUIComponent*>(c)); }

// The windows of this thread, children included.
inline int CountWindows() { return testsupport::CountThreadWindows(); }

// The default theme beside the test program, and its long test menu (fifty
// items, the fifth opening "ID_TEST_SUB_MENU" of the same file).
using testsupport::DefaultThemeFolder;
inline std::wstring TestMenuFile() { return DefaultThemeFolder() + L"\\menus\\test_menu.xml"; }

// What an owner saw.
struct Seen {
    UINT msg;
    long kind;            // 2034 only
    std::wstring id;      // 2034: the record's ID; WM_COMMAND: the string ID
    long index;           // 2034 only
    IUIComponent* menu;   // 2034 only
    IUIComponent* item;   // 2034 only
    WORD code;            // WM_COMMAND only
    WORD commandId;       // WM_COMMAND only
    bool nullId;          // the record's ID pointer was null
};

// An owner event point (not reference counted; it lives on the stack).
class RecordingOwner : public CUIDefaultEventPoint {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        *result = 0;
        *handled = FALSE;
        Seen s{msg, -1, L"", -1, nullptr, nullptr, 0, 0, false};
        if (msg == UIMSG_MENU_NOTIFY && wParam) {
            const auto* r = reinterpret_cast<const MenuNotifyRecord*>(wParam);
            s.kind = r->kind;
            s.nullId = r->id == nullptr;
            s.id = r->id ? r->id : L"";
            s.index = r->index;
            s.menu = r->menu;
            s.item = r->item;
        } else if (msg == WM_COMMAND && wParam) {
            const auto* r = reinterpret_cast<const CommandRecord*>(wParam);
            s.code = r->code;
            s.commandId = r->id;
            s.nullId = r->stringId == nullptr;
            s.id = r->stringId ? r->stringId : L"";
            *result = commandResult;
        } else if (msg == WM_NOTIFY) {
            s.code = static_cast<WORD>(wParam);
            *result = commandResult;
        }
        seen.push_back(s);
        if (onEvent) onEvent(msg, wParam);
        (void)sender;
        (void)hwnd;
        (void)lParam;
        return S_OK;
    }

    std::vector<Seen> Of(UINT msg, long kind = -1) const {
        std::vector<Seen> r;
        for (const Seen& s : seen)
            if (s.msg == msg && (kind < 0 || s.kind == kind)) r.push_back(s);
        return r;
    }

    std::vector<Seen> seen;
    long commandResult = 0;
    std::function<void(UINT, WPARAM)> onEvent;
};

// The library's own plug-in registered with the framework, a clean menu
// stack and menu notification counters for every test; menus made here are
// destroyed at the end.
class MenuTest : public testsupport::ComponentTest<CMenuComponent> {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    void SetUp() override {
        ComponentTest::SetUp();
        UIResetMenuNotifications();
        stack_ = core::MenuStack();
        ASSERT_NE(stack_, nullptr);
        stack_->Clear();
    }
    void TearDown() override {
        // The handlers look at the test body's locals, which are gone.
        for (RecordingOwner& owner : owners_) owner.onEvent = nullptr;
        DestroyMade();
        if (stack_) {
            stack_->CloseMenus(nullptr);
            stack_->Clear();
        }
        ComponentTest::TearDown();
    }

    // A menu made by class name; the fixture destroys it at the end.
    CMenuComponent* NewMenu(IXParam* bag, HRESULT* hr = nullptr, const wchar_t* className = L"coolmenu") {
        return Make(bag, hr, className);
    }
    // One at a place inside the screen.
    CMenuComponent* NewMenu(int width = 120, int height = 40) {
        Bag bag;
        bag.Set(L"Left", 100L).Set(L"Top", 100L).Set(L"Width", static_cast<long>(width))
            .Set(L"Height", static_cast<long>(height));
        return NewMenu(bag);
    }
    // An owner that outlives the test's menus (they are destroyed, and tell
    // their owners, after the test body).
    RecordingOwner& NewOwner() { return owners_.emplace_back(); }

    // Appends an item through command 405.
    static HRESULT Append(CMenuComponent* menu, const wchar_t* id, long height = 20, const wchar_t* cls = nullptr,
                          bool force = false) {
        Bag bag;
        bag.Set(L"ID", id).Set(L"Height", height).Set(L"strText", (std::wstring(L"text ") + id).c_str());
        if (cls) bag.Set(L"strClass", cls);
        if (force) bag.Set(L"ForceAppend", I2Bool(true));
        return AsUI(menu)->Execute(405, bag.get());
    }

    std::deque<RecordingOwner> owners_;  // destroyed after TearDown
    ISysMenuStack* stack_ = nullptr;
};

}  // namespace menutest
