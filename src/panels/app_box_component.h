// The application-centre box: the host's applications as a vertically
// scrolling grid of 44x44 icons, each with its title under it and, by item
// and mode, a message-count badge, a "new" mark, a mobile mark, a delete
// button or an edit button; a skinned scroll thumb of its own; chosen items
// blink on timer 8888; a tooltip control with one tool per visible title,
// icon and button and one over the close area. Hosts fill and change the
// list through Execute commands 855-932 and skin it through fifteen image
// properties.
// Registered as "AppBoxComponent"; a window component.
//
// Contract of commands 889 and 890: the entry ("NormalItemIdList_ptr",
// "ItemIdList_ptr") holds the address of a caller-owned std::vector<long>.
// Every module is built by the same compiler and allocates on msvcrt's
// heap, so the box may fill (889) the caller's vector; a missing entry or a
// null address answers E_POINTER and touches nothing.
//
// Pointer input: a press and release on an item posts a click to the
// parent window; in delete mode its delete button removes it (after the
// host's confirmation), in edit mode its edit button moves it out as a
// shortcut with an animated drag image (timer 8889); the context menu
// ("common\\appbox_menu.xml") moves the item out without the animation; a
// drag with the left button reorders the items (drag type
// "ZQ.APPBOX.DRAG"), with an insert marker while it runs.
//
// Notifications to the parent window: WM_COMMAND, posted, with
// MAKEWPARAM(control id, code) and
//   0x81B  an item was clicked (lParam its id)
//   0x82C  an item was clicked on its mobile mark (lParam its id)
//   0x822  an item was deleted (lParam its id)
//   0x835  an item was moved out as a shortcut (lParam its id)
//   0x825  a drag ended over the box (released there, or its capture was
//          lost there); lParam the 1-based position the dragged item
//          landed on, or -1 when nothing moved
// and message 2100, sent: the shortcut request, wParam the address of a
// RECT set to zero (valid during the send only), lParam the box's window.
// The parent answers 0 to let the item go (and writes the screen rectangle
// the drag image travels to), anything else to keep it.
#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "atl/atlgdi.h"
#include "atl/atlwin.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/ui_helpers.h"
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"
#include "vuruzo/font.h"
#include "vuruzo/image.h"

class CAppBoxComponent;

using CAppBoxWindowImpl = ATL::CWindowImpl<CAppBoxComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

// One application of the box.
struct AppBoxItem {
    long newFlag = 0;  // the "new" mark; 1 is cleared when the item is clicked
    std::wstring text;
    long id = 0;
    std::wstring imagePath;
    std::wstring smallImagePath;
    long cannotDelete = 0;
    long mobile = 0;
    long msgCount = 0;
    CResImageObjectPtr image;
    CResImageObjectPtr smallImage;
    std::wstring tipText;
};

// An item that blinks: ticks seen, its cell origin in content coordinates,
// its id, whether the background shows now and its 1-based position.
struct AppBoxFlashRecord {
    long ticks = 0;
    long x = 0;
    long y = 0;
    long id = 0;
    long visible = 0;
    long position = -1;
};

