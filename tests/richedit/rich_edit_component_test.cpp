// The rich edit component: creation from a bag with the properties that
// wait for the window, creation finished, the properties, the keys and
// messages it handles, and the parent watcher.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/creation_timing.h"
#include "dazuve/DaZuveTest.h"
#include "richedit/rich_edit_component.h"
#include "support/component_test.h"
#include "support/test_window.h"

namespace {

using testsupport::Bag;
using testsupport::CreationBag;
using testsupport::I2;
using testsupport::MessageSpy;
using testsupport::PumpPending;
using testsupport::RecordingParent;

class RichEditComponentTest : public testsupport::ComponentTest<CRichEditComponent> {
protected:
    using ComponentTest::Make;
    // Declaring a Make here would hide the base's overloads, so the using line above keeps the
    // ones that take a bag reachable.
    CRichEditComponent* Make() { return MakeAt({10, 10, 210, 110}); }
};

// Asks for the default format and not the selection's, since that is where the TextColor property
// has to land.
COLORREF DefaultTextColour(HWND hwnd) {
    CHARFORMATW format{};
    // The control uses the size to recognise the structure's version and must find it set before
    // the call.
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    SendMessageW(hwnd, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

// The bag mixes properties that become style bits with ones that need a window message, such as
// LimitText. Reading them back from the window shows that both kinds arrived.
TEST_F(RichEditComponentTest, CreationFromABagAppliesTheHeldPropertiesOnceTheWindowExists) {
    Bag bag = CreationBag(parent, {10, 10, 210, 110});
    bag.Set(L"ReadOnly", I2(VARIANT_TRUE))
        .Set(L"TextColor", static_cast<long>(RGB(10, 20, 30)))
        .Set(L"OemConvert", I2(VARIANT_TRUE))
        .Set(L"UseQuickReplySearch", I2(VARIANT_TRUE))
        .Set(L"MultiLine", I2(VARIANT_TRUE))
        .Set(L"LimitText", 77L);
    CRichEditComponent* edit = Make(bag);
    ASSERT_TRUE(edit);
    HWND hwnd = edit->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetParent(hwnd), host());

    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"RichEditComponent");
    // The class cursor is the arrow, not the I-beam that is usual for a text control.
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));

    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & ES_READONLY) << "ReadOnly reached the control";
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_NOHIDESEL) << "set by the constructor";
    EXPECT_FALSE(style & ES_OEMCONVERT) << "a creation-bag OemConvert is cleared when creation finishes";
    EXPECT_TRUE(edit->UseQuickReplySearch());
    // The limit can be set by message alone, so 77 here means that the value was kept until the
    // window existed.
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 77);
    EXPECT_EQ(DefaultTextColour(hwnd), RGB(10, 20, 30));
    EXPECT_EQ(SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0), ENM_CHANGE | ENM_SELCHANGE);
    // The background is white: setting another one answers the previous.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hwnd, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3))), RGB(255, 255, 255));
    EXPECT_FALSE(SendMessageW(hwnd, EM_GETLANGOPTIONS, 0, 0) & IMF_DUALFONT);
    EXPECT_NE(CRichEditComponent::MarkupClipboardFormat(), 0u);

    // Set later, OemConvert stays.
    _variant_t on = I2(VARIANT_TRUE);
    // The clearing of OemConvert belongs to the end of creation, so a value set after it has to
    // reach the window's style and remain there.
    EXPECT_EQ(edit->SetProperty(L"OemConvert", on), S_OK);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & ES_OEMCONVERT);
    Destroy(edit);
}

