// The list view's pointer input: clicks and hover on cell state images,
// the check boxes of the rows and of the header, the cursor; the drag of
// the selected rows to a new place (the list is its own drag source and
// drop target) with its insertion mark and the move of the rows.
#include <algorithm>
#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "core/drop_target_hit_test.h"
#include "core/notification.h"
#include "core/ui_helpers.h"
#include "lists/list_view_component.h"

bool CListViewComponent::QueryOwnInterface(const wchar_t* iid, void** out) {
    return core::QueryDragInterfaces(*this, iid, out);
}

void CListViewComponent::OnCreate() {
    CUIDropTargetBase::Register(m_hWnd);
    CUIDropTargetBase::AddType(kDragType);
}

// ---------------------------------------------------------------------------
// Hit tests

int CListViewComponent::HitTestRow(POINT p) {
    LVHITTESTINFO hit{};
    hit.pt = p;
    return static_cast<int>(SendToControl(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

// Sets row even when it returns -1, so a caller can tell the row under the point without an icon
// hit. The search covers columnCount_ columns, a stored count that OnMouseHover refreshes from the
// header.
int CListViewComponent::StateImageColumnAt(POINT p, int& row) {
    row = HitTestRow(p);
    if (row < 0 || stateImages_.empty()) return -1;
    for (int c = 0; c < columnCount_; ++c) {
        RECT icon{};
        if (GetCellIconRect(row, c, icon) && ::PtInRect(&icon, p)) return c;
    }
    return -1;
}

bool CListViewComponent::SetRowCheck(int row, bool checked) {
    LVITEMW state{};
    // The check box is the item's state image: index 2 is checked and 1 is unchecked, kept in bits
    // 12 to 15, so a checked row carries 0x2000. The mask leaves selection and focus alone.
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    state.stateMask = LVIS_STATEIMAGEMASK;
    return SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state)) != 0;
}

// ---------------------------------------------------------------------------
// Press, hover, cursor, header

bool CListViewComponent::PressStateImageOrCheckBox(POINT p) {
    // Cleared on each press, so that a flag left by an earlier press cannot affect this one.
    checkBoxPressed_ = false;
    // State images go first: a hit on one sends the event and ends the press here, even where a
    // check box zone overlaps it.
    if (iconNotify_ && !stateImages_.empty()) {
        int row = -1;
        const int column = StateImageColumnAt(p, row);
        if (column >= 0) {
            SendEvent(kEventStateImageClick, row, column);
            return true;
        }
    }
    if (!(ControlExStyle() & LVS_EX_CHECKBOXES)) return false;
    const int row = HitTestRow(p);
    RECT bounds{};
    if (row < 0 || !LoadCheckBoxImage() || !GetItemRect(row, &bounds, LVIR_BOUNDS)) return false;
    Gdiplus::Bitmap* image = checkBoxImage_->GetImage();
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    const int top = (bounds.top + bounds.bottom - h) / 2;
    // The zone starts 4 pixels into the row, is half the image's width and is centred on the row's
    // height. For a 26 by 13 image in a row from y 40 to 60 at left 0, it covers x 4 to 16 and y
    // 43 to 55.
    const RECT zone{bounds.left + 4, top, bounds.left + 4 + w / 2, top + h};
    if (!::PtInRect(&zone, p)) return false;
    const UINT index =
        static_cast<UINT>(SendToControl(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)) >> 12;
    // Index 1 turns into checked; every other index, including 0 for a row with no state image,
    // turns into unchecked.
    SetRowCheck(row, index == 1);
    // An owner-data list does not store check states itself, so the click is passed on for the
    // owner of the data to act on.
    if (Style() & LVS_OWNERDATA) SendEvent(kEventStateImageClick, row, 0);
    RefreshHeadCheck();
    // The control's own check box lies under the zone: it would toggle the
    // row back.
    checkBoxPressed_ = true;
    return true;
}

void CListViewComponent::OnMouseHover(POINT p) {
    if (stateImages_.empty()) return;
    // Columns may have been added or removed since the last hover, and the hit test below loops up
    // to this count.
    if (header_.IsAttached()) columnCount_ = header_.GetItemCount();
    int row = -1;
    const int column = StateImageColumnAt(p, row);
    if (column >= 0) SendEvent(kEventStateImageHover, row, column);
}

// The hand needs both notification and images switched on, the same condition under which a press
// sends the click event. If the cursor position cannot be read or converted, the arrow stays.
void CListViewComponent::OnSetCursor() {
    LPCWSTR cursor = IDC_ARROW;
    POINT p{};
    if (iconNotify_ && !stateImages_.empty() && ::GetCursorPos(&p) && ::ScreenToClient(m_hWnd, &p)) {
        int row = -1;
        if (StateImageColumnAt(p, row) >= 0) cursor = IDC_HAND;
    }
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

void CListViewComponent::OnColumnClicked(LPARAM lParam) {
    // The header sends only the release point, so the column is worked out again from it. The
    // point is already in header client coordinates and needs no mapping.
    const int column = header_.HitTestColumn(CListViewHeadCtrl::ClientPoint(lParam));
    if (column < 0) return;
    // A click on the first column also works as the "check all" box: the stored state flips and is
    // written to each row. Owner-data lists are left out, since their rows hold no check state
    // here.
    if (!(Style() & LVS_OWNERDATA) && column == 0 && headCheckBox_ && (ControlExStyle() & LVS_EX_CHECKBOXES)) {
        headCheckState_ = !headCheckState_;
        const int rows = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < rows; ++r) SetRowCheck(r, headCheckState_);
    }
    // The event runs foreign code that may destroy this component. The scope is opened before the
    // call so that m_hWnd is touched afterwards only if the object survived.
    const core::SendScope scope(*this);
    if (FAILED(SendEvent(kEventColumnClick, 0, column)) || !scope.Survived()) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Drag

void CListViewComponent::OnMouseMove(WPARAM keys, LPARAM lParam) {
    BOOL handled = FALSE;
    CWindowComponentBase::OnMouseMove(keys, lParam, handled);
    // The button must be down now and the press must have started in this list; a pointer that
    // enters with the button already held starts no drag.
    if ((keys & MK_LBUTTON) && buttonDown_ && enableDrag_)
        DragStep(keys, core::PointOf(lParam));
}

// Runs on each move with the button held and has two phases. While a drag is running it forwards
// the move and draws the insertion mark; before that it waits for the threshold, collects the
// selected rows and starts the drag.
void CListViewComponent::DragStep(WPARAM keys, POINT client) {
    if (IsDragging()) {
        DoDragging(static_cast<DWORD>(keys));
        // The mark is painted straight onto the window after the drag step. Nothing stores it:
        // OnDragOver erases an old mark by invalidating the window when the index changes.
        if (dropIndex_ != -1 && HasWindow()) {
            WTL::CClientDC dc(m_hWnd);
            if (!dc.IsNull()) DrawInsertMark(dc, dropIndex_);
        }
        return;
    }
    if (!core::IsPastDragThreshold(pressPoint_, client)) return;
    draggedItems_.clear();
    // UnionRect ignores an empty rectangle, so the first row's bounds become the start value
    // instead of being joined with the point 0,0.
    dragRect_ = RECT{};
    // Starting from -1 makes the search begin at the first row, and each search starts after the
    // row it is given. The indexes therefore come out in ascending order, which MoveRows relies on
    // to keep the rows' order.
    for (int i = static_cast<int>(SendToControl(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
         i = static_cast<int>(SendToControl(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
        RECT bounds{};
        if (!GetItemRect(i, &bounds, LVIR_BOUNDS)) continue;
        draggedItems_.push_back(i);
        ::UnionRect(&dragRect_, &dragRect_, &bounds);
    }
    if (draggedItems_.empty()) return;
    RECT screen = dragRect_;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    POINT cursor{};
    // The drag starts only while the cursor is still over the rectangle that encloses the selected
    // rows. With rows 2 and 5 selected, that rectangle includes rows 3 and 4 as well.
    if (!::GetCursorPos(&cursor) || !::PtInRect(&screen, cursor)) return;
    if (SUCCEEDED(CreateDragObject(kDragType, cursor.x, cursor.y, &screen, nullptr, 0, kDragAlpha, 0)))
        BeginDrag(m_hWnd);
}

void CListViewComponent::OnLButtonUp() {
    if (!buttonDown_) return;
    buttonDown_ = false;
    if (IsDragging()) {
        // A drag whose dragging was switched off meanwhile ends without a move.
        if (enableDrag_ && dropIndex_ != -1 && !draggedItems_.empty()) MoveRows(draggedItems_, dropIndex_);
        EndDrag(m_hWnd);
    }
    RefreshHeadCheck();
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Returns the index before which rows would be inserted, from 0 to the row count, or -1 for no
// place.
int CListViewComponent::GetDropIndex(POINT client) {
    const int count = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    RECT rc{};
    for (int i = 0; i < count; ++i) {
        if (!GetItemRect(i, &rc, LVIR_BOUNDS) || !::PtInRect(&rc, client)) continue;
        // The upper two thirds of a row mean "before it" and the lower third "after it". For row 3
        // from y 60 to 78 the limit is 60 + 18 * 2 / 3 = 72, so y 71 gives 3 and y 72 gives 4.
        return client.y >= rc.top + (rc.bottom - rc.top) * 2 / 3 ? i + 1 : i;
    }
    if (count <= 0 || !GetItemRect(count - 1, &rc, LVIR_BOUNDS)) return -1;
    // The space under the last row counts as the end of the list, but only within that row's
    // width.
    if (client.x >= rc.left && client.x <= rc.right && client.y >= rc.bottom) return count;
    return -1;
}

// Moves the rows one at a time by inserting a copy and deleting the original. Each step shifts the
// rows between the two places, so either the remaining indexes or the target is corrected as it
// goes. The rows must be in ascending order, and index is a position in the list as it stands
// before the move.
void CListViewComponent::MoveRows(std::vector<int> rows, int index) {
    const int columns = header_.IsAttached() ? header_.GetItemCount() : 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int c = rows[k];
        // The row whole: texts, images, check state, lParam and indent.
        const bool checked = IsRowChecked(c);
        std::vector<std::wstring> texts;
        std::vector<int> images;
        for (int col = 0; col < columns; ++col) {
            texts.push_back(CellText(c, col));
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = c;
            image.iSubItem = col;
            image.iImage = -1;
            if (!SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image))) image.iImage = -1;
            images.push_back(image.iImage);
        }
        LVITEMW own{};
        own.mask = LVIF_PARAM | LVIF_INDENT;
        own.iItem = c;
        SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&own));
        // Captures the row's saved contents by reference and returns the new index, or a negative
        // value if the control refused the row. An insertion can only fill the first column, so
        // the row is made with an empty text and its cells are set afterwards.
        const auto insert = [&](int at) {
            LVITEMW row{};
            row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_INDENT;
            row.iItem = at;
            row.pszText = const_cast<LPWSTR>(L"");
            row.lParam = own.lParam;
            row.iIndent = own.iIndent;
            const int made = static_cast<int>(SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)));
            if (made < 0) return made;
            for (int col = 0; col < columns; ++col) {
                LVITEMW cell{};
                cell.mask = LVIF_TEXT | LVIF_IMAGE;
                cell.iItem = made;
                cell.iSubItem = col;
                cell.pszText = const_cast<LPWSTR>(texts[static_cast<size_t>(col)].c_str());
                cell.iImage = images[static_cast<size_t>(col)];
                SendToControl(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&cell));
            }
            SetRowCheck(made, checked);
            LVITEMW state{};
            // A list has a single focused row, so focus ends on the last row moved, while all of
            // the moved rows stay selected.
            state.state = state.stateMask = LVIS_FOCUSED;
            SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(made), reinterpret_cast<LPARAM>(&state));
            state.state = state.stateMask = LVIS_SELECTED;
            SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(made), reinterpret_cast<LPARAM>(&state));
            return made;
        };
        // Moving down, the copy goes in first: it lands behind the original, whose index c is
        // still right for the deletion. The deletion then pulls the copy up by one, so the next
        // row can use the same target again.
        if (c < index) {
            if (insert(index) < 0) continue;
            SendToControl(LVM_DELETEITEM, static_cast<WPARAM>(c), 0);
            // In A B C D E, moving rows 1 and 2 to 4 first gives A C D B E. C is now row 1, so its
            // entry drops from 2 to 1, and the second step gives A D B C E.
            for (size_t j = k + 1; j < rows.size(); ++j)
                if (rows[j] > c && rows[j] < index) --rows[j];
        } else {
            SendToControl(LVM_DELETEITEM, static_cast<WPARAM>(c), 0);
            // Moving up, the deletion cannot shift the target because it lies at or after it, and
            // later rows keep their indexes once the copy is in. The target advances so that the
            // next row follows this one: rows 3 and 4 of A B C D E moved to 1 give A D E B C.
            if (insert(index) >= 0) ++index;
        }
    }
}

