// Thin wrappers of the system controls: each is a window handle (TBase,
// normally ATL::CWindow) plus the control's messages as member functions,
// and names the control's window class (GetWndClassName), so that a
// CWindowImpl over a wrapper superclasses that control.
//
// The wrappers send messages and return what the control answers; they keep
// no state of their own. Text getters that return a string (CString or BSTR)
// size their buffer so that any length of text is read whole.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <richole.h>

#include <cwchar>
#include <string>

#include "atl/atlstr.h"
#include "atl/atlwin.h"

namespace WTL {

namespace detail {

// SendMessageW comes back once the control's window procedure has handled the message, so
// structures and buffers that the wrappers keep on the stack stay valid for the whole exchange.
// Messages numbered from WM_USER up do not have their pointers marshalled between processes, so a
// window given such a pointer has to live in this process. A signed argument such as index -1
// widens to a WPARAM with all bits set, which the control reads back as -1.
inline LRESULT Send(HWND wnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0) noexcept {
  return ::SendMessageW(wnd, msg, wp, lp);
}
// P is deduced with its const, so read-only structures and strings pass without a const_cast at
// the call. Handles such as HIMAGELIST and HTREEITEM are pointers to structures and go through
// here as well.
template <class P>
inline LPARAM Ptr(P* p) noexcept {
  return reinterpret_cast<LPARAM>(p);
}

// Reads a text whose length is not known beforehand: `fetch(buffer,
// capacity)` copies at most capacity - 1 characters plus a terminator and
// answers how many it copied. While the text fills the buffer it may have
// been cut, so the buffer is doubled (from 256 characters) and the text read
// again. Stops at 16M characters.
template <class Fetch>
std::wstring ReadGrowing(Fetch fetch) {
  std::wstring buffer;
  for (int capacity = 256;; capacity *= 2) {
    // Refilled with null characters on each round, so nothing of the previous, shorter read is
    // left behind in the larger buffer.
    buffer.assign(static_cast<size_t>(capacity), L'\0');
    int copied = fetch(&buffer[0], capacity);
    // A negative count is a failed read and becomes an empty text. A count above capacity - 1 is
    // brought down to it, so that the resize below leaves out the terminator's place.
    if (copied < 0) copied = 0;
    if (copied > capacity - 1) copied = capacity - 1;
    // With 254 characters the first round copies 254, less than 255, and is done. With 255 the
    // count equals capacity - 1, which looks the same as a cut text, so a second round with
    // capacity 512 copies 255, less than 511, and ends. Once the capacity is 1 << 24 the text is
    // returned as read, even if it fills the buffer.
    if (copied < capacity - 1 || capacity >= (1 << 24)) {
      buffer.resize(static_cast<size_t>(copied));
      return buffer;
    }
  }
}

// A text whose length can be asked first: `length()` answers it (< 0 on
// error), `fetch(buffer, capacity)` copies it.
template <class Length, class Fetch>
std::wstring ReadMeasured(Length length, Fetch fetch) {
  // Zero and a negative error both end in an empty string and `fetch` is not called. A caller that
  // has to tell an error from an empty text must look at the length itself beforehand, as
  // CListBoxT::GetText does.
  const int n = length();
  if (n <= 0) return std::wstring();
  // The extra character is room for the terminator that the control writes. For a text of 5 the
  // buffer has 6 characters, `fetch` is told 6, and the resize at the end cuts the string back to
  // the 5 or fewer that were copied.
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int copied = fetch(&buffer[0], n + 1);
  if (copied < 0) copied = 0;
  // Some messages may count the terminator or answer more than was measured; holding the count to
  // n keeps the null out of the string.
  if (copied > n) copied = n;
  buffer.resize(static_cast<size_t>(copied));
  return buffer;
}

// The length is passed explicitly, so a null character inside the text does not end the copy
// early.
inline void Assign(ATL::CString& out, const std::wstring& text) {
  out.SetString(text.c_str(), static_cast<int>(text.size()));
}
// Frees what bstr held; FALSE (bstr null) when no memory is left.
inline BOOL Assign(BSTR& bstr, const std::wstring& text) noexcept {
  ::SysFreeString(bstr);
  // The old value has been given to SysFreeString by now, so bstr must come in as null or as a
  // string the caller owns; an uninitialised variable would be freed as if it were one. An empty
  // text still allocates a BSTR of length zero, so a null result means that memory ran out and not
  // that the text was empty.
  bstr = ::SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
  return bstr != nullptr;
}

}  // namespace detail

// The members every control wrapper shares: construction from and assignment
// of a window handle, the system class it wraps, and Create with that class.
#define WTL_CONTROL_WRAPPER(ThisClass, className)                                                   \
  ThisClass(HWND hWnd = nullptr) noexcept : TBase(hWnd) {}                                          \
  ThisClass& operator=(HWND hWnd) noexcept {                                                        \
    this->m_hWnd = hWnd;                                                                            \
    return *this;                                                                                   \
  }                                                                                                 \
  static LPCWSTR GetWndClassName() noexcept { return className; }                                   \
  HWND Create(HWND hWndParent, ATL::_U_RECT rect = nullptr, LPCWSTR szWindowName = nullptr,         \
              DWORD dwStyle = 0, DWORD dwExStyle = 0, ATL::_U_MENUorID MenuOrID = 0U,               \
              LPVOID lpCreateParam = nullptr) noexcept {                                            \
    return TBase::Create(GetWndClassName(), hWndParent, rect, szWindowName, dwStyle, dwExStyle,     \
                         MenuOrID, lpCreateParam);                                                  \
  }

// ---------------------------------------------------------------------------
// Header control

template <class TBase>
class CHeaderCtrlT : public TBase {
public:
  // The constructor taken from the macro is implicit and stores the handle without checking it, so
  // a wrapper can be made from a plain HWND wherever one is expected. Create passes dwStyle on as
  // given: its default of 0 contains neither WS_CHILD nor WS_VISIBLE, so a caller who wants a
  // visible child window has to name both.
  WTL_CONTROL_WRAPPER(CHeaderCtrlT, WC_HEADERW)

  int GetItemCount() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_GETITEMCOUNT));
  }
  // The mask in pItem chooses which fields the header fills in. To read the text, pszText and
  // cchTextMax must already describe a buffer of the caller.
  BOOL GetItem(int nIndex, LPHDITEMW pItem) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_GETITEMW, nIndex, detail::Ptr(pItem)));
  }
  BOOL SetItem(int nIndex, const HDITEMW* pItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_SETITEMW, nIndex, detail::Ptr(pItem)));
  }
  // Answers the index of the new item, or -1 on failure.
  int InsertItem(int nIndex, const HDITEMW* pItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_INSERTITEMW, nIndex, detail::Ptr(pItem)));
  }
  BOOL DeleteItem(int nIndex) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_DELETEITEM, nIndex));
  }
  // The header does not move itself. From the rectangle in pLayout it fills in the WINDOWPOS that
  // pLayout points to, and the caller then applies that with SetWindowPos.
  BOOL Layout(HDLAYOUT* pLayout) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_LAYOUT, 0, detail::Ptr(pLayout)));
  }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_GETITEMRECT, nIndex, detail::Ptr(lpRect)));
  }
  // The point in pInfo is in client coordinates of the header. The answer is the index of the item
  // hit, or -1, and the flags in pInfo tell which part was hit.
  int HitTest(LPHDHITTESTINFO pInfo) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_HITTEST, 0, detail::Ptr(pInfo)));
  }
  // Turns a position counted from the left into an item index; the two differ once columns have
  // been dragged. With the order array {2, 0, 1}, OrderToIndex(0) is 2.
  int OrderToIndex(int nOrder) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_ORDERTOINDEX, nOrder));
  }
  // lpnArray must have room for nSize integers, and nSize should be the number of items from
  // GetItemCount. Element i receives the index of the item shown at position i.
  BOOL GetOrderArray(int nSize, int* lpnArray) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_GETORDERARRAY, nSize, detail::Ptr(lpnArray)));
  }
  BOOL SetOrderArray(int nSize, int* lpnArray) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, HDM_SETORDERARRAY, nSize, detail::Ptr(lpnArray)));
  }
  HIMAGELIST GetImageList() const noexcept {
    return reinterpret_cast<HIMAGELIST>(detail::Send(this->m_hWnd, HDM_GETIMAGELIST));
  }
  // Answers the list that was set before, so that the caller can dispose of it or put it back.
  HIMAGELIST SetImageList(HIMAGELIST hImageList) noexcept {
    return reinterpret_cast<HIMAGELIST>(detail::Send(this->m_hWnd, HDM_SETIMAGELIST, 0, detail::Ptr(hImageList)));
  }
  int GetBitmapMargin() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_GETBITMAPMARGIN));
  }
  int SetBitmapMargin(int nWidth) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, HDM_SETBITMAPMARGIN, nWidth));
  }
};

// The form for plain use: ATL::CWindow does not destroy its window when it goes out of scope, so
// objects of this type can be made, copied and dropped without touching the control.
typedef CHeaderCtrlT<ATL::CWindow> CHeaderCtrl;

// ---------------------------------------------------------------------------
// List view

