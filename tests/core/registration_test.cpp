// Registration of the 45 component classes: names, load order, blocks of
// property IDs, base-map chains, the visibility property every map ends
// with, and the names of every class's properties against the framework's
// table of property IDs.
#include <algorithm>
#include <cwchar>
#include <sstream>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/class_registration.h"
#include "core/plugin.h"
#include "core/property_map_builder.h"
#include "lists/system_msg_tree_view.h"
#include "lists/tree_view_component.h"
#include "menus/main_menu_component.h"
#include "menus/menu_component.h"
#include "registry_guard.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Compares the registry, the load list and the property maps of the library's classes with one
// table that gives each class its kind, ID block and base map in load order. Lookups go from a
// name to its descriptor, and from there to the class's map or to a fresh object; the named items
// are also held against the framework's own table of IDs. The tests expect registration to be
// complete before they start and only read the registry, except for the one on failed
// registrations, which empties it under a guard.
enum Kind { kWindow, kWindowless };

// The chained base map: the framework's window or windowless base map, or
// the map of the library class of that name.
constexpr const wchar_t* kWindowBase = L"<window>";
// ExpectedChain recognises the two markers by address, not by text, so a row must use the
// constants themselves. The angle brackets keep them apart from class names in the table.
constexpr const wchar_t* kWindowlessBase = L"<windowless>";

// What the tests expect of one class. The block is the first of the thousand property IDs its map
// claims, so 66000 stands for 66000 to 66999; a class without a block has a null chain too.
struct ClassRow {
    const wchar_t* name;
    Kind kind;
    long block;  // 0: no map of its own
    const wchar_t* chain;
};

// In load order.
const ClassRow kClasses[] = {
    {L"AppBoxComponent", kWindow, 141000, kWindowBase},
    {L"ComboBoxEx", kWindow, 136000, kWindowBase},
    {L"CommonTooltip", kWindow, 139000, kWindowBase},
    {L"DatePickerCtrl", kWindow, 95000, kWindowBase},
    {L"IndependentScrollBar", kWindow, 146000, kWindowBase},
    {L"LinkListComponent", kWindow, 134000, kWindowBase},
    {L"ListViewComponent", kWindow, 65000, kWindowBase},
    {L"coolmainmenu", kWindow, 128000, L"coolmenu"},
    {L"coolmainmenuitem", kWindowless, 129000, kWindowlessBase},
    {L"StringItem", kWindowless, 30000, kWindowlessBase},
    {L"ReminderComponent", kWindow, 150000, kWindowBase},
    {L"SimpleListViewComponent", kWindow, 127000, kWindowBase},
    {L"simplescrollmenu", kWindow, 122000, kWindowBase},
    {L"simplescrollmenuex", kWindow, 186000, kWindowBase},
    {L"SystemMsgTreeView", kWindow, 132000, L"TreeViewComponent"},
    {L"TradeManagementCtrl", kWindow, 94000, kWindowBase},
    {L"transparentmenu", kWindow, 133000, L"coolmenu"},
    {L"CommonDragObject", kWindow, 0, nullptr},
    {L"HorSplitterComponent", kWindow, 61000, kWindowBase},
    {L"HotKeyComponent", kWindow, 62000, kWindowBase},
    {L"ListBoxComponent", kWindow, 64000, kWindowBase},
    {L"coolmenu", kWindow, 66000, kWindowBase},
    {L"coolmenuitem", kWindowless, 38000, kWindowlessBase},
    {L"ProgressBarComponent", kWindow, 67000, kWindowBase},
    {L"RemindComponent", kWindow, 70000, kWindowBase},
    {L"RichEditComponent", kWindow, 71000, kWindowBase},
    {L"SearchInput", kWindow, 73000, kWindowBase},
    {L"SideBarWindow", kWindow, 74000, kWindowBase},
    {L"SliderBar", kWindow, 75000, kWindowBase},
    {L"splitmenuitem", kWindowless, 76000, kWindowlessBase},
    {L"SuperTabCtrl", kWindow, 78000, kWindowBase},
    {L"PropetyPageComponent", kWindow, 80000, kWindowBase},
    {L"toolbarbutton", kWindowless, 82000, kWindowlessBase},
    {L"TreeViewComponent", kWindow, 85000, kWindowBase},
    {L"UpDownComponent", kWindow, 86000, kWindowBase},
    {L"VerSplitterComponent", kWindow, 87000, kWindowBase},
    {L"CoolMenuButton", kWindowless, 123000, kWindowlessBase},
    {L"GroupBox", kWindowless, 15000, kWindowlessBase},
    {L"ImageThumb", kWindowless, 39000, kWindowlessBase},
    {L"MenuStyle", kWindowless, 18000, kWindowlessBase},
    {L"MultiImage", kWindowless, 125000, kWindowlessBase},
    {L"MultiTextLabel", kWindowless, 124000, kWindowlessBase},
    {L"Shake", kWindowless, 23000, kWindowlessBase},
    {L"SimpleShape", kWindowless, 24000, kWindowlessBase},
    {L"SimpleVolumn", kWindowless, 40000, kWindowlessBase},
};

