// The trade-management leaf items driven alone: link layout and wrapping,
// states that follow the mouse with their invalidation, text and button
// pixels in a DIB, the 2057 notification (and a parent that deletes the
// clicked item meanwhile), the image's layout and timer, the list
// operations, and the GDI objects of many draw cycles.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richedit/test_gif.h"
#include "support/gdi_counter.h"
#include "trade_management_test_support.h"
#include "vuruzo/colorize.h"

namespace {

using tmtest::ClickRecorder;
using tmtest::CountColour;
using tmtest::Guarded;
using tmtest::InkBox;
using tmtest::StripImage;
using tmtest::TMItemTest;

// The drawing tests fill the DIB with this before drawing and pass it to InkBox as the background,
// so a colour under test must differ from it to count as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A wrapped line holds only a start and a count into the caption, so the caption must be the same
// string that was wrapped. A start past its end would make substr throw.
std::wstring Text(const std::wstring& s, const TMTextLine& line) {
    return s.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.count));
}

// Measures with whatever font is selected into the DC, so the caller selects the font that the
// wrapping used, or the widths can't be compared. If the call fails, the zeroed size gives 0.
int Extent(HDC dc, const std::wstring& s) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
}

// Taking references lets a returned RECT be compared directly, which the pointers of EqualRect
// don't allow for a temporary.
bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

// Takes the rectangle by value, so the item's own rectangle stays as it was.
RECT Shifted(RECT rc, int dx, int dy) {
    ::OffsetRect(&rc, dx, dy);
    return rc;
}

// ---- link layout and wrapping -------------------------------------------------

