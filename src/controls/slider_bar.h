// The slider: a window that shows a track (two caps, a stretched middle and
// an optional state image) and a thumb across it, horizontal or vertical,
// over a centred background image. The value runs over [Min, Max]: the
// thumb's leading edge follows a drag, a track press moves the value to the
// point, the arrow keys step it by Page. Command 503 sets range, page and
// value by mask, 502 reads them, 840 enables or disables. The parent hears
// 2040 (value changed: old, new), 2041 (drag started) and 2042 (drag ended),
// each with a SliderEventInfo in wParam. "HasToolTip" shows the value over
// the thumb.
// Registered as "SliderBar"; a window component.
#pragma once

#include <windows.h>

#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"

// The record "wParam" of 2040..2042 points to, valid during the send.
struct SliderEventInfo {
    IUIComponent* sender;
    long first;
    long second;
};

class CSliderBar : public CWTLWindowComponentImpl<CSliderBar> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(75000);
    DECLARE_WND_CLASS(L"SliderBar")

    enum SliderCommand : long { kCmdGetInfo = 502, kCmdSetInfo = 503, kCmdEnable = 840 };
    enum SliderEvent : UINT { kMsgValueChanged = 2040, kMsgDragStarted = 2041, kMsgDragEnded = 2042 };
    enum InfoMask : long { kMaskMin = 1, kMaskMax = 2, kMaskPage = 4, kMaskValue = 8 };

    CSliderBar();

    long GetVertical(VARIANT* out) { return core::PropGetInt(vertical_, out); }
    long SetVertical(VARIANT value) { return core::PropSetInt(vertical_, value); }
    long GetHasToolTip(VARIANT* out) { return core::PropGetInt(hasToolTip_, out); }
    long SetHasToolTip(VARIANT value) { return core::PropSetInt(hasToolTip_, value); }
    long GetMin(VARIANT* out) { return core::PropGetInt(min_, out); }
    long SetMin(VARIANT value) { return core::PropSetInt(min_, value); }
    long GetMax(VARIANT* out) { return core::PropGetInt(max_, out); }
    long SetMax(VARIANT value) { return core::PropSetInt(max_, value); }
    long GetValue(VARIANT* out) { return core::PropGetInt(value_, out); }
    long SetValueProperty(VARIANT value) { return core::PropSetInt(value_, value); }
    long GetPage(VARIANT* out) { return core::PropGetInt(page_, out); }
    long SetPage(VARIANT value) { return core::PropSetInt(page_, value); }
    template <int Index>
    long GetImagePath(VARIANT* out);
    template <int Index>
    long SetImagePath(VARIANT value);
    template <CSmartImage CSliderBar::*Image>
    long GetStateImagePath(VARIANT* out);
    template <CSmartImage CSliderBar::*Image>
    long SetStateImagePath(VARIANT value);
    template <CSmartImage CSliderBar::*Image>
    long GetStateCount(VARIANT* out) { return core::PropGetI4((this->*Image).m_nFrameCount, out); }
    // A count of 0 or less is stored as 1.
    template <CSmartImage CSliderBar::*Image>
    long SetStateCount(VARIANT value);

    // --- Operations -------------------------------------------------------------
    // Sets the value clamped into [min, max]; with notify, a change sends
    // 2040 (old, new). Answers whether the value changed.
    bool SetValue(int v, bool notify);
    int Value() const noexcept { return value_; }
    int Min() const noexcept { return min_; }
    int Max() const noexcept { return max_; }
    int Page() const noexcept { return page_; }
    const RECT& TrackRect() const noexcept { return track_; }
    const RECT& ThumbRect() const noexcept { return thumb_; }
    bool IsDragging() const noexcept { return dragging_; }
    int TrackStateIndex() const noexcept { return trackState_; }
    HWND ToolTip() const noexcept { return m_hToolTip; }

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CSliderBar> Commands();
    void OnWindowCreated(core::CreationSource);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    enum ImageIndex : int {
        kBackground, kTrackStart, kTrackMiddle, kTrackEnd, kThumbStart, kThumbMiddle, kThumbEnd, kImages
    };

    HRESULT CmdGetInfo(const IXParamPtr& bag);
    HRESULT CmdSetInfo(const IXParamPtr& bag);
    HRESULT CmdEnable(const IXParamPtr& bag);

    Gdiplus::Bitmap* Bitmap(ImageIndex index) const;
    // The length along the track and the thickness across it.
    LONG Length(const RECT& rc) const noexcept;
    RECT Client() const;
    void LayoutTrack(const RECT& client);
    void LayoutThumb(const RECT& client);
    // Lays out the track and the thumb in the client area and updates the
    // tooltip.
    void Relayout();
    // The thumb travel: the track's length less the thumb's.
    LONG Travel() const noexcept;
    bool ValueFromPoint(POINT pt);
    // Lays the thumb out again, updates the tooltip and repaints the old
    // and the new thumb.
    void ThumbMoved();
    void UpdateToolTip();
    // Sends a slider event to the parent, the slider held across the send;
    // answers whether the slider's window survived it.
    bool Notify(UINT msg, long first, long second);

    void DrawSlider(HDC dc);
    void DrawTrack(Gdiplus::Graphics& graphics);
    void DrawThumb(Gdiplus::Graphics& graphics);
    void DrawPieces(Gdiplus::Graphics& graphics, const RECT& box, ImageIndex start, bool alongX);

    bool OnKeyDown(WPARAM key);
    void OnLButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnLButtonUp();

    int vertical_ = 0;
    int hasToolTip_ = 0;
    int value_ = 40;
    int min_ = 0;
    int max_ = 100;
    int page_ = 10;
    int thumbOffset_ = 0;
    RECT track_{};
    RECT thumb_{};
    RECT oldThumb_{};
    CResImageObjectPtr images_[kImages];
    CSmartImage trackImage_;
    CSmartImage thumbImage_;
    int trackState_ = 0;
    int thumbState_ = 0;
    bool dragging_ = false;
    bool dragNotified_ = false;
    POINT grab_{0, 0};
    CResFontHelper toolTipFont_;
};
