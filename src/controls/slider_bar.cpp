/*
 * Keeps an integer value within a range and turns it into a thumb position along a track, and back
 * again. Mouse, key and command input goes through SetValue, which clamps the value and tells the
 * parent; ThumbMoved then lays the thumb out and invalidates it, and painting draws from the
 * stored rectangles. The track has to be laid out before the thumb, because the thumb's travel is
 * measured from both. The parent may destroy the slider while it handles a notification, so the
 * mouse and key handlers check for survival before they touch members again.
 */
#include "controls/slider_bar.h"

#include <windowsx.h>
#include <commctrl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/window_tool_tip.h"
#include "core/xparam_access.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSliderBar, L"SliderBar");

void CSliderBar::BuildPropertyMap() {
    using C = CSliderBar;
    // Min, Max, Value and Page are stored as given, in whatever order they are set, with no check
    // against each other; OnWindowCreated reconciles them. The image properties share templates,
    // with the slot index or the member as the template argument.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(591, L"Vertical", &C::GetVertical, &C::SetVertical)
        .Named(212, L"HasToolTip", &C::GetHasToolTip, &C::SetHasToolTip)
        .Named(349, L"Min", &C::GetMin, &C::SetMin)
        .Named(334, L"Max", &C::GetMax, &C::SetMax)
        .Named(589, L"Value", &C::GetValue, &C::SetValueProperty)
        .Named(401, L"Page", &C::GetPage, &C::SetPage)
        .Named(37, L"BackgroundImage", &C::GetImagePath<kBackground>, &C::SetImagePath<kBackground>)
        .Named(563, L"TrackLeftImage", &C::GetImagePath<kTrackStart>, &C::SetImagePath<kTrackStart>)
        .Named(564, L"TrackMidImage", &C::GetImagePath<kTrackMiddle>, &C::SetImagePath<kTrackMiddle>)
        .Named(567, L"TrackRightImage", &C::GetImagePath<kTrackEnd>, &C::SetImagePath<kTrackEnd>)
        .Named(539, L"ThumbTopImage", &C::GetImagePath<kThumbStart>, &C::SetImagePath<kThumbStart>)
        .Named(538, L"ThumbMidImage", &C::GetImagePath<kThumbMiddle>, &C::SetImagePath<kThumbMiddle>)
        .Named(537, L"ThumbBottomImage", &C::GetImagePath<kThumbEnd>, &C::SetImagePath<kThumbEnd>)
        .Named(540, L"TrackImage", &C::GetStateImagePath<&C::trackImage_>, &C::SetStateImagePath<&C::trackImage_>)
        .Named(541, L"ThumbImage", &C::GetStateImagePath<&C::thumbImage_>, &C::SetStateImagePath<&C::thumbImage_>)
        .Named(542, L"TrackImageStateCount", &C::GetStateCount<&C::trackImage_>, &C::SetStateCount<&C::trackImage_>)
        .Named(543, L"ThumbImageStateCount", &C::GetStateCount<&C::thumbImage_>, &C::SetStateCount<&C::thumbImage_>)
        .FinishWindow();
}

core::CommandTable<CSliderBar> CSliderBar::Commands() {
    using C = CSliderBar;
    static const core::CommandEntry<C> entries[] = {
        {kCmdGetInfo, &C::CmdGetInfo, E_POINTER},
        {kCmdSetInfo, &C::CmdSetInfo, E_POINTER},
        {kCmdEnable, &C::CmdEnable, E_POINTER},
    };
    return entries;
}

CSliderBar::CSliderBar() { m_bNoBackground = TRUE; }

// ---------------------------------------------------------------------------
// Properties

template <int Index>
long CSliderBar::GetImagePath(VARIANT* out) {
    // A slot that holds no image object reads back as an empty string.
    const CResImageObject* image = images_[Index].Raw();
    return core::PropGetString(image ? image->GetImageFile() : L"", out);
}

