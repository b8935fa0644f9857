// The tab-strip engine: the list of tabs, layout, selection, flashing, the
// message handler and the selection event. The commands are in
// tab_ctrl_template_commands.cpp.
#include "tabs/tab_ctrl_template.h"

#include <algorithm>
#include <utility>

#include "platform/entry_guard.h"

namespace {

// Holds the tabs in one ordered vector and derives the rest from it. Insert, erase and move re-key
// the flash timers before they call the host's list hooks, so the host sees timers and indexes
// already in step. Layout writes the tab rectangles and empties those of tabs scrolled out; hit
// testing, EnsureVisible and drawing read them back. Window messages enter through
// DispatchTabMessage and lead to SelectTab, SetHotTab or the flash countdown. Selection is a state
// of the tab itself, so no separate selected index has to follow a change of the list.
bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

// Keeps the flash timers keyed to the tabs across a change of the list: the
// flashing indexes before the change, and after it the timers of indexes
// that no longer name a flashing tab stopped and those of new ones started.
class CTabCtrlTemplate::FlashRekey {
public:
    // Must be constructed before the list changes, since it records the old indexes here; Finish
    // must follow the change, as nothing is re-keyed on destruction.
    explicit FlashRekey(CTabCtrlTemplate& strip) : strip_(strip), before_(strip.FlashingIndexes()) {}
    FlashRekey(const FlashRekey&) = delete;
    FlashRekey& operator=(const FlashRekey&) = delete;

    // Timers whose index flashes both before and after are left running. With tabs 1 and 2
    // flashing, an insert at the front makes it 2 and 3: timer 1 is stopped, timer 2 runs on for
    // the tab that was 1, and timer 3 is started.
    void Finish() {
        const std::vector<int> after = strip_.FlashingIndexes();
        for (int i : before_)
            if (!Contains(after, i)) strip_.StopTimer(kFlashTimerBase + i);
        for (int i : after)
            if (!Contains(before_, i)) strip_.StartTimer(kFlashTimerBase + i, kFlashPeriodMs);
    }

private:
    CTabCtrlTemplate& strip_;
    std::vector<int> before_;
};

// The derived host is already destroyed when this runs, so its StopTimer override can't be reached
// from here.
CTabCtrlTemplate::~CTabCtrlTemplate() = default;

std::vector<int> CTabCtrlTemplate::FlashingIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < GetCount(); ++i)
        if (m_tabs[i].IsFlashing()) out.push_back(i);
    return out;
}

// ---------------------------------------------------------------------------
// The list

int CTabCtrlTemplate::InsertTab(long width, long height, int index, const wchar_t* text, const wchar_t* imagePath,
                                ULONGLONG param, const wchar_t* tooltip) {
    // The tab is filled in completely before the list is touched, so the text measurement and the
    // image load run against the old list.
    CTabItem tab;
    tab.width = width > 0 ? width : CTabItem::kDefaultSize;
    tab.height = height > 0 ? height : CTabItem::kDefaultSize;
    tab.text = text ? text : L"";
    if (tooltip && *tooltip) {
        tab.tooltip = tooltip;
    } else {
        // Stays all zero when the host doesn't override MeasureText, which gives a width of 0 and
        // no automatic tooltip.
        RECT measured{};
        MeasureText(tab.text, &measured);
        if (measured.right - measured.left > kTooltipTextWidth) tab.tooltip = tab.text;
    }
    tab.param = param;
    if (imagePath && *imagePath) tab.image.SetImage(imagePath, false, false);

    FlashRekey rekey(*this);
    if (index < 0)
        m_tabs.insert(m_tabs.begin(), std::move(tab));
    else
        m_tabs.push_back(std::move(tab));
    rekey.Finish();
    // The hook gets the real position, 0 or the last index, not the index asked for: with 3 tabs
    // before the call, index 1 appends and reports 3. It runs before Relayout, so per-tab data in
    // the host is in step when the layout hooks are called.
    OnTabInserted(index < 0 ? 0 : GetCount() - 1);
    Relayout();
    return 0;
}

