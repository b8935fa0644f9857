// The list box: the system list box ("LISTBOX", superclassed as
// "ListBoxComponent") keeps the items, their data, the selection, the
// scrolling and the keys; the component paints every item itself from its
// colours and skin images (a selected item over its selection image, the
// three end pieces or a fill), keeps every visible item at "ItemHeight" +
// "ItemSpacing", and with "EnableDrag" lets one item be dragged to another
// place in the same box (drag type "ZURE.DDT.ListBox", a one-pixel insert
// mark while dragging). Hosts drive it through Execute commands 260-292,
// through IListBoxComponent (UIID_ListBox) and through properties.
// Registered as "ListBoxComponent"; a window component.
#pragma once

#include <windows.h>

#include <comutil.h>

#include <string>
#include <vector>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/ui_helpers.h"
#include "core/smart_image_settings.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "lists/list_box_component_iface.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"
#include "vuruzo/image.h"

class CListBoxComponent;

using CListBoxWindowImpl =
    ATL::CWindowImpl<CListBoxComponent, WTL::CListBoxT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

namespace core {
template <>
struct UIInterfaceId<IListBoxComponent> {
    static constexpr const wchar_t* value = UIID_ListBox;
};
}  // namespace core

class CListBoxComponent
    : public CWTLWindowComponentImpl<CListBoxComponent, CListBoxWindowImpl, IListBoxComponent>,
      public WTL::COwnerDraw<CListBoxComponent>,
      public CUIDragSourceBase,
      public CUIDropTargetBase,
      public core::CSmartImageSettings<CListBoxComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(64000);
    DECLARE_WND_SUPERCLASS(L"ListBoxComponent", L"LISTBOX")

    struct ClassSkin {
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CListBoxComponent);

    // The data type the box drags and accepts.
    static constexpr const wchar_t* kDragType = L"ZURE.DDT.ListBox";
    // The drag image's alpha.
    static constexpr long kDragAlpha = 192;
    // "ItemHeight" until a host sets one: a readable row.
    static constexpr int kDefaultItemHeight = 24;
    static constexpr COLORREF kDefaultSelectedTextColor = 0x333333;
    static constexpr COLORREF kDefaultUnSelectedTextColor = 0;
    static constexpr COLORREF kDefaultSelectedBkColor = 0xA00000;
    // Text inset on both sides of an item; insert-mark inset likewise.
    static constexpr int kTextInset = 5;
    static constexpr int kMarkInset = 5;
    static constexpr UINT kItemTextFormat =
        DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

    enum ListBoxCommand : long {
        kCmdAddString = 260,
        kCmdDeleteString = 261,
        kCmdDir = 262,
        kCmdFindString = 263,
        kCmdFindStringExact = 264,
        kCmdGetAnchorIndex = 265,
        kCmdGetCaretIndex = 266,
        kCmdGetCount = 267,
        kCmdGetCurSel = 268,
        kCmdGetItemData = 269,
        kCmdGetItemDataPtr = 270,
        kCmdGetItemHeight = 271,
        kCmdGetItemRect = 272,
        kCmdGetListBoxInfo = 273,
        kCmdGetSel = 274,
        kCmdGetSelCount = 275,
        kCmdGetSelItems = 276,
        kCmdGetText = 277,
        kCmdGetTextLen = 278,
        kCmdGetTopIndex = 279,
        kCmdInitStorage = 280,
        kCmdInsertString = 281,
        kCmdItemFromPoint = 282,
        kCmdResetContent = 283,
        kCmdSetCaretIndex = 284,
        kCmdSetCurSel = 285,
        kCmdSetItemData = 286,
        kCmdSetItemDataPtr = 287,
        kCmdSetItemHeight = 288,
        kCmdSelItemRangeEx = 289,
        kCmdSetSel = 290,
        kCmdSetTabStops = 291,
        kCmdSetTopIndex = 292,
    };

    // One count and one query for every interface of the component, the
    // drag source's and drop target's included.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }

    // Properties. Style bits read and write the window's style while it
    // exists, else the stored creation style.
    long GetBkImage(VARIANT* out) { return core::PropGetString(bkImagePath_, out); }
    long SetBkImage(VARIANT value);
    long GetItemHeightProp(VARIANT* out) { return core::PropGetI4(itemHeight_, out); }
    long SetItemHeightProp(VARIANT value) { return core::PropSetI4(itemHeight_, value); }
    long GetItemSpacing(VARIANT* out) { return core::PropGetI4(itemSpacing_, out); }
    long SetItemSpacing(VARIANT value) { return core::PropSetI4(itemSpacing_, value); }
    long GetSelectedTextColor(VARIANT* out) { return core::PropGetI4(static_cast<long>(selectedTextColor_), out); }
    long SetSelectedTextColor(VARIANT value) { return SetColour(selectedTextColor_, value); }
    long GetUnSelectedTextColor(VARIANT* out) {
        return core::PropGetI4(static_cast<long>(unSelectedTextColor_), out);
    }
    long SetUnSelectedTextColor(VARIANT value) { return SetColour(unSelectedTextColor_, value); }
    long GetSelectedBkColor(VARIANT* out) { return core::PropGetI4(static_cast<long>(selectedBkColor_), out); }
    long SetSelectedBkColor(VARIANT value) { return SetColour(selectedBkColor_, value); }
    long GetColumnWidthProp(VARIANT* out);
    long SetColumnWidthProp(VARIANT value);
    long GetHorizontalExtent(VARIANT* out);
    long SetHorizontalExtent(VARIANT value);
    long GetLocaleProp(VARIANT* out);
    long SetLocaleProp(VARIANT value);
    long GetSort(VARIANT* out) { return StyleGet(LBS_SORT, out); }
    long SetSort(VARIANT value) { return StyleSet(LBS_SORT, value); }
    long GetNotify(VARIANT* out) { return StyleGet(LBS_NOTIFY, out); }
    long SetNotify(VARIANT value) { return StyleSet(LBS_NOTIFY, value); }
    long GetNosel(VARIANT* out) { return StyleGet(LBS_NOSEL, out); }
    long SetNosel(VARIANT value) { return StyleSet(LBS_NOSEL, value); }
    long GetNoRedraw(VARIANT* out) { return StyleGet(LBS_NOREDRAW, out); }
    long SetNoRedraw(VARIANT value) { return StyleSet(LBS_NOREDRAW, value); }
    long GetDisableNoScroll(VARIANT* out) { return StyleGet(LBS_DISABLENOSCROLL, out); }
    long SetDisableNoScroll(VARIANT value) { return StyleSet(LBS_DISABLENOSCROLL, value); }
    long GetHasStrings(VARIANT* out) { return StyleGet(LBS_HASSTRINGS, out); }
    long SetHasStrings(VARIANT value) { return StyleSet(LBS_HASSTRINGS, value); }
    long GetMultiColumn(VARIANT* out) { return StyleGet(LBS_MULTICOLUMN, out); }
    long SetMultiColumn(VARIANT value) { return StyleSet(LBS_MULTICOLUMN, value); }
    long GetMultiSel(VARIANT* out) { return StyleGet(LBS_MULTIPLESEL, out); }
    long SetMultiSel(VARIANT value) { return StyleSet(LBS_MULTIPLESEL, value); }
    long GetNodata(VARIANT* out) { return StyleGet(LBS_NODATA, out); }
    long SetNodata(VARIANT value) { return StyleSet(LBS_NODATA, value); }
    long GetNoIntegralHeight(VARIANT* out) { return StyleGet(LBS_NOINTEGRALHEIGHT, out); }
    long SetNoIntegralHeight(VARIANT value) { return StyleSet(LBS_NOINTEGRALHEIGHT, value); }
    long GetOwnDrawFixed(VARIANT* out) { return StyleGet(LBS_OWNERDRAWFIXED, out); }
    long SetOwnDrawFixed(VARIANT value) { return StyleSet(LBS_OWNERDRAWFIXED, value); }
    long GetOwnerDrawVariable(VARIANT* out) { return StyleGet(LBS_OWNERDRAWVARIABLE, out); }
    long SetOwnerDrawVariable(VARIANT value) { return StyleSet(LBS_OWNERDRAWVARIABLE, value); }
    long GetStandard(VARIANT* out) { return StyleGet(LBS_STANDARD, out); }
    long SetStandard(VARIANT value) { return StyleSet(LBS_STANDARD, value); }
    long GetTabStops(VARIANT* out) { return StyleGet(LBS_USETABSTOPS, out); }
    long SetTabStopsProp(VARIANT value) { return StyleSet(LBS_USETABSTOPS, value); }
    long GetWantKeyBoardInput(VARIANT* out) { return StyleGet(LBS_WANTKEYBOARDINPUT, out); }
    long SetWantKeyBoardInput(VARIANT value) { return StyleSet(LBS_WANTKEYBOARDINPUT, value); }
    long GetCenterImage(VARIANT* out) { return GetImageFile(centerImage_, out); }
    long SetCenterImage(VARIANT value) { return LoadSkinImage(centerImage_, value); }
    long GetRightImage(VARIANT* out) { return GetImageFile(rightImage_, out); }
    long SetRightImage(VARIANT value) { return LoadSkinImage(rightImage_, value); }
    long GetLeftImage(VARIANT* out) { return GetImageFile(leftImage_, out); }
    long SetLeftImage(VARIANT value) { return LoadSkinImage(leftImage_, value); }
    long GetEnableDrag(VARIANT* out) { return core::PropGetBool(enableDrag_, out); }
    long SetEnableDrag(VARIANT value) { return core::PropSetBool(enableDrag_, value); }
    long GetInitMultiSel(VARIANT* out) { return core::PropGetBool(initMultiSel_, out); }
    long SetInitMultiSel(VARIANT value) { return core::PropSetBool(initMultiSel_, value); }
    // The selection image (641); its drawing settings (645 the frames, then
    // 642, 643, 644, 646, 647) are core::CSmartImageSettings'.
    long GetSelImage(VARIANT* out);
    long SetSelImage(VARIANT value);

    // State, read by owners and tests.
    int ItemHeight() const noexcept { return static_cast<int>(itemHeight_); }
    int ItemSpacing() const noexcept { return static_cast<int>(itemSpacing_); }
    // ItemHeight + ItemSpacing: every item's height in the control.
    int WantedItemHeight() const noexcept { return static_cast<int>(itemHeight_ + itemSpacing_); }
    COLORREF SelectedTextColor() const noexcept { return selectedTextColor_; }
    COLORREF UnSelectedTextColor() const noexcept { return unSelectedTextColor_; }
    COLORREF SelectedBkColor() const noexcept { return selectedBkColor_; }
    const std::vector<std::wstring>& InitSelTexts() const noexcept { return initSelTexts_; }
    int DropIndex() const noexcept { return dropIndex_; }
    int DragSourceIndex() const noexcept { return dragSource_; }

    // --- Operations -------------------------------------------------------------
    CListBoxComponent();
    ~CListBoxComponent() override = default;

    // IListBoxComponent (UIID_ListBox); each runs inside the entry guard.
    HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) override;
    LRESULT STDMETHODCALLTYPE GetCount() override { return Guarded(LB_GETCOUNT); }
    LRESULT STDMETHODCALLTYPE SetCount(int count) override { return Guarded(LB_SETCOUNT, count); }
    LRESULT STDMETHODCALLTYPE GetHorzExtent() override { return Guarded(LB_GETHORIZONTALEXTENT); }
    LRESULT STDMETHODCALLTYPE SetHorzExtent(int extent) override { return Guarded(LB_SETHORIZONTALEXTENT, extent); }
    LRESULT STDMETHODCALLTYPE GetTopIndex() override { return Guarded(LB_GETTOPINDEX); }
    LRESULT STDMETHODCALLTYPE SetTopIndex(int index) override { return Guarded(LB_SETTOPINDEX, index); }
    LRESULT STDMETHODCALLTYPE GetLocale() override { return Guarded(LB_GETLOCALE); }
    LRESULT STDMETHODCALLTYPE SetLocale(LCID locale) override { return Guarded(LB_SETLOCALE, locale); }
    LRESULT STDMETHODCALLTYPE GetCurSel() override { return Guarded(LB_GETCURSEL); }
    LRESULT STDMETHODCALLTYPE SetCurSel(int index) override { return Guarded(LB_SETCURSEL, index); }
    LRESULT STDMETHODCALLTYPE GetSel(int index) override { return Guarded(LB_GETSEL, index); }
    LRESULT STDMETHODCALLTYPE SetSel(int index, BOOL select) override { return Guarded(LB_SETSEL, select, index); }
    LRESULT STDMETHODCALLTYPE GetSelCount() override { return Guarded(LB_GETSELCOUNT); }
    LRESULT STDMETHODCALLTYPE GetSelItems(int maxItems, int* items) override {
        return Guarded(LB_GETSELITEMS, maxItems, reinterpret_cast<LPARAM>(items));
    }
    LRESULT STDMETHODCALLTYPE GetAnchorIndex() override { return Guarded(LB_GETANCHORINDEX); }
    LRESULT STDMETHODCALLTYPE SetAnchorIndex(int index) override { return Guarded(LB_SETANCHORINDEX, index); }
    LRESULT STDMETHODCALLTYPE GetCaretIndex() override { return Guarded(LB_GETCARETINDEX); }
    LRESULT STDMETHODCALLTYPE SetCaretIndex(int index, BOOL scroll) override {
        return Guarded(LB_SETCARETINDEX, index, MAKELPARAM(scroll, 0));
    }
    LRESULT STDMETHODCALLTYPE GetItemData(int index) override { return Guarded(LB_GETITEMDATA, index); }
    LRESULT STDMETHODCALLTYPE SetItemData(int index, DWORD_PTR data) override {
        return Guarded(LB_SETITEMDATA, index, static_cast<LPARAM>(data));
    }
    void* STDMETHODCALLTYPE GetItemDataPtr(int index) override {
        return reinterpret_cast<void*>(Guarded(LB_GETITEMDATA, index));
    }
    LRESULT STDMETHODCALLTYPE SetItemDataPtr(int index, void* data) override {
        return Guarded(LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(data));
    }
    LRESULT STDMETHODCALLTYPE GetItemRect(int index, RECT* rect) override {
        return Guarded(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect));
    }
    LRESULT STDMETHODCALLTYPE GetText(int index, wchar_t* buffer) override {
        return Guarded(LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
    }
    LRESULT STDMETHODCALLTYPE GetTextLen(int index) override { return Guarded(LB_GETTEXTLEN, index); }
    LRESULT STDMETHODCALLTYPE GetItemHeight(int index) override { return Guarded(LB_GETITEMHEIGHT, index); }
    LRESULT STDMETHODCALLTYPE SetItemHeight(int index, UINT height) override {
        return Guarded(LB_SETITEMHEIGHT, index, MAKELPARAM(height, 0));
    }
    LRESULT STDMETHODCALLTYPE SetColumnWidth(int width) override { return Guarded(LB_SETCOLUMNWIDTH, width); }
    LRESULT STDMETHODCALLTYPE SetTabStops(const int& each) override {
        return Guarded(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&each));
    }
    LRESULT STDMETHODCALLTYPE SetTabStops() override { return Guarded(LB_SETTABSTOPS); }
    LRESULT STDMETHODCALLTYPE SetTabStops(int count, int* stops) override {
        return Guarded(LB_SETTABSTOPS, count, reinterpret_cast<LPARAM>(stops));
    }
    LRESULT STDMETHODCALLTYPE InitStorage(int items, UINT bytes) override {
        return Guarded(LB_INITSTORAGE, items, bytes);
    }
    LRESULT STDMETHODCALLTYPE ResetContent() override { return Guarded(LB_RESETCONTENT); }
    UINT STDMETHODCALLTYPE ItemFromPoint(POINT point, BOOL& outside) override;
    LRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE AddInitSelText(const wchar_t* text) override;
    LRESULT STDMETHODCALLTYPE DeleteString(int index) override { return Guarded(LB_DELETESTRING, index); }
    LRESULT STDMETHODCALLTYPE InsertString(int index, const wchar_t* text) override {
        return Guarded(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text));
    }
    LRESULT STDMETHODCALLTYPE Dir(UINT attributes, const wchar_t* wildcard) override {
        return Guarded(LB_DIR, attributes, reinterpret_cast<LPARAM>(wildcard));
    }
    LRESULT STDMETHODCALLTYPE AddFile(const wchar_t* fileName) override {
        return Guarded(LB_ADDFILE, 0, reinterpret_cast<LPARAM>(fileName));
    }
    LRESULT STDMETHODCALLTYPE FindString(int startAfter, const wchar_t* text) override {
        return Guarded(LB_FINDSTRING, startAfter, reinterpret_cast<LPARAM>(text));
    }
    LRESULT STDMETHODCALLTYPE FindStringExact(int startAfter, const wchar_t* text) override {
        return Guarded(LB_FINDSTRINGEXACT, startAfter, reinterpret_cast<LPARAM>(text));
    }
    LRESULT STDMETHODCALLTYPE SelectString(int startAfter, const wchar_t* text) override {
        return Guarded(LB_SELECTSTRING, startAfter, reinterpret_cast<LPARAM>(text));
    }
    LRESULT STDMETHODCALLTYPE SelItemRange(BOOL select, int first, int last) override {
        return select ? Guarded(LB_SELITEMRANGEEX, first, last) : Guarded(LB_SELITEMRANGEEX, last, first);
    }

    // The message to the control, its answer unchanged; 0 and nothing sent
    // without a window.
    LRESULT SendToControl(UINT msg, WPARAM wParam, LPARAM lParam);
    // Adds a string and gives the new item ItemHeight + ItemSpacing.
    LRESULT AddStringWithHeight(const wchar_t* text);
    // The item's whole text (measured first); empty for an index outside.
    std::wstring ItemText(int index);
    // The drop index for a client point: the item whose upper two thirds
    // hold the point, the one after it for its lower third, the count below
    // the last item within its horizontal extent, else -1.
    int DropIndexAt(POINT client);
    // Moves the item at source so that it comes before the item now at
    // target (target == count: to the end), with its data (and in a
    // variable-height box its height), and selects it. Nothing for target
    // == source or source + 1. Answers the item's new index, or -1.
    int MoveItem(int source, int target);

    // --- Hooks ------------------------------------------------------------------
    // Locale, horizontal extent and column width wait for the window,
    // whatever the letter case of their names in a creation bag.
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CListBoxComponent> Commands();
    // The drag source and the drop target (UIID_DragSource, UIID_DropTarget).
    bool QueryOwnInterface(const wchar_t* iid, void** out);

    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;

    // Drag source: a copy of the dragged item's pixels.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override;
    // Drop target (points in screen coordinates).
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragLeave() override;
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) override;
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) override;

