/*
 * Keeps a table of texts in memory and lays it out, scrolls it and paints it itself, without a
 * list control. Commands fill the columns and rows; Layout then stretches the last column, wraps
 * the texts to get each row's height and sets up the scroll bar. Painting, hit tests and scrolling
 * to a row all read the widths and heights stored there, so Layout must run again after the
 * contents change. The scroll position is kept in the window's vertical scroll bar.
 */
#include "lists/simple_list_view_component.h"

#include <algorithm>

#include "atl/atlgdi.h"
#include "core/plugin.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "vuruzo/colorize.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleListViewComponent, L"SimpleListViewComponent");

void CSimpleListViewComponent::BuildPropertyMap() {
    using C = CSimpleListViewComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(295, L"ItemHeight", &C::GetItemHeightProp, &C::SetItemHeightProp, true)
        .ById(869, &C::GetRowImage, &C::SetRowImage)
        .ById(873, &C::GetRowImageFrames, &C::SetRowImageFrames)
        .ById(870, &C::GetRowImageParam870, &C::SetRowImageParam870)
        .ById(876, &C::GetRowImageParam876, &C::SetRowImageParam876)
        .ById<C>(877, nullptr, &C::SetRowImageNineCell)
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleListViewComponent);

std::vector<core::ClassSkinValue> CSimpleListViewComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

