// The popup menu: a top-level, topmost, non-activating tool window whose
// children are menu items (and separators), with one "MenuStyle" child that
// makes the window behave as a menu. All open menus form the framework's
// menu stack. The chosen command goes to the owner event point, or to the
// parent component as a UI message. Up and Down move the hot item (and the
// hot row of an embedded simple scroll menu), Enter closes the stack, Left
// goes back to the previous menu. Items open their sub-menus through
// command 411, which loads them from XML and places them beside the menu.
// Items past "MaxItemCount" wait in the overflow list; the popup then ends
// with a separator and a "..." entry that opens a selector dialog of them.
// Registered as "coolmenu"; a window component.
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
#include "core/wtl_window_component_impl.h"
#include "core/xparam_access.h"
#include "menus/menu_component_iface.h"
#include "menus/scroll_menu_item_list.h"
#include "vuruzo/component.h"
#include "vuruzo/drag.h"
#include "vuruzo/image.h"
#include "vuruzo/message_loop.h"
#include "vuruzo/ui_core.h"

class CMenuComponent;

using CMenuWindowImpl = ATL::CWindowImpl<CMenuComponent, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>>;

// Its item offsets read -1 until given; only offsets of 0 or more are handed
// to the items it creates.
class CMenuComponent : public core::CItemOffsetsImpl<CWTLWindowComponentImpl<CMenuComponent, CMenuWindowImpl>, -1>,
                       public CUIMessageLoop,
                       public CUIDragSourceBase,
                       public CUIDropTargetBase {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(66000);
    DECLARE_WND_CLASS(L"coolmenu")

    struct ClassSkin {
        int width = 0;
        int menuMarginLeft = 0;
        int menuMarginRight = 0;
        int menuMarginTop = 2;
        int menuMarginBottom = 1;
        _bstr_t simpleRegionID;
    };
    DECLARE_UI_COMPONENT_CLASS_SKIN(CMenuComponent);

    // The string ID of the even-more entry and of its separator.
    static constexpr const wchar_t* kEvenMoreItemId = L"ID_SYS_EVEN_MORE_SPLIT_MENU_ITEM_ABCDEFG";
    // The data type the menu's drop target names.
    static constexpr const wchar_t* kDragType = L"ZURE.DDT.MenuComponent";

    enum MenuCommand : long {
        kCmdAppendItem = 405,
        kCmdNotifyShown = 406,
        kCmdNotifyItems = 407,
        kCmdInsertItem = 408,
        kCmdIsRelatedMenuWindow = 409,
        kCmdPopup = 410,
        kCmdPopupFromXml = 411,
        kCmdLayoutItems = 412,
        kCmdRemoveItem = 413,
        kCmdSetEventPoint = 414,
    };

    // The component's one reference count and query for every interface
    // (the drag source's and drop target's own operations do not count).
    using CWindowComponentBase::AddRef;
    using CWindowComponentBase::QueryInterface;
    using CWindowComponentBase::Release;

    // Properties.
    long GetAutoSize(VARIANT* out) { return core::PropGetBool(autoSize_, out); }
    long SetAutoSize(VARIANT value) { return core::PropSetBool(autoSize_, value); }
    long GetVertical(VARIANT* out) { return core::PropGetBool(vertical_, out); }
    long SetVertical(VARIANT value) { return core::PropSetBool(vertical_, value); }
    long GetMarginLeft(VARIANT* out) { return core::PropGetI4(marginLeft_, out); }
    long SetMarginLeft(VARIANT value) { return core::PropSetI4(marginLeft_, value); }
    long GetMarginTop(VARIANT* out) { return core::PropGetI4(marginTop_, out); }
    long SetMarginTop(VARIANT value) { return core::PropSetI4(marginTop_, value); }
    long GetMarginRight(VARIANT* out) { return core::PropGetI4(marginRight_, out); }
    long SetMarginRight(VARIANT value) { return core::PropSetI4(marginRight_, value); }
    long GetMarginBottom(VARIANT* out) { return core::PropGetI4(marginBottom_, out); }
    long SetMarginBottom(VARIANT value) { return core::PropSetI4(marginBottom_, value); }
    long GetMaxItemCount(VARIANT* out) { return core::PropGetI4(maxItemCount_, out); }
    long SetMaxItemCount(VARIANT value) { return core::PropSetI4(maxItemCount_, value); }
    long GetEvenMoreText(VARIANT* out) { return core::PropGetString(evenMoreText_, out); }
    long SetEvenMoreText(VARIANT value) { return core::PropSetString(evenMoreText_, value); }
    long GetHasSimpleScrollMenu(VARIANT* out) { return core::PropGetBool(hasSimpleScrollMenu_, out); }
    long SetHasSimpleScrollMenu(VARIANT value) { return core::PropSetBool(hasSimpleScrollMenu_, value); }
    long GetFileName(VARIANT* out) { return core::PropGetString(fileName_, out); }
    long SetFileName(VARIANT value) { return core::PropSetString(fileName_, value); }
    long GetLeftOrRight(VARIANT* out) { return core::PropGetI4(leftOrRight_, out); }
    long SetLeftOrRight(VARIANT value) { return core::PropSetI4(leftOrRight_, value); }
    long GetUpOrDown(VARIANT* out) { return core::PropGetI4(upOrDown_, out); }
    long SetUpOrDown(VARIANT value) { return core::PropSetI4(upOrDown_, value); }
    long GetBackgroundFile(VARIANT* out);
    long SetBackgroundFile(VARIANT value);
    long GetBackgroundFrames(VARIANT* out) { return core::PropGetInt(background_.m_nFrameCount, out); }
    long SetBackgroundFrames(VARIANT value) { return core::PropSetI4(background_.m_nFrameCount, value); }
    long GetBackgroundStretch(VARIANT* out) { return core::PropGetInt(background_.m_nStretchCenter, out); }
    long SetBackgroundStretch(VARIANT value) { return core::PropSetI4(background_.m_nStretchCenter, value); }
    long GetBackgroundDrawCenter(VARIANT* out) { return core::PropGetInt(background_.m_bDrawCenter, out); }
    long SetBackgroundDrawCenter(VARIANT value) { return core::PropSetI4(background_.m_bDrawCenter, value); }
    long SetBackgroundNineCell(VARIANT value);

    // State for the menu's later parts and for tests.
    IUIEventPoint* Owner() const noexcept { return owner_.get(); }
    HWND DefaultParent() const noexcept { return defaultParent_; }
    int AppendedCount() const noexcept { return appendedCount_; }
    const CScrollMenuItemList& OverflowItems() const noexcept { return overflow_; }
    const CSmartImage& Background() const noexcept { return background_; }
    const std::wstring& BackgroundNineCellText() const noexcept { return backgroundNineCell_; }
    int MarginLeft() const noexcept { return marginLeft_; }
    int MarginTop() const noexcept { return marginTop_; }
    int MarginRight() const noexcept { return marginRight_; }
    int MarginBottom() const noexcept { return marginBottom_; }

    // --- Operations -------------------------------------------------------------
    CMenuComponent();
    ~CMenuComponent() override;

    // Adds the separator (when asked) and the even-more entry at the end of
    // the menu, both with kEvenMoreItemId, past the overflow rule; S_OK.
    virtual HRESULT AddEvenMoreItem(const wchar_t* ignoredId, const wchar_t* text, bool withSeparator,
                                    bool highlight, bool flash);
    // Creates one item child of className with the menu's offsets and lays
    // the menu out; S_FALSE when the class cannot be created.
    virtual HRESULT CreateMenuItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                                   const wchar_t* image, long noPrefix, long highlight, long flash);

    // IMenuComponent's operations (also reached through the interface).
    HRESULT SetEventPoint(IUIEventPoint* owner);
    HRESULT LayoutItems();
    HRESULT IsRelatedMenuWindow(HWND window);
    HRESULT Popup(long x, long y, IUIEventPoint* owner, BOOL modal);
    // Loads the menu of an XML file's node and shows it, not modal, at the
    // screen point (an item's top-right corner), moved left of this menu or
    // up to end at the point where it does not fit on the point's monitor.
    // The owner given, else this menu's, hears of it. E_FAIL when nothing
    // loads.
    HRESULT PopupFromXml(const wchar_t* file, const wchar_t* node, long x, long y, long itemHeight,
                         IUIEventPoint* owner);
    HRESULT AppendItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                       const wchar_t* image, bool forceAppend, bool noPrefix, bool highlight, bool flash);
    HRESULT InsertItem(long index, const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                       const wchar_t* image, bool forceInsert, bool noPrefix);
    HRESULT RemoveItem(const wchar_t* id);

