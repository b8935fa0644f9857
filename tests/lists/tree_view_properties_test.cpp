// The tree view's registration, properties and creation: the property map,
// the style bits before and after the window, the colours and metrics that
// wait for the window, the Unicode format, the check boxes set after
// creation, and a creation whose window cannot be made.
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tree_view_test_support.h"

namespace {

using testsupport::Bag;
using testsupport::Capture;
using testsupport::CapturePrintClient;
using testsupport::I2;
using testsupport::I2Bool;
using testsupport::I4;
using testsupport::PropertyRow;
using testsupport::UI4;
using tvtest::T;
using tvtest::TreeViewTest;

// Spelled in the map's own letter case, since the map test compares these names exactly. Order is
// free there: both sides go through a std::set.
const std::vector<std::wstring> kDelayed = {L"InsertMarkColor", L"BkColor",    L"TextColor",    L"ItemHeight",
                                            L"ScrollTime",      L"LineColor",  L"UnicodeFormat"};

// Each row ties a property name to a single TVS_ bit, so one mask can prove the bit set or clear.
struct StyleProp {
    const wchar_t* name;
    DWORD bit;
};
// The names go to SetProperty as they stand, and a changed spelling such as "EditLabel" would ask
// for another property.
const StyleProp kStyles[] = {
    {L"CheckBox", TVS_CHECKBOXES},       {L"DisableDragDrop", TVS_DISABLEDRAGDROP},
    {L"EditLable", TVS_EDITLABELS},      {L"FullRowSelect", TVS_FULLROWSELECT},
    {L"HasButton", TVS_HASBUTTONS},      {L"HasLine", TVS_HASLINES},
    {L"InfoTip", TVS_INFOTIP},           {L"LinesAtRoot", TVS_LINESATROOT},
    {L"NoHscroll", TVS_NOHSCROLL},       {L"NonEvenHeight", TVS_NONEVENHEIGHT},
    {L"NoToolTip", TVS_NOTOOLTIPS},      {L"RtlReading", TVS_RTLREADING},
    {L"ShowSelAlways", TVS_SHOWSELALWAYS}, {L"SingleExpand", TVS_SINGLEEXPAND},
    {L"TrackSelect", TVS_TRACKSELECT},   {L"NoScroll", TVS_NOSCROLL},
};

// Reads the live window's style, so a setter that changed only the component's stored style would
// not pass.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// Gathers the names from the static map first, then puts each one to IsDelayedProperty on an
// instance that has no window, so the map's flag and the method's answer must agree.
TEST(TreeViewMap, HasItsNamedItemsAndSevenOfThemWaitForTheWindow) {
    CUIComponentPropertyMap2* map = T::GetStaticPropertyMap2();
    ASSERT_TRUE(map);
    std::set<std::wstring> named, delayed;
    for (long i = 0; i < map->GetCount(); ++i) {
        const UIPropertyItem* item = map->GetAt(i);
        // An empty name would enter the set as one more entry and spoil the count.
        if (!item->m_name.length()) continue;
        named.insert(static_cast<const wchar_t*>(item->m_name));
        if (item->m_delayed) delayed.insert(static_cast<const wchar_t*>(item->m_name));
    }
    // The names used in this file give the same sum: 7 delayed, 16 styles, and ImageWidth and
    // ImageHeight make 25.
    EXPECT_EQ(named.size(), 25u);
    EXPECT_EQ(delayed, std::set<std::wstring>(kDelayed.begin(), kDelayed.end()));

    // Made straight from the descriptor and not through the fixture, so the test itself has to
    // release it at the end.
    IUIComponent* made = core::DescriptorOf<T>().CreateInstance();
    ASSERT_TRUE(made);
    T* tree = testsupport::ComponentCast<T>(made);
    const VARIANT empty{};
    for (const std::wstring& name : named) {
        const bool wanted = delayed.count(name) != 0;
        EXPECT_EQ(tree->IsDelayedProperty(name.c_str(), empty), wanted ? TRUE : FALSE) << std::string(name.begin(), name.end());
    }
    // Whole names, letter case included.
    EXPECT_FALSE(tree->IsDelayedProperty(L"itemheight", empty));
    // A longer name that merely begins with a delayed one must not match.
    EXPECT_FALSE(tree->IsDelayedProperty(L"ItemHeightX", empty));
    EXPECT_FALSE(tree->IsDelayedProperty(nullptr, empty));
    made->Release();
}

class TreeViewProperties : public TreeViewTest {};

// Each style gets two trees: one with the property in its creation bag, one that is created plain
// and changed later.
TEST_F(TreeViewProperties, AStyleSetBeforeTheWindowIsPartOfItsStyleAndAfterwardsChangesItAtOnce) {
    for (const StyleProp& s : kStyles) {
        SCOPED_TRACE(testing::Message() << std::string(s.name, s.name + wcslen(s.name)));
        T* before = MakeTree({0, 0, 200, 150}, [&](Bag& b) { b.Set(s.name, I2Bool(true)); });
        ASSERT_TRUE(before);
        EXPECT_EQ(StyleOf(before->m_hWnd) & s.bit, s.bit);

        // The plain tree also shows that the bit is off by default, so the bit found on the first
        // tree must have come from the bag.
        T* after = MakeTree({0, 0, 200, 150});
        ASSERT_TRUE(after);
        EXPECT_EQ(StyleOf(after->m_hWnd) & s.bit, 0u);
        _variant_t v;
        ASSERT_EQ(after->SetProperty(s.name, I2Bool(true)), S_OK);
        EXPECT_EQ(StyleOf(after->m_hWnd) & s.bit, s.bit);
        ASSERT_EQ(after->GetProperty(s.name, &v.GetVARIANT()), S_OK);
        EXPECT_TRUE(testsupport::SameTyped(v, testsupport::Bool(true)));
        // Clearing has to reach the window too, so a setter that only adds bits fails here.
        ASSERT_EQ(after->SetProperty(s.name, I2(0)), S_OK);
        EXPECT_EQ(StyleOf(after->m_hWnd) & s.bit, 0u);
        DestroyMade();
    }
}

// Colours are written as I4 but read back as UI4, while the heights, widths and scroll time stay
// I4.
TEST_F(TreeViewProperties, ColoursAndMetricsGoToTheControl) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    testsupport::ExpectProperties(tree, {
        {272, L"InsertMarkColor", {}, I4(0x102030), UI4(0x102030)},
        {46, L"BkColor", {}, I4(0x405060), UI4(0x405060)},
        {530, L"TextColor", {}, I4(0x708090), UI4(0x708090)},
        {313, L"LineColor", {}, I4(0x0A0B0C), UI4(0x0A0B0C)},
        {295, L"ItemHeight", {}, I4(30), I4(30)},
        {461, L"ScrollTime", {}, I4(80), I4(80)},
        {270, L"ImageWidth", I4(16), I4(24), I4(24)},
        {262, L"ImageHeight", I4(16), I4(20), I4(20)},
    });
    // Asks the control itself, because a property read alone could be answered from a stored copy.
    EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETBKCOLOR, 0, 0), 0x405060);
    // The height is even on purpose: without TVS_NONEVENHEIGHT the control rounds an odd one down,
    // so 31 would read back as 30.
    EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETITEMHEIGHT, 0, 0), 30);
}

