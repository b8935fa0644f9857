// The side bar's elements and element lists, without a window: collapsed
// and expanded lists, state bits and the image each state draws, the
// header's icon, hit tests at the edges, missing images.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/dib_capture.h"
#include "side_bar_test_support.h"
#include "support/test_window.h"

namespace {

using namespace sbtest;

// Stands for "nothing drew here": a pixel still of this colour was not touched by the element.
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

SBElemPtr Header(int height, bool icon = false, int image = 0) {
    // The plain pointer reaches members of SBGroupElem such as `imageNumber`, while `element`
    // already holds the object.
    auto* header = new SBGroupElem;
    SBElemPtr element(header);
    header->SetHeight(height);
    header->SetFlag(icon);
    header->imageNumber = image;
    header->SetID(kSBGroupHeaderId);
    return element;
}

SBElemPtr Sub(int height) {
    SBElemPtr element(new SBSubElem);
    element->SetHeight(height);
    element->SetID(kSBSubItemId);
    return element;
}

// The cast is unchecked, so it holds only for elements derived from ISBElemImpl, as the ones made
// here are.
const RECT& RectOf(const SBElemPtr& e) { return static_cast<ISBElemImpl*>(e.get())->GetRect(); }

// An element drawn alone into a 100 x 40 DIB at (0, 0, 100, 40).
platform::DibSection* DrawAlone(platform::DibSection& dib, const SBElemPtr& e) {
    // Filled anew each time, so nothing of an earlier element can pass for this one's drawing.
    dib.Fill(kFill);
    e->Draw(dib.Dc(), RECT{0, 0, 100, 40}, 0);
    // GDI may batch its drawing. The tests read the DIB's memory directly, so the batch has to be
    // carried out first.
    GdiFlush();
    return &dib;
}

class SideBarElements : public testing::Test {
protected:
    // Checked first because the colours the tests expect come from the theme's images.
    void SetUp() override { ASSERT_TRUE(theme.Applied()); }
    SideBarTheme theme;
};

TEST_F(SideBarElements, ACollapsedListShowsCountsAndHitsItsHeaderOnly) {
    SBElemList list(100);
    list.elements = {Header(40), Sub(30), Sub(30)};
    platform::DibSection dib(100, 200);
    // Drawing also lays the elements out: each one drawn gets its rectangle, and HitTest works
    // from those. A hit test therefore needs a Draw before it.
    list.Draw(POINT{0, 10}, dib.Dc());
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHeight(), 40);
    // The top is the drawing origin, the bottom 10 + 40, the width that of the list.
    EXPECT_EQ(ATL::CRect(RectOf(list.elements[0])), (RECT{0, 10, 100, 50}));
    EXPECT_TRUE(IsRectEmpty(&RectOf(list.elements[1]))) << "never drawn";
    EXPECT_FALSE(list.HitTest(POINT{5, 60}).found);
    const SBElemEntry header = list.HitTest(POINT{5, 12});
    EXPECT_TRUE(header.found);
    EXPECT_EQ(header.index, 0);
    EXPECT_EQ(header.element, list.elements[0]);

    list.collapsed = false;
    list.Draw(POINT{0, 10}, dib.Dc());
    EXPECT_EQ(list.GetCount(), 3);
    // Expanded, the heights add up: 40 + 30 + 30. The last element starts at 10 + 40 + 30 = 80 and
    // ends at 110.
    EXPECT_EQ(list.GetHeight(), 100);
    EXPECT_EQ(ATL::CRect(RectOf(list.elements[2])), (RECT{0, 80, 100, 110}));
    // The last column and the last row of the first sub-item, which covers x 0..99 and y 50..79.
    const SBElemEntry sub = list.HitTest(POINT{99, 79});
    EXPECT_TRUE(sub.found);
    EXPECT_EQ(sub.index, 1);
    // The right and bottom edges belong to no element; beyond the list nothing.
    EXPECT_FALSE(list.HitTest(POINT{100, 60}).found);
    // A miss answers index 0, the same as a hit on the header. Callers must look at `found` before
    // they use the index.
    EXPECT_EQ(list.HitTest(POINT{5, 110}).index, 0);
    EXPECT_FALSE(list.HitTest(POINT{5, 110}).found);
    EXPECT_FALSE(SBElemList().HitTest(POINT{0, 0}).found);
    EXPECT_EQ(SBElemList().GetHeight(), 0);
    // Positions run from 0 to 2 here. One past the end and a negative one both answer an empty
    // pointer.
    EXPECT_FALSE(list.GetAt(3));
    EXPECT_FALSE(list.GetAt(-1));
}

