#include "menus/menu_component.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "core/creation_timing.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "platform/entry_guard.h"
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

constexpr long kNotifyShown = 0;
constexpr long kNotifyItem = 1;
constexpr long kNotifyDestroyed = 2;

constexpr const wchar_t* kDefaultItemClass = L"coolmenuitem";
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

const wchar_t* OrEmpty(const wchar_t* s) noexcept { return s ? s : L""; }

bool IsSeparatorClass(const wchar_t* className) noexcept {
    return className && _wcsicmp(className, kSeparatorClass) == 0;
}

// One reference on an object for the length of a scope (null holds nothing).
template <class T>
class Hold {
public:
    explicit Hold(T* p) noexcept : p_(p) {
        if (p_) p_->AddRef();
    }
    ~Hold() {
        if (p_) p_->Release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    T* p_;
};

UIObjectPtr<IUIProperty> PropertiesOf(IUIComponent* component) {
    void* p = nullptr;
    if (!component || FAILED(component->QueryInterface(UIID_Property, &p)) || !p) return nullptr;
    return UIObjectPtr<IUIProperty>(static_cast<IUIProperty*>(p), false);
}

// Setting a property on a child: failures (a property the class lacks) are
// ignored.
void SetByName(IUIProperty* props, const wchar_t* name, const _variant_t& value) {
    if (props) props->SetProperty(name, value);
}
void SetById(IUIProperty* props, long id, const _variant_t& value) {
    if (props) props->SetProperty2_GlobalPropID(id, value);
}

_variant_t IntVariant(int value) {
    _variant_t v;
    V_VT(&v) = VT_INT;
    V_INT(&v) = value;
    return v;
}

// A BOOL property read by name; FALSE when it cannot be read.
bool ReadBoolProperty(IUIComponent* component, const wchar_t* name) {
    UIObjectPtr<IUIProperty> props = PropertiesOf(component);
    if (!props) return false;
    _variant_t value;
    if (FAILED(props->GetProperty(name, &value.GetVARIANT()))) return false;
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, &value.GetVARIANT(), 0, VT_BOOL))) return false;
    return V_BOOL(&converted) != VARIANT_FALSE;
}

bool IsMenuItem(IUIComponent* child) { return ReadBoolProperty(child, L"IsMenuItem"); }

UIObjectPtr<IUIComponent> ChildAt(IUIComponent* parent, long index) {
    IUIComponent* child = nullptr;
    if (FAILED(parent->GetChildComponent(index, &child)) || !child) return nullptr;
    return UIObjectPtr<IUIComponent>(child, false);
}

// The component's own window, else the window that hosts it.
HWND WindowOf(IUIComponent* component) {
    if (!component) return nullptr;
    return CUICallHelper(component).get_Hwnd();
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
    m_dwExStyle = WS_EX_TOOLWINDOW;
}

CMenuComponent::~CMenuComponent() = default;

HWND CMenuComponent::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                             ATL::_U_MENUorID id, LPVOID param) {
    return this->Create(parent, rect, name, style, exStyle, id, param);
}