TEST_F(TMItemTest, ALinkTakesOneMeasuredLineCutToTheSlot) {
    Load();
    platform::DibSection dib(400, 100);
    const std::wstring shortText = L"Order 1234";
    const std::wstring longText = L"A caption far wider than the narrow slot it is given";
    RECT measured{};
    {
        // The font is selected only inside this block. The link then gets a DC without it and has
        // to select the font itself to arrive at the same width.
        WTL::CSelectObject font(dib.Dc(), res.currentFont);
        ::DrawTextW(dib.Dc(), shortText.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    const LONG w = measured.right - measured.left;
    // The last row makes a slot three pixels narrower than the caption, so the width has to be
    // well above zero for that slot to be a real one.
    ASSERT_GT(w, 20);
    // Each row pairs a slot with the rectangle the link must take in it. In the first, the caption
    // ends before the slot does and the right edge is 10 + w. In the last, the slot is 3 pixels
    // too narrow but 40 high, so the link fills it on all four sides.
    struct Row {
        const std::wstring* text;
        RECT available;
        RECT expected;
    } rows[] = {
        {&shortText, {10, 5, 300, 25}, {10, 5, 10 + w, 25}},
        {&shortText, {10, 5, 300, 15}, {10, 5, 10 + w, 25}},     // lower than 20: still 20 high
        {&shortText, {10, 5, 300, 41}, {10, 5, 10 + w, 41}},     // higher than 20: the slot's bottom
        {&longText, {10, 5, 60, 25}, {10, 5, 60, 25}},           // cut to the slot's right edge
        {&shortText, {10, 5, 10 + w - 3, 45}, {10, 5, 10 + w - 3, 45}},
    };
    for (const Row& row : rows) {
        CTradeManagementLink link(res);
        link.SetText(*row.text);
        // The returned size must agree with the stored rectangle: a slot from 5 to 15 still gives
        // a bottom of 25 and a cy of 20.
        const SIZE size = link.Layout(res, row.available, dib.Dc());
        EXPECT_TRUE(::EqualRect(&link.GetRect(), &row.expected))
            << link.GetRect().left << "," << link.GetRect().top << "," << link.GetRect().right << ","
            << link.GetRect().bottom;
        EXPECT_EQ(size.cx, row.expected.right - row.expected.left);
        EXPECT_EQ(size.cy, row.expected.bottom - row.expected.top);
    }
}

TEST_F(TMItemTest, WrappingBreaksAtTheLastCharacterThatFitsAndEndsWithAnEllipsis) {
    Load();
    platform::DibSection dib(200, 60);
    // WrapTMText is given no font, only the DC, so the font stays selected for the whole test and
    // Extent measures with the same one.
    WTL::CSelectObject font(dib.Dc(), res.currentFont);
    const RECT slot{10, 4, 70, 40};  // 60 wide, 36 high
    const int width = slot.right - slot.left;
    const std::wstring twoLines = L"abcdefghijklmnop";
    const std::wstring longer = L"abcdefghijklmnopqrstuvwxyz0123456789abcdefghij";
    // If the sixteen letters fitted into 60 pixels there would be no break, and the checks on the
    // second line would have nothing to test.
    ASSERT_GT(Extent(dib.Dc(), twoLines), width);

    // Text that fits in two lines: both drawn as they fit, no ellipsis.
    std::vector<TMTextLine> lines = WrapTMText(dib.Dc(), twoLines, slot);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_LE(Extent(dib.Dc(), Text(twoLines, lines[0])), width);
    // One more character must be too wide. Together with the check before it, this pins the break:
    // if the line holds n characters, n fit into 60 pixels and n + 1 don't.
    EXPECT_GT(Extent(dib.Dc(), twoLines.substr(0, static_cast<size_t>(lines[0].count) + 1)), width);
    // The second line starts exactly where the first ended and runs to the end of the text, so no
    // character is lost or repeated at the break.
    EXPECT_EQ(lines[1].start, lines[0].count);
    EXPECT_EQ(lines[1].start + lines[1].count, static_cast<int>(twoLines.size()));
    EXPECT_FALSE(lines[0].ellipsis || lines[1].ellipsis);
    // The two lines share the slot: the first is anchored to its top, and the second reaches down
    // to its bottom.
    EXPECT_EQ(lines[0].rect.top, slot.top);
    EXPECT_GT(lines[1].rect.top, slot.top);
    EXPECT_EQ(lines[1].rect.bottom, slot.bottom);

    // More than two lines: the second one takes all the rest with an ellipsis.
    lines = WrapTMText(dib.Dc(), longer, slot);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].ellipsis);
    EXPECT_GT(Extent(dib.Dc(), longer.substr(0, static_cast<size_t>(lines[0].count) + 1)), width);
    EXPECT_TRUE(lines[1].ellipsis);
    EXPECT_EQ(lines[1].start, lines[0].count);
    // The count of an ellipsis line covers the whole remaining text, not just the part that can be
    // seen. Code that draws it has to do the shortening.
    EXPECT_EQ(lines[1].start + lines[1].count, static_cast<int>(longer.size()));

    EXPECT_TRUE(WrapTMText(dib.Dc(), L"", slot).empty());

    // The link draws these lines: ink in both line bands, none for an empty text.
    dib.Fill(kWhite);
    CTradeManagementLink link(res);
    link.SetText(longer);
    link.Layout(res, slot, dib.Dc());
    link.Draw(res, dib.Dc(), slot);
    // The first band stops where the second line starts. The bands don't overlap, so ink in each
    // one proves that its own line was drawn.
    const RECT firstBand{slot.left, lines[0].rect.top, slot.right, lines[1].rect.top};
    const RECT secondBand{slot.left, lines[1].rect.top, slot.right, slot.bottom};
    // White left in the band shows that the text is drawn over the background without filling it.
    EXPECT_GT(CountColour(dib, kWhite, firstBand), 0);
    EXPECT_NE(InkBox(dib, kWhite, firstBand).right, 0);
    EXPECT_NE(InkBox(dib, kWhite, secondBand).right, 0);
    dib.Fill(kWhite);
    CTradeManagementLink empty(res);
    empty.Layout(res, slot, dib.Dc());
    empty.Draw(res, dib.Dc(), slot);
    // All 12000 pixels are still white, so an empty link draws neither text nor a background.
    EXPECT_EQ(CountColour(dib, kWhite, RECT{0, 0, 200, 60}), 200 * 60);
}

// ---- states, invalidation, text colour ------------------------------------------

