/*
 * Draws a row of picture copies, either from a strip that holds one picture per state or from an
 * animated image with several frames. SetImage loads the picture, reads its frame data and starts
 * the animation timer on the host window. The host then sets how often each state is repeated,
 * asks for a relayout that fits the width to those counts, and paints through CmdPaint. repeats_
 * links these steps: it must be filled before a relayout or paint shows copies. Each timer tick
 * moves to the next frame and invalidates, and the next paint fetches that frame through GetFrame.
 */
#include "controls/multi_image_component.h"

#include <commctrl.h>

#include <cmath>
#include <memory>

#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "vuruzo/colorize.h"
#include "vuruzo/image.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMultiImageComponent, L"MultiImage");

void CMultiImageComponent::BuildPropertyMap() {
    using C = CMultiImageComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(259, L"Image", &C::GetImage, &C::SetImage)
        .Named(500, L"StateCount", &C::GetStateCount, &C::SetStateCount)
        .Named(599, L"Width", &C::GetPropWidth, &C::SetPropWidth)
        .Named(215, L"Height", &C::GetPropHeight, &C::SetPropHeight)
        .Named(813, L"HasGrayImage", &C::GetHasGrayImage, &C::SetHasGrayImage)
        .Named(812, L"FlashOnebyOne", &C::GetFlashOnebyOne, &C::SetFlashOnebyOne)
        .Named(814, L"MergeRatio", &C::GetMergeRatio, &C::SetMergeRatio)
        .Named(391, L"Notify", &C::GetNotify, &C::SetNotify)
        .Named(252, L"HyperLink", &C::GetHyperLink, &C::SetHyperLink)
        .Named(340, L"MaxWidth", &C::GetMaxWidth, &C::SetMaxWidth)
        .FinishWindowless();
}

