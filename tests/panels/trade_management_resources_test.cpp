// Loading of the trade-management resources for a window component: the
// fonts read back with GetObjectW, the state images, the colour table, the
// paths and texts, the process-wide texts shared by two controls, a string
// table that fails, and the GDI objects of a loaded record.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "support/gdi_counter.h"
#include "trade_management_test_support.h"

namespace {

using tmtest::TMItemTest;

// Reads the attributes back from GDI. For a font handle GetObjectW answers the number of bytes
// stored, so anything but the full structure size is a failure. The check does not end the test,
// and the caller then gets a zeroed LOGFONTW.
LOGFONTW FontOf(HFONT font) {
    LOGFONTW lf{};
    EXPECT_EQ(::GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    return lf;
}

// The component's font is bold, so the normal font passes only if its weight was really changed,
// and it is turned by 900, so all three fonts must have taken over more than a face and a height.
TEST_F(TMItemTest, LoadingTakesTheComponentsFontAtBothWeightsAndASmallArial) {
    component->m_font.SetFont(L"Tahoma", -15, FW_BOLD, 900, FALSE, FALSE, FALSE);
    // Called directly because the fixture's Load sets the component's font again, without the
    // escapement, before it loads.
    LoadTMResources(res, fonts, *component);
    // Handles are compared here, not attributes: the record refers to the component's own font and
    // makes no copy of it.
    EXPECT_EQ(res.currentFont, component->GetCurrentFont());
    const LOGFONTW current = FontOf(res.currentFont);
    ASSERT_EQ(current.lfWeight, FW_BOLD);
    // Each row pairs the handle in the record with the one its holder answers; they must be the
    // same handle. The face pointers point into current, which outlives the rows.
    struct Row {
        HFONT font;
        HFONT holder;
        const wchar_t* face;
        LONG height, weight;
    } rows[] = {
        {res.normalFont, fonts.normal.GetFont(), current.lfFaceName, current.lfHeight, 400},
        {res.boldFont, fonts.bold.GetFont(), current.lfFaceName, current.lfHeight, 700},
        {res.smallFont, fonts.small.GetFont(), L"Arial", 10, 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weight);
        ASSERT_TRUE(row.font);
        EXPECT_EQ(row.font, row.holder);
        const LOGFONTW lf = FontOf(row.font);
        EXPECT_STREQ(lf.lfFaceName, row.face);
        EXPECT_EQ(lf.lfHeight, row.height);
        EXPECT_EQ(lf.lfWeight, row.weight);
        EXPECT_EQ(lf.lfEscapement, 900);
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
    }
}

TEST_F(TMItemTest, LoadingSetsTheImagesColoursPathsAndTexts) {
    // Has to be set before Load, which takes the setting over into the record and into the button
    // image. The folder image stays uncolorized all the same.
    component->m_bColorize = TRUE;
    Load();
    EXPECT_TRUE(res.buttonImage.HasImage());
    EXPECT_EQ(res.buttonImage.GetFrameCount(), 4);
    EXPECT_TRUE(res.buttonImage.m_pImage->IsColorized());
    EXPECT_TRUE(res.folderImage.HasImage());
    EXPECT_EQ(res.folderImage.GetFrameCount(), 2);
    EXPECT_FALSE(res.folderImage.m_pImage->IsColorized());
    // Stops the test on a null holder, because the next line goes through it.
    ASSERT_TRUE(res.tradeOrderImage.Raw());
    EXPECT_TRUE(res.tradeOrderImage->HasImage());
    EXPECT_TRUE(res.colorize);

    // The table counts from 0 and Colour() from 1, so the black at table[23] is Colour(24). One
    // entry too many would not compile, while a missing one would be read as black.
    const COLORREF table[TMResources::kColourCount] = {
        RGB(102, 102, 102), RGB(255, 85, 0),    RGB(102, 102, 102), RGB(221, 68, 0),    RGB(221, 68, 0),
        RGB(204, 204, 204), RGB(136, 136, 136), RGB(136, 136, 136), RGB(255, 255, 255), RGB(221, 221, 221),
        RGB(255, 85, 0),    RGB(255, 85, 0),    RGB(102, 102, 102), RGB(0, 68, 221),    RGB(221, 68, 0),
        RGB(221, 68, 0),    RGB(204, 204, 204), RGB(220, 230, 255), RGB(192, 192, 192), RGB(0, 68, 221),
        RGB(221, 68, 0),    RGB(221, 68, 0),    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(210, 230, 238),
        RGB(248, 250, 252), RGB(225, 240, 255),
    };
    for (int i = 0; i < TMResources::kColourCount; ++i) {
        EXPECT_EQ(res.colours[i], table[i]) << "colour " << i + 1;
        EXPECT_EQ(res.Colour(i + 1), table[i]);
    }

    EXPECT_EQ(res.sparePath, L"");
    EXPECT_EQ(res.waitImagePath, L"TMCtrl\\wait.gif");
    EXPECT_EQ(res.moreImagePath, L"TMCtrl\\more.png");
    EXPECT_EQ(res.smallButtonImagePath, L"TMCtrl\\button_small.png");
    EXPECT_EQ(res.onlineImagePath, L"TMCtrl\\online.gif");
    EXPECT_EQ(res.offlineImagePath, L"TMCtrl\\offline.gif");
    EXPECT_EQ(res.moreText, L"More orders");

    // A reference to the process-wide texts, so what it shows is the state after the latest load.
    // The %s in the two tips must still be there, unformatted.
    const TMTexts& t = TMSharedTexts();
    const std::pair<const std::wstring*, const wchar_t*> texts[] = {
        {&t.price, L"Price:"},          {&t.num, L"Quantity:"},           {&t.priceUnit, L"USD"},
        {&t.numUnit, L"pcs"},           {&t.orderId, L"Order:"},          {&t.realPay, L"Paid:"},
        {&t.contactToolTip, L"Contact %s"}, {&t.orderCreateTime, L"Created: "}, {&t.orderShop, L"Shop"},
        {&t.orderShopTip, L"Visit the shop of %s"}, {&t.orderCouponTip, L"Coupons used"},
    };
    for (const auto& row : texts) EXPECT_EQ(*row.first, row.second);
}

TEST_F(TMItemTest, TwoControlsShareTheTextsTheLastOneLoaded) {
    TMResources first;
    TMFontHolders firstFonts;
    Load(first, firstFonts);
    // The table changes between the two loads and the first control is not loaded again, so
    // whatever now reads differently for it must be shared.
    DaZuveTest_SetString(L"TMCtrl.Price", L"Cost:");
    DaZuveTest_SetString(L"TMCtrl.MoreTradeBtn", L"Next page");
    TMResources second;
    TMFontHolders secondFonts;
    Load(second, secondFonts);
    EXPECT_EQ(TMSharedTexts().price, L"Cost:");
    // The "more" text is each control's own.
    EXPECT_EQ(first.moreText, L"More orders");
    EXPECT_EQ(second.moreText, L"Next page");
}

// One shared text and the control's own text are made to fail, and the entries around them must
// still arrive.
TEST_F(TMItemTest, AFailingStringTableLeavesTheTextEmptyAndLoadingGoesOn) {
    DaZuveTest_SetStrict(TRUE);
    DaZuveTest_SetString(L"TMCtrl.Num", nullptr);
    DaZuveTest_SetString(L"TMCtrl.MoreTradeBtn", nullptr);
    Load();
    EXPECT_EQ(TMSharedTexts().num, L"");
    EXPECT_EQ(TMSharedTexts().price, L"Price:");
    EXPECT_EQ(TMSharedTexts().orderCouponTip, L"Coupons used");
    EXPECT_EQ(res.moreText, L"");
    EXPECT_TRUE(res.normalFont);
    EXPECT_TRUE(res.buttonImage.HasImage());
    EXPECT_EQ(res.Colour(24), RGB(0, 0, 0));

    // Without a string table at all every text is empty, the rest is loaded.
    DaZuveTest_Reset();
    // The failure is in force for this one load and is set back before the checks. The shared
    // price was "Price:" after the load above, so finding it empty shows that a failed lookup
    // overwrites the old text.
    DaZuveTest_FailOp(kDzvOpStringService + 11, E_FAIL);
    TMResources other;
    TMFontHolders otherFonts;
    Load(other, otherFonts);
    DaZuveTest_FailOp(kDzvOpStringService + 11, S_OK);
    EXPECT_EQ(TMSharedTexts().price, L"");
    EXPECT_EQ(other.moreText, L"");
    EXPECT_TRUE(other.smallFont);
    EXPECT_EQ(other.waitImagePath, L"TMCtrl\\wait.gif");
}

TEST_F(TMItemTest, TheDefaultThemeHasTheImagesTheItemsUse) {
    struct Still {
        const wchar_t* path;
        // The width of a strip is written as frames times frame width, so 4 * 40 is 160 pixels. A
        // width of 0 means that the size is not checked.
        UINT width, height;
    } stills[] = {
        {L"TMCtrl\\button.png", 4 * 40, 22},      {L"TMCtrl\\button_small.png", 4 * 24, 18},
        {L"TMCtrl\\folder.png", 0, 0},            {L"TMCtrl\\tradeorder.png", 16, 16},
        {L"TMCtrl\\more.png", 2 * 9, 6},          {L"TMCtrl\\logistics.png", 16, 16},
        {L"TMCtrl\\discountshopIcon.png", 16, 16}, {L"TMCtrl\\commodity_sample.png", 82, 82},
    };
    for (const Still& s : stills) {
        CSmartImage image;
        EXPECT_EQ(image.SetImage(s.path), S_OK) << testing::PrintToString(std::wstring(s.path));
        // Fatal, since the size checks below go through m_pImage.
        ASSERT_TRUE(image.HasImage());
        if (!s.width) continue;
        EXPECT_EQ(image.m_pImage->GetWidth(), s.width);
        EXPECT_EQ(image.m_pImage->GetHeight(), s.height);
    }
    CSmartImage folder(L"TMCtrl\\folder.png");
    // The folder strip is cut into two frames, so an odd width could not be divided evenly.
    EXPECT_EQ(folder.m_pImage->GetWidth() % 2, 0u);
    struct Animated {
        const wchar_t* path;
        bool several;
    } gifs[] = {{L"TMCtrl\\wait.gif", true}, {L"TMCtrl\\online.gif", true}, {L"TMCtrl\\offline.gif", false}};
    for (const Animated& g : gifs) {
        CImageParameter image;
        EXPECT_EQ(image.SetImage(g.path), S_OK);
        EXPECT_EQ(image.GetFrameCount() > 1, g.several);
    }
}

TEST_F(TMItemTest, ALoadedRecordLeavesNoGdiObjectsBehind) {
    // The component's own font is made once, by the first load.
    component->m_font.SetFont(L"Tahoma", -13, FW_BOLD);
    // Makes that font before the counter takes its starting value; otherwise it would show up as a
    // difference of one.
    component->GetCurrentFont();
    testsupport::GdiObjectCounter gdi;
    // Both objects die at the end of each round, so one object lost per load would add up to 20.
    for (int i = 0; i < 20; ++i) {
        TMResources r;
        TMFontHolders f;
        LoadTMResources(r, f, *component);
        // Without fonts really being made, a difference of 0 would prove nothing.
        ASSERT_TRUE(r.boldFont && r.normalFont && r.smallFont);
    }
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
