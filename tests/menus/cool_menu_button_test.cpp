// The cool menu button "CoolMenuButton": its properties, the WM_COMMAND a
// release sends the host for each part and mode, the fade on timer 1, the
// frames and caption it draws, and painting without leaks.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/cool_menu_button.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "vuruzo/Vuruzo.h"

namespace {

using testsupport::Bstr;
using testsupport::Int;
using testsupport::MessageSpy;
using B = CCoolMenuButton;

// The five frames of a background strip: normal, hot, pressed, disabled,
// latched.
const std::vector<COLORREF> kFrames = {RGB(10, 10, 10), RGB(0, 200, 0), RGB(0, 0, 200), RGB(120, 120, 120),
                                       RGB(200, 0, 200)};

// Drives the button by handing it events directly, with no real mouse or running timer needed, and
// paints it into a bitmap. Points and pixels share the host's client coordinates.
class CoolMenuButtonTest : public testsupport::ComponentTest<B> {
protected:
    // 120 by 24 pixels: the main part takes 92 columns and the arrow 28.
    static constexpr RECT kRect{10, 10, 130, 34};  // main 10..102, arrow 102..130

    // The default id is wider than 16 bits on purpose: LOWORD(0x12345) is 0x2345, the value the
    // command test expects in wParam. It is stored after creation, so it replaces whatever the
    // bag's ID entry set. Returns null when creation fails, so callers assert first.
    B* NewButton(long id = 0x12345) {
        testsupport::Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), kRect);
        bag.Set(L"ID", L"ID_COOL_BUTTON");
        B* button = Make(bag);
        if (button) {
            button->m_wID = LOWORD(id);
            SetBackgrounds(button);
        }
        return button;
    }
    // The two ids are the image paths of the main and arrow backgrounds. Each frame count sits
    // four ids further on, at 785 and 792.
    void SetBackgrounds(B* button) {
        for (const long path : {781L, 788L}) {
            Props(button)->SetProperty2_GlobalPropID(path, _variant_t(strip_.Path()));
            Props(button)->SetProperty2_GlobalPropID(path + 4, Int(5));  // the frame count
        }
    }
    static IUIProperty* Props(B* button) { return static_cast<IUIProperty*>(button); }
    // The assertion returns from this helper only; a refused value is reported, but the calling
    // test goes on.
    static void Set(B* button, const wchar_t* name, long value) {
        ASSERT_EQ(Props(button)->SetProperty(name, Int(value)), S_OK) << name;
    }
    // Calls the handler synchronously, so its effects can be checked on the next line. The result
    // and the handled flag are dropped.
    static void Send(B* button, UINT msg, POINT pt, WPARAM wParam = 0) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(button))
            ->DispatchEvent(nullptr, msg, button->GetHostWindow(), wParam, MAKELPARAM(pt.x, pt.y), &result, &handled);
    }
    // The move comes first so that the button knows which part is under the mouse before the
    // press. Separate points allow a press inside and a release elsewhere.
    static void Click(B* button, POINT down, POINT up) {
        Send(button, WM_MOUSEMOVE, down);
        Send(button, WM_LBUTTONDOWN, down);
        Send(button, WM_LBUTTONUP, up);
    }
    // Draws the button into a DIB the size of the host area it covers.
    static std::unique_ptr<platform::DibSection> Paint(B* button) {
        // 140 by 44 pixels, counted from the host's origin, so the button lands at its own
        // position and At() takes host coordinates.
        auto dib = std::make_unique<platform::DibSection>(kRect.right + 10, kRect.bottom + 10);
        // White stands for "not painted"; the icon test relies on it.
        dib->Fill(RGB(255, 255, 255));
        WTL::CDC dc;
        dc.Attach(dib->Dc());
        button->DrawComponent(dc, nullptr);
        // The bitmap owns the DC. Without the detach, WTL::CDC would delete it in its destructor.
        dc.Detach();
        return dib;
    }

    // One point in 10..102, one in 102..130 and one beyond the button, all used as host
    // coordinates.
    const POINT main_{40, 20};
    const POINT arrow_{115, 20};
    const POINT outside_{200, 100};
    // A fixture member, so the image outlives the buttons a test body makes from it. Its frames
    // are as tall as the button.
    testsupport::SolidImage strip_{L"coolbutton_strip", 20, 24, kFrames};
};

