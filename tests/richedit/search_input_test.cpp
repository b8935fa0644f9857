// The search input "SearchInput": registration and properties, the idle
// painting (default text, caption, password mask, wrapping, frames), the
// inner edit's openings, commits and pastes, the notifications to the
// parent, and what repeated openings and creations leave behind.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "richedit/search_input_component.h"
#include "support/capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::CapturePrintClient;
using testsupport::Int;
using testsupport::PropertyRow;
using Box = CSearchInputComponent;


// Drives a search box through window messages sent straight to it and checks what its parent
// recorded, what its windows hold and what it paints. MakeBox creates the box, Click or a focus
// change opens its inner edit, Type fills it, and moving the focus to other_ commits the text. The
// parent keeps its notifications in parent->commands, so tests clear that list before the step
// they judge. Box::editClass, the applied skin and the clipboard outlive a single box, and
// TearDown puts the first two back.
class SearchInputTest : public testsupport::ComponentTest<Box> {
protected:
    bool RegistersWholeLibrary() const override { return true; }
    void SetUp() override {
        ComponentTest::SetUp();
        ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
        // Focus loss is what ends an edit, so the tests need a second window to take the focus. It
        // sits at y 250, below the boxes, which reach down to 64 at most.
        other_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 250, 80, 20, host(), nullptr, nullptr,
                                 nullptr);
    }
    void TearDown() override {
        // The handler may capture locals of the test body by reference. They are gone by now, and
        // destroying the boxes may still notify the parent, so the handler has to go first.
        parent->onEvent = nullptr;
        // A static that a test may have changed. Restoring it here also covers a test that stopped
        // at a failed ASSERT before its own reset.
        Box::editClass = L"EditComponent";
        DestroyMade();
        if (other_) DestroyWindow(other_);
        ComponentTest::TearDown();
        UIApplySkin(nullptr);
    }

    // The callback runs after the parent, rectangle and ID are in the bag, so it can add
    // properties or replace the ID, as the paste test does. The default rectangle gives a box of
    // 160 by 24 pixels. Callers check the answer for null.
    Box* MakeBox(const std::function<void(Bag&)>& more = nullptr, const RECT& rc = {10, 10, 170, 34}) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        bag.Set(L"ID", L"ID_SEARCH");
        if (more) more(bag);
        return Make(bag);
    }
    static IUIProperty* Props(Box* box) { return static_cast<IUIProperty*>(box); }
    // InnerEdit() is null until an opening has succeeded, so call this after Click or after
    // focusing the box.
    static HWND EditWindow(Box* box) { return GetComponentHWND(box->InnerEdit()); }
    // The codes of the box's notifications the parent heard, in order.
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const auto& c : parent->commands)
            if (c.stringId == L"ID_SEARCH") codes.push_back(c.code);
        return codes;
    }
    // The box's notifications (the edit's come relayed under its own ID).
    std::vector<testsupport::RecordingParent::Command> Own() const {
        std::vector<testsupport::RecordingParent::Command> own;
        for (const auto& c : parent->commands)
            if (c.stringId == L"ID_SEARCH") own.push_back(c);
        return own;
    }
    // WM_CHAR goes to the edit without any key-down, and SendMessage returns after the edit has
    // handled it, so the text is in place when this returns.
    static void Type(HWND edit, const wchar_t* text) {
        for (const wchar_t* c = text; *c; ++c) SendMessageW(edit, WM_CHAR, *c, 1);
    }
    // Client coordinates inside the box. The button-up is the message that opens the edit: the
    // failed-opening test sends it alone.
    static void Click(Box* box) {
        SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
        SendMessageW(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    }

    HWND other_ = nullptr;
};

// ---------------------------------------------------------------------------
// Registration and properties

