/*
 * Shows a scrollable grid of application icons with titles, badges, tooltips and blinking
 * highlights. Relayout derives the grid, the scroll track and the thumb from the window size and
 * the item count, and the painting, the tooltips and the blinking read those results. Grid
 * positions count from 1, with 0 meaning none, and cells are kept in content coordinates, from
 * which the scroll offset is subtracted at the point of use. The thumb itself holds the scroll
 * position. OnEvent routes window messages to the handlers, and OnDestroy ends timers, dragging
 * and tooltips.
 */
#include "panels/app_box_component.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>

#include "core/core_services.h"
#include "core/drop_target_hit_test.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/window_tool_tip.h"

IMPLEMENT_UI_COMPONENT_CLASS(CAppBoxComponent, L"AppBoxComponent");

void CAppBoxComponent::BuildPropertyMap() {
    using C = CAppBoxComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(941, L"ItemChooseBackgroundImage", &C::GetImageProp<kItemChooseBackground>,
               &C::SetImageProp<kItemChooseBackground>)
        .Named(942, L"CloseButtonlImage", &C::GetImageProp<kCloseButton>, &C::SetImageProp<kCloseButton>)
        .Named(943, L"EditeStateImage", &C::GetImageProp<kEditState>, &C::SetImageProp<kEditState>)
        .Named(947, L"HotCloseButtonlImage", &C::GetImageProp<kHotCloseButton>, &C::SetImageProp<kHotCloseButton>)
        .Named(944, L"DefaultHotItemlImage", &C::GetImageProp<kDefaultHotItem>, &C::SetImageProp<kDefaultHotItem>)
        .Named(945, L"MidLinelImage", &C::GetImageProp<kMidLine>, &C::SetImageProp<kMidLine>)
        .Named(946, L"HotItemBackgroundImage", &C::GetImageProp<kHotItemBackground>,
               &C::SetImageProp<kHotItemBackground>)
        .Named(949, L"NewItemIconImage", &C::GetImageProp<kNewItemIcon>, &C::SetImageProp<kNewItemIcon>)
        .Named(948, L"ScrollBarImage", &C::GetImageProp<kScrollBar>, &C::SetImageProp<kScrollBar>)
        .Named(950, L"ScrollBarSelectedImage", &C::GetImageProp<kScrollBarSelected>,
               &C::SetImageProp<kScrollBarSelected>)
        .Named(951, L"CloseWindowButtonImage", &C::GetImageProp<kCloseWindowButton>,
               &C::SetImageProp<kCloseWindowButton>)
        .Named(952, L"CloseWindowButtonSelected", &C::GetImageProp<kCloseWindowButtonSelected>,
               &C::SetImageProp<kCloseWindowButtonSelected>)
        .Named(953, L"HotItemBackgroundLineImage", &C::GetImageProp<kHotItemBackgroundLine>,
               &C::SetImageProp<kHotItemBackgroundLine>)
        .Named(954, L"AppStoreButtonImage", &C::GetImageProp<kAppStoreButton>, &C::SetImageProp<kAppStoreButton>)
        .Named(955, L"AppStoreButtonSelected", &C::GetImageProp<kAppStoreButtonSelected>,
               &C::SetImageProp<kAppStoreButtonSelected>)
        .FinishWindow();
}

