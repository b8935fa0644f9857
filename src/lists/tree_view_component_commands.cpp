// The tree view's Execute commands 627-686: the own image list, and one
// tree-view message each, its parameters read from the bag and the
// control's answer written back as "Result".
#include <string>

#include "atl/atlgdi.h"
#include "lists/tree_view_component.h"
#include "vuruzo/image.h"

namespace {

// Item handles travel in the bag as plain pointers, so a handle that one command wrote as "Result"
// can be handed back as the item of the next.
HTREEITEM ItemOf(const IXParamPtr& bag) { return static_cast<HTREEITEM>(XParamGetItemAsPtr(bag)); }

// A 16-bit flag entry counts as set only when it holds VARIANT_TRUE.
BOOL IsTrue(BOOL flag) { return flag == VARIANT_TRUE ? TRUE : FALSE; }

// Folds the control's whole answer to a truth value: nonzero is TRUE. Without a window
// SendToControl answers 0, so such a command reports FALSE rather than failing.
void ResultBool(const IXParamPtr& bag, LRESULT answer) { XParamSetResultAsBool(bag, answer != 0); }
// For answers that are handles or stored pointers; without a window the entry is null.
void ResultPtr(const IXParamPtr& bag, LRESULT answer) {
    XParamSetResultAsPtr(bag, reinterpret_cast<const void*>(answer));
}

// One cast for item handles, records and text buffers alike. The control writes through some of
// these addresses, so what is passed to a reading message must be a non-const object that lives
// until the send returns.
LPARAM AsLParam(const void* p) { return reinterpret_cast<LPARAM>(p); }

// The bag's text for an item record: the entry's own characters (never null).
wchar_t* TextOf(_bstr_t& text) { return text.length() ? static_cast<wchar_t*>(text) : const_cast<wchar_t*>(L""); }

}  // namespace

