// IListBoxComponent through its table, slot by slot: each message slot
// sends its message with the given parameters to the box's window and
// answers what the control answers; without a window nothing is sent. And
// the component's interfaces as QueryInterface hands them out.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_box_test_support.h"

namespace {

using lbtest::C;
using lbtest::ListBoxTest;
using testsupport::CallSlot;
using testsupport::MessageSpy;

// The buffers and arrays the slots are handed, at addresses the rows know.
int g_items[8];
wchar_t g_buffer[64];
RECT g_rect;
int g_stops[3] = {10, 20, 30};
const int g_each = 16;
// Receives ItemFromPoint's second result. The tests that run the rows set it beforehand to the
// opposite of what they expect, FALSE with a window and TRUE without, so a slot that does not
// write it is caught.
BOOL g_outside = FALSE;
const wchar_t kText[] = L"Gamma";

// One message slot: the call through the table, and the message it sends.
struct SlotRow {
    // Position in the interface's function table. The rows leave out 0 to 4, which belong to the
    // object itself, and 40, which stores a text and sends no message; 48 has two rows.
    int slot;
    const char* name;
    std::function<LRESULT(void*)> call;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // What the slot answers when the control answers kAnswer.
    LRESULT expected;
};

// Wider than 16 bits, so a slot that cut its answer down to a word would give 0x2345 and fail the
// comparison.
constexpr LRESULT kAnswer = 0x00012345;

// Binds one slot call. The arguments are copied into the closure and their types are deduced from
// the row, which is why rows write UINT(30) or LCID(0x0407) where a plain literal would be passed
// as int. Arrays decay to pointers, so only the address of g_items or kText is kept.
template <class R = LRESULT, class... A>
std::function<LRESULT(void*)> Slot(int slot, A... args) {
    // The C-style cast has to serve each R the rows use: a void* needs a reinterpretation and a
    // UINT a widening, and neither static_cast nor reinterpret_cast alone does both.
    return [=](void* iface) { return (LRESULT)(CallSlot<R>(iface, slot, args...)); };
}

LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }

