// The framework's own components: the edit, the check box, the cool
// button, and a dialog with a push button loaded from XML.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png_encoder.h"
#include "support/capture.h"
#include "support/test_window.h"
#include "xml_test_support.h"

#include <gdiplus.h>

namespace {

// The parent window of the tests: it records the WM_COMMANDs it gets and,
// for each, the state of the check box it is told about.
struct Commands {
    std::vector<std::pair<WPARAM, LPARAM>> received;
    // One entry for each received command while checkBox is set, so in the check box test the
    // indexes match those of received.
    std::vector<long> stateDuring;
    // Borrowed; null means no state is sampled.
    IUIComponent* checkBox = nullptr;
};
// The window procedure reaches the running test's record through this; it is null outside SetUp to
// TearDown.
Commands* g_commands = nullptr;

// Asks through command 57. The answer stays -1 if the command fails or Result is not a VT_I4,
// which keeps a failure apart from the states 0, 1 and 2.
long CheckState(IUIComponent* box) {
    IXParam* bag = CreateXParam();
    long state = -1;
    if (SUCCEEDED(box->Execute(57, bag))) {
        _variant_t v;
        bag->GetValue(const_cast<BSTR>(L"Result"), &v);
        if (v.vt == VT_I4) state = v.lVal;
    }
    bag->Release();
    return state;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && g_commands) {
        g_commands->received.emplace_back(wParam, lParam);
        // Sampled inside the notification, so it shows the state the box has at the moment it
        // tells its parent.
        if (g_commands->checkBox) g_commands->stateDuring.push_back(CheckState(g_commands->checkBox));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// An event sink that lives on a test's stack, so the component using it has to be destroyed before
// the test function returns. It lets the default handling run, then notes what it saw and may
// change the outcome.
class Sink : public CUIDefaultEventPoint {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        // The base runs first, so that the TRUE stored below for a swallowed key is the last word
        // on handled.
        HRESULT hr = CUIDefaultEventPoint::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        // Only these three messages are kept, which lets a test compare the whole list.
        if (msg == WM_KEYDOWN || msg == WM_KILLFOCUS || msg == WM_PASTE) seen.push_back(msg);
        // Here wParam of WM_COMMAND is a pointer to a CommandRecord, not the usual id and
        // notification code. A record without a string id is noted as an empty string.
        if (msg == WM_COMMAND && wParam) {
            const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
            commands.push_back(record->stringId ? record->stringId : L"");
        }
        if (msg == WM_KEYDOWN && wParam == swallowKey) *handled = TRUE;
        if (msg == WM_INITDIALOG && onInit) onInit(sender);
        return hr;
    }
    std::vector<UINT> seen;
    std::vector<std::wstring> commands;
    // 0 is no key's code, so by default no key is swallowed.
    WPARAM swallowKey = 0;
    // Called during WM_INITDIALOG with the dialog as its argument; this is how a test acts while
    // DoModal is running.
    std::function<void(IUIComponent*)> onInit;
};

class VuruzoResourceFramework : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VuzFwTestParent";
        // The class stays registered after a test, so later tests in the same process fail to
        // register it again and simply use the existing one. The result is ignored for that
        // reason.
        RegisterClassW(&wc);
        parentWindow_ = CreateWindowExW(0, L"VuzFwTestParent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 380, 280, host(),
                                        nullptr, wc.hInstance, nullptr);
        parent_ = new vuzx::HostParent(parentWindow_);
        g_commands = &commands_;
    }
    void TearDown() override {
        // Recording stops first, so notifications sent during the teardown do not reach the record
        // or its checkBox.
        g_commands = nullptr;
        for (IUIComponent* c : created_) {
            // The edit test has already destroyed its component by now, so DestroyComponent gets a
            // second call there and has to bear it.
            c->DestroyComponent();
            c->Release();
        }
        // The parent component and its window go after the children that refer to them.
        parent_->Release();
        DestroyWindow(parentWindow_);
        WindowTest::TearDown();
    }

    // Creates a framework class under the parent window.
    IUIComponent* Make(const wchar_t* cls, const wchar_t* id, RECT rc, IUIEventPoint* sink = nullptr,
                       long style = -1) {
        IXParam* bag = CreateXParam();
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), parent_);
        if (sink) bag->SetPointer(const_cast<BSTR>(L"EventPointPtr"), sink);
        // The bag takes a size, not the right and bottom edges: RECT{10, 10, 210, 90} becomes
        // Width 200 and Height 80.
        const std::pair<const wchar_t*, _variant_t> entries[] = {
            {L"ID", _variant_t(id)},          {L"Left", _variant_t(rc.left)},
            {L"Top", _variant_t(rc.top)},     {L"Width", _variant_t(rc.right - rc.left)},
            {L"Height", _variant_t(rc.bottom - rc.top)}};
        for (const auto& e : entries) {
            // SetValue takes a pointer to a non-const variant, so the const entry is copied.
            _variant_t v(e.second);
            bag->SetValue(const_cast<BSTR>(e.first), &v);
        }
        // The default of -1 leaves the Style entry out altogether; 0 would be passed on as a
        // style.
        if (style >= 0) {
            _variant_t v(style);
            bag->SetValue(const_cast<BSTR>(L"Style"), &v);
        }
        IUIComponent* c = nullptr;
        const HRESULT hr = CUIHelper::CreateComponent(&c, cls, parent_, bag);
        bag->Release();
        // ASSERT_ cannot be used in a function that returns a value, so a failure is only recorded
        // here and the caller may get null.
        EXPECT_EQ(hr, S_OK) << cls;
        // The reference from CreateComponent goes to created_ and is released in TearDown; callers
        // get a borrowed pointer and must not release it.
        if (c) created_.push_back(c);
        return c;
    }
    // A null component gives a null window.
    static HWND Window(IUIComponent* c) {
        HWND hwnd = nullptr;
        if (c) c->GetHWND(&hwnd);
        return hwnd;
    }
    static std::wstring Text(HWND hwnd) {
        // Longer texts are cut to 63 characters.
        wchar_t buffer[64] = {};
        GetWindowTextW(hwnd, buffer, 64);
        return buffer;
    }
    // Both messages are sent, not posted, so the component has handled the whole click when this
    // returns.
    static void Click(HWND hwnd) {
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }

    HWND parentWindow_ = nullptr;
    vuzx::HostParent* parent_ = nullptr;
    // g_commands points at this member while a test runs.
    Commands commands_;
    // Holds one reference to each component that Make created.
    std::vector<IUIComponent*> created_;
};

