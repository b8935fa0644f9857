// The list view's command table: each wrapper against the message it sends
// (through the message spy, which answers in the control's place), the
// "Result" it writes in its type, the ids that do nothing, the base's
// commands, commands before the window exists; a few end to end on the
// real control, the text commands with long texts, 939 and 813.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_view_test_support.h"
#include "support/gdi_counter.h"
#include "support/message_recorder.h"
#include "support/pointer_drive.h"

namespace {

using lvtest::C;
using testsupport::Bag;
using testsupport::MessageSpy;

// What "Result" must be.
struct Expected {
    VARTYPE vt;  // VT_EMPTY: a pointer entry
    long value;
};
// Automation booleans travel as VT_I2 with -1 for true, so a command that turns the control's
// answer of 1 into a boolean must write -1.
Expected Bool(bool on) { return {VT_I2, on ? -1 : 0}; }
// For commands that write the control's number as it came: an answer of 1 must stay 1, where
// Bool(true) would want -1.
Expected RawBool(short v) { return {VT_I2, v}; }
Expected I4(long v) { return {VT_I4, v}; }
// The value is kept as a long, so 0xFFFFFFFF is stored as -1; ExpectResult casts the value it read
// in the same way before comparing.
Expected UI4(unsigned long v) { return {VT_UI4, static_cast<long>(v)}; }
Expected Pointer(long v) { return {VT_EMPTY, v}; }

// The ASSERT in here ends only this function, not the test that called it, so a table loop goes on
// to its next row after a wrong type. `where` names the command in the failure text.
void ExpectResult(IXParam* bag, const Expected& want, const std::string& where) {
    // VT_EMPTY never stands for an expected variant type here. It marks entries that are read with
    // GetPointer instead of as a variant.
    if (want.vt == VT_EMPTY) {
        void* p = nullptr;
        EXPECT_EQ(bag->GetPointer(const_cast<BSTR>(L"Result"), &p), S_OK) << where;
        // Both sides are signed, so Pointer(-1) matches a pointer with every bit set, whatever the
        // pointer size.
        EXPECT_EQ(reinterpret_cast<intptr_t>(p), want.value) << where;
        return;
    }
    const _variant_t result = testsupport::Get(bag, L"Result");
    // The type is settled first because the V_ macros below read a union member without
    // converting; the wrong member would give a meaningless number.
    ASSERT_EQ(V_VT(&result), want.vt) << where;
    switch (want.vt) {
    case VT_I2: EXPECT_EQ(V_I2(&result), want.value) << where; break;
    case VT_I4: EXPECT_EQ(V_I4(&result), want.value) << where; break;
    // Of the types the helpers above produce, only VT_UI4 reaches this branch. A helper for a
    // further type needs a case of its own.
    default: EXPECT_EQ(static_cast<long>(V_UI4(&result)), want.value) << where; break;
    }
}

class ListViewCommandsTest : public lvtest::ListViewTest {
protected:
    HRESULT Run(C* list, long id, Bag& bag) { return list->Execute(id, bag.get()); }
};

// Table driven: a row gives the bag's entries, the one message the command must send with its
// parameters, the answer the spy gives, and the "Result" expected from that answer. As the spy
// answers instead of the control, row 299 does not really empty the list, and answers such as a
// count of 12 need not fit the four rows added here.
TEST_F(ListViewCommandsTest, EachWrapperSendsItsMessageAndWritesItsResult) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80, 80});
    AddRows(list, 4, 3);
    using Check = std::function<void(WPARAM, LPARAM)>;
    struct Row {
        long id;
        std::vector<std::pair<const wchar_t*, _variant_t>> entries;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;  // checked unless the row has a check of what it points to
        LRESULT answer;
        Expected result;
        // Runs while the message is being sent, when the structure lParam points to can still be
        // read. Setting it, even to an empty lambda, also switches off the comparison of lParam,
        // which is what rows with an unpredictable address need.
        Check check = {};
    };
    // Makes a VT_I4 variant; entries of another type are spelled out in the rows.
    const auto v = [](long x) { return _variant_t(x); };
    // Some rows pin down a conversion. The two of 304 differ only in "Ok": I2Bool(true) must
    // arrive as lParam 1, a plain 1 as 0. In 343 the flag 0x10002 is sent as 2, its low word. In
    // 353 the answer 1 becomes the pointer -1, and in 385 the answer 5 becomes 0xFFFFFFFF, so
    // these two do not pass on the control's number. In 327 a missing "Item" inserts at 0.
    const std::vector<Row> rows = {
        {296, {{L"Count", v(3)}, {L"Cx", v(10)}, {L"Cy", v(20)}}, LVM_APPROXIMATEVIEWRECT, 3, MAKELPARAM(10, 20),
         0x00140010, UI4(0x00140010)},
        {297, {{L"Code", v(2)}}, LVM_ARRANGE, 2, 0, 1, Bool(true)},
        {299, {}, LVM_DELETEALLITEMS, 0, 0, 1, Bool(true)},
        {300, {{L"Col", v(1)}}, LVM_DELETECOLUMN, 1, 0, 1, RawBool(1)},
        {301, {{L"Item", v(3)}}, LVM_DELETEITEM, 3, 0, 0, Bool(false)},
        {302, {{L"Item", v(2)}}, LVM_EDITLABELW, 2, 0, 0x1234, Pointer(0x1234)},
        {304, {{L"Item", v(5)}, {L"Ok", testsupport::I2Bool(true)}}, LVM_ENSUREVISIBLE, 5, 1, 1, Bool(true)},
        {304, {{L"Item", v(5)}, {L"Ok", testsupport::I2(1)}}, LVM_ENSUREVISIBLE, 5, 0, 1, Bool(true)},
        {305, {{L"Flag", testsupport::UI4(LVFI_STRING)}, {L"String", _variant_t(L"R2C0")}, {L"Start", v(-1)}},
         LVM_FINDITEMW, static_cast<WPARAM>(-1), 0, static_cast<LRESULT>(-1), I4(-1),
         [](WPARAM, LPARAM lp) {
             const auto* find = reinterpret_cast<const LVFINDINFOW*>(lp);
             EXPECT_EQ(find->flags, static_cast<UINT>(LVFI_STRING));
             EXPECT_STREQ(find->psz, L"R2C0");
         }},
        {305, {{L"Flag", testsupport::UI4(LVFI_STRING)}, {L"String", _variant_t(L"R0C0")}}, LVM_FINDITEMW, 0, 0, 0,
         I4(0), [](WPARAM, LPARAM) {}},
        {306, {}, LVM_GETCALLBACKMASK, 0, 0, 7, UI4(7)},
        {309, {{L"Col", v(2)}}, LVM_GETCOLUMNWIDTH, 2, 0, 77, I4(77)},
        {310, {}, LVM_GETCOUNTPERPAGE, 0, 0, 9, I4(9)},
        {311, {}, LVM_GETEDITCONTROL, 0, 0, 0x55, Pointer(0x55)},
        {313, {}, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, 0x24, UI4(0x24)},
        {323, {}, LVM_GETHEADER, 0, 0, 0x66, Pointer(0x66)},
        {324, {}, LVM_GETHOTITEM, 0, 0, 4, I4(4)},
        {325, {}, LVM_GETHOVERTIME, 0, 0, 400, UI4(400)},
        {327, {{L"Mask", testsupport::UI4(LVIF_TEXT)}, {L"Item", v(3)}, {L"Text", _variant_t(L"x")}}, LVM_INSERTITEMW,
         0, 0, 3, I4(3), [](WPARAM, LPARAM lp) { EXPECT_EQ(reinterpret_cast<const LVITEMW*>(lp)->iItem, 3); }},
        {327, {{L"Mask", testsupport::UI4(LVIF_TEXT)}, {L"Text", _variant_t(L"x")}}, LVM_INSERTITEMW, 0, 0, 0, I4(0),
         [](WPARAM, LPARAM lp) { EXPECT_EQ(reinterpret_cast<const LVITEMW*>(lp)->iItem, 0) << "at the top"; }},
        {334, {}, LVM_GETITEMCOUNT, 0, 0, 12, I4(12)},
        {335, {{L"Item", v(40)}, {L"Flag", v(2)}}, LVM_SETITEMCOUNT, 40, 2, 1, Bool(true)},
        {336, {{L"Item", v(1)}}, LVM_GETITEMW, 0, 0, 0, Pointer(0), [](WPARAM, LPARAM) {}},
        {340, {{L"Item", v(2)}, {L"Mask", testsupport::UI4(0xF000)}}, LVM_GETITEMSTATE, 2, 0xF000, 0x2000,
         UI4(0x2000)},
        {343, {{L"Item", v(-1)}, {L"Flag", v(0x10002)}}, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), 2, 3, I4(3)},
        {348, {}, LVM_GETSELECTEDCOUNT, 0, 0, 2, UI4(2)},
        {349, {}, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, 1, I4(1)},
        {350, {}, LVM_GETSELECTIONMARK, 0, 0, 5, I4(5)},
        {352, {{L"Sz", _variant_t(L"abc")}}, LVM_GETSTRINGWIDTHW, 0, 0, 21, I4(21),
         [](WPARAM, LPARAM lp) { EXPECT_STREQ(reinterpret_cast<const wchar_t*>(lp), L"abc"); }},
        {353, {{L"Item", v(1)}, {L"SubItem", v(2)}, {L"Flag", v(LVIR_LABEL)}}, LVM_GETSUBITEMRECT, 1, 0, 1,
         Pointer(-1),
         [](WPARAM, LPARAM lp) {
             // LVM_GETSUBITEMRECT takes its input through the rectangle it later fills: the
             // sub-item in top and the wanted part in left.
             const auto* rc = reinterpret_cast<const RECT*>(lp);
             EXPECT_EQ(rc->top, 2);
             EXPECT_EQ(rc->left, LVIR_LABEL);
         }},
        {354, {}, LVM_GETTOPINDEX, 0, 0, 6, I4(6)},
        {355, {}, CCM_GETUNICODEFORMAT, 0, 0, 1, Bool(true)},
        {370, {{L"First", v(1)}, {L"Last", v(4)}}, LVM_REDRAWITEMS, 1, 4, 1, Bool(true)},
        {373, {{L"Width", v(5)}, {L"Height", v(7)}}, LVM_SCROLL, 5, 7, 1, Bool(true)},
        {375, {{L"Mask", testsupport::UI4(3)}}, LVM_SETCALLBACKMASK, 3, 0, 1, Bool(true)},
        {379, {{L"Col", v(1)}, {L"Width", v(90)}}, LVM_SETCOLUMNWIDTH, 1, 90, 1, Bool(true)},
        {380, {{L"Mask", testsupport::UI4(0x20)}, {L"Style", testsupport::UI4(0x20)}}, LVM_SETEXTENDEDLISTVIEWSTYLE,
         0x20, 0x20, 4, UI4(4)},
        {383, {{L"Index", v(3)}}, LVM_SETHOTITEM, 3, 0, 1, I4(1)},
        {384, {{L"Time", testsupport::UI4(250)}}, LVM_SETHOVERTIME, 0, 250, 400, UI4(400)},
        {385, {{L"X", v(40)}, {L"Y", v(30)}}, LVM_SETICONSPACING, 0, MAKELPARAM(40, 30), 5, UI4(0xFFFFFFFF)},
        {389, {{L"Item", v(9)}}, LVM_SETITEMCOUNT, 9, 0, 1, Bool(true)},
        {397, {{L"Index", v(2)}}, LVM_SETSELECTIONMARK, 0, 2, 1, I4(1)},
        {398, {{L"Format", testsupport::I2Bool(true)}}, CCM_SETUNICODEFORMAT, 1, 0, 1, Bool(true)},
        {404, {{L"Item", v(2)}}, LVM_UPDATE, 2, 0, 1, Bool(true)},
    };
    for (const Row& row : rows) {
        const std::string where = "command " + std::to_string(row.id);
        Bag bag;
        for (const auto& e : row.entries) bag.Set(e.first, e.second);
        // Made anew for each row and gone at the end of the pass, so the calls counted below are
        // this command's alone. It must exist before Run, or the message would reach the real
        // control.
        MessageSpy spy(list->m_hWnd, row.msg, row.answer, row.check);
        EXPECT_EQ(Run(list, row.id, bag), S_OK) << where;
        // Exactly one call: a wrapper that asked the control twice would fail here. This has to be
        // an ASSERT because the next lines index the first call.
        ASSERT_EQ(spy.Calls().size(), 1u) << where;
        EXPECT_EQ(spy.Calls()[0].wParam, row.wParam) << where;
        // An empty std::function tests false, so rows without a check compare lParam as a plain
        // number.
        if (!row.check) {
            EXPECT_EQ(spy.Calls()[0].lParam, row.lParam) << where;
        }
        ExpectResult(bag.get(), row.result, where);
    }
}

