/*
 * Implements one popup-menu row that has no window of its own: it takes events forwarded from the
 * host window, keeps hot, pressed, check and radio state, and paints itself into the host's DC.
 * Markup and skin values arrive through the property map and the class skin, and painting reads
 * the resulting fields. A click or Return on a plain item becomes a WM_COMMAND sent to the host.
 * An item with a sub-menu sends no command; it asks its parent menu to open the file and node
 * pair, on highlight or on the Right key. State changes do not paint directly but invalidate the
 * item, and the next OnDraw shows them.
 */
#include "menus/menu_item_component.h"

#include <windowsx.h>

#include "core/highlight_properties.h"
#include "core/property_map_builder.h"
#include "core/xparam_access.h"
#include "vuruzo/colorize.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMenuItemComponent, L"coolmenuitem");

namespace {

// Framework-wide property IDs of the focused menu that the sub-menu check
// reads.
constexpr long kPropFileName = 171;
constexpr long kPropId = 255;

}  // namespace

void CMenuItemComponent::BuildPropertyMap() {
    using C = CMenuItemComponent;
    // Each entry ties a numeric ID and a markup name to a getter and a setter. IsMenuItem has a
    // null setter, so the map offers no way to write it.
    core::PropertyMapBuilder builder(*GetStaticPropertyMap2(), kPropertyBlock);
    builder
        .Named<C>(276, L"IsMenuItem", &C::GetIsMenuItem, nullptr)
        .Named(514, L"SubMenuParam", &C::GetSubMenuParam, &C::SetSubMenuParam)
        .Named(513, L"SubMenuArrow", &C::GetSubMenuArrow, &C::SetSubMenuArrow)
        .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .Named(259, L"Image", &C::GetImage, &C::SetImage)
        .Named(76, L"Check", &C::GetCheck, &C::SetCheck)
        .Named(429, L"Radio", &C::GetRadio, &C::SetRadio)
        .Named(222, L"HighlightColor", &C::GetHighlightColor, &C::SetHighlightColor)
        .Named(82, L"CheckImage", &C::GetCheckImage, &C::SetCheckImage)
        .Named(431, L"RadioImage", &C::GetRadioImage, &C::SetRadioImage)
        .Named(225, L"HighlightTextColor", &C::GetHighlightTextColor, &C::SetHighlightTextColor)
        .Named(150, L"EnableHighlightTextColor", &C::GetEnableHighlightTextColor, &C::SetEnableHighlightTextColor)
        .Named(238, L"HotBackgroundRenderID", &C::GetHotRenderId, &C::SetHotRenderId)
        .Named(426, L"PushedBackgroundRenderID", &C::GetPushedRenderId, &C::SetPushedRenderId);
    core::AddHighlightProperties<C>(builder);
    builder.FinishWindowless();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CMenuItemComponent);

