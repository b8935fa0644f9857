// The super tab control: registration, properties, creation, pages, the
// child buttons, layout and the window's messages. Painting and the hover
// fade are in super_tab_ctrl_paint.cpp, the commands and the typed
// interface in super_tab_ctrl_commands.cpp.
#include "tabs/super_tab_ctrl.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <type_traits>
#include <utility>

#include "core/drop_target_hit_test.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/property_values.h"
#include "core/string_copy.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/property_map.h"
#include "vuruzo/skin.h"

// Keeps one page slot per tab, turns property values into fields, and lays out the strip around an
// optional add button and up to three child buttons found by name. Window creation and WM_SIZE
// both run RelayoutAll. It measures first, because the later steps use the strip rectangle, the
// tab rectangles and the buttons' shown state left by the steps before them. Messages enter
// through OnEvent, which answers what it handles itself and offers the rest to the tab engine,
// then to the framework base. The page list has to stay in step with the engine's tabs, so it
// changes in the insert, erase, move and clear hooks.
IMPLEMENT_UI_COMPONENT_CLASS(CSuperTabCtrl, L"SuperTabCtrl");

namespace {

// A value that is not a string, or a null BSTR, counts as an empty path, so the image setters
// clear their path instead of failing. The pointer still belongs to the VARIANT and must not
// outlive it.
const wchar_t* PathOf(const VARIANT& value) {
    return V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
}

// Main-axis / cross-axis geometry of a strip, so that one placement serves
// both orientations.
struct Axis {
    // True when the tabs run left to right, which makes x the main axis; false makes y the main
    // axis.
    bool horizontal;
    long MainStart(const RECT& r) const { return horizontal ? r.left : r.top; }
    long MainEnd(const RECT& r) const { return horizontal ? r.right : r.bottom; }
    long CrossStart(const RECT& r) const { return horizontal ? r.top : r.left; }
    long CrossEnd(const RECT& r) const { return horizontal ? r.bottom : r.right; }
    long MainSize(const RECT& r) const { return MainEnd(r) - MainStart(r); }
    long CrossSize(const RECT& r) const { return CrossEnd(r) - CrossStart(r); }
    // Puts the axis values back into x and y. With horizontal false, Make(10, 2, 50, 22) gives
    // left 2, top 10, right 22, bottom 50.
    RECT Make(long mainStart, long crossStart, long mainEnd, long crossEnd) const {
        return horizontal ? RECT{mainStart, crossStart, mainEnd, crossEnd}
                          : RECT{crossStart, mainStart, crossEnd, mainEnd};
    }
};

// A null button gives an all-zero rectangle, so CalcTotalExtent can ask for the list button's size
// without testing that it exists.
RECT ButtonRect(IUIComponent* button) {
    RECT rc{};
    if (button) CUICallHelper(button).GetRect(&rc);
    return rc;
}

// Moves a child button: its left and top (keeping its size), and when
// asked its right and bottom too.
void MoveButton(IUIComponent* button, const RECT& rc, bool allFour) {
    if (!button) return;
    SetUIPropertyById(button, CSuperTabCtrl::kPropLeft, rc.left);
    SetUIPropertyById(button, CSuperTabCtrl::kPropTop, rc.top);
    if (allFour) {
        SetUIPropertyById(button, CSuperTabCtrl::kPropRight, rc.right);
        SetUIPropertyById(button, CSuperTabCtrl::kPropBottom, rc.bottom);
    }
}

// Moves a child button, at the size `size` gives, to start at (main, cross).
void PlaceButton(const Axis& axis, IUIComponent* button, const RECT& size, long main, long cross, bool allFour) {
    // Only the width and height of `size` count, not its position. On a horizontal strip, a size
    // of {100, 5, 120, 25} placed at main 40 and cross 3 becomes {40, 3, 60, 23}.
    MoveButton(button, axis.Make(main, cross, main + axis.MainSize(size), cross + axis.CrossSize(size)), allFour);
}

}  // namespace

