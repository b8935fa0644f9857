// One order of a trade-management group: a rounded box with a header band
// (order number, creation time), the commodities in one or two columns, the
// amount paid with the vendor's online or offline image and the shop and
// coupon entries, and under a separator the status, four action buttons
// and the latest logistics line.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "panels/trade_management_commodity.h"
#include "panels/trade_management_objects.h"

// A host text with one vendor argument ("Contact %s"): the vendor replaces
// the first "%s" or "%ls"; everything else, further "%" included, is copied
// as it stands.
std::wstring FormatTMVendorText(const std::wstring& format, const std::wstring& vendor);

class CTradeManagementOrder : public CTradeManagementObject {
public:
    CTradeManagementOrder(const TMResources& res, HWND hwnd);

    // --- setters the commands call ---
    void SetOrderID(const std::wstring& id);
    void SetSum(float sum);
    void SetVendor(const std::wstring& vendor);
    void SetStatus(const std::wstring& status) { status_ = status; }
    void SetButton1(BOOL visible, const std::wstring& text);
    void SetButton2(const std::wstring& text, BOOL visible);
    void SetButton3(const std::wstring& text, BOOL visible);
    void SetButton4(const std::wstring& text, BOOL visible);
    void SetShop(const std::wstring& vendor);
    void SetVendorOnline(BOOL online);
    void SetCreateTime(const std::wstring& time);
    void SetCommoditySum(int count) { commoditySum_ = count; }
    void SetLatestLogistics(const std::wstring& time, const std::wstring& description);
    void SetCoupon(const std::wstring& vendor, int count);

    // --- commodities ---
    // The first child with that id that is a commodity with that SKU.
    CTradeManagementCommodity* FindCommodity(const std::wstring& id, const std::wstring& sku) const;
    // Deletes it; a hovered (or previously hovered) commodity is forgotten
    // first. FALSE when there is none.
    BOOL RemoveCommodity(const std::wstring& id, const std::wstring& sku);
    void AddCommodity(CTradeManagementCommodity* commodity);

    const std::wstring& GetVendor() const { return vendor_; }
    const std::wstring& GetStatus() const { return status_; }
    const std::wstring& SumText() const { return sumText_; }
    const std::wstring& CreateTimeText() const { return createTimeText_; }
    int GetCommoditySum() const { return commoditySum_; }
    const RECT& CommodityArea() const { return area_; }
    const RECT& OrderNumberLabelRect() const { return orderLabel_; }
    const RECT& SumRect() const { return sum_; }
    const RECT& UnitRect() const { return unit_; }
    const RECT& StatusRect() const { return statusRect_; }
    const RECT& LogisticsTimeRect() const { return logisticsTime_; }
    const RECT& LogisticsDescriptionRect() const { return logisticsDesc_; }
    const TMObjectList& Children() const { return children_; }
    CTradeManagementObject* Hovered() const { return hovered_; }
    CTradeManagementObject* PreviousHovered() const { return previousHovered_; }

    CTradeManagementLink* OrderNumberLink() const { return orderLink_; }
    CTradeManagementLink* Button1Link() const { return button1_; }
    CTradeManagementButton* LogisticsIcon() const { return logisticsIcon_; }
    CTradeManagementLink* Button3Link() const { return button3_; }
    CTradeManagementButton* Button2() const { return button2_; }
    CTradeManagementButton* ShopIcon() const { return shopIcon_; }
    CTradeManagementLink* ShopLink() const { return shopLink_; }
    CTradeManagementGif* OnlineImage() const { return online_; }
    CTradeManagementGif* OfflineImage() const { return offline_; }
    CTradeManagementLink* Button4Link() const { return button4_; }
    CTradeManagementLink* LatestLogisticsLink() const { return logisticsLink_; }
    CTradeManagementButton* CouponIcon() const { return couponIcon_; }
    CTradeManagementLink* CouponCount() const { return couponCount_; }

    int GetType() const override { return kOrder; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    // Both vendor images get the tick; TRUE when either changed its frame.
    BOOL OnTimer(UINT_PTR id, HWND hwnd) override;
    BOOL OnSetCursor() override;

private:
    // Appends a new sub-item to the children, which own it.
    template <class T>
    T* Adopt(std::unique_ptr<T> item) {
        T* raw = item.get();
        children_.push_back(std::move(item));
        return raw;
    }

    std::wstring vendor_;
    float sumValue_ = 0;
    std::wstring status_;
    std::wstring createTimeText_;
    TMObjectList children_;
    RECT area_{};
    RECT orderLabel_{};
    RECT paidLabel_{};
    RECT sum_{};
    RECT unit_{};
    RECT statusRect_{};
    RECT createTime_{};
    RECT logisticsTime_{};
    RECT logisticsDesc_{};
    CTradeManagementLink* orderLink_ = nullptr;
    CTradeManagementLink* button1_ = nullptr;
    CTradeManagementButton* logisticsIcon_ = nullptr;
    CTradeManagementLink* button3_ = nullptr;
    CTradeManagementButton* button2_ = nullptr;
    CTradeManagementButton* shopIcon_ = nullptr;
    CTradeManagementLink* shopLink_ = nullptr;
    CTradeManagementGif* online_ = nullptr;
    CTradeManagementGif* offline_ = nullptr;
    CTradeManagementLink* button4_ = nullptr;
    CTradeManagementLink* logisticsLink_ = nullptr;
    CTradeManagementButton* couponIcon_ = nullptr;
    CTradeManagementLink* couponCount_ = nullptr;
    std::wstring sumText_;
    std::wstring logisticsTimeText_;
    std::wstring logisticsDescText_;
    CTradeManagementObject* hovered_ = nullptr;
    CTradeManagementObject* previousHovered_ = nullptr;
    int commoditySum_ = 1;
};
