/*
 * Draws the popup's buttons and text rows and turns mouse input into state changes and link
 * reports. Layout has to run before Draw or any hit test, because both work from the rectangles it
 * stores. Mouse handlers change the state and invalidate the stored bounds, and the painting
 * follows later through Draw. A click on a link ends in a synchronous message to the owner, and
 * the return value says whether the reminder should be removed.
 */
#include "notify/reminder_objects.h"

#include <algorithm>

#include "atl/atlgdi.h"

namespace {

bool IsEmpty(const RECT& rc) noexcept { return rc.right <= rc.left || rc.bottom <= rc.top; }

SIZE SizeOf(const RECT& rc) noexcept { return SIZE{rc.right - rc.left, rc.bottom - rc.top}; }

void SetHandCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_HAND)); }

}  // namespace

// ---------------------------------------------------------------------------
// Buttons

CReminderButton::CReminderButton(const wchar_t* imagePath) { LoadImage(imagePath); }

void CReminderButton::LoadImage(const wchar_t* imagePath) {
    image_.SetImage(imagePath, false, false);
    image_.m_nDrawMode = CSmartImage::kStrip;
    image_.m_nFrameCount = 3;
}

bool CReminderButton::SetState(int state, HWND window) noexcept {
    // An unchanged state returns early, so a stream of mouse moves over a hot button causes no
    // repaints.
    if (state_ == state) return false;
    state_ = state;
    if (window) ::InvalidateRect(window, &bounds_, FALSE);
    return true;
}

void CReminderButton::Draw(HDC dc, const ReminderDrawContext&) {
    if (!visible_ || IsEmpty(bounds_) || !image_.HasImage()) return;
    Gdiplus::Graphics graphics(dc);
    const SIZE size = SizeOf(bounds_);
    image_.DrawImage(graphics, Gdiplus::Rect(bounds_.left, bounds_.top, size.cx, size.cy), state_, 1.0f);
}

SIZE CReminderButton::Layout(HDC, const ReminderDrawContext&, const RECT& rect) {
    bounds_ = rect;
    return SizeOf(rect);
}

void CReminderButton::OnMouseMove(POINT point, HWND window) {
    const bool inside = ::PtInRect(&bounds_, point) != FALSE;
    // A pressed button stays pressed while the pointer moves inside it. Moving out drops it to
    // normal, and coming back makes it hot, not pressed.
    if (inside && state_ == kNormal)
        SetState(kHot, window);
    else if (!inside && state_ != kNormal)
        SetState(kNormal, window);
}

void CReminderButton::OnMouseDown(POINT, HWND window) { SetState(kPressed, window); }

void CReminderButton::OnMouseLeave(POINT, HWND window) { SetState(kNormal, window); }

BOOL CReminderButton::OnClick(POINT, HWND window, const ReminderDrawContext&) {
    SetState(kNormal, window);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Sub-items

SIZE CReminderSubItem::Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) {
    // Cleared first, so a piece that gets no room keeps an empty rectangle, which Draw skips and
    // no point can hit.
    bounds_ = RECT{};
    if (rect.left >= rect.right) return SIZE{0, 0};
    RECT measure{0, 0, 0, 0};
    {
        WTL::CSelectObject font(dc, FontOf(context));
        ::DrawTextW(dc, f_.text.c_str(), -1, &measure, kMeasureFormat);
    }
    // Text 40 pixels wide takes 41 of a 100 pixel rest, but only 30 of a 30 pixel rest. In the
    // second case the next piece finds left equal to right and gets nothing.
    const LONG width = std::min<LONG>(measure.right - measure.left + 1, rect.right - rect.left);
    bounds_ = rect;
    bounds_.right = rect.left + width;
    return SizeOf(bounds_);
}

