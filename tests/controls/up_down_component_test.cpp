// The up-down control "UpDownComponent": registration and the entries that
// wait for the window, style bits, the commands and the UDM_ messages they
// send, the arrows drawn from per-state images as the mouse moves, presses
// and leaves, images filled from the class values when creation finishes,
// the skin reset, and painting and teardown without leaks.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/up_down_component.h"
#include "core/creation_timing.h"
#include "dazuve/DaZuveTest.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/skin.h"
#include "vuruzo/window_component.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I4;
using testsupport::MessageSpy;
using testsupport::UI4;
using U = CUpDownComponent;

// A flat colour per arrow and state: pressed, normal, hot, disabled.
const COLORREF kColours[2][U::kStates] = {
    {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(120, 120, 120)},
    {RGB(250, 100, 0), RGB(0, 100, 50), RGB(0, 150, 250), RGB(90, 90, 90)},
};

// NewUpDown builds a control with room to step both ways, Mouse plays the pointer on it, and
// captures of its client area are compared with the flat colours above. With one colour per arrow
// and state, a pixel count shows which image was drawn.
class UpDownTest : public testsupport::ComponentTest<U> {
protected:
    // The images of one size per arrow, for a control whose arrows have
    // exactly those sizes.
    struct Images {
        Images(SIZE first, SIZE second) {
            for (int a = 0; a < 2; ++a)
                for (int s = 0; s < U::kStates; ++s) {
                    const SIZE size = a == 0 ? first : second;
                    const std::wstring name = L"updown_" + std::to_wstring(a) + L"_" + std::to_wstring(s) + L"_" +
                                              std::to_wstring(size.cx) + L"x" + std::to_wstring(size.cy);
                    images[a][s] = std::make_unique<testsupport::SolidImage>(name.c_str(), size.cx, size.cy,
                                                                             kColours[a][s]);
                }
        }
        void SetOn(Bag& bag) const {
            for (int a = 0; a < 2; ++a)
                for (int s = 0; s < U::kStates; ++s) bag.Set(U::kImageNames[a][s], Bstr(images[a][s]->Path()));
        }
        std::unique_ptr<testsupport::SolidImage> images[2][U::kStates];
    };

    // The range goes in before creation, but the position needs a window and follows as a message.
    // 50 lies far from both ends, so one step gives 51 or 49 without meeting a limit. The result
    // is null if Make fails, and callers have to check it before use.
    U* NewUpDown(const RECT& rc, bool horizontal, const Images* images) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        if (horizontal) bag.Set(L"Horz", Bool(true));
        if (images) images->SetOn(bag);
        bag.Set(L"LowRange", I4(0)).Set(L"HighRange", I4(100));
        U* control = Make(bag);
        if (control) SendMessageW(control->m_hWnd, UDM_SETPOS32, 0, 50);
        return control;
    }
    static IUIProperty* Props(U* u) { return static_cast<IUIProperty*>(u); }
    // The point is in client coordinates. The real cursor moves to the spot the message reports,
    // so code that asks for the cursor position and code that reads lParam agree. SendMessageW
    // returns after the window has handled the message, so the new state can be checked at once.
    void Mouse(U* u, UINT msg, POINT pt) {
        POINT screen = pt;
        ClientToScreen(u->m_hWnd, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(u->m_hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(pt.x, pt.y));
    }
    // The colour of each arrow in a capture, sampled at its centre row.
    static COLORREF At(const Capture& shot, POINT pt) { return shot.At(pt.x, pt.y); }
};

TEST_F(UpDownTest, TheMapHoldsTwentyItemsOfWhichThreeWaitForTheWindow) {
    CUIComponentPropertyMap2* map = U::GetStaticPropertyMap2();
    EXPECT_EQ(map->m_nMinPropID, 86000);
    EXPECT_EQ(map->GetNamedCount(), 20);
    EXPECT_EQ(map->GetDelayedCount(), 3);
    U* u = NewUpDown(RECT{0, 0, 15, 21}, false, nullptr);
    ASSERT_NE(u, nullptr);
    const VARIANT none{};
    for (const wchar_t* name : {L"Step", L"LowRange", L"HighRange"}) EXPECT_TRUE(u->IsDelayedProperty(name, none));
    // Names in other case and a longer name that starts with Step are refused, so the match is
    // exact. Wrap is a real property but does not wait for the window.
    for (const wchar_t* name : {L"step", L"HIGHRANGE", L"Wrap", L"StepX"}) EXPECT_FALSE(u->IsDelayedProperty(name, none));
}

