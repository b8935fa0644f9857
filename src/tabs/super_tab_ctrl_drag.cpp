// The super tab control's tab dragging: the start past 17 squared pixels,
// the drag rectangle with the optional scaled page preview, the insertion
// position and its marker, the drag image and the drop-target operations.
#include <algorithm>

#include "core/drop_target_hit_test.h"
#include "tabs/super_tab_ctrl.h"
#include "vuruzo/call_helper.h"

namespace {

// Takes a tab drag from the first mouse movement to the drop. TryStartDrag checks whether a drag
// may begin and records the band, the preview size and the source tab, from which CreateDragImage
// later paints the picture. While the mouse moves, DragMove turns the point into an insertion
// position and draws the marker there. The drop-target operations keep the same dropPosition_, and
// OnDrop clears it together with dragSource_.
long Width(const RECT& rc) { return rc.right - rc.left; }
long Height(const RECT& rc) { return rc.bottom - rc.top; }

}  // namespace

// Returns the gap a tab would be dropped into, from 0 to the tab count, or -1 if the point fits
// none.
int CSuperTabCtrl::InsertPositionAt(POINT pt) {
    const int count = CTabCtrlTemplate::GetCount();
    if (count == 0) return -1;
    for (int i = 0; i < count; ++i) {
        RECT rc{};
        GetTabRect(i, &rc);
        if (!::PtInRect(&rc, pt)) continue;
        // The last third of a tab means behind it. For a tab from 30 to 120 the border is 30 + 180
        // / 3 = 90, so x 89 gives i and x 90 gives i + 1.
        const bool after = m_horizontal ? pt.x >= rc.left + (Width(rc) * 2) / 3 : pt.y >= rc.top + (Height(rc) * 2) / 3;
        return i + (after ? 1 : 0);
    }
    RECT last{};
    GetTabRect(count - 1, &last);
    // The point is on no tab. Beyond the last one it still counts as the end, provided it lies
    // within the strip's thickness; a space between tabs gives -1.
    if (m_horizontal) {
        if (pt.y < m_rcStrip.top || pt.y >= m_rcStrip.bottom) return -1;
        return pt.x >= last.right ? count : -1;
    }
    if (pt.x < m_rcStrip.left || pt.x >= m_rcStrip.right) return -1;
    return pt.y >= last.bottom ? count : -1;
}

void CSuperTabCtrl::TryStartDrag(POINT pt) {
    const POINT screen = [&] {
        POINT p = pt;
        ::ClientToScreen(m_hWnd, &p);
        return p;
    }();
    const long dx = screen.x - mouseDown_.x, dy = screen.y - mouseDown_.y;
    // Compares squared lengths, which needs no root. With a threshold of 17, a move of 4 by 1
    // pixels is enough and one of 4 by 0 is not.
    if (dx * dx + dy * dy < kDragThreshold) return;
    // With the preview on, the press that selects a tab cannot also drag it; that takes another
    // press on the tab once it is selected.
    if (showDraggingPrev_ && selChangedByPress_) return;
    const int hit = HitTest(pt);
    if (hit < 0 || hit != GetSelectedIndex()) return;

    RECT band{};
    bool any = false;
    for (const CTabItem& tab : m_tabs) {
        if (tab.state != CTabItem::kHot && tab.state != CTabItem::kSelected) continue;
        // A tab with an empty rectangle takes no room in the strip and adds nothing to the band.
        if (::IsRectEmpty(&tab.rect)) continue;
        if (any)
            ::UnionRect(&band, &band, &tab.rect);
        else
            band = tab.rect;
        any = true;
    }
    if (!any) return;
    // Kept in client coordinates, because CreateDragImage cuts the band out of the rendered client
    // area; the copy in rect becomes screen coordinates for the drag object.
    dragBand_ = band;
    RECT rect = band;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);

    // The preview of the page: only with a page that has a width; a page
    // lower than the tab band gives no preview height.
    preview_ = SIZE{0, 0};
    WTL::CRgn region;
    if (showDraggingPrev_) {
        RECT page{};
        if (IUIComponent* bound = PageAt(hit)) CUICallHelper(bound).GetRect(&page);
        const long pageWidth = Width(page);
        if (pageWidth > 0) {
            const long previewWidth = std::min(pageWidth, kMaxPreviewWidth);
            const double scale = double(previewWidth) / double(pageWidth);
            // The band's height is taken off the page first, matching the rows CreateDragImage
            // skips. A page of 800 by 650 under a band 50 high, at a scale of 0.5, gives a preview
            // of 400 by 300.
            const long previewHeight = std::max(0L, static_cast<long>((Height(page) - Height(rect)) * scale));
            if (previewHeight > 0) preview_ = SIZE{previewWidth, previewHeight};
        }
        if (preview_.cx > 0) {
            const long previewWidth = preview_.cx, previewHeight = preview_.cy;
            const long bandHeight = Height(rect);
            const long bandWidth = Width(rect);
            rect.right = rect.left + std::max(bandWidth, previewWidth);
            rect.bottom += previewHeight;
            // The whole rectangle less what neither the band nor the preview covers.
            RECT whole{0, 0, Width(rect), Height(rect)};
            region.CreateRectRgnIndirect(&whole);
            const RECT emptyBand{bandWidth, 0, Width(rect), bandHeight};
            const RECT emptyPreview{previewWidth, bandHeight, Width(rect), Height(rect)};
            // The rectangle is as wide as the wider of the two, so at most one cut has an area.
            // With a band of 300 and a preview of 200, only the strip from 200 to 300 beside the
            // preview goes. XOR removes it because it lies wholly inside the region.
            for (const RECT& cut : {emptyBand, emptyPreview}) {
                if (::IsRectEmpty(&cut)) continue;
                WTL::CRgn part;
                part.CreateRectRgnIndirect(&cut);
                region.CombineRgn(part, RGN_XOR);
            }
        }
    }
    dragRect_ = rect;
    // Set before the drag object is created, since CreateDragImage returns null without a valid
    // source; a failed creation resets it to -1.
    dragSource_ = hit;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (FAILED(CreateDragObject(nullptr, cursor.x, cursor.y, &rect, region.m_hObject, -1, kDragAlpha, 0))) {
        dragSource_ = -1;
        return;
    }
    BeginDrag(m_hWnd);
}

