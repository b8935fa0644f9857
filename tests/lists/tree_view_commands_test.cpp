// The tree view's Execute commands: each wrapper as a row (its bag entries,
// the message it sends with its parameters, what the control answers, the
// entries written back), a null bag for every command, a few commands end
// to end on the real control, and the image lists: the own list filled
// from files, emptied, and kept apart from a list a host hands in.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/gdi_counter.h"
#include "tree_view_test_support.h"

namespace {

using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I2Bool;
using testsupport::I4;
using testsupport::MessageSpy;
using testsupport::SolidImage;
using testsupport::UI4;
using tvtest::T;
using tvtest::TreeViewTest;

// Made-up handles that the test itself only compares as values. All three differ, so a parent
// passed where the insert-after handle belongs shows up as a mismatch.
const HTREEITEM kItem = reinterpret_cast<HTREEITEM>(0x1234);
const HTREEITEM kParent = reinterpret_cast<HTREEITEM>(0x2345);
const HTREEITEM kAfter = reinterpret_cast<HTREEITEM>(0x3456);
// One pointer-sized value that serves both as item data and as an image list handle, since those
// rows only check that it passes through unchanged.
const void* kData = reinterpret_cast<const void*>(0x4567);
// The address of a record is not known when the table is built, so such a row skips the lParam
// comparison. TVI_ROOT is also a negative value but not -1, so the DeleteAllItems row is still
// compared.
constexpr LPARAM kAnyLParam = -1;

// One command: its bag entries, the message and parameters it sends
// (kAnyLParam: a record, looked at by `inspect`), what the spy answers, and
// the entries the command writes.
struct CommandRow {
    // The number handed to Execute. Rows may share an id, as the three for 635 do, to cover
    // different answers of one command.
    long id;
    // A label for the failure trace only. It tells apart rows that share an id.
    const char* what;
    // Fills the bag before Execute. An entry left out here tests how the command behaves without
    // it.
    std::function<void(Bag&)> entries;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // What the send returns to the command. It is the raw message result, so a row with answer 1
    // can still expect -1 in the bag.
    LRESULT answer;
    // Runs while the message is being sent, the time when the command's record is certain to be
    // alive. It checks the fields sent and may also write fields, playing the control's part;
    // `check` then looks for those values in the bag.
    std::function<void(LPARAM)> inspect;
    // Runs after Execute has returned, on the same bag that `entries` filled.
    std::function<void(Bag&)> check;
};

// Truth values are expected as a 16-bit integer, -1 for true and 0 for false. The variant type is
// checked too, so a VT_BOOL or VT_I4 holding the same number fails.
void ResultFlag(Bag& bag, short v) {
    EXPECT_EQ(bag.GetVT(L"Result"), VT_I2);
    EXPECT_EQ(V_I2(&bag.Get(L"Result").GetVARIANT()), v);
}
// Turns the pointer entry into an integer, so that rows can compare it with plain numbers such as
// 0x777.
uintptr_t PtrEntry(Bag& bag, const wchar_t* name) {
    return reinterpret_cast<uintptr_t>(testsupport::GetPointerEntry(bag, name));
}

// This and the next helpers return small functions that fit the `entries`, `inspect` and `check`
// fields, which keeps a simple row to one line.
auto Item() {
    return [](Bag& b) { b.SetPtr(L"Item", kItem); };
}
auto None() {
    return [](Bag&) {};
}
auto Flag(short v) {
    return [v](Bag& b) { ResultFlag(b, v); };
}
auto Ptr(uintptr_t v) {
    return [v](Bag& b) { EXPECT_EQ(PtrEntry(b, L"Result"), v); };
}
// Counts and states must be stored unsigned. A VT_I4 entry with the same value fails the type
// check.
auto U4(unsigned long v) {
    return [v](Bag& b) {
        EXPECT_EQ(b.GetVT(L"Result"), VT_UI4);
        EXPECT_EQ(b.GetUI4(L"Result"), v);
    };
}
auto NoLook() {
    return [](LPARAM) {};
}
// Writes text as the control would, cut to capacity - 1 characters and ending in a zero. With
// capacity 8, "Stale" takes five places and wcsncpy pads the next two with zeros; the last place
// is set by hand, because wcsncpy adds no terminator when the text fills its limit. The assertion
// leaves only this function, not the caller.
void Fill(wchar_t* buffer, int capacity, const wchar_t* text) {
    ASSERT_GT(capacity, 0);
    wcsncpy(buffer, text, static_cast<size_t>(capacity - 1));
    buffer[capacity - 1] = 0;
}
// Views an lParam as the record it points to. The default is the extended type, whose leading
// fields match TVITEMW, so one helper serves both kinds. The reference is meant for use during the
// send only.
template <class R = TVITEMEXW>
R& Record(LPARAM lp) {
    return *reinterpret_cast<R*>(lp);
}

std::vector<CommandRow> Rows() {
    // The same handle in both parameter types, because TVM_GETITEMSTATE takes the item in wParam
    // while messages such as TVM_EXPAND take it in lParam.
    const WPARAM item = reinterpret_cast<WPARAM>(kItem);
    const LPARAM itemL = reinterpret_cast<LPARAM>(kItem);
    return {
        {629, "DeleteAllItems", None(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT), 1, NoLook(), Flag(-1)},
        {630, "DeleteItem", Item(), TVM_DELETEITEM, 0, itemL, 0, NoLook(), Flag(0)},
        {631, "EditLabel", Item(), TVM_EDITLABELW, 0, itemL, 0x777, NoLook(), Ptr(0x777)},
        {632, "EndEditLabelNow, cancelling", [](Bag& b) { b.Set(L"Enable", I2Bool(true)); }, TVM_ENDEDITLABELNOW,
         TRUE, 0, 1, NoLook(), Flag(-1)},
        {632, "EndEditLabelNow, 1 is not true", [](Bag& b) { b.Set(L"Enable", I2(1)); }, TVM_ENDEDITLABELNOW, FALSE,
         0, 1, NoLook(), Flag(-1)},
        {633, "EnsureVisible", Item(), TVM_ENSUREVISIBLE, 0, itemL, 1, NoLook(), Flag(-1)},
        {634, "Expand", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Code", UI4(TVE_TOGGLE)); }, TVM_EXPAND,
         TVE_TOGGLE, itemL, 1, NoLook(), Flag(-1)},
        {635, "GetCheck, checked", Item(), TVM_GETITEMSTATE, item, TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2),
         NoLook(), Flag(-1)},
        {635, "GetCheck, unchecked", Item(), TVM_GETITEMSTATE, item, TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1),
         NoLook(), Flag(0)},
        {635, "GetCheck, no check box", Item(), TVM_GETITEMSTATE, item, TVIS_STATEIMAGEMASK, 0, NoLook(), Flag(-1)},
        {636, "GetChildItem", Item(), TVM_GETNEXTITEM, TVGN_CHILD, itemL, 0x55, NoLook(), Ptr(0x55)},
        {637, "GetCount", None(), TVM_GETCOUNT, 0, 0, 12, NoLook(), U4(12)},
        {638, "GetDropHilightItem", None(), TVM_GETNEXTITEM, TVGN_DROPHILITE, 0, 0x56, NoLook(), Ptr(0x56)},
        {639, "GetEditControl", None(), TVM_GETEDITCONTROL, 0, 0, 0x57, NoLook(), Ptr(0x57)},
        {640, "GetFirstVisibleItem", None(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0, 0x58, NoLook(), Ptr(0x58)},
        {641, "GetIndent", None(), TVM_GETINDENT, 0, 0, 19, NoLook(), U4(19)},
        {642, "GetISearchString", None(), TVM_GETISEARCHSTRINGW, 0, kAnyLParam, 3,
         [](LPARAM lp) { ASSERT_TRUE(lp); },
         [](Bag& b) {
             // The length comes back signed here, unlike GetCount and GetIndent, whose rows use U4
             // and demand VT_UI4.
             EXPECT_EQ(b.GetVT(L"Result"), VT_I4);
             EXPECT_EQ(b.GetI4(L"Result"), 3);
         }},
        {643, "GetItem", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Mask", UI4(0x7F)); }, TVM_GETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) {
             // The checks down to cchTextMax cover what the command sends. The writes after them
             // are the control's reply, each with a different number where it matters, so that
             // crossed fields show up in the bag.
             TVITEMW& r = Record<TVITEMW>(lp);
             EXPECT_EQ(r.hItem, kItem);
             // The caller's mask must reach the message unchanged.
             EXPECT_EQ(r.mask, 0x7Fu);
             EXPECT_EQ(r.cchTextMax, 4096);
             Fill(r.pszText, r.cchTextMax, L"Hello");
             r.state = 5;
             r.iImage = 3;
             r.iSelectedImage = 4;
             r.cChildren = 1;
             r.lParam = 0x77;
         },
         [](Bag& b) {
             EXPECT_EQ(b.GetUI4(L"State"), 5u);
             // The reply leaves stateMask alone, so only the type of this entry is checked, not
             // its value.
             EXPECT_EQ(b.GetVT(L"StateMask"), VT_UI4);
             EXPECT_EQ(b.GetStr(L"Text"), L"Hello");
             // The buffer size that was sent comes back as an entry of its own, even though the
             // text is only five characters long.
             EXPECT_EQ(b.GetI4(L"TextMax"), 4096);
             EXPECT_EQ(b.GetI4(L"Image"), 3);
             EXPECT_EQ(b.GetI4(L"SelectImage"), 4);
             EXPECT_EQ(b.GetI4(L"Children"), 1);
             EXPECT_EQ(PtrEntry(b, L"LParam"), 0x77u);
             ResultFlag(b, -1);
         }},
        {644, "GetItemEx", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Mask", UI4(0xFF)); }, TVM_GETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) {
             // The same message as GetItem, but the command must pass the longer record: iIntegral
             // lies beyond the end of TVITEMW, and writing it into the shorter one would overrun
             // it.
             TVITEMEXW& r = Record(lp);
             EXPECT_EQ(r.hItem, kItem);
             Fill(r.pszText, r.cchTextMax, L"World");
             r.iSelectedImage = 6;
             r.iIntegral = 2;
         },
         [](Bag& b) {
             // The entry names differ from those of GetItem: String instead of Text, and
             // SelectedImage instead of SelectImage. Callers depend on these names, so the two
             // commands cannot share one set.
             EXPECT_EQ(b.GetStr(L"String"), L"World");
             EXPECT_EQ(b.GetI4(L"SelectedImage"), 6);
             EXPECT_EQ(b.GetI4(L"Integral"), 2);
             ResultFlag(b, -1);
         }},
        {645, "GetItemData", Item(), TVM_GETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record<TVITEMW>(lp).mask, static_cast<UINT>(TVIF_PARAM));
             // The refused row after this one writes the same 0x99 but answers 0, and then expects
             // a null Result. The record's content counts only when the message succeeded.
             Record<TVITEMW>(lp).lParam = 0x99;
         },
         Ptr(0x99)},
        {645, "GetItemData, refused", Item(), TVM_GETITEMW, 0, kAnyLParam, 0,
         [](LPARAM lp) { Record<TVITEMW>(lp).lParam = 0x99; }, Ptr(0)},
        {646, "GetItemImage", Item(), TVM_GETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             TVITEMW& r = Record<TVITEMW>(lp);
             // The bag has no Mask entry here. The command must choose the bits itself, and ask
             // for both images in one message.
             EXPECT_EQ(r.mask, static_cast<UINT>(TVIF_IMAGE | TVIF_SELECTEDIMAGE));
             r.iImage = 7;
             r.iSelectedImage = 8;
         },
         [](Bag& b) {
             EXPECT_EQ(b.GetI4(L"Image"), 7);
             EXPECT_EQ(b.GetI4(L"SelectImage"), 8);
             ResultFlag(b, -1);
         }},
        {647, "GetItemRect, text only", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"TextOnly", I2Bool(true)); },
         TVM_GETITEMRECT, TRUE, kAnyLParam, 1,
         [](LPARAM lp) {
             // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it is
             // to fill. It must be read before the reply overwrites it. memcpy copies the bytes
             // without treating a RECT as a handle; in a 64-bit build the handle covers both left
             // and top.
             HTREEITEM first = nullptr;
             std::memcpy(&first, reinterpret_cast<void*>(lp), sizeof(first));
             EXPECT_EQ(first, kItem);
             *reinterpret_cast<RECT*>(lp) = RECT{10, 20, 110, 40};
         },
         [](Bag& b) {
             EXPECT_EQ(b.GetI4(L"Left"), 10);
             EXPECT_EQ(b.GetI4(L"Top"), 20);
             // The rectangle's right and bottom edges become sizes: 110 - 10 gives a width of 100,
             // and 40 - 20 a height of 20.
             EXPECT_EQ(b.GetI4(L"Width"), 100);
             EXPECT_EQ(b.GetI4(L"Height"), 20);
             ResultFlag(b, -1);
         }},
        {647, "GetItemRect, whole row", Item(), TVM_GETITEMRECT, FALSE, kAnyLParam, 0, NoLook(), Flag(0)},
        {648, "GetItemState", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"StateMask", I4(TVIS_BOLD)); },
         TVM_GETITEMSTATE, item, TVIS_BOLD, TVIS_BOLD, NoLook(), U4(TVIS_BOLD)},
        {649, "GetItemText", Item(), TVM_GETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             TVITEMW& r = Record<TVITEMW>(lp);
             EXPECT_EQ(r.mask, static_cast<UINT>(TVIF_TEXT));
             EXPECT_EQ(r.cchTextMax, 4096);
             // The buffer must start out as an empty string, so that it is readable even if the
             // control writes nothing into it.
             EXPECT_EQ(r.pszText[0], 0);
             Fill(r.pszText, r.cchTextMax, L"Line");
         },
         [](Bag& b) {
             EXPECT_EQ(b.GetStr(L"String"), L"Line");
             ResultFlag(b, -1);
         }},
        {649, "GetItemText, refused", Item(), TVM_GETITEMW, 0, kAnyLParam, 0,
         [](LPARAM lp) { Fill(Record<TVITEMW>(lp).pszText, 8, L"Stale"); },
         [](Bag& b) {
             // The spy did put "Stale" into the buffer, yet the answer was 0. The command must
             // then hand back an empty text, not what the buffer happens to hold.
             EXPECT_EQ(b.GetStr(L"String"), L"");
             ResultFlag(b, 0);
         }},
        {650, "GetItemWholeText", Item(), TVM_GETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             // The first try uses a buffer of 256 characters. "Short" clearly fits, so one message
             // must be enough; the test allows exactly one call per row. Growing the buffer for
             // longer text is tested on the real control further down.
             EXPECT_EQ(Record<TVITEMW>(lp).cchTextMax, 256);
             Fill(Record<TVITEMW>(lp).pszText, 256, L"Short");
         },
         [](Bag& b) {
             EXPECT_EQ(b.GetStr(L"String"), L"Short");
             ResultFlag(b, -1);
         }},
        {651, "GetLastVisibleItem", None(), TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0, 0x59, NoLook(), Ptr(0x59)},
        {652, "GetNextItem", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Code", UI4(TVGN_NEXT)); }, TVM_GETNEXTITEM,
         TVGN_NEXT, itemL, 0x5A, NoLook(), Ptr(0x5A)},
        {654, "GetNextSiblingItem", Item(), TVM_GETNEXTITEM, TVGN_NEXT, itemL, 0x5B, NoLook(), Ptr(0x5B)},
        {655, "GetNextVisibleItem", Item(), TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, itemL, 0x5C, NoLook(), Ptr(0x5C)},
        {656, "GetParentItem", Item(), TVM_GETNEXTITEM, TVGN_PARENT, itemL, 0x5D, NoLook(), Ptr(0x5D)},
        {657, "GetPrevSiblingItem", Item(), TVM_GETNEXTITEM, TVGN_PREVIOUS, itemL, 0x5E, NoLook(), Ptr(0x5E)},
        {658, "GetPrevVisibleItem", Item(), TVM_GETNEXTITEM, TVGN_PREVIOUSVISIBLE, itemL, 0x5F, NoLook(),
         Ptr(0x5F)},
        {659, "GetRootItem", None(), TVM_GETNEXTITEM, TVGN_ROOT, 0, 0x60, NoLook(), Ptr(0x60)},
        {661, "GetSelectedItem", None(), TVM_GETNEXTITEM, TVGN_CARET, 0, 0x61, NoLook(), Ptr(0x61)},
        {662, "GetVisibleCount", None(), TVM_GETVISIBLECOUNT, 0, 0, 9, NoLook(), U4(9)},
        {663, "InsertItem with images",
         [](Bag& b) {
             b.Set(L"String", Bstr(L"New")).Set(L"Image", I4(2)).Set(L"SelectedImage", I4(3));
             b.SetPtr(L"Parent", kParent).SetPtr(L"InsertAfter", kAfter);
         },
         TVM_INSERTITEMW, 0, kAnyLParam, 0x62,
         [](LPARAM lp) {
             const TVINSERTSTRUCTW& r = *reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
             EXPECT_EQ(r.hParent, kParent);
             EXPECT_EQ(r.hInsertAfter, kAfter);
             // No mask was given, so these three bits come from the command itself. Without the
             // image bits the control would ignore the two image numbers.
             EXPECT_EQ(r.item.mask, static_cast<UINT>(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE));
             EXPECT_STREQ(r.item.pszText, L"New");
             EXPECT_EQ(r.item.iImage, 2);
             EXPECT_EQ(r.item.iSelectedImage, 3);
         },
         Ptr(0x62)},
        {664, "InsertItem text", [](Bag& b) { b.Set(L"String", Bstr(L"Plain")).SetPtr(L"Parent", kParent); },
         TVM_INSERTITEMW, 0, kAnyLParam, 0x63,
         [](LPARAM lp) {
             const TVINSERTSTRUCTW& r = *reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
             EXPECT_EQ(r.hParent, kParent);
             // The shorter insert must not claim image fields. InsertAfter was left out of the bag
             // as well, and this row makes no demand on what is sent for it.
             EXPECT_EQ(r.item.mask, static_cast<UINT>(TVIF_TEXT));
             EXPECT_STREQ(r.item.pszText, L"Plain");
         },
         Ptr(0x63)},
        {665, "InsertItem every field",
         [](Bag& b) {
             b.Set(L"Mask", UI4(TVIF_TEXT | TVIF_STATE | TVIF_PARAM)).Set(L"String", Bstr(L"Full"));
             b.Set(L"State", UI4(TVIS_BOLD)).Set(L"StateMask", UI4(TVIS_BOLD)).SetPtr(L"LParam", kData);
             // Both images are set although the Mask above has no image bits.
             b.Set(L"Image", I4(1)).Set(L"SelectedImage", I4(2)).SetPtr(L"Parent", kParent);
         },
         TVM_INSERTITEMW, 0, kAnyLParam, 0x64,
         [](LPARAM lp) {
             const TVINSERTSTRUCTW& r = *reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
             EXPECT_EQ(r.item.mask, static_cast<UINT>(TVIF_TEXT | TVIF_STATE | TVIF_PARAM));
             EXPECT_STREQ(r.item.pszText, L"Full");
             EXPECT_EQ(r.item.state, static_cast<UINT>(TVIS_BOLD));
             EXPECT_EQ(r.item.stateMask, static_cast<UINT>(TVIS_BOLD));
             EXPECT_EQ(r.item.lParam, reinterpret_cast<LPARAM>(kData));
             // The images are copied into the record regardless of the mask. That does no harm,
             // since the control reads only the fields whose bits are set.
             EXPECT_EQ(r.item.iImage, 1);
             EXPECT_EQ(r.item.iSelectedImage, 2);
         },
         Ptr(0x64)},
        {666, "ItemHasChildren", Item(), TVM_GETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record<TVITEMW>(lp).mask, static_cast<UINT>(TVIF_CHILDREN));
             // Any nonzero child count means yes: 2 must come out as -1, not as 2.
             Record<TVITEMW>(lp).cChildren = 2;
         },
         Flag(-1)},
        {670, "RemoveInsertMark", None(), TVM_SETINSERTMARK, FALSE, 0, 1, NoLook(), Flag(-1)},
        {671, "Select", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Code", UI4(TVGN_DROPHILITE)); }, TVM_SELECTITEM,
         TVGN_DROPHILITE, itemL, 1, NoLook(), Flag(-1)},
        {672, "SelectDropTarget", Item(), TVM_SELECTITEM, TVGN_DROPHILITE, itemL, 1, NoLook(), Flag(-1)},
        {673, "SelectItem", Item(), TVM_SELECTITEM, TVGN_CARET, itemL, 1, NoLook(), Flag(-1)},
        {674, "SelectSetFirstVisible", Item(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, itemL, 0, NoLook(), Flag(0)},
        {675, "SetCheck", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Check", I2Bool(true)); }, TVM_SETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).hItem, kItem);
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_STATE));
             // The check state is a state image index kept in bits 12 to 15: index 2, or 0x2000,
             // is checked and index 1, or 0x1000, is unchecked. The next row passes a plain 1 as
             // Check and expects index 1, so a 1 is not taken for true. GetCheck reads the same
             // bits, and its row without a check box, index 0, expects -1.
             EXPECT_EQ(Record(lp).state, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
             // Limits the change to the state image bits, so that other states of the item, such
             // as bold or expanded, are kept.
             EXPECT_EQ(Record(lp).stateMask, static_cast<UINT>(TVIS_STATEIMAGEMASK));
         },
         Flag(-1)},
        {675, "SetCheck, 1 unchecks", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Check", I2(1)); }, TVM_SETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) { EXPECT_EQ(Record(lp).state, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1))); }, Flag(-1)},
        {676, "SetImageList",
         [](Bag& b) { b.SetPtr(L"ImageList", kData).Set(L"ImageListType", I4(TVSIL_STATE)); }, TVM_SETIMAGELIST,
         TVSIL_STATE, reinterpret_cast<LPARAM>(kData), 0x65, NoLook(), Ptr(0x65)},
        {677, "SetIndent", [](Bag& b) { b.Set(L"Indent", UI4(24)); }, TVM_SETINDENT, 24, 0, 0, NoLook(),
         [](Bag& b) { EXPECT_EQ(b.GetVT(L"Result"), VT_EMPTY); }},
        {678, "SetInsertMark after", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Recurse", I2Bool(true)); },
         TVM_SETINSERTMARK, TRUE, itemL, 1, NoLook(), Flag(-1)},
        {679, "SetItem",
         [](Bag& b) {
             // SetItem reads the same names that GetItem writes, Text, TextMax and SelectImage, so
             // a bag filled by one suits the other.
             b.SetPtr(L"Item", kItem).Set(L"Mask", UI4(TVIF_TEXT | TVIF_CHILDREN)).Set(L"Text", Bstr(L"Renamed"));
             b.Set(L"TextMax", I4(8)).Set(L"Children", I4(1)).Set(L"SelectImage", I4(5));
         },
         TVM_SETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).hItem, kItem);
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_TEXT | TVIF_CHILDREN));
             EXPECT_STREQ(Record(lp).pszText, L"Renamed");
             EXPECT_EQ(Record(lp).cchTextMax, 8);
             EXPECT_EQ(Record(lp).cChildren, 1);
             // Copied although the mask names only text and children, as with the insert that
             // takes every field.
             EXPECT_EQ(Record(lp).iSelectedImage, 5);
         },
         Flag(-1)},
        {680, "SetItem fields",
         [](Bag& b) {
             // This variant takes its text from String instead of Text, and has no TextMax in its
             // bag.
             b.SetPtr(L"Item", kItem).Set(L"Mask", UI4(TVIF_TEXT | TVIF_PARAM)).Set(L"String", Bstr(L"Two"));
             b.SetPtr(L"LParam", kData).Set(L"Image", I4(4));
         },
         TVM_SETITEMW, 0, kAnyLParam, 0,
         [](LPARAM lp) {
             EXPECT_STREQ(Record(lp).pszText, L"Two");
             EXPECT_EQ(Record(lp).lParam, reinterpret_cast<LPARAM>(kData));
             EXPECT_EQ(Record(lp).iImage, 4);
             // With no TextMax entry the length stays 0. The control does not need it when setting
             // text, because the string ends in a zero.
             EXPECT_EQ(Record(lp).cchTextMax, 0);
         },
         Flag(0)},
        {681, "SetItemEx",
         [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Mask", UI4(TVIF_INTEGRAL)).Set(L"Integral", I4(3)); },
         TVM_SETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_INTEGRAL));
             // The field exists only in the extended record, which is why the set rows view the
             // lParam as TVITEMEXW.
             EXPECT_EQ(Record(lp).iIntegral, 3);
         },
         Flag(-1)},
        {682, "SetItemData", [](Bag& b) { b.SetPtr(L"Item", kItem).SetPtr(L"Data", kData); }, TVM_SETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) {
             // Only the data bit may be set. An extra bit would make the control overwrite another
             // property with whatever the record holds.
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_PARAM));
             EXPECT_EQ(Record(lp).lParam, reinterpret_cast<LPARAM>(kData));
         },
         Flag(-1)},
        {683, "SetItemImage", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Image", I4(1)).Set(L"SelectImage", I4(2)); },
         TVM_SETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_IMAGE | TVIF_SELECTEDIMAGE));
             EXPECT_EQ(Record(lp).iImage, 1);
             EXPECT_EQ(Record(lp).iSelectedImage, 2);
         },
         Flag(-1)},
        {684, "SetItemState",
         [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"State", I4(TVIS_BOLD)).Set(L"StateMask", I4(TVIS_BOLD)); },
         TVM_SETITEMW, 0, kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_STATE));
             EXPECT_EQ(Record(lp).state, static_cast<UINT>(TVIS_BOLD));
             // The caller's StateMask goes through as given, unlike in SetCheck, where the command
             // supplies it.
             EXPECT_EQ(Record(lp).stateMask, static_cast<UINT>(TVIS_BOLD));
         },
         Flag(-1)},
        {685, "SetItemText", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"String", Bstr(L"Text")); }, TVM_SETITEMW, 0,
         kAnyLParam, 1,
         [](LPARAM lp) {
             EXPECT_EQ(Record(lp).mask, static_cast<UINT>(TVIF_TEXT));
             EXPECT_STREQ(Record(lp).pszText, L"Text");
         },
         Flag(-1)},
        {686, "SortChildren recursively", [](Bag& b) { b.SetPtr(L"Item", kItem).Set(L"Recurse", I2Bool(true)); },
         TVM_SORTCHILDREN, TRUE, itemL, 1, NoLook(), Flag(-1)},
    };
}

