/*
 * Places and paints one list entry and keeps its hot and fade state. The setters store only data,
 * so size, font, icon and text must be in place before Layout, which turns them into the
 * rectangles that drawing and hit testing read. Those rectangles stay unscrolled; scrolling enters
 * only as the yShift given to Draw. For buttons, FadeIn and FadeOut merely choose a direction,
 * repeated FadeStep calls move the level, and BackgroundFrame turns mode and level into a frame
 * and opacity. Every item reads the same replaceable clock.
 */
#include "lists/link_list_item.h"

#include <atomic>

#include "atl/atlgdi.h"
#include "core/ui_helpers.h"
#include "vuruzo/ui_core.h"

namespace {

std::atomic<core::TickSource> g_tickSource{nullptr};

// One fade step as the fade has always counted: the float step added in
// double precision, the sum stored as a float.
float Stepped(float level, float step) noexcept {
    return static_cast<float>(static_cast<double>(level) + static_cast<double>(step));
}

}  // namespace

core::TickSource CLinkListItem::SetTickSource(core::TickSource source) noexcept {
    return g_tickSource.exchange(source);
}

DWORD CLinkListItem::Now() noexcept {
    // Loaded once into a local, so a swap to null between the test and the call cannot lead to a
    // call through null.
    const core::TickSource source = g_tickSource.load();
    return source ? source() : ::GetTickCount();
}

// ---------------------------------------------------------------------------
// What both kinds do

void CLinkListItemCommon::SetId(const wchar_t* stringId) {
    id_ = stringId ? stringId : L"";
    // The UI core maps the string ID; one it cannot map (an empty one)
    // leaves the item without a command.
    commandId_ = -1;
    IUICore* ui = GetUICoreInstance();
    long mapped = 0;
    if (ui && !id_.empty() && SUCCEEDED(ui->MapCommandId(id_.c_str(), &mapped))) commandId_ = mapped;
}

void CLinkListItemCommon::SetText(const wchar_t* text, int xOffset, int yOffset) {
    text_ = text ? text : L"";
    textOffsetX_ = xOffset;
    textOffsetY_ = yOffset;
}

void CLinkListItemCommon::SetIcon(const wchar_t* path, int frameCount, int xOffset, int yOffset) {
    icon_.SetImage(path ? path : L"", false, false);
    icon_.m_nFrameCount = frameCount > 0 ? frameCount : 1;
    icon_.m_nDrawMode = CSmartImage::kStretch;
    iconOffsetX_ = xOffset;
    iconOffsetY_ = yOffset;
}

// A button of 100 by 32 at (0, 0) with a 16 by 16 icon and a 40 by 14 text gets its icon at x 22
// to 38, y 8 to 24, and its text at x 46 to 86, y 9 to 23; the answer is 23. A later change of
// text, icon, size or font moves nothing until the next call.
int CLinkListItemCommon::Layout(int x, int y, HDC dc) {
    rect_ = RECT{x, y, x + size_.cx, y + size_.cy};

    const SIZE icon = icon_.HasImage() ? icon_.GetSingleImageSize() : SIZE{0, 0};
    SIZE text{0, 0};
    if (!text_.empty() && dc) {
        // With DT_CALCRECT and a single line, DrawTextW widens the right edge to fit the text and
        // draws nothing, so the zero width is only a start value.
        RECT measured{0, 0, 0, 30};
        const HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
        ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
        if (old) ::SelectObject(dc, old);
        text = SIZE{measured.right - measured.left, measured.bottom - measured.top};
    }

    const int iconLeft = IconLeft(rect_.left, icon.cx, text.cx);
    const int iconTop = rect_.top + (size_.cy - icon.cy) / 2;
    iconRect_ = RECT{iconLeft, iconTop, iconLeft + icon.cx, iconTop + icon.cy};

    textRect_.left = iconRect_.right + kTextGap;
    textRect_.right = textRect_.left + text.cx;
    textRect_.top = rect_.top + (size_.cy - text.cy) / 2;
    textRect_.bottom = textRect_.top + text.cy;
    return textRect_.bottom;
}

// The point must be in the unscrolled coordinates of rect_. PtInRect leaves out the right and
// bottom edges, so of two touching items only one takes a point on the border. The visible and
// enabled flags play no part here, and a hit leaves *flag untouched.
bool CLinkListItemCommon::HitTest(POINT pt, int* flag) {
    if (::PtInRect(&rect_, pt)) {
        state_ = kHot;
        return true;
    }
    if (flag) *flag = 0;
    return false;
}

