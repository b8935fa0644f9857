/*
 * Implements what the clickable items of the control share, then the link, the animated image and
 * the button, together with helpers for item lists and text. Layout stores an item's place in
 * rect_, and drawing, hit testing and repainting all rely on it, so it comes first. For the link
 * and the button, mouse events change state_, and a real change invalidates the item so that the
 * next Draw shows it. Releasing the mouse button sends the parent window a synchronous message
 * with the values given to SetNotify, and the item may no longer exist when that call returns.
 */
#include "panels/trade_management_objects.h"

#include "atl/atlgdi.h"
#include "core/ui_helpers.h"
#include "vuruzo/colorize.h"

namespace {

// DT_CALCRECT makes DrawTextW compute the rectangle without drawing anything.
constexpr UINT kMeasureFlags = DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int kOneLineHeight = 20;

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }
SIZE SizeOf(const RECT& rc) { return SIZE{Width(rc), Height(rc)}; }

void ShowHandCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_HAND)); }

// Text colour, background mode and font of a DC for one block of drawing,
// put back at the end of the scope.
class TextScope {
public:
    // SetTextColor and SetBkMode return the previous values, so colour_ and mode_ hold what the
    // destructor puts back. The font is restored by the destructor of font_, which runs after that
    // body.
    TextScope(HDC dc, COLORREF colour, HFONT font)
        : dc_(dc), colour_(::SetTextColor(dc, colour)), mode_(::SetBkMode(dc, TRANSPARENT)), font_(dc, font) {}
    ~TextScope() {
        ::SetBkMode(dc_, mode_);
        ::SetTextColor(dc_, colour_);
    }
    // A copy would put the old values back a second time, at the end of its own life.
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    HDC dc_;
    COLORREF colour_;
    int mode_;
    WTL::CSelectObject font_;
};

}  // namespace

// ---- base -------------------------------------------------------------------

BOOL CTradeManagementObject::OnTimer(UINT_PTR, HWND) { return FALSE; }
BOOL CTradeManagementObject::OnSetCursor() { return FALSE; }
void CTradeManagementObject::SetID(const std::wstring& id) { id_ = id; }
void CTradeManagementObject::SetVisible(BOOL visible) { visible_ = visible ? TRUE : FALSE; }

void CTradeManagementObject::SetNotify(int code, const std::wstring& first, const std::wstring& second) {
    // The strings are copied because the notification hands out bare pointers to them.
    code_ = code;
    first_ = first;
    second_ = second;
}

void CTradeManagementObject::InvalidateScrolledRect(const RECT& rc, HWND hwnd) {
    if (!hwnd) return;
    // Item rectangles are in content coordinates, while InvalidateRect wants client coordinates.
    // With the vertical scroll position at 100, an item whose top is 130 is repainted from 30.
    RECT shifted = rc;
    ::OffsetRect(&shifted, -::GetScrollPos(hwnd, SB_HORZ), -::GetScrollPos(hwnd, SB_VERT));
    ::InvalidateRect(hwnd, &shifted, TRUE);
}

