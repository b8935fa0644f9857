// The application-centre box's registration, image properties and Execute
// commands: item order and lookups, the query and update of an item, the
// modes, the first cell's rectangle, the id list, bad bags and unknown ids.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_box_test_support.h"
#include "core/core_services.h"

namespace {

using abtest::AppBoxTest;
using abtest::C;
using testsupport::Bag;
using testsupport::Bstr;
using testsupport::I4;
using testsupport::Int;

// Paired by index with kImageIds. The names are lookup keys and must match the registered ones
// letter for letter, including their unusual spellings.
const wchar_t* const kImageNames[] = {
    L"ItemChooseBackgroundImage", L"CloseButtonlImage",       L"EditeStateImage",
    L"HotCloseButtonlImage",      L"DefaultHotItemlImage",    L"MidLinelImage",
    L"HotItemBackgroundImage",    L"NewItemIconImage",        L"ScrollBarImage",
    L"ScrollBarSelectedImage",    L"CloseWindowButtonImage",  L"CloseWindowButtonSelected",
    L"HotItemBackgroundLineImage", L"AppStoreButtonImage",    L"AppStoreButtonSelected"};
// In the order of the map's entries, which is not ascending: 947 comes before 944, and 949 before
// 948. Sorting this list would break both the map check and the pairing with the names.
const long kImageIds[] = {941, 942, 943, 947, 944, 945, 946, 949, 948, 950, 951, 952, 953, 954, 955};

TEST_F(AppBoxTest, TheMapHoldsItsBlockFifteenNamedImagesTheWindowBaseAndVisibilityLast) {
    // The map is static, so its layout can be checked before any box exists.
    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    EXPECT_EQ(C::kPropertyBlock, 141000);
    EXPECT_EQ(map->GetNamedCount(), 15);
    EXPECT_EQ(map->GetByIdCount(), 1);
    EXPECT_EQ(map->GetDelayedCount(), 0);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(map->GetAt(i)->m_id, static_cast<unsigned long>(kImageIds[i])) << i;
        EXPECT_FALSE(map->IsAddedById(i)) << i;
    }
    // The fifteen named entries take indexes 0 to 14, so index 15 is the single entry added by id.
    EXPECT_EQ(map->GetAt(15)->m_id, 594u);
    // An ASSERT, as the next line reads chain entry 0.
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());

    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    wchar_t cls[32] = {};
    GetClassNameW(box->m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"AppBoxComponent");
    // Only the high word holds the general window styles; the low word belongs to the window class
    // and is masked off. 0x56000000 is WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS and WS_CLIPCHILDREN
    // together.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(box->m_hWnd, GWL_STYLE)) & 0xFFFF0000u, 0x56000000u);
    EXPECT_EQ(GetParent(box->m_hWnd), host());
}

TEST_F(AppBoxTest, ImagePropertiesRoundTripAPathAndNeitherRepaintNorRelayOut) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    std::vector<testsupport::PropertyRow> rows;
    for (int i = 0; i < 15; ++i) {
        const std::wstring path = std::wstring(L"appcenter\\image") + std::to_wstring(i) + L".png";
        rows.emplace_back(kImageIds[i], kImageNames[i], Bstr(L""), Bstr(path.c_str()), Bstr(path.c_str()));
    }
    // A value that is not a string is the empty path.
    rows.emplace_back(948, L"ScrollBarImage", _variant_t(), I4(7), Bstr(L""));
    // Adding items does not lay them out, so Columns() is still 0 here. With items present, a
    // setter that triggered a layout would change it.
    AddMany(box, 3);
    // Clears what is already waiting to be painted, so that the update region read below can come
    // only from the setters.
    ValidateRect(box->m_hWnd, nullptr);
    testsupport::ExpectProperties(static_cast<IUIProperty*>(box), rows);
    EXPECT_FALSE(GetUpdateRect(box->m_hWnd, nullptr, FALSE)) << "no setter repaints";
    EXPECT_EQ(box->Columns(), 0) << "no setter relays out";
}

