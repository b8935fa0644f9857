// The application-centre box's drag reorder: the box is the drag source
// and the drop target of its own items (drag type "ZQ.APPBOX.DRAG"). The
// target only follows the insert position and marks it; the source makes
// the move at the release, before the drag ends.
#include <iterator>

#include "core/notification.h"
#include "panels/app_box_component.h"

namespace {

// Ceiling of an offset over a positive pitch; 0 for a point on the
// grid's left or top edge.
int CeilDiv(int offset, int pitch) noexcept { return (offset + pitch - 1) / pitch; }

}  // namespace

// ---------------------------------------------------------------------------
// Source

void CAppBoxComponent::TryStartDrag(POINT p) {
    POINT cell = p;
    int position = 0;
    HitTest(cell, &position);
    bool started = false;
    // The pointer must still be over the pressed item once it has travelled far enough; otherwise
    // no drag starts and the press is dropped.
    if (position > 0 && position == pressed_) {
        const int offset = ScrollOffset();
        // The corner from HitTest is in content coordinates, so the scroll offset comes off before
        // the rectangle is mapped to the screen.
        RECT rect{cell.x, cell.y - offset, cell.x + kCellWidth, cell.y - offset + kCellHeight};
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        dragSource_ = position;
        dragKind_ = 1;
        // Values left by an earlier drag must not steer DropMove if this one never passes over the
        // grid.
        insertPos_ = -1;
        landed_ = -1;
        POINT cursor{};
        ::GetCursorPos(&cursor);
        started = SUCCEEDED(CreateDragObject(kDragType, cursor.x, cursor.y, &rect, nullptr, -1, kDragAlpha, 0)) &&
                  SUCCEEDED(BeginDrag(m_hWnd));
        if (!started) {
            if (GetDragObject()) EndDrag(m_hWnd);  // made but not begun
            dragSource_ = -1;
            dragKind_ = 2;
        }
    }
    const bool wasPressed = pressed_ > 0;
    pressed_ = 0;
    if (!started) {
        // Only a press that showed is repainted; moves over nothing are not.
        if (wasPressed) Invalidate(TRUE);
        // Makes the next hover update clear the highlight if the pointer has left the items.
        hoverState_ = kHitDragless;
    }
}

void CAppBoxComponent::DropMove() {
    const int count = static_cast<int>(items_.size());
    const int source = dragSource_;
    // insertPos_ names a gap from 1 to the item count + 1, not an item; -1 after leaving the box
    // fails the check below, so such a release moves nothing.
    int target = insertPos_;
    landed_ = -1;
    if (source > 0 && source <= count && target > 0 && target <= count + 1) {
        // Taking the source out shifts later items down by one. In A B C D E, moving item 2 to gap
        // 5 gives target 4 and the order A C D B E. Gaps 2 and 3 both give target 2, which is
        // where the item already is, so nothing moves.
        if (source < target) --target;
        if (target != source) {
            // Before the item that holds `target` once the source is out.
            auto node = items_.begin();
            std::advance(node, source - 1);
            auto before = items_.begin();
            std::advance(before, target < source ? target - 1 : target);
            // Relinks the node within the list without copying the item, so its loaded images and
            // pointers to it stay valid.
            items_.splice(before, items_, node);
            landed_ = target;
        }
        RebuildToolTips();
        Invalidate(FALSE);
    }
    markerFlag_ = false;
}

void CAppBoxComponent::EndItemDrag() {
    {
        // The drag's listener runs inside; the drop posts.
        const core::SendScope scope(*this);
        EndDrag(m_hWnd);
        if (!scope.Survived()) return;
    }
    // Reset only after EndDrag, because Dropped runs inside it and reports landed_.
    dragKind_ = 2;
    dragSource_ = -1;
    insertPos_ = -1;
    landed_ = -1;
    markerFlag_ = false;
    Invalidate(FALSE);
}

void CAppBoxComponent::OnCaptureLost() {
    buttonDown_ = false;
    if (!GetDragObject() || ShortcutPending()) return;
    // Cleared before the drag ends, so a drop reported on the way out carries -1 and not a
    // position.
    dragSource_ = -1;
    insertPos_ = -1;
    landed_ = -1;
    EndItemDrag();
}

HBITMAP STDMETHODCALLTYPE CAppBoxComponent::CreateDragImage() {
    HBITMAP image = nullptr;
    // The interface returns a bitmap and not a result code, so a failure shows as null.
    CallGuarded(&CAppBoxComponent::MakeDragImage, &image);
    return image;
}

HRESULT CAppBoxComponent::MakeDragImage(HBITMAP* out) {
    const AppBoxItem* item = dragKind_ == 1 ? ItemAt(dragSource_) : nullptr;
    if (!item || !HasWindow()) return S_FALSE;
    WTL::CClientDC window(m_hWnd);
    if (window.IsNull()) return E_FAIL;
    WTL::CDC memory;
    memory.CreateCompatibleDC(window);
    WTL::CBitmap image;
    // Made compatible with the window, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and the image would lose its colours.
    image.CreateCompatibleBitmap(window, kCellWidth, kCellHeight);
    if (memory.IsNull() || image.IsNull()) return E_FAIL;
    {
        // Restoring the DC at the end of this block deselects the bitmap before it is detached.
        // The inner block ends the GDI+ object before that.
        WTL::CSaveDC saved(memory);
        memory.SelectBitmap(image);
        memory.FillSolidRect(0, 0, kCellWidth, kCellHeight, kDragImageBackground);
        memory.SelectFont(font_.GetFont());
        memory.SetBkMode(TRANSPARENT);
        WTL::CDCHandle dc(memory);
        {
            Gdiplus::Graphics graphics(memory);
            DrawItem(dc, graphics, *item, 7, 7);
            // Finishes pending GDI+ drawing before the bitmap is used through GDI.
            graphics.Flush(Gdiplus::FlushIntentionSync);
        }
    }
    *out = image.Detach();
    // The bitmap now belongs to the caller, who has to delete it.
    return S_OK;
}