void CSuperTabCtrl::BuildPropertyMap() {
    using C = CSuperTabCtrl;
    core::PropertyMapBuilder map(*GetStaticPropertyMap2(), kPropertyBlock);
    // Most plain members go through the GetField and SetField templates. Named accessors serve
    // engine state, values that need converting and images that must be loaded. ItemCount has a
    // null setter because it is counted from the tabs.
    map.Named(233, L"Horizontal", &C::GetHorizontal, &C::SetHorizontal)
        .Named(30, L"AutoSize", &C::GetAutoSize, &C::SetAutoSize)
        .Named(266, L"ImageOnly", &C::GetField<bool, &C::imageOnly_>, &C::SetField<bool, &C::imageOnly_>)
        .Named(146, L"EnableDrag", &C::GetField<bool, &C::enableDrag_>, &C::SetField<bool, &C::enableDrag_>)
        .Named(449, L"RightClickSel", &C::GetRightClickSel, &C::SetRightClickSel)
        .Named(66, L"ButtonPlace", &C::GetField<int, &C::buttonPlace_>, &C::SetField<int, &C::buttonPlace_>)
        .Named(67, L"ButtonTop", &C::GetField<int, &C::buttonTop_>, &C::SetField<int, &C::buttonTop_>)
        .Named(239, L"HotBkColor", &C::GetHotBkColor, &C::SetHotBkColor)
        .Named(129, L"DragFlagColor", &C::GetField<unsigned long, &C::dragFlagColor_>,
               &C::SetField<unsigned long, &C::dragFlagColor_>)
        .Named(50, L"BorderLineColor", &C::GetField<unsigned long, &C::borderLineColor_>,
               &C::SetField<unsigned long, &C::borderLineColor_>)
        .Named(51, L"BorderLineType", &C::GetField<int, &C::borderLineType_>,
               &C::SetField<int, &C::borderLineType_>)
        .Named<CWindowComponentBase>(536, L"TextStartY", &CWindowComponentBase::GetTextStartY,
                                     &CWindowComponentBase::SetTextStartY)
        .Named(260, L"ImageAlignX", &C::GetImageAlignX, &C::SetImageAlignX)
        .Named(261, L"ImageAlignY", &C::GetImageAlignY, &C::SetImageAlignY)
        .Named(296, L"ItemMargin", &C::GetItemMargin, &C::SetItemMargin)
        .Named(25, L"AutoHideChildren", &C::GetField<bool, &C::autoHideChildren_>,
               &C::SetField<bool, &C::autoHideChildren_>)
        .Named(571, L"TransparentUnusedArea", &C::GetTransparentUnusedArea, &C::SetTransparentUnusedArea)
        .Named(13, L"AllowSelectNone", &C::GetAllowSelectNone, &C::SetAllowSelectNone)
        .Named(28, L"AutoItemWidth", &C::GetAutoItemWidth, &C::SetAutoItemWidth)
        .Named(209, L"HasCloseBox", &C::GetField<bool, &C::hasCloseBox_>, &C::SetField<bool, &C::hasCloseBox_>)
        .Named(26, L"AutoHideCloseBox", &C::GetField<bool, &C::autoHideCloseBox_>,
               &C::SetField<bool, &C::autoHideCloseBox_>)
        .Named(96, L"CloseButtonIcon", &C::GetCloseButtonIcon, &C::SetCloseButtonIcon)
        .Named(97, L"CloseButtonRight", &C::GetField<long, &C::closeButtonRight_>,
               &C::SetField<long, &C::closeButtonRight_>)
        .Named(587, L"UseMultiTextColor", &C::GetField<bool, &C::useMultiTextColor_>,
               &C::SetField<bool, &C::useMultiTextColor_>)
        .Named(249, L"HotTextColor", &C::GetField<unsigned long, &C::hotTextColor_>,
               &C::SetField<unsigned long, &C::hotTextColor_>)
        .Named(464, L"SelectedTextColor", &C::GetField<unsigned long, &C::selectedTextColor_>,
               &C::SetField<unsigned long, &C::selectedTextColor_>)
        .Named(225, L"HighlightTextColor", &C::GetField<unsigned long, &C::highlightTextColor_>,
               &C::SetField<unsigned long, &C::highlightTextColor_>)
        .Named(299, L"ItemWidth", &C::GetField<long, &C::itemWidth_>, &C::SetField<long, &C::itemWidth_>)
        .Named(295, L"ItemHeight", &C::GetField<long, &C::itemHeight_>, &C::SetField<long, &C::itemHeight_>)
        .Named(746, L"HasAddButton", &C::GetField<int, &C::hasAddButton_>, &C::SetField<int, &C::hasAddButton_>)
        .Named(755, L"AddButtonWidth", &C::GetField<long, &C::addButtonWidth_>,
               &C::SetField<long, &C::addButtonWidth_>)
        .Named(757, L"AddButtonID", &C::GetField<std::wstring, &C::addButtonId_>,
               &C::SetField<std::wstring, &C::addButtonId_>)
        .Named(756, L"AddButtonTips", &C::GetField<std::wstring, &C::addButtonTips_>,
               &C::SetField<std::wstring, &C::addButtonTips_>)
        .Named(754, L"AddButton", &C::GetAddButtonImage, &C::SetAddButtonImage)
        .Named(649, L"EnableFadeEffect", &C::GetField<int, &C::enableFade_>, &C::SetField<int, &C::enableFade_>)
        .Named(911, L"Splitter", &C::GetSplitter, &C::SetSplitter)
        .Named(919, L"SelectedTextStartY", &C::GetField<int, &C::selectedTextStartY_>,
               &C::SetField<int, &C::selectedTextStartY_>)
        .Named(27, L"ShowDraggingPrev", &C::GetField<bool, &C::showDraggingPrev_>,
               &C::SetField<bool, &C::showDraggingPrev_>)
        .Named<CWindowComponentBase>(552, L"ToolTip", &CWindowComponentBase::GetToolTip,
                                     &CWindowComponentBase::SetToolTip, true)
        .Named<C>(289, L"ItemCount", &C::GetItemCount, nullptr)
        .Named(957, L"CloseBoxOnHot", &C::GetField<bool, &C::closeBoxOnHot_>,
               &C::SetField<bool, &C::closeBoxOnHot_>)
        .Named(332, L"MarginY", &C::GetField<int, &C::marginY_>, &C::SetField<int, &C::marginY_>);
    // The tab background and the add button's background, each with its
    // six drawing settings.
    map.ById(739, &C::GetTabBackground, &C::SetTabBackground)
        .ImageSettings<C, &C::tabBackground_>({743, 740, 741, 742, 744, 745})
        .ById(747, &C::GetAddButtonBackground, &C::SetAddButtonBackground)
        .ImageSettings<C, &C::addButtonBackground_>({751, 748, 749, 750, 752, 753});
    map.FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSuperTabCtrl);

// Gives names to the same static skin values that the constructor and OnResetSkin copy into the
// control.
std::vector<core::ClassSkinValue> CSuperTabCtrl::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CloseButtonIcon", s.closeButtonIcon},
        {L"CloseButtonRight", s.closeButtonRight},
    };
}

// ---------------------------------------------------------------------------
// Construction

CSuperTabCtrl::CSuperTabCtrl() {
    m_dwStyle = CSuperTabWindowImpl::GetWndStyle(0);
    m_uTextFormat |= DT_END_ELLIPSIS;
    m_bNoBackground = TRUE;
    // Both colours start from the window's text colour and stay that way until a property sets
    // them.
    hotTextColor_ = m_clrText;
    highlightTextColor_ = m_clrText;
    const ClassSkin& skin = ClassSkinStatics();
    closeButtonRight_ = skin.closeButtonRight;
    // Only the path is taken over here; the constructor does not load the image into closeBox_. An
    // empty skin value leaves the member's own default path.
    if (skin.closeButtonIcon.length()) closeButtonIconPath_ = static_cast<const wchar_t*>(skin.closeButtonIcon);
    tabBackground_.m_nDrawMode = CSmartImage::kStretch;
    addButtonBackground_.m_nDrawMode = CSmartImage::kStretch;
    highlightBack_.m_nFrameCount = 1;
}

CSuperTabCtrl::~CSuperTabCtrl() {
    // The pages go before the engine's tabs: nothing is left to hide.
    pages_.clear();
}

