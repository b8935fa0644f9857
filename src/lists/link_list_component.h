// The link list: a vertical column of buttons and links loaded from the
// skin's items file ("ItemsConfig"), scrolled one item at a time by two
// arrow strips at the top and bottom when the items do not fit. Buttons
// draw over a state image whose hot frame fades in and out (timer 1, 30 ms
// steps); links change their text colour under the mouse and send
// WM_COMMAND with their command ID to the parent window when clicked. A
// WM_COMMAND the list's own window receives goes to the parent component
// through the notification relay ("IOFilter"). Tooltips: one tool per shown
// item with a tooltip text.
// Registered as "LinkListComponent"; a window component.
//
// Items file: any root element; its "item" children, in document order,
// with the attributes "strItemType" ("Button" or "Link", exact; others are
// skipped), "strItemID", "nItemWidth" (64), "nItemHeight" (32), "strText",
// "strToolTip" (a text starting with "~" is the localized text of the rest),
// "strIcon", "nIconStateCount" (2), "bEnable" (1), "bVisible" (1),
// "xTextOffset", "yTextOffset", "xIconOffset", "yIconOffset", "clrTextColor"
// and "clrHotTextColor" (read, not applied). A missing or malformed file
// leaves the two arrows only; the failure is logged.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/io_filter_impl.h"
#include "core/smart_image_settings.h"
#include "core/wtl_window_component_impl.h"
#include "lists/link_list_item.h"
#include "vuruzo/component.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"

class CLinkListComponent;

using CLinkListWindowImpl = ATL::CWindowImpl<CLinkListComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

// One "item" element of the items file (or the bag of command 827).
struct LinkListItemInfo {
    std::wstring type;
    std::wstring id;
    int width = 64;
    int height = 32;
    std::wstring text;
    std::wstring toolTip;
    std::wstring icon;
    int iconFrames = 2;
    bool enabled = true;
    bool visible = true;
    int textX = 0;
    int textY = 0;
    int iconX = 0;
    int iconY = 0;
    COLORREF textColour = 0;
    COLORREF hotTextColour = 0;
};