void CListViewComponent::DrawInsertMark(HDC dc, int index) {
    const int count = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    if (!dc || index < 0 || index > count || count <= 0) return;
    RECT rc{};
    if (!GetItemRect(index < count ? index : count - 1, &rc, LVIR_BOUNDS)) return;
    RECT mark{rc.left + kMarkInset, 0, rc.right - kMarkInset, 0};
    // The mark is one pixel high: just inside the top of the row it precedes, or, for the position
    // after the last row, just inside that row's bottom.
    mark.top = index < count ? rc.top + 1 : rc.bottom - 2;
    mark.bottom = mark.top + 1;
    WTL::CBrush brush;
    brush.CreateSolidBrush(m_clrText);
    if (!brush.IsNull()) ::FillRect(dc, &mark, brush);
}

// Builds the picture of the dragged rows by copying their pixels from the window, each at its
// place within dragRect_. Rows between them that are not dragged stay black. DragStep must have
// filled draggedItems_ and dragRect_ before; without them the result is null.
HBITMAP STDMETHODCALLTYPE CListViewComponent::CreateDragImage() {
    if (!HasWindow() || draggedItems_.empty()) return nullptr;
    const int width = dragRect_.right - dragRect_.left;
    const int height = dragRect_.bottom - dragRect_.top;
    if (width <= 0 || height <= 0) return nullptr;
    WTL::CClientDC window(m_hWnd);
    if (window.IsNull()) return nullptr;
    WTL::CDC memory;
    memory.CreateCompatibleDC(window);
    WTL::CBitmap image;
    image.CreateCompatibleBitmap(window, width, height);
    if (memory.IsNull() || image.IsNull()) return nullptr;
    {
        // The fill with black matters because SRCPAINT combines source and target with OR, and
        // black leaves the source unchanged. The bitmap has to be selected out again before it is
        // handed over and the memory DC goes away.
        const HGDIOBJ old = ::SelectObject(memory, image);
        const RECT all{0, 0, width, height};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        for (int row : draggedItems_) {
            RECT bounds{};
            if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) continue;
            ::BitBlt(memory, bounds.left - dragRect_.left, bounds.top - dragRect_.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, window, bounds.left, bounds.top, SRCPAINT);
        }
        ::SelectObject(memory, old);
    }
    // Ownership passes to the caller; without Detach the wrapper would delete the bitmap on
    // return.
    return image.Detach();
}

