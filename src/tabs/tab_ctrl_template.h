// The tab-strip engine a tab control is built on: the ordered tabs with
// their selected, hot and flashing state, the scroll position of a strip
// too short for its tabs, pinned leading tabs that never scroll away, and
// the placement of every tab inside the strip rectangle; its message
// handler, its Execute commands on tabs, and the selection event 2027.
//
// It knows nothing of windows or painting: what it needs from its host (the
// strip rectangle, text measurement, redraw, timers, drawing one tab, the
// control's ID, the selection change) it asks through its virtual hooks,
// which the host overrides. The host derives from it and reaches the tabs
// and the strip state through the protected members.
//
// Flash timers are identified by kFlashTimerBase + the tab's index. Every
// change of the list re-keys them: the timers of tabs that are gone or have
// moved are stopped and the remaining flashes run on under their new
// indexes, so a timer never flashes another tab.
#pragma once

#include <windows.h>
#include <comutil.h>

#include <cstddef>
#include <vector>

#include "core/command_table.h"
#include "core/xparam_access.h"
#include "tabs/tab_item.h"
#include "vuruzo/ui_component.h"

// The record whose address travels as "wParam" of event 2027; valid only
// while the event is being sent.
struct TabEventRecord {
    IUIComponent* sender;      // the control that raised the event
    DWORD padding;             // 0
    LONGLONG oldIndex;         // previously selected tab, -1 for none
    LONGLONG newIndex;         // newly selected tab
    const wchar_t* controlId;  // the control's component ID
    LONG extra;                // 1 from the mouse, the keys or the tab list; 0 from a command
};
static_assert(offsetof(TabEventRecord, padding) == sizeof(void*), "record layout");
static_assert(offsetof(TabEventRecord, oldIndex) == 8, "record layout");
static_assert(offsetof(TabEventRecord, newIndex) == 16, "record layout");
static_assert(offsetof(TabEventRecord, controlId) == 24, "record layout");
static_assert(offsetof(TabEventRecord, extra) == 24 + sizeof(void*), "record layout");

class CTabCtrlTemplate {
public:
    // --- Attributes ---------------------------------------------------------
    static constexpr UINT kSelChangedEvent = 2027;
    static constexpr UINT_PTR kFlashTimerBase = 0x900000;
    static constexpr UINT kFlashPeriodMs = 500;
    static constexpr long kFlashCount = 3;
    // A text measuring more than this becomes the tab's tooltip.
    static constexpr long kTooltipTextWidth = 45;
    // ModifyTab's and command 571's field mask.
    enum ItemMask : UINT { kMaskText = 0x1, kMaskImage = 0x2, kMaskParam = 0x8 };

    enum TabCommand : long {
        kCmdRemoveTab = 564,
        kCmdGetSelected = 567,
        kCmdGetCount = 570,
        kCmdGetItem = 571,
        kCmdGetItemParam = 575,
        kCmdFlashTab = 576,
        kCmdInsertText = 577,
        kCmdInsertTab = 578,
        kCmdMoveTab = 580,
        kCmdSelectTab = 583,
        kCmdModifyTab = 587,
        kCmdSetItemParam = 593,
    };

    CTabCtrlTemplate() = default;
    virtual ~CTabCtrlTemplate();
    CTabCtrlTemplate(const CTabCtrlTemplate&) = delete;
    CTabCtrlTemplate& operator=(const CTabCtrlTemplate&) = delete;

