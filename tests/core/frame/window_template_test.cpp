// The window-component template: a superclassed system control created from
// a bag, its delayed property applied once the window exists, creation
// finished, default processing, reflection, and UIDrawComponent's rules and
// painting through WM_PRINTCLIENT.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_test_components.h"
#include "support/capture.h"
#include "support/message_recorder.h"
#include "support/test_window.h"

namespace {

using frame::CTestEdit;
using frame::CTestPanel;
using testsupport::Bag;
using testsupport::CreateByClass;
using testsupport::CreationBag;
using testsupport::PumpPending;

// Creates the edit and panel components on a real host window and watches the template carry them
// from the creation bag to destruction. Tests send ordinary window messages and then compare the
// control's state, the recorded events or the captured pixels. The fixture keeps the classes
// registered and holds one reference to the host wrapper, which the components are created under.
// A test that creates a component by class destroys its window and then releases its own
// reference, before TearDown lets the host go.
class CoreFrameTemplate : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new testsupport::HostWrapper(host());
    }
    void TearDown() override {
        parent->Release();
        PumpPending();
        WindowTest::TearDown();
    }

    frame::Registered registered;
    testsupport::HostWrapper* parent = nullptr;
};

TEST_F(CoreFrameTemplate, ASuperclassedEditIsCreatedFromABag) {
    Bag bag = CreationBag(parent, {10, 10, 110, 34});
    bag.Set(L"LimitText", 5L)  // delayed: needs the window
        .Set(L"Caption", L"abc")
        .Set(L"ID", L"edit");
    CTestEdit* edit = CreateByClass<CTestEdit>(L"FrameTestEdit", bag);
    ASSERT_TRUE(edit);
    HWND hwnd = edit->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(edit->GetWindowHandle(), hwnd);
    EXPECT_EQ(edit->GetParentWindow(), host());

    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"FrameTestEdit");
    // The same bits are given in the edit's window traits; masking first ignores any further
    // styles the window has.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x56000000, 0x56000000);

    // The delayed property reached the control.
    EXPECT_TRUE(edit->limitSetWithWindow);
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 5);
    // The control's own behaviour works through default processing.
    wchar_t text[16] = {};
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(text, L"abc");
    SendMessageW(hwnd, WM_CHAR, L'x', 1);
    // The caption has three characters and the typed x makes four. Of the five y that follow, only
    // one fits under the limit of 5.
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 4);
    for (int i = 0; i < 5; ++i) SendMessageW(hwnd, WM_CHAR, L'y', 1);
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 5) << "the limit holds";

    // Creation finished: once, with wParam = the component = the sender.
    ASSERT_EQ(edit->Count(UIMSG_CREATE_FINISHED), 1);
    for (const frame::Event& e : edit->events) {
        if (e.msg != UIMSG_CREATE_FINISHED) continue;
        // The cast to IUIComponent comes before the cast to a number, because with several base
        // classes the interface address need not equal the object's address.
        EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(static_cast<IUIComponent*>(edit)));
        EXPECT_EQ(e.sender, static_cast<IUIComponent*>(edit));
        EXPECT_TRUE(e.hadWindow);
    }

    // Names and interfaces through the template.
    BSTR name = nullptr;
    edit->UIGetClassName(&name);
    EXPECT_STREQ(name, L"FrameTestEdit");
    SysFreeString(name);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(edit->GetComponentClassName())), L"FrameTestEdit");
    IWindowComponent* window = nullptr;
    ASSERT_EQ(edit->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&window)), S_OK);
    IUIComponent* self = nullptr;
    // The query and this call each hand out a reference, so both pointers are released below in
    // addition to the creator's own reference.
    ASSERT_EQ(window->UIComponent(&self), S_OK);
    EXPECT_EQ(self, static_cast<IUIComponent*>(edit));
    self->Release();
    window->Release();

    // Outside message processing there is no message to pass on.
    EXPECT_EQ(edit->DefaultWindowProc(), 0);
    edit->DestroyComponent();
    edit->Release();
}

