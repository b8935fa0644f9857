/*
 * Property setters fill typed members and pattern strings, and RebuildPatterns cuts the patterns
 * of the current layout type into a token map. The command that adds an element picks one token by
 * group and position and appends an element to that group's list, so the tokens have to exist
 * before elements can be added. Painting and hit testing walk the same map of groups. A press or a
 * selection command stores the current hit, moves the selected state, opens or closes groups and
 * asks for a repaint; a press then also tells the parent window.
 */
#include "tabs/side_bar_window.h"

#include <gdiplus.h>

#include <cwchar>
#include <cstdlib>

#include "atl/atlgdi.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/ui_helpers.h"
#include "vuruzo/colorize.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSideBarWindow, L"SideBarWindow");

namespace {

// The index is shared by this table, kPatternIds and patterns_: slots 0 to 8 are the Item patterns
// and 9 to 13 the ItemEx ones, so slot 9 is ItemEx0 with ID 290. An entry moved in one table has
// to move in the other.
const wchar_t* const kPatternNames[CSideBarWindow::kItemPatterns + CSideBarWindow::kItemExPatterns] = {
    L"Item0", L"Item1", L"Item2", L"Item3", L"Item4", L"Item5", L"Item6",
    L"Item7", L"Item8", L"ItemEx0", L"ItemEx1", L"ItemEx2", L"ItemEx3", L"ItemEx4"};
constexpr long kPatternIds[CSideBarWindow::kItemPatterns + CSideBarWindow::kItemExPatterns] = {
    278, 279, 280, 281, 282, 283, 284, 285, 286, 290, 291, 292, 293, 294};

// The accessors are templates on the slot, so each slot needs its own member pointers at compile
// time; the fold makes one Named call per slot, which a run-time loop could not.
template <int... N>
void AddPatterns(core::PropertyMapBuilder& builder, std::integer_sequence<int, N...>) {
    (builder.Named(kPatternIds[N], kPatternNames[N], &CSideBarWindow::GetPattern<N>,
                   &CSideBarWindow::SetPattern<N>),
     ...);
}

}  // namespace

void CSideBarWindow::BuildPropertyMap() {
    core::PropertyMapBuilder builder(*GetStaticPropertyMap2(), kPropertyBlock);
    builder.Named(479, L"SideBarBkColor", &CSideBarWindow::GetBkColor, &CSideBarWindow::SetBkColor)
        .Named(480, L"SideBarBkPic", &CSideBarWindow::GetBkPic, &CSideBarWindow::SetBkPic);
    AddPatterns(builder, std::make_integer_sequence<int, kItemPatterns + kItemExPatterns>());
    builder.Named(206, L"GroupMargin", &CSideBarWindow::GetGroupMargin, &CSideBarWindow::SetGroupMargin)
        .Named(204, L"GroupHeight", &CSideBarWindow::GetGroupHeight, &CSideBarWindow::SetGroupHeight)
        .Named(205, L"HasIcon", &CSideBarWindow::GetHasIcon, &CSideBarWindow::SetHasIcon)
        .Named(295, L"ItemHeight", &CSideBarWindow::GetItemHeight, &CSideBarWindow::SetItemHeight)
        .FinishWindow();
}

// --- properties ---------------------------------------------------------------------
// Every setter keeps the first value under its name in the property store;
// the typed member follows every set.

long CSideBarWindow::Remember(const wchar_t* name, const VARIANT& value) {
    if (propertyStore_.count(name)) return S_OK;
    _variant_t copy;
    // VariantCopy duplicates a string instead of sharing it, so the entry does not depend on the
    // caller's value. A failed copy adds no entry, and a later set can still become the first.
    const HRESULT hr = VariantCopy(&copy.GetVARIANT(), const_cast<VARIANT*>(&value));
    if (FAILED(hr)) return hr;
    propertyStore_.emplace(name, copy);
    return S_OK;
}

const _variant_t* CSideBarWindow::StoredProperty(const wchar_t* name) const {
    const auto it = propertyStore_.find(name);
    return it == propertyStore_.end() ? nullptr : &it->second;
}

// The value is remembered before it is converted, so one that fails the conversion still becomes
// the stored first value.
long CSideBarWindow::SetNumber(const wchar_t* name, const VARIANT& value, int& stored) {
    const HRESULT hr = Remember(name, value);
    return FAILED(hr) ? hr : core::PropSetInt(stored, value);
}

