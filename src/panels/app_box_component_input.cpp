// The application-centre box's pointer input: the grid hit test, hover,
// press and click, the delete and edit buttons, the context menu, the two
// shortcut moves, the scroll thumb, and the notifications to the parent
// window.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/core_services.h"
#include "core/notification.h"
#include "core/plugin.h"
#include "core/popup_menu_helper.h"
#include "core/ui_object_ptr.h"
#include "panels/app_box_component.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/ui_plugin.h"

namespace {

// Ceiling of a non-negative offset over a positive pitch.
int CeilDiv(int offset, int pitch) noexcept { return (offset + pitch - 1) / pitch; }

// The right and bottom edges lie outside for PtInRect, so exactly size by size pixels count as
// hits.
RECT Square(int x, int y, int size) noexcept { return RECT{x, y, x + size, y + size}; }

}  // namespace

// ---------------------------------------------------------------------------
// Items by position

AppBoxItem* CAppBoxComponent::ItemAt(int position) noexcept {
    // Positions run from 1 to the item count. The 0 that HitTest and PositionOf give for "no item"
    // ends here as null.
    if (position < 1 || position > static_cast<int>(items_.size())) return nullptr;
    auto it = items_.begin();
    std::advance(it, position - 1);
    return &*it;
}

// For use after a call during which the list may have changed. If the item is still at the hint,
// no search is needed; otherwise its id is looked up, and 0 means it is gone.
int CAppBoxComponent::LocateItem(int hint, long id) noexcept {
    if (const AppBoxItem* item = ItemAt(hint); item && item->id == id) return hint;
    return PositionOf(id);
}

// ---------------------------------------------------------------------------
// Grid hit test

int CAppBoxComponent::HitTest(POINT& point, int* position) {
    *position = 0;
    // With no columns laid out there is nothing to hit, and the pitches are not used as divisors.
    // The grid is tested with the point as seen on screen; scrolling only enters into the row
    // below.
    if (columns_ <= 0 || !::PtInRect(&grid_, point)) return kHitOutside;
    const int offset = ScrollOffset();
    // A point on the very left edge has offset 0, which rounds up to column 0, hence the lower
    // limit of 1. With a pitch of 100, offsets 0 to 100 give column 1 and 101 gives column 2.
    const int column = std::max(1, CeilDiv(point.x - gridLeft_, colPitch_));
    const int row = std::max(1, CeilDiv(point.y - gridTop_ + offset, rowPitch_));
    // With 4 columns, row 2 and column 3 give 4 * 1 + 3 = 7.
    const int index = columns_ * (row - 1) + column;
    const int cellX = gridLeft_ + (column - 1) * colPitch_ + (colPitch_ - kCellWidth) / 2;
    const int cellY = gridTop_ + (row - 1) * rowPitch_ + (rowPitch_ - kCellHeight) / 2;
    const RECT cell{cellX, cellY, cellX + kCellWidth, cellY + kCellHeight};
    const POINT content{point.x, point.y + offset};
    // The gaps between cells and the places after the last item count as no item. The point is
    // then left as it came and the position stays 0.
    if (!::PtInRect(&cell, content) || index > static_cast<int>(items_.size())) return kHitNoItem;
    // On a hit the caller's point becomes the cell's corner in unscrolled content coordinates.
    // Callers that still need the pointer pass a copy, and those that draw or map the corner
    // subtract ScrollOffset.
    point = POINT{cellX, cellY};
    *position = index;
    // lastHit_ is shared by all callers and survives a move off the items, so kHitSame does not
    // prove that the item was hovered just before. UpdateHover checks its own previous state for
    // that.
    if (index == lastHit_) return kHitSame;
    lastHit_ = index;
    return kHitNew;
}

// ---------------------------------------------------------------------------
// Notifications

void CAppBoxComponent::Notify(WORD code, LPARAM lParam) {
    // The message is posted, not sent, so the parent acts on it after the current handler has
    // finished and cannot destroy the box in the middle of it.
    if (!HasWindow()) return;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;  // a thread message would reach no one
    ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), code), lParam);
}

