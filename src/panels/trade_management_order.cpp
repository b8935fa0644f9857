/*
 * Builds, lays out, paints and drives one order card: link, image and button children plus the
 * labels and amounts it draws itself. The setters fill texts and give each child its notification
 * record; several copy the current ID, so SetOrderID has to run before SetVendor, SetShop,
 * SetLatestLogistics and SetCoupon. They recompute no rectangle, so Layout must run after a text
 * or visibility change and before Draw, which reuses its rectangles. For the mouse, HitTest
 * chooses the hovered child and the other handlers forward to it without searching again.
 * Commodities sit in the same child list and are found by ID and SKU together.
 */
#include "panels/trade_management_order.h"

#include <algorithm>
#include <cwchar>

#include "atl/atlgdi.h"
#include "vuruzo/colorize.h"

namespace {

constexpr UINT kPlainFlags = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
// For texts whose rectangle Layout may make narrower than the text: the sum and the logistics
// time.
constexpr UINT kCutFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
constexpr COLORREF kHeaderBand = 0xEDEEEE;

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// The rectangle is taken by value because DrawTextW wants a writable one; the caller's layout
// stays untouched.
void DrawLine(HDC dc, const std::wstring& text, RECT rc, UINT flags) {
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
}

// The font must be the one Draw later uses for the same text, otherwise the measured width does
// not match what is painted.
SIZE Measure(HDC dc, HFONT font, const std::wstring& text, UINT extra = 0) {
    WTL::CSelectObject selected(dc, font);
    return MeasureTMText(dc, text, extra);
}

// The three numbers are indices for res.Colour, not colours. The pressed colour also serves as the
// disabled one, so (14, 15, 16) gives a disabled link colour 16.
std::unique_ptr<CTradeManagementLink> NewLink(const TMResources& res, int normal, int hot, int pressed) {
    auto link = std::make_unique<CTradeManagementLink>(res);
    link->SetColours(res.Colour(normal), res.Colour(hot), res.Colour(pressed), res.Colour(pressed));
    return link;
}

// The 18 pixel width matches the slots Layout reserves for the shop, coupon and logistics icons;
// change both together.
std::unique_ptr<CTradeManagementButton> NewIcon() {
    auto icon = std::make_unique<CTradeManagementButton>(FALSE);
    icon->SetSize(18, 18);
    icon->SetHandCursor(TRUE);
    return icon;
}

std::unique_ptr<CTradeManagementGif> NewVendorImage(HWND hwnd, const std::wstring& path, BOOL visible) {
    auto image = std::make_unique<CTradeManagementGif>(hwnd);
    image->SetHandCursor(TRUE);
    // Visibility is set before the image is loaded because SetImage starts the animation of a
    // visible item; the other order would start it for the hidden image too.
    image->SetVisible(visible);
    image->SetImage(path);
    return image;
}

}  // namespace

// Replaces only the first placeholder, "%s" or "%ls", and keeps the rest of the format literally,
// so no printf parsing ever sees the vendor's name. A format without a placeholder comes back
// unchanged.
std::wstring FormatTMVendorText(const std::wstring& format, const std::wstring& vendor) {
    const size_t s = format.find(L"%s");
    const size_t ls = format.find(L"%ls");
    // A missing placeholder gives npos, the largest size_t, so the minimum picks the one that
    // exists. For "Ask %ls now", s is npos and ls is 4: three characters are cut out at 4. With
    // "%s" it would be two.
    const size_t at = std::min(s, ls);
    if (at == std::wstring::npos) return format;
    const size_t length = at == ls ? 3 : 2;
    return format.substr(0, at) + vendor + format.substr(at + length);
}