HRESULT CMenuComponent::InternalQueryInterface(const wchar_t* iid, void** out) {
    const HRESULT hr = SharedInternalQueryInterface(iid, out);
    if (hr == STG_E_INVALIDPARAMETER || SUCCEEDED(hr)) return hr;
    if (std::wcscmp(iid, UIID_CoolMenuComponent) != 0) return E_FAIL;
    *out = static_cast<IMenuComponent*>(&menuInterface_);
    AddRef();
    return S_OK;
}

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
    return platform::GuardEntry("CMenuComponent::SetEventPoint", [&] { return menu_.SetEventPoint(owner); });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::LayoutItems() {
    return platform::GuardEntry("CMenuComponent::LayoutItems", [&] { return menu_.LayoutItems(); });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::IsRelatedMenuWindow(HWND window) {
    return platform::GuardEntry("CMenuComponent::IsRelatedMenuWindow",
                                [&] { return menu_.IsRelatedMenuWindow(window); });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::Popup(long x, long y, IUIEventPoint* owner, BOOL modal) {
    return platform::GuardEntry("CMenuComponent::Popup", [&] { return menu_.Popup(x, y, owner, modal); });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::PopupFromXml(wchar_t* file, wchar_t* node, long x, long y,
                                                                      long itemHeight, IUIEventPoint* owner) {
    return platform::GuardEntry("CMenuComponent::PopupFromXml",
                                [&] { return menu_.PopupFromXml(file, node, x, y, itemHeight, owner); });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::AppendItem(wchar_t* className, wchar_t* id, long height,
                                                                    wchar_t* text, wchar_t* image, bool forceAppend,
                                                                    bool noPrefix, bool highlight, bool flash) {
    return platform::GuardEntry("CMenuComponent::AppendItem", [&] {
        return menu_.AppendItem(className, id, height, text, image, forceAppend, noPrefix, highlight, flash);
    });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::InsertItem(long index, wchar_t* className, wchar_t* id,
                                                                    long height, wchar_t* text, wchar_t* image,
                                                                    bool forceInsert, bool noPrefix) {
    return platform::GuardEntry("CMenuComponent::InsertItem", [&] {
        return menu_.InsertItem(index, className, id, height, text, image, forceInsert, noPrefix);
    });
}
HRESULT STDMETHODCALLTYPE CMenuComponent::CMenuInterface::RemoveItem(wchar_t* id) {
    return platform::GuardEntry("CMenuComponent::RemoveItem", [&] { return menu_.RemoveItem(id); });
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
    if (!bag) return;
    XParamSetID(bag, L"ID_MENU_STYLE");
    IUIComponent* style = nullptr;
    // The menu works without it (it only loses its placement and closing).
    if (SUCCEEDED(CUIHelper::CreateComponent(&style, L"MenuStyle", Self(), bag.get())) && style) style->Release();
}

HRESULT CMenuComponent::InternalCreate(IXParam* rawBag) {
    return platform::GuardEntry("CMenuComponent::InternalCreate", [&]() -> HRESULT {
        if (!rawBag) return STG_E_INVALIDPARAMETER;
        const IXParamPtr bag(rawBag);
        defaultParent_ = UIGetDefaultParentWindow();
        IUIComponent* parent = XParamGetParentComponent(bag);
        const HWND parentWindow = WindowOf(parent);

        ApplyCreationBag(*this, bag.get());

        // A popup never is a child window; it starts disabled until the
        // menu stack holds it.
        const DWORD style = (m_dwStyle & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP | WS_DISABLED;
        RECT rect = m_rcComponent;
        const HWND hwnd = _Create(parentWindow, &rect, m_strCaption.c_str(), style, m_dwExStyle, 0U, nullptr);
        if (!hwnd || !::IsWindow(hwnd)) return E_FAIL;
        if (stack_) stack_->PushMenu(hwnd, L"Vorava", L"Vudezi");
        BringWindowUp();
        if (parent) parent->AddChildComponent(Self());
        CreateMenuStyleChild();
        return S_OK;
    });
}

HRESULT CMenuComponent::AdjustBinUIResource(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    DWORD style = 0, exStyle = 0;
    const HRESULT hr = resource->GetStyle(&style, &exStyle);
    if (FAILED(hr)) return hr;
    style = (style & ~static_cast<DWORD>(WS_POPUP | WS_CHILD | WS_VISIBLE | WS_DISABLED)) | WS_POPUP | WS_DISABLED;
    // A menu stays a tool window whatever the resource asks.
    return resource->SetStyle(style, exStyle | m_dwExStyle);
}

HRESULT CMenuComponent::InternalCreate(IBinUIResource* resource) {
    return platform::GuardEntry("CMenuComponent::InternalCreate(resource)", [&]() -> HRESULT {
        if (!resource) return STG_E_INVALIDPARAMETER;
        IUIComponent* parent = nullptr;
        if (FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
        const UIObjectPtr<IUIComponent> held(parent, false);
        defaultParent_ = WindowOf(parent);
        const HRESULT hr = CWindowComponentBase::InternalCreate(resource);
        if (FAILED(hr)) return hr;
        if (!HasWindow()) return hr;
        if (stack_) stack_->PushMenu(m_hWnd, L"BinUIResource", L"MenuComponent");
        BringWindowUp();
        CreateMenuStyleChild();
        return hr;
    });
}

// ---------------------------------------------------------------------------
// Skin and drawing

HRESULT CMenuComponent::OnResetSkin() {
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    const ClassSkin& skin = ClassSkinStatics();
    marginLeft_ = skin.menuMarginLeft;
    marginTop_ = skin.menuMarginTop;
    marginRight_ = skin.menuMarginRight;
    marginBottom_ = skin.menuMarginBottom;
    m_rcComponent.right = m_rcComponent.left + skin.width;
    m_strSimpleRegionID = skin.simpleRegionID.length() ? static_cast<const wchar_t*>(skin.simpleRegionID) : L"";
    return hr;
}

// The menu draws nothing of its own: the background is the base's, the
// items draw themselves.
HRESULT CMenuComponent::UIDrawClient(HDC, RECT*) { return S_OK; }

// ---------------------------------------------------------------------------
// Properties

long CMenuComponent::GetBackgroundFile(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    return core::PropGetString(OrEmpty(background_.GetImageFile()), out);
}

// Only a string names a file; any other value clears the image.
long CMenuComponent::SetBackgroundFile(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    background_.SetImage(OrEmpty(path));  // a file that does not load leaves no image
    return S_OK;
}

long CMenuComponent::SetBackgroundNineCell(VARIANT value) {
    const long hr = core::PropSetString(backgroundNineCell_, value);
    if (FAILED(hr)) return hr;
    background_.Parse9CellParams(backgroundNineCell_.c_str());
    return S_OK;
}

// ---------------------------------------------------------------------------
// The menu's operations

HRESULT CMenuComponent::SetEventPoint(IUIEventPoint* owner) {
    owner_ = UIObjectPtr<IUIEventPoint>(owner);
    return S_OK;
}

HRESULT CMenuComponent::IsRelatedMenuWindow(HWND window) {
    if (!stack_ || !m_hWnd) return S_FALSE;
    return stack_->IsRelated(m_hWnd, window) ? S_OK : S_FALSE;
}

HRESULT CMenuComponent::LayoutItems() {
    if (!HasWindow()) return E_FAIL;
    long count = 0;
    if (FAILED(GetChildComponentCount(&count))) return S_OK;

    if (vertical_) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        int width = (client.right - client.left) - marginLeft_ - marginRight_;

        std::vector<UIObjectPtr<IUIComponent>> children;
        for (long i = 0; i < count; ++i)
            if (UIObjectPtr<IUIComponent> child = ChildAt(Self(), i)) children.push_back(child);

        if (autoSize_) {
            for (const UIObjectPtr<IUIComponent>& child : children) {
                BOOL visible = FALSE;
                if (FAILED(child->UIIsVisible(&visible)) || !visible) continue;
                SetByName(PropertiesOf(child.get()).get(), L"AutoSize", _variant_t(true));
                RECT rc{};
                if (SUCCEEDED(child->UIGetRect(&rc)) && rc.right - rc.left > width) width = rc.right - rc.left;
            }
        }

        int placed = 0;
        for (const UIObjectPtr<IUIComponent>& child : children) {
            if (!ReadBoolProperty(child.get(), L"Visible")) continue;
            RECT rc{};
            child->UIGetRect(&rc);
            const int height = rc.bottom - rc.top;
            rc.top = marginTop_ + placed;
            rc.bottom = rc.top + height;
            if (IsMenuItem(child.get())) {
                rc.left = marginLeft_;
                rc.right = marginLeft_ + width;
            }
            child->UISetRect(&rc, FALSE);
            void* base = nullptr;
            if (SUCCEEDED(child->QueryInterface(UIID_CUIComponent, &base)) && base) {
                static_cast<CUIComponent*>(base)->ResetSizeRect(&rc);
                static_cast<CUIComponent*>(base)->Release();
            }
            placed += height;
        }

        const int totalHeight = marginTop_ + placed + marginBottom_;
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        int top = window.top;
        if (upOrDown_ == 0) {
            const RECT monitor = MultiMonitor::GetFullScreenRectOfWindow(m_hWnd);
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

    if (const HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::InvalidateRect(owner, nullptr, TRUE);
    return S_OK;
}

HRESULT CMenuComponent::Popup(long x, long y, IUIEventPoint* owner, BOOL modal) {
    // The owner may destroy the menu from its notifications, and the modal
    // loop runs on this object: both need the menu alive until the end.
    Hold<CMenuComponent> self(this);
    if (IUICore* core = GetUICoreInstance()) core->NotifyMenuPopup();
    SetEventPoint(owner);
    if (owner_) {
        const UIObjectPtr<IUIEventPoint> target = owner_;
        NotifyShown(target.get());
        NotifyItems(target.get());
    }
    if (maxItemCount_ > 0 && !overflow_.IsEmpty()) {
        // Highlighted when any kept entry asks for it; it flashes as the
        // last highlighted entry does (always when none is highlighted).
        bool highlight = false;
        bool flash = true;
        for (const CScrollMenuItem& entry : overflow_.Items()) {
            if (entry.state != 0) {
                highlight = true;
                flash = entry.flag != 0;
            }
        }
        AddEvenMoreItem(L"ID_SYS_EVEN_MORE_MENU_ITEM_ABCDEFG", evenMoreText_.c_str(), true, highlight, flash);
    }
    if (!HasWindow()) return S_OK;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetForegroundWindow(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    if (HasWindow()) ::SetFocus(m_hWnd);
    if (modal && HasWindow()) {
        if (!defaultParent_) defaultParent_ = UIGetDefaultParentWindow();
        RunModalLoopEx(m_hWnd, defaultParent_);
    }
    return S_OK;
}

HRESULT CMenuComponent::PopupFromXml(const wchar_t*, const wchar_t*, long, long, long, IUIEventPoint*) {
    return E_NOTIMPL;
}

HRESULT CMenuComponent::AddEvenMoreItem(const wchar_t*, const wchar_t*, bool, bool, bool) { return E_NOTIMPL; }

HRESULT CMenuComponent::SelectOverflowItem(CommandRecord&, std::wstring&) { return E_NOTIMPL; }

UIObjectPtr<IUIComponent> CMenuComponent::CreateItemComponent(const wchar_t* className, const wchar_t* id,
                                                             long height, const wchar_t* text, const wchar_t* image,
                                                             long noPrefix) {
    if (!className || !*className) return nullptr;
    IXParamPtr bag = CreateXParamPtr();
    if (!bag) return nullptr;
    XParamSetID(bag, OrEmpty(id));
    IUIComponent* created = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&created, className, Self(), bag.get())) || !created) return nullptr;
    UIObjectPtr<IUIComponent> item(created, false);
    const UIObjectPtr<IUIProperty> props = PropertiesOf(item.get());
    SetByName(props.get(), L"Caption", _variant_t(OrEmpty(text)));
    if (height > 0) SetByName(props.get(), L"Height", _variant_t(height));
    SetById(props.get(), kPropImage, _variant_t(OrEmpty(image)));
    if (renderLeft_ >= 0) SetById(props.get(), kPropRenderLeft, _variant_t(static_cast<long>(renderLeft_)));
    if (imageLeft_ >= 0) SetById(props.get(), kPropImageLeft, _variant_t(static_cast<long>(imageLeft_)));
    if (textLeft_ >= 0) SetById(props.get(), kPropTextLeft, _variant_t(static_cast<long>(textLeft_)));
    if (noPrefix != 0) SetById(props.get(), kPropNoPrefix, IntVariant(static_cast<int>(noPrefix)));
    return item;
}

HRESULT CMenuComponent::CreateMenuItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                                       const wchar_t* image, long noPrefix, long highlight, long flash) {
    const UIObjectPtr<IUIComponent> item = CreateItemComponent(className, id, height, text, image, noPrefix);
    if (!item) return S_FALSE;
    const UIObjectPtr<IUIProperty> props = PropertiesOf(item.get());
    // No flashing: the highlight effect runs at most zero times.
    if (flash == 0) SetById(props.get(), kPropMaxHighlightCount, IntVariant(0));
    if (highlight != 0) SetById(props.get(), kPropHighlight, IntVariant(static_cast<int>(highlight)));
    item->UIShowComponent(TRUE);
    LayoutItems();
    return S_OK;
}

HRESULT CMenuComponent::AppendItem(const wchar_t* className, const wchar_t* id, long height, const wchar_t* text,
                                   const wchar_t* image, bool forceAppend, bool noPrefix, bool highlight,
                                   bool flash) {
    if (!forceAppend && maxItemCount_ > 0 && appendedCount_ >= maxItemCount_) {
        // Past the limit items wait in the overflow list; separators vanish.
        if (!IsSeparatorClass(className))
            overflow_.AddItem(OrEmpty(id), OrEmpty(text), OrEmpty(image), highlight ? 1 : 0, flash ? 1 : 0);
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
    if (!forceInsert && maxItemCount_ > 0 && count >= maxItemCount_) {
        if (!IsSeparatorClass(className))
            overflow_.InsertItem(static_cast<int>(index), OrEmpty(id), OrEmpty(text), OrEmpty(image));
        return S_OK;
    }
    const UIObjectPtr<IUIComponent> item = CreateItemComponent(className, id, height, text, image, noPrefix ? 1 : 0);
    // Nothing created is not a success.
    if (!item) return S_FALSE;
    item->UIShowComponent(TRUE);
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
    const HRESULT hr = RemoveChildComponent(id);
    overflow_.RemoveItemByID(id);
    return hr;
}

// ---------------------------------------------------------------------------
// Notifications

void CMenuComponent::SendMenuNotify(IUIEventPoint* target, long kind, const wchar_t* id, long index,
                                    IUIComponent* item) {
    if (!target) return;
    Hold<CMenuComponent> self(this);
    Hold<IUIEventPoint> heldTarget(target);
    MenuNotifyRecord record{kind, id && *id ? id : nullptr, index, Self(), item};
    long result = 0;
    BOOL handled = FALSE;
    target->DispatchEvent(nullptr, UIMSG_MENU_NOTIFY, m_hWnd, reinterpret_cast<WPARAM>(&record), 0, &result,
                          &handled);
}

void CMenuComponent::NotifyShown(IUIEventPoint* target) {
    if (shownNotified_ || !target) return;
    shownNotified_ = true;
    const wchar_t* id = nullptr;
    UIGetID(&id);
    const std::wstring ownId = OrEmpty(id);  // the owner may change the ID meanwhile
    SendMenuNotify(target, kNotifyShown, ownId.c_str(), -1, nullptr);
}

void CMenuComponent::NotifyItems(IUIEventPoint* target) {
    if (itemsNotified_) return;
    if (target) {
        itemsNotified_ = true;
        // The items as they are now, each held while the owner looks at it.
        std::vector<UIObjectPtr<IUIComponent>> items;
        long count = 0;
        if (FAILED(GetChildComponentCount(&count))) count = 0;
        for (long i = 0; i < count; ++i) {
            UIObjectPtr<IUIComponent> child = ChildAt(Self(), i);
            if (child && IsMenuItem(child.get())) items.push_back(child);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const wchar_t* id = nullptr;
            items[i]->UIGetID(&id);
            const std::wstring itemId = OrEmpty(id);
            SendMenuNotify(target, kNotifyItem, itemId.c_str(), static_cast<long>(i), items[i].get());
        }
    }
    LayoutItems();
}

void CMenuComponent::NotifyClosed() {
    if (closedNotified_ || !owner_) return;
    closedNotified_ = true;
    const UIObjectPtr<IUIEventPoint> target = owner_;
    const wchar_t* id = nullptr;
    UIGetID(&id);
    const std::wstring ownId = OrEmpty(id);
    SendMenuNotify(target.get(), kNotifyDestroyed, ownId.c_str(), -1, nullptr);
}

// ---------------------------------------------------------------------------
// Messages

void CMenuComponent::CloseMenuStack() {
    if (!stack_ || stack_->IsClosing()) return;
    stack_->SetClosing(TRUE);
    stack_->CloseMenus(nullptr);
    stack_->SetClosing(FALSE);
}

void CMenuComponent::OnWindowDestroyed() {
    Hold<CMenuComponent> self(this);
    UnRegister(m_hWnd);
    if (IUICore* core = GetUICoreInstance()) core->NotifyMenuDestroyed();
    NotifyClosed();
    // The owner has heard the last of this menu: an owner that holds the
    // menu must not be held by it in turn once the window is gone.
    owner_.Release();
    if (IsInModalLoop()) SetContinueFlag(false);
    if (!stack_ || stack_->IsClosing()) return;
    // Only this menu leaves the stack: when it is not the top (its owner
    // destroyed it under an open sub-menu), the stack drops it once the
    // window is gone.
    if (stack_->GetTopMenu() == m_hWnd) stack_->PopMenu();
    const HWND focus = ::GetFocus();
    if (!stack_->Contains(focus)) {
        stack_->SetClosing(TRUE);
        stack_->CloseMenus(focus);
        stack_->SetClosing(FALSE);
    }
}

void CMenuComponent::OnDestroyComponent() {
    CWindowComponentBase::OnDestroyComponent();
    owner_.Release();
}

void CMenuComponent::OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CMenuComponent::DispatchEvent", 194);
    if (reinterpret_cast<IUIComponent*>(wParam) != sender || sender != Self()) return;
    m_bCreateFinished = TRUE;
    LayoutItems();
    if (HasWindow()) ::SetFocus(m_hWnd);
}

long CMenuComponent::DeliverToOwnerOrParent(UIObjectPtr<IUIEventPoint> owner, IUIComponent* sender, UINT msg,
                                            HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Hold<CMenuComponent> self(this);
    if (owner) {  // held across the call
        long result = 0;
        BOOL handled = FALSE;
        owner->DispatchEvent(sender, msg, hwnd, wParam, lParam, &result, &handled);
        return result;
    }
    IUIComponent* rawParent = nullptr;
    if (FAILED(GetParentComponent(&rawParent)) || !rawParent) return 0;
    const UIObjectPtr<IUIComponent> parent(rawParent, false);  // held across the call
    return SendUIMessageBag(parent.get(), msg, wParam, lParam);
}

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
            if (SUCCEEDED(UIGetComponentFromWindow(stack_->GetMenuAt(i), &menu)) && menu)
                alive.emplace_back(menu, false);
        }
    }
    const auto* record = reinterpret_cast<const CommandRecord*>(wParam);
    if (!record) return 0;
    if (record->code == 0) CloseMenuStack();
    if (record->stringId && std::wcscmp(record->stringId, kEvenMoreItemId) == 0) {
        CommandRecord chosen{};
        std::wstring chosenId;
        if (FAILED(SelectOverflowItem(chosen, chosenId))) return -1;
        chosen.stringId = chosenId.c_str();
        return DeliverToOwnerOrParent(owner, sender, WM_COMMAND, hwnd, reinterpret_cast<WPARAM>(&chosen), lParam);
    }
    return DeliverToOwnerOrParent(owner, sender, WM_COMMAND, hwnd, wParam, lParam);
}

void CMenuComponent::OnMouseLeave() {
    POINT cursor{};
    if (!HasWindow() || !::GetCursorPos(&cursor)) return;
    const HWND under = ::WindowFromPoint(cursor);
    if (under && ::IsChild(m_hWnd, under)) ::SetFocus(m_hWnd);
}

HRESULT STDMETHODCALLTYPE CMenuComponent::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                        LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CMenuComponent::DispatchEvent", [&]() -> HRESULT {
        switch (msg) {
            case WM_CREATE:
                if (m_hWnd) Register(m_hWnd);
                AddType(kDragType);
                *handled = TRUE;
                return S_OK;
            case WM_DESTROY:
                OnWindowDestroyed();
                break;
            case WM_MOUSEACTIVATE:
                *result = MA_NOACTIVATE;
                *handled = TRUE;
                return S_OK;
            case WM_WINDOWPOSCHANGING:
                if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam)) pos->flags |= SWP_NOACTIVATE;
                *handled = TRUE;
                return S_OK;
            case WM_NOTIFY:
                *result = DeliverToOwnerOrParent(owner_, sender, msg, hwnd, wParam, lParam);
                *handled = TRUE;
                return S_OK;
            case WM_COMMAND:
                *result = OnChosenCommand(sender, hwnd, wParam, lParam);
                *handled = TRUE;
                return S_OK;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
                *handled = TRUE;
                return S_OK;
            case WM_MOUSELEAVE:
                OnMouseLeave();
                break;
            case UIMSG_CREATE_FINISHED:
                OnCreateFinished(sender, wParam);
                *handled = TRUE;
                return S_OK;
            default:
                break;
        }
        return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}

