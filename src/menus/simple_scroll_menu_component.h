// The simple scroll menu: a non-activating scrolling column of menu entries.
// Registered as "simplescrollmenu"; a window component.
//
// Rows are the entries of a CScrollMenuItemList, one class-level
// "ItemHeight" high each (a positive fallback when the skin gives none). The
// mouse and the Up/Down keys move the hot row; a click or Enter chooses a
// row, which reaches the parent component as a UI WM_COMMAND carrying the
// row's command (its string ID mapped by the UI core). Up on the first row
// and Down on the last hand the focus back to the parent's window, which is
// how an embedding popup menu takes over its own keys again.
#pragma once

#include <windows.h>

#include <comutil.h>

#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/item_offsets.h"
#include "core/property_values.h"
#include "core/xparam_access.h"
#include "core/wtl_window_component_impl.h"
#include "menus/scroll_menu_item_list.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

class CSimpleScrollMenuComponent;

using CSimpleScrollMenuWindowImpl =
    ATL::CWindowImpl<CSimpleScrollMenuComponent, ATL::CWindow,
                     ATL::CWinTraits<WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW>>;

// Its offsets read -1 until given (then the class-level skin values apply).
class CSimpleScrollMenuComponent
    : public core::CItemOffsetsImpl<CWTLWindowComponentImpl<CSimpleScrollMenuComponent, CSimpleScrollMenuWindowImpl>,
                                    -1> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(122000);
    DECLARE_WND_CLASS(L"simplescrollmenu")

    struct ClassSkin {
        int width = 0;
        _bstr_t checkImage;
        int renderLeft = 0;
        int imageLeft = 0;
        int textLeft = 0;
        unsigned long highlightTextColor = 0;
        int enableHighlightTextColor = 0;
        int itemHeight = 0;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponent);
    // The keys of a scroll menu's skin values bound to `skin`; a class that
    // extends the values lists these first.
    static std::vector<core::ClassSkinValue> ScrollMenuSkinValues(ClassSkin& skin);

    // The row height used while the skin gives none (or one <= 0).
    static constexpr int kFallbackItemHeight = 20;
    // The row height `skin` gives: its "ItemHeight", or the fallback.
    static int ItemHeightOf(const ClassSkin& skin) noexcept;
    // Pixels one wheel notch scrolls.
    static constexpr int kWheelStep = 80;
    static constexpr COLORREF kDefaultHotColor = RGB(233, 233, 233);
    static constexpr COLORREF kDefaultHighlightTextColor = 0x3F2E25;

    // Execute commands.
    enum : long {
        kCmdInsertItem = 768,
        kCmdAddItem = 769,
        kCmdRemoveItem = 770,
        kCmdRecalcSize = 771,
        kCmdSetCheckItem = 772,
        kCmdEnsureVisible = 773,
        kCmdUpdateItem = 775,
        kCmdIndexOfID = 776,
    };

    CSimpleScrollMenuComponent();
    ~CSimpleScrollMenuComponent() override;

    // Properties. "CheckItem" and "HotItem" repaint the rows they change.
    long GetIsMenuItem(VARIANT* out);
    long GetAutoSize(VARIANT* out) { return core::PropGetBool(autoSize_, out); }
    long SetAutoSize(VARIANT value) { return core::PropSetBool(autoSize_, value); }
    long GetVertical(VARIANT* out) { return core::PropGetBool(vertical_, out); }
    long SetVertical(VARIANT value) { return core::PropSetBool(vertical_, value); }
    long GetMaxItemCount(VARIANT* out) { return core::PropGetI4(maxItemCount_, out); }
    long SetMaxItemCount(VARIANT value) { return core::PropSetI4(maxItemCount_, value); }
    long GetEvenMoreText(VARIANT* out) { return core::PropGetString(evenMoreText_, out); }
    long SetEvenMoreText(VARIANT value) { return core::PropSetString(evenMoreText_, value); }
    long GetCheckItem(VARIANT* out) { return core::PropGetInt(currentRow_, out); }
    long SetCheckItem(VARIANT value);
    long GetHotItem(VARIANT* out) { return core::PropGetInt(hotRow_, out); }
    long SetHotItem(VARIANT value);
    long GetItemCount(VARIANT* out) { return core::PropGetInt(itemCount_, out); }
    long SetItemCount(VARIANT value) { return core::PropSetInt(itemCount_, value); }
    long GetMaxHeight(VARIANT* out) { return core::PropGetI4(maxHeight_, out); }
    long SetMaxHeight(VARIANT value) { return core::PropSetI4(maxHeight_, value); }

    // State, read by the owners and tests.
    const CScrollMenuItemList& Items() const noexcept { return rows_; }
    int HotRow() const noexcept { return hotRow_; }
    int CurrentRow() const noexcept { return currentRow_; }
    int ItemCount() const noexcept { return itemCount_; }
    COLORREF HotColor() const noexcept { return hotColor_; }
    // The row height of this class's skin: its "ItemHeight", or the fallback.
    static int ItemHeight() noexcept;
    // The row height of this component's class.
    int RowHeight() const noexcept { return ItemHeightOf(Skin()); }
    // A row's box in client coordinates at the current scroll position, as
    // wide as the client area (empty without a window).
    RECT RowRect(int row) const;

    // --- Operations -------------------------------------------------------------
    // Sizes the height from the rows (capped by "MaxHeight"), updates the
    // scroll bar and repaints. E_FAIL without a window; S_OK unchanged
    // without rows.
    virtual HRESULT RecalcSize();
    // Append / insert an entry (state 0, flag 1); answer the new row count,
    // which becomes the item count. Neither repaints nor resizes.
    virtual int AddItem(const std::wstring& id, const std::wstring& text, const std::wstring& image);
    virtual int InsertItem(int index, const std::wstring& id, const std::wstring& text, const std::wstring& image);
    // Removes the first entry with that ID (nothing when none has it).
    // E_FAIL for a null ID.
    virtual HRESULT RemoveItem(const wchar_t* id);

    // Scrolls so that the row is visible: with skipIfVisible a wholly
    // visible row stays put and a row below the window is brought up to its
    // bottom edge; otherwise the row goes to the top. Nothing for an index
    // outside the rows or when "MaxHeight" holds every row.
    void EnsureVisible(int index, bool skipIfVisible, bool update);

    // --- Hooks ------------------------------------------------------------------
    // The hooks are virtual: the extended scroll menu derived from this one
    // creates, activates and answers messages its own way.
    // Created hidden (the owner places and shows the list); without a parent
    // window a popup of its own.
    virtual DWORD CreationStyle(DWORD style, HWND parentWindow);
    // Enabled, topmost and in the foreground, whichever way it was created.
    virtual void OnWindowCreated(core::CreationSource source);
    virtual core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CSimpleScrollMenuComponent> Commands();

    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;

