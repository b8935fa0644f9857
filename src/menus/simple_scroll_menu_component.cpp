/*
 * Shows menu rows in a scrolling window, tracks one hot and one checked row, and reports a choice
 * as WM_COMMAND. Commands change the rows only; the size and scroll bar follow when RecalcSize
 * runs. The scroll position is kept in pixels by the window's own scroll bar, and hit testing, row
 * rectangles and painting all read it from there. A choice is sent to the list's own window first
 * and goes on to the parent from OnEvent. Messages and focus changes can end the list, so code
 * that continues after them first checks that it survived.
 */
#include "menus/simple_scroll_menu_component.h"

#include <windowsx.h>

#include <algorithm>

#include "atl/atlgdi.h"
#include "core/creation_timing.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleScrollMenuComponent, L"simplescrollmenu");

void CSimpleScrollMenuComponent::BuildPropertyMap() {
    using C = CSimpleScrollMenuComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named<C>(276, L"IsMenuItem", &C::GetIsMenuItem, nullptr)
        .Named(30, L"AutoSize", &C::GetAutoSize, &C::SetAutoSize)
        .Named(591, L"Vertical", &C::GetVertical, &C::SetVertical)
        .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .Named(338, L"MaxItemCount", &C::GetMaxItemCount, &C::SetMaxItemCount)
        .Named(158, L"EvenMoreText", &C::GetEvenMoreText, &C::SetEvenMoreText)
        .Named(705, L"CheckItem", &C::GetCheckItem, &C::SetCheckItem)
        .Named(697, L"HotItem", &C::GetHotItem, &C::SetHotItem)
        .Named(289, L"ItemCount", &C::GetItemCount, &C::SetItemCount)
        .Named(336, L"MaxHeight", &C::GetMaxHeight, &C::SetMaxHeight)
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponent);

std::vector<core::ClassSkinValue> CSimpleScrollMenuComponent::ClassSkinValues() {
    return ScrollMenuSkinValues(ClassSkinStatics());
}

// The keys are bound to the skin handed in rather than to this class's statics, so another set of
// values can be filled from the same keys.
std::vector<core::ClassSkinValue> CSimpleScrollMenuComponent::ScrollMenuSkinValues(ClassSkin& s) {
    return {
        {L"Width", s.width},
        {L"CheckImage", s.checkImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
        {L"EnableHighlightTextColor", s.enableHighlightTextColor},
        {L"ItemHeight", s.itemHeight},
    };
}

// ---------------------------------------------------------------------------
// Construction

CSimpleScrollMenuComponent::CSimpleScrollMenuComponent() {
    m_dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // never a tab stop
    // A tool window gets no taskbar button, which matters once CreationStyle has turned the list
    // into a popup.
    m_dwExStyle = WS_EX_TOOLWINDOW;
    m_uTextFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}

CSimpleScrollMenuComponent::~CSimpleScrollMenuComponent() {
    rows_.Clear();
    itemCount_ = -1;
}

// A skin without a positive height gets the fallback, because hit testing and painting divide by
// the row height and 0 would fail there.
int CSimpleScrollMenuComponent::ItemHeightOf(const ClassSkin& skin) noexcept {
    return skin.itemHeight > 0 ? skin.itemHeight : kFallbackItemHeight;
}

int CSimpleScrollMenuComponent::ItemHeight() noexcept { return ItemHeightOf(ClassSkinStatics()); }

// ---------------------------------------------------------------------------
// Hooks

DWORD CSimpleScrollMenuComponent::CreationStyle(DWORD style, HWND parentWindow) {
    // The window is created hidden whatever the style asks for. Without a parent window it cannot
    // be a child, so WS_CHILD gives way to WS_POPUP; the two must not be set together.
    style &= ~WS_VISIBLE;
    if (!parentWindow) style = (style & ~WS_CHILD) | WS_POPUP;
    return style;
}

void CSimpleScrollMenuComponent::OnWindowCreated(core::CreationSource) {
    ::EnableWindow(m_hWnd, TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(m_hWnd);
}

HRESULT CSimpleScrollMenuComponent::OnResetSkin() {
    // The base's answer is the one returned; the result of setting the width does not change it.
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    // Every skin reset gives the list the skin's width.
    CUICallHelper(static_cast<IUIComponent*>(this)).put_Width(Skin().width);
    return hr;
}

core::EventAnswer CSimpleScrollMenuComponent::OnEvent(const core::UIEvent& e, long& result) {
    using core::EventAnswer;
    // Worked out for every message, but meaningful only for the mouse button cases; elsewhere
    // lParam is no point.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    // A click must not activate the list, so the window that was active stays so while rows are
    // picked.
    case WM_MOUSEACTIVATE: return result = MA_NOACTIVATE, EventAnswer::Handled;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(e.lParam)); return EventAnswer::Handled;
    case WM_NOTIFY:
    case WM_COMMAND:
        // The WM_COMMAND that ChooseCurrentRow sends to this window lands here and is passed on to
        // the parent.
        return result = static_cast<long>(core::NotifyParent(*this, e.msg, e.wParam, e.lParam)), EventAnswer::Handled;
    case WM_KEYDOWN: return OnKeyDown(e.wParam, e.lParam) ? EventAnswer::Handled : EventAnswer::Unhandled;
    case WM_VSCROLL: OnVScroll(LOWORD(e.wParam)); return EventAnswer::Handled;
    case WM_MOUSEMOVE: return OnMouseMoveOverRows(e.wParam, e.lParam);
    case WM_LBUTTONDOWN: OnLButtonDown(pt); return EventAnswer::Unhandled;
    case WM_LBUTTONUP: OnLButtonUp(pt); return EventAnswer::Unhandled;
    case WM_MOUSEWHEEL: OnMouseWheel(e.wParam, e.lParam); return EventAnswer::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return EventAnswer::Default;
    case WM_SETREDRAW: OnSetRedraw(e.wParam != FALSE); return EventAnswer::Default;
    case UIMSG_CREATE_FINISHED: OnCreateFinished(e.sender, e.wParam); return EventAnswer::Handled;
    default: return EventAnswer::Default;
    }
}