TEST_F(VuruzoResourceFramework, TheEditIsASuperclassedEditWithItsSinkFirst) {
    Sink sink;
    sink.swallowKey = VK_F5;
    // The name is given in lower case and still finds the class, which reports itself as
    // "EditComponent" below.
    IUIComponent* edit = Make(L"editcomponent", L"ID_BOX_EDIT_COMPONENT", RECT{10, 10, 210, 90}, &sink, 0x201044);
    ASSERT_NE(edit, nullptr);
    HWND hwnd = Window(edit);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetParent(hwnd), parentWindow_);
    BSTR cls = nullptr;
    edit->UIGetClassName(&cls);
    EXPECT_STREQ(cls, L"EditComponent");
    SysFreeString(cls);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    // The mask lets the window carry further style bits without failing the test.
    EXPECT_EQ(style & 0x201044u, 0x201044u);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    // A superclass: the edit's own messages work.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello world"));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 11);

    // The caption property is the text as typed.
    SendMessageW(hwnd, WM_CHAR, L'!', 0);
    _variant_t caption;
    ASSERT_EQ(static_cast<IUIProperty*>(static_cast<CUIComponent*>(vuzx::As<CUIComponent>(edit)))
                  ->GetProperty2_GlobalPropID(71, &caption),
              S_OK);
    EXPECT_EQ(std::wstring(caption.bstrVal), L"!hello world");

    // Commands 155 (a range, -1 = the end) and 498 (focus, all).
    IXParam* bag = CreateXParam();
    // From 3 to the end of the 12 characters, read back below as 3 and 12.
    _variant_t start(3L), end(-1L);
    bag->SetValue(const_cast<BSTR>(L"StartChar"), &start);
    bag->SetValue(const_cast<BSTR>(L"EndChar"), &end);
    EXPECT_EQ(edit->Execute(155, bag), S_OK);
    bag->Release();
    DWORD from = 0, to = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 3u);
    EXPECT_EQ(to, 12u);
    // Takes no bag. The focus it sets is also what makes the later SetFocus produce a
    // WM_KILLFOCUS.
    EXPECT_EQ(edit->Execute(498, nullptr), S_OK);
    EXPECT_EQ(GetFocus(), hwnd);
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 12u);

    // The sink sees the keys and the focus loss first and can keep a key
    // from the edit.
    SendMessageW(hwnd, WM_KEYDOWN, VK_END, 0);
    // The sink notes this key before it swallows it, so both keys appear in the list.
    SendMessageW(hwnd, WM_KEYDOWN, VK_F5, 0);
    SetFocus(parentWindow_);
    EXPECT_EQ(sink.seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KILLFOCUS}));

    // The edit interface.
    IEditComponent* iface = nullptr;
    ASSERT_EQ(edit->QueryInterface(UIID_EditComponent, reinterpret_cast<void**>(&iface)), S_OK);
    EXPECT_EQ(iface->SetLimitText(20), S_OK);
    long limit = 0;
    iface->GetLimitText(&limit);
    EXPECT_EQ(limit, 20);
    // Asking the window itself shows that the limit reached the control and is not just stored in
    // the component.
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 20);
    iface->Release();
    // TearDown would be too late: sink is a local and is gone when this function returns.
    edit->DestroyComponent();  // before the sink goes
}

