// The link list's items on their own: the fade's steps and leave rule, the
// layout of icon and text, the frames a button draws by state, the link's
// colours and click.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "lists/link_list_item.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/message_recorder.h"

namespace {

using testsupport::SolidImage;

// Drives single buttons and links without a list around them. The fixture replaces the items' tick
// source with a clock that moves only when a test adds to it, so the 100 ms leave rule and the
// step counts come out the same on each run. Layout computes the rectangles that Draw and HitTest
// then use, so it runs before both. Drawing is judged by pixels read back from a DIB, a click by
// the WM_COMMAND the host receives.
DWORD g_now = 50000;
DWORD WINAPI Clock() { return g_now; }

class LinkListItems : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The variable outlives a test, so it is set back here; otherwise a test would start at
        // the time the one before it reached.
        g_now = 50000;
        previous_ = CLinkListItem::SetTickSource(&Clock);
    }
    void TearDown() override {
        // The tick source is static, shared by the items of all later tests, so the saved one has
        // to return.
        CLinkListItem::SetTickSource(previous_);
        WindowTest::TearDown();
    }
    // Steps until the fade ends (at most `limit` steps); answers the count.
    static int StepsUntilStill(CLinkListButton& b, int limit = 40) {
        // The limit keeps a fade that never settles from hanging the run: the answer is then 40,
        // which fails the comparison with 10.
        int steps = 0;
        while (b.IsFading() && steps < limit) b.FadeStep(), ++steps;
        return steps;
    }

private:
    core::TickSource previous_ = nullptr;
};

TEST_F(LinkListItems, AButtonEnteredFromRestIsOpaqueOnTheTenthStep) {
    CLinkListButton b;
    b.SetState(CLinkListItem::kHot);
    b.FadeIn();
    for (int i = 1; i <= 9; ++i) {
        b.FadeStep();
        EXPECT_LT(b.FadeLevel(), 1.0f) << "step " << i;
        EXPECT_TRUE(b.IsFading());
    }
    float opacity = 0;
    EXPECT_EQ(b.BackgroundFrame(&opacity), CLinkListItem::kHot) << "the hot frame fades in";
    b.FadeStep();
    EXPECT_EQ(b.FadeLevel(), 1.0f);
    EXPECT_FALSE(b.IsFading());
    // Still: the state's own frame at full opacity.
    b.SetState(CLinkListItem::kPressed);
    // BackgroundFrame answers the frame and hands its opacity back through the pointer. With the
    // fade over, the frame follows the state directly, so kPressed needs no fade of its own.
    EXPECT_EQ(b.BackgroundFrame(&opacity), CLinkListItem::kPressed);
    EXPECT_EQ(opacity, 1.0f);
}

TEST_F(LinkListItems, ALeftButtonRisesForUnder100MsThenFallsToZeroInTenSteps) {
    CLinkListButton b;
    b.FadeIn();
    EXPECT_EQ(StepsUntilStill(b), 10);
    b.FadeOut();  // left at 50000
    // The leave is stamped 50000. At 50060 only 60 ms have passed and the button stays up; at
    // 50100 the difference is 100, no longer under the limit, and the same call turns the fade
    // round.
    g_now += 60;
    b.FadeStep();
    EXPECT_EQ(b.Fade(), CLinkListButton::kRising) << "within 100 ms of leaving";
    EXPECT_EQ(b.FadeLevel(), 1.0f);
    g_now += 40;  // 100 ms since the leave
    b.FadeStep();
    EXPECT_EQ(b.Fade(), CLinkListButton::kFalling);
    // The step that turned the fade is not one of the ten: nine more stay above zero and the tenth
    // reaches it, eleven steps in all after the wait.
    for (int i = 1; i <= 9; ++i) {
        b.FadeStep();
        EXPECT_GT(b.FadeLevel(), 0.0f) << "falling step " << i;
        EXPECT_TRUE(b.IsFading());
    }
    b.FadeStep();
    EXPECT_EQ(b.FadeLevel(), 0.0f) << "the tenth falling step is clamped";
    EXPECT_FALSE(b.IsFading());

    // Entered again while falling: it rises again.
    b.FadeIn();
    b.FadeOut();
    g_now += 200;
    b.FadeStep();
    ASSERT_EQ(b.Fade(), CLinkListButton::kFalling);
    // Entering again cancels the earlier leave. Without that, the 200 ms already passed would keep
    // the next step falling.
    b.FadeIn();
    b.FadeStep();
    EXPECT_EQ(b.Fade(), CLinkListButton::kRising);
}

