/*
 * Lays out, paints and routes the mouse for one article block: two child items, a picture button
 * and a caption link, plus price and quantity text drawn directly. The setters store text, Layout
 * turns it into rectangles and Draw paints into them, so a changed price or quantity needs a new
 * Layout before its box fits. Mouse handling starts with HitTest, which records the child under
 * the pointer; the other mouse methods forward to that child without testing the position again.
 */
#include "panels/trade_management_commodity.h"

#include <cwchar>
#include <memory>

#include "atl/atlgdi.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// the text from turning into an underline.
constexpr UINT kTextFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

void DrawLine(HDC dc, const std::wstring& text, RECT rc) {
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, kTextFlags);
}

}  // namespace

// The raw pointers are taken before the moves, which empty the unique_ptrs. From then on children_
// owns both items, so picture_ and link_ are good for as long as the list keeps them.
CTradeManagementCommodity::CTradeManagementCommodity(const TMResources& res) {
    auto picture = std::make_unique<CTradeManagementButton>(FALSE);
    auto link = std::make_unique<CTradeManagementLink>(res);
    picture_ = picture.get();
    link_ = link.get();
    children_.push_back(std::move(picture));
    children_.push_back(std::move(link));
    picture_->SetSize(kPictureSize, kPictureSize);
    picture_->SetAlwaysFrame(TRUE);
    picture_->SetHandCursor(TRUE);
    picture_->SetTextColour(RGB(0, 0, 0));
    picture_->SetFrameColours(res.Colour(6), res.Colour(7), res.Colour(8), res.Colour(8));
    link_->SetFont(res.normalFont);
    link_->SetColours(res.Colour(3), res.Colour(4), res.Colour(5), res.Colour(5));
}

void CTradeManagementCommodity::SetIDs(const std::wstring& orderId, const std::wstring& commodityId) {
    SetID(commodityId);
    picture_->SetNotify(3, orderId, commodityId);
    link_->SetNotify(4, orderId, commodityId);
}

void CTradeManagementCommodity::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    link_->SetText(caption);
    link_->SetToolTip(caption);
}

// 12.5 becomes "12.50". The largest float has 39 digits before the point, so a sign, the point and
// two decimals still fit in the 64 characters.
void CTradeManagementCommodity::SetPrice(float price) {
    priceValue_ = price;
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%.02f", static_cast<double>(price));
    priceText_ = text;
}

void CTradeManagementCommodity::SetQuantity(int quantity) {
    quantityValue_ = quantity;
    quantityText_ = std::to_wstring(quantity);
}

void CTradeManagementCommodity::SetPicture(const std::wstring& path) { picture_->SetIcon(path, 1); }

SIZE CTradeManagementCommodity::Layout(const TMResources& res, const RECT& available, HDC dc) {
    rect_ = RECT{available.left, available.top, available.right, available.top + kHeight};
    const int y0 = available.top + 4;
    if (picture_->IsVisible())
        picture_->Layout(res, RECT{available.left, y0, available.right, available.top + kHeight}, dc);
    const int x = picture_->GetRect().right + 10;
    if (link_->IsVisible()) link_->Layout(res, RECT{x, y0, available.right, y0 + 36}, dc);

    // The value boxes are as wide as their measured text, so this must be the font that Draw
    // selects; with another one the units placed after the values would not line up.
    WTL::CSelectObject font(dc, res.currentFont);
    int y = y0 + 44;
    priceLabel_ = RECT{x, y, x + 40, y + 18};
    price_ = RECT{priceLabel_.right, y, priceLabel_.right + MeasureTMText(dc, priceText_).cx, y + 18};
    y += 20;
    quantityLabel_ = RECT{x, y, x + 40, y + 18};
    quantity_ = RECT{quantityLabel_.right, y, quantityLabel_.right + MeasureTMText(dc, quantityText_).cx, y + 18};
    return SIZE{available.right - available.left, kHeight};
}

void CTradeManagementCommodity::Draw(const TMResources& res, HDC dc, const RECT& clip) {
    CTradeManagementObjects::Draw(children_, res, dc, clip);
    const TMTexts& texts = TMSharedTexts();
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(dc, res.Colour(1));
    WTL::CSelectObject font(dc, res.currentFont);
    DrawLine(dc, texts.price, priceLabel_);
    DrawLine(dc, texts.num, quantityLabel_);
    DrawLine(dc, texts.priceUnit, RECT{price_.right + 4, price_.top, rect_.right, price_.bottom});
    DrawLine(dc, texts.numUnit, RECT{quantity_.right + 4, quantity_.top, rect_.right, quantity_.bottom});
    ::SetTextColor(dc, res.Colour(2));
    DrawLine(dc, priceText_, price_);
    ::SetTextColor(dc, res.Colour(1));
    DrawLine(dc, quantityText_, quantity_);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, mode);
}

BOOL CTradeManagementCommodity::HitTest(const POINT& pt) {
    // A miss leaves hovered_ as it was; OnMouseLeave is what clears it.
    if (!::PtInRect(&rect_, pt)) return FALSE;
    // The old child is kept so that the OnMouseMove that follows can tell it that the pointer has
    // gone.
    previousHovered_ = hovered_;
    hovered_ = CTradeManagementObjects::HitTest(children_, pt);
    return TRUE;
}

BOOL CTradeManagementCommodity::GetToolTip(std::wstring* out) {
    return hovered_ ? hovered_->GetToolTip(out) : FALSE;
}

BOOL CTradeManagementCommodity::OnMouseMove(const POINT& pt, HWND hwnd) {
    if (hovered_) hovered_->OnMouseMove(pt, hwnd);
    if (previousHovered_ && previousHovered_ != hovered_) previousHovered_->OnMouseLeave(hwnd);
    return TRUE;
}

BOOL CTradeManagementCommodity::OnMouseLeave(HWND hwnd) {
    if (hovered_) hovered_->OnMouseLeave(hwnd);
    hovered_ = nullptr;
    return TRUE;
}

BOOL CTradeManagementCommodity::OnLButtonDown(const POINT& pt, HWND hwnd) {
    return hovered_ ? hovered_->OnLButtonDown(pt, hwnd) : FALSE;
}

BOOL CTradeManagementCommodity::OnLButtonUp(const POINT& pt, HWND hwnd) {
    // The child's click notifies the parent last; this commodity may be gone
    // when it returns.
    return hovered_ ? hovered_->OnLButtonUp(pt, hwnd) : FALSE;
}

BOOL CTradeManagementCommodity::OnSetCursor() { return hovered_ ? hovered_->OnSetCursor() : FALSE; }
