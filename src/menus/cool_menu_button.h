// The cool menu button: a windowless split button, a main part with an
// optional icon and a caption and, at its right end, a drop-down arrow part
// 28 pixels wide. Each part has a background strip whose frames show its
// state (0 normal, 1 hot, 2 pressed, 3 disabled, 4 pressed while latched);
// with "EnableFadeEffect" the hot looks fade in and out by 0.1 every 30 ms
// on timer 1 of the host window. A release on the main part sends the host
// WM_COMMAND with lParam 0, on the arrow part with lParam 1. With
// "AlwaysShowMenuArrow" 0 the whole button is one part, which a click
// latches in its pressed look; "Check" gives both parts the pressed frame.
// Registered as "CoolMenuButton"; a windowless component.
#pragma once

#include <windows.h>

#include "atl/atlgdi.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/smart_image_settings.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

class CCoolMenuButton : public CWindowlessComponentImpl<CCoolMenuButton>,
                        public core::CSmartImageSettings<CCoolMenuButton> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(123000);

    static constexpr int kArrowWidth = 28;
    static constexpr UINT_PTR kFadeTimer = 1;
    static constexpr UINT kFadeInterval = 30;  // ms
    static constexpr float kFadeStep = 0.1f;

    enum PartState : int { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3, kLatchedPressed = 4 };
    enum FadeState : int { kNoFade = 0, kFadingIn = 1, kFadingOut = 2 };
    enum Part : int { kMain = 0, kArrow = 1 };
    // The three images, each with a path and six integers of its own.
    enum ImageIndex : int { kIcon = 0, kMainBackground = 1, kArrowBackground = 2 };

    long GetEnableFade(VARIANT* out) { return core::PropGetInt(fadeEnabled_, out); }
    long SetEnableFade(VARIANT value) { return core::PropSetInt(fadeEnabled_, value); }
    long GetMainEnable(VARIANT* out) { return core::PropGetInt(mainEnabled_, out); }
    long SetMainEnable(VARIANT value) { return SetAndRepaint(mainEnabled_, value); }
    long GetSubEnable(VARIANT* out) { return core::PropGetInt(arrowEnabled_, out); }
    long SetSubEnable(VARIANT value) { return SetAndRepaint(arrowEnabled_, value); }
    long GetIconOffsetX(VARIANT* out) { return core::PropGetInt(iconOffset_, out); }
    long SetIconOffsetX(VARIANT value) { return SetAndRepaint(iconOffset_, value); }
    long GetTwoParts(VARIANT* out) { return core::PropGetInt(twoParts_, out); }
    long SetTwoParts(VARIANT value) { return SetAndRepaint(twoParts_, value); }
    long GetCheck(VARIANT* out) { return core::PropGetInt(checked_, out); }
    long SetCheck(VARIANT value) { return SetAndRepaint(checked_, value); }
    // An image's path: only a string names a file (anything else clears
    // it); read back as the image's file. Its settings are
    // core::CSmartImageSettings'.
    template <CSmartImage CCoolMenuButton::*Image>
    long GetImagePath(VARIANT* out);
    template <CSmartImage CCoolMenuButton::*Image>
    long SetImagePath(VARIANT value);

    // State for the owner's tests.
    int PartStateOf(Part part) const noexcept { return state_[part]; }
    int FadeStateOf(Part part) const noexcept { return fade_[part]; }
    float FadeAlphaOf(Part part) const noexcept { return alpha_[part]; }
    bool IsPressed() const noexcept { return pressed_ != 0; }
    bool IsLatched() const noexcept { return latched_ != 0; }
    bool FadeTimerRunning() const noexcept { return fadeTimer_ != 0; }
    const CSmartImage& Image(ImageIndex index) const noexcept {
        return index == kIcon ? icon_ : index == kMainBackground ? mainBackground_ : arrowBackground_;
    }
    // The main and arrow parts' rectangles in host coordinates.
    RECT MainRect() const noexcept;
    RECT ArrowRect() const noexcept;

    // --- Hooks ------------------------------------------------------------------
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnDraw(WTL::CDC& dc, HRGN clip);

private:
    // --- Implementation ---------------------------------------------------------
    long SetAndRepaint(int& stored, const VARIANT& value);
    bool InButton(POINT pt) const noexcept;

    void OnMouseMove(POINT pt);
    void OnLButtonDown(POINT pt);
    // Whether the release was over the button.
    bool OnLButtonUp(POINT pt);
    void OnMouseLeave(POINT pt);
    void OnFadeTick();
    void OnDestroyed();

    void FadeIn(Part part);
    void FadeOut(Part part);
    void EnsureFadeTimer();
    void FadeStep(Part part);
    // WM_COMMAND to the host window, the button held across the call (the
    // host may destroy it).
    void SendCommand(LPARAM part);

    int pressed_ = 0;
    int twoParts_ = 1;
    int latched_ = 0;
    int mainEnabled_ = 1;
    int arrowEnabled_ = 1;
    int checked_ = 0;
    CSmartImage icon_;
    CSmartImage mainBackground_;
    CSmartImage arrowBackground_;
    int fadeTimer_ = 0;
    int fadeEnabled_ = 0;
    int arrowWidth_ = kArrowWidth;
    int iconOffset_ = 0;
    int state_[2] = {kNormal, kNormal};
    int fade_[2] = {kNoFade, kNoFade};
    float alpha_[2] = {0.0f, 0.0f};
    HWND timerWindow_ = nullptr;  // the host window the fade timer runs on
};
