// The trade-management composites driven alone: the commodity (texts,
// layout, picture frame, clicks, hover), the order (commodity grid, setters,
// vendor texts, the shop cut, drawing, timers, removal while hovered) and
// the group (header text, heights, stacking, header and "more" clicks,
// collapse and hit testing, timers, removal while hovered), with a fake
// control that records Relayout.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panels/trade_management_commodity.h"
#include "panels/trade_management_group.h"
#include "panels/trade_management_order.h"
#include "richedit/test_gif.h"
#include "support/gdi_counter.h"
#include "trade_management_test_support.h"
#include "vuruzo/colorize.h"

namespace {

using tmtest::ClickRecorder;
using tmtest::CountColour;
using tmtest::Guarded;
using tmtest::TMItemTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);

bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

std::string Show(const RECT& rc) {
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

LONG TextWidth(HDC dc, HFONT font, const std::wstring& text) {
    WTL::CSelectObject selected(dc, font);
    RECT rc{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
                DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return rc.right - rc.left;
}

// Hit test, then the event, as the control forwards them.
void Click(CTradeManagementObject& item, POINT pt, HWND hwnd) {
    item.HitTest(pt);
    item.OnMouseMove(pt, hwnd);
    item.OnLButtonDown(pt, hwnd);
    item.OnLButtonUp(pt, hwnd);
}

struct FakeCtrl : ITMCtrl {
    void Relayout(bool invalidate) override { calls.push_back(invalidate); }
    std::vector<bool> calls;
};

class TMCompositeTest : public TMItemTest {
protected:
    void SetUp() override {
        TMItemTest::SetUp();
        Load();
    }
    CTradeManagementCommodity* NewCommodity(const wchar_t* id, const wchar_t* sku = L"sku") {
        auto* c = new Guarded<CTradeManagementCommodity>(res);
        c->SetIDs(L"order-1", id);
        c->SetSKU(sku);
        c->SetCaption(L"Commodity");
        c->SetPrice(9.5f);
        c->SetQuantity(2);
        return c;
    }
    platform::DibSection dib{480, 400};
};

// ---- commodity ------------------------------------------------------------------

TEST_F(TMCompositeTest, CommodityPriceAndQuantityTexts) {
    CTradeManagementCommodity c(res);
    const std::pair<float, const wchar_t*> prices[] = {{12.5f, L"12.50"}, {0.0f, L"0.00"}, {1234.567f, L"1234.57"}};
    for (const auto& p : prices) {
        c.SetPrice(p.first);
        EXPECT_EQ(c.PriceText(), p.second);
    }
    c.SetQuantity(3);
    EXPECT_EQ(c.QuantityText(), L"3");
    c.SetRenderType(7);
    EXPECT_EQ(c.GetRenderType(), 7);
}

TEST_F(TMCompositeTest, CommodityBlockLayout) {
    for (LONG width : {300L, 160L}) {
        SCOPED_TRACE(width);
        CTradeManagementCommodity c(res);
        c.SetCaption(L"Blue mug");
        c.SetPrice(12.5f);
        c.SetQuantity(14);
        const RECT a{10, 20, 10 + width, 500};
        const SIZE size = c.Layout(res, a, dib.Dc());
        EXPECT_EQ(size.cx, width);
        EXPECT_EQ(size.cy, 87);
        EXPECT_TRUE(SameRect(c.GetRect(), RECT{10, 20, 10 + width, 107}));
        EXPECT_TRUE(SameRect(c.Picture()->GetRect(), RECT{10, 24, 92, 106})) << Show(c.Picture()->GetRect());
        const LONG x = 102;
        const LONG captionRight = std::min<LONG>(x + TextWidth(dib.Dc(), res.normalFont, L"Blue mug"), a.right);
        EXPECT_TRUE(SameRect(c.CaptionLink()->GetRect(), RECT{x, 24, captionRight, 60}))
            << Show(c.CaptionLink()->GetRect());
        const LONG priceWidth = TextWidth(dib.Dc(), res.currentFont, L"12.50");
        const LONG quantityWidth = TextWidth(dib.Dc(), res.currentFont, L"14");
        EXPECT_TRUE(SameRect(c.PriceLabelRect(), RECT{x, 68, x + 40, 86}));
        EXPECT_TRUE(SameRect(c.PriceRect(), RECT{x + 40, 68, x + 40 + priceWidth, 86}));
        EXPECT_TRUE(SameRect(c.QuantityLabelRect(), RECT{x, 88, x + 40, 106}));
        EXPECT_TRUE(SameRect(c.QuantityRect(), RECT{x + 40, 88, x + 40 + quantityWidth, 106}));
    }
}

TEST_F(TMCompositeTest, ALongCaptionWrapsInTwoLinesWithAnEllipsis) {
    CTradeManagementCommodity c(res);
    c.SetCaption(L"A remarkably long commodity caption that needs far more than two lines of this slot");
    c.Layout(res, RECT{0, 0, 220, 200}, dib.Dc());
    const RECT& link = c.CaptionLink()->GetRect();
    EXPECT_EQ(link.bottom - link.top, 36);
    WTL::CSelectObject font(dib.Dc(), res.normalFont);
    const std::vector<TMTextLine> lines = WrapTMText(dib.Dc(), c.GetCaption(), link);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].ellipsis);
    EXPECT_TRUE(lines[1].ellipsis);
    std::wstring tip;
    c.HitTest(POINT{link.left + 1, link.top + 1});
    EXPECT_TRUE(c.GetToolTip(&tip));
    EXPECT_EQ(tip, c.GetCaption());
}

