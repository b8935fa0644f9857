// The list view's registration, property table, styles before and after
// the window exists, the creation steps (entries that wait for the window,
// forced owner drawing, the header, a window that cannot be made) and the
// class-level skin values.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/property_values.h"
#include "list_view_test_support.h"

namespace {

using lvtest::C;
using lvtest::ListViewTest;
using testsupport::Bag;
using testsupport::Bool;
using testsupport::Bstr;
using testsupport::I2;
using testsupport::I4;
using testsupport::Int;
using testsupport::PropertyRow;
using testsupport::UI4;

IUIProperty* Props(C* list) { return static_cast<IUIProperty*>(list); }

// The cast makes the value unsigned, so masks that include the top bit compare without sign
// trouble.
DWORD StyleOf(C* list) { return static_cast<DWORD>(GetWindowLongW(list->m_hWnd, GWL_STYLE)); }

// A failed read is reported through the expectations and the function still returns, so one bad
// property does not end the test. The variant owns what GetProperty writes into it and frees it on
// return.
bool ReadBool(C* list, const wchar_t* name) {
    _variant_t v;
    EXPECT_EQ(list->GetProperty(name, &v.GetVARIANT()), S_OK) << name;
    EXPECT_EQ(V_VT(&v), VT_BOOL) << name;
    // VARIANT_TRUE is -1, not 1, so the comparison is made with VARIANT_FALSE.
    return V_BOOL(&v) != VARIANT_FALSE;
}

using ListViewRegistration = ListViewTest;

TEST_F(ListViewRegistration, TheMapHoldsThirtySevenNamedAndSevenByIdNoneDelayed) {
    CUIComponentPropertyMap2* map = C::GetStaticPropertyMap2();
    EXPECT_EQ(C::kPropertyBlock, 65000);
    EXPECT_EQ(map->GetNamedCount(), 37);
    EXPECT_EQ(map->GetByIdCount(), 8) << "634-640 and the visibility 594";
    EXPECT_EQ(map->GetDelayedCount(), 0);
    // The order is the map's own, with 638 in second place, and not numeric; GetAt below depends
    // on it.
    const unsigned long byId[] = {634, 638, 635, 636, 637, 639, 640, 594};
    // Entries without a name follow the 37 named ones, so index 37 is property 634 and index 44 is
    // 594.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(map->GetAt(37 + i)->m_id, byId[i]) << i;
        EXPECT_TRUE(map->IsAddedById(37 + i)) << i;
    }
    // Properties that the list does not declare itself are found through this one link to the
    // window base class.
    ASSERT_EQ(map->GetChainCount(), 1);
    EXPECT_EQ(map->GetChainAt(0), CWindowComponentBase::GetStaticPropertyMap2());
    // No name waits for the window.
    C* list = MakeList();
    ASSERT_TRUE(list);
    // The map's count of delayed entries is checked above; this asks a live list instead, name by
    // name, since the answer comes from a method of the component.
    for (int i = 0; i < 37; ++i) {
        const wchar_t* name = map->GetAt(i)->m_name;
        EXPECT_FALSE(list->IsDelayedProperty(name, _variant_t(true))) << i;
    }
    // Creation does hold "hotcursor" back until the window exists, as ListViewCreation shows, but
    // that is not reported here: the two mechanisms are separate.
    EXPECT_FALSE(list->IsDelayedProperty(L"hotcursor", _variant_t(1L)));
}