core::CommandTable<CMultiImageComponent> CMultiImageComponent::Commands() {
    using C = CMultiImageComponent;
    static const core::CommandEntry<C> entries[] = {
        {kCmdPaint, &C::CmdPaint, STG_E_INVALIDPARAMETER},
        {kCmdSetTimes, &C::CmdSetTimes, STG_E_INVALIDPARAMETER},
        {kCmdRelayout, &C::CmdRelayout, core::kRunsWithoutBag},
        {kCmdReset, &C::CmdReset, core::kRunsWithoutBag},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// The picture's frames

Gdiplus::Bitmap* CMultiImageComponent::CImageParameter::GetFrame(int frame) {
    // The pointer returned stays owned by the image or by copies_, and a later ReadFrames discards
    // the copies, so callers use it at once and do not keep it.
    CResImageObject* object = image_.Raw();
    if (!object) return nullptr;
    // A set modify flag means the bitmap was replaced, so frame count, delays and copies belong to
    // the old one and are read again before use. The timer is then armed with this object's
    // address, not the component's; both work because StartTimer records the ID that OnEvent
    // compares.
    if (object->GetModify()) {
        ReadFrames();
        if (owner_ && frames_ > 1) owner_->StartTimer(reinterpret_cast<UINT_PTR>(this), FrameDelay(0));
        object->SetModify(false);
    }
    Gdiplus::Bitmap* bitmap = object->GetImage();
    if (!bitmap || frames_ <= 1) return bitmap;
    // A negative frame asks for the current one, and the rest is clamped: frame 7 of a 4-frame
    // picture gives index 3.
    int index = frame < 0 ? current_ : frame;
    if (index >= frames_) index = frames_ - 1;
    if (index < 0) index = 0;
    // copies_ is empty when the frames together would take too much memory. Then the shared bitmap
    // itself is switched to the frame, and it stays there until the next switch.
    std::unique_ptr<Gdiplus::Bitmap>* copy =
        static_cast<size_t>(index) < copies_.size() ? &copies_[static_cast<size_t>(index)] : nullptr;
    if (copy && *copy) return copy->get();
    bitmap->SelectActiveFrame(&dimension_, static_cast<UINT>(index));
    if (!copy) return bitmap;
    const INT w = static_cast<INT>(bitmap->GetWidth()), h = static_cast<INT>(bitmap->GetHeight());
    copy->reset(bitmap->Clone(0, 0, w, h, PixelFormat32bppARGB));
    if (*copy && (*copy)->GetLastStatus() == Gdiplus::Ok) return copy->get();
    // A failed clone is thrown away, so the next call for this frame tries again.
    copy->reset();
    return bitmap;  // on the frame asked for
}

void CMultiImageComponent::CImageParameter::ReadFrames() {
    Gdiplus::Bitmap* bitmap = image_.Raw() ? image_->GetImage() : nullptr;
    if (!bitmap) return;
    frames_ = 1;
    const UINT dimensions = bitmap->GetFrameDimensionsCount();
    if (dimensions > 0) {
        std::vector<GUID> list(dimensions);
        if (bitmap->GetFrameDimensionsList(list.data(), dimensions) == Gdiplus::Ok) {
            // Frames are counted and selected along the first dimension alone; GetFrame passes the
            // same GUID to SelectActiveFrame.
            dimension_ = list[0];
            const UINT count = bitmap->GetFrameCount(&dimension_);
            frames_ = count > 0 ? static_cast<int>(count) : 1;
        }
    }
    delays_.clear();
    hasDelays_ = false;
    const UINT size = bitmap->GetPropertyItemSize(PropertyTagFrameDelay);
    // GDI+ writes the item header and its values into one block, so the buffer takes the full size
    // reported. A picture without the property fails this test and hasDelays_ stays false.
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        std::vector<BYTE> block(size);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(block.data());
        if (bitmap->GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok && item->value) {
            // The values lie within the block; take no more of them than it holds.
            const size_t room = size - static_cast<size_t>(static_cast<BYTE*>(item->value) - block.data());
            const size_t n = std::min<size_t>(item->length, room) / sizeof(LONG);
            const LONG* values = static_cast<const LONG*>(item->value);
            delays_.assign(values, values + n);
            hasDelays_ = true;
        }
    }
    current_ = 0;
    copies_.clear();
    // The leading 4ull, the bytes of an ARGB pixel, makes the whole product 64-bit, so large
    // pictures do not overflow it. 20 frames of 400 x 300 need 9,600,000 bytes. Within the limit
    // the slots are made empty here and GetFrame fills each on first use.
    const unsigned long long bytes = 4ull * bitmap->GetWidth() * bitmap->GetHeight() * static_cast<unsigned>(frames_);
    if (frames_ > 1 && bytes <= kMaxFrameCopyBytes) copies_.resize(static_cast<size_t>(frames_));
}

// Answers milliseconds, 0 for a single frame and -1 when no delay is known; callers treat both as
// no timer. The stored unit is a hundredth of a second, and anything shorter than 100 ms is
// raised: 25 gives 250, while 3 gives 30 and so 100.
int CMultiImageComponent::CImageParameter::FrameDelay(int i) const noexcept {
    if (!hasDelays_) return -1;
    if (frames_ <= 1) return 0;
    if (i < 0 || i >= frames_ || static_cast<size_t>(i) >= delays_.size()) return -1;
    const int ms = static_cast<int>(delays_[static_cast<size_t>(i)]) * 10;
    return ms < 100 ? 100 : ms;
}

// ---------------------------------------------------------------------------
// Properties

long CMultiImageComponent::GetImage(VARIANT* out) {
    const CResImageObject* object = image_.Object().Raw();
    return core::PropGetString(object ? object->GetImageFile() : L"", out);
}

long CMultiImageComponent::SetImage(VARIANT value) {
    StopTimer();
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    image_.GetFrame(-1);  // takes in a reload the framework made
    // Used afterwards just to compare addresses, to tell whether a repaint is needed; the bitmap
    // is not read through it.
    Gdiplus::Bitmap* before = image_.Object().Raw() ? image_.Object()->GetImage() : nullptr;
    image_.Object().SetImage(core::OrEmpty(path), false, m_bColorize != FALSE);
    CResImageObject* object = image_.Object().Raw();
    if (object && reload_ && !m_bColorize) object->EnableReload(true);
    // ReadFrames runs directly below, so the flag is cleared here. Left set, it would make the
    // next GetFrame read the frames again and restart the animation.
    if (object) object->SetModify(false);
    image_.ReadFrames();
    Gdiplus::Bitmap* now = object ? object->GetImage() : nullptr;
    if (!now) {
        if (before) InvalidateRect(nullptr, TRUE);
        return E_FAIL;
    }
    if (now != before) InvalidateRect(nullptr, TRUE);
    flashIndex_ = 0;
    if (image_.FrameCount() > 1) StartTimer(reinterpret_cast<UINT_PTR>(this), image_.FrameDelay(0));
    return S_OK;
}

long CMultiImageComponent::SetPropWidth(VARIANT value) {
    // An automatically sized component ignores the value but still reports success. Otherwise the
    // local starts from the present width and is written back only if the conversion succeeds.
    if (m_bAutoSize) return S_OK;
    long width = GetWidth();
    const long hr = core::PropSetI4(width, value);
    if (hr >= 0) SetWidth(static_cast<int>(width));
    return hr;
}

long CMultiImageComponent::SetPropHeight(VARIANT value) {
    if (m_bAutoSize) return S_OK;
    long height = GetHeight();
    const long hr = core::PropSetI4(height, value);
    if (hr >= 0) SetHeight(static_cast<int>(height));
    return hr;
}

// ---------------------------------------------------------------------------
// The animation timer

void CMultiImageComponent::StartTimer(UINT_PTR id, int delay) {
    // The old timer goes first because the new one may have another ID, and SetTimer would then
    // leave both running. With no host window or a delay of 0 or less, the animation simply stays
    // stopped.
    StopTimer();
    if (!m_hHostWnd || delay <= 0) return;
    // WM_TIMER carries the ID given here, whatever SetTimer answers.
    if (!::SetTimer(m_hHostWnd, id, static_cast<UINT>(delay), nullptr)) return;
    timerId_ = id;
    timerPeriod_ = static_cast<UINT>(delay);
    timerRunning_ = true;
}

// The flag is cleared even without a host window. KillTimer leaves a WM_TIMER that is already
// queued, and OnEvent uses the flag to ignore it.
void CMultiImageComponent::StopTimer() {
    if (timerRunning_ && m_hHostWnd) ::KillTimer(m_hHostWnd, timerId_);
    timerRunning_ = false;
}

void CMultiImageComponent::OnAnimationTimer() {
    // While hidden, the frame stands still but the timer goes on, so the animation resumes by
    // itself when the component is shown.
    if (!IsVisible()) return;
    const UINT_PTR id = timerId_;
    const int frames = image_.FrameCount();
    int next = image_.CurrentFrame() + 1;
    if (next >= frames) {
        next = 0;
        // One full round of frames is over, so the flashing moves to the next copy. With 3 copies
        // flashIndex_ runs 0, 1, 2, and the step to 3 returns it to 0.
        ++flashIndex_;
        if (repeats_.empty() || flashIndex_ >= repeats_.front()) flashIndex_ = 0;
    }
    if (image_.Object().Raw() && image_.Object()->GetImage())
        image_.SetCurrentFrame(next < 0 ? 0 : (next >= frames ? frames - 1 : next));
    const int delay = image_.FrameDelay(next);
    // This also ends a timer left over from an earlier picture once the present one has a single
    // frame or no delays.
    if (delay <= 0) {
        StopTimer();
        return;
    }
    // A timer already running at this period goes on; only a new period re-arms it.
    if (static_cast<UINT>(delay) != timerPeriod_) StartTimer(id, delay);
    InvalidateRect(nullptr, TRUE);
}

void CMultiImageComponent::OnDestroyComponent() {
    // Done before the base class call, while m_hHostWnd is still there for KillTimer.
    StopTimer();
    DestroyToolTip();
    CWindowlessComponentImpl::OnDestroyComponent();
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CMultiImageComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    const POINT pt = core::PointOf(e.lParam);
    switch (e.msg) {
    case WM_TIMER:
        // The host window's timers share one message, so a tick with another ID is left unhandled
        // for its owner.
        if (timerRunning_ && e.wParam == timerId_) return OnAnimationTimer(), A::Handled;
        return A::Unhandled;
    case WM_LBUTTONDOWN: return OnLButtonDown(pt) ? A::Handled : A::Unhandled;
    case WM_LBUTTONUP: return OnLButtonUp(pt, result) ? A::Handled : A::Unhandled;
    default: return A::Default;
    }
}

bool CMultiImageComponent::OnLButtonDown(POINT pt) {
    if (!notify_ || !::PtInRect(&m_rcComponent, pt)) return false;
    m_bPressed = TRUE;
    return true;
}

bool CMultiImageComponent::OnLButtonUp(POINT pt, long& result) {
    // Every release ends the press, so a later release without one clicks nothing.
    const bool pressed = m_bPressed != FALSE;
    m_bPressed = FALSE;
    // A click needs press and release both inside the component. The press was recorded only with
    // notify_ set, but the property may have changed since, so it is tested again.
    if (!pressed || !notify_ || !::PtInRect(&m_rcComponent, pt) || !m_hHostWnd) return false;
    // The host may destroy the component while it handles the click.
    const UIObjectPtr<IUIComponent> hold(SelfComponent());
    result = static_cast<long>(::SendMessageW(m_hHostWnd, WM_COMMAND, m_wID, 0));
    return true;
}

// ---------------------------------------------------------------------------
// Commands

void CMultiImageComponent::RefillRepeatCounts() {
    repeats_.assign(static_cast<size_t>(stateCount_ > 0 ? stateCount_ : 0), 0);
}

HRESULT CMultiImageComponent::CmdSetTimes(const IXParamPtr& bag) {
    const long state = XParamGetStateAsLong(bag);
    const long times = XParamGetTimes(bag);
    // A changed state count rebuilds the table, which sets all counts to 0, so the host has to
    // send the times for every state again. A state outside the table is ignored below and still
    // answers S_OK.
    if (repeats_.size() != static_cast<size_t>(stateCount_ > 0 ? stateCount_ : 0)) RefillRepeatCounts();
    if (state >= 0 && state < static_cast<long>(repeats_.size())) repeats_[static_cast<size_t>(state)] = times;
    return S_OK;
}

HRESULT CMultiImageComponent::CmdRelayout(const IXParamPtr&) {
    // Without a bitmap or with no states the row is empty.
    Gdiplus::Bitmap* bitmap = image_.GetFrame(-1);
    const long cw = bitmap && stateCount_ >= 1 ? static_cast<long>(bitmap->GetWidth() / static_cast<UINT>(stateCount_)) : 0;
    long sum = 0;
    for (long r : repeats_) sum += r > 0 ? r : 0;
    const long row = sum * cw;
    // A maxWidth_ of -1 means no limit. Counts 2, 0 and 1 with a copy width of 24 give a row of
    // 72; a limit of 50 would cut it to 50. The left edge stays in place.
    m_rcComponent.right = m_rcComponent.left + (maxWidth_ != -1 && row >= maxWidth_ ? maxWidth_ : row);
    if (!m_strToolTip.empty() && m_hHostWnd) {
        // The tool keeps the rectangle it was added with, so every relayout builds the tooltip
        // anew for the new width.
        DestroyToolTip();
        m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, L"", TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE,
                                       m_rcComponent.left, m_rcComponent.top, GetWidth(), GetHeight(), m_hHostWnd,
                                       nullptr, nullptr, nullptr);
        if (m_hToolTip) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            // With TTF_SUBCLASS the tooltip watches the host window's mouse messages itself, so
            // nothing has to be relayed to it.
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = m_hHostWnd;
            tool.uId = m_wID;
            tool.rect = m_rcComponent;
            tool.lpszText = const_cast<wchar_t*>(m_strToolTip.c_str());
            ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            // WM_SETFONT does not copy the font, so it is held in a member that outlives this
            // call.
            tipFont_.SetFont(GetDefaultFontName(), -12, 400, 0, FALSE, FALSE, FALSE);
            ::SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.GetFont()), TRUE);
        }
    }
    Invalidate(TRUE);
    return S_OK;
}