void CTradeManagementObject::NotifyParentClicked(HWND hwnd) {
    if (!hwnd) return;
    const HWND parent = ::GetParent(hwnd);
    if (!parent) return;
    // The pointers lead into this item's own strings, so they are valid for the receiver only as
    // long as the item lives and its strings are unchanged; a receiver that deletes the item must
    // have copied them before.
    info_.code = code_;
    info_.first = first_.c_str();
    info_.second = second_.c_str();
    // The parent may delete this item while it handles the message.
    ::SendMessageW(parent, kTMItemClicked, static_cast<WPARAM>(::GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(&info_));
}

void CTradeManagementObject::SetState(int state, HWND hwnd) {
    // Mouse moves arrive in quick succession with the same state; leaving here saves a repaint for
    // each of them.
    if (state_ == state) return;
    state_ = state;
    InvalidateScrolledRect(rect_, hwnd);
}

// ---- lists ------------------------------------------------------------------

void CTradeManagementObjects::Draw(const TMObjectList& list, const TMResources& res, HDC dc, const RECT& clip) {
    for (const auto& item : list) {
        RECT meet;
        // Items and clip must use the same coordinates. Later items paint over earlier ones where
        // they overlap.
        if (item && item->IsVisible() && ::IntersectRect(&meet, &item->GetRect(), &clip)) item->Draw(res, dc, clip);
    }
}

CTradeManagementObject* CTradeManagementObjects::HitTest(const TMObjectList& list, const POINT& pt) {
    for (const auto& item : list) {
        // The first visible hit in list order wins, and the HitTest of later items is not called.
        // That matters for items such as CTradeManagementGroup, whose HitTest also updates its
        // hovered child.
        if (item && item->IsVisible() && item->HitTest(pt)) return item.get();
    }
    return nullptr;
}

void CTradeManagementObjects::DeleteAll(TMObjectList& list) {
    TMObjectList doomed;
    // The list is emptied before the first item is destroyed, so a destructor that reaches the
    // list finds it empty rather than half deleted.
    doomed.swap(list);
    doomed.clear();
}

// ---- text -------------------------------------------------------------------

std::vector<TMTextLine> WrapTMText(HDC dc, const std::wstring& text, const RECT& rc) {
    // Breaks the text wherever the width runs out, even inside a word. Each line's rectangle
    // starts at that line's top but keeps the bottom of rc. The font must already be selected into
    // dc.
    std::vector<TMTextLine> lines;
    const int width = Width(rc);
    const int length = static_cast<int>(text.size());
    RECT line = rc;
    int pos = 0;
    while (pos < length) {
        int fit = 0;
        SIZE extent{};
        // A width too small for one character gives fit 0; without this exit pos would stand still
        // and the loop would not end.
        if (!::GetTextExtentExPointW(dc, text.c_str() + pos, length - pos, width, &fit, nullptr, &extent) || fit < 1)
            break;
        const int lineHeight = extent.cy;
        // True when no full line fits below this one and text remains, so this line takes all the
        // rest and is marked for an ellipsis. With a height of 45 and lines of 16, the first
        // leaves 29 and is ordinary; the second leaves 13, less than 16, and becomes the last.
        if (Height(line) - lineHeight < lineHeight && pos + fit < length) {
            lines.push_back(TMTextLine{pos, length - pos, line, true});
            break;
        }
        lines.push_back(TMTextLine{pos, fit, line, false});
        line.top += lineHeight;
        pos += fit;
    }
    return lines;
}

SIZE MeasureTMText(HDC dc, const std::wstring& text, UINT extraFlags) {
    RECT rc{0, 0, 0, 0};
    // Empty text skips the call and measures 0 by 0. Otherwise the result depends on the font
    // selected into dc, which the caller must set.
    if (!text.empty()) ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, kMeasureFlags | extraFlags);
    return SizeOf(rc);
}

// ---- link -------------------------------------------------------------------

CTradeManagementLink::CTradeManagementLink(const TMResources& res) : font_(res.currentFont) {}

void CTradeManagementLink::SetColours(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    normal_ = normal;
    hot_ = hot;
    pressed_ = pressed;
    disabled_ = disabled;
}

COLORREF CTradeManagementLink::StateColour() const {
    switch (state_) {
    case kHot: return hot_;
    case kPressed: return pressed_;
    case kDisabled: return disabled_;
    default: return normal_;
    }
}