TEST_F(CoolMenuButtonTest, PropertiesAreIntegersAndTheImageGroupsStoreTheirSettings) {
    B* button = NewButton();
    ASSERT_NE(button, nullptr);
    // Rows without a name are reached by id alone. Id 792 starts at 5 and not at a class default,
    // because NewButton has already set the arrow's frame count.
    testsupport::ExpectProperties(Props(button), {
                                                     {649, L"EnableFadeEffect", Int(0), Int(1), Int(1)},
                                                     {796, L"MainEnable", Int(1), Int(0), Int(0)},
                                                     {797, L"SubEnable", Int(1), Int(0), Int(0)},
                                                     {795, L"IconOffsetX", Int(0), Int(3), Int(3)},
                                                     {798, L"AlwaysShowMenuArrow", Int(1), Int(0), Int(0)},
                                                     {76, L"Check", Int(0), Int(1), Int(1)},
                                                     {778, nullptr, Int(1), Int(4), Int(4)},
                                                     {775, nullptr, Int(0), Int(1), Int(1)},
                                                     {780, nullptr, Int(0), Int(6), Int(6)},
                                                     {792, nullptr, Int(5), Int(2), Int(2)},
                                                     {794, nullptr, Int(0), Int(7), Int(7)},
                                                 });
    // The values written through the table must have landed in the right image's fields: 778, 775
    // and 780 in the icon, 792 in the arrow background.
    EXPECT_EQ(button->Image(B::kIcon).m_nFrameCount, 4);
    EXPECT_EQ(button->Image(B::kIcon).m_nStretchCenter, 1);
    EXPECT_EQ(button->Image(B::kIcon).m_nCapRight, 6);
    EXPECT_EQ(button->Image(B::kArrowBackground).m_nFrameCount, 2);
    // Only a string names the image's file.
    _variant_t path;
    Props(button)->GetProperty2_GlobalPropID(781, &path.GetVARIANT());
    EXPECT_EQ(std::wstring(_bstr_t(path)), strip_.Path());
    // A number in place of a path clears the old path and drops the loaded image with it.
    Props(button)->SetProperty2_GlobalPropID(781, Int(5));
    Props(button)->GetProperty2_GlobalPropID(781, &path.GetVARIANT());
    EXPECT_EQ(std::wstring(_bstr_t(path)), L"");
    EXPECT_FALSE(button->Image(B::kMainBackground).HasImage());
}

