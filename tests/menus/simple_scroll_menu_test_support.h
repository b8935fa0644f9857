// What the simple scroll menu tests share: a subclass that counts its
// destruction, and a fixture (on the component test kit) that registers
// both classes and makes a filled list with a known row height.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <comutil.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/simple_scroll_menu_component.h"
#include "support/component_test.h"
#include "support/test_window.h"
#include "vuruzo/Vuruzo.h"

namespace ssmtest {

using testsupport::Bag;
using testsupport::Int;
using testsupport::RecordingParent;

// Counts its destructions, so a test can tell when the list really went.
class CountedScrollMenu : public CSimpleScrollMenuComponent {
public:
    ~CountedScrollMenu() override { ++Destroyed(); }
    static int& Destroyed() {
        static int count = 0;
        return count;
    }
};

inline const wchar_t* const kCountedClass = L"countedscrollmenu";

// The fixture: "simplescrollmenu" and the counting subclass registered, a
// host window (400 x 300) with a recording parent over it, the class-level
// values a test needs (row height 20 unless it says otherwise), restored
// afterwards.
class ScrollMenuTest : public testsupport::ComponentTest<CSimpleScrollMenuComponent> {
protected:
    static constexpr int kRow = 20;

    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        return {testsupport::LibraryClass<CountedScrollMenu>(kCountedClass)};
    }
    void SetUp() override {
        ComponentTest::SetUp();
        savedSkin_ = CSimpleScrollMenuComponent::ClassSkinStatics();
        Skin() = CSimpleScrollMenuComponent::ClassSkin{};
        Skin().itemHeight = kRow;
    }
    void TearDown() override {
        ComponentTest::TearDown();
        CSimpleScrollMenuComponent::ClassSkinStatics() = savedSkin_;
    }

    static CSimpleScrollMenuComponent::ClassSkin& Skin() { return CSimpleScrollMenuComponent::ClassSkinStatics(); }

    // A list at (10, 10) of the given size, created hidden, then shown. The
    // fixture destroys it unless the test takes it (Take).
    CSimpleScrollMenuComponent* Make(int width = 150, int height = 100, const wchar_t* cls = L"simplescrollmenu",
                                     HRESULT* hr = nullptr) {
        return MakeAt({10, 10, 10 + width, 10 + height}, hr, cls);
    }

    // Adds rows "ID_ROW_<n>" / "Row <n>" through command 769.
    static void AddRows(CSimpleScrollMenuComponent* menu, int count) {
        for (int i = 0; i < count; ++i) {
            Bag bag;
            bag.Set(L"ID", (L"ID_ROW_" + std::to_wstring(i)).c_str())
                .Set(L"strText", (L"Row " + std::to_wstring(i)).c_str());
            EXPECT_EQ(menu->Execute(CSimpleScrollMenuComponent::kCmdAddItem, bag), S_OK);
        }
    }

    static HRESULT SetLongProperty(CSimpleScrollMenuComponent* menu, const wchar_t* name, long value) {
        return menu->SetProperty(name, _variant_t(value));
    }

    // count rows, "MaxHeight" as given, command 771, then shown.
    CSimpleScrollMenuComponent* MakeSized(int rows, long maxHeight = -1, int width = 150) {
        CSimpleScrollMenuComponent* menu = Make(width, 100);
        if (!menu) return nullptr;
        AddRows(menu, rows);
        SetLongProperty(menu, L"MaxHeight", maxHeight);
        EXPECT_EQ(menu->Execute(CSimpleScrollMenuComponent::kCmdRecalcSize, nullptr), S_OK);
        ::ShowWindow(menu->m_hWnd, SW_SHOWNA);
        return menu;
    }

    static int ClientHeight(HWND hwnd) {
        RECT rc{};
        ::GetClientRect(hwnd, &rc);
        return rc.bottom;
    }

private:
    CSimpleScrollMenuComponent::ClassSkin savedSkin_;
};

}  // namespace ssmtest
