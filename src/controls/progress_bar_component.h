// The progress bar: the system progress control ("msctls_progress32",
// superclassed), which keeps the range, position and step, painted whole by
// the component in one of three looks ("ShowMode"): 0 a solid bar in the
// background colour, 1 a colour gradient uncovered stripe by stripe, any
// other value a bar of skin images (left cap, stretched middle, right cap);
// over the background image or colour, with the percentage or a custom
// text on top. "Converse" fills the rest instead; "Vertical" measures the
// bar down from the top. An empty range (upper = lower) draws no bar and
// reads "0%".
// Registered as "ProgressBarComponent"; a window component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "atl/atlctrls.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/ui_helpers.h"
#include "core/wtl_window_component_impl.h"

class CProgressBarComponent;

using CProgressBarWindowImpl = ATL::CWindowImpl<CProgressBarComponent, WTL::CProgressBarCtrlT<ATL::CWindow>,
                                                ATL::CWinTraits<0x56000000, 0>>;

class CProgressBarComponent : public CWTLWindowComponentImpl<CProgressBarComponent, CProgressBarWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(67000);
    DECLARE_WND_SUPERCLASS(L"ProgressBarComponent", PROGRESS_CLASSW)

    enum ProgressCommand : long {
        kCmdGetPos = 418,     // "Result"
        kCmdGetRange = 419,   // "Lower", "Upper"
        kCmdDeltaPos = 420,   // "Pos"; "Result" the previous position
        kCmdSetPos = 421,     // "Pos"; "Result" the previous position
        kCmdSetRange = 422,   // "Lower", "Upper" (16 bits each)
        kCmdStepIt = 423,     // "Result" the previous position
    };
    enum ShowMode : long { kSolid = 0, kGradient = 1, kImages = 2 };

    CProgressBarComponent();

    long GetVertical(VARIANT* out) { return core::GetStyleBit(m_hWnd, m_dwStyle, PBS_VERTICAL, out); }
    long SetVertical(VARIANT value) { return core::SetStyleBit(m_hWnd, m_dwStyle, PBS_VERTICAL, value); }
    long GetSmooth(VARIANT* out) { return core::GetStyleBit(m_hWnd, m_dwStyle, PBS_SMOOTH, out); }
    long SetSmooth(VARIANT value) { return core::SetStyleBit(m_hWnd, m_dwStyle, PBS_SMOOTH, value); }
    long GetLowRange(VARIANT* out) { return core::PropGetI4(Range().iLow, out); }
    long SetLowRange(VARIANT value);
    long GetHighRange(VARIANT* out) { return core::PropGetI4(Range().iHigh, out); }
    long SetHighRange(VARIANT value);
    long GetStopColor(VARIANT* out) { return core::PropGetUI4(stopColor_, out); }
    long SetStopColor(VARIANT value) { return core::PropSetUI4(stopColor_, value); }
    long GetStartColor(VARIANT* out) { return core::PropGetUI4(startColor_, out); }
    long SetStartColor(VARIANT value) { return core::PropSetUI4(startColor_, value); }
    template <CResImageObjectPtr CProgressBarComponent::*Image>
    long GetImagePath(VARIANT* out);
    // A string names the file; any other value empties the image.
    template <CResImageObjectPtr CProgressBarComponent::*Image>
    long SetImagePath(VARIANT value);
    long GetShowMode(VARIANT* out) { return core::PropGetI4(showMode_, out); }
    long SetShowMode(VARIANT value) { return core::PropSetI4(showMode_, value); }
    long GetConverse(VARIANT* out) { return core::PropGetBool(converse_, out); }
    long SetConverse(VARIANT value) { return core::PropSetBool(converse_, value); }
    // "Min", "Max" and "Pos": accepted and ignored (the commands move the bar).
    long GetIgnored(VARIANT* out) { return out ? S_OK : STG_E_INVALIDPARAMETER; }
    long SetIgnored(VARIANT) { return S_OK; }
    long GetShowPercent(VARIANT* out) { return core::PropGetBool(showPercent_, out); }
    long SetShowPercent(VARIANT value) { return core::PropSetBool(showPercent_, value); }
    long GetCustomerText(VARIANT* out) { return core::PropGetString(customText_, out); }
    long SetCustomerText(VARIANT value);

    // The image objects, for the owner's tests.
    CResImageObject* BarImage() const noexcept { return barImage_.Raw(); }
    CResImageObject* BackgroundImage() const noexcept { return backgroundImage_.Raw(); }
    CResImageObject* LeftImage() const noexcept { return leftImage_.Raw(); }
    CResImageObject* RightImage() const noexcept { return rightImage_.Raw(); }

    // The text drawn over the bar (empty for none).
    std::wstring BarText();

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CProgressBarComponent> Commands();
    // "LowRange" and "HighRange" (exactly) wait for the window.
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    // In a creation bag they wait in any letter case.
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdGetPos(const IXParamPtr& bag);
    HRESULT CmdGetRange(const IXParamPtr& bag);
    HRESULT CmdDeltaPos(const IXParamPtr& bag);
    HRESULT CmdSetPos(const IXParamPtr& bag);
    HRESULT CmdSetRange(const IXParamPtr& bag);
    HRESULT CmdStepIt(const IXParamPtr& bag);

    PBRANGE Range() const;
    int Position() const;
    // (position - lower) / (upper - lower); 0 for an empty range.
    double Fraction() const;
    bool IsVerticalWindow() const;
    void DrawBackground(HDC dc, const RECT& client);
    void DrawBar(HDC dc, const RECT& client);
    void DrawGradient(HDC dc, const RECT& client);
    void DrawImageBar(HDC dc, const RECT& bar);
    void DrawText(HDC dc, const RECT& client);

    long showMode_ = kSolid;
    bool converse_ = false;
    CResImageObjectPtr barImage_;
    CResImageObjectPtr backgroundImage_;
    CResImageObjectPtr leftImage_;
    CResImageObjectPtr rightImage_;
    unsigned long startColor_ = 0;
    unsigned long stopColor_ = 0;
    bool showPercent_ = true;
    std::wstring customText_;
};
