// The list view: the system list-view control ("SysListView32",
// superclassed as "ListViewComponent") keeps the rows, the columns, the
// scrolling and the keys; the component paints the column header (through
// the subclassed header, CListViewHeadCtrl) and every row itself (the list
// is always owner-drawn: its parent window reflects OCM_DRAWITEM and
// OCM_MEASUREITEM back to it by control ID), from skin images: the header
// background with the pressed column, splitters, sort arrows and a header
// check box; rows with check boxes, cell state images, column colours, a
// selection background (an item image, three parts, or a fill) and the
// hints of editable cells. Events go to the parent component as UI
// message 78 with a ListViewNotifyInfo and an NMLISTVIEW-shaped record.
// Registered as "ListViewComponent"; a window component.
//
// Cells of a column whose caption ends in "&type=edit" open an in-place
// edit on a click; those of "&type=combobox" ask the parent (2097), which
// opens an in-place combo box with command 936. Both editors are made once
// and reused hidden; the list reports new values (2099, 2098) and never
// writes them into the cells itself (list_view_editors.cpp). State images
// report clicks and hover, the check boxes of rows and header toggle, and
// the selected rows are dragged to a new place with the list as its own
// drag source and drop target (list_view_input.cpp). The control's
// messages are commands (list_view_commands.cpp).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <map>
#include <string>
#include <vector>

#include "atl/atlctrls.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/ui_event_impl.h"
#include "core/ui_helpers.h"
#include "core/ui_object_impl.h"
#include "core/ui_object_ptr.h"
#include "core/smart_image_settings.h"
#include "core/wtl_window_component_impl.h"
#include "lists/list_view_head_ctrl.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"
#include "vuruzo/image.h"

class CListViewComponent;

using CListViewWindowImpl =
    ATL::CWindowImpl<CListViewComponent, WTL::CListViewCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

// The first record of every list-view event (wParam of UI message 78).
struct ListViewNotifyInfo {
    unsigned long id;         // the component's numeric ID
    const wchar_t* stringId;  // its string ID, null when it has none
    NMHDR* header;            // {list window, numeric ID, event code}
};

