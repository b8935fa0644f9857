// One collapsible section of the trade-management control: a 22-pixel
// header (folder icon, "caption(total)", an optional link on the right),
// then its orders, a "more" button that asks the host for further orders,
// and a wait animation. A click on the header collapses or expands it.
#pragma once

#include <windows.h>

#include <string>

#include "panels/trade_management_objects.h"
#include "panels/trade_management_order.h"

// What a group needs of its control: a new layout after a header click.
struct ITMCtrl {
    virtual void Relayout(bool invalidate) = 0;

protected:
    ~ITMCtrl() = default;
};

class CTradeManagementGroup : public CTradeManagementObject {
public:
    static constexpr int kHeaderHeight = 22;

    CTradeManagementGroup(const TMResources& res, HWND hwnd);

    // --- setters the commands call ---
    // The id; the "more" button reports code 7 and the link code 11, both
    // with (empty, id).
    void SetID(const std::wstring& id) override;
    void SetCaption(const std::wstring& caption);
    void SetOrdersTotal(int total);
    // The link caption, which is also the link's text.
    void SetLinkCaption(const std::wstring& caption);
    void SetLinkVisible(BOOL visible) { link_->SetVisible(visible); }
    // The "more" button's state and the wait image; with a window, WM_SIZE
    // (0, 0) is sent to it so that the control lays out again.
    void SetWaitingState(BOOL waiting, BOOL enable, BOOL visible, const std::wstring& tooltip, HWND hwnd);
    // Collapsed or expanded; the hovered child is forgotten.
    void SetCollapsed(BOOL collapsed);
    void SetOwner(ITMCtrl* owner) { owner_ = owner; }

    // --- orders ---
    // The first item with that id, when it is an order.
    CTradeManagementOrder* FindOrder(const std::wstring& id) const;
    void AddOrder(CTradeManagementOrder* order);
    // Before the first item with that id, else at the end.
    void InsertOrder(const std::wstring& id, CTradeManagementOrder* order);
    BOOL RemoveOrder(const std::wstring& id);
    BOOL RemoveAllOrders();

    BOOL IsCollapsed() const { return collapsed_; }
    int GetOrdersTotal() const { return total_; }
    const std::wstring& GetCaption() const { return caption_; }
    const std::wstring& HeaderText() const { return headerText_; }
    const RECT& HeaderRect() const { return header_; }
    const RECT& CaptionRect() const { return captionRect_; }
    BOOL IsHeaderHot() const { return headerHot_; }
    const TMObjectList& Items() const { return items_; }
    CTradeManagementButton* MoreButton() const { return more_; }
    CTradeManagementGif* WaitImage() const { return wait_; }
    CTradeManagementLink* Link() const { return link_; }
    CTradeManagementObject* Hovered() const { return hovered_; }
    CTradeManagementObject* PreviousHovered() const { return previousHovered_; }

    int GetType() const override { return kGroup; }
    void Draw(const TMResources& res, HDC dc, const RECT& clip) override;
    SIZE Layout(const TMResources& res, const RECT& available, HDC dc) override;
    BOOL HitTest(const POINT& pt) override;
    BOOL GetToolTip(std::wstring* out) override;
    BOOL OnMouseMove(const POINT& pt, HWND hwnd) override;
    BOOL OnMouseLeave(HWND hwnd) override;
    BOOL OnLButtonDown(const POINT& pt, HWND hwnd) override;
    BOOL OnLButtonUp(const POINT& pt, HWND hwnd) override;
    BOOL OnTimer(UINT_PTR id, HWND hwnd) override;
    BOOL OnSetCursor() override;

private:
    void SetHeaderState(int state, HWND hwnd);
    // Forgets the item as hovered or previously hovered child.
    void Forget(const CTradeManagementObject* item);

    TMObjectList items_;
    RECT header_{};
    RECT captionRect_{};
    std::wstring caption_;
    std::wstring linkCaption_;
    BOOL collapsed_ = FALSE;
    BOOL headerHot_ = FALSE;
    std::wstring headerText_;
    int total_ = 0;
    CTradeManagementButton* more_ = nullptr;
    CTradeManagementGif* wait_ = nullptr;
    CTradeManagementLink* link_ = nullptr;
    CTradeManagementObject* hovered_ = nullptr;
    CTradeManagementObject* previousHovered_ = nullptr;
    ITMCtrl* owner_ = nullptr;
};