template <class TBase>
class CListViewCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CListViewCtrlT, WC_LISTVIEWW)

  // --- items ---
  int GetItemCount() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETITEMCOUNT));
  }
  // For an ordinary list this reserves memory ahead of a large number of insertions and adds no
  // items. For a list with LVS_OWNERDATA it sets how many virtual items there are.
  BOOL SetItemCount(int nItems) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMCOUNT, nItems));
  }
  // The LVSICF_* flags concern LVS_OWNERDATA lists, where they hold back the repaint or the
  // scrolling that a new count would otherwise cause.
  BOOL SetItemCountEx(int nItems, DWORD dwFlags) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMCOUNT, nItems, dwFlags));
  }
  // The item is named by iItem and iSubItem inside the structure, which is why WPARAM is 0. The
  // mask must be set before the call, and for text pszText and cchTextMax too.
  BOOL GetItem(LPLVITEMW pItem) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETITEMW, 0, detail::Ptr(pItem)));
  }
  BOOL SetItem(const LVITEMW* pItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMW, 0, detail::Ptr(pItem)));
  }
  // Fields that nMask does not name are ignored by the control, so callers such as SetItemData
  // pass 0 or null for them. The state bits are applied under nStateMask.
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState,
               UINT nStateMask, LPARAM lParam) noexcept {
    LVITEMW lvi = {};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.stateMask = nStateMask;
    lvi.state = nState;
    // LVITEMW has a non-const text pointer because it also serves for reading; when an item is
    // set, the control reads from it.
    lvi.pszText = const_cast<LPWSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return SetItem(&lvi);
  }
  // Use the answered index and not pItem->iItem afterwards: a sorted list puts the item where its
  // text belongs. -1 means that the insertion failed.
  int InsertItem(const LVITEMW* pItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_INSERTITEMW, 0, detail::Ptr(pItem)));
  }
  int InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask,
                 int nImage, LPARAM lParam) noexcept {
    // Zeroing leaves iSubItem at 0, as an insertion requires. Texts of the other columns are set
    // afterwards with SetItemText on the index answered here.
    LVITEMW lvi = {};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.state = nState;
    lvi.stateMask = nStateMask;
    lvi.pszText = const_cast<LPWSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return InsertItem(&lvi);
  }
  // The mask is LVIF_TEXT alone, so the zeros passed for image, state and data are not taken as
  // values.
  int InsertItem(int nItem, LPCWSTR lpszItem) noexcept {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
  }
  int InsertItem(int nItem, LPCWSTR lpszItem, int nImage) noexcept {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
  }
  // Items after nItem move down by one. A loop that deletes several items by index should run from
  // the highest index to the lowest, or it will skip items.
  BOOL DeleteItem(int nItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_DELETEITEM, nItem));
  }
  BOOL DeleteAllItems() noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_DELETEALLITEMS));
  }

  // Copies at most nLen - 1 characters; answers how many were copied.
  int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const noexcept {
    // Tested first because the code below writes a terminator into the buffer before it asks the
    // control.
    if (!lpszText || nLen <= 0) return 0;
    LVITEMW lvi = {};
    lvi.iSubItem = nSubItem;
    lvi.cchTextMax = nLen;
    lvi.pszText = lpszText;
    // If the control copies nothing, as for an index out of range, the caller still finds an empty
    // string and not old contents. The item index travels in WPARAM, so iItem is left at 0.
    lpszText[0] = L'\0';
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETITEMTEXTW, nItem, detail::Ptr(&lvi)));
  }
  // The whole text of a cell: read into 256 characters, and again into a
  // buffer twice as large while the text fills the buffer. Answers its length.
  int GetItemText(int nItem, int nSubItem, ATL::CString& strText) const {
    detail::Assign(strText, ReadItemText(nItem, nSubItem));
    return strText.GetLength();
  }
  // TRUE tells that the string could be allocated, not that the cell exists: a failed read arrives
  // here as an empty text and gives an empty BSTR. The previous value of bstrText is freed.
  BOOL GetItemText(int nItem, int nSubItem, BSTR& bstrText) const {
    return detail::Assign(bstrText, ReadItemText(nItem, nSubItem));
  }
  // This message needs no mask; the control takes the column from iSubItem and the row from
  // WPARAM.
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText) noexcept {
    LVITEMW lvi = {};
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMTEXTW, nItem, detail::Ptr(&lvi)));
  }
  DWORD_PTR GetItemData(int nItem) const noexcept {
    LVITEMW lvi = {};
    lvi.iItem = nItem;
    lvi.mask = LVIF_PARAM;
    // 0 is answered both when the item cannot be read and when its stored value is 0, so the
    // result alone does not prove that the item exists.
    return GetItem(&lvi) ? static_cast<DWORD_PTR>(lvi.lParam) : 0;
  }
  // Sent for sub-item 0, since the data value belongs to the row as a whole and not to a column.
  BOOL SetItemData(int nItem, DWORD_PTR dwData) noexcept {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
  }
  UINT GetItemState(int nItem, UINT nMask) const noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, LVM_GETITEMSTATE, nItem, nMask));
  }
  // nItem -1 sets the state of every item.
  BOOL SetItemState(int nItem, UINT nState, UINT nStateMask) noexcept {
    // Bits outside nStateMask keep their value. SetItemState(3, LVIS_SELECTED, LVIS_SELECTED)
    // selects item 3, and SetItemState(3, 0, LVIS_SELECTED) clears its selection while the focus
    // stays as it was.
    LVITEMW lvi = {};
    lvi.state = nState;
    lvi.stateMask = nStateMask;
    return SetItemState(nItem, &lvi);
  }
  BOOL SetItemState(int nItem, LPLVITEMW pItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMSTATE, nItem, detail::Ptr(pItem)));
  }
  // Check boxes (LVS_EX_CHECKBOXES): the state image 2 is checked.
  BOOL GetCheckState(int nItem) const noexcept {
    // The state image index sits in bits 12 to 15. A checked item gives 0x2000 >> 12 = 2, and 2 -
    // 1 is 1, so TRUE; an unchecked one gives 1 - 1 = 0. Without a state image the index is 0 and
    // the unsigned subtraction wraps to 0xFFFFFFFF, which is not 1 either, so the answer is FALSE.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
  }
  BOOL SetCheckState(int nItem, BOOL bCheck) noexcept {
    // Image 2 (0x2000) is the checked box and image 1 (0x1000) the empty one. Index 0 would remove
    // the box altogether, so unchecking sets 1.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  int GetNextItem(int nItem, int nFlags) const noexcept {
    // The search starts after nItem and does not consider nItem itself; -1 starts before the first
    // item. To walk the selection, pass the last answer back in until -1 comes.
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)));
  }
  // In a list with multiple selection this is the first selected item. -1 means that nothing is
  // selected.
  int GetSelectedIndex() const noexcept { return GetNextItem(-1, LVNI_ALL | LVNI_SELECTED); }
  UINT GetSelectedCount() const noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, LVM_GETSELECTEDCOUNT));
  }
  int GetSelectionMark() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETSELECTIONMARK));
  }
  // Answers the previous mark. The mark is where a range selection starts from; moving it does not
  // change which items are selected.
  int SetSelectionMark(int nIndex) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_SETSELECTIONMARK, 0, nIndex));
  }
  BOOL SelectItem(int nIndex) noexcept {
    // Selection and focus are set together so that keyboard movement goes on from the selected
    // item. Other items are not cleared here, so in a multiple-selection list the earlier
    // selection remains. The FALSE given to EnsureVisible asks for the item to be scrolled fully
    // into view.
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    if (!SetItemState(nIndex, both, both)) return FALSE;
    return EnsureVisible(nIndex, FALSE);
  }
  // The search starts after nStart, so the default -1 includes the first item. Passing the last
  // match as nStart finds the next one; -1 is answered when there is none.
  int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_FINDITEMW, nStart, detail::Ptr(pFindInfo)));
  }
  // pfnCompare receives the lParam values of two items, not their indices, and lParamSort as its
  // third argument. Items therefore need data that tells them apart, set on insertion or with
  // SetItemData. Indices held from before the sort no longer point to the same rows.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SORTITEMS, lParamSort,
                                          reinterpret_cast<LPARAM>(pfnCompare)));
  }

  // --- geometry and hit testing ---
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const noexcept {
    // The rectangle is input as well as output: its left field carries the LVIR_* code that
    // chooses between bounds, icon and label. That is why null is refused before the field is
    // written.
    if (!lpRect) return FALSE;
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETITEMRECT, nItem, detail::Ptr(lpRect)));
  }
  BOOL GetSubItemRect(int nItem, int nSubItem, int nFlag, LPRECT lpRect) const noexcept {
    if (!lpRect) return FALSE;
    // Two inputs travel in the rectangle here: the column in top and the LVIR_* code in left. The
    // control then overwrites both with the result, so the fields must be set again before a
    // second call.
    lpRect->top = nSubItem;
    lpRect->left = nFlag;
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETSUBITEMRECT, nItem, detail::Ptr(lpRect)));
  }
  int HitTest(LVHITTESTINFO* pInfo) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_HITTEST, 0, detail::Ptr(pInfo)));
  }
  // Returns the item index or -1. The flags are copied out in both cases, so a miss can still be
  // told apart as above, below or beside the items. The point is in client coordinates.
  int HitTest(POINT pt, UINT* pFlags) const noexcept {
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    const int item = HitTest(&hti);
    if (pFlags) *pFlags = hti.flags;
    return item;
  }
  // Unlike HitTest this also fills in iSubItem, so it is the one to use when the column under the
  // point matters.
  int SubItemHitTest(LVHITTESTINFO* pInfo) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_SUBITEMHITTEST, 0, detail::Ptr(pInfo)));
  }
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETITEMPOSITION, nItem, detail::Ptr(lpPoint)));
  }
  // The message takes the point by address, so each coordinate keeps its 32 bits and is not packed
  // into a word. pt is this function's own copy and lives until the call has returned.
  BOOL SetItemPosition(int nItem, POINT pt) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETITEMPOSITION32, nItem, detail::Ptr(&pt)));
  }
  BOOL GetViewRect(LPRECT lpRect) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETVIEWRECT, 0, detail::Ptr(lpRect)));
  }
  BOOL GetOrigin(LPPOINT lpPoint) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETORIGIN, 0, detail::Ptr(lpPoint)));
  }
  // The low word of the answer is the horizontal spacing, the high word the vertical one.
  DWORD GetItemSpacing(BOOL bSmallIcon = FALSE) const noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_GETITEMSPACING, bSmallIcon));
  }
  // Both distances are cut to 16 bits in the packing. The answer holds the previous spacing in the
  // same layout, low word horizontal.
  DWORD SetIconSpacing(int cx, int cy) noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
  }
  // -1 for a size packs to 0xFFFF and lets the control use its current measure; -1 for nCount
  // stands for the items it holds now. The answer packs the width in the low word and the height
  // in the high word.
  DWORD ApproximateViewRect(int cx = -1, int cy = -1, int nCount = -1) noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_APPROXIMATEVIEWRECT, nCount, MAKELPARAM(cx, cy)));
  }
  // This is the width of the bare text. A column set to just this width cuts the text off, because
  // the control adds padding of its own around it.
  int GetStringWidth(LPCWSTR lpsz) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETSTRINGWIDTHW, 0, detail::Ptr(lpsz)));
  }

  // --- scrolling and redrawing ---
  int GetTopIndex() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETTOPINDEX));
  }
  int GetCountPerPage() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETCOUNTPERPAGE));
  }
  // With bPartialOK TRUE an item that shows in part counts as visible and the list does not
  // scroll.
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0)));
  }
  BOOL Scroll(SIZE size) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SCROLL, size.cx, size.cy));
  }
  // Marks the items from nFirst to nLast, both included, for painting. They are painted with the
  // next WM_PAINT, so call UpdateWindow afterwards if the change must show at once.
  BOOL RedrawItems(int nFirst, int nLast) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_REDRAWITEMS, nFirst, nLast));
  }
  BOOL Update(int nItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_UPDATE, nItem));
  }
  BOOL Arrange(UINT nCode) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_ARRANGE, nCode));
  }

  // --- columns ---
  int InsertColumn(int nCol, const LVCOLUMNW* pColumn) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_INSERTCOLUMNW, nCol, detail::Ptr(pColumn)));
  }
  int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1) noexcept {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    col.fmt = nFormat;
    // -1 means "not given" and leaves the flag out of the mask. LVSCW_AUTOSIZE has the same value,
    // so a column cannot be sized to its content here; call SetColumnWidth after the insertion for
    // that.
    if (nWidth != -1) {
      col.mask |= LVCF_WIDTH;
      col.cx = nWidth;
    }
    // Left out of the mask unless given, so the control chooses the sub-item that the column
    // shows. A 0 is passed on as a real value.
    if (nSubItem != -1) {
      col.mask |= LVCF_SUBITEM;
      col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
  }
  BOOL DeleteColumn(int nCol) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_DELETECOLUMN, nCol));
  }
  // The mask in pColumn chooses the fields to read. Reading the heading also needs pszText and
  // cchTextMax set to a buffer.
  BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETCOLUMNW, nCol, detail::Ptr(pColumn)));
  }
  BOOL SetColumn(int nCol, const LVCOLUMNW* pColumn) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETCOLUMNW, nCol, detail::Ptr(pColumn)));
  }
  int GetColumnWidth(int nCol) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETCOLUMNWIDTH, nCol));
  }
  // The width is packed into the low 16 bits. The special widths survive this: LVSCW_AUTOSIZE (-1)
  // travels as 0xFFFF and LVSCW_AUTOSIZE_USEHEADER (-2) as 0xFFFE, and the control reads the word
  // as signed.
  BOOL SetColumnWidth(int nCol, int cx) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)));
  }
  // lpnArray must hold nCount integers, where nCount is the number of columns. Element i is the
  // index of the column shown at position i from the left.
  BOOL GetColumnOrderArray(int nCount, int* lpnArray) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_GETCOLUMNORDERARRAY, nCount, detail::Ptr(lpnArray)));
  }
  BOOL SetColumnOrderArray(int nCount, int* lpnArray) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETCOLUMNORDERARRAY, nCount, detail::Ptr(lpnArray)));
  }
  // The result wraps the list view's own child window, so it must not be destroyed by the caller.
  // Its handle is null when the control has no header; test m_hWnd before use.
  CHeaderCtrlT<ATL::CWindow> GetHeader() const noexcept {
    return CHeaderCtrlT<ATL::CWindow>(reinterpret_cast<HWND>(detail::Send(this->m_hWnd, LVM_GETHEADER)));
  }

  // --- styles, colours, images ---
  DWORD GetExtendedListViewStyle() const noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE));
  }
  // dwMask 0 changes every bit; answers the previous extended style.
  DWORD SetExtendedListViewStyle(DWORD dwExStyle, DWORD dwExMask = 0) noexcept {
    // The mask goes in WPARAM and the style in LPARAM. With both set to LVS_EX_FULLROWSELECT that
    // bit is turned on and the others stay; with the default mask of 0 the same call would also
    // turn the others off.
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, dwExMask, dwExStyle));
  }
  COLORREF GetBkColor() const noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, LVM_GETBKCOLOR));
  }
  // CLR_NONE is accepted as well as a colour and leaves the background unpainted.
  BOOL SetBkColor(COLORREF cr) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETBKCOLOR, 0, cr));
  }
  COLORREF GetTextColor() const noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, LVM_GETTEXTCOLOR));
  }
  BOOL SetTextColor(COLORREF cr) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETTEXTCOLOR, 0, cr));
  }
  COLORREF GetTextBkColor() const noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, LVM_GETTEXTBKCOLOR));
  }
  BOOL SetTextBkColor(COLORREF cr) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr));
  }
  HIMAGELIST GetImageList(int nImageList) const noexcept {
    return reinterpret_cast<HIMAGELIST>(detail::Send(this->m_hWnd, LVM_GETIMAGELIST, nImageList));
  }
  // nImageList is an LVSIL_* value. Unless the control has the LVS_SHAREIMAGELISTS style, it
  // destroys its image lists when it is destroyed, so a list shared between controls needs that
  // style. The list answered is the previous one, which is now the caller's concern.
  HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageList) noexcept {
    return reinterpret_cast<HIMAGELIST>(
        detail::Send(this->m_hWnd, LVM_SETIMAGELIST, nImageList, detail::Ptr(hImageList)));
  }
  UINT GetCallbackMask() const noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, LVM_GETCALLBACKMASK));
  }
  // For the LVIS_* bits named here the control stops keeping the state and asks the parent for it
  // with LVN_GETDISPINFO, so the parent has to answer that notification.
  BOOL SetCallbackMask(UINT nMask) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LVM_SETCALLBACKMASK, nMask));
  }
  int GetHotItem() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETHOTITEM));
  }
  int SetHotItem(int nIndex) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_SETHOTITEM, nIndex));
  }
  DWORD GetHoverTime() const noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_GETHOVERTIME));
  }
  DWORD SetHoverTime(DWORD dwHoverTime) noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, LVM_SETHOVERTIME, 0, dwHoverTime));
  }
  UINT GetNumberOfWorkAreas() const noexcept {
    // The count comes back through the pointer and not as the message's answer. Starting at 0
    // gives a defined result when the control writes nothing.
    UINT n = 0;
    detail::Send(this->m_hWnd, LVM_GETNUMBEROFWORKAREAS, 0, detail::Ptr(&n));
    return n;
  }
  // lpRect must point to at least nWorkAreas rectangles.
  void GetWorkAreas(int nWorkAreas, LPRECT lpRect) const noexcept {
    detail::Send(this->m_hWnd, LVM_GETWORKAREAS, nWorkAreas, detail::Ptr(lpRect));
  }
  void SetWorkAreas(int nWorkAreas, LPRECT lpRect) noexcept {
    detail::Send(this->m_hWnd, LVM_SETWORKAREAS, nWorkAreas, detail::Ptr(lpRect));
  }
  // The incremental-search string; the buffer must hold the string (its
  // length is answered when lpstr is null) plus a terminator.
  int GetISearchString(LPWSTR lpstr) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LVM_GETISEARCHSTRINGW, 0, detail::Ptr(lpstr)));
  }

  // --- label editing ---
  HWND EditLabel(int nItem) noexcept {
    // The control needs the LVS_EDITLABELS style and the focus before this is sent. The edit
    // window answered belongs to the list view and exists as long as the editing lasts, so do not
    // keep the handle or destroy the window.
    return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, LVM_EDITLABELW, nItem));
  }
  HWND GetEditControl() const noexcept {
    return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, LVM_GETEDITCONTROL));
  }

