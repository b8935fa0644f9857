/*
 * Carries the list view's properties, its messages and its painting around the system control,
 * which keeps rows, columns and scrolling. Creation subclasses the control's header, then the
 * stored extended style and owner drawing are applied. A paint pass starts in UIDrawClient: the
 * header first, then the control lays out the rows and hands each to DrawRow. PaintHeader counts
 * the columns into columnCount_, and DrawRow, GetColumnType and GetCellIconRect depend on that
 * count, so the header has to be painted before cells can appear. repaintAgain_ asks for one more
 * pass when widths or the scroll position may have changed during the current one.
 */
#include "lists/list_view_component.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "atl/atlgdi.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"

IMPLEMENT_UI_COMPONENT_CLASS(CListViewComponent, L"ListViewComponent");

// Ties property IDs and names to getter and setter pairs. Icon, List, Report and SmallIcon share
// one field of the window style through ViewGet and ViewSet, while CheckBoxes, SubItemImages,
// FullRowSelect and GridLines go to the control's extended style. The background image, 634, is
// reachable by ID without a name here, and its drawing settings are bound to the same
// itemBkImage_.
void CListViewComponent::BuildPropertyMap() {
    using C = CListViewComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(9, L"AlignLeft", &C::GetAlignLeft, &C::SetAlignLeft)
        .Named(10, L"AlignMask", &C::GetAlignMask, &C::SetAlignMask)
        .Named(12, L"AlignTop", &C::GetAlignTop, &C::SetAlignTop)
        .Named(20, L"AutoArrange", &C::GetAutoArrange, &C::SetAutoArrange)
        .Named(140, L"EditLabel", &C::GetEditLabel, &C::SetEditLabel)
        .Named(257, L"Icon", &C::GetIcon, &C::SetIcon)
        .Named(317, L"List", &C::GetList, &C::SetList)
        .Named(370, L"NoColumnHeader", &C::GetNoColumnHeader, &C::SetNoColumnHeader)
        .Named(375, L"NoLabelWrap", &C::GetNoLabelWrap, &C::SetNoLabelWrap)
        .Named(378, L"NoScroll", &C::GetNoScroll, &C::SetNoScroll)
        .Named(379, L"NoSortHeader", &C::GetNoSortHeader, &C::SetNoSortHeader)
        .Named(398, L"OwnerData", &C::GetOwnerData, &C::SetOwnerData)
        .Named(399, L"OwnerDrawFixed", &C::GetOwnerDrawFixed, &C::SetOwnerDrawFixed)
        .Named(438, L"Report", &C::GetReport, &C::SetReport)
        .Named(471, L"ShareImagelist", &C::GetShareImagelist, &C::SetShareImagelist)
        .Named(477, L"ShowSelAlways", &C::GetShowSelAlways, &C::SetShowSelAlways)
        .Named(487, L"SingleSel", &C::GetSingleSel, &C::SetSingleSel)
        .Named(489, L"SmallIcon", &C::GetSmallIcon, &C::SetSmallIcon)
        .Named(492, L"SortAscending", &C::GetSortAscending, &C::SetSortAscending)
        .Named(493, L"SortDescending", &C::GetSortDescending, &C::SetSortDescending)
        .Named(81, L"CheckBoxes", &C::GetCheckBoxes, &C::SetCheckBoxes)
        .Named(78, L"CheckBoxImage", &C::GetCheckBoxImage, &C::SetCheckBoxImage)
        .Named(633, L"SubItemImages", &C::GetSubItemImages, &C::SetSubItemImages)
        .Named(197, L"FullRowSelect", &C::GetFullRowSelect, &C::SetFullRowSelect)
        .Named(201, L"GridLines", &C::GetGridLines, &C::SetGridLines)
        .Named(213, L"HeaderEdgeRenderID", &C::GetHeaderEdgeRenderID, &C::SetHeaderEdgeRenderID)
        .Named(214, L"HeaderItemBackgroundRenderID", &C::GetHeaderItemBackgroundRenderID,
               &C::SetHeaderItemBackgroundRenderID)
        .Named(74, L"CenterImage", &C::GetCenterImage, &C::SetCenterImage)
        .Named(450, L"RightImage", &C::GetRightImage, &C::SetRightImage)
        .Named(309, L"LeftImage", &C::GetLeftImage, &C::SetLeftImage)
        .Named(295, L"ItemHeight", &C::GetItemHeightProp, &C::SetItemHeightProp)
        .Named(706, L"KeepCheckGray", &C::GetKeepCheckGray, &C::SetKeepCheckGray)
        .Named(852, L"IconNotify", &C::GetIconNotify, &C::SetIconNotify)
        .Named(853, L"ItemIconImageLeft", &C::GetItemIconImageLeft, &C::SetItemIconImageLeft)
        .Named(146, L"EnableDrag", &C::GetEnableDrag, &C::SetEnableDrag)
        .Named(963, L"ListHeadCheckBox", &C::GetListHeadCheckBox, &C::SetListHeadCheckBox)
        .Named(868, L"HeaderTextColor", &C::GetHeaderTextColor, &C::SetHeaderTextColor)
        .ById(634, &C::GetItemBkImage, &C::SetItemBkImage)
        .ImageSettings<C, &C::itemBkImage_>({638, 635, 636, 637, 639, 640})
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CListViewComponent);

