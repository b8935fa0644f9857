// The list box's Execute commands 260-292: each as a row (its bag entries,
// the message it sends, the answer it writes), a null bag for each, and
// the commands whose results come from the control itself.
#include <windows.h>
#include <malloc.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_box_test_support.h"

namespace {

using lbtest::C;
using lbtest::ListBoxTest;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I2Bool;
using testsupport::I4;
using testsupport::MessageSpy;
using testsupport::UI4;

// Drives the list box through Execute and compares both ends of the path: the window message that
// comes out and the entries written back into the bag. In the table test, a row fills a bag, a
// MessageSpy on the box's window captures the message and supplies the answer, and the row's check
// reads the same bag afterwards. The spy must therefore exist before Execute runs. The other two
// tests have no canned answers: one passes null bags and expects silence, the other checks what
// the real control returns.
int g_array[4];
// This array and g_array live at file scope because their addresses are expected values. Rows()
// puts the address both into the bag and into the expected lParam, and it must still be the same
// valid array when Execute runs later.
int g_stops[2] = {12, 24};
// Edges as left, top, right, bottom, which the command turns into a size: width 105 - 5 = 100 and
// height 48 - 24 = 24.
RECT kItemBox{5, 24, 105, 48};

// One command: its bag entries, the message and the parameters it sends
// (a text parameter compared as the text it points to), what the spy
// answers, and the entries the command writes.
struct CommandRow {
    // Not unique: 276, 284, 289, 290 and 291 have several rows for their different inputs, so the
    // failure trace prints the id together with the description.
    long id;
    const char* what;
    std::function<void(Bag&)> entries;
    UINT msg;
    WPARAM wParam;
    // Compared as a plain number unless text is given. The value -1 means "do not compare" and is
    // used for GetItemRect, where the parameter is the address of a rectangle the test cannot know
    // beforehand.
    LPARAM lParam;
    const wchar_t* text;  // lParam points to this text, when given
    LRESULT answer;
    // Runs after Execute on the bag that also carried the inputs, so it sees the written results
    // next to the original entries.
    std::function<void(Bag&)> check;
};

// The type is checked apart from the value, so a right number stored under the wrong variant type
// still fails.
void ResultI4(Bag& bag, long v) {
    EXPECT_EQ(bag.GetVT(L"Result"), VT_I4);
    EXPECT_EQ(bag.GetI4(L"Result"), v);
}
void ResultUI4(Bag& bag, unsigned long v) {
    EXPECT_EQ(bag.GetVT(L"Result"), VT_UI4);
    EXPECT_EQ(bag.GetUI4(L"Result"), v);
}
// Reads the raw 16-bit value, because VARIANT_TRUE is -1: a result of 1 would count as true in C++
// but fails here.
void ResultFlag(Bag& bag, short v) {
    EXPECT_EQ(bag.GetVT(L"Result"), VT_I2);
    EXPECT_EQ(V_I2(&bag.Get(L"Result").GetVARIANT()), v);
}
// Compares addresses as integers; the values used, such as 0xBEEF, are never dereferenced.
void ResultPtr(Bag& bag, uintptr_t v) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(testsupport::GetPointerEntry(bag, L"Result")), v);
}

auto None() {
    return [](Bag&) {};
}
// The number is captured by value, since the returned check runs long after this call has ended.
auto I4Result(long v) {
    return [v](Bag& b) { ResultI4(b, v); };
}
auto UI4Result(unsigned long v) {
    return [v](Bag& b) { ResultUI4(b, v); };
}