template <int Index>
long CSliderBar::SetImagePath(VARIANT value) {
    // A value that is not a string leaves the path null, and OrEmpty stands in for it. Nothing is
    // laid out or repainted here: the size of a new image counts from the next layout.
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    images_[Index].MarkAssigned();
    images_[Index].SetImage(core::OrEmpty(path), false, m_bColorize != FALSE);
    return S_OK;
}

template <CSmartImage CSliderBar::*Image>
long CSliderBar::GetStateImagePath(VARIANT* out) {
    return core::PropGetString(core::OrEmpty((this->*Image).GetImageFile()), out);
}

template <CSmartImage CSliderBar::*Image>
long CSliderBar::SetStateImagePath(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    (this->*Image).SetImage(core::OrEmpty(path), false, m_bColorize != FALSE);
    return S_OK;
}

template <CSmartImage CSliderBar::*Image>
long CSliderBar::SetStateCount(VARIANT value) {
    // Converted into a local first, so a failed conversion leaves the frame count as it was.
    int count = 0;
    const long hr = core::PropSetInt(count, value);
    if (FAILED(hr)) return hr;
    (this->*Image).m_nFrameCount = count > 0 ? count : 1;
    return S_OK;
}

// ---------------------------------------------------------------------------
// The value and the events

bool CSliderBar::Notify(UINT msg, long first, long second) {
    // The record lives in this stack frame, so a parent that needs it after its handler returns
    // has to copy it. SetValue ignores the answer given here; the input handlers open a SendScope
    // beforehand and ask that instead.
    SliderEventInfo info{SelfComponent(), first, second};
    bool survived = true;
    core::NotifyParent(*this, msg, reinterpret_cast<WPARAM>(&info), 0, &survived);
    return survived;
}

bool CSliderBar::SetValue(int v, bool notify) {
    const int old = value_;
    // The bounds are sorted first because properties can leave Min above Max, and std::clamp is
    // undefined for reversed bounds. With min 100, max 0 and v 130 the value becomes 100.
    value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // An unchanged value sends nothing, so pushing against an end of the range does not repeat the
    // event. After the send no member is touched, as the slider may be gone.
    if (value_ == old) return false;
    if (notify) Notify(kMsgValueChanged, old, value_);
    return true;
}

// ---------------------------------------------------------------------------
// Creation and commands

void CSliderBar::OnWindowCreated(core::CreationSource) {
    // An empty or reversed range is widened from its lower bound: min 50 and max 20 give 50 to
    // 150. This must come before the clamp, which needs ordered bounds; a value of 40 then becomes
    // 50.
    if (min_ >= max_) max_ = min_ + 100;
    value_ = std::clamp(value_, min_, max_);
    // A page below 1 would make the arrow keys stand still or run backwards.
    if (page_ < 1) page_ = 1;
    Relayout();
}

HRESULT CSliderBar::CmdGetInfo(const IXParamPtr& bag) {
    xparam::SetLong(bag, L"lValue", value_);
    xparam::SetLong(bag, L"lMin", min_);
    xparam::SetLong(bag, L"lMax", max_);
    xparam::SetLong(bag, L"lPage", page_);
    return S_OK;
}

HRESULT CSliderBar::CmdSetInfo(const IXParamPtr& bag) {
    const long mask = XParamGetlMask(bag);
    const long lMin = xparam::GetLong(bag, L"lMin");
    const long lMax = xparam::GetLong(bag, L"lMax");
    // Kept from entry so that a change by either SetValue call below, the clamp or the explicit
    // value, leads to a single ThumbMoved.
    const int before = value_;
    // Either range bit takes both bounds from the bag, so a caller who changes one must supply the
    // other too. If lMin is not below lMax, the range stays as it was.
    if (mask & (kMaskMin | kMaskMax)) {
        if (lMin < lMax) {
            min_ = static_cast<int>(lMin);
            max_ = static_cast<int>(lMax);
            // Pulls the current value into the new range: 80 becomes 50 when the range shrinks to
            // 0 to 50, and the parent hears of it. When a value comes along, this is left to the
            // SetValue below, so the parent gets no intermediate change.
            if (!(mask & kMaskValue)) SetValue(value_, true);
        }
    }
    const long lPage = xparam::GetLong(bag, L"lPage");
    if ((mask & kMaskPage) && lPage > 0) page_ = static_cast<int>(lPage);
    // Comes after the range so that the value is clamped to the new bounds. Here bNotify decides
    // whether the parent hears of it, unlike the clamp above, which notifies regardless.
    if (mask & kMaskValue) SetValue(static_cast<int>(xparam::GetLong(bag, L"lValue")), xparam::GetLong(bag, L"bNotify") != 0);
    // Lay out and repaint on any change of the value, notified or not.
    if (value_ != before && m_hWnd && ::IsWindow(m_hWnd)) ThumbMoved();
    return S_OK;
}

