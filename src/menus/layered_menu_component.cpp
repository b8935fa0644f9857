/*
 * Runs a popup menu that is composed off screen and pushed to a layered window, or painted
 * normally when no picture could be prepared. Once creation finishes, the background and children
 * are drawn into a stored picture; each Render restores it, draws the hot item on top and pushes
 * the result. Keys and mouse both update the items' hot flags and hotIndex_ before rendering. The
 * two can differ: hotIndex_ is what gets drawn, while the flags outlive a mouse leave. Other
 * messages go to CMenuComponent.
 */
#include "menus/layered_menu_component.h"

#include <windowsx.h>

#include <gdiplus.h>

#include "core/ui_helpers.h"
#include "core/xparam_access.h"

namespace {

constexpr long kPropNonSelectable = 987;
constexpr long kCmdDrawIntoDc = 129;  // a windowless child paints itself into "Hdc"

}  // namespace

// ---------------------------------------------------------------------------
// Items

bool CLayeredMenuComponent::IsNonSelectable(IUIComponent* item) {
    return core::ReadLongPropertyById(item, kPropNonSelectable, 0) != 0;
}

bool CLayeredMenuComponent::IsMainHot(IUIComponent* item) { return core::ReadBoolProperty(item, L"MMICHot"); }

void CLayeredMenuComponent::SetMainHot(IUIComponent* item, bool hot) {
    core::SetPropertyByName(item, L"MMICHot", _variant_t(hot));
}

// Returns the lowest flagged index, or -1 if none is; OnKey hands it to KeyTarget as the current
// position.
int CLayeredMenuComponent::FirstMainHot(const std::vector<UIObjectPtr<IUIComponent>>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        if (IsMainHot(items[i].get())) return static_cast<int>(i);
    return -1;
}

// Without a window the rectangle stays zeroed and the size is 0 by 0.
SIZE CLayeredMenuComponent::ClientSize() const {
    RECT rc{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CLayeredMenuComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
        case WM_KEYDOWN:
            if (e.wParam != VK_UP && e.wParam != VK_DOWN) break;  // the popup menu's keys
            OnKey(e.wParam == VK_DOWN);
            return A::Handled;
        case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)}); return A::Handled;
        case WM_LBUTTONUP: return OnButtonUp(POINT{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)}, result);
        case WM_MOUSELEAVE: OnMouseLeave(); return result = 0, A::Handled;
        case WM_PRINTCLIENT:
            if (!composition_.Ready()) break;  // painted as the popup menu
            composition_.CopyTo(reinterpret_cast<HDC>(e.wParam));
            return A::Handled;
        default: break;
    }
    return CMenuComponent::OnEvent(e, result);
}

core::EventAnswer CLayeredMenuComponent::OnCreateFinishedEvent(const core::UIEvent& e, long& result) {
    // Only the menu's own creation counts here; an event about another component goes to the base
    // class.
    if (reinterpret_cast<IUIComponent*>(e.wParam) != e.sender || e.sender != SelfComponent())
        return CMenuComponent::OnEvent(e, result);
    m_bCreateFinished = TRUE;
    // Layout comes first because PrepareComposition draws the children into the picture.
    LayoutItems();
    // A window that is layered shows only what it is given: without a
    // picture the menu stays an ordinary painted window.
    if (PrepareComposition()) {
        const LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
        // The style has to be on before Render pushes the picture; the other style bits are kept.
        if (!(exStyle & WS_EX_LAYERED)) ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        Render();
    }
    if (HasWindow()) ::SetFocus(m_hWnd);
    return core::EventAnswer::Handled;
}

// Builds the picture that later renders start from: the background first, then the children over
// it. False means the menu is painted as an ordinary window.
bool CLayeredMenuComponent::PrepareComposition() {
    if (!HasWindow() || !CanCompose()) return false;
    const SIZE size = ClientSize();
    if (!composition_.Prepare(size.cx, size.cy)) return false;
    OnPicturePrepared(size);
    // The GDI+ objects go out of scope before the children draw into the same picture.
    if (const std::unique_ptr<Gdiplus::Bitmap> bits = composition_.PictureBitmap()) {
        Gdiplus::Graphics graphics(bits.get());
        LayeredBackground().DrawImage(graphics, Gdiplus::Rect(0, 0, size.cx, size.cy), 1, 1.0f);
    }
    DrawChildComponents(composition_.PictureDC());
    ::GdiFlush();
    return true;
}

