// The common tooltip's layout (read back with GetWindowRect), its placement
// on the anchor, the layered buffers read through WM_PRINTCLIENT, hover
// highlights, and the GDI objects of many builds and lifetimes.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common_tooltip_test_support.h"
#include "support/gdi_counter.h"

namespace {

using tiptest::Bag;
using tiptest::C;
using tiptest::I4;
using tiptest::TooltipTest;
using tiptest::WindowRect;
using tiptest::WindowSize;

// Each test fills a tooltip, builds it, and compares the resulting window, rectangles or pixels
// with values worked out here. The layout tests add up the expected size from the style's traits
// and the sizes of the loaded images, and predict the arrow tip from the window size read back.
// The painting tests load the default theme before a tooltip exists, then sample pixels at points
// taken from the bounds the build left behind. Content and property changes count only after
// another build, so several tests build the same window repeatedly to catch state left over from
// the previous one.
bool TopOrBottom(int direction) { return direction == 0 || direction == 1 || direction == 4 || direction == 5; }
// Direction 8 is in neither group, so it adds no arrow allowance to the expected height or width.
bool LeftOrRight(int direction) { return direction == 2 || direction == 3 || direction == 6 || direction == 7; }

// The arrow image of a direction as the default theme draws it.
SIZE ArrowSize(const tooltip::TooltipSettings& s, int direction) {
    // Without an image the size is 0 x 0, which lets callers test cx or cy instead of asking
    // whether there is an arrow at all.
    const CSmartImage* image = s.ArrowImage(direction);
    return image ? tooltip::ImageSize(*image) : SIZE{0, 0};
}

// The arrow tip in client coordinates for a window of w x h, from the
// arrow's placement rules.
POINT ExpectedTip(int direction, int o, SIZE a, int w, int h) {
    // Even directions measure the offset from the left or top, odd ones from the right or bottom.
    // With w = 255, o = 20 and an arrow 16 wide, direction 0 gives x = (20 + 20 + 16) / 2 = 28 and
    // direction 1 gives (219 + 235) / 2 = 227. Halving the sum of both edges also fixes the
    // rounding: a width of 15 still gives 227, while 235 - 15 / 2 would give 228.
    switch (direction) {
    case 0: return POINT{(o + o + a.cx) / 2, 0};
    case 1: return POINT{(w - o - a.cx + w - o) / 2, 0};
    case 2: return POINT{w, (o + o + a.cy) / 2};
    case 3: return POINT{w, (h - o - a.cy + h - o) / 2};
    case 4: return POINT{(o + o + a.cx) / 2, h};
    case 5: return POINT{(w - o - a.cx + w - o) / 2, h};
    case 6: return POINT{0, (o + o + a.cy) / 2};
    case 7: return POINT{0, (h - o - a.cy + h - o) / 2};
    // Without an arrow the window's top left corner itself lies on the anchor.
    default: return POINT{0, 0};
    }
}

// The theme is left to each test rather than loaded in a SetUp, because the stacking test needs a
// pass without images first.
class TooltipLayoutTest : public TooltipTest {
protected:
    // A tooltip of the style and direction with two rows and a separator,
    // or a single text for styles 0 to 3.
    C* Filled(int style, int direction) {
        C* tip = MakeTip([&](Bag& b) { b.Set(L"TooltipStyle", I4(style)).Set(L"ArrowDirection", I4(direction)); });
        if (!tip) return nullptr;
        AddRow(tip, 1, L"First row");
        AddSeparator(tip);
        AddRow(tip, 2, L"Second row");
        // Rows and single text are both set whatever the style, so the layout has to pick one of
        // them. If it counted the other as well, the expected height would be off.
        SetSingle(tip, L"One block of text");
        return tip;
    }
};

TEST_F(TooltipLayoutTest, TheWindowStacksTheObjectsTheStyleAsksFor) {
    // The bare pass has to come first, since nothing in the loop unloads the theme again.
    for (const bool themed : {false, true}) {
        if (themed) UseDefaultTheme();
        for (const int style : {0, 1, 2, 3, 4, 7, 8, 11, 12}) {
            for (int direction = 0; direction <= 8; ++direction) {
                SCOPED_TRACE(testing::Message() << (themed ? "themed" : "bare") << " style " << style
                                                << " direction " << direction);
                C* tip = Filled(style, direction);
                ASSERT_TRUE(tip);
                ASSERT_EQ(Build(tip), S_OK);
                const tooltip::TooltipSettings& s = tip->Settings();
                const tooltip::StyleTraits traits = tooltip::TraitsOf(style);
                const SIZE arrow = ArrowSize(s, direction);
                // Checked before the sums below use the arrow: if the images silently failed to
                // load, the themed pass would only repeat the bare one.
                EXPECT_EQ(arrow.cx > 0, themed && direction < 8);
                const SIZE hover = tooltip::ImageSize(s.rowHover);
                const SIZE button = tooltip::ImageSize(s.button);
                // Rows and button take their height from their images. Without a theme the
                // fallbacks are 24 and 21.
                const int rowHeight = themed ? hover.cy : 24;
                const int buttonHeight = themed ? button.cy : 21;
                ASSERT_EQ(rowHeight > 0 && buttonHeight > 0, true);

                // The sum starts from the default width and the 17 pixels of height that are there
                // whatever the style shows. Bare, with title, rows and button, it comes to 17 + 27
                // + (2 * 24 + 5) + (21 + 6) = 124.
                int width = 255;
                int height = 17;
                // An arrow adds 4 pixels less than its own size, so one 12 high makes the window 8
                // taller. Side arrows widen the window in the same way instead of taking room from
                // the content.
                if (TopOrBottom(direction) && arrow.cy) height += arrow.cy - 4;
                if (LeftOrRight(direction) && arrow.cx) width += arrow.cx - 4;
                if (traits.title) height += 27;
                if (traits.singleBody) {
                    ASSERT_TRUE(tip->SingleText());
                    // The height of wrapped text depends on the font, so it is measured and not
                    // predicted. The check above 1 keeps an empty box from passing as a correct
                    // sum.
                    const RECT& b = tip->SingleText()->bounds;
                    EXPECT_GT(b.bottom - b.top, 1);
                    height += b.bottom - b.top;
                } else {
                    height += 2 * rowHeight + 5;
                    EXPECT_EQ(Row(tip, 1)->bounds.bottom - Row(tip, 1)->bounds.top, rowHeight);
                }
                if (traits.button) {
                    height += buttonHeight + 6;
                    EXPECT_EQ(tip->Button()->bounds.bottom - tip->Button()->bounds.top, buttonHeight);
                }
                const SIZE size = WindowSize(tip->m_hWnd);
                EXPECT_EQ(size.cx, width);
                EXPECT_EQ(size.cy, height);
                // Delete icons only on styles 8 to 11 with the icon there.
                if (!traits.singleBody) {
                    EXPECT_EQ(!IsRectEmpty(&Row(tip, 1)->deleteRect), traits.deleteIcons && themed);
                }
                // An object may be null or merely hidden when the style does not ask for it; both
                // count as absent.
                EXPECT_EQ(tip->Title() && tip->Title()->visible, traits.title);
                EXPECT_EQ(tip->Button() && tip->Button()->visible, traits.button);
                // The loops make 2 * 9 * 9 = 162 tooltips, so each one goes before the next is
                // made.
                Destroy(tip);
            }
        }
    }
}

TEST_F(TooltipLayoutTest, WidthRowLimitAndArrowOffsetAreKeptInBounds) {
    UseDefaultTheme();
    // Width 30 is raised to 60 (and kept).
    C* narrow = MakeTip([](Bag& b) { b.Set(L"Width", I4(30)).Set(L"TooltipStyle", I4(4)); });
    ASSERT_TRUE(narrow);
    ASSERT_EQ(Build(narrow), S_OK);
    EXPECT_EQ(WindowSize(narrow->m_hWnd).cx, 60);
    EXPECT_EQ(narrow->Settings().width, 60);

    // Six rows each followed by a separator, at most four laid out.
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(4)).Set(L"MaxItemCount", I4(4)); });
    ASSERT_TRUE(tip);
    for (UINT id = 1; id <= 6; ++id) {
        ASSERT_EQ(AddRow(tip, id, L"Row"), S_OK);
        ASSERT_EQ(AddSeparator(tip), S_OK);
    }
    ASSERT_EQ(Build(tip), S_OK);
    const SIZE arrow = ArrowSize(tip->Settings(), 0);
    const int row = tooltip::ImageSize(tip->Settings().rowHover).cy;
    // The limit counts rows, not separators, and the separator after the last row laid out is kept
    // too. With an arrow 12 high and rows of 24 this is 17 + 8 + 96 + 20 = 141. Style 4 adds
    // neither title nor button.
    EXPECT_EQ(WindowSize(tip->m_hWnd).cy, 17 + arrow.cy - 4 + 4 * row + 4 * 5);
    // Rows 5 and 6 stay in the list; they are only marked invisible, so a lookup by id still finds
    // them.
    for (UINT id = 1; id <= 6; ++id) EXPECT_EQ(Row(tip, id)->visible, id <= 4) << id;
    // Fewer rows on a later build hide the ones it no longer reaches.
    ASSERT_EQ(tip->SetProperty(L"MaxItemCount", I4(2)), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    EXPECT_EQ(WindowSize(tip->m_hWnd).cy, 17 + arrow.cy - 4 + 2 * row + 2 * 5);
    EXPECT_FALSE(Row(tip, 3)->visible);

    // An offset past the edge is lowered to width - arrow width (and kept).
    ASSERT_EQ(tip->SetProperty(L"ArrowOffset", I4(500)), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    // With an arrow 16 wide, 500 becomes 239, and the arrow then ends exactly at the window's
    // right edge, 255.
    EXPECT_EQ(tip->Settings().arrowOffset, 255 - arrow.cx);
    EXPECT_EQ(tip->Background()->arrow.right, 255);
}

TEST_F(TooltipLayoutTest, LongerSingleTextMakesAWiderOrTallerBox) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(0)); });
    ASSERT_TRUE(tip);
    ASSERT_EQ(SetSingle(tip, L"Hi"), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    const RECT shortBox = tip->SingleText()->bounds;
    const int shortHeight = WindowSize(tip->m_hWnd).cy;
    ASSERT_EQ(SetSingle(tip, L"Hi there"), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    const RECT wider = tip->SingleText()->bounds;
    // As long as the text fits on one line, the box grows sideways with it.
    EXPECT_GT(wider.right - wider.left, shortBox.right - shortBox.left);
    std::wstring longText;
    for (int i = 0; i < 12; ++i) longText += L"A longer notice that has to wrap. ";
    // The final 1 asks for a separator below the text, whose height is part of the last check.
    ASSERT_EQ(SetSingle(tip, longText.c_str(), 1, 7, 1), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    const RECT tall = tip->SingleText()->bounds;
    EXPECT_GT(tall.bottom - tall.top, 2 * (shortBox.bottom - shortBox.top));
    // Wrapped text has to leave at least 4 pixels free at the right of the 255 wide window.
    EXPECT_LE(tall.right, 255 - 4);
    // The separator under the text adds its 5 pixels.
    EXPECT_EQ(WindowSize(tip->m_hWnd).cy, shortHeight + (tall.bottom - tall.top) - (shortBox.bottom - shortBox.top) + 5);
}

TEST_F(TooltipLayoutTest, TheArrowTipLiesOnTheAnchor) {
    UseDefaultTheme();
    for (int direction = 0; direction <= 8; ++direction) {
        SCOPED_TRACE(direction);
        C* tip = Filled(7, direction);
        ASSERT_TRUE(tip);
        ASSERT_EQ(tip->SetProperty(L"ArrowOffset", I4(20)), S_OK);
        ASSERT_EQ(SetAnchor(tip, 400, 350), S_OK);
        ASSERT_EQ(Build(tip), S_OK);
        const SIZE size = WindowSize(tip->m_hWnd);
        // The prediction uses the size the window really got, because directions 1 and 5 depend on
        // its width, 4 and 7 on its height, and 2 and 3 on its width as well.
        const POINT tip0 = ExpectedTip(direction, 20, ArrowSize(tip->Settings(), direction), size.cx, size.cy);
        EXPECT_EQ(tip->Settings().arrowTip.x, tip0.x);
        EXPECT_EQ(tip->Settings().arrowTip.y, tip0.y);
        RECT r = WindowRect(tip->m_hWnd);
        // The window is placed so that its tip falls on the anchor. With direction 0 and an arrow
        // 16 wide, the tip is at (28, 0), so the window starts at (372, 350).
        EXPECT_EQ(r.left, 400 - tip0.x);
        EXPECT_EQ(r.top, 350 - tip0.y);
        // 867 moves it, and a later build keeps it there.
        ASSERT_EQ(SetAnchor(tip, 250, 200), S_OK);
        r = WindowRect(tip->m_hWnd);
        EXPECT_EQ(r.left, 250 - tip0.x);
        EXPECT_EQ(r.top, 200 - tip0.y);
        // The third row still fits under the default limit of four, so the window grows. For
        // directions 3, 4, 5 and 7 the tip moves down with the height, and the window must move up
        // to hold the anchor: with direction 4, a window 24 taller starts 24 higher.
        ASSERT_EQ(AddRow(tip, 3, L"Third"), S_OK);
        ASSERT_EQ(Build(tip), S_OK);
        const SIZE grown = WindowSize(tip->m_hWnd);
        const POINT tip1 = ExpectedTip(direction, 20, ArrowSize(tip->Settings(), direction), grown.cx, grown.cy);
        r = WindowRect(tip->m_hWnd);
        EXPECT_EQ(r.left, 250 - tip1.x);
        EXPECT_EQ(r.top, 200 - tip1.y);
        Destroy(tip);
    }
}

// ---------------------------------------------------------------------------
// Painting

class TooltipPaintTest : public TooltipTest {
protected:
    // The theme has to be in place before any tooltip is made, because a tooltip reads its skin
    // when its window is created.
    void SetUp() override {
        TooltipTest::SetUp();
        UseDefaultTheme();
    }
};

TEST_F(TooltipPaintTest, TheDefaultThemeHasEveryImage) {
    C* tip = MakeTip();
    ASSERT_TRUE(tip);
    const tooltip::TooltipSettings& s = tip->Settings();
    for (const CSmartImage* image : {&s.leftArrow, &s.topArrow, &s.rightArrow, &s.bottomArrow, &s.background,
                                     &s.rowHover, &s.deleteIcon, &s.button})
        EXPECT_TRUE(image->HasImage()) << static_cast<const char*>(_bstr_t(image->GetImageFile()));
    // Asserted, not expected, because the next line dereferences it.
    ASSERT_TRUE(s.titleIcon.Raw());
    EXPECT_TRUE(s.titleIcon->HasImage());
    // Five button frames; one delete icon no taller than a row.
    EXPECT_EQ(s.button.GetFrameCount(), 5);
    // The frames share the image's width, so a remainder would leave them unequal.
    EXPECT_EQ(tooltip::ImageSize(s.button).cx % 5, 0);
    EXPECT_LE(tooltip::ImageSize(s.deleteIcon).cy, tooltip::ImageSize(s.rowHover).cy);
}

TEST_F(TooltipPaintTest, TheFrontBufferIsOpaqueBodyClearAroundTheArrowAndAlphaText) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(7)).Set(L"ArrowOffset", I4(40)); });
    ASSERT_TRUE(tip);
    // Wide, heavy letters give enough dark pixels for the count below to mean something.
    ASSERT_EQ(AddRow(tip, 1, L"WWWW MMMM"), S_OK);
    ASSERT_EQ(AddSeparator(tip), S_OK);
    ASSERT_EQ(AddRow(tip, 2, L"Second"), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    EXPECT_GT(tip->Pushes(), 0);
    EXPECT_EQ(tip->FailedPushes(), 0);
    const tiptest::Pixels p = tiptest::PrintClient(tip->m_hWnd);
    ASSERT_TRUE(p.dib->Valid());
    const RECT arrow = tip->Background()->arrow;
    const RECT body = tip->Background()->body;
    // The body inside its border is opaque; beside the arrow nothing is drawn.
    EXPECT_EQ(p.Alpha(body.left + 10, body.bottom - 8), 255);
    EXPECT_EQ(p.Alpha(arrow.left - 5, 0), 0);
    EXPECT_EQ(p.Alpha(arrow.right + 5, 0), 0);
    EXPECT_GT(p.Alpha((arrow.left + arrow.right) / 2, arrow.bottom - 2), 0);
    // Text pixels (dark on the light body) keep their alpha.
    const RECT text = Row(tip, 1)->textRect;
    int dark = 0;
    int weak = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            const COLORREF c = p.At(x, y);
            // The three channels add up to 765 at most, so a sum below 300 means an average under
            // 100, which the light body does not reach.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                ++dark;
                // GDI text output leaves the alpha byte of a 32-bit bitmap at zero, so text drawn
                // without further care would be see-through in a layered window. The limit of 254
                // allows one step of rounding.
                if (p.Alpha(x, y) < 254) ++weak;
            }
        }
    }
    // Without a minimum of dark pixels, a buffer with no text at all would pass the check for weak
    // ones.
    EXPECT_GT(dark, 20);
    EXPECT_EQ(weak, 0);
    // The title's bold caption is drawn too.
    const RECT title = tip->Title()->bounds;
    EXPECT_GT(p.CountAlphaAtLeast(title, 254), 0);
}

