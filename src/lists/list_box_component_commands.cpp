// The list box's Execute commands 260-292: one list-box message each, its
// parameters read from the bag and its answer written back as "Result".
#include <vector>

#include "lists/list_box_component.h"

namespace {

// A 16-bit flag entry counts as set only when it holds VARIANT_TRUE.
bool IsTrueFlag(const IXParamPtr& bag, const wchar_t* key) { return xparam::GetFlag(bag, key) == VARIANT_TRUE; }

// A negative index survives the widening by sign extension: -1 reaches the control as all ones,
// which list-box messages read as -1, for instance "no selection" for LB_SETCURSEL or "append" for
// LB_INSERTSTRING.
WPARAM AsWParam(long value) { return static_cast<WPARAM>(value); }

// Carries addresses as well as plain pointer-sized values such as item data. Several commands pass
// the address of a local, so the message has to be finished with it by the time SendToControl
// returns.
LPARAM AsLParam(const void* p) { return reinterpret_cast<LPARAM>(p); }

}  // namespace

// Binds each command id to the member that runs it. The handlers don't test the bag themselves;
// they read and write it at once, except CmdResetContent, which ignores it.
core::CommandTable<CListBoxComponent> CListBoxComponent::Commands() {
    using C = CListBoxComponent;
    constexpr HRESULT kNoBag = STG_E_INVALIDPARAMETER;
    // Static, so the rows outlive the call that hands the table out. The two get-data ids share
    // one handler because message and key are the same, while the two set-data ids need separate
    // handlers because their value arrives under different keys.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddString, &C::CmdAddString, kNoBag},
        {kCmdDeleteString, &C::CmdDeleteString, kNoBag},
        {kCmdDir, &C::CmdDir, kNoBag},
        {kCmdFindString, &C::CmdFindString, kNoBag},
        {kCmdFindStringExact, &C::CmdFindStringExact, kNoBag},
        {kCmdGetAnchorIndex, &C::CmdGetAnchorIndex, kNoBag},
        {kCmdGetCaretIndex, &C::CmdGetCaretIndex, kNoBag},
        {kCmdGetCount, &C::CmdGetCount, kNoBag},
        {kCmdGetCurSel, &C::CmdGetCurSel, kNoBag},
        {kCmdGetItemData, &C::CmdGetItemData, kNoBag},
        {kCmdGetItemDataPtr, &C::CmdGetItemData, kNoBag},
        {kCmdGetItemHeight, &C::CmdGetItemHeight, kNoBag},
        {kCmdGetItemRect, &C::CmdGetItemRect, kNoBag},
        {kCmdGetListBoxInfo, &C::CmdGetListBoxInfo, kNoBag},
        {kCmdGetSel, &C::CmdGetSel, kNoBag},
        {kCmdGetSelCount, &C::CmdGetSelCount, kNoBag},
        {kCmdGetSelItems, &C::CmdGetSelItems, kNoBag},
        {kCmdGetText, &C::CmdGetText, kNoBag},
        {kCmdGetTextLen, &C::CmdGetTextLen, kNoBag},
        {kCmdGetTopIndex, &C::CmdGetTopIndex, kNoBag},
        {kCmdInitStorage, &C::CmdInitStorage, kNoBag},
        {kCmdInsertString, &C::CmdInsertString, kNoBag},
        {kCmdItemFromPoint, &C::CmdItemFromPoint, kNoBag},
        {kCmdResetContent, &C::CmdResetContent, kNoBag},
        {kCmdSetCaretIndex, &C::CmdSetCaretIndex, kNoBag},
        {kCmdSetCurSel, &C::CmdSetCurSel, kNoBag},
        {kCmdSetItemData, &C::CmdSetItemData, kNoBag},
        {kCmdSetItemDataPtr, &C::CmdSetItemDataPtr, kNoBag},
        {kCmdSetItemHeight, &C::CmdSetItemHeight, kNoBag},
        {kCmdSelItemRangeEx, &C::CmdSelItemRangeEx, kNoBag},
        {kCmdSetSel, &C::CmdSetSel, kNoBag},
        {kCmdSetTabStops, &C::CmdSetTabStops, kNoBag},
        {kCmdSetTopIndex, &C::CmdSetTopIndex, kNoBag},
    };
    return entries;
}

