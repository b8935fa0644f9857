// What the tree views' tests share: the fixtures (the tree view, and the
// system-message tree with the tree view's map registered beside it and the
// default theme applied), trees filled through TVM messages, and item
// reads.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lists/system_msg_tree_view.h"
#include "lists/tree_view_component.h"
#include "support/capture.h"
#include "support/component_test.h"

namespace tvtest {

using T = CTreeViewComponent;
using S = CSystemMsgTreeView;

inline HTREEITEM Insert(HWND tree, HTREEITEM parent, const wchar_t* text, UINT state = 0) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | (state ? TVIF_STATE : 0);
    insert.item.pszText = const_cast<wchar_t*>(text);
    insert.item.state = state;
    insert.item.stateMask = state;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

inline UINT State(HWND tree, HTREEITEM item, UINT mask) {
    return static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

inline RECT RowRect(HWND tree, HTREEITEM item) {
    RECT rc{};
    std::memcpy(&rc, &item, sizeof(item));
    SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

template <class C>
class TreeFixture : public testsupport::ComponentTest<C> {
protected:
    // A tree under the fixture's parent at rc, the creation bag's further
    // entries set by `more`.
    template <class F>
    C* MakeTree(const RECT& rc, F&& more) {
        testsupport::Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(this->parent), rc);
        more(bag);
        C* tree = this->Make(bag);
        testsupport::PumpPending();
        return tree;
    }
    C* MakeTree(const RECT& rc) {
        return MakeTree(rc, [](testsupport::Bag&) {});
    }
};

class TreeViewTest : public TreeFixture<T> {};

class SystemMsgTreeTest : public TreeFixture<S> {
protected:
    void SetUp() override {
        TreeFixture<S>::SetUp();
        // The folder icons are the default theme's, loaded by the constructor.
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    }
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<T>()};
    }
};

}  // namespace tvtest