// The return value tells whether the box can go on, and *answer whether the parent agreed: 0 is
// yes, anything else no. After false the caller must leave without touching a member. The parent
// writes the target rectangle through the pointer, which works because the message is sent and the
// caller's variable is still alive.
bool CAppBoxComponent::RequestShortcut(RECT& target, LRESULT* answer) {
    target = RECT{0, 0, 0, 0};
    *answer = 1;
    const HWND parent = HasWindow() ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return HasWindow();  // no one to ask: refused
    // The parent may destroy the box while it answers.
    const core::SendScope scope(*this);
    *answer = ::SendMessageW(parent, kShortcutRequest, reinterpret_cast<WPARAM>(&target),
                             reinterpret_cast<LPARAM>(m_hWnd));
    return scope.Survived();
}

// ---------------------------------------------------------------------------
// Hover, press and click

void CAppBoxComponent::UpdateHover(POINT p) {
    hoverCell_ = p;
    int position = 0;
    const int result = HitTest(hoverCell_, &position);
    // Read before the new state is stored at the end; the choice of repaint depends on the change
    // between the two.
    const int previous = hoverState_;
    if (result == kHitNew) {
        hoverFlag_ = true;
        Invalidate(FALSE);
    } else if (result == kHitSame) {
        // Coming back to the item left last also reports kHitSame, so the highlight is set again
        // unless the previous move was already on it.
        if (previous != kHitSame) {
            hoverFlag_ = true;
            Invalidate(FALSE);
        }
    } else if (previous == kHitNew || previous == kHitSame || previous == kHitDragless) {
        // Repaints only when an item was lit before, so moving over empty space costs nothing.
        hoverFlag_ = false;
        Invalidate(FALSE);
    }
    hovered_ = position;
    hoverState_ = result;
}

void CAppBoxComponent::OnMouseMove(WPARAM keys, POINT p) {
    // Leave tracking works once per request: Windows drops it when it sends the leave message.
    // OnMouseLeave clears the flag so that the next move asks again.
    if (!leaveTracking_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        if (::TrackMouseEvent(&track)) leaveTracking_ = true;
    }
    if (thumbDrag_ && ThumbDragMove(keys, p)) return;
    // Without a held press this is plain hovering, and the thumb gets the point before the items
    // do.
    if (!buttonDown_ || !(keys & MK_LBUTTON)) {
        if (ThumbHoverCheck(p)) return;
        markerFlag_ = false;
        UpdateHover(p);
        // The button came up where the box did not see it.
        if (pressed_ > 0 && buttonDown_) {
            pressed_ = 0;
            Invalidate(TRUE);
        }
        return;
    }
    // During the animated move the drag object follows the timer, not the pointer, so it must not
    // reach DoDragging below.
    if (ShortcutPending()) return;
    if (GetDragObject()) {
        DoDragging(static_cast<DWORD>(keys));
        return;
    }
    const int dx = p.x - buttonDownPoint_.x;
    const int dy = p.y - buttonDownPoint_.y;
    // The squared distance is compared, so kDragThreshold is in squared pixels: a move of 3 across
    // and 4 down counts as 25.
    if (dx * dx + dy * dy < kDragThreshold) return;
    TryStartDrag(p);
}

void CAppBoxComponent::OnLButtonDown(POINT p) {
    // The buttons armed by an earlier press do not carry over to this one.
    deleteButton_ = 0;
    editButton_ = 0;
    POINT cell = p;
    HitTest(cell, &pressed_);
    if ((deleteMode_ || editMode_) && pressed_ > 0) {
        const POINT origin = IconOrigin(pressed_);
        // IconOrigin gives content coordinates; the scroll offset is taken off to compare with the
        // pointer.
        const RECT button = Square(origin.x + kButtonX, origin.y - ScrollOffset() + kButtonY, kButtonSize);
        if (::PtInRect(&button, p)) {
            const AppBoxItem* item = ItemAt(pressed_);
            // Both buttons share one place, and the mode at the release decides which one acts. An
            // item that cannot be deleted arms only the edit button, so in delete mode its release
            // ends in Click, which does nothing because pressed_ is 0.
            if (item && !item->cannotDelete) deleteButton_ = pressed_;
            editButton_ = pressed_;
            pressed_ = 0;
            return;
        }
    }
    if (pressed_ > 0) Invalidate(FALSE);
}