TEST_F(ListViewCommandsTest, EmptyIdsBaseCommandsNullBagsAndNoWindow) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    // Ids the table knows but that do nothing: they still refuse a null bag, and with a bag they
    // succeed. An id unknown to both the table and the base gives E_FAIL instead, as 312 shows
    // below.
    const long empty[] = {295, 303, 319, 320, 330, 331, 346, 347, 356, 360, 363, 364, 365,
                          366, 367, 368, 369, 372, 381, 382, 386, 395, 396, 399, 402};
    for (long id : empty) {
        Bag bag;
        EXPECT_EQ(list->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
        EXPECT_EQ(list->Execute(id, bag.get()), S_OK) << id;
    }
    // These two take a null bag without complaint, unlike the commands of the next line, which
    // refuse it before doing any work.
    for (long id : {298L, 371L}) EXPECT_EQ(list->Execute(id, nullptr), S_OK) << id;
    for (long id : {293L, 334L, 341L, 813L, 939L}) EXPECT_EQ(list->Execute(id, nullptr), STG_E_INVALIDPARAMETER) << id;
    // Not in the table: the base's (162 writes the rectangle), or nobody's.
    Bag rect;
    EXPECT_EQ(list->Execute(162, rect.get()), S_OK);
    // 300 is the width MakeList uses when no rectangle is passed, so the base has written the
    // list's own size.
    EXPECT_EQ(testsupport::GetI4(rect.get(), L"Width"), 300);
    Bag none;
    EXPECT_EQ(list->Execute(312, none.get()), E_FAIL);
    // An entry that does not convert is the command's answer.
    Bag bad;
    bad.Set(L"Item", _variant_t(L"not a number"));
    // The conversion error comes back unchanged, not turned into a general failure, and a caller
    // can tell a bad entry from a command that failed.
    EXPECT_EQ(list->Execute(301, bad.get()), DISP_E_TYPEMISMATCH);

    // Before the window exists.
    IUIComponent* raw = core::DescriptorOf<C>().CreateInstance();
    ASSERT_NE(raw, nullptr);
    const UIObjectPtr<IUIComponent> bare(raw, false);
    // Without a window there is nothing to send to, yet the commands succeed with a zero result
    // instead of failing.
    for (long id : {297L, 309L, 334L, 341L, 351L, 358L}) {
        Bag bag;
        EXPECT_EQ(bare->Execute(id, bag.get()), S_OK) << id;
        const _variant_t result = testsupport::Get(bag.get(), L"Result");
        // Converting to long lets one comparison serve commands whose results have different
        // types.
        EXPECT_EQ(_variant_t(result).operator long(), 0) << id;
    }
}

