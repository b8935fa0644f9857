/*
 * Runs a popup tooltip whose picture is pushed to a layered window instead of painted. Build
 * creates the parts the style asks for, LayoutObjects stacks them and sizes the window, and
 * RepaintFully draws them into a picture buffer, restores the composition from it, adds the
 * highlight, pushes the result and moves the window onto its anchor. Mouse messages steer hover_,
 * a plain pointer to one of the parts, and a message with a rectangle repaints only highlights.
 * The parts share settings_, whose skin values LoadSkin fills at window creation, so Build refuses
 * to run without a window.
 */
#include "notify/common_tooltip.h"

#include <gdiplus.h>

#include "core/core_services.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "platform/entry_guard.h"

IMPLEMENT_UI_COMPONENT_CLASS(CCommonTooltip, L"CommonTooltip");

void CCommonTooltip::BuildPropertyMap() {
    using C = CCommonTooltip;
    // The setters behind these entries only store into settings_. A changed width, style or arrow
    // reaches the screen at the next layout and full repaint.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(259, L"Image", &C::GetImage, &C::SetImage)
        .Named(71, L"Caption", &C::GetCaption, &C::SetCaption)
        .Named(599, L"Width", &C::GetWidth, &C::SetWidth)
        .Named(338, L"MaxItemCount", &C::GetMaxItemCount, &C::SetMaxItemCount)
        .Named(931, L"TooltipStyle", &C::GetTooltipStyle, &C::SetTooltipStyle)
        .Named(933, L"ArrowOffset", &C::GetArrowOffset, &C::SetArrowOffset)
        .Named(932, L"ArrowDirection", &C::GetArrowDirection, &C::SetArrowDirection)
        .Named(935, L"ItemClickDelete", &C::GetItemClickDelete, &C::SetItemClickDelete)
        .FinishWindow();
}

