// The main-menu item "coolmainmenuitem": its properties, its own hot state
// ("MMICHot") for painting, Enter and leaving, the hot image or fill, the
// caption drawn with GDI+ at alpha 254, the item height taken at paint, the
// skin's hot fill, and painting without leaks.
#include <windows.h>

#include <gtest/gtest.h>

#include "menus/main_menu_item_component.h"
#include "platform/dib_capture.h"
#include "support/component_test.h"
#include "support/gdi_counter.h"
#include "vuruzo/Vuruzo.h"

namespace {

using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;
using testsupport::PropertyRow;
using testsupport::UI4;

using Item = CMainMenuItemComponent;

// The item stands alone here, with no menu around it. Tests set its state through properties and
// members, then call drawing and event dispatch themselves, so what they see comes from the item
// and not from a menu's own handling.
class MainMenuItem : public testsupport::ComponentTest<Item> {
protected:
    static constexpr RECT kRect{0, 0, 120, 24};
    // The default rectangle is 120 by 24, the size of the DIBs most tests paint into, so counting
    // over the whole DIB is counting over the whole item.
    Item* NewItem(const RECT& rc = kRect) { return MakeAt(rc); }
    static IUIProperty* Props(Item* item) { return static_cast<IUIProperty*>(item); }
    // Draws the item into a 32-bit DIB of its size filled with `fill`.
    static void Paint(Item* item, platform::DibSection& dib, COLORREF fill) {
        // The fill sets colour and leaves alpha at 0, so any alpha found afterwards was written by
        // the item. The caption test depends on this.
        dib.Fill(fill);
        Draw(item, dib);
    }
    // As the host window's paint pass draws its windowless children.
    static void Draw(Item* item, platform::DibSection& dib) {
        WTL::CDC dc;
        dc.Attach(dib.Dc());
        item->DrawComponent(dc, nullptr);
        // WTL's CDC deletes the DC it holds when it is destroyed. Detaching hands the DC back to
        // the DIB, which goes on using it for later paints and reads.
        dc.Detach();
    }
    static int CountColour(const platform::DibSection& dib, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x) n += dib.At(x, y) == colour;
        return n;
    }
};

TEST_F(MainMenuItem, PropertiesByNameAndByIdWithTheirDefaults) {
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    // A row gives the id, the name or null when only the id is used, the default and, where
    // present, a value to write and the one expected back. \"TextLeft\" is written as Int 12 and
    // read as I4 12, so the type is checked along with the number.
    testsupport::ExpectProperties(
        Props(item),
        {
            // the sixteen named ones
            {276, L"IsMenuItem", Bool(true)},
            {514, L"SubMenuParam", Bstr(L""), Bstr(L"a.xml|ID_B"), Bstr(L"a.xml|ID_B")},
            {513, L"SubMenuArrow", Bstr(L"")},
            {532, L"TextLeft", I4(static_cast<long>(0x80000000)), Int(12), I4(12)},
            {436, L"RenderLeft", I4(static_cast<long>(0x80000000))},
            {264, L"ImageLeft", I4(static_cast<long>(0x80000000))},
            {259, L"Image", Bstr(L"")},
            {76, L"Check", Bool(false), Bstr(L"true"), Bool(true)},  // converted to VT_BOOL first
            {429, L"Radio", Bool(false), I4(1), Bool(true)},
            {222, L"HighlightColor", UI4(0xCD9732), UI4(0x123456), UI4(0x123456)},
            {82, L"CheckImage", Bstr(L"")},
            {431, L"RadioImage", Bstr(L"")},
            {225, L"HighlightTextColor", I4(0x3F2E25)},
            {150, L"EnableHighlightTextColor", Bool(false)},
            {885, L"MMICHot", Bool(false), I4(1), Bool(true)},
            {295, L"ItemHeight", Int(24), I4(30), Int(30)},
            // the hot image's seven by ID
            {878, nullptr, Bstr(L"")},
            {882, nullptr, Int(1), Int(3), Int(3)},
            {880, nullptr, Int(0), Int(1), Int(1)},
            {879, nullptr, Int(0), Int(2), Int(2)},
            {881, nullptr, Int(0), Int(1), Int(1)},
            {883, nullptr, Int(0), Int(4), Int(4)},
            {884, nullptr, Int(0), Int(5), Int(5)},
            // the highlight effect's ten
            {220, nullptr, _variant_t()}, {224, nullptr, _variant_t()}, {337, nullptr, _variant_t()},
            {226, nullptr, _variant_t()}, {227, nullptr, _variant_t()}, {228, nullptr, _variant_t()},
            {229, nullptr, _variant_t()}, {230, nullptr, _variant_t()}, {231, nullptr, _variant_t()},
            {614, nullptr, _variant_t()},
        });
    // The highlight effect's ones are there (readable by ID).
    for (long id : {220L, 224L, 337L, 226L, 227L, 228L, 229L, 230L, 231L, 614L}) {
        // An empty value is what the table already expects of these ten, so the value cannot tell
        // a known property from an unknown id. The return code can, and the variant is fresh for
        // each id.
        _variant_t v;
        EXPECT_EQ(Props(item)->GetProperty2_GlobalPropID(id, &v.GetVARIANT()), S_OK) << id;
    }
}