TEST_F(SearchInputTest, RegistrationAndProperties) {
    Box* box = MakeBox();
    ASSERT_TRUE(box);
    const CUIComponentPropertyMap2* map = Box::GetStaticPropertyMap2();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetNamedCount(), 24);
    EXPECT_EQ(map->GetDelayedCount(), 1) << "PasswordChar";
    // A row gives the ID, the name, the default and, where present, a value to set and the value
    // expected back. The last two may differ: PasswordChar set to 0x1002A reads 0x2A, its low 16
    // bits, and LeftAlign set to true still reads false.
    testsupport::ExpectProperties(Props(box), {
        PropertyRow(99, L"Color", testsupport::UI4(0xB4B2B3), testsupport::UI4(0x102030),
                    testsupport::UI4(0x102030)),
        PropertyRow(116, L"DefaultText", Bstr(L""), Bstr(L"Search"), Bstr(L"Search")),
        PropertyRow(312, L"LimitText", testsupport::I4(-1), testsupport::I4(8), testsupport::I4(8)),
        PropertyRow(311, L"LimitBytes", Int(-1), Int(6), Int(6)),
        PropertyRow(362, L"MultiLine", testsupport::Bool(false), testsupport::I2Bool(true), testsupport::Bool(true)),
        PropertyRow(24, L"AutoHScroll", testsupport::Bool(false), testsupport::I2(1), testsupport::Bool(true)),
        PropertyRow(308, L"LeftAlign", testsupport::Bool(false), testsupport::I2Bool(true),
                    testsupport::Bool(false)),
        PropertyRow(256, L"IOFilter", Int(1)),
        PropertyRow(535, L"TextStartX", Int(2), Int(4), Int(4)),
        PropertyRow(536, L"TextStartY", Int(2)),
        PropertyRow(409, L"PasswordChar", testsupport::I4(0), testsupport::I4(0x1002A), testsupport::I4(0x2A)),
    });
    // The rows have left MultiLine and AutoHScroll on, which show up here as ES_MULTILINE (0x4)
    // and ES_AUTOHSCROLL (0x80).
    EXPECT_EQ(box->EditStyle(), 0x4u | 0x80u);
    // ReadOnly and NoPaste: only VARIANT_TRUE sets them.
    for (const wchar_t* name : {L"ReadOnly", L"NoPaste"}) {
        // The setter answers S_OK for the 1 although the property stays FALSE, so the result code
        // does not tell a caller whether the value took. AutoHScroll above differs: a 1 turns it
        // on.
        ASSERT_EQ(Props(box)->SetProperty(name, testsupport::I4(1)), S_OK);
        _variant_t v;
        ASSERT_EQ(Props(box)->GetProperty(name, &v.GetVARIANT()), S_OK);
        EXPECT_TRUE(testsupport::SameTyped(v, testsupport::Bool(false))) << "a 1 leaves it FALSE";
        ASSERT_EQ(Props(box)->SetProperty(name, testsupport::I2Bool(true)), S_OK);
        ASSERT_EQ(Props(box)->GetProperty(name, &v.GetVARIANT()), S_OK);
        EXPECT_TRUE(testsupport::SameTyped(v, testsupport::Bool(true)));
    }
    // An unconvertible value answers the conversion's error.
    EXPECT_NE(Props(box)->SetProperty(L"LimitText", Bstr(L"many")), S_OK);
    EXPECT_NE(Props(box)->SetProperty(L"Color", Bstr(L"red")), S_OK);
}

// Setting the caption of a box never opened sends 768 with its numeric ID;
// once the edit exists, 1024 with the edit's.
TEST_F(SearchInputTest, CaptionNotificationsNameTheBoxOrTheEdit) {
    Box* box = MakeBox();
    ASSERT_TRUE(box);
    // Whatever creation sent is dropped, so that the size check below counts the caption's
    // notification alone.
    parent->commands.clear();
    ASSERT_EQ(Props(box)->SetProperty(L"Caption", Bstr(L"first")), S_OK);
    long id = 0;
    box->GetIntegerID(&id);
    ASSERT_EQ(Own().size(), 1u);
    EXPECT_EQ(Own()[0].code, 768);
    EXPECT_EQ(Own()[0].id, static_cast<WORD>(id));

    Click(box);
    ASSERT_TRUE(box->InnerEdit());
    parent->commands.clear();
    ASSERT_EQ(Props(box)->SetProperty(L"Caption", Bstr(L"second")), S_OK);
    long editId = 0;
    box->InnerEdit()->GetIntegerID(&editId);
    // Own() matches by string ID, which is still the box's, while the number in the entry has
    // become the edit's.
    ASSERT_EQ(Own().size(), 1u) << "besides the edit's own notifications, relayed";
    EXPECT_EQ(Own()[0].code, 1024);
    EXPECT_EQ(Own()[0].id, static_cast<WORD>(editId));
    EXPECT_EQ(core::WindowText(EditWindow(box)), L"second");
    _variant_t caption;
    ASSERT_EQ(Props(box)->GetProperty(L"Caption", &caption.GetVARIANT()), S_OK);
    EXPECT_EQ(std::wstring(V_BSTR(&caption)), L"second");
}

// ---------------------------------------------------------------------------
// Editing