HRESULT STDMETHODCALLTYPE CListViewComponent::OnDragEnter(IUIDragObject*, DWORD, long x, long y) {
    if (!HasWindow()) return S_OK;
    POINT p{x, y};
    ::ScreenToClient(m_hWnd, &p);
    // Takes the row under the pointer as a first value; OnDragOver replaces it with the finer
    // result of GetDropIndex.
    dropIndex_ = HitTestRow(p);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListViewComponent::OnDragOver(IUIDragObject*, DWORD, long x, long y) {
    if (!HasWindow()) return S_OK;
    POINT p{x, y};
    ::ScreenToClient(m_hWnd, &p);
    const int index = GetDropIndex(p);
    // Repainting only on a change avoids redrawing the whole list for each move within the same
    // part of a row.
    if (index == dropIndex_) return S_OK;
    dropIndex_ = index;
    Invalidate(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListViewComponent::OnDragLeave() {
    // With -1 a release outside the list moves nothing, because OnLButtonUp tests for it.
    dropIndex_ = -1;
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

// Only clears the drag's state and the mark; the rows themselves are moved by OnLButtonUp.
HRESULT STDMETHODCALLTYPE CListViewComponent::OnDrop(IUIDragObject*, long, long) {
    dropIndex_ = -1;
    draggedItems_.clear();
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListViewComponent::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    return core::HitTestScreenPoint(HasWindow() ? m_hWnd : nullptr, point, inside);
}