namespace {

using core::PointOf;

using tooltip::CTooltipObject;

constexpr DWORD kKeptStyle = 0x2F32FFFF;   // without child, visible, frame and system-menu bits
constexpr DWORD kCreateStyle = 0x3FFFFFFF;  // without popup and child
constexpr UINT kSizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
constexpr UINT kMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Unpacks a rectangle from two message parameters, left and top in the first, right and bottom in
// the second. The casts to short keep the sign: a low word of 0xFFFF gives -1, not 65535.
RECT DecodeRect(WPARAM wParam, LPARAM lParam) noexcept {
    const DWORD w = static_cast<DWORD>(wParam);
    const DWORD l = static_cast<DWORD>(lParam);
    return RECT{static_cast<short>(LOWORD(w)), static_cast<short>(HIWORD(w)), static_cast<short>(LOWORD(l)),
                static_cast<short>(HIWORD(l))};
}

// The caption's default from the host's string table; empty when the table
// or the key cannot be read (the tooltip still works without it).
std::wstring DefaultCaption() {
    try {
        const _bstr_t text = core::LoadBstrByKey(core::GetStringTable(), CCommonTooltip::kCaptionKey);
        // An empty _bstr_t may hold a null pointer, so the length is tested before a string is
        // built from it.
        return text.length() ? std::wstring(static_cast<const wchar_t*>(text), text.length()) : std::wstring();
    } catch (...) {
        platform::ReportCurrentException("CCommonTooltip::DefaultCaption");
        return std::wstring();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CCommonTooltip::CCommonTooltip() {
    // UpdateLayeredWindow works only on a window with the layered style; the tool-window style
    // keeps the tooltip out of the taskbar.
    m_dwExStyle |= WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    m_dwStyle = (CCommonTooltipWindowImpl::GetWndStyle(m_dwStyle) & kKeptStyle) | WS_POPUP;
    settings_.caption = DefaultCaption();
    settings_.titleIcon.SetImage(kDefaultTitleIcon, false, false);
}

// The hover pointers do not own their objects, so they are dropped before the rows they may point
// to are cleared.
CCommonTooltip::~CCommonTooltip() {
    ForgetHover();
    rows_.Clear();
}

// Popup and child styles exclude each other, so both bits are cleared before popup is set,
// whatever the caller asked for.
DWORD CCommonTooltip::CreationStyle(DWORD style, HWND) { return (style & kCreateStyle) | WS_POPUP; }

// Turns seconds into a timer period in milliseconds, 0 meaning no timer: 2.5 gives 2500. The
// result is clamped to what SetTimer accepts.
UINT CCommonTooltip::TimerPeriod(float seconds) noexcept {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, gives 0
    // just as zero and negative delays do.
    if (!(seconds > 0.0f)) return 0;
    const double ms = static_cast<double>(seconds) * 1000.0;
    // The limit is tested on the double, before the cast, because converting a value too large for
    // UINT is undefined.
    if (!(ms < static_cast<double>(USER_TIMER_MAXIMUM))) return USER_TIMER_MAXIMUM;
    return static_cast<UINT>(ms);
}

// ---------------------------------------------------------------------------
// Properties

long CCommonTooltip::GetImage(VARIANT* out) {
    // Without a loaded image object the property reads as an empty string.
    CResImageObject* icon = settings_.titleIcon.Raw();
    return core::PropGetString(icon ? icon->GetImageFile() : L"", out);
}

long CCommonTooltip::SetImage(VARIANT value) {
    // Anything but a non-null BSTR counts as an empty path, and the call still returns S_OK.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    settings_.titleIcon.SetImage(path, false, false);
    return S_OK;
}

long CCommonTooltip::GetCaption(VARIANT* out) { return core::PropGetString(settings_.caption, out); }
long CCommonTooltip::SetCaption(VARIANT value) { return core::PropSetString(settings_.caption, value); }
long CCommonTooltip::GetWidth(VARIANT* out) { return core::PropGetInt(settings_.width, out); }
long CCommonTooltip::SetWidth(VARIANT value) { return core::PropSetInt(settings_.width, value); }
long CCommonTooltip::GetMaxItemCount(VARIANT* out) { return core::PropGetInt(settings_.maxItemCount, out); }
long CCommonTooltip::SetMaxItemCount(VARIANT value) { return core::PropSetInt(settings_.maxItemCount, value); }
long CCommonTooltip::GetTooltipStyle(VARIANT* out) { return core::PropGetInt(settings_.style, out); }
long CCommonTooltip::SetTooltipStyle(VARIANT value) { return core::PropSetInt(settings_.style, value); }
long CCommonTooltip::GetArrowOffset(VARIANT* out) { return core::PropGetInt(settings_.arrowOffset, out); }
long CCommonTooltip::SetArrowOffset(VARIANT value) { return core::PropSetInt(settings_.arrowOffset, value); }
long CCommonTooltip::GetArrowDirection(VARIANT* out) { return core::PropGetInt(settings_.arrowDirection, out); }
long CCommonTooltip::SetArrowDirection(VARIANT value) { return core::PropSetInt(settings_.arrowDirection, value); }
long CCommonTooltip::GetItemClickDelete(VARIANT* out) { return core::PropGetInt(settings_.itemClickDelete, out); }
long CCommonTooltip::SetItemClickDelete(VARIANT value) { return core::PropSetInt(settings_.itemClickDelete, value); }

// ---------------------------------------------------------------------------
// Showing

HRESULT STDMETHODCALLTYPE CCommonTooltip::UIShowComponent(BOOL show) {
    return CallGuarded(&CCommonTooltip::ShowOperation, show);
}

HRESULT CCommonTooltip::ShowOperation(BOOL show) {
    // While the delayed show is pending an explicit show fails and leaves the showing to the
    // timer; a hide is still accepted.
    if (!HasWindow() || (show && showTimer_)) return E_FAIL;
    m_bVisible = show ? TRUE : FALSE;
    ::ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return S_OK;
}

// SetTimer returns 0 on failure, so a mark doubles as the "running" flag that ShowOperation and
// StopTimer test. Timers started without a mark are not tracked.
void CCommonTooltip::StartTimer(UINT_PTR id, UINT period, UINT_PTR* mark) {
    const UINT_PTR result = ::SetTimer(m_hWnd, id, period, nullptr);
    if (mark) *mark = result;
}

void CCommonTooltip::StopTimer(UINT_PTR id, UINT_PTR* mark) {
    // With no mark there is no telling whether the timer runs, so it is killed regardless;
    // KillTimer merely fails for a timer that does not exist.
    if (!mark) {
        ::KillTimer(m_hWnd, id);
        return;
    }
    if (!*mark) return;
    *mark = 0;
    ::KillTimer(m_hWnd, id);
}

// Window timers repeat until killed, so each known case stops its own timer first and acts once.
void CCommonTooltip::OnTimer(UINT_PTR id) {
    switch (id) {
    case kShowTimer:
        StopTimer(kShowTimer, &showTimer_);
        m_bVisible = TRUE;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        // The automatic close is counted from the moment the window appears, not from the request
        // to show it. A period of 0 leaves the tooltip open.
        if (const UINT period = TimerPeriod(autoHideDelay_)) StartTimer(kAutoHideTimer, period, &autoHideTimer_);
        break;
    case kAutoHideTimer:
        StopTimer(kAutoHideTimer, &autoHideTimer_);
        Close(kCloseByTimer);
        break;
    case kHideTimer:
        StopTimer(kHideTimer, nullptr);
        // Calls the base class directly, so the hide does not pass through this class's
        // ShowOperation.
        CWindowComponentBase::UIShowComponent(FALSE);
        break;
    default: break;
    }
}

// Closes the window through the message queue and tells the notify window the reason at once.
// WM_CLOSE is only posted, so the window is not closed by this call itself before the notification
// goes out.
void CCommonTooltip::Close(LPARAM reason) {
    // Copied first because the notify window may destroy this component during the synchronous
    // SendMessage; after that call no member may be touched.
    const HWND notify = settings_.notifyWindow;
    const UINT id = settings_.tooltipId;
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    if (notify) ::SendMessageW(notify, tooltip::kNotifyClosed, id, reason);
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CCommonTooltip::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    result = 0;
    switch (e.msg) {
    // Creation and destruction do their own work and still answer Default, so the framework's
    // handling follows.
    case WM_CREATE: OnCreate(); return A::Default;
    case WM_DESTROY: OnDestroy(); return A::Default;
    case WM_SETCURSOR: return OnSetCursor() ? (result = TRUE, A::Handled) : A::Default;
    case WM_TIMER: OnTimer(e.wParam); return A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(e.lParam)); return A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(e.lParam)); return A::Handled;
    // In a quick double click the second press arrives as this message instead of WM_LBUTTONDOWN.
    // Without the flag, OnLButtonUp would ignore the second release.
    case WM_LBUTTONDBLCLK: pressed_ = true; return A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(e.lParam)); return A::Handled;
    case tooltip::kMsgRepaint: RepaintPart(DecodeRect(e.wParam, e.lParam)); return A::Handled;
    case tooltip::kMsgRemoveRow: OnRemoveRow(static_cast<UINT>(e.wParam)); return A::Handled;
    // Everything on the screen comes from UpdateLayeredWindow: the paint
    // messages only validate, and WM_PRINTCLIENT copies what was pushed.
    case WM_PRINTCLIENT: OnPrintClient(reinterpret_cast<HDC>(e.wParam)); return A::Handled;
    case WM_PAINT: ::ValidateRect(m_hWnd, nullptr); return A::Handled;
    // A nonzero result tells Windows the background is already erased.
    case WM_ERASEBKGND: return result = 1, A::Handled;
    default: return A::Default;
    }
}