void CSimpleScrollMenuComponent::OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
    // Only the event whose wParam names the sender itself counts; the others are answered without
    // effect.
    if (wParam != reinterpret_cast<WPARAM>(sender)) return;
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CSimpleScrollMenuComponent::DispatchEvent", 28);
    const ClassSkin& s = Skin();
    highlightTextColor_ = static_cast<COLORREF>(s.highlightTextColor);
    highlightTextEnabled_ = s.enableHighlightTextColor != 0;
    // Counted again from the rows, since "ItemCount" is a writable property and may differ from
    // them by now.
    itemCount_ = RowCount();
    m_bCreateFinished = TRUE;
}

// ---------------------------------------------------------------------------
// Properties

long CSimpleScrollMenuComponent::GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }

// The value is converted into a local first. A value that does not convert leaves the row alone,
// and SetCheckRow still sees the old row, which it needs to repaint both.
long CSimpleScrollMenuComponent::SetCheckItem(VARIANT value) {
    int row = currentRow_;
    const long hr = core::PropSetInt(row, value);
    if (SUCCEEDED(hr)) SetCheckRow(row);
    return hr;
}

long CSimpleScrollMenuComponent::SetHotItem(VARIANT value) {
    int row = hotRow_;
    const long hr = core::PropSetInt(row, value);
    if (SUCCEEDED(hr)) SetHotRow(row);
    return hr;
}

// ---------------------------------------------------------------------------
// Rows

int CSimpleScrollMenuComponent::AddItem(const std::wstring& id, const std::wstring& text,
                                        const std::wstring& image) {
    // Adding neither resizes nor repaints, so many rows can be added and followed by a single
    // RecalcSize.
    itemCount_ = rows_.AddItem(id, text, image, 0, 1);
    return itemCount_;
}

int CSimpleScrollMenuComponent::InsertItem(int index, const std::wstring& id, const std::wstring& text,
                                           const std::wstring& image) {
    itemCount_ = rows_.InsertItem(index, id, text, image);
    return itemCount_;
}

HRESULT CSimpleScrollMenuComponent::RemoveItem(const wchar_t* id) {
    // No ID (a command without "MenuItemID") names no row, not even one
    // that was added without an ID.
    if (!id || !*id) return E_FAIL;
    // The list answers the remaining count, so 0 after the last row went is still a success and
    // only -1 means no match. An unknown ID is answered with S_OK as well.
    if (rows_.RemoveItemByID(id) >= 0) itemCount_ = RowCount();
    return S_OK;
}