long CSideBarWindow::GetBkColor(VARIANT* out) { return core::PropGetInt(static_cast<int>(bkColor_), out); }
long CSideBarWindow::SetBkColor(VARIANT value) {
    int colour = 0;
    const HRESULT hr = SetNumber(L"SideBarBkColor", value, colour);
    if (SUCCEEDED(hr)) bkColor_ = static_cast<COLORREF>(static_cast<unsigned long>(colour));
    return hr;
}
long CSideBarWindow::GetBkPic(VARIANT* out) { return core::PropGetString(bkPic_, out); }
long CSideBarWindow::SetBkPic(VARIANT value) {
    const HRESULT hr = Remember(L"SideBarBkPic", value);
    return FAILED(hr) ? hr : core::PropSetString(bkPic_, value);
}
template <int N>
long CSideBarWindow::GetPattern(VARIANT* out) {
    return core::PropGetString(std::wstring(patterns_[N].GetString()), out);
}
// Changes the pattern text alone. Tokens made from the old text stay until RebuildPatterns runs
// again, on window creation or command 556.
template <int N>
long CSideBarWindow::SetPattern(VARIANT value) {
    HRESULT hr = Remember(kPatternNames[N], value);
    std::wstring text;
    if (SUCCEEDED(hr)) hr = core::PropSetString(text, value);
    if (SUCCEEDED(hr)) patterns_[N] = text.c_str();
    return hr;
}
long CSideBarWindow::GetGroupMargin(VARIANT* out) { return core::PropGetInt(groupMargin_, out); }
long CSideBarWindow::SetGroupMargin(VARIANT value) { return SetNumber(L"GroupMargin", value, groupMargin_); }
long CSideBarWindow::GetGroupHeight(VARIANT* out) { return core::PropGetInt(groupHeight_, out); }
// AddElement copies this into each header it makes, so a change reaches headers added later and
// not those already there. HasIcon and ItemHeight work the same way; the margin is read again at
// every GetGroupTop call.
long CSideBarWindow::SetGroupHeight(VARIANT value) { return SetNumber(L"GroupHeight", value, groupHeight_); }
long CSideBarWindow::GetHasIcon(VARIANT* out) { return core::PropGetBool(hasIcon_, out); }
// True exactly for VARIANT_TRUE (-1).
long CSideBarWindow::SetHasIcon(VARIANT value) {
    int number = 0;
    const HRESULT hr = SetNumber(L"HasIcon", value, number);
    if (SUCCEEDED(hr)) hasIcon_ = number == VARIANT_TRUE;
    return hr;
}
long CSideBarWindow::GetItemHeight(VARIANT* out) { return core::PropGetInt(itemHeight_, out); }
long CSideBarWindow::SetItemHeight(VARIANT value) { return SetNumber(L"ItemHeight", value, itemHeight_); }

// --- creation ---------------------------------------------------------------------------

DWORD CSideBarWindow::CreationStyle(DWORD, HWND parentWindow) {
    return parentWindow ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
}

HRESULT CSideBarWindow::AdjustBinUIResource(IBinUIResource* resource) {
    IUIComponent* parent = nullptr;
    if (resource && FAILED(resource->GetParentComponent(&parent))) parent = nullptr;
    const UIObjectPtr<IUIComponent> held(parent, false);
    // A parent component without a window counts as no parent: the side bar then becomes a
    // top-level window.
    m_dwStyle = GetComponentHWND(parent) ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    m_dwExStyle = 0;
    return S_OK;
}

// --- patterns and elements -----------------------------------------------------------------

void CSideBarWindow::RebuildPatterns() {
    // Both layout types number their groups from 0, so the old tokens must go first: a blank
    // pattern would otherwise leave the other type's tokens under its number. Elements already in
    // groups_ stay.
    tokens_.clear();
    const auto withDefaults = [this](int n, const wchar_t* defaults) {
        // A pattern without '%' gets the default captions appended in place: "Files" in slot 2
        // becomes "Files%item1%item2", three tokens. The longer text stays in patterns_, so the
        // getter returns it and the next rebuild, finding a '%', appends nothing.
        if (patterns_[n].Find(L'%') < 0) patterns_[n] += defaults;
    };
    if (layoutType_) {
        withDefaults(0, L"%item1%item2%item3%item4%item5%item6%item7%item8");
        withDefaults(1, L"%item1%item2%item3%item4%item5%item6");
        withDefaults(2, L"%item1%item2");
        for (int g = 0; g < kItemPatterns; ++g) ParsePattern(g, patterns_[g]);
    } else {
        // Slot 9 is ItemEx0, the one pattern of this layout type that gets defaults. Slots 9 to 13
        // become groups 0 to 4.
        withDefaults(kItemPatterns, L"%item1%item2");
        for (int g = 0; g < kItemExPatterns; ++g) ParsePattern(g, patterns_[kItemPatterns + g]);
    }
}