class CLinkListComponent : public CWTLWindowComponentImpl<CLinkListComponent, CLinkListWindowImpl>,
                           public CIOFilterImpl<CLinkListComponent>,
                           public core::CSmartImageSettings<CLinkListComponent> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(134000);
    DECLARE_WND_CLASS(L"LinkListComponent")

    static constexpr UINT_PTR kFadeTimer = 1;
    static constexpr UINT kFadePeriod = 30;
    static constexpr int kArrowHeight = 15;
    static constexpr int kArrowFrames = 2;
    static constexpr int kUpArrow = 0;
    static constexpr int kDownArrow = 1;
    static constexpr int kFirstListItem = 2;
    static constexpr COLORREF kDefaultHotTextColour = CLinkListLink::kDefaultHotTextColour;
    static constexpr const wchar_t* kUpArrowId = L"ToolBarPlusButton_UpButton";
    static constexpr const wchar_t* kDownArrowId = L"ToolBarPlusButton_DownButton";
    static constexpr const wchar_t* kUpArrowImage = L"common\\LinkList_UpArrow.png";
    static constexpr const wchar_t* kDownArrowImage = L"common\\LinkList_DownArrow.png";

    enum LinkListCommand : long { kCmdLayout = 826, kCmdAppendItem = 827 };

    long GetFadeEnabled(VARIANT* out) { return core::PropGetInt(fadeEnabled_, out); }
    long SetFadeEnabled(VARIANT value) { return core::PropSetInt(fadeEnabled_, value); }
    long GetItemsConfig(VARIANT* out) { return core::PropGetString(itemsFile_, out); }
    long SetItemsConfig(VARIANT value) { return core::PropSetString(itemsFile_, value); }
    long GetIconWidth(VARIANT* out) { return core::PropGetInt(iconWidth_, out); }
    long SetIconWidth(VARIANT value) { return core::PropSetInt(iconWidth_, value); }
    long GetIconHeight(VARIANT* out) { return core::PropGetInt(iconHeight_, out); }
    long SetIconHeight(VARIANT value) { return core::PropSetInt(iconHeight_, value); }
    long GetItemWidth(VARIANT* out) { return core::PropGetInt(itemWidth_, out); }
    long SetItemWidth(VARIANT value) { return core::PropSetInt(itemWidth_, value); }
    long GetItemHeight(VARIANT* out) { return core::PropGetInt(itemHeight_, out); }
    long SetItemHeight(VARIANT value) { return core::PropSetInt(itemHeight_, value); }
    long GetInterval(VARIANT* out) { return core::PropGetInt(interval_, out); }
    long SetInterval(VARIANT value) { return core::PropSetInt(interval_, value); }
    long GetHotTextColor(VARIANT* out) { return core::PropGetUI4(hotTextColour_, out); }
    long SetHotTextColor(VARIANT value) { return core::PropSetUI4(hotTextColour_, value); }
    long GetIOFilter(VARIANT* out) { return core::PropGetInt(m_bIOFilter, out); }
    long SetIOFilter(VARIANT value) { return core::PropSetInt(m_bIOFilter, value); }
    // 900: the state image behind every button (a string is a theme path).
    long GetBackground(VARIANT* out);
    long SetBackground(VARIANT value);

    // State, read by owners and tests.
    int ItemCount() const noexcept { return static_cast<int>(items_.size()); }
    CLinkListItem* Item(int index) const noexcept;
    int ShownCount() const noexcept { return shownCount_; }
    int ScrollOffset() const noexcept { return scrollOffset_; }
    int HotIndex() const noexcept { return hot_; }
    bool Pressed() const noexcept { return pressed_; }
    bool FadeTimerRunning() const noexcept { return fadeTimer_; }
    HWND ToolTipWindow() const noexcept { return m_hToolTip; }
    // The item's rectangle where it shows: list items moved up by the
    // scroll, the arrows where they are.
    RECT ShownRect(int index) const noexcept;
    // Whether the item at index is one of the shown list items.
    bool IsShownListItem(int index) const noexcept;

    // --- Operations -------------------------------------------------------------
    CLinkListComponent();
    ~CLinkListComponent() override;

    // The items, the arrows and the tooltips placed for the client area.
    void Layout();
    // One step of the fade (what timer 1 runs).
    void FadeTick();
    // Scrolls by one item: forward (towards the end) or back.
    void Scroll(bool forward);

    // The relay's and the event point's DispatchEvent are one.
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam, LPARAM lParam,
                                            long* result, BOOL* handled) override {
        return CWTLWindowComponentImpl::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    }

    // --- Hooks ------------------------------------------------------------------
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CLinkListComponent> Commands();
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    HRESULT CmdLayout(const IXParamPtr& bag);
    HRESULT CmdAppendItem(const IXParamPtr& bag);

    void LoadItems();
    void ReadItemsFile(std::vector<LinkListItemInfo>& records);
    // A "~key" text localized (the key itself when the table lacks it).
    std::wstring Localized(const std::wstring& text);
    std::unique_ptr<CLinkListItem> MakeItem(const LinkListItemInfo& info);
    void AddArrow(const wchar_t* id, const wchar_t* image);
    // The two arrows, as items [0] and [1], when there are no items yet.
    void EnsureArrows();
    void UpdateArrows();
    int MaxScroll() const noexcept;
    int RowPitch() const noexcept { return itemHeight_ + interval_; }
    int ScrollShift() const noexcept { return scrollOffset_ * RowPitch(); }
    void StartFadeTimer();
    void StopFadeTimer();

    // Messages.
    void OnDestroy();
    void OnMouseMove(POINT p);
    void OnLButtonDown();
    void OnLButtonUp(POINT p);
    void OnMouseLeave();
    bool OnSetCursor();
    void OnCreateFinished(IUIComponent* sender, WPARAM wParam);
    core::EventAnswer RelayNotification(const core::UIEvent& e, long& result);
    int HitTest(POINT p);
    // The one invalidation funnel: the item's shown rectangle.
    void InvalidateItem(int index, bool erase = false);

    // Tooltips.
    bool EnsureToolTip();
    void RebuildToolTips();

    std::vector<std::unique_ptr<CLinkListItem>> items_;  // [0] up, [1] down, [2..] the list
    int shownCount_ = -1;
    bool tracking_ = false;
    bool pressed_ = false;
    int hot_ = -1;
    CSmartImage background_;
    std::wstring itemsFile_;
    bool fadeTimer_ = false;
    int fadeEnabled_ = 1;
    int iconWidth_ = 16;
    int iconHeight_ = 16;
    int itemWidth_ = 20;
    int itemHeight_ = 20;
    int interval_ = 2;
    int scrollOffset_ = 0;
    unsigned long hotTextColour_ = kDefaultHotTextColour;
    CResFontHelper tipFont_;
};