CSimpleListViewComponent::CSimpleListViewComponent() {
    headerImage_.SetImage(kHeaderImage, false, false);
    // DrawHeader uses frame 0 for the whole header strip and frame 1 for the pressed column.
    headerImage_.m_nFrameCount = 2;
    dividerImage_.SetImage(kDividerImage, false, false);
    dividerImage_.m_nFrameCount = 1;
    // The library's own cursor, not shared: the component destroys it. Code
    // linked into an executable finds the resource in the executable.
    HINSTANCE module = core::ModuleHandle();
    if (!module) module = ::GetModuleHandleW(nullptr);
    resizeCursor_.handle = static_cast<HCURSOR>(
        ::LoadImageW(module, MAKEINTRESOURCEW(kResizeCursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// ---------------------------------------------------------------------------
// Properties

long CSimpleListViewComponent::GetRowImage(VARIANT* out) {
    const wchar_t* file = rowImage_.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CSimpleListViewComponent::SetRowImage(VARIANT value) {
    // A value that is not a string, or a null string, is treated as an empty path and does not
    // raise an error.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    rowImage_.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

long CSimpleListViewComponent::SetRowImageNineCell(VARIANT value) {
    const long hr = core::PropSetString(rowImageNineCell_, value);
    // The parameters are parsed from the stored string, so a value that could not be stored leaves
    // the image's current cells untouched.
    if (SUCCEEDED(hr)) rowImage_.Parse9CellParams(rowImageNineCell_.c_str());
    return hr;
}

// ---------------------------------------------------------------------------
// Operations

bool CSimpleListViewComponent::AddColumn(long index, const std::wstring& text, int width) {
    // Columns can only be appended in order: with two columns present, only index 2 is accepted.
    if (index != static_cast<long>(columns_.size())) return false;
    columns_.push_back(Column{text, width});
    return true;
}

void CSimpleListViewComponent::SetCell(long row, long column, const std::wstring& text) {
    // A row index equal to the count appends a row, which has the plain item height until the next
    // Layout measures it.
    if (row == static_cast<long>(rows_.size())) rows_.push_back(Row{{}, itemHeight_});
    if (row < 0 || row >= static_cast<long>(rows_.size()) || column < 0 ||
        column >= static_cast<long>(columns_.size()))
        return;
    std::vector<std::wstring>& cells = rows_[static_cast<size_t>(row)].cells;
    // Cells are filled from left to right. In a row with one cell, column 0 replaces it, column 1
    // appends, and column 2 is ignored because it would leave a gap.
    if (column == static_cast<long>(cells.size()))
        cells.push_back(text);
    else if (column < static_cast<long>(cells.size()))
        cells[static_cast<size_t>(column)] = text;
}

void CSimpleListViewComponent::ClearRows() {
    // The scroll range is not renewed here; that happens in the next Layout.
    rows_.clear();
    if (HasWindow()) Invalidate(TRUE);
}

// Sums the heights that the last Layout stored; nothing is measured here.
int CSimpleListViewComponent::RowsHeight() const noexcept {
    int total = 0;
    for (const Row& r : rows_) total += r.height;
    return total;
}

// The height left for rows under the header. It can be negative when the window is lower than the
// header or does not exist, so callers that need a real page check for the window first.
int CSimpleListViewComponent::PageHeight() const {
    RECT client{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    return client.bottom - client.top - kHeaderHeight;
}

// Splits the text into pairs of start and length, each as many characters as fit into w pixels
// with the font selected in dc. It breaks between characters, not words: 25 characters with room
// for 10 give (0,10), (10,10) and (20,5). An empty text gives no lines.
std::vector<std::pair<size_t, size_t>> CSimpleListViewComponent::WrapLines(HDC dc, const std::wstring& text, int w) {
    std::vector<std::pair<size_t, size_t>> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        int fit = 0;
        SIZE size{};
        // If not even one character fits, pos would never advance and the loop would not end.
        // Stopping here leaves out the rest of the text.
        if (w <= 0 || !::GetTextExtentExPointW(dc, text.c_str() + pos, static_cast<int>(text.size() - pos), w, &fit,
                                                nullptr, &size) ||
            fit <= 0)
            break;
        lines.emplace_back(pos, static_cast<size_t>(fit));
        pos += static_cast<size_t>(fit);
    }
    return lines;
}

// Works in a fixed order: column widths first, since the wrapping depends on them, then row
// heights, and last the scroll bar, which depends on their sum.
void CSimpleListViewComponent::Layout(bool repaint) {
    if (!HasWindow()) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Remembers whether a bar was shown, so that one no longer needed is still updated and hidden
    // below.
    const bool hadBar = needsScrollBar_;
    needsScrollBar_ = false;
    if (!columns_.empty()) {
        int others = 0;
        for (size_t i = 0; i + 1 < columns_.size(); ++i) others += columns_[i].width;
        Column& last = columns_.back();
        // The last column takes what the others leave, less one pixel at the right edge. In a
        // client 300 wide with columns of 100 and 80 before it, it gets 119.
        last.width = client.right - client.left - others - 1;
        if (columns_.size() > 1 && last.width < kMinColumnWidth) {
            // The column before the last gives up exactly what the last one lacks, so the sum of
            // the widths does not change.
            columns_[columns_.size() - 2].width -= kMinColumnWidth - last.width;
            last.width = kMinColumnWidth;
        }
    }
    {
        // Measuring uses a screen DC with the same font that painting selects. With another font
        // the line counts here would differ from those drawn, and texts would run out of their
        // rows.
        WTL::CClientDC screen(nullptr);
        if (screen.IsNull()) return;
        WTL::CSaveDC saved(screen);
        ::SelectObject(screen, GetCurrentFont());
        for (Row& row : rows_) {
            int lines = 1;
            int lineHeight = 0;
            for (size_t c = 0; c < row.cells.size() && c < columns_.size(); ++c) {
                const std::wstring& text = row.cells[c];
                const int count = static_cast<int>(WrapLines(screen, text, columns_[c].width - kCellInset).size());
                // The cell with the most lines decides the row's height. A line's height is
                // measured only when a cell needs more than one line, and otherwise stays 0.
                if (count <= lines) continue;
                lines = count;
                RECT measure{0, 0, columns_[c].width, 0};
                lineHeight = ::DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &measure,
                                         DT_CALCRECT | DT_VCENTER);
            }
            // The first line is covered by the item height and each further one adds a line
            // height: with an item height of 20 and lines of 16, three lines give 20 + 2 * 16 =
            // 52.
            row.height = itemHeight_ + (lines - 1) * lineHeight;
        }
    }
    const int rowsHeight = RowsHeight();
    needsScrollBar_ = kHeaderHeight + rowsHeight > client.bottom - client.top;
    if (needsScrollBar_ || hadBar) {
        const int page = client.bottom - client.top - kHeaderHeight;
        SCROLLINFO si{};
        InitScrollInfo(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
        si.nMin = 0;
        si.nMax = rowsHeight;
        si.nPage = static_cast<UINT>(std::max(page, 0));
        // Keeps the old position where possible, but pulls it back when the rows have become
        // shorter than it. The inner maximum covers a list without rows.
        si.nPos = std::min(ScrollPos(), std::max(rowsHeight - 1, 0));
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, FALSE);
        ::ShowScrollBar(m_hWnd, SB_VERT, rowsHeight > page);
        // Showing or hiding the bar changes the client width, which sends WM_SIZE and so runs
        // Layout again from inside that call. The window is therefore checked before it is used
        // further.
        if (!HasWindow()) return;
        ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
    if (repaint && needsScrollBar_ && HasWindow()) InvalidateParent(nullptr, FALSE);
}

// Does not limit the position itself: SetScrollPos keeps it within the bar's range, so callers
// such as the wheel may pass values beyond either end.
void CSimpleListViewComponent::SetScrollPosition(int position) {
    ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
    ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (HasWindow()) Invalidate(FALSE);
}

// Scrolls no further than needed. A row above the view is brought to the top and one below it to
// the bottom. With rows of 20, a page of 100 and position 0, row 9 spans 180 to 200, so the
// position becomes 100.
void CSimpleListViewComponent::EnsureRowVisible(long row) {
    if (!HasWindow() || row < 0 || row >= static_cast<long>(rows_.size()) || !needsScrollBar_) return;
    int top = 0;
    for (long i = 0; i < row; ++i) top += rows_[static_cast<size_t>(i)].height;
    const int bottom = top + rows_[static_cast<size_t>(row)].height;
    const int position = ScrollPos();
    const int page = PageHeight();
    if (top >= position && bottom <= position + page) return;
    SetScrollPosition(top < position ? top : bottom - page);
}

// Returns the index of the column to the left of the boundary near p, or -1. Only the header strip
// counts, and the right edge of the last column is left out because Layout sets that column's
// width.
int CSimpleListViewComponent::BoundaryAt(POINT p) const {
    if (!HasWindow()) return -1;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (p.y < client.top || p.y >= client.top + kHeaderHeight) return -1;
    int edge = client.left;
    for (size_t k = 0; k + 1 < columns_.size(); ++k) {
        edge += columns_[k].width;
        if (p.x >= edge - kBoundaryReach && p.x < edge + kBoundaryReach) return static_cast<int>(k);
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CSimpleListViewComponent> CSimpleListViewComponent::Commands() {
    using C = CSimpleListViewComponent;
    static const core::CommandEntry<C> entries[] = {
        {kCmdEnsureVisible, &C::CmdEnsureVisible, STG_E_INVALIDPARAMETER},
        {kCmdAddColumn, &C::CmdAddColumn, STG_E_INVALIDPARAMETER},
        {kCmdSetCell, &C::CmdSetCell, STG_E_INVALIDPARAMETER},
        {kCmdLayout, &C::CmdLayout, STG_E_INVALIDPARAMETER},
        {kCmdClearRows, &C::CmdClearRows, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

HRESULT CSimpleListViewComponent::CmdEnsureVisible(const IXParamPtr& bag) {
    EnsureRowVisible(XParamGetItemAsLong(bag));
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT CSimpleListViewComponent::CmdAddColumn(const IXParamPtr& bag) {
    const _bstr_t text = XParamGetText(bag);
    const long index = xparam::GetLong(bag, L"Col");
    const long width = XParamGetWidth(bag);
    // An empty _bstr_t can convert to a null pointer, from which a wide string must not be built,
    // so the length is tested first. S_FALSE tells the caller that the column index was not the
    // next one.
    return AddColumn(index, text.length() ? static_cast<const wchar_t*>(text) : L"", static_cast<int>(width))
               ? S_OK
               : S_FALSE;
}

HRESULT CSimpleListViewComponent::CmdSetCell(const IXParamPtr& bag) {
    const _bstr_t text = XParamGetText(bag);
    const long row = xparam::GetLong(bag, L"Row");
    const long column = xparam::GetLong(bag, L"Col");
    // A text set here changes neither row heights nor the scroll bar; the layout command does that
    // once the cells are filled.
    SetCell(row, column, text.length() ? static_cast<const wchar_t*>(text) : L"");
    return S_OK;
}

HRESULT CSimpleListViewComponent::CmdLayout(const IXParamPtr&) {
    Layout(true);
    return S_OK;
}

HRESULT CSimpleListViewComponent::CmdClearRows(const IXParamPtr&) {
    ClearRows();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CSimpleListViewComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    const POINT pt = core::PointOf(e.lParam);
    switch (e.msg) {
    // The layout follows the new size, and the message still gets its default handling.
    case WM_SIZE: Layout(false); return A::Default;
    case WM_SETCURSOR: OnSetCursor(); return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(pt); return result = 0, A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(pt); return result = 0, A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(pt); return result = 0, A::Handled;
    case WM_MOUSEWHEEL: OnMouseWheel(e.wParam, e.lParam); return result = 0, A::Handled;
    case WM_KEYDOWN: return OnKeyDown(e.wParam) ? (result = 0, A::Handled) : A::Default;
    case WM_VSCROLL:
        // Layout and SetScrollPosition send SB_ENDSCROLL after they have set the position
        // themselves, so it must not scroll again or cause another repaint here.
        if (LOWORD(e.wParam) != SB_ENDSCROLL) {
            OnVScroll(LOWORD(e.wParam));
            Invalidate(FALSE);
        }
        return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CSimpleListViewComponent::OnSetCursor() {
    // Once a boundary is being dragged the resize cursor stays, even when the pointer leaves the
    // header or the reach of the boundary.
    bool resize = moved_;
    POINT p{};
    if (!resize && ::GetCursorPos(&p) && ::ScreenToClient(m_hWnd, &p)) resize = BoundaryAt(p) >= 0;
    ::SetCursor(resize && resizeCursor_.handle ? resizeCursor_.handle : ::LoadCursorW(nullptr, IDC_ARROW));
}

void CSimpleListViewComponent::OnLButtonDown(POINT p) {
    resizedBoundary_ = -1;
    buttonDown_ = true;
    resizing_ = false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (p.y >= client.top && p.y < client.top + kHeaderHeight) {
        int x = client.left;
        for (size_t i = 0; i < columns_.size(); ++i) {
            // The pressed column is stored even if the press turns out to be on a boundary;
            // DrawHeader uses it for the pressed look.
            if (p.x >= x && p.x < x + columns_[i].width) pressedColumn_ = static_cast<int>(i);
            x += columns_[i].width;
        }
        const int boundary = BoundaryAt(p);
        if (boundary >= 0) {
            // Only prepares the resize: moved_ stays false until the pointer really moves, so a
            // plain click on a boundary changes no width. The capture set below brings the release
            // here even when it happens outside the window.
            resizing_ = true;
            resizedBoundary_ = boundary;
            lastPoint_ = p;
            ::SetCapture(m_hWnd);
            return;
        }
    } else if (!rows_.empty()) {
        // Turns the point into a distance from the top of the first row, then takes off row
        // heights until it is negative. With rows of 20, a distance of 45 goes to 25, 5 and -15,
        // which selects row 2. A point below the last row selects the last one.
        int y = p.y - (client.top + kHeaderHeight) + ScrollPos();
        int row = 0;
        for (size_t i = 0; i < rows_.size() && y >= 0; ++i) {
            row = static_cast<int>(i);
            y -= rows_[i].height;
        }
        selected_ = row;
    }
    Invalidate(TRUE);
}

void CSimpleListViewComponent::OnMouseMove(POINT p) {
    if (!resizing_ || !buttonDown_) return;
    // Widths are left alone during the drag. This flag makes UIDrawClient draw a vertical line at
    // the cursor, and OnLButtonUp applies the new widths.
    if (p.x != lastPoint_.x || p.y != lastPoint_.y) moved_ = true;
    lastPoint_ = p;
    if (moved_) Invalidate(TRUE);
}

void CSimpleListViewComponent::OnLButtonUp(POINT p) {
    buttonDown_ = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!moved_) {
        resizing_ = false;
        return;
    }
    const int k = resizedBoundary_;
    // The columns are checked again here, since the boundary was stored at the press and needs a
    // column on both sides.
    if (k >= 0 && static_cast<size_t>(k) + 1 < columns_.size()) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        int edge = client.left;
        for (int i = 0; i <= k; ++i) edge += columns_[static_cast<size_t>(i)].width;
        // The distance from the boundary's present place to the release point. With columns of 100
        // and 80 from x 0, a release at 120 gives 20 and new widths of 120 and 60.
        const int d = p.x - edge;
        if (d != 0) {
            Column& left = columns_[static_cast<size_t>(k)];
            Column& right = columns_[static_cast<size_t>(k) + 1];
            const int total = left.width + right.width;
            const int wider = left.width + d;
            const int narrower = right.width - d;
            // The two columns share a fixed total, so those further right do not move. If one
            // would shrink to the minimum or below, it gets exactly the minimum and its neighbour
            // the rest.
            if (wider > kMinColumnWidth && narrower > kMinColumnWidth) {
                left.width = wider;
                right.width = narrower;
            } else if (wider <= kMinColumnWidth) {
                left.width = kMinColumnWidth;
                right.width = total - kMinColumnWidth;
            } else {
                right.width = kMinColumnWidth;
                left.width = total - kMinColumnWidth;
            }
            // The new widths change where texts wrap, so heights and scroll bar have to be worked
            // out again.
            Layout(true);
        }
    }
    moved_ = false;
    resizing_ = false;
    if (HasWindow()) Invalidate(TRUE);
}

void CSimpleListViewComponent::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    BOOL handled = FALSE;
    CWindowComponentBase::OnMouseMove(wParam, lParam, handled);
    if (!HasWindow()) return;
    const short delta = static_cast<short>(HIWORD(wParam));
    // Each wheel message moves by one fixed step, whatever the size of the delta; a positive
    // delta, the wheel turned away from the user, scrolls up.
    SetScrollPosition(ScrollPos() + (delta > 0 ? -kWheelStep : kWheelStep));
}

// Returns true for keys that are consumed. Return and Left are consumed without any effect, so
// they do not reach the default handling.
bool CSimpleListViewComponent::OnKeyDown(WPARAM key) {
    const int count = static_cast<int>(rows_.size());
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (count > 0) {
            selected_ += key == VK_UP ? -1 : 1;
            // The selection wraps at both ends: with five rows, Down from row 4 goes to 0 and Up
            // from row 0 goes to 4.
            if (selected_ < 0) selected_ = count - 1;
            if (selected_ >= count) selected_ = 0;
        }
        EnsureRowVisible(selected_);
        if (HasWindow()) Invalidate(TRUE);
        return true;
    case VK_RETURN:
    case VK_LEFT: return true;
    default: return false;
    }
}

// Only moves the bar's position; OnEvent repaints afterwards. Codes not listed in the switch
// return before the position is written.
void CSimpleListViewComponent::OnVScroll(int code) {
    if (rows_.empty()) return;
    SCROLLINFO si{};
    InitScrollInfo(si);
    // Reads the thumb position from the bar as well, because it is a full 32-bit value there,
    // while the message itself carries only 16 bits.
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    const int page = static_cast<int>(si.nPage);
    // A tenth of the page, but at least one pixel: a page of 250 gives 25, and a page under 10
    // still moves.
    const int line = std::max(page / 10, 1);
    const int limit = GetScrollLimit(SB_VERT);
    int position = si.nPos;
    switch (code) {
    case SB_LINEUP:
        // The step may pass the start, for example 10 - 25 = -15, and SetScrollPos then brings it
        // back to the range's minimum.
        if (position > si.nMin) position -= line;
        break;
    case SB_LINEDOWN:
        if (position < limit) position += line;
        break;
    case SB_PAGEUP:
        if (position > si.nMin) position = std::max(position - page, si.nMin);
        break;
    case SB_PAGEDOWN:
        if (position < limit) position = std::min(position + page, limit);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = si.nTrackPos; break;
    case SB_TOP: position = si.nMin; break;
    case SB_BOTTOM: position = limit; break;
    default: return;
    }
    ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CSimpleListViewComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !HasWindow()) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    WTL::CSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SelectObject(dc, GetCurrentFont());
    // Rows come first because scrolled rows begin above the header's lower edge; the header image
    // drawn after them covers that part. The resize line comes last, to lie on top of both.
    DrawRows(dc, client);
    DrawHeader(dc, client);
    if (moved_) {
        POINT cursor{};
        if (::GetCursorPos(&cursor) && ::ScreenToClient(m_hWnd, &cursor)) {
            ::MoveToEx(dc, cursor.x, client.top, nullptr);
            ::LineTo(dc, cursor.x, client.bottom);
        }
    }
    return S_OK;
}

void CSimpleListViewComponent::DrawRows(HDC dc, const RECT& client) {
    // The top moves up by the scroll position and may lie above the window. The right edge leaves
    // out the same pixel that Layout keeps free.
    const RECT area{client.left, client.top + kHeaderHeight - ScrollPos(), client.right - 1, client.bottom};
    // WrapLines has already split the text, so DrawTextW must not break it again, or a cell could
    // take more lines than its row height allows for.
    const UINT format = m_uTextFormat & ~static_cast<UINT>(DT_WORDBREAK);
    const COLORREF even = m_bColorize ? UIColorize(kEvenRowFill) : kEvenRowFill;
    int y = area.top;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        RECT box{area.left, y, area.right, y + row.height};
        const bool selected = static_cast<int>(r) == selected_;
        // Even rows get the stripe and the selected row its own fill; the other odd rows are not
        // filled and show the background already in the DC.
        if (selected || r % 2 == 0) {
            WTL::CBrush fill;
            fill.CreateSolidBrush(selected ? kSelectedFill : even);
            if (!fill.IsNull()) ::FillRect(dc, &box, fill);
        }
        ::SetTextColor(dc, selected ? static_cast<COLORREF>(ClassSkinStatics().highlightTextColor) : m_clrText);
        int x = area.left;
        for (size_t c = 0; c < row.cells.size() && c < columns_.size(); ++c) {
            const int width = columns_[c].width;
            const std::wstring& text = row.cells[c];
            int top = y;
            // The lines are split again with the same font and the same inner width as in Layout,
            // so their number matches the stored row height.
            for (const auto& line : WrapLines(dc, text, width - kCellInset)) {
                RECT cell{x + kCellInset, top, x + width, box.bottom};
                // The value DrawTextW returns moves the top down for the next line of the same
                // cell.
                top += ::DrawTextW(dc, text.c_str() + line.first, static_cast<int>(line.second), &cell, format);
            }
            x += width;
        }
        y += row.height;
    }
}

void CSimpleListViewComponent::DrawHeader(HDC dc, const RECT& client) {
    const RECT header{client.left, client.top, client.right, client.top + kHeaderHeight};
    if (headerImage_.HasImage()) {
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        headerImage_.DrawImage(graphics, Gdiplus::Rect(header.left, header.top, header.right - header.left, kHeaderHeight),
                               0, 1.0f);
    }
    ::SetTextColor(dc, m_clrText);
    // The pressed look and the dividers need both images; with either one absent, only the texts
    // and, if there is one, the header strip are drawn.
    const bool lines = headerImage_.HasImage() && dividerImage_.HasImage();
    const SIZE divider = dividerImage_.GetSingleImageSize();
    int x = header.left;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int width = columns_[i].width;
        // The first column starts one pixel inside the header, and the others one pixel to the
        // left of their edge, where the divider is centred.
        const int start = i == 0 ? x + 1 : x - 1;
        if (lines) {
            Gdiplus::Graphics graphics(dc);
            core::UsePixelCopies(graphics);
            // The pressed frame is fitted between the dividers. For a column at x 100 with width
            // 80 and a divider 2 wide, start is 99, and the frame begins at 100 and is 180 - 2 -
            // 99 = 79 wide.
            if (static_cast<int>(i) == pressedColumn_)
                headerImage_.DrawImage(graphics,
                                       Gdiplus::Rect(start + (divider.cx + 1) / 2, header.top,
                                                     x + width - divider.cx - start, kHeaderHeight),
                                       1, 1.0f);
            // Each divider belongs to the left side of its column, so the first column has none.
            if (i > 0)
                dividerImage_.DrawImage(graphics,
                                        Gdiplus::Rect(start - (divider.cx + 1) / 2,
                                                      header.top + (kHeaderHeight - divider.cy) / 2, divider.cx,
                                                      divider.cy),
                                        0, 1.0f);
        }
        RECT text{start + kCellInset, header.top, x + width, header.bottom};
        ::DrawTextW(dc, columns_[i].text.c_str(), static_cast<int>(columns_[i].text.size()), &text, kHeaderTextFormat);
        x += width;
    }
}
