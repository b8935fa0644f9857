// The image thumbnail: a windowless picture preview that the host paints on
// demand (commands 129 and 820 into the bag's "Hdc"). Command 821 slides
// from an old picture to a new one: both are drawn side by side on a
// surface twice the component's width, with an optional description band,
// and the thumbnail's own host timer moves the visible half over it in 20
// steps of 10 ms. While the mouse is over the picture a close button is
// drawn; clicks are sent to the host window as WM_COMMAND (code 1 for the
// close button, 0 for the rest).
// Registered as "ImageThumb"; a windowless component.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/image.h"

class CImageThumbComponent : public CWindowlessComponentImpl<CImageThumbComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(39000);

    enum ThumbCommand : long {
        kCmdPaint = 129,       // "Hdc": 1 while sliding or invisible, else 0
        kCmdPaintAlways = 820, // "Hdc": the same painting, always S_OK
        kCmdSlide = 821,       // "bstrNewImage", "bstrOldImage", "bstrDescription", "bLeft2right"
    };
    enum ClickCode : long { kClickImage = 0, kClickClose = 1 };
    static constexpr int kSlideSteps = 20;
    static constexpr UINT kSlidePeriod = 10;  // ms
    static constexpr int kCloseSize = 36;

    long GetImage(VARIANT* out);
    // A string names the file; a file that yields no picture answers E_FAIL.
    long SetImage(VARIANT value);
    long GetImageLayout(VARIANT* out) { return core::PropGetI4(layout_, out); }
    long SetImageLayout(VARIANT value) { return core::PropSetI4(layout_, value); }
    long GetPropWidth(VARIANT* out) { return core::PropGetI4(GetWidth(), out); }
    long SetPropWidth(VARIANT value);
    long GetPropHeight(VARIANT* out) { return core::PropGetI4(GetHeight(), out); }
    long SetPropHeight(VARIANT value);
    long GetHyperLink(VARIANT* out) { return core::PropGetString(link_, out); }
    long SetHyperLink(VARIANT value) { return core::PropSetString(link_, value); }
    long GetNotify(VARIANT* out) { return core::PropGetBool(notify_, out); }
    long SetNotify(VARIANT value) { return core::PropSetBool(notify_, value); }
    long GetDescription(VARIANT* out) { return core::PropGetString(description_, out); }
    long SetDescription(VARIANT value) { return core::PropSetString(description_, value); }
    long GetImageAlpha(VARIANT* out) { return core::PropGetInt(alpha_, out); }
    long SetImageAlpha(VARIANT value) { return core::PropSetInt(alpha_, value); }
    long GetCloseBtnImg(VARIANT* out) { return core::PropGetString(closePath_, out); }
    long SetCloseBtnImg(VARIANT value);

    // --- Operations -------------------------------------------------------------
    bool IsSliding() const noexcept { return sliding_; }
    int SlideStep() const noexcept { return step_; }
    // The slide's timer on the host window (the component's address).
    UINT_PTR SlideTimerId() const noexcept { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR ImageTimerId() const noexcept { return newImage_.GetTimerId(); }
    // The hover zone of the picture and the close button's box, relative to
    // the component's corner.
    const RECT& ImageHoverRect() const noexcept { return hoverRect_; }
    const RECT& CloseRect() const noexcept { return closeRect_; }
    bool IsHover() const noexcept { return hover_; }
    // Where the current slide step shows the surface: its left edge.
    int StepSourceX() const noexcept;
    // Copies the current slide step to the component's corner of target.
    void DrawSlideStep(HDC target);
    // The hover zone of an iw x ih picture in a box (bx, by, bw, bh).
    static RECT FitImageRect(int iw, int ih, int bx, int by, int bw, int bh) noexcept;

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CImageThumbComponent> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    // The framework's paint pass draws as command 129 does.
    void OnDraw(WTL::CDC& dc, HRGN) { PaintInto(dc); }
    void OnCreateComponent() override;
    void OnDestroyComponent() override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdPaint(const IXParamPtr& bag);
    HRESULT CmdPaintAlways(const IXParamPtr& bag);
    HRESULT CmdSlide(const IXParamPtr& bag);

    HRESULT PaintInto(HDC dc);
    bool EnsureSurface();
    void RenderSurface();
    void DrawDescription(Gdiplus::Graphics& graphics);
    void DrawCloseButton(HDC dc);
    void OnSlideTimer();
    void StopSlideTimer();
    bool OnLButtonDown(POINT pt);
    bool OnLButtonUp(POINT pt, long& result);
    void OnMouseMove(POINT pt);
    void SetHover(bool hover);
    POINT ToComponent(POINT pt) const noexcept { return POINT{pt.x - m_rcComponent.left, pt.y - m_rcComponent.top}; }

    // The off-screen slide surface: 2w x h, the bitmap selected into its DC.
    struct Surface {
        WTL::CBitmap bitmap;
        WTL::CDC dc;
        std::unique_ptr<WTL::CSelectObject> selection;
        SIZE size{};
        ~Surface() { selection.reset(); }
    };

    CImageParameter newImage_;
    CImageParameter oldImage_;
    long leftToRight_ = 1;
    std::unique_ptr<Surface> surface_;
    long layout_ = 0;
    bool notify_ = false;
    const bool reload_ = true;
    std::wstring link_;
    std::wstring closePath_;
    std::wstring description_;
    int alpha_ = 255;
    RECT closeRect_{};
    bool hover_ = false;
    RECT hoverRect_{};
    CResImageObjectPtr closeImage_;
    bool sliding_ = true;  // from creation until the first slide ends
    bool timerRunning_ = false;
    int step_ = 0;
};