// Each row pairs the arguments in the slot's order with the parameters in the message's order, and
// the two can differ: SetSel takes (3, TRUE) but sends TRUE in wParam and 3 in lParam.
// SelItemRange has no parameter left for its flag, so the direction carries it: selecting 2 to 5
// sends 2, 5 and clearing sends 5, 2. The single-value SetTabStops sends a count of 1 with the
// address of that value.
std::vector<SlotRow> MessageSlots() {
    return {
        {5, "GetCount", Slot(5), LB_GETCOUNT, 0, 0, kAnswer},
        {6, "SetCount", Slot(6, 9), LB_SETCOUNT, 9, 0, kAnswer},
        {7, "GetHorzExtent", Slot(7), LB_GETHORIZONTALEXTENT, 0, 0, kAnswer},
        {8, "SetHorzExtent", Slot(8, 300), LB_SETHORIZONTALEXTENT, 300, 0, kAnswer},
        {9, "GetTopIndex", Slot(9), LB_GETTOPINDEX, 0, 0, kAnswer},
        {10, "SetTopIndex", Slot(10, 4), LB_SETTOPINDEX, 4, 0, kAnswer},
        {11, "GetLocale", Slot(11), LB_GETLOCALE, 0, 0, kAnswer},
        {12, "SetLocale", Slot(12, LCID(0x0407)), LB_SETLOCALE, 0x0407, 0, kAnswer},
        {13, "GetCurSel", Slot(13), LB_GETCURSEL, 0, 0, kAnswer},
        {14, "SetCurSel", Slot(14, 2), LB_SETCURSEL, 2, 0, kAnswer},
        {15, "GetSel", Slot(15, 3), LB_GETSEL, 3, 0, kAnswer},
        {16, "SetSel", Slot(16, 3, BOOL(TRUE)), LB_SETSEL, TRUE, 3, kAnswer},
        {17, "GetSelCount", Slot(17), LB_GETSELCOUNT, 0, 0, kAnswer},
        {18, "GetSelItems", Slot(18, 8, g_items), LB_GETSELITEMS, 8, P(g_items), kAnswer},
        {19, "GetAnchorIndex", Slot(19), LB_GETANCHORINDEX, 0, 0, kAnswer},
        {20, "SetAnchorIndex", Slot(20, 1), LB_SETANCHORINDEX, 1, 0, kAnswer},
        {21, "GetCaretIndex", Slot(21), LB_GETCARETINDEX, 0, 0, kAnswer},
        {22, "SetCaretIndex", Slot(22, 2, BOOL(TRUE)), LB_SETCARETINDEX, 2, MAKELPARAM(TRUE, 0), kAnswer},
        {23, "GetItemData", Slot(23, 1), LB_GETITEMDATA, 1, 0, kAnswer},
        {24, "SetItemData", Slot(24, 1, DWORD_PTR(0xBEEF)), LB_SETITEMDATA, 1, 0xBEEF, kAnswer},
        {25, "GetItemDataPtr", Slot<void*>(25, 1), LB_GETITEMDATA, 1, 0, kAnswer},
        {26, "SetItemDataPtr", Slot(26, 1, static_cast<void*>(g_items)), LB_SETITEMDATA, 1, P(g_items), kAnswer},
        {27, "GetItemRect", Slot(27, 2, &g_rect), LB_GETITEMRECT, 2, P(&g_rect), kAnswer},
        {28, "GetText", Slot(28, 2, g_buffer), LB_GETTEXT, 2, P(g_buffer), kAnswer},
        {29, "GetTextLen", Slot(29, 2), LB_GETTEXTLEN, 2, 0, kAnswer},
        {30, "GetItemHeight", Slot(30, 2), LB_GETITEMHEIGHT, 2, 0, kAnswer},
        {31, "SetItemHeight", Slot(31, 2, UINT(30)), LB_SETITEMHEIGHT, 2, MAKELPARAM(30, 0), kAnswer},
        {32, "SetColumnWidth", Slot(32, 80), LB_SETCOLUMNWIDTH, 80, 0, kAnswer},
        {33, "SetTabStops(each)", Slot(33, &g_each), LB_SETTABSTOPS, 1, P(&g_each), kAnswer},
        {34, "SetTabStops()", Slot(34), LB_SETTABSTOPS, 0, 0, kAnswer},
        {35, "SetTabStops(array)", Slot(35, 3, g_stops), LB_SETTABSTOPS, 3, P(g_stops), kAnswer},
        {36, "InitStorage", Slot(36, 100, UINT(4096)), LB_INITSTORAGE, 100, 4096, kAnswer},
        {37, "ResetContent", Slot(37), LB_RESETCONTENT, 0, 0, kAnswer},
        // The item in the low word of the answer; outside from the high word.
        {38, "ItemFromPoint", Slot<UINT>(38, POINT{12, 34}, &g_outside), LB_ITEMFROMPOINT, 0, MAKELPARAM(12, 34),
         0x2345},
        {39, "AddString", Slot(39, kText), LB_ADDSTRING, 0, P(kText), kAnswer},
        {41, "DeleteString", Slot(41, 3), LB_DELETESTRING, 3, 0, kAnswer},
        {42, "InsertString", Slot(42, 1, kText), LB_INSERTSTRING, 1, P(kText), kAnswer},
        {43, "Dir", Slot(43, UINT(DDL_READWRITE), kText), LB_DIR, DDL_READWRITE, P(kText), kAnswer},
        {44, "AddFile", Slot(44, kText), LB_ADDFILE, 0, P(kText), kAnswer},
        {45, "FindString", Slot(45, -1, kText), LB_FINDSTRING, WPARAM(-1), P(kText), kAnswer},
        {46, "FindStringExact", Slot(46, 0, kText), LB_FINDSTRINGEXACT, 0, P(kText), kAnswer},
        {47, "SelectString", Slot(47, -1, kText), LB_SELECTSTRING, WPARAM(-1), P(kText), kAnswer},
        {48, "SelItemRange(select)", Slot(48, BOOL(TRUE), 2, 5), LB_SELITEMRANGEEX, 2, 5, kAnswer},
        {48, "SelItemRange(clear)", Slot(48, BOOL(FALSE), 2, 5), LB_SELITEMRANGEEX, 5, 2, kAnswer},
    };
}

// The interface as a caller gets it.
IListBoxComponent* ListBoxOf(C* box) {
    // Null means the query failed. On success the caller owns the reference that came with the
    // pointer, so each test ends with iface->Release().
    void* raw = nullptr;
    if (box->QueryInterface(UIID_ListBox, &raw) != S_OK) return nullptr;
    return static_cast<IListBoxComponent*>(raw);
}

