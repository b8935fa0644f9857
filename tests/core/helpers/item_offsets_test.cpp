// The item offsets ("TextLeft", "RenderLeft", "ImageLeft"): each class
// answers its own "not set" value until an offset is given, then the value.
#include <string>

#include <gtest/gtest.h>

#include "core/item_offsets.h"
#include "core/registry.h"
#include "core/ui_helpers.h"
#include "menus/menu_component.h"
#include "menus/menu_item_component.h"
#include "menus/simple_scroll_menu_component.h"
#include "vuruzo/component.h"

namespace {

// Checks the three offsets through two routes. The first test creates each registered class by
// name and goes through its property interface, reading the default, setting a value and reading
// it back. The second calls the typed accessors of a small item directly, which also shows what a
// failed conversion does.
struct OffsetsClass {
    const wchar_t* name;
    long notSet;
};

const OffsetsClass kClasses[] = {
    {L"simplescrollmenu", -1},
    {L"coolmenu", -1},
    {L"coolmenuitem", static_cast<long>(0x80000000UL)},
};

const wchar_t* const kOffsets[] = {L"TextLeft", L"RenderLeft", L"ImageLeft"};

// Checks the variant type as well as the value, because V_I4 reads the union without converting.
// The expectations don't stop the test, as a function that returns a value can't use ASSERT.
long ReadLong(IUIComponent* component, const wchar_t* name) {
    const UIObjectPtr<IUIProperty> props = core::PropertiesOf(component);
    _variant_t value;
    EXPECT_EQ(props->GetProperty(name, &value.GetVARIANT()), S_OK) << name;
    EXPECT_EQ(V_VT(&value), VT_I4) << name;
    return V_I4(&value);
}

TEST(CoreItemOffsets, EachClassAnswersItsNotSetValueUntilAnOffsetIsGiven) {
    // Ties the table above to the constants of the classes, so a changed default already fails the
    // build.
    static_assert(CSimpleScrollMenuComponent::kOffsetNotSet == -1);
    static_assert(CMenuComponent::kOffsetNotSet == -1);
    static_assert(CMenuItemComponent::kOffsetNotSet == core::kSkinValueNotSet);
    for (const OffsetsClass& c : kClasses) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        CRuntimeUIComponent* descriptor = core::FindRegisteredClass(c.name);
        ASSERT_TRUE(descriptor);
        const UIObjectPtr<IUIComponent> component(descriptor->CreateInstance(), false);
        ASSERT_TRUE(component);
        for (const wchar_t* offset : kOffsets) EXPECT_EQ(ReadLong(component.get(), offset), c.notSet);

        // The offsets get 11, 12 and 13 in table order. Different values make it show if two
        // properties share one field.
        long given = 11;
        for (const wchar_t* offset : kOffsets)
            EXPECT_EQ(core::SetPropertyByName(component.get(), offset, _variant_t(given++)), S_OK);
        given = 11;
        for (const wchar_t* offset : kOffsets) EXPECT_EQ(ReadLong(component.get(), offset), given++);
        component->DestroyComponent();
    }
}

// The accessors of a small windowless item, read directly.
class Row : public core::CItemOffsetsImpl<CNoneWindowComponentBase, -7> {};

// The item's own default of -7 differs from those of the registered classes, so it can only come
// from the template argument.
TEST(CoreItemOffsets, StoredOffsetsStartNotSetAndAValueThatDoesNotConvertLeavesThemAlone) {
    const UIObjectPtr<Row> row(new Row());
    EXPECT_EQ(row->TextLeft(), -7);
    EXPECT_EQ(row->RenderLeft(), -7);
    EXPECT_EQ(row->ImageLeft(), -7);
    // A string that holds a number is converted, so L"24" is stored as 24.
    EXPECT_EQ(row->SetTextLeft(_variant_t(L"24")), S_OK);
    EXPECT_EQ(row->TextLeft(), 24);
    EXPECT_EQ(row->SetRenderLeft(_variant_t(L"not a number")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(row->RenderLeft(), -7);
    EXPECT_EQ(row->ImageLeft(), -7);
}

}  // namespace