// VARIANT_TRUE is -1, so a plain 1 counts as off although it is not zero. The format is switched
// on first, otherwise the second half would pass without any change.
TEST_F(TreeViewProperties, OnlyVariantTrueSwitchesTheUnicodeFormatOn) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->SetProperty(L"UnicodeFormat", I2Bool(true)), S_OK);
    EXPECT_NE(SendMessageW(tree->m_hWnd, CCM_GETUNICODEFORMAT, 0, 0), 0);
    _variant_t v;
    ASSERT_EQ(tree->GetProperty(L"UnicodeFormat", &v.GetVARIANT()), S_OK);
    EXPECT_EQ(V_VT(&v), VT_I4);
    EXPECT_NE(V_I4(&v), 0);
    ASSERT_EQ(tree->SetProperty(L"UnicodeFormat", I2(1)), S_OK);
    EXPECT_EQ(SendMessageW(tree->m_hWnd, CCM_GETUNICODEFORMAT, 0, 0), 0);
}

// With no window to ask, a colour reads as a typed zero, while a style setter still works on
// m_dwStyle.
TEST_F(TreeViewProperties, WithoutAWindowTheControlsValuesReadZeroAndStylesTheStoredStyle) {
    IUIComponent* made = core::DescriptorOf<T>().CreateInstance();
    ASSERT_TRUE(made);
    T* tree = testsupport::ComponentCast<T>(made);
    _variant_t v;
    ASSERT_EQ(tree->GetProperty(L"TextColor", &v.GetVARIANT()), S_OK);
    EXPECT_TRUE(testsupport::SameTyped(v, UI4(0)));
    ASSERT_EQ(tree->SetProperty(L"HasButton", I2Bool(true)), S_OK);
    // TVS_HASBUTTONS is 0x1, so the stored style becomes 0x56000001 and its other bits stay.
    EXPECT_EQ(tree->m_dwStyle, 0x56000000u | TVS_HASBUTTONS);
    VARIANT* none = nullptr;
    // A null out pointer is answered with an error code.
    EXPECT_EQ(tree->GetHasButton(none), STG_E_INVALIDPARAMETER);
    made->Release();
}