// Sends the creation-finished message a second time by hand, after changing what it should set, so
// that its effects can be told from those of the first one.
TEST_F(RichEditComponentTest, CreationFinishedSetsBackgroundLanguageOptionsAndColour) {
    Bag bag = CreationBag(parent, {0, 0, 100, 40});
    bag.Set(L"TextColor", static_cast<long>(RGB(200, 0, 0)));
    CRichEditComponent* edit = Make(bag);
    ASSERT_TRUE(edit);
    HWND hwnd = edit->m_hWnd;
    // Any colour but white will do: finding white again below proves that the handler set the
    // background.
    SendMessageW(hwnd, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 90));
    // The first spy makes the control report three options, and the second catches what is written
    // back. The two without IMF_DUALFONT must survive, so the handler has to read the options
    // before it writes them.
    MessageSpy options(hwnd, EM_GETLANGOPTIONS, IMF_DUALFONT | IMF_AUTOKEYBOARD | IMF_AUTOFONT);
    MessageSpy setOptions(hwnd, EM_SETLANGOPTIONS, 0);
    // Both start at values the handler must change, so an untouched output would fail the checks.
    long result = -1;
    BOOL handled = FALSE;
    EXPECT_EQ(edit->DispatchEvent(edit, UIMSG_CREATE_FINISHED, hwnd, 0, 0, &result, &handled), S_OK);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(setOptions.Calls().size(), 1u);
    EXPECT_EQ(setOptions.Calls()[0].lParam, LPARAM(IMF_AUTOKEYBOARD | IMF_AUTOFONT)) << "all but the dual font";
    // EM_SETBKGNDCOLOR answers the previous colour, which makes setting another one a way to read
    // it.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hwnd, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3))), RGB(255, 255, 255));
    EXPECT_EQ(DefaultTextColour(hwnd), RGB(200, 0, 0));
    Destroy(edit);
}

DWORD g_now = 5000;
// Any two readings are at least 4 ms apart, so a timed interval cannot come out as zero, however
// fast the machine is.
DWORD WINAPI SlowTicks() { return g_now += 4; }  // every reading of the clock is 4 ms later

TEST_F(RichEditComponentTest, CreationFinishedIsTimedAndQueued) {
    // Drops whatever tasks earlier tests left, as the count below must be exactly one.
    DaZuveTest_Reset();
    const core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    CRichEditComponent* edit = Make();
    // The real clock goes back before the first ASSERT, which could leave the test early and keep
    // the fake one in place for later tests.
    core::SetCreationTickSource(previous);
    ASSERT_TRUE(edit);
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, 2);
    // A lower bound, because further readings between start and end add 4 ms each.
    EXPECT_GE(tasks[0].ms, 4);
    EXPECT_EQ(tasks[0].typeName, L"class CRichEditComponent");
    EXPECT_EQ(tasks[0].name, L"CreateComponentFinished");
    DaZuveTest_Reset();
    Destroy(edit);
}