TEST_F(UpDownTest, RangeRadixAndStyleBitsReachTheControlBeforeAndAfterCreation) {
    Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 15, 21});
    // Given before the window exists: the range and radix wait for it.
    bag.Set(L"STEP", UI4(16)).Set(L"highrange", I4(300)).Set(L"LowRange", I4(-20));
    bag.Set(L"Wrap", Bool(true)).Set(L"ArrowKeys", Bool(true));
    U* u = Make(bag);
    ASSERT_NE(u, nullptr);
    // The bag spelled these entries STEP and highrange, and they still arrive, so the lookup at
    // creation ignores case although IsDelayedProperty does not. Step is the number base here: 16
    // is the one value besides the default 10 that the control accepts.
    EXPECT_EQ(SendMessageW(u->m_hWnd, UDM_GETBASE, 0, 0), 16);
    int lower = 0, upper = 0;
    SendMessageW(u->m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -20);
    EXPECT_EQ(upper, 300);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(u->m_hWnd, GWL_STYLE));
    EXPECT_EQ(style & (UDS_WRAP | UDS_ARROWKEYS | UDS_HORZ), DWORD(UDS_WRAP | UDS_ARROWKEYS));
    // The first value in a row is what the property reads now. Rows with two more values also
    // write the second and expect the third back, so Step goes from 16 to 10 and the range from
    // -20..300 to 5..90.
    testsupport::ExpectProperties(Props(u), {
                                                {503, L"Step", UI4(16), UI4(10), UI4(10)},
                                                {320, L"LowRange", I4(-20), I4(5), I4(5)},
                                                {219, L"HighRange", I4(300), I4(90), I4(90)},
                                                {605, L"Wrap", Bool(true), Bool(false), Bool(false)},
                                                {9, L"AlignLeft", Bool(false), Bool(true), Bool(true)},
                                                {11, L"AlignRight", Bool(false)},
                                                {21, L"AutoBuddy", Bool(false)},
                                                {250, L"Hottrack", Bool(false), Bool(true), Bool(true)},
                                                {380, L"NoThousands", Bool(false), Bool(true), Bool(true)},
                                                {466, L"SetBuddyInt", Bool(false), Bool(true), Bool(true)},
                                                {576, L"UpLeftDownImage", Bstr(L"")},
                                            });
    EXPECT_EQ(SendMessageW(u->m_hWnd, UDM_GETBASE, 0, 0), 10);
    // UDM_GETRANGE packs the upper limit into the low word and the lower limit into the high word,
    // so 5 to 90 reads as 5 * 65536 + 90 = 327770.
    EXPECT_EQ(SendMessageW(u->m_hWnd, UDM_GETRANGE, 0, 0), MAKELONG(90, 5));
    EXPECT_TRUE(GetWindowLongW(u->m_hWnd, GWL_STYLE) & UDS_HOTTRACK);
}