void CSuperTabCtrl::DragMove(WPARAM keys, POINT pt) {
    const int position = InsertPositionAt(pt);
    // Marker and tabs are repainted only when the position changes, while DoDragging below runs on
    // each move.
    if (position != dropPosition_) {
        const int count = CTabCtrlTemplate::GetCount();
        // The marker for the end position sits on the last tab, so that is the one to repaint:
        // with 4 tabs, position 4 maps to tab 3. A position of -1 fails the index check and
        // repaints nothing.
        const int old = dropPosition_ == count ? count - 1 : dropPosition_;
        if (IsValidIndex(old)) {
            CTabItem& tab = m_tabs[old];
            if (tab.state == CTabItem::kHot) tab.state = CTabItem::kNormal;
            RedrawItem(tab);
        }
        dropPosition_ = position;
        if (position >= 0) {
            WTL::CClientDC dc(m_hWnd);
            DrawMarker(dc, position);
        }
    }
    DoDragging(static_cast<DWORD>(keys));
    // Windows ends a leave request once it has sent WM_MOUSELEAVE, so the request is made again
    // with each move over a valid position.
    if (dropPosition_ != -1) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
}

// The marker is 3 pixels thick and lies inside a tab: at the leading edge of the tab it precedes,
// or at the trailing edge of the last tab for the end position. A tab from 100 to 200 gives 101 to
// 104 or 196 to 199. An invalid position gives an empty rectangle, which DrawMarker skips.
RECT CSuperTabCtrl::MarkerRect(int position) {
    const int count = CTabCtrlTemplate::GetCount();
    if (position < 0 || position > count || count == 0) return RECT{};
    RECT tab{};
    GetTabRect(position < count ? position : count - 1, &tab);
    if (m_horizontal) {
        const long x = position < count ? tab.left + 1 : tab.right - 4;
        return RECT{x, tab.top + 2, x + 3, tab.bottom - 2};
    }
    const long y = position < count ? tab.top + 1 : tab.bottom - 4;
    return RECT{tab.left + 2, y, tab.right - 2, y + 3};
}

void CSuperTabCtrl::DrawMarker(HDC dc, int position) {
    const RECT marker = MarkerRect(position);
    if (::IsRectEmpty(&marker)) return;
    WTL::CDCHandle(dc).FillSolidRect(&marker, static_cast<COLORREF>(dragFlagColor_));
}

void CSuperTabCtrl::DrawDropMarker(HDC dc) {
    // All three conditions are needed: a position set by the drop-target operations alone does not
    // show a marker here.
    if (dropPosition_ >= 0 && m_leftButtonDown && IsDragging()) DrawMarker(dc, dropPosition_);
}