// Rows with a missing array pin down a rule: without the pointer the count is sent as 0 too, so
// MaxItems 4 or TabStops 2 never reaches the control with a null array. Flags count as true only
// when they equal VARIANT_TRUE, which is why rows passing a 16-bit 1 expect the false behaviour.
// No row has id 277; reading an item's text is tested against the real control further down.
std::vector<CommandRow> Rows() {
    const void* data1 = reinterpret_cast<const void*>(0x1234);
    const void* data2 = reinterpret_cast<const void*>(0x5678);
    // The height travels as a pointer-typed entry whose address value is the number itself, so 30
    // is expected unchanged in lParam.
    const void* height = reinterpret_cast<const void*>(30);
    return {
        {260, "AddString", [](Bag& b) { b.Set(L"strItem", Bstr(L"Alpha")); }, LB_ADDSTRING, 0, 0, L"Alpha", 3,
         I4Result(3)},
        {261, "DeleteString", [](Bag& b) { b.Set(L"Index", I4(2)); }, LB_DELETESTRING, 2, 0, nullptr, 5,
         UI4Result(5)},
        {262, "Dir", [](Bag& b) { b.Set(L"Attr", UI4(0x10)).Set(L"SzWildCard", Bstr(L"*.txt")); }, LB_DIR, 0x10, 0,
         L"*.txt", 7, I4Result(7)},
        {263, "FindString", [](Bag& b) { b.Set(L"StartAfter", I4(1)).Set(L"SzItem", Bstr(L"Al")); }, LB_FINDSTRING,
         1, 0, L"Al", 2, I4Result(2)},
        {264, "FindStringExact", [](Bag& b) { b.Set(L"IndexStart", I4(-1)).Set(L"SzFind", Bstr(L"Beta")); },
         LB_FINDSTRINGEXACT, WPARAM(-1), 0, L"Beta", 1, I4Result(1)},
        {265, "GetAnchorIndex", None(), LB_GETANCHORINDEX, 0, 0, nullptr, 4, UI4Result(4)},
        {266, "GetCaretIndex", None(), LB_GETCARETINDEX, 0, 0, nullptr, 3, UI4Result(3)},
        {267, "GetCount", None(), LB_GETCOUNT, 0, 0, nullptr, 9, I4Result(9)},
        {268, "GetCurSel", None(), LB_GETCURSEL, 0, 0, nullptr, 2, I4Result(2)},
        {269, "GetItemData", [](Bag& b) { b.Set(L"Index", I4(1)); }, LB_GETITEMDATA, 1, 0, nullptr, 0xBEEF,
         [](Bag& b) { ResultPtr(b, 0xBEEF); }},
        {270, "GetItemDataPtr", [](Bag& b) { b.Set(L"Index", I4(1)); }, LB_GETITEMDATA, 1, 0, nullptr, 0xCAFE,
         [](Bag& b) { ResultPtr(b, 0xCAFE); }},
        {271, "GetItemHeight", [](Bag& b) { b.Set(L"Index", I4(1)); }, LB_GETITEMHEIGHT, 1, 0, nullptr, 24,
         I4Result(24)},
        // The spy fills the rectangle as the control would.
        {272, "GetItemRect", [](Bag& b) { b.Set(L"Index", I4(1)); }, LB_GETITEMRECT, 1, -1, nullptr, 1,
         [](Bag& b) {
             // The message's return value goes to Result, while the rectangle is split into four
             // entries, with right and bottom converted to width and height.
             ResultI4(b, 1);
             EXPECT_EQ(b.GetI4(L"Left"), 5);
             EXPECT_EQ(b.GetI4(L"Top"), 24);
             EXPECT_EQ(b.GetI4(L"Width"), 100);
             EXPECT_EQ(b.GetI4(L"Height"), 24);
         }},
        {273, "GetListBoxInfo", None(), LB_GETLISTBOXINFO, 0, 0, nullptr, 6, UI4Result(6)},
        {274, "GetSel", [](Bag& b) { b.Set(L"Index", I4(2)); }, LB_GETSEL, 2, 0, nullptr, 1, I4Result(1)},
        {275, "GetSelCount", None(), LB_GETSELCOUNT, 0, 0, nullptr, 2, I4Result(2)},
        {276, "GetSelItems", [](Bag& b) { b.SetPtr(L"Index", g_array).Set(L"MaxItems", I4(4)); }, LB_GETSELITEMS, 4,
         reinterpret_cast<LPARAM>(g_array), nullptr, 2, I4Result(2)},
        {276, "GetSelItems without an array", [](Bag& b) { b.Set(L"MaxItems", I4(4)); }, LB_GETSELITEMS, 0, 0,
         nullptr, 0, I4Result(0)},
        {278, "GetTextLen", [](Bag& b) { b.Set(L"Index", I4(1)); }, LB_GETTEXTLEN, 1, 0, nullptr, 5, I4Result(5)},
        {279, "GetTopIndex", None(), LB_GETTOPINDEX, 0, 0, nullptr, 3, I4Result(3)},
        {280, "InitStorage", [](Bag& b) { b.Set(L"Items", I4(100)).Set(L"Bytes", I4(4096)); }, LB_INITSTORAGE, 100,
         4096, nullptr, 100, I4Result(100)},
        {281, "InsertString", [](Bag& b) { b.Set(L"Index", I4(1)).Set(L"SzItem", Bstr(L"Gamma")); },
         LB_INSERTSTRING, 1, 0, L"Gamma", 1, I4Result(1)},
        {282, "ItemFromPoint", [](Bag& b) { b.Set(L"X", I4(10)).Set(L"Y", I4(300)); }, LB_ITEMFROMPOINT, 0,
         MAKELPARAM(10, 300), nullptr, MAKELONG(2, 1),
         [](Bag& b) {
             // The answer MAKELONG(2, 1) packs two results: the low word 2 is the item index and
             // the high word 1 says the point is outside, which becomes VARIANT_TRUE.
             ResultI4(b, 2);
             EXPECT_EQ(b.GetVT(L"Outside"), VT_I2);
             EXPECT_EQ(V_I2(&b.Get(L"Outside").GetVARIANT()), VARIANT_TRUE);
         }},
        {283, "ResetContent", None(), LB_RESETCONTENT, 0, 0, nullptr, 0,
         [](Bag& b) { EXPECT_EQ(b.GetVT(L"Result"), VT_EMPTY); }},
        {284, "SetCaretIndex, scrolling", [](Bag& b) { b.Set(L"Index", I4(2)).Set(L"Scroll", I2Bool(true)); },
         LB_SETCARETINDEX, 2, MAKELPARAM(TRUE, 0), nullptr, 0, I4Result(0)},
        {284, "SetCaretIndex, 1 is not true", [](Bag& b) { b.Set(L"Index", I4(2)).Set(L"Scroll", I2(1)); },
         LB_SETCARETINDEX, 2, 0, nullptr, 0, I4Result(0)},
        {285, "SetCurSel", [](Bag& b) { b.Set(L"Index", I4(3)); }, LB_SETCURSEL, 3, 0, nullptr, 3, I4Result(3)},
        {286, "SetItemData", [=](Bag& b) { b.Set(L"Index", I4(1)).SetPtr(L"ItemData", data1); }, LB_SETITEMDATA, 1,
         0x1234, nullptr, 1, I4Result(1)},
        {287, "SetItemDataPtr", [=](Bag& b) { b.Set(L"Index", I4(1)).SetPtr(L"Data", data2); }, LB_SETITEMDATA, 1,
         0x5678, nullptr, 1, I4Result(1)},
        {288, "SetItemHeight", [=](Bag& b) { b.Set(L"Index", I4(1)).SetPtr(L"ItemHeight", height); },
         LB_SETITEMHEIGHT, 1, 30, nullptr, 0, I4Result(0)},
        {289, "SelItemRangeEx, selecting",
         [](Bag& b) { b.Set(L"LastItem", I4(5)).Set(L"FirstItem", I4(2)).Set(L"Select", I2Bool(true)); },
         LB_SELITEMRANGEEX, 2, 5, nullptr, 0, I4Result(0)},
        {289, "SelItemRangeEx, 1 clears",
         [](Bag& b) { b.Set(L"LastItem", I4(5)).Set(L"FirstItem", I4(2)).Set(L"Select", I2(1)); },
         LB_SELITEMRANGEEX, 5, 2, nullptr, 0, I4Result(0)},
        {290, "SetSel", [](Bag& b) { b.Set(L"Select", I2Bool(true)).Set(L"Index", I4(3)); }, LB_SETSEL, TRUE, 3,
         nullptr, 0, I4Result(0)},
        {290, "SetSel, clearing", [](Bag& b) { b.Set(L"Select", I2Bool(false)).Set(L"Index", I4(3)); }, LB_SETSEL,
         FALSE, 3, nullptr, 0, I4Result(0)},
        {291, "SetTabStops", [](Bag& b) { b.Set(L"TabStops", I4(2)).SetPtr(L"RgTabStops", g_stops); },
         LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(g_stops), nullptr, 1,
         [](Bag& b) { ResultFlag(b, VARIANT_TRUE); }},
        {291, "SetTabStops refused", [](Bag& b) { b.Set(L"TabStops", I4(2)).SetPtr(L"RgTabStops", g_stops); },
         LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(g_stops), nullptr, 0, [](Bag& b) { ResultFlag(b, 0); }},
        {291, "SetTabStops without an array", [](Bag& b) { b.Set(L"TabStops", I4(2)); }, LB_SETTABSTOPS, 0, 0,
         nullptr, 1, [](Bag& b) { ResultFlag(b, VARIANT_TRUE); }},
        {292, "SetTopIndex", [](Bag& b) { b.Set(L"Index", I4(4)); }, LB_SETTOPINDEX, 4, 0, nullptr, 0, I4Result(0)},
    };
}

