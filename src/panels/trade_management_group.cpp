/*
 * Owns the children of one collapsible section, stacks them under a header and passes mouse, timer
 * and cursor events on to them. Layout computes the rectangles that Draw, HitTest and the header
 * tests read, so it has to run before them. HitTest picks the child under the mouse and keeps it
 * in hovered_, which the mouse handlers, GetToolTip and OnSetCursor then use without searching the
 * list again. Code that destroys an order must first clear hovered_ and previousHovered_ if they
 * point to it, because both are bare pointers to objects that items_ owns.
 */
#include "panels/trade_management_group.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "atl/atlgdi.h"

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this is red 0x64, green 0x8D and blue 0xB0 (100, 141,
// 176).
constexpr COLORREF kMoreColour = 0xB08D64;
constexpr int kMoreWidth = 77;
constexpr int kMoreHeight = 19;

int Width(const RECT& rc) { return rc.right - rc.left; }

}  // namespace

CTradeManagementGroup::CTradeManagementGroup(const TMResources& res, HWND hwnd) {
    auto more = std::make_unique<CTradeManagementButton>(FALSE);
    auto wait = std::make_unique<CTradeManagementGif>(hwnd);
    auto link = std::make_unique<CTradeManagementLink>(res);
    // items_ owns the three children, while more_, wait_ and link_ are plain pointers to the same
    // objects. They stay valid when the list grows, since only the unique_ptrs move, and the
    // removal methods take out nothing but items of type kOrder.
    more_ = more.get();
    wait_ = wait.get();
    link_ = link.get();
    items_.push_back(std::move(more));
    items_.push_back(std::move(wait));
    items_.push_back(std::move(link));

    more_->SetSize(kMoreWidth, kMoreHeight);
    // Uncentred, the button places its icon and text by the offsets set below; centred, it would
    // ignore them.
    more_->SetCentred(FALSE);
    more_->SetIcon(res.moreImagePath, 2);
    more_->SetIconOffset(59, 8);
    more_->SetText(res.moreText);
    more_->SetTextOffset(8, 1);
    more_->SetTextColour(kMoreColour);
    // The frame colours show only while the button has no background image, because its Draw
    // prefers the image.
    more_->SetFrameColours(kMoreColour, kMoreColour, kMoreColour, kMoreColour);
    more_->SetBackground(res.smallButtonImagePath, res.colorize, 4);

    // Hidden before the image is set, because SetImage starts the animation timer of a visible
    // image.
    wait_->SetVisible(FALSE);
    wait_->SetImage(res.waitImagePath);

    link_->SetColours(res.Colour(14), res.Colour(15), res.Colour(16), res.Colour(16));
    link_->SetVisible(FALSE);
}

// ---- setters ----------------------------------------------------------------

void CTradeManagementGroup::SetID(const std::wstring& id) {
    CTradeManagementObject::SetID(id);
    more_->SetNotify(7, L"", id);
    link_->SetNotify(11, L"", id);
}

void CTradeManagementGroup::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    // An empty headerText_ tells Draw to build the text anew: caption "Open" with a total of 3
    // becomes "Open(3)" at the next paint.
    headerText_.clear();
}

void CTradeManagementGroup::SetOrdersTotal(int total) {
    total_ = total;
    headerText_.clear();
}

void CTradeManagementGroup::SetLinkCaption(const std::wstring& caption) {
    linkCaption_ = caption;
    link_->SetText(caption);
}

void CTradeManagementGroup::SetWaitingState(BOOL waiting, BOOL enable, BOOL visible, const std::wstring& tooltip,
                                            HWND hwnd) {
    more_->SetEnabled(enable ? TRUE : FALSE);
    more_->SetVisible(visible);
    more_->SetToolTip(tooltip);
    wait_->SetVisible(waiting ? TRUE : FALSE);
    // SendMessageW returns only after the window has handled WM_SIZE, so the child states must be
    // set before it for the new layout to see them.
    if (hwnd) ::SendMessageW(hwnd, WM_SIZE, 0, 0);
}

void CTradeManagementGroup::SetCollapsed(BOOL collapsed) {
    collapsed_ = collapsed ? TRUE : FALSE;
    hovered_ = nullptr;
    previousHovered_ = nullptr;
}

// ---- orders -----------------------------------------------------------------

CTradeManagementOrder* CTradeManagementGroup::FindOrder(const std::wstring& id) const {
    for (const auto& item : items_) {
        if (item && item->GetID() == id)
            return item->GetType() == kOrder ? static_cast<CTradeManagementOrder*>(item.get()) : nullptr;
    }
    return nullptr;
}

