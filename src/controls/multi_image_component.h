// The multi-state image: a windowless row of copies of the pictures of a
// horizontal state strip, each state repeated as often as command 800 says,
// that the host paints on demand (command 129 into the bag's "Hdc"). The
// strip may hold gray copies of the states after the colour ones: past the
// "MergeRatio" share of the row the gray copies show. An animated GIF is
// drawn as copies of its current frame (or, with "FlashOnebyOne", one
// animated copy at a time), frame by frame on a host timer. Clicks are sent
// to the host window as WM_COMMAND.
// Registered as "MultiImage"; a windowless component.
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/font.h"

class CMultiImageComponent : public CWindowlessComponentImpl<CMultiImageComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(125000);

    enum MultiImageCommand : long {
        kCmdPaint = 129,     // "Hdc": 1 when invisible, else S_OK
        kCmdSetTimes = 800,  // "State", "Times": the repeat count of one state
        kCmdRelayout = 801,  // width from the repeat counts; the tooltip
        kCmdReset = 810,     // all repeat counts 0, the tooltip gone
    };

    // The picture and its frames. After the framework reloaded the picture
    // (a skin change) the frames are read again and the owner's animation
    // restarts under this object's address as timer ID.
    class CImageParameter {
    public:
        explicit CImageParameter(CMultiImageComponent* owner) noexcept : owner_(owner) {}
        virtual ~CImageParameter() = default;
        CImageParameter(const CImageParameter&) = delete;
        CImageParameter& operator=(const CImageParameter&) = delete;

        // Frame `frame` (-1: the current one) of the picture; null without a
        // picture. A GIF decodes a frame again each time it is selected, so
        // the frames of a picture within kMaxFrameCopyBytes are kept as
        // pixel copies once shown; a larger one is the bitmap with the frame
        // selected.
        Gdiplus::Bitmap* GetFrame(int frame);
        static constexpr unsigned long long kMaxFrameCopyBytes = 1ull << 20;
        void ReadFrames();
        // Frame i's delay in ms (GIF hundredths x 10, at least 100); 0 for a
        // still picture; -1 without delays or outside the frames.
        int FrameDelay(int i) const noexcept;
        int FrameCount() const noexcept { return frames_; }
        int CurrentFrame() const noexcept { return current_; }
        void SetCurrentFrame(int frame) noexcept { current_ = frame; }
        CResImageObjectPtr& Object() noexcept { return image_; }
        void Detach() noexcept { owner_ = nullptr; }

    private:
        int frames_ = 0;
        int current_ = 0;
        CResImageObjectPtr image_;
        std::vector<LONG> delays_;  // hundredths of a second
        std::vector<std::unique_ptr<Gdiplus::Bitmap>> copies_;  // by frame, once shown; empty: none kept
        bool hasDelays_ = false;
        GUID dimension_{};
        CMultiImageComponent* owner_;
    };

    long GetImage(VARIANT* out);
    // A string names the file; one that yields no bitmap answers E_FAIL.
    long SetImage(VARIANT value);
    long GetStateCount(VARIANT* out) { return core::PropGetInt(stateCount_, out); }
    long SetStateCount(VARIANT value) { return core::PropSetInt(stateCount_, value); }
    long GetPropWidth(VARIANT* out) { return core::PropGetI4(GetWidth(), out); }
    long SetPropWidth(VARIANT value);
    long GetPropHeight(VARIANT* out) { return core::PropGetI4(GetHeight(), out); }
    long SetPropHeight(VARIANT value);
    long GetHasGrayImage(VARIANT* out) { return core::PropGetBool(hasGray_, out); }
    long SetHasGrayImage(VARIANT value) { return core::PropSetBool(hasGray_, value); }
    long GetFlashOnebyOne(VARIANT* out) { return core::PropGetBool(flashOneByOne_, out); }
    long SetFlashOnebyOne(VARIANT value) { return core::PropSetBool(flashOneByOne_, value); }
    long GetMergeRatio(VARIANT* out) { return core::PropGetR8(mergeRatio_, out); }
    long SetMergeRatio(VARIANT value) { return core::PropSetR8(mergeRatio_, value); }
    long GetNotify(VARIANT* out) { return core::PropGetBool(notify_, out); }
    long SetNotify(VARIANT value) { return core::PropSetBool(notify_, value); }
    long GetHyperLink(VARIANT* out) { return core::PropGetString(link_, out); }
    long SetHyperLink(VARIANT value) { return core::PropSetString(link_, value); }
    long GetMaxWidth(VARIANT* out) { return core::PropGetI4(maxWidth_, out); }
    long SetMaxWidth(VARIANT value) { return core::PropSetI4(maxWidth_, value); }

    // --- Operations -------------------------------------------------------------
    CImageParameter& Frames() noexcept { return image_; }
    const std::vector<long>& RepeatCounts() const noexcept { return repeats_; }
    int FlashIndex() const noexcept { return flashIndex_; }
    bool IsAnimating() const noexcept { return timerRunning_; }
    // The running animation timer's ID on the host and the period it was set with.
    UINT_PTR TimerId() const noexcept { return timerId_; }
    UINT TimerPeriod() const noexcept { return timerPeriod_; }

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CMultiImageComponent> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    // The framework's paint pass draws as command 129 does.
    void OnDraw(WTL::CDC& dc, HRGN) {
        if (IsVisible() && GetWidth() > 0 && GetHeight() > 0) DrawStates(dc);
    }
    void OnDestroyComponent() override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdPaint(const IXParamPtr& bag);
    HRESULT CmdSetTimes(const IXParamPtr& bag);
    HRESULT CmdRelayout(const IXParamPtr& bag);
    HRESULT CmdReset(const IXParamPtr& bag);

    void RefillRepeatCounts();
    void StartTimer(UINT_PTR id, int delay);
    void StopTimer();
    void DestroyToolTip();
    void OnAnimationTimer();
    bool OnLButtonDown(POINT pt);
    bool OnLButtonUp(POINT pt, long& result);

    void DrawStates(HDC dc);
    void DrawAnimatedCopies(HDC dc);
    void DrawStillStrip(HDC dc);
    void DrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& area);
    // Draws the repeat counts' copies from the strip's pictures starting at
    // picture `first`; answers how many were drawn.
    int DrawCopies(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* strip, int first, int cw, int ih, int y);

    CImageParameter image_{this};
    int copyLayout_ = 0;
    UINT_PTR timerId_ = 0;
    UINT timerPeriod_ = 0;
    bool timerRunning_ = false;
    int stateCount_ = 1;
    int flashIndex_ = 0;
    bool flashOneByOne_ = true;
    bool hasGray_ = false;
    double mergeRatio_ = 1.0;
    std::wstring link_;
    std::vector<long> repeats_;
    long maxWidth_ = -1;
    bool notify_ = false;
    const bool reload_ = true;
    CResFontHelper tipFont_;
};
