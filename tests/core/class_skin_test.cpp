// Class-level skin values: read for each class under its registered name
// whenever a skin becomes ready, and left alone without a skin.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/up_down_component.h"
#include "core/class_registration.h"
#include "lists/list_box_component.h"
#include "lists/list_view_component.h"
#include "lists/simple_list_view_component.h"
#include "menus/main_menu_item_component.h"
#include "menus/menu_component.h"
#include "menus/menu_item_component.h"
#include "menus/simple_scroll_menu_component.h"
#include "menus/simple_scroll_menu_component_ex.h"
#include "registry_guard.h"
#include "tabs/super_tab_ctrl.h"
#include "vuruzo/Vuruzo.h"

namespace {

using Kind = core::ClassSkinValue::Kind;

// One expected entry of a class's value list. The kind decides which sort of sample value the
// tests write for the key.
struct Key {
    const wchar_t* key;
    Kind kind;
};

// Ties a registered class name to the list the class reports and to the list the tests expect. The
// name also serves as the section of the skin in which the values are stored.
struct SkinClass {
    const wchar_t* name;
    // A function and not a stored list, so that a test can ask again after a skin has been read
    // and compare the values of that moment.
    std::function<std::vector<core::ClassSkinValue>()> values;
    std::vector<Key> keys;  // in reading order
};

// The start of the list for both the main menu item and the popup menu item, which add their own
// keys after these seven. The order matters because the lists are compared position by position.
const std::vector<Key> kMenuItemKeys = {
    {L"SubMenuArrow", Kind::String}, {L"CheckImage", Kind::String}, {L"RadioImage", Kind::String},
    {L"RenderLeft", Kind::Int},      {L"ImageLeft", Kind::Int},     {L"TextLeft", Kind::Int},
    {L"HighlightTextColor", Kind::Colour}};
// Shared by the two scroll menus: the plain one reads exactly these eight, the extended one adds
// HighlightColor as a ninth.
const std::vector<Key> kScrollMenuKeys = {
    {L"Width", Kind::Int},     {L"CheckImage", Kind::String},        {L"RenderLeft", Kind::Int},
    {L"ImageLeft", Kind::Int}, {L"TextLeft", Kind::Int},             {L"HighlightTextColor", Kind::Colour},
    {L"EnableHighlightTextColor", Kind::Int}, {L"ItemHeight", Kind::Int}};

// The first list is taken by value, so appending changes a copy and the shared key lists stay as
// they are.
std::vector<Key> Concat(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<SkinClass>& SkinClasses() {
    // Built on the first call and kept for the rest of the run. A class that gains skin values
    // needs a row here and a place in the fixture's reset list; without the row, the tests treat
    // it as a class that has none.
    static const std::vector<SkinClass> classes = {
        {L"ListViewComponent", &CListViewComponent::ClassSkinValues,
         {{L"CheckBoxImage", Kind::String}, {L"HighlightTextColor", Kind::Colour}}},
        {L"coolmainmenuitem", &CMainMenuItemComponent::ClassSkinValues,
         Concat(kMenuItemKeys, {{L"HighlightColor", Kind::Colour}, {L"EnableHighlightTextColor", Kind::Int},
                                {L"Height", Kind::Int}})},
        {L"SimpleListViewComponent", &CSimpleListViewComponent::ClassSkinValues,
         {{L"HighlightTextColor", Kind::Colour}}},
        {L"simplescrollmenu", &CSimpleScrollMenuComponent::ClassSkinValues, kScrollMenuKeys},
        {L"simplescrollmenuex", &CSimpleScrollMenuComponentEx::ClassSkinValues,
         Concat(kScrollMenuKeys, {{L"HighlightColor", Kind::Colour}})},
        {L"ListBoxComponent", &CListBoxComponent::ClassSkinValues, {{L"HighlightTextColor", Kind::Colour}}},
        {L"coolmenu", &CMenuComponent::ClassSkinValues,
         {{L"Width", Kind::Int},
          {L"MenuMarginLeft", Kind::Int},
          {L"MenuMarginRight", Kind::Int},
          {L"MenuMarginTop", Kind::Int},
          {L"MenuMarginBottom", Kind::Int},
          {L"SimpleRegionID", Kind::String}}},
        {L"coolmenuitem", &CMenuItemComponent::ClassSkinValues,
         Concat(kMenuItemKeys, {{L"EnableHighlightTextColor", Kind::Int}, {L"Height", Kind::Int}})},
        {L"SuperTabCtrl", &CSuperTabCtrl::ClassSkinValues,
         {{L"CloseButtonIcon", Kind::String}, {L"CloseButtonRight", Kind::Int}}},
        {L"UpDownComponent", &CUpDownComponent::ClassSkinValues,
         {{L"UpLeftDownImage", Kind::String},
          {L"UpLeftUnDownImage", Kind::String},
          {L"UpLeftHotImage", Kind::String},
          {L"UpLeftDisableImage", Kind::String},
          {L"DownRightDownImage", Kind::String},
          {L"DownRightUnDownImage", Kind::String},
          {L"DownRightHotImage", Kind::String},
          {L"DownRightDisableImage", Kind::String}}},
    };
    return classes;
}

// Separates the classes that read values of their own from the other registered ones. The
// comparison is exact, including case.
bool HasSkinValues(const std::wstring& name) {
    for (const SkinClass& c : SkinClasses())
        if (name == c.name) return true;
    return false;
}

// A distinct value for key i of a class, of the key's kind.
_variant_t SampleValue(Kind kind, size_t i) {
    // The index goes into the value, so two fields of a class stored in each other's place would
    // show up. Index 3 gives image3.png for a string, 0x00102033 for a colour and 103 for an
    // integer. Integers leave the switch and are handled by the last return.
    switch (kind) {
    case Kind::String: return _variant_t((L"skin\\image" + std::to_wstring(i) + L".png").c_str());
    case Kind::Colour: return _variant_t(static_cast<unsigned long>(0x00102030 + i));
    case Kind::Int: break;
    }
    return _variant_t(static_cast<long>(100 + i));
}

// An in-memory skin, installed for the test and removed afterwards.
class TestSkin {
public:
    // Creating the skin does not make it current. A test can fill it first and then call Install,
    // so that the first read already finds the values.
    TestSkin() {
        EXPECT_EQ(UICreateMemorySkinManager(&skin_), S_OK);
    }
    // The skin is taken out of use before the test's reference to it is released. This also leaves
    // no skin manager behind, which the test without a skin requires at its start.
    ~TestSkin() {
        UISetSkinManager(nullptr);
        if (skin_) skin_->Release();
    }
    TestSkin(const TestSkin&) = delete;
    TestSkin& operator=(const TestSkin&) = delete;

    // Also works after Install: the values go into the same skin object, and the next read picks
    // them up.
    void Set(const wchar_t* className, const wchar_t* key, const _variant_t& value) {
        EXPECT_EQ(skin_->SetClassValue(className, key, &value), S_OK);
    }
    void Install() { EXPECT_EQ(UISetSkinManager(skin_), S_OK); }

private:
    ISkinManager* skin_ = nullptr;
};

// Each test starts from the class statics as they are after loading.
template <class... T>
void ResetClassStatics() {
    ((T::ClassSkinStatics() = typename T::ClassSkin{}), ...);
}

class RegistrationClassSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values live in statics shared by the whole process, so one test's skin would still
        // be visible in the next. Assigning a fresh ClassSkin brings back the initial values,
        // which are not all zero: the popup menu's top margin starts at 2. The list has to cover
        // each class in SkinClasses.
        ResetClassStatics<CListViewComponent, CMainMenuItemComponent, CSimpleListViewComponent,
                          CSimpleScrollMenuComponent, CSimpleScrollMenuComponentEx, CListBoxComponent, CMenuComponent,
                          CMenuItemComponent, CSuperTabCtrl, CUpDownComponent>();
    }
};