TEST_F(TMCompositeTest, WithoutAPictureFileAnEmptyFrameInColourSixIsDrawn) {
    CTradeManagementCommodity c(res);
    c.SetPicture(L"TMCtrl\\no_such_picture.png");
    c.Layout(res, RECT{10, 20, 300, 200}, dib.Dc());
    dib.Fill(kWhite);
    c.Draw(res, dib.Dc(), RECT{0, 0, 480, 400});
    const RECT& pic = c.Picture()->GetRect();
    EXPECT_EQ(dib.At(pic.left, pic.top + 40), res.Colour(6));
    EXPECT_EQ(dib.At(pic.left + 40, pic.top), res.Colour(6));
    EXPECT_EQ(dib.At(pic.left + 40, pic.top + 40), kWhite);
}

TEST_F(TMCompositeTest, PictureAndCaptionClicksCarryTheOrderAndCommodityIds) {
    CTradeManagementCommodity c(res);
    c.SetIDs(L"order-9", L"item-3");
    c.SetCaption(L"Caption");
    c.Layout(res, RECT{0, 0, 300, 200}, dib.Dc());
    ClickRecorder parent(host());
    Click(c, POINT{40, 40}, ctrl);
    const RECT& link = c.CaptionLink()->GetRect();
    Click(c, POINT{link.left + 2, link.top + 2}, ctrl);
    ASSERT_EQ(parent.clicks.size(), 2u);
    EXPECT_EQ(parent.clicks[0].code, 3);
    EXPECT_EQ(parent.clicks[1].code, 4);
    for (const tmtest::Click& k : parent.clicks) {
        EXPECT_EQ(k.first, L"order-9");
        EXPECT_EQ(k.second, L"item-3");
    }
    EXPECT_EQ(c.GetID(), L"item-3");
}

TEST_F(TMCompositeTest, MovingFromThePictureToTheCaptionLeavesThePictureOnce) {
    CTradeManagementCommodity c(res);
    c.SetCaption(L"Caption");
    c.Layout(res, RECT{0, 0, 300, 200}, dib.Dc());
    const POINT onPicture{40, 40};
    const POINT onCaption{c.CaptionLink()->GetRect().left + 2, c.CaptionLink()->GetRect().top + 2};
    c.HitTest(onPicture);
    c.OnMouseMove(onPicture, ctrl);
    EXPECT_EQ(c.Picture()->GetState(), 1);
    TakeUpdateRect();
    c.HitTest(onCaption);
    c.OnMouseMove(onCaption, ctrl);
    EXPECT_EQ(c.Picture()->GetState(), 0);
    EXPECT_EQ(c.CaptionLink()->GetState(), 1);
    RECT update = TakeUpdateRect();
    RECT pictureArea = c.Picture()->GetRect();
    RECT meet;
    EXPECT_TRUE(::IntersectRect(&meet, &update, &pictureArea));
    // A further move over the caption leaves the picture alone.
    c.HitTest(onCaption);
    c.OnMouseMove(onCaption, ctrl);
    update = TakeUpdateRect();
    EXPECT_TRUE(::IsRectEmpty(&update));
    c.OnMouseLeave(ctrl);
    EXPECT_EQ(c.CaptionLink()->GetState(), 0);
    EXPECT_EQ(c.Hovered(), nullptr);
}

// ---- order: commodity grid ------------------------------------------------------

