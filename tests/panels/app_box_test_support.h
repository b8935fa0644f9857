// What the application-centre box's tests share: the fixture, items added
// through the commands, and the tool list of the box's tooltip.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panels/app_box_component.h"
#include "support/component_test.h"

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