// Both tab interface ids lead to the same interface_ member, whose lifetime is the control's, so
// the reference is added to the control itself. Other ids are left to the drag interfaces.
bool CSuperTabCtrl::QueryOwnInterface(const wchar_t* iid, void** out) {
    if (std::wcscmp(iid, UIID_SuperTabCtrl) == 0 || std::wcscmp(iid, UIID_TabCtrl) == 0) {
        *out = static_cast<ISuperTabCtrlComponent*>(&interface_);
        AddRef();
        return true;
    }
    return core::QueryDragInterfaces(*this, iid, out);
}

BOOL CSuperTabCtrl::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    return name && std::wcscmp(name, L"ToolTip") == 0 ? TRUE : FALSE;
}

// Picks out the same single property as IsDelayedProperty, by exact, case-sensitive name; a null
// name gives false.
bool CSuperTabCtrl::IsHeldAtCreation(const wchar_t* name) noexcept {
    return name && std::wcscmp(name, L"ToolTip") == 0;
}

void CSuperTabCtrl::OnWindowCreated(core::CreationSource) {
    Register(m_hWnd);
    ConvertHotColour();
    // The remembered states are set before the layout, so that the first UpdateScrollButtons
    // compares with the real scroll position and does not see a change that never happened.
    prevEnabled_ = m_firstVisible > m_lowestFirst;
    nextEnabled_ = m_firstVisible < m_highestFirst;
    // Must come before RelayoutAll, since CalcTotalExtent uses addButton_.width for the button's
    // place and for the overflow test.
    if (hasAddButton_) BuildAddButton();
    RelayoutAll();
}

// The add button is a CTabItem of its own, kept outside m_tabs, so it has no page slot and is not
// counted as a tab.
void CSuperTabCtrl::BuildAddButton() {
    CTabItem button;
    // A width of zero or less falls back to the default size. The height copies the width, so the
    // button is square, and the layout relies on that by using the width for both directions.
    button.width = addButtonWidth_ > 0 ? addButtonWidth_ : CTabItem::kDefaultSize;
    button.height = button.width;
    button.text = L"";
    if (!addButtonImagePath_.empty()) button.image.SetImage(addButtonImagePath_.c_str(), false, false);
    button.tooltip = addButtonTips_.c_str();
    addButton_ = std::move(button);
}

// Reads "r,g,b" into hotFill_. "10,20,30" gives RGB(10, 20, 30) and "10" gives RGB(10, 0, 0),
// because parts that are not read stay 0. Text with no leading number, or none at all, gives pure
// red. RGB keeps only the low byte of each part, so 300 becomes 44.
void CSuperTabCtrl::ConvertHotColour() {
    int r = 0, g = 0, b = 0;
    const int read = std::swscanf(hotBkColor_.c_str(), L"%d,%d,%d", &r, &g, &b);
    hotFill_ = read >= 1 ? RGB(r, g, b) : RGB(255, 0, 0);
}

// Takes the class skin values again after the base has reset, replacing a close button icon or
// offset that was set on this control. The result is the base's own.
HRESULT CSuperTabCtrl::OnResetSkin() {
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    const ClassSkin& skin = ClassSkinStatics();
    closeButtonRight_ = skin.closeButtonRight;
    const wchar_t* path = core::OrEmpty(skin.closeButtonIcon);
    closeButtonIconPath_ = path;
    // The image is loaded again only if closeBox_ already holds one; otherwise just the path
    // changes.
    if (closeBox_.Raw()) {
        closeBox_->SetSkinID(0);
        closeBox_.SetImage(path, true, true);
    }
    return hr;
}

// ---------------------------------------------------------------------------
// Properties

template <class V, V CSuperTabCtrl::*Field>
long CSuperTabCtrl::GetField(VARIANT* out) {
    // The branch is chosen by exact type. int and long are distinct types even where both have 32
    // bits, so each needs its own branch. Whatever is not listed lands in the string branch, so a
    // field of a new type needs a branch here and in SetField.
    if constexpr (std::is_same_v<V, bool>) return core::PropGetBool(this->*Field, out);
    else if constexpr (std::is_same_v<V, int>) return core::PropGetInt(this->*Field, out);
    else if constexpr (std::is_same_v<V, long>) return core::PropGetI4(this->*Field, out);
    else if constexpr (std::is_same_v<V, unsigned long>) return core::PropGetUI4(this->*Field, out);
    else return core::PropGetString(this->*Field, out);
}

// Writes the field and nothing more: no layout or redraw is asked for here, so a new value shows
// when the next one runs.
template <class V, V CSuperTabCtrl::*Field>
long CSuperTabCtrl::SetField(VARIANT value) {
    if constexpr (std::is_same_v<V, bool>) return core::PropSetBool(this->*Field, value);
    else if constexpr (std::is_same_v<V, int>) return core::PropSetInt(this->*Field, value);
    else if constexpr (std::is_same_v<V, long>) return core::PropSetI4(this->*Field, value);
    else if constexpr (std::is_same_v<V, unsigned long>) return core::PropSetUI4(this->*Field, value);
    else return core::PropSetString(this->*Field, value);
}