namespace {

using core::PointOf;

// An empty thumb means that there is nothing to scroll; the scrolling and drawing code tests for
// it before using the thumb.
bool IsEmptyThumb(const RECT& thumb) noexcept { return thumb.bottom <= thumb.top; }

Gdiplus::Rect NaturalRect(const CSmartImage& image, int x, int y) {
    const SIZE size = image.GetSingleImageSize();
    return Gdiplus::Rect(x, y, size.cx, size.cy);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CAppBoxComponent::CAppBoxComponent() {
    m_dwStyle = CAppBoxWindowImpl::GetWndStyle(0);
    badge_.SetImage(kBadgeImage, false, false);
    mobileMark_.SetImage(kMobileImage, false, false);
    hotListBk_.SetImage(kHotListImage, false, false);
    hotListHotBk_.SetImage(kHotListHotImage, false, false);
    // Badge and mobile mark at their own size, the hot-list pieces stretched.
    for (CSmartImage* image : {&badge_, &mobileMark_, &hotListBk_, &hotListHotBk_}) {
        image->m_nDrawMode = CSmartImage::kStretch;
        image->m_nFrameCount = 1;
    }
}

CAppBoxComponent::~CAppBoxComponent() = default;

bool CAppBoxComponent::QueryOwnInterface(const wchar_t* iid, void** out) {
    return core::QueryDragInterfaces(*this, iid, out);
}

HRESULT STDMETHODCALLTYPE CAppBoxComponent::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    return core::HitTestScreenPoint(HasWindow() ? m_hWnd : nullptr, point, inside);
}

// ---------------------------------------------------------------------------
// Properties

long CAppBoxComponent::GetImagePath(const CResImageObjectPtr& image, VARIANT* out) {
    return core::PropGetString(image.Raw() ? image->GetImageFile() : L"", out);
}

long CAppBoxComponent::SetImagePath(CResImageObjectPtr& image, const VARIANT& value) {
    // A value that is not a string, or a null string, counts as an empty path; the setter still
    // answers S_OK.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    image.MarkAssigned();
    image.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

Gdiplus::Bitmap* CAppBoxComponent::Bitmap(int slot) const noexcept {
    const CResImageObjectPtr& image = images_[slot];
    return image.Raw() ? image->GetImage() : nullptr;
}

// ---------------------------------------------------------------------------
// Layout

int CAppBoxComponent::ScrollOffset() const noexcept {
    const int trackHeight = track_.bottom - track_.top;
    // Without a usable track, with content that fits the track, or without a thumb, the content
    // stays at the top. The first test also keeps the division below from dividing by zero.
    if (trackHeight <= 0 || trackHeight >= contentHeight_ || IsEmptyThumb(thumb_)) return 0;
    // The offset is computed from the thumb and not stored. With a track of 300 and content of
    // 900, a thumb 50 below the track top gives 50 x 900 / 300 = 150. The product is taken in 64
    // bits so that it cannot overflow an int.
    return static_cast<int>(static_cast<long long>(thumb_.top - track_.top) * contentHeight_ / trackHeight);
}

POINT CAppBoxComponent::IconOrigin(int position) const noexcept {
    // Without a grid or with a position below 1 the answer is the place of the first icon, which
    // also avoids a division by zero columns.
    if (columns_ <= 0 || position < 1) return POINT{gridLeft_ + hgap_, gridTop_ + vgap_};
    // With 4 columns, position 6 is column 1 and row 1, both counted from 0. The result ignores
    // scrolling; callers subtract ScrollOffset themselves.
    const int c = (position - 1) % columns_;
    const int r = (position - 1) / columns_;
    return POINT{gridLeft_ + c * colPitch_ + hgap_, gridTop_ + r * rowPitch_ + vgap_};
}

void CAppBoxComponent::Relayout(bool repaint) {
    if (!HasWindow()) return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Relative to the window's own corner: a 300 x 200 window gives 275, 179, 294, 199.
    closeTip_ = RECT{width - 25, height - 21, width - 6, height - 1};

    const int count = static_cast<int>(items_.size());
    const int available = width - 2 * kSideMargin;
    const int minColumn = kIconSize + 2 * kMinGap;
    gridLeft_ = kSideMargin;
    gridTop_ = 0;
    vgap_ = kVerticalGap;
    // This test guarantees at least one column in the other branch, so the divisions by columns_
    // there are valid.
    if (count == 0 || available < minColumn) {
        // Nothing to lay out; the thumb, the tools and the picture follow.
        columns_ = 0;
        rows_ = 0;
        hgap_ = 0;
        contentHeight_ = 0;
        grid_ = RECT{gridLeft_, gridTop_, gridLeft_, gridTop_};
    } else {
        // An available width of 400 with a minimum column of 60 holds 6 columns. Four items get
        // just 4, so a short list spreads over the whole width.
        columns_ = std::min(count, available / minColumn);
        // The width left over by the icons is shared among the columns and then halved for the two
        // sides of an icon. Both divisions round down, so a few pixels may stay unused at the
        // right.
        hgap_ = ((available - kIconSize * columns_) / columns_) / 2;
        colPitch_ = kIconSize + 2 * hgap_;
        rowPitch_ = kRowPitch;
        // Rounded up, so a partly filled last row counts: 10 items in 4 columns make 3 rows.
        rows_ = (count + columns_ - 1) / columns_;
        grid_ = RECT{gridLeft_, gridTop_, gridLeft_ + colPitch_ * columns_, gridTop_ + rowPitch_ * rows_};
        contentHeight_ = rowPitch_ * rows_ + gridTop_;
    }

    // The thumb keeps its distance from the track top, inside the track.
    int distance = IsEmptyThumb(thumb_) ? 0 : thumb_.top - track_.top;
    // The distance above was measured against the old track, so the track may be replaced only
    // from here on.
    scrollX_ = width - scrollBarWidth_ - 2;
    track_ = RECT{scrollX_, 1, scrollX_ + scrollBarWidth_, height - 13};
    const int trackHeight = track_.bottom - track_.top;
    // Starts as an empty thumb and stays so when there is no content or the content is shorter
    // than the track.
    thumb_ = RECT{scrollX_, 1, scrollX_, 1};
    if (contentHeight_ > 0 && trackHeight > 0) {
        // The thumb takes the same share of the track as the track takes of the content: a track
        // of 300 with content of 900 gives 100.
        const int thumbHeight = static_cast<int>(static_cast<long long>(trackHeight) * trackHeight / contentHeight_);
        if (thumbHeight <= trackHeight) {
            // After a resize the old distance may no longer fit. With a track of 300 and a thumb
            // of 100, a distance of 250 becomes 200.
            distance = std::max(0, std::min(distance, trackHeight - thumbHeight));
            thumb_ = RECT{scrollX_, track_.top + distance, scrollX_ + scrollBarWidth_,
                          track_.top + distance + thumbHeight};
        }
    }

    // Tool rectangles come from the grid and the scroll offset, so they are rebuilt after both are
    // settled, even when no repaint is asked for.
    RebuildToolTips();
    if (repaint) Invalidate(TRUE);
}

void CAppBoxComponent::MoveThumbTo(int top) noexcept {
    if (IsEmptyThumb(thumb_)) return;
    const int thumbHeight = thumb_.bottom - thumb_.top;
    top = std::min(top, static_cast<int>(track_.bottom) - thumbHeight);
    // The top limit is applied last and therefore wins if the two limits ever conflict. The
    // thumb's height is kept.
    top = std::max(top, static_cast<int>(track_.top));
    thumb_.top = top;
    thumb_.bottom = top + thumbHeight;
}

void CAppBoxComponent::ScrollByWheel(short delta) {
    // Only whole notches count: a delta of 240 is 2 notches, while 60 is none and is dropped, not
    // saved for the next message.
    const int notches = (delta < 0 ? -delta : delta) / WHEEL_DELTA;
    if (notches == 0 || IsEmptyThumb(thumb_) || contentHeight_ <= 0) return;
    const int trackHeight = track_.bottom - track_.top;
    if (trackHeight <= 0) return;
    // One notch scrolls the content by a quarter of the track height, so a track of 300 gives 75
    // pixels.
    const int step = notches * (trackHeight / 4);
    const int offset = ScrollOffset() + (delta > 0 ? -step : step);
    // The reverse of ScrollOffset: with a track of 300 and content of 900, offset 225 puts the
    // thumb 75 below the track top. The offset may be negative or too large here, because
    // MoveThumbTo limits the result.
    MoveThumbTo(track_.top + static_cast<int>(static_cast<long long>(offset) * trackHeight / contentHeight_));
    Invalidate(FALSE);
    // Has to follow the thumb's move, since the tools are placed by the new scroll offset.
    RebuildToolTips();
}

// ---------------------------------------------------------------------------
// Tooltips

bool CAppBoxComponent::EnsureToolTip() {
    // The handle is checked as well as the pointer value, so a tooltip window that is already gone
    // gets created again.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) return true;
    m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | core::kWindowToolTipStyle, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (!m_hToolTip) return false;
    // Held in a member because WM_SETFONT does not hand the font over: it has to stay alive as
    // long as the tooltip window uses it.
    tipFont_.SetFont(GetDefaultFontName(), -12, 400);
    ::SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.GetFont()), FALSE);
    return true;
}

