// What the list box's tests share: the fixture, a box made with items, and
// the items' texts and data read back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lists/list_box_component.h"
#include "support/capture.h"
#include "support/component_test.h"

namespace lbtest {

using C = CListBoxComponent;

class ListBoxTest : public testsupport::ComponentTest<C> {
protected:
    // A box under the fixture's parent at rc, the creation bag's further
    // entries set by `more`, then `count` items "Item 0".. with data 100 + i.
    template <class F>
    C* MakeBox(const RECT& rc, int count, F&& more) {
        testsupport::Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        more(bag);
        C* box = Make(bag);
        if (!box) return nullptr;
        for (int i = 0; i < count; ++i) {
            const std::wstring text = L"Item " + std::to_wstring(i);
            const LRESULT index = box->AddString(text.c_str());
            box->SetItemData(static_cast<int>(index), static_cast<DWORD_PTR>(100 + i));
        }
        testsupport::PumpPending();
        return box;
    }
    C* MakeBox(const RECT& rc, int count = 0) {
        return MakeBox(rc, count, [](testsupport::Bag&) {});
    }
};

inline std::wstring TextOf(HWND box, int index) {
    const LRESULT n = SendMessageW(box, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return L"<none>";
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(n));
    return text;
}

inline std::vector<std::wstring> Texts(HWND box) {
    std::vector<std::wstring> out;
    const LRESULT n = SendMessageW(box, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) out.push_back(TextOf(box, i));
    return out;
}

inline std::vector<LRESULT> Data(HWND box) {
    std::vector<LRESULT> out;
    const LRESULT n = SendMessageW(box, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) out.push_back(SendMessageW(box, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    return out;
}

inline RECT ItemRect(HWND box, int index) {
    RECT rc{};
    SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return rc;
}

}  // namespace lbtest