// The members are plain pointers that Adopt hands back after taking the unique_ptr. The online
// image starts visible and the offline one hidden, the state SetVendorOnline then switches.
CTradeManagementOrder::CTradeManagementOrder(const TMResources& res, HWND hwnd) {
    orderLink_ = Adopt(NewLink(res, 14, 15, 16));
    logisticsIcon_ = Adopt(NewIcon());
    button1_ = Adopt(NewLink(res, 20, 21, 22));
    online_ = Adopt(NewVendorImage(hwnd, res.onlineImagePath, TRUE));
    offline_ = Adopt(NewVendorImage(hwnd, res.offlineImagePath, FALSE));
    button2_ = Adopt(std::make_unique<CTradeManagementButton>(TRUE));
    button2_->SetSize(60, 18);
    button2_->SetHandCursor(TRUE);
    button2_->SetTextColour(res.Colour(23));
    button2_->SetFrameColours(res.Colour(23), res.Colour(23), res.Colour(23), res.Colour(23));
    button3_ = Adopt(NewLink(res, 20, 21, 22));
    button4_ = Adopt(NewLink(res, 20, 21, 22));
    shopIcon_ = Adopt(NewIcon());
    shopLink_ = Adopt(NewLink(res, 20, 21, 22));
    couponCount_ = Adopt(NewLink(res, 20, 21, 22));
    couponIcon_ = Adopt(NewIcon());
    logisticsLink_ = Adopt(NewLink(res, 3, 4, 8));
}

// ---- setters ----------------------------------------------------------------

void CTradeManagementOrder::SetOrderID(const std::wstring& id) {
    SetID(id);
    orderLink_->SetText(id);
    // The ID is stored in each record, so a new ID needs this call again. The logistics icon, its
    // link and button1 all report code 5 with the same texts; the parent cannot tell which was
    // clicked.
    orderLink_->SetNotify(1, id, L"");
    button1_->SetNotify(5, id, L"");
    logisticsIcon_->SetNotify(5, id, L"");
    logisticsLink_->SetNotify(5, id, L"");
    button2_->SetNotify(6, id, L"");
    button3_->SetNotify(9, id, L"");
    button4_->SetNotify(10, id, L"");
}

void CTradeManagementOrder::SetSum(float sum) {
    sumValue_ = sum;
    // Two decimals, so 12.5 becomes "12.50". The largest float has 39 digits before the point,
    // which still fits in 64 characters with sign and terminator.
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%.02f", static_cast<double>(sum));
    sumText_ = text;
}

void CTradeManagementOrder::SetVendor(const std::wstring& vendor) {
    vendor_ = vendor;
    const std::wstring tip = FormatTMVendorText(TMSharedTexts().contactToolTip, vendor);
    // Both images get the same record and tooltip, so a click reports the same thing whichever is
    // shown.
    for (CTradeManagementGif* image : {online_, offline_}) {
        image->SetNotify(2, GetID(), vendor);
        image->SetToolTip(tip);
    }
}

// The icon and the text link act as one button: they appear and disappear together.
void CTradeManagementOrder::SetButton1(BOOL visible, const std::wstring& text) {
    logisticsIcon_->SetIcon(L"TMCtrl\\logistics.png", 1);
    logisticsIcon_->SetFrame(FALSE);
    logisticsIcon_->SetVisible(visible);
    button1_->SetText(text);
    button1_->SetVisible(visible);
}

void CTradeManagementOrder::SetButton2(const std::wstring& text, BOOL visible) {
    button2_->SetText(text);
    button2_->SetVisible(visible);
}

void CTradeManagementOrder::SetButton3(const std::wstring& text, BOOL visible) {
    button3_->SetText(text);
    button3_->SetVisible(visible);
}

void CTradeManagementOrder::SetButton4(const std::wstring& text, BOOL visible) {
    button4_->SetText(text);
    button4_->SetVisible(visible);
}

void CTradeManagementOrder::SetShop(const std::wstring& vendor) {
    const TMTexts& texts = TMSharedTexts();
    const std::wstring tip = FormatTMVendorText(texts.orderShopTip, vendor);
    shopIcon_->SetIcon(L"TMCtrl\\tradeorder.png", 1);
    shopIcon_->SetFrame(FALSE);
    shopIcon_->SetVisible(TRUE);
    shopIcon_->SetNotify(8, GetID(), vendor);
    shopIcon_->SetToolTip(tip);
    shopLink_->SetText(texts.orderShop);
    shopLink_->SetVisible(TRUE);
    shopLink_->SetNotify(8, GetID(), vendor);
    shopLink_->SetToolTip(tip);
}