TEST_F(TMItemTest, LinkAndButtonStatesFollowTheMouseAndInvalidateTheScrolledRect) {
    Load();
    ::SetScrollRange(ctrl, SB_VERT, 0, 1000, FALSE);
    ::SetScrollRange(ctrl, SB_HORZ, 0, 1000, FALSE);
    ::SetScrollPos(ctrl, SB_VERT, 30, FALSE);
    ::SetScrollPos(ctrl, SB_HORZ, 5, FALSE);
    // This DIB only lends its DC to Layout. Nothing is drawn in it, so it may be smaller than the
    // items.
    platform::DibSection dib(10, 10);

    CTradeManagementLink link(res);
    link.SetText(L"Link");
    link.SetNotify(4, L"o1", L"c1");
    link.Layout(res, RECT{50, 60, 250, 80}, dib.Dc());
    CTradeManagementButton button(TRUE);
    button.SetSize(60, 18);
    button.SetNotify(6, L"o1", L"");
    // The slot's bottom of 0 lies above its top. A button takes its height from SetSize, so the
    // slot needs to give only a position and a right limit.
    button.Layout(res, RECT{50, 60, 250, 0}, dib.Dc());
    CTradeManagementObject* items[] = {&link, &button};
    for (CTradeManagementObject* item : items) {
        SCOPED_TRACE(item->GetType());
        // Made anew for each item, so the count of clicks starts at zero for the button as well.
        ClickRecorder parent(host());
        // Item rectangles are in scrolled content coordinates, while the update rectangle is in
        // client coordinates. With the scroll positions at 5 and 30, an item at (50, 60) must be
        // invalidated at (45, 30).
        const RECT expected = Shifted(item->GetRect(), -5, -30);
        const POINT pt{item->GetRect().left + 2, item->GetRect().top + 2};
        // Takes whatever is already waiting to be repainted, so the first step sees only its own
        // invalidation.
        TakeUpdateRect();
        // Move, leave and press each come twice. The first call changes the state and invalidates;
        // the repeat finds the state already set and must not cause another repaint. The release
        // goes from pressed back to hot, not to normal, because the mouse is still over the item.
        struct Step {
            int action;  // 0 move, 1 leave, 2 press, 3 release
            int state;
            bool invalidates;
        } steps[] = {{0, 1, true}, {0, 1, false}, {1, 0, true}, {1, 0, false},
                     {2, 2, true}, {2, 2, false}, {3, 1, true}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.action);
            BOOL answer = FALSE;
            switch (s.action) {
            case 0: answer = item->OnMouseMove(pt, ctrl); break;
            case 1: answer = item->OnMouseLeave(ctrl); break;
            case 2: answer = item->OnLButtonDown(pt, ctrl); break;
            default: answer = item->OnLButtonUp(pt, ctrl); break;
            }
            // The handlers answer TRUE even when the state didn't change, so the answer doesn't
            // tell whether a repaint was asked for.
            EXPECT_TRUE(answer);
            EXPECT_EQ(item->GetState(), s.state);
            const RECT update = TakeUpdateRect();
            if (s.invalidates) {
                EXPECT_TRUE(::EqualRect(&update, &expected))
                    << update.left << "," << update.top << "," << update.right << "," << update.bottom;
            } else {
                EXPECT_TRUE(::IsRectEmpty(&update));
            }
        }
        // Of the seven steps only the release notifies the parent; the press alone sends nothing.
        ASSERT_EQ(parent.clicks.size(), 1u);
        EXPECT_EQ(parent.clicks[0].code, item->GetNotifyCode());
    }
}

TEST_F(TMItemTest, TextTakesTheStatesColour) {
    Load(res, fonts, -40);
    platform::DibSection dib(300, 60);
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(150, 0, 150)};
    CTradeManagementLink link(res);
    link.SetText(L"MWMW");
    // The arguments are the colours for normal, hot and pressed, then a fourth that none of the
    // steps below selects. It must therefore stay absent from all four drawings.
    link.SetColours(colours[0], colours[1], colours[2], colours[3]);
    link.Layout(res, RECT{5, 5, 295, 55}, dib.Dc());
    const RECT all{0, 0, 300, 60};
    const POINT pt{10, 10};
    // normal, hot (move), pressed (press), normal (leave)
    const int expected[] = {0, 1, 2, 0};
    // The steps build on each other: the press in pass 2 follows the move in pass 1, and the leave
    // in pass 3 takes the link from pressed straight to normal. With a null window the handlers
    // still change the state.
    for (int i = 0; i < 4; ++i) {
        if (i == 1) link.OnMouseMove(pt, nullptr);
        if (i == 2) link.OnLButtonDown(pt, nullptr);
        if (i == 3) link.OnMouseLeave(nullptr);
        dib.Fill(kWhite);
        link.Draw(res, dib.Dc(), all);
        const COLORREF want = colours[expected[i]];
        // Only exact matches count. Smoothed glyph edges are blends with white that belong to no
        // listed colour, so enough solid pixels of the wanted colour and none of the others are
        // required.
        EXPECT_GT(CountColour(dib, want, all), 40) << i;
        for (COLORREF other : colours) {
            if (other == want) continue;
            EXPECT_EQ(CountColour(dib, other, all), 0) << i;
        }
    }

    // A button's text is drawn in its text colour in the current font.
    CTradeManagementButton button(FALSE);
    button.SetFrame(FALSE);
    button.SetSize(200, 50);
    button.SetText(L"MWMW");
    button.SetTextColour(RGB(0, 120, 200));
    button.Layout(res, RECT{5, 5, 295, 0}, dib.Dc());
    dib.Fill(kWhite);
    button.Draw(res, dib.Dc(), all);
    EXPECT_GT(CountColour(dib, RGB(0, 120, 200), all), 40);
}