HRESULT CMultiImageComponent::CmdReset(const IXParamPtr&) {
    // The counts drop to 0 but the rectangle keeps its width until the next relayout.
    RefillRepeatCounts();
    DestroyToolTip();
    Invalidate(TRUE);
    return S_OK;
}

void CMultiImageComponent::DestroyToolTip() {
    // DestroyWindow fails if the window is already gone, for example together with its owner, the
    // host window. The second test then clears the stale handle, while a window that still exists
    // keeps its handle for another try.
    if (m_hToolTip && ::DestroyWindow(m_hToolTip)) m_hToolTip = nullptr;
    if (m_hToolTip && !::IsWindow(m_hToolTip)) m_hToolTip = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CMultiImageComponent::CmdPaint(const IXParamPtr& bag) {
    if (!IsVisible()) return S_FALSE;
    // An empty rectangle counts as painted, and the code below can rely on positive sizes for its
    // off-screen bitmaps.
    if (GetWidth() <= 0 || GetHeight() <= 0) return S_OK;
    DrawStates(XParamGetHdc(bag));
    return S_OK;
}

void CMultiImageComponent::DrawStates(HDC dc) {
    if (!dc) return;
    // An animated picture without any counts takes the still path too, because DrawAnimatedCopies
    // reads repeats_.front(), which needs at least one entry.
    if (image_.FrameCount() > 1 && !repeats_.empty())
        DrawAnimatedCopies(dc);
    else
        DrawStillStrip(dc);
}

void CMultiImageComponent::DrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& area) {
    // With no background wanted, whatever the target already shows stays visible behind the
    // pictures. Otherwise a background image takes precedence over the colour.
    if (m_bNoBackground) return;
    if (Gdiplus::Bitmap* back = m_pBkImage ? m_pBkImage->GetImage() : nullptr) {
        Gdiplus::Region region(area);
        CUIComponent::DrawGdiplusImage(graphics, back, m_nBkImageMode, area, &region);
        return;
    }
    const COLORREF bk = m_bColorize ? UIColorize(m_clrBk) : m_clrBk;
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(bk), GetGValue(bk), GetBValue(bk)));
    graphics.FillRectangle(&brush, area);
}