TEST_F(LinkListItems, LayoutPlacesIconAndTextByKind) {
    const SolidImage strip48(L"icon48", 16, 16, std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255), 0});
    const SolidImage single(L"icon16", 16, 16, RGB(0, 255, 0));
    ASSERT_TRUE(strip48.Saved() && single.Saved());
    const HDC dc = GetDC(host());
    struct Case {
        bool button;
        const wchar_t* icon;
        int frames;
        int iconOffset;
        int wantIconLeft;   // from the item's left edge
        int wantIconWidth;
    };
    const Case cases[] = {
        {true, strip48.Path(), 3, 0, 24, 16},   // 48 / 3 = 16, (64 - 16) / 2
        {true, single.Path(), 0, 0, 24, 16},    // a frame count of 0 counts as 1
        {true, strip48.Path(), 1, 0, 8, 48},    // (64 - 48) / 2
        {false, single.Path(), 2, 5, 5, 8},     // links: at the icon offset
    };
    for (const Case& c : cases) {
        CLinkListButton button;
        CLinkListLink link;
        // The cast gives both branches one type; a button and a link are different classes and
        // could not share the conditional without it.
        CLinkListItemCommon& item = c.button ? static_cast<CLinkListItemCommon&>(button) : link;
        item.SetSize(64, 32);
        item.SetIcon(c.icon, c.frames, c.iconOffset, 0);
        const int bottom = item.Layout(10, 100, dc);
        EXPECT_EQ(item.IconRect().left, 10 + c.wantIconLeft);
        EXPECT_EQ(item.IconRect().right - item.IconRect().left, c.wantIconWidth);
        // (32 - 16) / 2 = 8 centres the 16 pixel high icon in the item's height, for buttons and
        // links alike.
        EXPECT_EQ(item.IconRect().top, 100 + 8);
        EXPECT_EQ(item.TextRect().left, item.IconRect().right + 8);
        EXPECT_EQ(bottom, item.TextRect().bottom);
        EXPECT_EQ(item.GetRect().right, 74);
    }
    // A text is measured and centred with the icon.
    CLinkListButton text;
    text.SetSize(100, 30);
    text.SetText(L"Mail", 0, 0);
    text.Layout(0, 0, dc);
    const int width = text.TextRect().right - text.TextRect().left;
    EXPECT_GT(width, 10);
    // The 8 pixel gap after the icon is kept though there is no icon, so a text 30 pixels wide
    // would start at 43, not at 35.
    EXPECT_EQ(text.TextRect().left, (100 - width) / 2 + 8);
    ReleaseDC(host(), dc);
}

// A button over a four-frame background with a two-frame icon, drawn into
// a DIB: the frame chosen by state and enabled flag, moved by the y shift.
TEST_F(LinkListItems, AButtonDrawsTheFrameOfItsStateAndADisabledOneFrame3AndIconFrame1) {
    // The position in this list is the frame number: states 0, 1 and 2 show the entry of the same
    // number, and entry 3 is the disabled frame.
    const std::vector<COLORREF> frames{RGB(200, 220, 240), RGB(240, 200, 40), RGB(40, 160, 60), RGB(90, 90, 90)};
    const SolidImage bk(L"bk", 10, 10, frames);
    const SolidImage icon(L"icon", 16, 16, std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)});
    ASSERT_TRUE(bk.Saved() && icon.Saved());
    CSmartImage background;
    ASSERT_EQ(background.SetImage(bk.Path()), S_OK);
    background.m_nFrameCount = 4;

    CLinkListButton b;
    b.SetSize(64, 32);
    b.SetBackground(&background);
    b.SetIcon(icon.Path(), 2, 0, 0);
    // The item covers y 40 to 71 and its icon x 24 to 39, y 48 to 63. So (2, 42) reads background
    // only, (32, 56) the middle of the icon, and (2, 75) a place below the item.
    const auto draw = [&](int yShift) {
        platform::DibSection dib(80, 80);
        dib.Fill(RGB(255, 255, 255));
        b.Layout(0, 40, dib.Dc());
        b.Draw(dib.Dc(), yShift);
        return std::vector<COLORREF>{dib.At(2, 42 - yShift), dib.At(32, 56 - yShift), dib.At(2, 75)};
    };
    for (int state : {0, 1, 2}) {
        b.SetState(state);
        const auto px = draw(0);
        EXPECT_EQ(px[0], frames[static_cast<size_t>(state)]) << "state " << state;
        EXPECT_EQ(px[1], RGB(255, 0, 0)) << "enabled: icon frame 0";
    }
    b.SetState(CLinkListItem::kHot);
    b.SetEnabled(false);
    EXPECT_EQ(b.GetState(), CLinkListItem::kNormal) << "a new enabled value resets the state";
    // The fade is started but never stepped. An enabled button would now show its hot frame at
    // less than full opacity; a disabled one must show frame 3 opaque.
    b.FadeIn();
    for (int state : {0, 1, 2}) {
        b.SetState(state);
        const auto px = draw(0);
        EXPECT_EQ(px[0], frames[3]) << "disabled, state " << state;
        EXPECT_EQ(px[1], RGB(0, 0, 255)) << "disabled: icon frame 1";
    }
    b.SetState(CLinkListItem::kHot);
    b.SetEnabled(false);
    EXPECT_EQ(b.GetState(), CLinkListItem::kHot) << "the same value changes nothing";

    // Moved up by the shift, background and icon together; below stays white.
    const auto shifted = draw(30);
    EXPECT_EQ(shifted[0], frames[3]);
    EXPECT_EQ(shifted[1], RGB(0, 0, 255));
    EXPECT_EQ(shifted[2], RGB(255, 255, 255));

    b.SetVisible(false);
    // The lambda lays the item out before drawing, so this also pins that an item's own Layout
    // does not make it visible again.
    const auto hidden = draw(0);
    EXPECT_EQ(hidden[0], RGB(255, 255, 255)) << "a hidden item draws nothing";
}

