// The list view's command table: the control's messages as commands (the
// answer goes to "Result" in the type each command gives it), the state
// images, the header check box, the column colours and the combo cell.
#include <string>
#include <vector>

#include "lists/list_view_component.h"

namespace {

using Bag = IXParamPtr;

// "Result" in the forms the commands answer with.
void ResultBool(const Bag& bag, LRESULT answer) { xparam::SetFlag(bag, L"Result", answer != 0); }
// Stores the number itself, so a TRUE from the control reads back as 1; ResultBool goes through
// SetFlag instead. Callers that compare with -1 must know which of the two a command uses.
void ResultRawBool(const Bag& bag, LRESULT answer) { xparam::SetShort(bag, L"Result", static_cast<short>(answer)); }
void ResultI4(const Bag& bag, LRESULT answer) { xparam::SetLong(bag, L"Result", static_cast<long>(answer)); }
// Keeps the low 32 bits of the answer. That is enough for masks, styles, counts and sizes packed
// into two words, but not for a handle or pointer in a 64-bit process; those go through
// ResultPointer.
void ResultUI4(const Bag& bag, LRESULT answer) {
    xparam::SetULong(bag, L"Result", static_cast<unsigned long>(answer));
}
// Turns a non-zero answer into 0xFFFFFFFF, so the number the control returned is lost and just its
// truth survives.
void ResultUI4Bool(const Bag& bag, LRESULT answer) { xparam::SetULong(bag, L"Result", answer ? 0xFFFFFFFFu : 0u); }
// Keeps the full width of LRESULT, which window handles and item data need in a 64-bit process.
void ResultPointer(const Bag& bag, LRESULT answer) {
    xparam::SetPtr(bag, L"Result", reinterpret_cast<const void*>(answer));
}
// The bag holds a position and a size, not two corners: left 10 and right 110 are written as Left
// 10 and Width 100. Command 401 does the reverse sum when it reads a rectangle.
void WriteRect(const Bag& bag, const RECT& rc) {
    XParamSetLeft(bag, rc.left);
    XParamSetTop(bag, rc.top);
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
}

long Long(const Bag& bag, const wchar_t* key) { return xparam::GetLong(bag, key); }
unsigned long ULong(const Bag& bag, const wchar_t* key) { return xparam::GetULong(bag, key); }
std::wstring Str(const Bag& bag, const wchar_t* key) {
    // An empty _bstr_t may hold a null pointer, and std::wstring must not be built from null,
    // hence the L"" for length 0. Passing the length keeps characters that follow an embedded
    // null.
    const _bstr_t s = xparam::GetStr(bag, key);
    return std::wstring(s.length() ? static_cast<const wchar_t*>(s) : L"", s.length());
}

// An LVITEM from the entries "Mask", "Item", "SubItem", "State",
// "StateMask", "Text", "TextMax", "Image", "Indent", "LParam"; the text
// points into `text`.
LVITEMW ItemFromEntries(const Bag& bag, std::wstring& text) {
    // Starts zeroed, so a field with no entry below reaches the control as 0. The mask entry
    // decides which of the filled fields the control looks at.
    LVITEMW item{};
    item.mask = ULong(bag, L"Mask");
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    item.state = ULong(bag, L"State");
    item.stateMask = ULong(bag, L"StateMask");
    text = Str(bag, L"Text");
    // Valid for an empty string too, where it points at the terminator, so the control gets an
    // empty text and not null. The caller's string must outlive the message and stay unchanged
    // until then, since growing it could move the characters.
    item.pszText = &text[0];
    item.cchTextMax = static_cast<int>(Long(bag, L"TextMax"));
    item.iImage = static_cast<int>(Long(bag, L"Image"));
    item.iIndent = static_cast<int>(Long(bag, L"Indent"));
    // Read as a pointer, so item data keeps its full width in a 64-bit process.
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    return item;
}

// An LVCOLUMN from "Mask", "Fmt", "Cx", "Text", "TextMax", "SubItem",
// "Image", "Order".
LVCOLUMNW ColumnFromEntries(const Bag& bag, std::wstring& text) {
    LVCOLUMNW column{};
    column.mask = ULong(bag, L"Mask");
    column.fmt = static_cast<int>(Long(bag, L"Fmt"));
    column.cx = static_cast<int>(Long(bag, L"Cx"));
    text = Str(bag, L"Text");
    // The same bond as in ItemFromEntries: the column borrows the caller's string, which has to
    // stay in place until the message has been sent.
    column.pszText = &text[0];
    column.cchTextMax = static_cast<int>(Long(bag, L"TextMax"));
    column.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    column.iImage = static_cast<int>(Long(bag, L"Image"));
    column.iOrder = static_cast<int>(Long(bag, L"Order"));
    return column;
}

// What 333 and 351 read back: the record without its text.
void WriteItem(const Bag& bag, const LVITEMW& item) {
    // The length 0 and the empty "Text" below overwrite what the caller had put there, so an old
    // text can't be taken for the item's. Both callers clear LVIF_TEXT before they ask the
    // control.
    xparam::SetLong(bag, L"TextMax", 0);
    // Fields the mask did not ask for are still 0 from the callers' initialisation, and are
    // written as such. A 0 here therefore doesn't prove that the item holds 0.
    xparam::SetLong(bag, L"SubItem", item.iSubItem);
    xparam::SetULong(bag, L"State", item.state);
    xparam::SetULong(bag, L"StateMask", item.stateMask);
    xparam::SetStr(bag, L"Text", L"");
    xparam::SetLong(bag, L"Image", item.iImage);
    xparam::SetLong(bag, L"Indent", item.iIndent);
    xparam::SetPtr(bag, L"LParam", reinterpret_cast<const void*>(item.lParam));
}

// The commands that send one message with their entries as they stand: the
// message, the entries wParam and lParam are read from (none: 0) and how the
// answer is written to "Result".
enum class Read { None, Long, ULong, Ptr };
// One message parameter as data: where it comes from in the bag and by which getter. With
// Read::None the key is null and must not be used.
struct Param {
    Read read;
    const wchar_t* key;
};
constexpr Param kZero{Read::None, nullptr};
constexpr Param AsLong(const wchar_t* key) { return {Read::Long, key}; }
constexpr Param AsULong(const wchar_t* key) { return {Read::ULong, key}; }
constexpr Param AsPtr(const wchar_t* key) { return {Read::Ptr, key}; }

// One command as a table row. Cmd<Id> reads both parameters, sends the message and hands the reply
// to the answer function, which fixes the type that callers find in "Result".
struct Forward {
    long id;
    UINT message;
    Param wParam;
    Param lParam;
    void (*answer)(const Bag& bag, LRESULT answer);
};

// Row 309, for example, sends LVM_GETCOLUMNWIDTH with "Col" as wParam and 0 as lParam, and stores
// the width as a signed long. The parameters follow the message, not a habit: 397 has its index in
// lParam because LVM_SETSELECTIONMARK expects it there. A new row is reached only once Commands()
// has an entry for its id too.
constexpr Forward kForwards[] = {
    {297, LVM_ARRANGE, AsLong(L"Code"), kZero, ResultBool},
    {300, LVM_DELETECOLUMN, AsLong(L"Col"), kZero, ResultRawBool},
    {301, LVM_DELETEITEM, AsLong(L"Item"), kZero, ResultBool},
    {302, LVM_EDITLABELW, AsLong(L"Item"), kZero, ResultPointer},
    {306, LVM_GETCALLBACKMASK, kZero, kZero, ResultUI4},
    {309, LVM_GETCOLUMNWIDTH, AsLong(L"Col"), kZero, ResultI4},
    {310, LVM_GETCOUNTPERPAGE, kZero, kZero, ResultI4},
    {311, LVM_GETEDITCONTROL, kZero, kZero, ResultPointer},
    {313, LVM_GETEXTENDEDLISTVIEWSTYLE, kZero, kZero, ResultUI4},
    {323, LVM_GETHEADER, kZero, kZero, ResultPointer},
    {324, LVM_GETHOTITEM, kZero, kZero, ResultI4},
    {325, LVM_GETHOVERTIME, kZero, kZero, ResultUI4},
    {334, LVM_GETITEMCOUNT, kZero, kZero, ResultI4},
    {335, LVM_SETITEMCOUNT, AsLong(L"Item"), AsLong(L"Flag"), ResultBool},
    {340, LVM_GETITEMSTATE, AsLong(L"Item"), AsULong(L"Mask"), ResultUI4},
    {348, LVM_GETSELECTEDCOUNT, kZero, kZero, ResultUI4},
    {350, LVM_GETSELECTIONMARK, kZero, kZero, ResultI4},
    {354, LVM_GETTOPINDEX, kZero, kZero, ResultI4},
    {355, CCM_GETUNICODEFORMAT, kZero, kZero, ResultBool},
    {370, LVM_REDRAWITEMS, AsLong(L"First"), AsLong(L"Last"), ResultBool},
    {373, LVM_SCROLL, AsLong(L"Width"), AsLong(L"Height"), ResultBool},
    {375, LVM_SETCALLBACKMASK, AsULong(L"Mask"), kZero, ResultBool},
    {378, LVM_SETCOLUMNORDERARRAY, AsLong(L"Count"), AsPtr(L"Array"), ResultBool},
    // The control's style only: the member keeps what the properties set.
    {380, LVM_SETEXTENDEDLISTVIEWSTYLE, AsULong(L"Mask"), AsULong(L"Style"), ResultUI4},
    {383, LVM_SETHOTITEM, AsLong(L"Index"), kZero, ResultI4},
    {384, LVM_SETHOVERTIME, kZero, AsULong(L"Time"), ResultUI4},
    {389, LVM_SETITEMCOUNT, AsLong(L"Item"), kZero, ResultBool},
    {397, LVM_SETSELECTIONMARK, kZero, AsLong(L"Index"), ResultI4},
    {403, LVM_SORTITEMS, AsPtr(L"ParamSort"), AsPtr(L"Compare"), ResultBool},
    {404, LVM_UPDATE, AsLong(L"Item"), kZero, ResultBool},
};

// Takes the first row with the id, so a second row with the same id would have no effect. It is
// constexpr so that Cmd can do the search while compiling and pay nothing for it at run time.
constexpr const Forward* FindForward(long id) {
    for (const Forward& row : kForwards)
        if (row.id == id) return &row;
    return nullptr;
}

// Widens the entry to LPARAM by its declared kind. The caller casts the value on to WPARAM where
// needed, which leaves the bits as they are.
LPARAM ReadParam(const Bag& bag, const Param& param) {
    switch (param.read) {
    case Read::Long: return Long(bag, param.key);
    case Read::ULong: return static_cast<LPARAM>(ULong(bag, param.key));
    case Read::Ptr: return reinterpret_cast<LPARAM>(xparam::GetPtr(bag, param.key));
    case Read::None: break;
    }
    // Reached for Read::None without touching the bag, as there is no key to look up.
    return 0;
}

}  // namespace

