// The list box's registration, window, property table, the entries that
// wait for the window, skin values and reset, and the timed creation.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/creation_timing.h"
#include "dazuve/DaZuveTest.h"
#include "list_box_test_support.h"

namespace {

using lbtest::C;
using lbtest::ListBoxTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::UI4;

IUIProperty* Props(C* box) { return static_cast<IUIProperty*>(box); }

class ListBoxRegistration : public ListBoxTest {};

TEST_F(ListBoxRegistration, TheMapHoldsItsBlockTwentyNineNamedSevenByIdThenTheWindowBase) {
    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    EXPECT_EQ(C::kPropertyBlock, 64000);
    EXPECT_EQ(map->GetNamedCount(), 29);
    EXPECT_EQ(map->GetByIdCount(), 8) << "641-647 and the visibility 594";
    // The three that wait for the window: Locale, HorizontalExtent and ColumnWidth.
    EXPECT_EQ(map->GetDelayedCount(), 3);
    // In map order, which is not numeric: 645 stands second and the visibility comes last.
    const unsigned long byId[] = {641, 645, 642, 643, 644, 646, 647, 594};
    for (int i = 0; i < 8; ++i) {
        // The 29 named entries take positions 0 to 28, so these run from 29 for 641 to 36 for 594.
        EXPECT_EQ(map->GetAt(29 + i)->m_id, byId[i]) << i;
        EXPECT_TRUE(map->IsAddedById(29 + i)) << i;
    }
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());
}

TEST_F(ListBoxRegistration, TheWindowIsAListBoxSuperclassMadeWithTheTraitsStyle) {
    C* box = MakeBox({4, 6, 204, 126});
    ASSERT_TRUE(box);
    wchar_t cls[32] = {};
    GetClassNameW(box->m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"ListBoxComponent");
    WNDCLASSEXW own = {}, system = {};
    own.cbSize = system.cbSize = sizeof(WNDCLASSEXW);
    // The lookup tries the program's own module first and then no instance, so the test does not
    // depend on which one the class was registered with. cbSize has to be set before either call.
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"ListBoxComponent", &own) ||
                GetClassInfoExW(nullptr, L"ListBoxComponent", &own));
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"LISTBOX", &system));
    EXPECT_EQ(own.style, system.style);
    EXPECT_EQ(GetParent(box->m_hWnd), host());
    // Only the upper half is compared, because the lower 16 bits belong to the list box's own LBS_
    // styles. The value is WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS and WS_CLIPCHILDREN together.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(box->m_hWnd, GWL_STYLE)) & 0xFFFF0000u, 0x56000000u);
    // The control keeps its items: strings and data.
    EXPECT_EQ(box->AddString(L"one"), 0);
    EXPECT_EQ(lbtest::TextOf(box->m_hWnd, 0), L"one");
    // The drop target is registered for the window's life.
    const long targets = UIGetDropTargetCount();
    Destroy(box);
    EXPECT_EQ(UIGetDropTargetCount(), targets - 1);
}

class ListBoxProperties : public ListBoxTest {};