TEST_F(LinkListItems, ALinkTakesItsHotColourWhileHotOrPressedAndReportsAClick) {
    CLinkListLink link;
    EXPECT_EQ(link.HotTextColor(), static_cast<COLORREF>(0x0000FF));
    link.SetSize(100, 24);
    link.SetText(L"XXXXXXXX", 0, 0);
    link.SetTextColor(RGB(0, 0, 0));
    link.SetHotTextColor(RGB(0, 0, 255));
    const auto colours = [&] {
        platform::DibSection dib(120, 30);
        dib.Fill(RGB(255, 255, 255));
        link.Layout(0, 0, dib.Dc());
        link.Draw(dib.Dc(), 0);
        int black = 0, blue = 0;
        // DIB pixels are 0x00RRGGBB, so 0x0000FF is blue here, while the same number as a COLORREF
        // is the default red above. Only exact matches count; smoothed glyph edges are left out.
        for (uint32_t p : dib.Pixels()) black += p == 0, blue += p == 0x0000FF;
        return std::make_pair(black, blue);
    };
    EXPECT_GT(colours().first, 0);
    EXPECT_EQ(colours().second, 0);
    for (int state : {1, 2}) {
        link.SetState(state);
        EXPECT_EQ(colours().first, 0) << "state " << state;
        EXPECT_GT(colours().second, 0) << "state " << state;
    }

    // The click: WM_COMMAND to the parent of the list's window.
    const HWND list = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(list);
    testsupport::MessageSpy spy(host(), WM_COMMAND);
    link.SetId(L"ID_LINK_CLICK");
    // -1 means no command. Its low word, 0xFFFF, would still match in the comparison below, so it
    // is ruled out first.
    ASSERT_NE(link.GetCommandId(), -1);
    link.OnClick(list);
    ASSERT_EQ(spy.Calls().size(), 1u);
    EXPECT_EQ(spy.Calls()[0].wParam, static_cast<WPARAM>(LOWORD(link.GetCommandId())));
    EXPECT_EQ(spy.Calls()[0].lParam, reinterpret_cast<LPARAM>(list));
    // A button's click reports nothing.
    CLinkListButton button;
    button.SetId(L"ID_BUTTON_CLICK");
    button.OnClick(list);
    EXPECT_EQ(spy.Calls().size(), 1u);
    DestroyWindow(list);

    link.SetId(L"");
    EXPECT_EQ(link.GetCommandId(), -1) << "an empty ID maps to no command";
}

TEST_F(LinkListItems, HitTestMakesTheItemHotInsideOnly) {
    CLinkListButton b;
    b.SetSize(40, 20);
    b.Layout(10, 10, nullptr);
    int flag = 7;
    EXPECT_FALSE(b.HitTest(POINT{5, 5}, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(b.GetState(), CLinkListItem::kNormal);
    // The item covers 10 to 49 by 10 to 29, so this is its last pixel. A hit also sets the hot
    // state, which is why setting kHot next answers false: nothing changed.
    EXPECT_TRUE(b.HitTest(POINT{49, 29}, &flag));
    EXPECT_EQ(b.GetState(), CLinkListItem::kHot);
    EXPECT_FALSE(b.SetState(CLinkListItem::kHot));
    EXPECT_TRUE(b.SetState(CLinkListItem::kNormal));
}

}  // namespace