std::wstring ThemeImage(const wchar_t* relative) {
    return testsupport::DefaultThemeFolder() + L"\\" + relative;
}

TEST_F(MainMenuItem, OnlyItsOwnHotStatePaintsTheHotImageOrElseTheClassFillAtFullOpacity) {
    const COLORREF paper = RGB(250, 250, 250);
    struct Case {
        const char* what;
        bool mmicHot, frameworkHot, pressed, image;
        // what the whole item shows: the hot fill, the paper, or the image
        // (neither the fill nor only paper)
        enum { kFill, kPaper, kImage } shows;
    };
    // Each state is turned on alone so that only one can be the cause. The last case has a hot
    // image but no hot state, and has to show bare paper.
    const Case cases[] = {
        {"hot without an image", true, false, false, false, Case::kFill},
        {"hot with an image", true, false, false, true, Case::kImage},
        {"pushed, not hot", false, false, true, false, Case::kPaper},
        {"the framework's hot flag only", false, true, false, false, Case::kPaper},
        {"plain", false, false, false, true, Case::kPaper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* item = NewItem();
        ASSERT_NE(item, nullptr);
        // What "HighlightColor" holds is read back, never painted.
        ASSERT_EQ(Props(item)->SetProperty(L"HighlightColor", UI4(RGB(0, 255, 0))), S_OK);
        ASSERT_EQ(Props(item)->SetProperty(L"MMICHot", Bool(c.mmicHot)), S_OK);
        // The framework's own flag, set directly on the member. It is separate from \"MMICHot\",
        // and painting must ignore it, as the fourth case checks.
        item->m_bHot = c.frameworkHot;
        item->m_bPressed = c.pressed;
        if (c.image) {
            ASSERT_EQ(Props(item)->SetProperty2_GlobalPropID(878, Bstr(ThemeImage(L"mainframe\\mainmenu_hot.png").c_str())),
                      S_OK);
        }
        platform::DibSection dib(120, 24);
        ASSERT_TRUE(dib.Valid());
        Paint(item, dib, paper);
        // 120 * 24 = 2880 pixels. No caption is set, so a plain fill or untouched paper has to
        // account for every one of them.
        const int all = 120 * 24;
        switch (c.shows) {
            case Case::kFill:
                EXPECT_EQ(CountColour(dib, Item::kDefaultHotFill), all);
                EXPECT_EQ(dib.AlphaAt(60, 12), 255);
                break;
            case Case::kPaper: EXPECT_EQ(CountColour(dib, paper), all); break;
            case Case::kImage:
                EXPECT_EQ(CountColour(dib, Item::kDefaultHotFill), 0);
                // The test does not know the picture's colours, so it asks only that the fill is
                // absent and that fewer than half of the 2880 pixels are still paper.
                EXPECT_LT(CountColour(dib, paper), all / 2);
                break;
        }
        // Green was stored in \"HighlightColor\" above; finding none of it in any case shows that
        // the hot fill does not come from that property.
        EXPECT_EQ(CountColour(dib, RGB(0, 255, 0)), 0);
    }
}

TEST_F(MainMenuItem, TheSkinGivesTheHotFillAndTheItemHeightFollowsThePaintedRectangle) {
    // The skin values are shared by the whole class, so they are copied here and put back once the
    // item has read them; other tests would otherwise paint with this colour.
    const Item::ClassSkin saved = Item::ClassSkinStatics();
    Item::ClassSkinStatics().highlightColor = RGB(0, 0, 200);
    Item* item = NewItem(RECT{0, 0, 120, 30});
    ASSERT_NE(item, nullptr);
    // The class value was changed before the item was made, yet the item still has the default: it
    // reads the skin in OnResetSkin and not while being created.
    EXPECT_EQ(item->HotFill(), Item::kDefaultHotFill);
    ASSERT_EQ(item->OnResetSkin(), S_OK);
    Item::ClassSkinStatics() = saved;
    // Checked after the class value has been restored, so the item must be holding its own copy of
    // the colour.
    EXPECT_EQ(item->HotFill(), RGB(0, 0, 200));
    item->m_rcComponent = RECT{0, 0, 120, 30};
    _variant_t height;
    ASSERT_EQ(Props(item)->GetProperty(L"ItemHeight", &height.GetVARIANT()), S_OK);
    // Still the default of 24 although the rectangle is 30 high. The property takes the
    // rectangle's height during painting, so a reader before the first paint gets the old number.
    EXPECT_EQ(height.intVal, 24);
    ASSERT_EQ(Props(item)->SetProperty(L"MMICHot", Bool(true)), S_OK);
    platform::DibSection dib(120, 30);
    Paint(item, dib, RGB(255, 255, 255));
    EXPECT_EQ(CountColour(dib, RGB(0, 0, 200)), 120 * 30);
    ASSERT_EQ(Props(item)->GetProperty(L"ItemHeight", &height.GetVARIANT()), S_OK);
    EXPECT_EQ(height.intVal, 30);
}

// A layered window shows a pixel of alpha 0 as nothing: the caption keeps
// 254 inside its strokes, never 255, and no caption pixel is left at 0
// (antialiased edges carry their coverage of 254).
TEST_F(MainMenuItem, TheCaptionIsDrawnAtAlpha254AndLeavesNoPixelWithoutAlpha) {
    struct Case {
        const char* what;
        bool hot, enabled, highlightText;
    } cases[] = {{"plain", false, true, false}, {"highlight text, not hot", false, true, true}, {"disabled", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* item = NewItem();
        ASSERT_NE(item, nullptr);
        item->m_strCaption = L"Menu caption";
        ASSERT_EQ(Props(item)->SetProperty(L"MMICHot", Bool(c.hot)), S_OK);
        ASSERT_EQ(Props(item)->SetProperty(L"EnableHighlightTextColor", Bool(c.highlightText)), S_OK);
        static_cast<IUIComponent*>(item)->UIEnableComponent(c.enabled);
        platform::DibSection dib(120, 24);
        const COLORREF paper = RGB(255, 255, 255);
        Paint(item, dib, paper);  // alpha 0 everywhere
        // \"EnableHighlightTextColor\" alone does not change the ink: an item that is not hot
        // keeps its normal text colour, and only disabling it selects another one.
        const COLORREF ink = c.enabled ? item->m_clrText : item->m_clrDisabledText;
        int inked = 0, withoutAlpha = 0, strokes = 0, opaque = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 120; ++x) {
                // Only pixels of exactly the ink colour are judged, so paper is left out and the
                // alpha checks speak of the caption alone.
                if (dib.At(x, y) != ink) continue;
                ++inked;
                const BYTE alpha = dib.AlphaAt(x, y);
                withoutAlpha += alpha == 0;
                strokes += alpha == 254;
                opaque += alpha == 255;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(withoutAlpha, 0) << "of " << inked;
        // At least one pixel must be fully covered, or the check for no 255 would also pass for a
        // caption drawn much too faintly.
        EXPECT_GT(strokes, 0);
        EXPECT_EQ(opaque, 0);
    }
}

TEST_F(MainMenuItem, EnterAndLeavingFollowItsOwnHotState) {
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    // Sends the event to the item itself with no source component and returns only whether it was
    // handled, which is how the item answers that Enter was meant for it.
    const auto dispatch = [&](UINT msg, WPARAM wParam) {
        long result = 0;
        BOOL handled = FALSE;
        static_cast<IUIEventPoint*>(static_cast<CUIComponent*>(item))
            ->DispatchEvent(nullptr, msg, host(), wParam, 0, &result, &handled);
        return handled != FALSE;
    };
    item->m_bHot = TRUE;  // the framework's flag does not count
    EXPECT_FALSE(dispatch(WM_KEYDOWN, VK_RETURN));
    ASSERT_EQ(Props(item)->SetProperty(L"MMICHot", Bool(true)), S_OK);
    EXPECT_TRUE(dispatch(WM_KEYDOWN, VK_RETURN));
    item->m_bPressed = TRUE;
    // The answer is ignored on purpose of the check that follows: what matters is that leaving
    // clears both the item's own hot state and the pressed one set just above.
    dispatch(WM_MOUSELEAVE, 0);
    EXPECT_FALSE(item->IsMainItemHot());
    EXPECT_FALSE(item->IsPressed());
    EXPECT_FALSE(dispatch(WM_KEYDOWN, VK_RETURN));
}

TEST_F(MainMenuItem, PaintingHotCaptionedItemsLeaksNoGdiObject) {
    Item* item = NewItem();
    ASSERT_NE(item, nullptr);
    item->m_strCaption = L"Caption";
    ASSERT_EQ(Props(item)->SetProperty(L"MMICHot", Bool(true)), S_OK);
    platform::DibSection dib(120, 24);
    // Objects created by the first paints and then kept must exist before the counter is made.
    // After that, 200 paints losing one object each would show as 200.
    for (int i = 0; i < 5; ++i) Paint(item, dib, RGB(255, 255, 255));
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 200; ++i) Paint(item, dib, RGB(255, 255, 255));
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
