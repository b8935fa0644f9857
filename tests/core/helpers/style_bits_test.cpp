// Style-bit properties: one bit of the window's style while the window
// exists, of the stored style before.
#include <gtest/gtest.h>

#include "core/style_bits.h"

namespace {

struct StyleCase {
    const char* name;
    bool window;       // a window exists: its style is read and written
    DWORD before;      // the style (the window's or the stored one)
    DWORD bit;
    VARTYPE vt;        // the value sent to the setter
    short value;
    DWORD after;
};

const StyleCase kCases[] = {
    {"stored set by VT_BOOL", false, 0, WS_TABSTOP, VT_BOOL, VARIANT_TRUE, WS_TABSTOP},
    {"stored cleared by VT_BOOL", false, WS_TABSTOP | WS_GROUP, WS_TABSTOP, VT_BOOL, VARIANT_FALSE, WS_GROUP},
    {"stored set by VT_I2 1", false, WS_GROUP, WS_TABSTOP, VT_I2, 1, WS_GROUP | WS_TABSTOP},
    {"stored unchanged when already set", false, WS_TABSTOP, WS_TABSTOP, VT_BOOL, VARIANT_TRUE, WS_TABSTOP},
    {"window set by VT_BOOL", true, 0, WS_TABSTOP, VT_BOOL, VARIANT_TRUE, WS_TABSTOP},
    {"window cleared by VT_I2 0", true, WS_TABSTOP | WS_GROUP, WS_GROUP, VT_I2, 0, WS_TABSTOP},
};

// The style bits the cases use, of a window's or the stored style.
constexpr DWORD kCaseBits = WS_TABSTOP | WS_GROUP;

TEST(CoreStyleBits, SetterWritesOneBitOfTheWindowOrTheStoredStyleAndTheGetterReadsIt) {
    for (const StyleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HWND window = nullptr;
        if (c.window) {
            window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | c.before, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
            ASSERT_TRUE(window);
        }
        // The stored style is left alone while a window exists.
        DWORD stored = c.window ? 0 : c.before;

        VARIANT value;
        ::VariantInit(&value);
        V_VT(&value) = c.vt;
        V_I2(&value) = c.value;
        EXPECT_EQ(core::SetStyleBit(window, stored, c.bit, value), S_OK);

        const DWORD now = window ? static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) : stored;
        EXPECT_EQ(now & kCaseBits, c.after);
        if (window) {
            EXPECT_EQ(stored, 0u);
        }

        VARIANT read;
        ::VariantInit(&read);
        EXPECT_EQ(core::GetStyleBit(window, stored, c.bit, &read), S_OK);
        EXPECT_EQ(V_VT(&read), VT_BOOL);
        EXPECT_EQ(V_BOOL(&read), (c.after & c.bit) ? VARIANT_TRUE : VARIANT_FALSE);
        if (window) ::DestroyWindow(window);
    }
}

TEST(CoreStyleBits, GetterWithoutResultIsAnInvalidParameter) {
    EXPECT_EQ(core::GetStyleBit(nullptr, WS_TABSTOP, WS_TABSTOP, nullptr), STG_E_INVALIDPARAMETER);
}

}  // namespace
