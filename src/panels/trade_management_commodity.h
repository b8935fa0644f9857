// One article of a trade-management order: an 87-pixel block with a
// clickable 82 x 82 picture, a caption link of up to two lines beside it,
// and a price and a quantity line under the caption.
#pragma once

#include <windows.h>

#include <string>

#include "panels/trade_management_objects.h"

class CTradeManagementCommodity : public CTradeManagementObject {
public:
    static constexpr int kHeight = 87;
    static constexpr int kPictureSize = 82;

    explicit CTradeManagementCommodity(const TMResources& res);

    // --- setters the commands call ---
    // The commodity's id; the picture reports code 3 and the caption code 4,
    // both with (order id, commodity id).
    void SetIDs(const std::wstring& orderId, const std::wstring& commodityId);
    void SetCaption(const std::wstring& caption);
    void SetPrice(float price);
    void SetQuantity(int quantity);
    void SetRenderType(int type) { renderType_ = type; }
    void SetSKU(const std::wstring& sku) { sku_ = sku; }
    void SetPicture(const std::wstring& path);

    const std::wstring& GetSKU() const { return sku_; }
    const std::wstring& GetCaption() const { return caption_; }
    int GetRenderType() const { return renderType_; }
    const std::wstring& PriceText() const { return priceText_; }
    const std::wstring& QuantityText() const { return quantityText_; }
    const RECT& PriceLabelRect() const { return priceLabel_; }
    const RECT& PriceRect() const { return price_; }
    const RECT& QuantityLabelRect() const { return quantityLabel_; }
    const RECT& QuantityRect() const { return quantity_; }
    CTradeManagementButton* Picture() const { return picture_; }
    CTradeManagementLink* CaptionLink() const { return link_; }
    CTradeManagementObject* Hovered() const { return hovered_; }

    int GetType() const override { return kCommodity; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    BOOL OnSetCursor() override;

private:
    std::wstring sku_;
    std::wstring caption_;
    float priceValue_ = 0;
    int quantityValue_ = 0;
    int renderType_ = 0;
    TMObjectList children_;
    RECT priceLabel_{};
    RECT price_{};
    RECT quantityLabel_{};
    RECT quantity_{};
    std::wstring priceText_;
    std::wstring quantityText_;
    CTradeManagementButton* picture_ = nullptr;
    CTradeManagementLink* link_ = nullptr;
    CTradeManagementObject* hovered_ = nullptr;
    CTradeManagementObject* previousHovered_ = nullptr;
};