// Goes through AddStringWithHeight instead of sending LB_ADDSTRING directly, unlike
// CmdInsertString, which sends its message as is. The result stays signed so that LB_ERR (-1) and
// LB_ERRSPACE (-2) remain recognisable.
HRESULT CListBoxComponent::CmdAddString(const IXParamPtr& bag) {
    const _bstr_t text = xparam::GetStr(bag, L"strItem");
    XParamSetResultAsLong(bag, static_cast<long>(AddStringWithHeight(text.length() ? text : L"")));
    return S_OK;
}

// The answer is the number of items left, so deleting one of five gives 4. It is stored unsigned:
// LB_ERR appears as 4294967295, not -1.
HRESULT CListBoxComponent::CmdDeleteString(const IXParamPtr& bag) {
    const LRESULT r = SendToControl(LB_DELETESTRING, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsULong(bag, static_cast<unsigned long>(r));
    return S_OK;
}

// Attr is handed on untouched as the DDL_* mask. The answer is the index of the last name added,
// not the number of names.
HRESULT CListBoxComponent::CmdDir(const IXParamPtr& bag) {
    const unsigned long attributes = xparam::GetULong(bag, L"Attr");
    const _bstr_t wildcard = xparam::GetStr(bag, L"SzWildCard");
    // An empty _bstr_t can convert to a null pointer, so the control is given a real empty string
    // instead. The find and insert commands do the same.
    const wchar_t* text = wildcard.length() ? static_cast<const wchar_t*>(wildcard) : L"";
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_DIR, attributes, AsLParam(text))));
    return S_OK;
}

// Matches items that begin with the text, ignoring case. The search starts after StartAfter and
// wraps round: with five items and StartAfter 3 the order is 4, 0, 1, 2, 3. A value of -1 searches
// from the top.
HRESULT CListBoxComponent::CmdFindString(const IXParamPtr& bag) {
    const _bstr_t item = xparam::GetStr(bag, L"SzItem");
    const wchar_t* text = item.length() ? static_cast<const wchar_t*>(item) : L"";
    const LRESULT r = SendToControl(LB_FINDSTRING, AsWParam(xparam::GetLong(bag, L"StartAfter")), AsLParam(text));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

// The whole item must match, again ignoring case. IndexStart is the item before the first one
// examined, just like StartAfter in CmdFindString.
HRESULT CListBoxComponent::CmdFindStringExact(const IXParamPtr& bag) {
    const _bstr_t find = xparam::GetStr(bag, L"SzFind");
    const wchar_t* text = find.length() ? static_cast<const wchar_t*>(find) : L"";
    const LRESULT r =
        SendToControl(LB_FINDSTRINGEXACT, AsWParam(xparam::GetLong(bag, L"IndexStart")), AsLParam(text));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

// Stored unsigned, as in CmdGetCaretIndex, so a control answer of -1 reads as 4294967295.
HRESULT CListBoxComponent::CmdGetAnchorIndex(const IXParamPtr& bag) {
    XParamSetResultAsULong(bag, static_cast<unsigned long>(SendToControl(LB_GETANCHORINDEX, 0, 0)));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetCaretIndex(const IXParamPtr& bag) {
    XParamSetResultAsULong(bag, static_cast<unsigned long>(SendToControl(LB_GETCARETINDEX, 0, 0)));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetCount(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_GETCOUNT, 0, 0)));
    return S_OK;
}

// In a single-selection box LB_ERR (-1) is the ordinary answer when nothing is selected.
HRESULT CListBoxComponent::CmdGetCurSel(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_GETCURSEL, 0, 0)));
    return S_OK;
}

