// Drawing skin images: frame strips with alpha, three parts, nine cells, the
// component's image layouts; pixels read back from DIBs.
#include <gtest/gtest.h>

#include "skin_test_support.h"
#include "support/gdi_counter.h"

namespace {

using skintest::Dib;
using skintest::Hex;
using skintest::Near;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Four 10 x 10 frames side by side: red, green, blue, black.
uint32_t StripPixel(int x, int) {
    // Pixels are 0xAARRGGBB, all opaque here. The index x / 10 stays within the table for x from 0
    // to 39; x = 25 gives 2, blue.
    static const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};
    return colours[x / 10];
}

// 20 x 20: 4-px corners in four colours, grey edges, a white centre.
uint32_t NinePixel(int x, int y) {
    // The margins are columns and rows 0 to 3 and 16 to 19. The corners must be tested before the
    // edges, because the edge condition is true in the corners as well.
    const bool left = x < 4, right = x >= 16, top = y < 4, bottom = y >= 16;
    if (top && left) return 0xFFFF0000;
    if (top && right) return 0xFF00FF00;
    if (bottom && left) return 0xFF0000FF;
    if (bottom && right) return 0xFFFFFF00;
    if (left || right || top || bottom) return 0xFF808080;
    return 0xFFFFFFFF;
}

class VuruzoSkinDraw : public skintest::SkinTest {
protected:
    // The base is set up first, and the files are written before UIApplySkin is given their
    // folder. The tests then name the images by file name alone.
    void SetUp() override {
        skintest::SkinTest::SetUp();
        theme.WriteIni(L"[x]\ny=1\n");
        theme.WritePng(L"strip.png", 40, 10, StripPixel);
        theme.WritePng(L"nine.png", 20, 20, NinePixel);
        // 12 x 6: 3-px magenta caps around a cyan middle.
        theme.WritePng(L"three.png", 12, 6, [](int x, int) { return x < 3 || x >= 9 ? 0xFFFF00FFu : 0xFF00FFFFu; });
        theme.WritePng(L"square.png", 10, 10, [](int, int) { return 0xFFFF0000u; });
        ASSERT_EQ(UIApplySkin(theme.Folder().c_str()), S_OK);
    }
    // A member and not a local of SetUp, so that it lives on while the test body loads images.
    skintest::TempTheme theme;
};

TEST_F(VuruzoSkinDraw, StripFrameAtHalfAlpha) {
    CSmartImage strip(L"strip.png");
    strip.m_nFrameCount = 4;
    ASSERT_TRUE(strip.HasImage());
    EXPECT_EQ(strip.GetSingleImageSize().cx, 10);
    EXPECT_EQ(strip.GetSingleImageSize().cy, 10);
    // Frame 2 of four in a 40-px strip begins at 2 x (40 / 4) = 20.
    const Gdiplus::Rect src = strip.GetSourceImageRect(2);
    EXPECT_EQ(src.X, 20);
    EXPECT_EQ(src.Width, 10);

    struct Case {
        int frame;
        float alpha;
        COLORREF expected;  // over white
    };
    // At alpha 0.5 each channel is the mean of the frame and the white behind it. Blue over white
    // gives (0 + 255) / 2, about 128, for red and green, and 255 for blue. With alpha 0 the call
    // still reports success but leaves the white as it was.
    const Case cases[] = {
        {2, 0.5f, RGB(128, 128, 255)}, {0, 0.5f, RGB(255, 128, 128)}, {1, 1.0f, RGB(0, 255, 0)},
        {3, 0.5f, RGB(128, 128, 128)}, {9, 1.0f, RGB(0, 0, 0)},        // clamped to the last frame
        {-4, 1.0f, RGB(255, 0, 0)},                                     // clamped to the first
        {2, 0.0f, kWhite},             {2, 3.0f, RGB(0, 0, 255)},      // alpha clamped to 1
    };
    for (const Case& c : cases) {
        Dib dib(30, 20, kWhite);
        {
            Gdiplus::Graphics g(dib.dc());
            EXPECT_TRUE(strip.DrawImage(g, Gdiplus::Rect(5, 5, 10, 10), c.frame, c.alpha));
        }
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " alpha " << c.alpha);
        // The tolerance of 3 absorbs rounding in the blend, where the exact value is 127.5.
        EXPECT_TRUE(Near(dib.At(10, 10), c.expected, 3)) << Hex(dib.At(10, 10));
        EXPECT_TRUE(Near(dib.At(6, 6), c.expected, 3)) << Hex(dib.At(6, 6));
        EXPECT_EQ(dib.At(3, 10), kWhite);   // nothing outside the rectangle
        // The frame covers columns 5 to 14. If the source rectangle were not kept to one frame,
        // its neighbour would show up to the right of that.
        EXPECT_EQ(dib.At(17, 10), kWhite);  // nor of the next frame
    }

    // Stretched: the frame fills a larger rectangle.
    Dib big(60, 40, kWhite);
    {
        Gdiplus::Graphics g(big.dc());
        strip.DrawImage(g, Gdiplus::Rect(0, 0, 60, 40), 1, 1.0f);
    }
    EXPECT_EQ(big.At(30, 20), RGB(0, 255, 0));
    // Close to the far corner, where scaling could mix in the blue frame that follows in the
    // strip.
    EXPECT_EQ(big.At(58, 38), RGB(0, 255, 0));

    // Nothing to draw.
    CSmartImage empty;
    Dib dib(4, 4, kWhite);
    Gdiplus::Graphics g(dib.dc());
    EXPECT_FALSE(empty.DrawImage(g, Gdiplus::Rect(0, 0, 4, 4), 0, 1.0f));
    // A width of 0 is reported as nothing drawn, even though the image itself is loaded.
    EXPECT_FALSE(strip.DrawImage(g, Gdiplus::Rect(0, 0, 0, 4), 0, 1.0f));
}