TEST_F(AppBoxTest, ItemsGoToTheFrontOrTheBackAndLookupsFindTheFirstInDisplayOrder) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    // A last argument of 0 puts the item at the front, so adding 1 and then 2 gives {2, 1}.
    // Without it the item goes to the back.
    ASSERT_EQ(Add(box, 1, L"one", 0), S_OK);
    ASSERT_EQ(Add(box, 2, L"two", 0), S_OK);
    EXPECT_EQ(Ids(box), (std::vector<long>{2, 1}));
    ASSERT_EQ(Add(box, 3, L"three"), S_OK);
    ASSERT_EQ(Add(box, 1, L"second one"), S_OK);
    EXPECT_EQ(Ids(box), (std::vector<long>{2, 1, 3, 1}));
    EXPECT_EQ(box->Columns(), 0) << "860 neither lays out nor repaints";

    // A duplicate id: 888, 931, 932 and 887 reach the first one.
    Bag query;
    // In {2, 1, 3, 1} the first item with id 1 is at index 1 and has the text "one"; the other is
    // the last.
    query.Set(L"nID", I4(1));
    ASSERT_EQ(box->Execute(C::kCmdQueryItem, query), S_OK);
    EXPECT_EQ(query.GetStr(L"strText"), L"one");
    ASSERT_EQ(Run(box, C::kCmdSetMsgCount, [](Bag& b) { b.Set(L"nID", I4(1)).Set(L"nMsgCount", I4(5)); }), S_OK);
    ASSERT_EQ(Run(box, C::kCmdSetNewFlag, [](Bag& b) { b.Set(L"nID", I4(1)).Set(L"bNew", Int(1)); }), S_OK);
    // The two items with id 1, at index 1 and index 3. Both are examined, so a command that
    // changed every match would fail as well as one that took the wrong one.
    const auto second = std::next(box->Items().begin());
    const auto last = std::prev(box->Items().end());
    EXPECT_EQ(second->msgCount, 5);
    EXPECT_EQ(second->newFlag, 1);
    EXPECT_EQ(last->msgCount, 0);
    EXPECT_EQ(last->newFlag, 0);

    // Pushed to the front in a scrolled box: the thumb goes to the track top.
    C* scrolled = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(scrolled);
    AddMany(scrolled, 10);
    // The layout has to be asked for: without it there is no scroll range for the ten items and
    // the wheel could not move the thumb.
    ASSERT_EQ(Run(scrolled, C::kCmdRelayout), S_OK);
    // A delta of -240 is two wheel notches down.
    SendMessageW(scrolled->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0);
    // Makes sure the thumb really left the top; otherwise the check after the add would pass
    // without anything having moved.
    ASSERT_GT(scrolled->ThumbRect().top, scrolled->TrackRect().top);
    // Remembered to show that adding an eleventh item moves the thumb but does not resize it,
    // since no new layout has been made.
    const int height = scrolled->ThumbRect().bottom - scrolled->ThumbRect().top;
    ASSERT_EQ(Add(scrolled, 7, L"first", 0), S_OK);
    EXPECT_EQ(scrolled->ThumbRect().top, scrolled->TrackRect().top);
    EXPECT_EQ(scrolled->ThumbRect().bottom - scrolled->ThumbRect().top, height);
}