// Adds nothing to the base fixture except a suite name for the command tests.
class TreeViewCommands : public TreeViewTest {};

// One tree serves all rows. This works because each row gets a fresh spy and a fresh bag, so no
// row sees the calls or entries of another.
TEST_F(TreeViewCommands, EachWrapperSendsItsMessageAndWritesTheAnswer) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    for (const CommandRow& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.what);
        // The spy lives for one pass of the loop. Its callback refers to `row`, so it must not
        // outlast that pass.
        MessageSpy spy(tree->m_hWnd, row.msg, row.answer, [&](WPARAM, LPARAM lp) { row.inspect(lp); });
        Bag bag;
        row.entries(bag);
        EXPECT_EQ(tree->Execute(row.id, bag), S_OK);
        // An assertion rather than an expectation, because the next lines index the first call. It
        // also catches a command that sends its message twice.
        ASSERT_EQ(spy.Calls().size(), 1u);
        EXPECT_EQ(spy.Calls()[0].wParam, row.wParam);
        if (row.lParam != kAnyLParam) {
            EXPECT_EQ(spy.Calls()[0].lParam, row.lParam);
        }
        row.check(bag);
    }
}

TEST_F(TreeViewCommands, ANullBagIsNotHandledAndSendsNothing) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    testsupport::MessageRecorder recorder;
    // TV_FIRST is 0x1100, so this keeps 0x1100 to 0x11FF, the tree view's own messages. Anything
    // else the window receives meanwhile, such as painting, must not fail the test.
    recorder.SetFilter([](UINT msg) { return msg >= TV_FIRST && msg < TV_FIRST + 0x100; });
    recorder.Watch(tree->m_hWnd);
    // Runs over the ids in sequence rather than over the table, so that commands without a row are
    // covered too.
    for (long id = T::kCmdAddImage; id <= T::kCmdSortChildren; ++id) {
        if (id == 653 || id == 660) continue;  // not the tree's
        SCOPED_TRACE(id);
        // The two image commands report a null bag with a different code from the rest, and
        // callers can tell the difference.
        const HRESULT wanted = (id == T::kCmdAddImage || id == T::kCmdSetImageList) ? E_POINTER : STG_E_INVALIDPARAMETER;
        EXPECT_EQ(tree->Execute(id, nullptr), wanted);
    }
    // Checked once after the loop, so a message from any of the commands fails here, with the dump
    // to show which.
    EXPECT_TRUE(recorder.Messages().empty()) << recorder.Dump();
}