class CAppBoxComponent : public CWTLWindowComponentImpl<CAppBoxComponent, CAppBoxWindowImpl>,
                         public CUIDragSourceBase,
                         public CUIDropTargetBase {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(141000);
    DECLARE_WND_CLASS(L"AppBoxComponent")

    // Layout metrics (pixels).
    static constexpr int kSideMargin = 4;
    static constexpr int kMinGap = 8;
    static constexpr int kIconSize = 44;
    static constexpr int kVerticalGap = 9;
    static constexpr int kTitleGap = 3;
    static constexpr int kTitleBand = 15;
    static constexpr int kRowPitch = kIconSize + 2 * kVerticalGap + kTitleBand + kTitleGap;  // 80
    static constexpr int kCellWidth = 58;
    static constexpr int kCellHeight = 76;
    static constexpr int kButtonSize = 19;
    static constexpr int kButtonX = 30;
    static constexpr int kButtonY = -7;
    static constexpr int kBadgeX = 31;
    static constexpr int kBadgeY = -5;
    static constexpr int kBadgeBox = 17;
    static constexpr int kMobileX = 31;
    static constexpr int kMobileY = 28;
    static constexpr int kNewMarkX = 28;
    static constexpr int kNewMarkY = -5;
    static constexpr int kNewMarkWidth = 20;
    static constexpr int kNewMarkHeight = 15;
    static constexpr int kMarkerWidth = 10;
    static constexpr int kMarkerHeight = 52;
    static constexpr int kBlinkTimer = 8888;
    static constexpr UINT kBlinkPeriod = 700;
    static constexpr long kBlinkTicks = 12;
    static constexpr int kShortcutTimer = 8889;
    static constexpr UINT kShortcutPeriod = 50;
    static constexpr int kShortcutSteps = 5;      // interpolated moves
    static constexpr long kShortcutRestTicks = 2;  // ticks at the target after the first
    static constexpr int kDragThreshold = 10;      // squared pixels
    static constexpr long kDragAlpha = 100;
    static constexpr COLORREF kDragImageBackground = RGB(255, 255, 255);
    static constexpr COLORREF kTitleColour = RGB(0, 0, 0);
    static constexpr COLORREF kBadgeTextColour = RGB(255, 255, 255);
    static constexpr UINT kTitleFormat = DT_CENTER | DT_END_ELLIPSIS;
    static constexpr UINT kBadgeMeasure = DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE | DT_VCENTER;
    static constexpr UINT kBadgeFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    // The fixed images.
    static constexpr const wchar_t* kBadgeImage = L"appcenter\\app_digbk.png";
    static constexpr const wchar_t* kMobileImage = L"appcenter\\app_mobile.png";
    static constexpr const wchar_t* kHotListImage = L"appcenter\\app_hotlist_bkg.png";
    static constexpr const wchar_t* kHotListHotImage = L"appcenter\\app_hotlist_hotbkg.png";
    // Text keys of the tools.
    static constexpr const wchar_t* kShortcutTipKey = L"appbox.set_short_cut";
    static constexpr const wchar_t* kDeleteTipKey = L"AppCenter.DelItemFromNormalList";
    static constexpr const wchar_t* kCloseTipKey = L"AppCenter.CloseAppBox";
    // The confirmation of a delete.
    static constexpr const wchar_t* kDeleteTextKey = L"AppCenter.DelItem";
    static constexpr const wchar_t* kDeleteSuffixKey = L"AppCenter.DelItemSuffix";
    static constexpr const wchar_t* kDeleteCaptionKey = L"AppCenter.DelItemCaption";
    // The context menu and its one command.
    static constexpr const wchar_t* kMenuFile = L"common\\appbox_menu.xml";
    static constexpr const wchar_t* kMenuId = L"ID_MENU_APPBOX_ITEM";
    static constexpr const wchar_t* kShortcutCommand = L"ID_MITEM_SET_SHORTCUT";
    // The drag type the box drags and accepts.
    static constexpr const wchar_t* kDragType = L"ZQ.APPBOX.DRAG";

    // Notifications (WM_COMMAND codes) and the shortcut request.
    enum AppBoxNotification : WORD {
        kNotifyClicked = 0x81B,
        kNotifyMobileClicked = 0x82C,
        kNotifyDeleted = 0x822,
        kNotifyDropped = 0x825,
        kNotifyMovedOut = 0x835,
    };
    static constexpr UINT kShortcutRequest = 2100;

    // What the grid hit test found.
    enum HitResult : int {
        kHitNew = 0,      // an item, another than the last found
        kHitSame = 1,     // the item found last time
        kHitNoItem = 2,   // in the grid, on no item
        kHitOutside = 3,  // outside the grid
        kHitDragless = 4, // (hover state only) moved with the button down, no drag
    };

    enum AppBoxCommand : long {
        kCmdGetItemRect = 855,
        kCmdSetMode = 856,
        kCmdGetMode = 857,
        kCmdRelayout = 858,
        kCmdAddItem = 860,
        kCmdAddItemAndLayout = 886,
        kCmdUpdateItem = 887,
        kCmdQueryItem = 888,
        kCmdGetIdList = 889,
        kCmdBlink = 890,
        kCmdClear = 891,
        kCmdSetMsgCount = 931,
        kCmdSetNewFlag = 932,
    };

    // The image properties, in the table's order.
    enum ImageSlot : int {
        kItemChooseBackground,
        kCloseButton,
        kEditState,
        kHotCloseButton,
        kDefaultHotItem,
        kMidLine,
        kHotItemBackground,
        kNewItemIcon,
        kScrollBar,
        kScrollBarSelected,
        kCloseWindowButton,
        kCloseWindowButtonSelected,
        kHotItemBackgroundLine,
        kAppStoreButton,
        kAppStoreButtonSelected,
        kImageSlots
    };

    // One count and one query for every interface, the drag source's and
    // drop target's included.
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override {
        return CWindowComponentBase::QueryInterface(iid, out);
    }
    long STDMETHODCALLTYPE AddRef() override { return CWindowComponentBase::AddRef(); }
    long STDMETHODCALLTYPE Release() override { return CWindowComponentBase::Release(); }

    // Image properties: the path as given; a non-string value is the empty
    // path. Setting one neither repaints nor relays out.
    template <int Slot>
    long GetImageProp(VARIANT* out) {
        return GetImagePath(images_[Slot], out);
    }
    template <int Slot>
    long SetImageProp(VARIANT value) {
        return SetImagePath(images_[Slot], value);
    }

    // State, read by owners and tests.
    const std::list<AppBoxItem>& Items() const noexcept { return items_; }
    const std::list<AppBoxFlashRecord>& BlinkRecords() const noexcept { return blink_; }
    bool EditMode() const noexcept { return editMode_ != 0; }
    bool DeleteMode() const noexcept { return deleteMode_ != 0; }
    int Columns() const noexcept { return columns_; }
    int Rows() const noexcept { return rows_; }
    int HorizontalGap() const noexcept { return hgap_; }
    int ColumnPitch() const noexcept { return colPitch_; }
    int ContentHeight() const noexcept { return contentHeight_; }
    const RECT& TrackRect() const noexcept { return track_; }
    const RECT& ThumbRect() const noexcept { return thumb_; }
    const RECT& CloseTipRect() const noexcept { return closeTip_; }
    int ScrollBarWidth() const noexcept { return scrollBarWidth_; }
    HWND ToolTipWindow() const noexcept { return m_hToolTip; }
    // The view's content offset: how far the content is scrolled up.
    int ScrollOffset() const noexcept;
    // The icon origin of the item at a 1-based position, in content
    // coordinates (window coordinates plus the offset).
    POINT IconOrigin(int position) const noexcept;
    // Pointer and drag state; positions are 1-based, 0 none (-1 for the
    // drag source and the insert position).
    int PressedIndex() const noexcept { return pressed_; }
    int HoveredIndex() const noexcept { return hovered_; }
    int HoverState() const noexcept { return hoverState_; }
    bool HoverFlag() const noexcept { return hoverFlag_; }
    bool ThumbHover() const noexcept { return thumbHover_; }
    bool ThumbDragging() const noexcept { return thumbDrag_; }
    int ContextMenuIndex() const noexcept { return contextIndex_; }
    int DragSourceKind() const noexcept { return dragKind_; }
    int DragSourceIndex() const noexcept { return dragSource_; }
    int InsertPosition() const noexcept { return insertPos_; }
    bool MarkerFlag() const noexcept { return markerFlag_; }
    POINT MarkerPoint() const noexcept { return marker_; }
    long ShortcutPendingId() const noexcept { return shortcutId_; }
    int ShortcutStep() const noexcept { return shortcutStep_; }

    // The grid hit test at a window point: a HitResult; the 1-based
    // position found (0 for none) in *position. On an item the point
    // becomes the item's cell origin (content coordinates).
    int HitTest(POINT& point, int* position);
    // The insert position for a content point; sets the marker point and
    // flag.
    int InsertPositionAt(POINT content);

    // --- Operations -------------------------------------------------------------
    CAppBoxComponent();
    ~CAppBoxComponent() override;

    // Lays the grid out from the window's size, places the scroll thumb and
    // rebuilds the tooltips; repaints when asked.
    void Relayout(bool repaint);
    // One step of the blink (what timer 8888 runs).
    void BlinkTick();
    // Scrolls by a wheel delta (whole notches of 120 only).
    void ScrollByWheel(short delta);
    // Rebuilds the tool list from the layout, the offset and the modes.
    void RebuildToolTips();

    // --- Hooks ------------------------------------------------------------------
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CAppBoxComponent> Commands();
    // The drag source and the drop target (UIID_DragSource, UIID_DropTarget).
    bool QueryOwnInterface(const wchar_t* iid, void** out);

    HRESULT UIDrawBkGnd(HDC dc, RECT* rect) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;

    // Drag source: the dragged item on white, 58 x 76 (the caller owns it);
    // null when no item of the box is dragged.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override;
    // Drop target: the insert position follows the pointer; a drop posts
    // 0x825. The move itself is the source's, at the release.
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragLeave() override;
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) override;
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) override;

