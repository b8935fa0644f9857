// The clamp of a rectangle's width to the screen, the window of a component
// (its own or its host's) and properties set on and read from another
// component.
#include <gtest/gtest.h>

#include "core/ui_helpers.h"
#include "vuruzo/component.h"

namespace {

// Tests small helpers that components share, mostly with tables of cases. The clamp is checked
// first with given screen widths and then with that of the real monitors. The rest works on a
// plain windowless component: it has no window to find, and its properties are set by id or name
// and read back as a bool or a long, including the answers for a null component.
struct ClampCase {
    RECT rc;
    LONG screenWidth;
    RECT expected;
};

TEST(CoreScreenClamp, AWiderRectangleEndsAtTheScreenWidthLessItsLeftEdge) {
    const ClampCase cases[] = {
        {{0, 0, 100, 20}, 1024, {0, 0, 100, 20}},          // narrower: unchanged
        {{10, 5, 1034, 25}, 1024, {10, 5, 1034, 25}},      // exactly as wide
        {{0, 0, 2000, 20}, 1024, {0, 0, 1024, 20}},        // from the left edge
        {{30, 0, 3000, 20}, 1024, {30, 0, 994, 20}},       // its left edge counts
        {{-50, 2, 1500, 9}, 1280, {-50, 2, 1330, 9}},      // left of the screen
    };
    for (const ClampCase& c : cases) {
        // The width decides whether to clamp, and the new right edge is the screen width less the
        // left edge. For {30, 3000} the width 2970 exceeds 1024, so right becomes 1024 - 30 = 994.
        // For {-50, 1500} in 1280 it becomes 1280 + 50 = 1330.
        const RECT out = core::ClampWidthToScreen(c.rc, c.screenWidth);
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.top, c.expected.top);
        EXPECT_EQ(out.right, c.expected.right) << c.rc.left << "," << c.rc.right << " in " << c.screenWidth;
        EXPECT_EQ(out.bottom, c.expected.bottom);
    }
}

TEST(CoreScreenClamp, VirtualScreenClampUsesTheWidthOfAllMonitors) {
    const RECT screen = MultiMonitor::GetVirtualScreenRect();
    const LONG width = screen.right - screen.left;
    // Twice as wide as all monitors together, so it is clamped on any monitor layout, to the width
    // less its left edge of 5.
    const RECT wide{5, 0, 5 + 2 * width, 10};
    EXPECT_EQ(core::ClampWidthToVirtualScreen(wide).right, width - 5);
    const RECT narrow{5, 0, 50, 10};
    EXPECT_EQ(core::ClampWidthToVirtualScreen(narrow).right, 50);
}

TEST(CoreComponentWindow, OwnWindowElseTheHostWindow) {
    EXPECT_EQ(GetComponentOrHostHWND(nullptr), nullptr);
    // A windowless component that no window hosts has neither.
    const UIObjectPtr<IUIComponent> item(new CNoneWindowComponentBase());
    EXPECT_EQ(GetComponentHWND(item.get()), nullptr);
    EXPECT_EQ(GetComponentOrHostHWND(item.get()), nullptr);
}

// One request to IntegerVariant and the type it should answer, which differs from the requested
// one only for VT_R8.
struct VariantCase {
    VARTYPE vt;
    long value;
    VARTYPE expectedVt;
};