// The dragged band of the strip with, under it, the page scaled to the
// preview; both rendered through WM_PRINTCLIENT, so the image does not
// depend on what the screen shows.
HBITMAP STDMETHODCALLTYPE CSuperTabCtrl::CreateDragImage() {
    if (!IsValidIndex(dragSource_) || !HasWindow()) return nullptr;
    const long bandWidth = Width(dragBand_), bandHeight = Height(dragBand_);
    // The same width rule as in TryStartDrag, so the picture matches dragRect_ and its region.
    const long width = std::max(bandWidth, static_cast<long>(preview_.cx));
    const long height = bandHeight + preview_.cy;
    if (width <= 0 || height <= 0) return nullptr;
    WTL::CClientDC screen(m_hWnd);
    WTL::CBitmap image;
    if (!image.CreateCompatibleBitmap(screen, width, height)) return nullptr;
    WTL::CDC dc;
    if (!dc.CreateCompatibleDC(screen)) return nullptr;
    const HBITMAP oldImage = dc.SelectBitmap(image);
    {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        WTL::CBitmap strip;
        WTL::CDC stripDc;
        // The whole client area is rendered into a bitmap of its own, as WM_PRINTCLIENT paints
        // from the window's origin; the band is then copied out of it.
        if (strip.CreateCompatibleBitmap(screen, Width(client), Height(client)) && stripDc.CreateCompatibleDC(screen)) {
            const HBITMAP old = stripDc.SelectBitmap(strip);
            ::SendMessageW(m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(stripDc.m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
            ::BitBlt(dc, 0, 0, bandWidth, bandHeight, stripDc, dragBand_.left, dragBand_.top, SRCCOPY);
            stripDc.SelectBitmap(old);
        }
    }
    IUIComponent* page = PageAt(dragSource_);
    const HWND pageWindow = GetComponentHWND(page);
    if (preview_.cx > 0 && preview_.cy > 0 && pageWindow) {
        RECT pageRect{};
        ::GetClientRect(pageWindow, &pageRect);
        WTL::CBitmap picture;
        WTL::CDC pictureDc;
        if (picture.CreateCompatibleBitmap(screen, Width(pageRect), Height(pageRect)) &&
            pictureDc.CreateCompatibleDC(screen)) {
            const HBITMAP old = pictureDc.SelectBitmap(picture);
            ::SendMessageW(pageWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pictureDc.m_hDC),
                           PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
            // Skips as many rows at the top of the page as the band is high, limited to the page's
            // height so that the source height cannot turn negative. With a band of 50 and a page
            // of 650, rows 50 to 650 are scaled.
            const long from = std::min(bandHeight, Height(pageRect));
            ::SetStretchBltMode(dc, HALFTONE);
            ::StretchBlt(dc, 0, bandHeight, preview_.cx, preview_.cy, pictureDc, 0, from, Width(pageRect),
                         Height(pageRect) - from, SRCCOPY);
            pictureDc.SelectBitmap(old);
        }
    }
    // A bitmap can be selected into only one device context at a time, so it has to leave this one
    // before it is handed out.
    dc.SelectBitmap(oldImage);
    // Detach passes ownership to the caller; otherwise the destructor of image would delete the
    // bitmap.
    return image.Detach();
}

// ---------------------------------------------------------------------------
// Drop target: without "EnableDrag" every operation answers 1 and changes
// nothing

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::OnDragEnter(IUIDragObject*, DWORD, long x, long y) {
    if (!enableDrag_ || !HasWindow()) return S_FALSE;
    POINT pt{x, y};
    ::ScreenToClient(m_hWnd, &pt);
    dropPosition_ = HitTest(pt);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::OnDragOver(IUIDragObject*, DWORD, long x, long y) {
    if (!enableDrag_ || !HasWindow()) return S_FALSE;
    POINT pt{x, y};
    ::ScreenToClient(m_hWnd, &pt);
    const int position = InsertPositionAt(pt);
    // Repaints only on a change, not for each mouse movement reported.
    if (position != dropPosition_) {
        dropPosition_ = position;
        Invalidate(TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::OnDragLeave() {
    if (!enableDrag_) return S_FALSE;
    // The source is kept, since a drag that leaves may come back; only OnDrop clears both.
    dropPosition_ = -1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::OnDrop(IUIDragObject*, long, long) {
    if (!enableDrag_) return S_FALSE;
    // No tab is moved here. After this CmdGetDrag reports -1 for both ends, so whoever carries out
    // the move must read them earlier.
    dropPosition_ = -1;
    dragSource_ = -1;
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}