protected:
    // The even-more entry was chosen: runs the selector dialog over the
    // overflow list, fills the record of the entry picked and answers S_OK;
    // E_ABORT for a cancelled selection or no valid choice.
    virtual HRESULT SelectOverflowItem(CommandRecord& chosen, std::wstring& chosenId);
    // AddEvenMoreItem with the entry of class `entryClass`.
    HRESULT AddEvenMoreItemOf(const wchar_t* entryClass, const wchar_t* text, bool withSeparator, bool highlight,
                              bool flash);

    bool HasWindow() const noexcept { return m_hWnd && ::IsWindow(m_hWnd); }
    // Closes every menu of the stack (nothing while it is closing).
    void CloseMenuStack();
    // The menu items (children whose "IsMenuItem" is TRUE), in child order.
    std::vector<UIObjectPtr<IUIComponent>> MenuItems();

public:
    // --- Hooks ------------------------------------------------------------------
    // Bag: the default parent window; resource: the parent's window.
    void OnBeforeCreate(IUIComponent* parent, core::CreationSource source);
    // A popup, never a child, created disabled until the menu stack holds it.
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    // Onto the menu stack, enabled and in front, with its "MenuStyle" child.
    void OnWindowCreated(core::CreationSource source);
    // Virtual: the layered menus derived from this one answer some messages
    // their own way and hand the others to this one.
    virtual core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CMenuComponent> Commands();
    // IMenuComponent (UIID_CoolMenuComponent).
    bool QueryOwnInterface(const wchar_t* iid, void** out);

    // A menu stays a popup tool window whatever the resource asks.
    HRESULT AdjustBinUIResource(IBinUIResource* resource) override;
    HRESULT UIDrawClient(HDC dc, RECT* rect) override;
    HRESULT OnResetSkin() override;
    // Destroys the window (the owner hears of it), then lets the owner go:
    // an owner that holds its menu would otherwise never be freed.
    void OnDestroyComponent() override;

    // Drag source and drop target. Items are not dragged: no image.
    HBITMAP STDMETHODCALLTYPE CreateDragImage() override;
    // Drops are refused: S_FALSE.
    HRESULT STDMETHODCALLTYPE OnDragEnter(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragOver(IUIDragObject* object, DWORD keys, long x, long y) override;
    HRESULT STDMETHODCALLTYPE OnDragLeave() override;
    HRESULT STDMETHODCALLTYPE OnDrop(IUIDragObject* object, long x, long y) override;
    // TRUE and S_OK for a point inside the visible menu window, else FALSE
    // and E_FAIL.
    HRESULT STDMETHODCALLTYPE HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) override;