class ListBoxCommands : public ListBoxTest {};

TEST_F(ListBoxCommands, EachCommandSendsItsMessageAndWritesTheAnswer) {
    C* box = MakeBox({0, 0, 200, 120}, 3);
    ASSERT_TRUE(box);
    for (const CommandRow& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.what);
        std::wstring seen;
        // The text is copied while the message is being handled, so the later comparison does not
        // depend on the pointer staying valid after Execute returns.
        MessageSpy spy(box->m_hWnd, row.msg, row.answer, [&](WPARAM, LPARAM lp) {
            // Guarded by the row, because for other messages this parameter may be a plain number,
            // such as 4096 for InitStorage, and reading it as text would crash.
            if (row.text) seen = reinterpret_cast<const wchar_t*>(lp);
            if (row.msg == LB_GETITEMRECT) *reinterpret_cast<RECT*>(lp) = kItemBox;
        });
        Bag bag;
        row.entries(bag);
        EXPECT_EQ(box->Execute(row.id, bag), S_OK);
        // An ASSERT rather than an EXPECT, since the next lines index the first call. Exactly one
        // is required, so a command that sent its message twice fails as well.
        ASSERT_EQ(spy.Calls().size(), 1u);
        EXPECT_EQ(spy.Calls()[0].wParam, row.wParam);
        if (row.text) {
            EXPECT_EQ(seen, row.text);
        } else if (row.lParam != -1) {
            EXPECT_EQ(spy.Calls()[0].lParam, row.lParam);
        }
        row.check(bag);
    }
}