TEST_F(RichEditComponentTest, CreationFailuresAreReported) {
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    ASSERT_TRUE(raw);
    // Steps down the class hierarchy with static_cast, which adjusts the pointer where a base does
    // not lie at the start of the object.
    auto* edit = static_cast<CRichEditComponent*>(static_cast<CUIComponent*>(raw));
    EXPECT_EQ(edit->InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    edit->Release();

    // A parent whose window is gone: the window cannot be made, and the
    // creation says so.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The handle has been destroyed but is not null, so the failure comes from making the child
    // window and not from a missing parent.
    DestroyWindow(gone);
    auto* lost = new RecordingParent(gone);
    // Starts as success, so a failure code below must have been written by the creation.
    HRESULT hr = S_OK;
    CRichEditComponent* none = Make(CreationBag(lost, {0, 0, 50, 20}), &hr);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    // Make may still hand back an object after a failed creation, and that one has to be destroyed
    // as well.
    if (none) Destroy(none);
    lost->Release();
}

TEST_F(RichEditComponentTest, PropertiesReadAndWriteTheirTargets) {
    // No window is ever created for this object, so the setters have to work on its stored state.
    IUIComponent* raw = core::DescriptorOf<CRichEditComponent>().CreateInstance();
    ASSERT_TRUE(raw);
    auto* edit = static_cast<CRichEditComponent*>(static_cast<CUIComponent*>(raw));
    // Style properties without a window go to the stored style.
    struct StyleCase {
        const wchar_t* name;
        DWORD bit;
    };
    const StyleCase styles[] = {{L"PasswordChar", ES_PASSWORD}, {L"MultiLine", ES_MULTILINE},
                                {L"LowerCase", ES_LOWERCASE},   {L"OnlyNumber", ES_NUMBER},
                                {L"OemConvert", ES_OEMCONVERT}, {L"UpperCase", ES_UPPERCASE},
                                {L"WantReturn", ES_WANTRETURN}, {L"NoHidesel", ES_NOHIDESEL}};
    // Turns each style on and off again. The value goes in as a VT_I2 but must come back as a
    // VT_BOOL, and the stored style must follow both ways.
    for (const StyleCase& c : styles) {
        _variant_t value;
        EXPECT_EQ(edit->SetProperty(c.name, I2(VARIANT_TRUE)), S_OK) << c.name;
        EXPECT_TRUE(edit->m_dwStyle & c.bit) << c.name;
        ASSERT_EQ(edit->GetProperty(c.name, &value.GetVARIANT()), S_OK);
        EXPECT_EQ(V_VT(&value), VT_BOOL);
        EXPECT_EQ(V_BOOL(&value), VARIANT_TRUE) << c.name;
        EXPECT_EQ(edit->SetProperty(c.name, I2(0)), S_OK);
        EXPECT_FALSE(edit->m_dwStyle & c.bit) << c.name;
    }
    // The flags take only VARIANT_TRUE; a value that does not convert leaves
    // the flag as it was and answers the conversion's error.
    EXPECT_EQ(edit->SetProperty(L"EnableVUZ", _variant_t(true)), S_OK);
    EXPECT_TRUE(edit->VuzEnabled());
    EXPECT_NE(edit->SetProperty(L"EnableVUZ", _variant_t(L"not a boolean")), S_OK);
    EXPECT_TRUE(edit->VuzEnabled());
    // A number is converted to a boolean first, and any non-zero one becomes VARIANT_TRUE, so 1
    // turns the flag on here. The Enable of command 474 differs: it takes a 1 as off.
    EXPECT_EQ(edit->SetProperty(L"CanPasteImage", _variant_t(1L)), S_OK);
    EXPECT_TRUE(edit->CanPasteImage());

    _variant_t colour;
    EXPECT_EQ(edit->SetProperty(L"TextColor", _variant_t(static_cast<long>(RGB(1, 2, 3)))), S_OK);
    ASSERT_EQ(edit->GetProperty(L"TextColor", &colour.GetVARIANT()), S_OK);
    // Set as a signed long, the colour comes back unsigned, the type of a COLORREF.
    EXPECT_EQ(V_VT(&colour), VT_UI4);
    EXPECT_EQ(V_UI4(&colour), RGB(1, 2, 3));
    // Message-based getters answer 0 without a window.
    _variant_t limit;
    ASSERT_EQ(edit->GetProperty(L"LimitText", &limit.GetVARIANT()), S_OK);
    EXPECT_EQ(V_VT(&limit), VT_I4);
    EXPECT_EQ(V_I4(&limit), 0);

    // The name is matched with its case: "RichEditHolder" is delayed, the same word in lower case
    // is not.
    EXPECT_TRUE(edit->IsDelayedProperty(L"RichEditHolder", limit));
    EXPECT_FALSE(edit->IsDelayedProperty(L"richeditholder", limit));
    EXPECT_FALSE(edit->IsDelayedProperty(L"UseQuickReplySearch", limit));
    // Starts as TRUE so that the FALSE below must come from the call; handled further down is
    // prepared in the same way.
    BOOL fast = TRUE;
    EXPECT_EQ(edit->UIIsFastRender(&fast), S_OK);
    EXPECT_FALSE(fast);
    EXPECT_EQ(edit->UIIsFastRender(nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(edit->OnColorize(), E_FAIL) << "no window";
    BOOL handled = TRUE;
    EXPECT_EQ(edit->FilterWin32Message(nullptr, &handled), 1);
    EXPECT_FALSE(handled);
    edit->Release();
}

// Registration is observed from outside: S_FALSE from registering means that the sink is already
// in the list, and S_FALSE from unregistering means that it is no longer there.
TEST_F(RichEditComponentTest, TheColorizeSinkLivesFromCreationFinishedToTheWindowsEnd) {
    CRichEditComponent* edit = Make();
    ASSERT_TRUE(edit);
    IUIColorizeSink* sink = nullptr;
    ASSERT_EQ(edit->QueryInterface(UIID_ColorizeSink, reinterpret_cast<void**>(&sink)), S_OK);
    EXPECT_EQ(UIRegisterColorizeSink(sink), S_FALSE) << "already registered";
    // Succeeds because there is a window; the same call on a component without one answers E_FAIL.
    EXPECT_EQ(sink->OnColorize(), S_OK);
    IUIWin32MessageFilter* filter = nullptr;
    ASSERT_EQ(edit->QueryInterface(UIID_Win32MessageFilter, reinterpret_cast<void**>(&filter)), S_OK);
    filter->Release();
    // Just the window goes. The component is still alive, so the sink pointer held here can be
    // used to ask about the registration.
    DestroyWindow(edit->m_hWnd);
    EXPECT_EQ(UIUnregisterColorizeSink(sink), S_FALSE) << "the window's end unregistered it";
    sink->Release();
    Destroy(edit);
}

TEST_F(RichEditComponentTest, CtrlKeysTheComponentTakesAndLeaves) {
    CRichEditComponent* edit = Make();
    ASSERT_TRUE(edit);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The control key's entry is the one this test changes, so it is the one to put back at the
    // end.
    const BYTE saved = keys[VK_CONTROL];
    struct KeyCase {
        bool ctrl;
        bool readOnly;
        WPARAM key;
        BOOL handled;
    };
    // Ctrl+E and Ctrl+R are taken, and E without Ctrl is not. In a read-only control Ctrl+V and
    // Ctrl+X are left alone, as is Ctrl+A in a writable one.
    const KeyCase cases[] = {
        {true, false, 'E', TRUE},   {true, false, 'R', TRUE},   {false, false, 'E', FALSE},
        {true, true, 'V', FALSE},   {true, true, 'X', FALSE},   {true, false, 'A', FALSE},
    };
    for (const KeyCase& c : cases) {
        // The high bit of an entry means that the key is down.
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(edit->m_hWnd, EM_SETREADONLY, c.readOnly, 0);
        long result = -1;
        // Neither TRUE nor FALSE, so a handler that leaves it unwritten fails the comparison.
        BOOL handled = -1;
        EXPECT_EQ(edit->DispatchEvent(edit, WM_KEYDOWN, edit->m_hWnd, c.key, 0, &result, &handled), S_OK);
        EXPECT_EQ(handled, c.handled) << char(c.key) << " ctrl " << c.ctrl << " read-only " << c.readOnly;
    }
    // The keyboard state belongs to the thread, so a control key left down would reach the tests
    // that follow.
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    Destroy(edit);
}

TEST_F(RichEditComponentTest, AnImeCharacterIsAnUndoableReplacement) {
    CRichEditComponent* edit = Make();
    ASSERT_TRUE(edit);
    SetWindowTextW(edit->m_hWnd, L"ab");
    // Puts the caret between 'a' and 'b'. The undo buffer is then emptied, so the undo found at
    // the end can come from nothing but the character sent.
    SendMessageW(edit->m_hWnd, EM_SETSEL, 1, 1);
    SendMessageW(edit->m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_EQ(SendMessageW(edit->m_hWnd, WM_IME_CHAR, 0x4E2D, 0), 0);
    wchar_t text[8] = {};
    GetWindowTextW(edit->m_hWnd, text, 8);
    // The literal is split because a 'b' right after the escape would be read as another
    // hexadecimal digit.
    EXPECT_EQ(std::wstring(text), std::wstring(L"a\x4E2D" L"b"));
    EXPECT_TRUE(SendMessageW(edit->m_hWnd, EM_CANUNDO, 0, 0));
    Destroy(edit);
}

// The message carries a bare pointer, so the component accepts it from its own thread alone. Both
// sends return 0, so the text and the holder's call count tell them apart.
TEST_F(RichEditComponentTest, DroppedHtmlIsTakenOnlyFromThisThread) {
    DaZuveTest_Reset();
    CRichEditComponent* edit = Make();
    ASSERT_TRUE(edit);
    // The holder does the conversion, so it has to be set before any HTML is dropped.
    ASSERT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}")), S_OK);
    DaZuveTest_HolderSetHtml(L"<b>hi</b>", L"\\Thi");
    // A description whose fragment the holder converts; another thread's
    // pointer is valid in this test, but nothing a window of this thread may
    // trust in general.
    static const char html[] =
        "Version:0.9\r\nStartHTML:0000000065\r\nEndHTML:0000000074\r\nFragment\r\n<b>hi</b>";
    HWND hwnd = edit->m_hWnd;
    LRESULT fromOther = -1;
    bool done = false;
    // SendMessageW to another thread's window waits until that thread handles the message.
    std::thread other([&] {
        fromOther = SendMessageW(hwnd, CRichEditComponent::kDroppedHtmlMessage, 0, reinterpret_cast<LPARAM>(html));
        done = true;
    });
    // Messages are pumped before the join; joining first would leave each thread waiting for the
    // other.
    testsupport::PumpUntil([&] { return done; }, 5000);
    other.join();
    EXPECT_EQ(fromOther, 0);
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 0) << "another thread's pointer is never read";
    // No call to the holder means that the pointer was turned away before any conversion began.
    EXPECT_EQ(DaZuveTest_GetCallCount(kDzvOpHolder + 10), 0);
    EXPECT_EQ(SendMessageW(hwnd, CRichEditComponent::kDroppedHtmlMessage, 0, reinterpret_cast<LPARAM>(html)), 0);
    wchar_t text[8] = {};
    GetWindowTextW(hwnd, text, 8);
    EXPECT_STREQ(text, L"hi");
    Destroy(edit);
    DaZuveTest_Reset();
}

// A classic subclasser that comes after the watcher.
struct LateSubclass {
    // Counts one private message and hands every message on to the procedure it replaced, so the
    // chain below it keeps working.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_APP + 7) ++seen;
        return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
    // A window procedure receives no object, so the state is static and the test resets the
    // counter before use.
    static inline WNDPROC previous = nullptr;
    static inline int seen = 0;
};

TEST_F(RichEditComponentTest, TheParentWatcherLeavesALaterSubclasserInPlace) {
    // A frame of its own stands between the host and the edit, because the test subclasses it and
    // destroys it while the host must live on.
    HWND frame = CreateWindowExW(0, testsupport::HostWindowClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                 host(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    auto* frameParent = new RecordingParent(frame);
    CRichEditComponent* edit = Make(CreationBag(frameParent, {0, 0, 100, 40}));
    ASSERT_TRUE(edit);
    // Setting the holder attaches the watcher to the parent window. This has to come before the
    // later subclassing, so that the other procedure ends up in front of it.
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}")), S_OK);
    EXPECT_EQ(edit->WatchedParent(), frame);
    _variant_t holder;
    ASSERT_EQ(edit->GetProperty(L"RichEditHolder", &holder.GetVARIANT()), S_OK);
    EXPECT_EQ(V_VT(&holder), VT_BSTR);

    // The rich edit's change notifications still reach the parent.
    SetWindowTextW(edit->m_hWnd, L"x");

    LateSubclass::seen = 0;
    LateSubclass::previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LateSubclass::Proc)));
    SendMessageW(frame, WM_APP + 7, 0, 0);
    EXPECT_EQ(LateSubclass::seen, 1);
    // Detaching the watcher does not cut the later subclasser off.
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"")), S_OK);
    EXPECT_EQ(edit->WatchedParent(), nullptr);
    SendMessageW(frame, WM_APP + 7, 0, 0);
    EXPECT_EQ(LateSubclass::seen, 2);

    // Attached again and the parent destroyed under it: no crash, detached.
    EXPECT_EQ(edit->SetProperty(L"RichEditHolder", _variant_t(L"{3C1E52A7-8D40-4F6B-9A21-5E7B64C01D93}")), S_OK);
    // The parent takes its child windows with it, so the watcher must let go while its own rich
    // edit is being destroyed too.
    DestroyWindow(frame);
    EXPECT_EQ(edit->WatchedParent(), nullptr);
    Destroy(edit);
    // Given up after the edit, which was created with this object as its parent.
    frameParent->Release();
}