// ---- button drawing -----------------------------------------------------------

constexpr COLORREF kStrip[4] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(200, 200, 40)};
// Each frame is one flat colour, different from the other and from white, so a single pixel tells
// which frame was drawn.
constexpr COLORREF kIconColours[2] = {RGB(10, 10, 10), RGB(250, 120, 0)};

TEST_F(TMItemTest, ButtonBackgroundsFramesAndIconsByState) {
    Load();
    StripImage strip(L"tm_bg", 12, 12, {kStrip[0], kStrip[1], kStrip[2], kStrip[3]});
    StripImage icon(L"tm_icon", 10, 10, {kIconColours[0], kIconColours[1]});
    ASSERT_TRUE(strip.Saved() && icon.Saved());
    res.buttonImage.SetImage(strip.Path());
    // The state number picks the frame, so the strip needs one frame for each of the states 0 to
    // 3.
    res.buttonImage.m_nFrameCount = 4;
    platform::DibSection dib(120, 60);
    const RECT all{0, 0, 120, 60};
    // Lies inside the buttons of this test, which are laid out from (20, 20) and are 40 by 22.
    const POINT pt{25, 25};

    // Drives a button into state 0..3 (3: disabled) and draws it.
    const auto drawIn = [&](CTradeManagementButton& b, int state) {
        // Enabling and leaving first brings the button back to state 0 whatever the last call left
        // behind, so the states can be driven in any order.
        b.SetEnabled(TRUE);
        b.OnMouseLeave(nullptr);
        if (state == 1) b.OnMouseMove(pt, nullptr);
        if (state == 2) b.OnLButtonDown(pt, nullptr);
        if (state == 3) b.SetEnabled(FALSE);
        dib.Fill(kWhite);
        b.Draw(res, dib.Dc(), all);
    };

    // Shared and own background: the state's frame of the strip.
    CTradeManagementButton shared(TRUE);
    CTradeManagementButton own(FALSE);
    own.SetBackground(strip.Path(), false);
    for (CTradeManagementButton* b : {&shared, &own}) {
        b->SetSize(40, 22);
        b->Layout(res, RECT{20, 20, 100, 0}, dib.Dc());
        for (int state = 0; state < 4; ++state) {
            drawIn(*b, state);
            // The pixel is the middle of the button: 20 + 40 / 2 = 40 across and 20 + 22 / 2 = 31
            // down.
            EXPECT_EQ(dib.At(40, 31), kStrip[state]) << state;
            // Read after the drawing on purpose: for a disabled button it is Draw that sets state
            // 3.
            EXPECT_EQ(b->GetState(), state);
        }
    }

    // Frame only: a one-pixel frame in the state's colour, none in state 0
    // unless always-frame, colourised when the resources say so.
    const COLORREF frames[4] = {RGB(90, 0, 0), RGB(0, 90, 0), RGB(0, 0, 90), RGB(90, 90, 0)};
    for (bool always : {false, true}) {
        for (bool colourise : {false, true}) {
            SCOPED_TRACE(testing::Message() << always << colourise);
            // The tint is global and UIColorize below reads it too, so it has to be set before
            // both the drawing and the expected colour.
            UISetColorizeTint(colourise ? RGB(200, 60, 60) : CLR_NONE);
            res.colorize = colourise;
            CTradeManagementButton b(FALSE);
            b.SetSize(40, 22);
            b.SetAlwaysFrame(always ? TRUE : FALSE);
            b.SetFrameColours(frames[0], frames[1], frames[2], frames[3]);
            b.Layout(res, RECT{20, 20, 100, 0}, dib.Dc());
            for (int state = 0; state < 4; ++state) {
                drawIn(b, state);
                const COLORREF want = colourise ? UIColorize(frames[state]) : frames[state];
                // Without always-frame, only state 0 goes unframed; the hot, pressed and disabled
                // states each show their own colour.
                const bool framed = always || state != 0;
                EXPECT_EQ(dib.At(20, 31), framed ? want : kWhite) << state;   // left edge
                EXPECT_EQ(dib.At(40, 20), framed ? want : kWhite) << state;   // top edge
                EXPECT_EQ(dib.At(40, 31), kWhite) << state;                   // inside
            }
        }
    }
    // Puts the global tint back, so that later drawing in this process isn't colourised.
    UISetColorizeTint(CLR_NONE);
    res.colorize = false;

    // The icon: frame 0, frame 1 when disabled; centred or at its offset.
    CTradeManagementButton centred(FALSE);
    // With the frame off, the icon is the only ink, and InkBox gives its exact place, also when
    // the button is disabled.
    centred.SetFrame(FALSE);
    centred.SetSize(40, 22);
    centred.SetIcon(icon.Path(), 2);
    centred.Layout(res, RECT{20, 20, 100, 0}, dib.Dc());
    drawIn(centred, 0);
    // 20 + (40 - 10) / 2 = 35, 20 + (22 - 10) / 2 = 26
    EXPECT_TRUE(SameRect(InkBox(dib, kWhite, all), RECT{35, 26, 45, 36}));
    EXPECT_EQ(dib.At(40, 31), kIconColours[0]);
    drawIn(centred, 3);
    EXPECT_EQ(dib.At(40, 31), kIconColours[1]);

    CTradeManagementButton offset(FALSE);
    offset.SetFrame(FALSE);
    offset.SetCentred(FALSE);
    offset.SetSize(40, 22);
    offset.SetIcon(icon.Path(), 2);
    // The offset counts from the button's top left corner and ignores its size: 20 + 5 = 25 and 20
    // + 3 = 23, with the icon's 10 pixels added for the far edges.
    offset.SetIconOffset(5, 3);
    offset.Layout(res, RECT{20, 20, 100, 0}, dib.Dc());
    drawIn(offset, 0);
    EXPECT_TRUE(SameRect(InkBox(dib, kWhite, all), RECT{25, 23, 35, 33}));
}

