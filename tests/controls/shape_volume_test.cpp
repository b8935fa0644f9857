// The simple shape "SimpleShape" and the volume bar "SimpleVolumn": the shape
// type by name, the figures by pixel samples (pen inset, fill, the point and
// the rounded rectangle), the volume bar's filled share and its commands,
// and painting and teardown without leaks.
#include <windows.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/shape_component.h"
#include "controls/simple_volumn_component.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using S = CShapeComponent;
using V = CSimpleVolumnComponent;

// Both components are drawn straight into an off-screen bitmap by PaintInto, and the tests read
// single pixels from it. The bitmap starts out white, so a white pixel is one the component left
// alone. Shapes get their pen and fill colours as fields and their type and outline as properties,
// while the volume bar gets its bounds and position through commands. Repaint requests are checked
// on the host window instead.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);

// The bitmap is made afresh for each call and handed to the caller, so no drawing carries over
// from one paint to the next. The size may exceed the component's, which lets a test see drawing
// beyond its edge.
template <class C>
std::unique_ptr<platform::DibSection> PaintInto(C* c, int w, int h) {
    auto dib = std::make_unique<platform::DibSection>(w, h);
    dib->Fill(kPaper);
    WTL::CDC dc;
    dc.Attach(dib->Dc());
    c->DrawComponent(dc, nullptr);
    // The wrapper deletes the device context it still holds when it goes out of scope, so it has
    // to let go of this one, which belongs to the bitmap.
    dc.Detach();
    return dib;
}

class ShapeTest : public testsupport::ComponentTest<S> {
protected:
    // With the outline flag on, the inside stays unpainted; off, the figure is filled with kFill
    // where its type allows. The property checks use EXPECT because a fatal assertion cannot stand
    // in a function that returns a value.
    S* NewShape(const wchar_t* type, int penWidth, bool outline = true) {
        S* s = MakeAt(RECT{0, 0, 100, 50});
        if (!s) return nullptr;
        s->m_nPenWidth = penWidth;
        s->m_clrPen = kInk;
        s->m_clrBk = kFill;
        EXPECT_EQ(Props(s)->SetProperty2_GlobalPropID(470, Bstr(type)), S_OK);
        EXPECT_EQ(Props(s)->SetProperty2_GlobalPropID(232, Bool(outline)), S_OK);
        return s;
    }
    static IUIProperty* Props(S* s) { return static_cast<IUIProperty*>(s); }
};

// A new shape is a rectangle. The name is matched without regard to case but reads back in its own
// spelling, so "ellipse" returns as "Ellipse". A refused value must leave the former type in
// place.
TEST_F(ShapeTest, TheTypeIsSetByNameInAnyCase) {
    S* s = MakeAt(RECT{0, 0, 100, 50});
    ASSERT_NE(s, nullptr);
    _variant_t name;
    ASSERT_EQ(Props(s)->GetProperty2_GlobalPropID(470, &name.GetVARIANT()), S_OK);
    EXPECT_EQ(std::wstring(_bstr_t(name)), L"Rectangle");
    EXPECT_EQ(Props(s)->SetProperty2_GlobalPropID(470, Bstr(L"ellipse")), S_OK);
    EXPECT_EQ(s->Type(), S::kEllipse);
    EXPECT_EQ(Props(s)->SetProperty2_GlobalPropID(470, Bstr(L"Triangle")), E_FAIL);
    EXPECT_EQ(Props(s)->SetProperty2_GlobalPropID(470, I4(3)), E_FAIL) << "only a name";
    EXPECT_EQ(s->Type(), S::kEllipse);
    ASSERT_EQ(Props(s)->GetProperty2_GlobalPropID(470, &name.GetVARIANT()), S_OK);
    EXPECT_EQ(std::wstring(_bstr_t(name)), L"Ellipse");
}