// A command without a body of its own below sends its row of kForwards.
template <long Id>
HRESULT CListViewComponent::Cmd(const IXParamPtr& bag) {
    // The row is a compile-time constant, which lets the next line turn a missing one into a build
    // error instead of a null pointer at run time.
    constexpr const Forward* row = FindForward(Id);
    static_assert(row != nullptr, "a command needs a row of kForwards or a body of its own");
    // Both parameters are read from the bag before the message goes out, and "Result" is written
    // only after the control has answered. The return value below says just that the command ran;
    // whether the control agreed is in "Result".
    row->answer(bag, SendToControl(row->message, static_cast<WPARAM>(ReadParam(bag, row->wParam)),
                                   ReadParam(bag, row->lParam)));
    return S_OK;
}

// Succeeds without reading the bag or writing "Result", so a caller finds there whatever it had
// put in.
HRESULT CListViewComponent::CmdNothing(const IXParamPtr&) { return S_OK; }

// Columns and items inserted.
template <>
HRESULT CListViewComponent::Cmd<293>(const IXParamPtr& bag) {
    // The position of the new column, and also the stand-by value for its sub-item further down.
    const long at = Long(bag, L"Item");
    std::wstring text = Str(bag, L"String");
    LVCOLUMNW column{};
    column.mask = ULong(bag, L"Mask");
    column.fmt = static_cast<int>(Long(bag, L"Fmt"));
    column.pszText = &text[0];
    // The column is made to fit its heading: a text 40 pixels wide gives a width of 55. The
    // control takes the width only if the caller's "Mask" contains LVCF_WIDTH.
    column.cx = static_cast<int>(SendToControl(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()))) + 15;
    // A "SubItem" of -1 means the same number as the column: with "Item" 2, -1 becomes 2 while 0
    // stays 0. Without LVCF_SUBITEM in the mask the entry isn't read at all.
    if (column.mask & LVCF_SUBITEM) {
        const long sub = Long(bag, L"SubItem");
        column.iSubItem = static_cast<int>(sub == -1 ? at : sub);
    }
    ResultI4(bag, SendToControl(LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&column)));
    return S_OK;
}

