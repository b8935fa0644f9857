// What the link list's tests share: the fixture (default theme applied, a
// test clock behind the fade's leave rule, the string table reset), items
// files written to the temporary folder, items appended by command 827, a
// four-frame background strip of flat colours, and the mouse at an item.
#pragma once

#include <windows.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "dazuve/DaZuveTest.h"
#include "lists/link_list_component.h"
#include "support/component_test.h"
#include "vuruzo/skin.h"

namespace lltest {

using C = CLinkListComponent;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::Int;

// The fade's clock, moved by the tests.
inline DWORD g_clock = 10000;
inline DWORD WINAPI TestClock() { return g_clock; }

// The background frames: normal, hot, pressed, disabled.
constexpr COLORREF kFrameColours[4] = {RGB(200, 220, 240), RGB(240, 200, 40), RGB(40, 160, 60), RGB(90, 90, 90)};

// A text file in the temporary folder, deleted with the object.
class TempFile {
public:
    TempFile(const wchar_t* name, const std::string& content) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        path_ = std::wstring(dir) + L"linklist_" + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L".xml";
        std::ofstream out(std::string(path_.begin(), path_.end()), std::ios::binary);
        out << content;
    }
    ~TempFile() { DeleteFileW(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
};

class LinkListTest : public testsupport::ComponentTest<C> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        DaZuveTest_Reset();
        g_clock = 10000;
        previousClock_ = CLinkListItem::SetTickSource(&TestClock);
    }
    void TearDown() override {
        CLinkListItem::SetTickSource(previousClock_);
        DaZuveTest_Reset();
        ComponentTest::TearDown();
        UIApplySkin(nullptr);
    }

    // A list at rc (in the host) with the bag's further entries.
    C* MakeList(const RECT& rc, const std::function<void(Bag&)>& more = nullptr) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        if (more) more(bag);
        C* list = Make(bag);
        testsupport::PumpPending();
        return list;
    }
    // Appends an item with command 827.
    static HRESULT Append(C* list, const wchar_t* type, const wchar_t* id, const wchar_t* text = L"",
                          const std::function<void(Bag&)>& more = nullptr) {
        Bag bag;
        bag.Set(L"strItemType", Bstr(type)).Set(L"strItemID", Bstr(id)).Set(L"strText", Bstr(text));
        if (more) more(bag);
        return list->Execute(C::kCmdAppendItem, bag);
    }
    static void Relayout(C* list) { ASSERT_EQ(list->Execute(C::kCmdLayout, nullptr), S_OK); }
    // A list of `count` buttons (ids "ID_B1".."), each with the tooltip
    // "tip <i>", laid out at rc.
    C* ListOfButtons(int count, const RECT& rc) {
        C* list = MakeList(rc);
        if (!list) return nullptr;
        for (int i = 1; i <= count; ++i) {
            const std::wstring id = L"ID_B" + std::to_wstring(i);
            const std::wstring tip = L"tip " + std::to_wstring(i);
            Append(list, L"Button", id.c_str(), L"", [&](Bag& b) { b.Set(L"strToolTip", Bstr(tip.c_str())); });
        }
        Relayout(list);
        return list;
    }
    // The list's state image as four flat frames.
    void GiveBackground(C* list) {
        ASSERT_TRUE(background_.Saved());
        IUIProperty* props = static_cast<IUIProperty*>(list);
        ASSERT_EQ(props->SetProperty2_GlobalPropID(900, _variant_t(background_.Path())), S_OK);
        ASSERT_EQ(props->SetProperty2_GlobalPropID(904, _variant_t(4L)), S_OK);
    }
    // A point in the shown rectangle of item `index`.
    static POINT At(C* list, int index, int dx = 3, int dy = 3) {
        const RECT rc = list->ShownRect(index);
        return POINT{rc.left + dx, rc.top + dy};
    }
    static void Mouse(C* list, UINT msg, POINT p) {
        SendMessageW(list->m_hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    }
    static void Click(C* list, POINT p) {
        Mouse(list, WM_MOUSEMOVE, p);
        Mouse(list, WM_LBUTTONDOWN, p);
        Mouse(list, WM_LBUTTONUP, p);
    }
    static void Tick(C* list) { SendMessageW(list->m_hWnd, WM_TIMER, C::kFadeTimer, 0); }

private:
    core::TickSource previousClock_ = nullptr;
    testsupport::SolidImage background_{L"linklist_bk", 10, 15,
                                        std::vector<COLORREF>(std::begin(kFrameColours), std::end(kFrameColours))};
};

}  // namespace lltest