TEST_F(SideBarElements, StatesChooseTheImageAndClearingABitAddsNormal) {
    SBElemList list(100);
    list.elements = {Header(40), Sub(30)};
    // The bits are 1 normal, 2 hot and 4 selected. Clearing hot from 4 changes no hot bit yet
    // still adds normal, giving 5; from 6 it gives 6 - 2 + 1 = 5.
    list.elements[0]->SetState(4);
    list.elements[1]->SetState(6);
    list.ClearStateBit(kSBStateHot);
    EXPECT_EQ(list.elements[0]->GetState(), 5);
    EXPECT_EQ(list.elements[1]->GetState(), 5);

    struct Case {
        int state;
        COLORREF header, sub;
    };
    // Selected wins over hot and hot over normal: 6 draws the selected image, 3 the focus one.
    // Without any bit the fill stays visible.
    const Case cases[] = {
        {1, kHeaderDef, kSubDef},   {3, kHeaderFocus, kSubFocus}, {4, kHeaderSel, kSubSel},
        {5, kHeaderSel, kSubSel},   {6, kHeaderSel, kSubSel},     {2, kHeaderFocus, kSubFocus},
        {0, kFill, kFill},  // no state bit: no image
    };
    platform::DibSection dib(100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const SBElemPtr header = Header(40);
        header->SetState(c.state);
        EXPECT_EQ(DrawAlone(dib, header)->At(50, 2), c.header);
        const SBElemPtr sub = Sub(30);
        sub->SetState(c.state);
        EXPECT_EQ(DrawAlone(dib, sub)->At(50, 2), c.sub);
    }
    // All three bits together: selected still wins.
    EXPECT_STREQ(ISBElemImpl::StateSuffix(7), L"Sel.png");
}

TEST_F(SideBarElements, AHeaderWithTheIconFlagDrawsTheIconOfItsImageNumber) {
    platform::DibSection dib(100, 40);
    struct Case {
        bool flag;
        int image;
        COLORREF atIcon;  // at (6 + 8, 20): inside a 16 x 16 icon centred vertically
    };
    // Image 1 has no icon in this theme, so that header shows its plain background, just as one
    // without the flag does.
    const Case cases[] = {{true, 0, kIcon0}, {true, 2, kIcon2}, {false, 0, kHeaderDef}, {true, 1, kHeaderDef}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.image);
        const SBElemPtr header = Header(40, c.flag, c.image);
        DrawAlone(dib, header);
        // The icon's left is 6 and its top (40 - 16) / 2 = 12. The next lines test that corner and
        // the pixels just left of it and above it.
        EXPECT_EQ(dib.At(14, 20), c.atIcon);
        EXPECT_EQ(dib.At(6, 12), c.atIcon) << "the icon's top-left";
        EXPECT_EQ(dib.At(5, 12), kHeaderDef);
        EXPECT_EQ(dib.At(6, 11), kHeaderDef);
        EXPECT_EQ(header->GetState(), 1);
    }
    // With the icon flag the normal bit stays added.
    const SBElemPtr selected = Header(40, true, 0);
    // Set to 4 and drawn, the state reads back as 4 + 1 = 5. The picture is still the selected
    // one, since bit 4 decides first.
    selected->SetState(4);
    EXPECT_EQ(DrawAlone(dib, selected)->At(50, 2), kHeaderSel);
    EXPECT_EQ(selected->GetState(), 5);
}