// Follows the order of Relayout with SetHotTab put in after the erase, when index already names
// the tab that moved up. If the last tab was erased, index matches none and the unselected tabs
// all become normal. Erasing the selected tab selects no other.
BOOL CTabCtrlTemplate::RemoveTab(int index) {
    if (!RemoveTabAt(index)) return FALSE;
    CalcTotalExtent(nullptr);
    SetHotTab(index);
    Layout();
    PlaceChildButtons();
    UpdateScrollButtons();
    UpdateToolTips();
    if (m_transparentUnusedArea) UpdateUnusedArea();
    return TRUE;
}

// The caller has to run a layout itself: the remaining tabs keep the rectangles they had before
// the erase.
BOOL CTabCtrlTemplate::RemoveTabAt(int index) {
    if (!IsValidIndex(index)) return FALSE;
    FlashRekey rekey(*this);
    m_tabs.erase(m_tabs.begin() + index);
    rekey.Finish();
    OnTabErased(index);
    return TRUE;
}

BOOL CTabCtrlTemplate::RemoveAllTabs() {
    // Has to come before the clear, because the flashing indexes are read from the tabs. With no
    // tab left there is nothing to re-key, so FlashRekey isn't needed.
    for (int i : FlashingIndexes()) StopTimer(kFlashTimerBase + i);
    m_tabs.clear();
    OnTabsCleared();
    GetStripRect(&m_rcStrip);
    m_firstVisible = 0;
    m_highestFirst = 0;
    m_lowestFirst = 0;
    UpdateToolTips();
    return TRUE;
}

// `to` is a gap between tabs, counted before the move, which is why count is accepted. The gap
// right behind the tab (from + 1) would leave it in place and answers FALSE, while from == to
// answers TRUE; neither calls a hook.
BOOL CTabCtrlTemplate::MoveTab(int from, int to) {
    const int count = GetCount();
    if (from < 0 || from >= count || to < 0 || to > count) return FALSE;
    if (from == to) return TRUE;
    if (to == from + 1) return FALSE;
    // Taking the tab out shifts those behind it down by one. Moving 1 to 4 in A B C D E lands at 3
    // and gives A C D B E, with B in front of E; moving 3 to 1 lands at 1 and gives A D B C E.
    const int landed = to > from ? to - 1 : to;
    FlashRekey rekey(*this);
    if (landed > from)
        std::rotate(m_tabs.begin() + from, m_tabs.begin() + from + 1, m_tabs.begin() + landed + 1);
    else
        std::rotate(m_tabs.begin() + landed, m_tabs.begin() + from, m_tabs.begin() + from + 1);
    rekey.Finish();
    OnTabMoved(from, landed);
    EnsureVisible(landed);
    Redraw(nullptr, TRUE);
    return TRUE;
}

// Ends any flash of the chosen tab and makes it the selected one, turning another selected tab
// back to normal. Selecting the tab that is already selected returns -1, because previous is set
// only from a different tab. The loop finishes before OnSelChanged, so the host sees the new
// selection in place.
int CTabCtrlTemplate::SelectTab(int index, BOOL notify, long extra) {
    if (!IsValidIndex(index)) return -1;
    int previous = -1;
    for (int i = 0; i < GetCount(); ++i) {
        CTabItem& tab = m_tabs[i];
        if (i == index) {
            tab.flashTogglesLeft = 0;
            tab.flashHighlight = false;
            StopTimer(kFlashTimerBase + i);
            tab.state = CTabItem::kSelected;
        } else if (tab.state == CTabItem::kSelected) {
            tab.state = CTabItem::kNormal;
            previous = i;
        }
    }
    if (notify) OnSelChanged(previous, index, extra);
    return previous;
}

// A bad index changes no tab and only redraws. EnsureVisible checks the index again, which also
// covers a host that changes the list inside OnSelChanged.
int CTabCtrlTemplate::SelectTabAndShow(int index, BOOL notify, long extra) {
    const int previous = SelectTab(index, notify, extra);
    EnsureVisible(index);
    Redraw(nullptr, TRUE);
    return previous;
}

void CTabCtrlTemplate::EnsureVisible(int index) {
    if (!IsValidIndex(index) || RectInsideRect(m_tabs[index].rect)) return;
    // When everything fits, m_highestFirst is 0 and may lie below m_lowestFirst, for example 0
    // against 2 with two pinned tabs. The max keeps the bounds in order, which std::clamp
    // requires. With bounds 0 and 4, asking for tab 7 scrolls to 4, from where the tabs to the end
    // fit.
    m_firstVisible = std::clamp(index, m_lowestFirst, std::max(m_lowestFirst, m_highestFirst));
    RelayoutAfterScroll();
}

