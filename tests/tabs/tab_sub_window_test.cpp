// The tab sub-window ("PropetyPageComponent"): its window style under a
// parent window and without one, its three stored properties, a creation
// whose window cannot be made, and the filter that passes its children's
// notifications on to its parent component.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/component_test.h"
#include "tabs/tab_sub_window_component.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::UI4;
using C = CTabSubWindowComponent;

class TabSubWindowTest : public testsupport::ComponentTest<C> {};

// A parent component without a window of its own.
class WindowlessParent : public CWindowComponentBase {
public:
    // The test puts this object on the stack, so it takes a reference on itself that is not given
    // back; balanced AddRef and Release calls from a page then cannot bring the count to zero.
    WindowlessParent() { AddRef(); }
};

TEST_F(TabSubWindowTest, APageIsAChildWithoutCaptionWhateverTheSkinGave) {
    // A style of 0 means the bag gets no "Style" at all, so that row checks the component's
    // default. In the last row WS_CAPTION is dropped while WS_POPUP and WS_THICKFRAME stay, and
    // WS_CHILD is not forced on.
    struct Row {
        const char* what;
        bool underParent;
        DWORD style;
        DWORD wanted;
    } rows[] = {
        {"default style", true, 0, WS_CHILD | WS_VISIBLE},
        {"a caption and a popup", true, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_CHILD | WS_VISIBLE},
        {"no parent window", false, WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_POPUP | WS_THICKFRAME},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Bag bag;
        if (row.underParent) bag.SetParent(parent);
        bag.SetRect(RECT{0, 0, 100, 80});
        if (row.style) bag.Set(L"Style", UI4(row.style));
        C* page = Make(bag);
        ASSERT_TRUE(page);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(page->m_hWnd, GWL_STYLE));
        // Only these five styles are compared, so other bits that the system or the component adds
        // do not matter.
        EXPECT_EQ(style & (WS_CHILD | WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME), row.wanted) << std::hex
                                                                                                       << style;
        EXPECT_EQ(GetParent(page->m_hWnd) == host(), row.underParent);
        Destroy(page);
    }
}

TEST_F(TabSubWindowTest, TheThreeValuesAreStoredByTheirRules) {
    C* page = MakeAt({0, 0, 100, 80});
    ASSERT_TRUE(page);
    // Each row gives the id, the name, the starting value, the value put and the value expected
    // afterwards. For 525, 20 stays 20 after I2(7) but becomes 7 after I4(7).
    testsupport::ExpectProperties(static_cast<IUIProperty*>(page), {
        {525, nullptr, I4(20), I2(7), I4(20)},   // a VT_I2 is ignored
        {525, nullptr, I4(20), I4(7), I4(7)},
        {298, nullptr, Bstr(L""), I4(5), Bstr(L"")},  // a number is ignored
        {298, nullptr, Bstr(L""), Bstr(L"two"), Bstr(L"two")},
        {517, nullptr, Bstr(L""), I4(42), Bstr(L"42")},  // stored as its text
        {256, L"IOFilter", Int(0), Int(1), Int(1)},
    });
}

TEST_F(TabSubWindowTest, AWindowThatCannotBeMadeFailsAndJoinsNothing) {
    WindowlessParent holder;
    Bag bag;
    bag.SetParent(&holder).SetRect(RECT{0, 0, 100, 80});
    // Windows refuses to create a WS_CHILD window with no parent window, which is what forces the
    // failure here.
    bag.Set(L"Style", UI4(WS_CHILD | WS_VISIBLE));  // a child without a parent window
    HRESULT hr = S_OK;
    C* page = Make(bag, &hr);
    EXPECT_FALSE(page);
    EXPECT_TRUE(FAILED(hr));
    // Starting at -1 means the 0 expected below has to be written by the call itself.
    long children = -1;
    holder.GetChildComponentCount(&children);
    EXPECT_EQ(children, 0);
}

TEST_F(TabSubWindowTest, TheFilterPassesChildCommandsOnOnlyWhenOn) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 100, 80});
        // The off case leaves the property out and so relies on its default of 0.
        if (on) bag.Set(L"IOFilter", Int(1));
        C* page = Make(bag);
        ASSERT_TRUE(page);
        const HWND child = CreateWindowExW(0, L"BUTTON", L"ok", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, page->m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
        ASSERT_TRUE(child);
        // Drops whatever arrived while the page and button were created, so the count below covers
        // only the command sent next.
        parent->messages.clear();
        // A nonzero answer tells a relayed result from the 0 of an absorbed command.
        parent->answer = 5;
        const LRESULT answer = SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(77, BN_CLICKED),
                                            reinterpret_cast<LPARAM>(child));
        // Exactly one is required, so a command passed on twice would also fail when the filter is
        // on.
        const bool relayed = std::count(parent->messages.begin(), parent->messages.end(), UINT(WM_COMMAND)) == 1;
        EXPECT_EQ(relayed, on == 1);
        EXPECT_EQ(answer, on ? 5 : 0) << "the parent's lResult comes back; absorbed without the filter";
        // The parent serves both passes, so its answer is reset before the page's teardown can
        // send it messages.
        parent->answer = 0;
        Destroy(page);
    }
}

}  // namespace