TEST_F(ListBoxProperties, DefaultsAndRoundTripsOnTheWindow) {
    C* box = MakeBox({0, 0, 200, 120});
    ASSERT_TRUE(box);
    RECT window{};
    GetWindowRect(box->m_hWnd, &window);
    // ColumnWidth reads back the window's width, so the expected value comes from the real window
    // and not from the 200 asked for.
    const long width = window.right - window.left;
    // Each row gives the id, the name or null, the starting value, the value to write and the
    // value read back. An empty variant as the starting value leaves it unchecked, and a row with
    // no value to write only reads. The rows share one box and run in order: the second row for
    // 309 finds the path the first one left, and an I4 in place of a string then empties it. The
    // type can change on the way, as 645 takes an I4 and answers an Int.
    testsupport::ExpectProperties(Props(box), {
        {47, L"BkImage", Bstr(L""), Bstr(L"common\\listbox_bkgnd.png"), Bstr(L"common\\listbox_bkgnd.png")},
        {295, L"ItemHeight", I4(C::kDefaultItemHeight), I4(30), I4(30)},
        {297, L"ItemSpacing", I4(0), I4(2), I4(2)},
        {464, L"SelectedTextColor", I4(0x333333), I4(0x123456), I4(0x123456)},
        {572, L"UnSelectedTextColor", I4(0), I4(0x654321), I4(0x654321)},
        {462, L"SelectedBkColor", I4(0xA00000), I4(0x00FF00), I4(0x00FF00)},
        // The window's width, not the column width written.
        {101, L"ColumnWidth", I4(width), I4(50), I4(width)},
        {234, L"HorizontalExtent", I4(0), I4(500), I4(500)},
        {318, L"Locale", _variant_t(), UI4(0x0407), UI4(0x0407)},
        {491, L"Sort", Bool(false), Bool(true), Bool(true)},
        {391, L"Notify", Bool(false), Bool(true), Bool(true)},
        {524, L"TabStops", Bool(false), I2(1), Bool(true)},
        {595, L"WantKeyBoardInput", Bool(false), Bool(true), Bool(true)},
        {74, L"CenterImage", Bstr(L""), Bstr(L"common\\listbox_sel_center.png"),
         Bstr(L"common\\listbox_sel_center.png")},
        {450, L"RightImage", Bstr(L""), Bstr(L"common\\listbox_sel_right.png"), Bstr(L"common\\listbox_sel_right.png")},
        {309, L"LeftImage", Bstr(L""), Bstr(L"common\\listbox_sel_left.png"), Bstr(L"common\\listbox_sel_left.png")},
        // A value that is no string empties the path.
        {309, nullptr, _variant_t(), I4(5), Bstr(L"")},
        {146, L"EnableDrag", Bool(false), Bool(true), Bool(true)},
        {980, L"InitMultiSel", Bool(false), Bool(true), Bool(true)},
        {641, nullptr, Bstr(L""), Bstr(L"common\\listbox_sel.png"), Bstr(L"common\\listbox_sel.png")},
        {645, nullptr, Int(1), I4(3), Int(3)},
        {642, nullptr, Int(0), I4(1), Int(1)},
        {643, nullptr, Int(0), I4(2), Int(2)},
        {644, nullptr, Int(0), I4(1), Int(1)},
        {646, nullptr, Int(0), I4(4), Int(4)},
        {647, nullptr, Int(0), I4(5), Int(5)},
        {594, L"Visible", Bool(true)},
    });
    // The rows above left these four on, so the window itself must show the bits: once there is a
    // window, a write goes to the live style.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(box->m_hWnd, GWL_STYLE));
    EXPECT_EQ(style & (LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT),
              DWORD(LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT));
    EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0), 500);
    EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETLOCALE, 0, 0), 0x0407);
}