private:
  // Serves both string getters. The lambda's four arguments pick the GetItemText overload that
  // fills a raw buffer and answers a count, and that count is what ReadGrowing needs to decide
  // whether to try a larger buffer. An item that cannot be read counts 0 and ends in an empty
  // string.
  std::wstring ReadItemText(int nItem, int nSubItem) const {
    return detail::ReadGrowing([&](wchar_t* buffer, int capacity) {
      return GetItemText(nItem, nSubItem, buffer, capacity);
    });
  }
};

// Used on its own, this attaches to an existing list view by its handle; as the base of a
// CWindowImpl it supplies the class name to superclass.
typedef CListViewCtrlT<ATL::CWindow> CListViewCtrl;

// ---------------------------------------------------------------------------
// Tree view

template <class TBase>
class CTreeViewCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CTreeViewCtrlT, WC_TREEVIEWW)

  // --- items ---
  HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct) noexcept {
    return reinterpret_cast<HTREEITEM>(detail::Send(this->m_hWnd, TVM_INSERTITEMW, 0, detail::Ptr(lpInsertStruct)));
  }
  // TVI_ROOT or null as hParent makes a top-level item. hInsertAfter is a sibling, or TVI_FIRST,
  // TVI_LAST or TVI_SORT to let the control choose the place. Fields that nMask leaves out are
  // ignored, which is why the shorter overloads can pass zeros.
  HTREEITEM InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                       UINT nStateMask, LPARAM lParam, HTREEITEM hParent,
                       HTREEITEM hInsertAfter) noexcept {
    TVINSERTSTRUCTW tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = const_cast<LPWSTR>(lpszItem);
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    // Null is answered when the insertion fails. That matters when the result goes straight in as
    // the parent of further items, because a null parent makes them top-level items.
    return InsertItem(&tvis);
  }
  HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) noexcept {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
  }
  HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                       HTREEITEM hInsertAfter) noexcept {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage,
                      nSelectedImage, 0, 0, 0, hParent, hInsertAfter);
  }
  // The item's descendants go with it, so handles kept to them are invalid afterwards as well.
  BOOL DeleteItem(HTREEITEM hItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_DELETEITEM, 0, detail::Ptr(hItem)));
  }
  BOOL DeleteAllItems() noexcept {
    // Deleting the pseudo-item TVI_ROOT removes the whole tree in one message.
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_DELETEITEM, 0, detail::Ptr(TVI_ROOT)));
  }
  // nCode is a TVE_* value and travels in WPARAM. TVE_COLLAPSERESET has to be combined with
  // TVE_COLLAPSE; besides collapsing, it deletes the children.
  BOOL Expand(HTREEITEM hItem, UINT nCode = TVE_EXPAND) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_EXPAND, nCode, detail::Ptr(hItem)));
  }
  // hItem and mask must be filled in by the caller. Unlike the list view, the item is named by its
  // handle inside the structure and not by an index.
  BOOL GetItem(LPTVITEMW pItem) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_GETITEMW, 0, detail::Ptr(pItem)));
  }
  BOOL SetItem(LPTVITEMW pItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_SETITEMW, 0, detail::Ptr(pItem)));
  }
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage,
               UINT nState, UINT nStateMask, LPARAM lParam) noexcept {
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
  }
  // Copies at most nLen - 1 characters.
  BOOL GetItemText(HTREEITEM hItem, LPWSTR lpstrText, int nLen) const noexcept {
    // The buffer is checked and terminated before the request, so after a failure it holds an
    // empty string and not old contents.
    if (!lpstrText || nLen <= 0) return FALSE;
    lpstrText[0] = L'\0';
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = TVIF_TEXT;
    item.pszText = lpstrText;
    item.cchTextMax = nLen;
    return GetItem(&item);
  }
  // The whole text of an item, however long.
  BOOL GetItemText(HTREEITEM hItem, ATL::CString& strText) const {
    BOOL ok = FALSE;
    // ok is filled in through the reference while the text is being read, that is, before Assign
    // runs and before it is returned. On failure strText becomes empty.
    detail::Assign(strText, ReadItemText(hItem, ok));
    return ok;
  }
  BOOL GetItemText(HTREEITEM hItem, BSTR& bstrText) const {
    BOOL ok = FALSE;
    const std::wstring text = ReadItemText(hItem, ok);
    // Assign stands on the left of the && so that it runs even when the read has failed: the old
    // BSTR is then freed and replaced by an empty one, and the answer is FALSE because of ok.
    return detail::Assign(bstrText, text) && ok;
  }
  BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem) noexcept {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
  }
  DWORD_PTR GetItemData(HTREEITEM hItem) const noexcept {
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    // As with the list view, 0 stands both for a failed read and for a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
  }
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) noexcept {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
  }
  // The two references are written on success and keep the caller's values on failure, so defaults
  // can be put in them beforehand.
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const noexcept {
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    const BOOL ok = GetItem(&item);
    if (ok) {
      nImage = item.iImage;
      nSelectedImage = item.iSelectedImage;
    }
    return ok;
  }
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) noexcept {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
  }
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const noexcept {
    // The control may answer with bits that were not asked for, so the result is masked once more.
    // GetCheckState relies on this: a stray bit above bit 15 would survive its shift and spoil the
    // comparison.
    return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem),
                                          nStateMask)) & nStateMask;
  }
  // There is no message for this alone; it is an ordinary SetItem with TVIF_STATE. Bits outside
  // nStateMask keep their value.
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) noexcept {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
  }
  // Check boxes (TVS_CHECKBOXES): the state image 2 is checked.
  BOOL GetCheckState(HTREEITEM hItem) const noexcept {
    // 0x2000 >> 12 is 2, less 1 is 1: checked. 0x1000 gives 0, and an item without a state image
    // wraps to 0xFFFFFFFF, so both answer FALSE.
    return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
  }
  BOOL SetCheckState(HTREEITEM hItem, BOOL bCheck) noexcept {
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
  }
  BOOL ItemHasChildren(HTREEITEM hItem) const noexcept {
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    // This reads the item's cChildren value and does not look for a child. An application that
    // fills branches on demand can set it to 1 beforehand, so TRUE here does not promise that
    // GetChildItem finds something.
    return GetItem(&item) && item.cChildren != 0;
  }
  UINT GetCount() const noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_GETCOUNT));
  }
  UINT GetVisibleCount() const noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_GETVISIBLECOUNT));
  }
  // Sorts by item text. The order of the handles changes, the handles themselves stay valid.
  BOOL SortChildren(HTREEITEM hItem, BOOL bRecurse = FALSE) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_SORTCHILDREN, bRecurse, detail::Ptr(hItem)));
  }
  BOOL EnsureVisible(HTREEITEM hItem) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_ENSUREVISIBLE, 0, detail::Ptr(hItem)));
  }

  // --- navigation ---
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const noexcept {
    // The one message behind the getters that follow; nCode, a TVGN_* value, chooses the relation.
    // Null means that there is no such item, which ends a loop.
    return reinterpret_cast<HTREEITEM>(detail::Send(this->m_hWnd, TVM_GETNEXTITEM, nCode, detail::Ptr(hItem)));
  }
  // To visit a whole tree, start here, go down with GetChildItem and along with GetNextSiblingItem
  // until null comes. If a loop deletes items, fetch the next sibling before deleting the current
  // one.
  HTREEITEM GetRootItem() const noexcept { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_PARENT); }
  HTREEITEM GetFirstVisibleItem() const noexcept { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  // "Visible" means that the item's ancestors are expanded, not that it is scrolled into the
  // window. hItem itself must be visible in this sense.
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const noexcept { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  HTREEITEM GetLastVisibleItem() const noexcept { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
  HTREEITEM GetSelectedItem() const noexcept { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const noexcept { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  // nCode decides what is moved: TVGN_CARET the selection, TVGN_DROPHILITE the drop highlight,
  // TVGN_FIRSTVISIBLE the scroll position. A null item clears the first two.
  BOOL Select(HTREEITEM hItem, UINT nCode) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_SELECTITEM, nCode, detail::Ptr(hItem)));
  }
  BOOL SelectItem(HTREEITEM hItem) noexcept { return Select(hItem, TVGN_CARET); }
  // Call it with null when a drag ends, or the highlight stays on the last target.
  BOOL SelectDropTarget(HTREEITEM hItem) noexcept { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) noexcept { return Select(hItem, TVGN_FIRSTVISIBLE); }

  // --- geometry and hit testing ---
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const noexcept {
    // The handle of the item is passed in the memory of the rectangle itself and then replaced by
    // the result, so null has to be refused before that write. On 64-bit Windows the handle covers
    // both left and top. When the control answers FALSE, as for an item that is not visible, the
    // rectangle does not hold usable coordinates.
    if (!lpRect) return FALSE;
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_GETITEMRECT, bTextOnly, detail::Ptr(lpRect)));
  }
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const noexcept {
    return reinterpret_cast<HTREEITEM>(detail::Send(this->m_hWnd, TVM_HITTEST, 0, detail::Ptr(pHitTestInfo)));
  }
  HTREEITEM HitTest(POINT pt, UINT* pFlags) const noexcept {
    TVHITTESTINFO hti = {};
    hti.pt = pt;
    // The flags are worth reading even when an item is answered: TVHT_ONITEMBUTTON, for instance,
    // tells a click on the expand button from one on the label.
    HTREEITEM item = HitTest(&hti);
    if (pFlags) *pFlags = hti.flags;
    return item;
  }

  // --- appearance ---
  UINT GetIndent() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_GETINDENT)); }
  void SetIndent(UINT nIndent) noexcept { detail::Send(this->m_hWnd, TVM_SETINDENT, nIndent); }
  SHORT GetItemHeight() const noexcept { return static_cast<SHORT>(detail::Send(this->m_hWnd, TVM_GETITEMHEIGHT)); }
  // Answers the previous height in pixels. -1 returns the tree to its default height.
  SHORT SetItemHeight(SHORT cyHeight) noexcept {
    return static_cast<SHORT>(detail::Send(this->m_hWnd, TVM_SETITEMHEIGHT, cyHeight));
  }
  HIMAGELIST GetImageList(int nImageListType = TVSIL_NORMAL) const noexcept {
    return reinterpret_cast<HIMAGELIST>(detail::Send(this->m_hWnd, TVM_GETIMAGELIST, nImageListType));
  }
  // nImageListType is TVSIL_NORMAL or TVSIL_STATE. The tree does not destroy an image list that it
  // was given, so the caller frees both the list set here, once the control no longer uses it, and
  // the one answered.
  HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageListType = TVSIL_NORMAL) noexcept {
    return reinterpret_cast<HIMAGELIST>(
        detail::Send(this->m_hWnd, TVM_SETIMAGELIST, nImageListType, detail::Ptr(hImageList)));
  }
  COLORREF GetBkColor() const noexcept { return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_GETBKCOLOR)); }
  COLORREF SetBkColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_SETBKCOLOR, 0, clr));
  }
  COLORREF GetTextColor() const noexcept { return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_GETTEXTCOLOR)); }
  COLORREF SetTextColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_SETTEXTCOLOR, 0, clr));
  }
  COLORREF GetLineColor() const noexcept { return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_GETLINECOLOR)); }
  COLORREF SetLineColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_SETLINECOLOR, 0, clr));
  }
  COLORREF GetInsertMarkColor() const noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_GETINSERTMARKCOLOR));
  }
  COLORREF SetInsertMarkColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, TVM_SETINSERTMARKCOLOR, 0, clr));
  }
  // A null item removes the insertion mark.
  BOOL SetInsertMark(HTREEITEM hItem, BOOL bAfter = TRUE) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_SETINSERTMARK, bAfter, detail::Ptr(hItem)));
  }
  UINT GetScrollTime() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_GETSCROLLTIME)); }
  UINT SetScrollTime(UINT uScrollTime) noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, TVM_SETSCROLLTIME, uScrollTime));
  }

  // --- label editing ---
  HWND EditLabel(HTREEITEM hItem) noexcept {
    // The tree needs the TVS_EDITLABELS style and the focus. The window answered belongs to the
    // tree and lasts as long as the editing does.
    return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, TVM_EDITLABELW, 0, detail::Ptr(hItem)));
  }
  HWND GetEditControl() const noexcept {
    return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, TVM_GETEDITCONTROL));
  }
  // TRUE drops what the user has typed, FALSE takes it over.
  BOOL EndEditLabelNow(BOOL bCancel) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TVM_ENDEDITLABELNOW, bCancel));
  }
  // lpstr must have room for the string and its terminator. Call with null first to get the
  // length.
  int GetISearchString(LPWSTR lpstr) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, TVM_GETISEARCHSTRINGW, 0, detail::Ptr(lpstr)));
  }

