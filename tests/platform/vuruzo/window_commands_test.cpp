// The window base's commands, its window interface and operations, hover
// tracking, and the order of its message path.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/message_recorder.h"
#include "support/test_window.h"
#include "window_test_components.h"

namespace {

using testsupport::PumpPending;
using vuzw::Bag;
using vuzw::Panel;
using vuzw::Put;

// Reads an entry without converting it. A failed read gives -12345 and a value of a type other
// than VT_I4 gives -54321, so a failing test shows whether the entry was absent or had the wrong
// type.
long Get(IXParam* bag, const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(bag->GetValue(const_cast<BSTR>(name), &v))) return -12345;
    long n = V_VT(&v) == VT_I4 ? V_I4(&v) : -54321;
    VariantClear(&v);
    return n;
}

// The window's rectangle in its parent's client coordinates, the ones m_rcComponent is compared
// in. GetWindowRect answers in screen coordinates, and MapWindowPoints converts the RECT as two
// points, its two corners.
RECT InParent(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each test starts with one panel of 100 x 50 at (10, 20) under a wrapper of the host window. The
// fixture owns one reference on the panel and one on the wrapper.
class VuruzoWindowCommands : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new vuzw::HostWrapper(host());
        IXParam* bag = Bag(parent, {10, 20, 110, 70});
        c = vuzw::Create<Panel>(L"TestPanel", bag);
        // Released before the assertion, which leaves SetUp at once when it fails and would skip
        // the release.
        bag->Release();
        ASSERT_TRUE(c);
        hwnd = c->GetWindowHandle();
    }
    // Also runs after a failed SetUp, when c is still null. The component goes first, then its
    // parent, and pending messages are pumped before the base class takes its turn.
    void TearDown() override {
        if (c) {
            c->DestroyComponent();
            c->Release();
        }
        parent->Release();
        PumpPending();
        WindowTest::TearDown();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // creation and the end of the panel.
    vuzw::Registered registered;
    vuzw::HostWrapper* parent = nullptr;
    Panel* c = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(VuruzoWindowCommands, RectangleCommandsReadMoveAndReapply) {
    IXParam* bag = CreateXParam();
    ASSERT_EQ(c->Execute(162, bag), S_OK);
    EXPECT_EQ(Get(bag, L"Left"), 10);
    EXPECT_EQ(Get(bag, L"Top"), 20);
    EXPECT_EQ(Get(bag, L"Width"), 100);
    EXPECT_EQ(Get(bag, L"Height"), 50);
    bag->Release();

    // 500: a missing entry keeps its value.
    bag = CreateXParam();
    // Only two of the four entries are given. Left moves from 10 to 30 while the width stays 100,
    // so right becomes 130; Top stays 20 and the new height 25 makes bottom 45.
    Put(bag, L"Left", 30L);
    Put(bag, L"Height", 25L);
    ASSERT_EQ(c->Execute(500, bag), S_OK);
    bag->Release();
    EXPECT_TRUE(Same(InParent(hwnd), RECT{30, 20, 130, 45}));
    EXPECT_TRUE(Same(c->m_rcComponent, RECT{30, 20, 130, 45}));

    // 427 re-applies the layout rectangle: the one the component was last
    // placed at, or from the bag.
    c->UIComponent_ResetRect(RECT{0, 0, 40, 40});
    // Moves the window away from the layout rectangle set just before, so that command 427 has
    // something to restore.
    MoveWindow(hwnd, 5, 5, 10, 10, TRUE);
    ASSERT_EQ(c->Execute(427, nullptr), S_OK);
    EXPECT_TRUE(Same(InParent(hwnd), RECT{0, 0, 40, 40}));
    bag = CreateXParam();
    // Width alone changes the right edge from 40 to 60. The merged rectangle is also kept as the
    // new layout rectangle, as the GetLayoutRect check shows.
    Put(bag, L"Width", 60L);
    ASSERT_EQ(c->Execute(427, bag), S_OK);
    bag->Release();
    EXPECT_TRUE(Same(InParent(hwnd), RECT{0, 0, 60, 40}));
    EXPECT_TRUE(Same(c->GetLayoutRect(), RECT{0, 0, 60, 40}));

    // A size change by anyone keeps the component rectangle in step.
    MoveWindow(hwnd, 1, 2, 33, 44, TRUE);
    // MoveWindow takes a size and the RECT holds edges: 1 + 33 = 34 and 2 + 44 = 46.
    EXPECT_TRUE(Same(c->m_rcComponent, RECT{1, 2, 34, 46}));
    RECT ex{};
    ASSERT_EQ(c->GetWindowRectEx(&ex), S_OK);
    EXPECT_TRUE(Same(ex, RECT{1, 2, 34, 46}));
}

TEST_F(VuruzoWindowCommands, CommandTable) {
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, hwnd, nullptr, nullptr, nullptr);
    // A drop-down: a popup component that is a child component of this one
    // (its window is owned by the top-level window, not by this child).
    IXParam* popupBag = Bag(c, {0, 0, 20, 20});
    Put(popupBag, L"Style", static_cast<long>(WS_POPUP));
    Panel* dropDown = vuzw::Create<Panel>(L"TestPanel", popupBag);
    popupBag->Release();
    ASSERT_TRUE(dropDown);
    HWND owned = dropDown->GetWindowHandle();
    // The 940 cases for the drop-down mean something only if it really stayed a popup, so this is
    // checked before they run.
    ASSERT_EQ(GetWindowLongW(owned, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
    HWND ownedChild = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, owned, nullptr, nullptr, nullptr);
    // For a popup the parent argument names the owner. This one is owned by the host window and
    // has no component, so 940 must not count it as part of the panel.
    HWND foreignPopup = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 5, 5, host(), nullptr,
                                        nullptr, nullptr);
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, host(), nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        long command;
        HWND hWnd;  // for 940
        bool nullBag;
        HRESULT expected;
        long result;  // "Result" afterwards (-12345: absent)
    };
    // 940 answers whether hWnd belongs to the component: its own window, a child window, or the
    // same for a drop-down that is its child component. Rows with a null bag skip the Result
    // comparison, so their -12345 is not compared.
    const Case cases[] = {
        {"940 own window", 940, hwnd, false, S_OK, 1},
        {"940 a child window", 940, child, false, S_OK, 1},
        {"940 its drop-down", 940, owned, false, S_OK, 1},
        {"940 a child of the drop-down", 940, ownedChild, false, S_OK, 1},
        {"940 a popup of the top-level window", 940, foreignPopup, false, S_OK, 0},
        {"940 another window", 940, stranger, false, S_OK, 0},
        {"940 the parent", 940, host(), false, S_OK, 0},
        {"940 null bag", 940, nullptr, true, STG_E_INVALIDPARAMETER, -12345},
        {"162 null bag", 162, nullptr, true, STG_E_INVALIDPARAMETER, -12345},
        {"500 null bag", 500, nullptr, true, STG_E_INVALIDPARAMETER, -12345},
        {"129 without Hdc", 129, nullptr, false, STG_E_INVALIDPARAMETER, 0},
        {"38 does nothing", 38, nullptr, true, S_OK, -12345},
        {"unknown", 4711, nullptr, false, E_NOTIMPL, 0},
    };
    for (const Case& k : cases) {
        IXParam* bag = k.nullBag ? nullptr : CreateXParam();
        if (bag) {
            // Result starts at 0, so a 1 afterwards must come from the command, and a command that
            // doesn't touch it leaves 0.
            Put(bag, L"Result", 0L);
            // The handle travels as a 32-bit long. That loses nothing, since window handles have
            // only 32 significant bits, even in a 64-bit process.
            Put(bag, L"hWnd", static_cast<long>(reinterpret_cast<LONG_PTR>(k.hWnd)));
        }
        EXPECT_EQ(c->Execute(k.command, bag), k.expected) << k.what;
        HRESULT hr = S_OK;
        // The same command again, past Execute: the handled flag has to agree with the success or
        // failure that Execute reported. The bag is reused, so the Result check below covers both
        // calls.
        const bool handled = c->ProcessExecuteCommand(k.command, bag, hr);
        EXPECT_EQ(handled, SUCCEEDED(k.expected)) << k.what;
        if (bag) {
            EXPECT_EQ(Get(bag, L"Result"), k.result) << k.what;
            bag->Release();
        }
    }
    // Only the two windows outside the panel need destroying here. The plain child windows go with
    // the windows they were created in.
    DestroyWindow(stranger);
    DestroyWindow(foreignPopup);
    dropDown->Release();  // c's destruction takes it down
}