// Before the window the style bits go to the stored style; "Standard" is
// four bits at once and reads true while any of them is set.
TEST_F(ListBoxProperties, StyleBitsBeforeTheWindowAndTheStandardGroup) {
    IUIComponent* raw = core::DescriptorOf<C>().CreateInstance();
    ASSERT_TRUE(raw);
    Adopt(raw);
    C* box = testsupport::ComponentCast<C>(raw);
    struct Bit {
        long id;
        const wchar_t* name;
        DWORD bits;
    } bits[] = {
        {491, L"Sort", LBS_SORT},
        {391, L"Notify", LBS_NOTIFY},
        {387, L"Nosel", LBS_NOSEL},
        {377, L"NoRedraw", LBS_NOREDRAW},
        {122, L"DisableNoScroll", LBS_DISABLENOSCROLL},
        {211, L"HasStrings", LBS_HASSTRINGS},
        {361, L"MultiColumn", LBS_MULTICOLUMN},
        {363, L"MultiSel", LBS_MULTIPLESEL},
        {384, L"Nodata", LBS_NODATA},
        {374, L"NoIntergalHeight", LBS_NOINTEGRALHEIGHT},
        {397, L"OwnDrawFixed", LBS_OWNERDRAWFIXED},
        {400, L"OwnerDrawVariable", LBS_OWNERDRAWVARIABLE},
        {524, L"TabStops", LBS_USETABSTOPS},
        {595, L"WantKeyBoardInput", LBS_WANTKEYBOARDINPUT},
    };
    // One box serves all rows. Each row turns its bit on and then off again, so the next one
    // starts from the same style and the loop ends at the value it began with.
    for (const Bit& b : bits) {
        SCOPED_TRACE(testing::Message() << b.id);
        testsupport::ExpectProperties(Props(box), {
            {b.id, b.name, Bool(false), Bool(true), Bool(true)},
        });
        EXPECT_EQ(box->m_dwStyle & b.bits, b.bits);
        // Only the 16-bit field counts: VT_I4 0x10000 has a zero one.
        testsupport::ExpectProperties(Props(box), {
            {b.id, nullptr, _variant_t(), I4(0x10000), Bool(false)},
        });
        // That write counted as false, so it also took back the bit set just before.
        EXPECT_EQ(box->m_dwStyle & b.bits, 0u);
    }
    EXPECT_EQ(box->m_dwStyle, 0x56000000u);
    testsupport::ExpectProperties(Props(box), {
        {498, L"Standard", Bool(false), Bool(true), Bool(true)},
    });
    // LBS_STANDARD is made of LBS_NOTIFY, LBS_SORT, WS_VSCROLL and WS_BORDER; switching the
    // property on sets all four in the stored style.
    EXPECT_EQ(box->m_dwStyle & LBS_STANDARD, DWORD(LBS_STANDARD));
    // Clearing removes the whole group, then Notify alone is set. Standard reads true again though
    // three of its bits are off, so true does not mean that the full group is set.
    testsupport::ExpectProperties(Props(box), {
        {498, L"Standard", _variant_t(), Bool(false), Bool(false)},
        {391, L"Notify", _variant_t(), Bool(true), Bool(true)},
        {498, L"Standard", Bool(true)},
    });
    EXPECT_EQ(box->m_dwStyle & LBS_STANDARD, DWORD(LBS_NOTIFY));
    // Without a window the window-bound values read as nothing.
    testsupport::ExpectProperties(Props(box), {
        {101, L"ColumnWidth", I4(0)},
        {234, L"HorizontalExtent", I4(0)},
        {318, L"Locale", UI4(0)},
    });
}

TEST_F(ListBoxProperties, LocaleExtentAndColumnWidthWaitForTheWindowInAnyLetterCase) {
    struct Case {
        const wchar_t* locale;
        const wchar_t* extent;
        const wchar_t* column;
    } cases[] = {
        {L"Locale", L"HorizontalExtent", L"ColumnWidth"},
        {L"locale", L"HORIZONTALEXTENT", L"columnwidth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.locale, c.locale + wcslen(c.locale)));
        // The values go into the bag before the window exists and have to be held back, since it
        // takes the control itself to accept them. Both spellings must arrive, so the bag names
        // are matched without regard to case.
        C* box = MakeBox({0, 0, 200, 120}, 0, [&](Bag& bag) {
            bag.Set(c.locale, UI4(0x040C)).Set(c.extent, I4(640)).Set(c.column, I4(77));
        });
        ASSERT_TRUE(box);
        EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETLOCALE, 0, 0), 0x040C);
        EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0), 640);
        Destroy(box);
    }
    // The delayed names are the exact ones.
    IUIComponent* raw = core::DescriptorOf<C>().CreateInstance();
    ASSERT_TRUE(raw);
    Adopt(raw);
    C* box = testsupport::ComponentCast<C>(raw);
    const _variant_t any(1L);
    EXPECT_TRUE(box->IsDelayedProperty(L"Locale", any));
    EXPECT_TRUE(box->IsDelayedProperty(L"HorizontalExtent", any));
    EXPECT_TRUE(box->IsDelayedProperty(L"ColumnWidth", any));
    // This check compares case exactly, although the lower-case bag entry above still takes
    // effect. A null name is answered with false.
    EXPECT_FALSE(box->IsDelayedProperty(L"locale", any));
    EXPECT_FALSE(box->IsDelayedProperty(L"ItemHeight", any));
    EXPECT_FALSE(box->IsDelayedProperty(nullptr, any));
}

// The column width reaches the control once the window exists.
TEST_F(ListBoxProperties, ColumnWidthGoesToTheControl) {
    C* box = MakeBox({0, 0, 200, 120}, 0, [](Bag& bag) { bag.Set(L"MultiColumn", Bool(true)); });
    ASSERT_TRUE(box);
    // Installed after creation, so a width sent while the box was being made is not counted and
    // the single call is the write below.
    testsupport::MessageSpy column(box->m_hWnd, LB_SETCOLUMNWIDTH);
    ASSERT_EQ(box->SetProperty(L"ColumnWidth", I4(66)), S_OK);
    ASSERT_EQ(column.Calls().size(), 1u);
    EXPECT_EQ(column.Calls()[0].wParam, 66u);
}

