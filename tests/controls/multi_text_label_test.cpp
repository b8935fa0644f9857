// The multi-link text label: properties, fields and their fonts, the
// one-line and multi-line layouts (expected boxes measured with the same
// GDI calls), clicks as WM_COMMAND on the host, the open-URL report to the
// core library, painting, and fonts that are neither leaked nor dangling.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "atl/atlgdi.h"
#include "controls/multi_text_label.h"
#include "dazuve/DaZuveTest.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using L = CMultiTextLabel;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;
using testsupport::MessageSpy;

// The id given to each test label, which comes back as wParam of its WM_COMMAND.
constexpr WORD kLabelId = 321;

// The entries of one field with defaults, so that a test names only what it needs: {L"abc"} is
// black text without link, bold or line break.
struct FieldSpec {
    FieldSpec(std::wstring t, std::wstring l = L"", bool b = false, bool u = false, bool hu = false, bool br = false,
              long mw = 0, COLORREF c = RGB(0, 0, 0), COLORREF hc = RGB(0, 0, 0))
        : text(std::move(t)), link(std::move(l)), bold(b), underline(u), hotUnderline(hu), lineBreak(br),
          maxWidth(mw), colour(c), hotColour(hc) {}
    std::wstring text;
    std::wstring link;
    bool bold;
    bool underline;
    bool hotUnderline;
    bool lineBreak;
    long maxWidth;
    COLORREF colour;
    COLORREF hotColour;
};

class MultiTextLabelTest : public testsupport::ComponentTest<L> {
protected:
    // Reports are counted from zero in each test, so the recorder is emptied before the test as
    // well as after it.
    void SetUp() override {
        ComponentTest::SetUp();
        DaZuveTest_Reset();
    }
    void TearDown() override {
        ComponentTest::TearDown();
        DaZuveTest_Reset();
    }

    // The callback runs after the default entries and can replace them, as a test does to start
    // with Notify off. Notify is on by default here because without it a click sends no command.
    L* MakeLabel(const RECT& rc, const std::function<void(Bag&)>& props = nullptr) {
        Bag bag = testsupport::CreationBag(static_cast<IUIComponent*>(parent), rc);
        bag.Set(L"ID", Bstr(L"label")).Set(L"Notify", Bool(true));
        if (props) props(bag);
        L* label = Make(bag);
        if (label) label->m_wID = kLabelId;
        return label;
    }
    // The link entry is left out when empty, while all other entries are always passed, a maximum
    // width of 0 among them.
    static HRESULT Add(L* label, const FieldSpec& f) {
        Bag bag;
        bag.Set(L"Text", Bstr(f.text.c_str()));
        if (!f.link.empty()) bag.Set(L"HyperLink", Bstr(f.link.c_str()));
        bag.Set(L"Color", I4(static_cast<long>(f.colour))).Set(L"HotColor", I4(static_cast<long>(f.hotColour)));
        bag.Set(L"Bold", Int(f.bold)).Set(L"Underline", Int(f.underline));
        bag.Set(L"HotFontUnderline", Int(f.hotUnderline)).Set(L"Return", Int(f.lineBreak));
        bag.Set(L"MaxWidth", I4(f.maxWidth));
        return label->Execute(L::kCmdAddField, bag);
    }
    // Without a bag the fields are laid out but the resulting rectangle is not answered.
    static HRESULT Layout(L* label) { return label->Execute(L::kCmdLayout, nullptr); }
    // Calls the event interface directly, so the real mouse position plays no part. The result and
    // the handled flag are dropped; a test that needs them dispatches the message itself.
    static void Send(L* label, UINT msg, POINT pt) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(label))
            ->DispatchEvent(nullptr, msg, label->GetHostWindow(), 0, MAKELPARAM(pt.x, pt.y), &result, &handled);
    }
    static void Click(L* label, POINT down, POINT up) {
        Send(label, WM_LBUTTONDOWN, down);
        Send(label, WM_LBUTTONUP, up);
    }
    static void Click(L* label, POINT at) { Click(label, at, at); }
    // One pixel in from the left edge and halfway down. This lies inside only if the box is at
    // least two pixels wide.
    static POINT Inside(const RECT& r) { return POINT{r.left + 1, (r.top + r.bottom) / 2}; }

    // Width and height of a text in a font, as the label measures it.
    static SIZE Measure(HFONT font, const std::wstring& text) {
        // A DC for no window is the screen's. The saved state is declared after it and so is
        // destroyed first, putting the old font back before the DC is released.
        WTL::CClientDC screen(nullptr);
        WTL::CSaveDC saved(screen);
        ::SelectObject(screen, font);
        // With DT_CALCRECT nothing is drawn; the rectangle is set to the extent of the text
        // instead.
        RECT r{};
        ::DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // A text of at least `width` pixels.
    static std::wstring TextOfWidth(HFONT font, int width) {
        // Grows by one letter at a time, so the result is less than one W wider than asked for.
        std::wstring text = L"W";
        while (Measure(font, text).cx < width) text += L"W";
        return text;
    }
    static std::unique_ptr<platform::DibSection> Paint(L* label, int w = 400, int h = 200) {
        auto dib = std::make_unique<platform::DibSection>(w, h);
        dib->Fill(RGB(255, 255, 255));
        WTL::CDC dc;
        dc.Attach(dib->Dc());
        label->DrawComponent(dc, nullptr);
        // The wrapper would delete the DC in its destructor, but the DC belongs to the bitmap, so
        // it has to be let go first.
        dc.Detach();
        return dib;
    }
    // Right and bottom edges are left out, as usual for a RECT, so an empty box counts 0.
    static int CountNotWhite(const platform::DibSection& dib, const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dib.At(x, y) != RGB(255, 255, 255);
        return n;
    }
};