TEST_F(VuruzoSkinDraw, NineCellKeepsTheCorners) {
    CSmartImage nine;
    nine.m_nDrawMode = CSmartImage::kNineCell;
    ASSERT_EQ(nine.SetImage(L"nine.png"), S_OK);
    nine.m_nStretchCenter = 1;
    // The first four entries are the margins in the source image and match the 4-px corners of
    // nine.png.
    for (int i = 0; i < 4; ++i) nine.m_n9Cell[i] = 4;  // destination margins 0: the source ones

    // Black, because the white centre of the image could not be told from a white background.
    Dib dib(80, 50, RGB(0, 0, 0));
    {
        Gdiplus::Graphics g(dib.dc());
        ASSERT_TRUE(nine.DrawImage(g, Gdiplus::Rect(10, 5, 60, 40), 0, 1.0f));
    }
    struct Probe {
        int x, y;
        COLORREF c;
    };
    // The target covers columns 10 to 69 and rows 5 to 44. Unscaled 4-px corners therefore take
    // columns 10 to 13 and 66 to 69, and rows 5 to 8 and 41 to 44. Probing both ends of each shows
    // that the corners were not stretched.
    const Probe probes[] = {
        {10, 5, RGB(255, 0, 0)},     {13, 8, RGB(255, 0, 0)},      // top-left corner, both ends
        {66, 5, RGB(0, 255, 0)},     {69, 8, RGB(0, 255, 0)},      // top-right
        {10, 41, RGB(0, 0, 255)},    {13, 44, RGB(0, 0, 255)},     // bottom-left
        {66, 41, RGB(255, 255, 0)},  {69, 44, RGB(255, 255, 0)},   // bottom-right
        {40, 6, RGB(128, 128, 128)}, {11, 25, RGB(128, 128, 128)}, // edges
        {40, 25, kWhite},                                          // the centre, stretched
        {9, 25, RGB(0, 0, 0)},       {70, 25, RGB(0, 0, 0)},       // outside
    };
    for (const Probe& p : probes)
        EXPECT_EQ(dib.At(p.x, p.y), p.c) << p.x << "," << p.y << " " << Hex(dib.At(p.x, p.y));

    // Without the centre flag the middle stays as it was; destination
    // margins of their own scale the corners.
    nine.m_bDrawCenter = 0;
    // The last four entries are the margins in the target. At 8 they draw each 4-px source corner
    // at twice its size.
    for (int i = 4; i < 8; ++i) nine.m_n9Cell[i] = 8;
    Dib hollow(60, 40, RGB(0, 0, 0));
    {
        Gdiplus::Graphics g(hollow.dc());
        nine.DrawImage(g, Gdiplus::Rect(0, 0, 60, 40), 0, 1.0f);
    }
    EXPECT_EQ(hollow.At(30, 20), RGB(0, 0, 0));
    EXPECT_EQ(hollow.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(hollow.At(6, 6), RGB(255, 0, 0));  // an 8-px corner now
    // The bottom-right corner now starts at (52, 32), so this pixel is well inside it.
    EXPECT_EQ(hollow.At(57, 37), RGB(255, 255, 0));

    // A rectangle smaller than the margins shares its size among them.
    Dib tiny(6, 6, RGB(0, 0, 0));
    {
        Gdiplus::Graphics g(tiny.dc());
        nine.DrawImage(g, Gdiplus::Rect(0, 0, 6, 6), 0, 1.0f);
    }
    // Margins of 8 on both sides ask for 16 pixels out of 6. Only the outermost pixels are probed,
    // so the check does not depend on how the split is rounded.
    EXPECT_EQ(tiny.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(tiny.At(5, 5), RGB(255, 255, 0));
}

TEST_F(VuruzoSkinDraw, NineCellParametersParse) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int words[8];
    };
    // Four numbers serve for both source and target margins, while eight set them separately. Any
    // other count, a negative number, a word that is no number or a trailing comma makes the whole
    // text fail; spaces around the numbers do not.
    const Case cases[] = {
        {L"1,2,3,4", true, {1, 2, 3, 4, 1, 2, 3, 4}},
        {L" 5, 6 ,7,8,9,10,11,12 ", true, {5, 6, 7, 8, 9, 10, 11, 12}},
        {L"1,2,3", false, {}},
        {L"1,2,3,4,5", false, {}},
        {L"1,2,x,4", false, {}},
        {L"1,2,3,-4", false, {}},
        {L"1,2,3,4,", false, {}},
        {L"", false, {}},
    };
    for (const Case& c : cases) {
        CSmartImage image;
        // The 9s show up a partial write: a parser that stored numbers as it went would leave 1
        // and 2 behind after "1,2,x,4". A refused text must change nothing.
        const int before[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        std::copy(before, before + 8, image.m_n9Cell);
        EXPECT_EQ(image.Parse9CellParams(c.text), c.ok) << c.text;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(image.m_n9Cell[i], c.ok ? c.words[i] : 9) << c.text << " " << i;
        // Only a successful parse switches the draw mode; otherwise it stays at the kStretch of a
        // new image.
        EXPECT_EQ(image.m_nDrawMode, c.ok ? CSmartImage::kNineCell : CSmartImage::kStretch) << c.text;
    }
    EXPECT_FALSE(CSmartImage().Parse9CellParams(nullptr));
}

TEST_F(VuruzoSkinDraw, ThreePartsKeepTheirCaps) {
    CSmartImage three;
    three.m_nDrawMode = CSmartImage::kStrip;
    ASSERT_EQ(three.SetImage(L"three.png"), S_OK);
    three.m_nThreePart = 1;
    // The caps match the 3-px magenta ends of the file. In a width of 50 they keep columns 0 to 2
    // and 47 to 49, and the cyan middle fills 3 to 46.
    three.m_nCapLeft = 3;
    three.m_nCapRight = 3;
    Dib dib(50, 12, kWhite);
    {
        Gdiplus::Graphics g(dib.dc());
        three.DrawImage(g, Gdiplus::Rect(0, 0, 50, 12), 0, 1.0f);
    }
    EXPECT_EQ(dib.At(0, 6), RGB(255, 0, 255));
    EXPECT_EQ(dib.At(2, 6), RGB(255, 0, 255));
    EXPECT_EQ(dib.At(3, 6), RGB(0, 255, 255));
    EXPECT_EQ(dib.At(25, 11), RGB(0, 255, 255));
    EXPECT_EQ(dib.At(46, 6), RGB(0, 255, 255));
    EXPECT_EQ(dib.At(47, 6), RGB(255, 0, 255));
    EXPECT_EQ(dib.At(49, 0), RGB(255, 0, 255));

    // Vertical three parts, tiled middle.
    three.m_nThreePart = 2;
    // In this direction the same two fields are the heights of the top and bottom caps. The target
    // is as wide as the source, so columns 0 to 2 stay magenta and column 6 stays cyan at any
    // height.
    three.m_nCapLeft = 1;
    three.m_nCapRight = 1;
    Dib tall(12, 40, kWhite);
    {
        Gdiplus::Graphics g(tall.dc());
        three.DrawImage(g, Gdiplus::Rect(0, 0, 12, 40), 0, 1.0f);
    }
    EXPECT_EQ(tall.At(1, 20), RGB(255, 0, 255));  // the caps' columns run down the whole height
    EXPECT_EQ(tall.At(6, 20), RGB(0, 255, 255));
    EXPECT_EQ(tall.At(6, 39), RGB(0, 255, 255));
}

TEST_F(VuruzoSkinDraw, CopiesHaveTheirOwnObjectAndTheSameSettings) {
    CSmartImage a(L"strip.png");
    a.m_nFrameCount = 4;
    a.m_nDrawMode = CSmartImage::kNineCell;
    a.m_n9Cell[3] = 2;
    CSmartImage b(a);
    // Both the holder and the picture inside must differ, so that releasing or changing one copy
    // cannot affect the other.
    EXPECT_NE(b.m_pImage, a.m_pImage);
    EXPECT_NE(b.GetImage(), a.GetImage());
    EXPECT_STREQ(b.GetImageFile(), L"strip.png");
    EXPECT_EQ(b.m_nFrameCount, 4);
    EXPECT_EQ(b.m_nDrawMode, CSmartImage::kNineCell);
    EXPECT_EQ(b.m_n9Cell[3], 2);
    EXPECT_TRUE(b.m_bAssigned);
    CSmartImage c;
    c = a;
    EXPECT_NE(c.GetImage(), nullptr);
    // Assigning an empty image has to drop the picture and the assigned flag, not merely leave the
    // old ones in place.
    c = CSmartImage();
    EXPECT_EQ(c.GetImage(), nullptr);
    EXPECT_FALSE(c.m_bAssigned);
}

TEST_F(VuruzoSkinDraw, ComponentImageLayouts) {
    CResImageObject* object = CResImageObject::_CreateInstance();
    ASSERT_EQ(object->SetImage(L"square.png", false, false), S_OK);  // 10 x 10 red
    // The picture is used through the object, so the object is released only at the end of the
    // test, after the last draw with it.
    Gdiplus::Image* image = object->GetImage();
    const COLORREF red = RGB(255, 0, 0);
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        int mode;
        std::vector<Probe> probes;  // in a 40 x 30 box at (0, 0)
    };
    // The picture is 10 x 10. Mode 2 centres it from (40 - 10) / 2 = 15 and (30 - 10) / 2 = 10, so
    // column 14 stays clear and 25 is just past it. Mode 4 enlarges it by 3, the most the height
    // allows, to 30 x 30 over columns 5 to 34. Modes 1 and 3 both cover the whole box, and an
    // evenly red picture cannot tell them apart.
    const Case cases[] = {
        {0, {{5, 5, true}, {9, 9, true}, {12, 5, false}, {5, 12, false}}},
        {1, {{5, 5, true}, {15, 5, true}, {35, 25, true}, {39, 29, true}}},
        {2, {{20, 15, true}, {15, 10, true}, {14, 15, false}, {25, 15, false}}},
        {3, {{1, 1, true}, {38, 28, true}, {20, 15, true}}},
        {4, {{20, 15, true}, {6, 15, true}, {33, 15, true}, {3, 15, false}, {37, 15, false}}},
        {5, {{20, 15, true}, {14, 15, false}}},  // smaller than the box: centred
    };
    for (const Case& c : cases) {
        Dib dib(40, 30, kWhite);
        {
            Gdiplus::Graphics g(dib.dc());
            EXPECT_EQ(CUIComponent::DrawGdiplusImage(g, image, c.mode, Gdiplus::Rect(0, 0, 40, 30), nullptr), S_OK);
        }
        // A false probe accepts any colour but pure red. Near scaled edges the probes keep a
        // little distance, since pixels there may be blended.
        for (const Probe& p : c.probes)
            EXPECT_EQ(dib.At(p.x, p.y) == red, p.red) << "mode " << c.mode << " at " << p.x << "," << p.y;
    }

    // Mode 5 shrinks what does not fit, keeping the aspect ratio.
    Dib small(8, 4, kWhite);
    {
        Gdiplus::Graphics g(small.dc());
        // The height limits the scale to 4 / 10, which gives a 4 x 4 picture centred over columns
        // 2 to 5.
        CUIComponent::DrawGdiplusImage(g, image, 5, Gdiplus::Rect(0, 0, 8, 4), nullptr);
    }
    EXPECT_EQ(small.At(4, 2), red);
    EXPECT_EQ(small.At(0, 2), kWhite);

    // The clip region and the box both bound the drawing; the caller's clip
    // is back afterwards.
    Dib clipped(40, 30, kWhite);
    {
        Gdiplus::Graphics g(clipped.dc());
        Gdiplus::Region left(Gdiplus::Rect(0, 0, 20, 30));
        EXPECT_EQ(CUIComponent::DrawGdiplusImage(g, image, 1, Gdiplus::Rect(0, 0, 30, 30), &left), S_OK);
        EXPECT_TRUE(g.IsClipEmpty() == FALSE);
        Gdiplus::Rect bounds;
        g.GetClipBounds(&bounds);
        // The clip region was 20 wide and the box 30, so a width of at least 40 shows that neither
        // was left set on the Graphics.
        EXPECT_GE(bounds.Width, 40);
        // The modes tested above run from 0 to 5, and 6 is refused. The white pixel at (25, 15)
        // below also shows that this call paints nothing, since it lies inside the box.
        EXPECT_EQ(CUIComponent::DrawGdiplusImage(g, image, 6, Gdiplus::Rect(0, 0, 30, 30), nullptr), E_INVALIDARG);
        EXPECT_EQ(CUIComponent::DrawGdiplusImage(g, nullptr, 0, Gdiplus::Rect(0, 0, 30, 30), nullptr), E_POINTER);
    }
    // Column 15 is inside both the region and the box, 25 only inside the box, and 35 outside
    // both.
    EXPECT_EQ(clipped.At(15, 15), red);
    EXPECT_EQ(clipped.At(25, 15), kWhite);
    EXPECT_EQ(clipped.At(35, 15), kWhite);

    // A source rectangle at its own size.
    CSmartImage strip(L"strip.png");
    Dib at(30, 20, kWhite);
    {
        Gdiplus::Graphics g(at.dc());
        // The target rectangle is 100 x 100, yet only its position counts: the green frame lands
        // on columns and rows 5 to 14, and column 16 stays white.
        EXPECT_EQ(_UI_Utils::Graphics::DrawImage(g, strip.GetImage(), Gdiplus::Rect(5, 5, 100, 100),
                                                 Gdiplus::Rect(10, 0, 10, 10)),
                  Gdiplus::Ok);
    }
    EXPECT_EQ(at.At(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(at.At(14, 14), RGB(0, 255, 0));
    EXPECT_EQ(at.At(16, 10), kWhite);
    object->Release();
}

TEST_F(VuruzoSkinDraw, DrawingLeavesNoGdiObjects) {
    CSmartImage strip(L"strip.png");
    strip.m_nFrameCount = 4;
    CSmartImage nine(L"nine.png");
    nine.Parse9CellParams(L"4,4,4,4");
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    const _variant_t fill(L"color:#336699");
    skin->SetClassValue(L"Render:c", L"fill", &fill);
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    // Gives up the test's own reference. The lookups in the loop rely on the manager that was set
    // staying in force without it.
    skin->Release();

    Dib dib(64, 64, kWhite);
    // Counting starts after the bitmap and the images exist, so only objects left behind by the
    // drawing can change the result.
    testsupport::GdiObjectCounter gdi;
    // Repeating makes even one lost object per round stand out, and the remainders take the
    // drawing through all four frames and all six layout modes.
    for (int i = 0; i < 200; ++i) {
        Gdiplus::Graphics g(dib.dc());
        strip.DrawImage(g, Gdiplus::Rect(0, 0, 20, 20), i % 4, 0.5f);
        nine.DrawImage(g, Gdiplus::Rect(0, 0, 64, 64), 0, 1.0f);
        CUIComponent::DrawGdiplusImage(g, strip.GetImage(), i % 6, Gdiplus::Rect(0, 0, 64, 64), nullptr);
        IUIComponent* c = _UI_Utils::SysGetUIComponent(nullptr, 0, L"c", L"fill");
        IUIRender* render = nullptr;
        // The lookup and QueryInterface each hand over a reference, so the two are released
        // separately.
        if (c && SUCCEEDED(c->QueryInterface(UIID_Render, reinterpret_cast<void**>(&render)))) {
            const RECT r{0, 0, 8, 8};
            render->Draw(dib.dc(), 0, 0, &r, 0);
            render->Release();
        }
        if (c) c->Release();
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    // The fill is drawn last in each round, over the images. Without this check a failed lookup
    // would skip the fill silently and the count would still be 0.
    EXPECT_EQ(dib.At(4, 4), RGB(0x33, 0x66, 0x99));
}

}  // namespace
