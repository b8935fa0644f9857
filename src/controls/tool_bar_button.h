// The toolbar button: a windowless button that draws one frame of a
// four-frame image strip (normal, hot, pressed, disabled; a disabled button
// always the fourth) placed by "ButtonImageAlignX"/"Y", then its text, then
// the highlight effect of the mix-in. A press and a release inside send the
// host WM_COMMAND (ID, 0). It keeps a check style ("Check", two bits) and a
// checked bit (commands 58 and 60) for the host; neither changes what is
// drawn. With auto-size, setting "Image" fits the button to its content.
// Registered as "toolbarbutton"; a windowless component.
#pragma once

#include <windows.h>

#include <string>

#include "atl/atlgdi.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "core/windowless_component_impl.h"
#include "vuruzo/highlight.h"

class CToolBarButton : public CWindowlessComponentImpl<CToolBarButton>, public CUIComponentHighlight {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(82000);

    enum ToolBarButtonCommand : long {
        kCmdGetState = 58,  // writes "state" (VT_UI4): the check style and the checked bit
        kCmdSetChecked = 60,  // "state": non-zero sets the checked bit, zero clears it
    };
    enum : unsigned long { kCheckStyleMask = 0x3, kChecked = 0x4 };
    static constexpr int kFrames = 4;
    static constexpr int kImagelessWidth = 32;  // what a button without image counts for it

    CToolBarButton();

    long GetImage(VARIANT* out);
    long SetImage(VARIANT value);
    long GetCheck(VARIANT* out) { return core::PropGetUI4(state_ & kCheckStyleMask, out); }
    long SetCheck(VARIANT value);
    long GetImageTextSpace(VARIANT* out) { return core::PropGetI4(imageTextSpace_, out); }
    long SetImageTextSpace(VARIANT value) { return core::PropSetI4(imageTextSpace_, value); }
    long GetOrder(VARIANT* out) { return core::PropGetI4(order_, out); }
    long SetOrder(VARIANT value) { return core::PropSetI4(order_, value); }
    long GetMenuImage(VARIANT* out) { return core::PropGetString(menuImage_, out); }
    long SetMenuImage(VARIANT value) { return core::PropSetString(menuImage_, value); }
    long GetMenuImageLeft(VARIANT* out) { return core::PropGetInt(menuImageLeft_, out); }
    long SetMenuImageLeft(VARIANT value) { return core::PropSetInt(menuImageLeft_, value); }
    long GetAlignX(VARIANT* out) { return core::PropGetNamed(core::kAlignXNames, alignX_, out); }
    long SetAlignX(VARIANT value) { return core::PropSetNamed(core::kAlignXNames, alignX_, value); }
    long GetAlignY(VARIANT* out) { return core::PropGetNamed(core::kAlignYNames, alignY_, out); }
    long SetAlignY(VARIANT value) { return core::PropSetNamed(core::kAlignYNames, alignY_, value); }

    unsigned long StateWord() const noexcept { return state_; }
    bool IsPressed() const noexcept { return m_bPressed != FALSE; }
    // The frame drawn now: 3 disabled, else 2 pressed, else 1 hot, else 0.
    int FrameIndex() const noexcept;
    // Where the frame goes (host coordinates); empty without an image.
    RECT FrameRect() const;

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CToolBarButton> Commands();
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    void OnDraw(WTL::CDC& dc, HRGN clip);
    BOOL OnCalcForegroundRect(RECT& rect);
    // The button erases no background.
    void EraseComponentBackGround(WTL::CDC&) override {}
    // One handler for the event point and the highlight effect.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return CWindowlessComponentImpl::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }
    // The highlight effect's window and repaint.
    HWND GetHostWindow() override { return m_hHostWnd; }
    void InvalidateHost(BOOL erase) override { Invalidate(erase); }

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdGetState(const IXParamPtr& bag);
    HRESULT CmdSetChecked(const IXParamPtr& bag);

    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    // WM_COMMAND (ID, 0) to the host, the button held across the call (the
    // host may destroy it).
    void SendCommand();
    SIZE FrameSize() const;

    int imageTextSpace_ = 0;
    unsigned long state_ = 0;
    CResImageObjectPtr image_;
    std::wstring menuImage_;
    int menuImageLeft_ = 0;
    long alignX_ = 0;
    long alignY_ = 1;
    long order_ = -1024;
};