TEST_F(VuruzoWindowCommands, Command129PaintsIntoTheGivenDC) {
    c->m_clrBk = RGB(0, 0, 255);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with that would lose the blue. The size is that of the panel, so (50,
    // 25) is its centre.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 50);
    HGDIOBJ old = SelectObject(dc, bmp);
    IXParam* bag = CreateXParam();
    bag->SetPointer(const_cast<BSTR>(L"Hdc"), dc);
    EXPECT_EQ(c->Execute(129, bag), S_OK);
    EXPECT_EQ(GetPixel(dc, 50, 25), RGB(0, 0, 255));
    // The painting's failure is the command's.
    c->backgroundResult = E_ACCESSDENIED;
    EXPECT_EQ(c->Execute(129, bag), E_ACCESSDENIED);
    bag->Release();
    // The old bitmap goes back in first, because a bitmap can't be deleted while it is selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(VuruzoWindowCommands, WindowInterfaceAndOperations) {
    IWindowComponent* window = nullptr;
    // The interface comes with its own reference, released once the calls through it are done.
    ASSERT_EQ(c->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&window)), S_OK);
    ASSERT_EQ(window->UISetWindowText(L"text"), S_OK);
    wchar_t text[8] = {};
    GetWindowTextW(hwnd, text, 8);
    EXPECT_STREQ(text, L"text");
    EXPECT_EQ(c->m_strCaption, L"text");
    RECT to{3, 4, 53, 24};
    // The call takes edges, not a size: {3, 4, 53, 24} is a window of 50 x 20. The window and the
    // component rectangle must both follow.
    ASSERT_EQ(window->UIMoveWindow(&to, TRUE), S_OK);
    EXPECT_TRUE(Same(InParent(hwnd), to));
    EXPECT_TRUE(Same(c->m_rcComponent, to));
    EXPECT_EQ(window->UIMoveWindow(nullptr, TRUE), STG_E_INVALIDPARAMETER);
    ASSERT_EQ(window->UIShowWindow(SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(c->m_bVisible);
    ASSERT_EQ(window->UIShowWindow(SW_SHOWNA), S_OK);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(c->m_bVisible);
    ASSERT_EQ(window->UISetFocus(), S_OK);
    EXPECT_EQ(GetFocus(), hwnd);
    window->Release();

    // The font: the holder's, which always has one.
    EXPECT_EQ(c->GetCurrentFont(), c->m_font.GetFont());
    EXPECT_NE(c->GetCurrentFont(), nullptr);
}

TEST_F(VuruzoWindowCommands, ScrollLimitIsTheLargestReachablePosition) {
    SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | WS_VSCROLL);
    struct Case {
        int min, max;
        UINT page;
        int expected;
    } const cases[] = {{0, 99, 10, 90}, {0, 99, 0, 99}, {0, 99, 1, 99}, {5, 20, 100, 5}, {-10, 10, 5, 6}};
    for (const Case& k : cases) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        // SIF_DISABLENOSCROLL keeps the bar, disabled, when the page covers the whole range, as in
        // the 5..20 case; without it Windows would remove the bar.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
        si.nMin = k.min;
        si.nMax = k.max;
        si.nPage = k.page;
        SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
        EXPECT_EQ(c->GetScrollLimit(SB_VERT), k.expected) << k.min << ".." << k.max << " page " << k.page;
    }
}

