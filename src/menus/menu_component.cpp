/*
 * Runs a popup menu window: it creates and stacks its items, shows itself, and passes the chosen
 * command on to its owner. Calls arrive through the CMenuInterface object or as numbered commands
 * with a parameter bag, and both end in the same operations. Popup first lets the owner fill the
 * menu, then adds the entry for items held back in the overflow list, then shows the window.
 * Messages enter at OnEvent, where keys move the hot item and a command closes the stack before
 * delivery. The stack's closing flag and the three notified flags keep nested calls from repeating
 * work.
 */
#include "menus/menu_component.h"

#include <windowsx.h>

#include <cwchar>
#include <utility>
#include <vector>

#include "core/creation_timing.h"
#include "core/drop_target_hit_test.h"
#include "core/popup_menu_helper.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/ui_helpers.h"
#include "menus/menu_item_selector.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/ui_helper.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMenuComponent, L"coolmenu");

void CMenuComponent::BuildPropertyMap() {
    using C = CMenuComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(30, L"AutoSize", &C::GetAutoSize, &C::SetAutoSize)
        .Named(591, L"Vertical", &C::GetVertical, &C::SetVertical)
        .Named(345, L"MenuMarginLeft", &C::GetMarginLeft, &C::SetMarginLeft)
        .Named(347, L"MenuMarginTop", &C::GetMarginTop, &C::SetMarginTop)
        .Named(346, L"MenuMarginRight", &C::GetMarginRight, &C::SetMarginRight)
        .Named(344, L"MenuMarginBottom", &C::GetMarginBottom, &C::SetMarginBottom)
        .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .Named(338, L"MaxItemCount", &C::GetMaxItemCount, &C::SetMaxItemCount)
        .Named(158, L"EvenMoreText", &C::GetEvenMoreText, &C::SetEvenMoreText)
        .Named(737, L"HasSimpleScrollMenu", &C::GetHasSimpleScrollMenu, &C::SetHasSimpleScrollMenu)
        .Named(171, L"FileName", &C::GetFileName, &C::SetFileName)
        .Named(920, L"LeftOrRight", &C::GetLeftOrRight, &C::SetLeftOrRight)
        .Named(921, L"UpOrDown", &C::GetUpOrDown, &C::SetUpOrDown)
        .ById(805, &C::GetBackgroundFile, &C::SetBackgroundFile)
        .ById(806, &C::GetBackgroundFrames, &C::SetBackgroundFrames)
        .ById(807, &C::GetBackgroundStretch, &C::SetBackgroundStretch)
        .ById(808, &C::GetBackgroundDrawCenter, &C::SetBackgroundDrawCenter)
        .ById<C>(809, nullptr, &C::SetBackgroundNineCell)
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMenuComponent);

std::vector<core::ClassSkinValue> CMenuComponent::ClassSkinValues() {
    // Each name is paired with a field of the class's shared ClassSkin, which ApplySkinValues
    // reads. A new skin value needs an entry here and a use there.
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"Width", s.width},
        {L"MenuMarginLeft", s.menuMarginLeft},
        {L"MenuMarginRight", s.menuMarginRight},
        {L"MenuMarginTop", s.menuMarginTop},
        {L"MenuMarginBottom", s.menuMarginBottom},
        {L"SimpleRegionID", s.simpleRegionID},
    };
}

