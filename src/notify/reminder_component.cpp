/*
 * Runs a popup that shows one reminder at a time from a list and rotates through the list on a
 * timer. Commands fill the list, ShowItems puts its first entry on show, and ShowNextItem then
 * moves on at timer ticks and button clicks. items_ owns the reminders, while current_, hovered_
 * and prevHovered_ are plain pointers to them or to the two buttons, so they must be cleared
 * before a reminder is deleted. Messages to the parent window are sent synchronously and may
 * destroy the component, so code that goes on after one first asks its SendScope.
 */
#include "notify/reminder_component.h"

#include <windowsx.h>

#include <cstdint>

#include "atl/atlgdi.h"
#include "core/notification.h"
#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CReminderComponent, L"ReminderComponent");

void CReminderComponent::BuildPropertyMap() {
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock).FinishWindow();
}

namespace {

using core::PointOf;

// Where the pieces lie, from the client rectangle.
constexpr int kCloseLeft = 10, kCloseTop = 10, kCloseWidth = 7, kCloseHeight = 8;
// kNextRight runs from the client's right edge to the button's left side: in a client 200 wide the
// button spans 178 to 195.
constexpr int kNextRight = 22, kNextTop = 5, kNextWidth = 17, kNextHeight = 18;
// These four are margins, not a size. A client of 200 by 30 leaves the reminder 25 to 175 across
// and 7 to 25 down, clear of the close button (ends at 17) and the next button (starts at 178).
constexpr int kItemLeft = 25, kItemTop = 7, kItemRight = 25, kItemBottom = 5;

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CReminderComponent::CReminderComponent() = default;

// The list and the buttons are destroyed as members after this body, so the plain pointers to them
// are dropped first.
CReminderComponent::~CReminderComponent() {
    current_ = nullptr;
    hovered_ = nullptr;
    prevHovered_ = nullptr;
}

// ---------------------------------------------------------------------------
// Geometry

RECT CReminderComponent::CloseButtonRect(const RECT& c) noexcept {
    return RECT{c.left + kCloseLeft, c.top + kCloseTop, c.left + kCloseLeft + kCloseWidth,
                c.top + kCloseTop + kCloseHeight};
}

RECT CReminderComponent::NextButtonRect(const RECT& c) noexcept {
    return RECT{c.right - kNextRight, c.top + kNextTop, c.right - kNextRight + kNextWidth,
                c.top + kNextTop + kNextHeight};
}

RECT CReminderComponent::ItemArea(const RECT& c) noexcept {
    return RECT{c.left + kItemLeft, c.top + kItemTop, c.right - kItemRight, c.bottom - kItemBottom};
}

// Refreshes the normal font alone; the bold font, text colour and owner stay as OnCreate set them.
// The result refers to the member, so a later call changes what an earlier caller holds.
const ReminderDrawContext& CReminderComponent::Context() {
    // The font holder may have made a new font since the window was
    // created; the context never keeps a font that is gone.
    context_.normalFont = GetCurrentFont();
    return context_;
}

// ShowNextItem uses this twice, with an empty rectangle for the outgoing reminder and with
// ItemArea for the incoming one.
void CReminderComponent::LayOutCurrent(const RECT& area) {
    if (!current_) return;
    WTL::CClientDC dc(m_hWnd);
    current_->Layout(dc, Context(), area);
}

// Lays out both buttons and the current reminder from one reading of the client rectangle. Without
// a window the rectangle stays all zero.
void CReminderComponent::PlaceObjects() {
    RECT client{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    WTL::CClientDC dc(m_hWnd);
    close_.Layout(dc, Context(), CloseButtonRect(client));
    next_.Layout(dc, Context(), NextButtonRect(client));
    if (current_) current_->Layout(dc, Context(), ItemArea(client));
}

// ---------------------------------------------------------------------------
// Items

CReminderComponent::ItemList::iterator CReminderComponent::Find(DWORD mainId) noexcept {
    // CmdAddItem refuses an ID already in the list, so the first match is the one match. The
    // iterator holds until items_ next changes.
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if ((*it)->GetID() == mainId) return it;
    return items_.end();
}

CReminderItem* CReminderComponent::FindItem(DWORD mainId) const noexcept {
    for (const auto& item : items_)
        if (item->GetID() == mainId) return item.get();
    return nullptr;
}

// Compares addresses without reading through them. Each of the three may point to the same object,
// so all are checked.
void CReminderComponent::ForgetObject(const CReminderObject* object) noexcept {
    if (current_ == object) current_ = nullptr;
    if (hovered_ == object) hovered_ = nullptr;
    if (prevHovered_ == object) prevHovered_ = nullptr;
}

// Ownership passes to the caller, who decides when the reminder dies: ShowNextItem holds it until
// the parent has been told, RemoveItemByID drops it at once. The move must come before the erase,
// which would otherwise delete the reminder. Iterators into items_ are stale afterwards.
std::unique_ptr<CReminderItem> CReminderComponent::TakeItem(ItemList::iterator it) {
    std::unique_ptr<CReminderItem> item = std::move(*it);
    items_.erase(it);
    ForgetObject(item.get());
    return item;
}

void CReminderComponent::StartRotation() {
    // Setting a timer with an ID already in use on the window replaces it, so repeated calls leave
    // one timer and begin its period anew.
    if (HasWindow()) ::SetTimer(m_hWnd, kRotationTimer, kRotationPeriod, nullptr);
}

void CReminderComponent::StopRotation() {
    if (HasWindow()) ::KillTimer(m_hWnd, kRotationTimer);
}

// Starts again from the front of the list, whatever was on show before. An empty list changes
// nothing and gives S_FALSE. One reminder needs neither the next button nor the timer.
HRESULT CReminderComponent::ShowItems() {
    if (items_.empty()) return S_FALSE;
    next_.SetVisible(items_.size() >= 2);
    current_ = items_.front().get();
    PlaceObjects();
    Invalidate(FALSE);
    if (items_.size() >= 2) StartRotation();
    return S_OK;
}

// Puts the following reminder on show, first taking the present one out if remove is set; notify
// tells the parent of that removal. Answers false when the component did not survive a message,
// and the caller must then touch no member. With nothing on show it does nothing and answers true.
bool CReminderComponent::ShowNextItem(bool remove, bool notify) {
    if (!current_) return true;
    const core::SendScope scope(*this);
    LayOutCurrent(RECT{});

    // Kept by value, since the reminder may leave the list below and the parent still has to be
    // told its ID.
    const DWORD mainId = current_->GetID();
    const auto found = Find(mainId);
    // The reminder after the one on show, looked up again by its ID once the
    // owner has had its say.
    bool haveNext = false;
    DWORD nextId = 0;
    // The last reminder has no successor, so haveNext stays false and the choice below falls to
    // the front: in A, B, C the one after C is A.
    if (found != items_.end() && found + 1 != items_.end()) {
        haveNext = true;
        nextId = (*(found + 1))->GetID();
    }
    if (found != items_.end() && remove) {
        // Out of the list before anyone hears of it, deleted afterwards.
        const std::unique_ptr<CReminderItem> removed = TakeItem(found);
        if (notify) {
            // The record lives on the stack and is valid for the length of the send; the parent
            // must copy what it wants to keep.
            ReminderIds record{mainId, 0};
            ::SendMessageW(::GetParent(m_hWnd), kMsgDismissed, 0, reinterpret_cast<LPARAM>(&record));
            if (!scope.Survived()) return false;
            // The owner put a reminder on show itself (930): that one stays.
            if (current_) return true;
        }
    }

    // The state is settled and the repaint requested before the parent hears that the list is
    // empty, as the window may be gone when the send returns.
    if (items_.empty()) {
        current_ = nullptr;
        StopRotation();
        Invalidate(FALSE);
        ::SendMessageW(::GetParent(m_hWnd), kMsgAllGone, 0, 0);
        return scope.Survived();
    }
    if (items_.size() == 1) {
        next_.SetVisible(false);
        StopRotation();
    }
    // The parent may have removed the chosen successor meanwhile; Find then gives end() and the
    // front is taken instead.
    const auto position = haveNext ? Find(nextId) : items_.end();
    current_ = position != items_.end() ? position->get() : items_.front().get();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    LayOutCurrent(ItemArea(client));
    Invalidate(FALSE);
    return true;
}

// The reminder on show goes through ShowNextItem so that a successor takes its place. The parent
// gets no dismissal message, but is still told if the list becomes empty. For another reminder the
// timer is stopped and, with two or more left, started afresh; an unknown ID gives E_FAIL.
HRESULT CReminderComponent::RemoveItemByID(DWORD mainId) {
    if (current_ && current_->GetID() == mainId) {
        ShowNextItem(true, false);
        return S_OK;
    }
    StopRotation();
    const auto found = Find(mainId);
    const HRESULT hr = found != items_.end() ? S_OK : E_FAIL;
    if (found != items_.end()) TakeItem(found);
    if (items_.size() == 1) {
        // The button's area must be invalidated while it still counts as visible; after
        // SetVisible(false) the test would fail and its picture would stay on screen.
        if (next_.IsVisible() && HasWindow()) ::InvalidateRect(m_hWnd, &next_.Bounds(), FALSE);
        next_.SetVisible(false);
    } else if (items_.size() >= 2) {
        StartRotation();
    }
    return hr;
}

// Clears the pointers before the reminders die, which happens when gone leaves scope. The timer is
// not stopped here: a later tick finds no current_ and ShowNextItem returns at once.
void CReminderComponent::DeleteAll() {
    current_ = nullptr;
    hovered_ = nullptr;
    prevHovered_ = nullptr;
    const ItemList gone = std::move(items_);
    items_.clear();
    if (HasWindow()) Invalidate(FALSE);
}

CReminderObject* CReminderComponent::FindObjectAt(POINT point) const {
    // The buttons belong to the reminder on show: without one they are
    // neither drawn nor hit.
    if (!current_) return nullptr;
    if (close_.HitTest(point)) return const_cast<CReminderButton*>(&close_);
    if (next_.HitTest(point)) return const_cast<CReminderButton*>(&next_);
    if (current_->HitTest(point)) return current_;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CReminderComponent> CReminderComponent::Commands() {
    using C = CReminderComponent;
    // The first two handlers read their bag and carry an error code; the last two ignore it and
    // are entered as runnable without one.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddItem, &C::CmdAddItem, E_POINTER},
        {kCmdRemoveItem, &C::CmdRemoveItem, E_POINTER},
        {kCmdDeleteAll, &C::CmdDeleteAll, core::kRunsWithoutBag},
        {kCmdShowItems, &C::CmdShowItems, core::kRunsWithoutBag},
    };
    return entries;
}

HRESULT CReminderComponent::CmdAddItem(const IXParamPtr& bag) {
    const DWORD mainId = xparam::GetULong(bag, L"uMainID");
    // IDs must stay unique, because Find and RemoveItemByID go by ID alone.
    if (FindItem(mainId)) return E_FAIL;
    const auto* pair = static_cast<IXParam* const* const*>(xparam::GetPtr(bag, L"subItemsPtr"));
    if (!pair) return E_FAIL;

    // The caller's {first, one past the last}: checked whole before anything
    // is read through it.
    IXParam* const* const first = pair[0];
    IXParam* const* const last = pair[1];
    // Worked out on integers, since ordering or subtracting pointers that may not belong to one
    // array is not defined. With 8-byte pointers, 0x1000 and 0x1018 are 24 bytes apart, so three
    // sub-items. An equal pair, two nulls included, gives a reminder without any.
    const auto begin = reinterpret_cast<std::uintptr_t>(first);
    const auto end = reinterpret_cast<std::uintptr_t>(last);
    if (end < begin || (end - begin) % sizeof(IXParam*) != 0) return E_INVALIDARG;
    if (begin % alignof(IXParam*) != 0 || (!first && last)) return E_INVALIDARG;
    const size_t count = (end - begin) / sizeof(IXParam*);
    for (size_t i = 0; i < count; ++i)
        if (!first[i]) return E_POINTER;

    // Built whole, then added: a bag that fails to read adds nothing.
    auto item = std::make_unique<CReminderItem>(mainId, xparam::GetLong(bag, L"bCanClick") != 0);
    for (size_t i = 0; i < count; ++i) {
        const IXParamPtr sub(first[i]);
        CReminderSubItem::Fields f;
        f.subId = xparam::GetULong(sub, L"uSubID");
        f.bold = xparam::GetLong(sub, L"bBold") != 0;
        f.mask = xparam::GetULong(sub, L"dwMask");
        f.colour = static_cast<COLORREF>(xparam::GetULong(sub, L"dwColor"));
        const _bstr_t text = xparam::GetStr(sub, L"bstrText");
        // An empty _bstr_t converts to a null pointer, which assign must not be given.
        f.text.assign(static_cast<const wchar_t*>(text) ? static_cast<const wchar_t*>(text) : L"");
        f.clickable = xparam::GetLong(sub, L"bCanClick") != 0;
        f.removeOnClick = xparam::GetLong(sub, L"bCanDel") != 0;
        item->Append(std::make_unique<CReminderSubItem>(std::move(f)));
    }
    // Adding does not put the reminder on show; that takes ShowItems or the rotation reaching it.
    items_.push_back(std::move(item));
    return S_OK;
}

HRESULT CReminderComponent::CmdRemoveItem(const IXParamPtr& bag) {
    const DWORD mainId = xparam::GetULong(bag, L"uMainID");
    const core::SendScope scope(*this);
    return RemoveItemByID(mainId);
}

HRESULT CReminderComponent::CmdDeleteAll(const IXParamPtr&) {
    DeleteAll();
    return S_OK;
}

HRESULT CReminderComponent::CmdShowItems(const IXParamPtr&) { return ShowItems(); }

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CReminderComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_CREATE: OnCreate(e.hwnd); return A::Default;
    case WM_DESTROY: StopRotation(); return result = 0, A::Handled;
    case WM_SIZE: OnSize(); return A::Default;
    case WM_SETCURSOR: return OnSetCursor() ? (result = 0, A::Handled) : A::Default;
    case WM_TIMER:
        if (e.wParam == kRotationTimer) ShowNextItem(false, false);
        return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(e.lParam)); return result = 0, A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return result = 0, A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(e.lParam)); return result = 0, A::Handled;
    // The second press of a quick pair arrives as a double click in place of a button-down.
    // Marking it as pressed lets its release count, so two fast clicks on the next button move on
    // twice.
    case WM_LBUTTONDBLCLK: pressed_ = true; return result = 0, A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(e.lParam)); return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CReminderComponent::OnCreate(HWND hwnd) {
    const HFONT current = GetCurrentFont();
    LOGFONTW lf{};
    // The bold font copies the face, height and style of the current one. If its description
    // cannot be read in full, a font with a character height of 12 is made instead.
    if (current && ::GetObjectW(current, sizeof(lf), &lf) == static_cast<int>(sizeof(lf)))
        boldFont_.SetFont(lf.lfFaceName, lf.lfHeight, FW_BOLD, lf.lfEscapement, lf.lfItalic, lf.lfUnderline,
                          lf.lfStrikeOut);
    else
        boldFont_.SetFont(nullptr, -12, FW_BOLD);
    context_.normalFont = current;
    context_.boldFont = boldFont_.GetFont();
    context_.textColour = m_clrText;
    // The background over the whole client area, its rounded border kept
    // crisp at any size.
    background_.SetImage(kBackgroundImage, false, false);
    background_.Parse9CellParams(L"6,6,6,6");
    background_.m_nStretchCenter = 1;
    context_.owner = ::GetParent(hwnd);
}