private:
    // --- Implementation ---------------------------------------------------------
    // IMenuComponent as a part of the component: every operation forwards.
    class CMenuInterface final : public IMenuComponent {
    public:
        explicit CMenuInterface(CMenuComponent& menu) noexcept : menu_(menu) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
        long STDMETHODCALLTYPE AddRef() override;
        long STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE UIComponent(IUIComponent** out) override;
        HRESULT STDMETHODCALLTYPE UIWindowComponent(IWindowComponent** out) override;
        HRESULT STDMETHODCALLTYPE SetEventPoint(IUIEventPoint* owner) override;
        HRESULT STDMETHODCALLTYPE LayoutItems() override;
        HRESULT STDMETHODCALLTYPE IsRelatedMenuWindow(HWND window) override;
        HRESULT STDMETHODCALLTYPE Popup(long x, long y, IUIEventPoint* owner, BOOL modal) override;
        HRESULT STDMETHODCALLTYPE PopupFromXml(wchar_t* file, wchar_t* node, long x, long y, long itemHeight,
                                               IUIEventPoint* owner) override;
        HRESULT STDMETHODCALLTYPE AppendItem(wchar_t* className, wchar_t* id, long height, wchar_t* text,
                                             wchar_t* image, bool forceAppend, bool noPrefix, bool highlight,
                                             bool flash) override;
        HRESULT STDMETHODCALLTYPE InsertItem(long index, wchar_t* className, wchar_t* id, long height, wchar_t* text,
                                             wchar_t* image, bool forceInsert, bool noPrefix) override;
        HRESULT STDMETHODCALLTYPE RemoveItem(wchar_t* id) override;

    private:
        CMenuComponent& menu_;
    };

    // Enables the new window, puts it on top of the others and in front.
    void BringWindowUp();
    void CreateMenuStyleChild();
    // The component of a child, created with the menu as its parent and with
    // the caption, height, image and offsets set; null when the class
    // cannot be created.
    UIObjectPtr<IUIComponent> CreateItemComponent(const wchar_t* className, const wchar_t* id, long height,
                                                  const wchar_t* text, const wchar_t* image, long noPrefix);

    // Notifications to an event point (message 2034), each kind at most once.
    void NotifyShown(IUIEventPoint* target);
    void NotifyItems(IUIEventPoint* target);
    void NotifyClosed();
    void SendMenuNotify(IUIEventPoint* target, long kind, const wchar_t* id, long index, IUIComponent* item);

    // Skin values and the resource's style, guarded for their framework
    // virtuals.
    HRESULT ApplySkinValues();
    HRESULT AdjustResourceStyle(IBinUIResource* resource);

    // Message handling.
    void OnCreate();
    void OnWindowDestroyed();
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnCreateFinished(IUIComponent* sender, WPARAM wParam);
    long OnNotify(IUIComponent* sender, HWND hwnd, WPARAM wParam, LPARAM lParam);
    long OnChosenCommand(IUIComponent* sender, HWND hwnd, WPARAM wParam, LPARAM lParam);
    // To owner (when set) through its DispatchEvent, else to the parent
    // component as a framework message; the answer, 0 with neither.
    long DeliverToOwnerOrParent(UIObjectPtr<IUIEventPoint> owner, IUIComponent* sender, UINT msg, HWND hwnd,
                                WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();
    // Enter, Left, Up and Down; false for any other key.
    bool OnKeyDown(WPARAM key);
    void MoveHotItem(bool down);
    // Whether the n-th menu item counts as hot for a key; an embedded
    // scroll menu at its edge row lets its row go, one in the middle takes
    // the key (keyInScrollMenu_).
    bool IsHotForKey(IUIComponent* item, bool down);
    void MoveScrollMenuRow(IUIComponent* scrollMenu, bool down);
    void OnMouseMove(POINT pt);
    // The one repaint funnel: the item's box in the menu window.
    void InvalidateItem(IUIComponent* item);

    // Commands.
    HRESULT CmdAppendItem(const IXParamPtr& bag);
    HRESULT CmdNotifyShown(const IXParamPtr& bag);
    HRESULT CmdNotifyItems(const IXParamPtr& bag);
    HRESULT CmdInsertItem(const IXParamPtr& bag);
    HRESULT CmdIsRelated(const IXParamPtr& bag);
    HRESULT CmdPopup(const IXParamPtr& bag);
    HRESULT CmdPopupFromXml(const IXParamPtr& bag);
    HRESULT CmdLayoutItems(const IXParamPtr& bag);
    HRESULT CmdRemoveItem(const IXParamPtr& bag);
    HRESULT CmdSetEventPoint(const IXParamPtr& bag);

    bool vertical_ = true;
    bool autoSize_ = false;
    bool shownNotified_ = false;
    bool itemsNotified_ = false;
    bool closedNotified_ = false;
    bool keyInScrollMenu_ = false;
    bool hasSimpleScrollMenu_ = false;
    UIObjectPtr<IUIEventPoint> owner_;
    int marginLeft_ = 0;
    int marginTop_ = 0;
    int marginRight_ = 0;
    int marginBottom_ = 0;
    HWND defaultParent_ = nullptr;
    int maxItemCount_ = -1;
    int appendedCount_ = 0;
    std::wstring evenMoreText_ = L"...";
    std::wstring fileName_;
    CScrollMenuItemList overflow_;
    ISysMenuStack* stack_ = nullptr;  // borrowed: the stack lives as long as the process
    POINT lastMouse_{-1, -1};
    long leftOrRight_ = 0;
    long upOrDown_ = 0;
    CSmartImage background_;
    std::wstring backgroundNineCell_;
    CMenuInterface menuInterface_{*this};
};