void CCommonTooltip::OnCreate() {
    {
        // The inner scope releases the window's DC as soon as the compatible one exists.
        // measureDc_ then serves LayoutObjects until OnDestroy deletes it.
        WTL::CClientDC window(m_hWnd);
        measureDc_.CreateCompatibleDC(window);
    }
    LoadSkin();
}

// Fills settings_ with the button text, fonts, colours and images. It runs on every WM_CREATE, so
// values it sets replace those stored before the window existed.
void CCommonTooltip::LoadSkin() {
    try {
        const _bstr_t text = core::LoadBstrByKey(core::GetStringTable(), kButtonKey);
        settings_.buttonText = text.length() ? std::wstring(static_cast<const wchar_t*>(text), text.length()) : L"";
    } catch (...) {
        // A missing string must not stop the window's creation: the failure is reported, the
        // button text stays empty and the rest of the skin still loads.
        platform::ReportCurrentException("CCommonTooltip::LoadSkin");
        settings_.buttonText.clear();
    }
    // Needs the window's component font, from which the bold one is derived; Build repeats the
    // call to catch a font changed in between.
    RefreshFonts();
    settings_.textColour = m_clrText;
    settings_.hoverTextColour = m_clrHoverText;

    const bool colorize = m_bColorize != FALSE;
    CSmartImage& background = settings_.background;
    background.m_nDrawMode = CSmartImage::kNineCell;
    background.SetImage(L"TooltipCtrl\\common_tooltip_bk.png", false, colorize);
    background.m_nFrameCount = 1;
    background.m_nStretchCenter = 1;
    for (int& margin : background.m_n9Cell) margin = 5;
    background.m_bDrawCenter = 1;

    CSmartImage& button = settings_.button;
    button.m_nDrawMode = CSmartImage::kStrip;
    button.SetImage(L"common\\button_small.png", false, colorize);
    button.m_nFrameCount = 5;
    button.m_nThreePart = 1;
    button.m_nCapLeft = 4;
    button.m_nCapRight = 4;

    settings_.leftArrow.SetImage(L"TooltipCtrl\\arrow_direction_left.png", false, colorize);
    settings_.topArrow.SetImage(L"TooltipCtrl\\arrow_direction_top.png", false, colorize);
    settings_.rightArrow.SetImage(L"TooltipCtrl\\arrow_direction_right.png", false, colorize);
    settings_.bottomArrow.SetImage(L"TooltipCtrl\\arrow_direction_bottom.png", false, colorize);
    settings_.deleteIcon.SetImage(L"TooltipCtrl\\delete_iocn.png", false, false);

    CSmartImage& hover = settings_.rowHover;
    hover.SetImage(L"common\\menuitem_hot.png", false, false);
    hover.m_nFrameCount = 1;
    hover.m_nStretchCenter = 1;
    hover.m_nReserved5 = 1;
    hover.m_nThreePart = 1;
    hover.m_nCapLeft = 2;
    hover.m_nCapRight = 2;

    // Clears the notification target at creation, so a notify window and id have to be set after
    // the window exists. Until then Close sends nothing.
    settings_.notifyWindow = nullptr;
    settings_.tooltipId = 0;
}