// Exactly one of the two images is visible after this call, which lets Layout give them the same
// slot.
void CTradeManagementOrder::SetVendorOnline(BOOL online) {
    online_->SetVisible(online ? TRUE : FALSE);
    offline_->SetVisible(online ? FALSE : TRUE);
}

void CTradeManagementOrder::SetCreateTime(const std::wstring& time) {
    createTimeText_ = TMSharedTexts().orderCreateTime + time;
}

// The link draws the description, while Draw paints the time itself. Both texts must be non-empty
// for Layout to place them.
void CTradeManagementOrder::SetLatestLogistics(const std::wstring& time, const std::wstring& description) {
    logisticsTimeText_ = time;
    logisticsDescText_ = description;
    logisticsLink_->SetText(description);
    logisticsLink_->SetToolTip(description);
    logisticsLink_->SetVisible(TRUE);
    logisticsLink_->SetNotify(5, GetID(), L"");
}

void CTradeManagementOrder::SetCoupon(const std::wstring& vendor, int count) {
    const BOOL shown = count > 0 ? TRUE : FALSE;
    const std::wstring& tip = TMSharedTexts().orderCouponTip;
    couponIcon_->SetVisible(shown);
    couponIcon_->SetIcon(L"TMCtrl\\discountshopIcon.png", 1);
    couponIcon_->SetFrame(FALSE);
    couponIcon_->SetNotify(12, GetID(), vendor);
    couponIcon_->SetToolTip(tip);
    couponCount_->SetVisible(shown);
    // The shown number stops at 99: a count of 120 reads "99". A count of zero or less hides both
    // the number and the icon.
    couponCount_->SetText(std::to_wstring(std::min(count, 99)));
    couponCount_->SetNotify(12, GetID(), vendor);
    couponCount_->SetToolTip(tip);
}

// ---- commodities --------------------------------------------------------------

CTradeManagementCommodity* CTradeManagementOrder::FindCommodity(const std::wstring& id, const std::wstring& sku) const {
    for (const auto& child : children_) {
        // The type check is what makes the static_cast below valid, since the list also holds
        // links, images and buttons.
        if (!child || child->GetID() != id || child->GetType() != kCommodity) continue;
        auto* commodity = static_cast<CTradeManagementCommodity*>(child.get());
        if (commodity->GetSKU() == sku) return commodity;
    }
    return nullptr;
}

// Returns FALSE when no commodity has both this ID and this SKU. On success the commodity is
// deleted, so pointers to it held elsewhere become invalid.
BOOL CTradeManagementOrder::RemoveCommodity(const std::wstring& id, const std::wstring& sku) {
    CTradeManagementCommodity* commodity = FindCommodity(id, sku);
    if (!commodity) return FALSE;
    // Both hover pointers must let go of the item first; the next mouse message would otherwise
    // call into a deleted object.
    if (hovered_ == commodity) hovered_ = nullptr;
    if (previousHovered_ == commodity) previousHovered_ = nullptr;
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [commodity](const auto& child) { return child.get() == commodity; });
    // Ownership moves out before the erase, so the commodity is destroyed on return, when the list
    // is already consistent again.
    std::unique_ptr<CTradeManagementObject> doomed = std::move(*it);
    children_.erase(it);
    return TRUE;
}

void CTradeManagementOrder::AddCommodity(CTradeManagementCommodity* commodity) {
    // Takes ownership before the list grows: if push_back throws, the commodity is still deleted.
    std::unique_ptr<CTradeManagementObject> owned(commodity);
    children_.push_back(std::move(owned));
}

// ---- layout and drawing ---------------------------------------------------------

