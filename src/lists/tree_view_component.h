// The tree view: the system tree-view control ("SysTreeView32", superclassed
// as "TreeViewComponent") under the component model. The control keeps and
// paints the items; the component exposes its styles as BOOL properties,
// its colours and metrics as properties that wait for the window, and almost
// every tree-view message as an Execute command (627-686) whose arguments
// and answers travel in the bag. It owns one image list, filled from bitmap
// files by command 627; lists a host hands in through command 676 stay the
// host's. Base of the system-message tree view.
// Registered as "TreeViewComponent"; a window component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <string>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "vuruzo/component.h"

class CTreeViewComponent;

using CTreeViewWindowImpl =
    ATL::CWindowImpl<CTreeViewComponent, WTL::CTreeViewCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

// An image list the holder made and destroys, exactly once.
class COwnedImageList {
public:
    COwnedImageList() = default;
    ~COwnedImageList() { Reset(); }
    COwnedImageList(const COwnedImageList&) = delete;
    COwnedImageList& operator=(const COwnedImageList&) = delete;

    HIMAGELIST Get() const noexcept { return list_; }
    // Makes the list when there is none yet; false when it cannot be made.
    bool Ensure(int width, int height) noexcept;
    void Reset() noexcept;

private:
    HIMAGELIST list_ = nullptr;
};