TEST_F(TMItemTest, ButtonTextIsCentredOrAtItsOffset) {
    Load(res, fonts, -20);
    platform::DibSection dib(200, 60);
    const RECT all{0, 0, 200, 60};
    for (bool centred : {true, false}) {
        CTradeManagementButton b(FALSE);
        b.SetFrame(FALSE);
        b.SetCentred(centred ? TRUE : FALSE);
        b.SetSize(160, 40);
        b.SetText(L"OK");
        b.SetTextColour(RGB(0, 0, 0));
        // Set in both passes, so the centred one also shows that the offset has no effect there.
        // Moving the text by 8 would change the difference of the two gaps by 16, far above the
        // tolerance.
        b.SetTextOffset(8, 1);
        b.Layout(res, RECT{20, 10, 190, 0}, dib.Dc());
        dib.Fill(kWhite);
        b.Draw(res, dib.Dc(), all);
        const RECT ink = InkBox(dib, kWhite, all);
        ASSERT_FALSE(::IsRectEmpty(&ink));
        if (centred) {
            // Compares the gap on the left with the one on the right in a button from 20 to 180. A
            // few pixels are allowed, since the ink of a glyph needn't fill the width it is
            // measured with.
            EXPECT_LE(std::abs((ink.left - 20) - (180 - ink.right)), 3);
        } else {
            // The text starts at 20 + 8 = 28. Its first ink may lie a little further right,
            // because a glyph can have empty space before it.
            EXPECT_GE(ink.left, 28);
            EXPECT_LT(ink.left, 28 + 6);
        }
    }
}

TEST_F(TMItemTest, ADisabledButtonIgnoresPressAndReleaseButStillTurnsHot) {
    Load();
    ClickRecorder parent(host());
    platform::DibSection dib(100, 40);
    CTradeManagementButton b(TRUE);
    b.SetSize(40, 22);
    b.SetEnabled(FALSE);
    b.SetNotify(6, L"o", L"");
    b.Layout(res, RECT{0, 0, 100, 0}, dib.Dc());
    const POINT pt{5, 5};
    EXPECT_TRUE(b.OnMouseMove(pt, ctrl));
    // Hot, not disabled: until the next drawing the state says nothing about whether the button is
    // enabled.
    EXPECT_EQ(b.GetState(), 1);
    // A refused press or release returns FALSE and leaves the state alone, unlike on an enabled
    // item, where both answer TRUE.
    EXPECT_FALSE(b.OnLButtonDown(pt, ctrl));
    EXPECT_EQ(b.GetState(), 1);
    EXPECT_FALSE(b.OnLButtonUp(pt, ctrl));
    EXPECT_TRUE(parent.clicks.empty());
    // Drawing replaces the hot state with the disabled one, so the user doesn't see a disabled
    // button light up.
    b.Draw(res, dib.Dc(), RECT{0, 0, 100, 40});
    EXPECT_EQ(b.GetState(), 3);
}

// ---- notification -------------------------------------------------------------