TEST_F(SearchInputTest, AClickOpensTheEditOverTheTextAreaAndFocusLossCommits) {
    // The caption is set at creation so that the opening has a text of three characters to copy
    // and select.
    Box* box = MakeBox([](Bag& b) { b.Set(L"Caption", Bstr(L"old")); });
    ASSERT_TRUE(box);
    parent->commands.clear();
    Click(box);
    const HWND edit = EditWindow(box);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(box->Shown());
    RECT rc{};
    GetWindowRect(edit, &rc);
    // Turns both corners from screen to client coordinates. The box is 160 by 24 and the edit
    // stays 2 pixels inside each side, hence 2, 2, 158, 22.
    MapWindowPoints(nullptr, box->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.right, 158);
    EXPECT_EQ(rc.bottom, 22);
    EXPECT_EQ(core::WindowText(edit), L"old");
    // Starting values that differ from the expected 0 and 3, so an unanswered EM_GETSEL cannot
    // pass.
    DWORD start = 1, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u) << "all selected";

    // The whole text is selected, so the first character typed replaces "old".
    Type(edit, L"new text");
    SetFocus(other_);
    EXPECT_EQ(core::WindowText(box->m_hWnd), L"new text");
    // The whole session, opening included, gives one 1024 and then one 512, although eight
    // characters were typed. What the edit itself reports arrives under another ID and is filtered
    // out by Codes().
    EXPECT_EQ(Codes(), (std::vector<WORD>{1024, 512}));
    EXPECT_FALSE(box->Shown());
    EXPECT_FALSE(IsWindowVisible(edit));

    // Esc keeps the typed text as Enter does; the edit is the same one.
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        parent->commands.clear();
        // Giving the box the focus opens the edit without a click. The old text is selected again,
        // which is why the typed word alone is expected afterwards.
        SetFocus(box->m_hWnd);
        ASSERT_EQ(EditWindow(box), edit) << "reused";
        EXPECT_TRUE(IsWindowVisible(edit));
        Type(edit, key == VK_ESCAPE ? L"esc" : L"enter");
        SendMessageW(edit, WM_KEYDOWN, key, 1);
        EXPECT_EQ(core::WindowText(box->m_hWnd), key == VK_ESCAPE ? L"esc" : L"enter");
        EXPECT_EQ(Codes(), (std::vector<WORD>{1024, 512}));
    }
}

// The box's properties are turned into window styles when the edit is created at the first
// opening. Later openings show the same window, so a property changed in between does not reach
// its styles.
TEST_F(SearchInputTest, TheEditIsMadeWithTheStyleBitsReadOnlyLimitBytesAndNoPaste) {
    Box* box = MakeBox([](Bag& b) {
        b.Set(L"MultiLine", testsupport::I2Bool(true)).Set(L"OnlyNumber", testsupport::I2Bool(true))
            .Set(L"ReadOnly", testsupport::I2Bool(true)).Set(L"LimitBytes", Int(4));
    }, {10, 10, 170, 60});
    ASSERT_TRUE(box);
    Click(box);
    const HWND edit = EditWindow(box);
    ASSERT_TRUE(edit);
    const LONG style = GetWindowLongW(edit, GWL_STYLE);
    // MultiLine alone brings vertical scrolling, the scroll bar and Enter as a line break with it.
    EXPECT_EQ(style & (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
              static_cast<LONG>(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL));
    EXPECT_TRUE(style & ES_NUMBER);
    EXPECT_TRUE(style & ES_READONLY);
    _variant_t bytes;
    // Asks the inner edit, not the box, to show that LimitBytes was handed down.
    ASSERT_EQ(core::PropertiesOf(box->InnerEdit())->GetProperty2_GlobalPropID(867, &bytes.GetVARIANT()), S_OK);
    EXPECT_EQ(static_cast<long>(bytes), 4);

    // Changed after the first opening: the edit stays as it was.
    SetFocus(other_);
    Props(box)->SetProperty(L"MultiLine", testsupport::I2Bool(false));
    SetFocus(box->m_hWnd);
    EXPECT_EQ(EditWindow(box), edit);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE);
}