TEST_F(TMCompositeTest, TheCommodityGridFollowsTheDeclaredCount) {
    // A = (0, 0, 436, ...): area x 26..420, halves 26..218 and 228..420,
    // first row at 62, rows 97 apart.
    struct Cell {
        LONG left, top, right;
    };
    constexpr Cell full0{26, 62, 420}, left0{26, 62, 218}, right0{228, 62, 420};
    constexpr Cell full1{26, 159, 420}, left1{26, 159, 218};
    struct Row {
        int declared, added;
        std::vector<Cell> cells;
        LONG areaBottom;
    } rows[] = {
        {1, 1, {full0}, 149},
        {1, 2, {full0, right0}, 246},
        {1, 3, {full0, right0, full1}, 246},
        {2, 1, {left0}, 52},
        {2, 2, {left0, right0}, 149},
        {2, 3, {left0, right0, left1}, 149},
        {3, 1, {left0}, 149},
        {3, 2, {left0, right0}, 246},
        {3, 3, {left0, right0, left1}, 246},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.declared << " declared, " << row.added << " added");
        CTradeManagementOrder order(res, ctrl);
        order.SetCommoditySum(row.declared);
        std::vector<CTradeManagementCommodity*> added;
        for (int i = 0; i < row.added; ++i) {
            added.push_back(NewCommodity((L"c" + std::to_wstring(i)).c_str()));
            order.AddCommodity(added.back());
        }
        order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
        for (size_t i = 0; i < added.size(); ++i) {
            const RECT& rc = added[i]->GetRect();
            const Cell& want = row.cells[i];
            EXPECT_TRUE(SameRect(rc, RECT{want.left, want.top, want.right, want.top + 87})) << i << " " << Show(rc);
        }
        EXPECT_EQ(order.CommodityArea().top, 62);
        EXPECT_EQ(order.CommodityArea().bottom, row.areaBottom);
        EXPECT_EQ(order.StatusRect().top, row.areaBottom + 12);
        EXPECT_EQ(order.GetRect().bottom, order.StatusRect().bottom + 6);
        EXPECT_EQ(order.StatusRect().bottom, row.areaBottom + 40);
    }
}

// ---- order: setters -----------------------------------------------------------

TEST_F(TMCompositeTest, OrderSettersGiveTheSubItemsTheirCodesAndTexts) {
    CTradeManagementOrder order(res, ctrl);
    order.SetOrderID(L"o-1");
    EXPECT_EQ(order.GetID(), L"o-1");
    EXPECT_EQ(order.OrderNumberLink()->GetText(), L"o-1");
    const std::pair<CTradeManagementObject*, int> codes[] = {
        {order.OrderNumberLink(), 1}, {order.Button1Link(), 5},  {order.LogisticsIcon(), 5},
        {order.LatestLogisticsLink(), 5}, {order.Button2(), 6}, {order.Button3Link(), 9},
        {order.Button4Link(), 10},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(c.first->GetNotifyCode(), c.second);
        EXPECT_EQ(c.first->GetNotifyFirst(), L"o-1");
        EXPECT_EQ(c.first->GetNotifySecond(), L"");
    }

    order.SetVendor(L"ShopA");
    for (BOOL online : {TRUE, FALSE}) {
        order.SetVendorOnline(online);
        EXPECT_EQ(order.OnlineImage()->IsVisible(), online);
        EXPECT_EQ(order.OfflineImage()->IsVisible(), !online);
    }
    for (CTradeManagementGif* image : {order.OnlineImage(), order.OfflineImage()}) {
        EXPECT_EQ(image->GetNotifyCode(), 2);
        EXPECT_EQ(image->GetNotifyFirst(), L"o-1");
        EXPECT_EQ(image->GetNotifySecond(), L"ShopA");
        std::wstring tip;
        EXPECT_TRUE(image->GetToolTip(&tip));
        EXPECT_EQ(tip, L"Contact ShopA");
    }

    order.SetShop(L"ShopA");
    for (CTradeManagementObject* shop : {static_cast<CTradeManagementObject*>(order.ShopIcon()),
                                         static_cast<CTradeManagementObject*>(order.ShopLink())}) {
        EXPECT_TRUE(shop->IsVisible());
        EXPECT_EQ(shop->GetNotifyCode(), 8);
        EXPECT_EQ(shop->GetNotifySecond(), L"ShopA");
        std::wstring tip;
        EXPECT_TRUE(shop->GetToolTip(&tip));
        EXPECT_EQ(tip, L"Visit the shop of ShopA");
    }
    EXPECT_EQ(order.ShopLink()->GetText(), L"Shop");

    struct Coupon {
        int count;
        BOOL shown;
        const wchar_t* text;
    } coupons[] = {{150, TRUE, L"99"}, {99, TRUE, L"99"}, {3, TRUE, L"3"}, {0, FALSE, nullptr}, {-1, FALSE, nullptr}};
    for (const Coupon& c : coupons) {
        SCOPED_TRACE(c.count);
        order.SetCoupon(L"ShopA", c.count);
        EXPECT_EQ(order.CouponIcon()->IsVisible(), c.shown);
        EXPECT_EQ(order.CouponCount()->IsVisible(), c.shown);
        if (c.text) {
            EXPECT_EQ(order.CouponCount()->GetText(), c.text);
        }
        EXPECT_EQ(order.CouponCount()->GetNotifyCode(), 12);
        EXPECT_EQ(order.CouponIcon()->GetNotifySecond(), L"ShopA");
    }

    order.SetCreateTime(L"2024-05-01");
    EXPECT_EQ(order.CreateTimeText(), L"Created: 2024-05-01");
    order.SetSum(12.5f);
    EXPECT_EQ(order.SumText(), L"12.50");
    order.SetButton1(TRUE, L"Track");
    EXPECT_TRUE(order.LogisticsIcon()->Icon().HasImage());
    EXPECT_EQ(order.Button1Link()->GetText(), L"Track");
    order.SetButton2(L"Pay", FALSE);
    EXPECT_FALSE(order.Button2()->IsVisible());
    EXPECT_EQ(order.Button2()->GetText(), L"Pay");
}