TEST_F(ListViewCommandsTest, EndToEndOnTheControl) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80});
    AddRows(list, 3, 2);
    // 294 inserts with sub-item 0 and sets a cell otherwise; 305 finds.
    Bag insert;
    // Inserted at 1 among three rows, so the former row 1 moves to 2; the cell write and the
    // search below both rely on the new row being at index 1.
    insert.Set(L"Item", 1L).Set(L"SubItem", 0L).Set(L"String", L"new").Set(L"ImageIndex", -1L);
    EXPECT_EQ(list->Execute(294, insert.get()), S_OK);
    EXPECT_EQ(testsupport::GetI4(insert.get(), L"Result"), 1);
    Bag cell;
    cell.Set(L"Item", 1L).Set(L"SubItem", 1L).Set(L"String", L"cell").Set(L"ImageIndex", -1L);
    list->Execute(294, cell.get());
    EXPECT_EQ(testsupport::GetI4(cell.get(), L"Result"), 1);
    EXPECT_EQ(list->CellText(1, 1), L"cell");
    Bag find;
    // The control searches from the item after "Start", so -1 includes item 0. The match is the
    // row inserted above, at 1.
    find.Set(L"Flag", testsupport::UI4(LVFI_STRING)).Set(L"String", L"new").Set(L"Start", -1L);
    list->Execute(305, find.get());
    EXPECT_EQ(testsupport::GetI4(find.get(), L"Result"), 1);
    // 401 and 359 with one work area (Wine keeps none: through the spy).
    {
        // The command gets a position and a size but the control wants edges: 5 + 100 = 105 and 6
        // + 50 = 56. "WorkArea" is 4 here, and still wParam, the number of areas, must be 1.
        MessageSpy set(list->m_hWnd, LVM_SETWORKAREAS, 0, [](WPARAM wp, LPARAM lp) {
            EXPECT_EQ(wp, 1u);
            const RECT* rc = reinterpret_cast<const RECT*>(lp);
            EXPECT_EQ(rc->left, 5);
            EXPECT_EQ(rc->top, 6);
            EXPECT_EQ(rc->right, 105);
            EXPECT_EQ(rc->bottom, 56);
        });
        Bag area;
        area.Set(L"Left", 5L).Set(L"Top", 6L).Set(L"Width", 100L).Set(L"Height", 50L).Set(L"WorkArea", 4L);
        list->Execute(401, area.get());
        EXPECT_EQ(set.Calls().size(), 1u);
        // The way back: the filled rectangle is turned into a size again, 105 - 5 = 100 wide and
        // 56 - 6 = 50 high. This spy watches another message, so it can live beside the first.
        MessageSpy get(list->m_hWnd, LVM_GETWORKAREAS, 0, [](WPARAM wp, LPARAM lp) {
            EXPECT_EQ(wp, 1u);
            *reinterpret_cast<RECT*>(lp) = RECT{5, 6, 105, 56};
        });
        Bag back;
        back.Set(L"WorkArea", 3L);
        list->Execute(359, back.get());
        EXPECT_EQ(testsupport::GetI4(back.get(), L"Left"), 5);
        EXPECT_EQ(testsupport::GetI4(back.get(), L"Top"), 6);
        EXPECT_EQ(testsupport::GetI4(back.get(), L"Width"), 100);
        EXPECT_EQ(testsupport::GetI4(back.get(), L"Height"), 50);
    }
    // 380 changes the control's style, not the member: a property write
    // afterwards keeps the other bits.
    Bag style;
    style.Set(L"Mask", testsupport::UI4(LVS_EX_GRIDLINES)).Set(L"Style", testsupport::UI4(LVS_EX_GRIDLINES));
    list->Execute(380, style.get());
    // The member must not show the grid lines, as the command went to the control only. That makes
    // the property write below a real test: sending the member's bits without a mask would clear
    // the grid lines.
    EXPECT_EQ(list->ExtendedStyle() & LVS_EX_GRIDLINES, 0u);
    core::SetPropertyByName(static_cast<IUIComponent*>(list), L"FullRowSelect", _variant_t(true));
    const DWORD now = static_cast<DWORD>(SendMessageW(list->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_TRUE(now & LVS_EX_GRIDLINES);
    EXPECT_TRUE(now & LVS_EX_FULLROWSELECT);
    // 734 writes 1; 351 without a selection writes 0 and zeros.
    Bag clear;
    list->Execute(C::kCmdClearStateImages, clear.get());
    ExpectResult(clear.get(), RawBool(1), "734");
    // State 0 under the mask LVIS_SELECTED, sent to item -1, clears the selection of the whole
    // list, so that 351 surely finds none.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list->m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    Bag first;
    first.Set(L"Mask", testsupport::UI4(LVIF_STATE | LVIF_IMAGE));
    list->Execute(351, first.get());
    ExpectResult(first.get(), Bool(false), "351");
    // The entries named by "Mask" are written even when nothing is found, so a caller does not
    // read values left from an earlier call.
    EXPECT_EQ(testsupport::GetI4(first.get(), L"Image"), 0);
    EXPECT_EQ(testsupport::GetUI4(first.get(), L"State"), 0u);
}

TEST_F(ListViewCommandsTest, TextCommandsReturnLongTextsWhole) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80});
    AddRows(list, 2, 2);
    // Long enough to show a fixed buffer of ordinary size: a text cut anywhere would differ from
    // this one.
    const std::wstring longText(2000, L'q');
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(longText.c_str());
    SendMessageW(list->m_hWnd, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    Bag whole;
    whole.Set(L"Item", 0L).Set(L"SubItem", 1L);
    list->Execute(341, whole.get());
    EXPECT_EQ(testsupport::GetStr(whole.get(), L"Text"), longText);
    ExpectResult(whole.get(), Bool(true), "341");

    // 342: "Len" characters into a buffer of the list's own; the guard
    // bytes past it stay.
    Bag part;
    // "Len" is below the cell's 2000 characters, so the text must end at 1500, and it is far
    // longer than the five characters "Text" holds on entry.
    part.Set(L"Item", 0L).Set(L"SubItem", 1L).Set(L"Len", 1500L).Set(L"Text", L"guard");
    list->Execute(342, part.get());
    EXPECT_EQ(testsupport::GetStr(part.get(), L"Text"), longText.substr(0, 1500));
    ExpectResult(part.get(), Bool(true), "342");

    // 332: the control's search string, long, through the spy.
    const std::wstring search(600, L's');
    MessageSpy isearch(list->m_hWnd, LVM_GETISEARCHSTRINGW, static_cast<LRESULT>(search.size()),
                       [&](WPARAM, LPARAM lp) {
                           // A null pointer asks for the length alone. The spy answers 600 to both
                           // calls; only the second one has a buffer to fill.
                           if (!lp) return;
                           auto* buffer = reinterpret_cast<wchar_t*>(lp);
                           std::copy(search.begin(), search.end(), buffer);
                           // The terminator is character 601, so the command must allocate one
                           // more than the length it was told.
                           buffer[search.size()] = L'\0';
                       });
    Bag str;
    // Five characters on entry: a buffer sized after this entry instead of the control's answer
    // would be far too small.
    str.Set(L"Str", L"short");
    list->Execute(332, str.get());
    EXPECT_EQ(testsupport::GetStr(str.get(), L"Str"), search);
    EXPECT_EQ(testsupport::GetI4(str.get(), L"Result"), 600);
    ASSERT_EQ(isearch.Calls().size(), 2u) << "the length first";
    EXPECT_EQ(isearch.Calls()[0].lParam, 0);
}