CRuntimeUIComponent* Registered(const wchar_t* name) { return core::FindRegisteredClass(name); }

// Null for a name that is not registered. A registered class without a map of its own still
// answers one, that of its base, so a result does not prove that the class has its own.
CUIComponentPropertyMap2* MapOf(const wchar_t* name) {
    CRuntimeUIComponent* descriptor = Registered(name);
    return descriptor ? descriptor->GetStaticPropertyMap2() : nullptr;
}

// Tries the two markers first and takes anything else as a class name: coolmainmenu chains
// L"coolmenu", so the map of that class is expected. Rows without a block must be skipped before
// the call, because their chain is null.
CUIComponentPropertyMap2* ExpectedChain(const ClassRow& row) {
    if (row.chain == kWindowBase) return CWindowComponentBase::GetStaticPropertyMap2();
    if (row.chain == kWindowlessBase) return CNoneWindowComponentBase::GetStaticPropertyMap2();
    return MapOf(row.chain);
}

TEST(RegistrationTest, RegistryHoldsExactlyTheTableInOrdinalIndexOrder) {
    CRumtimeUIComponentMap* registry = GetUIComponentMap();
    ASSERT_TRUE(registry);
    ASSERT_EQ(registry->GetCount(), long(std::size(kClasses)));
    std::vector<std::wstring> expected;
    for (const ClassRow& row : kClasses) expected.emplace_back(row.name);
    // Capitals sort before small letters in this order, so AppBoxComponent comes first, every name
    // with a small first letter follows those with a capital one, and transparentmenu ends up last
    // at index 44.
    std::sort(expected.begin(), expected.end());  // ordinal, as the registry orders its keys
    for (long i = 0; i < registry->GetCount(); ++i) {
        CRumtimeUIComponentMap::iterator it;
        ASSERT_TRUE(registry->GetAt(i, it)) << i;
        ASSERT_TRUE(it.GetComponent()) << i;
        EXPECT_EQ(std::wstring(it.GetName()), expected[size_t(i)]) << i;
        // The key is the descriptor's own name.
        EXPECT_EQ(it.GetComponent()->GetComponentClassName(), _bstr_t(it.GetName())) << i;
    }
    CRumtimeUIComponentMap::iterator it;
    // The index just past the end must be refused rather than answered with some iterator.
    EXPECT_FALSE(registry->GetAt(registry->GetCount(), it));
}

TEST(RegistrationTest, LoadOrderIsTheTableOrder) {
    const core::ClassList classes = core::LibraryClasses();
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(classes.count, std::size(kClasses));
    for (size_t i = 0; i < classes.count; ++i) {
        CRuntimeUIComponent& descriptor = classes.entries[i].descriptor();
        EXPECT_EQ(descriptor.GetComponentClassName(), _bstr_t(kClasses[i].name)) << i;
        // Compared by address: the load list and the registry must share one descriptor per class,
        // not hold two that look alike.
        EXPECT_EQ(&descriptor, Registered(kClasses[i].name)) << i;
        // Only the drag-image window has no map of its own to build.
        EXPECT_EQ(classes.entries[i].buildPropertyMap == nullptr, kClasses[i].block == 0) << i;
    }
}