TEST_F(ListViewRegistration, TheWindowIsAListViewSuperclassWithItsHeader) {
    C* list = MakeList({4, 6, 304, 206});
    ASSERT_TRUE(list);
    wchar_t cls[32] = {};
    GetClassNameW(list->m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"ListViewComponent");
    EXPECT_EQ(GetParent(list->m_hWnd), PanelWindow());
    // The mask keeps the general window styles and drops the low word, where the LVS_ bits live.
    // 0x56000000 is WS_CHILD (0x40000000), WS_VISIBLE (0x10000000), WS_CLIPSIBLINGS (0x04000000)
    // and WS_CLIPCHILDREN (0x02000000), so a border or scroll bar style would fail the check.
    EXPECT_EQ(StyleOf(list) & 0xFFFF0000u, 0x56000000u);
    EXPECT_NE(GetDlgCtrlID(list->m_hWnd), 0) << "the panel reflects by control ID";
    // The header exists without any column, and is subclassed.
    EXPECT_EQ(SendMessageW(list->m_hWnd, LVM_GETCOLUMNWIDTH, 0, 0), 0);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list->m_hWnd, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(IsWindow(header));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 0);
    // The component's header object must wrap the very window that the control made, not one of
    // its own.
    EXPECT_EQ(list->Header().m_hWnd, header);
    WNDCLASSW headerClass{};
    ASSERT_TRUE(GetClassInfoW(nullptr, WC_HEADERW, &headerClass));
    // The class still names the original window procedure, so a different one on the window itself
    // proves the subclassing.
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(header, GWLP_WNDPROC)), headerClass.lpfnWndProc);
    // Destroying the list gives the header back first.
    list->AddRef();
    Take(list);
    // The reference added above keeps the object alive after its window is destroyed, so that
    // Header() can still be asked; Release gives that reference back and the pointer must not be
    // used afterwards.
    list->DestroyComponent();
    EXPECT_FALSE(list->Header().IsAttached());
    list->Release();
}

TEST_F(ListViewRegistration, AWindowThatCannotBeMadeFailsTheCreation) {
    // A child window without a parent window cannot be made.
    Bag bag;
    // The other tests start from CreationBag, which is given the panel. This bag carries only a
    // rectangle and an ID, so there is no parent to create the child window in.
    bag.SetRect({0, 0, 100, 100}).Set(L"ID", L"ID_ORPHAN");
    // Starting from success means that a Make which leaves the result unwritten fails the checks
    // below.
    HRESULT hr = S_OK;
    EXPECT_EQ(Make(bag, &hr), nullptr);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NE(hr, E_FAIL) << "the system's reason: " << std::hex << hr;
    // A system error wrapped as an HRESULT has the form 0x8007xxxx, which is this facility. It
    // keeps the actual error code, where E_FAIL would lose it.
    EXPECT_EQ(HRESULT_FACILITY(hr), FACILITY_WIN32);
}

class ListViewProperties : public ListViewTest {};