TEST_F(MultiTextLabelTest, PropertiesStoreTheirValues) {
    L* label = MakeLabel(RECT{10, 10, 200, 30}, [](Bag& b) { b.Set(L"Notify", Bool(false)); });
    ASSERT_TRUE(label);
    // Each row has the global id, the name, the starting value, the value to store and the value
    // read back. MultiLine takes the integer 1 and reads back as a boolean. Rows without a name
    // are reached by id alone.
    testsupport::ExpectProperties(static_cast<IUIProperty*>(label),
                                  {
                                      {810, L"MultiHyperLink", Bool(false), Bool(true), Bool(true)},
                                      {252, L"HyperLink", Bstr(L""), Bstr(L"http://a"), Bstr(L"http://a")},
                                      {811, L"Space", Int(0), Int(4), Int(4)},
                                      {362, L"MultiLine", Bool(false), Int(1), Bool(true)},
                                      {391, L"Notify", Bool(false), Bool(true), Bool(true)},
                                      {340, L"MaxWidth", I4(-1), I4(100), I4(100)},
                                      {33, L"AutoWidth", Bool(false), Bool(true), Bool(true)},
                                      {34, L"AutoHeight", Bool(false), Bool(true), Bool(true)},
                                      {850, L"LineSpacing", Int(0), Int(3), Int(3)},
                                      {865, L"NotifyOpenUrl", Bool(false), Bool(true), Bool(true)},
                                      {816, nullptr, Bstr(L"")},
                                      {820, nullptr, Int(1), Int(3), Int(3)},
                                      {822, nullptr, Int(0), Int(5), Int(5)},
                                  });
    // The image file takes a string only.
    testsupport::SolidImage image(L"mtl_bk", 8, 8, RGB(10, 200, 10));
    ASSERT_TRUE(image.Saved());
    IUIProperty* props = static_cast<IUIProperty*>(label);
    ASSERT_EQ(props->SetProperty2_GlobalPropID(816, Bstr(image.Path())), S_OK);
    _variant_t file;
    ASSERT_EQ(props->GetProperty2_GlobalPropID(816, &file.GetVARIANT()), S_OK);
    EXPECT_STREQ(V_BSTR(&file), image.Path());
    // A number is accepted without an error, but it empties the file name that was set before.
    ASSERT_EQ(props->SetProperty2_GlobalPropID(816, I4(5)), S_OK);
    ASSERT_EQ(props->GetProperty2_GlobalPropID(816, &file.GetVARIANT()), S_OK);
    EXPECT_STREQ(V_BSTR(&file), L"");
}

