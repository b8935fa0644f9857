// The super tab control's mouse: press and release with the close box and
// the add button, hover and leave; the close request; the child buttons'
// commands and the tab-list menu; the pages following the window's
// visibility; the tooltip tools.
#include "tabs/super_tab_ctrl.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "core/notification.h"
#include "core/popup_menu_helper.h"
#include "core/string_copy.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/font.h"
#include "vuruzo/ui_core.h"

namespace {

// The point comes by value, so the caller keeps its client coordinates for the hit tests that
// follow.
POINT ToScreen(HWND hwnd, POINT pt) {
    ::ClientToScreen(hwnd, &pt);
    return pt;
}

}  // namespace

// The add button is not in m_tabs and goes by its own index, so it is sorted out before the range
// check. A null result covers -1, an index left over from a shorter list and an add button that is
// switched off; callers test the pointer instead of the index.
CTabItem* CSuperTabCtrl::HoverItem(int index) noexcept {
    if (index == kAddButtonIndex) return hasAddButton_ ? &addButton_ : nullptr;
    return IsValidIndex(index) ? &m_tabs[index] : nullptr;
}

// With auto-hide off the answer is true for any tab. With it on, the selected tab shows its box,
// and a hot one does only when closeBoxOnHot_ is set as well. Painting and release both ask here,
// so a box that is not drawn does not close its tab.
bool CSuperTabCtrl::CloseBoxShown(const CTabItem& tab) const noexcept {
    return !autoHideCloseBox_ || tab.IsSelected() || (closeBoxOnHot_ && tab.state == CTabItem::kHot);
}

// A point hits the close box only when there is a close-box image.
bool CSuperTabCtrl::OnCloseBox(int index, POINT pt) {
    // CloseBoxImage comes last because it may have to load the image from the skin; a bad index or
    // a control without close boxes never gets that far.
    if (!hasCloseBox_ || !IsValidIndex(index) || !CloseBoxImage()) return false;
    const RECT box = CloseBoxRect(m_tabs[index].rect);
    return ::PtInRect(&box, pt) != FALSE;
}

// Pinned tabs stay put while the others scroll, so their area is left out of the repaint. With a
// strip from 0 to 500 and pinned tabs from 0 to 120, only 120 to 500 is invalidated. Without a
// pinned area the whole strip is.
void CSuperTabCtrl::InvalidateScrollingPart() {
    RECT pinned{};
    if (!HasWindow()) return;
    if (!GetPinnedTabsRect(&pinned)) {
        Redraw(&m_rcStrip, TRUE);
        return;
    }
    WTL::CRgn area, cut;
    area.CreateRectRgnIndirect(&m_rcStrip);
    cut.CreateRectRgnIndirect(&pinned);
    // RGN_DIFF leaves the strip minus the pinned rectangle in area.
    area.CombineRgn(cut, RGN_DIFF);
    ::InvalidateRgn(m_hWnd, area, TRUE);
}

// Called after a choice from the tab list and after a scroll step; both callers ignore the result.
BOOL CSuperTabCtrl::OnTabClicked() { return TRUE; }

// ---------------------------------------------------------------------------
// Press and release

bool CSuperTabCtrl::OnPress(POINT pt) {
    // Kept in screen coordinates; release and lost capture set it back to (-1, -1).
    mouseDown_ = ToScreen(m_hWnd, pt);
    m_leftButtonDown = true;
    // A press on the add button stops here, before the base class sees it, so the selection stays
    // as it is. The command itself is sent on release.
    if (hasAddButton_ && ::PtInRect(&addButton_.rect, pt)) {
        addButton_.state = CTabItem::kSelected;
        Redraw(&addButton_.rect, TRUE);
        return true;
    }
    if (hasCloseBox_) {
        const int hit = HitTest(pt);
        if (OnCloseBox(hit, pt)) {
            // A hot, unselected tab closes on the press itself and is not selected first. Both
            // fields are reset before RequestClose, because the parent may destroy the control
            // during that call and no member may be touched after it.
            if (closeBoxOnHot_ && m_tabs[hit].state == CTabItem::kHot) {
                closeIndex_ = -1;
                pressOnSelected_ = false;
                RequestClose(hit);
                return true;
            }
            // Otherwise the press only marks the box as pressed (state 2) and goes on to the
            // normal tab press; the close request waits for OnRelease.
            closeIndex_ = hit;
            closeState_ = 2;
            const RECT box = CloseBoxRect(m_tabs[hit].rect);
            Redraw(&box, TRUE);
        }
    }
    const int before = GetSelectedIndex();
    // The base class's press handling may raise the selection event, and a receiver may destroy
    // the control. The scope records that, and the handler then leaves without reading another
    // member.
    const core::SendScope scope(*this);
    const bool handled = CTabCtrlTemplate::OnLButtonDown(pt);
    if (!scope.Survived()) return true;
    const int after = GetSelectedIndex();
    // Selection 2 before and 2 after means the press hit the tab already selected; 2 before and 3
    // after means the press changed it. OnRelease reads pressOnSelected_ to decide whether an
    // auto-hidden close box may act.
    if (after == before && after >= 0)
        pressOnSelected_ = true;
    else
        selChangedByPress_ = true;
    if (after < 0) core::NotifyParent(*this, kClickedNoTab, reinterpret_cast<WPARAM>(SelfComponent()), 0);
    return handled;
}