TEST(CoreChildProperties, IntegerVariantsOfEachType) {
    const VariantCase cases[] = {
        {VT_I4, -5, VT_I4}, {VT_INT, 7, VT_INT}, {VT_I2, -2, VT_I2}, {VT_UI4, 9, VT_UI4},
        {VT_BOOL, 3, VT_BOOL}, {VT_BOOL, 0, VT_BOOL}, {VT_R8, 4, VT_I4},  // not an integer type: VT_I4
    };
    for (const VariantCase& c : cases) {
        const _variant_t v = core::IntegerVariant(c.vt, c.value);
        EXPECT_EQ(V_VT(&v), c.expectedVt) << c.vt;
        // Chosen by the expected type, as each type has its own union member. That way the VT_R8
        // case is read as the VT_I4 it becomes.
        switch (c.expectedVt) {
        case VT_INT: EXPECT_EQ(V_INT(&v), c.value); break;
        case VT_I2: EXPECT_EQ(V_I2(&v), c.value); break;
        case VT_UI4: EXPECT_EQ(static_cast<long>(V_UI4(&v)), c.value); break;
        // Any value other than 0 becomes VARIANT_TRUE, so 3 is read back as -1 and not as 3.
        case VT_BOOL: EXPECT_EQ(V_BOOL(&v), c.value ? VARIANT_TRUE : VARIANT_FALSE); break;
        default: EXPECT_EQ(V_I4(&v), c.value); break;
        }
    }
}

TEST(CoreChildProperties, SetByIdAndByNameAndReadBackAsBool) {
    const UIObjectPtr<CNoneWindowComponentBase> item(new CNoneWindowComponentBase());
    IUIComponent* const c = item.get();
    EXPECT_EQ(core::SetPropertyById(c, 599, core::IntegerVariant(VT_INT, 40)), S_OK);  // "Width"
    EXPECT_EQ(item->GetWidth(), 40);
    EXPECT_EQ(core::SetPropertyByName(c, L"Visible", core::IntegerVariant(VT_BOOL, 0)), S_OK);
    EXPECT_FALSE(core::ReadBoolProperty(c, L"Visible"));
    // The property also takes an integer: a VT_I4 of 1 reads back as true.
    EXPECT_EQ(core::SetPropertyByName(c, L"Visible", core::IntegerVariant(VT_I4, 1)), S_OK);
    EXPECT_TRUE(core::ReadBoolProperty(c, L"Visible"));
    // No such property, or no component: false, and nothing to set.
    EXPECT_FALSE(core::ReadBoolProperty(c, L"NoSuchProperty"));
    EXPECT_FALSE(core::ReadBoolProperty(nullptr, L"Visible"));
    EXPECT_EQ(core::SetPropertyById(nullptr, 599, core::IntegerVariant(VT_I4, 1)), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(core::SetPropertyByName(nullptr, L"Width", core::IntegerVariant(VT_I4, 1)), STG_E_INVALIDPARAMETER);
}

// The fallback of -7 is none of the values stored here, so reading it means that the conversion or
// the lookup failed.
TEST(CoreChildProperties, ReadByIdConvertsToAnIntegerOrAnswersTheFallback) {
    const UIObjectPtr<CNoneWindowComponentBase> item(new CNoneWindowComponentBase());
    IUIComponent* const c = item.get();
    ASSERT_EQ(core::SetPropertyById(c, 599, core::IntegerVariant(VT_INT, 40)), S_OK);  // "Width"
    EXPECT_EQ(core::ReadLongPropertyById(c, 599, -7), 40);
    // VARIANT_TRUE is -1, and the conversion to an integer keeps that value instead of giving 1.
    EXPECT_EQ(core::ReadLongPropertyById(c, 594, -7), -1);  // "Visible", VT_BOOL TRUE
    ASSERT_EQ(core::SetPropertyById(c, 71, _variant_t(L"12")), S_OK);  // "Caption"
    EXPECT_EQ(core::ReadLongPropertyById(c, 71, -7), 12);
    ASSERT_EQ(core::SetPropertyById(c, 71, _variant_t(L"twelve")), S_OK);
    // The fallback and not 12, so the number read before isn't kept.
    EXPECT_EQ(core::ReadLongPropertyById(c, 71, -7), -7);  // does not convert
    EXPECT_EQ(core::ReadLongPropertyById(c, 920, -7), -7);  // no such property
    EXPECT_EQ(core::ReadLongPropertyById(nullptr, 599, -7), -7);
}

}  // namespace