TEST_F(CoreFrameTemplate, DefaultWindowProcPassesTheCurrentMessageToTheControl) {
    CTestEdit* edit =
        CreateByClass<CTestEdit>(L"FrameTestEdit", CreationBag(parent, {0, 0, 80, 20}).Set(L"Caption", L"hello"));
    ASSERT_TRUE(edit);
    LRESULT inside = -1;
    // The handler is a plain function pointer and cannot capture anything, so the edit and the
    // place for the answer travel as a pair behind the data pointer.
    struct Probe {
        static HRESULT __stdcall Handler(void* data, IUIComponent*, UINT, WPARAM, LPARAM, long* result, BOOL* handled) {
            auto* p = static_cast<std::pair<CTestEdit*, LRESULT*>*>(data);
            *p->second = p->first->DefaultWindowProc();  // WM_GETTEXTLENGTH, to the edit control
            *result = static_cast<long>(*p->second);
            *handled = TRUE;
            return S_OK;
        }
    };
    std::pair<CTestEdit*, LRESULT*> data{edit, &inside};
    // The handler runs while WM_GETTEXTLENGTH is being processed, which is what gives
    // DefaultWindowProc a current message to pass on.
    edit->RegisterEvent(WM_GETTEXTLENGTH, &Probe::Handler, UI_EVENT_BEFORE, &data);
    // Five is the length of the caption, counted by the edit control itself; the handler only
    // returns it.
    EXPECT_EQ(SendMessageW(edit->m_hWnd, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(inside, 5);
    // The registration holds the address of a local variable, so it is removed before the edit is
    // destroyed and the test returns.
    edit->UnregisterAllEvents();
    edit->DestroyComponent();
    edit->Release();
}

TEST_F(CoreFrameTemplate, ChildNotificationsAreReflectedToTheChild) {
    CTestPanel* panel = CreateByClass<CTestPanel>(L"FrameTestPanel", CreationBag(parent, {0, 0, 100, 100}));
    ASSERT_TRUE(panel);
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20, panel->m_hWnd,
                                  reinterpret_cast<HMENU>(42), nullptr, nullptr);
    testsupport::MessageRecorder rec;
    rec.Watch(button);
    // Only the reflected range is recorded, so other messages the button receives cannot disturb
    // the comparison.
    rec.SetFilter([](UINT m) { return m >= OCM__BASE && m <= OCM__LAST; });
    // The button's id 42 is in the low word, and the reflected message has to carry the same
    // packed value.
    const WPARAM raw = MAKEWPARAM(42, BN_CLICKED);
    SendMessageW(panel->m_hWnd, WM_COMMAND, raw, reinterpret_cast<LPARAM>(button));
    EXPECT_TRUE(rec.Matches({{OCM_COMMAND, testsupport::kSent | testsupport::kWParam, raw}}));
    // A notification from a window that is no child is not reflected.
    SendMessageW(panel->m_hWnd, WM_COMMAND, raw, reinterpret_cast<LPARAM>(host()));
    EXPECT_TRUE(rec.Matches({}));
    DestroyWindow(button);
    panel->DestroyComponent();
    panel->Release();
}

TEST_F(CoreFrameTemplate, UIDrawComponentStopsAtTheFirstFailure) {
    // Each row sets what the two drawing hooks return and names the result and the calls expected.
    // In the first client-only row the background is set to fail, yet the result is S_OK, which
    // shows that the hook is not called at all.
    struct Case {
        const char* what;
        BOOL drawBackground;
        HRESULT background, client, expected;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"both", TRUE, S_OK, S_OK, S_OK, {"background", "client"}},
        {"background fails", TRUE, E_ACCESSDENIED, S_OK, E_ACCESSDENIED, {"background"}},
        {"client fails", TRUE, S_OK, E_ABORT, E_ABORT, {"background", "client"}},
        {"client only", FALSE, E_ACCESSDENIED, S_OK, S_OK, {"client"}},
        {"client only, failing", FALSE, S_OK, E_ABORT, E_ABORT, {"client"}},
        {"client success codes become S_OK", FALSE, S_OK, S_FALSE, S_OK, {"client"}},
    };
    // No window is created for these rows; a memory device context is enough for the drawing
    // calls.
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& k : cases) {
        // A new panel for every row starts with an empty call list. The reference taken next is
        // the only one, and releasing it ends the panel.
        auto* panel = new CTestPanel();
        panel->AddRef();
        panel->backgroundResult = k.background;
        panel->clientResult = k.client;
        RECT rc{0, 0, 10, 10};
        IUIComponent* itf = panel;
        EXPECT_EQ(itf->UIDrawComponent(dc, &rc, k.drawBackground), k.expected) << k.what;
        EXPECT_EQ(panel->calls, k.calls) << k.what;
        panel->Release();
    }
    DeleteDC(dc);
}

