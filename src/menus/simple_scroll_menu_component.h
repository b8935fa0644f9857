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

#include "atl/atlwin.h"
#include "core/component_class.h"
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

class CSimpleScrollMenuComponent
    : public CWTLWindowComponentImpl<CSimpleScrollMenuComponent, CSimpleScrollMenuWindowImpl> {
public:
    DECLARE_UI_COMPONENT_CLASS(122000);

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

    // The row height used while the skin gives none (or one <= 0).
    static constexpr int kFallbackItemHeight = 20;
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

    DECLARE_WND_CLASS(L"simplescrollmenu")

    // --- IUIObject of every interface: the component's one count -------------
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // --- own operations -------------------------------------------------------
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

    // --- component ----------------------------------------------------------
    HRESULT InternalCreate(IXParam* bag) override;
    HRESULT InternalCreate(IBinUIResource* resource) override;
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;

    // --- properties -----------------------------------------------------------
    long GetIsMenuItem(VARIANT* out);
    long GetAutoSize(VARIANT* out) { return core::PropGetBool(autoSize_, out); }
    long SetAutoSize(VARIANT value) { return core::PropSetBool(autoSize_, value); }
    long GetVertical(VARIANT* out) { return core::PropGetBool(vertical_, out); }
    long SetVertical(VARIANT value) { return core::PropSetBool(vertical_, value); }
    long GetTextLeft(VARIANT* out) { return core::PropGetI4(textLeft_, out); }
    long SetTextLeft(VARIANT value) { return core::PropSetI4(textLeft_, value); }
    long GetRenderLeft(VARIANT* out) { return core::PropGetI4(renderLeft_, out); }
    long SetRenderLeft(VARIANT value) { return core::PropSetI4(renderLeft_, value); }
    long GetImageLeft(VARIANT* out) { return core::PropGetI4(imageLeft_, out); }
    long SetImageLeft(VARIANT value) { return core::PropSetI4(imageLeft_, value); }
    long GetMaxItemCount(VARIANT* out) { return core::PropGetI4(maxItemCount_, out); }
    long SetMaxItemCount(VARIANT value) { return core::PropSetI4(maxItemCount_, value); }
    long GetEvenMoreText(VARIANT* out) { return core::PropGetString(evenMoreText_, out); }
    long SetEvenMoreText(VARIANT value) { return core::PropSetString(evenMoreText_, value); }
    long GetCheckItem(VARIANT* out) { return core::PropGetInt(currentRow_, out); }
    long SetCheckItem(VARIANT value) { return core::PropSetInt(currentRow_, value); }
    long GetHotItem(VARIANT* out) { return core::PropGetInt(hotRow_, out); }
    long SetHotItem(VARIANT value) { return core::PropSetInt(hotRow_, value); }
    long GetItemCount(VARIANT* out) { return core::PropGetInt(itemCount_, out); }
    long SetItemCount(VARIANT value) { return core::PropSetInt(itemCount_, value); }
    long GetMaxHeight(VARIANT* out) { return core::PropGetI4(maxHeight_, out); }
    long SetMaxHeight(VARIANT value) { return core::PropSetI4(maxHeight_, value); }

    // --- state, read by the owners and tests ----------------------------------
    const CScrollMenuItemList& Items() const noexcept { return rows_; }
    int HotRow() const noexcept { return hotRow_; }
    int CurrentRow() const noexcept { return currentRow_; }
    int ItemCount() const noexcept { return itemCount_; }
    COLORREF HotColor() const noexcept { return hotColor_; }
    // The row height in use: the class-level "ItemHeight", or the fallback.
    static int ItemHeight() noexcept;

private:
    HRESULT CreateFromBag(IXParam* bag);
    void AfterWindowCreated();
    void OnCreateFinished();

    // The parent component (one reference) and its window.
    UIObjectPtr<IUIComponent> ParentComponent();
    HWND ParentComponentWindow();
    void FocusParentWindow();
    LRESULT ForwardToParent(UINT msg, WPARAM wParam, LPARAM lParam);

    int RowCount() const noexcept { return rows_.GetCount(); }
    int ScrollPosition() const;
    // The row under a client point, -1 outside the rows.
    int RowAt(POINT pt) const;
    RECT RowRect(int row, int clientWidth) const;
    int EffectiveOffset(long stored, const wchar_t* name, int classValue);

    void UpdateScrollBar();
    void ScrollBy(int code);
    void SetScrollPosition(int pos, bool repaint, bool rehot);
    void OnMouseMoveRow(WPARAM wParam, LPARAM lParam);
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp(LPARAM lParam);
    bool OnKeyDown(WPARAM key, LPARAM lParam);
    void ChooseCurrentRow();

    void DrawRow(HDC dc, int row, const RECT& rc);
    void DrawCheckImage(HDC dc, const RECT& rc);

    // The check image: one image object, loaded from the class-level path
    // the first time the current row is drawn.
    CResImageHolder checkImage_{nullptr, FALSE};
    COLORREF hotColor_ = kDefaultHotColor;
    long imageLeft_ = -1;
    long textLeft_ = -1;
    long renderLeft_ = -1;
    COLORREF highlightTextColor_ = kDefaultHighlightTextColor;
    bool highlightTextEnabled_ = false;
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