protected:
    // --- Implementation ---------------------------------------------------------
    // The class-level skin values of the component's class.
    virtual const ClassSkin& Skin() const noexcept { return ClassSkinStatics(); }
    // One row's drawing: the hot fill, the check image, the text.
    virtual void DrawRow(HDC dc, int row, const RECT& rc);
    // RecalcSize's steps: with `evenWithoutRows` a list without rows still
    // updates its scroll bar and repaints; with `repaintParent` the parent's
    // window is repainted too.
    HRESULT RecalcSizeOf(bool evenWithoutRows, bool repaintParent);
    // The row's text in `rc` from its text offset, `rightInset` pixels short
    // of the right edge.
    void DrawRowText(HDC dc, const CScrollMenuItem& item, const RECT& rc, bool hot, int rightInset);

    HRESULT CmdInsertItem(const IXParamPtr& bag);
    HRESULT CmdAddItem(const IXParamPtr& bag);
    HRESULT CmdRemoveItem(const IXParamPtr& bag);
    HRESULT CmdRecalcSize(const IXParamPtr& bag);
    HRESULT CmdSetCheckItem(const IXParamPtr& bag);
    HRESULT CmdEnsureVisible(const IXParamPtr& bag);
    HRESULT CmdUpdateItem(const IXParamPtr& bag);
    HRESULT CmdIndexOfID(const IXParamPtr& bag);

    // Message handlers.
    void OnWindowPosChanging(WINDOWPOS* pos);
    bool OnKeyDown(WPARAM key, LPARAM lParam);
    void OnVScroll(int code);
    // Handled for a move to where the mouse already was, else not handled.
    core::EventAnswer OnMouseMoveOverRows(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();
    void OnSetRedraw(bool redraw);
    void OnCreateFinished(IUIComponent* sender, WPARAM wParam);

    // The parent component (one reference) and its own window.
    UIObjectPtr<IUIComponent> ParentComponent();
    HWND ParentComponentWindow();
    void FocusParentWindow();

    int RowCount() const noexcept { return rows_.GetCount(); }
    int ScrollPosition() const;
    // The row under a client point, -1 outside the rows.
    int RowAt(POINT pt) const;
    RECT RowRect(int row, int clientWidth) const;
    int EffectiveOffset(long stored, const wchar_t* name, int classValue);

    // The one way rows are repainted: a row's box, or every row; neither
    // while redraw is off (WM_SETREDRAW FALSE).
    void InvalidateRow(int row);
    void InvalidateRows();
    // Hot and current row changes, repainting the rows they change.
    void SetHotRow(int row);
    void SetCheckRow(int row);

    // Sets the range and page from the rows and the client height, back to
    // the top once every row fits; false when the window did not outlive
    // the notification of the change.
    bool UpdateScrollBar();
    void ScrollBy(int code);
    void SetScrollPosition(int pos, bool repaint, bool rehot);
    void ChooseCurrentRow();

    void DrawCheckImage(HDC dc, const RECT& rc);

    // The check image: one image object, loaded from the class-level path
    // the first time the current row is drawn.
    CResImageObjectPtr checkImage_;
    COLORREF hotColor_ = kDefaultHotColor;
    COLORREF highlightTextColor_ = kDefaultHighlightTextColor;
    bool highlightTextEnabled_ = false;
    bool redraw_ = true;
    int currentRow_ = -1;
    int hotRow_ = -1;
    int itemCount_ = -1;
    POINT lastMouse_{-1, -1};
    long maxHeight_ = -1;
    bool vertical_ = true;
    bool autoSize_ = false;
    long maxItemCount_ = -1;
    std::wstring evenMoreText_ = L"...";
    CScrollMenuItemList rows_;
};
