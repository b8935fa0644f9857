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
// Not yet: pointer input (hover, press, clicks and their notifications),
// the context menu, deletion with its confirmation, the shortcut moves and
// drag reorder. The state they drive (pressed and hovered indexes, hover
// and marker flags) is kept here with its defaults and read by painting.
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

    // Drag source and drop target: the reorder comes later; until then no
    // image and nothing done.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject*, DWORD, long, long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject*, DWORD, long, long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject*, long, long) override { return S_OK; }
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
    void MoveThumbTo(int top) noexcept;
    void StartBlinkTimer();
    void StopBlinkTimer();

    // Messages.
    void OnDestroy();
    void OnSize();
    bool EnsureToolTip();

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

    // Pointer and drag state (driven by the pointer input to come).
    int pressed_ = 0;      // 1-based; 0 none
    int hovered_ = 0;      // 1-based; 0 none
    bool hoverFlag_ = false;
    POINT hoverCell_{0, 0};
    bool thumbHover_ = false;
    bool markerFlag_ = false;
    POINT marker_{0, 0};
};