void CAppBoxComponent::OnLButtonUp(POINT p) {
    if (!buttonDown_) return;
    // Cleared before anything else, so a capture change during the steps below is not taken by
    // OnCaptureChanged for a lost press.
    buttonDown_ = false;
    if (GetDragObject() && !ShortcutPending()) {
        // The order matters: ending the drag runs Dropped, which resets the source and insert
        // position that DropMove reads and reports the landed_ value that DropMove sets.
        DropMove();
        EndItemDrag();
        return;
    }
    if (deleteMode_ && deleteButton_ >= 1) {
        // Copied and disarmed first, because the question may run a message loop in which further
        // input arrives.
        const int position = deleteButton_;
        deleteButton_ = 0;
        DeleteWithConfirmation(position);
        return;
    }
    if (!editMode_ || editButton_ < 1) {
        Click(p);
        return;
    }
    if (!ShortcutPending()) {
        editButton_ = 0;
        StartAnimatedShortcut(p);
    }
}

void CAppBoxComponent::Click(POINT p) {
    if (pressed_ <= 0) return;
    POINT cell = p;
    int position = 0;
    HitTest(cell, &position);
    // Only a release on the pressed item is a click. The position is then within the list, as
    // HitTest checked it against the item count, so ItemAt cannot give null.
    if (position == pressed_) {
        AppBoxItem* item = ItemAt(position);
        const POINT origin = IconOrigin(position);
        const RECT mark = Square(origin.x + kMobileX, origin.y - ScrollOffset() + kMobileY, kBadgeBox);
        const bool onMark = item->mobile && ::PtInRect(&mark, p);
        Invalidate(FALSE);
        if (item->newFlag == 1) item->newFlag = 0;
        Notify(onMark ? kNotifyMobileClicked : kNotifyClicked, item->id);
        pressed_ = 0;
    }
    // Released elsewhere: the item is drawn unpressed again.
    if (pressed_ > 0) Invalidate(TRUE);
    pressed_ = 0;
}

void CAppBoxComponent::OnMouseLeave() {
    leaveTracking_ = false;
    if (hoverFlag_) {
        // Forgetting the last hit makes a return to the same item count as new.
        lastHit_ = 0;
        hoverState_ = kHitOutside;
        markerFlag_ = false;
        hoverFlag_ = false;
        Invalidate(FALSE);
    }
    if (thumbHover_) {
        thumbHover_ = false;
        Invalidate(FALSE);
    }
}

void CAppBoxComponent::OnCaptureChanged(HWND gainer) {
    // The capture passing to the box itself is no loss.
    if (gainer == m_hWnd) return;
    thumbDrag_ = false;
    if (buttonDown_) OnCaptureLost();
}

// ---------------------------------------------------------------------------
// Deleting

void CAppBoxComponent::RemoveAt(int position, WORD code) {
    // The position must be within 1 and the item count; the callers check that.
    auto it = items_.begin();
    std::advance(it, position - 1);
    // Copied out because erasing destroys the item, and the parent is told the id last.
    const long id = it->id;
    items_.erase(it);
    Relayout(false);
    Invalidate(TRUE);
    Notify(code, id);
}

void CAppBoxComponent::DeleteWithConfirmation(int position) {
    const AppBoxItem* item = ItemAt(position);
    if (!item) return;
    const long id = item->id;
    IUIHost* host = core::PluginHost();
    // Without a host, an owner or a parent component no question can be shown, and the item is
    // removed directly.
    if (host && deleteMode_) {
        // The owner comes with a reference, as every out-component does.
        IUIComponent* rawOwner = nullptr;
        if (FAILED(host->GetMessageBoxOwner(&rawOwner))) rawOwner = nullptr;
        const UIObjectPtr<IUIComponent> owner(rawOwner, false);
        IUIComponent* rawParent = nullptr;
        if (FAILED(GetParentComponent(&rawParent))) rawParent = nullptr;
        const UIObjectPtr<IUIComponent> parent(rawParent, false);
        if (owner && parent) {
            const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
            std::wstring text = core::LoadStringByKey(table, kDeleteTextKey).GetString();
            text += L" \"";
            text += item->text;
            text += L" \"";
            text += core::LoadStringByKey(table, kDeleteSuffixKey).GetString();
            const ATL::CString caption = core::LoadStringByKey(table, kDeleteCaptionKey);
            // The message box may run a loop in which the box goes or its
            // list changes.
            const core::SendScope scope(*this);
            parent->UIEnableComponent(FALSE);
            const int answer = CUICallHelper(owner.get()).UIMessageBox(text.c_str(), caption.GetString(), MB_OKCANCEL);
            // Enabled again before any return, so a cancel does not leave the parent disabled. The
            // local reference keeps it usable even if the box has gone.
            parent->UIEnableComponent(TRUE);
            // Survival is tested first, since everything after it reads members. The item pointer
            // from above may be stale by now, which is why the lookup that follows goes by id.
            if (!scope.Survived() || answer == IDCANCEL) return;
            position = LocateItem(position, id);
            if (position == 0) return;
        }
    }
    RemoveAt(position, kNotifyDeleted);
}