TEST_F(SearchInputTest, APasteDoesNothingWhileNoPasteIsSet) {
    Box* box = MakeBox([](Bag& b) { b.Set(L"NoPaste", testsupport::I2Bool(true)); });
    ASSERT_TRUE(box);
    Click(box);
    const HWND edit = EditWindow(box);
    ASSERT_TRUE(edit);
    // Emptied first, so that any text found after WM_PASTE can only have come from the paste.
    SetWindowTextW(edit, L"");
    ASSERT_TRUE(OpenClipboard(host()));
    EmptyClipboard();
    const wchar_t text[] = L"pasted";
    // The clipboard takes movable memory, and CF_UNICODETEXT needs the terminating null, which
    // sizeof includes: 7 characters, 14 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    ASSERT_TRUE(memory);
    memcpy(GlobalLock(memory), text, sizeof(text));
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so the test does not free it.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(core::WindowText(edit), L"");

    Props(box)->SetProperty(L"NoPaste", testsupport::I2Bool(false));
    SetFocus(other_);
    // A second box, with its own ID and placed below the first, shows that the clipboard text does
    // go in when NoPaste was never set. The clipboard still holds "pasted".
    Box* open = MakeBox([](Bag& b) { b.Set(L"ID", L"ID_SEARCH_2"); }, {10, 40, 170, 64});
    ASSERT_TRUE(open);
    Click(open);
    SetWindowTextW(EditWindow(open), L"");
    SendMessageW(EditWindow(open), WM_PASTE, 0, 0);
    EXPECT_EQ(core::WindowText(EditWindow(open)), L"pasted") << "without NoPaste the paste goes in";
}

TEST_F(SearchInputTest, AFailedOpeningRefusesNoLaterOne) {
    Box* box = MakeBox();
    ASSERT_TRUE(box);
    Box::editClass = L"NoSuchEditComponent";
    // The edit's class name is unknown, so creation fails and the message answers -1, where a
    // successful opening answers 0. Busy() must be false afterwards, or the retry below would be
    // refused.
    EXPECT_EQ(SendMessageW(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 10)), -1);
    EXPECT_FALSE(box->InnerEdit());
    EXPECT_FALSE(box->Busy()) << "cleared on the failure";
    Box::editClass = L"EditComponent";
    EXPECT_EQ(SendMessageW(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 10)), 0);
    EXPECT_TRUE(box->InnerEdit());
    EXPECT_EQ(GetFocus(), EditWindow(box));
}

