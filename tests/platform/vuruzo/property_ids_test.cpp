// The framework-wide property-ID table and the value tables.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "vuruzo/Vuruzo.h"

namespace {

// The text is copied before the BSTR is freed. The marker for a missing name is compared literally
// in TableIsConsistent, so both places have to change together.
std::wstring NameOf(long id) {
    BSTR name = nullptr;
    if (FAILED(UIGetGlobalPropertyName(id, &name))) return L"<none>";
    std::wstring s = name;
    SysFreeString(name);
    return s;
}

// -1 stands for a failed lookup, which works because the IDs of the table are positive.
long IdOf(const wchar_t* name) {
    long id = -1;
    if (FAILED(UIGetGlobalPropertyId(name, &id))) return -1;
    return id;
}

TEST(VuruzoPropertyIds, NamesAndIdsBothWays) {
    struct Case {
        long id;
        const wchar_t* name;
    };
    const Case cases[] = {
        {6, L"Action"},           {24, L"AutoHScroll"},         {30, L"AutoSize"},
        {55, L"Bottom"},          {71, L"Caption"},            {134, L"Prop134"},
        {141, L"EditLable"},      {145, L"Enable"},            {171, L"FileName"},
        {255, L"ID"},             {256, L"IOFilter"},          {276, L"IsMenuItem"},
        {289, L"ItemCount"},      {311, L"LimitBytes"},        {332, L"MarginY"},
        {497, L"SplitterPos"},    {573, L"UnicodeFormat"},     {594, L"Visible"},
        {697, L"HotItem"},        {805, L"MenuBkImage"},       {806, L"MenuBkImageFrames"},
        {809, L"MenuBkImage9Cell"}, {867, L"EditLimitBytes"},  {869, L"RowImage"},
        {873, L"RowImageFrames"}, {876, L"RowImageParam7"},    {877, L"RowImage9Cell"},
        {912, L"FlashHighlight"}, {987, L"NonSelectable"},     {1001, L"Hot"},
        {1002, L"Style"},         {1003, L"ExStyle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(NameOf(c.id), c.name);
        EXPECT_EQ(IdOf(c.name), c.id);
    }
}

TEST(VuruzoPropertyIds, NamesIgnoreCaseAndSyntheticNamesReachEveryId) {
    EXPECT_EQ(IdOf(L"visible"), 594);
    EXPECT_EQ(IdOf(L"ITEMHEIGHT"), 295);
    EXPECT_EQ(IdOf(L"Prop594"), 594);   // a named ID
    EXPECT_EQ(IdOf(L"prop134"), 134);
    EXPECT_EQ(IdOf(L"Prop5000"), 5000);  // an ID without a name
    // The prefix must be followed by digits alone up to the end. No digits, a trailing letter and
    // a sign are each refused.
    EXPECT_EQ(IdOf(L"Prop"), -1);
    EXPECT_EQ(IdOf(L"Prop12x"), -1);
    EXPECT_EQ(IdOf(L"Prop-3"), -1);
    EXPECT_EQ(IdOf(L"NoSuchName"), -1);
    EXPECT_EQ(IdOf(L""), -1);
}

// A group is seven IDs in a row: the base name first, the frame count at offset 4 and numbered
// parameters at the others. For 634 this gives ListItemBkImage, 638 is ListItemBkImageFrames and
// 640 is ListItemBkImageParam6.
TEST(VuruzoPropertyIds, ImageGroupsNameSevenIds) {
    struct Group {
        long first;
        const wchar_t* name;
    };
    const Group groups[] = {
        {634, L"ListItemBkImage"},   {641, L"ListSelImage"},      {739, L"TabBkImage"},
        {747, L"AddButtonBkImage"},  {774, L"MenuButtonIcon"},    {781, L"MenuButtonMainBk"},
        {788, L"MenuButtonArrowBk"}, {816, L"LabelBkImage"},      {878, L"HotImage"},
        {886, L"MsgTreeImage1"},     {893, L"MsgTreeImage2"},     {900, L"LinkButtonBkImage"},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.first);
        const std::wstring base = g.name;
        EXPECT_EQ(NameOf(g.first), base);
        EXPECT_EQ(NameOf(g.first + 4), base + L"Frames");
        for (int k : {1, 2, 3, 5, 6}) EXPECT_EQ(NameOf(g.first + k), base + L"Param" + std::to_wstring(k));
        for (int k = 0; k < 7; ++k) EXPECT_EQ(IdOf(NameOf(g.first + k).c_str()), g.first + k);
    }
}

TEST(VuruzoPropertyIds, TableIsConsistent) {
    // Every named ID round-trips, and no two IDs share a name in any case.
    std::set<std::wstring> seen;
    int named = 0;
    for (long id = 1; id < 20000; ++id) {
        const std::wstring name = NameOf(id);
        if (name == L"<none>") continue;
        ++named;
        std::wstring upper = name;
        // Lookup ignores case, so two names that differ only in case would leave one of them out
        // of reach. Folding to upper case makes such a pair collide in the set.
        for (wchar_t& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
        EXPECT_TRUE(seen.insert(upper).second) << id;
        EXPECT_EQ(IdOf(name.c_str()), id);
    }
    // Has to change whenever a name is added or removed. An ID without a name is not counted,
    // though a synthetic name such as Prop5000 still leads to it.
    EXPECT_EQ(named, 465);
    // Unknown IDs leave the out untouched.
    BSTR untouched = reinterpret_cast<BSTR>(0x1234);
    // 988 follows the named 987 but has no name of its own. The pointer is a mere marker and is
    // never read through or freed.
    EXPECT_EQ(UIGetGlobalPropertyName(988, &untouched), E_FAIL);
    EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1234));
    EXPECT_EQ(UIGetGlobalPropertyName(0, &untouched), E_FAIL);
    long id = 77;
    EXPECT_EQ(UIGetGlobalPropertyId(L"Nothing", &id), E_FAIL);
    EXPECT_EQ(id, 77);
    // A null argument gets its own code, apart from the E_FAIL of an unknown name or ID.
    EXPECT_EQ(UIGetGlobalPropertyId(nullptr, &id), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(UIGetGlobalPropertyName(594, nullptr), STG_E_INVALIDPARAMETER);
}

TEST(VuruzoPropertyIds, ValueTables) {
    // The null name ends the table, not the value 0, which is a valid entry here.
    const UIPropertyValueName align[] = {{0, L"AlignLeft"}, {1, L"AlignCenter"}, {2, L"AlignRight"}, {0, nullptr}};
    const UIPropertyValueName empty[] = {{0, nullptr}};
    long value = -1;
    EXPECT_EQ(UIGetPropertyKey(align, L"aligncenter", &value), S_OK);
    EXPECT_EQ(value, 1);
    // Set back so that the check below can tell an untouched value from the 1 found before.
    value = -1;
    EXPECT_EQ(UIGetPropertyKey(align, L"AlignMiddle", &value), E_FAIL);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(UIGetPropertyKey(empty, L"AlignLeft", &value), E_FAIL);
    BSTR name = nullptr;
    EXPECT_EQ(UIGetPropertyName(align, 2, &name), S_OK);
    EXPECT_STREQ(name, L"AlignRight");
    SysFreeString(name);
    name = nullptr;
    EXPECT_EQ(UIGetPropertyName(align, 3, &name), E_FAIL);
    EXPECT_EQ(name, nullptr);
    // The terminator's own value is 0, yet asking an empty table for 0 fails: the terminator is
    // not an entry.
    EXPECT_EQ(UIGetPropertyName(empty, 0, &name), E_FAIL);

    long out[4] = {};
    // Blanks around a number are accepted, and reading stops when the four places are full, so the
    // 5 is dropped.
    EXPECT_EQ(SplitStringNumber(L"1,2, -3 ,4,5", out, 4), 4);
    EXPECT_EQ(out[2], -3);
    EXPECT_EQ(out[3], 4);
    // Reading also stops at the first part that is not a number. Only the 7 counts; the 8 is not
    // reached.
    EXPECT_EQ(SplitStringNumber(L"7,x,8", out, 4), 1);
    EXPECT_EQ(SplitStringNumber(L"", out, 4), 0);
    EXPECT_EQ(SplitStringNumber(nullptr, out, 4), 0);
}

}  // namespace