TEST_F(TMItemTest, AClickSendsTheRecordToTheParentOfTheWindow) {
    Load();
    platform::DibSection dib(100, 40);
    CTradeManagementLink link(res);
    link.SetText(L"x");
    link.SetNotify(1, L"order-7", L"");
    CTradeManagementGif image(ctrl);
    image.SetNotify(2, L"order-7", L"ShopA");
    CTradeManagementButton button(TRUE);
    button.SetSize(20, 20);
    button.SetNotify(3, L"order-7", L"sku-9");
    CTradeManagementObject* items[] = {&link, &image, &button};
    for (CTradeManagementObject* item : items) {
        SCOPED_TRACE(item->GetType());
        item->Layout(res, RECT{0, 0, 100, 0}, dib.Dc());
        const POINT pt{1, 1};
        {
            // The block ends this recorder before the next one is set up on the same window.
            ClickRecorder parent(host());
            // No press came before, and the click is still sent: a release doesn't check that the
            // item was pressed.
            EXPECT_TRUE(item->OnLButtonUp(pt, ctrl));
            ASSERT_EQ(parent.clicks.size(), 1u);
            EXPECT_EQ(parent.clicks[0].id, static_cast<WPARAM>(tmtest::kCtrlId));
            EXPECT_EQ(parent.clicks[0].code, item->GetNotifyCode());
            EXPECT_EQ(parent.clicks[0].first, item->GetNotifyFirst());
            EXPECT_EQ(parent.clicks[0].second, item->GetNotifySecond());
        }
        // No window, or a window without parent: nothing is sent.
        ClickRecorder parent(host());
        item->OnLButtonUp(pt, nullptr);
        item->OnLButtonUp(pt, host());
        EXPECT_TRUE(parent.clicks.empty());
    }
}

TEST_F(TMItemTest, AParentThatDeletesTheClickedItemCausesNoUseOfFreedMemory) {
    Load();
    platform::DibSection dib(100, 40);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The list owns its items, so the raw pointer kept in clicked is valid only until the list
        // is emptied.
        TMObjectList list;
        CTradeManagementObject* clicked = nullptr;
        if (kind == 0) {
            auto* link = new Guarded<CTradeManagementLink>(res);
            link->SetText(L"link");
            clicked = link;
        } else if (kind == 1) {
            clicked = new Guarded<CTradeManagementGif>(ctrl);
        } else {
            auto* button = new Guarded<CTradeManagementButton>(TRUE);
            button->SetSize(20, 20);
            clicked = button;
        }
        list.emplace_back(clicked);
        // A second item makes the parent's handler clear a whole list, not just the clicked item.
        list.emplace_back(new Guarded<CTradeManagementLink>(res));
        clicked->SetNotify(5, L"first", L"second");
        clicked->Layout(res, RECT{0, 0, 100, 0}, dib.Dc());
        // The handler runs while OnLButtonUp is still sending, so the item is destroyed inside its
        // own member function. After the send, that function may no longer touch its members.
        ClickRecorder parent(host(), [&] { CTradeManagementObjects::DeleteAll(list); });
        const POINT pt{2, 2};
        clicked->OnLButtonDown(pt, ctrl);
        // From here on clicked dangles. The checks below therefore read only the recorder and the
        // list.
        EXPECT_TRUE(clicked->OnLButtonUp(pt, ctrl));
        ASSERT_EQ(parent.clicks.size(), 1u);
        EXPECT_EQ(parent.clicks[0].first, L"first");
        EXPECT_TRUE(list.empty());
    }
}

// ---- image --------------------------------------------------------------------