SIZE CTradeManagementOrder::Layout(const TMResources& res, const RECT& a, HDC dc) {
    const int r0 = a.right - 16;
    const int y0 = a.top + 8;
    const int x0 = a.left + 26;

    orderLabel_ = RECT{x0, y0, a.left + 76, y0 + 20};
    orderLink_->Layout(res, RECT{orderLabel_.right + 2, y0, a.right, y0 + 20}, dc);
    paidLabel_ = RECT{orderLabel_.left, orderLabel_.bottom + 5, orderLabel_.right, orderLabel_.bottom + 30};
    const int sumWidth = Measure(dc, res.boldFont, sumText_).cx;
    sum_ = RECT{paidLabel_.right, paidLabel_.top, paidLabel_.right + sumWidth, paidLabel_.bottom};
    const int unitWidth = Measure(dc, res.currentFont, TMSharedTexts().priceUnit).cx;
    unit_ = RECT{sum_.right + 4, sum_.top, sum_.right + 4 + unitWidth, sum_.bottom};
    const int timeWidth = Measure(dc, res.currentFont, createTimeText_).cx;
    createTime_ = RECT{r0 - timeWidth, y0, r0, y0 + 20};

    // The vendor images share one slot, each at its own size at its right.
    RECT v{r0 - 70, unit_.top, r0 - 8, unit_.bottom};
    for (CTradeManagementGif* image : {online_, offline_}) {
        const SIZE size = image->ImageSize();
        // The slot grows upwards for a higher image, keeping the bottom edge. After the loop
        // v.left is the left edge of the offline image, laid out last, and everything further left
        // is placed from it.
        if (Height(v) < size.cy) v.top = v.bottom - size.cy;
        v.left = v.right - size.cx;
        image->Layout(res, v, dc);
    }
    // From here the slots chain leftwards: shop link 60 wide, shop icon 18, coupon count 24,
    // coupon icon 18. They are computed even when the shop items are hidden, so the coupon does
    // not move.
    const RECT s{v.left - 60, v.bottom - 20, v.left, v.bottom};
    if (shopLink_->IsVisible()) shopLink_->Layout(res, s, dc);
    const RECT t{s.left - 18, s.top, s.left, s.bottom};
    if (shopIcon_->IsVisible()) shopIcon_->Layout(res, t, dc);
    const RECT u{t.left - 24, t.top, t.left, t.bottom};
    couponCount_->Layout(res, u, dc);
    couponIcon_->Layout(res, RECT{u.left - 18, u.top, u.left, u.bottom}, dc);
    // On a collision with the shop icon the unit collapses to zero width and the sum is cut. With
    // t.left at 300, a sum from 250 to 310 ends at 300 and is drawn with an ellipsis.
    if (unit_.right > t.left) unit_.right = unit_.left;
    if (sum_.right > t.left) sum_.right = t.left;

    // The commodities: one column when one is declared, else two.
    area_ = RECT{x0, paidLabel_.bottom + 4, r0, paidLabel_.bottom + 4};
    RECT q = area_;
    // The column choice and the closing step below use the declared commoditySum_, not the
    // children counted in the loop, so its parity has to agree with the visible commodities.
    const bool single = commoditySum_ == 1;
    const bool odd = commoditySum_ % 2 == 1;
    int number = 0;
    int lastHeight = 0;
    for (const auto& child : children_) {
        if (!child || !child->IsVisible() || child->GetType() != kCommodity) continue;
        ++number;
        if (number % 2 == 1) {
            // Two equal columns with a gap of 10: an area 410 wide gives 0 to 200 for odd items
            // and 210 to 410 for even ones.
            if (!single) q.right = q.left + (Width(q) - 10) / 2;
        } else {
            q.left = q.left + (Width(q) + 10) / 2;
        }
        lastHeight = child->Layout(res, q, dc).cy;
        // A row is finished only after its second item, and the step uses that item's height. The
        // next two lines restore the full width before the columns are split again.
        if (number % 2 == 0) ::OffsetRect(&q, 0, lastHeight + 10);
        q.left = area_.left;
        q.right = area_.right;
    }
    // Closes a half-filled last row, then the trailing gap is taken off. Three items 60 high from
    // top 100 give 170, then 240, then 230 as the bottom of the area.
    if (odd) ::OffsetRect(&q, 0, lastHeight + 10);
    q.top -= 10;
    area_.bottom = q.top;

    const int statusWidth = Measure(dc, res.currentFont, status_).cx;
    statusRect_ = RECT{q.left, q.top + 12, q.left + statusWidth, q.top + 40};
    // b is the item the rest of the row is placed after: the status text, or button2 when visible.
    // Its width is read after button2's Layout has set the rectangle.
    RECT b = statusRect_;
    if (button2_->IsVisible()) {
        button2_->Layout(res, RECT{statusRect_.right + 8, statusRect_.top, statusRect_.right + 60, statusRect_.top + 28},
                         dc);
        b = RECT{statusRect_.right + 8, statusRect_.top, statusRect_.right + 8 + Width(button2_->GetRect()),
                 statusRect_.top + 28};
    }
    const RECT w{b.right + 8, b.top + 4, b.right + 60, b.top + 24};
    // Both buttons get the same slot, so only one should be visible at a time; together they would
    // overlap.
    if (button3_->IsVisible()) button3_->Layout(res, w, dc);
    if (button4_->IsVisible()) button4_->Layout(res, w, dc);
    RECT x{r0 - 60, b.top + 4, r0 - 8, b.top + 24};
    if (button1_->IsVisible()) {
        // Aligns the text at the right edge, r0 - 8. While button1 is hidden, x keeps its default
        // width of 60 and still limits the logistics texts.
        x.left = x.right - Measure(dc, res.currentFont, button1_->GetText(), DT_CENTER).cx;
        button1_->Layout(res, x, dc);
    }
    if (logisticsIcon_->IsVisible()) logisticsIcon_->Layout(res, RECT{x.left - 18, b.top, x.left, b.top + 28}, dc);
    if (!logisticsTimeText_.empty() && !logisticsDescText_.empty()) {
        const int timeHeight = Measure(dc, res.smallFont, logisticsTimeText_).cy;
        const int descHeight = Measure(dc, res.currentFont, logisticsDescText_).cy;
        // Centres the two lines as a block in the 28 pixel row. Heights 12 and 14 leave 2, so the
        // time ends at 1 + 12 = 13 and the description starts there. The 26 at the right leaves
        // room for the 18 pixel icon and a gap of 8.
        logisticsTime_ = RECT{b.right + 8, b.top, x.left - 26, b.top + (28 - timeHeight - descHeight) / 2 + timeHeight};
        logisticsDesc_ = RECT{b.right + 8, logisticsTime_.bottom, x.left - 26, statusRect_.bottom};
        if (logisticsLink_->IsVisible()) logisticsLink_->Layout(res, logisticsDesc_, dc);
    }
    rect_ = RECT{a.left, a.top, a.right, statusRect_.bottom + 6};
    return SIZE{Width(rect_), Height(rect_)};
}