class ListBoxInterface : public ListBoxTest {};

TEST_F(ListBoxInterface, EveryMessageSlotSendsItsMessageAndAnswersTheControlsAnswer) {
    C* box = MakeBox({0, 0, 200, 120});
    ASSERT_TRUE(box);
    IListBoxComponent* iface = ListBoxOf(box);
    ASSERT_TRUE(iface);
    for (const SlotRow& row : MessageSlots()) {
        SCOPED_TRACE(testing::Message() << "slot " << row.slot << " " << row.name);
        g_outside = FALSE;
        LRESULT answer = 0;
        {
            // The spy answers in the control's place for this one message, and its scope ends
            // before the next row installs another. For ItemFromPoint, MAKELONG(0x2345, 1) packs
            // the item into the low word and a nonzero outside flag into the high word, which the
            // slot must take apart.
            MessageSpy spy(box->m_hWnd, row.msg, row.msg == LB_ITEMFROMPOINT ? MAKELONG(0x2345, 1) : kAnswer);
            answer = row.call(iface);
            // Other messages a slot sends do not count here: AddString also sends
            // LB_SETITEMHEIGHT, but in its row the spy records LB_ADDSTRING. The ASSERT keeps
            // Calls()[0] below from reading an empty list.
            ASSERT_EQ(spy.Calls().size(), 1u);
            EXPECT_EQ(spy.Calls()[0].wParam, row.wParam);
            EXPECT_EQ(spy.Calls()[0].lParam, row.lParam);
        }
        EXPECT_EQ(answer, row.expected);
        if (row.msg == LB_ITEMFROMPOINT) {
            EXPECT_TRUE(g_outside);
        }
    }
    iface->Release();
}

// The slots of the object itself: its IUIObject, its component and window
// interfaces; AddString gives the new item the box's height; the texts
// drawn as selected are the component's own.
TEST_F(ListBoxInterface, TheFirstSlotsAnswerTheComponentAndAddStringSetsTheNewItemsHeight) {
    C* box = MakeBox({0, 0, 200, 120});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"ItemHeight", testsupport::I4(20)), S_OK);
    ASSERT_EQ(box->SetProperty(L"ItemSpacing", testsupport::I4(3)), S_OK);
    IListBoxComponent* iface = ListBoxOf(box);
    ASSERT_TRUE(iface);
    // Taken after ListBoxOf, so the baseline already includes iface's own reference; the later
    // counts are relative to it.
    const long refs = box->GetRefCount();

    void* again = nullptr;
    EXPECT_EQ(CallSlot<HRESULT>(iface, 0, UIID_ListBox, &again), S_OK);
    EXPECT_EQ(again, static_cast<void*>(iface));
    EXPECT_EQ(box->GetRefCount(), refs + 1);
    // Back to the baseline before AddRef is tried alone, so the next check shows that slot 1 adds
    // exactly one and slot 2 takes it away again.
    CallSlot<long>(iface, 2);  // Release
    CallSlot<long>(iface, 1);  // AddRef
    EXPECT_EQ(box->GetRefCount(), refs + 1);
    CallSlot<long>(iface, 2);
    EXPECT_EQ(box->GetRefCount(), refs);

    IUIComponent* component = nullptr;
    EXPECT_EQ(CallSlot<HRESULT>(iface, 3, &component), S_OK);
    EXPECT_EQ(component, static_cast<IUIComponent*>(box));
    EXPECT_EQ(box->GetRefCount(), refs + 1);
    component->Release();
    IWindowComponent* window = nullptr;
    EXPECT_EQ(CallSlot<HRESULT>(iface, 4, &window), S_OK);
    EXPECT_EQ(window, static_cast<IWindowComponent*>(box));
    EXPECT_EQ(box->GetRefCount(), refs + 1);
    window->Release();

    {
        // Without a third argument the spy only watches and the control still gets the message,
        // which the LB_GETITEMHEIGHT check after this block relies on.
        MessageSpy height(box->m_hWnd, LB_SETITEMHEIGHT);
        EXPECT_EQ(CallSlot<LRESULT>(iface, 39, L"First"), 0);
        EXPECT_EQ(CallSlot<LRESULT>(iface, 39, L"Second"), 1);
        ASSERT_EQ(height.Calls().size(), 2u);
        // The index AddString answers is also the one that gets the height: the second string
        // lands at 1, so the second message names item 1, with 20 + 3 = 23 in the low word.
        EXPECT_EQ(height.Calls()[1].wParam, 1u);
        EXPECT_EQ(height.Calls()[1].lParam, MAKELPARAM(23, 0));
    }
    EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETITEMHEIGHT, 1, 0), 23);
    {
        // A refused string gets no height.
        MessageSpy refuse(box->m_hWnd, LB_ADDSTRING, LB_ERR);
        // Watches next to the refusing spy. Were LB_ERR used as an index, a height message would
        // show up here.
        MessageSpy height(box->m_hWnd, LB_SETITEMHEIGHT);
        EXPECT_EQ(CallSlot<LRESULT>(iface, 39, L"Third"), LB_ERR);
        EXPECT_TRUE(height.Calls().empty());
    }

    EXPECT_EQ(CallSlot<HRESULT>(iface, 40, L"abc"), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(iface, 40, static_cast<const wchar_t*>(nullptr)), E_POINTER);
    EXPECT_EQ(box->InitSelTexts(), (std::vector<std::wstring>{L"abc"}));
    iface->Release();
}

