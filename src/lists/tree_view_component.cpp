/*
 * Wraps a native tree control: a property map ties names and ids to accessors, and item reads and
 * painting go to the control as window messages. Properties that need the window are marked as
 * delayed in the map and listed again in kWindowBoundNames, which the two name checks search. The
 * item reads turn the control's raw answers into a plain result, empty on failure, so callers
 * never see half-filled data. The component can also own an image list, which its destructor takes
 * off the control before the list goes.
 */
#include "lists/tree_view_component.h"

#include <cstring>
#include <cwchar>

#include "core/property_map_builder.h"

IMPLEMENT_UI_COMPONENT_CLASS(CTreeViewComponent, L"TreeViewComponent");

void CTreeViewComponent::BuildPropertyMap() {
    using C = CTreeViewComponent;
    // Each entry with this flag also stands in kWindowBoundNames; a property that needs the window
    // has to be added in both places.
    constexpr bool kDelayed = true;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(272, L"InsertMarkColor", &C::GetInsertMarkColor, &C::SetInsertMarkColor, kDelayed)
        .Named(46, L"BkColor", &C::GetBkColor, &C::SetBkColor, kDelayed)
        .Named(530, L"TextColor", &C::GetTextColor, &C::SetTextColor, kDelayed)
        .Named(295, L"ItemHeight", &C::GetItemHeightProp, &C::SetItemHeightProp, kDelayed)
        .Named(461, L"ScrollTime", &C::GetScrollTime, &C::SetScrollTime, kDelayed)
        .Named(313, L"LineColor", &C::GetLineColor, &C::SetLineColor, kDelayed)
        .Named(573, L"UnicodeFormat", &C::GetUnicodeFormat, &C::SetUnicodeFormat, kDelayed)
        .Named(77, L"CheckBox", &C::GetCheckBox, &C::SetCheckBox)
        .Named(119, L"DisableDragDrop", &C::GetDisableDragDrop, &C::SetDisableDragDrop)
        .Named(141, L"EditLable", &C::GetEditLabel, &C::SetEditLabel)
        .Named(197, L"FullRowSelect", &C::GetFullRowSelect, &C::SetFullRowSelect)
        .Named(208, L"HasButton", &C::GetHasButton, &C::SetHasButton)
        .Named(210, L"HasLine", &C::GetHasLine, &C::SetHasLine)
        .Named(271, L"InfoTip", &C::GetInfoTip, &C::SetInfoTip)
        .Named(316, L"LinesAtRoot", &C::GetLinesAtRoot, &C::SetLinesAtRoot)
        .Named(372, L"NoHscroll", &C::GetNoHscroll, &C::SetNoHscroll)
        .Named(385, L"NonEvenHeight", &C::GetNonEvenHeight, &C::SetNonEvenHeight)
        .Named(383, L"NoToolTip", &C::GetNoToolTip, &C::SetNoToolTip)
        .Named(459, L"RtlReading", &C::GetRtlReading, &C::SetRtlReading)
        .Named(477, L"ShowSelAlways", &C::GetShowSelAlways, &C::SetShowSelAlways)
        .Named(485, L"SingleExpand", &C::GetSingleExpand, &C::SetSingleExpand)
        .Named(568, L"TrackSelect", &C::GetTrackSelect, &C::SetTrackSelect)
        .Named(378, L"NoScroll", &C::GetNoScroll, &C::SetNoScroll)
        .Named(270, L"ImageWidth", &C::GetImageWidth, &C::SetImageWidth)
        .Named(262, L"ImageHeight", &C::GetImageHeight, &C::SetImageHeight)
        .FinishWindow();
}

namespace {

// The properties that wait for the window.
constexpr const wchar_t* kWindowBoundNames[] = {L"InsertMarkColor", L"ItemHeight", L"ScrollTime", L"LineColor",
                                                L"UnicodeFormat",   L"BkColor",    L"TextColor"};

}  // namespace

// ---------------------------------------------------------------------------
// The own image list

bool COwnedImageList::Ensure(int width, int height) noexcept {
    // The size counts only when the list is made. Later calls keep the existing list whatever
    // width and height they pass, until Reset. The list starts empty and grows by 4 images at a
    // time.
    if (!list_) list_ = ::ImageList_Create(width, height, ILC_COLOR24, 0, 4);
    return list_ != nullptr;
}

void COwnedImageList::Reset() noexcept {
    if (list_) ::ImageList_Destroy(list_);
    // The null handle lets Ensure build a new list, possibly of another size, and makes a second
    // Reset harmless.
    list_ = nullptr;
}