// ---------------------------------------------------------------------------
// Context menu and the shortcut move from it

long CAppBoxComponent::OnRButtonDown(POINT p) {
    POINT cell = p;
    HitTest(cell, &contextIndex_);
    if (contextIndex_ <= 0) return 1;
    // The index is only a hint for later; the id is what identifies the item once the menu
    // answers.
    contextId_ = ItemAt(contextIndex_)->id;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The menu runs without a modal loop: it outlives this handler and
    // delivers its command later through the box's event point.
    CPopupMenuHelper helper;
    if (helper.Load(kMenuFile, kMenuId)) helper.Show(cursor.x, cursor.y, static_cast<IUIEventPoint*>(this));
    return 0;
}

void CAppBoxComponent::OnMenuCommand() {
    if (!HasWindow() || contextIndex_ <= 0) return;
    // Taken as copies, since another right press during the request could overwrite the members.
    const int hint = contextIndex_;
    const long id = contextId_;
    RECT target{};
    LRESULT answer = 1;
    if (!RequestShortcut(target, &answer) || answer != 0) return;
    // The list may have changed since the menu opened: the item is the one
    // the menu was opened on.
    const int position = LocateItem(hint, id);
    // If the item went in the meantime, nothing is removed and nothing is reported.
    if (position > 0) RemoveAt(position, kNotifyMovedOut);
}

// ---------------------------------------------------------------------------
// The animated shortcut move

void CAppBoxComponent::StopShortcutTimer() {
    if (HasWindow()) ::KillTimer(m_hWnd, kShortcutTimer);
    shortcutTimer_ = false;
}

void CAppBoxComponent::StartAnimatedShortcut(POINT p) {
    POINT cell = p;
    int position = 0;
    HitTest(cell, &position);
    const AppBoxItem* item = ItemAt(position);
    // A release away from any item gives position 0 and so no move.
    if (!item) return;
    const long id = item->id;
    const POINT origin = IconOrigin(position);
    RECT start{origin.x, origin.y - ScrollOffset(), origin.x + kCellWidth, origin.y - ScrollOffset() + kCellHeight};
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&start), 2);
    shortcutStart_ = start;
    // Set before the drag object is made: MakeDragImage draws only when dragKind_ is 1 and finds
    // its item through dragSource_.
    dragSource_ = position;
    dragKind_ = 1;
    if (SUCCEEDED(CreateDragObject(kDragType, start.left, start.top, &start, nullptr, -1, kDragAlpha, 0))) {
        shortcutStep_ = 0;
        shortcutId_ = id;
        RECT target{};
        LRESULT answer = 1;
        // The box may be gone here, so not even the drag fields below are reset.
        if (!RequestShortcut(target, &answer)) return;
        if (answer == 0) {
            shortcutTarget_ = target;
            StopShortcutTimer();
            if (IUIDragObject* object = GetDragObject()) object->SetAutoSizeFlag(1);
            shortcutTimer_ = ::SetTimer(m_hWnd, kShortcutTimer, kShortcutPeriod, nullptr) != 0;
            // The item leaves the list at once while its image still travels. It is looked up by
            // id because the parent may have changed the list while answering. The notification
            // waits until the image arrives.
            const int now = LocateItem(position, id);
            if (now > 0) {
                auto it = items_.begin();
                std::advance(it, now - 1);
                items_.erase(it);
                Relayout(false);
                Invalidate(TRUE);
            }
            // Without a timer the image does not travel: the move ends now.
            if (!shortcutTimer_) {
                if (IUIDragObject* object = GetDragObject()) object->SetAutoSizeFlag(0);
                shortcutId_ = -1;
                EndDrag(m_hWnd);
                Notify(kNotifyMovedOut, id);
            }
        } else {
            // Refused: the item was not taken out, so nothing is reported.
            EndDrag(m_hWnd);
            shortcutId_ = -1;
        }
    }
    dragKind_ = 2;
    dragSource_ = -1;
}