// Row -1 means no hot row, and InvalidateRow ignores it: going from row 2 to -1 repaints row 2
// alone. The member changes before the rows are invalidated, so a repaint sees the new state.
void CSimpleScrollMenuComponent::SetHotRow(int row) {
    if (row == hotRow_) return;
    const int previous = hotRow_;
    hotRow_ = row;
    InvalidateRow(previous);
    InvalidateRow(row);
}

// The row is stored without a range check. InvalidateRow and ChooseCurrentRow each check it
// against the rows before using it.
void CSimpleScrollMenuComponent::SetCheckRow(int row) {
    if (row == currentRow_) return;
    const int previous = currentRow_;
    currentRow_ = row;
    InvalidateRow(previous);
    InvalidateRow(row);
}

void CSimpleScrollMenuComponent::InvalidateRow(int row) {
    // While WM_SETREDRAW has switched drawing off, state changes are stored but nothing is
    // invalidated.
    if (!m_hWnd || !redraw_ || row < 0 || row >= RowCount()) return;
    const RECT box = RowRect(row);
    ::InvalidateRect(m_hWnd, &box, FALSE);
}

void CSimpleScrollMenuComponent::InvalidateRows() {
    if (!m_hWnd || !redraw_) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CSimpleScrollMenuComponent> CSimpleScrollMenuComponent::Commands() {
    using C = CSimpleScrollMenuComponent;
    // RecalcSize reads nothing from its bag, so it alone is marked to run without one.
    static const core::CommandEntry<C> entries[] = {
        {kCmdInsertItem, &C::CmdInsertItem, E_POINTER},
        {kCmdAddItem, &C::CmdAddItem, E_POINTER},
        {kCmdRemoveItem, &C::CmdRemoveItem, E_POINTER},
        {kCmdRecalcSize, &C::CmdRecalcSize, core::kRunsWithoutBag},
        {kCmdSetCheckItem, &C::CmdSetCheckItem, E_POINTER},
        {kCmdEnsureVisible, &C::CmdEnsureVisible, E_POINTER},
        {kCmdUpdateItem, &C::CmdUpdateItem, E_POINTER},
        {kCmdIndexOfID, &C::CmdIndexOfID, E_POINTER},
    };
    return entries;
}

HRESULT CSimpleScrollMenuComponent::CmdInsertItem(const IXParamPtr& bag) {
    const long index = XParamGetItemAsLong(bag);
    InsertItem(static_cast<int>(index), core::ToWString(XParamGetID(bag)), core::ToWString(XParamGetstrText(bag)),
               core::ToWString(XParamGetstrImage(bag)));
    return S_OK;
}

HRESULT CSimpleScrollMenuComponent::CmdAddItem(const IXParamPtr& bag) {
    AddItem(core::ToWString(XParamGetID(bag)), core::ToWString(XParamGetstrText(bag)),
            core::ToWString(XParamGetstrImage(bag)));
    return S_OK;
}

HRESULT CSimpleScrollMenuComponent::CmdRemoveItem(const IXParamPtr& bag) {
    // The local keeps the string alive while RemoveItem reads it through a bare pointer.
    const _bstr_t id = XParamGetMenuItemID(bag);
    return RemoveItem(static_cast<const wchar_t*>(id));
}

HRESULT CSimpleScrollMenuComponent::CmdRecalcSize(const IXParamPtr&) { return RecalcSize(); }

HRESULT CSimpleScrollMenuComponent::CmdSetCheckItem(const IXParamPtr& bag) {
    SetCheckRow(static_cast<int>(XParamGetnItem(bag)));
    return S_OK;
}

// Both flags count as TRUE when the bag lacks them, so a plain request scrolls only if needed and
// repaints.
HRESULT CSimpleScrollMenuComponent::CmdEnsureVisible(const IXParamPtr& bag) {
    const int index = static_cast<int>(XParamGetnItem(bag));
    const BOOL skip = xparam::Has(bag, L"bSkipIfVisible") ? XParamGetbSkipIfVisible(bag) : TRUE;
    const BOOL update = xparam::Has(bag, L"bUpdate") ? XParamGetbUpdate(bag) : TRUE;
    EnsureVisible(index, skip != FALSE, update != FALSE);
    return S_OK;
}

HRESULT CSimpleScrollMenuComponent::CmdUpdateItem(const IXParamPtr& bag) {
    const std::wstring id = core::ToWString(XParamGetID(bag));
    const std::wstring text = core::ToWString(XParamGetstrText(bag));
    const std::wstring image = core::ToWString(XParamGetstrImage(bag));
    // An unknown ID gives index -1 and a null entry, so nothing changes and the answer is still
    // S_OK. State and flag return to the values AddItem gives a new row.
    if (CScrollMenuItem* item = rows_.GetAt(rows_.IndexOfID(id))) {
        item->text = text;
        item->image = image;
        item->state = 0;
        item->flag = 1;
    }
    return S_OK;
}

// The index goes back in the same bag. An unknown ID writes -1 there and is not an error.
HRESULT CSimpleScrollMenuComponent::CmdIndexOfID(const IXParamPtr& bag) {
    XParamSetItem(bag, rows_.IndexOfID(core::ToWString(XParamGetID(bag))));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Size and scrolling

HRESULT CSimpleScrollMenuComponent::RecalcSize() { return RecalcSizeOf(false, true); }

// Fits the window to its rows when the list is vertical, then brings the scroll bar in line.
// Without rows it either stops at once or updates only the scroll bar, as the first flag says.
HRESULT CSimpleScrollMenuComponent::RecalcSizeOf(bool evenWithoutRows, bool repaintParent) {
    if (!m_hWnd) return E_FAIL;
    const int rows = RowCount();
    if (rows == 0 && !evenWithoutRows) return S_OK;
    if (vertical_ && rows > 0) {
        int height = rows * RowHeight();
        // Ten rows of 24 pixels need 240; a maximum of 200 caps that at 200 and leaves the rest to
        // scrolling. A negative maximum means no cap.
        if (maxHeight_ >= 0 && maxHeight_ < height) height = static_cast<int>(maxHeight_);
        CUICallHelper(static_cast<IUIComponent*>(this)).put_Height(height);
        if (!m_hWnd) return E_FAIL;  // the owner took the window away meanwhile
        RECT layout{};
        GetWindowRectEx(&layout);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        layout.right = layout.left + client.right;
        layout.bottom = layout.top + height;
        ResetSizeRect(&layout);
    }
    // False means the list did not survive, so no member may be touched after it.
    if (!UpdateScrollBar()) return S_OK;
    InvalidateRows();
    if (repaintParent)
        if (HWND parent = GetParentWindow()) ::InvalidateRect(parent, nullptr, TRUE);
    return S_OK;
}

int CSimpleScrollMenuComponent::ScrollPosition() const {
    // A position in pixels, not rows. Without a window it is 0, so rows are then laid out from the
    // top.
    return m_hWnd ? ::GetScrollPos(m_hWnd, SB_VERT) : 0;
}

// Sets range, page and position in pixels and shows the bar only when the rows are taller than the
// client area: 240 pixels of rows in 200 show it, in 300 they hide it. The answer tells the caller
// whether the list still exists.
bool CSimpleScrollMenuComponent::UpdateScrollBar() {
    if (!m_hWnd) return false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    SCROLLINFO si;
    InitScrollInfo(si);
    si.nMin = 0;
    si.nMax = RowCount() * RowHeight();
    si.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
    const bool everyRowFits = si.nMax <= client.bottom;
    // Once every row fits there is nothing to scroll: the rows start at the
    // top again (a position the range would still allow would draw them
    // that many pixels up).
    si.nPos = everyRowFits ? 0 : ScrollPosition();
    // Rows may have been removed since the last scroll, so a position of 300 in a range of 240 is
    // brought down to 239 before Windows allows for the page size.
    if (si.nPos >= si.nMax) si.nPos = std::max(si.nMax - 1, 0);
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    ::ShowScrollBar(m_hWnd, SB_VERT, !everyRowFits);
    // SB_ENDSCROLL scrolls nothing; it makes OnVScroll give the focus to the parent, and that
    // change can end the list.
    const core::SendScope scope(*this);
    ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    return scope.Survived();
}

// Moves the scroll bar only; the caller has to invalidate the rows.
void CSimpleScrollMenuComponent::ScrollBy(int code) {
    if (itemCount_ <= 0 || !m_hWnd) return;
    SCROLLINFO si;
    InitScrollInfo(si);
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &si)) return;
    const int p = core::ScrollCodePosition(code, si, GetScrollLimit(SB_VERT));
    ::SetScrollPos(m_hWnd, SB_VERT, p, TRUE);
}