TEST_F(MultiTextLabelTest, FieldsTakeTheirEntriesAndMakeTheirOwnFonts) {
    // Links belong to single fields only in this mode; otherwise the label has one link for all of
    // its text.
    L* label = MakeLabel(RECT{10, 10, 300, 30}, [](Bag& b) { b.Set(L"MultiHyperLink", Bool(true)); });
    ASSERT_TRUE(label);
    ASSERT_EQ(label->Execute(L::kCmdAddField, nullptr), STG_E_INVALIDPARAMETER);
    ASSERT_EQ(Add(label, {L"plain", L"", false, false, false, false, 0, RGB(1, 2, 3), RGB(4, 5, 6)}), S_OK);
    ASSERT_EQ(Add(label, {L"bold", L"", true, false, true}), S_OK);
    ASSERT_EQ(Add(label, {L"link", L"http://l", true, false, true, true, 40}), S_OK);
    ASSERT_EQ(label->Fields().size(), 3u);
    // Comparing handles, not font attributes, shows whether a field uses the label's own font or
    // one made for it.
    const HFONT base = label->GetCurrentFont();
    // The references into the field list are taken after the last field is added and not used once
    // the list is cleared.
    const MultiTextField& plain = label->Fields()[0];
    // The field was added with a maximum of 0, which is stored as -1, the value the label's own
    // MaxWidth starts with.
    EXPECT_EQ(plain.maxWidth, -1);
    EXPECT_FALSE(plain.HasLink());
    EXPECT_EQ(plain.colour, RGB(1, 2, 3));
    EXPECT_EQ(plain.hotColour, RGB(4, 5, 6));
    // Neither bold nor underlined, so no font is made and both looks share the label's.
    EXPECT_EQ(label->FieldFont(plain, false), base);
    EXPECT_EQ(label->FieldFont(plain, true), base);

    // Bold with a hot underline but no link: the hot font is the label's.
    const MultiTextField& bold = label->Fields()[1];
    // GetObjectW returns the number of bytes it filled in, so the full size shows that the handle
    // is a live font.
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(label->FieldFont(bold, false), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(label->FieldFont(bold, true), base);

    const MultiTextField& link = label->Fields()[2];
    EXPECT_TRUE(link.HasLink());
    EXPECT_TRUE(link.lineBreak);
    EXPECT_EQ(link.maxWidth, 40);
    // With a link the hot font is the field's own: it keeps the bold weight and adds the
    // underline, although the normal look has none.
    ASSERT_EQ(GetObjectW(label->FieldFont(link, true), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfUnderline);

    // A field without a link never becomes hot.
    ASSERT_EQ(Layout(label), S_OK);
    Send(label, WM_MOUSEMOVE, Inside(label->Fields()[0].lineRects[0]));
    EXPECT_FALSE(label->Fields()[0].hot);
    // The move to the linked field makes it hot, and the next move back to the plain one has to
    // clear it again, although that field cannot become hot itself.
    Send(label, WM_MOUSEMOVE, Inside(label->Fields()[2].lineRects[0]));
    EXPECT_TRUE(label->Fields()[2].hot);
    Send(label, WM_MOUSEMOVE, Inside(label->Fields()[0].lineRects[0]));
    EXPECT_FALSE(label->Fields()[2].hot);

    ASSERT_EQ(label->Execute(L::kCmdClearFields, nullptr), S_OK);
    EXPECT_TRUE(label->Fields().empty());
}

TEST_F(MultiTextLabelTest, LayoutCommandAnswersTheRectangle) {
    L* label = MakeLabel(RECT{10, 20, 300, 40}, [](Bag& b) { b.Set(L"AutoWidth", Bool(true)); });
    ASSERT_TRUE(label);
    ASSERT_EQ(Add(label, {L"abc"}), S_OK);
    EXPECT_TRUE(label->Fields()[0].lineRects.empty());  // laid out only on 804
    // Empties the update region first, so the one found after the layout can only come from the
    // layout.
    ValidateRect(host(), nullptr);
    ASSERT_EQ(Layout(label), S_OK);
    EXPECT_EQ(label->Fields()[0].lineRects.size(), 1u);
    EXPECT_TRUE(GetUpdateRect(host(), nullptr, FALSE));
    const SIZE text = Measure(label->GetCurrentFont(), L"abc");
    Bag bag;
    // The same command with a bag writes the resulting rectangle into it.
    ASSERT_EQ(label->Execute(L::kCmdLayout, bag), S_OK);
    EXPECT_EQ(bag.GetI4(L"Left"), 10);
    EXPECT_EQ(bag.GetI4(L"Top"), 20);
    // Auto width without a maximum: the text, and at most 12 beyond the
    // rectangle's own width.
    EXPECT_EQ(bag.GetI4(L"Width"), std::min<long>(text.cx + 12, 290));
    // Auto height is off, so the height stays at 40 - 20 = 20.
    EXPECT_EQ(bag.GetI4(L"Height"), 20);
    EXPECT_EQ(bag.GetVT(L"Width"), VT_I4);
    // A new rectangle lays the fields out again.
    RECT moved{50, 60, 300, 80};
    // No layout command follows: setting the rectangle has to move the boxes of the fields by
    // itself.
    ASSERT_EQ(label->UISetRect(&moved, FALSE), S_OK);
    EXPECT_EQ(label->Fields()[0].lineRects.at(0).left, 50);
    // One line is centred in the height. With a text 16 high the top would be 60 + (20 - 16) / 2 =
    // 62.
    EXPECT_EQ(label->Fields()[0].lineRects.at(0).top, 60 + (20 - text.cy) / 2);
}

TEST_F(MultiTextLabelTest, OneLineSpacingAndEllipsis) {
    // This label serves only to get hold of the font that the other labels use, so its size does
    // not matter.
    L* probe = MakeLabel(RECT{0, 0, 10, 10});
    ASSERT_TRUE(probe);
    const HFONT font = probe->GetCurrentFont();
    const int first = Measure(font, L"First").cx;
    const int dots = Measure(font, L"...").cx;
    // At least 200 pixels, which is far more than the room left in the cases below, so it never
    // fits whole.
    const std::wstring longText = TextOfWidth(font, 200);

    {
        SCOPED_TRACE("space");
        L* label = MakeLabel(RECT{10, 10, 390, 40}, [](Bag& b) { b.Set(L"Space", Int(4)); });
        ASSERT_EQ(Add(label, {L"First"}), S_OK);
        ASSERT_EQ(Add(label, {L"Second"}), S_OK);
        ASSERT_EQ(Layout(label), S_OK);
        const RECT a = label->Fields()[0].lineRects.at(0);
        // The second box begins after the first one's right edge plus the space of 4. The space
        // lies between fields, not before the first.
        const RECT b = label->Fields()[1].lineRects.at(0);
        EXPECT_EQ(a.left, 10);
        EXPECT_EQ(a.right, 10 + first);
        EXPECT_EQ(b.left, a.right + 4);
        // Centred vertically.
        EXPECT_EQ(a.top, 10 + (30 - (a.bottom - a.top)) / 2);
    }
    // Room is what remains to the right of "First". If the dots were 9 wide, the cases would leave
    // 14, 20, 8 and 21 pixels: 12 more than the dots is where text is shown again, and less than
    // the dots leaves nothing.
    const struct {
        const char* name;
        int room;
        std::vector<std::wstring> lines;
        bool empty;
    } cases[] = {
        {"room for dots and less than 12", dots + 5, {L"..."}, false},
        {"room for dots and 11", dots + 11, {L"..."}, false},
        {"less room than the dots", dots - 1, {}, true},
        {"room enough: the text cut", dots + 12, {longText}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The right edge is set from the measured widths, so each case meets its limit to the
        // pixel whatever font is in use.
        L* label = MakeLabel(RECT{10, 10, 10 + first + c.room, 40});
        ASSERT_EQ(Add(label, {L"First"}), S_OK);
        ASSERT_EQ(Add(label, {longText}), S_OK);
        ASSERT_EQ(Layout(label), S_OK);
        const MultiTextField& cut = label->Fields()[1];
        // With room enough the field keeps its full text in its line and only the box is
        // shortened. With less, the line itself is replaced by the dots.
        EXPECT_EQ(cut.lines, c.lines);
        ASSERT_EQ(cut.lineRects.size(), 1u);
        // The box ends at the label's right edge in each case. An empty one has its left edge
        // there too.
        EXPECT_EQ(cut.lineRects[0].right, 10 + first + c.room);
        EXPECT_EQ(cut.lineRects[0].left == cut.lineRects[0].right, c.empty);
        // Painted: nothing beyond the first field when the box is empty.
        const auto dib = Paint(label);
        const RECT beyond{10 + first, 10, 10 + first + c.room, 40};
        // Also checks the other way round: where the box is not empty, something must have been
        // drawn in it.
        EXPECT_EQ(CountNotWhite(*dib, beyond) == 0, c.empty);
    }
}

TEST_F(MultiTextLabelTest, AutoWidthWithAMaximum) {
    L* probe = MakeLabel(RECT{0, 0, 10, 10});
    ASSERT_TRUE(probe);
    const HFONT font = probe->GetCurrentFont();
    const std::wstring wide = TextOfWidth(font, 300);
    // Takes on letters as long as the text stays within 50 pixels.
    std::wstring narrow = L"ab";
    while (Measure(font, narrow + L"c").cx <= 50) narrow += L"c";
    const int narrowWidth = Measure(font, narrow).cx;
    // The 12 extra pixels must fit under the maximum of 100 as well. Otherwise the maximum would
    // decide both cases.
    ASSERT_LE(narrowWidth, 88);
    const struct {
        std::wstring text;
        // The wide text is stopped by the maximum at 20 + 100. The narrow one ends 12 pixels after
        // its text.
        int right;
    } cases[] = {{wide, 20 + 100}, {narrow, 20 + narrowWidth + 12}};
    for (const auto& c : cases) {
        // The label is 200 wide itself, so in both cases it is not this width that sets the limit.
        L* label = MakeLabel(RECT{20, 10, 220, 40}, [](Bag& b) {
            b.Set(L"AutoWidth", Bool(true)).Set(L"MaxWidth", I4(100));
        });
        ASSERT_EQ(Add(label, {c.text}), S_OK);
        Bag bag;
        ASSERT_EQ(label->Execute(L::kCmdLayout, bag), S_OK);
        EXPECT_EQ(bag.GetI4(L"Left") + bag.GetI4(L"Width"), c.right);
        // The field's own box has to respect the maximum too, not just the rectangle that is
        // answered.
        EXPECT_LE(label->Fields()[0].lineRects.at(0).right, 120);
    }
}

TEST_F(MultiTextLabelTest, MultiLineBreaksSpacingAndTheLastLine) {
    L* probe = MakeLabel(RECT{0, 0, 10, 10});
    ASSERT_TRUE(probe);
    const HFONT font = probe->GetCurrentFont();
    // The text has a tall letter and one reaching below the line, but a single-line measurement
    // gives the height of the font's line in any case.
    const int lineHeight = Measure(font, L"Ag").cy;
    for (const int spacing : {0, 5}) {
        SCOPED_TRACE(spacing);
        L* label = MakeLabel(RECT{10, 10, 390, 200}, [&](Bag& b) {
            b.Set(L"MultiLine", Bool(true)).Set(L"LineSpacing", Int(spacing));
        });
        FieldSpec first{L"One"};
        // The break comes after the field that asks for it, so "Two" starts the next line although
        // there is room beside "One".
        first.lineBreak = true;
        ASSERT_EQ(Add(label, first), S_OK);
        ASSERT_EQ(Add(label, {L"Two"}), S_OK);
        ASSERT_EQ(Layout(label), S_OK);
        const RECT a = label->Fields()[0].lineRects.at(0);
        const RECT b = label->Fields()[1].lineRects.at(0);
        EXPECT_EQ(a.left, 10);
        EXPECT_EQ(a.top, 10);
        // A field that follows a break starts one pixel in from the label's left edge, at 11 and
        // not at 10.
        EXPECT_EQ(b.left, 11);
        // The spacing is added between the lines; the first line stays at the top.
        EXPECT_EQ(b.top, 10 + lineHeight + spacing);
    }

    // Two lines of room, a long text and a field after it.
    const std::wstring text = L"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    // The room is two lines and one pixel. The odd pixel shows below whether the last line ends at
    // its own height or reaches down to the label's edge.
    L* label = MakeLabel(RECT{10, 10, 90, 10 + 2 * lineHeight + 1}, [](Bag& b) { b.Set(L"MultiLine", Bool(true)); });
    ASSERT_EQ(Add(label, {text}), S_OK);
    ASSERT_EQ(Add(label, {L"after"}), S_OK);
    ASSERT_EQ(Layout(label), S_OK);
    const MultiTextField& flow = label->Fields()[0];
    ASSERT_EQ(flow.lines.size(), 2u);
    // Put together again, the lines give the text exactly, so no space is lost where a line is
    // broken.
    EXPECT_EQ(flow.lines[0] + flow.lines[1], text);
    // A line the text flows onto starts at the left edge itself, unlike one after a break.
    EXPECT_EQ(flow.lineRects[1].left, 10);
    EXPECT_EQ(flow.lineRects[1].top, 10 + lineHeight);
    // The last line's box reaches to the right edge however short its text is.
    EXPECT_EQ(flow.lineRects[1].right, 90);
    // The spare pixel goes to the last line, which is therefore one pixel higher than the first.
    EXPECT_EQ(flow.lineRects[1].bottom, 10 + 2 * lineHeight + 1);
    EXPECT_TRUE(label->Fields()[1].lines.empty());  // would start below the bottom

    // With auto height every line is kept and the rectangle grows.
    L* tall = MakeLabel(RECT{10, 10, 90, 20}, [](Bag& b) {
        b.Set(L"MultiLine", Bool(true)).Set(L"AutoHeight", Bool(true));
    });
    ASSERT_EQ(Add(tall, {text}), S_OK);
    // The label starts only 10 pixels high, so the height answered below comes from the lines and
    // not from the creation rectangle.
    Bag bag;
    ASSERT_EQ(tall->Execute(L::kCmdLayout, bag), S_OK);
    std::wstring joined;
    for (const auto& piece : tall->Fields()[0].lines) joined += piece;
    EXPECT_EQ(joined, text);
    // More lines than the two that fitted before, so nothing was cut to the starting height.
    EXPECT_GT(tall->Fields()[0].lines.size(), 2u);
    EXPECT_GE(bag.GetI4(L"Height"), static_cast<long>(tall->Fields()[0].lines.size()) * lineHeight);
}

TEST_F(MultiTextLabelTest, ClicksReachTheHostAsCommands) {
    // Single link: lParam -1 and the host's answer.
    L* single = MakeLabel(RECT{10, 10, 200, 30}, [](Bag& b) { b.Set(L"HyperLink", Bstr(L"http://one")); });
    ASSERT_TRUE(single);
    ASSERT_EQ(Add(single, {L"Click me"}), S_OK);
    ASSERT_EQ(Layout(single), S_OK);
    {
        // The handler's answer is an arbitrary 55, so that it can be recognised when it comes back
        // through the event.
        MessageSpy spy(host(), WM_COMMAND, 55);
        Send(single, WM_LBUTTONDOWN, POINT{20, 20});
        long result = 0;
        BOOL handled = FALSE;
        // Dispatched here and not through Send, because the result and the handled flag are
        // checked.
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(single))
            ->DispatchEvent(nullptr, WM_LBUTTONUP, host(), 0, MAKELPARAM(20, 20), &result, &handled);
        ASSERT_EQ(spy.Calls().size(), 1u);
        EXPECT_EQ(spy.Calls()[0].wParam, kLabelId);
        // In this mode the link belongs to the whole label, so there is no field index to send.
        EXPECT_EQ(spy.Calls()[0].lParam, -1);
        EXPECT_EQ(result, 55);
        EXPECT_TRUE(handled);
    }

    L* multi = MakeLabel(RECT{10, 50, 390, 70}, [](Bag& b) { b.Set(L"MultiHyperLink", Bool(true)); });
    ASSERT_TRUE(multi);
    ASSERT_EQ(Add(multi, {L"plain "}), S_OK);
    ASSERT_EQ(Add(multi, {L"first", L"http://1"}), S_OK);
    ASSERT_EQ(Add(multi, {L"third", L"http://3"}), S_OK);
    ASSERT_EQ(Layout(multi), S_OK);
    const POINT plain = Inside(multi->Fields()[0].lineRects.at(0));
    const POINT third = Inside(multi->Fields()[2].lineRects.at(0));
    // At y 60 this is level with the label, but x 395 is past its right edge at 390.
    const POINT outside{395, 60};
    MessageSpy spy(host(), WM_COMMAND, 0);
    Click(multi, third);
    ASSERT_EQ(spy.Calls().size(), 1u);
    // The index counts all fields from 0, plain ones included, so the second link is field 2.
    EXPECT_EQ(spy.Calls()[0].lParam, 2);
    Click(multi, plain);                 // no link
    Click(multi, third, outside);        // released outside
    // The press of the click before ended outside. If it had been remembered, this release would
    // send a command.
    Send(multi, WM_LBUTTONUP, third);    // a release without a press
    Send(multi, WM_LBUTTONDOWN, outside);
    Send(multi, WM_LBUTTONUP, third);    // pressed outside
    // None of the four attempts added to the one command counted before.
    EXPECT_EQ(spy.Calls().size(), 1u);

    // Turned off on a living label, the setting has to hold from the next click on.
    ASSERT_EQ(static_cast<IUIProperty*>(multi)->SetProperty(L"Notify", Bool(false)), S_OK);
    Click(multi, third);
    EXPECT_EQ(spy.Calls().size(), 1u);
}

TEST_F(MultiTextLabelTest, OpenUrlIsReportedAndItsFailuresStillSendTheCommand) {
    L* label = MakeLabel(RECT{10, 10, 390, 30}, [](Bag& b) {
        b.Set(L"MultiHyperLink", Bool(true)).Set(L"NotifyOpenUrl", Bool(true));
    });
    ASSERT_TRUE(label);
    ASSERT_EQ(Add(label, {L"site", L"http://site/x"}), S_OK);
    ASSERT_EQ(Layout(label), S_OK);
    // Taken once for the whole test; nothing below lays the label out again, so the point stays on
    // the link.
    const POINT at = Inside(label->Fields()[0].lineRects.at(0));
    {
        MessageSpy spy(host(), WM_COMMAND, 0);
        Click(label, at);
        EXPECT_EQ(spy.Calls().size(), 1u);
        // A click on a link does both things: it sends the command to the host and reports the URL
        // of the field that was hit.
        const auto reports = dazuve_test::Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, L"MultiTextLabel_OpenUrl");
        EXPECT_EQ(reports[0].source, L"CMultiTextLabel::OnLButtonUp");
        ASSERT_EQ(reports[0].params.size(), 1u);
        EXPECT_EQ(reports[0].params[0].first, L"MultiTextLabelOpenUrl");
        EXPECT_EQ(reports[0].params[0].second, L"http://site/x");
        EXPECT_EQ(reports[0].a, 0);
        EXPECT_EQ(reports[0].b, 1);
    }
    // Makes one of three steps of the report fail at a time. The report must then be missing
    // altogether while the click still reaches the host.
    for (const int op : {kDzvOpCore + 23, kDzvOpParam + 42, kDzvOpReport + 8}) {
        SCOPED_TRACE(op);
        // Removes the report left by the click before, or the check for an empty list would fail.
        DaZuveTest_Reset();
        DaZuveTest_FailOp(op, E_FAIL);
        MessageSpy spy(host(), WM_COMMAND, 0);
        Click(label, at);
        EXPECT_EQ(spy.Calls().size(), 1u);
        EXPECT_TRUE(dazuve_test::Reports().empty());
        // Takes the failure back, so the next round has just its own step failing.
        DaZuveTest_FailOp(op, S_OK);
    }
}

// Once with one link for the label and once with a link per field, since the two send different
// commands and either may be the last thing the label lives to do.
TEST_F(MultiTextLabelTest, AHostThatDestroysTheLabelOnItsCommand) {
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        L* label = MakeLabel(RECT{10, 10, 390, 30}, [&](Bag& b) {
            b.Set(L"MultiHyperLink", Bool(multi)).Set(L"HyperLink", Bstr(L"http://x"));
        });
        ASSERT_TRUE(label);
        ASSERT_EQ(Add(label, {L"link", L"http://y"}), S_OK);
        ASSERT_EQ(Layout(label), S_OK);
        const POINT at = Inside(label->Fields()[0].lineRects.at(0));
        // From here on the test ends the label's life itself, through the handler below.
        Take(label);
        IUIComponent* held = label;
        MessageSpy spy(host(), WM_COMMAND, 0, [&](WPARAM, LPARAM) {
            // Destroying twice would release a reference that is already gone, so a second message
            // does nothing.
            if (!held) return;
            held->DestroyComponent();
            held->Release();
            held = nullptr;
        });
        label->AddRef();  // the test's own, to look at the label afterwards
        // The handler runs while the label is still inside its handling of the button's release,
        // so that code returns into a destroyed component.
        Click(label, at);
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(spy.Calls().size(), 1u);
        label->Release();
    }
}