TEST_F(TreeViewCommands, TheEmptyCommandsAnswerAndTheUnimplementedOneIsNotHandled) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    Bag bag;
    EXPECT_EQ(tree->Execute(667, bag), S_OK);
    EXPECT_EQ(tree->Execute(668, bag), S_OK);
    EXPECT_EQ(tree->Execute(669, bag), E_NOTIMPL);
    // Starts as success, so that the E_NOTIMPL below must have been written by the call.
    HRESULT hr = S_OK;
    // Execute shows only the code. The call underneath must also return false, the sign that the
    // command was not handled.
    EXPECT_FALSE(tree->ProcessExecuteCommand(669, bag, hr));
    EXPECT_EQ(hr, E_NOTIMPL);
}

// ---- end to end ---------------------------------------------------------------

HTREEITEM InsertThrough(T* tree, const wchar_t* text, HTREEITEM parent = nullptr) {
    // Inserts through the command and returns the new item's handle. With a null parent the Parent
    // entry is left out altogether, which gives a top-level item.
    Bag bag;
    bag.Set(L"String", Bstr(text));
    if (parent) bag.SetPtr(L"Parent", parent);
    EXPECT_EQ(tree->Execute(T::kCmdInsertItemText, bag), S_OK);
    return static_cast<HTREEITEM>(testsupport::GetPointerEntry(bag, L"Result"));
}