// Inserts a row or fills a cell of an existing one, depending on "SubItem", and answers with the
// row index in both cases.
template <>
HRESULT CListViewComponent::Cmd<294>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"String");
    const long image = Long(bag, L"ImageIndex");
    LVITEMW item{};
    // An image index of -1 means no image: the flag is left out, so the control ignores the -1
    // stored in iImage below.
    item.mask = LVIF_TEXT | (image != -1 ? LVIF_IMAGE : 0u);
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    item.pszText = &text[0];
    item.iImage = static_cast<int>(image);
    // LVM_INSERTITEM creates whole rows only, so a text for sub-item 1 or higher must go to a row
    // that is already there.
    if (item.iSubItem == 0) {
        ResultI4(bag, SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    } else {
        const LRESULT set = SendToControl(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // LVM_SETITEM answers TRUE or FALSE, whereas the insert answers an index or -1. The reply
        // is converted to match: setting sub-item 1 of row 3 gives 3, a refusal gives -1.
        ResultI4(bag, set ? item.iItem : -1);
    }
    return S_OK;
}

// Inserts a row with a mask of the caller's choice. An entry whose bit is absent from "Mask" is
// read but has no effect, unlike 328 and 329, which fix the mask themselves.
template <>
HRESULT CListViewComponent::Cmd<326>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"String");
    LVITEMW item{};
    item.mask = ULong(bag, L"Mask");
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.pszText = &text[0];
    item.state = ULong(bag, L"State");
    item.stateMask = ULong(bag, L"StateMask");
    item.iImage = static_cast<int>(Long(bag, L"Image"));
    item.lParam = static_cast<LPARAM>(ULong(bag, L"LParam"));
    ResultI4(bag, SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<327>(const IXParamPtr& bag) {
    // Declared before the item and in the same scope because the item points into it while the
    // message is sent.
    std::wstring text;
    LVITEMW item = ItemFromEntries(bag, text);
    ResultI4(bag, SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<328>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"String");
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.pszText = &text[0];
    ResultI4(bag, SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

// Inserts a row with text and image. LVIF_IMAGE is set whatever the index is, so -1 does not mean
// "no image" as in 294; the control receives it as I_IMAGECALLBACK.
template <>
HRESULT CListViewComponent::Cmd<329>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"String");
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.pszText = &text[0];
    item.iImage = static_cast<int>(Long(bag, L"Image"));
    ResultI4(bag, SendToControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<361>(const IXParamPtr& bag) {
    std::wstring text;
    // The position comes from "Col", while "Order" and "SubItem" are fields of the column and
    // count only if "Mask" names them.
    LVCOLUMNW column = ColumnFromEntries(bag, text);
    ResultI4(bag, SendToControl(LVM_INSERTCOLUMNW, static_cast<WPARAM>(Long(bag, L"Col")),
                                reinterpret_cast<LPARAM>(&column)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<362>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"ColumnHeading");
    const long width = Long(bag, L"Width");
    LVCOLUMNW column{};
    // A width of -1 leaves the size to the control by omitting LVCF_WIDTH; 120 sets the flag and
    // is used as given. Text and format are always sent.
    column.mask = LVCF_FMT | LVCF_TEXT | (width != -1 ? LVCF_WIDTH : 0u);
    column.fmt = static_cast<int>(Long(bag, L"Fmt"));
    column.pszText = &text[0];
    column.cx = static_cast<int>(width);
    ResultI4(bag, SendToControl(LVM_INSERTCOLUMNW, static_cast<WPARAM>(Long(bag, L"Col")),
                                reinterpret_cast<LPARAM>(&column)));
    return S_OK;
}

// Deleting, arranging, scrolling.
template <>
HRESULT CListViewComponent::Cmd<296>(const IXParamPtr& bag) {
    // "Cx" and "Cy" share one lParam, so 16 bits of each get through; -1 arrives as 0xFFFF. The
    // answer is packed likewise, width in the low word: 200 by 100 reads as 100 * 65536 + 200 =
    // 6553800.
    ResultUI4(bag, SendToControl(LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(Long(bag, L"Count")),
                                 MAKELPARAM(Long(bag, L"Cx"), Long(bag, L"Cy"))));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<299>(const IXParamPtr& bag) {
    // Edit box and combo are closed while the rows still exist; only then does the message remove
    // them.
    CloseEdit(false);
    CloseCombo();
    ResultBool(bag, SendToControl(LVM_DELETEALLITEMS, 0, 0));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<304>(const IXParamPtr& bag) {
    // Only -1, the value of VARIANT_TRUE, counts as set. Then a row that already shows in part is
    // left where it is; with any other value the control scrolls until the row is fully visible.
    const BOOL partial = xparam::GetFlag(bag, L"Ok") == -1;
    ResultBool(bag, SendToControl(LVM_ENSUREVISIBLE, static_cast<WPARAM>(Long(bag, L"Item")), partial));
    return S_OK;
}

// Finding and reading.
template <>
HRESULT CListViewComponent::Cmd<305>(const IXParamPtr& bag) {
    const std::wstring text = Str(bag, L"String");
    LVFINDINFOW find{};
    // The flags decide which of the fields below take part: the text, the item data, or the point
    // together with the direction. They are all filled so that one command serves each kind of
    // search.
    find.flags = ULong(bag, L"Flag");
    find.psz = text.c_str();
    find.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    find.pt = POINT{Long(bag, L"X"), Long(bag, L"Y")};
    find.vkDirection = ULong(bag, L"Direction");
    // The search begins after row "Start", so -1 includes the first row. "Result" is the index
    // found, or -1.
    ResultI4(bag, SendToControl(LVM_FINDITEMW, static_cast<WPARAM>(Long(bag, L"Start")),
                                reinterpret_cast<LPARAM>(&find)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<307>(const IXParamPtr& bag) {
    ResultBool(bag, IsRowChecked(static_cast<int>(Long(bag, L"Index"))));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<308>(const IXParamPtr& bag) {
    LVCOLUMNW column{};
    // The text bit is removed because no buffer is supplied for the control to write to.
    // LVCF_WIDTH | LVCF_TEXT, that is 6, becomes 2.
    column.mask = ULong(bag, L"Mask") & ~static_cast<UINT>(LVCF_TEXT);
    const LRESULT got = SendToControl(LVM_GETCOLUMNW, static_cast<WPARAM>(Long(bag, L"Col")),
                                      reinterpret_cast<LPARAM>(&column));
    // The entries are written whether or not the control succeeded; after a failure, or for fields
    // outside the mask, they hold the initial 0. Check "Result" before using them.
    xparam::SetLong(bag, L"Fmt", column.fmt);
    xparam::SetLong(bag, L"Cx", column.cx);
    xparam::SetStr(bag, L"Text", L"");
    xparam::SetLong(bag, L"TextMax", 0);
    xparam::SetLong(bag, L"SubItem", column.iSubItem);
    xparam::SetLong(bag, L"Image", column.iImage);
    xparam::SetLong(bag, L"Order", column.iOrder);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<332>(const IXParamPtr& bag) {
    // The length first, then a buffer of the list's own for the whole text.
    const LRESULT length = SendToControl(LVM_GETISEARCHSTRINGW, 0, 0);
    std::wstring text;
    // Nothing is being searched for when the length is 0: the second call is skipped and "Str"
    // comes back empty.
    if (length > 0) {
        // One more than the length leaves room for the terminator: 4 characters need a buffer of
        // 5.
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT got = SendToControl(LVM_GETISEARCHSTRINGW, 0, reinterpret_cast<LPARAM>(buffer.data()));
        // Guarantees an end for the assign below, which copies up to the first null.
        buffer.back() = L'\0';
        if (got > 0) text.assign(buffer.data());
    }
    xparam::SetStr(bag, L"Str", text.c_str());
    ResultI4(bag, length);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<333>(const IXParamPtr& bag) {
    LVITEMW item{};
    // As in 308, there is no text buffer, so the text bit must go: LVIF_TEXT | LVIF_IMAGE |
    // LVIF_STATE, 11, becomes 10. Use 341 or 342 to get the text.
    item.mask = ULong(bag, L"Mask") & ~static_cast<UINT>(LVIF_TEXT);
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    // An input: it names the state bits wanted, and the control reports no others.
    item.stateMask = ULong(bag, L"StateMask");
    const LRESULT got = SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    WriteItem(bag, item);
    // Hands back the mask without its text bit, so the caller can see that the text was not
    // fetched.
    xparam::SetULong(bag, L"Mask", item.mask);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<336>(const IXParamPtr& bag) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    const LRESULT got = SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // Zero stands for a failed read as well as for a row whose data is 0, so the two can't be told
    // apart here.
    ResultPointer(bag, got ? item.lParam : 0);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<337>(const IXParamPtr& bag) {
    POINT p{};
    const LRESULT got =
        SendToControl(LVM_GETITEMPOSITION, static_cast<WPARAM>(Long(bag, L"Item")), reinterpret_cast<LPARAM>(&p));
    XParamSetX(bag, p.x);
    XParamSetY(bag, p.y);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<338>(const IXParamPtr& bag) {
    RECT rc{};
    // The field has two uses: on the way in it tells the control which part of the item is meant,
    // on the way out it is the left edge. It must be set before the message, and the rectangle
    // counts only if "Result" is true.
    rc.left = Long(bag, L"Code");
    const LRESULT got =
        SendToControl(LVM_GETITEMRECT, static_cast<WPARAM>(Long(bag, L"Item")), reinterpret_cast<LPARAM>(&rc));
    WriteRect(bag, rc);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<339>(const IXParamPtr& bag) {
    // FALSE asks for the spacing of the large icon view. The reply packs both distances:
    // 0x004B0064 is 100 across and 75 down. They are the whole answer, as "Result" isn't written.
    const auto spacing = static_cast<DWORD>(SendToControl(LVM_GETITEMSPACING, FALSE, 0));
    XParamSetWidth(bag, static_cast<short>(LOWORD(spacing)));
    XParamSetHeight(bag, static_cast<long>(spacing >> 16));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<341>(const IXParamPtr& bag) {
    const std::wstring text =
        CellText(static_cast<int>(Long(bag, L"Item")), static_cast<int>(Long(bag, L"SubItem")));
    xparam::SetStr(bag, L"Text", text.c_str());
    // Success means that there is some text; an empty cell gives false.
    ResultBool(bag, !text.empty());
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<342>(const IXParamPtr& bag) {
    // "Len" characters into a buffer of the list's own, returned in "Text".
    const long length = Long(bag, L"Len");
    std::wstring text;
    LRESULT copied = 0;
    // With a "Len" of 0 or less no message is sent: "Text" becomes empty and "Result" false.
    if (length > 0) {
        // "Len" does not count the terminator but cchTextMax does, so both the buffer and the
        // limit are one larger. For 5 characters the two are 6, and a longer text is cut off after
        // the fifth.
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
        LVITEMW item{};
        item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(length) + 1;
        // The row travels in wParam; from the structure the control takes the sub-item and the
        // buffer.
        copied = SendToControl(LVM_GETITEMTEXTW, static_cast<WPARAM>(Long(bag, L"Item")),
                               reinterpret_cast<LPARAM>(&item));
        buffer.back() = L'\0';
        text.assign(buffer.data());
    }
    xparam::SetStr(bag, L"Text", text.c_str());
    ResultBool(bag, copied > 0);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<343>(const IXParamPtr& bag) {
    // The message expects its flags in the low word of lParam, so higher bits of "Flag" are
    // dropped. The search starts after "Item"; -1 starts it at the first row.
    ResultI4(bag, SendToControl(LVM_GETNEXTITEM, static_cast<WPARAM>(Long(bag, L"Item")),
                                LOWORD(ULong(bag, L"Flag"))));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<344>(const IXParamPtr& bag) {
    // The number comes back through the pointer and not as the reply; the initial 0 is what the
    // caller sees if the control writes nothing.
    UINT count = 0;
    const LRESULT got = SendToControl(LVM_GETNUMBEROFWORKAREAS, 0, reinterpret_cast<LPARAM>(&count));
    xparam::SetLong(bag, L"WorkArea", static_cast<long>(count));
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<345>(const IXParamPtr& bag) {
    POINT p{};
    const LRESULT got = SendToControl(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&p));
    XParamSetX(bag, p.x);
    XParamSetY(bag, p.y);
    ResultBool(bag, got);
    return S_OK;
}

// Finds the first selected row: -1 starts the search ahead of row 0, and the answer is -1 when
// nothing is selected.
template <>
HRESULT CListViewComponent::Cmd<349>(const IXParamPtr& bag) {
    ResultI4(bag, SendToControl(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<351>(const IXParamPtr& bag) {
    LVITEMW item{};
    LRESULT got = 0;
    const int selected = static_cast<int>(SendToControl(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // Without a selection the item stays zeroed and "Result" is false, yet the entries are still
    // written, so none keeps a value from before the call.
    if (selected != -1) {
        item.mask = ULong(bag, L"Mask") & ~static_cast<UINT>(LVIF_TEXT);
        item.iItem = selected;
        got = SendToControl(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    WriteItem(bag, item);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<352>(const IXParamPtr& bag) {
    const std::wstring text = Str(bag, L"Sz");
    ResultI4(bag, SendToControl(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<353>(const IXParamPtr& bag) {
    RECT rc{};
    // The message takes its arguments inside the rectangle: the sub-item in top and the wanted
    // part in left. Both are overwritten by the result, so they have to be set afresh for each
    // call.
    rc.top = Long(bag, L"SubItem");
    rc.left = Long(bag, L"Flag");
    const LRESULT got =
        SendToControl(LVM_GETSUBITEMRECT, static_cast<WPARAM>(Long(bag, L"Item")), reinterpret_cast<LPARAM>(&rc));
    WriteRect(bag, rc);
    // Success is stored as a pointer-sized -1, all bits set, and failure as null. A caller should
    // test for non-zero and not for 1.
    ResultPointer(bag, got ? -1 : 0);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<357>(const IXParamPtr& bag) {
    RECT rc{};
    const LRESULT got = SendToControl(LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&rc));
    WriteRect(bag, rc);
    ResultBool(bag, got);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<358>(const IXParamPtr& bag) {
    // The view type is the part of the window style under LVS_TYPEMASK. Without a window the
    // answer is 0, the same number as LVS_ICON.
    ResultUI4(bag, HasWindow() ? (Style() & LVS_TYPEMASK) : 0);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<359>(const IXParamPtr& bag) {
    const long areas = Long(bag, L"WorkArea");
    RECT rc{};
    // The control fills as many rectangles as it is told, and rc has room for one. A request for 3
    // is therefore cut to 1; without the limit the control would write past rc.
    const LRESULT got = SendToControl(LVM_GETWORKAREAS, static_cast<WPARAM>(areas > 1 ? 1 : areas),
                                      reinterpret_cast<LPARAM>(&rc));
    WriteRect(bag, rc);
    ResultBool(bag, got);
    return S_OK;
}

// Setting.
template <>
HRESULT CListViewComponent::Cmd<374>(const IXParamPtr& bag) {
    const long index = Long(bag, L"Index");
    LVITEMW state{};
    // State and mask hold the same two bits, so both are switched on and the row's other state
    // bits stay as they were.
    state.state = state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    LRESULT answer = SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    // The row is scrolled into view only if it could be selected, and FALSE asks for it to be
    // fully visible. "Result" is true when both steps succeed.
    if (answer) answer = SendToControl(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    ResultBool(bag, answer);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<376>(const IXParamPtr& bag) {
    // Any non-zero flag ticks the row here, while 304 and 398 insist on -1.
    const bool answer = SetRowCheck(static_cast<int>(Long(bag, L"Index")), xparam::GetFlag(bag, L"Check") != 0);
    // Follows the row's change so that the header check box is worked out from the new state;
    // called earlier, it would still see the old one. It runs whatever SetRowCheck answered.
    RefreshHeadCheck();
    ResultBool(bag, answer);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<377>(const IXParamPtr& bag) {
    std::wstring text;
    LVCOLUMNW column = ColumnFromEntries(bag, text);
    ResultBool(bag, SendToControl(LVM_SETCOLUMNW, static_cast<WPARAM>(Long(bag, L"Col")),
                                  reinterpret_cast<LPARAM>(&column)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<379>(const IXParamPtr& bag) {
    // The width goes in the low word, so 16 bits of it are passed on: 120 arrives unchanged, and
    // -1 arrives as 0xFFFF.
    ResultBool(bag, SendToControl(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Long(bag, L"Col")),
                                  MAKELPARAM(Long(bag, L"Width"), 0)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<385>(const IXParamPtr& bag) {
    // Both distances share one lParam, X in the low word: 80 and 90 make 0x005A0050. The control
    // replies with the previous spacing, of which ResultUI4Bool keeps only whether it was
    // non-zero.
    ResultUI4Bool(bag, SendToControl(LVM_SETICONSPACING, 0, MAKELPARAM(Long(bag, L"X"), Long(bag, L"Y"))));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<387>(const IXParamPtr& bag) {
    std::wstring text;
    LVITEMW item = ItemFromEntries(bag, text);
    ResultBool(bag, SendToControl(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<388>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"ItemText");
    LVITEMW item{};
    // The caller's mask decides what changes. A field whose bit is missing keeps its value in the
    // control, even though the structure carries a 0 or another value for it.
    item.mask = ULong(bag, L"Mask");
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    item.pszText = &text[0];
    item.iImage = static_cast<int>(Long(bag, L"Image"));
    item.state = ULong(bag, L"State");
    item.stateMask = ULong(bag, L"StateMask");
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"LParam"));
    ResultBool(bag, SendToControl(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<390>(const IXParamPtr& bag) {
    LVITEMW item{};
    // Only the item data is named, so text, image and state of the row are left alone. 336 reads
    // the value back.
    item.mask = LVIF_PARAM;
    item.iItem = static_cast<int>(Long(bag, L"Item"));
    item.lParam = reinterpret_cast<LPARAM>(xparam::GetPtr(bag, L"Data"));
    ResultBool(bag, SendToControl(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<391>(const IXParamPtr& bag) {
    POINT p{Long(bag, L"X"), Long(bag, L"Y")};
    // This form of the message takes a pointer to a full POINT. LVM_SETITEMPOSITION would pack the
    // coordinates into 16 bits each and cut large ones in a long list.
    ResultBool(bag, SendToControl(LVM_SETITEMPOSITION32, static_cast<WPARAM>(Long(bag, L"Item")),
                                  reinterpret_cast<LPARAM>(&p)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<392>(const IXParamPtr& bag) {
    LVITEMW state{};
    state.state = ULong(bag, L"State");
    // Selects the bits to change; those outside it are untouched. State 2 with StateMask 3 selects
    // the row and takes the focus from it, while StateMask 2 would leave the focus as it is.
    state.stateMask = ULong(bag, L"StateMask");
    ResultBool(bag, SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(Long(bag, L"Item")),
                                  reinterpret_cast<LPARAM>(&state)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<393>(const IXParamPtr& bag) {
    std::wstring text;
    LVITEMW item = ItemFromEntries(bag, text);
    // The whole record is filled, but LVM_SETITEMSTATE uses just its state and stateMask, and
    // takes the row from wParam. "Mask", "Text" and the other entries have no effect here, in
    // contrast to 387.
    ResultBool(bag, SendToControl(LVM_SETITEMSTATE, static_cast<WPARAM>(ULong(bag, L"Item")),
                                  reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<394>(const IXParamPtr& bag) {
    std::wstring text = Str(bag, L"Text");
    // No mask is needed: this message looks at the sub-item and the text, and gets the row in
    // wParam.
    LVITEMW item{};
    item.iSubItem = static_cast<int>(Long(bag, L"SubItem"));
    item.pszText = &text[0];
    ResultBool(bag, SendToControl(LVM_SETITEMTEXTW, static_cast<WPARAM>(Long(bag, L"Item")),
                                  reinterpret_cast<LPARAM>(&item)));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<398>(const IXParamPtr& bag) {
    // Only a flag of -1 chooses Unicode. "Result" is the format used before the call, not a sign
    // of success.
    ResultBool(bag, SendToControl(CCM_SETUNICODEFORMAT, xparam::GetFlag(bag, L"Format") == -1, 0));
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<400>(const IXParamPtr& bag) {
    const DWORD style = HasWindow() ? Style() : 0;
    const DWORD previous = style & LVS_TYPEMASK;
    // Cut to the type bits so that a stray bit in "Type" can't alter another part of the window
    // style.
    const DWORD wanted = ULong(bag, L"Type") & LVS_TYPEMASK;
    // The style is written only when the type really changes, and its other bits are carried over.
    // Going from LVS_REPORT (1) to LVS_SMALLICON (2) answers 1, the type before the call. Without
    // a window nothing is set and the answer is 0.
    if (HasWindow() && wanted != previous)
        ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~static_cast<DWORD>(LVS_TYPEMASK)) | wanted));
    ResultUI4(bag, previous);
    return S_OK;
}

template <>
HRESULT CListViewComponent::Cmd<401>(const IXParamPtr& bag) {
    const long left = XParamGetLeft(bag);
    const long top = XParamGetTop(bag);
    // Position and size are turned back into corners: Left 10 and Width 100 give right 110.
    RECT rc{left, top, left + XParamGetWidth(bag), top + XParamGetHeight(bag)};
    const long areas = Long(bag, L"WorkArea");
    // The control reads as many rectangles as the count says, and there is one here, so a larger
    // count is cut to 1 to keep it from reading beyond rc.
    ResultBool(bag, SendToControl(LVM_SETWORKAREAS, static_cast<WPARAM>(areas > 1 ? 1 : areas),
                                  reinterpret_cast<LPARAM>(&rc)));
    return S_OK;
}

// The state image of a cell.
template <>
HRESULT CListViewComponent::Cmd<813>(const IXParamPtr& bag) {
    RECT rc{};
    // Failure is the command's return value here, not "Result", and the bag is left as it was.
    if (!GetCellIconRect(static_cast<int>(Long(bag, L"Row")), static_cast<int>(Long(bag, L"Col")), rc)) return E_FAIL;
    WriteRect(bag, rc);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The list's own commands

HRESULT CListViewComponent::CmdAddStateImage(const IXParamPtr& bag) {
    const _bstr_t path = xparam::GetStr(bag, L"Image");
    // An entry that is missing or empty arrives as an empty string, never as a null pointer.
    AddStateImage(path.length() ? static_cast<const wchar_t*>(path) : L"", xparam::GetULong(bag, L"lStateCount"));
    return S_OK;
}

HRESULT CListViewComponent::CmdClearStateImages(const IXParamPtr& bag) {
    ClearStateImages();
    // 1 as the control's own TRUE, not VARIANT_TRUE.
    xparam::SetShort(bag, L"Result", 1);
    return S_OK;
}

HRESULT CListViewComponent::CmdCountStateImages(const IXParamPtr& bag) {
    xparam::SetLong(bag, L"Count", StateImageCount());
    return S_OK;
}

HRESULT CListViewComponent::CmdSetHeadCheck(const IXParamPtr& bag) {
    // Any non-zero "State" counts as checked; 708's command reports it back as exactly 1 or 0.
    SetHeadCheckState(xparam::GetLong(bag, L"State") != 0);
    return S_OK;
}

HRESULT CListViewComponent::CmdGetHeadCheck(const IXParamPtr& bag) {
    // Reports the list's own member and sends no message, so this works without a window.
    xparam::SetULong(bag, L"State", headCheckState_ ? 1 : 0);
    return S_OK;
}

HRESULT CListViewComponent::CmdSetColumnColour(const IXParamPtr& bag) {
    const long column = xparam::GetLong(bag, L"iItem");
    // A negative column is refused before SetColumnColour is reached. There is no upper check at
    // this point.
    if (column < 0) return E_FAIL;
    SetColumnColour(static_cast<int>(column), static_cast<COLORREF>(xparam::GetULong(bag, L"Color")));
    return S_OK;
}

// ---------------------------------------------------------------------------
// The table (after the members it names)

core::CommandTable<CListViewComponent> CListViewComponent::Commands() {
    using C = CListViewComponent;
    constexpr HRESULT kNoBag = STG_E_INVALIDPARAMETER;
    // Naming Cmd<Id> here instantiates the general body unless a special one has already been
    // seen, so each special body has to stand above this function. The rows are not in order of
    // id, as 813 is followed by 295; a lookup can't rely on sorting. The array is static and built
    // once for the program.
    static const core::CommandEntry<C> entries[] = {
        {293, &C::Cmd<293>, kNoBag}, {294, &C::Cmd<294>, kNoBag}, {296, &C::Cmd<296>, kNoBag},
        {297, &C::Cmd<297>, kNoBag}, {299, &C::Cmd<299>, kNoBag}, {300, &C::Cmd<300>, kNoBag},
        {301, &C::Cmd<301>, kNoBag}, {302, &C::Cmd<302>, kNoBag}, {304, &C::Cmd<304>, kNoBag},
        {305, &C::Cmd<305>, kNoBag}, {306, &C::Cmd<306>, kNoBag}, {307, &C::Cmd<307>, kNoBag},
        {308, &C::Cmd<308>, kNoBag}, {309, &C::Cmd<309>, kNoBag}, {310, &C::Cmd<310>, kNoBag},
        {311, &C::Cmd<311>, kNoBag}, {313, &C::Cmd<313>, kNoBag}, {323, &C::Cmd<323>, kNoBag},
        {324, &C::Cmd<324>, kNoBag}, {325, &C::Cmd<325>, kNoBag}, {326, &C::Cmd<326>, kNoBag},
        {327, &C::Cmd<327>, kNoBag}, {328, &C::Cmd<328>, kNoBag}, {329, &C::Cmd<329>, kNoBag},
        {332, &C::Cmd<332>, kNoBag}, {333, &C::Cmd<333>, kNoBag}, {334, &C::Cmd<334>, kNoBag},
        {335, &C::Cmd<335>, kNoBag}, {336, &C::Cmd<336>, kNoBag}, {337, &C::Cmd<337>, kNoBag},
        {338, &C::Cmd<338>, kNoBag}, {339, &C::Cmd<339>, kNoBag}, {340, &C::Cmd<340>, kNoBag},
        {341, &C::Cmd<341>, kNoBag}, {342, &C::Cmd<342>, kNoBag}, {343, &C::Cmd<343>, kNoBag},
        {344, &C::Cmd<344>, kNoBag}, {345, &C::Cmd<345>, kNoBag}, {348, &C::Cmd<348>, kNoBag},
        {349, &C::Cmd<349>, kNoBag}, {350, &C::Cmd<350>, kNoBag}, {351, &C::Cmd<351>, kNoBag},
        {352, &C::Cmd<352>, kNoBag}, {353, &C::Cmd<353>, kNoBag}, {354, &C::Cmd<354>, kNoBag},
        {355, &C::Cmd<355>, kNoBag}, {357, &C::Cmd<357>, kNoBag}, {358, &C::Cmd<358>, kNoBag},
        {359, &C::Cmd<359>, kNoBag}, {361, &C::Cmd<361>, kNoBag}, {362, &C::Cmd<362>, kNoBag},
        {370, &C::Cmd<370>, kNoBag}, {373, &C::Cmd<373>, kNoBag}, {374, &C::Cmd<374>, kNoBag},
        {375, &C::Cmd<375>, kNoBag}, {376, &C::Cmd<376>, kNoBag}, {377, &C::Cmd<377>, kNoBag},
        {378, &C::Cmd<378>, kNoBag}, {379, &C::Cmd<379>, kNoBag}, {380, &C::Cmd<380>, kNoBag},
        {383, &C::Cmd<383>, kNoBag}, {384, &C::Cmd<384>, kNoBag}, {385, &C::Cmd<385>, kNoBag},
        {387, &C::Cmd<387>, kNoBag}, {388, &C::Cmd<388>, kNoBag}, {389, &C::Cmd<389>, kNoBag},
        {390, &C::Cmd<390>, kNoBag}, {391, &C::Cmd<391>, kNoBag}, {392, &C::Cmd<392>, kNoBag},
        {393, &C::Cmd<393>, kNoBag}, {394, &C::Cmd<394>, kNoBag}, {397, &C::Cmd<397>, kNoBag},
        {398, &C::Cmd<398>, kNoBag}, {400, &C::Cmd<400>, kNoBag}, {401, &C::Cmd<401>, kNoBag},
        {403, &C::Cmd<403>, kNoBag}, {404, &C::Cmd<404>, kNoBag}, {813, &C::Cmd<813>, kNoBag},
        // Ids of the range that do nothing.
        {295, &C::CmdNothing, kNoBag}, {303, &C::CmdNothing, kNoBag}, {319, &C::CmdNothing, kNoBag},
        {320, &C::CmdNothing, kNoBag}, {330, &C::CmdNothing, kNoBag}, {331, &C::CmdNothing, kNoBag},
        {346, &C::CmdNothing, kNoBag}, {347, &C::CmdNothing, kNoBag}, {356, &C::CmdNothing, kNoBag},
        {360, &C::CmdNothing, kNoBag}, {363, &C::CmdNothing, kNoBag}, {364, &C::CmdNothing, kNoBag},
        {365, &C::CmdNothing, kNoBag}, {366, &C::CmdNothing, kNoBag}, {367, &C::CmdNothing, kNoBag},
        {368, &C::CmdNothing, kNoBag}, {369, &C::CmdNothing, kNoBag}, {372, &C::CmdNothing, kNoBag},
        {381, &C::CmdNothing, kNoBag}, {382, &C::CmdNothing, kNoBag}, {386, &C::CmdNothing, kNoBag},
        {395, &C::CmdNothing, kNoBag}, {396, &C::CmdNothing, kNoBag}, {399, &C::CmdNothing, kNoBag},
        {402, &C::CmdNothing, kNoBag},
        {298, &C::CmdNothing, core::kRunsWithoutBag}, {371, &C::CmdNothing, core::kRunsWithoutBag},
        {kCmdAddStateImage, &C::CmdAddStateImage, kNoBag},
        {kCmdClearStateImages, &C::CmdClearStateImages, kNoBag},
        {kCmdCountStateImages, &C::CmdCountStateImages, kNoBag},
        {kCmdSetHeadCheck, &C::CmdSetHeadCheck, kNoBag},
        {kCmdGetHeadCheck, &C::CmdGetHeadCheck, kNoBag},
        {kCmdSetColumnColour, &C::CmdSetColumnColour, kNoBag},
        {kCmdOpenCombo, &C::CmdOpenCombo, kNoBag},
    };
    return entries;
}