TEST_F(CoreFrameTemplate, ThePaintPassRendersThroughPrintClient) {
    CTestPanel* panel = CreateByClass<CTestPanel>(
        L"FrameTestPanel", CreationBag(parent, {0, 0, 50, 30}).Set(L"BkColor", static_cast<long>(RGB(0, 128, 0))));
    ASSERT_TRUE(panel);
    panel->clientColour = RGB(255, 255, 0);
    panel->calls.clear();  // showing the window erased it already
    const testsupport::Capture shot = testsupport::CapturePrintClient(panel->m_hWnd, PRF_CLIENT);
    ASSERT_FALSE(shot.Empty());
    // The pixel at 1, 1 lies in the margin of 5 that the block leaves free, so it shows the
    // background colour.
    EXPECT_EQ(shot.At(1, 1), RGB(0, 128, 0));
    EXPECT_EQ(shot.At(25, 15), RGB(255, 255, 0));
    // The block is the 50 by 30 client area less 5 on each side, which makes 800 pixels.
    EXPECT_EQ(shot.Count(RGB(255, 255, 0)), 40 * 20);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"background", "client"}));
    panel->DestroyComponent();
    panel->Release();
}

// A class with nothing of its own: the template's query and dispatch.
class CShared : public CWTLWindowComponentImpl<CShared> {
public:
    static _bstr_t ClassName() { return _bstr_t(L"Shared"); }
    // Gives the test a public way to the shared body inherited from the template.
    HRESULT GetWindowComponent(IWindowComponent** out) { return SharedGetWindowComponent(out); }
};

TEST(CoreFrameShared, TheSharedBodies) {
    // The component never gets a window here, so these bodies have to work without one.
    auto* c = new CShared();
    c->AddRef();
    // A non-null start value shows that a refused query clears the output and does not merely
    // leave it alone.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(c->InternalQueryInterface(UIID_WindowComponent, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(c->InternalQueryInterface(nullptr, &out), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(c->InternalQueryInterface(L"IID.UI.ListBox", &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(c->QueryInterface(UIID_WindowComponent, &out), S_OK);
    // The result must be the address of the IWindowComponent part, which is why the expected
    // pointer is cast to that interface before it becomes void.
    EXPECT_EQ(out, static_cast<void*>(static_cast<IWindowComponent*>(c)));
    static_cast<IWindowComponent*>(out)->Release();

    // The forwarder: the base's answer (2039 handled with the component),
    // S_OK either way; null pointers E_FAIL.
    long result = -1;
    BOOL handled = -1;
    EXPECT_EQ(c->DispatchEvent(c, UIMSG_GET_COMPONENT, nullptr, 0, 0, &result, &handled), S_OK);
    EXPECT_TRUE(handled);
    // The component's address comes back in a long, so the expected pointer is narrowed in the
    // same way.
    EXPECT_EQ(result, static_cast<long>(reinterpret_cast<LONG_PTR>(static_cast<IUIComponent*>(c))));
    EXPECT_EQ(c->DispatchEvent(c, WM_APP, nullptr, 0, 0, &result, &handled), S_OK);
    EXPECT_FALSE(handled);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(c->DispatchEvent(c, WM_APP, nullptr, 0, 0, nullptr, &handled), E_FAIL);

    IWindowComponent* window = nullptr;
    // Taken just before the call, so the difference of one is exactly the reference handed to the
    // caller, which window->Release gives back.
    const long refs = c->GetRefCount();
    ASSERT_EQ(c->GetWindowComponent(&window), S_OK);
    EXPECT_EQ(c->GetRefCount(), refs + 1);
    window->Release();
    c->Release();
}

}  // namespace