TEST_F(TMCompositeTest, AClickOnAVendorImageSendsCodeTwoWithTheVendor) {
    CTradeManagementOrder order(res, ctrl);
    order.SetOrderID(L"o-2");
    order.SetVendor(L"ShopB");
    order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
    for (BOOL online : {TRUE, FALSE}) {
        order.SetVendorOnline(online);
        CTradeManagementGif* shown = online ? order.OnlineImage() : order.OfflineImage();
        ClickRecorder parent(host());
        const RECT& rc = shown->GetRect();
        Click(order, POINT{rc.left + 1, rc.top + 1}, ctrl);
        ASSERT_EQ(parent.clicks.size(), 1u) << online;
        EXPECT_EQ(parent.clicks[0].code, 2);
        EXPECT_EQ(parent.clicks[0].first, L"o-2");
        EXPECT_EQ(parent.clicks[0].second, L"ShopB");
    }
}

TEST_F(TMCompositeTest, ASumThatReachesTheShopIconIsCutThereAndTheUnitDisappears) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        CTradeManagementOrder order(res, ctrl);
        order.SetShop(L"ShopA");
        order.SetCoupon(L"ShopA", 0);
        order.SetSum(wide ? 123456789012345.0f : 5.0f);
        order.Layout(res, RECT{0, 0, 300, 2000}, dib.Dc());
        const LONG shopLeft = order.ShopIcon()->GetRect().left;
        if (wide) {
            EXPECT_EQ(order.SumRect().right, shopLeft);
            EXPECT_EQ(order.UnitRect().right, order.UnitRect().left);
        } else {
            EXPECT_LT(order.SumRect().right, shopLeft);
            EXPECT_GT(order.UnitRect().right, order.UnitRect().left);
        }
    }
}