void CSimpleScrollMenuComponent::SetScrollPosition(int pos, bool repaint, bool rehot) {
    if (!m_hWnd) return;
    const core::SendScope scope(*this);
    ::SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
    ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (!repaint || !scope.Survived()) return;
    // Scrolling moves the rows under a resting cursor, and no mouse move need follow to correct
    // the hot row. The wheel asks for this; EnsureVisible does not, so a row reached by the arrow
    // keys stays hot wherever the cursor is.
    if (rehot) {
        // Every row is repainted below: the hot row changes without its own.
        POINT cursor{};
        if (::GetCursorPos(&cursor) && ::ScreenToClient(m_hWnd, &cursor)) hotRow_ = RowAt(cursor);
    }
    InvalidateRows();
}

void CSimpleScrollMenuComponent::EnsureVisible(int index, bool skipIfVisible, bool update) {
    const int rows = RowCount();
    const int h = RowHeight();
    if (index < 0 || index >= rows || !m_hWnd) return;
    // When the height limit covers all rows there is nothing to scroll. A negative limit never
    // passes this test.
    if (maxHeight_ >= static_cast<long>(rows) * h) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int s = ScrollPosition();
    const int top = client.top + s;
    const int bottom = client.bottom + s;
    int y = index * h;
    if (skipIfVisible && y >= top && y + h <= bottom) return;
    // A row below the view is brought just to the lower edge. With rows of 20, a view of 100 and
    // position 0, row 7 ends at 160, so y becomes 140 + 20 + 0 - 100 = 60 and the view shows 60 to
    // 160. A row above the view goes to the top edge instead.
    if (skipIfVisible && y + h > bottom) y = y + h + top - bottom;
    SetScrollPosition(y, update, false);
}

