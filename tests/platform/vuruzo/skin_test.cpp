// The skin manager hook and the typed readers of class-level skin values.
#include <gtest/gtest.h>

#include "test_components.h"

namespace {

using vuzt::TestDescriptor;
using testsupport::TestFactory;
using testsupport::TestPlugin;
using vuzt::TestWindowComponent;

// Checks how class-level skin values are read and how installing a skin reaches registered
// plug-ins, using a skin held in memory instead of a theme folder. SetUp fills one class with
// values of different forms, so each reader meets text, a number, a colour and text that does not
// convert. The readers take the manager as an argument and work without installing it; the plug-in
// test installs it and follows the values into descriptors and components. TearDown removes the
// skin and unloads plug-ins before giving up the fixture's own reference.
class VuruzoSkin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
        Put(L"coolmenu", L"Width", _variant_t(L"120"));
        // The one value stored as a number; the others are text. An int read therefore has to cope
        // with both forms.
        Put(L"coolmenu", L"Margin", _variant_t(7L));
        Put(L"coolmenu", L"Colour", _variant_t(L"#FF8000"));
        Put(L"coolmenu", L"Hex", _variant_t(L"0x10"));
        Put(L"coolmenu", L"Image", _variant_t(L"menu\\arrow.png"));
        Put(L"coolmenu", L"Junk", _variant_t(L"wide"));
    }
    void TearDown() override {
        UISetSkinManager(nullptr);
        UIUnloadPlugins();
        // The pointer is still null if creating the manager failed in SetUp, and TearDown runs in
        // that case too.
        if (skin) skin->Release();
    }
    // A failed ASSERT only leaves this helper, not SetUp, but it is recorded as fatal and the test
    // body is then not run.
    void Put(const wchar_t* cls, const wchar_t* key, const _variant_t& value) {
        ASSERT_EQ(skin->SetClassValue(cls, key, &value), S_OK);
    }

    ISkinManager* skin = nullptr;
};

TEST_F(VuruzoSkin, TypedReadsLeaveTheDestinationOnAMissingKey) {
    VARIANT scratch;
    VariantInit(&scratch);
    int width = -1;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Width", scratch, width), S_OK);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(V_VT(&scratch), VT_EMPTY);  // cleared after use
    int margin = -1;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Margin", scratch, margin), S_OK);
    EXPECT_EQ(margin, 7);
    unsigned long colour = 0;
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Colour", scratch, colour), S_OK);
    // "#FF8000" is written red first, while the COLORREF holds red in the low byte, giving
    // 0x000080FF.
    EXPECT_EQ(colour, static_cast<unsigned long>(RGB(0xFF, 0x80, 0x00)));
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Hex", scratch, colour), S_OK);
    // Without the "#", the text is read as a plain number, so "0x10" becomes 16 with no channels
    // swapped.
    EXPECT_EQ(colour, 0x10u);
    _bstr_t image(L"unchanged");
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Image", scratch, image), S_OK);
    EXPECT_EQ(image, _bstr_t(L"menu\\arrow.png"));

    // Missing keys, other classes, no manager, values that do not convert.
    struct Case {
        ISkinManager* manager;
        const wchar_t* cls;
        const wchar_t* key;
        HRESULT hr;
    };
    const Case cases[] = {
        {skin, L"coolmenu", L"Nothing", E_FAIL},
        {skin, L"CoolMenu", L"Width", E_FAIL},  // class names are exact
        {nullptr, L"coolmenu", L"Width", E_POINTER},
        {skin, L"coolmenu", L"Junk", DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key);
        int n = 42;
        unsigned long u = 43;
        _bstr_t s(L"keep");
        EXPECT_EQ(CUISkinHelper::GetSkinProp(c.manager, c.cls, c.key, scratch, n), c.hr);
        EXPECT_EQ(n, 42);
        EXPECT_EQ(CUISkinHelper::GetSkinProp(c.manager, c.cls, c.key, scratch, u), c.hr);
        EXPECT_EQ(u, 43u);
        // "wide" is a perfectly good string, so the text read is left out for the value that only
        // fails as a number.
        if (c.hr != DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(CUISkinHelper::GetSkinProp(c.manager, c.cls, c.key, scratch, s), c.hr);
            EXPECT_EQ(s, _bstr_t(L"keep"));
        }
    }

    VARIANT raw;
    VariantInit(&raw);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Margin", &raw), S_OK);
    // The raw overload hands over the stored type without converting it.
    EXPECT_EQ(V_VT(&raw), VT_I4);
    EXPECT_EQ(CUISkinHelper::GetSkinProp(skin, L"coolmenu", L"Nothing", &raw), E_FAIL);
    // The variant still held the number 7 from the read above, so the failed call has emptied it.
    // The typed readers differ: they leave their destination as it was.
    EXPECT_EQ(V_VT(&raw), VT_EMPTY);
}