std::vector<core::ClassSkinValue> CMenuItemComponent::ItemSkinValues(ItemSkin& s) {
    return {
        {L"SubMenuArrow", s.subMenuArrow},
        {L"CheckImage", s.checkImage},
        {L"RadioImage", s.radioImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

// Takes the list built from the ItemSkin part and adds the two values that ItemSkinValues leaves
// out.
std::vector<core::ClassSkinValue> CMenuItemComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = ItemSkinValues(s);
    values.emplace_back(L"EnableHighlightTextColor", s.enableHighlightTextColor);
    values.emplace_back(L"Height", s.height);
    return values;
}

// ---------------------------------------------------------------------------
// Construction

CMenuItemComponent::CMenuItemComponent() {
    // The height is kept only as the distance between top and bottom, so it is set relative to
    // top, as ResetFromSkin does later.
    m_rcComponent.bottom = m_rcComponent.top + kDefaultHeight;
    m_uTextFormat = kDefaultTextFormat;
    // With this default DrawBackground paints nothing for an item that is neither hot nor pressed,
    // and what lies beneath shows through.
    m_bTransparent = TRUE;
    m_bStoredFlag = TRUE;
    m_bHighlightFlag = FALSE;
}

CMenuItemComponent::~CMenuItemComponent() = default;

// ---------------------------------------------------------------------------
// Properties

long CMenuItemComponent::GetSubMenuParam(VARIANT* out) {
    // Without this case an item that has no sub-menu would report a lone "|" instead of an empty
    // string.
    if (subMenuFile_.empty() && subMenuNode_.empty()) return core::PropGetString(std::wstring(), out);
    return core::PropGetString(subMenuFile_ + L"|" + subMenuNode_, out);
}

// Splits "file|node" at the first bar: "menus.xml|edit" gives file "menus.xml" and node "edit",
// while "a.xml|b|c" gives node "b|c". A value that is not a string leaves the old pair alone, but
// a null or malformed string has already cleared it when E_FAIL is returned.
long CMenuItemComponent::SetSubMenuParam(VARIANT value) {
    if (V_VT(&value) != VT_BSTR) return STG_E_INVALIDPARAMETER;
    subMenuFile_.clear();
    subMenuNode_.clear();
    const BSTR text = V_BSTR(&value);
    if (!text) return E_FAIL;
    const std::wstring param(text, ::SysStringLen(text));
    const size_t bar = param.find(L'|');
    // A file name comes first: no bar, or one in front, names no sub-menu.
    if (bar == std::wstring::npos || bar == 0) return E_FAIL;
    subMenuFile_ = param.substr(0, bar);
    // The node may be empty: "menus.xml|" is accepted and returns S_OK.
    subMenuNode_ = param.substr(bar + 1);
    return S_OK;
}

long CMenuItemComponent::GetImagePath(const CResImageObjectPtr& image, VARIANT* out) {
    return core::PropGetString(image.Raw() ? image->GetImageFile() : L"", out);
}

long CMenuItemComponent::SetImagePath(CResImageObjectPtr& image, const VARIANT& value) {
    // Anything but a string clears the image.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    image.SetImage(path, false, false);
    return S_OK;
}

// Shared by flags kept in m_dwState. Each call touches only the given bit, so setting Check does
// not clear Radio; DrawCheckMark decides which one shows.
long CMenuItemComponent::SetStateBit(DWORD bit, const VARIANT& value) {
    // Through VT_BOOL: a string from the markup ("true", "0") converts; one
    // that does not fails and changes nothing.
    bool on = false;
    const long hr = core::PropSetBool(on, value);
    if (FAILED(hr)) return hr;
    const DWORD before = m_dwState;
    m_dwState = on ? (m_dwState | bit) : (m_dwState & ~bit);
    // Setting a bit to the value it already has causes no repaint.
    if (m_dwState != before) InvalidateItem();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Hooks

core::EventAnswer CMenuItemComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Decoded for every message but used only by the two button cases. The signed macros matter
    // because client coordinates can be negative, for example while the mouse is captured.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
        case WM_KEYDOWN:
            if (OnKeyDown(e.wParam)) return A::Handled;
            break;
        // Button down and mouse leave only update state here, then go on to the base dispatch
        // below.
        case WM_LBUTTONDOWN: OnLButtonDown(pt); break;
        case WM_LBUTTONUP:
            if (OnLButtonUp(pt)) return A::Handled;
            break;
        case WM_MOUSELEAVE: OnMouseLeave(); break;
        // Answered here, so the base dispatch never sees this message; OnHighlight calls the base
        // handler itself.
        case UIMSG_NW_HIGHLIGHT: OnHighlight(e.wParam); return A::Handled;
        default: break;
    }
    // The rest: the highlight effect's (its blink timer), then the base's.
    BOOL handled = FALSE;
    const HRESULT hr =
        CUIComponentHighlight::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam, e.lParam, &result, &handled);
    // A failed base dispatch counts as not handled, and its error code is dropped.
    return SUCCEEDED(hr) && handled ? A::Handled : A::Default;
}

HRESULT CMenuItemComponent::OnSkinReset() { return ResetFromSkin(ClassSkinStatics()); }