    int GetCount() const noexcept { return static_cast<int>(m_tabs.size()); }
    bool IsValidIndex(int index) const noexcept { return index >= 0 && index < GetCount(); }
    int GetFirstVisibleIndex() const noexcept { return m_firstVisible; }
    void SetFirstVisibleIndex(int index) noexcept { m_firstVisible = index; }
    int GetLastVisibleIndex() const noexcept { return m_lastVisible; }
    int GetHighestFirstIndex() const noexcept { return m_highestFirst; }
    int GetLowestFirstIndex() const noexcept { return m_lowestFirst; }
    int GetPinnedCount() const noexcept { return m_pinnedCount; }
    void SetPinnedCount(int count) noexcept { m_pinnedCount = count; }
    const RECT& GetStrip() const noexcept { return m_rcStrip; }
    void SetStrip(const RECT& rc) noexcept { m_rcStrip = rc; }
    bool IsHorizontal() const noexcept { return m_horizontal; }
    void SetHorizontal(bool horizontal) noexcept { m_horizontal = horizontal; }
    bool IsLeftButtonDown() const noexcept { return m_leftButtonDown; }

    // --- Operations ---------------------------------------------------------
    // Adds a tab: first for a negative index, last otherwise. A width or
    // height of 0 or less becomes 60; without a tooltip a text measuring
    // more than 45 pixels becomes the tooltip. Runs the relayout sequence.
    int InsertTab(long width, long height, int index, const wchar_t* text, const wchar_t* imagePath = nullptr,
                  ULONGLONG param = 0, const wchar_t* tooltip = nullptr);
    int InsertTab(int index, const wchar_t* text) { return InsertTab(60, 60, index, text); }
    // Erases a tab and relays out; the tab now at index becomes hot.
    BOOL RemoveTab(int index);
    // Erases a tab with no relayout.
    BOOL RemoveTabAt(int index);
    BOOL RemoveAllTabs();
    // Puts the tab at `from` in front of the tab at `to` (count: at the end).
    BOOL MoveTab(int from, int to);
    // The previous selection (-1 for none), or -1 for a bad index.
    int SelectTab(int index, BOOL notify, long extra);
    int SelectTabAndShow(int index, BOOL notify, long extra);
    void EnsureVisible(int index);
    int GetSelectedIndex() const noexcept;
    int HitTest(POINT pt);
    // Makes the tab at index hot (-1: none); selected tabs keep their state.
    // TRUE when any state changed.
    BOOL SetHotTab(int index) noexcept;
    BOOL GetItem(int index, CTabItem** out) noexcept;
    const CTabItem* GetItem(int index) const noexcept { return IsValidIndex(index) ? &m_tabs[index] : nullptr; }
    BOOL SetItemAt(int index, const CTabItem& tab);
    // The tab's interface value with one reference added; E_FAIL and null
    // for a bad index.
    HRESULT GetItemParam(int index, IUnknown** out) noexcept;
    // Changes only the fields the mask names (kMaskText, kMaskImage,
    // kMaskParam) and keeps the rest; FALSE for a bad index. No relayout.
    BOOL ModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath, ULONGLONG param);
    // Starts (or restarts) the tab's flashing: six toggles, one per period.
    BOOL FlashTab(int index, BOOL highlight);
    BOOL GetPinnedTabsRect(RECT* out) const noexcept;
    BOOL RectInsideRect(const RECT& tabRect) const noexcept;
    BOOL LayoutEqual();
    // Sends event 2027 with a TabEventRecord to target; -1 when the target
    // or the sender is null, else the target's answer.
    HRESULT FireTabEvent(IUIComponent* target, IUIComponent* sender, int oldIndex, int newIndex, long extra);

    // --- Hooks (virtual; the host overrides what it needs) ------------------
    // The window message handler: E_FAIL for a null result or handled.
    virtual HRESULT DispatchTabMessage(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                       long* result, BOOL* handled);
    // The Execute commands on tabs; handled exactly when hr >= 0. A null
    // bag answers E_POINTER, an unknown command E_FAIL.
    virtual bool ExecuteTabCommand(long command, IXParam* bag, HRESULT& hr);
    virtual void UpdateUnusedArea() {}
    // The strip from GetStripRect with its end at start + the sum of the
    // tab sizes (the member strip is left as it is); then Redraw.
    virtual void CalcTotalExtent(RECT* out);
    virtual void Redraw(const RECT* /*rect*/, BOOL /*erase*/) {}
    virtual void GetStripRect(RECT* out) = 0;
    virtual void GetItemRect(const CTabItem* tab, RECT* out);
    virtual void GetTabRect(int index, RECT* out);
    virtual int MeasureText(const wchar_t* /*text*/, RECT* /*rect*/) { return 0; }
    virtual void DrawItem(HDC /*dc*/, int /*index*/, CTabItem& /*tab*/, const RECT& /*rect*/) {}
    virtual BOOL DrawAll(HDC dc, BOOL drawStates);
    virtual UINT_PTR StartTimer(UINT_PTR /*id*/, UINT /*periodMs*/) { return 0; }
    virtual void StopTimer(UINT_PTR /*id*/) {}
    // Places the tabs in the strip; answers GetPinnedTabsRect.
    virtual BOOL Layout();
    virtual void PlaceChildButtons() {}
    virtual void UpdateScrollButtons() {}
    virtual void UpdateToolTips() {}
    virtual BOOL OnTabClicked() { return TRUE; }
    virtual void GetControlId(_bstr_t& out) = 0;
    virtual long OnSelChanged(int /*oldIndex*/, int /*newIndex*/, long /*extra*/) { return -1; }
    // The list changed: a tab was added at index, erased from index, moved
    // from `from` to its final index `to`, or all of them were removed. A
    // host keeping something per tab keeps it in step here.
    virtual void OnTabInserted(int /*index*/) {}
    virtual void OnTabErased(int /*index*/) {}
    virtual void OnTabMoved(int /*from*/, int /*to*/) {}
    virtual void OnTabsCleared() {}

    static core::CommandTable<CTabCtrlTemplate> Commands();