TEST_F(TooltipPaintTest, HoverHighlightsComeAndGoWithTheMouse) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(10)); });
    ASSERT_TRUE(tip);
    ASSERT_EQ(AddRow(tip, 1, L"First"), S_OK);
    ASSERT_EQ(AddRow(tip, 2, L"Second"), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    const RECT row1 = Row(tip, 1)->bounds;
    const RECT row2 = Row(tip, 2)->bounds;
    // A point of the hover image's face, left of the text.
    const auto face = [](const RECT& r) { return POINT{r.left + 4, (r.top + r.bottom) / 2}; };
    // Sampled before any mouse move as the reference for both rows, which works because the body
    // looks the same at the two face points.
    const COLORREF plain = tiptest::PrintClient(tip->m_hWnd).At(face(row1).x, face(row1).y);
    const COLORREF iconPlain = tiptest::PrintClient(tip->m_hWnd).At(Centre(Row(tip, 1)->deleteRect).x,
                                                                   Row(tip, 1)->deleteRect.top + 1);

    Move(tip, Centre(row1));
    EXPECT_EQ(tip->HoverObject(), Row(tip, 1));
    tiptest::Pixels p = tiptest::PrintClient(tip->m_hWnd);
    const COLORREF hot = p.At(face(row1).x, face(row1).y);
    EXPECT_NE(hot, plain);
    // The point lies at the top of the icon's rectangle, so it shows that the row's highlight
    // reaches under the icon column as well.
    EXPECT_NE(p.At(Centre(Row(tip, 1)->deleteRect).x, Row(tip, 1)->deleteRect.top + 1), iconPlain);
    EXPECT_EQ(p.At(face(row2).x, face(row2).y), plain);

    // Onto the other row: the highlight moves.
    Move(tip, Centre(row2));
    p = tiptest::PrintClient(tip->m_hWnd);
    EXPECT_EQ(p.At(face(row1).x, face(row1).y), plain);
    EXPECT_EQ(p.At(face(row2).x, face(row2).y), hot);

    // Leaving the window takes it away.
    PostMessageW(tip->m_hWnd, WM_MOUSELEAVE, 0, 0);
    // The leave message was posted, so it takes effect only once the queue is pumped.
    testsupport::PumpPending();
    EXPECT_EQ(tip->HoverObject(), nullptr);
    p = tiptest::PrintClient(tip->m_hWnd);
    EXPECT_EQ(p.At(face(row2).x, face(row2).y), plain);

    // The button lights up; an empty repaint request only takes the
    // highlights away.
    const RECT button = tip->Button()->bounds;
    // Three pixels in from the left edge, to stay clear of the caption centred on the button.
    const POINT buttonFace{button.left + 3, (button.top + button.bottom) / 2};
    const COLORREF buttonPlain = tiptest::PrintClient(tip->m_hWnd).At(buttonFace.x, buttonFace.y);
    Move(tip, Centre(button));
    EXPECT_EQ(tip->Button()->hoverState, 1);
    EXPECT_NE(tiptest::PrintClient(tip->m_hWnd).At(buttonFace.x, buttonFace.y), buttonPlain);
    // Back onto a row: the button goes dark and the row stays lit.
    Move(tip, Centre(row1));
    EXPECT_EQ(tip->Button()->hoverState, 0);
    p = tiptest::PrintClient(tip->m_hWnd);
    EXPECT_EQ(p.At(buttonFace.x, buttonFace.y), buttonPlain);
    EXPECT_EQ(p.At(face(row1).x, face(row1).y), hot);
    SendMessageW(tip->m_hWnd, tooltip::kMsgRepaint, 0, 0);
    EXPECT_EQ(tiptest::PrintClient(tip->m_hWnd).At(face(row1).x, face(row1).y), plain);
    // The message changes only what is drawn; hover tracking still names the row.
    EXPECT_EQ(tip->HoverObject(), Row(tip, 1));
    EXPECT_EQ(tip->FailedPushes(), 0);
}