void CTradeManagementGroup::AddOrder(CTradeManagementOrder* order) {
    // Ownership is taken before push_back, so the order is deleted rather than leaked if the list
    // cannot grow. A null order becomes an empty entry, which is why the loops over items_ test
    // each item first.
    std::unique_ptr<CTradeManagementObject> owned(order);
    items_.push_back(std::move(owned));
}

void CTradeManagementGroup::InsertOrder(const std::wstring& id, CTradeManagementOrder* order) {
    std::unique_ptr<CTradeManagementObject> owned(order);
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [&id](const auto& item) { return item && item->GetID() == id; });
    items_.insert(at, std::move(owned));
}

void CTradeManagementGroup::Forget(const CTradeManagementObject* item) {
    if (hovered_ == item) hovered_ = nullptr;
    if (previousHovered_ == item) previousHovered_ = nullptr;
}

BOOL CTradeManagementGroup::RemoveOrder(const std::wstring& id) {
    // The type is part of the match, so an item of another type with the same id is passed over,
    // whereas FindOrder stops at it and returns null.
    const auto it = std::find_if(items_.begin(), items_.end(), [&id](const auto& item) {
        return item && item->GetType() == kOrder && item->GetID() == id;
    });
    if (it == items_.end()) return FALSE;
    Forget(it->get());
    // The order is destroyed when the function ends, once neither the list nor a hover pointer
    // refers to it.
    std::unique_ptr<CTradeManagementObject> doomed = std::move(*it);
    items_.erase(it);
    return TRUE;
}

BOOL CTradeManagementGroup::RemoveAllOrders() {
    // Moving the items into two lists keeps the sequence of those that stay. items_ holds empty
    // pointers until the swap, and the orders in doomed die only on return, when items_ is whole
    // again.
    TMObjectList doomed;
    TMObjectList kept;
    for (auto& item : items_) {
        if (item && item->GetType() == kOrder) {
            Forget(item.get());
            doomed.push_back(std::move(item));
        } else {
            kept.push_back(std::move(item));
        }
    }
    items_.swap(kept);
    return doomed.empty() ? FALSE : TRUE;
}

// ---- layout and drawing ---------------------------------------------------------

SIZE CTradeManagementGroup::Layout(const TMResources& res, const RECT& a, HDC dc) {
    header_ = RECT{a.left, a.top, a.right, a.top + kHeaderHeight};
    captionRect_ = RECT{a.left + 26, a.top, a.right, a.top + kHeaderHeight};
    // The slot is 70 wide and 22 - 2 = 20 high, just the link's one-line height, so a longer
    // caption is cut with an ellipsis instead of wrapping.
    if (link_->IsVisible()) link_->Layout(res, RECT{header_.right - 70, header_.top + 2, header_.right, header_.bottom}, dc);
    int y = a.top + kHeaderHeight;
    if (!collapsed_) {
        RECT q{a.left, y, a.right, y};
        for (const auto& item : items_) {
            if (!item || item->GetType() != kOrder) continue;
            // Each order moves the next one down by its height less 1, so neighbours overlap by
            // one pixel row. With a.top 0, two orders 40 high start at 22 and 61, and y ends at
            // 100.
            const int height = item->Layout(res, q, dc).cy;
            ::OffsetRect(&q, 0, height - 1);
        }
        y = q.top;
        // In that example a width of 300 gives left (300 - 77) / 2 = 111 and top 106. The slots
        // below have no height, which makes the children hang from top instead of centring; the
        // 19-pixel button brings y to 125.
        const int left = a.left + (Width(a) - kMoreWidth) / 2;
        const int top = y + 6;
        if (more_->IsVisible()) y += more_->Layout(res, RECT{left, top, a.right, top}, dc).cy + 6;
        if (wait_->IsVisible()) y += wait_->Layout(res, RECT{left, top, a.right, top}, dc).cy;
    }
    rect_ = RECT{a.left, a.top, a.right, y};
    return SIZE{Width(rect_), y - a.top};
}