void CCommonTooltip::RefreshFonts() {
    // The component's font holder owns the normal font: a font changed since
    // the last look would leave the old handle deleted.
    const HFONT current = GetCurrentFont();
    // Nothing to do while the font handle is the same and a bold font has already been made from
    // it.
    if (current == settings_.normalFont && settings_.boldFont) return;
    settings_.normalFont = current;
    LOGFONTW font{};
    // The bold font copies face, height and slant from the normal one and changes only the weight.
    // If the normal font cannot be read, the bold holder keeps what it had.
    if (current && ::GetObjectW(current, sizeof(font), &font) == sizeof(font)) {
        boldFont_.SetFont(font.lfFaceName, font.lfHeight, FW_BOLD, font.lfEscapement, font.lfItalic,
                          font.lfUnderline, font.lfStrikeOut);
    }
    settings_.boldFont = boldFont_.GetFont();
}

// Stops the timers and resets the mouse state and buffers, so that a window created later on the
// same component starts afresh.
void CCommonTooltip::OnDestroy() {
    StopTimer(kAutoHideTimer, &autoHideTimer_);
    StopTimer(kShowTimer, &showTimer_);
    StopTimer(kHideTimer, nullptr);
    tracking_ = false;
    pressed_ = false;
    // The buffers serve only this window.
    layered_.Reset();
    measureDc_.DeleteDC();
}

void CCommonTooltip::ForgetHover() noexcept {
    hover_ = nullptr;
    previousHover_ = nullptr;
}