TEST_F(ListBoxInterface, WithoutAWindowEveryMessageSlotAnswersZeroAndTheTextsStillGrow) {
    IUIComponent* raw = core::DescriptorOf<C>().CreateInstance();
    ASSERT_TRUE(raw);
    Adopt(raw);
    C* box = testsupport::ComponentCast<C>(raw);
    ASSERT_FALSE(box->m_hWnd);
    IListBoxComponent* iface = ListBoxOf(box);
    ASSERT_TRUE(iface);
    for (const SlotRow& row : MessageSlots()) {
        SCOPED_TRACE(testing::Message() << "slot " << row.slot << " " << row.name);
        g_outside = TRUE;
        // Zero also for slots where the control would report failure as LB_ERR, so a caller cannot
        // tell a missing window from index 0 by the answer alone.
        EXPECT_EQ(row.call(iface), 0);
        if (row.msg == LB_ITEMFROMPOINT) {
            EXPECT_FALSE(g_outside);
        }
    }
    EXPECT_EQ(CallSlot<HRESULT>(iface, 40, L"abc"), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(iface, 40, L"DEF"), S_OK);
    EXPECT_EQ(box->InitSelTexts(), (std::vector<std::wstring>{L"abc", L"DEF"}));
    EXPECT_EQ(box->m_dwStyle, 0x56000000u) << "the style a later window is made with stays as it was";
    iface->Release();
}

TEST_F(ListBoxInterface, QueryInterfaceAnswersTheDragSourceTheDropTargetAndTheListBox) {
    C* box = MakeBox({0, 0, 200, 120});
    ASSERT_TRUE(box);
    struct Case {
        const wchar_t* iid;
        void* wanted;
    } cases[] = {
        {UIID_DragSource, static_cast<IUIDragSource*>(box)},
        {UIID_DropTarget, static_cast<IUIDropTarget*>(box)},
        {UIID_ListBox, static_cast<IListBoxComponent*>(box)},
    };
    const long refs = box->GetRefCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.iid, c.iid + wcslen(c.iid)));
        void* out = nullptr;
        ASSERT_EQ(box->QueryInterface(c.iid, &out), S_OK);
        EXPECT_EQ(out, c.wanted);
        EXPECT_EQ(box->GetRefCount(), refs + 1);
        // Every interface answers the others and counts on the component.
        void* listBox = nullptr;
        // The cast holds only while each of these interfaces begins with IUIObject's slots,
        // because a void* brings no pointer adjustment with it.
        ASSERT_EQ(static_cast<IUIObject*>(out)->QueryInterface(UIID_ListBox, &listBox), S_OK);
        EXPECT_EQ(listBox, static_cast<IListBoxComponent*>(box));
        static_cast<IUIObject*>(listBox)->Release();
        static_cast<IUIObject*>(out)->Release();
        EXPECT_EQ(box->GetRefCount(), refs);
    }
    // A non-null start value, so the null check after the failed query proves that the query
    // cleared the out parameter.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(box->QueryInterface(L"IID.UI.NoSuchThing", &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(box->QueryInterface(nullptr, &out), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(box->QueryInterface(UIID_ListBox, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(box->GetRefCount(), refs);
}

}  // namespace