// 269 and 270: the same message, the data as a pointer-sized entry.
HRESULT CListBoxComponent::CmdGetItemData(const IXParamPtr& bag) {
    // Kept at full LRESULT width, since narrowing to long would cut a 64-bit pointer. A stored
    // value of -1 cannot be told from LB_ERR.
    const LRESULT data = SendToControl(LB_GETITEMDATA, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsPtr(bag, reinterpret_cast<const void*>(data));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetItemHeight(const IXParamPtr& bag) {
    const LRESULT r = SendToControl(LB_GETITEMHEIGHT, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetItemRect(const IXParamPtr& bag) {
    // Zeroed first, so if the message fails without filling it, the four entries are written as 0
    // and Result alone shows the error.
    RECT rc{};
    const LRESULT r = SendToControl(LB_GETITEMRECT, AsWParam(xparam::GetLong(bag, L"Index")), AsLParam(&rc));
    XParamSetLeft(bag, rc.left);
    XParamSetTop(bag, rc.top);
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetListBoxInfo(const IXParamPtr& bag) {
    // GetListBoxInfo is a function taking a window handle, not a message, so the window test
    // SendToControl can't cover is made here. It answers the number of items per column.
    XParamSetResultAsULong(bag, HasWindow() ? ::GetListBoxInfo(m_hWnd) : 0UL);
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetSel(const IXParamPtr& bag) {
    const LRESULT r = SendToControl(LB_GETSEL, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetSelCount(const IXParamPtr& bag) {
    // LB_ERR (-1) means a single-selection box, as distinct from 0 for a multiple-selection box
    // with nothing selected.
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_GETSELCOUNT, 0, 0)));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetSelItems(const IXParamPtr& bag) {
    // The caller owns this array, which must have room for MaxItems ints; Result tells how many
    // were filled.
    int* items = static_cast<int*>(xparam::GetPtr(bag, L"Index"));
    long maxItems = xparam::GetLong(bag, L"MaxItems");
    // No array, or a negative size, lets the control write nothing.
    if (!items || maxItems < 0) maxItems = 0;
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_GETSELITEMS, AsWParam(maxItems), AsLParam(items))));
    return S_OK;
}

// The whole text, measured first: a buffer of a fixed size would be
// overrun by a longer item.
HRESULT CListBoxComponent::CmdGetText(const IXParamPtr& bag) {
    const WPARAM index = AsWParam(xparam::GetLong(bag, L"Index"));
    const LRESULT length = SendToControl(LB_GETTEXTLEN, index, 0);
    // LB_GETTEXTLEN leaves out the terminator, so a length of 5 needs 6 characters. Zero and
    // LB_ERR both give one character, which keeps data() and back() valid.
    std::vector<wchar_t> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
    // After a failed measurement the text is not requested; Result becomes LB_ERR and Buffer an
    // empty string.
    const LRESULT copied = length >= 0 ? SendToControl(LB_GETTEXT, index, AsLParam(buffer.data())) : LB_ERR;
    buffer.back() = L'\0';
    XParamSetResultAsLong(bag, static_cast<long>(copied));
    XParamSetBuffer(bag, buffer.data());
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetTextLen(const IXParamPtr& bag) {
    const LRESULT r = SendToControl(LB_GETTEXTLEN, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdGetTopIndex(const IXParamPtr& bag) {
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_GETTOPINDEX, 0, 0)));
    return S_OK;
}

// Only reserves memory ahead of a large fill and adds no items. LB_ERRSPACE (-2) reports that the
// memory could not be had.
HRESULT CListBoxComponent::CmdInitStorage(const IXParamPtr& bag) {
    const long items = xparam::GetLong(bag, L"Items");
    const long bytes = xparam::GetLong(bag, L"Bytes");
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_INITSTORAGE, AsWParam(items), bytes)));
    return S_OK;
}

