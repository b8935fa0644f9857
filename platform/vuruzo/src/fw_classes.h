// The framework's own component classes (see vuruzo/fw_components.h).
#pragma once

#include <string>

#include "fw_factories.h"
#include "vuruzo/component.h"
#include "vuruzo/fw_components.h"
#include "vuruzo/highlight.h"
#include "vuruzo/image.h"
#include "vuruzo/window_impl.h"

namespace vuruzo {

// Window creation shared by the framework's window classes: a child that
// is visible while its Visible property says so, clipping its siblings,
// with the component's font.
template <class T, class TCtrl = ATL::CWindow>
class FwWindow : public CUIWindowComponentImpl<T, TCtrl> {
public:
    using Base = CUIWindowComponentImpl<T, TCtrl>;

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID menuOrId,
                 LPVOID param) override {
        // WS_POPUP and WS_CHILD exclude each other, so the first is removed before the second is
        // added. Without a parent these bits stay as passed.
        if (parent) style = (style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
        if (this->m_bVisible)
            style |= WS_VISIBLE;
        else
            style &= ~WS_VISIBLE;
        HWND hwnd = Base::WindowBase::Create(parent, rect, name, style, exStyle, menuOrId, param);
        // Windows controls draw with the system font until they receive WM_SETFONT. The handle
        // stays the component's, as a control does not take ownership of it.
        if (hwnd) ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(this->GetCurrentFont()), FALSE);
        return hwnd;
    }
};

// Reads a number from a bag entry; false when absent or not a number.
bool BagLong(IXParam* bag, const wchar_t* name, long* out);

class CFwEdit : public FwWindow<CFwEdit>, public IEditComponent {
public:
    // Superclassing registers a new window class on top of the system EDIT control, so messages
    // not handled here still get the control's own editing behaviour.
    DECLARE_WND_SUPERCLASS(L"VuzEditComponent", L"EDIT")

    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override;

    HRESULT STDMETHODCALLTYPE SetLimitText(long limit) override;
    HRESULT STDMETHODCALLTYPE GetLimitText(long* out) override;
    HRESULT STDMETHODCALLTYPE SetPasswordChar(WCHAR ch) override;
    HRESULT STDMETHODCALLTYPE GetPasswordChar(WCHAR* out) override;

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID menuOrId,
                 LPVOID param) override;
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;

    long GetText(VARIANT* out);
    long SetText(VARIANT value);
    long GetLimit(VARIANT* out);
    long SetLimit(VARIANT value);
    long GetReadOnly(VARIANT* out);
    long SetReadOnly(VARIANT value);
    long GetAutoHScroll(VARIANT* out);
    long SetAutoHScroll(VARIANT value);
    long GetNoPaste(VARIANT* out);
    long SetNoPaste(VARIANT value);
    long GetLimitBytes(VARIANT* out);
    long SetLimitBytes(VARIANT value);
    long GetLimitByBytes(VARIANT* out);
    long SetLimitByBytes(VARIANT value);
    long GetAutoSelect(VARIANT* out);
    long SetAutoSelect(VARIANT value);
    long GetBorder(VARIANT* out);
    long SetBorder(VARIANT value);
    long GetVCenter(VARIANT* out);
    long SetVCenter(VARIANT value);
    long GetEditBkColor(VARIANT* out);
    long SetEditBkColor(VARIANT value);

private:
    bool OverByteLimit() const;
    std::wstring WindowText() const;

    long m_limit = 0;
    WCHAR m_password = 0;
    BOOL m_readOnly = FALSE;
    BOOL m_noPaste = FALSE;
    long m_limitBytes = 0;
    BOOL m_limitByBytes = FALSE;
    long m_autoSelect = 0;
    long m_border = 0;
    long m_vCenter = 0;
    long m_editBkColor = 0;
};

class CFwCheckBox : public FwWindow<CFwCheckBox> {
public:
    // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK for the second press of a fast pair, so
    // DispatchEvent has to treat that message as a press too.
    DECLARE_WND_CLASS_EX(L"VuzCheckBoxItem", CS_DBLCLKS, COLOR_WINDOW)

    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    // The virtual call finds the map of the object's real class, while the static function lets
    // that map be built without an object.
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