TEST_F(ListViewCommandsTest, ASecondColourOfAColumnReplacesTheFirst) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    AddColumns(list, {120, 120});
    AddRows(list, 2, 2);
    // A COLORREF holds red in its lowest byte, so the first colour is red and the second green.
    // "iItem" is the column here, not a row.
    for (unsigned long colour : {0x0000FFul, 0x00FF00ul}) {
        Bag bag;
        bag.Set(L"iItem", 1L).Set(L"Color", testsupport::UI4(colour));
        EXPECT_EQ(list->Execute(C::kCmdSetColumnColour, bag.get()), S_OK);
    }
    const testsupport::Capture shot = testsupport::CapturePrintClient(list->m_hWnd);
    const RECT row = RowRect(list, 0);
    // Both columns are 120 wide, so column 1 covers 120 to 240 from the row's left edge.
    const RECT second{row.left + 120, row.top, row.left + 240, row.bottom};
    EXPECT_GT(shot.Count(RGB(0, 255, 0), second), 0);
    // No red pixel may remain: a second entry kept beside the first could still paint the old
    // colour.
    EXPECT_EQ(shot.Count(RGB(255, 0, 0), second), 0);
    Bag negative;
    negative.Set(L"iItem", -1L).Set(L"Color", testsupport::UI4(1));
    EXPECT_EQ(list->Execute(C::kCmdSetColumnColour, negative.get()), E_FAIL);
}