TEST_F(VuruzoResourceFramework, EditLimitsAndFlags) {
    IUIComponent* edit = Make(L"EditComponent", L"ID_LIMITED", RECT{10, 10, 210, 40});
    ASSERT_NE(edit, nullptr);
    HWND hwnd = Window(edit);
    auto* props = static_cast<IUIProperty*>(vuzx::As<CUIComponent>(edit));

    // Limit in bytes of the ANSI code page: input past it is refused.
    EXPECT_EQ(props->SetProperty2_GlobalPropID(867, _variant_t(4L)), S_OK);
    _variant_t byBytes;
    // The flag is passed as a short of -1, the same bits as VARIANT_TRUE, so the setter has to
    // accept more than VT_BOOL.
    byBytes.vt = VT_I2;
    byBytes.iVal = -1;
    EXPECT_EQ(props->SetProperty2_GlobalPropID(863, byBytes), S_OK);
    // Each of these characters takes one byte, so four fit and "e" and "f" are refused one by one.
    for (wchar_t c : std::wstring(L"abcdef")) SendMessageW(hwnd, WM_CHAR, c, 0);
    EXPECT_EQ(Text(hwnd), L"abcd");
    SendMessageW(hwnd, EM_SETSEL, 1, 3);  // replacing a selection may still fit
    // The selection covers "bc", so the new length is 4 - 2 + 1 = 3, within the limit.
    SendMessageW(hwnd, WM_CHAR, L'x', 0);
    EXPECT_EQ(Text(hwnd), L"axd");
    // 3 + 5 = 8 bytes is past the limit of 4; the text is refused as a whole, not cut to what
    // would fit.
    SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"12345"));
    EXPECT_EQ(Text(hwnd), L"axd");

    // Read-only and the password character.
    EXPECT_EQ(props->SetProperty2_GlobalPropID(435, _variant_t(true)), S_OK);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY);
    IEditComponent* iface = nullptr;
    ASSERT_EQ(edit->QueryInterface(UIID_EditComponent, reinterpret_cast<void**>(&iface)), S_OK);
    iface->SetPasswordChar(L'*');
    WCHAR ch = 0;
    iface->GetPasswordChar(&ch);
    EXPECT_EQ(ch, L'*');
    // The character set through the interface must also be the one the window reports.
    EXPECT_EQ(SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0), L'*');
    iface->Release();
    _variant_t stored;
    // For this property only the stored value is checked, not an effect on the window.
    EXPECT_EQ(props->SetProperty2_GlobalPropID(616, _variant_t(1L)), S_OK);
    EXPECT_EQ(props->GetProperty2_GlobalPropID(616, &stored), S_OK);
    EXPECT_EQ(stored.lVal, 1);
}