TEST_F(TreeViewCommands, InsertReadSelectAndExpandOnTheControl) {
    T* tree = MakeTree({0, 0, 200, 150}, [](Bag& b) { b.Set(L"HasButton", I2Bool(true)); });
    ASSERT_TRUE(tree);
    const HTREEITEM folder = InsertThrough(tree, L"Folder");
    // 2000 characters and a closing "!" make 2001, well beyond the first buffer of 256, so the
    // whole-text command has to fetch again. The "!" shows whether the very last character
    // survived.
    const std::wstring longText(2000, L'x');
    const HTREEITEM child = InsertThrough(tree, (longText + L"!").c_str(), folder);
    ASSERT_TRUE(folder && child);
    // Asked of the control directly, so the count does not depend on the commands under test.
    EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETCOUNT, 0, 0), 2);

    Bag text;
    text.SetPtr(L"Item", folder);
    ASSERT_EQ(tree->Execute(T::kCmdGetItemText, text), S_OK);
    EXPECT_EQ(text.GetStr(L"String"), L"Folder");

    // The whole text, however long.
    Bag whole;
    whole.SetPtr(L"Item", child);
    ASSERT_EQ(tree->Execute(T::kCmdGetItemWholeText, whole), S_OK);
    EXPECT_EQ(whole.GetStr(L"String"), longText + L"!");
    ResultFlag(whole, -1);

    // The folder needs its child by now, because the control does not expand an item that has no
    // children.
    Bag expand;
    expand.SetPtr(L"Item", folder).Set(L"Code", UI4(TVE_EXPAND));
    ASSERT_EQ(tree->Execute(T::kCmdExpand, expand), S_OK);
    EXPECT_EQ(tvtest::State(tree->m_hWnd, folder, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));

    Bag select;
    select.SetPtr(L"Item", child);
    ASSERT_EQ(tree->Execute(T::kCmdSelectItem, select), S_OK);
    Bag selected;
    // Reads the selection back through the matching command, so the pair is checked against the
    // control's real state instead of a spy's answer.
    ASSERT_EQ(tree->Execute(T::kCmdGetSelectedItem, selected), S_OK);
    EXPECT_EQ(testsupport::GetPointerEntry(selected, L"Result"), child);

    Bag parentOf;
    parentOf.SetPtr(L"Item", child);
    ASSERT_EQ(tree->Execute(T::kCmdGetParentItem, parentOf), S_OK);
    EXPECT_EQ(testsupport::GetPointerEntry(parentOf, L"Result"), folder);

    // A mask of 0 answers 0 whatever the state.
    Bag none;
    none.SetPtr(L"Item", child).Set(L"StateMask", I4(0));
    ASSERT_EQ(tree->Execute(T::kCmdGetItemState, none), S_OK);
    EXPECT_EQ(none.GetUI4(L"Result"), 0u);
}