// Finds the object under the mouse and passes the leave and move on to the objects concerned. The
// button is tested first, then either the visible single text or the rows, never both.
void CCommonTooltip::OnMouseMove(POINT point) {
    if (!tracking_) {
        // WM_MOUSELEAVE comes only on request and once per request. OnMouseLeave clears tracking_,
        // so the next move asks again; if the request fails, tracking_ stays false and the next
        // move retries.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        tracking_ = ::TrackMouseEvent(&track) != FALSE;
    }
    // Set up before any object is called, since a handler may bring the window down; Survived is
    // asked before members are used again.
    const core::SendScope scope(*this);
    previousHover_ = hover_;
    CTooltipObject* hit = nullptr;
    if (button_ && button_->HitTest(point)) {
        hit = button_.get();
    } else if (single_ && single_->visible) {
        hit = ::PtInRect(&single_->bounds, point) ? single_.get() : nullptr;
    } else {
        hit = rows_.HitTest(point);
    }
    hover_ = hit;
    // The objects repaint through messages to this window; each step goes
    // on only while the window stands.
    if (previousHover_ && previousHover_ != hit) previousHover_->OnMouseLeave(point, m_hWnd);
    if (!scope.Survived()) return;
    if (hover_) hover_->OnMouseMove(point, m_hWnd);
    if (!scope.Survived()) return;
    // A visible button gets the move even when the mouse is over something else.
    if (button_ && button_->visible) button_->OnMouseMove(point, m_hWnd);
}

void CCommonTooltip::OnMouseLeave() {
    tracking_ = false;
    CTooltipObject* leaving = hover_;
    // Cleared before the object is told: RepaintFully lights whatever hover_ points to, so a
    // repaint during the call would otherwise bring the highlight back.
    hover_ = nullptr;
    // The point (-1, -1) lies outside the client area, so it falls within no object there.
    if (leaving) leaving->OnMouseLeave(POINT{-1, -1}, m_hWnd);
}

void CCommonTooltip::OnLButtonDown(POINT point) {
    pressed_ = true;
    if (hover_) hover_->OnMouseDown(point, m_hWnd);
}

void CCommonTooltip::OnLButtonUp(POINT point) {
    // A release without a press here, as when the button went down over another window and was
    // dragged in, is no click.
    if (!pressed_) return;
    pressed_ = false;
    // The notify window may destroy this component while it handles what
    // the click sends, and a row click may delete the row itself: hold the
    // component, and touch the window only while it stands.
    const core::SendScope scope(*this);
    // Read before OnClick, because settings_ may be gone with the component afterwards.
    const bool closes = tooltip::TraitsOf(settings_.style).clickCloses;
    if (hover_) hover_->OnClick(point, m_hWnd, settings_);
    if (closes && scope.Survived()) Close(kCloseByClick);
}

bool CCommonTooltip::OnSetCursor() { return hover_ && hover_->OnSetCursor(m_hWnd); }

// Removes one row and answers false for an unknown id. Both hover pointers are cleared before the
// row goes, or they would point to a deleted object.
bool CCommonTooltip::RemoveRow(UINT id) {
    const CTooltipObject* row = rows_.FindRow(id);
    if (!row) return false;
    if (hover_ == row) hover_ = nullptr;
    if (previousHover_ == row) previousHover_ = nullptr;
    return rows_.RemoveRow(id);
}

void CCommonTooltip::OnRemoveRow(UINT id) {
    ForgetHover();
    RemoveRow(id);
    // Removing the last row closes the tooltip; there is nothing left to lay out.
    if (rows_.Empty()) {
        Close(kCloseByLastRow);
        return;
    }
    // The rows need their new bounds before the hit test below.
    LayoutObjects();
    // Rows may have moved under a resting mouse, which sends no move message. The cursor is looked
    // up again so that the row now beneath it is lit by the repaint.
    POINT cursor{};
    if (::GetCursorPos(&cursor) && ::ScreenToClient(m_hWnd, &cursor)) {
        CTooltipObject* under = rows_.HitTest(cursor);
        if (under && under->GetType() == CTooltipObject::kRow) hover_ = under;
    }
    RepaintFully();
}

void CCommonTooltip::OnPrintClient(HDC dc) { layered_.CopyTo(dc); }

// ---------------------------------------------------------------------------
// Build, layout and painting

SIZE CCommonTooltip::WindowSize() const {
    RECT window{};
    if (!HasWindow() || !::GetWindowRect(m_hWnd, &window)) return SIZE{0, 0};
    return SIZE{window.right - window.left, window.bottom - window.top};
}