TEST_F(ListBoxCommands, ANullBagIsRefusedAndSendsNothing) {
    C* box = MakeBox({0, 0, 200, 120}, 3);
    ASSERT_TRUE(box);
    testsupport::MessageRecorder recorder;
    // Limits the recording to the list box message range, so unrelated window traffic such as
    // painting cannot fail the test.
    recorder.SetFilter([](UINT msg) { return msg >= LB_ADDSTRING && msg <= LB_GETLISTBOXINFO; });
    recorder.Watch(box->m_hWnd);
    // Relies on the command ids being consecutive. Commands that take no input, such as GetCount,
    // must refuse a null bag as well.
    for (long id = C::kCmdAddString; id <= C::kCmdSetTopIndex; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(box->Execute(id, nullptr), STG_E_INVALIDPARAMETER);
    }
    EXPECT_TRUE(recorder.Messages().empty()) << recorder.Dump();
    EXPECT_EQ(lbtest::Texts(box->m_hWnd), (std::vector<std::wstring>{L"Item 0", L"Item 1", L"Item 2"}));
}

// The control's own answers: the nearest item outside the items, ranges
// selected and cleared, a long text whole, an emptied box.
TEST_F(ListBoxCommands, AnswersOfTheControlItself) {
    // Multiple selection is needed here: LB_SELITEMRANGEEX and LB_GETSELCOUNT work only on
    // multiple-selection list boxes.
    C* box = MakeBox({0, 0, 200, 150}, 3, [](Bag& b) { b.Set(L"MultiSel", testsupport::Bool(true)); });
    ASSERT_TRUE(box);
    HWND hwnd = box->m_hWnd;
    {
        Bag bag;
        // The point is inside the 150-pixel box but below its three items, so the control names
        // the nearest one, index 2, and reports the point as outside.
        bag.Set(L"X", I4(10)).Set(L"Y", I4(140));
        ASSERT_EQ(box->Execute(C::kCmdItemFromPoint, bag), S_OK);
        EXPECT_EQ(bag.GetI4(L"Result"), 2);
        EXPECT_EQ(V_I2(&bag.Get(L"Outside").GetVARIANT()), VARIANT_TRUE);
        Bag inside;
        // Two pixels past the first item's height lands in the second item, index 1, as long as
        // the list is not scrolled.
        inside.Set(L"X", I4(10)).Set(L"Y", I4(C::kDefaultItemHeight + 2));
        ASSERT_EQ(box->Execute(C::kCmdItemFromPoint, inside), S_OK);
        EXPECT_EQ(inside.GetI4(L"Result"), 1);
        EXPECT_EQ(V_I2(&inside.Get(L"Outside").GetVARIANT()), 0);
    }
    {
        Bag select;
        select.Set(L"FirstItem", I4(1)).Set(L"LastItem", I4(2)).Set(L"Select", I2Bool(true));
        ASSERT_EQ(box->Execute(C::kCmdSelItemRangeEx, select), S_OK);
        EXPECT_EQ(SendMessageW(hwnd, LB_GETSEL, 0, 0), 0);
        EXPECT_EQ(SendMessageW(hwnd, LB_GETSEL, 1, 0), 1);
        EXPECT_EQ(SendMessageW(hwnd, LB_GETSEL, 2, 0), 1);
        Bag clear;
        // A 16-bit 1 is not VARIANT_TRUE, so this clears. The message has no flag for that: the
        // command swaps the ends and sends 2, 1, and the control deselects a range whose first
        // index is greater than its last.
        clear.Set(L"FirstItem", I4(1)).Set(L"LastItem", I4(2)).Set(L"Select", I2(1));
        ASSERT_EQ(box->Execute(C::kCmdSelItemRangeEx, clear), S_OK);
        EXPECT_EQ(SendMessageW(hwnd, LB_GETSELCOUNT, 0, 0), 0);
    }
    {
        // A text far longer than any fixed buffer comes back whole.
        const std::wstring longText(2000, L'x');
        // The closing "!" makes a lost last character visible, and the returned index is used
        // instead of assuming where the item was placed.
        const LRESULT index = box->AddString((longText + L"!").c_str());
        ASSERT_GE(index, 0);
        size_t bufferBytes = 0;
        Bag bag;
        bag.Set(L"Index", I4(static_cast<long>(index)));
        {
            // The buffer the control copies into holds the text and its end.
            MessageSpy look(hwnd, LB_GETTEXTLEN);
            ASSERT_EQ(box->Execute(C::kCmdGetText, bag), S_OK);
            EXPECT_EQ(look.Calls().size(), 1u) << "measured first";
        }
        // _msize gives the size of a heap block from its start address, so this works only while
        // the command passes the beginning of a heap-allocated buffer.
        MessageSpy copy(hwnd, LB_GETTEXT, 0, [&](WPARAM, LPARAM lp) { bufferBytes = _msize(reinterpret_cast<void*>(lp)); });
        Bag again;
        again.Set(L"Index", I4(static_cast<long>(index)));
        ASSERT_EQ(box->Execute(C::kCmdGetText, again), S_OK);
        // The text has 2000 + 1 characters plus the terminator, so 2002 wide characters or 4004
        // bytes are the least that fits.
        EXPECT_GE(bufferBytes, (longText.size() + 2) * sizeof(wchar_t));
        // These results come from the first bag, filled while LB_GETTEXT still reached the
        // control. The second call served to measure the buffer.
        EXPECT_EQ(bag.GetI4(L"Result"), 2001);
        EXPECT_EQ(bag.GetStr(L"Buffer"), longText + L"!");
        // Checks the heap's consistency after the long copy, as an overrun could corrupt it while
        // the returned text still looks right.
        EXPECT_EQ(_heapchk(), _HEAPOK);
        // An index outside the items: LB_ERR and an empty text.
        Bag outside;
        outside.Set(L"Index", I4(99));
        ASSERT_EQ(box->Execute(C::kCmdGetText, outside), S_OK);
        // The command itself still succeeds with S_OK; the failure shows only in Result, so
        // callers have to look there.
        EXPECT_EQ(outside.GetI4(L"Result"), LB_ERR);
        EXPECT_EQ(outside.GetStr(L"Buffer"), L"");
    }
    {
        Bag bag;
        ASSERT_EQ(box->Execute(C::kCmdResetContent, bag), S_OK);
        EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 0);
        // Resetting yields no value, so the command leaves Result unset instead of writing 0.
        EXPECT_EQ(bag.GetVT(L"Result"), VT_EMPTY);
    }
    // A command outside the box's own goes to the window base, and one
    // neither knows is not handled.
    EXPECT_EQ(box->Execute(259, Bag()), E_FAIL);
    Bag rect;
    EXPECT_EQ(box->Execute(162, rect), S_OK);
    // The base answers from the window's own geometry: the box was created from 0 to 200
    // horizontally.
    EXPECT_EQ(rect.GetI4(L"Width"), 200);
}

}  // namespace