CRuntimeUIComponent& Descriptor(const wchar_t* name) {
    // Looks up the descriptor the library registered under this name. Calling OnSkinManagerReady
    // on it reads the values of that class alone, without registering a plug-in with the
    // framework.
    CRuntimeUIComponent* descriptor = core::FindRegisteredClass(name);
    EXPECT_TRUE(descriptor) << name;
    return *descriptor;
}

TEST_F(RegistrationClassSkinTest, KeysAreTheTablesInReadingOrder) {
    for (const SkinClass& c : SkinClasses()) {
        const std::vector<core::ClassSkinValue> values = c.values();
        // The loop below indexes both lists together, so a difference in length must end the test
        // first.
        ASSERT_EQ(values.size(), c.keys.size()) << c.name;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_STREQ(values[i].Key(), c.keys[i].key) << c.name << " #" << i;
            EXPECT_EQ(values[i].GetKind(), c.keys[i].kind) << c.name << " " << c.keys[i].key;
        }
    }
}

TEST_F(RegistrationClassSkinTest, WithoutSkinManagerNothingIsReadAndTheAnswerIsZero) {
    // The test means nothing if an earlier one left a skin installed, so this is checked before
    // anything else.
    ASSERT_EQ(CUIHelper::GetSkinManager(), nullptr);
    // A reference to the live statics, so the checks after the loop see whatever the calls did to
    // them.
    CMenuComponent::ClassSkin& menu = CMenuComponent::ClassSkinStatics();
    const core::ClassList classes = core::LibraryClasses();
    // Goes through all of the library's classes, with or without skin values, since none of them
    // may fail when there is no skin.
    for (size_t i = 0; i < classes.count; ++i)
        EXPECT_EQ(classes.entries[i].descriptor().OnSkinManagerReady(0), 0) << i;
    // The popup menu's statics keep their defaults.
    EXPECT_EQ(menu.width, 0);
    EXPECT_EQ(menu.menuMarginLeft, 0);
    EXPECT_EQ(menu.menuMarginRight, 0);
    // The two defaults that are not zero tell values left alone from values that were cleared.
    EXPECT_EQ(menu.menuMarginTop, 2);
    EXPECT_EQ(menu.menuMarginBottom, 1);
    EXPECT_EQ(menu.simpleRegionID.length(), 0u);
}