// GDI centres a wide pen on the figure's edge, so half of it would fall outside. Width 4 therefore
// moves the figure in by 2 on each side, from 100 x 50 to 2..98 by 2..48, while widths 1 and 2
// keep the full rectangle.
TEST_F(ShapeTest, WidePensAreDrawnInsideTheRectangle) {
    struct Case {
        int pen;
        RECT figure;      // the outline's outer edge
    } cases[] = {{4, {2, 2, 98, 48}}, {2, {0, 0, 100, 50}}, {1, {0, 0, 100, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        S* s = NewShape(L"Rectangle", c.pen);
        ASSERT_NE(s, nullptr);
        const RECT figure = s->FigureRect();
        EXPECT_TRUE(EqualRect(&figure, &c.figure));
        const auto dib = PaintInto(s, 100, 50);
        // A pen of width 4 at (2, 2) covers 0..3; its outer edge is inside the shape.
        if (c.pen == 4) {
            EXPECT_EQ(dib->At(0, 25), kInk);
            EXPECT_EQ(dib->At(3, 25), kInk);
            EXPECT_EQ(dib->At(4, 25), kPaper);
            // The right edge is drawn at column 97, one before the exclusive 98, and the pen
            // covers 95..98. Column 99 stays white and 96 is inked.
            EXPECT_EQ(dib->At(99, 25), kPaper);
            EXPECT_EQ(dib->At(96, 25), kInk);
        } else {
            EXPECT_EQ(dib->At(0, 25), kInk);
            EXPECT_EQ(dib->At(99, 25), kInk);
            EXPECT_EQ(dib->At(50, 49), kInk);
        }
        EXPECT_EQ(dib->At(50, 25), kPaper) << "outline only";
        Destroy(s);
    }
}

// Three pixels tell the figures apart. An ellipse and a rounded rectangle miss the corner, a line
// runs along the top row, and a vertical line runs down the left column, so it inks the corner but
// not the top centre. Both lines leave the centre white even with filling on.
TEST_F(ShapeTest, FillingAppliesToRectanglesAndEllipsesOnly) {
    struct Case {
        const wchar_t* type;
        bool outline;
        COLORREF centre, corner, top;
    } cases[] = {
        {L"Rectangle", false, kFill, kInk, kInk},
        {L"Ellipse", false, kFill, kPaper, kInk},
        {L"Ellipse", true, kPaper, kPaper, kInk},
        {L"Line", false, kPaper, kInk, kInk},
        {L"VLine", false, kPaper, kInk, kPaper},
        {L"RoundRectangle", false, kFill, kPaper, kInk},
        {L"RoundRectangle", true, kPaper, kPaper, kInk},
    };
    for (const Case& c : cases) {
        // The type names are plain ASCII, so copying them character by character into a narrow
        // string loses nothing.
        SCOPED_TRACE(testing::Message() << std::string(c.type, c.type + wcslen(c.type)) << c.outline);
        S* s = NewShape(c.type, 1, c.outline);
        ASSERT_NE(s, nullptr);
        const auto dib = PaintInto(s, 100, 50);
        EXPECT_EQ(dib->At(50, 25), c.centre);
        EXPECT_EQ(dib->At(0, 0), c.corner);
        EXPECT_EQ(dib->At(50, 0), c.top);
        Destroy(s);
    }
}

// Around the centre (50, 25) a width of 4 covers columns 48..51 and rows 23..26, which makes 16
// pixels. Counting the whole bitmap also rules out stray ink elsewhere.
TEST_F(ShapeTest, APointIsASquareOfThePenWidthAtTheCentre) {
    S* s = NewShape(L"Point", 4);
    ASSERT_NE(s, nullptr);
    const auto dib = PaintInto(s, 100, 50);
    int ink = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ink += dib->At(x, y) == kInk ? 1 : 0;
    EXPECT_EQ(ink, 16);
    EXPECT_EQ(dib->At(48, 23), kInk);
    EXPECT_EQ(dib->At(51, 26), kInk);
    EXPECT_EQ(dib->At(52, 25), kPaper);
}

class VolumeTest : public testsupport::ComponentTest<V> {
protected:
    // The bounds are set before the position, because a position outside the current bounds is
    // ignored.
    V* NewBar(long lower, long upper, long pos) {
        V* v = MakeAt(RECT{0, 0, 200, 10});
        if (!v) return nullptr;
        EXPECT_EQ(static_cast<IUIProperty*>(v)->SetProperty(L"BackgroundImage", Bstr(halves_.Path())), S_OK);
        Range(v, lower, upper);
        Pos(v, pos);
        return v;
    }
    static void Range(V* v, long lower, long upper) {
        Bag bag;
        bag.Set(L"Lower", I4(lower)).Set(L"Upper", I4(upper));
        EXPECT_EQ(v->Execute(V::kCmdSetRange, bag), S_OK);
    }
    // Success is expected even for a position out of bounds: the command answers S_OK and changes
    // nothing, so callers check Position() instead.
    static void Pos(V* v, long pos) {
        Bag bag;
        bag.Set(L"Pos", I4(pos));
        EXPECT_EQ(v->Execute(V::kCmdSetPos, bag), S_OK);
    }
    // The bitmap is 20 pixels wider than the bar, so a fill that ran past the end would raise the
    // count above 200.
    static int Filled(V* v) {
        const auto dib = PaintInto(v, 220, 10);
        int n = 0;
        for (int x = 0; x < 220; ++x) n += dib->At(x, 5) == kFull ? 1 : 0;
        return n;
    }
    static constexpr COLORREF kEmpty = RGB(90, 90, 90);
    static constexpr COLORREF kFull = RGB(0, 190, 0);
    // Two halves of 200 pixels each: empty, then full.
    testsupport::SolidImage halves_{L"volume_halves", 200, 10, std::vector<COLORREF>{kEmpty, kFull}};
};

// Position 25 of 0..100 fills 200 x 25 / 100 = 50 pixels.
TEST_F(VolumeTest, ThePositionFillsItsShareOfTheBarAndNeverMore) {
    V* v = NewBar(0, 100, 25);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Filled(v), 50);
    EXPECT_EQ(PaintInto(v, 220, 10)->At(199, 5), kEmpty);
    Pos(v, 150);  // outside the bounds: nothing
    EXPECT_EQ(v->Position(), 25);
    Pos(v, 100);
    EXPECT_EQ(Filled(v), 200);
    // Bounds narrowed below the position: the filled part stays on the bar.
    Range(v, 0, 50);
    EXPECT_EQ(v->Position(), 100);
    // 100 in 0..50 would come to 400 pixels, so the share has to be capped at the bar's 200.
    EXPECT_EQ(Filled(v), 200);
    EXPECT_EQ(PaintInto(v, 220, 10)->At(205, 5), kPaper);
    // The position is still 100, now below the lower bound, so the share would be negative and
    // must be drawn as none.
    Range(v, 200, 300);
    EXPECT_EQ(Filled(v), 0);
    Range(v, 40, 40);
    EXPECT_EQ(Filled(v), 0) << "equal bounds: an empty bar";
    EXPECT_EQ(v->Execute(V::kCmdSetPos, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(v->Execute(V::kCmdSetRange, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(VolumeTest, TheBoundsPropertiesStoreWithoutRedrawing) {
    V* v = NewBar(0, 100, 25);
    ASSERT_NE(v, nullptr);
    testsupport::ExpectProperties(static_cast<IUIProperty*>(v), {{320, L"LowRange", I4(0)}, {219, L"HighRange", I4(100)}});
    // Clearing the host's pending update first means that any update area found later comes from
    // the calls in between.
    ValidateRect(host(), nullptr);
    ASSERT_EQ(static_cast<IUIProperty*>(v)->SetProperty(L"LowRange", I4(30)), S_OK);
    ASSERT_EQ(static_cast<IUIProperty*>(v)->SetProperty(L"HighRange", I4(60)), S_OK);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(host(), &dirty, FALSE));
    // 25 lies below the new lower bound 30, and the property leaves it there.
    EXPECT_EQ(v->Position(), 25) << "not moved into the new range";
    Pos(v, 45);
    EXPECT_TRUE(GetUpdateRect(host(), &dirty, FALSE)) << "a new position redraws";
}

TEST_F(VolumeTest, PaintingAndTeardownLeakNoGdiObjects) {
    V* v = NewBar(0, 100, 25);
    ASSERT_NE(v, nullptr);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        // The positions run from 0 to 90, all within the bounds, so each one is accepted and the
        // filled width really changes.
        if (i % 100 == 0) Pos(v, i / 10);
        PaintInto(v, 220, 10);
    }
    for (int i = 0; i < 100; ++i) Destroy(NewBar(0, 10, 5));
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

// Filling is on, so both a pen and a brush are in use. The type changes every 100 paints, and the
// ten blocks cover all six types.
TEST_F(ShapeTest, PaintingAndTeardownLeakNoGdiObjects) {
    S* s = NewShape(L"Rectangle", 4, false);
    ASSERT_NE(s, nullptr);
    const wchar_t* const types[] = {L"Point", L"Line", L"VLine", L"Rectangle", L"RoundRectangle", L"Ellipse"};
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) Props(s)->SetProperty2_GlobalPropID(470, Bstr(types[i / 100 % 6]));
        PaintInto(s, 100, 50);
    }
    for (int i = 0; i < 100; ++i) Destroy(NewShape(L"Ellipse", 2));
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