// ---------------------------------------------------------------------------
// Parent

UIObjectPtr<IUIComponent> CSimpleScrollMenuComponent::ParentComponent() {
    IUIComponent* parent = nullptr;
    if (FAILED(GetParentComponent(&parent)) || !parent) return nullptr;
    return UIObjectPtr<IUIComponent>(parent, false);
}

HWND CSimpleScrollMenuComponent::ParentComponentWindow() { return GetComponentHWND(ParentComponent().get()); }

void CSimpleScrollMenuComponent::FocusParentWindow() {
    if (HWND hwnd = ParentComponentWindow()) ::SetFocus(hwnd);
}

// ---------------------------------------------------------------------------
// Mouse and keys

int CSimpleScrollMenuComponent::RowAt(POINT pt) const {
    if (!m_hWnd) return -1;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, pt)) return -1;
    // Adding the position turns a client y into a place among all rows: y 30 at position 50 with
    // rows of 20 is 80 / 20, row 4. Space below the last row gives -1.
    const int row = (pt.y + ScrollPosition()) / RowHeight();
    return row < RowCount() ? row : -1;
}

void CSimpleScrollMenuComponent::OnWindowPosChanging(WINDOWPOS* pos) {
    // Keeps the list from being activated whenever it is moved, sized or shown through
    // SetWindowPos.
    if (pos) pos->flags |= SWP_NOACTIVATE;
}

void CSimpleScrollMenuComponent::OnVScroll(int code) {
    const core::SendScope scope(*this);
    // UpdateScrollBar and SetScrollPosition send SB_ENDSCROLL after placing the bar themselves, so
    // it must not scroll again.
    if (code != SB_ENDSCROLL) {
        ScrollBy(code);
        InvalidateRows();
    }
    FocusParentWindow();
}