// Ties each command number to its handler. 653 and 660 have no entry, matching the gaps in the
// enum, and 667 and 668 share one handler. A new command needs its number in the enum, its handler
// declared in the class and a row here.
core::CommandTable<CTreeViewComponent> CTreeViewComponent::Commands() {
    using C = CTreeViewComponent;
    // The failure code that stands beside nearly every handler; 627 and 676 carry E_POINTER
    // instead. The handlers that read the bag do not test it for null themselves.
    constexpr HRESULT kNoBag = STG_E_INVALIDPARAMETER;
    // Static, so the rows are built once and outlive the call that returns the table.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddImage, &C::CmdAddImage, E_POINTER},
        {kCmdRemoveAllImages, &C::CmdRemoveAllImages, kNoBag},
        {kCmdDeleteAllItems, &C::CmdDeleteAllItems, kNoBag},
        {kCmdDeleteItem, &C::CmdDeleteItem, kNoBag},
        {kCmdEditLabel, &C::CmdEditLabel, kNoBag},
        {kCmdEndEditLabelNow, &C::CmdEndEditLabelNow, kNoBag},
        {kCmdEnsureVisible, &C::CmdEnsureVisible, kNoBag},
        {kCmdExpand, &C::CmdExpand, kNoBag},
        {kCmdGetCheck, &C::CmdGetCheck, kNoBag},
        {kCmdGetChildItem, &C::CmdGetChildItem, kNoBag},
        {kCmdGetCount, &C::CmdGetCount, kNoBag},
        {kCmdGetDropHilightItem, &C::CmdGetDropHilightItem, kNoBag},
        {kCmdGetEditControl, &C::CmdGetEditControl, kNoBag},
        {kCmdGetFirstVisibleItem, &C::CmdGetFirstVisibleItem, kNoBag},
        {kCmdGetIndent, &C::CmdGetIndent, kNoBag},
        {kCmdGetISearchString, &C::CmdGetISearchString, kNoBag},
        {kCmdGetItem, &C::CmdGetItem, kNoBag},
        {kCmdGetItemEx, &C::CmdGetItemEx, kNoBag},
        {kCmdGetItemData, &C::CmdGetItemData, kNoBag},
        {kCmdGetItemImage, &C::CmdGetItemImage, kNoBag},
        {kCmdGetItemRect, &C::CmdGetItemRect, kNoBag},
        {kCmdGetItemState, &C::CmdGetItemState, kNoBag},
        {kCmdGetItemText, &C::CmdGetItemText, kNoBag},
        {kCmdGetItemWholeText, &C::CmdGetItemWholeText, kNoBag},
        {kCmdGetLastVisibleItem, &C::CmdGetLastVisibleItem, kNoBag},
        {kCmdGetNextItem, &C::CmdGetNextItem, kNoBag},
        {kCmdGetNextSiblingItem, &C::CmdGetNextSiblingItem, kNoBag},
        {kCmdGetNextVisibleItem, &C::CmdGetNextVisibleItem, kNoBag},
        {kCmdGetParentItem, &C::CmdGetParentItem, kNoBag},
        {kCmdGetPrevSiblingItem, &C::CmdGetPrevSiblingItem, kNoBag},
        {kCmdGetPrevVisibleItem, &C::CmdGetPrevVisibleItem, kNoBag},
        {kCmdGetRootItem, &C::CmdGetRootItem, kNoBag},
        {kCmdGetSelectedItem, &C::CmdGetSelectedItem, kNoBag},
        {kCmdGetVisibleCount, &C::CmdGetVisibleCount, kNoBag},
        {kCmdInsertItemWithImages, &C::CmdInsertItemWithImages, kNoBag},
        {kCmdInsertItemText, &C::CmdInsertItemText, kNoBag},
        {kCmdInsertItem, &C::CmdInsertItem, kNoBag},
        {kCmdItemHasChildren, &C::CmdItemHasChildren, kNoBag},
        {kCmdNothing667, &C::CmdNothing, kNoBag},
        {kCmdNothing668, &C::CmdNothing, kNoBag},
        {kCmdNotImplemented, &C::CmdNotImplemented, kNoBag},
        {kCmdRemoveInsertMark, &C::CmdRemoveInsertMark, kNoBag},
        {kCmdSelect, &C::CmdSelect, kNoBag},
        {kCmdSelectDropTarget, &C::CmdSelectDropTarget, kNoBag},
        {kCmdSelectItem, &C::CmdSelectItem, kNoBag},
        {kCmdSelectSetFirstVisible, &C::CmdSelectSetFirstVisible, kNoBag},
        {kCmdSetCheck, &C::CmdSetCheck, kNoBag},
        {kCmdSetImageList, &C::CmdSetImageList, E_POINTER},
        {kCmdSetIndent, &C::CmdSetIndent, kNoBag},
        {kCmdSetInsertMark, &C::CmdSetInsertMark, kNoBag},
        {kCmdSetItem, &C::CmdSetItem, kNoBag},
        {kCmdSetItemFields, &C::CmdSetItemFields, kNoBag},
        {kCmdSetItemEx, &C::CmdSetItemEx, kNoBag},
        {kCmdSetItemData, &C::CmdSetItemData, kNoBag},
        {kCmdSetItemImage, &C::CmdSetItemImage, kNoBag},
        {kCmdSetItemState, &C::CmdSetItemState, kNoBag},
        {kCmdSetItemText, &C::CmdSetItemText, kNoBag},
        {kCmdSortChildren, &C::CmdSortChildren, kNoBag},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// The own image list

HRESULT CTreeViewComponent::CmdAddImage(const IXParamPtr& bag) {
    // The image entry is read as text here, a file path; the item commands read it as a number, an
    // index into the image list.
    const _bstr_t path = XParamGetImageAsStr(bag);
    // The wrapper deletes the bitmap at the end of the function. That is fine for the list,
    // because ImageList_Add copies the pixels.
    WTL::CBitmap bitmap(::UILoadImage(path.length() ? static_cast<const wchar_t*>(path) : L"", TRUE, TRUE));
    // The list is made only after a bitmap has loaded, so a bad path never leaves an empty list
    // behind. The size properties count at that first load; later changes do not resize an
    // existing list. ImageList_Add cuts the bitmap by the list's image width: with the default 16,
    // a bitmap 48 pixels wide adds three images.
    if (!bitmap.IsNull() && ownImages_.Ensure(static_cast<int>(imageWidth_), static_cast<int>(imageHeight_)))
        ::ImageList_Add(ownImages_.Get(), bitmap, nullptr);
    // Also when the file did not load: the own list (possibly none) is the
    // normal list again.
    SendToControl(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(ownImages_.Get()));
    // S_OK whether or not an image was added, and the bag gets no "Result".
    return S_OK;
}

HRESULT CTreeViewComponent::CmdRemoveAllImages(const IXParamPtr&) {
    // Index -1 removes every image but keeps the list itself, which stays attached to the control
    // with its image size. The next image added by 627 gets index 0 again, while items keep the
    // indexes they had.
    if (ownImages_.Get()) ::ImageList_Remove(ownImages_.Get(), -1);
    return S_OK;
}

// A list handed in stays its giver's: the component never destroys it, and
// its own list stays in its own slot.
HRESULT CTreeViewComponent::CmdSetImageList(const IXParamPtr& bag) {
    // A null list is passed on as well and takes the control's current list of that kind away.
    const LPARAM list = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"ImageList"));
    const WPARAM kind = static_cast<WPARAM>(XParamGetImageListType(bag));
    // "Result" is the list that was set before. After a 627 this can be the component's own list,
    // which the caller must not destroy. A later 627 in turn replaces a normal list set here.
    ResultPtr(bag, SendToControl(TVM_SETIMAGELIST, kind, list));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Items