// Brings the parts in line with the current style, then lays out and repaints. Parts are created
// on first need and later only hidden, so switching the style back reuses them.
bool CCommonTooltip::Build() {
    if (!HasWindow()) return false;
    ForgetHover();
    RefreshFonts();
    const tooltip::StyleTraits traits = tooltip::TraitsOf(settings_.style);
    if (!background_) background_ = std::make_unique<tooltip::CTooltipBackground>();
    if (traits.title) {
        if (!title_) title_ = std::make_unique<tooltip::CTooltipTitle>();
        title_->visible = true;
    } else if (title_) {
        title_->visible = false;
    }
    if (traits.singleBody) {
        // A new single text stays hidden until its text arrives (866).
        if (single_) single_->visible = true;
        else single_ = std::make_unique<tooltip::CCommonTooltipSingle>();
    } else if (single_) {
        single_->visible = false;
    }
    if (traits.button) {
        if (!button_) button_ = std::make_unique<tooltip::CTooltipButton>();
        button_->visible = true;
    } else if (button_) {
        button_->visible = false;
    }
    LayoutObjects();
    RepaintFully();
    return true;
}

// Stacks the visible parts from top to bottom and sizes the window to fit. settings_.width is the
// body's width; an arrow at the side adds to the window but not to that value.
void CCommonTooltip::LayoutObjects() {
    if (!HasWindow()) return;
    if (settings_.width < 60) settings_.width = 60;
    // 17 is the height without content: 9 above the first part, where area starts, and 8 below the
    // last. Parts 20 and 60 high give a window of 97, with no arrow.
    SIZE size{settings_.width, 17};
    RECT area{4, 9, settings_.width - 4, 9};
    // The arrow overlaps the body by 4 pixels, so only the rest of it enlarges the window. A left
    // arrow 12 wide with width 200 gives a window 208 wide and an area from 12 to 204.
    if (const CSmartImage* arrow = settings_.ArrowImage(settings_.arrowDirection)) {
        const SIZE image = tooltip::ImageSize(*arrow);
        if (image.cx > 0 && image.cy > 0) {
            switch (settings_.arrowDirection) {
            case tooltip::kTopLeft: case tooltip::kTopRight:
                size.cy += image.cy - 4;
                area.top += image.cy - 4;
                area.bottom += image.cy - 4;
                break;
            case tooltip::kRightTop: case tooltip::kRightBottom: size.cx += image.cx - 4; break;
            // An arrow at the bottom or right only enlarges the window; at the top or left the
            // area must also shift to make room.
            case tooltip::kBottomLeft: case tooltip::kBottomRight: size.cy += image.cy - 4; break;
            default:
                size.cx += image.cx - 4;
                area.left += image.cx - 4;
                area.right += image.cx - 4;
                break;
            }
        }
    }
    HDC dc = measureDc_;
    // Lays out one part at the current top, then moves the top down and grows the window by the
    // height the part took.
    const auto stack = [&](tooltip::CTooltipObject& object) {
        const SIZE taken = object.Layout(dc, settings_, area);
        size.cy += taken.cy;
        area.top += taken.cy;
    };
    if (title_ && title_->visible) stack(*title_);
    // The single text replaces the rows. DrawAll makes the same choice, and the two must agree, or
    // parts would be drawn without a fresh layout.
    if (single_ && single_->visible) {
        stack(*single_);
        if (singleSeparator_ && singleSeparator_->visible) stack(*singleSeparator_);
    } else {
        const SIZE taken = rows_.Layout(dc, settings_, area);
        size.cy += taken.cy;
        area.top += taken.cy;
    }
    if (button_ && button_->visible) stack(*button_);
    if (background_) {
        if (const CSmartImage* arrow = settings_.ArrowImage(settings_.arrowDirection)) {
            const SIZE image = tooltip::ImageSize(*arrow);
            if (image.cx > 0 && image.cy > 0) {
                const bool horizontalEdge = settings_.arrowDirection <= tooltip::kTopRight ||
                                            settings_.arrowDirection == tooltip::kBottomLeft ||
                                            settings_.arrowDirection == tooltip::kBottomRight;
                const int limit = horizontalEdge ? size.cx - image.cx : size.cy - image.cy;
                // Keeps the whole arrow on its edge: with a width of 200 and an arrow 20 wide, an
                // offset of 250 becomes 180. The reduced value is stored, and has to be before the
                // background's layout receives settings_.
                if (settings_.arrowOffset > limit) settings_.arrowOffset = limit;
            }
        }
        background_->Layout(dc, settings_, RECT{0, 0, size.cx, size.cy});
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, kSizeFlags);
}