TEST_F(ListBoxProperties, SkinResetBringsTheThreeColoursBack) {
    C* box = MakeBox({0, 0, 200, 120});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->SetProperty(L"SelectedTextColor", I4(1)), S_OK);
    ASSERT_EQ(box->SetProperty(L"UnSelectedTextColor", I4(2)), S_OK);
    ASSERT_EQ(box->SetProperty(L"SelectedBkColor", I4(3)), S_OK);
    // Set to a value other than the default so that the reset can be seen to leave it alone.
    ASSERT_EQ(box->SetProperty(L"ItemHeight", I4(31)), S_OK);
    EXPECT_EQ(box->OnResetSkin(), S_OK);
    EXPECT_EQ(box->SelectedTextColor(), 0x333333u);
    EXPECT_EQ(box->UnSelectedTextColor(), 0u);
    EXPECT_EQ(box->SelectedBkColor(), 0xA00000u);
    EXPECT_EQ(box->ItemHeight(), 31) << "only the colours";
}

using testsupport::DefaultThemeFolder;

TEST_F(ListBoxProperties, TheDefaultThemeGivesTheClassItsHighlightColourAndTheImages) {
    // The colour is held once for the class, not per box, so the test needs no box. Zeroing it
    // first means that the 0xFFFFFF found below came from applying the skin.
    C::ClassSkinStatics().highlightTextColor = 0;
    ASSERT_EQ(UIApplySkin(DefaultThemeFolder().c_str()), S_OK);
    EXPECT_EQ(C::ClassSkinStatics().highlightTextColor, 0xFFFFFFu);
    for (const wchar_t* image : {L"listbox_sel.png", L"listbox_sel_left.png", L"listbox_sel_center.png",
                                 L"listbox_sel_right.png", L"listbox_bkgnd.png"}) {
        const std::wstring file = DefaultThemeFolder() + L"\\common\\" + image;
        EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES)
            << std::string(file.begin(), file.end());
    }
}

DWORD g_now = 5000;
DWORD WINAPI SlowTicks() { return g_now += 4; }  // every reading of the clock is 4 ms later
// Two readings are equal, so a span measured with this clock is 0 ms.
DWORD WINAPI StillTicks() { return g_now; }

// Creation finished gives the control the item height and is measured; a
// handling within one tick records nothing.
TEST_F(ListBoxProperties, CreationFinishedSetsTheItemHeightAndIsTimed) {
    DaZuveTest_Reset();
    core::TickSource previous = core::SetCreationTickSource(&SlowTicks);
    C* box = MakeBox({0, 0, 200, 120}, 0, [](Bag& bag) { bag.Set(L"ItemHeight", I4(26)).Set(L"ItemSpacing", I4(4)); });
    // The previous clock is put back before the first assertion, so a failure cannot leave the
    // slow one installed for later tests.
    core::SetCreationTickSource(previous);
    ASSERT_TRUE(box);
    auto tasks = dazuve_test::PerfTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, 2);
    // Two successive readings already give 4 ms and further readings in between only raise it, so
    // a lower bound is checked.
    EXPECT_GE(tasks[0].ms, 4);
    EXPECT_EQ(tasks[0].typeName, L"class CListBoxComponent");
    EXPECT_EQ(tasks[0].name, L"CreateComponentFinished");
    // 26 + 4 = 30: the height given to the control includes the spacing.
    EXPECT_EQ(SendMessageW(box->m_hWnd, LB_GETITEMHEIGHT, 0, 0), 30);

    DaZuveTest_Reset();
    previous = core::SetCreationTickSource(&StillTicks);
    // Start values the handler must replace: -1 has to become 0 and FALSE has to become TRUE,
    // which shows that it wrote both.
    long result = -1;
    BOOL handled = FALSE;
    // Creation is over, so its finishing message is sent again by hand, now under the still clock.
    EXPECT_EQ(box->DispatchEvent(box, UIMSG_CREATE_FINISHED, box->m_hWnd, 0, 0, &result, &handled), S_OK);
    core::SetCreationTickSource(previous);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dazuve_test::PerfTasks().empty());
    DaZuveTest_Reset();
}

}  // namespace