void CSideBarWindow::ParsePattern(int g, const ATL::CString& pattern) {
    ATL::CString text(pattern);
    text.Trim();
    // A blank pattern makes no entry, so command 258 answers S_FALSE for its group.
    if (text.IsEmpty()) return;
    std::vector<ATL::CString> tokens;
    int pos = 0;
    // Tokenize sets pos to -1 once no token is left, which ends the loop before the empty result
    // is stored. It skips empty parts: "Mail%%Sent" gives "Mail" as token 0 and "Sent" as token 1.
    for (ATL::CString token = text.Tokenize(L"%", pos); pos != -1; token = text.Tokenize(L"%", pos))
        tokens.push_back(token);
    if (!tokens.empty()) tokens_[g] = std::move(tokens);
}

// Token 0 makes a group header, any other a sub-item. The number k picks just the kind: elements
// are appended in call order, so a header has to be added first to lead its list, and a repeated k
// adds a second element.
void CSideBarWindow::AddElement(int g, int k, const ATL::CString& text) {
    auto it = groups_.find(g);
    if (it == groups_.end()) {
        RECT client{};
        if (m_hWnd) ::GetClientRect(m_hWnd, &client);
        it = groups_.emplace(g, SBElemList(client.right - client.left)).first;
    }
    if (k == 0) {
        auto* header = new SBGroupElem;
        const SBElemPtr element(header);
        header->groupIndex = g;
        // A number after '#' picks the image: "Mail#3" gives the caption "Mail" and image 3, while
        // "Mail" in group 2 gets image 2. With '#' in front, as in "#3", sharp is 0 and the whole
        // text stays the caption.
        const int sharp = text.Find(L'#');
        ATL::CString caption = text;
        header->imageNumber = g;
        if (sharp > 0) {
            caption = text.Left(sharp);
            header->imageNumber = static_cast<int>(_wtof(text.Mid(sharp + 1).GetString()));
        }
        header->SetHeight(groupHeight_);
        header->SetFlag(hasIcon_);
        header->SetText(caption);
        header->SetID(kSBGroupHeaderId);
        it->second.elements.push_back(element);
    } else {
        const SBElemPtr element(new SBSubElem);
        element->SetHeight(itemHeight_);
        element->SetText(text);
        element->SetID(kSBSubItemId);
        it->second.elements.push_back(element);
    }
}

SBElemList* CSideBarWindow::Group(int index) {
    const auto it = groups_.find(index);
    return it == groups_.end() ? nullptr : &it->second;
}

// --- layout and hit testing -------------------------------------------------------------------

int CSideBarWindow::GetGroupTop(int index) const {
    // With a margin of 3, group 0 open with a height of 100, group 1 collapsed with a GetHeight of
    // 40 and group 2 absent, group 3 starts at 100 + 43 + 3 = 146. An open group adds no margin.
    int top = 0;
    for (int k = 0; k < index; ++k) {
        const auto it = groups_.find(k);
        if (it == groups_.end())
            top += groupMargin_;
        else
            top += it->second.GetHeight() + (it->second.collapsed ? groupMargin_ : 0);
    }
    return top;
}

SBHitInfo CSideBarWindow::HitTest(POINT pt) const {
    for (const auto& [index, list] : groups_) {
        SBElemEntry entry = list.HitTest(pt);
        if (entry.found) return SBHitInfo{true, index, entry.index, entry.element};
    }
    return SBHitInfo{};
}

// --- painting ----------------------------------------------------------------------------------

HRESULT CSideBarWindow::UIDrawClient(HDC dc, RECT*) {
    DrawSideBar(dc);
    return S_OK;
}