TEST_F(TreeViewCommands, CheckStateWithAndWithoutCheckBoxes) {
    T* plain = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(plain);
    Bag get;
    // The tree was made without CheckBox, so the item has no state image. The expected -1 is the
    // same as in the table's row for that case.
    get.SetPtr(L"Item", InsertThrough(plain, L"No box"));
    ASSERT_EQ(plain->Execute(T::kCmdGetCheck, get), S_OK);
    ResultFlag(get, -1);

    T* boxed = MakeTree({0, 0, 200, 150}, [](Bag& b) { b.Set(L"CheckBox", I2Bool(true)); });
    ASSERT_TRUE(boxed);
    const HTREEITEM item = InsertThrough(boxed, L"Box");
    // True comes first because a new item starts unchecked: checking it proves that a change took
    // place, and false then proves the way back.
    for (bool check : {true, false}) {
        SCOPED_TRACE(check);
        Bag set;
        set.SetPtr(L"Item", item).Set(L"Check", I2Bool(check));
        ASSERT_EQ(boxed->Execute(T::kCmdSetCheck, set), S_OK);
        Bag read;
        read.SetPtr(L"Item", item);
        ASSERT_EQ(boxed->Execute(T::kCmdGetCheck, read), S_OK);
        ResultFlag(read, check ? -1 : 0);
    }
}