// Painting goes from back to front: card and header band, then the children, then the order's own
// texts. Moving the background later would cover the children.
void CTradeManagementOrder::Draw(const TMResources& res, HDC dc, const RECT& clip) {
    const RECT box{rect_.left + 10, rect_.top + 5, rect_.right - 10, rect_.bottom};
    {
        WTL::CBrush fill;
        fill.CreateSolidBrush(res.colorize ? UIColorize(res.Colour(9)) : res.Colour(9));
        WTL::CPen border;
        border.CreatePen(PS_SOLID, 1, res.Colour(10));
        WTL::CBrush band;
        band.CreateSolidBrush(kHeaderBand);
        {
            // The inner block ends both selections before the brush and pen are destroyed; GDI
            // objects should not be deleted while selected into a DC.
            WTL::CSelectObject brush(dc, fill);
            WTL::CSelectObject pen(dc, border);
            ::RoundRect(dc, box.left, box.top, box.right, box.bottom, 10, 10);
            ::MoveToEx(dc, area_.left - 5, area_.bottom + 5, nullptr);
            ::LineTo(dc, area_.right, area_.bottom + 5);
        }
        // Inset by one pixel so that the band leaves the card's border visible.
        const RECT header{box.left + 1, box.top + 1, box.right - 1, orderLabel_.bottom};
        ::FillRect(dc, &header, band);
    }
    CTradeManagementObjects::Draw(children_, res, dc, clip);

    const TMTexts& texts = TMSharedTexts();
    // Transparent mode keeps the card's fill visible behind the letters. The old mode and text
    // colour are put back at the end because the DC is shared with the other items.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(dc, res.Colour(13));
    WTL::CSelectObject font(dc, res.currentFont);
    DrawLine(dc, texts.orderId, orderLabel_, kPlainFlags);
    DrawLine(dc, texts.realPay, paidLabel_, kPlainFlags);
    DrawLine(dc, createTimeText_, createTime_, kPlainFlags);
    ::SetTextColor(dc, res.Colour(12));
    ::SelectObject(dc, res.boldFont);
    DrawLine(dc, sumText_, sum_, kCutFlags);
    ::SelectObject(dc, res.currentFont);
    ::SetTextColor(dc, res.Colour(13));
    DrawLine(dc, texts.priceUnit, unit_, kPlainFlags);
    ::SetTextColor(dc, res.Colour(11));
    DrawLine(dc, status_, statusRect_, kPlainFlags);
    ::SetTextColor(dc, res.Colour(13));
    // Same condition as in Layout: without both texts logisticsTime_ was not set for them.
    if (!logisticsTimeText_.empty() && !logisticsDescText_.empty()) {
        ::SelectObject(dc, res.smallFont);
        DrawLine(dc, logisticsTimeText_, logisticsTime_, kCutFlags);
    }
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, mode);
}