// wParam carries the id and lParam the part, 0 for main and 1 for arrow. With AlwaysShowMenuArrow
// off the button is one part, so a release at the arrow point sends 0 and leaves the button
// latched. In these cases a two-part button does not latch, and a release outside sends nothing.
TEST_F(CoolMenuButtonTest, AReleaseSendsTheHostTheCommandOfThePartItLandsOn) {
    struct Case {
        const char* what;
        long twoParts, mainEnable, subEnable, check;
        POINT down, up;
        std::vector<LPARAM> sent;  // lParams of WM_COMMAND
        bool latched;
    } cases[] = {
        {"main part", 1, 1, 1, 0, main_, main_, {0}, false},
        {"arrow part", 1, 1, 1, 0, arrow_, arrow_, {1}, false},
        {"main part disabled", 1, 0, 1, 0, main_, main_, {}, false},
        {"arrow part disabled", 1, 1, 0, 0, arrow_, arrow_, {}, false},
        {"released outside", 1, 1, 1, 0, main_, outside_, {}, false},
        {"single part", 0, 1, 1, 0, arrow_, arrow_, {0}, true},
        {"single part, checked", 0, 1, 1, 1, main_, main_, {0}, true},
        {"single part released outside", 0, 1, 1, 0, main_, outside_, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B* button = NewButton(0x12345);
        ASSERT_NE(button, nullptr);
        Set(button, L"AlwaysShowMenuArrow", c.twoParts);
        Set(button, L"MainEnable", c.mainEnable);
        Set(button, L"SubEnable", c.subEnable);
        Set(button, L"Check", c.check);
        // Set up after the properties, so only messages caused by the click are counted.
        const MessageSpy commands(host(), WM_COMMAND);
        Click(button, c.down, c.up);
        // Must be an assertion, since the loop below indexes the calls by the expected count.
        ASSERT_EQ(commands.Calls().size(), c.sent.size());
        for (size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(commands.Calls()[i].wParam, static_cast<WPARAM>(0x2345));
            EXPECT_EQ(commands.Calls()[i].lParam, c.sent[i]);
        }
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(button->IsLatched(), c.latched);
        Destroy(button);
    }
}

TEST_F(CoolMenuButtonTest, MovingFromTheMainPartIntoTheArrowFadesOneOutAndTheOtherInOnTimerOne) {
    B* button = NewButton();
    ASSERT_NE(button, nullptr);
    Set(button, L"EnableFadeEffect", 1);
    Send(button, WM_MOUSEMOVE, main_);
    EXPECT_EQ(button->FadeStateOf(B::kMain), B::kFadingIn);
    EXPECT_TRUE(button->FadeTimerRunning());
    // WM_TIMER carries the timer's id in wParam. Each tick moves the alpha by 0.1, so ten ticks
    // complete the fade.
    for (int i = 0; i < 10; ++i) Send(button, WM_TIMER, main_, B::kFadeTimer);
    EXPECT_EQ(button->FadeStateOf(B::kMain), B::kNoFade);
    EXPECT_FLOAT_EQ(button->FadeAlphaOf(B::kMain), 1.0f);

    Send(button, WM_MOUSEMOVE, arrow_);
    EXPECT_EQ(button->FadeStateOf(B::kMain), B::kFadingOut);
    EXPECT_EQ(button->FadeStateOf(B::kArrow), B::kFadingIn);
    int ticks = 0;
    // The limit of 50 keeps a fade that does not finish from hanging the test.
    while ((button->FadeStateOf(B::kMain) != B::kNoFade || button->FadeStateOf(B::kArrow) != B::kNoFade) &&
           ticks < 50) {
        Send(button, WM_TIMER, arrow_, B::kFadeTimer);
        ++ticks;
        // Halfway, 5 ticks of 0.1 have brought one part down from 1 to 0.5 and the other up from 0
        // to 0.5.
        if (ticks == 5) {
            EXPECT_NEAR(button->FadeAlphaOf(B::kMain), 0.5f, 0.01f);
            EXPECT_NEAR(button->FadeAlphaOf(B::kArrow), 0.5f, 0.01f);
        }
    }
    // Ten steps are enough on paper, but 0.1 has no exact float form, and a tiny remainder can
    // cost one more tick.
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 11);
    EXPECT_FLOAT_EQ(button->FadeAlphaOf(B::kMain), 0.0f);
    EXPECT_FLOAT_EQ(button->FadeAlphaOf(B::kArrow), 1.0f);
    EXPECT_EQ(button->PartStateOf(B::kArrow), B::kHot);
    // The timer stops only when the button hears WM_DESTROY.
    EXPECT_TRUE(button->FadeTimerRunning());
    // Only the message is sent; the button object lives on and can still be asked about its timer.
    Send(button, WM_DESTROY, main_);
    EXPECT_FALSE(button->FadeTimerRunning());
}

TEST_F(CoolMenuButtonTest, WithoutFadingNoTimerStartsAndTheHotFrameShowsAtOnce) {
    B* button = NewButton();
    ASSERT_NE(button, nullptr);
    // Goes in, across and back, then leaves and returns, so each kind of move that could start a
    // fade happens with the effect left at its default of off.
    for (const POINT pt : {main_, arrow_, main_}) Send(button, WM_MOUSEMOVE, pt);
    Send(button, WM_MOUSELEAVE, outside_);
    Send(button, WM_MOUSEMOVE, arrow_);
    EXPECT_FALSE(button->FadeTimerRunning());
    const auto dib = Paint(button);
    // An exact match rules out a blend: any share of the normal frame would change RGB(0, 200, 0).
    // Indexing with B::kHot works because the strip's frames lie in the order of the state values.
    EXPECT_EQ(dib->At(arrow_.x, arrow_.y), kFrames[B::kHot]) << "the hot frame at full opacity";
    // Row 12 is two pixels below the top edge, away from the middle, where icon and caption go.
    EXPECT_EQ(dib->At(main_.x, 12), kFrames[B::kNormal]);
}