TEST(RegistrationTest, BlocksMatchTheTableAndArePairwiseDisjoint) {
    // Ordered by the first ID of each block. In that order each block needs comparing only with
    // its successor to show that no two overlap.
    std::map<long, const wchar_t*> byBase;
    for (const ClassRow& row : kClasses) {
        if (!row.block) continue;
        CUIComponentPropertyMap2* map = MapOf(row.name);
        ASSERT_TRUE(map) << row.name;
        EXPECT_EQ(map->m_nMinPropID, row.block) << row.name;
        EXPECT_EQ(map->m_nMaxPropID, row.block + 999) << row.name;
        // emplace answers false in second when the key is already there, so two classes with the
        // same block fail here.
        EXPECT_TRUE(byBase.emplace(map->m_nMinPropID, row.name).second) << row.name;
    }
    // The 45 classes less CommonDragObject, which has no block. The number also ensures that the
    // map is not empty, so std::next below has an element to step over.
    ASSERT_EQ(byBase.size(), 44u);
    for (auto it = byBase.begin(), next = std::next(it); next != byBase.end(); ++it, ++next)
        EXPECT_GT(next->first, it->first + 999) << it->second << " overlaps " << next->second;
}

TEST(RegistrationTest, EveryMapChainsItsBaseAndEndsWithTheBaseVisibility) {
    // The items hold pointers to members of a common base type, so the accessors of the two base
    // classes are converted to that type before they can be compared with m_get and m_set.
    const UIPropertyGetter windowGet = static_cast<UIPropertyGetter>(&CWindowComponentBase::GetVisible);
    const UIPropertySetter windowSet = static_cast<UIPropertySetter>(&CWindowComponentBase::SetVisible);
    const UIPropertyGetter windowlessGet = static_cast<UIPropertyGetter>(&CNoneWindowComponentBase::GetVisible);
    const UIPropertySetter windowlessSet = static_cast<UIPropertySetter>(&CNoneWindowComponentBase::SetVisible);
    for (const ClassRow& row : kClasses) {
        if (!row.block) continue;
        CUIComponentPropertyMap2* map = MapOf(row.name);
        ASSERT_TRUE(map) << row.name;
        // Exactly one chained map, so a lookup that leaves a class's own map has a single way to
        // go.
        ASSERT_EQ(map->GetChainCount(), 1) << row.name;
        EXPECT_EQ(map->GetChainAt(0), ExpectedChain(row)) << row.name;
        // Stops an empty map here, before last would become -1.
        ASSERT_GE(map->GetCount(), 1) << row.name;
        const long last = map->GetCount() - 1;
        const UIPropertyItem* item = map->GetAt(last);
        ASSERT_TRUE(item) << row.name;
        EXPECT_EQ(item->m_id, unsigned(core::kVisiblePropertyId)) << row.name;
        EXPECT_TRUE(map->IsAddedById(last)) << row.name;
        EXPECT_FALSE(item->m_delayed) << row.name;
        EXPECT_TRUE(item->m_get == (row.kind == kWindow ? windowGet : windowlessGet)) << row.name;
        EXPECT_TRUE(item->m_set == (row.kind == kWindow ? windowSet : windowlessSet)) << row.name;
        for (long i = 0; i < last; ++i)
            EXPECT_NE(map->GetAt(i)->m_id, unsigned(core::kVisiblePropertyId)) << row.name << " adds 594 twice";
    }
}

// The framework's name of a property ID, and the ID of a name (empty and
// 0 when the table has none).
std::wstring GlobalName(long id) {
    // A failed call and a success without a name both give the empty string. The text is copied by
    // its stored length, and the BSTR is freed before the copy is returned.
    BSTR name = nullptr;
    if (FAILED(UIGetGlobalPropertyName(id, &name)) || !name) return std::wstring();
    const std::wstring s(name, SysStringLen(name));
    SysFreeString(name);
    return s;
}
// 0 doubles as the answer for no such name, which works only as long as 0 is not a real property
// ID; the comparison below relies on that.
long GlobalId(const wchar_t* name) {
    long id = 0;
    return SUCCEEDED(UIGetGlobalPropertyId(name, &id)) ? id : 0;
}

