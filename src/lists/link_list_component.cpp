/*
 * Shows a vertical list of button and link items between two scroll arrows in one window. items_
 * holds the two arrows first and the list items after them, so the arrows must exist before an
 * item is added. Items come from an XML file once the window is created, or one at a time by
 * command; a layout pass then places them unscrolled and counts the rows that fit. Scrolling moves
 * an offset and leaves the item rectangles alone, so painting, hit-testing, invalidation and
 * tooltips each apply the shift. The mouse handlers share the hot index and pressed flag, and a
 * timer steps the fades.
 */
#include "lists/link_list_component.h"

#include <commctrl.h>

#include <cstddef>

#include "core/notification.h"

#include "atl/atlbase.h"
#include "atl/atlgdi.h"
#include "core/com_error.h"
#include "core/core_services.h"
#include "core/creation_timing.h"
#include "core/property_map_builder.h"
#include "core/window_tool_tip.h"
#include "core/property_values.h"
#include "vuruzo/skin.h"
#include "vuruzo/ui_loader.h"

IMPLEMENT_UI_COMPONENT_CLASS(CLinkListComponent, L"LinkListComponent");

// Ties each numeric property ID, most of them also with a name, to a getter and setter pair. The
// image settings go straight to background_, the same object whose file GetBackground and
// SetBackground handle.
void CLinkListComponent::BuildPropertyMap() {
    using C = CLinkListComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(649, L"EnableFadeEffect", &C::GetFadeEnabled, &C::SetFadeEnabled)
        .Named(686, L"ItemsConfig", &C::GetItemsConfig, &C::SetItemsConfig)
        .Named(688, L"IconWidth", &C::GetIconWidth, &C::SetIconWidth)
        .Named(689, L"IconHeight", &C::GetIconHeight, &C::SetIconHeight)
        .Named(299, L"ItemWidth", &C::GetItemWidth, &C::SetItemWidth)
        .Named(295, L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight)
        .Named(64, L"ButtonInterval", &C::GetInterval, &C::SetInterval)
        .Named(249, L"HotTextColor", &C::GetHotTextColor, &C::SetHotTextColor)
        .Named(256, L"IOFilter", &C::GetIOFilter, &C::SetIOFilter)
        .ById(900, &C::GetBackground, &C::SetBackground)
        .ImageSettings<C, &C::background_>({904, 901, 902, 903, 905, 906})
        .FinishWindow();
}