TEST_F(TMCompositeTest, TheLogisticsLineNeedsBothTexts) {
    struct Row {
        const wchar_t* time;
        const wchar_t* description;
        bool shown;
    } rows[] = {{L"", L"Shipped", false}, {L"05-01 10:00", L"", false}, {L"05-01 10:00", L"Shipped", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        CTradeManagementOrder order(res, ctrl);
        order.SetOrderID(L"o");
        order.SetButton1(TRUE, L"Track");
        order.SetLatestLogistics(row.time, row.description);
        order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
        EXPECT_EQ(::IsRectEmpty(&order.LogisticsTimeRect()) == FALSE, row.shown);
        EXPECT_EQ(::IsRectEmpty(&order.LatestLogisticsLink()->GetRect()) == FALSE, row.shown);
        if (row.shown) {
            EXPECT_EQ(order.LatestLogisticsLink()->GetRect().left, order.LogisticsDescriptionRect().left);
            EXPECT_EQ(order.LatestLogisticsLink()->GetRect().top, order.LogisticsDescriptionRect().top);
            EXPECT_EQ(order.LogisticsDescriptionRect().top, order.LogisticsTimeRect().bottom);
            EXPECT_EQ(order.LogisticsDescriptionRect().bottom, order.StatusRect().bottom);
            EXPECT_EQ(order.LogisticsTimeRect().right, order.Button1Link()->GetRect().left - 26);
        }
    }
}

TEST(TMVendorText, OnlyTheFirstTextConversionIsReplaced) {
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {
        {L"Contact %s", L"Contact ShopA"},
        {L"%d items from %s", L"%d items from ShopA"},
        {L"100%% %s %s", L"100%% ShopA %s"},
        {L"%ls here", L"ShopA here"},
        {L"%n%s%n", L"%nShopA%n"},
        {L"%n %x %p", L"%n %x %p"},
        {L"no conversion", L"no conversion"},
        {L"", L""},
        {L"%", L"%"},
        {L"%l", L"%l"},
    };
    for (const auto& row : rows) EXPECT_EQ(FormatTMVendorText(row.first, L"ShopA"), row.second) << row.first;
}

TEST_F(TMCompositeTest, HostTextsWithOtherConversionsReachTheTooltipsLiterally) {
    DaZuveTest_SetString(L"TMCtrl.ContactToolTip", L"%d %n %s %s");
    DaZuveTest_SetString(L"TMCtrl.OrderShopTip", L"%%s 100%");
    Load();
    CTradeManagementOrder order(res, ctrl);
    order.SetVendor(L"V");
    order.SetShop(L"V");
    std::wstring tip;
    ASSERT_TRUE(order.OnlineImage()->GetToolTip(&tip));
    EXPECT_EQ(tip, L"%d %n V %s");
    ASSERT_TRUE(order.ShopLink()->GetToolTip(&tip));
    EXPECT_EQ(tip, L"%V 100%");
}

// ---- order: drawing and timers ------------------------------------------------

TEST_F(TMCompositeTest, TheOrderBoxBandAndSeparator) {
    for (bool colourise : {false, true}) {
        SCOPED_TRACE(colourise);
        UISetColorizeTint(colourise ? RGB(200, 60, 60) : CLR_NONE);
        res.colorize = colourise;
        res.colours[8] = RGB(200, 220, 240);  // a fill the tint changes
        CTradeManagementOrder order(res, ctrl);
        order.SetCommoditySum(1);
        order.AddCommodity(NewCommodity(L"c"));
        order.SetButton1(FALSE, L"");
        order.SetButton2(L"", FALSE);
        order.SetButton3(L"", FALSE);
        order.SetButton4(L"", FALSE);
        order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
        dib.Fill(kFill);
        order.Draw(res, dib.Dc(), RECT{0, 0, 480, 400});
        const RECT& rc = order.GetRect();
        const RECT box{rc.left + 10, rc.top + 5, rc.right - 10, rc.bottom};
        const COLORREF fill = colourise ? UIColorize(res.Colour(9)) : res.Colour(9);
        const RECT& area = order.CommodityArea();
        const LONG middle = (area.bottom + rc.bottom) / 2;
        EXPECT_EQ(dib.At(box.left + 5, middle + 10), fill);
        EXPECT_EQ(dib.At(box.left, middle), res.Colour(10));        // border
        EXPECT_EQ(dib.At(box.right - 1, middle), res.Colour(10));
        EXPECT_EQ(dib.At(box.left, box.top), kFill);                // a rounded corner
        EXPECT_EQ(dib.At(box.left + 5, box.top + 5), RGB(0xEE, 0xEE, 0xED));  // header band
        EXPECT_EQ(dib.At(area.left + 20, area.bottom + 5), res.Colour(10));  // separator
        EXPECT_EQ(dib.At(area.left + 20, area.bottom + 4), fill);
    }
    UISetColorizeTint(CLR_NONE);
    res.colorize = false;
}

TEST_F(TMCompositeTest, ManyOrderDrawsLeaveNoGdiObjects) {
    CTradeManagementOrder order(res, ctrl);
    order.SetOrderID(L"o-1");
    order.SetVendor(L"ShopA");
    order.SetShop(L"ShopA");
    order.SetCoupon(L"ShopA", 3);
    order.SetButton1(TRUE, L"Track");
    order.SetButton2(L"Pay", TRUE);
    order.SetLatestLogistics(L"05-01", L"Shipped");
    order.SetCommoditySum(2);
    order.AddCommodity(NewCommodity(L"a"));
    order.AddCommodity(NewCommodity(L"b"));
    order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
    const RECT all{0, 0, 480, 400};
    order.Draw(res, dib.Dc(), all);
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 1000; ++i) order.Draw(res, dib.Dc(), all);
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

TEST_F(TMCompositeTest, AnOrderPassesATickToBothVendorImages) {
    const std::wstring gif = testgif::WriteGif(L"tm_vendor", 4, 4, {10, 10});
    res.onlineImagePath = gif;
    res.offlineImagePath = gif;
    CTradeManagementOrder order(res, ctrl);
    EXPECT_TRUE(order.OnlineImage()->Animation().IsTimerRunning());
    EXPECT_FALSE(order.OfflineImage()->Animation().IsTimerRunning());
    order.SetVendorOnline(FALSE);  // the offline image is shown and animates
    EXPECT_TRUE(order.OfflineImage()->Animation().IsTimerRunning());
    ::Sleep(130);
    EXPECT_TRUE(order.OnTimer(order.OfflineImage()->Animation().GetTimerId(), ctrl));
    EXPECT_EQ(order.OfflineImage()->Animation().GetCurrentFrame(), 1);
    // The hidden online image stops at its tick.
    order.OnTimer(order.OnlineImage()->Animation().GetTimerId(), ctrl);
    EXPECT_FALSE(order.OnlineImage()->Animation().IsTimerRunning());
    EXPECT_FALSE(order.OnTimer(4242, ctrl));
    ::DeleteFileW(gif.c_str());
}

TEST_F(TMCompositeTest, RemovingTheHoveredCommodityLeavesNoPointerToIt) {
    CTradeManagementOrder order(res, ctrl);
    order.SetCommoditySum(2);
    CTradeManagementCommodity* a = NewCommodity(L"a");
    CTradeManagementCommodity* b = NewCommodity(L"b");
    order.AddCommodity(a);
    order.AddCommodity(b);
    order.Layout(res, RECT{0, 0, 436, 2000}, dib.Dc());
    const POINT onA{a->GetRect().left + 40, a->GetRect().top + 40};
    const POINT onB{b->GetRect().left + 40, b->GetRect().top + 40};
    order.HitTest(onA);
    order.OnMouseMove(onA, ctrl);
    order.HitTest(onB);  // a is now the previously hovered child
    EXPECT_EQ(order.PreviousHovered(), a);
    EXPECT_FALSE(order.RemoveCommodity(L"a", L"other-sku"));
    EXPECT_TRUE(order.RemoveCommodity(L"a", L"sku"));
    EXPECT_EQ(order.PreviousHovered(), nullptr);
    order.OnMouseMove(onB, ctrl);  // would reach the deleted commodity
    EXPECT_EQ(order.Hovered(), b);
    EXPECT_TRUE(order.RemoveCommodity(L"b", L"sku"));
    EXPECT_EQ(order.Hovered(), nullptr);
    order.OnMouseMove(onB, ctrl);
    order.OnMouseLeave(ctrl);
    EXPECT_EQ(order.FindCommodity(L"b", L"sku"), nullptr);
}

// ---- group --------------------------------------------------------------------

class TMGroupTest : public TMCompositeTest {
protected:
    CTradeManagementOrder* NewOrder(const wchar_t* id) {
        auto* order = new Guarded<CTradeManagementOrder>(res, ctrl);
        order->SetOrderID(id);
        return order;
    }
    // A group with its "more" button and wait image hidden.
    std::unique_ptr<CTradeManagementGroup> Bare() {
        auto group = std::make_unique<CTradeManagementGroup>(res, ctrl);
        group->SetID(L"g-1");
        group->SetWaitingState(FALSE, TRUE, FALSE, L"", nullptr);
        return group;
    }
};

TEST_F(TMGroupTest, TheHeaderShowsCaptionAndTotalAndFollowsTheTotal) {
    auto group = Bare();
    group->SetCaption(L"Orders");
    group->SetOrdersTotal(12);
    group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
    dib.Fill(kWhite);
    group->Draw(res, dib.Dc(), RECT{0, 0, 480, 400});
    EXPECT_EQ(group->HeaderText(), L"Orders(12)");
    EXPECT_GT(CountColour(dib, res.Colour(24), group->CaptionRect()), 0);
    group->SetOrdersTotal(13);
    EXPECT_EQ(group->HeaderText(), L"");
    group->Draw(res, dib.Dc(), RECT{0, 0, 480, 400});
    EXPECT_EQ(group->HeaderText(), L"Orders(13)");
}

TEST_F(TMGroupTest, HeightsAndStackedOrders) {
    auto group = Bare();
    EXPECT_EQ(group->Layout(res, RECT{0, 10, 400, 500}, dib.Dc()).cy, 22);
    group->SetCollapsed(TRUE);
    group->AddOrder(NewOrder(L"o1"));
    EXPECT_EQ(group->Layout(res, RECT{0, 10, 400, 500}, dib.Dc()).cy, 22);

    group->SetCollapsed(FALSE);
    group->AddOrder(NewOrder(L"o2"));
    group->Layout(res, RECT{0, 10, 400, 500}, dib.Dc());
    const RECT& first = group->FindOrder(L"o1")->GetRect();
    const RECT& second = group->FindOrder(L"o2")->GetRect();
    EXPECT_EQ(first.top, 32);
    EXPECT_EQ(second.top, first.bottom - 1);
    EXPECT_EQ(group->GetRect().bottom, second.bottom - 1);

    // The "more" button and the wait image below the orders, at one place.
    group->SetWaitingState(TRUE, TRUE, TRUE, L"more", nullptr);
    const SIZE size = group->Layout(res, RECT{0, 10, 400, 500}, dib.Dc());
    const RECT& more = group->MoreButton()->GetRect();
    EXPECT_EQ(more.left, (400 - 77) / 2);
    EXPECT_EQ(more.top, second.bottom - 1 + 6);
    EXPECT_EQ(more.bottom - more.top, 19);
    EXPECT_EQ(group->WaitImage()->GetRect().left, more.left);
    EXPECT_EQ(group->WaitImage()->GetRect().top, more.top);
    const LONG waitHeight = group->WaitImage()->GetRect().bottom - group->WaitImage()->GetRect().top;
    EXPECT_EQ(size.cy, second.bottom - 1 - 10 + 19 + 6 + waitHeight);
}

TEST_F(TMGroupTest, OrdersAreFoundInsertedAndRemovedByTheirIds) {
    auto group = Bare();
    group->AddOrder(NewOrder(L"o1"));
    group->InsertOrder(L"o1", NewOrder(L"o0"));
    group->InsertOrder(L"", NewOrder(L"first"));  // the fixed items have empty ids
    group->InsertOrder(L"nothing", NewOrder(L"last"));
    std::vector<std::wstring> ids;
    for (const auto& item : group->Items()) ids.push_back(item->GetID());
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"first", L"", L"", L"", L"o0", L"o1", L"last"}));
    EXPECT_EQ(group->FindOrder(L""), nullptr);
    EXPECT_NE(group->FindOrder(L"o1"), nullptr);
    EXPECT_TRUE(group->RemoveOrder(L"o1"));
    EXPECT_FALSE(group->RemoveOrder(L"o1"));
    EXPECT_TRUE(group->RemoveAllOrders());
    EXPECT_FALSE(group->RemoveAllOrders());
    EXPECT_EQ(group->Items().size(), 3u);
}