private:
  // The tree's message answers success or failure, not a length, so the length is counted in the
  // buffer with wcslen. ok holds the result of the last round: a failure gives count 0, which
  // stops ReadGrowing at once and leaves ok FALSE, while an item whose text is empty stops it in
  // the same way with ok TRUE.
  std::wstring ReadItemText(HTREEITEM hItem, BOOL& ok) const {
    ok = FALSE;
    return detail::ReadGrowing([&](wchar_t* buffer, int capacity) {
      ok = GetItemText(hItem, buffer, capacity);
      return ok ? static_cast<int>(std::wcslen(buffer)) : 0;
    });
  }
};

typedef CTreeViewCtrlT<ATL::CWindow> CTreeViewCtrl;

// ---------------------------------------------------------------------------
// List box

template <class TBase>
class CListBoxT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CListBoxT, L"LISTBOX")

  // --- items ---
  int GetCount() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETCOUNT)); }
  // Meant for a list box with the LBS_NODATA style, which keeps a count and no item contents.
  int SetCount(int cItems) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_SETCOUNT, cItems)); }
  // Use the answered index: with LBS_SORT the string lands at its sorted place and not at the end.
  // LB_ERR and LB_ERRSPACE, both negative, report failure.
  int AddString(LPCWSTR lpszItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_ADDSTRING, 0, detail::Ptr(lpszItem)));
  }
  // Puts the string at nIndex even in a list with LBS_SORT, so it can break the sorted order
  // there. -1 appends.
  int InsertString(int nIndex, LPCWSTR lpszItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_INSERTSTRING, nIndex, detail::Ptr(lpszItem)));
  }
  // Answers how many strings remain, or LB_ERR. The items after nIndex move down by one.
  int DeleteString(UINT nIndex) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_DELETESTRING, nIndex));
  }
  void ResetContent() noexcept { detail::Send(this->m_hWnd, LB_RESETCONTENT); }
  // Reserves memory ahead of many insertions; nItems is the number of items and nBytes the memory
  // for their strings. The list's contents do not change.
  int InitStorage(int nItems, UINT nBytes) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_INITSTORAGE, nItems, nBytes));
  }
  int Dir(UINT attr, LPCWSTR lpszWildCard) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_DIR, attr, detail::Ptr(lpszWildCard)));
  }
  int AddFile(LPCWSTR lpstrFileName) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_ADDFILE, 0, detail::Ptr(lpstrFileName)));
  }

  // --- text ---
  int GetTextLen(int nIndex) const noexcept {
    // Counts characters without the terminator and answers LB_ERR for an index out of range.
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETTEXTLEN, nIndex));
  }
  // The buffer must hold GetTextLen(nIndex) + 1 characters.
  int GetText(int nIndex, LPWSTR lpszBuffer) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETTEXT, nIndex, detail::Ptr(lpszBuffer)));
  }
  // The item's text, measured first; LB_ERR for an index out of range.
  int GetText(int nIndex, ATL::CString& strText) const {
    // Measured here and not inside ReadText, because ReadMeasured turns an error into an empty
    // text. That way an item with an empty text answers 0 and a bad index answers LB_ERR, though
    // strText is empty in both cases.
    const int n = GetTextLen(nIndex);
    if (n == LB_ERR) {
      strText.Empty();
      return LB_ERR;
    }
    detail::Assign(strText, ReadText(nIndex, n));
    return strText.GetLength();
  }
  BOOL GetTextBSTR(int nIndex, BSTR& bstrText) const {
    const int n = GetTextLen(nIndex);
    if (n == LB_ERR) {
      ::SysFreeString(bstrText);
      // The pointer has just been freed; setting it to null keeps the caller from freeing or
      // reading it a second time.
      bstrText = nullptr;
      return FALSE;
    }
    // For an item with an empty text this gives a BSTR of length zero and TRUE, unlike the null
    // and FALSE of a bad index.
    return detail::Assign(bstrText, ReadText(nIndex, n));
  }
  // Matches by prefix without regard to case, where FindStringExact compares the whole string. The
  // search starts after the given index and wraps around to the top; -1 searches from the
  // beginning.
  int FindString(int nStartAfter, LPCWSTR lpszItem) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_FINDSTRING, nStartAfter, detail::Ptr(lpszItem)));
  }
  int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, detail::Ptr(lpszFind)));
  }
  // Finds by prefix as FindString does and also selects the match. When nothing matches, LB_ERR is
  // answered and the selection stays as it was.
  int SelectString(int nStartAfter, LPCWSTR lpszItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SELECTSTRING, nStartAfter, detail::Ptr(lpszItem)));
  }

  // --- item data and geometry ---
  DWORD_PTR GetItemData(int nIndex) const noexcept {
    // LB_ERR is -1, so a stored value of -1 cannot be told from a bad index.
    return static_cast<DWORD_PTR>(detail::Send(this->m_hWnd, LB_GETITEMDATA, nIndex));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData)));
  }
  void* GetItemDataPtr(int nIndex) const noexcept { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  // The list box stores the pointer's value and nothing more. The object behind it stays with the
  // caller, who has to free it when the item is deleted.
  int SetItemDataPtr(int nIndex, void* pData) noexcept {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
  }
  int GetItemRect(int nIndex, LPRECT lpRect) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETITEMRECT, nIndex, detail::Ptr(lpRect)));
  }
  int GetItemHeight(int nIndex) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETITEMHEIGHT, nIndex));
  }
  // The height travels in the low 16 bits. nIndex matters for a list with LBS_OWNERDRAWVARIABLE;
  // for others pass 0, and the height then holds for the whole list.
  int SetItemHeight(int nIndex, UINT cyItemHeight) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELPARAM(cyItemHeight, 0)));
  }
  // The item nearest to pt (client coordinates); bOutside tells whether pt
  // lies outside every item.
  UINT ItemFromPoint(POINT pt, BOOL& bOutside) const noexcept {
    // The answer packs the index in the low word and the outside flag in the high word: 0x00010005
    // means that item 5 is the nearest and the point lies outside it. The coordinates are packed
    // into 16 bits each.
    const DWORD r = static_cast<DWORD>(detail::Send(this->m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
  }

  // --- selection ---
  int GetCurSel() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETCURSEL)); }
  // -1 clears the selection, and LB_ERR is then the normal answer and no sign of failure.
  int SetCurSel(int nSelect) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_SETCURSEL, nSelect)); }
  int GetSel(int nIndex) const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETSEL, nIndex)); }
  // nIndex -1 selects or clears every item (multiple selection).
  int SetSel(int nIndex, BOOL bSelect = TRUE) noexcept {
    // The order of the arguments is turned round: the message takes the flag in WPARAM and the
    // index in LPARAM.
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SETSEL, bSelect, nIndex));
  }
  int GetSelCount() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETSELCOUNT)); }
  // rgIndex must hold nMaxItems integers; GetSelCount tells how many are needed. The answer is the
  // number of indices written, or LB_ERR for a list with single selection.
  int GetSelItems(int nMaxItems, LPINT rgIndex) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETSELITEMS, nMaxItems, detail::Ptr(rgIndex)));
  }
  // The order of the two indices carries the meaning: a first index below the last selects the
  // range, one above it clears the range.
  int SelItemRangeEx(UINT nFirstItem, UINT nLastItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SELITEMRANGEEX, nFirstItem, nLastItem));
  }
  // Both indices are packed into one LPARAM, 16 bits each. SelItemRangeEx passes each in a
  // parameter of its own and is the one for longer lists.
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SELITEMRANGE, bSelect, MAKELPARAM(nFirstItem, nLastItem)));
  }
  int GetAnchorIndex() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETANCHORINDEX)); }
  void SetAnchorIndex(int nIndex) noexcept { detail::Send(this->m_hWnd, LB_SETANCHORINDEX, nIndex); }
  int GetCaretIndex() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETCARETINDEX)); }
  // bScroll does not switch scrolling on or off: TRUE is content once the item shows in part,
  // FALSE scrolls until it shows fully.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_SETCARETINDEX, nIndex, MAKELPARAM(bScroll, 0)));
  }

  // --- scrolling, columns, locale ---
  int GetTopIndex() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_GETTOPINDEX)); }
  int SetTopIndex(int nIndex) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, LB_SETTOPINDEX, nIndex)); }
  int GetHorizontalExtent() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, LB_GETHORIZONTALEXTENT));
  }
  // A horizontal scroll bar appears when this width in pixels exceeds that of the window and the
  // list has WS_HSCROLL. The list box does not work the width out from its strings, so the caller
  // has to measure them.
  void SetHorizontalExtent(int cxExtent) noexcept { detail::Send(this->m_hWnd, LB_SETHORIZONTALEXTENT, cxExtent); }
  void SetColumnWidth(int cxWidth) noexcept { detail::Send(this->m_hWnd, LB_SETCOLUMNWIDTH, cxWidth); }
  // The stops are in dialog units and in ascending order, and they take effect in a list with the
  // LBS_USETABSTOPS style.
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LB_SETTABSTOPS, nTabStops, detail::Ptr(rgTabStops)));
  }
  // A count of 0 with no array restores the default tab stops.
  BOOL SetTabStops() noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, LB_SETTABSTOPS)); }
  // One stop stands for a distance that repeats across the line. The reference gives the control
  // an address to read that one value from.
  BOOL SetTabStops(const int& cxEachStop) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, LB_SETTABSTOPS, 1, detail::Ptr(&cxEachStop)));
  }
  LCID GetLocale() const noexcept { return static_cast<LCID>(detail::Send(this->m_hWnd, LB_GETLOCALE)); }
  LCID SetLocale(LCID nNewLocale) noexcept {
    return static_cast<LCID>(detail::Send(this->m_hWnd, LB_SETLOCALE, nNewLocale));
  }