// ---------------------------------------------------------------------------
// Target

int CAppBoxComponent::InsertPositionAt(POINT content) {
    // Takes a point in content coordinates, returns the gap for the insertion and also places the
    // marker. The default is the gap after the last item.
    const int count = static_cast<int>(items_.size());
    int position = count + 1;
    if (columns_ <= 0) {
        marker_ = POINT{gridLeft_, gridTop_};
    } else if (!::PtInRect(&grid_, content)) {
        // After the last item.
        int rows = count / columns_;
        if (rows < 1) rows = 1;
        // Counts a part-filled last row. 7 items in 3 columns give 3 rows and a marker 1 pitch
        // from the left; 6 items give 2 rows and a marker 3 pitches along, at the row's end. Fewer
        // items than columns stay in row 1.
        if (count % columns_ != 0 && columns_ < count) ++rows;
        marker_ = POINT{(count - (rows - 1) * columns_) * colPitch_ + gridLeft_, (rows - 1) * rowPitch_ + gridTop_};
    } else {
        const int column = CeilDiv(content.x - gridLeft_, colPitch_);
        const int row = CeilDiv(content.y - gridTop_, rowPitch_);
        const int index = columns_ * (row - 1) + column;
        marker_.y = (row - 1) * rowPitch_ + gridTop_;
        if (index > count) {
            marker_.x = (count - columns_ * (row - 1)) * colPitch_ + gridLeft_;
        } else if (content.x - gridLeft_ - colPitch_ / 2 <= (column - 1) * colPitch_) {
            // With a pitch of 100, column 2 spans 100 to 200: an offset of 130 falls in the left
            // half, as 130 - 50 is at most 100, and 160 in the right.
            position = index;  // left half: before the item
            marker_.x = column == 1 ? gridLeft_ + 4 : gridLeft_ + (column - 1) * colPitch_;
        } else {
            // A point on the left edge has column 0 and also comes here: in row 2 of 4 columns the
            // index is 4, so the gap is 5, the start of that row, with the marker at the grid's
            // edge.
            position = index + 1;  // right half: after it
            marker_.x = column * colPitch_ + gridLeft_;
        }
    }
    markerFlag_ = true;
    return position;
}

HRESULT STDMETHODCALLTYPE CAppBoxComponent::OnDragEnter(IUIDragObject*, DWORD, long x, long y) {
    return CallGuarded(&CAppBoxComponent::DragEntered, x, y);
}

HRESULT STDMETHODCALLTYPE CAppBoxComponent::OnDragOver(IUIDragObject*, DWORD, long x, long y) {
    return CallGuarded(&CAppBoxComponent::DraggedOver, x, y);
}

HRESULT STDMETHODCALLTYPE CAppBoxComponent::OnDragLeave() { return CallGuarded(&CAppBoxComponent::DragLeft); }

HRESULT STDMETHODCALLTYPE CAppBoxComponent::OnDrop(IUIDragObject*, long, long) {
    return CallGuarded(&CAppBoxComponent::Dropped);
}

HRESULT CAppBoxComponent::DragEntered(long x, long y) {
    // An item drag that has no source yet takes the item under the pointer.
    if (dragKind_ == 1 && dragSource_ == -1 && HasWindow()) {
        POINT p{x, y};
        ::ScreenToClient(m_hWnd, &p);
        int position = 0;
        HitTest(p, &position);
        if (position > 0) dragSource_ = position;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return S_OK;
}

HRESULT CAppBoxComponent::DraggedOver(long x, long y) {
    if (!HasWindow()) return S_OK;
    POINT p{x, y};
    ::ScreenToClient(m_hWnd, &p);
    // InsertPositionAt works in content coordinates, so the scroll offset is added to the client
    // point.
    p.y += ScrollOffset();
    const int position = InsertPositionAt(p);
    if (position == insertPos_ && position != static_cast<int>(items_.size())) return S_OK;
    insertPos_ = position;
    Invalidate(FALSE);
    return S_OK;
}

HRESULT CAppBoxComponent::DragLeft() {
    ::SetCursor(::LoadCursorW(nullptr, IDC_NO));
    markerFlag_ = false;
    // With no insert position a release outside the box leaves the order alone.
    insertPos_ = -1;
    if (HasWindow()) Invalidate(FALSE);
    return S_OK;
}

HRESULT CAppBoxComponent::Dropped() {
    dragSource_ = -1;
    insertPos_ = -1;
    if (!HasWindow()) return S_OK;
    Invalidate(FALSE);
    // The move itself is already made by DropMove. This only tells the parent the new position, or
    // -1 when nothing moved.
    Notify(kNotifyDropped, landed_);
    return S_OK;
}