int CTabCtrlTemplate::GetSelectedIndex() const noexcept {
    for (int i = 0; i < GetCount(); ++i)
        if (m_tabs[i].IsSelected()) return i;
    return -1;
}

// Tabs scrolled out have an empty rectangle, which PtInRect never matches. Its right and bottom
// edges are exclusive, so the shared edge of two neighbours belongs to the second one.
int CTabCtrlTemplate::HitTest(POINT pt) {
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc{};
        GetTabRect(i, &rc);
        if (::PtInRect(&rc, pt)) return i;
    }
    return -1;
}

// Compares before writing, so repeated mouse moves over one tab answer FALSE and the callers skip
// the redraw.
BOOL CTabCtrlTemplate::SetHotTab(int index) noexcept {
    BOOL changed = FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        CTabItem& tab = m_tabs[i];
        if (tab.IsSelected()) continue;
        const long state = i == index ? CTabItem::kHot : CTabItem::kNormal;
        if (tab.state != state) {
            tab.state = state;
            changed = TRUE;
        }
    }
    return changed;
}

// The pointer points into m_tabs, so an insert, erase or move can leave it dangling or naming
// another tab. A bad index also sets it to null.
BOOL CTabCtrlTemplate::GetItem(int index, CTabItem** out) noexcept {
    if (!out) return FALSE;
    *out = IsValidIndex(index) ? &m_tabs[index] : nullptr;
    return *out != nullptr;
}

BOOL CTabCtrlTemplate::SetItemAt(int index, const CTabItem& tab) {
    if (!IsValidIndex(index)) return FALSE;
    if (&m_tabs[index] == &tab) return TRUE;
    // The assignment replaces the flash fields along with the rest, so the tab may start or stop
    // flashing and its timer has to follow.
    FlashRekey rekey(*this);
    m_tabs[index] = tab;
    rekey.Finish();
    return TRUE;
}

// A tab without an interface value answers S_OK with a null pointer; E_FAIL is kept for a bad
// index.
HRESULT CTabCtrlTemplate::GetItemParam(int index, IUnknown** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsValidIndex(index)) return E_FAIL;
    *out = m_tabs[index].interfaceParam.get();
    if (*out) (*out)->AddRef();
    return S_OK;
}

// A masked field with a null string is emptied, not skipped. The tooltip and size stay as they are
// even when the text changes, and redrawing is left to the caller.
BOOL CTabCtrlTemplate::ModifyTab(int index, UINT mask, const wchar_t* text, const wchar_t* imagePath,
                                 ULONGLONG param) {
    if (!IsValidIndex(index)) return FALSE;
    CTabItem& tab = m_tabs[index];
    if (mask & kMaskImage) tab.image.SetImage(imagePath ? imagePath : L"", false, false);
    if (mask & kMaskText) tab.text = text ? text : L"";
    if (mask & kMaskParam) tab.param = param;
    return TRUE;
}

BOOL CTabCtrlTemplate::FlashTab(int index, BOOL highlight) {
    if (!IsValidIndex(index)) return FALSE;
    CTabItem& tab = m_tabs[index];
    // Each flash takes two toggles: 2 * 3 = 6 periods of 500 ms, about three seconds. Calling
    // again while the tab flashes sets the count back to 6.
    tab.flashTogglesLeft = 2 * kFlashCount;
    tab.flashHighlight = highlight != FALSE;
    StartTimer(kFlashTimerBase + index, kFlashPeriodMs);
    return TRUE;
}

// Spans from the first tab's top left to the last pinned tab's bottom right, so it is current only
// after a layout. With fewer tabs than the pinned count it answers FALSE. A null out asks only
// whether there is a pinned area.
BOOL CTabCtrlTemplate::GetPinnedTabsRect(RECT* out) const noexcept {
    const int pinned = m_pinnedCount;
    if (pinned <= 0 || GetCount() == 0 || GetCount() < pinned) return FALSE;
    if (out) {
        const RECT& first = m_tabs[0].rect;
        const RECT& last = m_tabs[pinned - 1].rect;
        *out = RECT{first.left, first.top, last.right, last.bottom};
    }
    return TRUE;
}