// Where the named items of a class's own map disagree with the framework's
// table of property IDs: the table names the item's ID otherwise, or gives
// the item's name another ID. An item whose ID and name the table has
// neither (a property of the class's own block) agrees. One line per item
// that disagrees.
std::vector<std::wstring> PropertyNameMismatches(const wchar_t* className, const CUIComponentPropertyMap2& map) {
    // Looks only at the items the map holds itself and does not follow its chain. The result keeps
    // the order of the map, and an item that disagrees in both ways still gives a single line.
    std::vector<std::wstring> found;
    for (long i = 0; i < map.GetCount(); ++i) {
        if (map.IsAddedById(i)) continue;
        const UIPropertyItem* item = map.GetAt(i);
        // Also keeps an empty _bstr_t, which may hold a null pointer, from reaching the
        // std::wstring below.
        if (!item || !item->m_name.length()) continue;
        const long id = static_cast<long>(item->m_id);
        const std::wstring name = static_cast<const wchar_t*>(item->m_name);
        const std::wstring tableName = GlobalName(id);
        const long tableId = GlobalId(name.c_str());
        // An entry the table lacks counts as agreement, so each test first asks whether the table
        // has an answer at all. For 990001 "GaugeLevel" the table name is empty and the table ID
        // is 0, so neither flag is set and the item is skipped.
        const bool nameDiffers = !tableName.empty() && tableName != name;
        const bool idDiffers = tableId != 0 && tableId != id;
        if (!nameDiffers && !idDiffers) continue;
        std::wostringstream line;
        line << className << L": " << id << L" \"" << name << L"\"";
        if (nameDiffers) line << L"; the table names " << id << L" \"" << tableName << L"\"";
        if (idDiffers) line << L"; the table gives \"" << name << L"\" " << tableId;
        found.push_back(line.str());
    }
    return found;
}

// Cuts each wide character down to a char, which keeps ASCII names readable and may garble others.
// The result goes only into failure messages, never into a comparison.
std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const std::wstring& line : lines) out += std::string(line.begin(), line.end()) + "\n";
    return out;
}

// Every class the plug-in's factory offers: the names its map gives its
// properties are the framework's names of their IDs.
TEST(RegistrationTest, EveryNamedPropertyAgreesWithTheFrameworksTable) {
    // Goes through the factory rather than the table above, as a host would, so the classes
    // compared are those really on offer.
    IUIFactory* factory = nullptr;
    ASSERT_EQ(GetVazUIPlugin()->GetFactory(&factory), S_OK);
    ASSERT_TRUE(factory);
    long count = 0;
    ASSERT_EQ(factory->GetComponentClassCount(&count), S_OK);
    EXPECT_EQ(count, long(std::size(kClasses)));
    std::vector<std::wstring> mismatches;
    long named = 0;
    for (long i = 0; i < count; ++i) {
        BSTR name = nullptr;
        ASSERT_EQ(factory->GetComponentClassNameAt(i, &name), S_OK) << i;
        // The false makes the _bstr_t take over the BSTR instead of copying it, so it is freed at
        // the end of each round, even when an assertion leaves the test early.
        const _bstr_t className(name, false);
        CUIComponentPropertyMap2* map = nullptr;
        ASSERT_EQ(factory->GetComponentPropertyMap(className, &map), S_OK) << i;
        ASSERT_TRUE(map) << i;
        named += map->GetNamedCount();
        // For CommonDragObject the factory answers the map of the window base, so the names in
        // that map are compared here as well.
        const std::vector<std::wstring> own = PropertyNameMismatches(className, *map);
        mismatches.insert(mismatches.end(), own.begin(), own.end());
    }
    // Without a single named item the list of mismatches would be empty for the wrong reason.
    EXPECT_GT(named, 0);
    EXPECT_TRUE(mismatches.empty()) << Narrow(mismatches);
}