    long GetCheckImage(VARIANT* out);
    long SetCheckImage(VARIANT value);
    long GetState() const { return m_state; }
    // Stores the state and repaints without notifying the parent. Values outside 0 to 2 become 0.
    void SetState(long state);

private:
    // The path for user input: it toggles through SetState and then sends BN_CLICKED to the
    // parent.
    void Click();

    // A strip of three frames, with m_state as the frame index.
    CSmartImage m_image;
    // Kept beside the image so that the property reads back as it was set, even when loading
    // failed.
    std::wstring m_imageFile;
    long m_state = 0;
    // Set by a press and cleared by the release. A release counts as a click only if the press
    // began here.
    bool m_pressed = false;
};

// Joins a window component with the highlight effect. Both bases handle messages, so the one
// DispatchEvent override offers each message to the highlight first and then, if it is still
// unhandled, to this class and the window base.
class CFwCoolButton : public FwWindow<CFwCoolButton>, public CUIComponentHighlight {
public:
    DECLARE_WND_CLASS_EX(L"VuzCoolButton", CS_DBLCLKS, COLOR_BTNFACE)

    static CUIComponentPropertyMap2* GetStaticPropertyMap2();
    CUIComponentPropertyMap2* GetPropertyMap2() override { return GetStaticPropertyMap2(); }

    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    // This and InvalidateHost lead to the window half of the class, so host requests act on the
    // button's own window.
    HWND GetHostWindow() override { return GetWindowHandle(); }
    void InvalidateHost(BOOL erase) override { Invalidate(erase); }

    long GetBackground(VARIANT* out);
    long SetBackground(VARIANT value);
    long GetBackgroundFrames(VARIANT* out);
    long SetBackgroundFrames(VARIANT value);
    long GetIcon(VARIANT* out);
    long SetIcon(VARIANT value);
    long GetIconFrames(VARIANT* out);
    long SetIconFrames(VARIANT value);
    // Another property number for the component's caption; no separate text is stored.
    long GetButtonText(VARIANT* out);
    long SetButtonText(VARIANT value);
    long GetFlash(VARIANT* out);
    long SetFlash(VARIANT value);
    // Answers 1 or 0 as a number. There is no matching setter here because the property map pairs
    // it with SetEnable of CUIComponent.
    long GetEnableI4(VARIANT* out);

    // 0 normal, 1 hot, 2 pressed, 3 disabled.
    int VisualState();

private:
    // Both strips are indexed by VisualState, so their frames must be in the order normal, hot,
    // pressed, disabled.
    CSmartImage m_background;
    CSmartImage m_icon;
    std::wstring m_backgroundFile;
    std::wstring m_iconFile;
    bool m_pressed = false;
    // Remembers the property for GetFlash; the effect itself is switched on and off through
    // SetHighlight.
    bool m_flash = false;
};

class CFwButton : public FwWindow<CFwButton> {
public:
    // Painting, mouse and keyboard stay with the system BUTTON control. This class steps in at
    // creation, to choose the control ID and add the tab stop.
    DECLARE_WND_SUPERCLASS(L"VuzButton", L"BUTTON")

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID menuOrId,
                 LPVOID param) override;
};

// A plain container; child notifications are reflected back to the
// children (OCM__BASE + message).
class CFwPanel : public FwWindow<CFwPanel> {
public:
    DECLARE_WND_CLASS_EX(L"VuzPanel", CS_DBLCLKS, COLOR_WINDOW)
};

// Does not derive from FwWindow, whose _Create would make a window with a parent into a child. A
// dialog must stay a top-level window, so its own _Create removes WS_CHILD.
class CFwDialog : public CUIWindowComponentImpl<CFwDialog> {
public:
    DECLARE_WND_CLASS_EX(L"VuzDialog", CS_DBLCLKS, COLOR_BTNFACE)

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID menuOrId,
                 LPVOID param) override;
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;

    // Not owned by the dialog. It is read when the window is created, both as the owner and to
    // centre the dialog over it, so it must be set before that. When null, the dialog is centred
    // on the work area.
    HWND m_owner = nullptr;
};

}  // namespace vuruzo