namespace {

// The kinds a MenuNotifyRecord carries. Shown and destroyed concern the menu itself, so they go
// out with index -1 and no item.
constexpr long kNotifyShown = 0;
constexpr long kNotifyItem = 1;
constexpr long kNotifyDestroyed = 2;

constexpr const wchar_t* kDefaultItemClass = L"coolmenuitem";
constexpr const wchar_t* kScrollMenuClass = L"simplescrollmenu";
constexpr const wchar_t* kSeparatorClass = L"splitmenuitem";
constexpr const wchar_t* kBackgroundImage = L"common\\transmenu_bkgnd.png";

// Framework-wide property IDs the menu sets on the items it creates.
constexpr long kPropImage = 259;
constexpr long kPropRenderLeft = 436;
constexpr long kPropImageLeft = 264;
constexpr long kPropTextLeft = 532;
constexpr long kPropNoPrefix = 376;
constexpr long kPropMaxHighlightCount = 337;
constexpr long kPropHighlight = 220;
// An embedded scroll menu's hot row and row count, and its command that
// scrolls a row into view.
constexpr long kPropScrollHotItem = 697;
constexpr long kPropScrollItemCount = 289;
constexpr long kCmdScrollEnsureVisible = 773;

bool IsSeparatorClass(const wchar_t* className) noexcept {
    return className && _wcsicmp(className, kSeparatorClass) == 0;
}

bool IsMenuItem(IUIComponent* child) { return core::ReadBoolProperty(child, L"IsMenuItem"); }

// An embedded simple scroll menu (a class that cannot be read is none).
bool IsScrollMenu(IUIComponent* child) {
    BSTR name = nullptr;
    if (!child || FAILED(child->UIGetClassName(&name)) || !name) return false;
    // Takes over the string without copying it, so it is freed when the function returns.
    const _bstr_t owned(name, false);
    return _wcsicmp(owned, kScrollMenuClass) == 0;
}

long ScrollHotRow(IUIComponent* scrollMenu) { return core::ReadLongPropertyById(scrollMenu, kPropScrollHotItem, -1); }
void SetScrollHotRow(IUIComponent* scrollMenu, long row) {
    core::SetPropertyById(scrollMenu, kPropScrollHotItem, core::IntegerVariant(VT_INT, row));
}

// Returns a held child, or null when the index gives none. The reference from GetChildComponent is
// adopted, not added to, so callers need no release of their own.
UIObjectPtr<IUIComponent> ChildAt(IUIComponent* parent, long index) {
    IUIComponent* child = nullptr;
    if (FAILED(parent->GetChildComponent(index, &child)) || !child) return nullptr;
    return UIObjectPtr<IUIComponent>(child, false);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and interfaces

CMenuComponent::CMenuComponent() : stack_(core::MenuStack()), background_(kBackgroundImage) {
    // The background's drawing: nine cells of 10/15 pixel margins over one
    // stretched frame, centre drawn.
    background_.m_nDrawMode = CSmartImage::kNineCell;
    background_.m_nFrameCount = 1;
    background_.m_nStretchCenter = 1;
    static constexpr int kNineCell[8] = {10, 15, 15, 15, 15, 15, 15, 15};
    for (int i = 0; i < 8; ++i) background_.m_n9Cell[i] = kNineCell[i];
    background_.m_bDrawCenter = 1;
    // The window's traits without WS_TABSTOP (a style of 0 would stand for
    // the traits only as long as nothing is added to it).
    m_dwStyle = CMenuWindowImpl::GetWndStyle(0) & ~static_cast<DWORD>(WS_TABSTOP);
    // Kept in m_dwExStyle because AdjustResourceStyle also merges it into the style a resource
    // asks for.
    m_dwExStyle = WS_EX_TOOLWINDOW;
}

CMenuComponent::~CMenuComponent() = default;

bool CMenuComponent::QueryOwnInterface(const wchar_t* iid, void** out) {
    // Interface IDs are wide strings and are compared by content, not by address. A mismatch
    // leaves *out untouched.
    if (std::wcscmp(iid, UIID_CoolMenuComponent) != 0) return false;
    *out = static_cast<IMenuComponent*>(&menuInterface_);
    // The interface object has no count of its own: its AddRef and Release go to the menu, so the
    // reference handed out is taken on the menu.
    AddRef();
    return true;
}

// Asking the inner object for an interface gives the menu's own answer, so a caller can get from
// either one to the other.
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::QueryInterface(const wchar_t* iid, void** out) {
    return menu_.QueryInterface(iid, out);
}
long STDMETHODCALLTYPE CMenuComponent::CMenuInterface::AddRef() { return menu_.AddRef(); }
long STDMETHODCALLTYPE CMenuComponent::CMenuInterface::Release() { return menu_.Release(); }
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::UIComponent(IUIComponent** out) {
    return menu_.UIComponent(out);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::UIWindowComponent(IWindowComponent** out) {
    return menu_.SharedGetWindowComponent(out);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::SetEventPoint(IUIEventPoint* owner) {
    return menu_.CallGuarded(&CMenuComponent::SetEventPoint, owner);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::LayoutItems() {
    return menu_.CallGuarded(&CMenuComponent::LayoutItems);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::IsRelatedMenuWindow(HWND window) {
    return menu_.CallGuarded(&CMenuComponent::IsRelatedMenuWindow, window);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::Popup(long x, long y, IUIEventPoint* owner, BOOL modal) {
    return menu_.CallGuarded(&CMenuComponent::Popup, x, y, owner, modal);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::PopupFromXml(wchar_t* file, wchar_t* node, long x, long y,
                                                                      long itemHeight, IUIEventPoint* owner) {
    return menu_.CallGuarded(&CMenuComponent::PopupFromXml, file, node, x, y, itemHeight, owner);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::AppendItem(wchar_t* className, wchar_t* id, long height,
                                                                    wchar_t* text, wchar_t* image, bool forceAppend,
                                                                    bool noPrefix, bool highlight, bool flash) {
    return menu_.CallGuarded(&CMenuComponent::AppendItem, className, id, height, text, image, forceAppend, noPrefix,
                             highlight, flash);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::InsertItem(long index, wchar_t* className, wchar_t* id,
                                                                    long height, wchar_t* text, wchar_t* image,
                                                                    bool forceInsert, bool noPrefix) {
    return menu_.CallGuarded(&CMenuComponent::InsertItem, index, className, id, height, text, image, forceInsert,
                             noPrefix);
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::RemoveItem(wchar_t* id) {
    return menu_.CallGuarded(&CMenuComponent::RemoveItem, id);
}

// ---------------------------------------------------------------------------
// Creation

void CMenuComponent::BringWindowUp() {
    ::EnableWindow(m_hWnd, TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ::SetForegroundWindow(m_hWnd);
}

void CMenuComponent::CreateMenuStyleChild() {
    IXParamPtr bag = CreateXParamPtr();
    // Without a bag the style child is skipped and creation goes on.
    if (!bag) return;
    XParamSetID(bag, L"ID_MENU_STYLE");
    IUIComponent* style = nullptr;
    // The menu works without it (it only loses its placement and closing).
    if (SUCCEEDED(CUIHelper::CreateComponent(&style, L"MenuStyle", SelfComponent(), bag.get())) && style) style->Release();
}

void CMenuComponent::OnBeforeCreate(IUIComponent* parent, core::CreationSource source) {
    // Remembered as the parent window for the modal loop. Popup looks for a default one again if
    // this is still null.
    defaultParent_ = source == core::CreationSource::Bag ? UIGetDefaultParentWindow() : GetComponentOrHostHWND(parent);
}

DWORD CMenuComponent::CreationStyle(DWORD style, HWND) {
    // The window starts hidden and disabled; OnWindowCreated enables it through BringWindowUp. For
    // example, WS_CHILD | WS_VISIBLE (0x50000000) becomes WS_POPUP | WS_DISABLED (0x88000000).
    return (style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP | WS_DISABLED;
}

void CMenuComponent::OnWindowCreated(core::CreationSource source) {
    if (stack_) {
        if (source == core::CreationSource::Bag)
            stack_->PushMenu(m_hWnd, L"Vorava", L"Vudezi");
        else
            stack_->PushMenu(m_hWnd, L"BinUIResource", L"MenuComponent");
    }
    // Needed after every creation: the window was made with WS_DISABLED and takes no mouse or
    // keyboard input until it is enabled here.
    BringWindowUp();
    CreateMenuStyleChild();
}

HRESULT CMenuComponent::AdjustBinUIResource(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    return CallGuarded(&CMenuComponent::AdjustResourceStyle, resource);
}

HRESULT CMenuComponent::AdjustResourceStyle(IBinUIResource* resource) {
    DWORD style = 0, exStyle = 0;
    const HRESULT hr = resource->GetStyle(&style, &exStyle);
    if (FAILED(hr)) return hr;
    // The same rule as CreationStyle, applied to a resource before its window exists: popup,
    // hidden and disabled, with the other style bits kept.
    style = (style & ~static_cast<DWORD>(WS_POPUP | WS_CHILD | WS_VISIBLE | WS_DISABLED)) | WS_POPUP | WS_DISABLED;
    // A menu stays a tool window whatever the resource asks.
    return resource->SetStyle(style, exStyle | m_dwExStyle);
}

// ---------------------------------------------------------------------------
// Skin and drawing

HRESULT CMenuComponent::OnResetSkin() { return CallGuarded(&CMenuComponent::ApplySkinValues); }

HRESULT CMenuComponent::ApplySkinValues() {
    // The base's result is returned at the end, but the margins and width below are applied even
    // when it failed.
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    const ClassSkin& skin = ClassSkinStatics();
    marginLeft_ = skin.menuMarginLeft;
    marginTop_ = skin.menuMarginTop;
    marginRight_ = skin.menuMarginRight;
    marginBottom_ = skin.menuMarginBottom;
    // Only the right edge moves. With left at 100 and a skin width of 180, right becomes 280; the
    // height is left to LayoutItems.
    m_rcComponent.right = m_rcComponent.left + skin.width;
    m_strSimpleRegionID = core::OrEmpty(skin.simpleRegionID);
    return hr;
}

// The menu draws nothing of its own: the background is the base's, the
// items draw themselves.
HRESULT CMenuComponent::UIDrawClient(HDC, RECT*) { return S_OK; }

// ---------------------------------------------------------------------------
// Properties

long CMenuComponent::GetBackgroundFile(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    return core::PropGetString(core::OrEmpty(background_.GetImageFile()), out);
}

// Only a string names a file; any other value clears the image.
long CMenuComponent::SetBackgroundFile(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    background_.SetImage(core::OrEmpty(path));  // a file that does not load leaves no image
    return S_OK;
}

long CMenuComponent::SetBackgroundNineCell(VARIANT value) {
    const long hr = core::PropSetString(backgroundNineCell_, value);
    // A value that cannot be taken as a string returns before parsing, so the nine-cell margins in
    // use stay as they are.
    if (FAILED(hr)) return hr;
    background_.Parse9CellParams(backgroundNineCell_.c_str());
    return S_OK;
}

// ---------------------------------------------------------------------------
// The menu's operations

HRESULT CMenuComponent::SetEventPoint(IUIEventPoint* owner) {
    // The menu holds a reference to its owner until another is set or the window is destroyed.
    // Null lets the present owner go.
    owner_ = UIObjectPtr<IUIEventPoint>(owner);
    return S_OK;
}

HRESULT CMenuComponent::IsRelatedMenuWindow(HWND window) {
    if (!stack_ || !m_hWnd) return S_FALSE;
    // Both answers count as success for SUCCEEDED, so a caller has to compare with S_OK. A menu
    // without a stack or window is related to nothing.
    return stack_->IsRelated(m_hWnd, window) ? S_OK : S_FALSE;
}

// Stacks the visible children from top to bottom, gives the menu items one common width and then
// sizes the window around them. It fails without a window, so items created earlier are placed by
// a later call. With vertical_ off no child is moved and the window keeps its size.
HRESULT CMenuComponent::LayoutItems() {
    if (!HasWindow()) return E_FAIL;
    long count = 0;
    if (FAILED(GetChildComponentCount(&count))) return S_OK;

    if (vertical_) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // The width left for items inside the margins: a client width of 200 with margins of 3 and
        // 3 gives 194.
        int width = (client.right - client.left) - marginLeft_ - marginRight_;

        // Held in a list so that the measuring and the placing pass walk the same children, even
        // if setting a property changes the menu meanwhile.
        std::vector<UIObjectPtr<IUIComponent>> children;
        for (long i = 0; i < count; ++i)
            if (UIObjectPtr<IUIComponent> child = ChildAt(SelfComponent(), i)) children.push_back(child);

        // Each visible child sizes itself first, and the widest one then sets the width for all.
        // The width only grows here: starting from 194, children of 150 and 230 give 230, while
        // children of 150 and 160 leave 194.
        if (autoSize_) {
            for (const UIObjectPtr<IUIComponent>& child : children) {
                BOOL visible = FALSE;
                if (FAILED(child->UIIsVisible(&visible)) || !visible) continue;
                core::SetPropertyByName(child.get(), L"AutoSize", _variant_t(true));
                RECT rc{};
                if (SUCCEEDED(child->UIGetRect(&rc)) && rc.right - rc.left > width) width = rc.right - rc.left;
            }
        }

        int placed = 0;
        for (const UIObjectPtr<IUIComponent>& child : children) {
            // A hidden child keeps its old rectangle and takes no height, so the ones after it
            // close the gap.
            if (!core::ReadBoolProperty(child.get(), L"Visible")) continue;
            RECT rc{};
            child->UIGetRect(&rc);
            const int height = rc.bottom - rc.top;
            // With a top margin of 4 and heights 24, 2 and 24, the tops are 4, 28 and 30, and
            // placed ends at 50.
            rc.top = marginTop_ + placed;
            rc.bottom = rc.top + height;
            // Only menu items are stretched to the common width. Other children keep their left
            // and right edges and are just moved vertically.
            if (IsMenuItem(child.get())) {
                rc.left = marginLeft_;
                rc.right = marginLeft_ + width;
            }
            child->UISetRect(&rc, FALSE);
            void* base = nullptr;
            // A child that offers its CUIComponent is also given the new rectangle through
            // ResetSizeRect. The temporary pointer adopts the queried reference and releases it at
            // the end of the statement.
            if (SUCCEEDED(child->QueryInterface(UIID_CUIComponent, &base)) && base)
                UIObjectPtr<CUIComponent>(static_cast<CUIComponent*>(base), false)->ResetSizeRect(&rc);
            placed += height;
        }

        // Continuing with a bottom margin of 4, the window becomes 4 + 50 + 4 = 58 high.
        const int totalHeight = marginTop_ + placed + marginBottom_;
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        int top = window.top;
        if (upOrDown_ == 0) {
            const RECT monitor = MultiMonitor::GetFullScreenRectOfWindow(m_hWnd);
            // A menu that would run past the monitor's bottom opens upwards, ending where it would
            // have begun. With top 700, height 100 and a monitor bottom of 768, 800 is too low and
            // top becomes 600. One that is too tall for that starts at the monitor's top.
            if (top + totalHeight > monitor.bottom) {
                top -= totalHeight;
                if (top < monitor.top) top = monitor.top;
            }
        }
        ::SetWindowPos(m_hWnd, nullptr, window.left, top, marginLeft_ + width + marginRight_, totalHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // The stored rectangle follows the window.
        ::GetWindowRect(m_hWnd, &window);
        m_rcComponent = window;
    }

    // Done in both modes, also when vertical_ is off and nothing was placed.
    if (const HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::InvalidateRect(owner, nullptr, TRUE);
    return S_OK;
}

// Shows the menu at a screen point. The owner is told first, because it may add, change or remove
// items before the menu is seen. The position is taken as given; keeping a sub-menu on the monitor
// is the work of PopupFromXml.
HRESULT CMenuComponent::Popup(long x, long y, IUIEventPoint* owner, BOOL modal) {
    // The owner may destroy the menu from its notifications, and the modal
    // loop runs on this object: both need the menu alive until the end.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    if (IUICore* core = GetUICoreInstance()) core->NotifyMenuPopup();
    SetEventPoint(owner);
    if (owner_) {
        // A second reference, since a notification may replace or release owner_ before
        // NotifyItems runs.
        const UIObjectPtr<IUIEventPoint> target = owner_;
        NotifyShown(target.get());
        NotifyItems(target.get());
    }
    // The extra entry stands for the items AppendItem or InsertItem kept back, so it is added
    // after the owner had its chance to fill the menu.
    if (maxItemCount_ > 0 && !overflow_.IsEmpty()) {
        // Highlighted when any kept entry asks for it; it flashes as the
        // last highlighted entry does (always when none is highlighted).
        bool highlight = false;
        // For entries with (state, flag) of (0, 1), (1, 1) and (1, 0), the result is highlighted
        // without flashing, because the last highlighted entry decides.
        bool flash = true;
        for (const CScrollMenuItem& entry : overflow_.Items()) {
            if (entry.state != 0) {
                highlight = true;
                flash = entry.flag != 0;
            }
        }
        AddEvenMoreItem(L"ID_SYS_EVEN_MORE_MENU_ITEM_ABCDEFG", evenMoreText_.c_str(), true, highlight, flash);
    }
    // The owner may have destroyed the window during the notifications. The menu then counts as
    // shown and closed, which is no error.
    if (!HasWindow()) return S_OK;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetForegroundWindow(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    // Checked again because activating and showing the window sends messages, and their handlers
    // may destroy it.
    if (HasWindow()) ::SetFocus(m_hWnd);
    if (modal && HasWindow()) {
        if (!defaultParent_) defaultParent_ = UIGetDefaultParentWindow();
        // Returns once the loop is told to stop; OnWindowDestroyed does that by clearing the
        // continue flag.
        RunModalLoopEx(m_hWnd, defaultParent_);
    }
    return S_OK;
}

// Loads a sub-menu and opens it beside this one. The sub-menu must be filled and laid out before
// it is measured, as its final size decides on which side it fits. Show therefore comes last.
HRESULT CMenuComponent::PopupFromXml(const wchar_t* file, const wchar_t* node, long x, long y, long,
                                     IUIEventPoint* owner) {
    if (!file || !*file || !node || !*node) return E_FAIL;
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    RECT menuRect{};
    if (HasWindow()) ::GetWindowRect(m_hWnd, &menuRect);
    // Unless the caller names another owner, the sub-menu reports to the owner of this menu.
    const UIObjectPtr<IUIEventPoint> subOwner(owner ? owner : owner_.get());
    CPopupMenuHelper helper;
    if (!helper.Load(file, node)) return E_FAIL;
    IUIComponent* const sub = helper.GetMenu();
    if (subOwner) {
        // Told here rather than from Popup, so that items the owner adds count in the size below.
        // A sub-menu of this class remembers both notifications and does not repeat them when it
        // is popped up.
        for (const long command : {kCmdNotifyShown, kCmdNotifyItems}) {
            const IXParamPtr bag = CreateXParamPtr();
            XParamSetEventPointPtr(bag, subOwner.get());
            sub->Execute(command, bag.get());
        }
    }
    // Also needed without an owner, when no command above has laid the items out.
    sub->Execute(kCmdLayoutItems, nullptr);

    RECT subRect{};
    if (const HWND subWindow = GetComponentHWND(sub)) ::GetWindowRect(subWindow, &subRect);
    const long width = subRect.right - subRect.left;
    const long height = subRect.bottom - subRect.top;
    // The monitor is the one nearest the requested point, not the one this menu is on. On a
    // monitor ending at 1920, a sub-menu 200 wide asked for at x 1800 would reach 2000. With this
    // menu's left edge at 1600 it goes to 1400 instead.
    const RECT monitor = MultiMonitor::GetFullScreenRectInCurrentMonitor(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    // Right of the item, else left of this menu; down from the item's top,
    // else up to end there; never beyond the monitor's left or top.
    if (x + width > monitor.right) x = menuRect.left - width;
    if (x < monitor.left) x = monitor.left;
    if (y + height > monitor.bottom) y -= height;
    if (y < monitor.top) y = monitor.top;
    helper.Show(x, y, subOwner.get());
    return S_OK;
}

HRESULT CMenuComponent::AddEvenMoreItem(const wchar_t*, const wchar_t* text, bool withSeparator, bool highlight,
                                        bool flash) {
    return AddEvenMoreItemOf(kDefaultItemClass, text, withSeparator, highlight, flash);
}

HRESULT CMenuComponent::AddEvenMoreItemOf(const wchar_t* entryClass, const wchar_t* text, bool withSeparator,
                                          bool highlight, bool flash) {
    // Both children go straight to CreateMenuItem. Through AppendItem the limit that filled the
    // overflow list would catch them too. The flash argument of 1 leaves the separator's highlight
    // count alone.
    if (withSeparator) CreateMenuItem(kSeparatorClass, kEvenMoreItemId, 2, L"", L"", 0, 0, 1);
    // A height of -1 is not set on the item, so it keeps the height of its class.
    CreateMenuItem(entryClass, kEvenMoreItemId, -1, text, L"", 0, highlight ? 1 : 0, flash ? 1 : 0);
    return S_OK;
}

// Lets the user pick one of the kept-back items in a dialog and describes it as a command record.
// E_ABORT means that nothing was chosen.
HRESULT CMenuComponent::SelectOverflowItem(CommandRecord& chosen, std::wstring& chosenId) {
    CSimpleMenuItemSelector selector(evenMoreText_, &overflow_);
    // OnChosenCommand may have closed all menus by now, so the dialog belongs to the window active
    // at this moment and not to the menu.
    CTmpWndComponent owner(::GetActiveWindow());
    INT_PTR result = 0;
    {
        // The inner block ends the dialog helper before the selector's choice is read.
        CDialogHelper dialog(static_cast<IUIComponent*>(&owner), CSimpleMenuItemSelector::kXmlFile,
                             CSimpleMenuItemSelector::kDialogId);
        result = dialog.DoModal(&selector);
    }
    const CScrollMenuItem* entry = overflow_.GetAt(selector.ChosenIndex());
    if (result != 1 || !entry) return E_ABORT;
    // The text goes to the caller's string because the record has only a pointer for it. The
    // caller sets stringId itself and keeps the string alive for as long as the record is used.
    chosenId = entry->id;
    // Only the low 16 bits of the mapped ID are kept: 0x00018003 would become 0x8003.
    chosen = CommandRecord{0, LOWORD(core::MapCommandId(chosenId.c_str())), 0, nullptr};
    return S_OK;
}

UIObjectPtr<IUIComponent> CMenuComponent::CreateItemComponent(const wchar_t* className, const wchar_t* id,
                                                             long height, const wchar_t* text, const wchar_t* image,
                                                             long noPrefix) {
    // Null stands for every failure here: no class name, no bag, or a class that cannot be
    // created. CreateMenuItem and InsertItem both turn it into S_FALSE.
    if (!className || !*className) return nullptr;
    IXParamPtr bag = CreateXParamPtr();
    if (!bag) return nullptr;
    XParamSetID(bag, core::OrEmpty(id));
    IUIComponent* created = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&created, className, SelfComponent(), bag.get())) || !created) return nullptr;
    UIObjectPtr<IUIComponent> item(created, false);
    // Properties the item's class lacks are left out.
    IUIComponent* const c = item.get();
    core::SetPropertyByName(c, L"Caption", _variant_t(core::OrEmpty(text)));
    // Zero or a negative height means that the item's own height stays.
    if (height > 0) core::SetPropertyByName(c, L"Height", _variant_t(height));
    core::SetPropertyById(c, kPropImage, _variant_t(core::OrEmpty(image)));
    // The menu's offsets are handed down only when they are set. A negative one leaves the item
    // with its own value.
    if (RenderLeft() >= 0) core::SetPropertyById(c, kPropRenderLeft, core::IntegerVariant(VT_I4, RenderLeft()));
    if (ImageLeft() >= 0) core::SetPropertyById(c, kPropImageLeft, core::IntegerVariant(VT_I4, ImageLeft()));
    if (TextLeft() >= 0) core::SetPropertyById(c, kPropTextLeft, core::IntegerVariant(VT_I4, TextLeft()));
    if (noPrefix != 0) core::SetPropertyById(c, kPropNoPrefix, core::IntegerVariant(VT_INT, noPrefix));
    return item;
}

HRESULT CMenuComponent::CreateMenuItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                                       const wchar_t* image, long noPrefix, long highlight, long flash) {
    const UIObjectPtr<IUIComponent> item = CreateItemComponent(className, id, height, text, image, noPrefix);
    // S_FALSE passes SUCCEEDED, so a caller that must know whether an item exists has to compare
    // with S_OK.
    if (!item) return S_FALSE;
    // No flashing: the highlight effect runs at most zero times.
    if (flash == 0) core::SetPropertyById(item.get(), kPropMaxHighlightCount, core::IntegerVariant(VT_INT, 0));
    // Set after the highlight count, so the limit is already in place when the effect is switched
    // on.
    if (highlight != 0) core::SetPropertyById(item.get(), kPropHighlight, core::IntegerVariant(VT_INT, highlight));
    // Shown before the layout, because LayoutItems gives hidden children no place.
    item->UIShowComponent(TRUE);
    LayoutItems();
    return S_OK;
}

HRESULT CMenuComponent::AppendItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                                   const wchar_t* image, bool forceAppend, bool noPrefix, bool highlight,
                                   bool flash) {
    // With a limit of 10, the first ten appended items become children and the eleventh waits in
    // the overflow list. Separators that were appended count towards the ten. A limit of 0 or less
    // means no limit, and forceAppend goes past it.
    if (!forceAppend && maxItemCount_ > 0 && appendedCount_ >= maxItemCount_) {
        // Past the limit items wait in the overflow list; separators vanish.
        if (!IsSeparatorClass(className))
            overflow_.AddItem(core::OrEmpty(id), core::OrEmpty(text), core::OrEmpty(image), highlight ? 1 : 0,
                              flash ? 1 : 0);
        return S_OK;
    }
    const HRESULT hr = CreateMenuItem(className, id, height, text, image, noPrefix ? 1 : 0, highlight ? 1 : 0,
                                      flash ? 1 : 0);
    ++appendedCount_;
    return hr;
}

HRESULT CMenuComponent::InsertItem(long index, const wchar_t* className, const wchar_t* id, long height,
                                   const wchar_t* text, const wchar_t* image, bool forceInsert, bool noPrefix) {
    long count = 0;
    if (FAILED(GetChildComponentCount(&count))) count = 0;
    // Here the limit is compared with the children the menu has now, whereas AppendItem compares
    // it with its own running count. Children that are not menu items count as well.
    if (!forceInsert && maxItemCount_ > 0 && count >= maxItemCount_) {
        if (!IsSeparatorClass(className))
            overflow_.InsertItem(static_cast<int>(index), core::OrEmpty(id), core::OrEmpty(text),
                                 core::OrEmpty(image));
        return S_OK;
    }
    const UIObjectPtr<IUIComponent> item = CreateItemComponent(className, id, height, text, image, noPrefix ? 1 : 0);
    // Nothing created is not a success.
    if (!item) return S_FALSE;
    // As in CreateMenuItem, the item must be visible before LayoutItems places it.
    item->UIShowComponent(TRUE);
    // Read again, as the new item is now among the children and is expected at the end. With 5
    // children before, count is 6 and the item is at 5; an index of 2 moves it from 5 to 2, while
    // 5 or more leaves it there.
    if (FAILED(GetChildComponentCount(&count))) return E_FAIL;
    // An index outside the children leaves the new item last, as the kept-
    // back entries do.
    HRESULT hr = S_OK;
    if (index >= 0 && index < count - 1) hr = MoveChildComponent(count - 1, index);
    if (SUCCEEDED(hr)) LayoutItems();
    return hr;
}

HRESULT CMenuComponent::RemoveItem(const wchar_t* id) {
    // No ID (a command without "MenuItemID") names nothing: it must not
    // take the first item that has no ID.
    if (!id || !*id) return E_FAIL;
    // The ID may belong to a shown item or to one kept back, so both places are cleared. The
    // answer is that of the child removal alone.
    const HRESULT hr = RemoveChildComponent(id);
    overflow_.RemoveItemByID(id);
    return hr;
}

// ---------------------------------------------------------------------------
// Notifications

void CMenuComponent::SendMenuNotify(IUIEventPoint* target, long kind, const wchar_t* id, long index,
                                    IUIComponent* item) {
    if (!target) return;
    // The owner may drop the menu, or the menu its owner, while the event is handled; these
    // references keep both alive until DispatchEvent has returned.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    const UIObjectPtr<IUIEventPoint> heldTarget(target);
    // The record lives on the stack and points at the caller's ID text, so the owner may use it
    // only during the call. An empty ID is sent as null.
    MenuNotifyRecord record{kind, id && *id ? id : nullptr, index, SelfComponent(), item};
    long result = 0;
    BOOL handled = FALSE;
    target->DispatchEvent(nullptr, UIMSG_MENU_NOTIFY, m_hWnd, reinterpret_cast<WPARAM>(&record), 0, &result,
                          &handled);
}

void CMenuComponent::NotifyShown(IUIEventPoint* target) {
    // Without a target the flag stays clear, so a later call that has an owner can still tell it.
    if (shownNotified_ || !target) return;
    // Set before the call: if the owner answers by popping up the menu again, the nested call does
    // not notify a second time.
    shownNotified_ = true;
    const wchar_t* id = nullptr;
    UIGetID(&id);
    const std::wstring ownId = core::OrEmpty(id);  // the owner may change the ID meanwhile
    SendMenuNotify(target, kNotifyShown, ownId.c_str(), -1, nullptr);
}

void CMenuComponent::NotifyItems(IUIEventPoint* target) {
    if (itemsNotified_) return;
    if (target) {
        // Set before the first item goes out, for the same reason as in NotifyShown.
        itemsNotified_ = true;
        // The items as they are now, each held while the owner looks at it.
        std::vector<UIObjectPtr<IUIComponent>> items;
        long count = 0;
        if (FAILED(GetChildComponentCount(&count))) count = 0;
        for (long i = 0; i < count; ++i) {
            UIObjectPtr<IUIComponent> child = ChildAt(SelfComponent(), i);
            if (child && IsMenuItem(child.get())) items.push_back(child);
        }
        // The index counts menu items and not children. For an item, a child that is no menu item
        // and another item, the owner sees indexes 0 and 1.
        for (size_t i = 0; i < items.size(); ++i) {
            const wchar_t* id = nullptr;
            items[i]->UIGetID(&id);
            // Copied because the owner may change the item's ID while it handles the event.
            const std::wstring itemId = core::OrEmpty(id);
            SendMenuNotify(target, kNotifyItem, itemId.c_str(), static_cast<long>(i), items[i].get());
        }
    }
    // Run after the owner had its say, as it may have changed texts, heights or visibility.
    // Without a target this is the whole effect of the call.
    LayoutItems();
}

void CMenuComponent::NotifyClosed() {
    if (closedNotified_ || !owner_) return;
    // One notice for the menu's lifetime, marked before the owner is called so that a nested close
    // does not send another.
    closedNotified_ = true;
    const UIObjectPtr<IUIEventPoint> target = owner_;
    const wchar_t* id = nullptr;
    UIGetID(&id);
    const std::wstring ownId = core::OrEmpty(id);
    SendMenuNotify(target.get(), kNotifyDestroyed, ownId.c_str(), -1, nullptr);
}

// ---------------------------------------------------------------------------
// Messages

void CMenuComponent::CloseMenuStack() {
    // While the flag is set, OnWindowDestroyed returns before it touches the stack. Otherwise each
    // menu closed by the loop would pop itself and could start closing the stack again.
    if (!stack_ || stack_->IsClosing()) return;
    stack_->SetClosing(TRUE);
    stack_->CloseMenus(nullptr);
    stack_->SetClosing(FALSE);
}

void CMenuComponent::OnCreate() {
    if (m_hWnd) Register(m_hWnd);
    AddType(kDragType);
}

// The menu never takes the activation.
void CMenuComponent::OnWindowPosChanging(WINDOWPOS* pos) {
    if (pos) pos->flags |= SWP_NOACTIVATE;
}

// Takes the menu out of service in a fixed order: the owner is told while it is still held, then
// released, then a modal loop is ended, and the stack comes last.
void CMenuComponent::OnWindowDestroyed() {
    // The owner may let go of its last reference during NotifyClosed, and the members below are
    // still used after that.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    UnRegister(m_hWnd);
    if (IUICore* core = GetUICoreInstance()) core->NotifyMenuDestroyed();
    NotifyClosed();
    // The owner has heard the last of this menu: an owner that holds the
    // menu must not be held by it in turn once the window is gone.
    owner_.Release();
    if (IsInModalLoop()) SetContinueFlag(false);
    // Whoever set the closing flag is already closing the stack and takes care of it.
    if (!stack_ || stack_->IsClosing()) return;
    // Only this menu leaves the stack: when it is not the top (its owner
    // destroyed it under an open sub-menu), the stack drops it once the
    // window is gone.
    if (stack_->GetTopMenu() == m_hWnd) stack_->PopMenu();
    // If the focus went to another menu of the stack, such as the parent of a closed sub-menu, the
    // rest stays open. If it went anywhere else, the user has left the menus and the remaining
    // ones are closed.
    const HWND focus = ::GetFocus();
    if (!stack_->Contains(focus)) {
        stack_->SetClosing(TRUE);
        stack_->CloseMenus(focus);
        stack_->SetClosing(FALSE);
    }
}

void CMenuComponent::OnDestroyComponent() {
    CWindowComponentBase::OnDestroyComponent();
    // Covers a component that goes away without its window having been destroyed first, or that
    // was given an owner afterwards.
    owner_.Release();
}

void CMenuComponent::OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CMenuComponent::DispatchEvent", 194);
    // Children send this event through the menu too. Only the menu's own, with itself as both
    // sender and wParam, may start the layout.
    if (reinterpret_cast<IUIComponent*>(wParam) != sender || sender != SelfComponent()) return;
    m_bCreateFinished = TRUE;
    LayoutItems();
    if (HasWindow()) ::SetFocus(m_hWnd);
}

// Gives an event to the owner, or to the parent component when there is no owner, and returns the
// answer. The owner comes by value, so it has its own reference even if owner_ is released during
// the call. Whether the owner marked the event as handled is not looked at.
long CMenuComponent::DeliverToOwnerOrParent(UIObjectPtr<IUIEventPoint> owner, IUIComponent* sender, UINT msg,
                                            HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    if (owner) {  // held across the call
        long result = 0;
        BOOL handled = FALSE;
        owner->DispatchEvent(sender, msg, hwnd, wParam, lParam, &result, &handled);
        return result;
    }
    IUIComponent* rawParent = nullptr;
    // With neither owner nor parent the event is dropped and the answer is 0.
    if (FAILED(GetParentComponent(&rawParent)) || !rawParent) return 0;
    const UIObjectPtr<IUIComponent> parent(rawParent, false);  // held across the call
    return SendUIMessageBag(parent.get(), msg, wParam, lParam);
}

long CMenuComponent::OnNotify(IUIComponent* sender, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    return DeliverToOwnerOrParent(owner_, sender, WM_NOTIFY, hwnd, wParam, lParam);
}

// Delivers a chosen command. The order matters: the owner and the menus are held, then the stack
// closes, and only then does the command go out. The owner can thus open a dialog without menus in
// the way.
long CMenuComponent::OnChosenCommand(IUIComponent* sender, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Every menu of the stack lives until the command was delivered, even
    // when the stack closes or the owner drops them meanwhile; the owner is
    // taken before the close lets it go.
    const UIObjectPtr<IUIEventPoint> owner = owner_;
    std::vector<UIObjectPtr<IUIComponent>> alive;
    if (stack_) {
        const int count = stack_->GetCount();
        for (int i = 0; i < count; ++i) {
            IUIComponent* menu = nullptr;
            // Each menu window is turned into its component and that reference is adopted. A
            // window without a component is passed over.
            if (SUCCEEDED(UIGetComponentFromWindow(stack_->GetMenuAt(i), &menu)) && menu)
                alive.emplace_back(menu, false);
        }
    }
    const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
    if (!record) return 0;
    // Code 0 is an item being chosen. Other codes are passed on with the menus left open.
    if (record->code == 0) CloseMenuStack();
    // The entry for more items is no command of its own: the user picks a kept-back item first,
    // and that item's ID and number go to the owner. A cancelled dialog answers -1 and sends
    // nothing.
    if (record->stringId && std::wcscmp(record->stringId, kEvenMoreItemId) == 0) {
        CommandRecord chosen{};
        std::wstring chosenId;
        if (FAILED(SelectOverflowItem(chosen, chosenId))) return -1;
        // Points into chosenId, which lives until the delivery below has returned.
        chosen.stringId = chosenId.c_str();
        return DeliverToOwnerOrParent(owner, sender, WM_COMMAND, hwnd, reinterpret_cast<WPARAM>(&chosen), lParam);
    }
    return DeliverToOwnerOrParent(owner, sender, WM_COMMAND, hwnd, wParam, lParam);
}

void CMenuComponent::OnMouseLeave() {
    POINT cursor{};
    if (!HasWindow() || !::GetCursorPos(&cursor)) return;
    const HWND under = ::WindowFromPoint(cursor);
    // The cursor may have left the menu's own surface for a child window inside it. The focus then
    // goes back to the menu, so that it keeps receiving the arrow keys.
    if (under && ::IsChild(m_hWnd, under)) ::SetFocus(m_hWnd);
}

// The menu-item children in child order, each held. The hot-item and mouse code works on this
// copy, and a failed count gives an empty list.
std::vector<UIObjectPtr<IUIComponent>> CMenuComponent::MenuItems() {
    std::vector<UIObjectPtr<IUIComponent>> items;
    long count = 0;
    if (FAILED(GetChildComponentCount(&count))) return items;
    for (long i = 0; i < count; ++i) {
        UIObjectPtr<IUIComponent> child = ChildAt(SelfComponent(), i);
        if (child && IsMenuItem(child.get())) items.push_back(std::move(child));
    }
    return items;
}

void CMenuComponent::InvalidateItem(IUIComponent* item) {
    RECT rc{};
    if (!HasWindow() || !item || FAILED(item->UIGetRect(&rc))) return;
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}

bool CMenuComponent::OnKeyDown(WPARAM key) {
    switch (key) {
        case VK_RETURN:
            // A hot item took Enter before the menu sees it.
            CloseMenuStack();
            return true;
        case VK_LEFT:
            // Left goes back from a sub-menu to the menu that opened it. The first menu has none
            // before it, but the key still counts as handled.
            if (stack_ && stack_->GetCount() > 1)
                if (const HWND previous = stack_->GetPreviousMenu()) ::SetFocus(previous);
            return true;
        case VK_UP:
        case VK_DOWN: MoveHotItem(key == VK_DOWN); return true;
        default: return false;
    }
}

// Tells whether the item is the hot one, and for a scroll menu also prepares the move. The call
// can clear the scroll menu's hot row or set keyInScrollMenu_, so it must run once per key.
bool CMenuComponent::IsHotForKey(IUIComponent* item, bool down) {
    if (!IsScrollMenu(item)) return core::ReadBoolProperty(item, L"Hot");
    const long row = ScrollHotRow(item);
    const long rows = core::ReadLongPropertyById(item, kPropScrollItemCount, -1);
    if (row == -1 || rows < 1) return false;
    // With 5 rows, Down at row 4 or Up at row 0 leaves the scroll menu, and MoveHotItem goes on to
    // the neighbouring item. At row 2 either key stays inside.
    if (row == (down ? rows - 1 : 0)) {
        SetScrollHotRow(item, -1);  // the key leaves the scroll menu
        return true;
    }
    keyInScrollMenu_ = true;
    if (const HWND window = GetComponentHWND(item)) ::SetFocus(window);
    return true;
}

// Moves the hot row within a scroll menu, or enters it at the near end. With 5 rows, coming in
// with Down starts at row 0 and with Up at row 4; from row 2 the keys give 3 and 1. The far edges
// do not arrive here, as IsHotForKey has already cleared the row there.
void CMenuComponent::MoveScrollMenuRow(IUIComponent* scrollMenu, bool down) {
    const long row = ScrollHotRow(scrollMenu);
    const long rows = core::ReadLongPropertyById(scrollMenu, kPropScrollItemCount, -1);
    long next = row;
    if (down)
        next = row == -1 ? 0 : row + 1;
    else if (row != -1)
        next = row - 1;
    else if (rows > 0)
        next = rows - 1;
    SetScrollHotRow(scrollMenu, next);
    // The new row may lie outside the visible part, so the scroll menu is asked to bring it into
    // view and to update. A row already in view is to stay where it is.
    const IXParamPtr bag = CreateXParamPtr();
    XParamSetnItem(bag, next);
    XParamSetbSkipIfVisible(bag, TRUE);
    XParamSetbUpdate(bag, TRUE);
    scrollMenu->Execute(kCmdScrollEnsureVisible, bag.get());
    if (const HWND window = GetComponentHWND(scrollMenu)) ::SetFocus(window);
}

void CMenuComponent::MoveHotItem(bool down) {
    const std::vector<UIObjectPtr<IUIComponent>> items = MenuItems();
    const int n = static_cast<int>(items.size());
    // IsHotForKey only ever sets this flag, so a value left from the last key has to be cleared
    // first.
    keyInScrollMenu_ = false;
    // The search ends at the first hot item. Going on would let IsHotForKey change scroll menus
    // that have no part in this key.
    int current = -1;
    for (int i = 0; i < n && current < 0; ++i)
        if (IsHotForKey(items[i].get(), down)) current = i;
    int target = current;
    if (!keyInScrollMenu_) {
        // The ends join up: of 4 items, Down from 3 gives 4 and wraps to 0. With nothing hot, Down
        // gives 0, and Up gives -2, which wraps to 3.
        target = down ? current + 1 : current - 1;
        if (target >= n) target = 0;
        if (target < 0) target = n - 1;
    }
    IUICore* const uiCore = GetUICoreInstance();
    for (int d = 0; d < n; ++d) {
        IUIComponent* const item = items[d].get();
        // A scroll menu shows its hot state as a row, so it takes the step itself and gets no
        // "Hot" flag.
        if (d == target && IsScrollMenu(item)) {
            MoveScrollMenuRow(item, down);
            continue;
        }
        const bool hot = d == target;
        // Compared before the flag is written, so only items whose state changes are repainted.
        // The flag is then written to all items but a target scroll menu, which clears any second
        // hot item.
        if (core::ReadBoolProperty(item, L"Hot") != hot) InvalidateItem(item);
        core::SetPropertyByName(item, L"Hot", _variant_t(hot));
        if (hot && uiCore) uiCore->NotifyMenuItemHot(item);
    }
}

void CMenuComponent::OnMouseMove(POINT pt) {
    // Windows also sends WM_MOUSEMOVE when the cursor has not moved, for example when a window
    // appears under it. Without this check such a message could clear a scroll row just chosen
    // with the keys.
    if (pt.x == lastMouse_.x && pt.y == lastMouse_.y) return;
    lastMouse_ = pt;
    if (!hasSimpleScrollMenu_ || !HasWindow()) return;
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return;
    ::ScreenToClient(m_hWnd, &cursor);
    for (const UIObjectPtr<IUIComponent>& item : MenuItems()) {
        if (!IsScrollMenu(item.get())) continue;
        RECT rc{};
        if (SUCCEEDED(item->UIGetRect(&rc)) && ::PtInRect(&rc, cursor)) break;
        // No hot row means nothing to clear, which saves a repaint on every mouse move.
        if (ScrollHotRow(item.get()) == -1) continue;
        SetScrollHotRow(item.get(), -1);
        InvalidateItem(item.get());
    }
}

// Sends each message to its handler. Handled ends the processing here, while Default lets the
// window's further handling see the message too, as with WM_DESTROY and the mouse moves.
// MA_NOACTIVATE keeps a click from activating the menu, and button presses on the menu's own
// surface are swallowed.
core::EventAnswer CMenuComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
        case WM_CREATE: OnCreate(); return A::Handled;
        case WM_DESTROY: OnWindowDestroyed(); return A::Default;
        case WM_MOUSEACTIVATE: return result = MA_NOACTIVATE, A::Handled;
        case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(e.lParam)); return A::Handled;
        case WM_NOTIFY: return result = OnNotify(e.sender, e.hwnd, e.wParam, e.lParam), A::Handled;
        case WM_COMMAND: return result = OnChosenCommand(e.sender, e.hwnd, e.wParam, e.lParam), A::Handled;
        case WM_KEYDOWN: return OnKeyDown(e.wParam) ? A::Handled : A::Default;
        case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)}); return A::Default;
        case WM_LBUTTONDOWN: return A::Handled;
        case WM_LBUTTONUP: return A::Handled;
        case WM_MOUSELEAVE: OnMouseLeave(); return A::Default;
        case UIMSG_CREATE_FINISHED: OnCreateFinished(e.sender, e.wParam); return A::Handled;
        default: return A::Default;
    }
}

// ---------------------------------------------------------------------------
// Drag source and drop target

HBITMAP STDMETHODCALLTYPE CMenuComponent::CreateDragImage() { return nullptr; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragEnter(IUIDragObject*, DWORD, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragOver(IUIDragObject*, DWORD, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragLeave() { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDrop(IUIDragObject*, long, long) { return S_FALSE; }

HRESULT STDMETHODCALLTYPE CMenuComponent::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    // Once the window is gone, the helper gets null instead of a stale handle.
    return core::HitTestScreenPoint(HasWindow() ? m_hWnd : nullptr, point, inside);
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CMenuComponent> CMenuComponent::Commands() {
    using C = CMenuComponent;
    // A null bag: the notifying commands read it only while they have not
    // told the owner yet; laying out reads none; the others need it.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAppendItem, &C::CmdAppendItem, E_POINTER},
        {kCmdNotifyShown, &C::CmdNotifyShown, core::kRunsWithoutBag},
        {kCmdNotifyItems, &C::CmdNotifyItems, core::kRunsWithoutBag},
        {kCmdInsertItem, &C::CmdInsertItem, E_POINTER},
        {kCmdIsRelatedMenuWindow, &C::CmdIsRelated, E_POINTER},
        {kCmdPopup, &C::CmdPopup, E_POINTER},
        {kCmdPopupFromXml, &C::CmdPopupFromXml, E_POINTER},
        {kCmdLayoutItems, &C::CmdLayoutItems, core::kRunsWithoutBag},
        {kCmdRemoveItem, &C::CmdRemoveItem, E_POINTER},
        {kCmdSetEventPoint, &C::CmdSetEventPoint, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

namespace {

// The entries an appended or inserted item is described by; the class
// named by "strClass", the default item class when none is given.
struct ItemEntries {
    // The strings are owned copies, so the plain pointers that the command handlers pass on stay
    // valid for the whole call.
    _bstr_t className;
    _bstr_t id;
    long height = 0;
    _bstr_t text;
    _bstr_t image;
    bool force = false;
    bool noPrefix = false;
};

// Appending and inserting read the same entries and differ in the name of the force flag, which
// the caller passes in.
ItemEntries ReadItemEntries(const IXParamPtr& bag, const wchar_t* forceKey) {
    ItemEntries item;
    item.className = xparam::GetStr(bag, L"strClass");
    if (!item.className.length()) item.className = kDefaultItemClass;
    item.id = xparam::GetStr(bag, L"ID");
    item.height = xparam::GetLong(bag, L"Height");
    item.text = xparam::GetStr(bag, L"strText");
    item.image = xparam::GetStr(bag, L"strImage");
    item.force = xparam::GetFlag(bag, forceKey) != 0;
    item.noPrefix = xparam::GetFlag(bag, L"NoPrefix") != 0;
    return item;
}

}  // namespace

HRESULT CMenuComponent::CmdAppendItem(const IXParamPtr& bag) {
    const ItemEntries item = ReadItemEntries(bag, L"ForceAppend");
    // Read here and not in ReadItemEntries, because InsertItem takes neither value.
    const bool highlight = xparam::GetFlag(bag, L"Highlight") != 0;
    const bool flash = xparam::GetFlag(bag, L"Flash") != 0;
    return AppendItem(core::OrEmpty(item.className), core::OrEmpty(item.id), item.height, core::OrEmpty(item.text),
                      core::OrEmpty(item.image), item.force, item.noPrefix, highlight, flash);
}

HRESULT CMenuComponent::CmdNotifyShown(const IXParamPtr& bag) {
    // Once the owner was told, a repeated command succeeds without reading the bag, which may be
    // null.
    if (shownNotified_) return S_OK;
    NotifyShown(static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr")));
    return S_OK;
}

HRESULT CMenuComponent::CmdNotifyItems(const IXParamPtr& bag) {
    if (itemsNotified_) return S_OK;
    NotifyItems(static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr")));
    return S_OK;
}

HRESULT CMenuComponent::CmdInsertItem(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Item");
    const ItemEntries item = ReadItemEntries(bag, L"ForceInsert");
    return InsertItem(index, core::OrEmpty(item.className), core::OrEmpty(item.id), item.height,
                      core::OrEmpty(item.text), core::OrEmpty(item.image), item.force, item.noPrefix);
}
HRESULT CMenuComponent::CmdIsRelated(const IXParamPtr& bag) {
    // The command passes on S_OK or S_FALSE, so its sender has to compare with S_OK too.
    return IsRelatedMenuWindow(static_cast<HWND>(xparam::GetPtr(bag, L"Hwnd")));
}

HRESULT CMenuComponent::CmdPopup(const IXParamPtr& bag) {
    auto* owner = static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr"));
    const long x = xparam::GetLong(bag, L"x");
    const long y = xparam::GetLong(bag, L"y");
    const BOOL modal = xparam::GetFlag(bag, L"DoModal") != 0;
    return Popup(x, y, owner, modal);
}

HRESULT CMenuComponent::CmdPopupFromXml(const IXParamPtr& bag) {
    const _bstr_t file = xparam::GetStr(bag, L"File");
    const _bstr_t node = xparam::GetStr(bag, L"Node");
    const long x = xparam::GetLong(bag, L"x");
    const long y = xparam::GetLong(bag, L"y");
    const long itemHeight = xparam::GetLong(bag, L"ItemHeight");
    auto* owner = static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr"));
    return PopupFromXml(core::OrEmpty(file), core::OrEmpty(node), x, y, itemHeight, owner);
}

HRESULT CMenuComponent::CmdLayoutItems(const IXParamPtr&) { return LayoutItems(); }

HRESULT CMenuComponent::CmdRemoveItem(const IXParamPtr& bag) {
    const _bstr_t id = xparam::GetStr(bag, L"MenuItemID");
    // A missing ID arrives as an empty string, which RemoveItem refuses with E_FAIL.
    return RemoveItem(core::OrEmpty(id));
}

HRESULT CMenuComponent::CmdSetEventPoint(const IXParamPtr& bag) {
    return SetEventPoint(static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr")));
}