TEST_F(TMGroupTest, AHeaderClickTogglesCollapseAndRelaysOutWithoutNotifying) {
    FakeCtrl owner;
    auto group = Bare();
    group->SetOwner(&owner);
    group->AddOrder(NewOrder(L"o1"));
    group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
    ClickRecorder parent(host());
    const POINT header{100, 10};
    group->HitTest(header);
    group->OnMouseMove(header, ctrl);
    EXPECT_TRUE(group->IsHeaderHot());
    EXPECT_EQ(group->GetState(), 1);
    group->OnLButtonDown(header, ctrl);
    EXPECT_EQ(group->GetState(), 2);
    EXPECT_FALSE(group->OnLButtonUp(header, ctrl));
    EXPECT_TRUE(group->IsCollapsed());
    EXPECT_EQ(owner.calls, std::vector<bool>{true});
    EXPECT_TRUE(parent.clicks.empty());
    group->HitTest(header);
    group->OnLButtonUp(header, ctrl);
    EXPECT_FALSE(group->IsCollapsed());
    EXPECT_EQ(owner.calls.size(), 2u);

    // The group link sends code 11 with the group id instead.
    group->SetLinkCaption(L"All");
    group->SetLinkVisible(TRUE);
    group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
    const RECT& link = group->Link()->GetRect();
    Click(*group, POINT{link.left + 1, link.top + 3}, ctrl);
    ASSERT_EQ(parent.clicks.size(), 1u);
    EXPECT_EQ(parent.clicks[0].code, 11);
    EXPECT_EQ(parent.clicks[0].first, L"");
    EXPECT_EQ(parent.clicks[0].second, L"g-1");
    EXPECT_EQ(owner.calls.size(), 2u);
}