TEST_F(TMItemTest, AnImageIsCentredVerticallyWithBothHalvesTruncated) {
    Load();
    const std::wstring seven = testgif::WriteGif(L"tm_seven", 6, 7, {10, 10});
    const std::wstring eight = testgif::WriteGif(L"tm_eight", 6, 8, {10});
    platform::DibSection dib(10, 10);
    // The top is 10 + (slot - image) / 2 and the bottom is 10 + (slot + image) / 2, each cut
    // towards zero on its own. While the first half is positive, both lose the same fraction and
    // the height is kept. Once it is negative, the cut moves the top down, which can cost one
    // pixel.
    struct Row {
        const std::wstring* file;  // null: no image (20 x 20)
        int slotHeight;
        LONG top, bottom, right;
    } rows[] = {
        {nullptr, 0, 10, 30, 25},     // no slot height: at the top, its own height
        {nullptr, 30, 15, 35, 25},
        {nullptr, 4, 2, 22, 25},      // higher than the slot: overhangs both sides
        {nullptr, 5, 3, 22, 25},      // (5 - 20) / 2 = -7, (5 + 20) / 2 = 12: 19 high
        {&seven, 30, 21, 28, 11},     // 23 / 2 = 11, 37 / 2 = 18
        {&seven, 31, 22, 29, 11},
        {&eight, 31, 21, 29, 11},     // 23 / 2 = 11, 39 / 2 = 19
        {&eight, 30, 21, 29, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.slotHeight << (row.file ? " file" : ""));
        CTradeManagementGif image(ctrl);
        if (row.file) image.SetImage(*row.file);
        // The width comes from the image alone: the slot reaches to 200, yet the right edge is 5 +
        // 20 or 5 + 6.
        const SIZE size = image.Layout(res, RECT{5, 10, 200, 10 + row.slotHeight}, dib.Dc());
        EXPECT_EQ(image.GetRect().left, 5);
        EXPECT_EQ(image.GetRect().right, row.right);
        EXPECT_EQ(image.GetRect().top, row.top);
        EXPECT_EQ(image.GetRect().bottom, row.bottom);
        EXPECT_EQ(size.cy, row.bottom - row.top);
        EXPECT_EQ(size.cx, row.right - 5);
    }
    ::DeleteFileW(seven.c_str());
    ::DeleteFileW(eight.c_str());
}

TEST_F(TMItemTest, AnImageAnimatesOnItsOwnTimerAndAgainWhenShownAfterHiding) {
    Load();
    const std::wstring gif = testgif::WriteGif(L"tm_anim", 4, 4, {10, 10});  // 100 ms per frame
    CTradeManagementGif a(ctrl);
    CTradeManagementGif b(ctrl);
    a.SetImage(gif);
    b.SetImage(gif);
    // Both images show the same file in the same window, so only different ids let each one
    // recognise its own ticks.
    EXPECT_NE(a.Animation().GetTimerId(), b.Animation().GetTimerId());
    EXPECT_TRUE(a.Animation().IsTimerRunning());

    ::Sleep(130);  // past one frame's delay
    // The frame is already due here, so the refusal can come only from the foreign id, not from
    // the time.
    EXPECT_FALSE(a.OnTimer(b.Animation().GetTimerId(), ctrl));
    EXPECT_FALSE(a.OnTimer(12345, ctrl));
    // The step depends on the time passed, not on the number of ticks: 130 ms is past the 100 ms
    // of frame 0 but short of the end of frame 1.
    EXPECT_TRUE(a.OnTimer(a.Animation().GetTimerId(), ctrl));
    EXPECT_EQ(a.Animation().GetCurrentFrame(), 1);
    EXPECT_FALSE(a.OnTimer(a.Animation().GetTimerId(), ctrl));  // no time passed: same frame

    // Hidden: its next tick stops the timer.
    a.SetVisible(FALSE);
    ::Sleep(110);
    // Hiding alone doesn't stop the timer; this tick is what notices it. The return value is left
    // unchecked because only the stop matters.
    a.OnTimer(a.Animation().GetTimerId(), ctrl);
    EXPECT_FALSE(a.Animation().IsTimerRunning());
    // Shown again, it animates again.
    a.SetVisible(TRUE);
    // Showing the image restarts the timer at once, without waiting for a new SetImage or a
    // drawing.
    EXPECT_TRUE(a.Animation().IsTimerRunning());
    ::Sleep(110);
    EXPECT_TRUE(a.OnTimer(a.Animation().GetTimerId(), ctrl));

    // A still image runs no timer.
    const std::wstring still = testgif::WriteGif(L"tm_still", 4, 4, {10});
    CTradeManagementGif c(ctrl);
    c.SetImage(still);
    // A single frame has nothing to advance to, even though the file gives it a delay.
    EXPECT_FALSE(c.Animation().IsTimerRunning());
    ::DeleteFileW(gif.c_str());
    ::DeleteFileW(still.c_str());
}

// ---- list operations ----------------------------------------------------------