// The messages are sent, not posted, so each is handled before the next line runs. No message loop
// runs in between, and a leave posted by the system's own mouse tracking can't clear the state
// early.
TEST_F(VuruzoWindowCommands, HoverIsTrackedOnceAndClearedByTheLeave) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(c->IsHover());
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    EXPECT_TRUE(c->IsHover());
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(c->IsHover());
}

// A sink that takes one message and records what it was offered.
class Sink : public CUIDefaultEventPoint {
public:
    // Takes WM_APP + 1 with the result 11. Anything else is answered with S_OK but not handled,
    // which lets the message go on to the component.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM, LPARAM, long* result,
                                            BOOL* handled) override {
        if (!result || !handled) return E_FAIL;
        // Recorded before the decision, so seen also lists the messages the sink declines.
        seen.push_back(msg);
        *result = 0;
        *handled = msg == WM_APP + 1;
        if (*handled) *result = 11;
        return S_OK;
    }
    std::vector<UINT> seen;
};

// After is a plain function and can't capture the test's vector, so it finds it here. While this
// is null, After records nothing.
std::vector<std::string>* g_trail = nullptr;

// Takes only WM_APP + 3, with the result 33. For the others it leaves result and handled as they
// came, which is why the component's 22 survives for WM_APP + 2.
HRESULT __stdcall After(void*, IUIComponent*, UINT msg, WPARAM, LPARAM, long* result, BOOL* handled) {
    if (g_trail) g_trail->push_back("after " + std::to_string(msg - WM_APP));
    if (msg == WM_APP + 3) {
        *result = 33;
        *handled = TRUE;
    }
    return S_OK;
}