long CSuperTabCtrl::GetHorizontal(VARIANT* out) { return core::PropGetBool(m_horizontal, out); }
long CSuperTabCtrl::SetHorizontal(VARIANT value) { return core::PropSetBool(m_horizontal, value); }
long CSuperTabCtrl::GetAutoSize(VARIANT* out) { return core::PropGetBool(m_autoSize, out); }
long CSuperTabCtrl::SetAutoSize(VARIANT value) { return core::PropSetBool(m_autoSize, value); }
long CSuperTabCtrl::GetRightClickSel(VARIANT* out) { return core::PropGetBool(m_rightClickSelects, out); }
long CSuperTabCtrl::SetRightClickSel(VARIANT value) { return core::PropSetBool(m_rightClickSelects, value); }
long CSuperTabCtrl::GetHotBkColor(VARIANT* out) { return core::PropGetString(hotBkColor_, out); }
// Keeps the text as given, for reading back; ConvertHotColour makes the colour from it when the
// window is created.
long CSuperTabCtrl::SetHotBkColor(VARIANT value) { return core::PropSetString(hotBkColor_, value); }
long CSuperTabCtrl::GetImageAlignX(VARIANT* out) {
    return core::PropGetNamed(core::kAlignXNames, imageAlignX_, out);
}
long CSuperTabCtrl::SetImageAlignX(VARIANT value) {
    return core::PropSetNamed(core::kAlignXNames, imageAlignX_, value);
}
long CSuperTabCtrl::GetImageAlignY(VARIANT* out) {
    return core::PropGetNamed(core::kAlignYNames, imageAlignY_, out);
}
long CSuperTabCtrl::SetImageAlignY(VARIANT value) {
    return core::PropSetNamed(core::kAlignYNames, imageAlignY_, value);
}
long CSuperTabCtrl::GetTransparentUnusedArea(VARIANT* out) {
    return core::PropGetBool(m_transparentUnusedArea, out);
}
long CSuperTabCtrl::SetTransparentUnusedArea(VARIANT value) {
    return core::PropSetBool(m_transparentUnusedArea, value);
}
long CSuperTabCtrl::GetAllowSelectNone(VARIANT* out) { return core::PropGetBool(m_allowSelectNone, out); }
long CSuperTabCtrl::SetAllowSelectNone(VARIANT value) { return core::PropSetBool(m_allowSelectNone, value); }
long CSuperTabCtrl::GetAutoItemWidth(VARIANT* out) { return core::PropGetBool(m_autoItemWidth, out); }
long CSuperTabCtrl::SetAutoItemWidth(VARIANT value) { return core::PropSetBool(m_autoItemWidth, value); }
long CSuperTabCtrl::GetItemCount(VARIANT* out) { return core::PropGetI4(CTabCtrlTemplate::GetCount(), out); }

// The margin reads back as it was given: "l,t,r,b".
long CSuperTabCtrl::GetItemMargin(VARIANT* out) {
    wchar_t text[64];
    // The longest result fits: four 32-bit numbers of up to 11 characters, three commas and the
    // terminator make 48 of the 64 places.
    std::swprintf(text, 64, L"%ld,%ld,%ld,%ld", margin_[0], margin_[1], margin_[2], margin_[3]);
    return core::PropGetString(text, out);
}

// A value that is not a string fails and leaves the old margin untouched, while a null BSTR is
// read as empty text.
long CSuperTabCtrl::SetItemMargin(VARIANT value) {
    if (V_VT(&value) != VT_BSTR) return E_FAIL;
    // Starting from zeros means that a number SplitStringNumber does not write ends up as 0 and
    // not as the old margin's part.
    long parts[4] = {0, 0, 0, 0};
    SplitStringNumber(V_BSTR(&value) ? V_BSTR(&value) : L"", parts, 4);
    std::copy(parts, parts + 4, margin_);
    return S_OK;
}

long CSuperTabCtrl::GetCloseButtonIcon(VARIANT* out) { return core::PropGetString(closeButtonIconPath_, out); }

// Keeps the path for reading back and loads the image at once. A value that is not a string counts
// as an empty path, and the call still returns S_OK.
long CSuperTabCtrl::SetCloseButtonIcon(VARIANT value) {
    closeButtonIconPath_ = PathOf(value);
    closeBox_.SetImage(closeButtonIconPath_.c_str(), true, m_bColorize != FALSE);
    return S_OK;
}

long CSuperTabCtrl::GetAddButtonImage(VARIANT* out) { return core::PropGetString(addButtonImagePath_, out); }
// Only stores the path; the image is loaded by BuildAddButton when the window is created.
long CSuperTabCtrl::SetAddButtonImage(VARIANT value) {
    addButtonImagePath_ = PathOf(value);
    return S_OK;
}

long CSuperTabCtrl::GetSplitter(VARIANT* out) { return core::PropGetString(splitterPath_, out); }
long CSuperTabCtrl::SetSplitter(VARIANT value) {
    splitterPath_ = PathOf(value);
    splitter_.SetImage(splitterPath_.c_str(), true, m_bColorize != FALSE);
    return S_OK;
}

long CSuperTabCtrl::GetTabBackground(VARIANT* out) {
    // No separate path is kept for this image. The image's own file name is read back, with a null
    // name given as empty text.
    return core::PropGetString(tabBackground_.GetImageFile() ? tabBackground_.GetImageFile() : L"", out);
}
long CSuperTabCtrl::SetTabBackground(VARIANT value) {
    // The comma expression drops what SetImage returns, so the property set reports S_OK whether
    // or not the image could be loaded.
    return tabBackground_.SetImage(PathOf(value), true, m_bColorize != FALSE), S_OK;
}
long CSuperTabCtrl::GetAddButtonBackground(VARIANT* out) {
    return core::PropGetString(addButtonBackground_.GetImageFile() ? addButtonBackground_.GetImageFile() : L"",
                               out);
}
long CSuperTabCtrl::SetAddButtonBackground(VARIANT value) {
    return addButtonBackground_.SetImage(PathOf(value), true, m_bColorize != FALSE), S_OK;
}

// ---------------------------------------------------------------------------
// Pages: one slot per tab

IUIComponent* CSuperTabCtrl::PageAt(int index) const noexcept {
    // The range test lets callers pass -1 for "no tab selected" and get null. The pointer is
    // borrowed from the slot, so it must not be kept across a change of the page list.
    return index >= 0 && index < PageSlots() ? pages_[index].get() : nullptr;
}

void CSuperTabCtrl::ReleasePage(UIObjectPtr<IUIComponent>& page) {
    // Hiding comes first, because after Release this control no longer holds the page and may not
    // call it.
    if (page) page->UIShowComponent(FALSE);
    page.Release();
}

void CSuperTabCtrl::OnTabInserted(int index) {
    // The page for the new tab waits in pendingPage_. A null page still takes a slot, because
    // every tab needs one for the indexes to match.
    UIObjectPtr<IUIComponent> page = std::move(pendingPage_);
    // The upper bound is the slot count itself, not the last index, so that a tab can be added at
    // the end.
    index = std::clamp(index, 0, PageSlots());
    pages_.insert(pages_.begin() + index, std::move(page));
}