TEST_F(ListViewProperties, DefaultsAndRoundTrips) {
    C* list = MakeList();
    ASSERT_TRUE(list);
    // Each row gives the ID, the name, the default, the value written and the value read back. A
    // null name marks a property known only by its ID. Written and read types differ on purpose:
    // "ShowSelAlways" takes the short 1 and answers a boolean, "HeaderTextColor" takes a signed
    // long and answers an unsigned one.
    const std::vector<PropertyRow> rows = {
        {295, L"ItemHeight", Int(24), I4(30), Int(30)},
        {706, L"KeepCheckGray", Bool(false), Bool(true), Bool(true)},
        {852, L"IconNotify", Bool(false), Bool(true), Bool(true)},
        {853, L"ItemIconImageLeft", Int(0), I4(3), Int(3)},
        {146, L"EnableDrag", Bool(false), Bool(true), Bool(true)},
        {963, L"ListHeadCheckBox", Bool(false), Bool(true), Bool(true)},
        {868, L"HeaderTextColor", UI4(0), I4(0x123456), UI4(0x123456)},
        {213, L"HeaderEdgeRenderID", Bstr(L"ID_HEADER_EDGE_RENDER"), Bstr(L"ID_EDGE"), Bstr(L"ID_EDGE")},
        {214, L"HeaderItemBackgroundRenderID", Bstr(L"ID_HEADER_ITEM_BACKGROUND_RENDER"), Bstr(L"ID_ITEM"),
         Bstr(L"ID_ITEM")},
        {74, L"CenterImage", Bstr(L""), Bstr(L"common\\a.png"), Bstr(L"common\\a.png")},
        {450, L"RightImage", Bstr(L""), Bstr(L"common\\b.png"), Bstr(L"common\\b.png")},
        {309, L"LeftImage", Bstr(L""), Bstr(L"common\\c.png"), Bstr(L"common\\c.png")},
        {78, L"CheckBoxImage", Bstr(L""), Bstr(L"common\\d.png"), Bstr(L"common\\d.png")},
        // A non-string path clears it.
        {74, L"CenterImage", _variant_t(), I4(5), Bstr(L"")},
        {634, nullptr, Bstr(L""), Bstr(L"common\\e.png"), Bstr(L"common\\e.png")},
        {638, nullptr, Int(1), I4(3), Int(3)},
        {635, nullptr, Int(0), I4(1), Int(1)},
        {636, nullptr, Int(0), I4(2), Int(2)},
        {637, nullptr, Int(0), I4(1), Int(1)},
        {639, nullptr, Int(0), I4(4), Int(4)},
        {640, nullptr, Int(0), I4(5), Int(5)},
        {81, L"CheckBoxes", Bool(false), Bool(true), Bool(true)},
        {633, L"SubItemImages", Bool(false), Bool(true), Bool(true)},
        {197, L"FullRowSelect", Bool(false), Bool(true), Bool(true)},
        {201, L"GridLines", Bool(false), Bool(true), Bool(true)},
        {477, L"ShowSelAlways", Bool(false), I2(1), Bool(true)},
        {487, L"SingleSel", Bool(false), Bool(true), Bool(true)},
    };
    testsupport::ExpectProperties(Props(list), rows);
    // The table proves only what the properties answer; the window is asked here whether the last
    // values written really reached its styles.
    const DWORD ex = static_cast<DWORD>(SendMessageW(list->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(ex & (LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    EXPECT_TRUE(StyleOf(list) & LVS_SHOWSELALWAYS);
    // An extended style set by someone else stays when a property writes
    // another bit.
    SendMessageW(list->m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
    // The write has to touch its own bit alone. Sending a complete set of extended styles without
    // a mask would drop the header drag bit set just before.
    ASSERT_EQ(list->SetProperty(L"GridLines", Bool(false)), S_OK);
    const DWORD after = static_cast<DWORD>(SendMessageW(list->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_TRUE(after & LVS_EX_HEADERDRAGDROP);
    EXPECT_FALSE(after & LVS_EX_GRIDLINES);
}

TEST_F(ListViewProperties, AValueThatDoesNotConvertIsTheSettersAnswer) {
    C* list = MakeList();
    ASSERT_TRUE(list);
    // The four names cover a size, an offset, a colour and a boolean, so conversion failures are
    // checked for each kind of value.
    for (const wchar_t* name : {L"ItemHeight", L"ItemIconImageLeft", L"HeaderTextColor", L"KeepCheckGray"}) {
        // The name is narrowed for the message because a wide string would not be printed as text
        // in a narrow stream.
        EXPECT_TRUE(FAILED(list->SetProperty(name, Bstr(L"not a number")))) << static_cast<const char*>(
            _bstr_t(name));
    }
    // A refused value must leave the old one in place: the height is still the default, and the
    // colour below is still 0.
    EXPECT_EQ(list->ItemHeight(), C::kDefaultItemHeight);
    _variant_t v;
    ASSERT_EQ(list->GetProperty(L"HeaderTextColor", &v.GetVARIANT()), S_OK);
    EXPECT_EQ(V_UI4(&v), 0u);
}

// The view-type and alignment fields, by the cases that need care: the
// type of "Icon" is 0 and LVS_ALIGNTOP is 0.
TEST_F(ListViewProperties, ViewTypesAndAlignment) {
    // Both style values are confined to the two fields under test; the other bits of the window
    // are neither set up nor compared.
    struct Case {
        const char* what;
        DWORD before;       // style bits under LVS_TYPEMASK | LVS_ALIGNMASK
        const wchar_t* name;
        bool value;
        DWORD after;
    };
    // The view type is a number in two bits, not a set of flags: icon 0, report 1, small icon 2,
    // list 3. "Report" on a list must clear the field first, since 3 | 1 would stay 3. Switching
    // it off clears only its own bit, 3 & ~1 = 2, which is the small-icon view. For "Icon" and
    // "AlignTop", both 0, switching off has no bit to clear.
    const Case cases[] = {
        {"Report on a list", LVS_LIST, L"Report", true, LVS_REPORT},
        {"List off clears its bits: a report becomes an icon view", LVS_REPORT, L"List", false, LVS_ICON},
        {"Report off on a list leaves the small-icon bit", LVS_LIST, L"Report", false, LVS_SMALLICON},
        {"Icon off changes nothing", LVS_SMALLICON, L"Icon", false, LVS_SMALLICON},
        {"Icon on clears both bits", LVS_LIST, L"Icon", true, LVS_ICON},
        {"SmallIcon on", LVS_REPORT, L"SmallIcon", true, LVS_SMALLICON},
        {"AlignMask on sets both", 0, L"AlignMask", true, LVS_ALIGNMASK},
        {"AlignMask off clears both", LVS_ALIGNLEFT, L"AlignMask", false, 0},
        {"AlignTop on clears the field", LVS_ALIGNLEFT, L"AlignTop", true, 0},
        {"AlignTop off changes nothing", LVS_ALIGNLEFT, L"AlignTop", false, LVS_ALIGNLEFT},
    };
    C* list = MakeList();
    ASSERT_TRUE(list);
    const DWORD fields = LVS_TYPEMASK | LVS_ALIGNMASK;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own field values on the same window, so no case depends on the
        // result of the one before; the remaining style bits are carried over.
        SetWindowLongW(list->m_hWnd, GWL_STYLE, static_cast<LONG>((StyleOf(list) & ~fields) | c.before));
        ASSERT_EQ(list->SetProperty(c.name, Bool(c.value)), S_OK);
        EXPECT_EQ(StyleOf(list) & fields, c.after);
    }
    // Reading back.
    SetWindowLongW(list->m_hWnd, GWL_STYLE, static_cast<LONG>((StyleOf(list) & ~fields) | LVS_REPORT));
    // Reading compares the type as a whole: with the field at 1, "List", which needs both bits, is
    // false, and so is "Icon", which needs the field to be 0.
    EXPECT_TRUE(ReadBool(list, L"Report"));
    EXPECT_FALSE(ReadBool(list, L"List"));
    EXPECT_FALSE(ReadBool(list, L"Icon"));
    EXPECT_TRUE(ReadBool(list, L"AlignTop"));
    ASSERT_EQ(list->SetProperty(L"AlignMask", Bool(true)), S_OK);
    // With both alignment bits set "AlignLeft" is true as well, because its bit is among them,
    // while "AlignTop" needs the field to be empty.
    EXPECT_TRUE(ReadBool(list, L"AlignLeft"));
    EXPECT_TRUE(ReadBool(list, L"AlignMask"));
    EXPECT_FALSE(ReadBool(list, L"AlignTop"));
}

// Records every property write with whether the window existed then.
class ProbedListView : public CListViewComponent {
public:
    // Stands in for the real setter and forwards every call unchanged, so creation runs as usual
    // while its order is recorded.
    HRESULT STDMETHODCALLTYPE SetProperty(const wchar_t* name, VARIANT value) override {
        // The window is looked at before the write is passed on, so the flag describes the moment
        // of the call. A null name is stored as an empty string, since a std::wstring cannot be
        // built from null.
        writes.push_back({name ? name : L"", m_hWnd != nullptr});
        return CListViewComponent::SetProperty(name, value);
    }
    struct Write {
        std::wstring name;
        bool withWindow;
    };
    std::vector<Write> writes;
};

class ListViewCreation : public ListViewTest {
protected:
    std::vector<testsupport::ClassToRegister> AlsoRegistered() const override {
        // The probe gets a class name of its own, through which the test asks Make for it in place
        // of the ordinary list.
        return {testsupport::LibraryClass<ProbedListView>(L"ProbedListView")};
    }
};

TEST_F(ListViewCreation, StylesSetBeforeTheWindowAreInForceAndOwnerDrawingIsForced) {
    // The bag is ordered, and the test relies on it: "Report" comes after "List" and wins, and the
    // two spellings of "hotCursor" are separate entries on either side of it. "OwnerDrawFixed" is
    // false here so that the forced value has something to override.
    Bag bag = testsupport::CreationBag(panel, {0, 0, 300, 200});
    bag.Set(L"ID", L"ID_LIST")
        .Set(L"List", true)
        .Set(L"NoSortHeader", true)
        .Set(L"SingleSel", true)
        .Set(L"OwnerDrawFixed", false)
        .Set(L"CheckBoxes", true)
        .Set(L"FullRowSelect", true)
        .Set(L"hotCursor", 1L)
        .Set(L"Report", true)
        .Set(L"HOTCURSOR", 2L)
        .Set(L"ItemHeight", 30L);
    ProbedListView* list = Make<ProbedListView>(bag, nullptr, L"ProbedListView");
    ASSERT_TRUE(list);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(list->m_hWnd, GWL_STYLE));
    // "List" had set the field to 3 before "Report" was written, so a plain 1 shows that the view
    // type was replaced and not merged, even without a window.
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_TRUE(style & LVS_NOSORTHEADER);
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_TRUE(style & LVS_OWNERDRAWFIXED) << "forced at the end of creation";
    EXPECT_EQ(style & 0xFFFF0000u, 0x56000000u);
    const DWORD ex = static_cast<DWORD>(SendMessageW(list->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // Extended styles can be given to a list view only by message, so values set before the window
    // exists have to be kept and sent once it does.
    EXPECT_EQ(ex & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    // Every entry before the window but "hotcursor", in any case, after
    // it in bag order; the forced owner drawing last.
    std::vector<std::wstring> before, after;
    // Splits the record in two while keeping the order inside each half, which the comparisons
    // below depend on.
    for (const ProbedListView::Write& w : list->writes) (w.withWindow ? after : before).push_back(w.name);
    EXPECT_EQ(before, (std::vector<std::wstring>{L"Left", L"Top", L"Width", L"Height", L"ID", L"List",
                                                 L"NoSortHeader", L"SingleSel", L"OwnerDrawFixed", L"CheckBoxes",
                                                 L"FullRowSelect", L"Report", L"ItemHeight"}));
    // "OwnerDrawFixed" appears in both halves: once with the bag's false before the window, and
    // once more when creation itself switches it on.
    EXPECT_EQ(after, (std::vector<std::wstring>{L"hotCursor", L"HOTCURSOR", L"OwnerDrawFixed"}));
    // The rows are measured with owner drawing on: they take ItemHeight.
    lvtest::ListViewTest::AddColumns(list, {100});
    lvtest::ListViewTest::AddRows(list, 2, 1);
    const RECT first = RowRect(list, 0);
    // The height of 30 from the bag, not the default of 24, shows that the value was known by the
    // time the rows were measured.
    EXPECT_EQ(first.bottom - first.top, 30);
    EXPECT_EQ(list->ColumnCount(), -1) << "counted by the first header paint";
}

TEST_F(ListViewCreation, TheClassSkinValuesComeFromTheTheme) {
    // The values are shared by the whole class, and other tests change them. Clearing them first
    // means that whatever is found below was loaded by this call.
    C::ClassSkinStatics() = C::ClassSkin{};
    ASSERT_EQ(UIApplySkin(testsupport::DefaultThemeFolder().c_str()), S_OK);
    EXPECT_STREQ(static_cast<const wchar_t*>(C::ClassSkinStatics().checkBoxImage), L"common\\listview_checkbox.png");
    // This is the theme's own colour, which the paint tests replace after applying the same skin.
    EXPECT_EQ(C::ClassSkinStatics().highlightTextColor, RGB(255, 255, 255));
}

}  // namespace