class CTreeViewComponent : public CWTLWindowComponentImpl<CTreeViewComponent, CTreeViewWindowImpl> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(85000);
    DECLARE_WND_SUPERCLASS(L"TreeViewComponent", WC_TREEVIEWW)

    static constexpr int kDefaultImageSize = 16;
    // The text buffers of the item reads (643, 644, 649).
    static constexpr int kTextBuffer = 4096;
    // The whole-text read (650) starts here and doubles up to the limit.
    static constexpr int kWholeTextStart = 256;
    static constexpr int kWholeTextLimit = 1 << 20;

    enum TreeViewCommand : long {
        kCmdAddImage = 627,
        kCmdRemoveAllImages = 628,
        kCmdDeleteAllItems = 629,
        kCmdDeleteItem = 630,
        kCmdEditLabel = 631,
        kCmdEndEditLabelNow = 632,
        kCmdEnsureVisible = 633,
        kCmdExpand = 634,
        kCmdGetCheck = 635,
        kCmdGetChildItem = 636,
        kCmdGetCount = 637,
        kCmdGetDropHilightItem = 638,
        kCmdGetEditControl = 639,
        kCmdGetFirstVisibleItem = 640,
        kCmdGetIndent = 641,
        kCmdGetISearchString = 642,
        kCmdGetItem = 643,
        kCmdGetItemEx = 644,
        kCmdGetItemData = 645,
        kCmdGetItemImage = 646,
        kCmdGetItemRect = 647,
        kCmdGetItemState = 648,
        kCmdGetItemText = 649,
        kCmdGetItemWholeText = 650,
        kCmdGetLastVisibleItem = 651,
        kCmdGetNextItem = 652,
        kCmdGetNextSiblingItem = 654,
        kCmdGetNextVisibleItem = 655,
        kCmdGetParentItem = 656,
        kCmdGetPrevSiblingItem = 657,
        kCmdGetPrevVisibleItem = 658,
        kCmdGetRootItem = 659,
        kCmdGetSelectedItem = 661,
        kCmdGetVisibleCount = 662,
        kCmdInsertItemWithImages = 663,
        kCmdInsertItemText = 664,
        kCmdInsertItem = 665,
        kCmdItemHasChildren = 666,
        kCmdNothing667 = 667,
        kCmdNothing668 = 668,
        kCmdNotImplemented = 669,
        kCmdRemoveInsertMark = 670,
        kCmdSelect = 671,
        kCmdSelectDropTarget = 672,
        kCmdSelectItem = 673,
        kCmdSelectSetFirstVisible = 674,
        kCmdSetCheck = 675,
        kCmdSetImageList = 676,
        kCmdSetIndent = 677,
        kCmdSetInsertMark = 678,
        kCmdSetItem = 679,
        kCmdSetItemFields = 680,
        kCmdSetItemEx = 681,
        kCmdSetItemData = 682,
        kCmdSetItemImage = 683,
        kCmdSetItemState = 684,
        kCmdSetItemText = 685,
        kCmdSortChildren = 686,
    };

    // Properties. The colours and metrics ask the control (0 without a
    // window) and pass the value's 32-bit field on unchanged; they wait for
    // the window. Style bits read and write the window's style while it
    // exists, else the stored creation style.
    long GetInsertMarkColor(VARIANT* out) { return core::PropGetUI4(Ask(TVM_GETINSERTMARKCOLOR), out); }
    long SetInsertMarkColor(VARIANT value) { return Tell(TVM_SETINSERTMARKCOLOR, 0, value); }
    long GetBkColor(VARIANT* out) { return core::PropGetUI4(Ask(TVM_GETBKCOLOR), out); }
    long SetBkColor(VARIANT value) { return Tell(TVM_SETBKCOLOR, 0, value); }
    long GetTextColor(VARIANT* out) { return core::PropGetUI4(Ask(TVM_GETTEXTCOLOR), out); }
    long SetTextColor(VARIANT value) { return Tell(TVM_SETTEXTCOLOR, 0, value); }
    long GetItemHeightProp(VARIANT* out) { return core::PropGetI4(static_cast<long>(Ask(TVM_GETITEMHEIGHT)), out); }
    long SetItemHeightProp(VARIANT value) { return TellWParam(TVM_SETITEMHEIGHT, value); }
    long GetScrollTime(VARIANT* out) { return core::PropGetI4(static_cast<long>(Ask(TVM_GETSCROLLTIME)), out); }
    long SetScrollTime(VARIANT value) { return TellWParam(TVM_SETSCROLLTIME, value); }
    long GetLineColor(VARIANT* out) { return core::PropGetUI4(Ask(TVM_GETLINECOLOR), out); }
    long SetLineColor(VARIANT value) { return Tell(TVM_SETLINECOLOR, 0, value); }
    long GetUnicodeFormat(VARIANT* out) {
        return core::PropGetI4(static_cast<long>(Ask(CCM_GETUNICODEFORMAT)), out);
    }
    long SetUnicodeFormat(VARIANT value);
    long GetCheckBox(VARIANT* out) { return StyleGet(TVS_CHECKBOXES, out); }
    long SetCheckBox(VARIANT value);
    long GetDisableDragDrop(VARIANT* out) { return StyleGet(TVS_DISABLEDRAGDROP, out); }
    long SetDisableDragDrop(VARIANT value) { return StyleSet(TVS_DISABLEDRAGDROP, value); }
    long GetEditLabel(VARIANT* out) { return StyleGet(TVS_EDITLABELS, out); }
    long SetEditLabel(VARIANT value) { return StyleSet(TVS_EDITLABELS, value); }
    long GetFullRowSelect(VARIANT* out) { return StyleGet(TVS_FULLROWSELECT, out); }
    long SetFullRowSelect(VARIANT value) { return StyleSet(TVS_FULLROWSELECT, value); }
    long GetHasButton(VARIANT* out) { return StyleGet(TVS_HASBUTTONS, out); }
    long SetHasButton(VARIANT value) { return StyleSet(TVS_HASBUTTONS, value); }
    long GetHasLine(VARIANT* out) { return StyleGet(TVS_HASLINES, out); }
    long SetHasLine(VARIANT value) { return StyleSet(TVS_HASLINES, value); }
    long GetInfoTip(VARIANT* out) { return StyleGet(TVS_INFOTIP, out); }
    long SetInfoTip(VARIANT value) { return StyleSet(TVS_INFOTIP, value); }
    long GetLinesAtRoot(VARIANT* out) { return StyleGet(TVS_LINESATROOT, out); }
    long SetLinesAtRoot(VARIANT value) { return StyleSet(TVS_LINESATROOT, value); }
    long GetNoHscroll(VARIANT* out) { return StyleGet(TVS_NOHSCROLL, out); }
    long SetNoHscroll(VARIANT value) { return StyleSet(TVS_NOHSCROLL, value); }
    long GetNonEvenHeight(VARIANT* out) { return StyleGet(TVS_NONEVENHEIGHT, out); }
    long SetNonEvenHeight(VARIANT value) { return StyleSet(TVS_NONEVENHEIGHT, value); }
    long GetNoToolTip(VARIANT* out) { return StyleGet(TVS_NOTOOLTIPS, out); }
    long SetNoToolTip(VARIANT value) { return StyleSet(TVS_NOTOOLTIPS, value); }
    long GetRtlReading(VARIANT* out) { return StyleGet(TVS_RTLREADING, out); }
    long SetRtlReading(VARIANT value) { return StyleSet(TVS_RTLREADING, value); }
    long GetShowSelAlways(VARIANT* out) { return StyleGet(TVS_SHOWSELALWAYS, out); }
    long SetShowSelAlways(VARIANT value) { return StyleSet(TVS_SHOWSELALWAYS, value); }
    long GetSingleExpand(VARIANT* out) { return StyleGet(TVS_SINGLEEXPAND, out); }
    long SetSingleExpand(VARIANT value) { return StyleSet(TVS_SINGLEEXPAND, value); }
    long GetTrackSelect(VARIANT* out) { return StyleGet(TVS_TRACKSELECT, out); }
    long SetTrackSelect(VARIANT value) { return StyleSet(TVS_TRACKSELECT, value); }
    long GetNoScroll(VARIANT* out) { return StyleGet(TVS_NOSCROLL, out); }
    long SetNoScroll(VARIANT value) { return StyleSet(TVS_NOSCROLL, value); }
    long GetImageWidth(VARIANT* out) { return core::PropGetI4(imageWidth_, out); }
    long SetImageWidth(VARIANT value) { return core::PropSetI4(imageWidth_, value); }
    long GetImageHeight(VARIANT* out) { return core::PropGetI4(imageHeight_, out); }
    long SetImageHeight(VARIANT value) { return core::PropSetI4(imageHeight_, value); }

    // State, read by owners and tests: the image list the component made
    // itself (null until command 627 loaded a file).
    HIMAGELIST OwnImageList() const noexcept { return ownImages_.Get(); }

    // --- Operations -------------------------------------------------------------
    CTreeViewComponent();
    ~CTreeViewComponent() override;

    // The message to the control, its answer unchanged; 0 and nothing sent
    // without a window.
    LRESULT SendToControl(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return HasWindow() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
    }
    // The reads the commands and the derived painting share.
    HTREEITEM NextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(SendToControl(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    UINT ItemState(HTREEITEM item, UINT mask) const {
        return static_cast<UINT>(SendToControl(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    bool ItemRect(HTREEITEM item, bool textOnly, RECT& rc) const;
    // The item's text read into a buffer of `capacity` characters (cut
    // there); false, and empty, when the item cannot be read.
    bool ItemText(HTREEITEM item, std::wstring& text, int capacity = kTextBuffer) const;
    // The item's whole text, however long.
    bool ItemWholeText(HTREEITEM item, std::wstring& text) const;

    // --- Hooks ------------------------------------------------------------------
    // The colours and metrics wait for the window, whatever the letter case
    // of their names in a creation bag.
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    // A derived tree handles messages of its own.
    virtual core::EventAnswer OnEvent(const core::UIEvent&, long&) { return core::EventAnswer::Default; }
    virtual bool QueryOwnInterface(const wchar_t*, void**) { return false; }
    static core::CommandTable<CTreeViewComponent> Commands();

    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    // The control paints itself into the pass's DC.
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

protected:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }

private:
    LRESULT Ask(UINT msg) const { return SendToControl(msg, 0, 0); }
    long Tell(UINT msg, WPARAM wParam, const VARIANT& value) {
        SendToControl(msg, wParam, static_cast<LPARAM>(V_I4(&value)));
        return S_OK;
    }
    long TellWParam(UINT msg, const VARIANT& value) {
        SendToControl(msg, static_cast<WPARAM>(V_I4(&value)), 0);
        return S_OK;
    }
    long StyleGet(DWORD bits, VARIANT* out) {
        return core::GetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, out);
    }
    long StyleSet(DWORD bits, const VARIANT& value) {
        return core::SetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, value);
    }
    // TVM_SETITEMW with the record; the control's answer.
    LRESULT SetItem(TVITEMEXW& item) { return SendToControl(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)); }
    HRESULT InsertWith(const IXParamPtr& bag, TVITEMW item);

    // Commands (tree_view_component_commands.cpp).
    HRESULT CmdAddImage(const IXParamPtr& bag);
    HRESULT CmdRemoveAllImages(const IXParamPtr& bag);
    HRESULT CmdDeleteAllItems(const IXParamPtr& bag);
    HRESULT CmdDeleteItem(const IXParamPtr& bag);
    HRESULT CmdEditLabel(const IXParamPtr& bag);
    HRESULT CmdEndEditLabelNow(const IXParamPtr& bag);
    HRESULT CmdEnsureVisible(const IXParamPtr& bag);
    HRESULT CmdExpand(const IXParamPtr& bag);
    HRESULT CmdGetCheck(const IXParamPtr& bag);
    HRESULT CmdGetChildItem(const IXParamPtr& bag);
    HRESULT CmdGetCount(const IXParamPtr& bag);
    HRESULT CmdGetDropHilightItem(const IXParamPtr& bag);
    HRESULT CmdGetEditControl(const IXParamPtr& bag);
    HRESULT CmdGetFirstVisibleItem(const IXParamPtr& bag);
    HRESULT CmdGetIndent(const IXParamPtr& bag);
    HRESULT CmdGetISearchString(const IXParamPtr& bag);
    HRESULT CmdGetItem(const IXParamPtr& bag);
    HRESULT CmdGetItemEx(const IXParamPtr& bag);
    HRESULT CmdGetItemData(const IXParamPtr& bag);
    HRESULT CmdGetItemImage(const IXParamPtr& bag);
    HRESULT CmdGetItemRect(const IXParamPtr& bag);
    HRESULT CmdGetItemState(const IXParamPtr& bag);
    HRESULT CmdGetItemText(const IXParamPtr& bag);
    HRESULT CmdGetItemWholeText(const IXParamPtr& bag);
    HRESULT CmdGetLastVisibleItem(const IXParamPtr& bag);
    HRESULT CmdGetNextItem(const IXParamPtr& bag);
    HRESULT CmdGetNextSiblingItem(const IXParamPtr& bag);
    HRESULT CmdGetNextVisibleItem(const IXParamPtr& bag);
    HRESULT CmdGetParentItem(const IXParamPtr& bag);
    HRESULT CmdGetPrevSiblingItem(const IXParamPtr& bag);
    HRESULT CmdGetPrevVisibleItem(const IXParamPtr& bag);
    HRESULT CmdGetRootItem(const IXParamPtr& bag);
    HRESULT CmdGetSelectedItem(const IXParamPtr& bag);
    HRESULT CmdGetVisibleCount(const IXParamPtr& bag);
    HRESULT CmdInsertItemWithImages(const IXParamPtr& bag);
    HRESULT CmdInsertItemText(const IXParamPtr& bag);
    HRESULT CmdInsertItem(const IXParamPtr& bag);
    HRESULT CmdItemHasChildren(const IXParamPtr& bag);
    HRESULT CmdNothing(const IXParamPtr& bag);
    HRESULT CmdNotImplemented(const IXParamPtr& bag);
    HRESULT CmdRemoveInsertMark(const IXParamPtr& bag);
    HRESULT CmdSelect(const IXParamPtr& bag);
    HRESULT CmdSelectDropTarget(const IXParamPtr& bag);
    HRESULT CmdSelectItem(const IXParamPtr& bag);
    HRESULT CmdSelectSetFirstVisible(const IXParamPtr& bag);
    HRESULT CmdSetCheck(const IXParamPtr& bag);
    HRESULT CmdSetImageList(const IXParamPtr& bag);
    HRESULT CmdSetIndent(const IXParamPtr& bag);
    HRESULT CmdSetInsertMark(const IXParamPtr& bag);
    HRESULT CmdSetItem(const IXParamPtr& bag);
    HRESULT CmdSetItemFields(const IXParamPtr& bag);
    HRESULT CmdSetItemEx(const IXParamPtr& bag);
    HRESULT CmdSetItemData(const IXParamPtr& bag);
    HRESULT CmdSetItemImage(const IXParamPtr& bag);
    HRESULT CmdSetItemState(const IXParamPtr& bag);
    HRESULT CmdSetItemText(const IXParamPtr& bag);
    HRESULT CmdSortChildren(const IXParamPtr& bag);

    // One TVM_GETNEXTITEM / TVM_SELECTITEM with the bag's item (or none),
    // its answer written as "Result".
    HRESULT NextOf(const IXParamPtr& bag, UINT code, bool withItem);
    HRESULT SelectOf(const IXParamPtr& bag, UINT code);

    COwnedImageList ownImages_;
    long imageWidth_ = kDefaultImageSize;
    long imageHeight_ = kDefaultImageSize;
};
