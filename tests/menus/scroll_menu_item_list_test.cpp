// The scroll-menu entry list: insertion, removal and lookup at the edges.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/scroll_menu_item_list.h"

namespace {

// The IDs in display order.
std::vector<std::wstring> Ids(const CScrollMenuItemList& list) {
    std::vector<std::wstring> ids;
    for (const CScrollMenuItem& item : list.Items()) ids.push_back(item.id);
    return ids;
}

// A list holding a, b, c (added with state 7 and flag 9).
CScrollMenuItemList Abc() {
    CScrollMenuItemList list;
    // State 7 and flag 9 are values InsertItem does not give, so a test can tell an inserted entry
    // from these three by its fields as well as its ID.
    for (const wchar_t* id : {L"a", L"b", L"c"}) list.AddItem(id, std::wstring(L"text ") + id, L"img", 7, 9);
    return list;
}

TEST(ScrollMenuItemListTest, AddKeepsTheCallersValuesAndAnswersTheCount) {
    CScrollMenuItemList list;
    EXPECT_TRUE(list.IsEmpty());
    // The answer is the new count, not the index: the first entry sits at index 0 and answers 1.
    EXPECT_EQ(list.AddItem(L"ID_A", L"Alpha", L"a.png", 3, 4), 1);
    EXPECT_EQ(list.AddItem(L"ID_B", L"Beta", L"", 0, 0), 2);
    const CScrollMenuItem* first = list.GetAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, L"ID_A");
    EXPECT_EQ(first->text, L"Alpha");
    EXPECT_EQ(first->image, L"a.png");
    EXPECT_EQ(first->state, 3);
    EXPECT_EQ(first->flag, 4);
    // Two entries fill indexes 0 and 1, so 2 is the first index past the end; a miss on either
    // side is a null pointer.
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(ScrollMenuItemListTest, InsertPlacesBeforeTheIndexOrAppendsOutsideIt) {
    struct Case {
        int index;
        std::vector<std::wstring> expected;
    };
    // With three entries, 0 to 2 insert in front of that entry, and 3, equal to the count,
    // appends. Every other index appends too, negative ones included. 0x7FFFFFFF is the largest
    // 32-bit int, where any arithmetic that adds to the index would overflow.
    const Case cases[] = {
        {0, {L"x", L"a", L"b", L"c"}},  {1, {L"a", L"x", L"b", L"c"}}, {2, {L"a", L"b", L"x", L"c"}},
        {3, {L"a", L"b", L"c", L"x"}},  {4, {L"a", L"b", L"c", L"x"}}, {-1, {L"a", L"b", L"c", L"x"}},
        {-100, {L"a", L"b", L"c", L"x"}}, {0x7FFFFFFF, {L"a", L"b", L"c", L"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CScrollMenuItemList list = Abc();
        EXPECT_EQ(list.InsertItem(c.index, L"x", L"X", L"x.png"), 4);
        EXPECT_EQ(Ids(list), c.expected);
        // The new entry's position differs by case, so it is found by its ID. InsertItem takes no
        // state or flag; the list itself supplies 0 and 1.
        const CScrollMenuItem* inserted = list.GetAt(list.IndexOfID(L"x"));
        ASSERT_NE(inserted, nullptr);
        EXPECT_EQ(inserted->state, 0);
        EXPECT_EQ(inserted->flag, 1);
        EXPECT_EQ(inserted->text, L"X");
    }
    CScrollMenuItemList empty;
    EXPECT_EQ(empty.InsertItem(0, L"only", L"", L""), 1);
    EXPECT_EQ(Ids(empty), std::vector<std::wstring>{L"only"});
}

TEST(ScrollMenuItemListTest, RemoveAtRefusesAnIndexOutsideTheList) {
    struct Case {
        int index;
        int answer;
        std::vector<std::wstring> expected;
    };
    // The answer is the count left, 2 of 3, or -1 for a refusal, which must leave all three
    // entries in place.
    const Case cases[] = {
        {0, 2, {L"b", L"c"}},       {1, 2, {L"a", L"c"}},       {2, 2, {L"a", L"b"}},
        {3, -1, {L"a", L"b", L"c"}}, {-1, -1, {L"a", L"b", L"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CScrollMenuItemList list = Abc();
        EXPECT_EQ(list.RemoveAt(c.index), c.answer);
        EXPECT_EQ(Ids(list), c.expected);
    }
    CScrollMenuItemList empty;
    EXPECT_EQ(empty.RemoveAt(0), -1);
}

TEST(ScrollMenuItemListTest, LookupByIdIsExactAndFindsTheFirstMatch) {
    CScrollMenuItemList list = Abc();
    // The list is now a, b, c, b. Duplicate IDs are accepted, and a lookup of b must answer 1, not
    // 3.
    list.AddItem(L"b", L"second b", L"", 0, 0);
    struct Case {
        const wchar_t* id;
        int index;
    };
    // A different case, a trailing space and an empty ID are all misses, so nothing is folded or
    // trimmed.
    const Case cases[] = {{L"a", 0}, {L"b", 1}, {L"c", 2}, {L"B", -1}, {L"", -1}, {L"a ", -1}, {L"zz", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(list.IndexOfID(c.id), c.index);
    }

    // Removal by ID takes the first match only, and a miss changes nothing.
    EXPECT_EQ(list.RemoveItemByID(L"b"), 3);
    EXPECT_EQ(Ids(list), (std::vector<std::wstring>{L"a", L"c", L"b"}));
    // The later b has moved from index 3 to 2 with its own text.
    EXPECT_EQ(list.GetAt(2)->text, L"second b");
    EXPECT_EQ(list.RemoveItemByID(L"A"), -1);
    EXPECT_EQ(list.GetCount(), 3);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.IndexOfID(L"a"), -1);
    EXPECT_EQ(list.RemoveItemByID(L"a"), -1);
}

}  // namespace