// The least an embedded object needs: an extent, and a count of Close.
class CountingObject : public testsupport::OleObjectStub {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Two interfaces are answered, with a reference added for the caller; for any other the
        // pointer stays null and E_NOINTERFACE is returned.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
            *out = static_cast<IOleObject*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Counts down without deleting, since the object is a local variable and goes away at the end
    // of its scope.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }  // lives on the test's stack
    // Keeps a count and not a flag, so that a second Close would show.
    HRESULT STDMETHODCALLTYPE Close(DWORD) override {
        ++closed;
        return S_OK;
    }

    ULONG refs = 1;
    int closed = 0;
};

TEST_F(RichEditComponentTest, TheWindowsEndClosesTheObjectsStillEmbedded) {
    CRichEditComponent* edit = Make();
    ASSERT_TRUE(edit);
    IRichEditOle* ole = nullptr;
    // The control hands out a reference with the interface, which the test has to release itself.
    ASSERT_TRUE(SendMessageW(edit->m_hWnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
    ASSERT_TRUE(ole);
    ILockBytes* bytes = nullptr;
    // Keeps the storage in memory. TRUE frees that memory when the last reference to the byte
    // array goes.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage),
              S_OK);
    IOleClientSite* site = nullptr;
    // The site comes from the control, which ties the object to this control when it is inserted.
    ASSERT_EQ(ole->GetClientSite(&site), S_OK);
    CountingObject object;
    REOBJECT reo{};
    // InsertObject checks the size to recognise the structure, so it must be set.
    reo.cbStruct = sizeof(reo);
    reo.cp = REO_CP_SELECTION;
    reo.poleobj = &object;
    reo.pstg = storage;
    reo.polesite = site;
    // The extent is in hundredths of a millimetre, so the object is about 5 mm square.
    reo.sizel = SIZEL{503, 503};
    reo.dvaspect = DVASPECT_CONTENT;
    ASSERT_EQ(ole->InsertObject(&reo), S_OK);
    EXPECT_EQ(ole->GetObjectCount(), 1);
    // The inserted object keeps what it needs, so the test gives up its own references here. What
    // remains belongs to the control, and the window's end has to deal with it.
    site->Release();
    storage->Release();
    bytes->Release();
    ole->Release();

    EXPECT_EQ(object.closed, 0);
    DestroyWindow(edit->m_hWnd);
    // Exactly one Close, made while the window was being destroyed. The object is a local of this
    // test and so outlives both the window and the component.
    EXPECT_EQ(object.closed, 1);
    Destroy(edit);
}

}  // namespace
