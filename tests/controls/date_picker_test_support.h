// What the date picker's tests share: the fixture (the picker with its
// "MenuStyle" child registered), a recording listener that can act from
// its handler, opening the popup with command 806, and the mouse on cells.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/date_picker_ctrl.h"
#include "menus/menu_style_component.h"
#include "support/component_test.h"

namespace dptest {

using C = CDatePickerCtrl;
using datepicker::DatePickerCell;
using testsupport::Bag;

// A listener on the stack (not reference counted) recording the events.
class Listener : public CUIDefaultEventPoint {
public:
    struct Event {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        *result = 0;
        *handled = FALSE;
        events.push_back(Event{msg, wParam, lParam});
        if (onEvent) onEvent(msg);
        return S_OK;
    }
    std::vector<Event> Of(UINT msg) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.msg == msg) out.push_back(e);
        return out;
    }
    std::vector<Event> events;
    std::function<void(UINT)> onEvent;
};

inline LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
inline POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class DatePickerTest : public testsupport::ComponentTest<C> {
protected:
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CMenuStyleComponent>()};
    }
    void SetUp() override {
        ComponentTest::SetUp();
        // The background and button pictures come from the default theme.
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    }
    // A picker under the fixture's parent. The display is shared with other
    // test processes, whose windows take the focus at any time: unless a
    // test keeps it, the "MenuStyle" child (which closes the popup when the
    // focus leaves) is taken off, so that the popup stays open while the
    // test pumps messages.
    C* MakePicker(bool keepMenuStyle = false) {
        C* picker = MakeAt(RECT{10, 10, 20, 20});
        if (picker && !keepMenuStyle) picker->RemoveChildComponent(L"ID_MENU_STYLE");
        return picker;
    }
    // An unsigned entry of a bag (VT_UINT); 0xDEADBEEF for another type.
    static UINT UIntEntry(const Bag& bag, const wchar_t* name) {
        const _variant_t v = bag.Get(name);
        return V_VT(&v) == VT_UINT ? V_UINT(&v) : 0xDEADBEEFu;
    }
    // Whether the picker has posted itself WM_CLOSE (a pick closes it).
    static bool ClosePending(C* picker) {
        MSG msg;
        return PeekMessageW(&msg, picker->m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
    }

    // 806 with a listener (unless null), the month and the further entries.
    HRESULT Open(C* picker, Listener* listener, unsigned year, unsigned month,
                 const std::function<void(Bag&)>& more = nullptr) {
        Bag bag;
        if (listener) bag.SetPtr(L"EventPointPtr", static_cast<IUIEventPoint*>(listener));
        if (year) bag.Set(L"nYear", _variant_t(static_cast<unsigned int>(year)));
        if (month) bag.Set(L"nMonth", _variant_t(static_cast<unsigned int>(month)));
        bag.Set(L"x", 30L).Set(L"y", 40L);
        if (more) more(bag);
        return picker->Execute(C::kCmdOpen, bag);
    }
    static HRESULT ShowMonth(C* picker, unsigned year, unsigned month) {
        Bag bag;
        bag.Set(L"nYear", _variant_t(static_cast<unsigned int>(year)));
        bag.Set(L"nMonth", _variant_t(static_cast<unsigned int>(month)));
        return picker->Execute(C::kCmdShowMonth, bag);
    }
    static HRESULT Mark(C* picker, const wchar_t* days) {
        Bag bag;
        bag.Set(L"strDays", testsupport::Bstr(days));
        return picker->Execute(C::kCmdMarkDays, bag);
    }
    // The day cell of day d of the month shown.
    static const DatePickerCell* Day(C* picker, int d) {
        return picker->FindCell(picker->FirstDayCellId() + d - 1);
    }
    static void Move(C* picker, const DatePickerCell* cell) {
        SendMessageW(picker->m_hWnd, WM_MOUSEMOVE, 0, At(Centre(cell->rect)));
    }
    static void Press(C* picker, const DatePickerCell* cell) {
        Move(picker, cell);
        SendMessageW(picker->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(cell->rect)));
    }
    static void Release(C* picker, const DatePickerCell* cell) {
        SendMessageW(picker->m_hWnd, WM_LBUTTONUP, 0, At(Centre(cell->rect)));
    }
    static void Click(C* picker, const DatePickerCell* cell) {
        Press(picker, cell);
        Release(picker, cell);
    }
};

}  // namespace dptest