// A parent that destroys the box while it hears of the end of editing.
TEST_F(SearchInputTest, AParentMayDestroyTheBoxWhileItHearsANotification) {
    Box* box = MakeBox();
    ASSERT_TRUE(box);
    Click(box);
    // Takes the box out of the fixture's hands, since the handler below destroys and releases it.
    // Left there, it would be destroyed again in TearDown.
    Take(static_cast<IUIComponent*>(box));
    IUIComponent* held = static_cast<IUIComponent*>(box);
    parent->onEvent = [&](UINT) {
        if (!held) return;
        // held is cleared before the box is destroyed, because destruction may notify the parent
        // again and a nested call must not release it twice.
        IUIComponent* going = held;
        held = nullptr;
        going->DestroyComponent();
        going->Release();
    };
    // The box may already be gone when this returns, depending on which notification comes first,
    // so nothing after it touches box.
    Type(EditWindow(box), L"x");
    SetFocus(other_);
    EXPECT_EQ(held, nullptr);
    // Runs messages still queued, so that late work on the destroyed box would happen within this
    // test.
    testsupport::PumpPending();
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(SearchInputTest, IdleTextDefaultTextMaskAndWrapping) {
    Box* box = MakeBox([](Bag& b) { b.Set(L"DefaultText", Bstr(L"Search contacts")); }, {10, 10, 170, 60});
    ASSERT_TRUE(box);
    // The client area of 160 by 50 pixels less 2 on each side. Each call of count paints the box
    // afresh, so results before and after a property change can be compared.
    const RECT area{2, 2, 158, 48};
    const auto count = [&](COLORREF colour) { return CapturePrintClient(box->m_hWnd).Count(colour, area); };
    EXPECT_GT(count(0xB4B2B3), 20) << "the default text in light grey";
    EXPECT_EQ(count(RGB(0, 0, 0)), 0);

    CUICallHelper(static_cast<IUIComponent*>(box)).put_Caption(L"Anna");
    EXPECT_EQ(count(0xB4B2B3), 0);
    const int anna = count(RGB(0, 0, 0));
    EXPECT_GT(anna, 10) << "the caption in the text colour";

    // One mask character per character: as many as "****" draws.
    Props(box)->SetProperty(L"PasswordChar", testsupport::I4(42));
    const int masked = count(RGB(0, 0, 0));
    CUICallHelper(static_cast<IUIComponent*>(box)).put_Caption(L"****");
    // The mask must be off before the comparison count. Otherwise the real asterisks would be
    // masked too, and the test would compare the mask with itself.
    Props(box)->SetProperty(L"PasswordChar", testsupport::I4(0));
    EXPECT_EQ(masked, count(RGB(0, 0, 0)));
    // Guards against a mask that is ignored, which would leave the count of "Anna".
    EXPECT_NE(masked, anna);

    // Word breaks: a long caption takes a second line unless AutoHScroll.
    CUICallHelper(static_cast<IUIComponent*>(box)).put_Caption(L"alpha beta gamma delta epsilon zeta eta theta");
    // Starts at y 20, below the first line of text. The zero count before MultiLine is set
    // confirms that.
    const RECT secondLine{2, 20, 158, 48};
    const auto below = [&] { return CapturePrintClient(box->m_hWnd).Count(RGB(0, 0, 0), secondLine); };
    EXPECT_EQ(below(), 0);
    Props(box)->SetProperty(L"MultiLine", testsupport::I2Bool(true));
    EXPECT_GT(below(), 0) << "wraps";
    Props(box)->SetProperty(L"AutoHScroll", testsupport::I2Bool(true));
    EXPECT_EQ(below(), 0) << "AutoHScroll: one line";
}

TEST_F(SearchInputTest, TheBackgroundUsesItsThreeFrames) {
    Box* box = MakeBox();
    ASSERT_TRUE(box);
    const std::wstring file = testsupport::DefaultThemeFolder() + L"\\common\\searchinput_bkgnd.png";
    ASSERT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    CSmartImage strip;
    ASSERT_EQ(strip.SetImage(file.c_str()), S_OK);
    // The three frames lie side by side with equal widths, so the strip's width must divide by 3
    // for the sampling below to hit the right frame.
    ASSERT_EQ(strip.GetImage()->GetWidth() % 3, 0u);
    EnableWindow(box->m_hWnd, FALSE);
    ASSERT_FALSE(IsWindowEnabled(box->m_hWnd));
    // The point (80, 12) is the middle of the 160 by 24 box. With neither a caption nor a default
    // text, the pixel there belongs to the background.
    const COLORREF firstDisabled = CapturePrintClient(box->m_hWnd).At(80, 12);
    EnableWindow(box->m_hWnd, TRUE);
    const COLORREF idle = CapturePrintClient(box->m_hWnd).At(80, 12);
    EXPECT_NE(idle, firstDisabled) << "disabled without an opening";
    Click(box);
    ShowWindow(EditWindow(box), SW_HIDE);
    const COLORREF editing = CapturePrintClient(box->m_hWnd).At(80, 12);
    SetFocus(other_);
    EnableWindow(box->m_hWnd, FALSE);
    const COLORREF disabled = CapturePrintClient(box->m_hWnd).At(80, 12);
    EnableWindow(box->m_hWnd, TRUE);
    EXPECT_NE(idle, disabled);
    Gdiplus::Color frame0, frame2;
    // Samples the middle column of the first and the third frame. With frames 10 pixels wide those
    // would be columns 5 and 25.
    const UINT w = strip.GetImage()->GetWidth() / 3;
    strip.GetImage()->GetPixel(w / 2, 12, &frame0);
    strip.GetImage()->GetPixel(2 * w + w / 2, 12, &frame2);
    EXPECT_EQ(idle, RGB(frame0.GetR(), frame0.GetG(), frame0.GetB()));
    EXPECT_EQ(disabled, RGB(frame2.GetR(), frame2.GetG(), frame2.GetB()));
    (void)editing;
}

TEST_F(SearchInputTest, RepeatedOpeningsAndCreationsLeaveNoGdiObjectsOrWindows) {
    {
        // One full life of a box beforehand, so that what is loaded once and kept does not count
        // as a leak.
        Box* warm = MakeBox();
        ASSERT_TRUE(warm);
        Click(warm);
        SetFocus(other_);
        CapturePrintClient(warm->m_hWnd);
        Destroy(warm);
    }
    // First one box is opened and committed count times, then count boxes are made and destroyed.
    // The odd ones among these are destroyed with the edit still open, a path the first loop does
    // not take.
    const auto cycles = [&](int count) {
        Box* box = MakeBox();
        ASSERT_TRUE(box);
        for (int i = 0; i < count; ++i) {
            Click(box);
            Type(EditWindow(box), L"ab");
            SetFocus(other_);
            if (i % 20 == 0) CapturePrintClient(box->m_hWnd);
        }
        Destroy(box);
        for (int i = 0; i < count; ++i) {
            Box* made = MakeBox();
            ASSERT_TRUE(made);
            if (i % 2) Click(made);
            Destroy(made);
        }
        testsupport::PumpPending();
    };
    // Once before counting: the system's caches of device contexts fill up.
    cycles(3);
    // The baselines are taken after the warm-up and the trial cycles. The 100 cycles that follow
    // must end at the same numbers, so even one object left per cycle would show as about 100.
    testsupport::GdiObjectCounter gdi;
    const int windows = testsupport::CountThreadWindows();
    cycles(100);
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