TEST_F(SideBarElements, CaptionsAreCentredAndABoldFontIsMadeOnlyForTheDrawing) {
    platform::DibSection dib(100, 40);
    // Image 1 has no icon, so every pixel that differs from the background belongs to the caption.
    const SBElemPtr header = Header(40, true, 1);
    header->SetText(L"WW");
    const HFONT before = static_cast<HFONT>(GetCurrentObject(dib.Dc(), OBJ_FONT));
    DrawAlone(dib, header);
    // The bold font must be deselected again after drawing: a font still selected in a DC cannot
    // be deleted.
    EXPECT_EQ(GetCurrentObject(dib.Dc(), OBJ_FONT), before);
    const testsupport::Capture shot{100, 40, dib.Pixels()};
    // All 4000 pixels less those of the plain background. Smoothed edges count as ink too.
    const int ink = 100 * 40 - shot.Count(kHeaderDef);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(shot.Count(kHeaderDef, RECT{0, 0, 25, 40}), 25 * 40) << "centred: nothing at the left";
    const SBElemPtr sub = Sub(30);
    sub->SetText(L"WWWW");
    // White beforehand, so black pixels below show that the element sets its own text colour, and
    // the check after drawing that it puts the old one back.
    SetTextColor(dib.Dc(), RGB(255, 255, 255));
    DrawAlone(dib, sub);
    EXPECT_EQ(GetTextColor(dib.Dc()), RGB(255, 255, 255)) << "restored";
    const testsupport::Capture subShot{100, 40, dib.Pixels()};
    EXPECT_GT(subShot.Count(RGB(0, 0, 0)), 0) << "black text";
}

TEST(SideBarElementsMissing, WithoutItsBackgroundAnElementIsBlankWithoutItsIconOnlyTheIconIsMissing) {
    // These are the images the theme goes without: both default backgrounds and the icon of group
    // 0. The focus images stay, which the last case relies on.
    SideBarTheme theme({L"SideBarConfig\\SystemSettings\\Def.png", L"SideBarConfig\\SystemSettings\\Group0\\icon.png",
                        L"SideBarConfig\\SystemSettings\\SubGroup\\Def.png"});
    ASSERT_TRUE(theme.Applied());
    platform::DibSection dib(100, 40);
    const SBElemPtr blank = Header(40, true, 0);
    blank->SetText(L"Text");
    DrawAlone(dib, blank);
    EXPECT_EQ((testsupport::Capture{100, 40, dib.Pixels()}.Count(kFill)), 100 * 40) << "no background, no text";
    const SBElemPtr sub = Sub(30);
    sub->SetText(L"Text");
    DrawAlone(dib, sub);
    EXPECT_EQ((testsupport::Capture{100, 40, dib.Pixels()}.Count(kFill)), 100 * 40);
    const SBElemPtr noIcon = Header(40, true, 0);
    // State 2 takes the focus background, which exists, so only the icon is missing here.
    noIcon->SetState(2);
    DrawAlone(dib, noIcon);
    EXPECT_EQ(dib.At(14, 20), kHeaderFocus) << "background without the icon";
}

TEST(SideBarElementData, DataIsHeldWithAReferenceAndReleasedWithTheElement) {
    // Starts with the test's own reference and never deletes itself, as it lives on the stack. A
    // count of 1 means the element holds nothing.
    struct Counted : IUnknown {
        long refs = 1;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
        ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    } a, b;
    {
        const SBElemPtr e = Sub(30);
        e->SetData(&a);
        // The same object set twice still counts once: the second call must balance its AddRef
        // with a Release.
        e->SetData(&a);
        EXPECT_EQ(a.refs, 2);
        e->SetData(&b);
        EXPECT_EQ(a.refs, 1);
        IUnknown* out = nullptr;
        // GetData adds no reference: `b` stays at 2, one from the test and one from the element.
        // The caller must not release what it gets.
        e->GetData(&out);
        EXPECT_EQ(out, &b);
        EXPECT_EQ(b.refs, 2);
        EXPECT_EQ(e->GetTypeName(), L"sbsubelem");
        EXPECT_EQ(Header(40)->GetTypeName(), L"sbgroupelem");
        EXPECT_EQ(e->GetState(), 1);
    }
    // The block's end destroyed the element, which gave back its reference.
    EXPECT_EQ(b.refs, 1);
}

}  // namespace