TEST_F(VuruzoResourceFramework, NoPasteKeepsTheClipboardOut) {
    IUIComponent* edit = Make(L"EditComponent", L"ID_PASTE", RECT{10, 10, 210, 40});
    HWND hwnd = Window(edit);
    ASSERT_TRUE(OpenClipboard(hwnd));
    // Emptying makes hwnd the clipboard's owner, which has to happen before data is set.
    EmptyClipboard();
    const wchar_t text[] = L"pasted";
    // The clipboard takes only movable memory; sizeof includes the terminating null that
    // CF_UNICODETEXT needs.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    memcpy(GlobalLock(mem), text, sizeof(text));
    GlobalUnlock(mem);
    // From here on the memory belongs to the system and must not be freed by the test.
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();

    auto* props = static_cast<IUIProperty*>(vuzx::As<CUIComponent>(edit));
    EXPECT_EQ(props->SetProperty2_GlobalPropID(960, _variant_t(true)), S_OK);
    // The same message and clipboard contents are used again once the flag is off, so the empty
    // text here can only come from the flag.
    SendMessageW(hwnd, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(hwnd), L"");
    EXPECT_EQ(props->SetProperty2_GlobalPropID(960, _variant_t(false)), S_OK);
    SendMessageW(hwnd, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(hwnd), L"pasted");
}

TEST_F(VuruzoResourceFramework, TheCheckBoxTogglesBeforeItTellsItsParent) {
    IUIComponent* box = Make(L"CheckBoxItem", L"ID_CHECK", RECT{10, 10, 150, 30});
    ASSERT_NE(box, nullptr);
    HWND hwnd = Window(box);
    // From now on ParentProc samples the box's state with each command.
    commands_.checkBox = box;
    EXPECT_EQ(CheckState(box), 0);
    Click(hwnd);
    Click(hwnd);
    ASSERT_EQ(commands_.received.size(), 2u);
    EXPECT_EQ(HIWORD(commands_.received[0].first), BN_CLICKED);
    // WM_COMMAND carries the notification code in the high word, the control id in the low word
    // and the control's window in lParam.
    EXPECT_EQ(LOWORD(commands_.received[0].first), static_cast<WORD>(GetDlgCtrlID(hwnd)));
    EXPECT_EQ(commands_.received[0].second, reinterpret_cast<LPARAM>(hwnd));
    // Had the box notified before toggling, these would be 0 and 1.
    EXPECT_EQ(commands_.stateDuring, (std::vector<long>{1, 0}));

    // Command 59 sets any of the three states; a click from mixed checks it.
    IXParam* bag = CreateXParam();
    _variant_t mixed(2L);
    bag->SetValue(const_cast<BSTR>(L"Check"), &mixed);
    EXPECT_EQ(box->Execute(59, bag), S_OK);
    bag->Release();
    EXPECT_EQ(CheckState(box), 2);
    Click(hwnd);
    EXPECT_EQ(CheckState(box), 1);
    EXPECT_EQ(box->Execute(57, nullptr), STG_E_INVALIDPARAMETER);

    // Disabled, it takes no clicks.
    commands_.received.clear();
    box->UIEnableComponent(FALSE);
    // Starts as TRUE, so a call that leaves it alone fails the test.
    BOOL enabled = TRUE;
    box->UIIsEnabled(&enabled);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    // Windows keeps mouse input from a disabled window, but a sent message still arrives, so the
    // component itself has to ignore it.
    Click(hwnd);
    EXPECT_TRUE(commands_.received.empty());
    commands_.checkBox = nullptr;
}

TEST_F(VuruzoResourceFramework, TheCoolButtonSendsItsClickAndFlashes) {
    IUIComponent* button = Make(L"coolbutton", L"ID_SUPERTABCTRL_NEXT_BUTTON", RECT{10, 40, 40, 60});
    ASSERT_NE(button, nullptr);
    HWND hwnd = Window(button);
    long numeric = 0;
    button->GetIntegerID(&numeric);
    Click(hwnd);
    ASSERT_EQ(commands_.received.size(), 1u);
    // Only 16 bits of the numeric id fit into wParam, hence the mask.
    EXPECT_EQ(commands_.received[0].first, MAKEWPARAM(numeric & 0xFFFF, BN_CLICKED));
    EXPECT_EQ(commands_.received[0].second, reinterpret_cast<LPARAM>(hwnd));

    auto* props = static_cast<IUIProperty*>(vuzx::As<CUIComponent>(button));
    _variant_t enable;
    EXPECT_EQ(props->GetProperty2_GlobalPropID(145, &enable), S_OK);
    EXPECT_EQ(enable.vt, VT_I4);
    EXPECT_EQ(enable.lVal, 1);
    EXPECT_EQ(props->SetProperty2_GlobalPropID(39, _variant_t(L"Next")), S_OK);
    EXPECT_EQ(Text(hwnd), L"Next");
    _variant_t flash;
    // This flag also comes as a short, not as a VT_BOOL.
    flash.vt = VT_I2;
    flash.iVal = 1;
    EXPECT_EQ(props->SetProperty2_GlobalPropID(912, flash), S_OK);
    // The highlight state belongs to a different class than the one As returns; the cast gives
    // null if the button does not derive from it.
    auto* highlight = dynamic_cast<CUIComponentHighlight*>(vuzx::As<CUIComponent>(button));
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->IsHighlightOn());

    button->UIEnableComponent(FALSE);
    Click(hwnd);
    // Still the one command from the first click.
    EXPECT_EQ(commands_.received.size(), 1u);
}

