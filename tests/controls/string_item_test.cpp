// The string item "StringItem" and the group box "GroupBox": the text 10
// pixels in and never centred, one line for vertical centring, property 507
// stored only, and the group box's caption and frame lines by pixel samples.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/group_box.h"
#include "controls/string_item.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"

namespace {

using testsupport::Bstr;

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

template <class C>
std::unique_ptr<platform::DibSection> PaintInto(C* c, int w, int h, COLORREF paper = kPaper) {
    auto dib = std::make_unique<platform::DibSection>(w, h);
    dib->Fill(paper);
    WTL::CDC dc;
    dc.Attach(dib->Dc());
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    c->DrawComponent(dc, nullptr);
    dc.Detach();
    return dib;
}

// The leftmost and topmost / bottommost inked columns and rows.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
InkBox InkOf(const platform::DibSection& dib, COLORREF paper = kPaper) {
    InkBox box;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            if (dib.At(x, y) != paper) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class StringItemTest : public testsupport::ComponentTest<CStringItem> {
protected:
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CGroupBox>()};
    }
    CStringItem* NewItem(const wchar_t* text, UINT format, const RECT& rc = {20, 0, 220, 40}) {
        CStringItem* item = MakeAt(rc);
        if (!item) return nullptr;
        item->m_strCaption = text;
        item->m_uTextFormat = format;
        item->m_clrText = kInk;
        return item;
    }
};

TEST_F(StringItemTest, TheTextStartsTenPixelsInWhateverTheAlignment) {
    struct Case {
        UINT format;
        const char* name;
    };
    for (const Case& c : {Case{DT_LEFT | DT_SINGLELINE, "left"}, Case{DT_CENTER | DT_SINGLELINE, "centre"},
                          Case{DT_CENTER | DT_VCENTER, "centre, vcentre"}}) {
        CStringItem* item = NewItem(L"Sound", c.format);
        ASSERT_TRUE(item);
        const auto dib = PaintInto(item, 240, 40);
        const InkBox ink = InkOf(*dib);
        EXPECT_GE(ink.left, 30) << c.name;
        EXPECT_LE(ink.left, 32) << c.name << ": never centred";
        Destroy(item);
    }
    EXPECT_EQ(CStringItem::DrawFormat(DT_CENTER), 0u);
    EXPECT_EQ(CStringItem::DrawFormat(DT_VCENTER | DT_WORDBREAK), UINT(DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE));
    EXPECT_EQ(CStringItem::DrawFormat(DT_BOTTOM), UINT(DT_BOTTOM | DT_SINGLELINE));
}

TEST_F(StringItemTest, VerticalCentringWithoutSingleLineDrawsOneCentredLine) {
    CStringItem* item = NewItem(L"Pop-up window\r\nsecond line", DT_VCENTER, {0, 0, 200, 60});
    ASSERT_TRUE(item);
    const auto dib = PaintInto(item, 200, 60);
    const InkBox ink = InkOf(*dib);
    ASSERT_GE(ink.bottom, 0);
    EXPECT_LT(ink.bottom - ink.top, 16) << "one line";
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 4) << "centred";
}

TEST_F(StringItemTest, Property507IsStoredAndChangesNothing) {
    CStringItem* item = NewItem(L"Type", DT_LEFT | DT_SINGLELINE);
    ASSERT_TRUE(item);
    IUIProperty* props = static_cast<IUIProperty*>(item);
    const auto before = PaintInto(item, 240, 40)->Pixels();
    ASSERT_EQ(props->SetProperty2_GlobalPropID(507, Bstr(L"12")), S_OK);
    _variant_t v;
    ASSERT_EQ(props->GetProperty2_GlobalPropID(507, &v.GetVARIANT()), S_OK);
    EXPECT_TRUE(testsupport::SameTyped(v, testsupport::Int(12)));
    EXPECT_EQ(PaintInto(item, 240, 40)->Pixels(), before);
    EXPECT_NE(props->SetProperty2_GlobalPropID(507, Bstr(L"twelve")), S_OK);
    ASSERT_EQ(props->GetProperty2_GlobalPropID(507, &v.GetVARIANT()), S_OK);
    EXPECT_EQ(V_INT(&v), 12);
}

// The frame: grey 1-pixel lines at x = L, x = R, y = B and y = T + h / 2 in
// two pieces around the caption, on white 3-pixel lines.
TEST_F(StringItemTest, AGroupBoxDrawsItsCaptionAndTenLines) {
    constexpr COLORREF kPaperGrey = RGB(200, 200, 200);
    const COLORREF grey = RGB(180, 180, 180);
    for (const wchar_t* caption : {L"Options", L""}) {
        CGroupBox* box = Make<CGroupBox>(testsupport::CreationBag(static_cast<IUIComponent*>(parent), {20, 10, 180, 110}),
                                         nullptr, L"GroupBox");
        ASSERT_TRUE(box);
        box->m_strCaption = caption;
        const auto dib = PaintInto(box, 200, 130, kPaperGrey);
        HDC dc = dib->Dc();
        ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        RECT measured{};
        ::DrawTextW(dc, caption, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        const int y = 10 + (measured.bottom - measured.top) / 2;
        const int x = 30 + (measured.right - measured.left);
        EXPECT_EQ(dib->At(20, 60), grey) << "left edge";
        EXPECT_EQ(dib->At(180, 60), grey) << "right edge";
        EXPECT_EQ(dib->At(100, 110), grey) << "bottom edge";
        EXPECT_EQ(dib->At(24, y), grey) << "top, left piece";
        EXPECT_EQ(dib->At(170, y), grey) << "top, right piece";
        EXPECT_NE(dib->At(29, y), grey) << "no line between the pieces";
        if (*caption) {
            EXPECT_NE(dib->At((30 + x) / 2, y), grey) << "the caption gap";
        }
        // Under the grey lines, the white shade shows beside them.
        EXPECT_GT(GetRValue(dib->At(21, 60)), 200) << "shade right of the left edge";
        EXPECT_GT(GetRValue(dib->At(100, 111)), 200) << "shade below the bottom edge";
        EXPECT_EQ(dib->At(100, 60), kPaperGrey) << "inside stays";
        Destroy(box);
    }
}

TEST_F(StringItemTest, PaintingLeavesNoGdiObjects) {
    CStringItem* item = NewItem(L"Sound file", DT_LEFT | DT_SINGLELINE);
    ASSERT_TRUE(item);
    CGroupBox* box = Make<CGroupBox>(testsupport::CreationBag(static_cast<IUIComponent*>(parent), {0, 0, 100, 60}),
                                     nullptr, L"GroupBox");
    ASSERT_TRUE(box);
    box->m_strCaption = L"Group";
    PaintInto(item, 240, 40);
    PaintInto(box, 120, 80);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 200; ++i) {
        PaintInto(item, 240, 40);
        PaintInto(box, 120, 80);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
