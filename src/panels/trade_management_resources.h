// The drawing resources of a trade-management control, shared by all of its
// items: four fonts, the state images, 27 colours, image paths and the
// localized texts. One record per control, filled when the control's window
// is created (LoadTMResources); the eleven item texts exist once for the
// process and are loaded again by every control's creation.
#pragma once

#include <windows.h>

#include <string>

#include "core/ui_helpers.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"

// The texts every trade-management control of the process reads (keys
// "TMCtrl.<name>").
struct TMTexts {
    std::wstring price;            // TMCtrl.Price
    std::wstring num;              // TMCtrl.Num
    std::wstring priceUnit;        // TMCtrl.PriceUnit
    std::wstring numUnit;          // TMCtrl.NumUnit
    std::wstring orderId;          // TMCtrl.OrderID
    std::wstring realPay;          // TMCtrl.RealPay
    std::wstring contactToolTip;   // TMCtrl.ContactToolTip: one "%s", the vendor
    std::wstring orderCreateTime;  // TMCtrl.OrderCreateTime
    std::wstring orderShop;        // TMCtrl.OrderShop
    std::wstring orderShopTip;     // TMCtrl.OrderShopTip: one "%s", the vendor
    std::wstring orderCouponTip;   // TMCtrl.OrderCouponTip
};

// The process-wide copy (empty until a control is created).
TMTexts& TMSharedTexts();

// The three fonts a control owns; the record carries their HFONTs.
struct TMFontHolders {
    CResFontHelper bold;
    CResFontHelper normal;
    CResFontHelper small;
};

struct TMResources {
    static constexpr int kColourCount = 27;

    HFONT currentFont = nullptr;  // the component's current font, not owned
    HFONT boldFont = nullptr;     // the current font at weight 700
    HFONT normalFont = nullptr;   // the current font at weight 400
    HFONT smallFont = nullptr;    // "Arial", height 10, weight 400
    CSmartImage buttonImage;      // four frames: normal, hot, pressed, disabled
    CSmartImage folderImage;      // two frames: collapsed, expanded
    CResImageObjectPtr tradeOrderImage;
    COLORREF colours[kColourCount] = {};
    std::wstring sparePath;
    std::wstring waitImagePath;
    std::wstring moreImagePath;
    std::wstring smallButtonImagePath;
    std::wstring onlineImagePath;
    std::wstring offlineImagePath;
    std::wstring moreText;  // TMCtrl.MoreTradeBtn, this control's own copy
    bool colorize = false;

    // Colour number n of the table, counted from 1 as the items name them.
    COLORREF Colour(int n) const { return n >= 1 && n <= kColourCount ? colours[n - 1] : RGB(0, 0, 0); }
};

// Fills the record for the control `component` (its current font and its
// colorize setting), setting the three font holders, and loads the eleven
// process-wide texts. The control's WM_CREATE calls it once the tooltip is
// made. A text the string table cannot give is left empty and loading goes
// on (the failure is reported to the log); nothing is thrown.
void LoadTMResources(TMResources& resources, TMFontHolders& fonts, CWindowComponentBase& component);