// The comparison itself, on a map of the test's own: a name the table gives
// another ID and an ID the table names otherwise are both reported; a pair
// the table holds and a property of the class's own block are not.
TEST(RegistrationTest, PropertyNameMismatchesReportsEveryPairThatDisagrees) {
    // One item for each outcome: a pair the table holds, an item wrong by both ID and name, one
    // the table does not know at all, and one whose name alone belongs to another ID. They are
    // static like the map they are added to, so they live as long as it does.
    static UIPropertyItem caption(71, L"Caption", nullptr, nullptr, false);
    static UIPropertyItem wrongName(594, L"Width", nullptr, nullptr, false);
    static UIPropertyItem ownBlock(990001, L"GaugeLevel", nullptr, nullptr, false);
    static UIPropertyItem wrongId(990002, L"Caption", nullptr, nullptr, false);
    static CUIComponentPropertyMap2 map;
    // The lambda runs once per process; a second run of the test finds the map filled and adds
    // nothing again.
    static const bool built = [] {
        UIPropertyItem* items[] = {&caption, &wrongName, &ownBlock, &wrongId};
        map.AddArray(items, long(std::size(items)));
        map.Add(599, nullptr, nullptr, false);  // by ID: no name of its own to compare
        return true;
    }();
    ASSERT_TRUE(built);
    const std::vector<std::wstring> found = PropertyNameMismatches(L"Gauge", map);
    ASSERT_EQ(found.size(), 2u) << Narrow(found);
    // Both halves appear: the table calls 594 "Visible", and it gives "Width" the ID 599.
    EXPECT_EQ(found[0], L"Gauge: 594 \"Width\"; the table names 594 \"Visible\"; the table gives \"Width\" 599");
    // Only the second half appears, because the table has no name for 990002.
    EXPECT_EQ(found[1], L"Gauge: 990002 \"Caption\"; the table gives \"Caption\" 71");
}

TEST(RegistrationTest, DragObjectAnswersTheWindowBaseMap) {
    CRuntimeUIComponent* descriptor = Registered(L"CommonDragObject");
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->GetStaticPropertyMap2(), CWindowComponentBase::GetStaticPropertyMap2());
    IUIComponent* component = descriptor->CreateInstance();
    ASSERT_TRUE(component);
    // The object must answer the same map as its descriptor, although it gets there by a virtual
    // call.
    EXPECT_EQ(static_cast<CUIComponent*>(component)->GetPropertyMap2(), CWindowComponentBase::GetStaticPropertyMap2());
    EXPECT_EQ(component->Release(), 0);
}

TEST(RegistrationTest, ComponentsAnswerTheirDescriptorsMap) {
    for (const ClassRow& row : kClasses) {
        CRuntimeUIComponent* descriptor = Registered(row.name);
        ASSERT_TRUE(descriptor) << row.name;
        IUIComponent* component = descriptor->CreateInstance();
        ASSERT_TRUE(component) << row.name;
        auto* object = static_cast<CUIComponent*>(component);
        // A class that forgot to override GetPropertyMap2 would answer the map of its base here
        // and differ from its descriptor.
        EXPECT_EQ(object->GetPropertyMap2(), descriptor->GetStaticPropertyMap2()) << row.name;
        EXPECT_EQ(object->IsWindowComponent(), row.kind == kWindow) << row.name;
        EXPECT_STREQ(object->GetClassNameString(), row.name);
        // A new object starts with one reference, the caller's, so the single Release below must
        // bring the count to 0.
        EXPECT_EQ(object->GetRefCount(), 1) << row.name;
        EXPECT_EQ(component->Release(), 0) << row.name;
    }
}