void CSideBarWindow::DrawSideBar(HDC dc) {
    const WTL::CSelectObject font(dc, m_font.GetFont());
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_bNoBackground != 1) DrawBackground(dc, client);
    for (auto& [index, list] : groups_) list.Draw(POINT{0, GetGroupTop(index)}, dc);
}

// The picture when one is set and loads: copies down from the top, each
// stretched to the client width at the picture's height; else the colour.
void CSideBarWindow::DrawBackground(HDC dc, const RECT& client) {
    if (!bkPic_.empty()) {
        CResImageObjectPtr holder;
        Gdiplus::Bitmap* picture = nullptr;
        if (CResImageObject* object = holder.Raw()) {
            object->SetSkinID(0);
            object->SetImage(bkPic_.c_str(), false, true);
            picture = object->GetImage();
        }
        const int height = picture ? static_cast<int>(picture->GetHeight()) : 0;
        // The test also keeps the loop moving, as y would not advance with a height of 0. For a
        // client area 250 high and a picture 100 high the copies start at 0, 100 and 200.
        if (height > 0) {
            Gdiplus::Graphics graphics(dc);
            core::UsePixelCopies(graphics);
            for (int y = client.top; y < client.bottom; y += height)
                graphics.DrawImage(picture, Gdiplus::Rect(client.left, y, client.right - client.left, height));
            return;
        }
    }
    WTL::CDCHandle(dc).FillSolidRect(&client, m_bColorize ? UIColorize(bkColor_) : bkColor_);
}

void CSideBarWindow::InvalidateElement(const SBElemPtr& element) {
    // The rectangle is reached by a cast to the implementation interface. A null element, such as
    // an empty hot_, gives null here and the call does nothing.
    auto* impl = dynamic_cast<ISBElemImpl*>(element.get());
    if (!impl || !m_hWnd) return;
    const RECT& rc = impl->GetRect();
    if (::IsRectEmpty(&rc)) return;
    ::InvalidateRect(m_hWnd, &rc, FALSE);
}

// --- messages ----------------------------------------------------------------------------------

core::EventAnswer CSideBarWindow::OnEvent(const core::UIEvent& e, long&) {
    using core::EventAnswer;
    // The casts through short keep the sign: 0xFFFF reads as -1 and not as 65535, for points left
    // of or above the client area.
    const POINT pt{static_cast<short>(LOWORD(e.lParam)), static_cast<short>(HIWORD(e.lParam))};
    switch (e.msg) {
    case WM_MOUSEMOVE: OnMouseMove(pt); return EventAnswer::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(pt); return EventAnswer::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return EventAnswer::Handled;
    default: return EventAnswer::Default;
    }
}

void CSideBarWindow::ClearStateBit(int bit) {
    for (auto& [index, list] : groups_) list.ClearStateBit(bit);
}

void CSideBarWindow::OnMouseMove(POINT pt) {
    const SBHitInfo over = HitTest(pt);
    if (!over.hit) return;  // the last hot element stays hot
    // Cleared in all groups before one element gets it, so two are not hot together. The bit is
    // then added to the element's state, which keeps its selected bit.
    ClearStateBit(kSBStateHot);
    over.element->SetState(over.element->GetState() | kSBStateHot);
    if (over.element != hot_) {
        InvalidateElement(hot_);
        InvalidateElement(over.element);
        hot_ = over.element;
    }
    // A TrackMouseEvent request ends with the leave message it produces, so it is made once per
    // visit and OnMouseLeave clears the flag for the next one.
    if (!trackingLeave_) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = HOVER_DEFAULT;
        ::TrackMouseEvent(&tme);
        trackingLeave_ = true;
    }
}

void CSideBarWindow::OnMouseLeave() {
    ClearStateBit(kSBStateHot);
    InvalidateElement(hot_);
    hot_.reset();
    trackingLeave_ = false;
}

void CSideBarWindow::OnLButtonDown(POINT pt) {
    // A press that meets no element empties the hit, while the earlier selection keeps its look;
    // the parent is told of that press too.
    hit_ = HitTest(pt);
    // Done before the parent is told, so a parent that asks with command 169 during the send finds
    // the new hit.
    ApplySelection();
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    // The parent may destroy the side bar while it handles the press.
    const core::SendScope scope(*this);
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd) & 0xFFFF, 0),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CSideBarWindow::ApplySelection() {
    if (!hit_.hit || !hit_.element) return;
    ClearStateBit(kSBStateHot);
    ClearStateBit(kSBStateSelected);
    hit_.element->SetState(kSBStateSelected);
    // A header opens its group and leaves the others as they are; a sub-item also collapses every
    // other group. Pressing the header of an open group does not close it.
    switch (hit_.element->GetID()) {
    case kSBGroupHeaderId: ExpandGroup(hit_.parentIndex, true); break;
    case kSBSubItemId: ExpandGroup(hit_.parentIndex, false); break;
    default: break;
    }
    Invalidate(FALSE);
}