void CAppBoxComponent::ShortcutTick() {
    if (!ShortcutPending()) {
        StopShortcutTimer();
        return;
    }
    IUIDragObject* object = GetDragObject();
    // Kept apart because finish clears the member before it notifies.
    const long id = shortcutId_;
    const auto finish = [&] {
        shortcutId_ = -1;
        shortcutStep_ = 0;
        restTicks_ = kShortcutRestTicks;
        StopShortcutTimer();
        Notify(kNotifyMovedOut, id);
    };
    // If the drag window is gone the move still counts as done, since the item left the list when
    // it began.
    if (!object || !::IsWindow(object->GetDragWindow())) {
        finish();
        EndDrag(m_hWnd);  // forgets what is left of the drag object
        return;
    }
    const RECT& s = shortcutStart_;
    const RECT& t = shortcutTarget_;
    if (shortcutStep_ < kShortcutSteps) {
        // Multiplying before dividing keeps short distances moving: 5 pixels over 10 steps give 2
        // at step 5, where dividing first would give 0 until the end. Step 0 is exactly the start.
        const auto step = [this](long from, long to) { return from + (to - from) * shortcutStep_ / kShortcutSteps; };
        const long sw = s.right - s.left, sh = s.bottom - s.top;
        const long tw = t.right - t.left, th = t.bottom - t.top;
        object->MoveEx(step(s.left, t.left), step(s.top, t.top), step(sw, tw), step(sh, th));
        ++shortcutStep_;
        InvalidateParent(nullptr, TRUE);
        return;
    }
    // The last step above stops just short of the target, so the image is put exactly on it here
    // and rests.
    object->MoveEx(t.left, t.top, t.right - t.left, t.bottom - t.top);
    // Tested before it is lowered: from 2, two ticks return and the third goes on. finish sets it
    // up again for the next move.
    if (restTicks_-- != 0) return;
    object->SetAutoSizeFlag(0);
    finish();
    EndDrag(m_hWnd);
}

// ---------------------------------------------------------------------------
// The scroll thumb

bool CAppBoxComponent::ScrollBarButtonDown(POINT p) {
    if (!::PtInRect(&track_, p)) return false;
    if (::PtInRect(&thumb_, p)) {
        thumbDrag_ = true;
        thumbDragY_ = p.y;
        ::SetCapture(m_hWnd);
        return true;
    }
    const int height = thumb_.bottom - thumb_.top;
    // A press beside the thumb pages by the thumb's own height: with a thumb from 40 to 70, a
    // press below moves its top to 70 and one above to 10. The result may lie outside the track,
    // so MoveThumbTo has to cope with that.
    MoveThumbTo(p.y <= thumb_.top ? thumb_.top - height : thumb_.top + height);
    Invalidate(TRUE);
    RebuildToolTips();
    return true;
}

bool CAppBoxComponent::ThumbDragMove(WPARAM keys, POINT p) {
    if (!(keys & MK_LBUTTON)) return false;
    // Relative to the last accepted point: a thumb at 40 grabbed at 50 goes to 48 when the pointer
    // reaches 58.
    const int top = thumb_.top + (p.y - thumbDragY_);
    const int height = thumb_.bottom - thumb_.top;
    // Against an end the remembered point stays, so the thumb follows again
    // only once the pointer is back.
    if (top + height <= track_.bottom && top >= track_.top) thumbDragY_ = p.y;
    MoveThumbTo(top);
    Invalidate(TRUE);
    return true;
}

bool CAppBoxComponent::ThumbHoverCheck(POINT p) {
    if (thumb_.bottom > thumb_.top && ::PtInRect(&thumb_, p)) {
        if (!thumbHover_) {
            // The thumb takes over the highlight, and resetting hoverState_ makes the next item
            // hit repaint even if it is the same item as before.
            thumbHover_ = true;
            hoverFlag_ = false;
            markerFlag_ = false;
            hoverState_ = kHitOutside;
            Invalidate(TRUE);
        }
        return true;
    }
    if (thumbHover_) {
        thumbHover_ = false;
        Invalidate(TRUE);
    }
    return false;
}

void CAppBoxComponent::EndThumbDrag() {
    // Cleared before the release, because ReleaseCapture sends the capture change to this window
    // at once. A capture held by another window is left alone.
    thumbDrag_ = false;
    if (HasWindow() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Tool tips are rebuilt once here rather than on every move of the drag.
    RebuildToolTips();
}