// A class's map may chain the map of a class registered later: the chain is
// an address, and by the time the host looks everything is filled in.
TEST(RegistrationTest, ForwardChainSeesTheLaterMapComplete) {
    struct Pair {
        const wchar_t* derived;
        const wchar_t* base;
    };
    // The three rows of the table that chain another library class instead of one of the
    // framework's base maps.
    for (const Pair& pair : {Pair{L"coolmainmenu", L"coolmenu"}, Pair{L"transparentmenu", L"coolmenu"},
                             Pair{L"SystemMsgTreeView", L"TreeViewComponent"}}) {
        const core::ClassList classes = core::LibraryClasses();
        // The list's size stands for not found. A missing derived class then fails the order check
        // below, and a missing base class fails the check for null maps.
        size_t derivedAt = classes.count, baseAt = classes.count;
        for (size_t i = 0; i < classes.count; ++i) {
            const _bstr_t name = classes.entries[i].descriptor().GetComponentClassName();
            if (name == _bstr_t(pair.derived)) derivedAt = i;
            if (name == _bstr_t(pair.base)) baseAt = i;
        }
        // Shows that the pair really tests a forward chain: in the table, coolmainmenu stands at
        // index 7 and coolmenu at 21. If the load order were turned round, the rest would prove
        // nothing about late building.
        ASSERT_LT(derivedAt, baseAt) << "the base is built later";

        CUIComponentPropertyMap2* derived = MapOf(pair.derived);
        CUIComponentPropertyMap2* base = MapOf(pair.base);
        ASSERT_TRUE(derived && base);
        EXPECT_EQ(derived->GetChainAt(0), base);
        // Filling the map sets its range, so for coolmenu 66000 + 999 must give 66999.
        EXPECT_EQ(base->m_nMinPropID + 999, base->m_nMaxPropID) << "the base map is built";
        // Everything the base map holds is found through the derived map.
        for (long i = 0; i < base->GetCount(); ++i) {
            const UIPropertyItem* item = base->GetAt(i);
            EXPECT_TRUE(derived->FindById(long(item->m_id))) << pair.derived << " misses " << item->m_id;
            // Items added by ID have no name to search for; the ID lookup above covers them.
            if (item->m_name.length()) {
                EXPECT_TRUE(derived->FindByName(item->m_name)) << pair.derived;
            }
        }
        // And so is the window base at the end of the base's chain.
        EXPECT_TRUE(derived->FindByName(L"Width")) << pair.derived;
    }
}