void CTradeManagementGroup::Draw(const TMResources& res, HDC dc, const RECT& clip) {
    {
        // The GDI+ object has its own block so that it is gone before GDI draws text on the same
        // DC. The icon covers 10 to 26 pixels from the left, and captionRect_ begins where it
        // ends.
        Gdiplus::Graphics graphics(dc);
        res.folderImage.DrawImage(graphics, Gdiplus::Rect(rect_.left + 10, rect_.top + 3, 16, 16), collapsed_ ? 0 : 1,
                                  1.0f);
    }
    {
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF colour = ::SetTextColor(dc, res.Colour(24));
        WTL::CSelectObject font(dc, res.currentFont);
        if (headerText_.empty()) headerText_ = caption_ + L"(" + std::to_wstring(total_) + L")";
        RECT rc = captionRect_;
        ::DrawTextW(dc, headerText_.c_str(), static_cast<int>(headerText_.size()), &rc,
                    DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        ::SetTextColor(dc, colour);
        ::SetBkMode(dc, mode);
    }
    // Drawing decides whether the orders can be reached by the mouse.
    if (!collapsed_) {
        for (const auto& item : items_)
            if (item && item->GetType() == kOrder) item->SetVisible(TRUE);
        CTradeManagementObjects::Draw(items_, res, dc, clip);
    } else {
        // The link lies in the header, so it is drawn for a collapsed group too, while the other
        // children are left out.
        if (link_->IsVisible()) link_->Draw(res, dc, clip);
        for (const auto& item : items_)
            if (item && item->GetType() == kOrder) item->SetVisible(FALSE);
    }
}

// ---- mouse and timer ----------------------------------------------------------

void CTradeManagementGroup::SetHeaderState(int state, HWND hwnd) {
    if (state_ == state) return;
    state_ = state;
    InvalidateScrolledRect(header_, hwnd);
}

BOOL CTradeManagementGroup::HitTest(const POINT& pt) {
    if (!::PtInRect(&rect_, pt)) return FALSE;
    previousHovered_ = hovered_;
    hovered_ = CTradeManagementObjects::HitTest(items_, pt);
    return TRUE;
}

BOOL CTradeManagementGroup::GetToolTip(std::wstring* out) { return hovered_ ? hovered_->GetToolTip(out) : FALSE; }

BOOL CTradeManagementGroup::OnMouseMove(const POINT& pt, HWND hwnd) {
    const BOOL inHeader = ::PtInRect(&header_, pt);
    SetHeaderState(inHeader ? kHot : kNormal, hwnd);
    headerHot_ = inHeader;
    // HitTest must have run for this point, as it supplies both the child now hovered and the one
    // before it, which is told here that the mouse has left.
    if (hovered_) hovered_->OnMouseMove(pt, hwnd);
    if (previousHovered_ && previousHovered_ != hovered_) previousHovered_->OnMouseLeave(hwnd);
    return TRUE;
}

BOOL CTradeManagementGroup::OnMouseLeave(HWND hwnd) {
    SetHeaderState(kNormal, hwnd);
    if (!hovered_) return FALSE;
    const BOOL answer = hovered_->OnMouseLeave(hwnd);
    hovered_ = nullptr;
    return answer;
}

BOOL CTradeManagementGroup::OnLButtonDown(const POINT& pt, HWND hwnd) {
    if (::PtInRect(&header_, pt)) SetHeaderState(kPressed, hwnd);
    return hovered_ ? hovered_->OnLButtonDown(pt, hwnd) : FALSE;
}

BOOL CTradeManagementGroup::OnLButtonUp(const POINT& pt, HWND hwnd) {
    if (CTradeManagementObject* child = hovered_) {
        if (child == more_ && more_->IsEnabled()) {
            more_->SetVisible(FALSE);
            wait_->SetVisible(TRUE);
            // The window lays out with the wait image in place of the button before the click is
            // reported. The button still gets the call below although hidden, since its
            // OnLButtonUp checks only whether it is enabled.
            if (hwnd) ::SendMessageW(hwnd, WM_SIZE, 0, 0);
        }
        // The child notifies last; this group may be gone when it returns.
        return child->OnLButtonUp(pt, hwnd);
    }
    // Reached only with no child under the mouse, so a click on the header link does not toggle
    // the section.
    if (!::PtInRect(&header_, pt)) return FALSE;
    SetHeaderState(kHot, hwnd);
    hovered_ = nullptr;
    collapsed_ = collapsed_ ? FALSE : TRUE;
    if (owner_) owner_->Relayout(true);
    return FALSE;
}

BOOL CTradeManagementGroup::OnTimer(UINT_PTR id, HWND hwnd) {
    wait_->OnTimer(id, hwnd);
    for (const auto& item : items_) {
        if (item && item->OnTimer(id, hwnd)) return TRUE;
    }
    return FALSE;
}

BOOL CTradeManagementGroup::OnSetCursor() {
    if (headerHot_) ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return hovered_ ? hovered_->OnSetCursor() : TRUE;
}