core::EventAnswer CSimpleScrollMenuComponent::OnMouseMoveOverRows(WPARAM wParam, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Windows can send WM_MOUSEMOVE although the cursor has not moved. Without this test such a
    // message would pull the hot row back from where the arrow keys had put it.
    if (pt.x == lastMouse_.x && pt.y == lastMouse_.y) return core::EventAnswer::Handled;
    // The base asks for WM_MOUSELEAVE, which clears the hot row.
    BOOL ignored = FALSE;
    OnMouseMove(wParam, lParam, ignored);
    lastMouse_ = pt;
    const int row = RowAt(pt);
    if (row == hotRow_) return core::EventAnswer::Unhandled;
    SetHotRow(row);
    const core::SendScope scope(*this);
    // The first and last rows hand the focus to the parent; rows between them pass the move on to
    // the parent's window instead. Outside the rows (-1) neither happens.
    if (row == 0 || row == itemCount_ - 1) {
        FocusParentWindow();
    } else if (row != -1) {
        if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_MOUSEMOVE, wParam, lParam);
    }
    return core::EventAnswer::Unhandled;
}

// Remembered so that a mouse move reported for the same point afterwards is dropped.
void CSimpleScrollMenuComponent::OnLButtonDown(POINT pt) { lastMouse_ = pt; }

void CSimpleScrollMenuComponent::OnLButtonUp(POINT pt) {
    lastMouse_ = pt;
    const int row = RowAt(lastMouse_);
    if (row < 0) return;  // below the last row: nothing is chosen
    // Checked first, because ChooseCurrentRow takes the checked row as the one chosen.
    SetCheckRow(row);
    ChooseCurrentRow();
}

void CSimpleScrollMenuComponent::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    BOOL ignored = FALSE;
    OnMouseMove(wParam, lParam, ignored);
    const MouseWheelEventArgs args(wParam, lParam);
    const int s = ScrollPosition();
    // A positive delta is the wheel turned away from the user, which moves towards the first row.
    SetScrollPosition(args.delta > 0 ? s - kWheelStep : s + kWheelStep, true, true);
}

void CSimpleScrollMenuComponent::OnMouseLeave() { SetHotRow(-1); }

void CSimpleScrollMenuComponent::OnSetRedraw(bool redraw) { redraw_ = redraw; }

bool CSimpleScrollMenuComponent::OnKeyDown(WPARAM key, LPARAM lParam) {
    const core::SendScope scope(*this);
    bool handled = true;
    switch (key) {
    case VK_RETURN:
        // Enter without a hot row chooses nothing, yet still counts as handled.
        if (hotRow_ >= 0 && hotRow_ < itemCount_) {
            SetCheckRow(hotRow_);
            ChooseCurrentRow();
        }
        break;
    case VK_LEFT:
        if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_KEYDOWN, key, lParam);
        break;
    case VK_UP:
    case VK_DOWN: {
        // The hot row stops at both ends, where the parent also gets the focus: with five rows,
        // Down from row 3 gives row 4 and focuses the parent, and Down once more stays on 4. From
        // no hot row (-1), Up and Down both lead to row 0.
        int hot = hotRow_ + (key == VK_UP ? -1 : 1);
        if (key == VK_UP && hot <= 0) {
            hot = 0;
            FocusParentWindow();
        } else if (key == VK_DOWN && hot >= itemCount_ - 1) {
            hot = itemCount_ - 1;
            FocusParentWindow();
        }
        // Focusing the parent may have ended the list, so this test has to come before the hot row
        // is written.
        if (!scope.Survived()) return true;
        SetHotRow(hot);
        // Runs after SetHotRow, so the row scrolled into view is the new hot one.
        EnsureVisible(hotRow_, true, true);
        break;
    }
    default:
        handled = false;
        break;
    }
    // Accessibility clients are told after unhandled keys too, but only while the list exists;
    // Enter and Left may both have ended it.
    if (scope.Survived()) {
        ::NotifyWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, hotRow_);
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, hotRow_);
    }
    return handled;
}

void CSimpleScrollMenuComponent::ChooseCurrentRow() {
    // Checked against the rows themselves: "ItemCount" can be overwritten.
    const CScrollMenuItem* item = rows_.GetAt(currentRow_);
    if (!item || !m_hWnd) return;
    // WM_COMMAND carries the ID in its low word only, so an ID of 0x12345 arrives as 0x2345. The
    // high word stays 0, as for a menu choice.
    const long id = core::MapCommandId(item->id.c_str());
    // The command comes back through OnEvent and goes on to the parent,
    // which may destroy this list meanwhile.
    const core::SendScope scope(*this);
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(LOWORD(id), 0), 0);
}

// ---------------------------------------------------------------------------
// Painting