HRESULT CMenuItemComponent::ResetFromSkin(const ClassSkin& s) {
    // The base result is kept and returned at the end, so the item's own reset runs even when the
    // base fails.
    const HRESULT hr = CMenuItemBase::OnSkinReset();
    for (CResImageObjectPtr* image : {&icon_, &subMenuArrow_, &checkImage_, &radioImage_}) {
        if (!image->Raw()) continue;
        (*image)->ReleaseResource();
        (*image)->SetSkinID(0);
    }
    highlightTextColor_ = static_cast<long>(s.highlightTextColor);
    highlightTextEnabled_ = s.enableHighlightTextColor != 0;
    ResetOffsets(s.textLeft, s.renderLeft, s.imageLeft);
    // A skin without a height keeps the items' own.
    if (s.height > 0) m_rcComponent.bottom = m_rcComponent.top + s.height;
    return hr;
}

// ---------------------------------------------------------------------------
// Mouse, keys and highlighting

void CMenuItemComponent::OnLButtonDown(POINT pt) {
    // A hidden or disabled item ignores the press, and since m_bPressed then stays unset, the
    // matching release does nothing either.
    if (!IsVisible() || !IsEnable()) return;
    const BOOL inside = ::PtInRect(&m_rcComponent, pt) ? TRUE : FALSE;
    // Both sides are reduced to TRUE or FALSE before comparing, so only a real change repaints. A
    // press outside the rectangle clears a leftover pressed state.
    if (inside == (m_bPressed ? TRUE : FALSE)) return;
    m_bPressed = inside;
    InvalidateItem();
}

// A click needs both halves inside the item: m_bPressed proves the press, the hit test proves the
// release. The pressed state is cleared before the hit test, so dragging off and letting go
// cancels the click and still repaints.
bool CMenuItemComponent::OnLButtonUp(POINT pt) {
    if (!IsVisible() || !IsEnable() || !m_bPressed) return false;
    m_bPressed = FALSE;
    InvalidateItem();
    if (!::PtInRect(&m_rcComponent, pt)) return false;
    // The click is consumed without a command; sub-menus open from OnHighlight or OnKeyDown.
    if (HasSubMenu()) return true;
    // The menu may close and drop the item while it handles the command.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    SendCommand();
    if (IsHighlightOn() && GetAutoCancel()) SetHighlight(false);
    return true;
}

void CMenuItemComponent::OnMouseLeave() {
    // An item that is neither hot nor pressed has nothing to undo and is not repainted.
    if (!IsVisible() || !IsEnable() || (!m_bHot && !m_bPressed)) return;
    m_bHot = FALSE;
    m_bPressed = FALSE;
    InvalidateItem();
}

// Only the hot item reacts. Return is consumed even on a sub-menu item, where it does nothing,
// while Right opens the sub-menu and still returns false, so the base dispatch also gets the key.
bool CMenuItemComponent::OnKeyDown(WPARAM key) {
    if (!IsItemHot() || !IsVisible() || !IsEnable()) return false;
    if (key == VK_RETURN) {
        if (!HasSubMenu()) {
            // Keeps the item alive through the command, as in OnLButtonUp.
            const UIObjectPtr<IUIComponent> self(SelfComponent());
            SendCommand();
        }
        return true;
    }
    if (key == VK_RIGHT && HasSubMenu()) PopupSubMenu();
    return false;
}

void CMenuItemComponent::SendCommand() {
    long numeric = 0;
    GetIntegerID(&numeric);
    // SendMessage returns only after the host has processed the command, so callers must expect
    // the menu to have changed by then. WM_COMMAND has 16 bits for the ID: 70000 would arrive as
    // 4464.
    if (m_hHostWnd) ::SendMessageW(m_hHostWnd, WM_COMMAND, MAKEWPARAM(LOWORD(numeric), 0), 0);
}

// Recognises the sub-menu by comparing the focused component's file name and ID with this item's
// file and node; both must match.
bool CMenuItemComponent::FocusShowsOwnSubMenu(HWND focus) {
    IUIComponent* raw = nullptr;
    UIObjectPtr<IUIComponent> focused;
    if (focus && SUCCEEDED(UIGetComponentFromWindow(focus, &raw)) && raw) focused.Attach(raw);
    return subMenuFile_ == core::ReadStringPropertyById(focused.get(), kPropFileName) &&
           subMenuNode_ == core::ReadStringPropertyById(focused.get(), kPropId);
}