void CSideBarWindow::ExpandGroup(int index, bool keepOthers) {
    for (auto& [g, list] : groups_) {
        if (g == index)
            list.collapsed = false;
        else if (!keepOthers)
            list.collapsed = true;
    }
}

void CSideBarWindow::SelectElement(int parentIndex, int selfIndex) {
    SBElemList* list = Group(parentIndex);
    if (!list) return;
    SBElemPtr element = list->GetAt(selfIndex);
    if (!element) return;
    hit_ = SBHitInfo{true, parentIndex, selfIndex, element};
    ApplySelection();
}

// --- commands ------------------------------------------------------------------------------------

core::CommandTable<CSideBarWindow> CSideBarWindow::Commands() {
    static const core::CommandEntry<CSideBarWindow> entries[] = {
        {kCmdAddElement, &CSideBarWindow::CmdAddElement, STG_E_INVALIDPARAMETER},
        {kCmdSetLayoutType, &CSideBarWindow::CmdSetLayoutType, STG_E_INVALIDPARAMETER},
        {kCmdQueryHit, &CSideBarWindow::CmdQueryHit, STG_E_INVALIDPARAMETER},
        {kCmdSelectElement, &CSideBarWindow::CmdSelectElement, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

HRESULT CSideBarWindow::CmdAddElement(const IXParamPtr& bag) {
    const int g = static_cast<int>(xparam::GetLong(bag, L"parentIndex"));
    const int k = static_cast<int>(xparam::GetLong(bag, L"selfIndex"));
    const auto it = tokens_.find(g);
    if (it == tokens_.end() || k < 0 || k >= static_cast<int>(it->second.size())) return S_FALSE;
    AddElement(g, k, it->second[k]);
    Invalidate(FALSE);
    return S_OK;
}

HRESULT CSideBarWindow::CmdSetLayoutType(const IXParamPtr& bag) {
    // Only VARIANT_TRUE selects the Item patterns; any other value selects the ItemEx ones.
    layoutType_ = xparam::GetFlag(bag, L"type") == VARIANT_TRUE;
    RebuildPatterns();
    Invalidate(FALSE);
    if (m_hWnd) ::UpdateWindow(m_hWnd);
    return S_OK;
}

// "hit", and for a hit the element's description: its indexes, its
// caption as "content", no colours (-1), pictures or font.
HRESULT CSideBarWindow::CmdQueryHit(const IXParamPtr& bag) {
    xparam::SetBool(bag, L"hit", hit_.hit);
    // Without a hit the other keys are not written and keep whatever the bag held.
    if (!hit_.hit) return S_OK;
    xparam::SetInt(bag, L"parentIndex", hit_.parentIndex);
    xparam::SetInt(bag, L"selfIndex", hit_.selfIndex);
    for (const wchar_t* colour : {L"bkgndColor", L"bkgndColorMouseOver", L"bkgndColorLBtnDown"})
        xparam::SetInt(bag, colour, -1);
    for (const wchar_t* picture : {L"bkgndPic", L"bkgndPicMouseOver", L"bkgndPicLBtnDown"})
        xparam::SetStr(bag, picture, L"");
    // For a header this is the caption without its '#' number.
    const ATL::CString content = hit_.element ? hit_.element->GetText() : ATL::CString();
    xparam::SetStr(bag, L"content", content.GetString());
    xparam::SetInt(bag, L"fontHeight", -1);
    xparam::SetInt(bag, L"textColor", -1);
    xparam::SetStr(bag, L"fontName", L"");
    return S_OK;
}

// Answers S_OK also when no such element exists; the hit and the selection then stay as they were.
HRESULT CSideBarWindow::CmdSelectElement(const IXParamPtr& bag) {
    SelectElement(static_cast<int>(xparam::GetLong(bag, L"parentIndex")),
                  static_cast<int>(xparam::GetLong(bag, L"selfIndex")));
    return S_OK;
}