class CListViewComponent : public CWTLWindowComponentImpl<CListViewComponent, CListViewWindowImpl>,
                           public CUIDragSourceBase,
                           public CUIDropTargetBase,
                           public core::CSmartImageSettings<CListViewComponent> {
public:
    // One count and one query for every interface of the component, the
    // drag source's and drop target's included.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }

    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(65000);
    DECLARE_WND_SUPERCLASS(L"ListViewComponent", L"SysListView32")

    struct ClassSkin {
        _bstr_t checkBoxImage;
        unsigned long highlightTextColor = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CListViewComponent);

    // The UI message of every event.
    static constexpr UINT kEventMessage = WM_NOTIFY;  // 78
    static constexpr int kDefaultItemHeight = 24;
    // The selection fill when no selection image is loaded.
    static constexpr COLORREF kFallbackSelectionFill = 0x00FF0000;
    static constexpr COLORREF kEditCellFill = 0x00FFFFFF;
    static constexpr UINT kCellTextFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    // The tag that ends a column caption and names the kind of its cells.
    static constexpr const wchar_t* kTypeTag = L"&type=";
    static constexpr const wchar_t* kHeaderArrowImage = L"common\\ListViewHeaderArrow.png";
    static constexpr const wchar_t* kHeaderBackgroundImage = L"common\\listviewheader.png";
    static constexpr const wchar_t* kSplitterImage = L"common\\Splitter.png";
    // The one type of the list's drags.
    static constexpr const wchar_t* kDragType = L"ZURE.DDT.ListView";
    static constexpr BYTE kDragAlpha = 192;
    // The insertion mark ends this far inside the row.
    static constexpr int kMarkInset = 5;

    enum ListViewCommand : long {
        kCmdAddStateImage = 733,
        kCmdClearStateImages = 734,
        kCmdCountStateImages = 735,
        kCmdSetHeadCheck = 937,
        kCmdGetHeadCheck = 938,
        kCmdSetColumnColour = 939,
        kCmdOpenCombo = 936,
    };
    // Event codes.
    static constexpr UINT kEventStateImageHover = 2061;
    static constexpr UINT kEventStateImageClick = 2062;
    static constexpr UINT kEventColumnClick = 2096;
    static constexpr UINT kEventComboCell = 2097;
    static constexpr UINT kEventComboChoice = 2098;
    static constexpr UINT kEventEditCommit = 2099;
    // A column dragged narrower stops here.
    static constexpr int kMinColumnWidth = 20;

    // Properties. Style bits read and write the window's style while it
    // exists, else the stored creation style.
    long GetAlignLeft(VARIANT* out) { return StyleGet(LVS_ALIGNLEFT, out); }
    long SetAlignLeft(VARIANT value) { return StyleSet(LVS_ALIGNLEFT, value); }
    long GetAlignMask(VARIANT* out) { return StyleGet(LVS_ALIGNMASK, out); }
    long SetAlignMask(VARIANT value) { return StyleSet(LVS_ALIGNMASK, value); }
    long GetAlignTop(VARIANT* out);
    long SetAlignTop(VARIANT value);
    long GetAutoArrange(VARIANT* out) { return StyleGet(LVS_AUTOARRANGE, out); }
    long SetAutoArrange(VARIANT value) { return StyleSet(LVS_AUTOARRANGE, value); }
    long GetEditLabel(VARIANT* out) { return StyleGet(LVS_EDITLABELS, out); }
    long SetEditLabel(VARIANT value) { return StyleSet(LVS_EDITLABELS, value); }
    long GetIcon(VARIANT* out) { return ViewGet(LVS_ICON, out); }
    long SetIcon(VARIANT value) { return ViewSet(LVS_ICON, value); }
    long GetList(VARIANT* out) { return ViewGet(LVS_LIST, out); }
    long SetList(VARIANT value) { return ViewSet(LVS_LIST, value); }
    long GetNoColumnHeader(VARIANT* out) { return StyleGet(LVS_NOCOLUMNHEADER, out); }
    long SetNoColumnHeader(VARIANT value) { return StyleSet(LVS_NOCOLUMNHEADER, value); }
    long GetNoLabelWrap(VARIANT* out) { return StyleGet(LVS_NOLABELWRAP, out); }
    long SetNoLabelWrap(VARIANT value) { return StyleSet(LVS_NOLABELWRAP, value); }
    long GetNoScroll(VARIANT* out) { return StyleGet(LVS_NOSCROLL, out); }
    long SetNoScroll(VARIANT value) { return StyleSet(LVS_NOSCROLL, value); }
    long GetNoSortHeader(VARIANT* out) { return StyleGet(LVS_NOSORTHEADER, out); }
    long SetNoSortHeader(VARIANT value) { return StyleSet(LVS_NOSORTHEADER, value); }
    long GetOwnerData(VARIANT* out) { return StyleGet(LVS_OWNERDATA, out); }
    long SetOwnerData(VARIANT value) { return StyleSet(LVS_OWNERDATA, value); }
    long GetOwnerDrawFixed(VARIANT* out) { return StyleGet(LVS_OWNERDRAWFIXED, out); }
    long SetOwnerDrawFixed(VARIANT value) { return StyleSet(LVS_OWNERDRAWFIXED, value); }
    long GetReport(VARIANT* out) { return ViewGet(LVS_REPORT, out); }
    long SetReport(VARIANT value) { return ViewSet(LVS_REPORT, value); }
    long GetShareImagelist(VARIANT* out) { return StyleGet(LVS_SHAREIMAGELISTS, out); }
    long SetShareImagelist(VARIANT value) { return StyleSet(LVS_SHAREIMAGELISTS, value); }
    long GetShowSelAlways(VARIANT* out) { return StyleGet(LVS_SHOWSELALWAYS, out); }
    long SetShowSelAlways(VARIANT value) { return StyleSet(LVS_SHOWSELALWAYS, value); }
    long GetSingleSel(VARIANT* out) { return StyleGet(LVS_SINGLESEL, out); }
    long SetSingleSel(VARIANT value) { return StyleSet(LVS_SINGLESEL, value); }
    long GetSmallIcon(VARIANT* out) { return ViewGet(LVS_SMALLICON, out); }
    long SetSmallIcon(VARIANT value) { return ViewSet(LVS_SMALLICON, value); }
    long GetSortAscending(VARIANT* out) { return StyleGet(LVS_SORTASCENDING, out); }
    long SetSortAscending(VARIANT value) { return StyleSet(LVS_SORTASCENDING, value); }
    long GetSortDescending(VARIANT* out) { return StyleGet(LVS_SORTDESCENDING, out); }
    long SetSortDescending(VARIANT value) { return StyleSet(LVS_SORTDESCENDING, value); }
    long GetCheckBoxes(VARIANT* out) { return ExStyleGet(LVS_EX_CHECKBOXES, out); }
    long SetCheckBoxes(VARIANT value) { return ExStyleSet(LVS_EX_CHECKBOXES, value); }
    long GetCheckBoxImage(VARIANT* out) { return GetImageFile(checkBoxImage_, out); }
    long SetCheckBoxImage(VARIANT value) { return LoadSkinImage(checkBoxImage_, value); }
    long GetSubItemImages(VARIANT* out) { return ExStyleGet(LVS_EX_SUBITEMIMAGES, out); }
    long SetSubItemImages(VARIANT value) { return ExStyleSet(LVS_EX_SUBITEMIMAGES, value); }
    long GetFullRowSelect(VARIANT* out) { return ExStyleGet(LVS_EX_FULLROWSELECT, out); }
    long SetFullRowSelect(VARIANT value) { return ExStyleSet(LVS_EX_FULLROWSELECT, value); }
    long GetGridLines(VARIANT* out) { return ExStyleGet(LVS_EX_GRIDLINES, out); }
    long SetGridLines(VARIANT value) { return ExStyleSet(LVS_EX_GRIDLINES, value); }
    long GetHeaderEdgeRenderID(VARIANT* out) { return core::PropGetString(headerEdgeRenderId_, out); }
    long SetHeaderEdgeRenderID(VARIANT value) { return core::PropSetString(headerEdgeRenderId_, value); }
    long GetHeaderItemBackgroundRenderID(VARIANT* out) { return core::PropGetString(headerItemRenderId_, out); }
    long SetHeaderItemBackgroundRenderID(VARIANT value) { return core::PropSetString(headerItemRenderId_, value); }
    long GetCenterImage(VARIANT* out) { return GetImageFile(centerImage_, out); }
    long SetCenterImage(VARIANT value) { return LoadSkinImage(centerImage_, value); }
    long GetRightImage(VARIANT* out) { return GetImageFile(rightImage_, out); }
    long SetRightImage(VARIANT value) { return LoadSkinImage(rightImage_, value); }
    long GetLeftImage(VARIANT* out) { return GetImageFile(leftImage_, out); }
    long SetLeftImage(VARIANT value) { return LoadSkinImage(leftImage_, value); }
    long GetItemHeightProp(VARIANT* out) { return core::PropGetInt(itemHeight_, out); }
    long SetItemHeightProp(VARIANT value) { return core::PropSetI4(itemHeight_, value); }
    long GetKeepCheckGray(VARIANT* out) { return core::PropGetBool(keepCheckGray_, out); }
    long SetKeepCheckGray(VARIANT value) { return core::PropSetBool(keepCheckGray_, value); }
    long GetIconNotify(VARIANT* out) { return core::PropGetBool(iconNotify_, out); }
    long SetIconNotify(VARIANT value) { return core::PropSetBool(iconNotify_, value); }
    long GetItemIconImageLeft(VARIANT* out) { return core::PropGetInt(itemIconLeft_, out); }
    long SetItemIconImageLeft(VARIANT value) { return core::PropSetI4(itemIconLeft_, value); }
    long GetEnableDrag(VARIANT* out) { return core::PropGetBool(enableDrag_, out); }
    long SetEnableDrag(VARIANT value) { return core::PropSetBool(enableDrag_, value); }
    long GetListHeadCheckBox(VARIANT* out) { return core::PropGetBool(headCheckBox_, out); }
    long SetListHeadCheckBox(VARIANT value) { return core::PropSetBool(headCheckBox_, value); }
    long GetHeaderTextColor(VARIANT* out) { return core::PropGetUI4(headerTextColor_, out); }
    long SetHeaderTextColor(VARIANT value) { return core::PropSetUI4(headerTextColor_, value); }
    // The selected-row background image (634); its drawing settings (638 the
    // frames, then 635, 636, 637, 639, 640) are core::CSmartImageSettings'.
    long GetItemBkImage(VARIANT* out);
    long SetItemBkImage(VARIANT value);

    // State, read by owners and tests.
    int ItemHeight() const noexcept { return itemHeight_; }
    int ColumnCount() const noexcept { return columnCount_; }
    DWORD ExtendedStyle() const noexcept { return extendedStyle_; }
    bool HeadCheckState() const noexcept { return headCheckState_; }
    bool RepaintPending() const noexcept { return repaintAgain_; }
    const CListViewHeadCtrl& Header() const noexcept { return header_; }
    int DropIndex() const noexcept { return dropIndex_; }
    bool EditOpen() const noexcept { return editActive_; }
    bool ComboOpen() const noexcept { return comboActive_; }
    // The in-place editors, null until first used.
    IUIComponent* EditComponent() const noexcept { return editComponent_.get(); }
    IUIComponent* ComboComponent() const noexcept { return comboComponent_.get(); }

    // --- Operations -------------------------------------------------------------
    CListViewComponent();
    ~CListViewComponent() override = default;

    // The message to the control, its answer unchanged; 0 and nothing sent
    // without a window.
    LRESULT SendToControl(UINT msg, WPARAM wParam, LPARAM lParam);
    // Sends event `code` for (item, subItem) to the parent component as UI
    // message 78; lParam goes into the record's lParam field. The parent
    // lookup's failure when there is no parent (nothing is sent).
    HRESULT SendEvent(UINT code, int item, int subItem, LPARAM lParam = 0);
    // Header check state := every row checked (at least one row); repaints
    // when it changed. Nothing for LVS_OWNERDATA or without
    // "ListHeadCheckBox".
    void RefreshHeadCheck();
    // A row's check box state: checked unless its state image is 1.
    bool IsRowChecked(int row);
    // The text of a cell, whole.
    std::wstring CellText(int row, int column);
    // The rectangle of a cell's state image (the whole image), client
    // coordinates; false when the cell shows none.
    bool GetCellIconRect(int row, int column, RECT& out);
    // Where rows dropped at the client point go: before the row under it
    // (after it in its lower third), the count below the last row within
    // its width, else -1.
    int GetDropIndex(POINT client);
    // Moves the rows (ascending indexes) to the index, each whole: texts,
    // images, check state, lParam and indent; selected and focused.
    void MoveRows(std::vector<int> rows, int index);
    // The caption of a column text: what comes before the type tag.
    static std::wstring StripTypeTag(const std::wstring& text);
    // The type of a column text: what follows the type tag; "text" without.
    static std::wstring ExtractTypeTag(const std::wstring& text);
    // The type of a column's cells; "text" outside the counted columns.
    std::wstring GetColumnType(int column);
    // A state image for the cells whose image index is its position, with
    // the number of frames laid side by side in it (the first is drawn).
    void AddStateImage(const wchar_t* path, unsigned long frames);
    void ClearStateImages() noexcept;
    int StateImageCount() const noexcept { return static_cast<int>(stateImages_.size()); }
    // The text colour of a column's cells; a later colour replaces an
    // earlier one. False for a negative column.
    bool SetColumnColour(int column, COLORREF colour);
    // The header check box's state, repainted.
    void SetHeadCheckState(bool checked);
    // The in-place edit over the cell; false (and none open) when the cell
    // does not exist, the edit cannot be made or one is open already.
    bool OpenEdit(int row, int column);
    // Hides an open edit; with commit a changed text goes to the parent
    // (2099).
    void CloseEdit(bool commit);
    // The in-place combo box over the cell with the choices, "selection"
    // selected (-1: the cell's text as caption, none selected); false (and
    // none open) when it cannot open.
    bool OpenCombo(int row, int column, const std::vector<std::wstring>& choices, long selection);
    void CloseCombo();

    // --- Hooks ------------------------------------------------------------------
    // "hotcursor", whatever its letter case, waits for the window.
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    // The extended styles, the forced owner drawing and the row height.
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CListViewComponent> Commands();
    // The drag source and the drop target (UIID_DragSource, UIID_DropTarget).
    bool QueryOwnInterface(const wchar_t* iid, void** out);

    // Drag source: the dragged rows' pixels.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override;
    // Drop target (points in screen coordinates).
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragLeave() override;
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) override;
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) override;

    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    DWORD Style() const noexcept {
        return HasWindow() ? static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)) : m_dwStyle;
    }
    DWORD ControlExStyle();
    long StyleGet(DWORD bits, VARIANT* out) {
        return core::GetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, out);
    }
    long StyleSet(DWORD bits, const VARIANT& value) {
        return core::SetStyleBit(HasWindow() ? m_hWnd : nullptr, m_dwStyle, bits, value);
    }
    long ViewGet(DWORD type, VARIANT* out);
    long ViewSet(DWORD type, const VARIANT& value);
    long ExStyleGet(DWORD bit, VARIANT* out);
    long ExStyleSet(DWORD bit, const VARIANT& value);
    static long GetImageFile(const CResImageObjectPtr& image, VARIANT* out);
    long LoadSkinImage(CResImageObjectPtr& image, const VARIANT& value);

    // Commands: the control's messages by command ID, the ids that do
    // nothing, and the list's own.
    template <long Id>
    HRESULT Cmd(const IXParamPtr& bag);
    HRESULT CmdNothing(const IXParamPtr& bag);
    HRESULT CmdAddStateImage(const IXParamPtr& bag);
    HRESULT CmdClearStateImages(const IXParamPtr& bag);
    HRESULT CmdCountStateImages(const IXParamPtr& bag);
    HRESULT CmdSetHeadCheck(const IXParamPtr& bag);
    HRESULT CmdGetHeadCheck(const IXParamPtr& bag);
    HRESULT CmdSetColumnColour(const IXParamPtr& bag);
    HRESULT CmdOpenCombo(const IXParamPtr& bag);

    // The in-place editors.
    // The cell's label rectangle; false when the cell does not exist.
    bool CellLabelRect(int row, int column, RECT& out);
    bool CreateEditComponent(const RECT& rc, const std::wstring& text);
    bool CreateComboComponent(const RECT& rc);
    void RegisterKillFocus(IUIComponent* editor);
    void UnregisterKillFocus(IUIComponent* editor);
    // Closes the combo box unless the window (taking the focus) is the
    // combo box's or its drop-down's (its command 940).
    void CloseComboUnlessItHolds(HWND window);
    static HRESULT __stdcall OnEditorKillFocus(void* data, IUIComponent* sender, UINT msg, WPARAM wParam,
                                               LPARAM lParam, long* result, BOOL* handled);
    void OnComboCommand(const CommandRecord* record);
    // The minimum column width; true when the control has already
    // processed the notification (its answer in result).
    bool OnHeaderNotify(NMHDR* header, long& result);
    // The press: state images, check boxes, the editors' cells; true when
    // it was handled.
    bool OnLButtonDown(POINT p);
    // The press's first steps (state image, check box); true when the
    // press ends there (handled when it toggled a check box).
    bool PressStateImageOrCheckBox(POINT p);
    void OnLButtonUp();
    void OnMouseMove(WPARAM keys, LPARAM lParam);
    void DragStep(WPARAM keys, POINT client);
    void OnMouseHover(POINT p);
    void OnSetCursor();
    void OnColumnClicked(LPARAM lParam);
    void OnCreate();
    // The column whose state image holds the point in the row under it;
    // -1 when none.
    int StateImageColumnAt(POINT p, int& row);
    int HitTestRow(POINT p);
    // Sets a row's check box; false when the control refuses.
    bool SetRowCheck(int row, bool checked);
    void DrawInsertMark(HDC dc, int index);

    // Message handlers.
    void AttachHeader();
    void OnDestroy();
    // The control handles the message with redraw off, then one repaint.
    void ControlWithoutRedraw();
    LRESULT PaintHeader(HWND header, HDC dc);
    void DrawRow(const DRAWITEMSTRUCT& item);
    void OnMeasureItem(MEASUREITEMSTRUCT* item);

    // Painting.
    // The check box image from the class's path; true when it has a bitmap.
    bool LoadCheckBoxImage();
    // One half of the check box image, unscaled.
    void DrawCheckBox(HDC dc, int x, int top, int bottom, bool checked);
    void DrawCellStateImage(HDC dc, int row, int column, RECT& cell);
    // The state image a cell names, loaded into `image` (a fresh object;
    // the decoded file comes from the cache), and its index; null when the
    // cell names none.
    Gdiplus::Bitmap* CellStateImage(int row, int column, CResImageObjectPtr& image, int& index);

    DWORD extendedStyle_ = 0;
    std::vector<_bstr_t> stateImages_;
    std::vector<unsigned long> stateCounts_;
    CResImageObjectPtr centerImage_;
    CResImageObjectPtr rightImage_;
    CResImageObjectPtr leftImage_;
    CResImageObjectPtr checkBoxImage_;
    CSmartImage itemBkImage_;
    CListViewHeadCtrl header_;
    HDC paintDC_ = nullptr;
    int columnCount_ = -1;
    int itemHeight_ = kDefaultItemHeight;
    bool keepCheckGray_ = false;
    bool iconNotify_ = false;
    int itemIconLeft_ = 0;
    bool headCheckState_ = false;
    bool editActive_ = false;
    int editItem_ = -1;
    int editColumn_ = -1;
    std::wstring editStartText_;
    bool comboActive_ = false;
    int comboItem_ = -1;
    int comboColumn_ = -1;
    int comboStartSel_ = -1;
    bool headCheckBox_ = false;
    UIObjectPtr<IUIComponent> editComponent_;
    UIObjectPtr<IUIComponent> comboComponent_;
    std::wstring headerEdgeRenderId_ = L"ID_HEADER_EDGE_RENDER";
    std::wstring headerItemRenderId_ = L"ID_HEADER_ITEM_BACKGROUND_RENDER";
    bool enableDrag_ = false;
    bool buttonDown_ = false;
    bool checkBoxPressed_ = false;
    POINT pressPoint_{0, 0};
    int dropIndex_ = -1;
    std::vector<int> draggedItems_;
    RECT dragRect_{};
    CSmartImage headerArrow_;
    CSmartImage headerBackground_;
    CSmartImage splitter_;
    std::map<int, COLORREF> columnColours_;
    unsigned long headerTextColor_ = 0;
    bool repaintAgain_ = false;
    std::vector<int> columnWidths_;
};

// The sink of the list's in-place edit: Enter and Esc take the focus away,
// so that the list's kill-focus handler closes the edit with commit.
class CListviewEditEvent : public CUIEventImpl<CListviewEditEvent>, public CUIObjectImpl<CListviewEditEvent> {
public:
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override;
};
