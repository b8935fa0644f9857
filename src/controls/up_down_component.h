// The up-down control: the system up-down control ("msctls_updown32",
// superclassed), which keeps position, range, radix, acceleration and
// buddy and does the spinning, with both arrows painted by the component
// from images chosen by each arrow's state (0 pressed, 1 normal, 2 hot,
// 3 disabled). The mouse keeps the states; presses and releases also reach
// the control. Images the skin description leaves out come from the
// class-level skin values when creation finishes. Commands 690..701 are the
// control's UDM_ messages.
// Registered as "UpDownComponent"; a window component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include "atl/atlctrls.h"
#include "core/class_skin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/ui_helpers.h"
#include "core/wtl_window_component_impl.h"

class CUpDownComponent;

using CUpDownWindowImpl =
    ATL::CWindowImpl<CUpDownComponent, WTL::CUpDownCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

class CUpDownComponent : public CWTLWindowComponentImpl<CUpDownComponent, CUpDownWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    enum ArrowState : int { kPressed = 0, kNormal = 1, kHot = 2, kDisabled = 3, kStates = 4 };
    // The class-level image of each arrow and state, by property name.
    struct ClassSkin {
        _bstr_t images[2][kStates];
    };

    DECLARE_UI_COMPONENT_CLASS(86000);
    DECLARE_UI_COMPONENT_CLASS_SKIN(CUpDownComponent);
    DECLARE_WND_SUPERCLASS(L"UpDownComponent", UPDOWN_CLASSW)

    enum Arrow : int { kFirst = 0, kSecond = 1 };
    enum UpDownCommand : long {
        kCmdGetBuddy = 690,
        kCmdGetPos = 691,
        kCmdGetPos32 = 692,
        kCmdGetRange = 693,
        kCmdGetRange32 = 694,
        kCmdGetAccel = 695,
        kCmdSetBuddy = 696,
        kCmdSetPos = 697,
        kCmdSetPos32 = 698,
        kCmdSetRange = 699,
        kCmdSetRange32 = 700,
        kCmdSetAccel = 701,
    };

    // The property (and class value) names of the images, by arrow and state.
    static const wchar_t* const kImageNames[2][kStates];

    CUpDownComponent();

    long GetStep(VARIANT* out) { return core::PropGetUI4(m_hWnd ? GetBase() : 0, out); }
    long SetStep(VARIANT value);
    long GetLowRange(VARIANT* out) { return core::PropGetI4(Range().first, out); }
    long SetLowRange(VARIANT value);
    long GetHighRange(VARIANT* out) { return core::PropGetI4(Range().second, out); }
    long SetHighRange(VARIANT value);
    template <DWORD Bit>
    long GetStyle(VARIANT* out) { return core::GetStyleBit(m_hWnd, m_dwStyle, Bit, out); }
    template <DWORD Bit>
    long SetStyle(VARIANT value) { return core::SetStyleBit(m_hWnd, m_dwStyle, Bit, value); }
    template <int A, int S>
    long GetImagePath(VARIANT* out);
    // A string names the file; any other value empties the image.
    template <int A, int S>
    long SetImagePath(VARIANT value);

    int StateOf(Arrow arrow) const noexcept { return state_[arrow]; }
    CResImageObject* Image(Arrow arrow, int state) const noexcept { return images_[arrow][state].Raw(); }
    // The arrows' rectangles in the client area.
    RECT ArrowRect(Arrow arrow) const;

    // --- Hooks ------------------------------------------------------------------
    static core::CommandTable<CUpDownComponent> Commands();
    // "Step", "LowRange" and "HighRange" (exactly) wait for the window.
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    // In a creation bag they wait in any letter case.
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    // The arrows cover the whole client area: no background.
    HRESULT UIDrawBkGnd(HDC, RECT*) override { return S_OK; }
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;

private:
    // --- Implementation ---------------------------------------------------------
    HRESULT CmdGetBuddy(const IXParamPtr& bag);
    HRESULT CmdGetPos(const IXParamPtr& bag);
    HRESULT CmdGetPos32(const IXParamPtr& bag);
    HRESULT CmdGetRange(const IXParamPtr& bag);
    HRESULT CmdGetRange32(const IXParamPtr& bag);
    HRESULT CmdGetAccel(const IXParamPtr& bag);
    HRESULT CmdSetBuddy(const IXParamPtr& bag);
    HRESULT CmdSetPos(const IXParamPtr& bag);
    HRESULT CmdSetPos32(const IXParamPtr& bag);
    HRESULT CmdSetRange(const IXParamPtr& bag);
    HRESULT CmdSetRange32(const IXParamPtr& bag);
    HRESULT CmdSetAccel(const IXParamPtr& bag);

    // (lower, upper) from UDM_GETRANGE: lower in the high word, upper in the
    // low word, each signed.
    std::pair<int, int> Range() const;
    void SendRange(int lower, int upper);
    bool IsDisabled() const;
    void SetBoth(int state) noexcept { state_[kFirst] = state_[kSecond] = state; }
    void OnMouseMove(POINT pt);
    void OnButton(UINT msg, POINT pt);
    void OnMouseLeave();
    void OnCreateFinished();
    // Loads the class-level image of every image the component lacks.
    void FillMissingImages();

    CResImageObjectPtr images_[2][kStates];
    int state_[2] = {kNormal, kNormal};
};