std::vector<core::ClassSkinValue> CListViewComponent::ClassSkinValues() {
    // These values belong to the class, not to one list. LoadCheckBoxImage and DrawRow read them
    // again at each paint, so a changed value shows with the next repaint.
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"CheckBoxImage", s.checkBoxImage},
        {L"HighlightTextColor", s.highlightTextColor},
    };
}

// ---------------------------------------------------------------------------
// Construction and creation

CListViewComponent::CListViewComponent() {
    // The traits' style, so that a style bit set before creation adds to it.
    m_dwStyle = CListViewWindowImpl::GetWndStyle(0);
    // A header item with image 1 shows frame 0 and one with image 2 shows frame 1. DrawRow also
    // uses frame 1 as the drop-down hint of combo box cells, so the image needs both frames.
    headerArrow_.SetImage(kHeaderArrowImage, false, false);
    headerArrow_.m_nFrameCount = 2;
    // The header background: frame 0 the header, frame 1 a pressed column,
    // drawn in three parts with 3-pixel caps.
    headerBackground_.SetImage(kHeaderBackgroundImage, false, false);
    headerBackground_.m_nFrameCount = 2;
    headerBackground_.m_nThreePart = 1;
    headerBackground_.m_nCapLeft = 3;
    headerBackground_.m_nCapRight = 3;
    splitter_.SetImage(kSplitterImage, false, false);
    splitter_.m_nFrameCount = 1;
}

bool CListViewComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    // The null test comes first because _wcsicmp needs a real string.
    return name && _wcsicmp(name, L"hotcursor") == 0;
}

HWND CListViewComponent::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                                 ATL::_U_MENUorID id, LPVOID param) {
    // The guard's fallback is a null handle, so a failure inside the lambda looks to the caller
    // like a window that was not made.
    return platform::GuardCallback<HWND>("ListViewComponent::_Create", nullptr, [&]() -> HWND {
        // The list-view class exists only once the common controls made it.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        ::SetLastError(0);
        // The last error was cleared just before, so the code read after a failure comes from this
        // creation and not from an earlier call.
        const HWND hwnd = CListViewWindowImpl::Create(parent, rect, name, style, exStyle, id, param);
        if (!hwnd) return nullptr;
        AttachHeader();
        return hwnd;
    });
}

void CListViewComponent::AttachHeader() {
    // A second call does nothing, since subclassing the same header twice would chain its window
    // procedure to itself.
    if (header_.IsAttached()) return;
    HWND header = reinterpret_cast<HWND>(SendToControl(LVM_GETHEADER, 0, 0));
    if (!header || !::IsWindow(header)) {
        // The control makes its header with its first column.
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<LPWSTR>(L"");
        // The insert answers the new column's index, or -1 on failure. Only a column that was
        // really made is deleted again, which leaves the header window behind and the list without
        // columns.
        if (SendToControl(LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)) >= 0)
            SendToControl(LVM_DELETECOLUMN, 0, 0);
        header = reinterpret_cast<HWND>(SendToControl(LVM_GETHEADER, 0, 0));
    }
    if (header && ::IsWindow(header)) header_.SubclassWindow(header);
}

void CListViewComponent::OnWindowCreated(core::CreationSource) {
    // A mask of 0 makes the control take the whole value, so this replaces the extended style with
    // what the properties stored before creation.
    SendToControl(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extendedStyle_));
    // The list always paints its own rows.
    SetProperty(L"OwnerDrawFixed", _variant_t(true));
    // -1 means not counted yet. Until PaintHeader counts the header's items, DrawRow's cell loop
    // does not run and GetColumnType answers "text".
    columnCount_ = -1;
    // The control measures its rows on a resize (WM_WINDOWPOSCHANGED with a
    // size): one there and back gives the rows "ItemHeight" now that
    // owner drawing is on.
    if (HasWindow()) {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        // With SWP_NOMOVE the zero coordinates in the two calls are ignored. A list 300 wide goes
        // to 301 and back to 300, and stays where it is.
        const UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width + 1, height, flags);
        // The first resize sends messages synchronously, and a handler may have destroyed the
        // window by now.
        if (HasWindow()) ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, flags);
    }
}