void CLayeredMenuComponent::Render() {
    ++renderCount_;
    // Recorded before the early returns, so OnMouseMove compares against the latest request even
    // when nothing was pushed.
    renderedHot_ = hotIndex_;
    if (!HasWindow()) return;
    if (!composition_.Ready()) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return;
    }
    // Wipes the previous hot look: when the hot item moves from 2 to 3, item 2 reappears as in the
    // picture and only 3 is drawn over it.
    composition_.Restore(RestoredSize());
    const std::vector<UIObjectPtr<IUIComponent>> items = MenuItems();
    // -1 means nothing is hot; the upper bound guards against an index kept from a longer item
    // list.
    if (hotIndex_ >= 0 && hotIndex_ < static_cast<int>(items.size())) {
        const IXParamPtr bag = CreateXParamPtr();
        if (bag) {
            xparam::SetPtr(bag, L"Hdc", composition_.CompositionDC());
            items[hotIndex_]->Execute(kCmdDrawIntoDc, bag.get());
        }
    }
    ::GdiFlush();
    lastPush_ = composition_.Push(m_hWnd, ClientSize(), blend_);
}

void CLayeredMenuComponent::OnKey(bool down) {
    const std::vector<UIObjectPtr<IUIComponent>> items = MenuItems();
    bool changes = true;
    const int target = KeyTarget(items, FirstMainHot(items), down, changes);
    // Leaves before hotIndex_ is touched, so the present selection stands.
    if (!changes) return;
    hotIndex_ = target;
    if (target < 0) return;  // every item examined was passed over
    IUICore* const uiCore = GetUICoreInstance();
    for (size_t i = 0; i < items.size(); ++i) {
        IUIComponent* const item = items[i].get();
        if (!FollowsKeys(item)) continue;
        // Every item that follows the keys is written, which also clears the old hot one.
        const bool hot = static_cast<int>(i) == target;
        SetMainHot(item, hot);
        if (hot && uiCore) uiCore->NotifyMenuItemHot(item);
    }
    Render();
}

void CLayeredMenuComponent::OnMouseMove(POINT pt) {
    // Windows can send WM_MOUSEMOVE without real movement, for instance when a window appears
    // under a resting pointer. Ignoring it keeps such a message from overriding a choice made by
    // keys.
    if (pt.x == lastMouse_.x && pt.y == lastMouse_.y) return;
    lastMouse_ = pt;
    hotIndex_ = -1;
    bool changed = false;
    bool alreadyHot = false;
    IUICore* const uiCore = GetUICoreInstance();
    const std::vector<UIObjectPtr<IUIComponent>> items = MenuItems();
    for (size_t i = 0; i < items.size(); ++i) {
        IUIComponent* const item = items[i].get();
        if (!TakesPointer(item)) continue;
        RECT rc{};
        // An item whose rectangle can't be read counts as not under the pointer and loses its
        // flag.
        const bool under = SUCCEEDED(item->UIGetRect(&rc)) && ::PtInRect(&rc, pt);
        if (under) {
            hotIndex_ = static_cast<int>(i);
            if (IsMainHot(item)) {
                alreadyHot = true;
                break;
            }
            SetMainHot(item, true);
            if (uiCore) uiCore->NotifyMenuItemHot(item);
            changed = true;
        } else if (IsMainHot(item)) {
            SetMainHot(item, false);
            changed = true;
        }
    }
    // Back on an item still flagged after the mouse left: it is drawn hot
    // again, and the leave is tracked again.
    if (alreadyHot && hotIndex_ == renderedHot_) return;
    TrackLeave();
    // After a leave from item 2, renderedHot_ is -1. Returning to it changes no flag, but 2
    // differs from -1, so it is drawn again.
    if (changed || hotIndex_ != renderedHot_) Render();
}

void CLayeredMenuComponent::OnMouseLeave() {
    if (hotIndex_ == -1) return;
    hotIndex_ = -1;  // the items keep their flags: the keys start from them
    Render();
}

void CLayeredMenuComponent::TrackLeave() {
    if (!HasWindow()) return;
    // TME_LEAVE tracking ends once WM_MOUSELEAVE is delivered, so it must be requested anew after
    // each return.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}