private:
  // Takes the length that the caller has measured and checked already, so the control is not asked
  // twice. The lambda ignores the capacity because LB_GETTEXT has no parameter for it; the room of
  // length + 1 characters that ReadMeasured makes is what the message needs.
  std::wstring ReadText(int nIndex, int length) const {
    return detail::ReadMeasured([&] { return length; },
                                [&](wchar_t* buffer, int) { return GetText(nIndex, buffer); });
  }
};

typedef CListBoxT<ATL::CWindow> CListBox;

// ---------------------------------------------------------------------------
// Edit control

template <class TBase>
class CEditT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CEditT, L"EDIT")

  void GetSel(int& nStartChar, int& nEndChar) const noexcept {
    // The two positions are fetched through pointers because the message's own answer packs them
    // into 16 bits each, too little for a long text. The selection runs up to but not including
    // the end position, and equal values mean that there is just a caret.
    DWORD s = 0, e = 0;
    detail::Send(this->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), detail::Ptr(&e));
    nStartChar = static_cast<int>(s);
    nEndChar = static_cast<int>(e);
  }
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) noexcept {
    // 0 and -1 select the whole text. EM_SETSEL does not scroll by itself, so the caret is brought
    // into view by the second message; pass bNoScroll TRUE to keep the view still, for example
    // while formatting or appending.
    detail::Send(this->m_hWnd, EM_SETSEL, nStartChar, nEndChar);
    if (!bNoScroll) detail::Send(this->m_hWnd, EM_SCROLLCARET);
  }
  // With an empty selection the text is inserted at the caret. bCanUndo FALSE, the default, makes
  // the change one that Undo cannot take back.
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE) noexcept {
    detail::Send(this->m_hWnd, EM_REPLACESEL, bCanUndo, detail::Ptr(lpszNewText));
  }
  // Limits what the user can type or paste; a longer text set by the program is not cut. 0 stands
  // for the control's own maximum.
  void LimitText(int nMax = 0) noexcept { detail::Send(this->m_hWnd, EM_LIMITTEXT, nMax); }
  void SetLimitText(UINT nMax) noexcept { detail::Send(this->m_hWnd, EM_SETLIMITTEXT, nMax); }
  UINT GetLimitText() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, EM_GETLIMITTEXT)); }
  int GetLineCount() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, EM_GETLINECOUNT)); }
  // Copies at most nMaxLength characters of the line (no terminator is
  // added by the control; this adds one when there is room).
  int GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const noexcept {
    // The message reads its capacity from the first WORD of the buffer, in characters, so the
    // buffer must have room for at least one before that word is stored. The WORD also explains
    // the cap: for nMaxLength 70000 the control is told 65535.
    if (!lpszBuffer || nMaxLength <= 0) return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    const int n = static_cast<int>(detail::Send(this->m_hWnd, EM_GETLINE, nIndex, detail::Ptr(lpszBuffer)));
    // For a line that does not exist n is 0, and this write then also wipes out the capacity word,
    // leaving an empty string. When n equals nMaxLength the buffer is full and has no terminator,
    // so use the returned count in that case.
    if (n < nMaxLength) lpszBuffer[n] = L'\0';
    return n;
  }
  // Gives the position of the line's first character, with -1 for the line of the caret. -1 is
  // also the answer when the line does not exist.
  int LineIndex(int nLine = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_LINEINDEX, nLine));
  }
  int LineLength(int nLine = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_LINELENGTH, nLine));
  }
  int LineFromChar(int nIndex = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_LINEFROMCHAR, nIndex));
  }
  // The message takes the horizontal distance in WPARAM and the lines in LPARAM, the reverse of
  // the argument order here. Both are relative to the present position, and negative values scroll
  // back.
  void LineScroll(int nLines, int nChars = 0) noexcept { detail::Send(this->m_hWnd, EM_LINESCROLL, nChars, nLines); }
  int GetFirstVisibleLine() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_GETFIRSTVISIBLELINE));
  }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETREADONLY, bReadOnly));
  }
  BOOL GetModify() const noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_GETMODIFY)); }
  // Clear the flag with FALSE after loading or saving, so that GetModify later reports the changes
  // made since.
  void SetModify(BOOL bModified = TRUE) noexcept { detail::Send(this->m_hWnd, EM_SETMODIFY, bModified); }
  BOOL CanUndo() const noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_CANUNDO)); }
  BOOL Undo() noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_UNDO)); }
  void EmptyUndoBuffer() noexcept { detail::Send(this->m_hWnd, EM_EMPTYUNDOBUFFER); }
  // A character of 0 removes the mask and shows the text. The control does not repaint by itself,
  // so invalidate it afterwards.
  void SetPasswordChar(WCHAR ch) noexcept { detail::Send(this->m_hWnd, EM_SETPASSWORDCHAR, ch); }
  WCHAR GetPasswordChar() const noexcept { return static_cast<WCHAR>(detail::Send(this->m_hWnd, EM_GETPASSWORDCHAR)); }
  void GetRect(LPRECT lpRect) const noexcept { detail::Send(this->m_hWnd, EM_GETRECT, 0, detail::Ptr(lpRect)); }
  void SetRect(LPCRECT lpRect) noexcept { detail::Send(this->m_hWnd, EM_SETRECT, 0, detail::Ptr(lpRect)); }
  // wFlags tells which halves of the packed value count: with EC_LEFTMARGIN alone, nRight is
  // ignored. GetMargins answers in the same layout, left in the low word.
  void SetMargins(UINT nLeft, UINT nRight, WORD wFlags = EC_LEFTMARGIN | EC_RIGHTMARGIN) noexcept {
    detail::Send(this->m_hWnd, EM_SETMARGINS, wFlags, MAKELONG(nLeft, nRight));
  }
  DWORD GetMargins() const noexcept { return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_GETMARGINS)); }
  POINT PosFromChar(UINT nChar) const noexcept {
    const DWORD r = static_cast<DWORD>(detail::Send(this->m_hWnd, EM_POSFROMCHAR, nChar));
    // The coordinates are signed 16-bit values, and a character scrolled out above or to the left
    // has negative ones. The cast to short keeps the sign: a high word of 0xFFF0 becomes -16 and
    // not 65520.
    POINT pt = {static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r))};
    return pt;
  }
  // The character nearest to pt; *pLine (when given) receives its line.
  int CharFromPos(POINT pt, int* pLine = nullptr) const noexcept {
    const DWORD r = static_cast<DWORD>(detail::Send(this->m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
    if (pLine) *pLine = HIWORD(r);
    return LOWORD(r);
  }
  void Clear() noexcept { detail::Send(this->m_hWnd, WM_CLEAR); }
  void Copy() noexcept { detail::Send(this->m_hWnd, WM_COPY); }
  void Cut() noexcept { detail::Send(this->m_hWnd, WM_CUT); }
  void Paste() noexcept { detail::Send(this->m_hWnd, WM_PASTE); }
};

typedef CEditT<ATL::CWindow> CEdit;

// ---------------------------------------------------------------------------
// Rich edit (Rich Edit 2.0, "RichEdit20W"; riched20.dll must be loaded)

template <class TBase>
class CRichEditCtrlT : public TBase {
public:
  // The window class is registered by the library that GetLibraryName names, when that library is
  // loaded. Load it before calling Create, or the class is unknown and no window is made.
  WTL_CONTROL_WRAPPER(CRichEditCtrlT, RICHEDIT_CLASSW)
  // The library that registers the class.
  static LPCWSTR GetLibraryName() noexcept { return L"riched20.dll"; }

  // --- text and lines ---
  int GetLineCount() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, EM_GETLINECOUNT)); }
  // Text length in characters by GETTEXTLENGTHEX flags (GTL_DEFAULT ...).
  int GetTextLengthEx(DWORD dwFlags = GTL_DEFAULT, UINT uCodePage = 1200) const noexcept {
    // Code page 1200 is UTF-16, so the length counts wide characters. The flags decide between a
    // quick estimate and an exact count, and whether a paragraph end counts as one character or
    // two. An error comes back as a negative number.
    GETTEXTLENGTHEX gtl = {dwFlags, uCodePage};
    return static_cast<int>(detail::Send(this->m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gtl)));
  }
  int GetTextLength() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, WM_GETTEXTLENGTH)); }
  // Copies the characters from nStartChar to nEndChar (-1: to the end);
  // the buffer must hold them plus a terminator. Answers the count copied.
  int GetTextRange(LONG nStartChar, LONG nEndChar, LPWSTR lpstrText) const noexcept {
    TEXTRANGEW tr = {};
    tr.chrg.cpMin = nStartChar;
    tr.chrg.cpMax = nEndChar;
    tr.lpstrText = lpstrText;
    // The control is not told the size of the buffer, so the caller must work it out from the
    // range before calling; the CString overload below does this.
    return static_cast<int>(detail::Send(this->m_hWnd, EM_GETTEXTRANGE, 0, detail::Ptr(&tr)));
  }
  // The characters from nStartChar to nEndChar (-1: to the end), however many.
  BOOL GetTextRange(LONG nStartChar, LONG nEndChar, ATL::CString& strText) const {
    // Asked for exactly and in characters, so that the total is on the same scale as the
    // positions, with a paragraph end counted as one. It is what makes the measured length below
    // match what the control copies.
    const LONG total = GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE);
    // With a total of 10, the range 4 to -1 becomes 4 to 10 and reads 6 characters, and 12 to 20
    // becomes 10 to 10 and reads none. If the total itself is an error, it is negative and both
    // ends fall on it, which gives a length of 0 and an empty string.
    LONG end = nEndChar < 0 || nEndChar > total ? total : nEndChar;
    LONG start = nStartChar < 0 ? 0 : nStartChar;
    if (start > end) start = end;
    // The lambdas use the bounds already settled, so -1 does not reach the raw overload and the
    // buffer size follows from the same two numbers that the control receives.
    const std::wstring text = detail::ReadMeasured(
        [&] { return static_cast<int>(end - start); },
        [&](wchar_t* buffer, int) { return GetTextRange(start, end, buffer); });
    detail::Assign(strText, text);
    return TRUE;
  }
  int GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const noexcept {
    // The same convention as in CEditT::GetLine: the first WORD of the buffer tells the control
    // its capacity, at most 65535 characters.
    if (!lpszBuffer || nMaxLength <= 0) return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    const int n = static_cast<int>(detail::Send(this->m_hWnd, EM_GETLINE, nIndex, detail::Ptr(lpszBuffer)));
    // No terminator is written when the line fills the whole buffer; rely on the returned count
    // then.
    if (n < nMaxLength) lpszBuffer[n] = L'\0';
    return n;
  }
  int LineIndex(int nLine = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_LINEINDEX, nLine));
  }
  // Takes a character position within the line in question. Combine it with LineIndex to ask by
  // line number.
  int LineLength(int nChar = -1) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_LINELENGTH, nChar));
  }
  // The extended message carries the position in LPARAM, so it is not limited to 16 bits.
  int LineFromChar(LONG nIndex) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_EXLINEFROMCHAR, 0, nIndex));
  }
  BOOL LineScroll(int nLines, int nChars = 0) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_LINESCROLL, nChars, nLines));
  }
  int GetFirstVisibleLine() const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_GETFIRSTVISIBLELINE));
  }
  POINT PosFromChar(LONG nChar) const noexcept {
    // The control writes the point through the pointer in WPARAM and takes the character in
    // LPARAM, so nothing is unpacked from the answer as CEditT has to do. The point stays at 0, 0
    // if nothing is written.
    POINTL pt = {0, 0};
    detail::Send(this->m_hWnd, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), nChar);
    const POINT p = {pt.x, pt.y};
    return p;
  }
  int CharFromPos(POINT pt) const noexcept {
    // The point goes by address and the answer is one full character position. There is no packed
    // line number as with the edit control; get the line with LineFromChar.
    POINTL ptl = {pt.x, pt.y};
    return static_cast<int>(detail::Send(this->m_hWnd, EM_CHARFROMPOS, 0, detail::Ptr(&ptl)));
  }
  // A rich edit starts with a limit on the text a user can enter, so raise it before long input is
  // expected. 0 sets the control's default limit, not an unlimited one.
  void LimitText(LONG nChars = 0) noexcept { detail::Send(this->m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
  LONG GetLimitText() const noexcept { return static_cast<LONG>(detail::Send(this->m_hWnd, EM_GETLIMITTEXT)); }
  int FindWordBreak(int nCode, LONG nStartChar) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_FINDWORDBREAK, nCode, nStartChar));
  }
  // ft.chrg gives the range to search and ft.chrgText receives the range found; the answer is the
  // match's start or -1. Without FR_DOWN in dwFlags the search runs backwards from cpMin. To go on
  // to the next match, move chrg.cpMin to the end of chrgText.
  LONG FindText(DWORD dwFlags, FINDTEXTEXW& ft) const noexcept {
    return static_cast<LONG>(detail::Send(this->m_hWnd, EM_FINDTEXTEXW, dwFlags, detail::Ptr(&ft)));
  }

  // --- selection ---
  void GetSel(CHARRANGE& cr) const noexcept { detail::Send(this->m_hWnd, EM_EXGETSEL, 0, detail::Ptr(&cr)); }
  void GetSel(LONG& nStartChar, LONG& nEndChar) const noexcept {
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
  }
  // Positions are 32 bits wide here. The answer is the selection actually set, which can differ
  // from the one asked for.
  int SetSel(CHARRANGE& cr) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, EM_EXSETSEL, 0, detail::Ptr(&cr)));
  }
  int SetSel(LONG nStartChar, LONG nEndChar) noexcept {
    CHARRANGE cr = {nStartChar, nEndChar};
    return SetSel(cr);
  }
  // A range from 0 to -1 stands for the whole text.
  int SetSelAll() noexcept { return SetSel(0, -1); }
  int SetSelNone() noexcept { return SetSel(-1, 0); }
  // The buffer must hold the selection plus a terminator.
  LONG GetSelText(LPWSTR lpstrBuff) const noexcept {
    // The message has no parameter for the buffer size. Find the length with GetSel first, as the
    // CString overload does.
    return static_cast<LONG>(detail::Send(this->m_hWnd, EM_GETSELTEXT, 0, detail::Ptr(lpstrBuff)));
  }
  // The selected text, however long.
  LONG GetSelText(ATL::CString& strText) const {
    CHARRANGE cr = {0, 0};
    // The difference of the two positions is the number of characters selected, and ReadMeasured
    // adds the terminator. For a mere caret the difference is 0, so the control is not asked for
    // text and the result is empty.
    GetSel(cr);
    const std::wstring text = detail::ReadMeasured(
        [&] { return static_cast<int>(cr.cpMax - cr.cpMin); },
        [&](wchar_t* buffer, int) { return static_cast<int>(GetSelText(buffer)); });
    detail::Assign(strText, text);
    return strText.GetLength();
  }
  WORD GetSelectionType() const noexcept { return static_cast<WORD>(detail::Send(this->m_hWnd, EM_SELECTIONTYPE)); }
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE) noexcept {
    detail::Send(this->m_hWnd, EM_REPLACESEL, bCanUndo, detail::Ptr(lpszNewText));
  }
  // With bChangeStyle TRUE the ES_NOHIDESEL style is changed as well, so the setting lasts; with
  // FALSE it holds for the moment.
  void HideSelection(BOOL bHide = TRUE, BOOL bChangeStyle = FALSE) noexcept {
    detail::Send(this->m_hWnd, EM_HIDESELECTION, bHide, bChangeStyle);
  }

  // --- formats ---
  DWORD GetDefaultCharFormat(CHARFORMAT2W& cf) const noexcept {
    // The control recognises the version of the structure by its size and refuses an unknown one.
    // It is set here so that callers need not do it; the other format methods do the same.
    cf.cbSize = sizeof(cf);
    return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, detail::Ptr(&cf)));
  }
  // dwMask in cf must name the members that are to change; members it does not name are left
  // alone. The default format governs text inserted later.
  BOOL SetDefaultCharFormat(CHARFORMAT2W& cf) noexcept {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, detail::Ptr(&cf)));
  }
  DWORD GetSelectionCharFormat(CHARFORMAT2W& cf) const noexcept {
    cf.cbSize = sizeof(cf);
    // The answer is the mask of attributes that are uniform over the selection. If part of it is
    // bold and part is not, CFM_BOLD is missing from the mask and the bold bit in dwEffects says
    // nothing.
    return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, detail::Ptr(&cf)));
  }
  // With an empty selection the format applies to what is typed next at the caret.
  // SetWordCharFormat formats the word around the caret in that case.
  BOOL SetSelectionCharFormat(CHARFORMAT2W& cf) noexcept {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, detail::Ptr(&cf)));
  }
  BOOL SetWordCharFormat(CHARFORMAT2W& cf) noexcept {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, detail::Ptr(&cf)));
  }
  // Any SCF_* flags.
  BOOL SetCharFormat(CHARFORMAT2W& cf, WORD wFlags) noexcept {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETCHARFORMAT, wFlags, detail::Ptr(&cf)));
  }
  // Works on the paragraphs that the selection touches. dwMask in the answer names the attributes
  // that are the same in them.
  DWORD GetParaFormat(PARAFORMAT2& pf) const noexcept {
    pf.cbSize = sizeof(pf);
    return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_GETPARAFORMAT, 0, detail::Ptr(&pf)));
  }
  // dwMask in pf must name the attributes to change. The format goes to whole paragraphs, even if
  // just part of one is selected.
  BOOL SetParaFormat(PARAFORMAT2& pf) noexcept {
    pf.cbSize = sizeof(pf);
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETPARAFORMAT, 0, detail::Ptr(&pf)));
  }
  // Answers the previous background colour.
  COLORREF SetBackgroundColor(COLORREF cr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, EM_SETBKGNDCOLOR, 0, cr));
  }
  COLORREF SetBackgroundColor() noexcept {  // the system window colour
    // WPARAM 1 tells the control to ignore the colour in LPARAM and follow the system; the
    // overload above sends 0 there, which makes the colour count.
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, EM_SETBKGNDCOLOR, 1, 0));
  }

  // --- options, events, modes ---
  DWORD GetEventMask() const noexcept { return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_GETEVENTMASK)); }
  // Answers the previous mask. The control starts without notifications, so the parent gets no
  // EN_CHANGE or EN_SELCHANGE until ENM_CHANGE or ENM_SELCHANGE is set here. To silence the
  // control during an update, set 0 and afterwards put the answered mask back.
  DWORD SetEventMask(DWORD dwEventMask) noexcept {
    return static_cast<DWORD>(detail::Send(this->m_hWnd, EM_SETEVENTMASK, 0, dwEventMask));
  }
  UINT GetOptions() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, EM_GETOPTIONS)); }
  // wOperation is an ECOOP_* value that says how dwOptions joins the present options: ECOOP_SET
  // replaces them, ECOOP_OR adds and ECOOP_AND keeps the common ones. The answer is the resulting
  // options.
  UINT SetOptions(WORD wOperation, DWORD dwOptions) noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, EM_SETOPTIONS, wOperation, dwOptions));
  }
  UINT GetTextMode() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, EM_GETTEXTMODE)); }
  // Only on an empty control; answers 0 on success.
  BOOL SetTextMode(UINT nTextMode) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETTEXTMODE, nTextMode));
  }
  UINT GetLangOptions() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, EM_GETLANGOPTIONS)); }
  BOOL SetLangOptions(UINT nOptions) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETLANGOPTIONS, 0, nOptions));
  }
  BOOL SetAutoURLDetect(BOOL bAutoDetect = TRUE) noexcept {
    // This message answers 0 on success, so the comparison turns it into the usual TRUE for
    // success. To be told of clicks on links, the parent also needs ENM_LINK in the event mask.
    return detail::Send(this->m_hWnd, EM_AUTOURLDETECT, bAutoDetect) == 0;
  }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETREADONLY, bReadOnly));
  }
  BOOL GetModify() const noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_GETMODIFY)); }
  void SetModify(BOOL bModified = TRUE) noexcept { detail::Send(this->m_hWnd, EM_SETMODIFY, bModified); }
  void GetRect(LPRECT lpRect) const noexcept { detail::Send(this->m_hWnd, EM_GETRECT, 0, detail::Ptr(lpRect)); }
  void SetRect(LPCRECT lpRect) noexcept { detail::Send(this->m_hWnd, EM_SETRECT, 0, detail::Ptr(lpRect)); }
  // Makes the control send EN_REQUESTRESIZE with the size its text needs. The parent receives it
  // if ENM_REQUESTRESIZE is in the event mask.
  void RequestResize() noexcept { detail::Send(this->m_hWnd, EM_REQUESTRESIZE); }
  BOOL SetTargetDevice(HDC hDC, int cxLineWidth) noexcept {
    // cxLineWidth is the line width in twips for which the text is laid out on that device.
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), cxLineWidth));
  }

  // --- undo, clipboard ---
  BOOL CanUndo() const noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_CANUNDO)); }
  BOOL CanRedo() const noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_CANREDO)); }
  BOOL Undo() noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_UNDO)); }
  BOOL Redo() noexcept { return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_REDO)); }
  void EmptyUndoBuffer() noexcept { detail::Send(this->m_hWnd, EM_EMPTYUNDOBUFFER); }
  // Answers the new limit, which can be lower than the one asked for. 0 switches undo off.
  UINT SetUndoLimit(UINT uUndoLimit) noexcept {
    return static_cast<UINT>(detail::Send(this->m_hWnd, EM_SETUNDOLIMIT, uUndoLimit));
  }
  // Typing in a row is collected into one undo step; this closes the step, so that what is typed
  // next can be undone on its own.
  void StopGroupTyping() noexcept { detail::Send(this->m_hWnd, EM_STOPGROUPTYPING); }
  UNDONAMEID GetUndoName() const noexcept {
    return static_cast<UNDONAMEID>(detail::Send(this->m_hWnd, EM_GETUNDONAME));
  }
  UNDONAMEID GetRedoName() const noexcept {
    return static_cast<UNDONAMEID>(detail::Send(this->m_hWnd, EM_GETREDONAME));
  }
  // 0 asks about whatever format the clipboard holds at the moment.
  BOOL CanPaste(UINT nFormat = 0) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_CANPASTE, nFormat));
  }
  void PasteSpecial(UINT uClipFormat, DWORD dwAspect = 0, HMETAFILE hMF = nullptr) noexcept {
    // The metafile handle is carried as the structure's parameter and matters for the icon aspect,
    // DVASPECT_ICON. With the defaults both fields are 0 and the format alone decides.
    REPASTESPECIAL reps = {dwAspect, reinterpret_cast<DWORD_PTR>(hMF)};
    detail::Send(this->m_hWnd, EM_PASTESPECIAL, uClipFormat, detail::Ptr(&reps));
  }
  void Clear() noexcept { detail::Send(this->m_hWnd, WM_CLEAR); }
  void Copy() noexcept { detail::Send(this->m_hWnd, WM_COPY); }
  void Cut() noexcept { detail::Send(this->m_hWnd, WM_CUT); }
  void Paste() noexcept { detail::Send(this->m_hWnd, WM_PASTE); }

  // --- streams, printing, OLE ---
  LONG StreamIn(UINT uFormat, EDITSTREAM& es) noexcept {
    return static_cast<LONG>(detail::Send(this->m_hWnd, EM_STREAMIN, uFormat, detail::Ptr(&es)));
  }
  // The mirror image of StreamIn: the callback receives the data piece by piece during this call,
  // and errors are left in es.dwError.
  LONG StreamOut(UINT uFormat, EDITSTREAM& es) noexcept {
    return static_cast<LONG>(detail::Send(this->m_hWnd, EM_STREAMOUT, uFormat, detail::Ptr(&es)));
  }
  // Answers the position after the last character that fitted, which becomes chrg.cpMin for the
  // next page; a print loop goes on until the end of the text is reached. Afterwards call it once
  // with null, so that the control releases what it has cached for the device.
  LONG FormatRange(FORMATRANGE* pFormatRange, BOOL bDisplay = TRUE) noexcept {
    return static_cast<LONG>(detail::Send(this->m_hWnd, EM_FORMATRANGE, bDisplay, detail::Ptr(pFormatRange)));
  }
  // Draws the part last laid out by FormatRange, so it belongs after a call with bDisplay FALSE.
  BOOL DisplayBand(LPRECT pDisplayRect) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_DISPLAYBAND, 0, detail::Ptr(pDisplayRect)));
  }
  // The control's IRichEditOle with one reference for the caller (null on
  // failure).
  IRichEditOle* GetOleInterface() const noexcept {
    // Null from the start, so that null is what the caller sees when the control does not fill it
    // in. The caller has to call Release on a non-null result.
    IRichEditOle* ole = nullptr;
    detail::Send(this->m_hWnd, EM_GETOLEINTERFACE, 0, detail::Ptr(&ole));
    return ole;
  }
  BOOL SetOleCallback(IRichEditOleCallback* pCallback) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, EM_SETOLECALLBACK, 0, detail::Ptr(pCallback)));
  }
};

