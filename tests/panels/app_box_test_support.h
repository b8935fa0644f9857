// What the application-centre box's tests share: the fixture, items added
// through the commands, the tool list of the box's tooltip, the mouse at an
// item, the notifications the box posts to its parent window, and a host
// object with a scripted message box.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/plugin.h"
#include "panels/app_box_component.h"
#include "support/component_test.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/ui_plugin.h"

namespace abtest {

using C = CAppBoxComponent;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;

class AppBoxTest : public testsupport::ComponentTest<C> {
protected:
    C* MakeBox(const RECT& rc) {
        C* box = MakeAt(rc);
        testsupport::PumpPending();
        return box;
    }
    // Adds an item with command 860 (appended unless pushBack is 0); more
    // sets further entries.
    static HRESULT Add(C* box, long id, const wchar_t* text, long pushBack = 1,
                       const std::function<void(Bag&)>& more = nullptr) {
        Bag bag;
        bag.Set(L"nID", I4(id)).Set(L"strText", Bstr(text)).Set(L"bPushBack", Int(pushBack));
        if (more) more(bag);
        return box->Execute(C::kCmdAddItem, bag);
    }
    static void AddMany(C* box, int count, const std::function<void(Bag&)>& more = nullptr) {
        for (int i = 0; i < count; ++i) Add(box, 100 + i, (L"App " + std::to_wstring(i)).c_str(), 1, more);
    }
    static HRESULT Run(C* box, long command, const std::function<void(Bag&)>& entries = nullptr) {
        Bag bag;
        if (entries) entries(bag);
        return box->Execute(command, bag);
    }
    static std::vector<long> Ids(C* box) {
        std::vector<long> ids;
        Bag bag;
        bag.Set(L"NormalItemIdList_ptr", I4(static_cast<long>(reinterpret_cast<intptr_t>(&ids))));
        EXPECT_EQ(box->Execute(C::kCmdGetIdList, bag), S_OK);
        return ids;
    }
    static HRESULT Blink(C* box, const std::vector<long>& ids) {
        Bag bag;
        bag.Set(L"ItemIdList_ptr", I4(static_cast<long>(reinterpret_cast<intptr_t>(&ids))));
        return box->Execute(C::kCmdBlink, bag);
    }
    static void Tick(C* box) { SendMessageW(box->m_hWnd, WM_TIMER, C::kBlinkTimer, 0); }
    static void ShortcutTick(C* box) { SendMessageW(box->m_hWnd, WM_TIMER, C::kShortcutTimer, 0); }

    // A window point of the item at a 1-based position: its icon origin
    // (scroll offset removed) plus (dx, dy).
    static POINT At(C* box, int position, int dx = 22, int dy = 22) {
        const POINT o = box->IconOrigin(position);
        return POINT{o.x + dx, o.y - box->ScrollOffset() + dy};
    }
    // The mouse message at a window point, as the window gets it.
    static LRESULT Mouse(C* box, UINT msg, WPARAM keys, POINT p) {
        return SendMessageW(box->m_hWnd, msg, keys, MAKELPARAM(p.x, p.y));
    }
    static void Press(C* box, POINT p) { Mouse(box, WM_LBUTTONDOWN, MK_LBUTTON, p); }
    static void Release(C* box, POINT p) { Mouse(box, WM_LBUTTONUP, 0, p); }
    // Five items (ids 100..104) in a 200 x 200 box: three columns of pitch
    // 64, icons at x 14, 78, 142 and y 9, 89.
    C* FiveItems(const std::function<void(Bag&)>& more = nullptr, const RECT& rc = {0, 0, 200, 200}) {
        C* box = MakeBox(rc);
        if (!box) return nullptr;
        AddMany(box, 5, more);
        EXPECT_EQ(Run(box, C::kCmdRelayout), S_OK);
        return box;
    }
};

// The WM_COMMAND notifications the box posts to its parent window (the
// host), after the queue has been pumped.
class Notifications {
public:
    explicit Notifications(HWND parent) : spy_(parent, WM_COMMAND) {}
    struct Note {
        WORD code;
        WORD id;
        LPARAM lParam;
    };
    std::vector<Note> Take() {
        testsupport::PumpPending();
        std::vector<Note> notes;
        for (size_t i = seen_; i < spy_.Calls().size(); ++i) {
            const auto& c = spy_.Calls()[i];
            notes.push_back(Note{HIWORD(c.wParam), LOWORD(c.wParam), c.lParam});
        }
        seen_ = spy_.Calls().size();
        return notes;
    }

private:
    testsupport::MessageSpy spy_;
    size_t seen_ = 0;
};

// The host object the plug-in keeps (set for the object's lifetime), with
// the component that owns message boxes, and a message-box handler that
// answers as scripted and records what it was asked and whether the box's
// parent component was enabled meanwhile.
class ScriptedHost : public IUIHost {
public:
    struct Asked {
        std::wstring text;
        std::wstring caption;
        UINT type;
        BOOL parentEnabled;
    };
    ScriptedHost(IUIComponent* owner, IUIComponent* parent) : owner_(owner), parent_(parent) {
        GetVazUIPlugin()->SetHost(24, this);
        UISetMessageBoxHandler(&ScriptedHost::Answer, this);
    }
    ~ScriptedHost() {
        UISetMessageBoxHandler(nullptr, nullptr);
        GetVazUIPlugin()->SetHost(0, nullptr);
    }
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    HRESULT STDMETHODCALLTYPE GetMessageBoxOwner(IUIComponent** out) override {
        if (!out) return E_POINTER;
        *out = owner_;
        if (!owner_) return E_FAIL;
        owner_->AddRef();
        return S_OK;
    }

    int answer = IDOK;
    std::vector<Asked> asked;

private:
    static int Answer(LPCWSTR text, LPCWSTR caption, UINT type, void* context) {
        auto* self = static_cast<ScriptedHost*>(context);
        BOOL enabled = -1;
        if (self->parent_) self->parent_->UIIsEnabled(&enabled);
        self->asked.push_back(Asked{text ? text : L"", caption ? caption : L"", type, enabled});
        return self->answer;
    }

    IUIComponent* owner_;
    IUIComponent* parent_;
};

// One tool of the box's tooltip.
struct Tool {
    UINT_PTR id;
    RECT rect;
    std::wstring text;
};

inline std::vector<Tool> Tools(HWND tip) {
    std::vector<Tool> tools;
    const LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TTTOOLINFOW info{};
        info.cbSize = 44;
        if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info))) break;
        wchar_t text[256] = {};
        TTTOOLINFOW query{};
        query.cbSize = 44;
        query.hwnd = info.hwnd;
        query.uId = info.uId;
        query.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&query));
        tools.push_back(Tool{info.uId, info.rect, text});
    }
    return tools;
}

}  // namespace abtest