// Properties set through a forward chain on a real component: by name and by
// framework-wide ID; unknown names fail quietly.
TEST(RegistrationTest, PropertiesReachableThroughTheForwardChain) {
    IUIComponent* component = Registered(L"coolmainmenu")->CreateInstance();
    ASSERT_TRUE(component);
    // The property interface borrows the component's reference, so the one Release at the end is
    // enough.
    IUIProperty* props = static_cast<CUIComponent*>(component);
    _variant_t width(120L);
    EXPECT_EQ(props->SetProperty(L"Width", width), S_OK);
    _variant_t read;
    // 599 is the framework's ID for Width, so what was written by name is read back by number.
    EXPECT_EQ(props->GetProperty2_GlobalPropID(599, &read), S_OK);
    EXPECT_EQ(long(read), 120);
    EXPECT_EQ(props->SetProperty2_GlobalPropID(307, _variant_t(15L)), S_OK);  // Left
    read.Clear();
    // Spelled with a small letter: unlike class names in the factory, property names are found
    // whatever their case.
    EXPECT_EQ(props->GetProperty(L"left", &read), S_OK);
    EXPECT_EQ(long(read), 15);
    EXPECT_EQ(props->SetProperty(L"Visible", _variant_t(false)), S_OK);
    BOOL visible = TRUE;
    // Read through the component's own interface to show that the property changed the object's
    // real state.
    EXPECT_EQ(component->UIIsVisible(&visible), S_OK);
    EXPECT_FALSE(visible);

    read.Clear();
    EXPECT_EQ(props->GetProperty(L"NoSuchProperty", &read), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(props->SetProperty(L"NoSuchProperty", _variant_t(1L)), DISP_E_MEMBERNOTFOUND);
    // Answers just as an unknown name does, although it looks like the name of a property.
    EXPECT_EQ(props->SetProperty(L"ParentComponent", _variant_t(1L)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(component->Release(), 0);
}

// Classes of this test, for registrations that fail.
class GoodWidget : public CWindowComponentBase {
public:
    // The plain case among the test classes and the base of the throwing ones. Those inherit its
    // static map, so they share it rather than having one each.
    static _bstr_t ClassName() { return L"GoodWidget"; }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2 map;
        return &map;
    }
    static void BuildPropertyMap() { core::PropertyMapBuilder(*GetStaticPropertyMap2(), 990000).FinishWindow(); }
};
class OtherGoodWidget : public CNoneWindowComponentBase {
public:
    static _bstr_t ClassName() { return L"OtherGoodWidget"; }
    static CUIComponentPropertyMap2* GetStaticPropertyMap2() {
        static CUIComponentPropertyMap2 map;
        return &map;
    }
    // The windowless counterpart, with its own map and block, so that a successful load covers
    // both ways to finish a map.
    static void BuildPropertyMap() { core::PropertyMapBuilder(*GetStaticPropertyMap2(), 991000).FinishWindowless(); }
};
class MapThrows : public GoodWidget {
public:
    static _bstr_t ClassName() { return L"MapThrows"; }
    // The name can be read and only the map cannot be built; the class must still be missing from
    // the registry afterwards.
    static void BuildPropertyMap() { throw std::bad_alloc(); }
};
class NameThrows : public GoodWidget {
public:
    // Fails at the first thing a registration needs. The map functions are inherited and would
    // work.
    static _bstr_t ClassName() { throw std::runtime_error("no name"); }
};
// Not part of the registration list below. Its name works, and only making an object fails.
class ConstructorThrows : public GoodWidget {
public:
    ConstructorThrows() { throw std::bad_alloc(); }
    static _bstr_t ClassName() { return L"ConstructorThrows"; }
};

TEST(RegistrationTest, FailedRegistrationLeavesOnlyThatClassOut) {
    coretest::RegistryGuard restore;
    // Empties the registry, so that the counts below are those of this test's classes alone.
    GetVazUIPlugin()->Terminate();
    // The two failing classes stand between the good ones, so finding OtherGoodWidget proves that
    // loading goes on after a failure.
    const core::ClassEntry entries[] = {
        core::ClassWithMap<GoodWidget>(),
        core::ClassWithMap<MapThrows>(),
        core::ClassWithMap<NameThrows>(),
        core::ClassWithMap<OtherGoodWidget>(),
    };
    // Counts the classes that made it, two of the four.
    EXPECT_EQ(core::LoadClasses(entries, std::size(entries)), 2u);
    CRumtimeUIComponentMap* registry = GetUIComponentMap();
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->GetCount(), 2);
    EXPECT_TRUE(Registered(L"GoodWidget"));
    EXPECT_TRUE(Registered(L"OtherGoodWidget"));
    EXPECT_FALSE(Registered(L"MapThrows"));
    // MapThrows shares this map through inheritance; its failure must leave the range GoodWidget
    // set.
    EXPECT_EQ(GoodWidget::GetStaticPropertyMap2()->m_nMinPropID, 990000);
    EXPECT_EQ(OtherGoodWidget::GetStaticPropertyMap2()->m_nMinPropID, 991000);
    // Registering again adds nothing twice.
    EXPECT_EQ(core::RegisterClasses(entries, std::size(entries)), 0u);
    EXPECT_EQ(registry->GetCount(), 2);
}

TEST(RegistrationTest, DescriptorOperationsNeverThrow) {
    CRuntimeUIComponent& noName = core::DescriptorOf<NameThrows>();
    // The exception from ClassName becomes an empty name, which callers can test by its length.
    EXPECT_EQ(noName.GetComponentClassName().length(), 0u);
    // The constructor of NameThrows works, but creation answers null all the same.
    EXPECT_EQ(noName.CreateInstance(), nullptr);
    EXPECT_EQ(core::DescriptorOf<ConstructorThrows>().CreateInstance(), nullptr);
    EXPECT_EQ(noName.OnSkinManagerReady(0), 0);  // no skin manager
}

}  // namespace