// On highlight, settles the focus first and then opens the sub-menu, unless the focus is already
// inside it. Losing the highlight skips all that and only informs the base.
void CMenuItemComponent::OnHighlight(WPARAM highlighted) {
    if (highlighted) {
        const HWND host = m_hHostWnd;
        const HWND focus = ::GetFocus();
        bool open = true;
        if (focus != host) {
            if (FocusShowsOwnSubMenu(focus)) {
                open = false;  // already open: the focus stays in it
            } else if (host) {
                ::SetFocus(host);
            }
        }
        // Also reached when the host already had the focus, since open starts out true.
        if (open && HasSubMenu()) PopupSubMenu();
    }
    CNoneWindowComponentBase::OnNWHighlight(highlighted);
}

// The item does not create the sub-menu; it packs position, item height, file and node into a
// parameter bag and has the parent menu execute the command. Without a parent nothing happens.
void CMenuItemComponent::PopupSubMenu() {
    IUIComponent* raw = nullptr;
    if (FAILED(GetParentComponent(&raw)) || !raw) return;
    const UIObjectPtr<IUIComponent> parent(raw, false);
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    // The sub-menu is placed at the item's top right corner. The rectangle is in host client
    // coordinates, so with right 180, top 44 and a client origin at screen 600,300 the point
    // becomes 780,344.
    POINT corner{m_rcComponent.right, m_rcComponent.top};
    if (m_hHostWnd) ::ClientToScreen(m_hHostWnd, &corner);
    const IXParamPtr bag = CreateXParamPtr();
    XParamSetx(bag, corner.x);
    XParamSety(bag, corner.y);
    XParamSetItemHeight(bag, GetHeight());
    XParamSetFile(bag, subMenuFile_.c_str());
    XParamSetNode(bag, subMenuNode_.c_str());
    XParamSetEventPointPtr(bag, nullptr);
    parent->Execute(kCmdPopupSubMenu, bag.get());
}

// ---------------------------------------------------------------------------
// Measuring and painting

BOOL CMenuItemComponent::OnCalcForegroundRect(RECT& rect) {
    RECT extent{0, 0, 10000, 10000};
    {
        // A null window gives the screen DC, used only for measuring. The font selection is
        // declared after it and so is undone before the DC is released.
        const WTL::CClientDC screen(nullptr);
        if (screen.IsNull()) return FALSE;
        const WTL::CSelectObject font(screen, GetCurrentFont());
        ::DrawTextW(screen, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &extent,
                    m_uTextFormat | DT_CALCRECT | DT_SINGLELINE);
    }
    rect = m_rcComponent;
    rect.right = rect.left + EffectiveOffset(TextLeft(), L"TextLeft") + (extent.right - extent.left) + kCaptionPadding;
    if (HasSubMenu() && subMenuArrow_.Raw() && subMenuArrow_->HasImage())
        rect.right += static_cast<LONG>(subMenuArrow_->GetWidth());
    return TRUE;
}

void CMenuItemComponent::OnDraw(WTL::CDC& dc, HRGN) {
    if (dc.IsNull()) return;
    // Default images are loaded at paint time, before any drawing step asks for them.
    EnsureDefaultImages(ClassSkinStatics(), true);
    const WTL::CSaveDC saved(dc);
    const RECT rc = m_rcComponent;
    if (IsHighlightOn()) {
        // The Graphics object lives only in this block, so its output is finished before plain GDI
        // calls draw on the same DC. The effect comes first and lies beneath everything that
        // follows.
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        DrawHighlightEffect(graphics, rc, 0);
    }
    DrawBackground(dc, rc);
    DrawCheckMark(dc, rc);
    DrawIcon(dc, rc);
    DrawCaption(dc, rc);
    if (HasSubMenu()) DrawSubMenuArrow(dc, rc);
}

void CMenuItemComponent::EnsureDefaultImages(const ItemSkin& s, bool colorizeArrow) {
    // An image that was given and failed to load keeps its path: it is not
    // read again at every paint.
    const auto missing = [](const CResImageObjectPtr& image) {
        // Missing means that the image object exists, holds no picture and was never given a path.
        return image.Raw() && !image->HasImage() && !*image->GetImageFile();
    };
    if (missing(subMenuArrow_) && s.subMenuArrow.length())
        subMenuArrow_.SetImage(s.subMenuArrow, true, colorizeArrow);
    if (missing(checkImage_) && s.checkImage.length()) checkImage_.SetImage(s.checkImage, false, false);
    if (missing(radioImage_) && s.radioImage.length()) radioImage_.SetImage(s.radioImage, false, false);
}