void CMultiImageComponent::DrawAnimatedCopies(HDC dc) {
    const RECT& rc = m_rcComponent;
    Gdiplus::Graphics graphics(dc);
    DrawBackground(graphics, Gdiplus::Rect(rc.left, rc.top, GetWidth(), GetHeight()));
    Gdiplus::Bitmap* current = image_.GetFrame(-1);
    if (!current) return;
    const int iw = static_cast<int>(current->GetWidth()), ih = static_cast<int>(current->GetHeight());
    const long copies = repeats_.front();
    // The still copies (frame 0) first, then the animated ones: each frame
    // change of a GIF decodes it again, so the bitmap changes frame at most
    // twice a paint and ends on the current frame.
    for (const bool animatedPass : {false, true}) {
        for (long i = 0; i < copies; ++i) {
            // Without flashOneByOne_ all copies are animated. With it, and flashIndex_ at 1 of 3
            // copies, copies 0 and 2 show frame 0 and copy 1 shows the current frame.
            const bool animated = !flashOneByOne_ || i == flashIndex_;
            if (animated != animatedPass) continue;
            Gdiplus::Bitmap* picture = image_.GetFrame(animated ? -1 : 0);
            const Gdiplus::Rect box(rc.left + static_cast<int>(i) * iw, rc.top, iw, ih);
            Gdiplus::Region region(box);
            CUIComponent::DrawGdiplusImage(graphics, picture, copyLayout_, box, &region);
        }
    }
    // Needed when the animated pass drew nothing: without cached copies the shared bitmap would
    // otherwise stay on frame 0.
    image_.GetFrame(-1);
}