HRESULT CSliderBar::CmdEnable(const IXParamPtr& bag) {
    const bool enable = xparam::GetLong(bag, L"bEnable") != 0;
    trackState_ = thumbState_ = enable ? 1 : 0;
    if (m_hWnd) {
        // Draws track and thumb directly, from the rectangles of the last layout, so the new state
        // shows without waiting for WM_PAINT. The Graphics is declared after the DC and is
        // therefore destroyed before the DC is released.
        const WTL::CClientDC dc(m_hWnd);
        if (!dc.IsNull()) {
            Gdiplus::Graphics graphics(dc.m_hDC);
            core::UsePixelCopies(graphics);
            DrawTrack(graphics);
            DrawThumb(graphics);
        }
    }
    SetEnable(core::IntegerVariant(VT_BOOL, enable ? 1 : 0));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Geometry

Gdiplus::Bitmap* CSliderBar::Bitmap(ImageIndex index) const {
    // Null means the slot has no image; layout and drawing treat such a piece as absent.
    const CResImageObject* image = images_[index].Raw();
    return image ? image->GetImage() : nullptr;
}

LONG CSliderBar::Length(const RECT& rc) const noexcept {
    return vertical_ ? rc.bottom - rc.top : rc.right - rc.left;
}

RECT CSliderBar::Client() const {
    // Stays all zero without a window.
    RECT client{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    return client;
}

void CSliderBar::LayoutTrack(const RECT& client) {
    // The track keeps the client's full length; only its thickness is narrowed below. With no
    // track image at all it fills the client.
    track_ = client;
    LONG thickness = 0;
    // The middle piece decides the thickness, then the first cap, and the state image only when
    // both are missing.
    if (Gdiplus::Bitmap* b = Bitmap(kTrackMiddle) ? Bitmap(kTrackMiddle) : Bitmap(kTrackStart))
        thickness = static_cast<LONG>(vertical_ ? b->GetWidth() : b->GetHeight());
    else if (trackImage_.HasImage())
        thickness = vertical_ ? trackImage_.GetSingleImageSize().cx : trackImage_.GetSingleImageSize().cy;
    else
        return;
    if (vertical_) {
        const LONG d = (client.right - client.left - thickness) / 2;
        track_.left += d;
        track_.right -= d;
    } else {
        // Centres the track across its length: a client 30 high and an image 10 high give d = 10
        // and a track from 10 to 20. An image thicker than the client makes d negative, and the
        // track overhangs equally on both sides.
        const LONG d = (client.bottom - client.top - thickness) / 2;
        track_.top += d;
        track_.bottom -= d;
    }
}

// Zero or negative when the thumb is at least as long as the track, so callers test it before they
// divide. Without a thumb image the thumb rectangle stays empty and the travel is the whole track.
LONG CSliderBar::Travel() const noexcept { return Length(track_) - Length(thumb_); }

void CSliderBar::LayoutThumb(const RECT& client) {
    SIZE size{};
    // As with the track, the pieces take precedence over the state image. With no thumb image the
    // method leaves both thumb rectangles untouched.
    if (Gdiplus::Bitmap* b = Bitmap(kThumbMiddle) ? Bitmap(kThumbMiddle) : Bitmap(kThumbStart))
        size = SIZE{static_cast<LONG>(b->GetWidth()), static_cast<LONG>(b->GetHeight())};
    else if (thumbImage_.HasImage())
        size = thumbImage_.GetSingleImageSize();
    else
        return;
    // Saved before the thumb moves, because ThumbMoved must also repaint the place it leaves.
    oldThumb_ = thumb_;
    // Placed at the start of the track first, since Travel reads the thumb's length from this
    // rectangle. Across the track the thumb spans the whole client.
    thumb_ = vertical_ ? RECT{client.left, client.top, client.right, client.top + size.cy}
                       : RECT{client.left, client.top, client.left + size.cx, client.bottom};
    // An empty range or a thumb as long as the track leaves the thumb at the
    // start; a value outside the range (set as a property) is drawn at its
    // end of the track and kept. 64 bits: travel x range overflows 32.
    const LONG travel = Travel();
    std::int64_t offset = 0;
    if (max_ > min_ && travel > 0) {
        const std::int64_t value = std::clamp(value_, min_, max_);
        // For a track of 200 and a thumb of 20 the travel is 180; value 40 in 0 to 100 gives 180 x
        // 40 / 100 = 72 pixels.
        offset = static_cast<std::int64_t>(travel) * (value - min_) / (static_cast<std::int64_t>(max_) - min_);
    }
    thumbOffset_ = static_cast<int>(offset);
    if (vertical_)
        ::OffsetRect(&thumb_, 0, thumbOffset_);
    else
        ::OffsetRect(&thumb_, thumbOffset_, 0);
}

// The inverse of LayoutThumb: takes the point as the thumb's wanted leading edge. With a travel of
// 180 and a range of 0 to 100, 90 pixels along the track give 50. False means no usable range or
// no change of value.
bool CSliderBar::ValueFromPoint(POINT pt) {
    const LONG travel = Travel();
    if (max_ <= min_ || travel <= 0) return false;
    const std::int64_t along = vertical_ ? pt.y - track_.top : pt.x - track_.left;
    const std::int64_t d = along * (static_cast<std::int64_t>(max_) - min_) / travel;
    // Limits the result to what an int can hold before the cast, which could otherwise wrap for a
    // distant point and a wide range. SetValue then clamps to the range itself.
    const std::int64_t wanted = std::clamp<std::int64_t>(min_ + d, INT32_MIN, INT32_MAX);
    return SetValue(static_cast<int>(wanted), true);
}

void CSliderBar::Relayout() {
    // The order matters: the thumb's travel needs the new track, and the tooltip's area is the new
    // thumb.
    const RECT client = Client();
    LayoutTrack(client);
    LayoutThumb(client);
    UpdateToolTip();
}

void CSliderBar::ThumbMoved() {
    // Moves the former rectangle into oldThumb_, so the two invalidations cover both where the
    // thumb was and where it is now.
    LayoutThumb(Client());
    UpdateToolTip();
    CWindowComponentBase::InvalidateRect(&oldThumb_, TRUE);
    CWindowComponentBase::InvalidateRect(&thumb_, TRUE);
}

void CSliderBar::UpdateToolTip() {
    if (!hasToolTip_ || !m_hWnd) return;
    // Created on first need, and again if the tooltip window has been destroyed in the meantime.
    if (!::IsWindow(m_hToolTip)) {
        m_hToolTip = core::CreateWindowToolTip(m_hWnd, Client(), toolTipFont_);
        if (!m_hToolTip) return;
    }
    const int count = static_cast<int>(::SendMessageW(m_hToolTip, TTM_GETTOOLCOUNT, 0, 0));
    // Clears the slider's numbered tools before the current one is added. With the one tool added
    // below the count is 1, and ids 1 and 0 are deleted.
    for (int id = count; id >= 0; --id) {
        TTTOOLINFOW gone{};
        // The V1 size leaves out the structure's later fields, so older common controls accept the
        // record too.
        gone.cbSize = TTTOOLINFOW_V1_SIZE;
        gone.hwnd = m_hWnd;
        gone.uId = static_cast<UINT_PTR>(id);
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&gone));
    }
    TTTOOLINFOW window = core::WindowTool(m_hWnd);
    ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&window));
    // Room enough for any int: the longest, -2147483648, takes 11 characters and the terminator.
    wchar_t text[16] = {};
    std::swprintf(text, 16, L"%d", value_);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    // Lets the tooltip watch the slider's mouse messages by itself, so OnEvent need not relay
    // them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = 1;
    tool.rect = thumb_;
    tool.lpszText = text;
    ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CSliderBar::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // The signed macros matter while the mouse is captured: left of or above the window the
    // coordinates are negative, and LOWORD would turn -1 into 65535.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    case WM_SIZE: {
        OnSize(e.wParam, e.lParam);
        Relayout();
        return result = 0, A::Handled;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(TRUE); return result = 0, A::Handled;
    // Reports the background as erased, so nothing is wiped before painting and the slider does
    // not flicker.
    case WM_ERASEBKGND: return result = 1, A::Handled;
    case WM_KEYDOWN: return OnKeyDown(e.wParam) ? (result = 0, A::Handled) : A::Default;
    case WM_MOUSEMOVE:
        if (dragging_) OnMouseMove(pt);
        return result = 0, A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(pt); return result = 0, A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(); return result = 0, A::Handled;
    case WM_MOUSELEAVE: return result = 0, A::Handled;
    default: return A::Default;
    }
}