void CSuperTabCtrl::OnTabErased(int index) {
    if (index < 0 || index >= PageSlots()) return;
    // The page leaves the list before it is hidden, so whatever hiding it sets off already finds
    // the slots matching the remaining tabs.
    UIObjectPtr<IUIComponent> page = std::move(pages_[index]);
    pages_.erase(pages_.begin() + index);
    ReleasePage(page);
}

// Moves one slot and shifts those between, keeping the order of the rest. With pages A B C D,
// moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. An index out of range changes
// nothing.
void CSuperTabCtrl::OnTabMoved(int from, int to) {
    if (from < 0 || from >= PageSlots() || to < 0 || to >= PageSlots() || from == to) return;
    if (to > from)
        std::rotate(pages_.begin() + from, pages_.begin() + from + 1, pages_.begin() + to + 1);
    else
        std::rotate(pages_.begin() + to, pages_.begin() + from, pages_.begin() + from + 1);
}

void CSuperTabCtrl::OnTabsCleared() {
    // The list is emptied before the first page is hidden or released, so calls that come back in
    // meanwhile see no pages. The clear() after the move makes sure of the empty state.
    std::vector<UIObjectPtr<IUIComponent>> pages = std::move(pages_);
    pages_.clear();
    // While the window goes, the pages are only let go: the host tears its
    // own windows down.
    const bool hide = HasWindow() && !IsDestroyed();
    for (UIObjectPtr<IUIComponent>& page : pages) {
        if (hide)
            ReleasePage(page);
        else
            page.Release();
    }
}

void CSuperTabCtrl::ShowSelectedPage() {
    if (!autoHideChildren_) return;
    // With nothing selected, every page gets hidden. The old page is hidden before the new one is
    // shown, so the two do not overlap on screen.
    const int selected = GetSelectedIndex();
    for (int i = 0; i < PageSlots(); ++i)
        if (pages_[i] && i != selected) pages_[i]->UIShowComponent(FALSE);
    // The page is shown only while the control itself is visible. IsWindowVisible is also false
    // when a window above it is hidden, and then the page is left as it is.
    if (IUIComponent* page = PageAt(selected); page && HasWindow() && ::IsWindowVisible(m_hWnd))
        SetUIPropertyByIdBool(page, kPropVisible, true);
}

long CSuperTabCtrl::OnSelChanged(int oldIndex, int newIndex, long extra) {
    // The parent may destroy the control while it handles the event.
    const core::SendScope scope(*this);
    // The pages change before the parent is told, so its handler already finds the new page in
    // place.
    ShowSelectedPage();
    IUIComponent* parent = GetParentRaw();
    // Without a parent the page switch has still happened; only the event is left out, and -1 is
    // the answer.
    if (!parent) return -1;
    return FireTabEvent(parent, SelfComponent(), oldIndex, newIndex, extra);
}

// A control without an id, or a failed query, gives empty text, so callers need no test for null.
void CSuperTabCtrl::GetControlId(_bstr_t& out) {
    const wchar_t* id = nullptr;
    out = SUCCEEDED(UIGetID(&id)) && id ? id : L"";
}

// ---------------------------------------------------------------------------
// Child buttons

UIObjectPtr<IUIComponent> CSuperTabCtrl::ChildButton(const wchar_t* name) {
    IUIComponent* raw = nullptr;
    // A missing button is an ordinary case and gives an empty pointer, which the callers test for.
    if (FAILED(GetChildComponentByName(name, &raw))) return nullptr;
    return UIObjectPtr<IUIComponent>(raw, false);
}

// Reads the button's own visible property; a missing button, or one whose property cannot be read,
// counts as hidden.
bool CSuperTabCtrl::ButtonShown(IUIComponent* button) {
    return button && core::ReadLongPropertyById(button, kPropVisible, 0) != 0;
}

void CSuperTabCtrl::SetChildButtonsVisible(bool visible) {
    for (const wchar_t* name : {kPrevButton, kNextButton, kListButton})
        if (UIObjectPtr<IUIComponent> button = ChildButton(name)) SetUIPropertyByIdBool(button.get(), kPropVisible, visible);
}

// ---------------------------------------------------------------------------
// Layout

void CSuperTabCtrl::GetStripRect(RECT* out) {
    if (!out) return;
    *out = RECT{};
    if (HasWindow()) ::GetClientRect(m_hWnd, out);
}

// A null rectangle marks the whole client area for repainting.
void CSuperTabCtrl::Redraw(const RECT* rect, BOOL erase) {
    if (HasWindow()) ::InvalidateRect(m_hWnd, rect, erase);
}

// A tab with an empty rectangle has no place on screen to repaint, so the whole control is
// repainted instead.
void CSuperTabCtrl::RedrawItem(const CTabItem& tab) { Redraw(::IsRectEmpty(&tab.rect) ? nullptr : &tab.rect, TRUE); }

// Starting a timer that already runs restarts its period. The result is 0 when there is no window
// or Windows cannot create the timer.
UINT_PTR CSuperTabCtrl::StartTimer(UINT_PTR id, UINT periodMs) {
    if (!HasWindow()) return 0;
    ::KillTimer(m_hWnd, id);
    return ::SetTimer(m_hWnd, id, periodMs, nullptr);
}

void CSuperTabCtrl::StopTimer(UINT_PTR id) {
    if (HasWindow()) ::KillTimer(m_hWnd, id);
}

// Returns the text's height and leaves its size in rect. Without a window or text it returns 0,
// and rect keeps the full measuring box, so the height has to be checked before rect is used.
int CSuperTabCtrl::MeasureText(const wchar_t* text, RECT* rect) {
    if (!rect) return 0;
    *rect = RECT{0, 0, kMeasureWidth, kMeasureHeight};
    if (!HasWindow() || !text) return 0;
    WTL::CClientDC dc(m_hWnd);
    const HFONT old = dc.SelectFont(GetCurrentFont());
    // DT_CALCRECT only computes the rectangle and draws nothing. The ellipsis flag is taken out so
    // that the full text is measured and not a shortened one.
    const int height = ::DrawTextW(dc, text, -1, rect, (m_uTextFormat & ~DT_END_ELLIPSIS) | DT_CALCRECT);
    // The old font goes back before the device context is released, since a font must not be left
    // selected there.
    dc.SelectFont(old);
    return height;
}