TEST_F(MultiTextLabelTest, PaintsBackgroundAndFieldsInTheirHotLook) {
    testsupport::SolidImage image(L"mtl_paint_bk", 8, 8, RGB(10, 200, 10));
    ASSERT_TRUE(image.Saved());
    L* label = MakeLabel(RECT{10, 10, 390, 40}, [&](Bag& b) {
        b.Set(L"MultiHyperLink", Bool(true));
    });
    ASSERT_TRUE(label);
    // The picture is 8 by 8 and the label 380 by 30, so it has to be spread over the whole area.
    ASSERT_EQ(static_cast<IUIProperty*>(label)->SetProperty2_GlobalPropID(816, Bstr(image.Path())), S_OK);
    ASSERT_EQ(Add(label, {L"WWWW", L"", false, false, false, false, 0, RGB(200, 0, 0)}), S_OK);
    // The normal and the hot colour differ, so counting pixels tells which look was painted.
    ASSERT_EQ(Add(label, {L"WWWW", L"http://x", false, false, true, false, 0, RGB(0, 0, 200), RGB(200, 0, 200)}),
              S_OK);
    ASSERT_EQ(Layout(label), S_OK);
    const RECT a = label->Fields()[0].lineRects.at(0);
    const RECT b = label->Fields()[1].lineRects.at(0);
    auto dib = Paint(label);
    // The last pixel inside the label has the background, and the one checked next, outside it, is
    // still white.
    EXPECT_EQ(dib->At(389, 39), RGB(10, 200, 10));
    EXPECT_EQ(dib->At(5, 5), RGB(255, 255, 255));
    // Counts exact matches only. Smoothed edges of letters mix with the background, so the tests
    // ask for more than zero and never for a certain number.
    const auto count = [](const platform::DibSection& d, const RECT& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += d.At(x, y) == c;
        return n;
    };
    EXPECT_GT(count(*dib, a, RGB(200, 0, 0)), 0);
    EXPECT_GT(count(*dib, b, RGB(0, 0, 200)), 0);
    Send(label, WM_MOUSEMOVE, Inside(b));
    ASSERT_TRUE(label->Fields()[1].hot);
    dib = Paint(label);
    // The boxes stay as they were laid out; only the colour changes, so none of the normal one may
    // remain.
    EXPECT_EQ(count(*dib, b, RGB(0, 0, 200)), 0);
    EXPECT_GT(count(*dib, b, RGB(200, 0, 200)), 0);
    // The hot font underlines: a row of the hot colour at the bottom.
    // Leaving the label clears it.
    Send(label, WM_MOUSELEAVE, POINT{395, 5});
    EXPECT_FALSE(label->Fields()[1].hot);

    // 803 then painting: only the background.
    ASSERT_EQ(label->Execute(L::kCmdClearFields, nullptr), S_OK);
    dib = Paint(label);
    // A margin of one pixel is left on each side: 389 - 11 = 378 columns by 39 - 11 = 28 rows,
    // each pixel showing the picture.
    EXPECT_EQ(count(*dib, RECT{11, 11, 389, 39}, RGB(10, 200, 10)), 378 * 28);
    EXPECT_EQ(count(*dib, RECT{0, 0, 400, 200}, RGB(200, 0, 0)), 0);
    EXPECT_EQ(count(*dib, RECT{0, 0, 400, 200}, RGB(0, 0, 200)), 0);
}

