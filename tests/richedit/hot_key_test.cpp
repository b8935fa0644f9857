// The hot-key edit "HotKeyComponent": a typed combination read by 171, the
// round trip of 172, the commands it refuses, the window without a client
// edge, its painting into the framework's DC, and what creations leave.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "richedit/hot_key_component.h"
#include "support/capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bag;
using Edit = CHotKeyComponet;

// The bag holds the framework parent and a rectangle of 160 by 24 pixels; the base's Make turns it
// into a component, and each test asserts the result before using its window.
class HotKeyTest : public testsupport::ComponentTest<Edit> {
protected:
    // The hook runs after the parent and the rectangle are set, so a test can add properties to
    // them before the component is made.
    Edit* MakeEdit(const std::function<void(Bag&)>& more = nullptr) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), {10, 10, 170, 34});
        if (more) more(bag);
        return Make(bag);
    }
    // Checks the variant types as well as the values: both results must come back as VT_UI2. The
    // bag starts empty, so whatever is found in it was written by this call.
    static std::pair<long, long> Read(Edit* edit) {
        Bag bag;
        EXPECT_EQ(edit->Execute(Edit::kCmdGetHotKey, bag), S_OK);
        EXPECT_EQ(bag.GetVT(L"wResultVirtualKeyCode"), VT_UI2);
        EXPECT_EQ(bag.GetVT(L"wResultModifiers"), VT_UI2);
        return {static_cast<long>(bag.Get(L"wResultVirtualKeyCode")), static_cast<long>(bag.Get(L"wResultModifiers"))};
    }
};

// SendInput queues the event for the foreground thread, which hands it to its focused window. The
// effect is therefore seen only after messages have been pumped.
void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

TEST_F(HotKeyTest, ATypedCombinationIsReadBack) {
    Edit* edit = MakeEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(Read(edit), std::make_pair(0L, 0L)) << "an empty control";
    // The injected keys go wherever the focus is, so the test stops at the assertion below if the
    // edit did not get it.
    SetForegroundWindow(host());
    SetFocus(edit->m_hWnd);
    ASSERT_EQ(GetFocus(), edit->m_hWnd);
    // The modifiers go down before the letter and up after it, because the control reads their
    // state when the letter arrives.
    Key(VK_CONTROL, false);
    Key(VK_SHIFT, false);
    Key('K', false);
    Key('K', true);
    Key(VK_SHIFT, true);
    Key(VK_CONTROL, true);
    // Only the key code is awaited, for at most two seconds; the full pair is compared afterwards.
    // 0x4B is 'K', and 0x03 is HOTKEYF_SHIFT (1) plus HOTKEYF_CONTROL (2).
    testsupport::PumpUntil([&] { return Read(edit).first == 0x4B; }, 2000);
    EXPECT_EQ(Read(edit), std::make_pair(0x4BL, 0x03L));
}

