// The modal loop, message filters and the pump, the call helper and the
// dialog helper's modal run.
#include <gtest/gtest.h>

#include "events_test_components.h"

namespace {

using vuze::Journal;
using vuze::JournalOf;

// A loop that clears its flag when the test's timer fires.
class FlagLoop : public CUIMessageLoop {
public:
    int entered = 0;
    int exited = 0;
    void OnEnterModalLoop() override { ++entered; }
    void OnExitModalLoop() override { ++exited; }
};

// A timer procedure gets no context pointer, so ClearFlag finds the loop through this global. The
// test sets it before the timer starts and clears it at the end.
FlagLoop* g_loop = nullptr;

void CALLBACK ClearFlag(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A window timer repeats until it is killed. This procedure and the two below stop theirs
    // first, so each acts once, and DestroyPopup does it while the handle is still valid.
    KillTimer(hwnd, id);
    g_loop->SetContinueFlag(false);
}

void CALLBACK DestroyPopup(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    DestroyWindow(hwnd);
}

void CALLBACK PostQuit(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    PostQuitMessage(3);
}

// Not shown on screen: it only carries the timers and serves as the window the loop watches.
HWND Popup() {
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST(VuruzoEventLoop, AModalLoopEndsWhenItsFlagIsClearedOrItsWindowGoes) {
    FlagLoop loop;
    g_loop = &loop;
    HWND popup = Popup();
    // Set before the loop starts, because RunModalLoopEx does not return until something inside it
    // ends it.
    SetTimer(popup, 1, 20, ClearFlag);
    EXPECT_EQ(loop.RunModalLoopEx(popup, nullptr), 0);
    EXPECT_FALSE(loop.GetContinueFlag());
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(loop.entered, 1);
    EXPECT_EQ(loop.exited, 1);

    SetTimer(popup, 2, 20, DestroyPopup);
    // The first run left the flag clear, so the loop must set it anew on entry, or this run would
    // end before the popup is destroyed.
    EXPECT_EQ(loop.RunModalLoopEx(popup, nullptr), 0);
    EXPECT_FALSE(IsWindow(popup));
    // A loop over a window that is already gone returns at once.
    EXPECT_EQ(loop.RunModalLoopEx(popup, nullptr), 0);

    // WM_QUIT ends it and is posted again for the outer loop.
    popup = Popup();
    SetTimer(popup, 3, 20, PostQuit);
    EXPECT_EQ(loop.RunModalLoopEx(popup, nullptr), -1);
    MSG msg{};
    // Taking the message out both proves that it was posted again and keeps it from ending a later
    // loop on this thread.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    DestroyWindow(popup);
    g_loop = nullptr;
}

// A window component that filters the messages of its window's children.
class FilterPanel : public vuzw::RecordingWindow<FilterPanel>, public IUIWin32MessageFilter {
public:
    DECLARE_WND_CLASS_EX(L"VuzTestFilterPanel", 0, -1)
    // One reference count for both interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }
    // Adds the filter interface to what the component answers. Null is ruled out before wcscmp,
    // which cannot take it, and the reference added belongs to the caller.
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override {
        if (iid && out && std::wcscmp(iid, UIID_Win32MessageFilter) == 0) {
            *out = static_cast<IUIWin32MessageFilter*>(this);
            AddRef();
            return S_OK;
        }
        return CWindowComponentBase::InternalQueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) override {
        // Counted before the decision, so a message the filter declines counts too: Escape and 'A'
        // make the 2 the test expects.
        ++offered;
        *handled = msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
        return S_OK;
    }
    int offered = 0;
};

class VuruzoEventFilter : public vuze::HostTest {};

TEST_F(VuruzoEventFilter, PreTranslateOffersMessagesToTheFiltersOfTheWindowAndItsAncestors) {
    auto* filter = vuze::New<FilterPanel>();
    ASSERT_TRUE(filter->_Create(hwnd, ATL::_U_RECT(RECT{0, 0, 50, 50}), L"", 0, 0, 0u, nullptr));
    HWND inner = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, filter->GetWindowHandle(),
                                 nullptr, nullptr, nullptr);
    // Built by hand and handed straight to UIPreTranslateMessage. Both are addressed to the inner
    // static control, which is no filter itself, so the panel can be found only by walking up to
    // the parent.
    MSG esc{inner, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    MSG other{inner, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(UIPreTranslateMessage(&esc));
    EXPECT_FALSE(UIPreTranslateMessage(&other));
    EXPECT_EQ(filter->offered, 2);
    EXPECT_FALSE(UIPreTranslateMessage(nullptr));

    // The pump does not dispatch what a filter took.
    int keys = 0;
    filter->onEvent = [&](UINT msg, WPARAM, LPARAM, long*, BOOL*) {
        keys += msg == WM_KEYDOWN;
        return false;
    };
    PostMessageW(filter->GetWindowHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(filter->GetWindowHandle(), WM_KEYDOWN, 'B', 0);
    UIPumpMessages(50);
    // Two keys were posted to the panel; its filter took Escape, so only 'B' was dispatched.
    EXPECT_EQ(keys, 1);
    DestroyWindow(inner);
    filter->OnDestroyComponent();
    filter->Release();
}

// Gives IDOK only for MB_OKCANCEL, so the IDOK the test gets also proves that the type was passed
// on.
int Answer(LPCWSTR, LPCWSTR, UINT type, void*) { return type == MB_OKCANCEL ? IDOK : IDNO; }

TEST_F(VuruzoEventFilter, CallHelperReadsAndWritesThroughTheComponent) {
    vuze::Item* item = AddItem(L"item", {10, 20, 40, 60});
    {
        // The block limits the helper's life, so that the item's count can be checked again once
        // the helper has let go.
        CUICallHelper call(item);
        EXPECT_EQ(item->GetRefCount(), 2);  // the helper holds one
        EXPECT_EQ(call.get_Left(), 10);
        EXPECT_EQ(call.get_Height(), 40);
        // The setters take a position and a size while GetRect answers edges: 15 + 50 gives the
        // right edge 65, and 0 + 5 gives the bottom edge 5.
        call.put_Left(15);
        call.put_Width(50);
        call.put_Top(0);
        call.put_Height(5);
        RECT rc{};
        call.GetRect(&rc);
        EXPECT_EQ(rc.left, 15);
        EXPECT_EQ(rc.right, 65);
        EXPECT_EQ(rc.top, 0);
        EXPECT_EQ(rc.bottom, 5);
        EXPECT_EQ(call.put_Caption(L"abc"), S_OK);
        EXPECT_STREQ(static_cast<const wchar_t*>(call.get_Caption()), L"abc");
        EXPECT_EQ(call.put_Visible(FALSE), S_OK);
        EXPECT_FALSE(item->IsVisible());
        EXPECT_TRUE(call.get_Enable());
        EXPECT_EQ(call.get_Hwnd(), hwnd);  // a windowless component: its host
        EXPECT_EQ(call.Execute(38, nullptr), S_OK);
        UISetMessageBoxHandler(Answer, nullptr);
        EXPECT_EQ(call.UIMessageBox(L"?", L"t", MB_OKCANCEL), IDOK);
        // Takes the handler out again, so that Answer does not reply to message boxes in later
        // tests.
        UISetMessageBoxHandler(nullptr, nullptr);
    }
    EXPECT_EQ(item->GetRefCount(), 1);
    CUICallHelper none(nullptr);
    EXPECT_EQ(none.get_Width(), 0);
    EXPECT_EQ(none.get_Hwnd(), nullptr);
    EXPECT_EQ(none.Execute(38, nullptr), E_FAIL);
}

// The dialog tests load a plain top-level panel as the dialog.
struct DialogFactory {
    // Filled in by LoadPanel and read by the event handlers, which need the dialog's window for
    // their timers. It holds no reference.
    vuzw::Panel* made = nullptr;
    HWND owner = nullptr;
    std::wstring node;
};

// The context is the test's DialogFactory, which records the owner and node asked for. On success
// the reference from New passes to the caller through out, and made keeps a bare pointer. If the
// window cannot be created, the panel is released here and out is left untouched.
HRESULT LoadPanel(HWND owner, LPCWSTR, LPCWSTR node, void* context, IUIComponent** out) {
    auto* f = static_cast<DialogFactory*>(context);
    f->owner = owner;
    f->node = node;
    auto* panel = vuze::New<vuzw::Panel>();
    panel->m_dwStyle = WS_POPUP;
    if (!panel->_Create(owner, ATL::_U_RECT(RECT{0, 0, 100, 80}), L"dialog", WS_POPUP, WS_EX_TOOLWINDOW, 0u,
                        nullptr)) {
        panel->Release();
        return E_FAIL;
    }
    f->made = panel;
    *out = panel;
    return S_OK;
}

// Ends the running dialog from inside the loop.
struct Ender {
    // A static for the same reason as g_loop: the timer procedure has no context. It must be set
    // before End fires.
    static IUIComponent*& Dialog() {
        static IUIComponent* d = nullptr;
        return d;
    }
    static void CALLBACK End(HWND hwnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hwnd, id);
        UIEndDialog(Dialog(), 7);
    }
    static void CALLBACK Close(HWND hwnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hwnd, id);
        // Goes to the window instead of calling UIEndDialog, so that the run ends by the dialog's
        // own close handling.
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    }
    static void CALLBACK Cancel(HWND hwnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hwnd, id);
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    }
};

class VuruzoEventDialog : public vuze::HostTest {};

TEST_F(VuruzoEventDialog, WithoutALoaderDoModalFails) {
    // The loader is a setting that outlasts a test, so it is cleared here and not assumed absent.
    UISetDialogLoader(nullptr, nullptr);
    CDialogHelper dialog(panel, L"common\\commonmenu.xml", L"NODE");
    vuze::CountingSink ep;
    EXPECT_EQ(dialog.DoModal(&ep), -1);
    EXPECT_EQ(UIEndDialog(panel, 1), E_FAIL);  // nothing runs modally
}

TEST_F(VuruzoEventDialog, DoModalRunsUntilEndDialogACloseOrCancel) {
    DialogFactory factory;
    UISetDialogLoader(LoadPanel, &factory);
    auto* ep = vuze::New<vuze::CountingSink>(L"ep");
    {
        CDialogHelper dialog(panel, L"common\\commonmenu.xml", L"ID_SELECTOR");
        // Ended with a result by the dialog's own command (157 calls UIEndDialog).
        ep->onEvent = [&](UINT msg, WPARAM, LPARAM, long*, BOOL*) {
            if (msg != WM_INITDIALOG) return;
            // WM_INITDIALOG comes when the dialog exists and DoModal has not yet returned, which
            // makes it the place to arm the timer that ends the run from inside.
            Ender::Dialog() = dialog.GetDialog();
            SetTimer(factory.made->GetWindowHandle(), 1, 20, Ender::End);
        };
        EXPECT_EQ(dialog.DoModal(ep), 7);
        EXPECT_EQ(factory.owner, hwnd);
        EXPECT_EQ(factory.node, L"ID_SELECTOR");
        auto inits = JournalOf(L"ep", WM_INITDIALOG);
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(inits[0].sender, dialog.GetDialog());

        // A close by the window's own means answers the "closed" result.
        ep->onEvent = [&](UINT msg, WPARAM, LPARAM, long*, BOOL*) {
            if (msg == WM_INITDIALOG) SetTimer(factory.made->GetWindowHandle(), 2, 20, Ender::Close);
        };
        EXPECT_EQ(dialog.DoModal(ep), CDialogHelper::kClosedResult);
        EXPECT_TRUE(IsWindow(factory.made->GetWindowHandle()));  // destroyed by the helper, not by the close

        std::vector<WORD> commandIds;  // records live only during their dispatch
        ep->onEvent = [&](UINT msg, WPARAM wParam, LPARAM, long*, BOOL*) {
            if (msg == WM_INITDIALOG) SetTimer(factory.made->GetWindowHandle(), 3, 20, Ender::Cancel);
            if (msg == WM_COMMAND) commandIds.push_back(reinterpret_cast<const CommandRecord*>(wParam)->id);
        };
        EXPECT_EQ(dialog.DoModal(ep), CDialogHelper::kClosedResult);
        // The sink saw the command as a record.
        EXPECT_EQ(commandIds, std::vector<WORD>{IDCANCEL});
        // Emptied before the helper goes out of scope, so that the WM_DESTROY found below can come
        // only from its destruction.
        Journal().clear();
    }
    // The helper destroyed the dialog; its sink heard WM_DESTROY.
    EXPECT_FALSE(JournalOf(L"ep", WM_DESTROY).empty());
    // The loader's context is the factory on this stack, so it has to be cleared before the
    // function returns.
    UISetDialogLoader(nullptr, nullptr);
    ep->Release();
}

}  // namespace