TEST_F(TMGroupTest, TheMoreButtonShowsTheWaitImageResizesAndNotifies) {
    for (BOOL enabled : {TRUE, FALSE}) {
        SCOPED_TRACE(enabled);
        auto group = Bare();
        group->SetWaitingState(FALSE, enabled, TRUE, L"Load more", nullptr);
        group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
        testsupport::MessageSpy sizes(ctrl, WM_SIZE, 0);
        size_t sizesAtClick = 0;
        ClickRecorder parent(host(), [&] { sizesAtClick = sizes.Calls().size(); });
        const RECT& more = group->MoreButton()->GetRect();
        const POINT pt{more.left + 3, more.top + 3};
        group->HitTest(pt);
        std::wstring tip;
        EXPECT_TRUE(group->GetToolTip(&tip));
        EXPECT_EQ(tip, L"Load more");
        Click(*group, pt, ctrl);
        if (enabled) {
            EXPECT_FALSE(group->MoreButton()->IsVisible());
            EXPECT_TRUE(group->WaitImage()->IsVisible());
            ASSERT_EQ(sizes.Calls().size(), 1u);
            EXPECT_EQ(sizes.Calls()[0].wParam, 0u);
            EXPECT_EQ(sizes.Calls()[0].lParam, 0);
            ASSERT_EQ(parent.clicks.size(), 1u);
            EXPECT_EQ(sizesAtClick, 1u);  // WM_SIZE first, then the notification
            EXPECT_EQ(parent.clicks[0].code, 7);
            EXPECT_EQ(parent.clicks[0].first, L"");
            EXPECT_EQ(parent.clicks[0].second, L"g-1");
        } else {
            EXPECT_TRUE(group->MoreButton()->IsVisible());
            EXPECT_FALSE(group->WaitImage()->IsVisible());
            EXPECT_TRUE(sizes.Calls().empty());
            EXPECT_TRUE(parent.clicks.empty());
        }
    }
}