void CTradeManagementLink::Draw(const TMResources&, HDC dc, const RECT&) {
    TextScope scope(dc, StateColour(), font_);
    // Layout decides between the two ways of drawing through the height it stores: up to 20 pixels
    // means one centred line, more means lines wrapped from the top.
    if (Height(rect_) <= kOneLineHeight) {
        RECT rc = rect_;
        ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rc,
                    DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    for (const TMTextLine& line : WrapTMText(dc, text_, rect_)) {
        RECT rc = line.rect;
        // Only the last line that had to take the remaining text gets the ellipsis.
        const UINT flags = line.ellipsis ? DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE : DT_NOPREFIX | DT_SINGLELINE;
        ::DrawTextW(dc, text_.c_str() + line.start, line.count, &rc, flags);
    }
}

SIZE CTradeManagementLink::Layout(const TMResources&, const RECT& available, HDC dc) {
    WTL::CSelectObject font(dc, font_);
    const SIZE text = MeasureTMText(dc, text_);
    // Starts as one line as wide as the text, then is cut at the right edge of the slot. A slot
    // higher than 20 is taken to its full height, which makes Draw wrap the text.
    rect_ = RECT{available.left, available.top, available.left + text.cx, available.top + kOneLineHeight};
    if (rect_.right > available.right) rect_.right = available.right;
    if (Height(available) > kOneLineHeight) rect_.bottom = available.bottom;
    return SizeOf(rect_);
}

BOOL CTradeManagementLink::HitTest(const POINT& pt) { return ::PtInRect(&rect_, pt); }

BOOL CTradeManagementLink::GetToolTip(std::wstring* out) {
    if (tooltip_.empty()) return FALSE;
    // A caller that only wants to know whether there is a tooltip may pass null.
    if (out) *out = tooltip_;
    return TRUE;
}

BOOL CTradeManagementLink::OnMouseMove(const POINT&, HWND hwnd) {
    SetState(kHot, hwnd);
    return TRUE;
}

BOOL CTradeManagementLink::OnMouseLeave(HWND hwnd) {
    SetState(kNormal, hwnd);
    return TRUE;
}

BOOL CTradeManagementLink::OnLButtonDown(const POINT&, HWND hwnd) {
    SetState(kPressed, hwnd);
    return TRUE;
}

BOOL CTradeManagementLink::OnLButtonUp(const POINT&, HWND hwnd) {
    // The state changes before the notification, since the parent may delete the link while it
    // handles the message.
    SetState(kHot, hwnd);
    NotifyParentClicked(hwnd);
    return TRUE;
}

BOOL CTradeManagementLink::OnSetCursor() {
    ShowHandCursor();
    return TRUE;
}

// ---- image ------------------------------------------------------------------

CTradeManagementGif::CTradeManagementGif(HWND hwnd) { animation_.SetHostWnd(hwnd); }

void CTradeManagementGif::SetImage(const std::wstring& path) {
    animation_.SetImage(path.c_str());
    // A hidden image gets no timer here; SetVisible starts it when the image is shown.
    if (IsVisible()) animation_.StartTimer();
}

void CTradeManagementGif::SetVisible(BOOL visible) {
    CTradeManagementObject::SetVisible(visible);
    // A hidden image stopped its timer at its last tick: shown again, it
    // animates again.
    if (visible) animation_.StartTimer();
}

SIZE CTradeManagementGif::ImageSize() {
    Gdiplus::Image* frame = animation_.GetImage(-1);
    // Without a frame the layout still reserves 20 by 20 pixels.
    if (!frame) return SIZE{20, 20};
    return SIZE{static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
}

void CTradeManagementGif::Draw(const TMResources&, HDC dc, const RECT&) {
    core::DrawImageAt(dc, animation_.GetImage(-1), rect_.left, rect_.top);
}

SIZE CTradeManagementGif::Layout(const TMResources&, const RECT& available, HDC) {
    const SIZE size = ImageSize();
    rect_.left = available.left;
    rect_.right = available.left + size.cx;
    const int height = Height(available);
    if (height > 0) {
        // Centres the image in a slot that has a height: 16 pixels in a slot of 40 run from 12 to
        // 28. A slot of zero height, as the group passes, sets only the top edge.
        rect_.top = available.top + (height - size.cy) / 2;
        rect_.bottom = available.top + (height + size.cy) / 2;
    } else {
        rect_.top = available.top;
        rect_.bottom = available.top + size.cy;
    }
    return SizeOf(rect_);
}

BOOL CTradeManagementGif::HitTest(const POINT& pt) { return ::PtInRect(&rect_, pt); }

BOOL CTradeManagementGif::GetToolTip(std::wstring* out) {
    if (tooltip_.empty()) return FALSE;
    if (out) *out = tooltip_;
    return TRUE;
}

BOOL CTradeManagementGif::OnMouseMove(const POINT&, HWND) { return FALSE; }
BOOL CTradeManagementGif::OnMouseLeave(HWND) { return FALSE; }
BOOL CTradeManagementGif::OnLButtonDown(const POINT&, HWND) { return FALSE; }

BOOL CTradeManagementGif::OnLButtonUp(const POINT&, HWND hwnd) {
    NotifyParentClicked(hwnd);
    return TRUE;
}

BOOL CTradeManagementGif::OnTimer(UINT_PTR id, HWND hwnd) {
    // FALSE lets a caller that walks a list, as the group does, offer the tick to the next item.
    if (id != animation_.GetTimerId()) return FALSE;
    const BOOL changed = animation_.OnTimer(id);
    // Whether or not the frame moved, a hidden image's timer has nothing to
    // do; showing the image starts it again.
    if (!IsVisible()) animation_.StopTimer();
    if (!changed) return FALSE;
    InvalidateScrolledRect(rect_, hwnd);
    return TRUE;
}

BOOL CTradeManagementGif::OnSetCursor() {
    if (!handCursor_) return FALSE;
    ShowHandCursor();
    return TRUE;
}

// ---- button -----------------------------------------------------------------

CTradeManagementButton::CTradeManagementButton(BOOL sharedBackground) : sharedBackground_(sharedBackground) {}

void CTradeManagementButton::SetIcon(const std::wstring& path, int frames) {
    icon_.SetImage(path.c_str(), false, false);
    // Counts below 1 are raised to 1, so the image is treated as at least one frame.
    icon_.m_nFrameCount = frames > 1 ? frames : 1;
}

void CTradeManagementButton::SetBackground(const std::wstring& path, bool colorize, int frames) {
    background_.SetImage(path.c_str(), false, colorize);
    background_.m_nFrameCount = frames > 1 ? frames : 1;
}

void CTradeManagementButton::SetFrameColours(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    normal_ = normal;
    hot_ = hot;
    pressed_ = pressed;
    disabled_ = disabled;
}

COLORREF CTradeManagementButton::FrameColour() const {
    switch (state_) {
    case kHot: return hot_;
    case kPressed: return pressed_;
    case kDisabled: return disabled_;
    default: return normal_;
    }
}

void CTradeManagementButton::Draw(const TMResources& res, HDC dc, const RECT&) {
    // OnMouseMove and OnMouseLeave change the state without looking at enabled_, so a disabled
    // button is put back to kDisabled before the state picks its images and colours.
    if (!enabled_) state_ = kDisabled;
    {
        // This block ends the GDI+ object before TextScope uses the same DC for the text.
        Gdiplus::Graphics graphics(dc);
        // DrawRectangle also paints the row and column at X + Width and Y + Height, so one pixel
        // less keeps the border inside rect_: a button of 77 by 19 gets a frame of 76 by 18.
        const Gdiplus::Rect frame(rect_.left, rect_.top, Width(rect_) - 1, Height(rect_) - 1);
        // The first background available is used: the shared image, the button's own image, or a
        // drawn frame. The frame appears in the normal state only if alwaysFrame_ is set.
        if (sharedBackground_) {
            res.buttonImage.DrawImage(graphics, frame, state_, 1.0f);
        } else if (background_.HasImage()) {
            background_.DrawImage(graphics, frame, state_, 1.0f);
        } else if (frame_) {
            const COLORREF c = res.colorize ? UIColorize(FrameColour()) : FrameColour();
            if (alwaysFrame_ || state_ != kNormal) {
                Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)), 1.0f);
                graphics.DrawRectangle(&pen, frame);
            }
        }
        if (Gdiplus::Bitmap* image = icon_.GetImage()) {
            // The icon has no hot or pressed look: image 1 serves the disabled state and image 0
            // the others.
            const Gdiplus::Rect src = icon_.GetSourceImageRect(state_ == kDisabled ? 1 : 0);
            const SIZE size = icon_.GetSingleImageSize();
            Gdiplus::Rect dst;
            if (centred_) {
                // The icon may fill the area inside the border, and each side shrinks to the
                // icon's size if that is smaller. In a 24 by 24 button the area is 20 by 20: a
                // 16-pixel icon is centred at 4, while a 32-pixel one is scaled down to 20.
                dst = Gdiplus::Rect(frame.X + 2, frame.Y + 2, frame.Width - 3, frame.Height - 3);
                if (size.cx < dst.Width) {
                    dst.Width = size.cx;
                    dst.X = rect_.left + (Width(rect_) - size.cx) / 2;
                }
                if (size.cy < dst.Height) {
                    dst.Height = size.cy;
                    dst.Y = rect_.top + (Height(rect_) - size.cy) / 2;
                }
            } else {
                dst = Gdiplus::Rect(rect_.left + iconX_, rect_.top + iconY_, size.cx, size.cy);
            }
            graphics.DrawImage(image, dst, src.X, src.Y, src.Width, src.Height, Gdiplus::UnitPixel);
        }
    }
    if (text_.empty()) return;
    TextScope scope(dc, textColour_, res.currentFont);
    RECT rc = rect_;
    UINT flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (centred_) {
        flags |= DT_CENTER;
    } else {
        rc.left += textX_;
        // DT_VCENTER centres the text in what is left of the rectangle, so textY_ lowers it by
        // only about half its value, while textX_ moves the left edge in full.
        rc.top += textY_;
    }
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rc, flags);
}