// ---- image lists ------------------------------------------------------------------

// A 24-bit BMP of one colour in the temporary folder, deleted with the object.
class SolidBmp {
public:
    SolidBmp(int width, int height, COLORREF colour) {
        wchar_t dir[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, dir);
        // The process id keeps test processes running side by side apart. Within one process the
        // name is fixed, so only one SolidBmp may exist at a time. GetTempPathW returns a path
        // ending in a backslash, so the name can be appended directly.
        path_ = std::wstring(dir) + L"tree_" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
        // BMP rows are padded to a multiple of 4 bytes. A width of 16 needs 48 bytes and stays at
        // 48; a width of 5 needs 15 and becomes 16. The padding is zero, as the vector starts out
        // zeroed.
        const int stride = (width * 3 + 3) & ~3;
        std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                BYTE* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
                // A 24-bit BMP stores blue first, then green, then red, the reverse of the order
                // in RGB().
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        BITMAPINFOHEADER info{};
        info.biSize = sizeof(info);
        info.biWidth = width;
        // A positive height means rows are stored from the bottom up. With a single colour the
        // order makes no visible difference.
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        info.biSizeImage = static_cast<DWORD>(pixels.size());
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        // The pixels begin right after the two headers, 14 + 40 = 54 bytes in. This holds only
        // while the writes below keep that order with nothing in between. A 16 by 16 image has 768
        // bytes of pixels, 822 in all.
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, &file, sizeof(file), &written, nullptr);
        WriteFile(h, &info, sizeof(info), &written, nullptr);
        WriteFile(h, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
        // The file was opened without sharing, so it must be closed before anything else can load
        // it.
        CloseHandle(h);
    }
    ~SolidBmp() { DeleteFileW(path_.c_str()); }
    // The pointer belongs to the object and is good only while that lives.
    const wchar_t* Path() const { return path_.c_str(); }

private:
    std::wstring path_;
};