// No mouse event is sent, so the settings alone choose the frame. Disabling affects just its own
// part, while a check shows the pressed frame, index 2, on both parts and not the latched one,
// index 4.
TEST_F(CoolMenuButtonTest, TheFramesFollowTheEnabledAndCheckedStates) {
    struct Case {
        const char* what;
        long mainEnable, subEnable, check;
        COLORREF main, arrow;
    } cases[] = {
        {"plain", 1, 1, 0, kFrames[0], kFrames[0]},
        {"main disabled", 0, 1, 0, kFrames[3], kFrames[0]},
        {"arrow disabled", 1, 0, 0, kFrames[0], kFrames[3]},
        {"checked", 1, 1, 1, kFrames[2], kFrames[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B* button = NewButton();
        ASSERT_NE(button, nullptr);
        Set(button, L"MainEnable", c.mainEnable);
        Set(button, L"SubEnable", c.subEnable);
        Set(button, L"Check", c.check);
        const auto dib = Paint(button);
        EXPECT_EQ(dib->At(main_.x, 12), c.main);
        EXPECT_EQ(dib->At(arrow_.x, 12), c.arrow);
        Destroy(button);
    }
}

TEST_F(CoolMenuButtonTest, TheIconIsOneFrameWideAndTheCaptionFollowsItInItsColour) {
    // Only the first frame is orange. The other three share a colour used nowhere else, so one
    // such pixel proves that too much of the strip was drawn.
    const testsupport::SolidImage icon(L"coolbutton_icon", 16, 16,
                                       std::vector<COLORREF>{RGB(250, 120, 0), RGB(0, 250, 250), RGB(0, 250, 250),
                                                             RGB(0, 250, 250)});
    // The second round disables the main part: the text colour must change, yet the icon still
    // comes from its first frame.
    for (const long mainEnable : {1L, 0L}) {
        SCOPED_TRACE(mainEnable);
        B* button = NewButton();
        ASSERT_NE(button, nullptr);
        // Without backgrounds the bitmap stays white around icon and caption; a strip's pixels
        // would be taken for caption below.
        for (const long path : {781L, 788L}) Props(button)->SetProperty2_GlobalPropID(path, Bstr(L""));
        Props(button)->SetProperty2_GlobalPropID(774, _variant_t(icon.Path()));
        // Four frames cut the strip into pieces 16 pixels wide.
        Props(button)->SetProperty2_GlobalPropID(778, Int(4));
        Set(button, L"MainEnable", mainEnable);
        button->m_strCaption = L"Menu";
        button->m_clrText = RGB(0, 0, 0);
        button->m_clrDisabledText = RGB(160, 0, 0);
        const auto dib = Paint(button);
        // Start values that fail the checks below if no icon or no caption pixel is found.
        int iconRight = -1, captionLeft = 1000, ink = 0;
        for (int y = kRect.top; y < kRect.bottom; ++y)
            for (int x = kRect.left; x < kRect.right; ++x) {
                const COLORREF px = dib->At(x, y);
                if (px == RGB(250, 120, 0)) iconRight = std::max(iconRight, x);
                EXPECT_NE(px, RGB(0, 250, 250)) << "only the first frame";
                // Whatever is neither white nor icon counts for the caption's left edge, smoothed
                // glyph edges included. Only pixels in the exact text colour count as ink.
                if (px == RGB(255, 255, 255) || px == RGB(250, 120, 0)) continue;
                captionLeft = std::min(captionLeft, x);
                ink += px == (mainEnable ? RGB(0, 0, 0) : RGB(160, 0, 0));
            }
        // Columns 10 to 25 make 16 pixels.
        EXPECT_EQ(iconRight, kRect.left + 15) << "16 pixels wide";
        // The caption may start at column 28 to 31, which leaves 2 to 5 blank columns after the
        // icon.
        EXPECT_GE(captionLeft, kRect.left + 18);
        EXPECT_LE(captionLeft, kRect.left + 21);
        EXPECT_GT(ink, 5);
        Destroy(button);
    }
}

TEST_F(CoolMenuButtonTest, FadeCyclesAndPaintingLeakNoGdiObject) {
    B* button = NewButton();
    ASSERT_NE(button, nullptr);
    Set(button, L"EnableFadeEffect", 1);
    button->m_strCaption = L"Menu";
    // In the first cycle three ticks end well short of the ten a full fade needs, so the paints
    // run while the parts are partly faded.
    const auto cycle = [&] {
        Send(button, WM_MOUSEMOVE, main_);
        Send(button, WM_MOUSEMOVE, arrow_);
        for (int i = 0; i < 3; ++i) {
            Send(button, WM_TIMER, arrow_, B::kFadeTimer);
            // The returned bitmap is destroyed at the end of this statement, so it adds nothing to
            // the count.
            Paint(button);
        }
        Send(button, WM_MOUSELEAVE, outside_);
    };
    // Warm-up: objects created once and then kept must exist before the counter takes its starting
    // value.
    for (int i = 0; i < 5; ++i) cycle();
    testsupport::GdiObjectCounter gdi;
    // 1000 cycles paint 3000 times, so even one object lost per cycle gives a difference of 1000.
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