TEST_F(ListViewCommandsTest, TheStateImageRectangleOfARowBelowTheFirstPage) {
    lvtest::StripImage icon(L"cmd_icon", {RGB(200, 0, 0)}, 12, 10);
    ASSERT_TRUE(icon.Saved());
    // The box is only 120 high so that 20 rows do not fit and row 15 has to be scrolled into view.
    C* list = MakeList({0, 0, 300, 120}, [](Bag& b) {
        b.Set(L"ItemIconImageLeft", testsupport::Int(3)).Set(L"SubItemImages", true);
    });
    ASSERT_NE(list, nullptr);
    AddColumns(list, {100, 100});
    AddRows(list, 20, 2);
    // Two images are added so that index 1, which the cell gets below, is the one from the icon
    // file, 12 by 10.
    for (const wchar_t* path : {L"", icon.Path()}) {
        Bag add;
        add.Set(L"Image", path).Set(L"lStateCount", 1L);
        list->Execute(C::kCmdAddStateImage, add.get());
    }
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = 15;
    image.iSubItem = 1;
    image.iImage = 1;
    SendMessageW(list->m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    SendMessageW(list->m_hWnd, LVM_ENSUREVISIBLE, 15, FALSE);
    testsupport::CapturePrintClient(list->m_hWnd);  // counts the columns
    // Guards the test's own premise: if a page ever held more than 15 rows, the row would no
    // longer lie below the first one and the test would prove nothing.
    ASSERT_GT(15, SendMessageW(list->m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
    Bag bag;
    bag.Set(L"Row", 15L).Set(L"Col", 1L);
    ASSERT_EQ(list->Execute(813, bag.get()), S_OK);
    // The expected place is worked out from the control's own rectangle after scrolling, so the
    // test does not depend on row height or font.
    RECT label{};
    label.top = 1;
    label.left = LVIR_LABEL;
    SendMessageW(list->m_hWnd, LVM_GETSUBITEMRECT, 15, reinterpret_cast<LPARAM>(&label));
    // The 3 is the "ItemIconImageLeft" set at creation. Vertically the image is centred: a label
    // from 40 to 60 would put an image 10 high at (40 + 60 - 10) / 2 = 45.
    EXPECT_EQ(testsupport::GetI4(bag.get(), L"Left"), label.left + 3);
    EXPECT_EQ(testsupport::GetI4(bag.get(), L"Top"), (label.top + label.bottom - 10) / 2);
    EXPECT_EQ(testsupport::GetI4(bag.get(), L"Width"), 12);
    EXPECT_EQ(testsupport::GetI4(bag.get(), L"Height"), 10);
    Bag without;
    // Row 14 was given no image by this test, so there is no rectangle to report and the command
    // fails.
    without.Set(L"Row", 14L).Set(L"Col", 1L);
    EXPECT_EQ(list->Execute(813, without.get()), E_FAIL);
}

TEST_F(ListViewCommandsTest, ThousandSweepsLeaveNoObjectsOrWindows) {
    C* list = MakeList();
    ASSERT_NE(list, nullptr);
    AddColumns(list, {80, 80});
    AddRows(list, 5, 2);
    const auto sweep = [&] {
        // One bag serves all these ids: it holds the entries that any of them may ask for, and the
        // others ignore what they do not need.
        for (long id : {306L, 309L, 310L, 313L, 324L, 334L, 341L, 343L, 348L, 349L, 351L, 353L, 354L, 357L, 358L}) {
            Bag bag;
            bag.Set(L"Item", 1L).Set(L"SubItem", 1L).Set(L"Col", 1L).Set(L"Flag", static_cast<long>(LVNI_ALL));
            list->Execute(id, bag.get());
        }
    };
    // One pass before counting, so that whatever is created once on first use is not taken for a
    // leak.
    sweep();
    testsupport::GdiObjectCounter gdi;
    const int windows = testsupport::CountThreadWindows();
    // At a thousand passes, even one object left per pass stands out clearly from zero.
    for (int i = 0; i < 1000; ++i) sweep();
    EXPECT_EQ(gdi.Delta(), 0) << gdi.Report();
    EXPECT_EQ(testsupport::CountThreadWindows(), windows);
}

}  // namespace