protected:
    // The relayout sequence after a change of the list, and its shorter
    // form after a scroll.
    void Relayout();
    void RelayoutAfterScroll();
    // The message handlers.
    void OnKeyDown(UINT vk);
    long OnFlashTimer(UINT_PTR id);
    void OnMouseMove(POINT pt, HWND hwnd);
    bool OnLButtonDown(POINT pt);
    void OnRButtonUp(POINT pt);
    void OnMouseLeave();
    void SelectAdjacent(UINT vk);

    // --- the strip's state ----------------------------------------------------
    bool m_horizontal = true;
    bool m_autoSize = false;
    bool m_leftButtonDown = false;
    bool m_rightClickSelects = true;
    bool m_autoItemWidth = false;
    bool m_transparentUnusedArea = false;
    bool m_allowSelectNone = false;
    std::vector<CTabItem> m_tabs;
    int m_firstVisible = 0;
    int m_lastVisible = 0;
    int m_highestFirst = 0;
    int m_lowestFirst = 0;
    RECT m_rcStrip{};
    int m_pinnedCount = 0;

private:
    class FlashRekey;

    long SizeOf(const CTabItem& tab) const noexcept { return m_horizontal ? tab.width : tab.height; }
    void Place(CTabItem& tab, long& at) const noexcept;
    std::vector<int> FlashingIndexes() const;

    HRESULT CmdRemoveTab(const IXParamPtr& bag);
    HRESULT CmdGetSelected(const IXParamPtr& bag);
    HRESULT CmdGetCount(const IXParamPtr& bag);
    HRESULT CmdGetItem(const IXParamPtr& bag);
    HRESULT CmdGetItemParam(const IXParamPtr& bag);
    HRESULT CmdFlashTab(const IXParamPtr& bag);
    HRESULT CmdInsertText(const IXParamPtr& bag);
    HRESULT CmdInsertTab(const IXParamPtr& bag);
    HRESULT CmdMoveTab(const IXParamPtr& bag);
    HRESULT CmdSelectTab(const IXParamPtr& bag);
    HRESULT CmdModifyTab(const IXParamPtr& bag);
    HRESULT CmdSetItemParam(const IXParamPtr& bag);
};