HRESULT CTreeViewComponent::CmdDeleteAllItems(const IXParamPtr& bag) {
    // TVI_ROOT as the item stands for the whole tree, so one message empties it.
    ResultBool(bag, SendToControl(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdDeleteItem(const IXParamPtr& bag) {
    // The item's descendants go with it, so handles to them held by the host become invalid too.
    // The control treats a null item like TVI_ROOT and deletes everything.
    ResultBool(bag, SendToControl(TVM_DELETEITEM, 0, AsLParam(ItemOf(bag))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdEditLabel(const IXParamPtr& bag) {
    // "Result" is the window handle of the edit box, or null when editing did not start. The
    // control must have the keyboard focus for this message to work.
    ResultPtr(bag, SendToControl(TVM_EDITLABELW, 0, AsLParam(ItemOf(bag))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdEndEditLabelNow(const IXParamPtr& bag) {
    // The enable entry is the message's cancel flag: VARIANT_TRUE (-1) drops the typed text, while
    // anything else, even 1, ends the edit and keeps it.
    ResultBool(bag, SendToControl(TVM_ENDEDITLABELNOW, IsTrue(XParamGetEnable(bag)), 0));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdEnsureVisible(const IXParamPtr& bag) {
    // FALSE is not necessarily a failure: the control answers nonzero only when it scrolled
    // without having to expand a parent.
    ResultBool(bag, SendToControl(TVM_ENSUREVISIBLE, 0, AsLParam(ItemOf(bag))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdExpand(const IXParamPtr& bag) {
    // The code is a TVE_ value passed on as it is. For example TVE_COLLAPSE | TVE_COLLAPSERESET
    // (0x8001) collapses the item and also deletes its children.
    ResultBool(bag, SendToControl(TVM_EXPAND, XParamGetCode(bag), AsLParam(ItemOf(bag))));
    return S_OK;
}

// TRUE unless the state image is the unchecked one (index 1): a tree
// without check boxes (index 0) answers TRUE.
HRESULT CTreeViewComponent::CmdGetCheck(const IXParamPtr& bag) {
    const UINT state = ItemState(ItemOf(bag), TVIS_STATEIMAGEMASK);
    // The state image index sits in bits 12 to 15: 0x1000 >> 12 is 1, unchecked, and 0x2000 >> 12
    // is 2, checked. Without a window the state reads 0, which also answers TRUE.
    XParamSetResultAsBool(bag, (state >> 12) != 1);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetCount(const IXParamPtr& bag) {
    // Counts all items, including those under collapsed parents.
    XParamSetResultAsULong(bag, static_cast<unsigned long>(SendToControl(TVM_GETCOUNT)));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetEditControl(const IXParamPtr& bag) {
    // Null unless a label is being edited at the moment.
    ResultPtr(bag, SendToControl(TVM_GETEDITCONTROL));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetIndent(const IXParamPtr& bag) {
    XParamSetResultAsULong(bag, static_cast<unsigned long>(SendToControl(TVM_GETINDENT)));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetISearchString(const IXParamPtr& bag) {
    // The control's search string is short (typed characters); the scratch
    // buffer has room for far more.
    std::wstring scratch(static_cast<size_t>(kTextBuffer), L'\0');
    // "Result" is the number of characters the control reports; the characters themselves stay in
    // the scratch buffer.
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(TVM_GETISEARCHSTRINGW, 0, AsLParam(&scratch[0]))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItem(const IXParamPtr& bag) {
    std::wstring buffer(static_cast<size_t>(kTextBuffer), L'\0');
    TVITEMW item{};
    item.hItem = ItemOf(bag);
    // The caller's mask decides which fields the control is asked for. The record starts zeroed,
    // so a field the control does not fill reaches the bag as 0.
    item.mask = XParamGetMask(bag);
    // Asks for all state bits, so "State" is not narrowed by anything in the bag.
    item.stateMask = 0xFFFFFFFFu;
    item.pszText = &buffer[0];
    item.cchTextMax = kTextBuffer;
    const LRESULT ok = SendToControl(TVM_GETITEMW, 0, AsLParam(&item));
    xparam::SetULong(bag, L"State", item.state);
    XParamSetStateMask(bag, item.stateMask);
    // The control may point pszText at memory other than this buffer. Only the buffer is read
    // back; for any other pointer the text is reported empty. Without TVIF_TEXT in the mask the
    // buffer is still all zeros, which gives an empty text as well.
    XParamSetText(bag, item.pszText == &buffer[0] ? buffer.c_str() : L"");
    XParamSetTextMax(bag, item.cchTextMax);
    XParamSetImage(bag, item.iImage);
    XParamSetSelectImage(bag, item.iSelectedImage);
    XParamSetChildren(bag, item.cChildren);
    xparam::SetPtr(bag, L"LParam", reinterpret_cast<const void*>(item.lParam));
    // The fields above are written even when the read failed, so a caller must look at "Result"
    // before using them.
    ResultBool(bag, ok);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemEx(const IXParamPtr& bag) {
    std::wstring buffer(static_cast<size_t>(kTextBuffer), L'\0');
    // The larger record goes through the same message as 643; the control touches the extra
    // members only when the mask asks for them. The text and the selected image use other bag
    // accessors than 643 does, so the two commands' answers are not interchangeable.
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = XParamGetMask(bag);
    item.stateMask = 0xFFFFFFFFu;
    item.pszText = &buffer[0];
    item.cchTextMax = kTextBuffer;
    const LRESULT ok = SendToControl(TVM_GETITEMW, 0, AsLParam(&item));
    xparam::SetULong(bag, L"State", item.state);
    XParamSetStateMask(bag, item.stateMask);
    XParamSetString(bag, item.pszText == &buffer[0] ? buffer.c_str() : L"");
    XParamSetTextMax(bag, item.cchTextMax);
    XParamSetImage(bag, item.iImage);
    XParamSetSelectedImage(bag, item.iSelectedImage);
    XParamSetChildren(bag, item.cChildren);
    xparam::SetPtr(bag, L"LParam", reinterpret_cast<const void*>(item.lParam));
    // The item's height as a multiple of the standard item height; it has meaning only when the
    // mask held TVIF_INTEGRAL.
    XParamSetIntegral(bag, item.iIntegral);
    ResultBool(bag, ok);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemData(const IXParamPtr& bag) {
    TVITEMW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_PARAM;
    const LRESULT ok = SendToControl(TVM_GETITEMW, 0, AsLParam(&item));
    // A failed read and a stored value of 0 both give null, so this command cannot tell them
    // apart; 643 with TVIF_PARAM can.
    ResultPtr(bag, ok ? item.lParam : 0);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemImage(const IXParamPtr& bag) {
    TVITEMW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    const LRESULT ok = SendToControl(TVM_GETITEMW, 0, AsLParam(&item));
    XParamSetImage(bag, item.iImage);
    XParamSetSelectImage(bag, item.iSelectedImage);
    // After a failed read both indexes are 0, which is also a valid image index, so "Result"
    // decides whether they count.
    ResultBool(bag, ok);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemRect(const IXParamPtr& bag) {
    RECT rc{};
    // Text-only measures just the label, otherwise the whole line. An item under a collapsed
    // parent has no rectangle, and the answer is then FALSE.
    const bool ok = ItemRect(ItemOf(bag), IsTrue(XParamGetTextOnly(bag)) != FALSE, rc);
    XParamSetTop(bag, rc.top);
    XParamSetLeft(bag, rc.left);
    // The bag gets a size instead of the right and bottom edges: left 20 and right 120 give a
    // width of 100. Positions are in the control's client coordinates.
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
    ResultBool(bag, ok);
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemState(const IXParamPtr& bag) {
    const UINT mask = static_cast<UINT>(XParamGetStateMaskAsLong(bag));
    // A "Result" of 0 can mean that none of the asked bits is set or that there is no window.
    XParamSetResultAsULong(bag, ItemState(ItemOf(bag), mask));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemText(const IXParamPtr& bag) {
    std::wstring text;
    // Uses the default capacity, so a longer text arrives cut and still counts as read; 650 is the
    // command for texts that may exceed it.
    const bool ok = ItemText(ItemOf(bag), text);
    ResultBool(bag, ok);
    XParamSetString(bag, text.c_str());
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetItemWholeText(const IXParamPtr& bag) {
    std::wstring text;
    const bool ok = ItemWholeText(ItemOf(bag), text);
    XParamSetString(bag, text.c_str());
    ResultBool(bag, ok);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Navigation

HRESULT CTreeViewComponent::NextOf(const IXParamPtr& bag, UINT code, bool withItem) {
    // Relations that belong to the tree as a whole pass no item, whatever the bag holds. Null
    // means there is no such item, which is how a host walking siblings or visible items finds the
    // end.
    ResultPtr(bag, reinterpret_cast<LRESULT>(NextItem(withItem ? ItemOf(bag) : nullptr, code)));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdGetChildItem(const IXParamPtr& bag) { return NextOf(bag, TVGN_CHILD, true); }
HRESULT CTreeViewComponent::CmdGetDropHilightItem(const IXParamPtr& bag) {
    return NextOf(bag, TVGN_DROPHILITE, false);
}
HRESULT CTreeViewComponent::CmdGetFirstVisibleItem(const IXParamPtr& bag) {
    return NextOf(bag, TVGN_FIRSTVISIBLE, false);
}
HRESULT CTreeViewComponent::CmdGetLastVisibleItem(const IXParamPtr& bag) {
    // The last item that expanding the tree has exposed, not the last one currently scrolled into
    // the window.
    return NextOf(bag, TVGN_LASTVISIBLE, false);
}
HRESULT CTreeViewComponent::CmdGetNextItem(const IXParamPtr& bag) {
    // The host picks the relation by its TVGN_ code, so this covers the fixed navigation commands
    // too.
    return NextOf(bag, static_cast<UINT>(XParamGetCode(bag)), true);
}
HRESULT CTreeViewComponent::CmdGetNextSiblingItem(const IXParamPtr& bag) { return NextOf(bag, TVGN_NEXT, true); }
HRESULT CTreeViewComponent::CmdGetNextVisibleItem(const IXParamPtr& bag) {
    // "Visible" here means that all parents are expanded; the item found may be scrolled out of
    // view. The starting item must itself be visible in this sense.
    return NextOf(bag, TVGN_NEXTVISIBLE, true);
}
// Null for an item at the top level.
HRESULT CTreeViewComponent::CmdGetParentItem(const IXParamPtr& bag) { return NextOf(bag, TVGN_PARENT, true); }
HRESULT CTreeViewComponent::CmdGetPrevSiblingItem(const IXParamPtr& bag) {
    return NextOf(bag, TVGN_PREVIOUS, true);
}
HRESULT CTreeViewComponent::CmdGetPrevVisibleItem(const IXParamPtr& bag) {
    return NextOf(bag, TVGN_PREVIOUSVISIBLE, true);
}
// The first top-level item, not the invisible TVI_ROOT.
HRESULT CTreeViewComponent::CmdGetRootItem(const IXParamPtr& bag) { return NextOf(bag, TVGN_ROOT, false); }
HRESULT CTreeViewComponent::CmdGetSelectedItem(const IXParamPtr& bag) { return NextOf(bag, TVGN_CARET, false); }

HRESULT CTreeViewComponent::CmdGetVisibleCount(const IXParamPtr& bag) {
    // How many items fit fully into the client area at the current item height, not how many are
    // there.
    XParamSetResultAsULong(bag, static_cast<unsigned long>(SendToControl(TVM_GETVISIBLECOUNT)));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Insertion

HRESULT CTreeViewComponent::InsertWith(const IXParamPtr& bag, TVITEMW item) {
    TVINSERTSTRUCTW insert{};
    // A null parent inserts at the top level.
    insert.hParent = static_cast<HTREEITEM>(XParamGetParent(bag));
    // Either a sibling's handle or one of the constants TVI_FIRST, TVI_LAST and TVI_SORT, carried
    // as a pointer like any handle.
    insert.hInsertAfter = static_cast<HTREEITEM>(XParamGetInsertAfter(bag));
    insert.item = item;
    ResultPtr(bag, SendToControl(TVM_INSERTITEMW, 0, AsLParam(&insert)));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdInsertItemWithImages(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMW item{};
    // The mask is fixed, so both image indexes are applied on each insert; 664 is the variant that
    // leaves images alone.
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.pszText = TextOf(text);
    item.iImage = XParamGetImageAsLong(bag);
    item.iSelectedImage = XParamGetSelectedImage(bag);
    return InsertWith(bag, item);
}

HRESULT CTreeViewComponent::CmdInsertItemText(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.pszText = TextOf(text);
    return InsertWith(bag, item);
}

HRESULT CTreeViewComponent::CmdInsertItem(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMW item{};
    // The mask comes from the host: an entry in the bag has an effect only when its TVIF_ bit is
    // set here. The child count is not read from the bag and stays 0.
    item.mask = XParamGetMask(bag);
    item.pszText = TextOf(text);
    item.iImage = XParamGetImageAsLong(bag);
    item.iSelectedImage = XParamGetSelectedImage(bag);
    item.state = XParamGetStateAsULong(bag);
    item.stateMask = XParamGetStateMaskAsULong(bag);
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    return InsertWith(bag, item);
}

HRESULT CTreeViewComponent::CmdItemHasChildren(const IXParamPtr& bag) {
    TVITEMW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_CHILDREN;
    SendToControl(TVM_GETITEMW, 0, AsLParam(&item));
    // The message's own answer is not needed: the record starts with 0 children, so a failed read
    // gives FALSE. Any nonzero value counts as having children.
    XParamSetResultAsBool(bag, item.cChildren != 0);
    return S_OK;
}

// Succeeds without touching the bag, so a "Result" already in it stays.
HRESULT CTreeViewComponent::CmdNothing(const IXParamPtr&) { return S_OK; }

// Unlike 667 and 668, this number tells the caller that nothing is behind it.
HRESULT CTreeViewComponent::CmdNotImplemented(const IXParamPtr&) { return E_NOTIMPL; }

// ---------------------------------------------------------------------------
// Selection and marks

HRESULT CTreeViewComponent::SelectOf(const IXParamPtr& bag, UINT code) {
    // The code says what being selected means: the caret, the drop highlight or the first visible
    // line. A null item clears the caret or the highlight. The window's parent can refuse a caret
    // change, which shows as FALSE.
    ResultBool(bag, SendToControl(TVM_SELECTITEM, code, AsLParam(ItemOf(bag))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdRemoveInsertMark(const IXParamPtr& bag) {
    // A null item removes the mark, whatever the flag says.
    ResultBool(bag, SendToControl(TVM_SETINSERTMARK, FALSE, 0));
    return S_OK;
}
HRESULT CTreeViewComponent::CmdSelect(const IXParamPtr& bag) {
    return SelectOf(bag, static_cast<UINT>(XParamGetCode(bag)));
}
HRESULT CTreeViewComponent::CmdSelectDropTarget(const IXParamPtr& bag) { return SelectOf(bag, TVGN_DROPHILITE); }
HRESULT CTreeViewComponent::CmdSelectItem(const IXParamPtr& bag) { return SelectOf(bag, TVGN_CARET); }
HRESULT CTreeViewComponent::CmdSelectSetFirstVisible(const IXParamPtr& bag) {
    return SelectOf(bag, TVGN_FIRSTVISIBLE);
}

HRESULT CTreeViewComponent::CmdSetInsertMark(const IXParamPtr& bag) {
    // The recurse entry serves as the message's "after" flag: VARIANT_TRUE puts the mark below the
    // item, anything else above it.
    ResultBool(bag, SendToControl(TVM_SETINSERTMARK, IsTrue(XParamGetRecurse(bag)), AsLParam(ItemOf(bag))));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetIndent(const IXParamPtr& bag) {
    // In pixels; the control raises a value below its minimum to that minimum. The message has no
    // answer, so no "Result" is written; 641 reads back the width in effect.
    SendToControl(TVM_SETINDENT, XParamGetIndent(bag));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSortChildren(const IXParamPtr& bag) {
    // With VARIANT_TRUE the sort goes down through all levels below the item, otherwise only its
    // direct children are ordered, alphabetically by text.
    ResultBool(bag, SendToControl(TVM_SORTCHILDREN, IsTrue(XParamGetRecurse(bag)), AsLParam(ItemOf(bag))));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Item records

HRESULT CTreeViewComponent::CmdSetCheck(const IXParamPtr& bag) {
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_STATE;
    // Index 2 becomes 0x2000, checked, and index 1 becomes 0x1000, unchecked: the same places
    // CmdGetCheck shifts back by 12.
    item.state = INDEXTOSTATEIMAGEMASK(IsTrue(XParamGetCheck(bag)) ? 2 : 1);
    // Limits the write to the four image bits, so selection, expansion and bold stay as they are.
    item.stateMask = TVIS_STATEIMAGEMASK;
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItem(const IXParamPtr& bag) {
    _bstr_t text = XParamGetText(bag);
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    // As with 665, the host's mask decides which of the fields below take effect, so entries for
    // other fields do no harm.
    item.mask = XParamGetMask(bag);
    item.state = XParamGetStateAsULong(bag);
    item.stateMask = XParamGetStateMaskAsULong(bag);
    item.pszText = TextOf(text);
    // The control uses this size only when reading. It does not shorten a text being set, which
    // runs to its terminating null.
    item.cchTextMax = XParamGetTextMax(bag);
    item.iImage = XParamGetImageAsLong(bag);
    item.iSelectedImage = XParamGetSelectImage(bag);
    item.cChildren = XParamGetChildren(bag);
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    ResultBool(bag, SetItem(item));
    return S_OK;
}

// Like 679, but the text comes from the string entry, and neither the text size nor the child
// count is read.
HRESULT CTreeViewComponent::CmdSetItemFields(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = XParamGetMask(bag);
    item.pszText = TextOf(text);
    item.iImage = XParamGetImageAsLong(bag);
    item.iSelectedImage = XParamGetSelectImage(bag);
    item.state = XParamGetStateAsULong(bag);
    item.stateMask = XParamGetStateMaskAsULong(bag);
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItemEx(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = XParamGetMask(bag);
    item.state = XParamGetStateAsULong(bag);
    item.stateMask = XParamGetStateMaskAsULong(bag);
    item.pszText = TextOf(text);
    item.cchTextMax = XParamGetTextMax(bag);
    item.iImage = XParamGetImageAsLong(bag);
    // 681 and the insert commands read the selected image with this accessor, while 679, 680 and
    // 683 use XParamGetSelectImage. A host moving between them must fill the matching entry.
    item.iSelectedImage = XParamGetSelectedImage(bag);
    item.cChildren = XParamGetChildren(bag);
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    // Applied only with TVIF_INTEGRAL in the mask; 2, for example, makes the item twice the
    // standard height.
    item.iIntegral = XParamGetIntegral(bag);
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItemData(const IXParamPtr& bag) {
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_PARAM;
    // Read from "Data", not from "LParam" as in the full-record commands. The control stores just
    // the value, so whatever it points at must be kept alive and released by the host.
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"Data"));
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItemImage(const IXParamPtr& bag) {
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    // Both indexes are always written together. To change one, pass the other's present value as
    // well, which 646 supplies.
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.iImage = XParamGetImageAsLong(bag);
    item.iSelectedImage = XParamGetSelectImage(bag);
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItemState(const IXParamPtr& bag) {
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_STATE;
    item.state = static_cast<UINT>(XParamGetStateAsLong(bag));
    // Only the bits in the mask change, each to its value in the state. State 0x02 with mask 0x12
    // selects the item and turns bold (0x10) off.
    item.stateMask = static_cast<UINT>(XParamGetStateMaskAsLong(bag));
    ResultBool(bag, SetItem(item));
    return S_OK;
}

HRESULT CTreeViewComponent::CmdSetItemText(const IXParamPtr& bag) {
    _bstr_t text = XParamGetString(bag);
    TVITEMEXW item{};
    item.hItem = ItemOf(bag);
    item.mask = TVIF_TEXT;
    // An empty or absent text becomes an empty string here, so the label is cleared rather than
    // left alone.
    item.pszText = TextOf(text);
    ResultBool(bag, SetItem(item));
    return S_OK;
}