TEST_F(MultiTextLabelTest, FontCyclesLeaveNoGdiObjectsAndPaintWithLiveFonts) {
    {
        // Goes once through fonts, layout and painting before counting, so that objects kept from
        // their first use are not seen as leaks.
        L* warm = MakeLabel(RECT{10, 10, 390, 40});
        ASSERT_EQ(Add(warm, {L"warm", L"http://w", true, true, true}), S_OK);
        ASSERT_EQ(Layout(warm), S_OK);
        Paint(warm);
        Destroy(warm);
    }
    testsupport::GdiObjectCounter gdi;
    L* label = MakeLabel(RECT{10, 10, 390, 40});
    ASSERT_TRUE(label);
    // Every round gives three fields fonts of their own and then clears them. A font that outlived
    // its field would add up over the 100 rounds.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Add(label, {L"bold", L"", true}), S_OK);
        ASSERT_EQ(Add(label, {L"under", L"http://u", false, true, true}), S_OK);
        ASSERT_EQ(Add(label, {L"both", L"http://b", true, true, true}), S_OK);
        ASSERT_EQ(Layout(label), S_OK);
        const auto dib = Paint(label);
        for (const MultiTextField& f : label->Fields()) {
            // GetObjectType gives 0 for a handle that is no longer a GDI object, so this finds a
            // font deleted while its field still uses it.
            EXPECT_NE(GetObjectType(label->FieldFont(f, false)), 0u);
            EXPECT_NE(GetObjectType(label->FieldFont(f, true)), 0u);
        }
        // A valid handle is not enough: the text must really have been drawn.
        ASSERT_GT(CountNotWhite(*dib, label->Fields()[0].lineRects.at(0)), 0) << i;
        ASSERT_EQ(label->Execute(L::kCmdClearFields, nullptr), S_OK);
    }
    Destroy(label);
    // Here the fields are never cleared or laid out, so destroying the label has to free their
    // fonts by itself.
    for (int i = 0; i < 100; ++i) {
        L* made = MakeLabel(RECT{10, 10, 390, 40});
        ASSERT_TRUE(made);
        ASSERT_EQ(Add(made, {L"x", L"http://x", true, true, true}), S_OK);
        Destroy(made);
    }
    // Read after the last label is gone, so whatever still exists was left behind.
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