bool CSliderBar::OnKeyDown(WPARAM key) {
    // Up lowers the value in either orientation; on a vertical slider the minimum is at the top,
    // so the thumb moves the way the arrow points.
    int step = 0;
    switch (key) {
    case VK_LEFT:
    case VK_UP: step = -page_; break;
    case VK_RIGHT:
    case VK_DOWN: step = page_; break;
    default: return false;
    }
    const core::SendScope scope(*this);
    // Added in 64 bits because a value near the int limit plus the page would overflow. Survival
    // is asked only after SetValue, whose notification may destroy the window.
    if (SetValue(static_cast<int>(std::clamp<std::int64_t>(std::int64_t(value_) + step, INT32_MIN, INT32_MAX)), true) &&
        scope.Survived())
        ThumbMoved();
    // The key counts as handled even when the value was already at its end.
    return true;
}

void CSliderBar::OnLButtonDown(POINT pt) {
    // A press on the thumb changes no value. It records where in the thumb it was grabbed, so the
    // first move does not make the thumb jump, and captures the mouse so the drag goes on outside
    // the window.
    if (::PtInRect(&thumb_, pt)) {
        dragNotified_ = false;
        dragging_ = true;
        grab_ = POINT{pt.x - thumb_.left, pt.y - thumb_.top};
        ::SetCapture(m_hWnd);
        return;
    }
    if (!::PtInRect(&track_, pt)) return;
    const core::SendScope scope(*this);
    // The press puts the thumb's leading edge at the point. If that leaves the value unchanged, no
    // drag starts.
    if (!ValueFromPoint(pt) || !scope.Survived()) return;
    dragging_ = true;
    dragNotified_ = false;
    ::SetCapture(m_hWnd);
    ThumbMoved();
    // A drag that goes on from here keeps the point where it is on the thumb.
    grab_ = POINT{pt.x - thumb_.left, pt.y - thumb_.top};
}