void CSuperTabCtrl::OnRelease(POINT pt) {
    // A release without a press on record is ignored, for instance after OnCaptureChanged has
    // already ended it. The flag is cleared before anything is sent, so a capture change arriving
    // meanwhile finds no press and returns at once.
    if (!m_leftButtonDown) return;
    mouseDown_ = POINT{-1, -1};
    m_leftButtonDown = false;
    selChangedByPress_ = false;
    // A release that ends a drag is a drop and counts neither as a click on the add button nor as
    // one on a close box.
    if (IsDragging()) {
        EndDrag(m_hWnd);
        return;
    }
    if (hasAddButton_ && ::PtInRect(&addButton_.rect, pt)) {
        // The id stays 0 when no name is set or there is no core, and the command is still sent
        // with that 0.
        long id = 0;
        if (!addButtonId_.empty())
            if (IUICore* core = GetUICoreInstance()) core->MapCommandId(addButtonId_.c_str(), &id);
        // The low word of WM_COMMAND's wParam is the id and the high word the notification code.
        // Masking keeps the code at 0: an id of 0x12345 goes out as 0x2345.
        const WPARAM command = static_cast<WPARAM>(id & 0xFFFF);
        const core::SendScope scope(*this);
        ::SendMessageW(m_hWnd, WM_COMMAND, command, 0);
        if (!scope.Survived()) return;
        // The control's own window gets the command first, then the parent's. The extra reference
        // keeps the parent alive while its window handles the message, and survival is checked
        // after each send because either receiver may destroy this control.
        if (IUIComponent* parent = GetParentRaw()) {
            const UIObjectPtr<IUIComponent> held(parent);
            if (const HWND parentWindow = CUICallHelper(parent).get_Hwnd())
                ::SendMessageW(parentWindow, WM_COMMAND, command, 0);
            if (!scope.Survived()) return;
        }
        addButton_.state = CTabItem::kNormal;
        Redraw(&addButton_.rect, TRUE);
        return;
    }
    if (!hasCloseBox_) return;
    // The pressed box goes back to its hover frame wherever the button was released; whether the
    // tab closes is decided below from a fresh hit test.
    if (closeState_ == 2 && IsValidIndex(closeIndex_)) {
        closeState_ = 1;
        const RECT box = CloseBoxRect(m_tabs[closeIndex_].rect);
        Redraw(&box, TRUE);
    }
    const int hit = HitTest(pt);
    if (hit < 0) return;
    // With auto-hide on, the box must be showing and the press must have been on the selected tab.
    // With it off, a release over the box is enough.
    if (autoHideCloseBox_ && !(CloseBoxShown(m_tabs[hit]) && pressOnSelected_)) return;
    if (OnCloseBox(hit, pt)) RequestClose(hit);
}