// Inserted as given: the next paint brings the new item to the box's height.
HRESULT CListBoxComponent::CmdInsertString(const IXParamPtr& bag) {
    const _bstr_t item = xparam::GetStr(bag, L"SzItem");
    const wchar_t* text = item.length() ? static_cast<const wchar_t*>(item) : L"";
    // Index -1 appends. Unlike LB_ADDSTRING, this message doesn't sort, even in a box with
    // LBS_SORT.
    const LRESULT r = SendToControl(LB_INSERTSTRING, AsWParam(xparam::GetLong(bag, L"Index")), AsLParam(text));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdItemFromPoint(const IXParamPtr& bag) {
    const POINT pt{XParamGetX(bag), XParamGetY(bag)};
    // Each coordinate is cut to 16 bits: x 10 and y 20 travel as 0x0014000A. The answer is packed
    // likewise, with the nearest item in the low word and a nonzero high word for a point outside
    // the client area.
    const DWORD packed = static_cast<DWORD>(SendToControl(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    XParamSetResultAsLong(bag, static_cast<long>(LOWORD(packed)));
    xparam::SetFlag(bag, L"Outside", HIWORD(packed) != 0 ? TRUE : FALSE);
    return S_OK;
}

// The one command here that writes no Result, because LB_RESETCONTENT has no meaningful answer.
HRESULT CListBoxComponent::CmdResetContent(const IXParamPtr&) {
    SendToControl(LB_RESETCONTENT, 0, 0);
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetCaretIndex(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Index");
    // FALSE scrolls until the item is fully visible, TRUE only until it is at least partly
    // visible. An entry holding 1 counts as FALSE, since VARIANT_TRUE is -1.
    const BOOL scroll = IsTrueFlag(bag, L"Scroll") ? TRUE : FALSE;
    XParamSetResultAsLong(bag,
                          static_cast<long>(SendToControl(LB_SETCARETINDEX, AsWParam(index), MAKELPARAM(scroll, 0))));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetCurSel(const IXParamPtr& bag) {
    // Index -1 clears the selection and answers LB_ERR even though nothing failed.
    const LRESULT r = SendToControl(LB_SETCURSEL, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetItemData(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Index");
    const LRESULT r = SendToControl(LB_SETITEMDATA, AsWParam(index), AsLParam(xparam::GetPtr(bag, L"ItemData")));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

// Writes the same per-item value as CmdSetItemData; only the key, "Data", differs. The control
// stores the pointer without taking ownership of what it points to.
HRESULT CListBoxComponent::CmdSetItemDataPtr(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Index");
    const LRESULT r = SendToControl(LB_SETITEMDATA, AsWParam(index), AsLParam(xparam::GetPtr(bag, L"Data")));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetItemHeight(const IXParamPtr& bag) {
    const long index = xparam::GetLong(bag, L"Index");
    // The height is read as a pointer-sized entry, and the message takes it from the low word.
    // Index matters only for owner-drawn boxes with variable item heights.
    const LRESULT r = SendToControl(LB_SETITEMHEIGHT, AsWParam(index), AsLParam(xparam::GetPtr(bag, L"ItemHeight")));
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSelItemRangeEx(const IXParamPtr& bag) {
    const long last = xparam::GetLong(bag, L"LastItem");
    const long first = xparam::GetLong(bag, L"FirstItem");
    const bool select = IsTrueFlag(bag, L"Select");
    // The message has no select flag; the order of its two ends decides. For items 2 to 5, (2, 5)
    // selects and (5, 2) clears, so FirstItem must be below LastItem for Select to keep its
    // meaning.
    const LRESULT r = select ? SendToControl(LB_SELITEMRANGEEX, AsWParam(first), last)
                             : SendToControl(LB_SELITEMRANGEEX, AsWParam(last), first);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetSel(const IXParamPtr& bag) {
    const BOOL select = IsTrueFlag(bag, L"Select") ? TRUE : FALSE;
    const long index = xparam::GetLong(bag, L"Index");
    // The flag goes in WPARAM and the index in LPARAM, the reverse of the other index commands.
    // Index -1 applies to every item.
    XParamSetResultAsLong(bag, static_cast<long>(SendToControl(LB_SETSEL, static_cast<WPARAM>(select), index)));
    return S_OK;
}

HRESULT CListBoxComponent::CmdSetTabStops(const IXParamPtr& bag) {
    // "TabStops" holds the number of stops and "RgTabStops" the array, measured in dialog units. A
    // count of 1 repeats that single distance across the line.
    long count = xparam::GetLong(bag, L"TabStops");
    int* stops = static_cast<int*>(xparam::GetPtr(bag, L"RgTabStops"));
    // Without an array (or with a negative count) the default stops.
    if (!stops || count < 0) {
        count = 0;
        stops = nullptr;
    }
    const LRESULT r = SendToControl(LB_SETTABSTOPS, AsWParam(count), AsLParam(stops));
    XParamSetResultAsBool(bag, r ? TRUE : FALSE);
    return S_OK;
}

// Scrolls until the item is at the top or the scroll range ends, so an item near the end may stay
// lower down.
HRESULT CListBoxComponent::CmdSetTopIndex(const IXParamPtr& bag) {
    const LRESULT r = SendToControl(LB_SETTOPINDEX, AsWParam(xparam::GetLong(bag, L"Index")), 0);
    XParamSetResultAsLong(bag, static_cast<long>(r));
    return S_OK;
}
