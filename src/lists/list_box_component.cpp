/*
 * Wraps the system list box: the control keeps the items, selection and scrolling, while this code
 * paints the rows, gives them a common height and lets one be dragged to a new place. Calls from
 * outside and from properties end in SendToControl, which sends nothing without a window. Keys,
 * scrolling and button presses go to the control with its redraw off, and the result appears when
 * UIDrawClient paints. A drag runs from OnLButtonDown through DragStep to OnLButtonUp, while the
 * drop target callbacks keep dropIndex_ current. dragSource_ and dropIndex_ are shared by both
 * sides, and -1 in either means none.
 */
#include "lists/list_box_component.h"

#include <windowsx.h>

#include <cwchar>
#include <memory>

#include "atl/atlgdi.h"
#include "core/creation_timing.h"
#include "core/drop_target_hit_test.h"
#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CListBoxComponent, L"ListBoxComponent");

void CListBoxComponent::BuildPropertyMap() {
    using C = CListBoxComponent;
    // Marks the properties whose setters do nothing but send a message to the control. Set before
    // the window exists, such a value would be dropped by SendToControl, as no member keeps it.
    // The same three names stand in kWindowBoundNames, and the two places have to agree.
    constexpr bool kDelayed = true;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(47, L"BkImage", &C::GetBkImage, &C::SetBkImage)
        .Named(295, L"ItemHeight", &C::GetItemHeightProp, &C::SetItemHeightProp)
        .Named(297, L"ItemSpacing", &C::GetItemSpacing, &C::SetItemSpacing)
        .Named(464, L"SelectedTextColor", &C::GetSelectedTextColor, &C::SetSelectedTextColor)
        .Named(572, L"UnSelectedTextColor", &C::GetUnSelectedTextColor, &C::SetUnSelectedTextColor)
        .Named(462, L"SelectedBkColor", &C::GetSelectedBkColor, &C::SetSelectedBkColor)
        .Named(101, L"ColumnWidth", &C::GetColumnWidthProp, &C::SetColumnWidthProp, kDelayed)
        .Named(234, L"HorizontalExtent", &C::GetHorizontalExtent, &C::SetHorizontalExtent, kDelayed)
        .Named(318, L"Locale", &C::GetLocaleProp, &C::SetLocaleProp, kDelayed)
        .Named(491, L"Sort", &C::GetSort, &C::SetSort)
        .Named(391, L"Notify", &C::GetNotify, &C::SetNotify)
        .Named(387, L"Nosel", &C::GetNosel, &C::SetNosel)
        .Named(377, L"NoRedraw", &C::GetNoRedraw, &C::SetNoRedraw)
        .Named(122, L"DisableNoScroll", &C::GetDisableNoScroll, &C::SetDisableNoScroll)
        .Named(211, L"HasStrings", &C::GetHasStrings, &C::SetHasStrings)
        .Named(361, L"MultiColumn", &C::GetMultiColumn, &C::SetMultiColumn)
        .Named(363, L"MultiSel", &C::GetMultiSel, &C::SetMultiSel)
        .Named(384, L"Nodata", &C::GetNodata, &C::SetNodata)
        .Named(374, L"NoIntergalHeight", &C::GetNoIntegralHeight, &C::SetNoIntegralHeight)
        .Named(397, L"OwnDrawFixed", &C::GetOwnDrawFixed, &C::SetOwnDrawFixed)
        .Named(400, L"OwnerDrawVariable", &C::GetOwnerDrawVariable, &C::SetOwnerDrawVariable)
        .Named(498, L"Standard", &C::GetStandard, &C::SetStandard)
        .Named(524, L"TabStops", &C::GetTabStops, &C::SetTabStopsProp)
        .Named(595, L"WantKeyBoardInput", &C::GetWantKeyBoardInput, &C::SetWantKeyBoardInput)
        .Named(74, L"CenterImage", &C::GetCenterImage, &C::SetCenterImage)
        .Named(450, L"RightImage", &C::GetRightImage, &C::SetRightImage)
        .Named(309, L"LeftImage", &C::GetLeftImage, &C::SetLeftImage)
        .Named(146, L"EnableDrag", &C::GetEnableDrag, &C::SetEnableDrag)
        .Named(980, L"InitMultiSel", &C::GetInitMultiSel, &C::SetInitMultiSel)
        .ById(641, &C::GetSelImage, &C::SetSelImage)
        .ImageSettings<C, &C::selImage_>({645, 642, 643, 644, 646, 647})
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CListBoxComponent);