// Asks the parent, then removes the tab and selects a neighbour. True means the tab is gone; a bad
// index, a missing parameter bag, a refusal or the control's destruction during the call gives
// false. Without a parent the tab closes unasked.
bool CSuperTabCtrl::RequestClose(int index) {
    if (!IsValidIndex(index)) return false;
    const core::SendScope scope(*this);
    if (IUIComponent* parent = GetParentRaw()) {
        _bstr_t id;
        GetControlId(id);
        // The record lives on the stack and its controlId points into the local id, so the
        // receiver may use both only during the message.
        CloseRequestRecord record{};
        record.index = index;
        record.controlId = core::OrEmpty(id);
        record.sender = SelfComponent();
        record.padding = 0;
        record.param = m_tabs[index].param;
        const IXParamPtr bag = CreateXParamPtr();
        if (!bag) return false;
        XParamSetuiMsg(bag, kCloseRequest);
        XParamSetwParam(bag, reinterpret_cast<WPARAM>(&record));
        XParamSetlParam(bag, 0);
        const UIObjectPtr<IUIComponent> held(parent);
        held->UISendMessage(XParamGetuiMsg(bag), bag.get());
        if (!scope.Survived()) return false;
        // Any non-zero result from the parent refuses the close.
        if (XParamGetlResult(bag) != 0) return false;
    }
    if (!IsValidIndex(index)) return false;  // the parent changed the list meanwhile
    int next = GetSelectedIndex();
    // Tabs behind the removed one move up by one. With five tabs and 3 selected, closing 1 selects
    // 2, the same tab as before. Closing 3 keeps index 3, now its right neighbour. If 4 is
    // selected and closed, there is none to the right, so 3 is selected.
    if (index < next || (index == next && index == CTabCtrlTemplate::GetCount() - 1)) --next;
    // After the removal these indexes would name a different tab or none.
    hoverIndex_ = -1;
    closeIndex_ = -1;
    // With the last tab gone there is no neighbour to select, so the list is emptied and the whole
    // control repainted.
    if (CTabCtrlTemplate::GetCount() == 1) {
        CTabCtrlTemplate::RemoveAllTabs();
        Invalidate(TRUE);
    } else {
        // The page goes with its tab (OnTabErased).
        CTabCtrlTemplate::RemoveTab(index);
        SelectTabAndShow(next, TRUE, 0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Hover and leave

void CSuperTabCtrl::OnHover(WPARAM keys, POINT pt) {
    if (IsDragging()) {
        DragMove(keys, pt);
        return;
    }
    // A drag needs the button down now, a press this control saw itself, and dragging switched on.
    // If TryStartDrag does not start one yet, the move is treated as an ordinary hover.
    if ((keys & MK_LBUTTON) && m_leftButtonDown && enableDrag_) {
        TryStartDrag(pt);
        if (IsDragging()) return;
    }
    int hit = HitTest(pt);
    if (hasCloseBox_) {
        const int close = OnCloseBox(hit, pt) ? hit : -1;
        // 0 is off any box, 1 over one, 2 over the box that is still pressed. Press the box of tab
        // 3 and move within it: state 2 stays. Move off and back: closeIndex_ has become -1
        // meanwhile, so the state is 1.
        const int state = close < 0 ? 0 : (closeState_ == 2 && close == closeIndex_) ? 2 : 1;
        // Both the box left and the box entered need repainting; -1 and outdated indexes are
        // skipped.
        if (close != closeIndex_) {
            for (int i : {closeIndex_, close})
                if (IsValidIndex(i)) {
                    const RECT box = CloseBoxRect(m_tabs[i].rect);
                    Redraw(&box, TRUE);
                }
        }
        closeIndex_ = close;
        closeState_ = state;
    }
    // Done after the close-box test, which needs a real tab index.
    if (hasAddButton_ && ::PtInRect(&addButton_.rect, pt)) hit = kAddButtonIndex;
    // Only a change of item counts, so moving about within one tab does not restart its fade.
    if (hit != hoverIndex_) {
        if (CTabItem* old = HoverItem(hoverIndex_)) {
            const bool wasHot = old->state == CTabItem::kHot;
            if (!old->IsSelected()) {
                old->state = CTabItem::kNormal;
                // The add button fades out only if it was hot: after a click its state is already
                // normal and there is nothing to fade from.
                if (enableFade_ && (hoverIndex_ != kAddButtonIndex || wasHot)) StartFade(hoverIndex_, false);
            }
            RedrawItem(*old);
        }
        if (CTabItem* now = HoverItem(hit)) {
            if (!now->IsSelected()) {
                now->state = CTabItem::kHot;
                if (enableFade_) StartFade(hit, true);
            }
            RedrawItem(*now);
        }
        hoverIndex_ = hit;
    }
    // Windows drops a leave request once it has been delivered, so it is renewed on every move
    // over an item. Without it OnLeave would not run and the item would stay hot.
    if (hoverIndex_ != -1) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
}

void CSuperTabCtrl::OnLeave() {
    if (CTabItem* tab = HoverItem(hoverIndex_)) {
        if (!tab->IsSelected()) {
            tab->state = CTabItem::kNormal;
            if (enableFade_) StartFade(hoverIndex_, false);
        }
        RedrawItem(*tab);
    }
    hoverIndex_ = -1;
    // A tab made hot without the pointer (the one that moved under it when
    // a tab was closed) does not stay hot either.
    if (SetHotTab(-1)) Redraw(nullptr, TRUE);
}

// Over the add button even the default processing is skipped, and with it the context-menu message
// that Windows derives from a right release.
void CSuperTabCtrl::OnRightRelease(POINT pt) {
    if (hasAddButton_ && ::PtInRect(&addButton_.rect, pt)) return;
    DefaultWindowProc();
    CTabCtrlTemplate::OnRButtonUp(pt);
}

// Ends the press as a release would, but without a command or close request, since the user did
// not finish the click.
void CSuperTabCtrl::OnCaptureChanged() {
    if (!m_leftButtonDown) return;
    mouseDown_ = POINT{-1, -1};
    m_leftButtonDown = false;
    if (IsDragging()) EndDrag(m_hWnd);
}

// Hiding covers every page, but showing brings back only the selected tab's, so the other pages
// stay hidden behind it.
void CSuperTabCtrl::OnShowWindow(bool show) {
    if (!autoHideChildren_) return;
    if (!show) {
        for (const UIObjectPtr<IUIComponent>& page : pages_)
            if (page) page->UIShowComponent(FALSE);
        return;
    }
    if (IUIComponent* page = PageAt(GetSelectedIndex())) page->UIShowComponent(TRUE);
}

// ---------------------------------------------------------------------------
// Child buttons and the tab-list menu

bool CSuperTabCtrl::OnCommand(const CommandRecord* record) {
    if (IsCommand(record, kListButton)) {
        ShowTabList();
        return true;
    }
    if (IsCommand(record, kPrevButton)) {
        ScrollBy(-1);
        return true;
    }
    if (IsCommand(record, kNextButton)) {
        ScrollBy(1);
        return true;
    }
    if (IsCommandPrefix(kMenuItemPrefix, record)) {
        // The digits behind the prefix are the tab position that OnMenuNotify wrote into the
        // item's id.
        const int index = static_cast<int>(std::wcstol(record->stringId + std::wcslen(kMenuItemPrefix), nullptr, 10));
        const core::SendScope scope(*this);
        // The extra value 1 sets a choice from the menu apart from the selection after a close,
        // which passes 0.
        SelectTabAndShow(index, TRUE, 1);
        if (!scope.Survived()) return true;
        InvalidateScrollingPart();
        UpdateScrollButtons();
        UpdateToolTips();
        OnTabClicked();
        return true;
    }
    return false;
}

// Moves the visible range by one tab whatever the size of step; only its sign counts. First and
// last move together, and the first stays between m_lowestFirst and m_highestFirst. At either end
// nothing is laid out or repainted.
void CSuperTabCtrl::ScrollBy(int step) {
    if (step < 0) {
        if (m_firstVisible <= m_lowestFirst) return;
        --m_firstVisible;
        --m_lastVisible;
        prevEnabled_ = true;
    } else {
        if (m_firstVisible >= m_highestFirst) return;
        ++m_firstVisible;
        ++m_lastVisible;
        nextEnabled_ = true;
    }
    // Layout goes first because the tooltip tools below copy the tabs' new rectangles.
    Layout();
    if (m_transparentUnusedArea) UpdateUnusedArea();
    InvalidateScrollingPart();
    UpdateScrollButtons();
    UpdateToolTips();
    OnTabClicked();
}

// The menu runs without a modal loop: it outlives this handler, asks for
// its items (2034) and delivers the choice later through the control's
// event point.
void CSuperTabCtrl::ShowTabList() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CPopupMenuHelper helper;
    if (helper.Load(kMenuFile, kMenuId)) helper.Show(cursor.x, cursor.y, static_cast<IUIEventPoint*>(this));
}

bool CSuperTabCtrl::OnMenuNotify(const MenuNotifyRecord* record) {
    // Notifications for another menu or of another kind return false, so the caller can tell they
    // were not handled.
    if (!record || record->kind != 0 || !record->id || _wcsicmp(record->id, kMenuId) != 0 || !record->menu)
        return false;
    const UIObjectPtr<IUIComponent> menu(record->menu);
    bool highlighted = false;
    for (int i = 0; i < CTabCtrlTemplate::GetCount(); ++i) {
        const CTabItem& tab = m_tabs[i];
        // DrawItem skips tabs by this same test, so the menu lists exactly the tabs it does not
        // draw.
        if (RectInsideRect(tab.rect)) continue;
        wchar_t id[64];
        // The id carries the tab's position, not the menu row: if tabs 0 to 3 are in view, the
        // first row ends in 4. OnCommand reads that number back.
        std::swprintf(id, 64, L"%ls%d", kMenuItemPrefix, i);
        const IXParamPtr bag = CreateXParamPtr();
        if (!bag) return true;
        xparam::SetStr(bag, L"ID", id);
        xparam::SetStr(bag, L"strClass", L"coolmainmenuitem");
        xparam::SetStr(bag, L"strText", core::OrEmpty(tab.text));
        xparam::SetLong(bag, L"Height", kMenuItemHeight);
        xparam::SetShort(bag, L"NoPrefix", 0);
        xparam::SetFlag(bag, L"Highlight", tab.flashHighlight ? TRUE : FALSE);
        xparam::SetShort(bag, L"Flash", 0);
        menu->Execute(kMenuAppendCommand, bag.get());
        highlighted = highlighted || tab.flashHighlight;
        IUIComponent* item = nullptr;
        // Looks up the item just appended by its id; the returned reference is taken over, not
        // added to.
        if (SUCCEEDED(menu->GetChildComponentByName(id, &item)) && item) {
            const UIObjectPtr<IUIComponent> heldItem(item, false);
            _variant_t autoSize(true);
            SetAutoSizeProperty(item, autoSize.GetVARIANT());
        }
    }
    // The list button signals a highlight only for tabs in the menu, because tabs in view were
    // skipped before highlighted was updated.
    if (const UIObjectPtr<IUIComponent> list = ChildButton(kListButton))
        SetUIPropertyByIdShort(list.get(), kPropHiddenFlash, highlighted ? -1 : 0);
    return true;
}

// ---------------------------------------------------------------------------
// Tooltips: one tool a tab with a tooltip (command 534: every tab), and the
// add button's

void CSuperTabCtrl::UpdateToolTips() {
    if (!HasWindow() || m_tabs.empty()) return;
    RebuildTools(false);
}

// Deletes all tools and adds them afresh. A tool holds a copy of its tab's rectangle, so this has
// to run again after any layout change.
void CSuperTabCtrl::RebuildTools(bool everyTab) {
    if (!m_hToolTip || !::IsWindow(m_hToolTip)) {
        m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                       nullptr, nullptr);
        if (!m_hToolTip) return;
        if (!everyTab) {
            // The font is a member because WM_SETFONT hands over only the handle; the tooltip
            // window goes on using it after this method returns.
            tipFont_.SetFont(GetDefaultFontName(), -12, 400);
            ::SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.GetFont()), FALSE);
        }
    }
    // Tool 0 is fetched each time, since deleting it moves the next one into its place. The count
    // taken at the start bounds the loop.
    for (LRESULT n = ::SendMessageW(m_hToolTip, TTM_GETTOOLCOUNT, 0, 0); n > 0; --n) {
        TTTOOLINFOW tool{};
        // The size without the trailing reserved field, which older common controls accept too.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        if (!::SendMessageW(m_hToolTip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) break;
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    UINT_PTR number = 0;
    const auto add = [&](const RECT& rect, const _bstr_t& text) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        // Ids count the tools added, not the tabs: if only tabs 0 and 3 have a tooltip, they get 1
        // and 2.
        tool.uId = ++number;
        tool.rect = rect;
        // A tool without text makes the tooltip ask the control's window when it is about to show.
        // That happens only with everyTab, as tabs without a tooltip are otherwise left out.
        tool.lpszText = text.length() ? const_cast<wchar_t*>(static_cast<const wchar_t*>(text)) : LPSTR_TEXTCALLBACKW;
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    for (const CTabItem& tab : m_tabs)
        if (everyTab || tab.tooltip.length()) add(tab.rect, tab.tooltip);
    if (hasAddButton_ && (everyTab || addButton_.tooltip.length())) add(addButton_.rect, addButton_.tooltip);
}