// The order matters. CalcTotalExtent sets the strip that Layout fills, and PlaceChildButtons
// follows the tab rectangles that Layout leaves. The unused area comes last, because it is cut
// from the final places of tabs and buttons.
void CSuperTabCtrl::RelayoutAll() {
    CalcTotalExtent(nullptr);
    Layout();
    PlaceChildButtons();
    UpdateScrollButtons();
    UpdateToolTips();
    if (m_transparentUnusedArea) UpdateUnusedArea();
}

void CSuperTabCtrl::CalcTotalExtent(RECT* out) {
    // With no tabs nothing is computed: out, overflow_ and m_rcStrip keep what they held, so a
    // caller has to initialise its own rectangle.
    if (m_tabs.empty()) return;
    // Tabs of equal width have a layout of their own, which replaces all the steps below; out is
    // not written on this path either.
    if (m_autoItemWidth) {
        LayoutEqual();
        return;
    }
    RECT extent{};
    CTabCtrlTemplate::CalcTotalExtent(&extent);
    const Axis axis{m_horizontal};
    RECT client{};
    GetStripRect(&client);

    if (hasAddButton_) {
        const long w = addButton_.width;
        const long h = axis.CrossSize(extent);
        const long end = axis.MainEnd(extent);
        long main = end, cross = 0;
        // Gives the add button a first place, at the start or the end of the tabs. For tabs 300
        // long and 30 high with a button of 20, place 1 gives {300, 5, 320, 25}. When the scroll
        // buttons are shown, places other than 0, 2 and 4 are worked out again below.
        switch (buttonPlace_) {
        case 0: main = 0; cross = (h - w) / 2; break;
        case 1: main = end; cross = (h - w) / 2; break;
        case 2:
        case 6: main = 0; cross = 0; break;
        case 4: main = 0; cross = h - w; break;
        case 5: main = end; cross = h - w; break;
        default: main = end; cross = 0; break;
        }
        addButton_.rect = axis.Make(main, cross, main + w, cross + w);
        // The button counts as part of the content, so a strip that fits only without it is
        // treated as overflowing.
        if (m_horizontal)
            extent.right += w;
        else
            extent.bottom += w;
    }

    // An exact fit is no overflow: content of 320 in a client of 320 still fits, 321 does not.
    overflow_ = axis.MainSize(client) < axis.MainSize(extent);
    const UIObjectPtr<IUIComponent> prev = ChildButton(kPrevButton);
    const UIObjectPtr<IUIComponent> next = ChildButton(kNextButton);
    const UIObjectPtr<IUIComponent> list = ChildButton(kListButton);
    for (IUIComponent* button : {prev.get(), next.get(), list.get()})
        if (button) SetUIPropertyByIdBool(button, kPropVisible, overflow_);

    // The state is read back instead of assumed from overflow_, because a button that does not
    // exist must count as hidden. The child buttons are placed only if both scroll buttons are
    // shown.
    const bool prevShown = ButtonShown(prev.get());
    const bool nextShown = ButtonShown(next.get());
    const bool listShown = ButtonShown(list.get());
    if (prevShown && nextShown) {
        const long H = axis.CrossSize(client);
        const long T = buttonTop_;
        const long W = addButton_.width;
        const bool add = hasAddButton_ != 0;
        const RECT pr = ButtonRect(prev.get());
        const RECT nr = ButtonRect(next.get());
        const RECT lr = ButtonRect(list.get());
        // Mode 0 centres, mode 1 uses ButtonTop, and any other mode aligns with the far edge. With
        // H 30 and a button of 20, these give 5, buttonTop_ and 10.
        const auto crossOf = [&](long size, int mode) -> long {
            return mode == 0 ? (H - size) / 2 : mode == 1 ? T : H - size;
        };
        const int place = buttonPlace_;
        // Leading edge, in the order add, list, previous, next, with one pixel before each scroll
        // button. With sizes of 20, 16, 14 and 14, the list button starts at 20, previous at 37
        // and next at 52, so the tabs begin at 66.
        if (place == 0 || place == 2 || place == 4) {
            const int mode = place == 0 ? 0 : place == 2 ? 1 : 2;
            long x = add ? W : 0;
            if (listShown) {
                PlaceButton(axis, list.get(), lr, x, crossOf(axis.CrossSize(lr), mode), true);
                x += axis.MainSize(lr);
            }
            x += 1;
            PlaceButton(axis, prev.get(), pr, x, crossOf(axis.CrossSize(pr), mode), false);
            x += axis.MainSize(pr) + 1;
            PlaceButton(axis, next.get(), nr, x, crossOf(axis.CrossSize(nr), mode), false);
        } else if (place == 6) {
            // Place 6 leaves one button width free, puts the add button in the second, and starts
            // the other buttons after it. The two scroll buttons share one main position and split
            // the cross size in half; with H 31, previous gets 0 to 15 and next 15 to 31.
            long x = add ? 2 * W : 0;
            if (add) addButton_.rect = axis.Make(W, (H - W) / 2, 2 * W, (H - W) / 2 + W);
            if (listShown) {
                PlaceButton(axis, list.get(), lr, x, crossOf(axis.CrossSize(lr), 0), true);
                x += axis.MainSize(lr);
            }
            MoveButton(prev.get(), axis.Make(x, 0, x + axis.MainSize(pr), H / 2), true);
            MoveButton(next.get(), axis.Make(x, H / 2, x + axis.MainSize(nr), H), true);
        } else {
            // From the right (bottom) edge leftwards, without gaps.
            const int mode = (place == 1) ? 0 : (place == 5) ? 2 : 1;
            // x is the edge still free and moves back as buttons are placed. With a client of 400,
            // an add button of 20, a list button of 16 and scroll buttons of 14, they start at
            // 380, 364, 350 (next) and 336 (previous).
            long x = axis.MainEnd(client);
            if (add) {
                // For place 8 these positions only reserve room, by fixing where the strip ends.
                // PlaceChildButtons later moves the buttons up behind the last tab.
                const long c = place == 8 ? 0 : crossOf(W, mode);
                addButton_.rect = axis.Make(x - W, c, x, c + W);
                x -= W;
            }
            if (listShown) {
                x -= axis.MainSize(lr);
                PlaceButton(axis, list.get(), lr, x, crossOf(axis.CrossSize(lr), mode), true);
            }
            if (place == 7 || place > 8) {
                // The stacked buttons start at the same main position, set by the wider one. With
                // x at 364 and widths of 14 and 18, both start at 346.
                const long width = std::max(axis.MainSize(pr), axis.MainSize(nr));
                MoveButton(prev.get(), axis.Make(x - width, 0, x - width + axis.MainSize(pr), H / 2), true);
                MoveButton(next.get(), axis.Make(x - width, H / 2, x - width + axis.MainSize(nr), H), true);
            } else {
                x -= axis.MainSize(nr);
                PlaceButton(axis, next.get(), nr, x, crossOf(axis.CrossSize(nr), mode), false);
                x -= axis.MainSize(pr);
                PlaceButton(axis, prev.get(), pr, x, crossOf(axis.CrossSize(pr), mode), false);
            }
        }
    }

    // The strip: the client area less the buttons' part.
    RECT strip = client;
    const int place = buttonPlace_;
    // At the leading edge the next button lies closest to the tabs, so the strip starts where it
    // ends. Its rectangle is read again because the code above may have moved it.
    if (place == 0 || place == 2 || place == 4 || place == 6) {
        if (nextShown) {
            const RECT nr = ButtonRect(next.get());
            if (m_horizontal)
                strip.left = nr.right;
            else
                strip.top = nr.bottom;
        }
    } else {
        // At the trailing edge the previous button lies closest to the tabs, with the list button
        // standing in when previous is hidden. If neither is shown, the strip keeps the whole
        // client area.
        IUIComponent* first = prevShown ? prev.get() : listShown ? list.get() : nullptr;
        if (first) {
            const RECT fr = ButtonRect(first);
            if (m_horizontal)
                strip.right = fr.left;
            else
                strip.bottom = fr.top;
        }
    }
    m_rcStrip = strip;
    if (out) *out = extent;
}