TEST_F(VuruzoWindowCommands, MessagePathSinkFirstThenTheComponentThenHandlersAfterIt) {
    std::vector<std::string> trail;
    g_trail = &trail;
    Sink sink;
    ASSERT_EQ(c->SetEventSink(&sink), S_OK);
    ASSERT_EQ(c->RegisterEvent(WM_APP + 1, &After, UI_EVENT_AFTER, nullptr), S_OK);
    ASSERT_EQ(c->RegisterEvent(WM_APP + 2, &After, UI_EVENT_AFTER, nullptr), S_OK);
    ASSERT_EQ(c->RegisterEvent(WM_APP + 3, &After, UI_EVENT_AFTER, nullptr), S_OK);
    c->onEvent = [&](UINT msg, WPARAM, LPARAM, long* result, BOOL* handled) {
        // Lets everything outside the four test messages pass. This also keeps the messages of
        // TearDown from touching trail, which no longer exists by then.
        if (msg < WM_APP || msg > WM_APP + 3) return false;
        trail.push_back("component " + std::to_string(msg - WM_APP));
        *result = 22;
        *handled = msg == WM_APP + 2;
        return true;
    };
    // Taken by the sink: nobody else sees it.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 1, 0, 0), 11);
    // The component handles it; the handler registered after runs anyway.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 2, 0, 0), 22);
    // Nobody but the handler after it takes it.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 3, 0, 0), 33);
    // Message 1 is missing altogether because it ended at the sink. For message 3 the component
    // wrote 22 but left it unhandled, and the handler after it replaced that with 33.
    EXPECT_EQ(trail, (std::vector<std::string>{"component 2", "after 2", "component 3", "after 3"}));
    // The sink declined WM_APP + 2, yet it must have been offered it exactly once on the way.
    EXPECT_EQ(std::count(sink.seen.begin(), sink.seen.end(), static_cast<UINT>(WM_APP + 2)), 1);
    // The sink and the trail are locals of this test while the panel lives on until TearDown, so
    // it must let go of both before they go out of scope.
    c->UnregisterAllEvents();
    c->SetEventSink(nullptr);
    g_trail = nullptr;
}

TEST_F(VuruzoWindowCommands, ChildNotificationsAreReflectedWithTheirOwnWParam) {
    // For a child window the menu argument is the control ID, here 77, which comes back in the low
    // word of WM_COMMAND's wParam.
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 20, 20, hwnd,
                                  reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_TRUE(button);
    testsupport::MessageRecorder rec;
    rec.Watch(button);
    rec.SetFilter([](UINT m) { return m == OCM_COMMAND; });
    const WPARAM raw = MAKEWPARAM(77, BN_CLICKED);
    // The component sees the converted record (valid during the call only).
    int commands = 0;
    c->onEvent = [&](UINT msg, WPARAM wParam, LPARAM lParam, long*, BOOL*) {
        if (msg != WM_COMMAND) return false;
        ++commands;
        // The wParam is now the address of a CommandRecord, so it must differ from raw, which is
        // just the number 77: ID 77 in the low word and BN_CLICKED, which is 0, in the high word.
        const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
        EXPECT_NE(wParam, raw);
        EXPECT_EQ(record->code, BN_CLICKED);
        EXPECT_EQ(record->id, 77);
        EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(button));
        // Declined after looking, so the handler itself doesn't stop the notification from being
        // reflected to the button.
        return false;
    };
    SendMessageW(hwnd, WM_COMMAND, raw, reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(commands, 1);
    // The button gets its notification back with the raw wParam.
    EXPECT_TRUE(rec.Matches({{OCM_COMMAND, testsupport::kSent | testsupport::kWParam, raw}}));
    DestroyWindow(button);
}

}  // namespace
