// The combo box: a skinned box showing a caption (or a default text when
// the caption is empty) with a drop-down arrow. It keeps its own item texts
// and item-data records; a click opens a drop-down made of a popup menu
// ("coolmenu") holding a scroll menu ("simplescrollmenu") with one entry
// "ID_MITEM_<n>" per item, and choosing one makes its text the caption.
// With "AllowEdit" the focus lays a framework "EditComponent" over the text
// area; its sink (CMiniEditEventEx) commits the typed text when the edit
// loses the focus and drops it on Esc. Steps are reported to the parent
// component as framework WM_COMMAND messages (2259, 2258, 2260, 1024).
// Registered as "ComboBoxEx"; a window component.
#pragma once

#include <windows.h>

#include <comutil.h>

#include <cstdint>
#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/io_filter_impl.h"
#include "core/property_values.h"
#include "core/ui_event_impl.h"
#include "core/ui_interface_ids.h"
#include "core/ui_object_impl.h"
#include "core/ui_object_ptr.h"
#include "core/wtl_window_component_impl.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"
#include "vuruzo/message_loop.h"

class CComboBoxComponentEx;

using CComboBoxWindowImpl = ATL::CWindowImpl<CComboBoxComponentEx, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

class CComboBoxComponentEx : public CWTLWindowComponentImpl<CComboBoxComponentEx, CComboBoxWindowImpl,
                                                            IUIWin32MessageFilter>,
                             public CIOFilterImpl<CComboBoxComponentEx> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(136000);
    DECLARE_WND_CLASS_EX(L"ComboBoxEx", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS,
                         COLOR_WINDOW)

    static constexpr const wchar_t* kBackgroundImage = L"common\\edit_bkgnd.png";
    static constexpr const wchar_t* kArrowImage = L"common\\edit_dropdown.png";
    static constexpr const wchar_t* kEditSuffix = L"_EDIT_COMPONENT";
    static constexpr const wchar_t* kMenuSuffix = L"_MENU_COMPONENT";
    static constexpr const wchar_t* kScrollMenuSuffix = L"_SSMENU_COMPONENT";
    static constexpr const wchar_t* kEntryPrefix = L"ID_MITEM_";
    // The arrow's part of the box, from the right edge.
    static constexpr int kArrowWidth = 22;
    // The caption's text area ends this far from the right and bottom edges.
    static constexpr int kTextRightInset = 25;
    static constexpr int kTextBottomInset = 5;
    // The drop-down menu's margins around its scroll menu.
    static constexpr int kDropDownMargin = 2;

    enum ComboCommand : long {
        kCmdAddString = 830,
        kCmdDeleteString = 831,
        kCmdGetCurSel = 832,
        kCmdSetCurSel = 833,
        kCmdAppendString = 834,
        kCmdResetContent = 835,
        kCmdGetItemData = 836,
        kCmdSetItemData = 837,
        kCmdGetItemText = 838,
        kCmdFindString = 839,
        kCmdGetCount = 843,
        kCmdClearTexts = 925,
        // Takes the focus (the list view's in-place use).
        kCmdTakeFocus = 498,
    };
    // Notification codes of the WM_COMMAND sent to the parent component.
    static constexpr WORD kNotifyEditOpening = 2259;
    static constexpr WORD kNotifyChosen = 2258;
    static constexpr WORD kNotifyEditCommitted = 2260;
    static constexpr WORD kNotifyCaptionSet = 1024;

    long GetDefaultText(VARIANT* out) { return core::PropGetString(defaultText_, out); }
    long SetDefaultText(VARIANT value) { return core::PropSetString(defaultText_, value); }
    long GetCaption(VARIANT* out) { return GetPropCaption(out); }
    long SetCaption(VARIANT value);
    long GetLimitText(VARIANT* out) { return core::PropGetI4(limitText_, out); }
    long SetLimitText(VARIANT value) { return core::PropSetI4(limitText_, value); }
    long GetMultiLine(VARIANT* out) { return EditStyleGet(ES_MULTILINE, out); }
    long SetMultiLine(VARIANT value) { return EditStyleSet(ES_MULTILINE, value); }
    long GetUpperCase(VARIANT* out) { return EditStyleGet(ES_UPPERCASE, out); }
    long SetUpperCase(VARIANT value) { return EditStyleSet(ES_UPPERCASE, value); }
    long GetOemConvert(VARIANT* out) { return EditStyleGet(ES_OEMCONVERT, out); }
    long SetOemConvert(VARIANT value) { return EditStyleSet(ES_OEMCONVERT, value); }
    long GetOnlyNumber(VARIANT* out) { return EditStyleGet(ES_NUMBER, out); }
    long SetOnlyNumber(VARIANT value) { return EditStyleSet(ES_NUMBER, value); }
    long GetLowerCase(VARIANT* out) { return EditStyleGet(ES_LOWERCASE, out); }
    long SetLowerCase(VARIANT value) { return EditStyleSet(ES_LOWERCASE, value); }
    long GetWantReturn(VARIANT* out) { return EditStyleGet(ES_WANTRETURN, out); }
    long SetWantReturn(VARIANT value) { return EditStyleSet(ES_WANTRETURN, value); }
    long GetLeftAlign(VARIANT* out) { return core::PropGetBool(false, out); }
    long SetLeftAlign(VARIANT) { return S_OK; }
    long GetCenterAlign(VARIANT* out) { return EditStyleGet(ES_CENTER, out); }
    long SetCenterAlign(VARIANT value) { return EditStyleSet(ES_CENTER, value); }
    long GetRightAlign(VARIANT* out) { return EditStyleGet(ES_RIGHT, out); }
    long SetRightAlign(VARIANT value) { return EditStyleSet(ES_RIGHT, value); }
    long GetAutoHScroll(VARIANT* out) { return EditStyleGet(ES_AUTOHSCROLL, out); }
    long SetAutoHScroll(VARIANT value) { return EditStyleSet(ES_AUTOHSCROLL, value); }
    long GetAutoVScroll(VARIANT* out) { return EditStyleGet(ES_AUTOVSCROLL, out); }
    long SetAutoVScroll(VARIANT value) { return EditStyleSet(ES_AUTOVSCROLL, value); }
    long GetNoHidesel(VARIANT* out) { return EditStyleGet(ES_NOHIDESEL, out); }
    long SetNoHidesel(VARIANT value) { return EditStyleSet(ES_NOHIDESEL, value); }
    long GetAllowEdit(VARIANT* out) { return core::PropGetInt(allowEdit_, out); }
    long SetAllowEdit(VARIANT value) { return core::PropSetInt(allowEdit_, value); }
    long GetIOFilter(VARIANT* out) { return core::PropGetInt(m_bIOFilter, out); }
    long SetIOFilter(VARIANT value) { return core::PropSetInt(m_bIOFilter, value); }
    long GetTextStartXProp(VARIANT* out) { return core::PropGetInt(m_nTextStartX, out); }
    long SetTextStartXProp(VARIANT value) { return core::PropSetInt(m_nTextStartX, value); }
    long GetTextStartYProp(VARIANT* out) { return core::PropGetInt(m_nTextStartY, out); }
    long SetTextStartYProp(VARIANT value) { return core::PropSetInt(m_nTextStartY, value); }

    // State, read by owners and tests.
    int ItemCount() const noexcept { return static_cast<int>(items_.size()); }
    int Selection() const noexcept { return selection_; }
    bool Editing() const noexcept { return editing_; }
    bool Hot() const noexcept { return hot_; }
    bool Dropped() const noexcept { return dropped_; }
    unsigned long EditStyle() const noexcept { return editStyle_; }
    // The window of the last drop-down's scroll menu (may be gone).
    HWND DropDownWindow() const noexcept { return dropDownWindow_; }
    // The last drop-down's menu (null before the first).
    IUIComponent* DropDownMenu() const noexcept { return dropMenu_.get(); }
    // The box's background (frames: normal, hot or editing, disabled) and
    // arrow (frames 0, 1 and 4 used) images, for an owner to re-skin.
    CSmartImage& BackgroundImage() noexcept { return background_; }
    CSmartImage& ArrowImage() noexcept { return arrow_; }

    // --- Operations -------------------------------------------------------------
    CComboBoxComponentEx();
    ~CComboBoxComponentEx() override = default;

    // The caption through the framework base, then, under a parent:
    // editing ends, 1024 goes out for an inner edit, and the box repaints.
    HRESULT PutCaption(const wchar_t* text);
    // The drop-down at the client point (a button-down's).
    void DropDown(POINT p);
    // Opens the inner edit over the text area; false when it cannot be made.
    bool OpenInnerEdit();
    // What the inner edit's sink reports: the edit lost the focus with its
    // text (commit), or after Esc (cancel). The edit goes either way.
    void OnInnerEditClosed(IUIComponent* edit, bool cancelled, const std::wstring& text);

    // --- Hooks ------------------------------------------------------------------
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CComboBoxComponentEx> Commands();
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    // WM_KEYDOWN goes to an open drop-down.
    HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    long EditStyleGet(unsigned long bit, VARIANT* out) { return core::PropGetBool((editStyle_ & bit) != 0, out); }
    long EditStyleSet(unsigned long bit, const VARIANT& value);
    bool InRange(long index) const noexcept { return index >= 0 && index < ItemCount(); }
    std::wstring OwnId();
    std::wstring WindowText();
    RECT TextArea();
    // WM_COMMAND {code, numeric id, window, string id} to the parent
    // component; false without a parent.
    bool SendCommand(WORD code, WORD id, HWND window, bool withLParam = true);
    bool Notify(WORD code);
    HRESULT FilterKey(MSG* msg, BOOL* handled);
    void OnChosen(const CommandRecord* record);
    void OnMouseMove();
    void OnMouseLeave();
    void OnDestroy();
    void ForgetDropDown();
    static HRESULT __stdcall OnMenuKillFocus(void* data, IUIComponent* sender, UINT msg, WPARAM wParam,
                                             LPARAM lParam, long* result, BOOL* handled);

    // Commands.
    HRESULT CmdAddString(const IXParamPtr& bag);
    HRESULT CmdDeleteString(const IXParamPtr& bag);
    HRESULT CmdGetCurSel(const IXParamPtr& bag);
    HRESULT CmdSetCurSel(const IXParamPtr& bag);
    HRESULT CmdAppendString(const IXParamPtr& bag);
    HRESULT CmdResetContent(const IXParamPtr& bag);
    HRESULT CmdGetItemData(const IXParamPtr& bag);
    HRESULT CmdSetItemData(const IXParamPtr& bag);
    HRESULT CmdGetItemText(const IXParamPtr& bag);
    HRESULT CmdFindString(const IXParamPtr& bag);
    HRESULT CmdGetCount(const IXParamPtr& bag);
    HRESULT CmdClearTexts(const IXParamPtr& bag);
    HRESULT CmdTakeFocus(const IXParamPtr& bag);

    struct ItemData {
        long index;
        std::int64_t value;
    };

    std::wstring defaultText_;
    long limitText_ = -1;
    unsigned long editStyle_ = 0;
    bool editing_ = false;
    CSmartImage background_;
    CSmartImage arrow_;
    std::vector<std::wstring> items_;
    std::vector<ItemData> itemData_;
    int selection_ = -1;
    bool hot_ = false;
    bool trackArmed_ = true;
    bool enabled_ = true;
    int allowEdit_ = 0;
    bool dropped_ = false;
    HWND dropDownWindow_ = nullptr;
    UIObjectPtr<IUIComponent> dropMenu_;
};

// The sink of the combo box's inner edit: Enter (single line) and Esc take
// the focus away; losing the focus commits the text, or drops it after Esc.
class CMiniEditEventEx : public CUIEventImpl<CMiniEditEventEx>, public CUIObjectImpl<CMiniEditEventEx> {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;
    bool Cancelled() const noexcept { return cancelled_; }

private:
    bool cancelled_ = false;
};