// The rows share one control and their order matters, because later rows read what earlier ones
// wrote. The range must reach 100000 before position 70000 fits, and setting it answers 50, the
// value left by NewUpDown. The range then shrinks to -10..20000, and the 16-bit position 70000
// arrives as 70000 - 65536 = 4464, which still lies inside it.
TEST_F(UpDownTest, CommandsSendTheirMessagesAndAnswerInTheirTypes) {
    U* u = NewUpDown(RECT{0, 0, 15, 21}, false, nullptr);
    ASSERT_NE(u, nullptr);
    HWND buddy = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 40, 20, host(), nullptr, nullptr, nullptr);
    UDACCEL accel[2] = {{0, 1}, {2, 5}};
    UDACCEL readAccel[2] = {};
    BOOL error = -7;
    // fill puts the arguments in the bag, sent looks at the message the window received, and check
    // reads the answers the command wrote back into the same bag. An empty function skips its
    // step, as for getters that take no arguments.
    struct Case {
        long command;
        UINT msg;
        std::function<void(Bag&)> fill;
        std::function<void(const MessageSpy::Call&)> sent;
        std::function<void(Bag&)> check;
    } cases[] = {
        {U::kCmdSetRange32, UDM_SETRANGE32, [](Bag& b) { b.Set(L"Lower", I4(-5)).Set(L"Upper", I4(100000)); },
         [](const MessageSpy::Call& c) { EXPECT_EQ(c.wParam, WPARAM(-5)); EXPECT_EQ(c.lParam, 100000); }, {}},
        {U::kCmdSetPos32, UDM_SETPOS32, [](Bag& b) { b.Set(L"Pos", I4(70000)); },
         [](const MessageSpy::Call& c) { EXPECT_EQ(c.lParam, 70000); },
         [](Bag& b) { EXPECT_EQ(b.GetVT(L"Result"), VT_I4); EXPECT_EQ(b.GetI4(L"Result"), 50); }},
        {U::kCmdGetPos32, UDM_GETPOS32, [&](Bag& b) { b.SetPtr(L"Error", &error); },
         [&](const MessageSpy::Call& c) { EXPECT_EQ(c.lParam, reinterpret_cast<LPARAM>(&error)); },
         [&](Bag& b) { EXPECT_EQ(b.GetI4(L"Result"), 70000); EXPECT_TRUE(error) << "no buddy"; }},
        {U::kCmdGetRange32, UDM_GETRANGE32, {}, {},
         [](Bag& b) { EXPECT_EQ(b.GetI4(L"Lower"), -5); EXPECT_EQ(b.GetI4(L"Upper"), 100000); }},
        {U::kCmdSetRange, UDM_SETRANGE, [](Bag& b) { b.Set(L"Lower", I4(-10)).Set(L"Upper", I4(20000)); },
         [](const MessageSpy::Call& c) { EXPECT_EQ(c.lParam, MAKELONG(20000, -10)); }, {}},
        {U::kCmdGetRange, UDM_GETRANGE, {}, {},
         [](Bag& b) { EXPECT_EQ(b.GetI4(L"Lower"), -10); EXPECT_EQ(b.GetI4(L"Upper"), 20000); }},
        {U::kCmdSetPos, UDM_SETPOS, [](Bag& b) { b.Set(L"Pos", I4(70000)); },
         [](const MessageSpy::Call& c) { EXPECT_EQ(c.lParam, 4464) << "the low 16 bits"; },
         [](Bag& b) { EXPECT_EQ(b.GetVT(L"Result"), VT_I4); }},
        {U::kCmdGetPos, UDM_GETPOS, {}, {}, [](Bag& b) { EXPECT_EQ(b.GetI4(L"Result"), 4464); }},
        {U::kCmdSetAccel, UDM_SETACCEL, [&](Bag& b) { b.Set(L"Accel", I4(2)).SetPtr(L"PAccel", accel); },
         [&](const MessageSpy::Call& c) {
             EXPECT_EQ(c.wParam, 2u);
             EXPECT_EQ(c.lParam, reinterpret_cast<LPARAM>(accel));
         },
         [](Bag& b) { EXPECT_EQ(b.GetVT(L"Result"), VT_I2); EXPECT_EQ(V_I2(&testsupport::Get(b, L"Result").GetVARIANT()), VARIANT_TRUE); }},
        {U::kCmdGetAccel, UDM_GETACCEL, [&](Bag& b) { b.Set(L"Accel", I4(2)).SetPtr(L"PAccel", readAccel); }, {},
         [&](Bag& b) {
             EXPECT_EQ(b.GetUI4(L"Result"), 2u);
             EXPECT_EQ(readAccel[1].nInc, 5u);
         }},
        {U::kCmdSetBuddy, UDM_SETBUDDY, [&](Bag& b) { b.SetPtr(L"Buddy", buddy); },
         [&](const MessageSpy::Call& c) { EXPECT_EQ(c.wParam, reinterpret_cast<WPARAM>(buddy)); },
         [](Bag& b) { EXPECT_EQ(testsupport::GetPointerEntry(b, L"Result"), nullptr); }},
        {U::kCmdGetBuddy, UDM_GETBUDDY, {}, {},
         [&](Bag& b) { EXPECT_EQ(testsupport::GetPointerEntry(b, L"Result"), buddy); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new spy for each row counts just that row's message, so a command that sent it twice,
        // or not at all, fails before the first call is looked at.
        const MessageSpy spy(u->m_hWnd, c.msg);
        Bag bag;
        if (c.fill) c.fill(bag);
        ASSERT_EQ(u->Execute(c.command, bag), S_OK);
        ASSERT_EQ(spy.Calls().size(), 1u);
        if (c.sent) c.sent(spy.Calls()[0]);
        if (c.check) c.check(bag);
    }
    for (long command = 690; command <= 701; ++command)
        EXPECT_EQ(u->Execute(command, nullptr), STG_E_INVALIDPARAMETER) << command;
    DestroyWindow(buddy);
}

TEST_F(UpDownTest, EachArrowShowsTheImageOfItsState) {
    // The two areas split the window without gap or overlap. Upright, 21 rows divide into 11 for
    // the first arrow and 10 for the second; lying down, 21 columns divide into 10 and 11, so the
    // larger share changes sides.
    struct Layout {
        const char* what;
        bool horizontal;
        RECT rc;
        SIZE first, second;
        POINT inFirst, inSecond;
        RECT firstArea, secondArea;
        int afterPress;  // the up arrow counts up, the left arrow down
    } layouts[] = {
        {"vertical", false, {0, 0, 15, 21}, {15, 11}, {15, 10}, {7, 5}, {7, 15}, {0, 0, 15, 11}, {0, 11, 15, 21}, 51},
        {"horizontal", true, {0, 0, 21, 15}, {10, 15}, {11, 15}, {4, 7}, {15, 7}, {0, 0, 10, 15}, {10, 0, 21, 15}, 49},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        const Images images(l.first, l.second);
        U* u = NewUpDown(l.rc, l.horizontal, &images);
        ASSERT_NE(u, nullptr);
        const auto expect = [&](int first, int second, const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(u->StateOf(U::kFirst), first);
            EXPECT_EQ(u->StateOf(U::kSecond), second);
            const Capture shot = CapturePrintClient(u->m_hWnd);
            // The count must equal the whole area, in the vertical layout 15 * 11 = 165 pixels for
            // the first arrow and 15 * 10 = 150 for the second, so a single pixel left to the
            // system's own drawing or to another state's image fails.
            const LONG firstPixels = (l.firstArea.right - l.firstArea.left) * (l.firstArea.bottom - l.firstArea.top);
            const LONG secondPixels =
                (l.secondArea.right - l.secondArea.left) * (l.secondArea.bottom - l.secondArea.top);
            EXPECT_EQ(shot.Count(kColours[0][first], l.firstArea), firstPixels);
            EXPECT_EQ(shot.Count(kColours[1][second], l.secondArea), secondPixels);
        };
        expect(U::kNormal, U::kNormal, "at rest");
        Mouse(u, WM_MOUSEMOVE, l.inFirst);
        expect(U::kHot, U::kNormal, "over the first");
        Mouse(u, WM_MOUSEMOVE, l.inSecond);
        expect(U::kNormal, U::kHot, "over the second");
        // A press reaches the control: the position steps.
        Mouse(u, WM_LBUTTONDOWN, l.inFirst);
        // The pointer was last reported over the second arrow and no move came before the press.
        // The press changes the first arrow alone, so the second keeps its hot image.
        expect(U::kPressed, U::kHot, "first pressed");
        Mouse(u, WM_MOUSEMOVE, l.inFirst);
        expect(U::kPressed, U::kHot, "moving over the pressed arrow changes nothing");
        // The release works out both arrows afresh from its own point: the first turns from
        // pressed to hot, and the second loses the hot state it had kept through the press.
        Mouse(u, WM_LBUTTONUP, l.inFirst);
        expect(U::kHot, U::kNormal, "released");
        EXPECT_EQ(SendMessageW(u->m_hWnd, UDM_GETPOS32, 0, 0), l.afterPress);
        SendMessageW(u->m_hWnd, WM_MOUSELEAVE, 0, 0);
        expect(U::kNormal, U::kNormal, "left");
        EnableWindow(u->m_hWnd, FALSE);
        // A disabled window gets no mouse input from the system, but a sent message still arrives,
        // so this shows that the disabled state takes precedence over the pointer's position.
        Mouse(u, WM_MOUSEMOVE, l.inFirst);
        expect(U::kDisabled, U::kDisabled, "disabled");
        SendMessageW(u->m_hWnd, WM_MOUSELEAVE, 0, 0);
        expect(U::kDisabled, U::kDisabled, "disabled after leaving");
        Destroy(u);
    }
}

// At rest the first arrow's normal image decides for both: the second arrow still has its full
// set, yet none of it appears.
TEST_F(UpDownTest, WithoutTheFirstArrowsImageNeitherArrowIsDrawn) {
    const Images images(SIZE{15, 11}, SIZE{15, 10});
    U* u = NewUpDown(RECT{0, 0, 15, 21}, false, &images);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(Props(u)->SetProperty(L"UpLeftUnDownImage", I4(0)), S_OK) << "not a string: no image";
    const Capture shot = CapturePrintClient(u->m_hWnd, PRF_CLIENT, RGB(1, 2, 3));
    EXPECT_EQ(shot.Count(RGB(1, 2, 3)), shot.width * shot.height);
}

// The first reading gives 5004 and the next 5008, so work timed by two readings appears to take at
// least 4 ms however fast it runs.
DWORD g_now = 5000;
DWORD WINAPI SlowTicks() { return g_now += 4; }  // every reading of the clock is 4 ms later

class UpDownSkinTest : public UpDownTest {
protected:
    // The skin manager is global, so it has to be cleared even when a test stops at a failed
    // assertion. Controls go first, while the manager they were made with is still set, and the
    // base fixture cleans up last.
    void TearDown() override {
        DestroyMade();
        UISetSkinManager(nullptr);
        UpDownTest::TearDown();
    }
};

TEST_F(UpDownSkinTest, ImagesMissingWhenCreationFinishesComeFromTheClassValuesOnlyThen) {
    const Images classImages(SIZE{15, 11}, SIZE{15, 10});
    const Images own(SIZE{15, 11}, SIZE{15, 10});
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    for (int a = 0; a < 2; ++a)
        for (int s = 0; s < U::kStates; ++s) {
            const _variant_t path(classImages.images[a][s]->Path());
            ASSERT_EQ(skin->SetClassValue(L"UpDownComponent", U::kImageNames[a][s], &path), S_OK);
        }
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    skin->Release();

    Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), RECT{0, 0, 15, 21});
    bag.Set(L"UpLeftUnDownImage", Bstr(own.images[0][U::kNormal]->Path()));
    U* u = Make(bag);
    ASSERT_NE(u, nullptr);
    // The one path given in the bag wins over the class value of the same name, while the images
    // left out are filled from the skin.
    EXPECT_EQ(std::wstring(u->Image(U::kFirst, U::kNormal)->GetImageFile()), own.images[0][U::kNormal]->Path());
    for (int s : {U::kPressed, U::kHot, U::kDisabled})
        EXPECT_EQ(std::wstring(u->Image(U::kFirst, s)->GetImageFile()), classImages.images[0][s]->Path());
    EXPECT_EQ(std::wstring(u->Image(U::kSecond, U::kNormal)->GetImageFile()), classImages.images[1][U::kNormal]->Path());
    // Only when creation finishes: an image emptied later stays empty.
    ASSERT_EQ(Props(u)->SetProperty(L"DownRightHotImage", Bstr(L"")), S_OK);
    // The reset loads images again from the paths they already have and does not look up class
    // values, so the emptied hot image stays without one although the skin still has a path for
    // it.
    ASSERT_EQ(u->OnResetSkin(), S_OK);
    EXPECT_FALSE(u->Image(U::kSecond, U::kHot)->HasImage());
    for (int a = 0; a < 2; ++a)
        for (int s = 0; s < U::kStates; ++s) EXPECT_EQ(u->Image(U::Arrow(a), s)->GetSkinID(), 0);
    EXPECT_TRUE(u->Image(U::kFirst, U::kNormal)->HasImage()) << "reloaded";

    // A creation finished that takes time is logged and queued.
    DaZuveTest_Reset();
    // The slow clock covers one creation and is put back before the first assertion, so a failure
    // cannot leave it running for later tests.
    const core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    U* slow = NewUpDown(RECT{0, 0, 15, 21}, false, nullptr);
    core::SetCreationTickSource(previous);
    ASSERT_NE(slow, nullptr);
    const auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].typeName, L"class CUpDownComponent");
    EXPECT_EQ(tasks[0].name, L"CreateComponentFinished");
    DaZuveTest_Reset();
}