void CSliderBar::OnMouseMove(POINT pt) {
    const core::SendScope scope(*this);
    // Subtracting the grab offset turns the pointer into the thumb's leading edge. Grabbed 5
    // pixels in and moved to 113, the edge is wanted at 108, which is value 60 for a travel of 180
    // and a range of 0 to 100.
    if (!ValueFromPoint(POINT{pt.x - grab_.x, pt.y - grab_.y}) || !scope.Survived()) return;
    ThumbMoved();
    if (dragNotified_) return;
    // The drag start is announced once per drag, at the first move that changes the value and
    // after that change's own event. The flag is set before the send, which comes last.
    dragNotified_ = true;
    Notify(kMsgDragStarted, 0, value_);
}

void CSliderBar::OnLButtonUp() {
    dragging_ = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A drag end is sent only if a start was; a plain click on thumb or track sends neither.
    if (!dragNotified_) return;
    dragNotified_ = false;
    Notify(kMsgDragEnded, 0, value_);
}

// ---------------------------------------------------------------------------
// Painting

void CSliderBar::DrawPieces(Gdiplus::Graphics& graphics, const RECT& box, ImageIndex start, bool alongX) {
    // Relies on the ImageIndex order: first cap, middle and last cap are consecutive.
    Gdiplus::Bitmap* first = Bitmap(start);
    Gdiplus::Bitmap* middle = Bitmap(static_cast<ImageIndex>(start + 1));
    Gdiplus::Bitmap* last = Bitmap(static_cast<ImageIndex>(start + 2));
    const auto w = [](Gdiplus::Bitmap* b) { return b ? static_cast<INT>(b->GetWidth()) : 0; };
    const auto h = [](Gdiplus::Bitmap* b) { return b ? static_cast<INT>(b->GetHeight()) : 0; };
    if (first) graphics.DrawImage(first, Gdiplus::Rect(box.left, box.top, w(first), h(first)));
    if (alongX) {
        // Caps keep their own size and the middle fills the gap: a box from 0 to 200 with caps 10
        // wide stretches it from 10 to 190. A missing cap counts as 0, and the middle is left out
        // when no gap remains.
        const INT x0 = box.left + w(first), x1 = box.right - w(last);
        if (middle && x1 > x0) graphics.DrawImage(middle, Gdiplus::Rect(x0, box.top, x1 - x0, box.bottom - box.top));
        if (last) graphics.DrawImage(last, Gdiplus::Rect(x1, box.top, w(last), h(last)));
    } else {
        const INT y0 = box.top + h(first), y1 = box.bottom - h(last);
        if (middle && y1 > y0) graphics.DrawImage(middle, Gdiplus::Rect(box.left, y0, box.right - box.left, y1 - y0));
        if (last) graphics.DrawImage(last, Gdiplus::Rect(box.left, y1, w(last), h(last)));
    }
}