BOOL CTabCtrlTemplate::RectInsideRect(const RECT& tabRect) const noexcept {
    if (::IsRectEmpty(&tabRect)) return FALSE;
    // Both corners are moved in by one because PtInRect excludes the right and bottom edges. A tab
    // ending at 200 in a strip ending at 200 is tested at 199 and counts as inside.
    const POINT topLeft{tabRect.left + 1, tabRect.top + 1};
    const POINT bottomRight{tabRect.right - 1, tabRect.bottom - 1};
    return ::PtInRect(&m_rcStrip, topLeft) && ::PtInRect(&m_rcStrip, bottomRight);
}

// ---------------------------------------------------------------------------
// Layout

void CTabCtrlTemplate::Relayout() {
    CalcTotalExtent(nullptr);
    // Layout comes before the hooks below because it sets the rectangles, the visible range and
    // the scroll bounds that a host can read in them.
    Layout();
    PlaceChildButtons();
    UpdateScrollButtons();
    UpdateToolTips();
    if (m_transparentUnusedArea) UpdateUnusedArea();
}

void CTabCtrlTemplate::RelayoutAfterScroll() {
    Layout();
    UpdateScrollButtons();
    UpdateToolTips();
    if (m_transparentUnusedArea) UpdateUnusedArea();
}

// Advances `at` to the tab's far edge, so consecutive calls put tabs side by side without gaps.
// Across the strip the tab takes the full extent of m_rcStrip.
void CTabCtrlTemplate::Place(CTabItem& tab, long& at) const noexcept {
    if (m_horizontal) {
        tab.rect = RECT{at, m_rcStrip.top, at + tab.width, m_rcStrip.bottom};
        at = tab.rect.right;
    } else {
        tab.rect = RECT{m_rcStrip.left, at, m_rcStrip.right, at + tab.height};
        at = tab.rect.bottom;
    }
}

// Works from m_rcStrip as it stands and doesn't ask GetStripRect, so the strip has to be set
// beforehand. Pinned tabs are placed first, then the tabs from m_firstVisible on until one
// overruns the end.
BOOL CTabCtrlTemplate::Layout() {
    const int count = GetCount();
    const int pinnedCount = std::max(m_pinnedCount, 0);
    const int pinned = std::min(pinnedCount, count);
    m_highestFirst = 0;
    m_lowestFirst = pinnedCount <= count ? pinnedCount : 0;

    long pinnedSize = 0;
    for (int i = 0; i < pinned; ++i) pinnedSize += SizeOf(m_tabs[i]);
    const long start = m_horizontal ? m_rcStrip.left : m_rcStrip.top;
    const long end = m_horizontal ? m_rcStrip.right : m_rcStrip.bottom;
    const long room = end - start - pinnedSize;
    long sum = 0;
    // Adds sizes from the last tab backwards to find the smallest first index from which the tail
    // fits. With six tabs of 60, a strip of 200 and none pinned, the sum reaches 240 at tab 2, so
    // m_highestFirst becomes 3. If all fit, it stays 0.
    for (int i = count - 1; i >= 0; --i) {
        sum += SizeOf(m_tabs[i]);
        if (sum > room) {
            m_highestFirst = i + 1;
            break;
        }
    }
    // A scroll position out of range goes back to the start, not to the nearest bound. Pinned tabs
    // that leave m_highestFirst below m_lowestFirst end up here too.
    if (m_firstVisible < m_lowestFirst || m_firstVisible > m_highestFirst) m_firstVisible = m_lowestFirst;

    long at = start;
    for (int i = 0; i < pinned; ++i) Place(m_tabs[i], at);
    int cutOff = count;
    // Starting no lower than pinned keeps pinned tabs from being placed a second time.
    for (int i = std::max(m_firstVisible, pinned); i < count; ++i) {
        Place(m_tabs[i], at);
        // A tab that would cross the end is hidden whole, not clipped; one ending exactly at the
        // end stays. In the example above, scrolled to 0, tab 3 would reach 240, so m_lastVisible
        // becomes 2.
        if (at > end) {
            cutOff = i;
            break;
        }
    }
    m_lastVisible = cutOff - 1;
    // Clears rectangles left from an earlier scroll position, without which HitTest would still
    // find the hidden tabs.
    for (int i = pinned; i < std::min(m_firstVisible, count); ++i) m_tabs[i].rect = RECT{};
    for (int i = cutOff; i < count; ++i) m_tabs[i].rect = RECT{};
    return GetPinnedTabsRect(nullptr);
}