// Returns the command's code only. A file that does not load also gives S_OK, so tests look at the
// list to learn whether an image was added.
HRESULT AddImage(T* tree, const wchar_t* path) {
    Bag bag;
    bag.Set(L"Image", Bstr(path));
    return tree->Execute(T::kCmdAddImage, bag);
}
// Asks the control which list it is using, which may differ from the tree's own list.
HIMAGELIST NormalList(T* tree) {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(tree->m_hWnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
}

TEST_F(TreeViewCommands, ImagesFromBmpAndPngFilesFillTheOwnListWhichIsTheNormalList) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    SolidBmp bmp(16, 16, RGB(200, 0, 0));
    SolidImage png(L"tree", 16, 16, RGB(0, 0, 200));
    ASSERT_TRUE(png.Saved());
    // The own list is made on demand, so a new tree has none.
    EXPECT_FALSE(tree->OwnImageList());

    // A file that does not load leaves everything as it was, no list made.
    EXPECT_EQ(AddImage(tree, L"C:\\no\\such\\image.png"), S_OK);
    EXPECT_FALSE(tree->OwnImageList());

    EXPECT_EQ(AddImage(tree, bmp.Path()), S_OK);
    const HIMAGELIST own = tree->OwnImageList();
    ASSERT_TRUE(own);
    EXPECT_EQ(NormalList(tree), own);
    EXPECT_EQ(AddImage(tree, png.Path()), S_OK);
    // The second image must join the existing list. A new list would leave the control with a
    // stale handle, or lose the first image.
    EXPECT_EQ(tree->OwnImageList(), own);
    EXPECT_EQ(ImageList_GetImageCount(own), 2);

    // A list set otherwise is replaced by the own one again, even by a file
    // that does not load.
    SendMessageW(tree->m_hWnd, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    EXPECT_EQ(AddImage(tree, L"C:\\no\\such\\image.png"), S_OK);
    EXPECT_EQ(NormalList(tree), own);
    EXPECT_EQ(ImageList_GetImageCount(own), 2);

    Bag empty;
    EXPECT_EQ(tree->Execute(T::kCmdRemoveAllImages, empty), S_OK);
    EXPECT_EQ(ImageList_GetImageCount(own), 0);
    // Removing all images empties the list but keeps it, so the handle the control holds stays
    // valid.
    EXPECT_EQ(tree->OwnImageList(), own);
}

TEST_F(TreeViewCommands, RemovingImagesWithoutAnOwnListDoesNothing) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    Bag bag;
    EXPECT_EQ(tree->Execute(T::kCmdRemoveAllImages, bag), S_OK);
    // The command must not create a list merely to empty it.
    EXPECT_FALSE(tree->OwnImageList());
}