SIZE CTradeManagementButton::Layout(const TMResources&, const RECT& available, HDC) {
    const int height = Height(available);
    rect_.left = available.left;
    rect_.right = available.left + width_;
    if (height > 0) {
        // Same rule as for the image: 19 pixels in a slot of 40 run from 10 to 29, and in a slot
        // of zero height at 106 they run from 106 to 125.
        rect_.top = available.top + (height - height_) / 2;
        rect_.bottom = available.top + (height + height_) / 2;
    } else {
        rect_.top = available.top;
        rect_.bottom = available.top + height_;
    }
    return SizeOf(rect_);
}

BOOL CTradeManagementButton::HitTest(const POINT& pt) { return ::PtInRect(&rect_, pt); }

BOOL CTradeManagementButton::GetToolTip(std::wstring* out) {
    if (tooltip_.empty()) return FALSE;
    if (out) *out = tooltip_;
    return TRUE;
}

BOOL CTradeManagementButton::OnMouseMove(const POINT&, HWND hwnd) {
    if (state_ != kHot) ::OutputDebugStringW(L"OnMouseMove\n");
    SetState(kHot, hwnd);
    return TRUE;
}

BOOL CTradeManagementButton::OnMouseLeave(HWND hwnd) {
    if (state_ != kNormal) ::OutputDebugStringW(L"OnMouseLeave\n");
    SetState(kNormal, hwnd);
    return TRUE;
}

BOOL CTradeManagementButton::OnLButtonDown(const POINT&, HWND hwnd) {
    if (!enabled_) return FALSE;
    if (state_ != kPressed) ::OutputDebugStringW(L"OnLButtonDown\n");
    SetState(kPressed, hwnd);
    return TRUE;
}

BOOL CTradeManagementButton::OnLButtonUp(const POINT&, HWND hwnd) {
    // A disabled button neither changes its state nor notifies the parent; FALSE tells the caller
    // that the click was not used.
    if (!enabled_) return FALSE;
    if (state_ != kHot) ::OutputDebugStringW(L"OnLButtonUp\n");
    // Must precede the notification, because SetState reads and writes members that may be gone
    // afterwards.
    SetState(kHot, hwnd);
    NotifyParentClicked(hwnd);
    // This button may be gone: nothing of it is touched from here on.
    ::OutputDebugStringW(L"NotifyParentClicked\n");
    return TRUE;
}

BOOL CTradeManagementButton::OnSetCursor() {
    if (!handCursor_) return FALSE;
    ShowHandCursor();
    return TRUE;
}