// With a null out the computed extent is dropped and the call serves only for its Redraw.
void CTabCtrlTemplate::CalcTotalExtent(RECT* out) {
    RECT rc{};
    GetStripRect(&rc);
    long sum = 0;
    for (const CTabItem& tab : m_tabs) sum += SizeOf(tab);
    if (m_horizontal)
        rc.right = rc.left + sum;
    else
        rc.bottom = rc.top + sum;
    if (out) *out = rc;
    Redraw(nullptr, TRUE);
}

BOOL CTabCtrlTemplate::LayoutEqual() {
    GetStripRect(&m_rcStrip);
    const int count = GetCount();
    if (count == 0) return FALSE;
    const long start = m_horizontal ? m_rcStrip.left : m_rcStrip.top;
    const long end = m_horizontal ? m_rcStrip.right : m_rcStrip.bottom;
    // Integer division leaves the remainder unused at the end: three tabs in 200 get 66 each and
    // stop at 198. The share overwrites both width and height, so later layouts use it as well.
    const long share = (end - start) / count;
    long at = start;
    for (CTabItem& tab : m_tabs) {
        tab.width = share;
        tab.height = share;
        Place(tab, at);
    }
    Redraw(nullptr, TRUE);
    return TRUE;
}

void CTabCtrlTemplate::GetItemRect(const CTabItem* tab, RECT* out) {
    // Matches by address, so a copy of a tab isn't recognised; out is then left untouched.
    if (tab && out && tab >= m_tabs.data() && tab < m_tabs.data() + m_tabs.size()) *out = tab->rect;
}

void CTabCtrlTemplate::GetTabRect(int index, RECT* out) {
    if (out && IsValidIndex(index)) *out = m_tabs[index].rect;
}

BOOL CTabCtrlTemplate::DrawAll(HDC dc, BOOL drawStates) {
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc{};
        GetTabRect(i, &rc);
        CTabItem& tab = m_tabs[i];
        if (drawStates) {
            DrawItem(dc, i, tab, rc);
        } else {
            // Draws the tab as normal and puts its state back afterwards. DrawItem must not change
            // the list here, since tab still refers into m_tabs.
            const long state = std::exchange(tab.state, CTabItem::kNormal);
            DrawItem(dc, i, tab, rc);
            tab.state = state;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Messages

HRESULT CTabCtrlTemplate::DispatchTabMessage(IUIComponent* /*sender*/, UINT msg, HWND hwnd, WPARAM wParam,
                                             LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CTabCtrlTemplate::DispatchTabMessage", [&]() -> HRESULT {
        // The casts to short keep the sign: coordinates can be negative, and a low word of 0xFFFF
        // means -1, not 65535.
        const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        switch (msg) {
        case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); *handled = TRUE; break;
        // Leaves handled FALSE even for a flash timer; the outcome is in result, 0 for a counted
        // toggle and -1 otherwise.
        case WM_TIMER: *result = OnFlashTimer(wParam); break;
        case WM_MOUSEMOVE: OnMouseMove(pt, hwnd); *handled = TRUE; break;
        case WM_LBUTTONDOWN: *handled = OnLButtonDown(pt) ? TRUE : FALSE; break;
        case WM_LBUTTONUP: m_leftButtonDown = false; *handled = TRUE; break;
        case WM_RBUTTONDOWN: *handled = TRUE; break;
        case WM_RBUTTONUP: OnRButtonUp(pt); *handled = TRUE; break;
        case WM_MOUSELEAVE: OnMouseLeave(); *handled = TRUE; break;
        default: break;
        }
        return S_OK;
    });
}

void CTabCtrlTemplate::OnKeyDown(UINT vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: SelectAdjacent(vk); break;
    case VK_TAB:
        // The high bit of GetKeyState is set while the key is down. Tab without Ctrl does nothing
        // here.
        if ((::GetKeyState(VK_LCONTROL) & 0x8000) || (::GetKeyState(VK_RCONTROL) & 0x8000))
            SelectAdjacent(m_horizontal ? VK_RIGHT : VK_DOWN);
        break;
    default: break;
    }
}