typedef CRichEditCtrlT<ATL::CWindow> CRichEditCtrl;

// ---------------------------------------------------------------------------
// Up-down control

template <class TBase>
class CUpDownCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CUpDownCtrlT, UPDOWN_CLASSW)

  UINT GetAccel(int nAccel, UDACCEL* pAccel) const noexcept {
    // nAccel is the number of elements that pAccel has room for. The answer is the number of
    // accelerators.
    return static_cast<UINT>(detail::Send(this->m_hWnd, UDM_GETACCEL, nAccel, detail::Ptr(pAccel)));
  }
  BOOL SetAccel(int nAccel, UDACCEL* pAccel) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, UDM_SETACCEL, nAccel, detail::Ptr(pAccel)));
  }
  UINT GetBase() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, UDM_GETBASE)); }
  // 10 or 16 is accepted and decides how the number is shown in the buddy window. The previous
  // base is answered, 0 for an invalid one.
  int SetBase(int nBase) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, UDM_SETBASE, nBase)); }
  HWND GetBuddy() const noexcept { return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, UDM_GETBUDDY)); }
  // Answers the previous buddy. The up-down control does not take ownership of the window.
  HWND SetBuddy(HWND hWndBuddy) noexcept {
    return reinterpret_cast<HWND>(detail::Send(this->m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hWndBuddy)));
  }
  // The 16-bit position; *lpbError (when given) tells whether it failed.
  int GetPos(LPBOOL lpbError = nullptr) const noexcept {
    // The low word is the position as a signed number, so 0xFFFB is -5 and not 65531, and the high
    // word is nonzero on error. Without lpbError a failure looks like a normal position.
    const DWORD r = static_cast<DWORD>(detail::Send(this->m_hWnd, UDM_GETPOS));
    if (lpbError) *lpbError = HIWORD(r) != 0;
    return static_cast<short>(LOWORD(r));
  }
  int SetPos(int nPos) noexcept {
    // Answers the previous position, with its sign restored by the cast. Just the low 16 bits of
    // nPos are sent; use SetPos32 for larger values.
    return static_cast<short>(LOWORD(detail::Send(this->m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0))));
  }
  int GetPos32(LPBOOL lpbError = nullptr) const noexcept {
    // Here the control writes the error flag through the pointer itself, so the answer is free to
    // hold a full 32-bit position.
    return static_cast<int>(detail::Send(this->m_hWnd, UDM_GETPOS32, 0, detail::Ptr(lpbError)));
  }
  int SetPos32(int nPos) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, UDM_SETPOS32, 0, nPos));
  }
  void GetRange(int& nLower, int& nUpper) const noexcept {
    // The low word holds the maximum, the high word the minimum.
    const DWORD r = static_cast<DWORD>(detail::Send(this->m_hWnd, UDM_GETRANGE));
    // Both halves are signed 16-bit numbers. For a range of -10 to 100 the answer is 0xFFF60064:
    // the high word 0xFFF6 becomes -10 and the low word 0x0064 becomes 100.
    nLower = static_cast<short>(HIWORD(r));
    nUpper = static_cast<short>(LOWORD(r));
  }
  void SetRange(int nLower, int nUpper) noexcept {
    // The upper limit is packed into the low word and so comes first. Exchanging the two would
    // turn the control round, because a maximum below the minimum is allowed and makes the up
    // arrow count down.
    detail::Send(this->m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
  }
  void GetRange32(int& nLower, int& nUpper) const noexcept {
    // The control writes both limits through the addresses of the caller's variables, so there is
    // no packing and no loss of range.
    detail::Send(this->m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), detail::Ptr(&nUpper));
  }
  void SetRange32(int nLower, int nUpper) noexcept {
    detail::Send(this->m_hWnd, UDM_SETRANGE32, nLower, nUpper);
  }
};