std::vector<core::ClassSkinValue> CListBoxComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

namespace {

// The names that wait for the window.
constexpr const wchar_t* kWindowBoundNames[] = {L"Locale", L"HorizontalExtent", L"ColumnWidth"};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CListBoxComponent::CListBoxComponent() {
    // The traits' style, so that a style bit set before creation adds to it.
    m_dwStyle = CListBoxWindowImpl::GetWndStyle(0);
}

bool CListBoxComponent::QueryOwnInterface(const wchar_t* iid, void** out) {
    return core::QueryDragInterfaces(*this, iid, out);
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::UIWindowComponent(IWindowComponent** out) {
    return SharedGetWindowComponent(out);
}

// ---------------------------------------------------------------------------
// Properties

long CListBoxComponent::SetColour(COLORREF& stored, const VARIANT& value) {
    // The conversion works on a signed copy, so a value that cannot be converted leaves the stored
    // colour as it was.
    long colour = static_cast<long>(stored);
    const long hr = core::PropSetI4(colour, value);
    if (SUCCEEDED(hr)) stored = static_cast<COLORREF>(colour);
    return hr;
}

long CListBoxComponent::SetBkImage(VARIANT value) {
    // A value that is not a string keeps the stored path and just loads the image from it again.
    // When a string fails to convert, the image is left alone too.
    if (V_VT(&value) == VT_BSTR) {
        const long hr = core::PropSetString(bkImagePath_, value);
        if (FAILED(hr)) return hr;
    }
    bkImage_.SetImage(bkImagePath_.c_str(), false, false);
    return S_OK;
}

long CListBoxComponent::GetImageFile(const CResImageObjectPtr& image, VARIANT* out) {
    return core::PropGetString(image.Raw() ? image->GetImageFile() : L"", out);
}

long CListBoxComponent::LoadSkinImage(CResImageObjectPtr& image, const VARIANT& value) {
    // A null string or a value of another type counts as an empty path, so the setter answers S_OK
    // for these as well.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    image.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

long CListBoxComponent::GetSelImage(VARIANT* out) {
    // The file name can be null here, and the property then reads as an empty string.
    const wchar_t* file = selImage_.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CListBoxComponent::SetSelImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    selImage_.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

long CListBoxComponent::GetColumnWidthProp(VARIANT* out) {
    // The answer is the outer width of the whole window, not a value stored by the setter. The
    // zeroed rectangle makes it 0 without a window.
    RECT rc{};
    if (HasWindow()) ::GetWindowRect(m_hWnd, &rc);
    return core::PropGetI4(rc.right - rc.left, out);
}

long CListBoxComponent::SetColumnWidthProp(VARIANT value) {
    long width = 0;
    const long hr = core::PropSetI4(width, value);
    // The value goes to the control alone. Without a window it is not remembered, yet the call
    // still succeeds if the value converts, which is why this property is delayed.
    if (SUCCEEDED(hr)) SendToControl(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width), 0);
    return hr;
}

long CListBoxComponent::GetHorizontalExtent(VARIANT* out) {
    return core::PropGetI4(static_cast<long>(SendToControl(LB_GETHORIZONTALEXTENT, 0, 0)), out);
}

long CListBoxComponent::SetHorizontalExtent(VARIANT value) {
    long extent = 0;
    const long hr = core::PropSetI4(extent, value);
    if (SUCCEEDED(hr)) SendToControl(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
    return hr;
}

long CListBoxComponent::GetLocaleProp(VARIANT* out) {
    return core::PropGetUI4(static_cast<unsigned long>(SendToControl(LB_GETLOCALE, 0, 0)), out);
}

long CListBoxComponent::SetLocaleProp(VARIANT value) {
    unsigned long locale = 0;
    const long hr = core::PropSetUI4(locale, value);
    if (SUCCEEDED(hr)) SendToControl(LB_SETLOCALE, static_cast<WPARAM>(locale), 0);
    return hr;
}

// The comparison is exact here, while IsHeldAtCreation ignores letter case over the same list. A
// new property that needs the window belongs in that list so that both answers follow.
BOOL CListBoxComponent::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    if (!name) return FALSE;
    for (const wchar_t* bound : kWindowBoundNames)
        if (std::wcscmp(name, bound) == 0) return TRUE;
    return FALSE;
}

bool CListBoxComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    if (!name) return false;
    for (const wchar_t* bound : kWindowBoundNames)
        if (_wcsicmp(name, bound) == 0) return true;
    return false;
}

HRESULT CListBoxComponent::OnResetSkin() {
    // The base goes first and its result is what the caller gets, but the three colours return to
    // their defaults even if it fails. Item height, spacing and image paths are not touched here.
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    selectedTextColor_ = kDefaultSelectedTextColor;
    unSelectedTextColor_ = kDefaultUnSelectedTextColor;
    selectedBkColor_ = kDefaultSelectedBkColor;
    return hr;
}

// ---------------------------------------------------------------------------
// The control

LRESULT CListBoxComponent::SendToControl(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The 0 given without a window looks the same as a real answer such as index 0, so callers for
    // which that matters check HasWindow themselves.
    return HasWindow() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

LRESULT CListBoxComponent::AddStringWithHeight(const wchar_t* text) {
    const LRESULT index = SendToControl(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Without a window the index is 0, which is neither error code, so the window is tested as
    // well. On LB_ERR or LB_ERRSPACE there is no new item to size, and the error goes back
    // unchanged.
    if (HasWindow() && index != LB_ERR && index != LB_ERRSPACE)
        SendToControl(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(WantedItemHeight(), 0));
    return index;
}

LRESULT STDMETHODCALLTYPE CListBoxComponent::AddString(const wchar_t* text) {
    return CallGuarded(&CListBoxComponent::AddStringWithHeight, text);
}

HRESULT CListBoxComponent::AppendInitSelText(const wchar_t* text) {
    if (!text) return E_POINTER;
    // The text is copied, so the caller's buffer may go away after the call. Repeated texts are
    // kept, which changes nothing in IsDrawnSelected because one match is enough.
    initSelTexts_.emplace_back(text);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::AddInitSelText(const wchar_t* text) {
    return CallGuarded(&CListBoxComponent::AppendInitSelText, text);
}

HRESULT CListBoxComponent::ItemFromPointPacked(POINT point, DWORD* packed) {
    *packed = static_cast<DWORD>(SendToControl(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    return S_OK;
}

UINT STDMETHODCALLTYPE CListBoxComponent::ItemFromPoint(POINT point, BOOL& outside) {
    DWORD packed = 0;
    CallGuarded(&CListBoxComponent::ItemFromPointPacked, point, &packed);
    // LB_ITEMFROMPOINT answers with the nearest item's index in the low word and a nonzero high
    // word when the point lies outside the client area. The index is therefore limited to 16 bits.
    outside = HIWORD(packed) != 0;
    return LOWORD(packed);
}

std::wstring CListBoxComponent::ItemText(int index) {
    const LRESULT length = SendToControl(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_ERR is negative, so a bad index and an empty item both end here with an empty string.
    if (length <= 0) return std::wstring();
    // LB_GETTEXT also writes a terminating null, hence the extra character. For a length of 5 the
    // buffer holds 6, and the resize below cuts it back to the 5 characters copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendToControl(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    // The reported length can be larger than the real text, so the copied count decides the size.
    // An error or a count beyond the measured length gives an empty string.
    text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
    return text;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CListBoxComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Keys, scrolling and presses are answered as handled because ControlWithoutRedraw has already
    // passed them to the control; a default answer would make it process them twice. The button
    // release takes the other way: this class finishes its drag first, then the control gets the
    // message and can end its own mouse tracking.
    switch (e.msg) {
    // The control sets itself up and frees itself on these: it sees them too.
    case WM_CREATE: OnCreate(); return A::Default;
    case WM_DESTROY: OnDestroy(); return A::Default;
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: ControlWithoutRedraw(true); return result = 0, A::Handled;
    case WM_LBUTTONDOWN: OnLButtonDown(e.lParam); return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(e.wParam, e.lParam); return result = 0, A::Handled;
    case WM_LBUTTONUP: OnLButtonUp(); return A::Default;
    case UIMSG_CREATE_FINISHED: OnCreateFinished(); return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CListBoxComponent::OnCreate() {
    // Registration needs the window handle, so it waits for WM_CREATE, and OnDestroy undoes it
    // while the handle is still valid.
    CUIDropTargetBase::Register(m_hWnd);
    CUIDropTargetBase::AddType(kDragType);
}

void CListBoxComponent::OnDestroy() { CUIDropTargetBase::UnRegister(m_hWnd); }

void CListBoxComponent::ControlWithoutRedraw(bool repaint) {
    // A list box draws straight to the screen while it handles input, outside WM_PAINT, which
    // would put its own look over the painted items. DefaultWindowProc without arguments passes on
    // the message now being handled, so this must run inside that message's handler. Turning
    // redraw on again does not repaint by itself, hence the invalidation.
    SetRedraw(FALSE);
    DefaultWindowProc();
    SetRedraw(TRUE);
    if (repaint) Invalidate(TRUE);
}

void CListBoxComponent::OnLButtonDown(LPARAM lParam) {
    // The press point is kept for the drag threshold. The control then handles the press and, in a
    // single-selection box, selects the item under it, which is the item DragStep later picks up.
    buttonDown_ = true;
    pressPoint_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // With the drawn-as-selected texts on, a press leaves the look alone.
    ControlWithoutRedraw(!initMultiSel_);
}

void CListBoxComponent::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // The base gets each move first. Its handled flag is not read, so it cannot hold back the
    // drag.
    BOOL handled = FALSE;
    CWindowComponentBase::OnMouseMove(wParam, lParam, handled);
    // The button state in the message is tested along with buttonDown_, so a move with the button
    // held down from a press elsewhere starts no drag here.
    if ((wParam & MK_LBUTTON) && buttonDown_ && enableDrag_)
        DragStep(wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void CListBoxComponent::DragStep(WPARAM keys, POINT client) {
    // The first moves only try to start a drag; once one is running, each further move feeds it
    // and goes no further.
    if (IsDragging()) {
        DoDragging(static_cast<DWORD>(keys));
        // UIDrawClient does not paint the insert mark, so it is drawn straight onto the window
        // after each drag move, and a repaint wipes it until the next one.
        if (dropIndex_ != -1 && HasWindow()) {
            WTL::CClientDC dc(m_hWnd);
            if (!dc.IsNull()) DrawInsertMark(dc, dropIndex_);
        }
        return;
    }
    if (!core::IsPastDragThreshold(pressPoint_, client)) return;
    // The selected item is the one dragged. With nothing selected the answer is LB_ERR, which is
    // negative, and no drag starts.
    const int selected = static_cast<int>(SendToControl(LB_GETCURSEL, 0, 0));
    if (selected < 0) return;
    RECT item{};
    if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&item), 2);
    // Both the cursor and the mapped rectangle are in screen coordinates. If the pointer has
    // already left the selected item, for example after a press on empty space, the drag does not
    // start.
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || !::PtInRect(&item, cursor)) return;
    // This must be set before the drag object is made, because CreateDragImage reads it and
    // answers null while it is negative. If creation fails, it stays set until OnLButtonUp clears
    // it.
    dragSource_ = selected;
    if (SUCCEEDED(CreateDragObject(kDragType, cursor.x, cursor.y, &item, nullptr, -1, kDragAlpha, 0)))
        BeginDrag(m_hWnd);
}

void CListBoxComponent::OnLButtonUp() {
    // A release without a press in this box has nothing to finish.
    if (!buttonDown_) return;
    buttonDown_ = false;
    if (!enableDrag_) return;
    if (IsDragging()) {
        // The move comes before the drag ends because OnDrop and OnDragLeave clear the indices,
        // and MoveItem refuses negative ones. A drag that has left the box has dropIndex_ at -1,
        // so nothing moves.
        MoveItem(dragSource_, dropIndex_);
        EndDrag(m_hWnd);
    }
    // A drop elsewhere leaves this box's indices as they were: the next
    // drag starts from none.
    dropIndex_ = -1;
    dragSource_ = -1;
    if (HasWindow()) Invalidate(FALSE);
}

void CListBoxComponent::OnCreateFinished() {
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CListBoxComponent::DispatchEvent", 135);
    // In a box without variable heights, index 0 stands for all items, so this one message sizes
    // them all. In a variable-height box it reaches only the first item, and UIDrawClient corrects
    // the others as they come into view.
    SendToControl(LB_SETITEMHEIGHT, 0, MAKELPARAM(WantedItemHeight(), 0));
    m_bCreateFinished = TRUE;
}

// ---------------------------------------------------------------------------
// Drag reorder

int CListBoxComponent::DropIndexAt(POINT client) {
    const int count = static_cast<int>(SendToControl(LB_GETCOUNT, 0, 0));
    RECT rc{};
    // All items are tried, not just those in view. PtInRect leaves out the right and bottom edges,
    // so a point on the line between two rows belongs to the lower one.
    for (int i = 0; i < count; ++i) {
        if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)) == LB_ERR) continue;
        if (!::PtInRect(&rc, client)) continue;
        // For item 2 with top 48 and bottom 72 the border is 48 + 48 / 3 = 64: y = 63 gives 2,
        // before the item, and y = 64 gives 3, after it.
        return client.y < rc.top + (2 * (rc.bottom - rc.top)) / 3 ? i : i + 1;
    }
    if (count <= 0) return -1;
    if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return -1;
    // Space below the last row means the end of the list, so with 5 items the answer is 5, which
    // MoveItem accepts as a target.
    if (client.x >= rc.left && client.x <= rc.right && client.y >= rc.bottom) return count;
    return -1;
}

int CListBoxComponent::MoveItem(int source, int target) {
    const int count = static_cast<int>(SendToControl(LB_GETCOUNT, 0, 0));
    if (source < 0 || target < 0 || source >= count || target > count) return -1;
    // Both targets name the place the item already has: putting item 2 before item 2 or before
    // item 3 changes nothing.
    if (target == source || target == source + 1) return -1;
    // The item travels whole: its text, its data and (in a box whose items
    // have heights of their own) its height.
    const std::wstring text = ItemText(source);
    // Text, data and height are read before the deletion below, which discards them.
    const LRESULT data = SendToControl(LB_GETITEMDATA, static_cast<WPARAM>(source), 0);
    // Without the variable style LB_SETITEMHEIGHT changes every row, so the height is carried over
    // only with it. LB_ERR stands for no height to restore.
    const bool ownHeight = (::GetWindowLongW(m_hWnd, GWL_STYLE) & LBS_OWNERDRAWVARIABLE) != 0;
    const LRESULT height = ownHeight ? SendToControl(LB_GETITEMHEIGHT, static_cast<WPARAM>(source), 0) : LB_ERR;
    int moved = target;
    // Moving down inserts first, so target still counts the old item and a failed insertion leaves
    // the list as it was. In A B C D E, moving 1 to 4 gives A B C D B E, then A C D B E after the
    // deletion, and the item ends at 3, one less than target.
    if (target > source) {
        if (SendToControl(LB_INSERTSTRING, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(text.c_str())) < 0)
            return -1;
        SendToControl(LB_DELETESTRING, static_cast<WPARAM>(source), 0);
        moved = target - 1;
    } else {
        // Moving up deletes first: the source lies behind target, so removing it does not shift
        // the insertion place. In A B C D E, moving 3 to 1 gives A B C E, then A D B C E, with the
        // item at 1.
        SendToControl(LB_DELETESTRING, static_cast<WPARAM>(source), 0);
        if (SendToControl(LB_INSERTSTRING, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(text.c_str())) < 0)
            return -1;
    }
    // The inserted string is a new item to the control, so its data, height and selection have to
    // be set again at the final index.
    SendToControl(LB_SETITEMDATA, static_cast<WPARAM>(moved), data);
    if (height != LB_ERR) SendToControl(LB_SETITEMHEIGHT, static_cast<WPARAM>(moved), MAKELPARAM(height, 0));
    SendToControl(LB_SETCURSEL, static_cast<WPARAM>(moved), 0);
    return moved;
}

HBITMAP STDMETHODCALLTYPE CListBoxComponent::CreateDragImage() {
    if (!HasWindow() || dragSource_ < 0) return nullptr;
    RECT item{};
    if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(dragSource_), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return nullptr;
    const int width = item.right - item.left;
    const int height = item.bottom - item.top;
    // An empty rectangle is refused, since no useful bitmap can be made from it.
    if (width <= 0 || height <= 0) return nullptr;
    // The pixels come from the window as it now looks, so the image carries the item's drawn
    // selection and background.
    WTL::CClientDC window(m_hWnd);
    if (window.IsNull()) return nullptr;
    WTL::CDC memory;
    memory.CreateCompatibleDC(window);
    WTL::CBitmap image;
    image.CreateCompatibleBitmap(window, width, height);
    if (memory.IsNull() || image.IsNull()) return nullptr;
    {
        // The bitmap is taken out of the memory DC again before it is handed over, because a
        // bitmap still selected into one DC cannot be selected into another.
        const HGDIOBJ old = ::SelectObject(memory, image);
        ::BitBlt(memory, 0, 0, width, height, window, item.left, item.top, SRCCOPY);
        ::SelectObject(memory, old);
    }
    // Detach keeps the wrapper from deleting the bitmap on return; the handle now belongs to the
    // caller.
    return image.Detach();
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::OnDragEnter(IUIDragObject*, DWORD, long x, long y) {
    if (!HasWindow()) return S_OK;
    POINT pt{x, y};
    ::ScreenToClient(m_hWnd, &pt);
    const DWORD packed = static_cast<DWORD>(SendToControl(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    // This first index is simply the nearest item, without the two-thirds rule. Over the lower
    // third of item 2 it gives 2, and OnDragOver then turns it into 3. Outside the client area the
    // old index stays.
    if (HIWORD(packed) == 0) dropIndex_ = LOWORD(packed);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::OnDragOver(IUIDragObject*, DWORD, long x, long y) {
    if (!HasWindow()) return S_OK;
    POINT pt{x, y};
    ::ScreenToClient(m_hWnd, &pt);
    const int index = DropIndexAt(pt);
    // A repaint is asked for only when the index changes. It removes the mark at the old place,
    // and DragStep draws the new one.
    if (index != dropIndex_) {
        dropIndex_ = index;
        Invalidate(TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::OnDragLeave() {
    // dragSource_ is kept, so a drag that comes back into the box can still move its item.
    dropIndex_ = -1;
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::OnDrop(IUIDragObject*, long, long) {
    // Only the drag state is cleared here; the items are reordered in OnLButtonUp.
    dropIndex_ = -1;
    dragSource_ = -1;
    if (HasWindow()) Invalidate(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CListBoxComponent::HitTestScreenPoint(POINT point, VARIANT_BOOL* inside) {
    return core::HitTestScreenPoint(HasWindow() ? m_hWnd : nullptr, point, inside);
}

// ---------------------------------------------------------------------------
// Painting

bool CListBoxComponent::IsDrawnSelected(int index, const std::wstring& text) {
    // LB_GETSEL answers LB_ERR, a negative value, for a bad index, so only a positive answer
    // counts as selected.
    if (SendToControl(LB_GETSEL, static_cast<WPARAM>(index), 0) > 0) return true;
    if (!initMultiSel_) return false;
    // These items only look selected: the control's own selection is not changed, and the texts
    // match whatever their letter case.
    for (const std::wstring& entry : initSelTexts_)
        if (_wcsicmp(entry.c_str(), text.c_str()) == 0) return true;
    return false;
}

bool CListBoxComponent::DrawEndPieces(Gdiplus::Graphics& graphics, const RECT& item) {
    return core::DrawThreePieces(graphics, leftImage_.Raw() ? leftImage_->GetImage() : nullptr,
                                 centerImage_.Raw() ? centerImage_->GetImage() : nullptr,
                                 rightImage_.Raw() ? rightImage_->GetImage() : nullptr, item);
}

void CListBoxComponent::DrawInsertMark(HDC dc, int index) {
    const int count = static_cast<int>(SendToControl(LB_GETCOUNT, 0, 0));
    if (index < 0 || index > count || count <= 0) return;
    RECT rc{};
    // For index == count no item exists, so the last item is measured and the mark goes near its
    // bottom edge.
    const int item = index < count ? index : count - 1;
    if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc)) == LB_ERR) return;
    RECT mark{rc.left + kMarkInset, 0, rc.right - kMarkInset, 0};
    mark.top = index < count ? rc.top + 1 : rc.bottom - 2;
    mark.bottom = mark.top + 1;
    WTL::CBrush brush;
    brush.CreateSolidBrush(m_clrText);
    if (!brush.IsNull()) ::FillRect(dc, &mark, brush);
}

HRESULT CListBoxComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !HasWindow()) return S_OK;
    Gdiplus::Graphics graphics(dc);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int clientHeight = client.bottom - client.top;

    if (bkImage_.Raw() && !bkImagePath_.empty()) {
        // The path resolves in the theme now applied.
        bkImage_.SetImage(bkImagePath_.c_str(), false, false);
        if (Gdiplus::Bitmap* image = bkImage_->GetImage())
            graphics.DrawImage(image, Gdiplus::RectF(static_cast<Gdiplus::REAL>(client.left),
                                                     static_cast<Gdiplus::REAL>(client.top),
                                                     static_cast<Gdiplus::REAL>(client.right - client.left),
                                                     static_cast<Gdiplus::REAL>(clientHeight)));
    }

    // Font, text colour, background colour and mode are changed below; the saved state gives the
    // caller its DC back unchanged.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    ::SetBkColor(dc, selectedBkColor_);

    const int wanted = WantedItemHeight();
    const int count = static_cast<int>(SendToControl(LB_GETCOUNT, 0, 0));
    bool heightChanged = false;
    // Painting starts at the first visible item and stops at the first one below the client area,
    // so the cost follows the rows in view and not the item count.
    for (int i = static_cast<int>(SendToControl(LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
        RECT item{};
        if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR) break;
        if (item.top >= clientHeight) break;
        // This is where a changed ItemHeight or ItemSpacing takes effect, since the property
        // setters only store the value. Items further down are corrected when they scroll into
        // view.
        if (SendToControl(LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0) != wanted) {
            SendToControl(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(wanted, 0));
            heightChanged = true;
        }
        // Once a height changed the geometry is stale: the next pass draws.
        if (heightChanged) continue;
        // The spacing is part of the row in the control but is left unpainted. With height 24 and
        // spacing 4 the row is 28 pixels and the item fills the upper 24.
        item.bottom -= itemSpacing_;
        ::SetTextColor(dc, m_clrText);
        const std::wstring text = ItemText(i);
        if (IsDrawnSelected(i, text)) {
            // A selected row cut off by the window's lower edge is shortened to the visible part,
            // so its image and text are fitted to that part.
            if (item.bottom > clientHeight) item.bottom = clientHeight;
            // The selection image comes first, then the three end pieces, and the plain fill only
            // if neither was drawn. The image is one pixel narrower on each side, so a row from 0
            // to 200 has it from 1 to 199.
            const bool drewImage =
                selImage_.HasImage() &&
                selImage_.DrawImage(graphics,
                                    Gdiplus::Rect(item.left + 1, item.top, item.right - item.left - 2,
                                                  item.bottom - item.top),
                                    0, 1.0f);
            if (!drewImage && !DrawEndPieces(graphics, item)) {
                WTL::CBrush fill;
                fill.CreateSolidBrush(selectedBkColor_);
                if (!fill.IsNull()) ::FillRect(dc, &item, fill);
            }
            ::SetTextColor(dc, selectedTextColor_);
        }
        RECT textBox{item.left + kTextInset, item.top, item.right - kTextInset, item.bottom};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, kItemTextFormat);
    }
    saved.Restore();
    // Rows skipped above are not on screen yet. This asks for another paint, in which the heights
    // already match and the items are drawn; asking only after a change keeps painting from
    // repeating endlessly.
    if (heightChanged) Invalidate(FALSE);
    return S_OK;
}