TEST_F(UpDownTest, PaintingAndTeardownLeakNoGdiObjects) {
    const Images images(SIZE{15, 11}, SIZE{15, 10});
    U* u = NewUpDown(RECT{0, 0, 15, 21}, false, &images);
    ASSERT_NE(u, nullptr);
    // A first paint before the counter starts, so objects made once and kept are not taken for a
    // leak.
    CapturePrintClient(u->m_hWnd);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        // Ten of the thousand rounds move the pointer: y is 15 at i = 0 and 5 at i = 100, so the
        // hot state changes arrows and the paint after it uses other images.
        if (i % 100 == 0) SendMessageW(u->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, i % 200 ? 5 : 15));
        ASSERT_FALSE(CapturePrintClient(u->m_hWnd).Empty());
    }
    EXPECT_EQ(gdi.Delta(), 0) << "painting: " << gdi.Report();
    // The first window made after the paints sets up a device context and a
    // region the system keeps (once, however many windows follow): counted
    // from there.
    Destroy(NewUpDown(RECT{0, 0, 15, 21}, false, &images));
    gdi.Reset();
    for (int i = 0; i < 100; ++i) {
        U* other = NewUpDown(RECT{0, 0, 15, 21}, false, &images);
        ASSERT_NE(other, nullptr);
        Destroy(other);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