namespace {

using core::PointOf;


// An empty string stands for a failed read, a missing value and an empty attribute alike.
std::wstring Attribute(dazuve::IXmlElement* element, const wchar_t* name) {
    BSTR value = nullptr;
    const HRESULT hr = element->GetAttribute(name, &value);
    // Takes ownership before the result is checked, so the BSTR is freed on the failure path as
    // well.
    const _bstr_t owned(value, false);
    if (FAILED(hr) || !value) return std::wstring();
    return std::wstring(value, owned.length());
}

// The fallback covers both cases: it is handed to the element for its own use and returned here
// when the call fails.
int IntAttribute(dazuve::IXmlElement* element, const wchar_t* name, int fallback) {
    long value = fallback;
    if (FAILED(element->GetAttributeInt(name, fallback, &value))) return fallback;
    return static_cast<int>(value);
}

// A failed read gives 0, which is also the COLORREF for black.
COLORREF ColourAttribute(dazuve::IXmlElement* element, const wchar_t* name) {
    COLORREF value = 0;
    if (FAILED(element->GetAttributeColor(name, 0, &value))) return 0;
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CLinkListComponent::CLinkListComponent() { m_dwStyle = CLinkListWindowImpl::GetWndStyle(0); }

CLinkListComponent::~CLinkListComponent() = default;

// Accepts any index and returns null outside the list. The mouse code relies on this, because hot_
// is -1 when nothing is under the pointer.
CLinkListItem* CLinkListComponent::Item(int index) const noexcept {
    return index >= 0 && index < ItemCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// Items are loaded before the timer starts. If nothing is fading, the first tick stops the timer
// again.
void CLinkListComponent::OnWindowCreated(core::CreationSource) {
    LoadItems();
    StartFadeTimer();
}

// ---------------------------------------------------------------------------
// Properties

long CLinkListComponent::GetBackground(VARIANT* out) {
    const wchar_t* file = background_.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CLinkListComponent::SetBackground(VARIANT value) {
    // A value that is not a string, or a null string, is not rejected: it sets an empty image path
    // and the call still returns S_OK.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    background_.SetImage(path, false, m_bColorize != FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The items

std::wstring CLinkListComponent::Localized(const std::wstring& text) {
    // A leading ~ marks a string table key: "~Open" is looked up as "Open", while "Open" is shown
    // as it stands.
    if (text.empty() || text[0] != L'~') return text;
    const std::wstring key = text.substr(1);
    try {
        const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
        return core::LoadStringByKey(table, _bstr_t(key.c_str())).GetString();
    } catch (...) {
        // A key the table cannot resolve shows as the key; the other items
        // still load.
        platform::ReportCurrentException("CLinkListComponent::Localized");
        return key;
    }
}

// Returns null for a type other than "Button" or "Link", and the caller must allow for that. The
// match is case-sensitive.
std::unique_ptr<CLinkListItem> CLinkListComponent::MakeItem(const LinkListItemInfo& info) {
    std::unique_ptr<CLinkListItem> item;
    if (info.type == L"Button")
        item = std::make_unique<CLinkListButton>();
    else if (info.type == L"Link")
        item = std::make_unique<CLinkListLink>();
    else
        return item;
    item->SetId(info.id.c_str());
    item->SetText(info.text.c_str(), info.textX, info.textY);
    item->SetToolTip(info.toolTip.c_str());
    item->SetSize(info.width, info.height);
    item->SetIcon(info.icon.c_str(), info.iconFrames, info.iconX, info.iconY);
    item->SetEnabled(info.enabled);
    item->SetVisible(info.visible);
    // The item is given the address of the component's member, so all items and both arrows draw
    // on one shared background setting.
    item->SetBackground(&background_);
    item->SetTextColor(m_clrText);
    item->SetHotTextColor(static_cast<COLORREF>(hotTextColour_));
    // Font and text colours are the component's values at the time the item is made.
    item->SetFont(GetCurrentFont());
    return item;
}

void CLinkListComponent::AddArrow(const wchar_t* id, const wchar_t* image) {
    RECT client{};
    // Items can be appended before there is a window. The width is then 0 here, and Layout sets
    // the real one.
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    auto arrow = std::make_unique<CLinkListButton>();
    arrow->SetId(id);
    // Arrows start hidden; Layout shows them when the list does not fit.
    arrow->SetVisible(false);
    arrow->SetIcon(image, kArrowFrames, 0, 0);
    arrow->SetBackground(&background_);
    arrow->SetSize(client.right - client.left, kArrowHeight);
    items_.push_back(std::move(arrow));
}

// Must run before any list item is added. The order matters too: the other methods find the arrows
// by the fixed indexes kUpArrow and kDownArrow.
void CLinkListComponent::EnsureArrows() {
    if (!items_.empty()) return;
    AddArrow(kUpArrowId, kUpArrowImage);
    AddArrow(kDownArrowId, kDownArrowImage);
}

// Adds the file's items behind whatever is already in items_; it does not clear the list first.
void CLinkListComponent::LoadItems() {
    EnsureArrows();
    if (itemsFile_.empty()) return;

    // Records are collected in full before any becomes an item, so a file that fails halfway adds
    // none of its items.
    std::vector<LinkListItemInfo> records;
    try {
        ReadItemsFile(records);
    } catch (...) {
        // A file that cannot be read leaves the arrows only.
        platform::ReportCurrentException("CLinkListComponent::LoadItems");
        return;
    }
    for (LinkListItemInfo& info : records) {
        info.text = Localized(info.text);
        info.toolTip = Localized(info.toolTip);
        // A record with an unknown type is skipped and the rest still load.
        if (std::unique_ptr<CLinkListItem> item = MakeItem(info)) items_.push_back(std::move(item));
    }
}

// Throws on a missing service, an unreadable file or a failed root lookup; LoadItems catches it. A
// document without a root yields no records.
void CLinkListComponent::ReadItemsFile(std::vector<LinkListItemInfo>& records) {
    const ATL::CString path = MakeAbsoluteThemePath(itemsFile_.c_str());
    const ATL::CComPtr<dazuve::ICore> core = core::GetDaZuvePtr();
    if (!core) _com_issue_error(E_POINTER);
    ATL::CComPtr<dazuve::IXmlDocument> doc;
    core->CreateObject(dazuve::kXmlDocumentClsid, nullptr, __uuidof(dazuve::IXmlDocument),
                       reinterpret_cast<void**>(&doc));
    // The result of CreateObject is not kept, so the pointer itself tells whether the document was
    // made.
    if (!doc) _com_issue_error(E_POINTER);
    kt::ThrowIfFailed(FromXmlFileEx(doc, path.GetString()));

    ATL::CComPtr<dazuve::IXmlElement> root;
    kt::ThrowIfFailed(doc->GetRoot(&root));
    if (!root) return;
    ATL::CComPtr<dazuve::IXmlElement> element;
    root->GetFirstChild(L"item", &element);
    // A null element ends the loop, whether the siblings ran out or the lookup failed.
    while (element) {
        LinkListItemInfo info;
        info.type = Attribute(element, L"strItemType");
        info.id = Attribute(element, L"strItemID");
        // Passing the field as its own fallback keeps the LinkListItemInfo default when the
        // attribute cannot be read.
        info.width = IntAttribute(element, L"nItemWidth", info.width);
        info.height = IntAttribute(element, L"nItemHeight", info.height);
        info.text = Attribute(element, L"strText");
        info.toolTip = Attribute(element, L"strToolTip");
        info.icon = Attribute(element, L"strIcon");
        info.iconFrames = IntAttribute(element, L"nIconStateCount", info.iconFrames);
        info.enabled = IntAttribute(element, L"bEnable", 1) != 0;
        info.visible = IntAttribute(element, L"bVisible", 1) != 0;
        info.textX = IntAttribute(element, L"xTextOffset", 0);
        info.textY = IntAttribute(element, L"yTextOffset", 0);
        info.iconX = IntAttribute(element, L"xIconOffset", 0);
        info.iconY = IntAttribute(element, L"yIconOffset", 0);
        info.textColour = ColourAttribute(element, L"clrTextColor");
        info.hotTextColour = ColourAttribute(element, L"clrHotTextColor");
        records.push_back(std::move(info));
        // A fresh pointer for each step: CComPtr's address operator expects an empty pointer and
        // does not release what it already holds.
        ATL::CComPtr<dazuve::IXmlElement> next;
        element->GetNextSibling(L"item", &next);
        element = next;
    }
}

// ---------------------------------------------------------------------------
// Layout and scrolling

int CLinkListComponent::MaxScroll() const noexcept {
    // With 10 entries in items_, kFirstListItem at 2 and 5 rows shown, the largest offset is 10 -
    // 5 - 2 = 3. It depends on shownCount_, so it is current only after Layout.
    const int max = ItemCount() - shownCount_ - kFirstListItem;
    return max > 0 ? max : 0;
}

// With kFirstListItem at 2, offset 3 and 5 rows shown, indexes 5 to 9 qualify. Arrow indexes never
// do, so callers treat those separately.
bool CLinkListComponent::IsShownListItem(int index) const noexcept {
    return index >= kFirstListItem + scrollOffset_ && index < kFirstListItem + scrollOffset_ + shownCount_ &&
           index < ItemCount();
}

RECT CLinkListComponent::ShownRect(int index) const noexcept {
    const CLinkListItem* item = Item(index);
    if (!item) return RECT{};
    // Item rectangles hold the unscrolled position. List items are moved up by the scroll shift to
    // where they appear, and the arrows stay put.
    RECT rc = item->GetRect();
    if (index >= kFirstListItem) ::OffsetRect(&rc, 0, -ScrollShift());
    return rc;
}

void CLinkListComponent::Layout() {
    // A non-empty items_ has the arrows at its front, since LoadItems and CmdAppendItem both call
    // EnsureArrows first.
    if (items_.empty() || !HasWindow()) return;
    const int n = ItemCount();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const WTL::CClientDC dc(m_hWnd);

    // n counts the two arrows, so there are n - 2 rows with n - 1 gaps around them. Three items (n
    // = 5) with interval 4 and height 20 need 4*4 + 3*20 = 76 plus both arrows.
    const bool arrows = (n - 1) * interval_ + (n - 2) * itemHeight_ + 2 * kArrowHeight > client.bottom - client.top;
    CLinkListItem* up = items_[kUpArrow].get();
    CLinkListItem* down = items_[kDownArrow].get();
    up->SetSize(client.right - client.left, kArrowHeight);
    down->SetSize(client.right - client.left, kArrowHeight);
    up->Layout(client.left, client.top, dc);
    down->Layout(client.left, client.bottom - kArrowHeight, dc);
    up->SetVisible(arrows);
    down->SetVisible(arrows);

    shownCount_ = 0;
    for (int i = kFirstListItem; i < n; ++i) {
        // Rows start below the up arrow's strip even when the arrows are hidden, and the scroll
        // offset is left out on purpose.
        const int y = client.top + interval_ + kArrowHeight + (i - kFirstListItem) * RowPitch();
        CLinkListItem* item = items_[static_cast<size_t>(i)].get();
        item->Layout(client.left, y, dc);
        item->SetVisible(true);
        // Counts a row only if it and the gap below it end strictly above the down arrow's strip.
        // The count is taken from unscrolled positions and reused at each offset.
        if (y + itemHeight_ + interval_ < client.bottom - kArrowHeight) ++shownCount_;
    }

    // Has to follow the count, which MaxScroll reads. If 8 rows go from 5 shown to 7, the maximum
    // drops from 3 to 1 and an offset of 3 is pulled back to 1, so no blank rows are left at the
    // end.
    if (scrollOffset_ > MaxScroll()) scrollOffset_ = MaxScroll();
    UpdateArrows();
    // Comes last because the tooltip rectangles use the final offset and row count.
    RebuildToolTips();
}

void CLinkListComponent::UpdateArrows() {
    if (items_.size() < kFirstListItem) return;
    const int max = MaxScroll();
    bool upEnabled = true;
    bool downEnabled = true;
    if (scrollOffset_ >= max) {
        upEnabled = false;
    } else if (scrollOffset_ == 0) {
        downEnabled = false;
    }
    items_[kUpArrow]->SetEnabled(upEnabled);
    items_[kDownArrow]->SetEnabled(downEnabled);
}

// Forward raises the offset and brings later items into view. At either end it returns early,
// without a repaint.
void CLinkListComponent::Scroll(bool forward) {
    if (forward) {
        if (scrollOffset_ >= MaxScroll()) return;
        ++scrollOffset_;
    } else {
        if (scrollOffset_ <= 0) return;
        --scrollOffset_;
    }
    UpdateArrows();
    // Tool rectangles are fixed when added, so a new offset means registering them again.
    RebuildToolTips();
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CLinkListComponent> CLinkListComponent::Commands() {
    static const core::CommandEntry<CLinkListComponent> entries[] = {
        {kCmdLayout, &CLinkListComponent::CmdLayout, core::kRunsWithoutBag},
        {kCmdAppendItem, &CLinkListComponent::CmdAppendItem, E_POINTER},
    };
    return entries;
}

// Callers use this to place items they have appended, because CmdAppendItem does neither a layout
// nor a repaint.
HRESULT CLinkListComponent::CmdLayout(const IXParamPtr&) {
    Layout();
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return S_OK;
}

// Items added here have no place and do not count as shown until the next layout. The text is
// taken as given, without the ~ lookup that file items get.
HRESULT CLinkListComponent::CmdAppendItem(const IXParamPtr& bag) {
    // The list's sizes are the ones used, and the caller sees them.
    xparam::SetInt(bag, L"nItemWidth", itemWidth_);
    xparam::SetInt(bag, L"nItemHeight", itemHeight_);
    LinkListItemInfo info;
    info.type = static_cast<const wchar_t*>(xparam::GetStr(bag, L"strItemType"));
    // Checked before anything is added, so MakeItem cannot return null further down.
    if (info.type != L"Button" && info.type != L"Link") return E_FAIL;
    const auto text = [&](const wchar_t* key) {
        const _bstr_t value = xparam::GetStr(bag, key);
        return std::wstring(value.length() ? static_cast<const wchar_t*>(value) : L"");
    };
    info.id = text(L"strItemID");
    info.text = text(L"strText");
    info.textX = xparam::GetLong(bag, L"xTextOffset");
    info.textY = xparam::GetLong(bag, L"yTextOffset");
    info.toolTip = text(L"strToolTip");
    info.width = xparam::GetLong(bag, L"nItemWidth");
    info.height = xparam::GetLong(bag, L"nItemHeight");
    info.icon = text(L"strIcon");
    // An entry missing from the bag reads as 0, unlike the file path, which keeps the
    // LinkListItemInfo default.
    info.iconFrames = xparam::GetLong(bag, L"nIconStateCount");
    info.iconX = xparam::GetLong(bag, L"xIconOffset");
    info.iconY = xparam::GetLong(bag, L"yIconOffset");
    EnsureArrows();
    items_.push_back(MakeItem(info));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CLinkListComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_CREATE: return result = 0, A::Handled;
    case WM_DESTROY: OnDestroy(); return result = 0, A::Handled;
    // Answers Default so that the usual size handling still takes place after the layout.
    case WM_SIZE: Layout(); return A::Default;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(e.lParam)); return A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(); return A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(e.lParam)); return A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return A::Handled;
    case WM_TIMER:
        // Ticks with another timer ID are also reported as handled, but do nothing.
        if (e.wParam == kFadeTimer) FadeTick();
        return A::Handled;
    case WM_SETCURSOR: return OnSetCursor() ? A::Handled : A::Default;
    case UIMSG_CREATE_FINISHED: OnCreateFinished(e.sender, e.wParam); return A::Handled;
    default: return RelayNotification(e, result);
    }
}

core::EventAnswer CLinkListComponent::RelayNotification(const core::UIEvent& e, long& result) {
    long relayed = 0;
    BOOL handled = FALSE;
    const HRESULT hr =
        CIOFilterImpl<CLinkListComponent>::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam, e.lParam, &relayed,
                                                         &handled);
    // result is written only when the filter succeeded and claimed the event; otherwise the
    // caller's value stays as it was.
    if (SUCCEEDED(hr) && handled) {
        result = relayed;
        return core::EventAnswer::Handled;
    }
    return core::EventAnswer::Default;
}

void CLinkListComponent::OnCreateFinished(IUIComponent* sender, WPARAM wParam) {
    // Acts only when wParam carries the sender's own pointer; any other finished message is
    // ignored.
    if (wParam != reinterpret_cast<WPARAM>(sender)) return;
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CLinkListComponent::DispatchEvent", 41);
    Layout();
}

void CLinkListComponent::OnDestroy() {
    StopFadeTimer();
    // The tooltip is a popup owned by this window, so the system may already have destroyed it;
    // the handle is tested first.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
}

// Returns the index of the first match, or -1. Arrows sit at the front of items_ and are tested
// before the list.
int CLinkListComponent::HitTest(POINT p) {
    for (int i = 0; i < ItemCount(); ++i) {
        CLinkListItem* item = items_[static_cast<size_t>(i)].get();
        if (!item->IsVisible()) continue;
        // List items answer where they show; only the shown ones count.
        if (i >= kFirstListItem && !IsShownListItem(i)) continue;
        POINT at = p;
        // Moves the point instead of the item: with a shift of 50, a row laid out at y 150 shows
        // at 100, and a click at 105 is tested as 155.
        if (i >= kFirstListItem) at.y += ScrollShift();
        if (item->HitTest(at, nullptr)) return i;
    }
    return -1;
}

// Takes any index, including -1 and hidden rows, and does nothing for those, so callers need not
// check.
void CLinkListComponent::InvalidateItem(int index, bool erase) {
    if (!HasWindow() || !Item(index)) return;
    // A list item scrolled out of view is not repainted.
    if (index >= kFirstListItem && !IsShownListItem(index)) return;
    const RECT rc = ShownRect(index);
    ::InvalidateRect(m_hWnd, &rc, erase ? TRUE : FALSE);
}

void CLinkListComponent::OnMouseMove(POINT p) {
    // Leave tracking is a one-shot request to the system. tracking_ avoids asking again on each
    // move, and OnMouseLeave clears it.
    if (!tracking_ && HasWindow()) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        if (::TrackMouseEvent(&track)) tracking_ = true;
    }
    // While the button is down hot_ stays on the pressed item, so that OnLButtonUp can compare it
    // with the item under the release point.
    if (pressed_) return;
    const int previous = hot_;
    const int now = HitTest(p);
    if (now == previous) return;
    hot_ = now;
    if (CLinkListItem* old = Item(previous)) {
        // A fade-out and repaint follow only when SetState returns true.
        if (old->SetState(CLinkListItem::kNormal)) {
            if (fadeEnabled_) old->FadeOut(), StartFadeTimer();
            InvalidateItem(previous);
        }
    }
    if (CLinkListItem* item = Item(hot_)) {
        if (fadeEnabled_) item->FadeIn(), StartFadeTimer();
        InvalidateItem(hot_);
    }
}

// Uses the hot_ set by the last mouse move; the click position is not tested again.
void CLinkListComponent::OnLButtonDown() {
    pressed_ = true;
    if (CLinkListItem* item = Item(hot_)) {
        if (item->SetState(CLinkListItem::kPressed)) InvalidateItem(hot_);
    }
}

void CLinkListComponent::OnLButtonUp(POINT p) {
    // Saved before the flag is cleared, because a release without a press in this window must not
    // count as a click.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (HasWindow() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    const int previous = hot_;
    hot_ = HitTest(p);
    // A click needs press and release on the same item. A release over empty space gives -1 and is
    // excluded even if hot_ was already -1.
    if (hot_ == previous && hot_ >= 0 && wasPressed) {
        if (hot_ == kUpArrow) {
            // The up arrow scrolls forward, matching UpdateArrows, which disables it once the
            // offset reaches the maximum.
            Scroll(true);
        } else if (hot_ == kDownArrow) {
            Scroll(false);
        } else {
            CLinkListItem* item = Item(hot_);
            // A command ID of -1 means the item has nothing to send.
            if (item->IsVisible() && item->IsEnabled() && item->GetCommandId() != -1) {
                // The click may destroy the list: nothing is touched after it
                // unless the window survived.
                core::SendScope scope(*this);
                item->OnClick(m_hWnd);
                if (!scope.Survived()) return;
            }
        }
    } else if (hot_ != previous) {
        CLinkListItem* old = Item(previous);
        if (old && old->IsVisible() && old->IsEnabled()) {
            old->SetState(CLinkListItem::kNormal);
            InvalidateItem(previous);
        }
    }
    InvalidateItem(hot_);
}

void CLinkListComponent::OnMouseLeave() {
    tracking_ = false;
    if (pressed_) {
        // Capture keeps mouse messages coming while the button is held outside the window, so the
        // release still arrives. hot_ is kept for that comparison, and OnLButtonUp releases the
        // capture.
        if (HasWindow()) ::SetCapture(m_hWnd);
        return;
    }
    if (CLinkListItem* item = Item(hot_)) {
        if (item->SetState(CLinkListItem::kNormal)) {
            if (fadeEnabled_) item->FadeOut(), StartFadeTimer();
            InvalidateItem(hot_);
        }
    }
    hot_ = -1;
}

// Shows the hand over list items but not over the arrows. Returning false leaves the cursor to
// default handling.
bool CLinkListComponent::OnSetCursor() {
    if (!HasWindow()) return false;
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(m_hWnd, &p);
    for (int i = kFirstListItem; i < ItemCount(); ++i) {
        if (!IsShownListItem(i) || !items_[static_cast<size_t>(i)]->IsVisible()) continue;
        const RECT rc = ShownRect(i);
        if (::PtInRect(&rc, p)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The fade

void CLinkListComponent::StartFadeTimer() {
    // Can be called freely: a running timer is left alone, so its period is not restarted each
    // time a fade begins.
    if (fadeTimer_ || !HasWindow()) return;
    if (::SetTimer(m_hWnd, kFadeTimer, kFadePeriod, nullptr)) fadeTimer_ = true;
}

void CLinkListComponent::StopFadeTimer() {
    if (fadeTimer_ && HasWindow()) ::KillTimer(m_hWnd, kFadeTimer);
    // Cleared even when the window is gone, so that a later StartFadeTimer is not blocked.
    fadeTimer_ = false;
}

// Steps each visible fade once. A tick that finds none stops the timer, so the last step is always
// followed by one idle tick.
void CLinkListComponent::FadeTick() {
    bool fading = false;
    // The arrows, then the list items that show.
    for (int i = 0; i < ItemCount(); ++i) {
        if (i >= kFirstListItem && !IsShownListItem(i)) continue;
        CLinkListItem* item = items_[static_cast<size_t>(i)].get();
        if (!item->IsFading()) continue;
        fading = true;
        item->FadeStep();
        InvalidateItem(i, true);
    }
    if (!fading) StopFadeTimer();
}

// ---------------------------------------------------------------------------
// Tooltips

bool CLinkListComponent::EnsureToolTip() {
    // The handle can outlive its window, so it is tested and the tooltip is created again if
    // needed.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) return true;
    if (!HasWindow()) return false;
    RECT rc{};
    GetWindowRectEx(&rc);
    m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | core::kWindowToolTipStyle, rc.left, rc.top,
                                   rc.right - rc.left, rc.bottom - rc.top, m_hWnd, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (!m_hToolTip) return false;
    tipFont_.SetFont(GetDefaultFontName(), -12, 400);
    ::SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.GetFont()), FALSE);
    return true;
}

// Removes all tools and registers the shown rows again, instead of updating them one by one.
// Layout and Scroll call it after changing positions.
void CLinkListComponent::RebuildToolTips() {
    if (!HasWindow() || !EnsureToolTip()) return;
    const auto remove = [&](UINT_PTR id) {
        TTTOOLINFOW tool{};
        tool.cbSize = core::kToolInfoSize;
        tool.hwnd = m_hWnd;
        tool.uId = id;
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    // Read before the first removal, since the count shrinks as tools go.
    const UINT_PTR count = static_cast<UINT_PTR>(::SendMessageW(m_hToolTip, TTM_GETTOOLCOUNT, 0, 0));
    remove(0);
    // IDs are handed out from 1 without gaps below, so 1 to count covers the previous set.
    for (UINT_PTR id = 1; id <= count; ++id) remove(id);

    UINT_PTR nextId = 1;
    for (int i = kFirstListItem; i < ItemCount(); ++i) {
        if (!IsShownListItem(i)) continue;
        const std::wstring& text = items_[static_cast<size_t>(i)]->GetToolTip();
        if (text.empty()) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = core::kToolInfoSize;
        // Lets the tooltip watch this window's mouse messages itself, so OnEvent has no relaying
        // to do.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        // Advances only for rows that get a tool. If the second of three shown rows has no tip
        // text, the others get IDs 1 and 2.
        tool.uId = nextId++;
        tool.rect = ShownRect(i);
        // The control keeps its own copy of the text when a tool is added; the cast is there
        // because the structure's field is not const.
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CLinkListComponent::UIDrawClient(HDC dc, RECT*) {
    // Before the arrows exist there is nothing to draw, and indexing them would run past the
    // vector.
    if (!dc || items_.size() < kFirstListItem) return S_OK;
    items_[kUpArrow]->Draw(dc, 0);
    items_[kDownArrow]->Draw(dc, 0);
    const int shift = ScrollShift();
    // Draws just the rows in view. The shift is the same for each of them and matches the one in
    // ShownRect and HitTest; a change to one must be made in all three.
    for (int k = 0; k < shownCount_; ++k) {
        if (CLinkListItem* item = Item(scrollOffset_ + kFirstListItem + k)) item->Draw(dc, shift);
    }
    return S_OK;
}