TEST_F(VuruzoSkin, InstallingASkinLoadsEveryClassSkin) {
    // The fixture has created a manager but not installed it.
    EXPECT_EQ(CUIHelper::GetSkinManager(), nullptr);
    TestDescriptor<TestWindowComponent> menu(L"coolmenu"), list(L"ListBoxComponent");
    CRumtimeUIComponentMap map;
    map.Add(L"coolmenu", &menu);
    map.Add(L"ListBoxComponent", &list);
    TestFactory factory(&map);
    TestPlugin plugin(&factory);
    ASSERT_EQ(UIRegisterPlugin(&plugin), S_OK);
    EXPECT_EQ(menu.skinCalls, 0);  // no skin yet

    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    EXPECT_EQ(CUIHelper::GetSkinManager(), skin);
    EXPECT_EQ(factory.skinLoads, (std::vector<std::wstring>{L"ListBoxComponent", L"coolmenu"}));
    EXPECT_EQ(menu.skinWidth, 120);
    // The memory skin has no values for ListBoxComponent, so its class skin is loaded but the
    // width stays at 0.
    EXPECT_EQ(list.skinWidth, 0);

    // A plug-in registered while a skin is applied reads its values at once.
    TestDescriptor<TestWindowComponent> late(L"coolmenu");
    CRumtimeUIComponentMap lateMap;
    lateMap.Add(L"coolmenu", &late);
    TestFactory lateFactory(&lateMap);
    TestPlugin latePlugin(&lateFactory);
    ASSERT_EQ(UIRegisterPlugin(&latePlugin), S_OK);
    EXPECT_EQ(late.skinWidth, 120);

    // A component's unset integer falls back to its class's skin value.
    IUIComponent* c = nullptr;
    ASSERT_EQ(CUIHelper::CreateComponent(&c, L"coolmenu", nullptr, nullptr), S_OK);
    // Two plug-ins now offer coolmenu, but both descriptors are for TestWindowComponent, so the
    // cast holds whichever one created the component.
    auto* menuComponent = static_cast<TestWindowComponent*>(c);
    EXPECT_EQ(menuComponent->GetIntegerValue(static_cast<long>(0x80000000UL), L"Margin", 0), 7);
    EXPECT_EQ(menuComponent->GetIntegerValue(static_cast<long>(0x80000000UL), L"Nothing", 3), 3);
    c->Release();

    // Removing the skin releases the framework's reference.
    skin->AddRef();
    // The AddRef and Release pair leaves the count as it was and reads it, since Release returns
    // the new count.
    const long held = skin->Release();
    ASSERT_EQ(UISetSkinManager(nullptr), S_OK);
    EXPECT_EQ(CUIHelper::GetSkinManager(), nullptr);
    skin->AddRef();
    // Exactly one reference has gone: a count of 2 before the removal would now be 1, the
    // fixture's own.
    EXPECT_EQ(skin->Release(), held - 1);
    // Both plug-ins point to locals of this test, so they are unloaded here and not left to
    // TearDown, which runs after those locals are gone.
    EXPECT_EQ(UIUnloadPlugin(&latePlugin), S_OK);
    EXPECT_EQ(UIUnloadPlugin(&plugin), S_OK);
}

}  // namespace