// ---------------------------------------------------------------------------
// Drag source and drop target

HBITMAP STDMETHODCALLTYPE CMenuComponent::CreateDragImage() { return nullptr; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragEnter(IUIDragObject*, DWORD, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragOver(IUIDragObject*, DWORD, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDragLeave() { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CMenuComponent::OnDrop(IUIDragObject*, long, long) { return S_FALSE; }

HRESULT STDMETHODCALLTYPE CMenuComponent::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    if (!inside) return STG_E_INVALIDPARAMETER;
    RECT rc{};
    if (HasWindow() && ::IsWindowVisible(m_hWnd) && ::GetWindowRect(m_hWnd, &rc) && ::PtInRect(&rc, point)) {
        *inside = VARIANT_TRUE;
        return S_OK;
    }
    *inside = VARIANT_FALSE;
    return E_FAIL;
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// The class named by "strClass", the default item class when none is given.
_bstr_t ItemClass(const IXParamPtr& bag) {
    _bstr_t name = xparam::GetStr(bag, L"strClass");
    if (!name.length()) name = kDefaultItemClass;
    return name;
}

const wchar_t* Text(const _bstr_t& s) { return s.length() ? static_cast<const wchar_t*>(s) : L""; }

}  // namespace

HRESULT CMenuComponent::CmdAppendItem(const IXParamPtr& bag) {
    const _bstr_t className = ItemClass(bag);
    const _bstr_t id = xparam::GetStr(bag, L"ID");
    const long height = xparam::GetLong(bag, L"Height");
    const _bstr_t text = xparam::GetStr(bag, L"strText");
    const _bstr_t image = xparam::GetStr(bag, L"strImage");
    const bool force = xparam::GetFlag(bag, L"ForceAppend") != 0;
    const bool noPrefix = xparam::GetFlag(bag, L"NoPrefix") != 0;
    const bool highlight = xparam::GetFlag(bag, L"Highlight") != 0;
    const bool flash = xparam::GetFlag(bag, L"Flash") != 0;
    return AppendItem(Text(className), Text(id), height, Text(text), Text(image), force, noPrefix, highlight, flash);
}

HRESULT CMenuComponent::CmdNotifyShown(const IXParamPtr& bag) {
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
    const _bstr_t className = ItemClass(bag);
    const _bstr_t id = xparam::GetStr(bag, L"ID");
    const long height = xparam::GetLong(bag, L"Height");
    const _bstr_t text = xparam::GetStr(bag, L"strText");
    const _bstr_t image = xparam::GetStr(bag, L"strImage");
    const bool force = xparam::GetFlag(bag, L"ForceInsert") != 0;
    const bool noPrefix = xparam::GetFlag(bag, L"NoPrefix") != 0;
    return InsertItem(index, Text(className), Text(id), height, Text(text), Text(image), force, noPrefix);
}

HRESULT CMenuComponent::CmdIsRelated(const IXParamPtr& bag) {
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
    return PopupFromXml(Text(file), Text(node), x, y, itemHeight, owner);
}

HRESULT CMenuComponent::CmdRemoveItem(const IXParamPtr& bag) {
    const _bstr_t id = xparam::GetStr(bag, L"MenuItemID");
    return RemoveItem(Text(id));
}

HRESULT CMenuComponent::CmdSetEventPoint(const IXParamPtr& bag) {
    if (!bag) return STG_E_INVALIDPARAMETER;
    return SetEventPoint(static_cast<IUIEventPoint*>(xparam::GetPtr(bag, L"EventPointPtr")));
}

bool CMenuComponent::ProcessExecuteCommand(long command, IXParam* rawBag, HRESULT& hr) {
    using Handler = HRESULT (CMenuComponent::*)(const IXParamPtr&);
    static const struct {
        long id;
        Handler handler;
    } kCommands[] = {
        {405, &CMenuComponent::CmdAppendItem},  {406, &CMenuComponent::CmdNotifyShown},
        {407, &CMenuComponent::CmdNotifyItems}, {408, &CMenuComponent::CmdInsertItem},
        {409, &CMenuComponent::CmdIsRelated},   {410, &CMenuComponent::CmdPopup},
        {411, &CMenuComponent::CmdPopupFromXml}, {413, &CMenuComponent::CmdRemoveItem},
        {414, &CMenuComponent::CmdSetEventPoint},
    };
    if (command == 412) {
        hr = LayoutItems();
        return hr >= 0;
    }
    for (const auto& entry : kCommands) {
        if (entry.id != command) continue;
        hr = platform::GuardEntry("CMenuComponent::ProcessExecuteCommand",
                                  [&] { return (this->*entry.handler)(IXParamPtr(rawBag)); });
        return hr >= 0;
    }
    return CWindowComponentBase::ProcessExecuteCommand(command, rawBag, hr);
}