// With nothing on show there is nothing to place; ShowItems lays the pieces out when it is called.
void CReminderComponent::OnSize() {
    if (!current_) return;
    PlaceObjects();
    Invalidate(TRUE);
}

bool CReminderComponent::OnSetCursor() { return hovered_ && hovered_->OnSetCursor(m_hWnd); }

void CReminderComponent::OnMouseMove(POINT point) {
    // A leave request is used up by the WM_MOUSELEAVE it produces. tracking_ keeps one request
    // pending rather than asking at each move, and a failed request is tried again at the next
    // move.
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        if (::TrackMouseEvent(&track)) tracking_ = true;
    }
    prevHovered_ = hovered_;
    hovered_ = FindObjectAt(point);
    // The old part hears of the leave before the new one hears of the move.
    if (prevHovered_ && prevHovered_ != hovered_) prevHovered_->OnMouseLeave(point, m_hWnd);
    if (hovered_) {
        hovered_->OnMouseMove(point, m_hWnd);
        // The rotation waits while the mouse is over a part of the popup.
        StopRotation();
    }
}

void CReminderComponent::OnMouseLeave() {
    tracking_ = false;
    // The point (-1, -1) lies outside the client area, so it falls on no part.
    if (hovered_) hovered_->OnMouseLeave(POINT{-1, -1}, m_hWnd);
    hovered_ = nullptr;
    if (items_.size() >= 2) StartRotation();
}