void CReminderSubItem::Draw(HDC dc, const ReminderDrawContext& context) {
    if (!visible_ || IsEmpty(bounds_)) return;
    WTL::CSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    if (HFONT font = FontOf(context)) ::SelectObject(dc, font);
    ::SetTextColor(dc, (f_.mask & kOwnColourMask) ? f_.colour : context.textColour);
    RECT box = bounds_;
    ::DrawTextW(dc, f_.text.c_str(), -1, &box, kDrawFormat);
}

BOOL CReminderSubItem::OnSetCursor(HWND) {
    if (!f_.clickable) return FALSE;
    SetHandCursor();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Items

SIZE CReminderItem::Layout(HDC dc, const ReminderDrawContext& context, const RECT& rect) {
    visible_ = true;
    bounds_ = rect;
    clickRect_ = rect;
    RECT running = rect;
    // Each piece moves the left edge for the next: a row from 10 with pieces of 41 and 60 places
    // them at 10 and 51 and leaves 111 as the running edge.
    for (const auto& subItem : subItems_) running.left += subItem->Layout(dc, context, running).cx;
    return SizeOf(rect);
}

void CReminderItem::Draw(HDC dc, const ReminderDrawContext& context) {
    if (!visible_ || IsEmpty(bounds_)) return;
    for (const auto& subItem : subItems_) {
        RECT common{};
        if (subItem->IsVisible() && ::IntersectRect(&common, &subItem->Bounds(), &bounds_))
            subItem->Draw(dc, context);
    }
}

void CReminderItem::SetStates(int state) noexcept {
    state_ = state;
    for (const auto& subItem : subItems_) subItem->SetState(state);
}

void CReminderItem::OnMouseMove(POINT, HWND window) {
    // Just the first move over a normal item repaints it; a pressed item is not turned back to hot
    // by movement.
    if (state_ != kNormal) return;
    SetStates(kHot);
    if (window) ::InvalidateRect(window, &bounds_, FALSE);
}

void CReminderItem::OnMouseDown(POINT, HWND window) {
    const bool wasNormal = state_ == kNormal;
    SetStates(kPressed);
    if (wasNormal && window) ::InvalidateRect(window, &bounds_, FALSE);
}

void CReminderItem::OnMouseLeave(POINT, HWND) {
    if (state_ != kNormal) SetStates(kNormal);
}

CReminderSubItem* CReminderItem::SubItemAt(POINT point) const noexcept {
    for (const auto& subItem : subItems_)
        if (::PtInRect(&subItem->Bounds(), point)) return subItem.get();
    return nullptr;
}

BOOL CReminderItem::OnClick(POINT point, HWND, const ReminderDrawContext& context) {
    // The state is written before the message goes out, because the item may no longer exist when
    // the send returns.
    SetStates(kHot);
    if (!::PtInRect(&clickRect_, point)) return FALSE;
    // A click on a wholly clickable item reports sub ID 0; otherwise the ID of the piece under the
    // point replaces it below.
    ReminderIds record{mainId_, 0};
    BOOL remove = FALSE;
    if (wholeClickable_) {
        remove = removeOnClick_ ? TRUE : FALSE;
    } else {
        const CReminderSubItem* subItem = SubItemAt(point);
        if (!subItem || !subItem->Get().clickable) return FALSE;
        record.subId = subItem->GetID();
        remove = subItem->Get().removeOnClick ? TRUE : FALSE;
    }
    // From here on only locals: the owner may delete this item meanwhile.
    if (const HWND owner = context.owner)
        ::SendMessageW(owner, kMsgLinkClicked, 0, reinterpret_cast<LPARAM>(&record));
    return remove;
}

BOOL CReminderItem::OnSetCursor(HWND window) {
    // GetCursorPos answers in screen coordinates, while the stored rectangles are in client
    // coordinates, so the point is converted before any test.
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(window, &point);
    if (wholeClickable_) {
        if (!::PtInRect(&clickRect_, point)) return FALSE;
        SetHandCursor();
        return TRUE;
    }
    CReminderSubItem* subItem = SubItemAt(point);
    return subItem ? subItem->OnSetCursor(window) : FALSE;
}