typedef CUpDownCtrlT<ATL::CWindow> CUpDownCtrl;

// ---------------------------------------------------------------------------
// Hot-key control

template <class TBase>
class CHotKeyCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CHotKeyCtrlT, HOTKEY_CLASSW)

  // Low byte: the virtual key; high byte: the HOTKEYF_* modifiers.
  DWORD GetHotKey() const noexcept { return static_cast<DWORD>(detail::Send(this->m_hWnd, HKM_GETHOTKEY)); }
  void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const noexcept {
    const DWORD r = GetHotKey();
    // With Ctrl+A set, the answer is 0x0241: the low byte 0x41 is the key and the high byte 0x02
    // is HOTKEYF_CONTROL. These flags differ from the MOD_* values of RegisterHotKey and have to
    // be translated for it.
    wVirtualKeyCode = LOBYTE(LOWORD(r));
    wModifiers = HIBYTE(LOWORD(r));
  }
  void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers) noexcept {
    // MAKEWORD keeps the low byte of each argument, key first, which is the layout that GetHotKey
    // takes apart. Zero for both clears the control.
    detail::Send(this->m_hWnd, HKM_SETHOTKEY, MAKEWORD(wVirtualKeyCode, wModifiers));
  }
  // wInvalidComb is a set of HKCOMB_* flags for combinations to refuse. When the user enters one
  // of them, the control adds the modifiers in wModifiers to it.
  void SetRules(WORD wInvalidComb, WORD wModifiers) noexcept {
    detail::Send(this->m_hWnd, HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0));
  }
};

typedef CHotKeyCtrlT<ATL::CWindow> CHotKeyCtrl;

// ---------------------------------------------------------------------------
// Progress bar

template <class TBase>
class CProgressBarCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CProgressBarCtrlT, PROGRESS_CLASSW)

  // 16-bit range; answers the previous one (low word minimum).
  DWORD SetRange(int nLower, int nUpper) noexcept {
    // Unlike the up-down control, the minimum goes in the low word here. A limit that does not fit
    // in 16 bits needs SetRange32.
    return static_cast<DWORD>(detail::Send(this->m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)));
  }
  int SetRange32(int nMin, int nMax) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, PBM_SETRANGE32, nMin, nMax));
  }
  // The minimum (bLowLimit) or maximum.
  int GetRangeLimit(BOOL bLowLimit) const noexcept {
    // With no structure passed, the message answers just the one limit that the flag selects.
    return static_cast<int>(detail::Send(this->m_hWnd, PBM_GETRANGE, bLowLimit));
  }
  void GetRange(PPBRANGE pPBRange) const noexcept {
    // With a structure both limits are written to it, so the flag in WPARAM affects the answer
    // alone, which is dropped here.
    detail::Send(this->m_hWnd, PBM_GETRANGE, TRUE, detail::Ptr(pPBRange));
  }
  int GetPos() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, PBM_GETPOS)); }
  int SetPos(int nPos) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, PBM_SETPOS, nPos)); }
  // Adds nPos to the position and answers the position before the change. The result is held
  // within the range.
  int OffsetPos(int nPos) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, PBM_DELTAPOS, nPos)); }
  int SetStep(int nStep) noexcept { return static_cast<int>(detail::Send(this->m_hWnd, PBM_SETSTEP, nStep)); }
  // Moves on by the step from SetStep and answers the previous position. Past the maximum it
  // starts again from the minimum, unlike OffsetPos, so it suits work whose length is not known.
  int StepIt() noexcept { return static_cast<int>(detail::Send(this->m_hWnd, PBM_STEPIT)); }
  COLORREF SetBarColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, PBM_SETBARCOLOR, 0, clr));
  }
  COLORREF SetBkColor(COLORREF clr) noexcept {
    return static_cast<COLORREF>(detail::Send(this->m_hWnd, PBM_SETBKCOLOR, 0, clr));
  }
};

typedef CProgressBarCtrlT<ATL::CWindow> CProgressBarCtrl;

// ---------------------------------------------------------------------------
// Tooltip control

// A TOOLINFOW filled for one tool of a window.
class CToolInfo : public TOOLINFOW {
public:
  CToolInfo(UINT nFlags, HWND hWnd, UINT_PTR nIDTool = 0, LPRECT lpRect = nullptr,
            LPWSTR lpstrText = LPSTR_TEXTCALLBACKW, LPARAM lUserParam = 0) noexcept
      : TOOLINFOW() {
    // The base was value-initialised, so the fields not set below are zero. The size tells the
    // control which version of the structure it gets.
    cbSize = sizeof(TOOLINFOW);
    uFlags = nFlags;
    // Without an ID the tool is the window itself: the control then identifies it by the window
    // handle in uId, with the parent as hwnd, which receives the notifications. With an ID, hWnd
    // is the owner and the number names a region in it. The pair hwnd and uId is the tool's
    // identity, so later calls must use the same arguments to reach the same tool.
    if (nIDTool == 0) {
      hwnd = ::GetParent(hWnd);
      uFlags |= TTF_IDISHWND;
      uId = reinterpret_cast<UINT_PTR>(hWnd);
    } else {
      hwnd = hWnd;
      uId = nIDTool;
    }
    // The rectangle counts for a tool that has an ID, in client coordinates of hWnd. For a tool
    // that is a whole window the control ignores it.
    if (lpRect) rect = *lpRect;
    hinst = nullptr;
    // Just the pointer is stored, so the text must outlive this object's use. The default,
    // LPSTR_TEXTCALLBACKW, makes the control ask for the text with TTN_GETDISPINFO when it is
    // about to show the tip.
    lpszText = lpstrText;
    lParam = lUserParam;
  }
  operator LPTOOLINFOW() noexcept { return this; }
};