// ---------------------------------------------------------------------------
// Construction

CTreeViewComponent::CTreeViewComponent() {
    // The traits' style, so that a style bit set before creation adds to it.
    m_dwStyle = CTreeViewWindowImpl::GetWndStyle(0);
}

// The control is asked which list it holds, and only the component's own is removed; a list set by
// someone else stays in place.
CTreeViewComponent::~CTreeViewComponent() {
    // A window that outlives the component must not keep the list that is
    // destroyed with it.
    if (HasWindow() && ownImages_.Get() &&
        reinterpret_cast<HIMAGELIST>(SendToControl(TVM_GETIMAGELIST, TVSIL_NORMAL)) == ownImages_.Get())
        SendToControl(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
}

// ---------------------------------------------------------------------------
// Properties

long CTreeViewComponent::SetUnicodeFormat(VARIANT value) {
    // Only VARIANT_TRUE switches the Unicode format on.
    SendToControl(CCM_SETUNICODEFORMAT, V_I2(&value) == VARIANT_TRUE ? TRUE : FALSE);
    // The control answers with its earlier format, which is dropped, so the setter reports success
    // in either case.
    return S_OK;
}

long CTreeViewComponent::SetCheckBox(VARIANT value) {
    // The control makes its state images when it sees the style change.
    return StyleSet(TVS_CHECKBOXES, value);
}

BOOL CTreeViewComponent::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    if (!name) return FALSE;
    // This comparison is case-sensitive, unlike the one in IsHeldAtCreation: "itemheight" is not
    // matched here but is matched there.
    for (const wchar_t* bound : kWindowBoundNames)
        if (std::wcscmp(name, bound) == 0) return TRUE;
    return FALSE;
}

bool CTreeViewComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    if (!name) return false;
    for (const wchar_t* bound : kWindowBoundNames)
        if (_wcsicmp(name, bound) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Item reads

bool CTreeViewComponent::ItemRect(HTREEITEM item, bool textOnly, RECT& rc) const {
    // The control reads the item from the rectangle's first field.
    rc = RECT{};
    // A handle takes 8 bytes in a 64-bit build and so covers both left and top. Copying bytes
    // avoids writing a pointer through a field of another type and alignment.
    std::memcpy(&rc, &item, sizeof(item));
    const bool ok = SendToControl(TVM_GETITEMRECT, textOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(&rc)) != 0;
    // On failure, as for an item hidden in a closed parent, the rectangle may still hold the
    // handle's bytes, which would pass for coordinates.
    if (!ok) rc = RECT{};
    return ok;
}

// The capacity includes the terminating null and must be at least 1, so a capacity of 100 returns
// at most 99 characters. On failure the text is empty.
bool CTreeViewComponent::ItemText(HTREEITEM item, std::wstring& text, int capacity) const {
    text.assign(static_cast<size_t>(capacity), L'\0');
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = &text[0];
    tv.cchTextMax = capacity;
    const bool ok = SendToControl(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) != 0;
    if (!ok) {
        text.clear();
        return false;
    }
    // The control may answer with its own buffer.
    if (tv.pszText && tv.pszText != &text[0]) {
        // The same limit of capacity - 1 holds for the control's own buffer, because ItemWholeText
        // judges by the length whether a text may be cut.
        const std::wstring own(tv.pszText, wcsnlen(tv.pszText, static_cast<size_t>(capacity - 1)));
        text = own;
    } else {
        // The string still has its full capacity here; it is shortened to the characters before
        // the first null.
        text.resize(wcsnlen(text.c_str(), static_cast<size_t>(capacity - 1)));
    }
    return true;
}

bool CTreeViewComponent::ItemWholeText(HTREEITEM item, std::wstring& text) const {
    // A text that fills the buffer up to its last character may be cut:
    // read again with twice the room.
    for (int capacity = kWholeTextStart;; capacity *= 2) {
        if (!ItemText(item, text, capacity)) return false;
        // With a capacity of 100, 98 characters are surely whole, while 99 may be a cut text and
        // are read again with 200. Once the capacity reaches the limit, the text is returned as it
        // is, still with true, so the loop ends.
        if (static_cast<int>(text.size()) < capacity - 1 || capacity >= kWholeTextLimit) return true;
    }
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CTreeViewComponent::UIDrawClient(HDC dc, RECT*) {
    // The control paints into a DC passed in wParam. A null there would mean an ordinary paint of
    // the window, so a null dc sends nothing.
    if (dc && HasWindow()) ::SendMessageW(m_hWnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    return S_OK;
}