TEST_F(AppBoxTest, QueryWritesSevenTypedEntriesAndUpdateKeepsTheCountAndId) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    ASSERT_EQ(Add(box, 42, L"Mail", 1, [](Bag& b) {
                  b.Set(L"bNewItem", Int(1)).Set(L"strImage", Bstr(L"a.png")).Set(L"strSmallImage", Bstr(L"s.png"));
                  b.Set(L"bCannotDel", Int(1)).Set(L"bMobileApp", Int(0)).Set(L"strTipText", Bstr(L"tip"));
              }),
              S_OK);
    // The count has its own command and is not among the seven entries of the query, so it is
    // checked on the item itself further down.
    ASSERT_EQ(Run(box, C::kCmdSetMsgCount, [](Bag& b) { b.Set(L"nID", I4(42)).Set(L"nMsgCount", I4(3)); }), S_OK);

    const auto expectQuery = [box](long newFlag, const wchar_t* text, const wchar_t* image, const wchar_t* small,
                                   const wchar_t* tip, long cannotDel, long mobile) {
        // A new bag with only the id in it, so each entry found afterwards was written by the
        // query and not left from an earlier call.
        Bag q;
        q.Set(L"nID", I4(42));
        ASSERT_EQ(box->Execute(C::kCmdQueryItem, q), S_OK);
        struct IntEntry {
            const wchar_t* name;
            long value;
        } ints[] = {{L"bNewItem", newFlag}, {L"bCannotDel", cannotDel}, {L"bMobileApp", mobile}};
        for (const IntEntry& e : ints) {
            const _variant_t v = testsupport::Get(q, e.name);
            // The type is checked as well as the value, because V_INT reads the union without
            // converting.
            EXPECT_EQ(V_VT(&v), VT_INT) << static_cast<const char*>(_bstr_t(e.name));
            EXPECT_EQ(V_INT(&v), e.value) << static_cast<const char*>(_bstr_t(e.name));
        }
        struct StrEntry {
            const wchar_t* name;
            const wchar_t* value;
        } strs[] = {{L"strText", text}, {L"strImage", image}, {L"strSmallImage", small}, {L"strTipText", tip}};
        for (const StrEntry& e : strs) {
            EXPECT_EQ(q.GetVT(e.name), VT_BSTR);
            EXPECT_EQ(q.GetStr(e.name), e.value);
        }
    };
    expectQuery(1, L"Mail", L"a.png", L"s.png", L"tip", 1, 0);

    // The small image and bCannotDel are left out on purpose of the check below: an update
    // replaces the whole description, so they fall back to an empty string and 0 instead of
    // keeping "s.png" and 1.
    ASSERT_EQ(Run(box, C::kCmdUpdateItem, [](Bag& b) {
                  b.Set(L"nID", I4(42)).Set(L"bNewItem", Int(0)).Set(L"strText", Bstr(L"Post"));
                  b.Set(L"strImage", Bstr(L"b.png")).Set(L"strTipText", Bstr(L"t2")).Set(L"bMobileApp", Int(1));
              }),
              S_OK);
    expectQuery(0, L"Post", L"b.png", L"", L"t2", 0, 1);
    EXPECT_EQ(box->Items().front().msgCount, 3);
    EXPECT_EQ(box->Items().front().id, 42);
    EXPECT_EQ(box->Columns(), 1) << "887 relays out";
}

TEST_F(AppBoxTest, AnUnknownIdChangesNothing) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    ASSERT_EQ(Add(box, 1, L"one"), S_OK);
    // Update and query answer an unknown id with an error, while the two setters answer S_FALSE,
    // which SUCCEEDED still accepts. Callers must compare with S_OK to notice that nothing was
    // set.
    struct Row {
        long command;
        HRESULT hr;
    } rows[] = {{C::kCmdUpdateItem, E_FAIL}, {C::kCmdQueryItem, E_FAIL},
                {C::kCmdSetMsgCount, S_FALSE}, {C::kCmdSetNewFlag, S_FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Done again for each command, so a repaint is charged to the row that caused it.
        ValidateRect(box->m_hWnd, nullptr);
        Bag bag;
        // One bag serves all four commands. Its values differ from those of item 1, so a command
        // that fell back to the existing item would leave a visible change.
        bag.Set(L"nID", I4(99)).Set(L"strText", Bstr(L"x")).Set(L"nMsgCount", I4(9)).Set(L"bNew", Int(1));
        EXPECT_EQ(box->Execute(row.command, bag), row.hr);
        EXPECT_FALSE(GetUpdateRect(box->m_hWnd, nullptr, FALSE)) << "nothing repainted";
        EXPECT_EQ(bag.GetVT(L"bNewItem"), VT_EMPTY) << "nothing written";
        const AppBoxItem& item = box->Items().front();
        EXPECT_EQ(item.text, L"one");
        EXPECT_EQ(item.msgCount, 0);
        EXPECT_EQ(item.newFlag, 0);
    }
}