void CMenuItemComponent::FillBackground(HDC dc, const RECT& rc, COLORREF colour) {
    // ETO_OPAQUE with an empty string fills the rectangle with the background colour, so no brush
    // has to be created; the old colour is put back afterwards.
    const COLORREF previous = ::SetBkColor(dc, m_bColorize ? UIColorize(colour) : colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

// Hot wins over pressed, and pressed over the plain background, so an item that is both looks hot.
// The hot and plain cases fall back to a solid colour when no skin render was drawn.
void CMenuItemComponent::DrawBackground(HDC dc, const RECT& rc) {
    const auto render = [&](const std::wstring& id) {
        // With m_bRenderBackground off the skin is not tried at all, which leads straight to the
        // colour fills.
        return m_bRenderBackground && core::DrawSkinRender(SelfComponent(), m_strSkinClass.c_str(), id.c_str(), dc, rc);
    };
    if (m_bHot) {
        if (!render(hotRenderId_)) FillBackground(dc, rc, highlightColor_);
    } else if (m_bPressed) {
        render(pushedRenderId_);  // a pushed item has no fill of its own
    } else if (!m_bTransparent) {
        if (!render(m_strBkRenderID)) FillBackground(dc, rc, m_clrBk);
    }
}

void CMenuItemComponent::DrawCheckMark(HDC dc, const RECT& rc) {
    Gdiplus::Image* mark = nullptr;
    // When both bits are set the check mark is drawn and the radio mark is not.
    if (m_dwState & kStateCheck)
        mark = GetImagePtr(checkImage_.Holder(), L"CheckImage");
    else if (m_dwState & kStateRadio)
        mark = GetImagePtr(radioImage_.Holder(), L"RadioImage");
    if (!mark) return;
    const int left = rc.left + EffectiveOffset(RenderLeft(), L"RenderLeft");
    // Centres the mark vertically: in a row from 40 to 64, a mark 16 high starts at (40 + 64 - 16)
    // / 2 = 44, leaving 4 pixels above and below.
    core::DrawImageAt(dc, mark, left, (rc.top + rc.bottom - static_cast<int>(mark->GetHeight())) / 2);
}

void CMenuItemComponent::DrawIcon(HDC dc, const RECT& rc) {
    Gdiplus::Image* icon = GetImagePtr(icon_.Holder(), L"Image");
    if (!icon) return;
    const int left = rc.left + EffectiveOffset(ImageLeft(), L"ImageLeft");
    core::DrawImageAt(dc, icon, left, (rc.top + rc.bottom - static_cast<int>(icon->GetHeight())) / 2);
}

void CMenuItemComponent::DrawCaption(HDC dc, const RECT& rc) {
    RECT text = rc;
    // Only the left edge moves, so a long caption still ends at the item's right edge and is cut
    // with an ellipsis.
    text.left += EffectiveOffset(TextLeft(), L"TextLeft");
    text = core::ClampWidthToVirtualScreen(text);
    // A disabled item keeps the normal text colour even while hot. The old colour is saved and
    // restored only when it was changed.
    const bool highlightText = highlightTextEnabled_ && m_bHot && IsEnable();
    const COLORREF previous = highlightText ? ::SetTextColor(dc, static_cast<COLORREF>(highlightTextColor_)) : 0;
    ::DrawTextW(dc, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &text,
                m_uTextFormat | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (highlightText) ::SetTextColor(dc, previous);
}

void CMenuItemComponent::DrawSubMenuArrow(HDC dc, const RECT& rc) {
    Gdiplus::Image* arrow = GetImagePtr(subMenuArrow_.Holder(), L"SubMenuArrow");
    if (!arrow) return;
    const int width = static_cast<int>(arrow->GetWidth());
    // The arrow is placed from the right edge, so it stays there however long the caption is: with
    // right 200 and width 8 it starts at 192 minus kArrowMargin.
    core::DrawImageAt(dc, arrow, rc.right - width - kArrowMargin,
                      (rc.top + rc.bottom - static_cast<int>(arrow->GetHeight())) / 2);
}