TEST_F(VuruzoResourceFramework, ADialogFromXmlRunsModallyUntilCommand157) {
    // The file is read twice, here and again by the dialog helper, so the folder has to last to
    // the end of the test.
    vuzx::TempFolder folder;
    const std::wstring file = folder.Write(L"menu.xml",
                                           "<Menus>\n"
                                           "  <Dialog ID=\"ID_PICK\" Width=\"220\" Height=\"140\" Caption=\"Pick\">\n"
                                           "    <Button ID=\"IDOK\" Left=\"10\" Top=\"10\" Width=\"80\" Height=\"24\" "
                                           "Caption=\"OK\"/>\n"
                                           "  </Dialog>\n"
                                           "</Menus>\n");
    // Loaded without a parent, the dialog becomes a top-level window, whose parent is the desktop.
    IUIComponent* dialog = CUIHelper::LoadUIComponent2(file.c_str(), L"ID_PICK", nullptr, nullptr);
    ASSERT_NE(dialog, nullptr) << vuzx::LastError();
    HWND hwnd = Window(dialog);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetAncestor(hwnd, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(IsWindowVisible(hwnd));  // whoever runs it shows it
    EXPECT_EQ(Text(hwnd), L"Pick");
    IUIComponent* ok = nullptr;
    ASSERT_EQ(dialog->GetChildComponentByName(L"IDOK", &ok), S_OK);
    HWND okWindow = Window(ok);
    wchar_t cls[32] = {};
    GetClassNameW(okWindow, cls, 32);
    EXPECT_STREQ(cls, L"VuzButton");
    // The string id "IDOK" has to map to the standard number of that name.
    EXPECT_EQ(GetDlgCtrlID(okWindow), IDOK);
    EXPECT_EQ(GetParent(okWindow), hwnd);
    // GetChildComponentByName hands out a reference that the caller releases, as the lambda below
    // does too.
    ok->Release();
    // This dialog did not come from Make, so TearDown does not know it and it is destroyed by
    // hand.
    dialog->DestroyComponent();
    dialog->Release();

    // Run by the dialog helper: owned by the owner's window; pressing OK
    // reaches the sink, and command 157 ends the run with its result.
    Sink sink;
    HWND seenOwner = nullptr;
    // Runs inside DoModal and plays the user. Without the command 157 it issues, nothing in the
    // test would end the modal run.
    sink.onInit = [&](IUIComponent* shown) {
        HWND w = Window(shown);
        seenOwner = GetWindow(w, GW_OWNER);
        IUIComponent* button = nullptr;
        shown->GetChildComponentByName(L"IDOK", &button);
        // Sent, so the sink has noted IDOK before the dialog is told to end.
        SendMessageW(Window(button), BM_CLICK, 0, 0);
        button->Release();
        IXParam* bag = CreateXParam();
        _variant_t result(7L);
        bag->SetValue(const_cast<BSTR>(L"Result"), &result);
        shown->Execute(157, bag);
        bag->Release();
    };
    CDialogHelper helper(parent_, file.c_str(), L"ID_PICK");
    EXPECT_EQ(helper.DoModal(&sink), 7);
    EXPECT_EQ(seenOwner, host());  // the owner component's window is a child of host()
    EXPECT_EQ(sink.commands, (std::vector<std::wstring>{L"IDOK"}));
}

// The button's own procedure, needed for passing messages on while WatchReflection is installed.
WNDPROC g_buttonProc = nullptr;
int g_reflected = 0;

// Stands in front of the button's procedure, counts the click notifications the parent sends back
// to it, and passes every message on so that the button keeps working.
LRESULT CALLBACK WatchReflection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A reflected message is the original number plus OCM__BASE, with wParam unchanged, so the
    // notification code is still in the high word.
    if (msg == OCM__BASE + WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++g_reflected;
    return CallWindowProcW(g_buttonProc, hwnd, msg, wParam, lParam);
}

TEST_F(VuruzoResourceFramework, APanelReflectsItsChildrensNotifications) {
    IUIComponent* panel = Make(L"Panel", L"ID_PANEL", RECT{0, 0, 300, 200});
    ASSERT_NE(panel, nullptr);
    HWND panelWindow = Window(panel);
    ASSERT_TRUE(IsWindowVisible(panelWindow));
    IXParam* bag = CreateXParam();
    // Built by hand because Make puts everything under parent_, and this button has to be a child
    // of the panel.
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), panel);
    _variant_t id(L"ID_PUSH"), width(80L), height(24L), caption(L"Push");
    bag->SetValue(const_cast<BSTR>(L"ID"), &id);
    bag->SetValue(const_cast<BSTR>(L"Width"), &width);
    bag->SetValue(const_cast<BSTR>(L"Height"), &height);
    bag->SetValue(const_cast<BSTR>(L"Caption"), &caption);
    IUIComponent* button = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&button, L"Button", panel, bag), S_OK);
    bag->Release();
    HWND buttonWindow = Window(button);
    EXPECT_EQ(GetParent(buttonWindow), panelWindow);
    EXPECT_EQ(Text(buttonWindow), L"Push");
    g_reflected = 0;
    g_buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(buttonWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchReflection)));
    // The click makes the button send WM_COMMAND to the panel, which returns it to the button as
    // the reflected message, once.
    SendMessageW(buttonWindow, BM_CLICK, 0, 0);
    EXPECT_EQ(g_reflected, 1);
    // The button's own procedure goes back in before TearDown destroys the panel and the button
    // with it.
    SetWindowLongPtrW(buttonWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_buttonProc));
    button->Release();  // the panel holds it
}