TEST_F(RegistrationClassSkinTest, PopupMenuStoresItsClassValues) {
    TestSkin skin;
    skin.Set(L"coolmenu", L"Width", _variant_t(180L));
    // Numbers may be given as text, in hexadecimal or decimal: "0x10" is stored as 16 and "7" as
    // 7, while the width above is a plain integer.
    skin.Set(L"coolmenu", L"MenuMarginLeft", _variant_t(L"0x10"));
    skin.Set(L"coolmenu", L"MenuMarginRight", _variant_t(L"7"));
    skin.Set(L"coolmenu", L"MenuMarginTop", _variant_t(5L));
    skin.Set(L"coolmenu", L"SimpleRegionID", _variant_t(L"ID_MENU_REGION"));
    // Values of another class, and a key the popup menu does not read.
    skin.Set(L"coolmenuitem", L"MenuMarginBottom", _variant_t(9L));
    // Height is a real key, but of the menu items; in the popup menu's section it must simply be
    // ignored.
    skin.Set(L"coolmenu", L"Height", _variant_t(9L));
    skin.Install();
    EXPECT_EQ(Descriptor(L"coolmenu").OnSkinManagerReady(0), S_OK);
    const CMenuComponent::ClassSkin& menu = CMenuComponent::ClassSkinStatics();
    EXPECT_EQ(menu.width, 180);
    EXPECT_EQ(menu.menuMarginLeft, 16);
    EXPECT_EQ(menu.menuMarginRight, 7);
    EXPECT_EQ(menu.menuMarginTop, 5);
    EXPECT_EQ(menu.menuMarginBottom, 1);  // missing: unchanged
    EXPECT_EQ(std::wstring(menu.simpleRegionID), L"ID_MENU_REGION");

    // The main and transparent menus read no values of their own: the popup
    // menu's statics are theirs too, and stay as they are.
    skin.Set(L"coolmainmenu", L"Width", _variant_t(999L));
    skin.Set(L"transparentmenu", L"Width", _variant_t(998L));
    // Had these classes read the shared statics under their own names, the width would now be 999
    // or 998 and not 180.
    EXPECT_EQ(Descriptor(L"coolmainmenu").OnSkinManagerReady(0), S_OK);
    EXPECT_EQ(Descriptor(L"transparentmenu").OnSkinManagerReady(0), S_OK);
    EXPECT_EQ(menu.width, 180);

    // Every skin apply reads again.
    skin.Set(L"coolmenu", L"Width", _variant_t(200L));
    // The skin is not installed again. Calling the descriptor once more is enough to replace the
    // 180 with the new value.
    EXPECT_EQ(Descriptor(L"coolmenu").OnSkinManagerReady(0), S_OK);
    EXPECT_EQ(menu.width, 200);
}