// ButtonPlace 8: the add button and the three buttons follow the last tab
// shown.
void CSuperTabCtrl::PlaceChildButtons() {
    if (buttonPlace_ != 8 || m_tabs.empty()) return;
    const Axis axis{m_horizontal};
    // Starting from the strip's start gives the buttons a place even if no tab is shown. Tabs with
    // an empty rectangle are skipped, as their coordinates mean nothing.
    long x = axis.MainStart(m_rcStrip);
    for (const CTabItem& tab : m_tabs)
        if (!::IsRectEmpty(&tab.rect)) x = std::max(x, axis.MainEnd(tab.rect));
    if (hasAddButton_) {
        const long w = addButton_.width;
        addButton_.rect = axis.Make(x, 0, x + w, w);
        x += w;
    }
    const long T = buttonTop_;
    // Each shown button starts where the one before ends. With the last tab ending at 210, an add
    // button of 20 and scroll buttons of 14, previous starts at 230, next at 244 and list at 258.
    // Hidden buttons take no room.
    for (const wchar_t* name : {kPrevButton, kNextButton, kListButton}) {
        const UIObjectPtr<IUIComponent> button = ChildButton(name);
        if (!ButtonShown(button.get())) continue;
        const RECT br = ButtonRect(button.get());
        PlaceButton(axis, button.get(), br, x, T, false);
        x += axis.MainSize(br);
    }
}

// The previous button is enabled while the first visible tab can still move back, the next button
// while it can move forward. The states of the last call are kept, because the focus moves only
// when a button changes from enabled to disabled.
void CSuperTabCtrl::UpdateScrollButtons() {
    const bool back = m_firstVisible > m_lowestFirst;
    const bool forward = m_firstVisible < m_highestFirst;
    const UIObjectPtr<IUIComponent> prev = ChildButton(kPrevButton);
    const UIObjectPtr<IUIComponent> next = ChildButton(kNextButton);
    // A button that loses its enabled state while it has the focus hands
    // the focus to the other one, enabled first.
    const auto hasFocus = [](IUIComponent* button) {
        const HWND hwnd = GetComponentHWND(button);
        return hwnd && ::GetFocus() == hwnd;
    };
    if (prevEnabled_ && !back && forward && prev && next && hasFocus(prev.get())) {
        // Windows does not give the focus to a disabled window, so the other button has to be
        // enabled before SetFocus. The final enabling below comes too late for that.
        SetUIPropertyByIdBool(next.get(), kPropEnable, true);
        if (const HWND hwnd = GetComponentHWND(next.get())) ::SetFocus(hwnd);
    } else if (nextEnabled_ && !forward && back && prev && next && hasFocus(next.get())) {
        SetUIPropertyByIdBool(prev.get(), kPropEnable, true);
        if (const HWND hwnd = GetComponentHWND(prev.get())) ::SetFocus(hwnd);
    }
    if (prev) SetUIPropertyByIdBool(prev.get(), kPropEnable, back);
    if (next) SetUIPropertyByIdBool(next.get(), kPropEnable, forward);
    prevEnabled_ = back;
    nextEnabled_ = forward;
}