TEST_F(HotKeyTest, SetTakesTheLowByteOfEachEntry) {
    Edit* edit = MakeEdit();
    ASSERT_TRUE(edit);
    struct Case {
        long key, modifiers, wantKey, wantModifiers;
    };
    // 0x170 and 0x102 carry a high byte that must be dropped, leaving 0x70 and 0x02. The last case
    // clears the control again.
    for (const Case& c : {Case{0x170, 0x102, 0x70, 0x02}, Case{0x41, 0x05, 0x41, 0x05}, Case{0, 0, 0, 0}}) {
        Bag bag;
        bag.Set(L"wVirtualKeyCode", testsupport::I2(static_cast<short>(c.key)))
            .Set(L"wModifiers", testsupport::I2(static_cast<short>(c.modifiers)));
        ASSERT_EQ(edit->Execute(Edit::kCmdSetHotKey, bag), S_OK);
        EXPECT_EQ(Read(edit), std::make_pair(c.wantKey, c.wantModifiers)) << c.key << " " << c.modifiers;
        // Asks the control directly, so a value merely remembered by the component would not pass.
        // The key is the low byte and the modifiers the high one: 0x70 with 0x02 gives 0x0270.
        EXPECT_EQ(SendMessageW(edit->m_hWnd, HKM_GETHOTKEY, 0, 0), MAKEWORD(c.wantKey, c.wantModifiers));
    }
    EXPECT_EQ(edit->Execute(Edit::kCmdGetHotKey, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(edit->Execute(Edit::kCmdSetHotKey, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(HotKeyTest, OtherCommandsFailUnhandledAndNeverReachTheBase) {
    Edit* edit = MakeEdit();
    ASSERT_TRUE(edit);
    // 162 is a command of the window base; this component does not pass it on.
    for (long command : {830L, 162L, 500L, 170L, 173L}) {
        Bag bag;
        // Starts as S_OK so that the E_FAIL checked below must have been written by the call.
        HRESULT hr = S_OK;
        EXPECT_FALSE(edit->ProcessExecuteCommand(command, bag, hr)) << command;
        EXPECT_EQ(hr, E_FAIL) << command;
        EXPECT_EQ(edit->Execute(command, bag), E_FAIL) << command;
        EXPECT_FALSE(bag.Get(L"Width").vt != VT_EMPTY) << "the base did not run " << command;
    }
}

TEST_F(HotKeyTest, TheWindowIsTheSuperclassedControlWithoutAClientEdge) {
    Edit* edit = MakeEdit([](Bag& b) { b.Set(L"ExStyle", testsupport::I4(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT)); });
    ASSERT_TRUE(edit);
    wchar_t cls[64] = {};
    GetClassNameW(edit->m_hWnd, cls, 64);
    EXPECT_STREQ(cls, L"HotKeyComponent");
    const LONG exStyle = GetWindowLongW(edit->m_hWnd, GWL_EXSTYLE);
    EXPECT_FALSE(exStyle & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(exStyle & WS_EX_TRANSPARENT) << "only the client edge goes";
    // Comparing with the mask itself requires each of its bits to be set and ignores the other
    // styles.
    EXPECT_EQ(GetWindowLongW(edit->m_hWnd, GWL_STYLE) & 0x56000000, 0x56000000);
    EXPECT_EQ(GetDlgCtrlID(edit->m_hWnd), static_cast<int>(Edit::kControlId));
    // Its map: the base's and Visible, no property of its own in its block.
    const CUIComponentPropertyMap2* map = Edit::GetStaticPropertyMap2();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetNamedCount(), 0);
    ASSERT_EQ(map->GetCount(), 1);
    EXPECT_EQ(map->GetAt(0)->m_id, 594u);
}

TEST_F(HotKeyTest, TheControlPaintsItselfIntoTheFrameworksDc) {
    Edit* edit = MakeEdit();
    ASSERT_TRUE(edit);
    Bag bag;
    bag.Set(L"wVirtualKeyCode", testsupport::I2('K')).Set(L"wModifiers", testsupport::I2(HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    ASSERT_EQ(edit->Execute(Edit::kCmdSetHotKey, bag), S_OK);
    const testsupport::Capture shot = testsupport::CapturePrintClient(edit->m_hWnd);
    ASSERT_FALSE(shot.Empty());
    // Only the left half is searched for black pixels, so a dark right edge cannot pass for text.
    const RECT text{0, 0, shot.width / 2, shot.height};
    const int dark = shot.Count(RGB(0, 0, 0), text);
    EXPECT_GT(dark, 20) << "the combination's text";

    const auto cycle = [&] {
        Edit* made = MakeEdit();
        ASSERT_TRUE(made);
        testsupport::CapturePrintClient(made->m_hWnd);
        Destroy(made);
    };
    // Once before counting: the system's caches of device contexts fill up.
    for (int i = 0; i < 3; ++i) cycle();
    testsupport::PumpPending();
    // Constructed after the warm-up rounds, so Delta covers only the hundred that follow; one
    // object lost per round would show as 100.
    testsupport::GdiObjectCounter gdi;
    const auto windows = [] { return testsupport::CountThreadWindows(); };
    const int before = windows();
    for (int i = 0; i < 100; ++i) cycle();
    testsupport::PumpPending();
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