TEST_F(TMGroupTest, DrawingACollapsedGroupMakesItsOrdersUnreachable) {
    FakeCtrl owner;
    auto group = Bare();
    group->SetOwner(&owner);
    CTradeManagementOrder* order = NewOrder(L"o1");
    group->AddOrder(order);
    group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
    const POINT inOrder{order->GetRect().left + 30, order->GetRect().top + 30};
    const RECT all{0, 0, 480, 400};
    group->Draw(res, dib.Dc(), all);
    group->HitTest(inOrder);
    EXPECT_EQ(group->Hovered(), order);

    group->SetCollapsed(TRUE);
    group->Draw(res, dib.Dc(), all);
    EXPECT_FALSE(order->IsVisible());
    group->SetCollapsed(FALSE);
    group->Layout(res, RECT{0, 0, 400, 500}, dib.Dc());
    group->HitTest(inOrder);
    EXPECT_EQ(group->Hovered(), nullptr);  // not before the next draw
    group->Draw(res, dib.Dc(), all);
    group->HitTest(inOrder);
    EXPECT_EQ(group->Hovered(), order);
}

class TickingOrder : public CTradeManagementOrder {
public:
    TickingOrder(const TMResources& res, HWND hwnd, BOOL answer) : CTradeManagementOrder(res, hwnd), answer_(answer) {}
    BOOL OnTimer(UINT_PTR, HWND) override {
        ++ticks;
        return answer_;
    }
    int ticks = 0;

private:
    BOOL answer_;
};

TEST_F(TMGroupTest, AGroupStopsAtTheFirstItemThatTakesTheTick) {
    auto group = Bare();
    auto* first = new TickingOrder(res, ctrl, FALSE);
    auto* taker = new TickingOrder(res, ctrl, TRUE);
    auto* after = new TickingOrder(res, ctrl, TRUE);
    group->AddOrder(first);
    group->AddOrder(taker);
    group->AddOrder(after);
    EXPECT_TRUE(group->OnTimer(99, ctrl));
    EXPECT_EQ(first->ticks, 1);
    EXPECT_EQ(taker->ticks, 1);
    EXPECT_EQ(after->ticks, 0);
}

TEST_F(TMGroupTest, AShownWaitImageAnimatesAtItsGifRate) {
    const std::wstring gif = testgif::WriteGif(L"tm_wait", 4, 4, {10, 10, 10, 10});  // 100 ms a frame
    res.waitImagePath = gif;
    auto group = Bare();
    group->SetWaitingState(TRUE, TRUE, FALSE, L"", nullptr);
    CTradeManagementGif* wait = group->WaitImage();
    ASSERT_TRUE(wait->Animation().IsTimerRunning());
    const UINT_PTR id = wait->Animation().GetTimerId();
    // Ticks far more often than the frames change, each passed twice by the
    // group; the frames follow the clock.
    int changes = 0;
    int frame = wait->Animation().GetCurrentFrame();
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 650) {
        group->OnTimer(id, ctrl);
        if (wait->Animation().GetCurrentFrame() != frame) {
            ++changes;
            frame = wait->Animation().GetCurrentFrame();
        }
        ::Sleep(10);
    }
    const int expected = static_cast<int>((::GetTickCount() - start) / 100);
    EXPECT_GE(changes, expected - 1);
    EXPECT_LE(changes, expected + 1);
    ::DeleteFileW(gif.c_str());
}

TEST_F(TMGroupTest, RemovingTheHoveredOrderLeavesNoPointerToIt) {
    auto group = Bare();
    CTradeManagementOrder* a = NewOrder(L"a");
    CTradeManagementOrder* b = NewOrder(L"b");
    group->AddOrder(a);
    group->AddOrder(b);
    group->Layout(res, RECT{0, 0, 400, 800}, dib.Dc());
    const POINT onA{a->GetRect().left + 30, a->GetRect().top + 30};
    const POINT onB{b->GetRect().left + 30, b->GetRect().top + 30};
    group->HitTest(onA);
    group->OnMouseMove(onA, ctrl);
    group->HitTest(onB);
    EXPECT_EQ(group->PreviousHovered(), a);
    EXPECT_TRUE(group->RemoveOrder(L"a"));
    EXPECT_EQ(group->PreviousHovered(), nullptr);
    group->OnMouseMove(onB, ctrl);
    EXPECT_EQ(group->Hovered(), b);
    EXPECT_TRUE(group->RemoveAllOrders());
    EXPECT_EQ(group->Hovered(), nullptr);
    group->OnMouseMove(onB, ctrl);
    group->OnMouseLeave(ctrl);
    EXPECT_TRUE(group->OnSetCursor());
}

}  // namespace