// Arrow keys across the strip's direction are ignored. Of four tabs, next from 3 wraps to 0 and
// previous from 0 wraps to 3. With no selection (-1), next gives 0 and previous gives -2, which
// wraps to the last tab.
void CTabCtrlTemplate::SelectAdjacent(UINT vk) {
    const UINT previousKey = m_horizontal ? VK_LEFT : VK_UP;
    const UINT nextKey = m_horizontal ? VK_RIGHT : VK_DOWN;
    if (vk != previousKey && vk != nextKey) return;
    const int count = GetCount();
    int target = GetSelectedIndex() + (vk == nextKey ? 1 : -1);
    if (target >= count) target = 0;
    if (target < 0) target = count - 1;
    SelectTabAndShow(target, TRUE, 1);
}

long CTabCtrlTemplate::OnFlashTimer(UINT_PTR id) {
    // Must precede the subtraction, which would wrap around for a smaller unsigned id.
    if (id < kFlashTimerBase) return -1;
    const UINT_PTR offset = id - kFlashTimerBase;
    // A timer whose index names no flashing tab has outlived its flash.
    if (offset >= m_tabs.size() || !m_tabs[offset].IsFlashing()) {
        StopTimer(id);
        return -1;
    }
    CTabItem& tab = m_tabs[offset];
    --tab.flashTogglesLeft;
    // A flashing tab that is scrolled out has no rectangle to invalidate, so null is passed
    // instead.
    Redraw(::IsRectEmpty(&tab.rect) ? nullptr : &tab.rect, TRUE);
    if (tab.flashTogglesLeft == 0) StopTimer(id);
    return 0;
}

void CTabCtrlTemplate::OnMouseMove(POINT pt, HWND hwnd) {
    if (SetHotTab(HitTest(pt))) {
        Redraw(nullptr, TRUE);
        // A leave request ends once WM_MOUSELEAVE has been delivered, so it is made again when the
        // hot tab changes. Without that message the hot tab would stay lit after the mouse has
        // gone.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

// The return value becomes the message's handled flag: a click beside the tabs is left to others,
// though the button still counts as down.
bool CTabCtrlTemplate::OnLButtonDown(POINT pt) {
    m_leftButtonDown = true;
    if (m_tabs.empty()) return false;
    const int hit = HitTest(pt);
    if (hit < 0) return false;
    if (hit != GetSelectedIndex()) {
        SelectTab(hit, TRUE, 1);
        Redraw(nullptr, TRUE);
        OnTabClicked();
    } else if (m_allowSelectNone) {
        // Clicking the selected tab deselects it without calling OnSelChanged or OnTabClicked.
        m_tabs[hit].state = CTabItem::kNormal;
        Redraw(nullptr, TRUE);
    }
    return true;
}

// Selects like a left click but without OnTabClicked, and a right click on the selected tab never
// deselects it.
void CTabCtrlTemplate::OnRButtonUp(POINT pt) {
    if (!m_rightClickSelects || m_tabs.empty()) return;
    const int hit = HitTest(pt);
    if (hit < 0 || hit == GetSelectedIndex()) return;
    SelectTab(hit, TRUE, 1);
    Redraw(nullptr, TRUE);
}

// A strip on its own clears its hot tab when the mouse leaves.
void CTabCtrlTemplate::OnMouseLeave() {
    if (SetHotTab(-1)) Redraw(nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// The selection event

HRESULT CTabCtrlTemplate::FireTabEvent(IUIComponent* target, IUIComponent* sender, int oldIndex, int newIndex,
                                       long extra) {
    if (!target || !sender) return -1;
    // Owns the string that record.controlId points to, so it has to live until the send returns,
    // as does the record on the stack.
    _bstr_t controlId;
    GetControlId(controlId);
    TabEventRecord record{};
    record.sender = sender;
    record.padding = 0;
    record.oldIndex = oldIndex;
    record.newIndex = newIndex;
    // An empty _bstr_t can convert to a null pointer; the receiver gets an empty string instead.
    record.controlId = controlId.length() ? static_cast<const wchar_t*>(controlId) : L"";
    record.extra = extra;
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return E_OUTOFMEMORY;
    XParamSetuiMsg(bag, kSelChangedEvent);
    XParamSetwParam(bag, reinterpret_cast<WPARAM>(&record));
    XParamSetlParam(bag, 0);
    // The receiver may drop its last reference while it handles the event.
    const UIObjectPtr<IUIComponent> held(target);
    return held->UISendMessage(XParamGetuiMsg(bag), bag.get());
}