int CSimpleScrollMenuComponent::EffectiveOffset(long stored, const wchar_t* name, int classValue) {
    // -1 stands for "not set": the class-level value of the skin applies.
    return static_cast<int>(GetIntegerValue(stored == -1 ? core::kSkinValueNotSet : stored, name, classValue));
}

RECT CSimpleScrollMenuComponent::RowRect(int row) const {
    RECT client{};
    if (!m_hWnd || !::GetClientRect(m_hWnd, &client)) return RECT{};
    return RowRect(row, client.right);
}

RECT CSimpleScrollMenuComponent::RowRect(int row, int clientWidth) const {
    const int h = RowHeight();
    // Row 3 of height 20 at position 50 gets 60 - 50 = 10 as its top and 30 as its bottom. A row
    // scrolled partly out of view has a negative top.
    const int top = row * h - ScrollPosition();
    return RECT{0, top, clientWidth, top + h};
}

HRESULT CSimpleScrollMenuComponent::UIDrawClient(HDC dc, RECT* rect) {
    if (!dc) return E_INVALIDARG;
    if (rows_.IsEmpty()) return S_OK;
    // With neither a window nor a rectangle the area stays empty, and the range test below ends
    // the painting.
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    else if (rect)
        client = *rect;
    // The rows the client area shows, in the rows' own coordinates.
    const int h = RowHeight();
    const int s = ScrollPosition();
    const int shownTop = client.top + s;
    const int shownBottom = client.bottom + s;
    if (shownBottom <= 0 || shownTop >= RowCount() * h) return S_OK;
    const int first = std::max(shownTop, 0) / h;
    // The lower edge is exclusive, hence the - 1: a view of 100 at position 40 ends at 140, and
    // 139 / 20 gives row 6, while 140 / 20 would add row 7, which is not visible. At position 50
    // the rows drawn are 2 to 7.
    const int last = std::min((shownBottom - 1) / h, RowCount() - 1);
    for (int row = first; row <= last; ++row) DrawRow(dc, row, RowRect(row, client.right));
    return S_OK;
}

void CSimpleScrollMenuComponent::DrawRow(HDC dc, int row, const RECT& rc) {
    const CScrollMenuItem* item = rows_.GetAt(row);
    if (!item) return;
    const bool hot = row == hotRow_;
    // The hot background goes first, since it fills the whole row and would cover the check image
    // and the text. ETO_OPAQUE fills with the background colour, which is put back afterwards.
    if (hot) {
        const COLORREF previous = ::SetBkColor(dc, hotColor_);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        ::SetBkColor(dc, previous);
    }
    if (row == currentRow_) DrawCheckImage(dc, rc);
    DrawRowText(dc, *item, rc, hot, 0);
}

void CSimpleScrollMenuComponent::DrawRowText(HDC dc, const CScrollMenuItem& item, const RECT& rc, bool hot,
                                             int rightInset) {
    RECT text = rc;
    text.left += EffectiveOffset(TextLeft(), L"TextLeft", Skin().textLeft);
    // The inset keeps room free at the right end of the row; DrawRow asks for none.
    text.right -= rightInset;
    text = core::ClampWidthToVirtualScreen(text);

    // Font, background mode and text colour are changed below, so the device context's state is
    // saved for the next row and the caller.
    const WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, hot && highlightTextEnabled_ ? highlightTextColor_ : m_clrText);
    ::DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                m_uTextFormat | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CSimpleScrollMenuComponent::DrawCheckImage(HDC dc, const RECT& rc) {
    if (!checkImage_.Raw()) return;
    // The skin's check image is loaded at the first paint that needs it, and only if no image was
    // assigned.
    if (!checkImage_.IsAssigned() && !checkImage_->HasImage()) {
        const wchar_t* path = Skin().checkImage;
        // A path that does not load is not read at every paint.
        if (path && *path) checkImage_.SetImage(path, false, false);
    }
    Gdiplus::Image* image = GetImagePtr(checkImage_.Holder(), L"CheckImage");
    if (!image) return;
    const int x = rc.left + EffectiveOffset(RenderLeft(), L"RenderLeft", Skin().renderLeft);
    // Centred vertically in the row: between 40 and 60, an image 12 high starts at (100 - 12) / 2
    // = 44.
    core::DrawImageAt(dc, image, x, (rc.top + rc.bottom - static_cast<int>(image->GetHeight())) / 2);
}