TEST_F(TreeViewCommands, AListHandedInStaysTheCallersAndTheOwnListIsDestroyedOnce) {
    // The test owns this list and destroys it at the end. Two images go in, while the tree's own
    // list gets one.
    const HIMAGELIST callers = ImageList_Create(16, 16, ILC_COLOR24, 0, 4);
    ASSERT_TRUE(callers);
    {
        // The inner block deletes this file before the second SolidBmp below is made under the
        // same name.
        SolidBmp bmp(16, 16, RGB(0, 150, 0));
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, bmp.Path(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_TRUE(bitmap);
        ImageList_Add(callers, bitmap, nullptr);
        ImageList_Add(callers, bitmap, nullptr);
        // ImageList_Add copies the pixels, so the bitmap can go once both images are in.
        DeleteObject(bitmap);
    }
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    SolidBmp bmp(16, 16, RGB(200, 0, 0));
    ASSERT_EQ(AddImage(tree, bmp.Path()), S_OK);
    const HIMAGELIST own = tree->OwnImageList();
    ASSERT_TRUE(own);

    Bag set;
    set.SetPtr(L"ImageList", callers).Set(L"ImageListType", I4(TVSIL_NORMAL));
    ASSERT_EQ(tree->Execute(T::kCmdSetImageList, set), S_OK);
    // The command returns the list it replaced, here the own one, because AddImage had attached
    // it.
    EXPECT_EQ(testsupport::GetPointerEntry(set, L"Result"), own);
    EXPECT_EQ(NormalList(tree), callers);
    // The own list stays the component's, the caller's is left alone.
    EXPECT_EQ(tree->OwnImageList(), own);
    Bag empty;
    ASSERT_EQ(tree->Execute(T::kCmdRemoveAllImages, empty), S_OK);
    // The caller's list is the attached one at this point, so emptying whatever list the control
    // uses would bring this count to 0.
    EXPECT_EQ(ImageList_GetImageCount(callers), 2);

    // Destroying the tree must not take the attached list along. The count and the successful
    // ImageList_Destroy afterwards show that it is still alive and not yet destroyed.
    Destroy(tree);
    EXPECT_EQ(ImageList_GetImageCount(callers), 2);
    EXPECT_TRUE(ImageList_Destroy(callers));
}

TEST_F(TreeViewCommands, CreatingAndDestroyingTreesWithOwnImagesLeaksNoGdiObjects) {
    SolidImage png(L"tree_gdi", 16, 16, RGB(0, 0, 200));
    ASSERT_TRUE(png.Saved());
    // The first trees fill the system's caches.
    for (int i = 0; i < 2; ++i) {
        T* warm = MakeTree({0, 0, 200, 150});
        ASSERT_TRUE(warm);
        AddImage(warm, png.Path());
        tvtest::Insert(warm->m_hWnd, TVI_ROOT, L"Item");
        // Makes the tree draw, so that objects first created while painting exist before counting
        // starts.
        testsupport::CapturePrintClient(warm->m_hWnd);
        Destroy(warm);
    }
    // Messages still waiting may create or free GDI objects, so the queue is emptied before the
    // starting count is taken, and again before the final one.
    testsupport::PumpPending();
    testsupport::GdiObjectCounter gdi;
    for (int i = 0; i < 100; ++i) {
        T* tree = MakeTree({0, 0, 200, 150});
        ASSERT_TRUE(tree);
        // The first call makes the own list and the second adds to it, so both paths are part of
        // the count.
        AddImage(tree, png.Path());
        AddImage(tree, png.Path());
        tvtest::Insert(tree->m_hWnd, TVI_ROOT, L"Item");
        testsupport::CapturePrintClient(tree->m_hWnd);
        Destroy(tree);
    }
    testsupport::PumpPending();
    // Over 100 rounds, a leak of one object per tree would show as a difference of 100, so even a
    // small leak cannot pass for noise.
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
}

}  // namespace