void CAppBoxComponent::RebuildToolTips() {
    if (!HasWindow() || !EnsureToolTip()) return;
    const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();

    // Drop every tool of the last build.
    for (;;) {
        // Index 0 is asked for each time, because deleting the first tool moves the next one into
        // its place. The loop ends when no tool is left.
        TTTOOLINFOW tool{};
        tool.cbSize = core::kToolInfoSize;
        if (!::SendMessageW(m_hToolTip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) break;
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int height = window.bottom - window.top;
    UINT_PTR nextId = 1;
    const auto add = [&](RECT rc, const wchar_t* text) {
        // Texts that are empty, such as those of a mode that is off, and rectangles wholly below
        // the window get no tool. One that crosses the lower edge is cut there.
        if (!text || !*text || rc.top >= height) return;
        if (rc.bottom > height) rc.bottom = height;
        TTTOOLINFOW tool{};
        tool.cbSize = core::kToolInfoSize;
        // With TTF_SUBCLASS the tooltip watches the box window's mouse messages itself, so they
        // need not be relayed to it.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = nextId++;
        tool.rect = rc;
        tool.lpszText = const_cast<wchar_t*>(text);
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };

    if (columns_ > 0) {
        const ATL::CString shortcut = editMode_ ? core::LoadStringByKey(table, kShortcutTipKey) : ATL::CString();
        const ATL::CString remove = deleteMode_ ? core::LoadStringByKey(table, kDeleteTipKey) : ATL::CString();
        const int offset = ScrollOffset();
        int position = 1;
        for (const AppBoxItem& item : items_) {
            const POINT origin = IconOrigin(position++);
            const int x = origin.x;
            const int y = origin.y - offset;
            if (y >= height) break;  // this row and the rest lie below the window
            if (!item.text.empty()) {
                // The title area and the icon are separate tools with the same text, so the tip
                // appears over either.
                add(RECT{x - 5, y + 47, x + 50, y + 62}, item.text.c_str());
                add(RECT{x, y, x + kIconSize, y + kIconSize}, item.text.c_str());
            }
            const RECT button{x + kButtonX, y + kButtonY, x + kButtonX + kButtonSize, y + kButtonY + kButtonSize};
            if (editMode_) add(button, shortcut.GetString());
            if (deleteMode_) add(button, remove.GetString());
        }
    }
    if (closeTip_.bottom > closeTip_.top) {
        const ATL::CString close = core::LoadStringByKey(table, kCloseTipKey);
        add(closeTip_, close.GetString());
    }
}

// ---------------------------------------------------------------------------
// Blinking

void CAppBoxComponent::StartBlinkTimer() {
    // The flag is set only when the timer really started.
    if (HasWindow() && ::SetTimer(m_hWnd, kBlinkTimer, kBlinkPeriod, nullptr)) blinkTimer_ = true;
}

void CAppBoxComponent::StopBlinkTimer() {
    if (HasWindow()) ::KillTimer(m_hWnd, kBlinkTimer);
    blinkTimer_ = false;
}

void CAppBoxComponent::BlinkTick() {
    if (!HasWindow()) return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    // Remembers the width these positions were computed for; UIDrawClient leaves the blinking
    // cells out while the window has another width.
    blinkWidth_ = window.right - window.left;
    if (blink_.empty()) {
        StopBlinkTimer();
        return;
    }
    for (auto it = blink_.begin(); it != blink_.end();) {
        // Looked up again on every tick, because the item may have moved or left the list. A
        // position of 0 ends the record, as does reaching the tick limit.
        const int position = PositionOf(it->id);
        if (position == 0 || it->ticks >= kBlinkTicks) {
            it = blink_.erase(it);
            continue;
        }
        it->position = position;
        if (columns_ > 0) {
            const POINT origin = IconOrigin(position);
            // The highlight cell begins 7 pixels left of and above the icon; UIDrawClient adds the
            // 7 back when it draws the item on top.
            it->x = origin.x - 7;
            it->y = origin.y - 7;
        }
        // Even ticks hide the cell and odd ones show it: the first tick of a record, number 0,
        // hides it and the next one shows it.
        it->visible = (it->ticks % 2) != 0 ? 1 : 0;
        ++it->ticks;
        // Positions are fresh again, so the drawing that OnSize suspended may resume.
        resized_ = false;
        ++it;
    }
    // The last record gone: no tick is needed to find the list empty.
    if (blink_.empty()) StopBlinkTimer();
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Messages

void CAppBoxComponent::OnWindowCreated(core::CreationSource) {
    // The thumb and the line image as the properties give them now.
    thumbImage_.SetImage(images_[kScrollBar]->GetImageFile(), false, false);
    thumbSelectedImage_.SetImage(images_[kScrollBarSelected]->GetImageFile(), false, false);
    hotLineImage_.SetImage(images_[kHotItemBackgroundLine]->GetImageFile(), false, false);
    for (CSmartImage* image : {&thumbImage_, &thumbSelectedImage_, &hotLineImage_}) {
        image->m_nDrawMode = CSmartImage::kStretch;
        image->m_nFrameCount = 1;
    }
    Gdiplus::Bitmap* bar = thumbImage_.GetImage();
    // Without an image the bar has no width, and DrawThumb then draws nothing. Relayout needs this
    // width, so it runs last.
    scrollBarWidth_ = bar ? static_cast<int>(bar->GetWidth()) : 0;
    Relayout(false);
}

core::EventAnswer CAppBoxComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    const POINT p = PointOf(e.lParam);
    switch (e.msg) {
    case WM_CREATE: OnCreate(); return result = 0, A::Handled;
    case WM_DESTROY: OnDestroy(); return A::Default;
    case WM_SIZE: OnSize(); return A::Default;
    case WM_COMMAND:
        if (!IsCommand(reinterpret_cast<const CommandRecord*>(e.wParam), kShortcutCommand)) return A::Default;
        OnMenuCommand();
        return result = 0, A::Handled;
    case WM_TIMER:
        if (e.wParam == static_cast<WPARAM>(kBlinkTimer)) BlinkTick();
        else if (e.wParam == static_cast<WPARAM>(kShortcutTimer)) ShortcutTick();
        else return A::Default;
        return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(e.wParam, p); return result = 0, A::Handled;
    case WM_LBUTTONDOWN:
        // The scroll bar gets the press first. If it takes it, no item press begins and
        // buttonDown_ stays as it was.
        if (!ScrollBarButtonDown(p)) {
            buttonDown_ = true;
            OnLButtonDown(p);
            buttonDownPoint_ = p;
        }
        return result = 0, A::Handled;
    case WM_LBUTTONUP:
        // A release that ends a thumb drag is not passed on as a release over an item.
        if (thumbDrag_) EndThumbDrag();
        else OnLButtonUp(p);
        return result = 0, A::Handled;
    case WM_RBUTTONDOWN: return result = OnRButtonDown(p), A::Handled;
    case WM_MOUSEWHEEL: {
        const MouseWheelEventArgs wheel(e.wParam, e.lParam);
        ScrollByWheel(wheel.delta);
        // Wheel messages carry screen coordinates, unlike the button and move messages. The hover
        // is worked out again because the items have moved under a pointer that may be standing
        // still.
        POINT at{wheel.x, wheel.y};
        if (HasWindow() && ::ScreenToClient(m_hWnd, &at)) UpdateHover(at);
        return result = 0, A::Handled;
    }
    case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(e.lParam)); return result = 0, A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CAppBoxComponent::OnCreate() {
    CUIDropTargetBase::Register(m_hWnd);
    CUIDropTargetBase::AddType(kDragType);
    m_font.SetFont(GetDefaultFontName(), -12, 400);
}

void CAppBoxComponent::OnDestroy() {
    StopBlinkTimer();
    blink_.clear();
    CUIDropTargetBase::UnRegister(m_hWnd);
    // An item on its way out (the parent let it go, the image travels) is
    // gone for good; one the parent was still being asked about is not.
    const bool animating = shortcutTimer_;
    StopShortcutTimer();
    // Needs shortcutId_, so the ID is reset only after this call; whether the animation ran was
    // noted before the timer was stopped.
    if (animating && shortcutId_ > 0) Notify(kNotifyMovedOut, shortcutId_);
    shortcutId_ = -1;
    shortcutStep_ = 0;
    restTicks_ = kShortcutRestTicks;
    // No drag window outlives the box's window.
    if (GetDragObject() || IsDragging()) EndDrag(m_hWnd);
    dragKind_ = 2;
    dragSource_ = -1;
    insertPos_ = -1;
    buttonDown_ = false;
    thumbDrag_ = false;
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    // Cleared so that EnsureToolTip makes a new tooltip if the component gets a window again.
    m_hToolTip = nullptr;
}

void CAppBoxComponent::OnSize() {
    // Hovered and pressed positions are dropped, since another item may lie under the pointer
    // after the resize.
    hovered_ = 0;
    pressed_ = 0;
    // Keeps UIDrawClient from drawing blinking cells at places computed for the old size, until
    // BlinkTick has placed them anew.
    resized_ = true;
    Relayout(false);
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CAppBoxComponent::UIDrawBkGnd(HDC, RECT*) { return S_OK; }

void CAppBoxComponent::DrawBadgeNumber(WTL::CDCHandle& dc, long count, int x, int y) {
    wchar_t text[16] = {};
    // A 32-bit long needs at most 11 characters with its sign, so it fits the 16 with the
    // terminator.
    std::swprintf(text, 16, L"%ld", count);
    const int length = static_cast<int>(std::wcslen(text));
    RECT measure{0, 0, 0, 0};
    dc.DrawText(text, length, &measure, kBadgeMeasure);
    const int tw = measure.right - measure.left;
    const int th = measure.bottom - measure.top;
    RECT box{};
    // Centres the number on the badge: a badge 18 wide and text 6 wide leave 6 on each side.
    // badgeSize_ is set by DrawItem when it draws the badge picture.
    box.left = x + kBadgeX + (badgeSize_.cx - tw) / 2;
    box.top = y - 7 + (badgeSize_.cy - th) / 2;
    box.right = box.left + tw;
    box.bottom = box.top + th + 2;
    const COLORREF old = dc.SetTextColor(kBadgeTextColour);
    dc.DrawText(text, length, &box, kBadgeFormat);
    dc.SetTextColor(old);
}

void CAppBoxComponent::DrawItem(WTL::CDCHandle& dc, Gdiplus::Graphics& graphics, const AppBoxItem& item, int x, int y) {
    if (!item.text.empty()) {
        RECT title{x - 5, y + 47, x + 49, y + 63};
        const COLORREF old = dc.SetTextColor(kTitleColour);
        dc.DrawText(item.text.c_str(), static_cast<int>(item.text.size()), &title, kTitleFormat);
        dc.SetTextColor(old);
    }
    if (Gdiplus::Bitmap* icon = item.image.Raw() ? item.image->GetImage() : nullptr)
        graphics.DrawImage(icon, x, y, kIconSize, kIconSize);

    // These corner pictures exclude each other, in this order: edit mark, delete button, message
    // badge, new mark. A mode whose picture is not loaded falls through to the next case.
    if (editMode_ && Bitmap(kEditState)) {
        graphics.DrawImage(Bitmap(kEditState), x + kButtonX, y + kButtonY, kButtonSize, kButtonSize);
    } else if (deleteMode_ && !item.cannotDelete && Bitmap(kCloseButton)) {
        graphics.DrawImage(Bitmap(kCloseButton), x + kButtonX, y + kButtonY, kButtonSize, kButtonSize);
    } else if (item.msgCount > 0) {
        if (badge_.HasImage()) {
            const Gdiplus::Rect rect = NaturalRect(badge_, x + kBadgeX, y + kBadgeY);
            badge_.DrawImage(graphics, rect, 1, 1.0f);
            badgeSize_ = SIZE{rect.Width, rect.Height};
        }
    } else if (item.newFlag && Bitmap(kNewItemIcon)) {
        graphics.DrawImage(Bitmap(kNewItemIcon), x + kNewMarkX, y + kNewMarkY, kNewMarkWidth, kNewMarkHeight);
    }
    if (item.mobile && mobileMark_.HasImage())
        mobileMark_.DrawImage(graphics, NaturalRect(mobileMark_, x + kMobileX, y + kMobileY), 1, 1.0f);
    if (item.msgCount > 0) {
        // GDI+ may hold its drawing back, while the number is drawn with plain GDI. Without the
        // flush the badge could land on top of the number.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        DrawBadgeNumber(dc, item.msgCount, x, y);
    }
}

void CAppBoxComponent::DrawThumb(Gdiplus::Graphics& graphics) {
    if (IsEmptyThumb(thumb_) || thumb_.right <= thumb_.left) return;
    // Both pictures must be present, even though just one is drawn, so the thumb does not vanish
    // or appear on hover.
    if (!thumbImage_.HasImage() || !thumbSelectedImage_.HasImage()) return;
    const CSmartImage& image = thumbHover_ ? thumbSelectedImage_ : thumbImage_;
    image.DrawImage(graphics,
                    Gdiplus::Rect(thumb_.left, thumb_.top, thumb_.right - thumb_.left, thumb_.bottom - thumb_.top),
                    6, 1.0f);
}

HRESULT CAppBoxComponent::UIDrawClient(HDC hdc, RECT*) {
    if (!hdc || !HasWindow()) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int offset = ScrollOffset();
    const int count = static_cast<int>(items_.size());
    {
        WTL::CDCHandle dc(hdc);
        WTL::CSaveDC saved(hdc);
        dc.SelectFont(font_.GetFont());
        dc.SetBkMode(TRANSPARENT);
        Gdiplus::Graphics graphics(hdc);

        // Items, in content coordinates moved up by the offset; only the
        // rows that reach into the window.
        if (columns_ > 0) {
            int position = 1;
            for (const AppBoxItem& item : items_) {
                const POINT origin = IconOrigin(position);
                const int top = origin.y - vgap_ - offset;
                // Rows run downwards in list order, so the first one below the window ends the
                // loop.
                if (top >= client.bottom) break;
                // A row scrolled out above the window is skipped, but its position is still
                // counted.
                if (top + rowPitch_ > client.top) {
                    // The pressed item is drawn one pixel to the right and down.
                    const int shift = position == pressed_ ? 1 : 0;
                    DrawItem(dc, graphics, item, origin.x + shift, origin.y - offset + shift);
                }
                ++position;
            }
        }
        Gdiplus::Bitmap* choose = Bitmap(kItemChooseBackground);
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // Cells are drawn only while their stored places match the current window: no resize since
        // the last tick and the same width.
        if (!blink_.empty() && !resized_ && choose && blinkWidth_ == window.right - window.left) {
            for (const AppBoxFlashRecord& record : blink_) {
                if (record.visible != 1 || record.position == pressed_) continue;
                // The list may have become shorter since the last tick, so the position is checked
                // before it is used to step through the items.
                if (record.position < 1 || record.position > count || record.y == -1) continue;
                const int by = record.y - offset;
                graphics.DrawImage(choose, static_cast<int>(record.x), by, kCellWidth, kCellHeight);
                auto it = items_.begin();
                std::advance(it, record.position - 1);
                // The highlight covers the item drawn in the first pass, so the item is drawn
                // again over it.
                DrawItem(dc, graphics, *it, record.x + 7, by + 7);
            }
        }
        // A press suppresses the hover highlight, which would otherwise cover the shifted item.
        // Drawn after the blinking cells, it lies above them.
        if (pressed_ == 0 && hovered_ >= 1 && hovered_ <= count && hoverFlag_ && choose) {
            const int by = hoverCell_.y - offset;
            graphics.DrawImage(choose, static_cast<int>(hoverCell_.x), by, kCellWidth, kCellHeight);
            auto it = items_.begin();
            std::advance(it, hovered_ - 1);
            DrawItem(dc, graphics, *it, hoverCell_.x + 7, by + 7);
        }
        if (markerFlag_ && Bitmap(kMidLine)) {
            graphics.DrawImage(Bitmap(kMidLine), marker_.x - 5, marker_.y + 5 - offset, kMarkerWidth, kMarkerHeight);
            // The marker lasts for one painting; the flag has to be set again for it to appear in
            // the next.
            markerFlag_ = false;
        }
        DrawThumb(graphics);
        // Finishes pending GDI+ output before the saved state of the device context is restored.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        saved.Restore();
    }
    return S_OK;
}