void CSliderBar::DrawTrack(Gdiplus::Graphics& graphics) {
    // The pieces go first, so the state image, stretched over the same box, covers them.
    DrawPieces(graphics, track_, kTrackStart, !vertical_);
    if (trackImage_.HasImage())
        trackImage_.DrawImage(graphics,
                              Gdiplus::Rect(track_.left, track_.top, track_.right - track_.left, track_.bottom - track_.top),
                              trackState_, 1.0f);
}

void CSliderBar::DrawThumb(Gdiplus::Graphics& graphics) {
    // The thumb's pieces run across the track.
    DrawPieces(graphics, thumb_, kThumbStart, vertical_ != 0);
    if (thumbImage_.HasImage())
        thumbImage_.DrawImage(graphics,
                              Gdiplus::Rect(thumb_.left, thumb_.top, thumb_.right - thumb_.left, thumb_.bottom - thumb_.top),
                              thumbState_, 1.0f);
}

void CSliderBar::DrawSlider(HDC dc) {
    const RECT client = Client();
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    // Drawn unscaled and centred; an image larger than the client overhangs on both sides. It
    // comes first because track and thumb lie on top of it.
    if (Gdiplus::Bitmap* background = Bitmap(kBackground)) {
        const INT bw = static_cast<INT>(background->GetWidth()), bh = static_cast<INT>(background->GetHeight());
        graphics.DrawImage(background, Gdiplus::Rect(client.left + (client.right - client.left - bw) / 2,
                                                     client.top + (client.bottom - client.top - bh) / 2, bw, bh));
    }
    DrawTrack(graphics);
    DrawThumb(graphics);
}

HRESULT CSliderBar::UIDrawClient(HDC dc, RECT*) {
    if (dc && m_hWnd) DrawSlider(dc);
    return S_OK;
}