class Probe : public CTradeManagementObject {
public:
    // Sets the rectangle directly, because this class's Layout places nothing. With hits false,
    // the item refuses even points inside its rectangle.
    Probe(RECT rc, bool hits, int* destroyed) : hits_(hits), destroyed_(destroyed) { rect_ = rc; }
    ~Probe() override {
        // Counts the destruction in the test's variable, so that one must outlive the probe. A
        // null pointer turns the counting off.
        if (destroyed_) ++*destroyed_;
    }
    int GetType() const override { return 99; }
    void Draw(const TMResources&, HDC, const RECT&) override { ++draws; }
    SIZE Layout(const TMResources&, const RECT&, HDC) override { return SIZE{}; }
    // PtInRect leaves out the right and bottom edges, so a probe from 0 to 50 is hit at 49 but not
    // at 50.
    BOOL HitTest(const POINT& pt) override { return hits_ && ::PtInRect(&rect_, pt); }
    BOOL GetToolTip(std::wstring*) override { return FALSE; }
    BOOL OnMouseMove(const POINT&, HWND) override { return FALSE; }
    BOOL OnMouseLeave(HWND) override { return FALSE; }
    BOOL OnLButtonDown(const POINT&, HWND) override { return FALSE; }
    BOOL OnLButtonUp(const POINT&, HWND) override { return FALSE; }
    int draws = 0;

private:
    bool hits_;
    int* destroyed_;
};

TEST_F(TMItemTest, ListOperationsSkipNullHiddenAndOutsideItems) {
    Load();
    // Declared before the list, so it still exists if the list destroys items at the end of the
    // test.
    int destroyed = 0;
    TMObjectList list;
    auto* hidden = new Probe({0, 0, 50, 50}, true, &destroyed);
    hidden->SetVisible(FALSE);
    auto* refuses = new Probe({0, 0, 50, 50}, false, &destroyed);
    auto* first = new Probe({0, 0, 50, 50}, true, &destroyed);
    auto* second = new Probe({0, 0, 50, 50}, true, &destroyed);
    auto* outside = new Probe({200, 200, 250, 250}, true, &destroyed);
    list.emplace_back(nullptr);
    list.emplace_back(hidden);
    list.emplace_back(refuses);
    list.emplace_back(first);
    list.emplace_back(second);
    list.emplace_back(outside);

    platform::DibSection dib(10, 10);
    // The clip is 100 by 100: the item at 200 is skipped, while the one that refuses hits is
    // drawn, since drawing doesn't ask HitTest.
    CTradeManagementObjects::Draw(list, res, dib.Dc(), RECT{0, 0, 100, 100});
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(refuses->draws, 1);
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(second->draws, 1);
    EXPECT_EQ(outside->draws, 0);

    // Four items cover this point. The hidden and the refusing one are passed over, and of the two
    // that remain the earlier in the list wins.
    EXPECT_EQ(CTradeManagementObjects::HitTest(list, POINT{10, 10}), first);
    EXPECT_EQ(CTradeManagementObjects::HitTest(list, POINT{210, 210}), outside);
    EXPECT_EQ(CTradeManagementObjects::HitTest(list, POINT{100, 100}), nullptr);

    CTradeManagementObjects::DeleteAll(list);
    EXPECT_TRUE(list.empty());
    // The hidden item is deleted as well, and the null entry adds nothing: six entries, five
    // destructions.
    EXPECT_EQ(destroyed, 5);
}

TEST_F(TMItemTest, ManyDrawCyclesLeaveNoGdiObjects) {
    Load();
    const std::wstring gif = testgif::WriteGif(L"tm_gdi", 8, 8, {10, 10});
    platform::DibSection dib(200, 100);
    const RECT all{0, 0, 200, 100};
    {
        // The block ends the life of the items before the image file is deleted.
        CTradeManagementLink link(res);
        link.SetText(L"A link text long enough to wrap onto a second line and more");
        link.Layout(res, RECT{0, 0, 80, 36}, dib.Dc());
        CTradeManagementButton button(TRUE);
        button.SetSize(60, 18);
        button.SetText(L"Button");
        button.SetIcon(L"TMCtrl\\more.png");
        button.Layout(res, RECT{0, 40, 200, 0}, dib.Dc());
        CTradeManagementGif image(ctrl);
        image.SetImage(gif);
        image.Layout(res, RECT{100, 40, 200, 60}, dib.Dc());
        // One cycle first: lazily made objects (fonts, caches) are not leaks.
        link.Draw(res, dib.Dc(), all);
        button.Draw(res, dib.Dc(), all);
        image.Draw(res, dib.Dc(), all);
        testsupport::GdiObjectCounter gdi;
        for (int i = 0; i < 1000; ++i) {
            link.Draw(res, dib.Dc(), all);
            // Switching between enabled and disabled makes the loop run both drawing paths of the
            // button, 500 times each.
            button.SetEnabled(i % 2 ? TRUE : FALSE);
            button.Draw(res, dib.Dc(), all);
            image.Draw(res, dib.Dc(), all);
        }
        // Taken while the items still exist, so it measures what the drawing leaves behind and not
        // what the destructors release.
        EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    }
    ::DeleteFileW(gif.c_str());
}

}  // namespace