void CReminderComponent::OnLButtonDown(POINT point) {
    pressed_ = true;
    if (hovered_) hovered_->OnMouseDown(point, m_hWnd);
}

void CReminderComponent::OnLButtonUp(POINT point) {
    // A release whose press began elsewhere, such as a drag into the popup, is not a click.
    if (!pressed_) return;
    pressed_ = false;
    const core::SendScope scope(*this);
    const bool shown = current_ != nullptr;
    if (shown && close_.HitTest(point)) {
        // Closing is the one click here that asks for the dismissal message. On false the
        // component is gone, so the buttons must not be touched.
        if (!ShowNextItem(true, true)) return;
        close_.SetState(CReminderObject::kHot, m_hWnd);
        next_.SetState(CReminderObject::kNormal, m_hWnd);
    } else if (shown && next_.HitTest(point)) {
        ShowNextItem(false, false);
        next_.SetState(CReminderObject::kHot, m_hWnd);
        close_.SetState(CReminderObject::kNormal, m_hWnd);
    } else if (shown && current_->HitTest(point)) {
        close_.SetState(CReminderObject::kNormal, nullptr);
        next_.SetState(CReminderObject::kNormal, nullptr);
        // Dropped before OnClick, during which the owner may delete the very reminder they point
        // to.
        hovered_ = nullptr;
        prevHovered_ = nullptr;
        // The ID is kept rather than the pointer, which may be stale once the owner has had its
        // say.
        const DWORD mainId = current_->GetID();
        const BOOL remove = current_->OnClick(point, m_hWnd, Context());
        if (!scope.Survived()) return;
        // The owner may have removed, replaced or rotated the reminders
        // meanwhile: only the one clicked goes, and only while on show.
        if (remove && current_ && current_->GetID() == mainId) ShowNextItem(true, false);
    } else {
        close_.SetState(CReminderObject::kNormal, m_hWnd);
        next_.SetState(CReminderObject::kNormal, m_hWnd);
    }
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CReminderComponent::UIDrawBkGnd(HDC dc, RECT* rect) {
    // Until OnCreate has loaded the picture, or if it could not be loaded, the base class paints
    // the background.
    if (!background_.HasImage() || !HasWindow()) return CWindowComponentBase::UIDrawBkGnd(dc, rect);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Gdiplus::Graphics graphics(dc);
    background_.DrawImage(graphics,
                          Gdiplus::Rect(client.left, client.top, client.right - client.left,
                                        client.bottom - client.top),
                          1, 1.0f);
    return S_OK;
}

HRESULT CReminderComponent::UIDrawClient(HDC dc, RECT*) {
    // The buttons go with the reminder: without one, neither is drawn, which matches FindObjectAt.
    if (!dc || !current_) return S_OK;
    const ReminderDrawContext& context = Context();
    if (close_.IsVisible()) close_.Draw(dc, context);
    current_->Draw(dc, context);
    if (next_.IsVisible()) next_.Draw(dc, context);
    return S_OK;
}