// Draws back to front: the background covers the whole window, so it has to come before the other
// parts.
void CCommonTooltip::DrawAll(const tooltip::Canvas& canvas) {
    if (background_) background_->Draw(canvas, settings_);
    if (title_ && title_->visible) title_->Draw(canvas, settings_);
    if (single_ && single_->visible) {
        single_->Draw(canvas, settings_);
        if (singleSeparator_ && singleSeparator_->visible) singleSeparator_->Draw(canvas, settings_);
    } else {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        rows_.Draw(canvas, settings_, client);
    }
    if (button_ && button_->visible) button_->Draw(canvas, settings_);
}

// The objects that meet the rectangle, and those still lit elsewhere: the
// front buffer starts again from the back buffer, so a highlight outside the
// rectangle (a row the mouse just entered while the button went dark) would
// otherwise be lost.
void CCommonTooltip::DrawHighlights(const tooltip::Canvas& canvas, const RECT& rect) {
    const auto wanted = [&rect](const CTooltipObject& object) {
        RECT meet{};
        return object.visible && (object.hoverState != 0 || ::IntersectRect(&meet, &object.bounds, &rect));
    };
    // Only rows and the button are redrawn here; the background, title and single text come from
    // the restored back buffer.
    for (const auto& object : rows_.Items())
        if (wanted(*object)) object->Draw(canvas, settings_);
    if (button_ && wanted(*button_)) button_->Draw(canvas, settings_);
}

void CCommonTooltip::RepaintFully() {
    if (!HasWindow()) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const SIZE size{client.right - client.left, client.bottom - client.top};
    // The buffers must match the client size that LayoutObjects has just set. If they cannot be
    // prepared, the last pushed picture stays.
    if (!layered_.Prepare(size.cx, size.cy)) return;
    {
        // The inner scope ends the GDI+ objects, and so flushes their drawing, before Restore
        // copies the picture.
        const std::unique_ptr<Gdiplus::Bitmap> picture = layered_.PictureBitmap();
        if (!picture) return;
        Gdiplus::Graphics graphics(picture.get());
        DrawAll(tooltip::Canvas{graphics, layered_.PictureDC()});
    }
    layered_.Restore(size);
    // The highlight is drawn after Restore, which would overwrite it. The state is forced to 1
    // because hover_ may have been set without a mouse move, as OnRemoveRow does.
    if (hover_) {
        hover_->hoverState = 1;
        if (const std::unique_ptr<Gdiplus::Bitmap> composition = layered_.CompositionBitmap()) {
            Gdiplus::Graphics graphics(composition.get());
            hover_->Draw(tooltip::Canvas{graphics, layered_.CompositionDC()}, settings_);
        }
    }
    Push();
    MoveOntoAnchor();
}

// Repaints highlights alone, reusing the picture from the last full repaint; without one there is
// nothing to restore. An empty rectangle pushes the plain picture, with no highlights.
void CCommonTooltip::RepaintPart(const RECT& rect) {
    if (!HasWindow() || !layered_.Ready()) return;
    layered_.Restore(WindowSize());
    if (!::IsRectEmpty(&rect)) {
        if (const std::unique_ptr<Gdiplus::Bitmap> composition = layered_.CompositionBitmap()) {
            Gdiplus::Graphics graphics(composition.get());
            DrawHighlights(tooltip::Canvas{graphics, layered_.CompositionDC()}, rect);
        }
    }
    Push();
}

void CCommonTooltip::Push() {
    ++pushes_;
    if (!layered_.Push(m_hWnd, WindowSize(), blend_)) ++failedPushes_;
}

// Places the window so that the arrow's tip lands on the anchor, in screen coordinates: anchor
// (500, 300) with the tip at (20, 0) puts the window's corner at (480, 300). It depends on the
// size and tip from the latest layout.
void CCommonTooltip::MoveOntoAnchor() {
    ::SetWindowPos(m_hWnd, nullptr, anchor_.x - settings_.arrowTip.x, anchor_.y - settings_.arrowTip.y, 0, 0,
                   kMoveFlags);
}