TEST_F(RegistrationClassSkinTest, EveryClassReadsEveryKeyUnderItsOwnName) {
    TestSkin skin;
    // The whole skin is filled before any class reads it, so a class that looked under another's
    // name would find that section present too.
    for (const SkinClass& c : SkinClasses())
        for (size_t i = 0; i < c.keys.size(); ++i) skin.Set(c.name, c.keys[i].key, SampleValue(c.keys[i].kind, i));
    skin.Install();
    for (const SkinClass& c : SkinClasses()) {
        EXPECT_EQ(Descriptor(c.name).OnSkinManagerReady(0), S_OK) << c.name;
        // Fetched after the read, so Value returns what has just been stored in the statics.
        // Position i in this list and in the key table must mean the same key, which the test of
        // the reading order checks.
        const std::vector<core::ClassSkinValue> values = c.values();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(values[i].Value() == SampleValue(c.keys[i].kind, i)) << c.name << " " << c.keys[i].key;
    }
    // Classes without values of their own answer S_OK as well.
    for (long i = 0; i < GetUIComponentMap()->GetCount(); ++i) {
        // The component map is walked by position; GetAt fills the iterator, which then gives the
        // name and the descriptor.
        CRumtimeUIComponentMap::iterator it;
        ASSERT_TRUE(GetUIComponentMap()->GetAt(i, it));
        // Classes with values were already checked above, so only the others are called here.
        if (!HasSkinValues(it.GetName())) {
            EXPECT_EQ(it.GetComponent()->OnSkinManagerReady(0), S_OK) << it.GetName();
        }
    }
}

// The host's road: the plug-in registered with the framework reads its class
// values when a skin becomes ready.
TEST_F(RegistrationClassSkinTest, FrameworkSkinApplyReachesTheClassesOfARegisteredPlugin) {
    // Registering the plug-in changes state shared by the process; the guard puts it back when the
    // test ends.
    coretest::RegistryGuard restore;
    // Registered before the skin is installed, so that the framework already knows the plug-in
    // when Install announces the skin.
    ASSERT_EQ(UIRegisterPlugin(GetVazUIPlugin()), S_OK);
    {
        // The inner block makes the skin go away, and the skin manager be reset, before the
        // plug-in is unloaded below.
        TestSkin skin;
        skin.Set(L"ListBoxComponent", L"HighlightTextColor", _variant_t(L"#102030"));
        skin.Set(L"SuperTabCtrl", L"CloseButtonRight", _variant_t(4L));
        // The test makes no OnSkinManagerReady call of its own: installing the skin is what has to
        // reach the classes through the framework.
        skin.Install();
        // The text gives red, green and blue in that order, while a COLORREF keeps red in the
        // lowest byte: "#102030" becomes 0x00302010.
        EXPECT_EQ(CListBoxComponent::ClassSkinStatics().highlightTextColor, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(CSuperTabCtrl::ClassSkinStatics().closeButtonRight, 4);
    }
    // Unloading must also succeed after the classes have read a skin that no longer exists.
    EXPECT_EQ(UIUnloadPlugin(GetVazUIPlugin()), S_OK);
}

}  // namespace