// Starts with the whole client area and takes out each rectangle that should react to the mouse.
// What remains is where OnNcHitTest lets the mouse through.
void CSuperTabCtrl::UpdateUnusedArea() {
    if (!HasWindow()) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    WTL::CRgn region;
    region.CreateRectRgnIndirect(&client);
    const auto cut = [&region](const RECT& rc) {
        if (::IsRectEmpty(&rc)) return;
        WTL::CRgn part;
        part.CreateRectRgnIndirect(&rc);
        region.CombineRgn(part, RGN_DIFF);
    };
    for (const CTabItem& tab : m_tabs) cut(tab.rect);
    // The add button takes clicks like a tab.
    if (hasAddButton_) cut(addButton_.rect);
    const UIObjectPtr<IUIComponent> list = ChildButton(kListButton);
    for (const wchar_t* name : {kPrevButton, kNextButton, kListButton}) {
        const UIObjectPtr<IUIComponent> button = ChildButton(name);
        if (ButtonShown(button.get())) cut(ButtonRect(button.get()));
    }
    // Tells the list button whether a flashing tab is out of sight, either reaching past the
    // client's right edge or having a right edge of 0. The value is written on each run, so it
    // also goes back to 0; -1 is the VARIANT form of true.
    if (ButtonShown(list.get())) {
        bool hiddenFlash = false;
        for (const CTabItem& tab : m_tabs)
            if (tab.flashHighlight && (tab.rect.right > client.right || tab.rect.right == 0)) hiddenFlash = true;
        SetUIPropertyByIdShort(list.get(), kPropHiddenFlash, hiddenFlash ? -1 : 0);
    }
    // The handle passes from the local object to unusedArea_. Without Detach, the local destructor
    // would delete the region that the hit test still needs.
    unusedArea_.Attach(region.Detach());
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CSuperTabCtrl::OnEvent(const core::UIEvent& e, long& result) {
    using core::EventAnswer;
    // The casts to short keep the sign. With the mouse captured, a point left of the window has a
    // negative x, and LOWORD alone would turn -5 into 65531.
    const POINT pt{static_cast<short>(LOWORD(e.lParam)), static_cast<short>(HIWORD(e.lParam))};
    switch (e.msg) {
    // The framework base must see the size change as well, so the message is not marked as
    // handled.
    case WM_SIZE: HandleSize(); return EventAnswer::Default;
    case WM_ERASEBKGND:
        return result = static_cast<long>(OnEraseBackground(reinterpret_cast<HDC>(e.wParam), e.lParam)),
               EventAnswer::Handled;
    case WM_NCHITTEST:
        if (!m_transparentUnusedArea) return EventAnswer::Default;
        return result = static_cast<long>(OnNcHitTest(e.lParam)), EventAnswer::Handled;
    case WM_SHOWWINDOW: OnShowWindow(e.wParam != 0); return result = 0, EventAnswer::Handled;
    case WM_COMMAND:
        // For this message wParam carries a pointer to a command record, not the usual
        // notification code and control id.
        if (!OnCommand(reinterpret_cast<const CommandRecord*>(e.wParam))) return EventAnswer::Default;
        return result = 0, EventAnswer::Handled;
    case UIMSG_MENU_NOTIFY:
        if (!OnMenuNotify(reinterpret_cast<const MenuNotifyRecord*>(e.wParam))) return EventAnswer::Default;
        return result = 0, EventAnswer::Handled;
    case WM_TIMER:
        if (e.wParam == kFadeTimer) FadeTick();
        break;  // the flash timers go on to the engine
    case WM_MOUSEMOVE: OnHover(e.wParam, pt); return result = 0, EventAnswer::Handled;
    // OnPress decides whether the click was used; one that was not is reported as unhandled and
    // does not go on to the engine.
    case WM_LBUTTONDOWN: return result = 0, OnPress(pt) ? EventAnswer::Handled : EventAnswer::Unhandled;
    case WM_LBUTTONUP: OnRelease(pt); return result = 0, EventAnswer::Handled;
    case WM_RBUTTONUP: OnRightRelease(pt); return result = 0, EventAnswer::Handled;
    case WM_CAPTURECHANGED: OnCaptureChanged(); return result = 0, EventAnswer::Handled;
    case WM_MOUSELEAVE: OnLeave(); return result = 0, EventAnswer::Handled;
    case WM_DESTROY: OnDestroy(); return EventAnswer::Default;
    default: break;
    }
    // What the control leaves goes to the engine, then to the framework base.
    long tabResult = 0;
    BOOL handled = FALSE;
    // The engine's answer counts only if the call succeeded and it set handled; otherwise the
    // framework base gets the message.
    if (SUCCEEDED(DispatchTabMessage(e.sender, e.msg, e.hwnd, e.wParam, e.lParam, &tabResult, &handled)) && handled)
        return result = tabResult, EventAnswer::Handled;
    return EventAnswer::Default;
}

void CSuperTabCtrl::HandleSize() {
    // The layout runs before the repaint is requested, so the tabs are drawn at their new places.
    RelayoutAll();
    Invalidate(TRUE);
}

// Undoes what needs the window while m_hWnd is still valid: the fade timer, then the registration
// made in OnWindowCreated. A running drag ends before the tabs are removed, so that it does not
// outlast the tab it moves.
void CSuperTabCtrl::OnDestroy() {
    if (fadeTimer_) ::KillTimer(m_hWnd, kFadeTimer);
    fadeTimer_ = false;
    UnRegister(m_hWnd);
    if (IsDragging()) EndDrag(m_hWnd);
    CTabCtrlTemplate::RemoveAllTabs();
    // The tooltip window may already be gone by now, hence the test before destroying it. Clearing
    // the handle keeps later code from using it.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
}

LRESULT CSuperTabCtrl::OnEraseBackground(HDC dc, LPARAM lParam) {
    // Returning 1 tells Windows that the background is dealt with, so it does no erasing of its
    // own, even when nothing was drawn here.
    if (IsInPaintPass() || !dc) return 1;
    DWORD flags = 0;
    // Without a record the flags stay 0, and both the background and the child components are
    // drawn; each flag switches one of them off.
    if (lParam) flags = reinterpret_cast<const UIEraseRecord*>(lParam)->flags;
    if (!(flags & UI_ERASE_NO_BACKGROUND)) DrawTransparentBackground(dc);
    if (!(flags & UI_ERASE_NO_CHILDREN)) DrawChildComponents(dc);
    return 1;
}

LRESULT CSuperTabCtrl::OnNcHitTest(LPARAM lParam) {
    // This message brings screen coordinates, which are negative on a monitor left of or above the
    // main one, so the sign is kept. The region is in client coordinates, so the point is
    // converted first.
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &pt);
    // HTTRANSPARENT hands the mouse to the window of the same thread that lies beneath. Until
    // UpdateUnusedArea has built a region, the whole window counts as client area.
    return unusedArea_.m_hObject && ::PtInRegion(unusedArea_, pt.x, pt.y) ? HTTRANSPARENT : HTCLIENT;
}

// ---------------------------------------------------------------------------
// Drag source and drop target

HRESULT STDMETHODCALLTYPE CSuperTabCtrl::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    // Without a window a null handle is passed on, so an old m_hWnd is not used for the test.
    return core::HitTestScreenPoint(HasWindow() ? m_hWnd : nullptr, point, inside);
}