TEST_F(TooltipPaintTest, BuildsAndLifetimesLeaveNoGdiObjects) {
    C* tip = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(11)); });
    ASSERT_TRUE(tip);
    ASSERT_EQ(AddRow(tip, 1, L"First"), S_OK);
    ASSERT_EQ(AddSeparator(tip), S_OK);
    ASSERT_EQ(AddRow(tip, 2, L"Second", tooltip::kKindLink), S_OK);
    ASSERT_EQ(Build(tip), S_OK);
    {
        // Counting starts after a first build, so objects created once and then kept are not taken
        // for growth. A single object lost per build would show up as 1000.
        testsupport::GdiObjectCounter gdi;
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(Build(tip), S_OK);
        EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    }
    // Destroyed before the second counter starts; otherwise the objects it frees would lower the
    // count and could hide a loss in the cycles.
    Destroy(tip);
    testsupport::PumpPending();

    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 100; ++i) {
        C* cycle = MakeTip([](Bag& b) { b.Set(L"TooltipStyle", I4(3)); });
        ASSERT_TRUE(cycle);
        SetSingle(cycle, L"Cycle");
        ASSERT_EQ(Build(cycle), S_OK);
        ASSERT_EQ(Timed(cycle, C::kCmdShow, 0.0f), S_OK);
        // Closing destroys the window while the component lives on, so every cycle covers the
        // window's end and the component's end separately.
        SendMessageW(cycle->m_hWnd, WM_CLOSE, 0, 0);
        Destroy(cycle);
    }
    testsupport::PumpPending();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