// The style the window is created with, seen by a CBT hook.
DWORD g_createdStyle = 0;
// HCBT_CREATEWND comes before the window gets its first message, so the style seen here is the one
// passed to the creation call. The hook hears of every window the thread creates, hence the class
// name test.
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (std::wstring(name) == L"TreeViewComponent")
            g_createdStyle = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style;
    }
    // The result must be passed on: a nonzero return for HCBT_CREATEWND would stop the window from
    // being created.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The bag spells two names in odd letter case and they still apply, unlike in IsDelayedProperty,
// which wants the exact case.
TEST_F(TreeViewProperties, ACreationBagAppliesTheItemHeightAfterTheWindowAndTheStylesBefore) {
    const HHOOK hook = SetWindowsHookExW(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // Cleared so that a creation the hook missed shows up as missing bits.
    g_createdStyle = 0;
    T* tree = MakeTree({0, 0, 200, 150}, [](Bag& b) {
        b.Set(L"iTeMhEiGhT", I4(34)).Set(L"HasLine", I2Bool(true)).Set(L"bkcolor", I4(0x00FF00));
    });
    // Unhooked before the assertion, which would otherwise leave the hook installed when it
    // returns early.
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(tree);
    EXPECT_EQ(g_createdStyle & TVS_HASLINES, static_cast<DWORD>(TVS_HASLINES));
    EXPECT_EQ(g_createdStyle & WS_CHILD, static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETITEMHEIGHT, 0, 0), 34);
    EXPECT_EQ(SendMessageW(tree->m_hWnd, TVM_GETBKCOLOR, 0, 0), 0x00FF00);
}

TEST_F(TreeViewProperties, ACreationWhoseWindowCannotBeMadeFails) {
    // A parent whose window is gone.
    const HWND gone = CreateWindowExW(0, testsupport::HostWindowClass(), L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_TRUE(gone);
    // From here the handle is stale, and the parent below still hands it out.
    DestroyWindow(gone);
    auto* dead = new testsupport::RecordingParent(gone);
    // Starts as success, so a failed creation that leaves hr untouched is caught.
    HRESULT hr = S_OK;
    T* tree = Make(testsupport::CreationBag(dead, {0, 0, 100, 100}), &hr);
    EXPECT_FALSE(tree);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    dead->Release();
}

TEST_F(TreeViewProperties, CheckBoxesSetAfterCreationAreMadeAndDrawn) {
    T* tree = MakeTree({0, 0, 200, 150});
    ASSERT_TRUE(tree);
    const HTREEITEM item = tvtest::Insert(tree->m_hWnd, TVI_ROOT, L"Checked item");
    ASSERT_TRUE(item);
    // Taken before the style changes, as the picture to compare with.
    const Capture plain = CapturePrintClient(tree->m_hWnd);
    ASSERT_EQ(tree->SetProperty(L"CheckBox", I2Bool(true)), S_OK);
    EXPECT_EQ(StyleOf(tree->m_hWnd) & TVS_CHECKBOXES, static_cast<DWORD>(TVS_CHECKBOXES));
    // The check boxes are state images, so the control must hold a state image list by now.
    EXPECT_TRUE(SendMessageW(tree->m_hWnd, TVM_GETIMAGELIST, TVSIL_STATE, 0));
    // The item shows an unchecked box now, and its text moved right.
    Bag check;
    check.SetPtr(L"Item", item);
    ASSERT_EQ(tree->Execute(T::kCmdGetCheck, check), S_OK);
    EXPECT_EQ(V_I2(&check.Get(L"Result").GetVARIANT()), 0);
    const Capture boxed = CapturePrintClient(tree->m_hWnd);
    const RECT row = tvtest::RowRect(tree->m_hWnd, item);
    int differing = 0;
    // Only the 40 leftmost columns of the item's row are compared, where the box appears and the
    // text shifts. More than 10 pixels must differ, so a stray pixel is not enough.
    for (int x = 0; x < 40; ++x)
        for (int y = row.top; y < row.bottom; ++y) differing += plain.At(x, y) != boxed.At(x, y);
    EXPECT_GT(differing, 10);
}

}  // namespace