// ---- mouse and timer ----------------------------------------------------------

BOOL CTradeManagementOrder::HitTest(const POINT& pt) {
    if (!::PtInRect(&rect_, pt)) return FALSE;
    previousHovered_ = hovered_;
    hovered_ = CTradeManagementObjects::HitTest(children_, pt);
    return TRUE;
}

BOOL CTradeManagementOrder::GetToolTip(std::wstring* out) { return hovered_ ? hovered_->GetToolTip(out) : FALSE; }

BOOL CTradeManagementOrder::OnMouseMove(const POINT& pt, HWND hwnd) {
    SetState(kHot, hwnd);
    if (hovered_) hovered_->OnMouseMove(pt, hwnd);
    // Going from child A to B, HitTest left A as previous and B as hovered, so A gets its leave
    // here. On a further move within B both are equal and no leave is sent.
    if (previousHovered_ && previousHovered_ != hovered_) previousHovered_->OnMouseLeave(hwnd);
    return TRUE;
}

BOOL CTradeManagementOrder::OnMouseLeave(HWND hwnd) {
    SetState(kNormal, hwnd);
    if (hovered_) hovered_->OnMouseLeave(hwnd);
    // The next HitTest copies this null into previousHovered_, so the child does not get a second
    // leave.
    hovered_ = nullptr;
    return TRUE;
}

BOOL CTradeManagementOrder::OnLButtonDown(const POINT& pt, HWND hwnd) {
    return hovered_ ? hovered_->OnLButtonDown(pt, hwnd) : FALSE;
}

BOOL CTradeManagementOrder::OnLButtonUp(const POINT& pt, HWND hwnd) {
    // The child notifies last; this order may be gone when it returns.
    return hovered_ ? hovered_->OnLButtonUp(pt, hwnd) : FALSE;
}

BOOL CTradeManagementOrder::OnTimer(UINT_PTR id, HWND hwnd) {
    // Both calls are made before the results are combined: a short-circuit would skip the offline
    // image, and a hidden image needs its own tick to stop its timer.
    const BOOL online = online_->OnTimer(id, hwnd);
    const BOOL offline = offline_->OnTimer(id, hwnd);
    return online || offline;
}

BOOL CTradeManagementOrder::OnSetCursor() { return hovered_ ? hovered_->OnSetCursor() : FALSE; }