// Places the copies of all states in one row without gaps and answers how many were drawn. first
// selects the coloured pictures (0) or the gray ones (stateCount_). Counts 2, 0 and 1 with cw 24
// draw pictures 0, 0 and 2 at x 0, 24 and 48, and the answer is 3.
int CMultiImageComponent::DrawCopies(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* strip, int first, int cw, int ih,
                                     int y) {
    int k = 0;
    for (size_t s = 0; s < repeats_.size(); ++s) {
        const Gdiplus::Rect source((first + static_cast<int>(s)) * cw, 0, cw, ih);
        for (long r = 0; r < repeats_[s]; ++r, ++k)
            _UI_Utils::Graphics::DrawImage(graphics, strip, Gdiplus::Rect(k * cw, y, cw, ih), source);
    }
    return k;
}

void CMultiImageComponent::DrawStillStrip(HDC dc) {
    // No states: the copy width would be undefined; nothing is drawn.
    if (stateCount_ < 1) return;
    Gdiplus::Bitmap* strip = image_.GetFrame(-1);
    if (!strip) return;
    const RECT& rc = m_rcComponent;
    const int w = GetWidth(), h = GetHeight();
    // The gray pictures follow the coloured ones in the same strip, so it holds twice as many: 240
    // pixels for 5 states with gray make 10 pictures of 24.
    const int pictures = hasGray_ ? 2 * stateCount_ : stateCount_;
    const int cw = static_cast<int>(strip->GetWidth() / static_cast<UINT>(pictures));
    const int ih = static_cast<int>(strip->GetHeight());
    // Centres the row vertically. A picture taller than the component gets a negative y and loses
    // the same amount at top and bottom: heights 20 and 24 give -2.
    const int y = (h - ih) / 2;

    WTL::CDC colour;
    WTL::CBitmap colourBitmap;
    if (!colour.CreateCompatibleDC(dc) || !colourBitmap.CreateCompatibleBitmap(dc, w, h)) return;
    // Declared after the DC and the bitmap, so it is destroyed first and the bitmap is out of the
    // DC before either is deleted.
    WTL::CSelectObject colourSelection(colour, colourBitmap);
    ::BitBlt(colour, 0, 0, w, h, dc, rc.left, rc.top, SRCCOPY);
    {
        // The Graphics object lives in its own block so that its drawing is finished before plain
        // GDI calls use the same DC again.
        Gdiplus::Graphics graphics(static_cast<HDC>(colour));
        DrawBackground(graphics, Gdiplus::Rect(0, 0, w, h));
    }
    // At a ratio of about 1 the row is fully coloured, so the gray picture is not built. The
    // tolerance absorbs rounding in the double.
    const bool merging = hasGray_ && std::fabs(mergeRatio_ - 1.0) > 0.001;
    if (!merging) {
        {
            Gdiplus::Graphics graphics(static_cast<HDC>(colour));
            DrawCopies(graphics, strip, 0, cw, ih, y);
        }
        ::BitBlt(dc, rc.left, rc.top, w, h, colour, 0, 0, SRCCOPY);
        return;
    }
    // The gray picture starts from the same background, then takes the gray copies.
    WTL::CDC gray;
    WTL::CBitmap grayBitmap;
    if (!gray.CreateCompatibleDC(dc) || !grayBitmap.CreateCompatibleBitmap(dc, w, h)) return;
    WTL::CSelectObject graySelection(gray, grayBitmap);
    ::BitBlt(gray, 0, 0, w, h, colour, 0, 0, SRCCOPY);
    int k = 0;
    {
        Gdiplus::Graphics graphics(static_cast<HDC>(colour));
        k = DrawCopies(graphics, strip, 0, cw, ih, y);
    }
    {
        Gdiplus::Graphics graphics(static_cast<HDC>(gray));
        DrawCopies(graphics, strip, stateCount_, cw, ih, y);
    }
    ::BitBlt(dc, rc.left, rc.top, w, h, gray, 0, 0, SRCCOPY);
    // The coloured part is measured along the drawn copies, not the component: 5 copies of 24
    // pixels at ratio 0.75 give 90, which is three whole copies and 18 pixels of the fourth. A
    // negative ratio counts as 0, and the comparison with w comes before the cast, so a huge ratio
    // cannot overflow the int.
    const double share = static_cast<double>(k) * cw * (mergeRatio_ > 0.0 ? mergeRatio_ : 0.0);
    const int coloured = share >= w ? w : static_cast<int>(share);
    // The gray row is already on the target; the coloured one covers it from the left edge.
    if (coloured > 0) ::BitBlt(dc, rc.left, rc.top, coloured, h, colour, 0, 0, SRCCOPY);
}