// Writes a strip of three 10 x 10 frames (red, green, blue) as a PNG.
bool WriteStrip(const std::wstring& path) {
    // GDI+ has to be started before this is called.
    Gdiplus::Bitmap strip(30, 10, PixelFormat32bppARGB);
    const Gdiplus::Color colours[] = {Gdiplus::Color(255, 255, 0, 0), Gdiplus::Color(255, 0, 255, 0),
                                      Gdiplus::Color(255, 0, 0, 255)};
    // Frame f fills the columns from f * 10 to f * 10 + 9, so green, frame 1, takes 10 to 19.
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) strip.SetPixel(f * 10 + x, y, colours[f]);
    return platform::SavePng(strip, path);
}

TEST_F(VuruzoResourceFramework, TheCheckBoxDrawsTheFrameOfItsState) {
    vuzx::TempFolder folder;
    const std::wstring strip = folder.Folder() + L"\\check.png";
    ASSERT_TRUE(WriteStrip(strip));
    IUIComponent* box = Make(L"CheckBoxItem", L"ID_PAINTED", RECT{10, 10, 110, 30});
    ASSERT_NE(box, nullptr);
    auto* props = static_cast<IUIProperty*>(vuzx::As<CUIComponent>(box));
    // Property 80 takes the path of the image strip.
    ASSERT_EQ(props->SetProperty2_GlobalPropID(80, _variant_t(strip.c_str())), S_OK);
    HWND hwnd = Window(box);
    // Indexed by check state, in the same order as the strip's frames.
    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (long state = 0; state < 3; ++state) {
        // Adds the state to any failure message from this round.
        SCOPED_TRACE(state);
        IXParam* bag = CreateXParam();
        _variant_t check(state);
        bag->SetValue(const_cast<BSTR>(L"Check"), &check);
        ASSERT_EQ(box->Execute(59, bag), S_OK);
        bag->Release();
        const testsupport::Capture shot = testsupport::CapturePrintClient(hwnd);
        ASSERT_FALSE(shot.Empty());
        // The box sits at the left, centred vertically (10 of 20 pixels).
        EXPECT_EQ(shot.At(5, 10), expected[state]);
        // One frame is 10 x 10 = 100 pixels, so the count shows that it was drawn once and at its
        // own size.
        EXPECT_EQ(shot.Count(expected[state]), 100);
    }
}

}  // namespace