// ---------------------------------------------------------------------------
// Properties

long CListViewComponent::GetAlignTop(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    // LVS_ALIGNTOP is 0: the alignment is top when neither alignment bit is set.
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = (Style() & LVS_ALIGNMASK) == LVS_ALIGNTOP ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

long CListViewComponent::SetAlignTop(VARIANT value) {
    // Switching top alignment off has no effect, because it does not say which other alignment
    // should replace it. Switching it on clears both alignment bits, as top is the value 0.
    if (V_I2(&value) == 0) return S_OK;
    _variant_t off(false);
    return StyleSet(LVS_ALIGNMASK, off);
}

long CListViewComponent::ViewGet(DWORD type, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_BOOL;
    // The view is a number in a two-bit field, so the whole field is compared. LVS_LIST is 3 and
    // contains the bit of LVS_REPORT, which is 1; a plain bit test would report both for a list
    // view.
    V_BOOL(out) = (Style() & LVS_TYPEMASK) == type ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

long CListViewComponent::ViewSet(DWORD type, const VARIANT& value) {
    DWORD style = Style();
    // Switching a view on clears the whole field before setting the new number. From small icon
    // (2) to report (1) gives (2 & ~3) | 1 = 1; without the clearing it would be 3, the list view.
    style = V_I2(&value) != 0 ? ((style & ~static_cast<DWORD>(LVS_TYPEMASK)) | type) : (style & ~type);
    if (HasWindow())
        ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    else
        m_dwStyle = style;
    return S_OK;
}

DWORD CListViewComponent::ControlExStyle() {
    return static_cast<DWORD>(SendToControl(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

long CListViewComponent::ExStyleGet(DWORD bit, VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    // With a window the control's own style is the answer, since commands can change it without
    // touching extendedStyle_. The stored value counts only before creation.
    const DWORD style = HasWindow() ? ControlExStyle() : extendedStyle_;
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = (style & bit) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

long CListViewComponent::ExStyleSet(DWORD bit, const VARIANT& value) {
    const bool on = V_I2(&value) != 0;
    // The stored copy is updated even while a window exists, so that OnWindowCreated applies the
    // latest property values if the window is made again.
    extendedStyle_ = on ? (extendedStyle_ | bit) : (extendedStyle_ & ~bit);
    if (HasWindow()) {
        // From the control's own style: what commands set there stays.
        DWORD style = ControlExStyle();
        style = on ? (style | bit) : (style & ~bit);
        SendToControl(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
    }
    return S_OK;
}

long CListViewComponent::GetImageFile(const CResImageObjectPtr& image, VARIANT* out) {
    // A holder without an image object reads as an empty string, not as an error.
    return core::PropGetString(image.Raw() ? image->GetImageFile() : L"", out);
}

long CListViewComponent::LoadSkinImage(CResImageObjectPtr& image, const VARIANT& value) {
    // A value that is not a string, or is a null string, counts as an empty path. The result is
    // S_OK whether or not an image could be loaded, so callers have to look at the image itself.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    image.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

long CListViewComponent::GetItemBkImage(VARIANT* out) {
    const wchar_t* file = itemBkImage_.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CListViewComponent::SetItemBkImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    itemBkImage_.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The control

LRESULT CListViewComponent::SendToControl(UINT msg, WPARAM wParam, LPARAM lParam) {
    return HasWindow() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

bool CListViewComponent::IsRowChecked(int row) {
    // The state image index sits in bits 12 to 15. A state of 0x1000 gives 1, unchecked, and
    // 0x2000 gives 2, checked. A state of 0 gives 0 and therefore also counts as checked.
    const UINT state = static_cast<UINT>(SendToControl(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    return (state >> 12) != 1;
}

std::wstring CListViewComponent::CellText(int row, int column) {
    if (!HasWindow()) return std::wstring();
    ATL::CString text;
    GetItemText(row, column, text);
    return std::wstring(static_cast<const wchar_t*>(text), static_cast<size_t>(text.GetLength()));
}

std::wstring CListViewComponent::StripTypeTag(const std::wstring& text) {
    // The first tag in the text is the one that counts: "Price&type=edit" gives the caption
    // "Price". A text without a tag comes back unchanged.
    const size_t at = text.find(kTypeTag);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

std::wstring CListViewComponent::ExtractTypeTag(const std::wstring& text) {
    const size_t at = text.find(kTypeTag);
    // In "Price&type=edit" the tag is found at 5 and is 6 characters long, so the type starts at
    // 11 and is "edit". Callers compare it exactly, so its letter case matters.
    return at == std::wstring::npos ? std::wstring(L"text") : text.substr(at + std::wcslen(kTypeTag));
}

std::wstring CListViewComponent::GetColumnType(int column) {
    // columnCount_ is -1 before the first header paint, so until then this test sends every column
    // to "text".
    if (column < 0 || column >= columnCount_ || !header_.IsAttached()) return L"text";
    wchar_t buffer[1024] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    if (!header_.GetItem(column, &item)) return L"text";
    // A caption as long as the buffer could come back without a terminator; the last character is
    // forced to zero so that the conversion to a string stops inside the buffer.
    buffer[std::size(buffer) - 1] = L'\0';
    return ExtractTypeTag(buffer);
}

void CListViewComponent::AddStateImage(const wchar_t* path, unsigned long frames) {
    // A null path still takes a place in the list. The cells name state images by position, so
    // skipping it would shift the images added later. Both vectors grow together, because
    // DrawCellStateImage pairs them by index.
    stateImages_.emplace_back(path ? path : L"");
    stateCounts_.push_back(frames);
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CListViewComponent::ClearStateImages() noexcept {
    // Both vectors are emptied together; a count left behind would be paired with the next image
    // added at its position.
    stateImages_.clear();
    stateCounts_.clear();
}

bool CListViewComponent::SetColumnColour(int column, COLORREF colour) {
    if (column < 0) return false;
    // The column need not exist yet. The entry is keyed by position, so it applies to whatever
    // column stands there when the rows are painted.
    columnColours_[column] = colour;
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return true;
}

bool CListViewComponent::GetCellIconRect(int row, int column, RECT& out) {
    // Bound by the rows there are, so that a scrolled list's rows keep
    // their state images' clicks and cursor.
    const int rows = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    if (row < 0 || row >= rows || column < 0 || column >= columnCount_ || stateImages_.empty()) return false;
    RECT label{};
    if (!GetSubItemRect(row, column, LVIR_LABEL, &label)) return false;
    CResImageObjectPtr image;
    int k = -1;
    Gdiplus::Bitmap* bitmap = CellStateImage(row, column, image, k);
    if (!bitmap) return false;
    const int w = static_cast<int>(bitmap->GetWidth());
    const int h = static_cast<int>(bitmap->GetHeight());
    out.left = label.left + itemIconLeft_;
    // Centres the image in the label's height, as DrawCellStateImage does. A label from 20 to 44
    // and an image 16 high give a top of 24 and a bottom of 40.
    out.top = (label.top + label.bottom - h) / 2;
    out.right = out.left + w;
    out.bottom = out.top + h;
    return true;
}

void CListViewComponent::SetHeadCheckState(bool checked) {
    headCheckState_ = checked;
    // The header is painted as part of the list's own pass, so the list window is invalidated and
    // the header follows from UIDrawClient.
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

HRESULT CListViewComponent::SendEvent(UINT code, int item, int subItem, LPARAM lParam) {
    IUIComponent* raw = nullptr;
    const HRESULT hr = GetParentComponent(&raw);
    if (FAILED(hr)) return hr;
    // A lookup can succeed and still give no parent; that counts as a failure too, so S_OK means
    // that the event was really sent. It says nothing about what the parent did with it.
    if (!raw) return E_FAIL;
    const UIObjectPtr<IUIComponent> parent(raw, false);
    long numericId = 0;
    GetIntegerID(&numericId);
    const wchar_t* stringId = nullptr;
    UIGetID(&stringId);
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(numericId), code};
    // An empty string ID is passed as null, so the parent has one case to test. This record, the
    // NMHDR it points to and the NMLISTVIEW below live on the stack: a parent that needs them
    // after the call must copy them.
    ListViewNotifyInfo info{static_cast<unsigned long>(numericId), stringId && *stringId ? stringId : nullptr,
                            &header};
    NMLISTVIEW record{};
    record.iItem = item;
    record.iSubItem = subItem;
    record.lParam = lParam;
    // The parent may release or destroy the list while it handles the event.
    core::SendScope scope(*this);
    SendUIMessageBag(parent.get(), kEventMessage, reinterpret_cast<WPARAM>(&info),
                     reinterpret_cast<LPARAM>(&record));
    return S_OK;
}

void CListViewComponent::RefreshHeadCheck() {
    if (!HasWindow() || !headCheckBox_ || (Style() & LVS_OWNERDATA)) return;
    const int count = static_cast<int>(SendToControl(LVM_GETITEMCOUNT, 0, 0));
    // An empty list counts as not all checked. The loop ends at the first unchecked row: with rows
    // checked, unchecked, checked it looks at two rows and gives false.
    bool all = count > 0;
    for (int i = 0; all && i < count; ++i) all = IsRowChecked(i);
    // An unchanged result ends here, so that calling this after each check box change does not
    // repaint the list each time.
    if (all == headCheckState_) return;
    headCheckState_ = all;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CListViewComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // A::Default lets the message go on to the control, while A::Handled ends it with `result`.
    // Cases that still need the control's work but answer Handled therefore call it themselves,
    // through ControlWithoutRedraw.
    switch (e.msg) {
    case WM_CREATE: OnCreate(); return A::Default;
    case WM_DESTROY: OnDestroy(); return A::Default;
    case WM_SETCURSOR: OnSetCursor(); return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(e.wParam, e.lParam); return result = 0, A::Handled;
    case WM_MOUSEHOVER:
        if (!iconNotify_) return A::Default;
        OnMouseHover(core::PointOf(e.lParam));
        return result = 0, A::Handled;
    case WM_MOUSEWHEEL:
        // Scrolling moves the rows away from under the in-place editors, so both are closed first.
        // The edit closes without commit, so a half-typed text is not reported.
        CloseEdit(false);
        CloseCombo();
        ControlWithoutRedraw();
        return result = 0, A::Handled;
    case WM_KEYDOWN:
    case WM_HSCROLL:
    case WM_VSCROLL: ControlWithoutRedraw(); return result = 0, A::Handled;
    case WM_NOTIFY: return OnHeaderNotify(reinterpret_cast<NMHDR*>(e.lParam), result) ? A::Handled : A::Default;
    case WM_COMMAND: OnComboCommand(reinterpret_cast<const CommandRecord*>(e.wParam)); return A::Default;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(core::PointOf(e.lParam)) ? (result = 0, A::Handled) : A::Default;
    case WM_LBUTTONUP: OnLButtonUp(); return A::Default;
    case CListViewHeadCtrl::kMsgColumnClicked: OnColumnClicked(e.lParam); return result = 0, A::Handled;
    // The header's request to be painted: wParam carries the header window and lParam the DC to
    // paint into.
    case CListViewHeadCtrl::kMsgPaintHeader:
        return result = static_cast<long>(PaintHeader(reinterpret_cast<HWND>(e.wParam), reinterpret_cast<HDC>(e.lParam))),
               A::Handled;
    case OCM_DRAWITEM:
        if (e.lParam) DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(e.lParam));
        return result = 0, A::Handled;
    case OCM_MEASUREITEM: OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(e.lParam)); return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CListViewComponent::OnDestroy() {
    // These registrations refer to this list and its window, so they are undone while the handle
    // is still valid.
    CUIDropTargetBase::UnRegister(m_hWnd);
    UnregisterKillFocus(editComponent_.get());
    UnregisterKillFocus(comboComponent_.get());
    // The header is a child and still exists during the parent's WM_DESTROY. TRUE restores its
    // window procedure even if another subclass was put on top in the meantime.
    if (header_.IsAttached()) header_.UnsubclassWindow(TRUE);
}

void CListViewComponent::ControlWithoutRedraw() {
    // Set before the control works, so that the paint pass that follows asks for a second one in
    // UIDrawClient.
    repaintAgain_ = true;
    SetRedraw(FALSE);
    // Without arguments this forwards the message being handled, so the method can be called only
    // from within a message handler. Redraw is off because the control would otherwise scroll or
    // draw on the screen itself, outside the component's painting.
    DefaultWindowProc();
    // The control notifies its parent while it handles the message, and the window may be gone
    // afterwards.
    if (!HasWindow()) return;
    SetRedraw(TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CListViewComponent::OnMeasureItem(MEASUREITEMSTRUCT* item) {
    // The height is at least 1. An "ItemHeight" of 0 or -5 gives 1; a negative number cast to UINT
    // would become an enormous row height.
    if (item) item->itemHeight = static_cast<UINT>(std::max(itemHeight_, 1));
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CListViewComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !HasWindow()) return S_OK;
    // The header comes before the rows because PaintHeader sets columnCount_, and DrawRow loops
    // over that count.
    const HWND header = reinterpret_cast<HWND>(SendToControl(LVM_GETHEADER, 0, 0));
    if (header && ::IsWindow(header)) {
        // The header scrolls with the rows.
        const int scrolled = ::GetScrollPos(m_hWnd, SB_HORZ);
        // The old origin is kept and restored, so that only the header is shifted here. Scrolled
        // by 120, a column edge at 150 is painted at 30.
        POINT origin{};
        ::OffsetViewportOrgEx(dc, -scrolled, 0, &origin);
        ::SendMessageW(header, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        // The list clips its children: on the screen the header shows what
        // it paints itself, so it follows this pass with its own.
        ::InvalidateRect(header, nullptr, FALSE);
    }
    // DrawRow falls back to this DC when the draw request brings none of its own.
    paintDC_ = dc;
    // The control lays out the rows and has each drawn (OCM_DRAWITEM).
    SendToControl(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // The DC belongs to this pass only.
    paintDC_ = nullptr;
    // A drag over the list shows where the rows would go.
    if (dropIndex_ != -1) DrawInsertMark(dc, dropIndex_);
    if (repaintAgain_ && HasWindow()) {
        // Cleared before the invalidation, so each request leads to one further pass. The painting
        // settles once PaintHeader finds the column widths unchanged.
        repaintAgain_ = false;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    return S_OK;
}

bool CListViewComponent::LoadCheckBoxImage() {
    const _bstr_t& path = ClassSkinStatics().checkBoxImage;
    // The image is set from the class's path at each call, so a changed class skin is picked up
    // without a notification. DrawCheckBox uses the image without testing it, so it may be called
    // only after this returned true.
    checkBoxImage_.SetImage(path.length() ? static_cast<const wchar_t*>(path) : L"", false, m_bColorize != FALSE);
    return checkBoxImage_.Raw() && checkBoxImage_->GetImage();
}

void CListViewComponent::DrawCheckBox(HDC dc, int x, int top, int bottom, bool checked) {
    Gdiplus::Bitmap* image = checkBoxImage_->GetImage();
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    // The image holds two boxes side by side, the unchecked one on the left. An image of 32 by 16
    // in a row from 100 to 124 is drawn 16 wide at 104, taken from x 0 when unchecked and from x
    // 16 when checked.
    const int half = w / 2;
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    graphics.DrawImage(image, Gdiplus::Rect(x, (top + bottom - h) / 2, half, h), checked ? half : 0, 0, half, h,
                       Gdiplus::UnitPixel);
}

LRESULT CListViewComponent::PaintHeader(HWND headerWindow, HDC dc) {
    if (!dc || !headerWindow) return 0;
    RECT r{};
    ::GetClientRect(headerWindow, &r);
    const int count = static_cast<int>(::SendMessageW(headerWindow, HDM_GETITEMCOUNT, 0, 0));
    columnCount_ = count;
    // The vector only grows. New entries start at 0, so a new column with any width differs at its
    // first paint and asks for another pass.
    if (static_cast<int>(columnWidths_.size()) < count) columnWidths_.resize(static_cast<size_t>(count), 0);
    paintDC_ = dc;
    const int height = r.bottom - r.top;
    if (headerBackground_.HasImage()) {
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        headerBackground_.DrawImage(graphics, Gdiplus::Rect(r.left, r.top, r.right - r.left, height), 0, 1.0f);
    }
    // Restores the font, text colour and background mode on leaving, since the caller goes on
    // painting with the same DC.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    const SIZE split = splitter_.GetSingleImageSize();
    const SIZE arrow = headerArrow_.GetSingleImageSize();
    const bool lines = headerBackground_.HasImage() && splitter_.HasImage();
    const bool headCheck = headCheckBox_ && (ControlExStyle() & LVS_EX_CHECKBOXES);
    int x = r.left;
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[1024] = {};
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_IMAGE;
        item.pszText = buffer;
        item.cchTextMax = static_cast<int>(std::size(buffer));
        // When the item cannot be read, its width is 0 and the remaining columns keep their
        // places; the zeroed item has no text and no arrow.
        if (!::SendMessageW(headerWindow, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            item.cxy = 0;
        buffer[std::size(buffer) - 1] = L'\0';
        const int right = x + item.cxy;
        if (columnWidths_[static_cast<size_t>(i)] != item.cxy) {
            // The rows follow the new width in the pass after this one.
            columnWidths_[static_cast<size_t>(i)] = item.cxy;
            repaintAgain_ = true;
        }
        const std::wstring text = StripTypeTag(buffer);
        if (lines) {
            Gdiplus::Graphics graphics(dc);
            core::UsePixelCopies(graphics);
            // The pressed background leaves room for the splitters at its edges. A column from 100
            // to 200 with a splitter 3 wide is filled from 102 to 199.
            if (i == header_.PressedColumn())
                headerBackground_.DrawImage(graphics,
                                            Gdiplus::Rect(x + (split.cx + 1) / 2, r.top, right - split.cx - x, height),
                                            1, 1.0f);
            // Each column draws the splitter on its left edge, centred on it: at x 100 and 3 wide
            // it covers 98 to 101. The first column has none, and the last right edge gets its own
            // after the loop.
            if (i > 0)
                splitter_.DrawImage(graphics,
                                    Gdiplus::Rect(x - (split.cx + 1) / 2, r.top + (height - split.cy) / 2, split.cx,
                                                  split.cy),
                                    0, 1.0f);
        }
        if (i == 0 && headCheck && LoadCheckBoxImage()) {
            DrawCheckBox(dc, x + 4, r.top, r.bottom, headCheckState_);
            // Only the text moves; `right` was computed before, so the column edges stay. With x
            // at 0 and an image 32 wide, the box covers 4 to 20, x becomes 18, and the text starts
            // at 23 after its margin of 5.
            x += static_cast<int>(checkBoxImage_->GetWidth()) / 2 + 2;
        }
        RECT textBox{x, r.top, right, r.bottom};
        // Image 0 means no arrow, and otherwise the frame is one less than the image. The text box
        // is shortened by the arrow's width, so that a long caption ends in an ellipsis before it.
        if (item.iImage != 0 && headerArrow_.HasImage()) {
            Gdiplus::Graphics graphics(dc);
            core::UsePixelCopies(graphics);
            headerArrow_.DrawImage(graphics,
                                   Gdiplus::Rect(right - arrow.cx, r.top + (height - arrow.cy) / 2, arrow.cx, arrow.cy),
                                   item.iImage - 1, 1.0f);
            textBox.right -= arrow.cx;
        }
        ::SetTextColor(dc, static_cast<COLORREF>(headerTextColor_));
        textBox.left += 5;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, kCellTextFormat);
        x = right;
    }
    // After the loop x is the right edge of the last column. Its splitter lies two pixels further
    // in and is left out when the columns reach too far beyond the header's right edge.
    if (lines && x - 2 < r.right) {
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        splitter_.DrawImage(graphics,
                            Gdiplus::Rect(x - 2 - (split.cx - 1) / 2, r.top + (height - split.cy) / 2, split.cx,
                                          split.cy),
                            0, 1.0f);
    }
    return 1;
}

Gdiplus::Bitmap* CListViewComponent::CellStateImage(int row, int column, CResImageObjectPtr& image, int& index) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    // Preset to -1 so that a cell the control gives no answer for counts as having no image,
    // rather than as naming image 0.
    item.iImage = -1;
    SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    index = item.iImage;
    if (index < 0 || index >= static_cast<int>(stateImages_.size())) return nullptr;
    // The bitmap returned below belongs to `image`, so the caller has to keep that object for as
    // long as it uses the pointer.
    image.SetImage(stateImages_[static_cast<size_t>(index)], false, false);
    return image.Raw() ? image->GetImage() : nullptr;
}

void CListViewComponent::DrawCellStateImage(HDC dc, int row, int column, RECT& cell) {
    CResImageObjectPtr image;
    int k = -1;
    Gdiplus::Bitmap* bitmap = CellStateImage(row, column, image, k);
    if (!bitmap) return;
    const int w = static_cast<int>(bitmap->GetWidth());
    const int h = static_cast<int>(bitmap->GetHeight());
    const unsigned long frames =
        static_cast<size_t>(k) < stateCounts_.size() ? stateCounts_[static_cast<size_t>(k)] : 0;
    // A count of 0 or 1 shows the whole image. An image 48 wide with 3 frames shows its first 16
    // pixels.
    const int shown = frames > 1 ? w / static_cast<int>(frames) : w;
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    graphics.DrawImage(bitmap, Gdiplus::Rect(cell.left + itemIconLeft_, (cell.top + cell.bottom - h) / 2, shown, h), 0,
                       0, shown, h, Gdiplus::UnitPixel);
    // Changes the caller's rectangle, which moves the cell's text to the right: with 16 pixels
    // shown, a left edge of 100 becomes 116.
    cell.left += shown;
}

void CListViewComponent::DrawRow(const DRAWITEMSTRUCT& row) {
    const HDC dc = row.hDC ? row.hDC : paintDC_;
    if (!dc || !HasWindow()) return;
    const int index = static_cast<int>(row.itemID);
    RECT rc = row.rcItem;
    wchar_t label[256] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = index;
    // The control fills in only the state bits asked for here; with an empty mask the highlight
    // test below would find no row selected.
    item.stateMask = 0xFFFFFFFF;
    item.pszText = label;
    item.cchTextMax = static_cast<int>(std::size(label));
    SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const DWORD style = Style();
    // A drop target row is highlighted whatever has the focus. A selected row is highlighted only
    // while the list has the focus or "ShowSelAlways" is set.
    const bool highlighted = (item.state & LVIS_DROPHILITED) ||
                             ((item.state & LVIS_SELECTED) && (::GetFocus() == m_hWnd || (style & LVS_SHOWSELALWAYS)));

    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    if (highlighted) {
        ::SetTextColor(dc, static_cast<COLORREF>(ClassSkinStatics().highlightTextColor));
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        // The selection background is the first of three that can be drawn: the item image, then
        // the left, centre and right images, then a plain fill. The plain fill also replaces the
        // skin's text colour with the system's highlight colour.
        const bool drewImage =
            itemBkImage_.HasImage() &&
            itemBkImage_.DrawImage(graphics, Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top),
                                   0, 1.0f);
        if (!drewImage &&
            !core::DrawThreePieces(graphics, leftImage_.Raw() ? leftImage_->GetImage() : nullptr,
                                   centerImage_.Raw() ? centerImage_->GetImage() : nullptr,
                                   rightImage_.Raw() ? rightImage_->GetImage() : nullptr, rc)) {
            // GDI+ may still hold drawing back; it is flushed before GDI fills the same DC, so
            // that the two keep their order.
            graphics.Flush();
            WTL::CBrush fill;
            fill.CreateSolidBrush(kFallbackSelectionFill);
            if (!fill.IsNull()) ::FillRect(dc, &rc, fill);
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
    } else {
        ::SetTextColor(dc, m_clrText);
    }

    const bool checkBoxes = (ControlExStyle() & LVS_EX_CHECKBOXES) != 0;
    if (checkBoxes) {
        const bool checked = IsRowChecked(index);
        RECT labelBox{};
        // Without an image, or with an empty label rectangle, no box is drawn and rc.left stays,
        // so the first cell's text is not pushed right by a missing box.
        if (LoadCheckBoxImage() && GetSubItemRect(index, 0, LVIR_LABEL, &labelBox) && !::IsRectEmpty(&labelBox)) {
            rc.left += 4;
            DrawCheckBox(dc, rc.left, rc.top, rc.bottom, checked);
            rc.left += static_cast<int>(checkBoxImage_->GetWidth()) / 2;
        }
    }
    // A request for a focus or selection change alone ends after the background and the check box;
    // the cells are drawn only when the whole row is asked for.
    if (!(row.itemAction & ODA_DRAWENTIRE)) return;

    for (int c = 0; c < columnCount_; ++c) {
        RECT cell{};
        if (!GetSubItemRect(index, c, LVIR_LABEL, &cell)) continue;
        // Keeps the first cell clear of the check box. With the row at 0 and an image 32 wide,
        // rc.left is 20 by now, so a label starting at 2 begins at 25.
        if (c == 0 && checkBoxes) cell.left = std::max(cell.left, rc.left + 5);
        if (!stateImages_.empty()) DrawCellStateImage(dc, index, c, cell);
        // Once a column has a colour, each cell sets its own, over the highlight colour chosen
        // above. Columns without an entry go back to m_clrText, as the colour of the column before
        // would otherwise stay in the DC.
        if (!columnColours_.empty()) {
            const auto colour = columnColours_.find(c);
            ::SetTextColor(dc, colour != columnColours_.end() ? colour->second : m_clrText);
        }
        if (highlighted) {
            // The hints for editable cells appear only in highlighted rows, so the header is asked
            // for the column type only there.
            const std::wstring type = GetColumnType(c);
            if (type == L"edit") {
                // The white field is set in from the cell: 100 to 200 by 50 to 74 becomes 101 to
                // 199 by 52 to 72.
                RECT box{cell.left + 1, cell.top + 2, cell.right - 1, cell.bottom - 2};
                WTL::CBrush white;
                white.CreateSolidBrush(kEditCellFill);
                if (!white.IsNull()) ::FillRect(dc, &box, white);
                ::SetTextColor(dc, m_clrText);
            } else if (type == L"combobox" && headerArrow_.HasImage()) {
                const SIZE arrow = headerArrow_.GetSingleImageSize();
                Gdiplus::Graphics graphics(dc);
                core::UsePixelCopies(graphics);
                headerArrow_.DrawImage(graphics,
                                       Gdiplus::Rect(cell.right - arrow.cx,
                                                     cell.top + (cell.bottom - cell.top - arrow.cy) / 2, arrow.cx,
                                                     arrow.cy),
                                       1, 1.0f);
                // Shortens the cell before the text box is made from it, so that the text ends
                // before the arrow.
                cell.right -= arrow.cx;
            }
        }
        const std::wstring text = CellText(index, c);
        RECT textBox{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, kCellTextFormat);
    }
}