private:
    // --- Implementation ---------------------------------------------------------
    LRESULT Guarded(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) noexcept {
        return CallGuarded(&CListBoxComponent::SendToControl, msg, wParam, lParam);
    }
    HRESULT AppendInitSelText(const wchar_t* text);
    HRESULT ItemFromPointPacked(POINT point, DWORD* packed);
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }

    long StyleGet(DWORD bits, VARIANT* out) { return core::GetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, out); }
    long StyleSet(DWORD bits, const VARIANT& value) {
        return core::SetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, value);
    }
    static long SetColour(COLORREF& stored, const VARIANT& value);
    static long GetImageFile(const CResImageObjectPtr& image, VARIANT* out);
    long LoadSkinImage(CResImageObjectPtr& image, const VARIANT& value);

    // Commands (list_box_component_commands.cpp).
    HRESULT CmdAddString(const IXParamPtr& bag);
    HRESULT CmdDeleteString(const IXParamPtr& bag);
    HRESULT CmdDir(const IXParamPtr& bag);
    HRESULT CmdFindString(const IXParamPtr& bag);
    HRESULT CmdFindStringExact(const IXParamPtr& bag);
    HRESULT CmdGetAnchorIndex(const IXParamPtr& bag);
    HRESULT CmdGetCaretIndex(const IXParamPtr& bag);
    HRESULT CmdGetCount(const IXParamPtr& bag);
    HRESULT CmdGetCurSel(const IXParamPtr& bag);
    HRESULT CmdGetItemData(const IXParamPtr& bag);
    HRESULT CmdGetItemHeight(const IXParamPtr& bag);
    HRESULT CmdGetItemRect(const IXParamPtr& bag);
    HRESULT CmdGetListBoxInfo(const IXParamPtr& bag);
    HRESULT CmdGetSel(const IXParamPtr& bag);
    HRESULT CmdGetSelCount(const IXParamPtr& bag);
    HRESULT CmdGetSelItems(const IXParamPtr& bag);
    HRESULT CmdGetText(const IXParamPtr& bag);
    HRESULT CmdGetTextLen(const IXParamPtr& bag);
    HRESULT CmdGetTopIndex(const IXParamPtr& bag);
    HRESULT CmdInitStorage(const IXParamPtr& bag);
    HRESULT CmdInsertString(const IXParamPtr& bag);
    HRESULT CmdItemFromPoint(const IXParamPtr& bag);
    HRESULT CmdResetContent(const IXParamPtr& bag);
    HRESULT CmdSetCaretIndex(const IXParamPtr& bag);
    HRESULT CmdSetCurSel(const IXParamPtr& bag);
    HRESULT CmdSetItemData(const IXParamPtr& bag);
    HRESULT CmdSetItemDataPtr(const IXParamPtr& bag);
    HRESULT CmdSetItemHeight(const IXParamPtr& bag);
    HRESULT CmdSelItemRangeEx(const IXParamPtr& bag);
    HRESULT CmdSetSel(const IXParamPtr& bag);
    HRESULT CmdSetTabStops(const IXParamPtr& bag);
    HRESULT CmdSetTopIndex(const IXParamPtr& bag);

    // Message handlers.
    void OnCreate();
    void OnDestroy();
    // The control handles the message with redraw off, then the box is
    // repainted.
    void ControlWithoutRedraw(bool repaint);
    void OnLButtonDown(LPARAM lParam);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp();
    void OnCreateFinished();
    void DragStep(WPARAM keys, POINT client);

    // Painting.
    bool IsDrawnSelected(int index, const std::wstring& text);
    // The three end pieces behind a selected item; false when none is
    // loaded or the centre piece has no room.
    bool DrawEndPieces(Gdiplus::Graphics& graphics, const RECT& item);
    void DrawInsertMark(HDC dc, int index);

    CResImageObjectPtr centerImage_;
    CResImageObjectPtr rightImage_;
    CResImageObjectPtr leftImage_;
    CSmartImage selImage_;
    COLORREF selectedTextColor_ = kDefaultSelectedTextColor;
    COLORREF unSelectedTextColor_ = kDefaultUnSelectedTextColor;
    COLORREF selectedBkColor_ = kDefaultSelectedBkColor;
    long itemHeight_ = kDefaultItemHeight;
    long itemSpacing_ = 0;
    std::wstring bkImagePath_;
    CResImageObjectPtr bkImage_;
    bool enableDrag_ = false;
    bool buttonDown_ = false;
    POINT pressPoint_{0, 0};
    bool initMultiSel_ = false;
    int dropIndex_ = -1;
    int dragSource_ = -1;
    std::vector<std::wstring> initSelTexts_;
};