TEST_F(AppBoxTest, ModesKeepEditOverDeleteAndItemRectAnswersIndexZeroOnly) {
    C* box = MakeBox({0, 0, 128, 200});
    ASSERT_TRUE(box);
    // The rows run on the same box, so each also tests the change from the one before. When both
    // flags are 1 edit wins and delete reads back as 0; in the second row delete takes over only
    // because edit is sent as 0.
    struct ModeRow {
        int edit, remove;
        int wantEdit, wantDelete;
    } modes[] = {{1, 1, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}};
    for (const ModeRow& row : modes) {
        SCOPED_TRACE(testing::Message() << row.edit << row.remove);
        ASSERT_EQ(Run(box, C::kCmdSetMode,
                      [&](Bag& b) { b.Set(L"bSetOnEdit", Int(row.edit)).Set(L"bSetOnDelete", Int(row.remove)); }),
                  S_OK);
        Bag q;
        ASSERT_EQ(box->Execute(C::kCmdGetMode, q), S_OK);
        EXPECT_EQ(q.GetVT(L"bSetOnEdit"), VT_INT);
        EXPECT_EQ(V_INT(&testsupport::Get(q, L"bSetOnEdit").GetVARIANT()), row.wantEdit);
        EXPECT_EQ(V_INT(&testsupport::Get(q, L"bSetOnDelete").GetVARIANT()), row.wantDelete);
    }

    // The first cell's icon rectangle, also on an empty box (from the last
    // layout), and again after a layout with a gap of 38.
    const auto rect = [box](long index, HRESULT want, long x, long y) {
        Bag q;
        q.Set(L"index", I4(index));
        ASSERT_EQ(box->Execute(C::kCmdGetItemRect, q), want);
        // A failed query must leave the bag without a position, so a caller cannot mistake
        // leftovers for a rectangle.
        if (FAILED(want)) {
            EXPECT_EQ(q.GetVT(L"startX"), VT_EMPTY);
            return;
        }
        EXPECT_EQ(q.GetI4(L"startX"), x);
        EXPECT_EQ(q.GetI4(L"startY"), y);
        EXPECT_EQ(q.GetI4(L"nWidth"), 44);
        EXPECT_EQ(q.GetI4(L"nHeight"), 44);
    };
    // Before any layout the icon starts at x = 12, and the command succeeds although the box has
    // no item.
    rect(0, S_OK, 12, 9);
    // Index 1 fails whatever the box holds; the coordinates passed here are not compared.
    rect(1, E_FAIL, 0, 0);
    ASSERT_EQ(Add(box, 1, L"one"), S_OK);
    ASSERT_EQ(Run(box, C::kCmdRelayout), S_OK);
    // The layout moves the icon to x = 42. It is 44 wide, which leaves 128 - 42 - 44 = 42 on the
    // right, so the single column is centred.
    rect(0, S_OK, 4 + 38, 9);
    ASSERT_EQ(Run(box, C::kCmdClear), S_OK);
    // Clearing does not reset the layout: the answer stays at 42 and does not go back to the
    // initial 12.
    rect(0, S_OK, 4 + 38, 9);
}

TEST_F(AppBoxTest, BadBagsAnswerTheirHResult) {
    C* box = MakeBox({0, 0, 200, 200});
    ASSERT_TRUE(box);
    ASSERT_EQ(Add(box, 1, L"one"), S_OK);
    const long bagCommands[] = {855, 856, 857, 860, 886, 887, 888, 889, 890, 931, 932};
    // A null bag is refused before anything else is looked at, with the same answer from all
    // eleven commands that use one.
    for (long id : bagCommands) EXPECT_EQ(box->Execute(id, nullptr), E_POINTER) << id;
    // 889 and 890 without their pointer entry, or with 0 in it.
    EXPECT_EQ(Run(box, C::kCmdGetIdList), E_POINTER);
    EXPECT_EQ(Run(box, C::kCmdBlink), E_POINTER);
    EXPECT_EQ(Run(box, C::kCmdBlink, [](Bag& b) { b.Set(L"ItemIdList_ptr", I4(0)); }), E_POINTER);
    // A value that does not convert gives the conversion's answer.
    EXPECT_EQ(Run(box, C::kCmdQueryItem, [](Bag& b) { b.Set(L"nID", Bstr(L"not a number")); }),
              DISP_E_TYPEMISMATCH);
    // The conversion error is passed on unchanged, and the size check that follows shows that no
    // half-filled item was added before it was found.
    EXPECT_EQ(Run(box, C::kCmdAddItem, [](Bag& b) { b.Set(L"nID", Bstr(L"x")); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(box->Items().size(), 1u);
    // Commands that read nothing run without a bag.
    EXPECT_EQ(box->Execute(C::kCmdRelayout, nullptr), S_OK);
    // Comes last because it removes the item that the earlier checks count on.
    EXPECT_EQ(box->Execute(C::kCmdClear, nullptr), S_OK);
    EXPECT_TRUE(box->Items().empty());
}

TEST_F(AppBoxTest, TheBuiltInTextsOfTheToolsExist) {
    const ATL::CComPtr<dazuve::IStringTable> table = core::GetStringTable();
    // A key without a text would load as an empty string, and the tool would have no tip to show.
    for (const wchar_t* key : {C::kShortcutTipKey, C::kDeleteTipKey, C::kCloseTipKey})
        EXPECT_FALSE(core::LoadStringByKey(table, key).IsEmpty()) << static_cast<const char*>(_bstr_t(key));
}

}  // namespace
