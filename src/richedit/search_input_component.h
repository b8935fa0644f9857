// The search input: a click-to-edit box. Idle, it paints a skinned
// background and its caption, or its default text in light grey when the
// caption is empty (masked with the password character when one is set).
// A click or the focus lays a framework "EditComponent" ("<ID>_EDIT_COMPONENT")
// over the text area, made at the first opening with the style bits,
// ReadOnly and LimitBytes, and kept hidden between openings. The edit's
// sink (CMiniEditEvent) commits the typed text when the edit loses the
// focus (Enter and Esc take the focus away) and hands pastes to the box,
// which may forbid them (NoPaste). The parent component hears framework
// WM_COMMAND notifications: 768 (caption set, no edit yet), 1024 (caption
// set with the edit) and 512 (editing ended). No commands.
// Registered as "SearchInput"; a window component.
#pragma once

#include <windows.h>

#include <string>

#include "atl/atlwin.h"
#include "core/component_class.h"
#include "core/io_filter_impl.h"
#include "core/property_values.h"
#include "core/ui_event_impl.h"
#include "core/ui_object_impl.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/fw_components.h"
#include "vuruzo/image.h"

class CSearchInputComponent;

using CSearchInputWindowImpl =
    ATL::CWindowImpl<CSearchInputComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CSearchInputComponent : public CWTLWindowComponentImpl<CSearchInputComponent, CSearchInputWindowImpl>,
                              public CIOFilterImpl<CSearchInputComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(73000);
    DECLARE_WND_CLASS(L"SearchInput")

    static constexpr const wchar_t* kBackgroundImage = L"common\\searchinput_bkgnd.png";
    static constexpr const wchar_t* kEditSuffix = L"_EDIT_COMPONENT";
    static constexpr COLORREF kDefaultTextColour = 0xB4B2B3;
    // Background frames.
    enum Frame : int { kFrameNormal = 0, kFrameEditing = 1, kFrameDisabled = 2 };
    // The edit's rectangle and the text end this far from the right and
    // bottom edges.
    static constexpr int kTextInset = 2;
    // The style a multi-line edit is made with.
    static constexpr DWORD kMultiLineStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    // Notification codes of the WM_COMMAND sent to the parent component.
    static constexpr WORD kNotifyChanged = EN_CHANGE;       // 768
    static constexpr WORD kNotifyUpdated = EN_UPDATE;       // 1024
    static constexpr WORD kNotifyEditEnded = EN_KILLFOCUS;  // 512

    // The edit-style bits of the style properties.
    enum EditBit : unsigned long {
        kCenterAlign = 0x1,
        kRightAlign = 0x2,
        kMultiLine = 0x4,
        kUpperCase = 0x8,
        kLowerCase = 0x10,
        kAutoVScroll = 0x40,
        kAutoHScroll = 0x80,
        kNoHidesel = 0x100,
        kOemConvert = 0x400,
        kWantReturn = 0x1000,
        kOnlyNumber = 0x2000,
    };

    long GetColor(VARIANT* out) { return core::PropGetUI4(defaultColour_, out); }
    long SetColor(VARIANT value) { return core::PropSetUI4(defaultColour_, value); }
    long GetDefaultText(VARIANT* out) { return core::PropGetString(defaultText_, out); }
    long SetDefaultText(VARIANT value) { return core::PropSetString(defaultText_, value); }
    long GetCaption(VARIANT* out);
    long SetCaption(VARIANT value);
    long GetEnableProp(VARIANT* out) { return GetEnable(out); }
    long SetEnableProp(VARIANT value);
    long GetReadOnly(VARIANT* out) { return core::PropGetBool(readOnly_, out); }
    long SetReadOnly(VARIANT value) { return SetTrueOnly(readOnly_, value); }
    long GetNoPaste(VARIANT* out) { return core::PropGetBool(noPaste_, out); }
    long SetNoPaste(VARIANT value) { return SetTrueOnly(noPaste_, value); }
    long GetLimitText(VARIANT* out) { return core::PropGetI4(limitText_, out); }
    long SetLimitText(VARIANT value) { return core::PropSetI4(limitText_, value); }
    long GetLimitBytes(VARIANT* out) { return core::PropGetInt(limitBytes_, out); }
    long SetLimitBytes(VARIANT value) { return core::PropSetInt(limitBytes_, value); }
    template <unsigned long Bit>
    long GetEditBit(VARIANT* out) {
        return core::PropGetBool((editStyle_ & Bit) != 0, out);
    }
    template <unsigned long Bit>
    long SetEditBit(VARIANT value) {
        return SetStyleBit(Bit, value);
    }
    long GetLeftAlign(VARIANT* out) { return core::PropGetBool(false, out); }
    long SetLeftAlign(VARIANT) { return S_OK; }
    long GetIOFilter(VARIANT* out) { return core::PropGetInt(m_bIOFilter, out); }
    long SetIOFilter(VARIANT value) { return core::PropSetInt(m_bIOFilter, value); }
    long GetTextStartXProp(VARIANT* out) { return core::PropGetInt(m_nTextStartX, out); }
    long SetTextStartXProp(VARIANT value) { return core::PropSetInt(m_nTextStartX, value); }
    long GetTextStartYProp(VARIANT* out) { return core::PropGetInt(m_nTextStartY, out); }
    long SetTextStartYProp(VARIANT value) { return core::PropSetInt(m_nTextStartY, value); }
    long GetPasswordChar(VARIANT* out);
    long SetPasswordChar(VARIANT value);

    // State, read by owners and tests.
    bool Shown() const noexcept { return shown_; }
    bool Busy() const noexcept { return busy_; }
    unsigned long EditStyle() const noexcept { return editStyle_; }
    IUIComponent* InnerEdit() const noexcept { return edit_.get(); }

    // The class the inner edit is made of (tests name one that does not
    // exist to make the creation fail).
    static inline const wchar_t* editClass = L"EditComponent";

    // --- Operations -------------------------------------------------------------
    CSearchInputComponent();
    ~CSearchInputComponent() override;

    // The caption through the framework base, then, under a parent: the
    // edit (when there is one) takes it, and 1024 or 768 goes out.
    HRESULT PutCaption(const wchar_t* text);
    // Lays the inner edit over the text area and gives it the focus; false
    // when an opening is under way or the edit cannot be made.
    bool OpenEdit();

    // --- Hooks ------------------------------------------------------------------
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

    // The relay's and the event point's DispatchEvent are one.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return CWTLWindowComponentImpl::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    static long SetTrueOnly(bool& stored, const VARIANT& value);
    long SetStyleBit(unsigned long bit, const VARIANT& value);
    std::wstring OwnId();
    RECT TextArea();
    bool HasParent();
    // WM_COMMAND {code, numeric id, 0, the box's string id} to the parent
    // component, both held across the send; false when the box's window did
    // not survive it.
    bool Notify(WORD code, WORD id);
    bool CreateEdit();
    void EndEditing();
    void OnPaste();
    void OnDestroy();
    void Repaint(bool erase);

    unsigned long defaultColour_ = kDefaultTextColour;
    std::wstring defaultText_;
    long limitText_ = -1;
    int limitBytes_ = -1;
    unsigned long editStyle_ = 0;
    bool shown_ = false;
    CSmartImage background_;
    bool readOnly_ = false;
    bool noPaste_ = false;
    bool busy_ = false;
    WCHAR passwordChar_ = 0;
    UIObjectPtr<IUIComponent> edit_;
    UIObjectPtr<IEditComponent> editOps_;
};

// The sink of the search input's inner edit: Enter (single line) and Esc
// take the focus away, keeping the text; losing the focus makes the text
// the box's caption and ends editing; a paste is shown to the box first.
class CMiniEditEvent : public CUIEventImpl<CMiniEditEvent>, public CUIObjectImpl<CMiniEditEvent> {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;
};