bool CLinkListItemCommon::SetState(int state) {
    if (state == state_) return false;
    state_ = state;
    return true;
}

void CLinkListItemCommon::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    state_ = kNormal;
    enabled_ = enabled;
}

void CLinkListItemCommon::DrawIconAndText(HDC dc, int yShift, COLORREF colour) {
    if (icon_.HasImage() && iconRect_.right > iconRect_.left) {
        // The Graphics object lives only inside this block, so GDI+ has let go of the dc before
        // the plain GDI text calls below use it.
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        const Gdiplus::Rect box(iconRect_.left, iconRect_.top - yShift, iconRect_.right - iconRect_.left,
                                iconRect_.bottom - iconRect_.top);
        icon_.DrawImage(graphics, box, enabled_ ? 0 : 1, 1.0f);
    }
    if (text_.empty()) return;
    // Puts the font, text colour and background mode back on return, so no item font stays
    // selected in the caller's dc.
    WTL::CSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    if (font_) ::SelectObject(dc, font_);
    RECT box = textRect_;
    ::OffsetRect(&box, 0, -yShift);
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &box, kTextFormat);
}

// ---------------------------------------------------------------------------
// Button

int CLinkListButton::BackgroundFrame(float* opacity) const noexcept {
    float alpha = 1.0f;
    int frame = state_;
    if (!enabled_) {
        frame = kDisabledFrame;
    } else if (fadeMode_ != kNoFade) {
        frame = kHot;
        alpha = fadeLevel_;
    }
    if (opacity) *opacity = alpha;
    return frame;
}

void CLinkListButton::Draw(HDC dc, int yShift) {
    if (!visible_ || !dc) return;
    if (background_ && background_->HasImage()) {
        float alpha = 1.0f;
        const int frame = BackgroundFrame(&alpha);
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        const Gdiplus::Rect box(rect_.left, rect_.top - yShift, rect_.right - rect_.left, rect_.bottom - rect_.top);
        background_->DrawImage(graphics, box, frame, alpha);
    }
    DrawIconAndText(dc, yShift, textColour_);
}

// The level is kept, so a pointer that returns during a fall makes it climb again from where it
// was. Clearing the leave time cancels the pending fall.
void CLinkListButton::FadeIn() {
    fadeMode_ = kRising;
    leaveTime_ = 0;
}

// Rising rather than falling, because only the rising branch of FadeStep looks at the leave time.
// This also restarts a fade that had already ended at full level.
void CLinkListButton::FadeOut() {
    fadeMode_ = kRising;
    leaveTime_ = Now();
}

void CLinkListButton::FadeStep() {
    if (fadeMode_ == kRising) {
        fadeLevel_ = Stepped(fadeLevel_, kFadeStep);
        // Reaching the top ends the fade only while no leave time is set; otherwise the check
        // below overrides kNoFade. With a step each 30 ms and a leave at level 0.5, the steps at
        // 30, 60, 90 and 120 ms raise it to about 0.9, and the last one turns it to falling.
        if (fadeLevel_ >= 1.0f) {
            fadeLevel_ = 1.0f;
            fadeMode_ = kNoFade;
        }
        // Left: it goes on rising for a moment, then falls.
        if (leaveTime_ != 0) fadeMode_ = Now() - leaveTime_ < kLeaveDelay ? kRising : kFalling;
    } else if (fadeMode_ == kFalling) {
        fadeLevel_ = Stepped(fadeLevel_, -kFadeStep);
        if (fadeLevel_ <= 0.0f) {
            fadeLevel_ = 0.0f;
            fadeMode_ = kNoFade;
        }
    }
}

// ---------------------------------------------------------------------------
// Link

void CLinkListLink::Draw(HDC dc, int yShift) {
    if (!visible_ || !dc) return;
    const bool hot = state_ == kHot || state_ == kPressed;
    DrawIconAndText(dc, yShift, hot ? hotTextColour_ : textColour_);
}

void CLinkListLink::OnClick(HWND list) {
    if (!list || !::IsWindow(list)) return;
    // SendMessageW returns only after the parent has handled the command, so code added after it
    // must allow for whatever that handler changed.
    const HWND parent = ::GetParent(list);
    if (!parent) return;
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(LOWORD(commandId_), 0), reinterpret_cast<LPARAM>(list));
}