private:
    // --- Implementation ---------------------------------------------------------
    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    long GetImagePath(const CResImageObjectPtr& image, VARIANT* out);
    long SetImagePath(CResImageObjectPtr& image, const VARIANT& value);
    Gdiplus::Bitmap* Bitmap(int slot) const noexcept;

    // Commands (app_box_component_commands.cpp).
    HRESULT CmdGetItemRect(const IXParamPtr& bag);
    HRESULT CmdSetMode(const IXParamPtr& bag);
    HRESULT CmdGetMode(const IXParamPtr& bag);
    HRESULT CmdRelayout(const IXParamPtr& bag);
    HRESULT CmdAddItem(const IXParamPtr& bag);
    HRESULT CmdAddItemAndLayout(const IXParamPtr& bag);
    HRESULT CmdUpdateItem(const IXParamPtr& bag);
    HRESULT CmdQueryItem(const IXParamPtr& bag);
    HRESULT CmdGetIdList(const IXParamPtr& bag);
    HRESULT CmdBlink(const IXParamPtr& bag);
    HRESULT CmdClear(const IXParamPtr& bag);
    HRESULT CmdSetMsgCount(const IXParamPtr& bag);
    HRESULT CmdSetNewFlag(const IXParamPtr& bag);
    void AddItemFrom(const IXParamPtr& bag);
    AppBoxItem* FindItem(long id) noexcept;
    // 1-based position of the first item with the id; 0 when none.
    int PositionOf(long id) const noexcept;
    // The item at a 1-based position; null outside 1..count.
    AppBoxItem* ItemAt(int position) noexcept;
    // The position of the item with the id, preferring the one at `hint`.
    int LocateItem(int hint, long id) noexcept;
    void MoveThumbTo(int top) noexcept;
    void StartBlinkTimer();
    void StopBlinkTimer();

    // Messages.
    void OnCreate();
    void OnDestroy();
    void OnSize();
    bool EnsureToolTip();

    // Pointer input (app_box_component_input.cpp).
    void OnMouseMove(WPARAM keys, POINT p);
    void OnLButtonDown(POINT p);
    void OnLButtonUp(POINT p);
    long OnRButtonDown(POINT p);
    void OnMouseLeave();
    void OnCaptureChanged(HWND gainer);
    void OnMenuCommand();
    void UpdateHover(POINT p);
    void Click(POINT p);
    void DeleteWithConfirmation(int position);
    void RemoveAt(int position, WORD code);
    // Posts WM_COMMAND with the code to the parent window.
    void Notify(WORD code, LPARAM lParam);
    bool ShortcutPending() const noexcept { return shortcutId_ != -1; }
    // Sends the shortcut request; false when the box's window did not
    // survive it. *answer is the parent's answer.
    bool RequestShortcut(RECT& target, LRESULT* answer);
    void StartAnimatedShortcut(POINT p);
    void ShortcutTick();
    void StopShortcutTimer();
    // Scroll-bar pointer handling; true when it consumed the event.
    bool ScrollBarButtonDown(POINT p);
    bool ThumbDragMove(WPARAM keys, POINT p);
    bool ThumbHoverCheck(POINT p);
    void EndThumbDrag();

    // Drag reorder (app_box_drag.cpp).
    void TryStartDrag(POINT p);
    void DropMove();
    void OnCaptureLost();
    void EndItemDrag();
    // The bodies of the drag source's and drop target's operations.
    HRESULT MakeDragImage(HBITMAP* out);
    HRESULT DragEntered(long x, long y);
    HRESULT DraggedOver(long x, long y);
    HRESULT DragLeft();
    HRESULT Dropped();

    // Painting.
    void DrawItem(WTL::CDCHandle& dc, Gdiplus::Graphics& graphics, const AppBoxItem& item, int x, int y);
    void DrawBadgeNumber(WTL::CDCHandle& dc, long count, int x, int y);
    void DrawThumb(Gdiplus::Graphics& graphics);

    CResImageObjectPtr images_[kImageSlots];
    CResImageObjectPtr spareImage_;  // the holder nothing draws
    CSmartImage badge_;
    CSmartImage mobileMark_;
    CSmartImage hotListBk_;
    CSmartImage hotListHotBk_;
    // Loaded from the properties when the window is made.
    CSmartImage thumbImage_;
    CSmartImage thumbSelectedImage_;
    CSmartImage hotLineImage_;
    CResFontHelper font_{L"Tahoma", -10, 400};
    // The tooltip's font; lives until the tooltip window is gone.
    CResFontHelper tipFont_;

    std::list<AppBoxItem> items_;
    std::list<AppBoxFlashRecord> blink_;
    long editMode_ = 0;
    long deleteMode_ = 0;

    // Geometry of the last layout (the defaults are one minimal column).
    int columns_ = 0;
    int rows_ = 0;
    int hgap_ = kMinGap;
    int colPitch_ = kIconSize + 2 * kMinGap;
    int rowPitch_ = kRowPitch;
    int gridLeft_ = kSideMargin;
    int gridTop_ = 0;
    int vgap_ = kVerticalGap;
    RECT grid_{};
    int contentHeight_ = 0;
    RECT closeTip_{};
    int scrollBarWidth_ = 0;
    int scrollX_ = 0;
    RECT track_{};
    RECT thumb_{0, 1, 0, 1};
    SIZE badgeSize_{kBadgeBox, kBadgeBox};

    // Blink state.
    bool blinkTimer_ = false;
    int blinkWidth_ = -1;
    bool resized_ = false;

    // Pointer state.
    bool leaveTracking_ = false;
    bool buttonDown_ = false;
    POINT buttonDownPoint_{0, 0};
    int pressed_ = 0;      // 1-based; 0 none
    int hovered_ = 0;      // 1-based; 0 none
    bool hoverFlag_ = false;
    POINT hoverCell_{0, 0};
    int hoverState_ = kHitOutside;
    int lastHit_ = 0;       // 1-based; 0 none
    int deleteButton_ = 0;  // 1-based; 0 none
    int editButton_ = 0;    // 1-based; 0 none
    int contextIndex_ = 0;  // 1-based; 0 none
    long contextId_ = 0;    // the id of the item the context menu is for
    bool thumbHover_ = false;
    bool thumbDrag_ = false;
    int thumbDragY_ = 0;

    // The animated shortcut move: the item's id (-1 none), the step, the
    // drag image's start and target (left, top, width, height; screen) and
    // the ticks it rests on the target before the end (each box its own).
    long shortcutId_ = -1;
    int shortcutStep_ = 0;
    RECT shortcutStart_{};
    RECT shortcutTarget_{};
    long restTicks_ = kShortcutRestTicks;
    bool shortcutTimer_ = false;

    // Drag state: kind 1 while an item of the box is dragged, 2 for none;
    // the dragged position; where a drop would insert (1..count + 1, -1
    // none); where the last drop move put the item (-1 nothing moved).
    int dragKind_ = 2;
    int dragSource_ = -1;
    int insertPos_ = -1;
    int landed_ = -1;
    bool markerFlag_ = false;
    POINT marker_{0, 0};
};