template <class TBase>
class CToolTipCtrlT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CToolTipCtrlT, TOOLTIPS_CLASSW)

  BOOL AddTool(LPTOOLINFOW lpToolInfo) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TTM_ADDTOOLW, 0, detail::Ptr(lpToolInfo)));
  }
  // A tool for hWnd itself (nIDTool 0) or for a rectangle of it.
  BOOL AddTool(HWND hWnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr,
               UINT_PTR nIDTool = 0) noexcept {
    // TTF_SUBCLASS lets the tooltip watch the window's mouse messages itself, so the owner need
    // not forward them with RelayEvent. The const_casts serve the structure's field types; the
    // rectangle is copied by CToolInfo, and the control reads the text when the tool is added.
    CToolInfo ti(TTF_SUBCLASS, hWnd, nIDTool, const_cast<LPRECT>(lpRectTool),
                 const_cast<LPWSTR>(text));
    return AddTool(&ti);
  }
  void DelTool(LPTOOLINFOW lpToolInfo) noexcept {
    detail::Send(this->m_hWnd, TTM_DELTOOLW, 0, detail::Ptr(lpToolInfo));
  }
  void DelTool(HWND hWnd, UINT_PTR nIDTool = 0) noexcept {
    // The control finds the tool by hwnd and uId, which CToolInfo builds here by the same rule as
    // in AddTool. Flags, rectangle and text play no part, so they are 0 and null.
    CToolInfo ti(0, hWnd, nIDTool, nullptr, nullptr);
    DelTool(&ti);
  }
  int GetToolCount() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, TTM_GETTOOLCOUNT)); }
  // The caller fills in cbSize, hwnd and uId to name the tool, and the control fills in the rest.
  // If lpszText is not null it must point to a buffer large enough for the text.
  BOOL GetToolInfo(LPTOOLINFOW lpToolInfo) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TTM_GETTOOLINFOW, 0, detail::Ptr(lpToolInfo)));
  }
  void SetToolInfo(LPTOOLINFOW lpToolInfo) noexcept {
    detail::Send(this->m_hWnd, TTM_SETTOOLINFOW, 0, detail::Ptr(lpToolInfo));
  }
  void NewToolRect(LPTOOLINFOW lpToolInfo) noexcept {
    detail::Send(this->m_hWnd, TTM_NEWTOOLRECTW, 0, detail::Ptr(lpToolInfo));
  }
  void UpdateTipText(LPTOOLINFOW lpToolInfo) noexcept {
    detail::Send(this->m_hWnd, TTM_UPDATETIPTEXTW, 0, detail::Ptr(lpToolInfo));
  }
  void UpdateTipText(LPCWSTR text, HWND hWnd, UINT_PTR nIDTool = 0) noexcept {
    // nIDTool must be the value given to AddTool, since it decides which hwnd and uId are looked
    // up. Another value names another tool, or none.
    CToolInfo ti(0, hWnd, nIDTool, nullptr, const_cast<LPWSTR>(text));
    UpdateTipText(&ti);
  }
  void Activate(BOOL bActivate) noexcept { detail::Send(this->m_hWnd, TTM_ACTIVATE, bActivate); }
  // Needed for tools added without TTF_SUBCLASS: pass the mouse messages from the message loop, so
  // that the tooltip can see the pointer enter and leave.
  void RelayEvent(LPMSG lpMsg) noexcept { detail::Send(this->m_hWnd, TTM_RELAYEVENT, 0, detail::Ptr(lpMsg)); }
  void Pop() noexcept { detail::Send(this->m_hWnd, TTM_POP); }
  void Popup() noexcept { detail::Send(this->m_hWnd, TTM_POPUP); }
  void Update() noexcept { detail::Send(this->m_hWnd, TTM_UPDATE); }
  // For tools added with TTF_TRACK, whose tip is shown and hidden by the program and not by the
  // pointer. Place the tip with TrackPosition, which takes screen coordinates.
  void TrackActivate(LPTOOLINFOW lpToolInfo, BOOL bActivate) noexcept {
    detail::Send(this->m_hWnd, TTM_TRACKACTIVATE, bActivate, detail::Ptr(lpToolInfo));
  }
  void TrackPosition(int xPos, int yPos) noexcept {
    detail::Send(this->m_hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(xPos, yPos));
  }
  // Besides limiting the width in pixels, setting one is what makes the tip break its text into
  // several lines, at line breaks in the text too. -1 removes the limit. The previous width is
  // answered.
  int SetMaxTipWidth(int nWidth) noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, TTM_SETMAXTIPWIDTH, 0, nWidth));
  }
  int GetMaxTipWidth() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, TTM_GETMAXTIPWIDTH)); }
  void SetDelayTime(DWORD dwType, int nTime) noexcept {
    // dwType is a TTDT_* value and the time is in milliseconds, packed into the low 16 bits. -1
    // travels as 0xFFFF, is read as signed and restores the default time.
    detail::Send(this->m_hWnd, TTM_SETDELAYTIME, dwType, MAKELPARAM(nTime, 0));
  }
  int GetDelayTime(DWORD dwType) const noexcept {
    return static_cast<int>(detail::Send(this->m_hWnd, TTM_GETDELAYTIME, dwType));
  }
  void SetTipBkColor(COLORREF clr) noexcept { detail::Send(this->m_hWnd, TTM_SETTIPBKCOLOR, clr); }
  void SetTipTextColor(COLORREF clr) noexcept { detail::Send(this->m_hWnd, TTM_SETTIPTEXTCOLOR, clr); }
  BOOL SetTitle(UINT uIcon, LPCWSTR lpstrTitle) noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TTM_SETTITLEW, uIcon, detail::Ptr(lpstrTitle)));
  }
  // Fill in hwnd and pt of the structure, with the point in client coordinates of that window. On
  // TRUE the tool found is described in its ti member, whose cbSize must be set beforehand.
  BOOL HitTest(LPTTHITTESTINFOW lpHitTestInfo) const noexcept {
    return static_cast<BOOL>(detail::Send(this->m_hWnd, TTM_HITTESTW, 0, detail::Ptr(lpHitTestInfo)));
  }
};

typedef CToolTipCtrlT<ATL::CWindow> CToolTipCtrl;

// ---------------------------------------------------------------------------
// Scroll bar, button, static

template <class TBase>
class CScrollBarT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CScrollBarT, L"SCROLLBAR")

  int GetScrollPos() const noexcept { return ::GetScrollPos(this->m_hWnd, SB_CTL); }
  // SB_CTL says that the handle is the scroll bar itself and not a window with scroll bars of its
  // own. The :: is needed here and in the methods below: without it the name would find the member
  // function and not the system's. Answers the previous position.
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) noexcept {
    return ::SetScrollPos(this->m_hWnd, SB_CTL, nPos, bRedraw);
  }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const noexcept {
    ::GetScrollRange(this->m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
  }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) noexcept {
    ::SetScrollRange(this->m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
  }
  // cbSize and fMask must be set before the call; the mask chooses which fields are filled in.
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo) const noexcept {
    return ::GetScrollInfo(this->m_hWnd, SB_CTL, lpScrollInfo);
  }
  // A scroll bar does not move its thumb when the user drags it, so the owner calls this with
  // SIF_POS while handling WM_HSCROLL or WM_VSCROLL. The answer is the position after the change,
  // which can be less than asked for because it is held within the limit.
  int SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) noexcept {
    return ::SetScrollInfo(this->m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  }
  // The largest position the thumb can reach (maximum - page + 1).
  int GetScrollLimit() const noexcept {
    SCROLLINFO info = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // 0 is answered when the control cannot be read, which looks the same as a real limit of 0.
    if (!::GetScrollInfo(this->m_hWnd, SB_CTL, &info)) return 0;
    int limit = info.nMax;
    // For a maximum of 100 and a page of 10 the limit is 100 - 9 = 91: at 91 the thumb covers 91
    // to 100. A page of 0 or 1 takes nothing off, and testing for more than 1 keeps a page of 0
    // from raising the limit to 101.
    if (info.nPage > 1) limit -= static_cast<int>(info.nPage) - 1;
    return limit;
  }
  void ShowScrollBar(BOOL bShow = TRUE) noexcept { ::ShowScrollBar(this->m_hWnd, SB_CTL, bShow); }
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) noexcept {
    return ::EnableScrollBar(this->m_hWnd, SB_CTL, nArrowFlags);
  }
};

typedef CScrollBarT<ATL::CWindow> CScrollBar;

template <class TBase>
class CButtonT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CButtonT, L"BUTTON")

  UINT GetState() const noexcept { return static_cast<UINT>(detail::Send(this->m_hWnd, BM_GETSTATE)); }
  void SetState(BOOL bHighlight) noexcept { detail::Send(this->m_hWnd, BM_SETSTATE, bHighlight); }
  int GetCheck() const noexcept { return static_cast<int>(detail::Send(this->m_hWnd, BM_GETCHECK)); }
  // Takes BST_UNCHECKED, BST_CHECKED or, for three-state buttons, BST_INDETERMINATE. It does not
  // notify the parent, unlike Click.
  void SetCheck(int nCheck) noexcept { detail::Send(this->m_hWnd, BM_SETCHECK, nCheck); }
  // The BS_* styles live in the low 16 bits of the window style; the mask drops the general WS_*
  // styles above them.
  UINT GetButtonStyle() const noexcept { return static_cast<UINT>(this->GetStyle()) & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) noexcept {
    detail::Send(this->m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
  }
  HBITMAP GetBitmap() const noexcept {
    return reinterpret_cast<HBITMAP>(detail::Send(this->m_hWnd, BM_GETIMAGE, IMAGE_BITMAP));
  }
  // Answers the previous bitmap. The button does not own either one, so the caller frees the old
  // bitmap and keeps the new one alive while the button shows it.
  HBITMAP SetBitmap(HBITMAP hBitmap) noexcept {
    return reinterpret_cast<HBITMAP>(detail::Send(this->m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, detail::Ptr(hBitmap)));
  }
  // Acts as if the user had clicked, so the parent gets BN_CLICKED before this returns.
  void Click() noexcept { detail::Send(this->m_hWnd, BM_CLICK); }
};

typedef CButtonT<ATL::CWindow> CButton;

template <class TBase>
class CStaticT : public TBase {
public:
  WTL_CONTROL_WRAPPER(CStaticT, L"STATIC")

  HICON GetIcon() const noexcept { return reinterpret_cast<HICON>(detail::Send(this->m_hWnd, STM_GETICON)); }
  // Answers the previous icon, or null. The control shows it when it has the SS_ICON style, and
  // the caller remains responsible for freeing icons it created.
  HICON SetIcon(HICON hIcon) noexcept {
    return reinterpret_cast<HICON>(detail::Send(this->m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
  }
  HBITMAP GetBitmap() const noexcept {
    return reinterpret_cast<HBITMAP>(detail::Send(this->m_hWnd, STM_GETIMAGE, IMAGE_BITMAP));
  }
  // The control does not own the bitmap; the caller frees the one answered
  // and, eventually, the one set.
  HBITMAP SetBitmap(HBITMAP hBitmap) noexcept {
    return reinterpret_cast<HBITMAP>(detail::Send(this->m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, detail::Ptr(hBitmap)));
  }
};

typedef CStaticT<ATL::CWindow> CStatic;

// ---------------------------------------------------------------------------
// Owner-draw mixin. Deliberately empty: a class that derives from it handles
// whatever owner-draw messages it wants in its own message map.
template <class T>
class COwnerDraw {};

}  // namespace WTL

using namespace WTL;
