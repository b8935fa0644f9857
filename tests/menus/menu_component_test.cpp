// The popup menu "coolmenu": its properties, class-level skin values, its
// window and creation, its interfaces and its drop target.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "vuruzo/Vuruzo.h"

namespace {

using namespace menutest;

// The fixture adds nothing to MenuTest. The type of its own gives these tests their suite name,
// and googletest builds a new fixture object for each test.
class CoolMenuProperties : public MenuTest {};

// Every property of the menu's own: by ID, and by name where it has one.
std::vector<testsupport::PropertyRow> PropertyRows() {
    // Each row holds the ID, the name (null where the property is reached by ID alone), the value
    // of a new menu, the value written and the value read back. The last two may differ in type:
    // MenuMarginLeft is written as the string 4 and read as the long 4, and Vertical takes the
    // long 0 and answers false.
    return {
        {30, L"AutoSize", _variant_t(false), _variant_t(true), _variant_t(true)},
        {591, L"Vertical", _variant_t(true), _variant_t(0L), _variant_t(false)},
        {345, L"MenuMarginLeft", _variant_t(0L), _variant_t(L"4"), _variant_t(4L)},
        {347, L"MenuMarginTop", _variant_t(0L), _variant_t(5L), _variant_t(5L)},
        {346, L"MenuMarginRight", _variant_t(0L), _variant_t(6L), _variant_t(6L)},
        {344, L"MenuMarginBottom", _variant_t(0L), _variant_t(7L), _variant_t(7L)},
        {532, L"TextLeft", _variant_t(-1L), _variant_t(28L), _variant_t(28L)},
        {436, L"RenderLeft", _variant_t(-1L), _variant_t(2L), _variant_t(2L)},
        {264, L"ImageLeft", _variant_t(-1L), _variant_t(6L), _variant_t(6L)},
        {338, L"MaxItemCount", _variant_t(-1L), _variant_t(3L), _variant_t(3L)},
        {158, L"EvenMoreText", _variant_t(L"..."), _variant_t(L"More"), _variant_t(L"More")},
        {737, L"HasSimpleScrollMenu", _variant_t(false), _variant_t(true), _variant_t(true)},
        {171, L"FileName", _variant_t(L""), _variant_t(L"menu\\main.xml"), _variant_t(L"menu\\main.xml")},
        {920, L"LeftOrRight", _variant_t(0L), _variant_t(-1L), _variant_t(-1L)},
        {921, L"UpOrDown", _variant_t(0L), _variant_t(1L), _variant_t(1L)},
        {805, nullptr, _variant_t(L"common\\transmenu_bkgnd.png"), _variant_t(L"common\\other.png"),
         _variant_t(L"common\\other.png")},
        {806, nullptr, Int(1), _variant_t(3L), Int(3)},
        {807, nullptr, Int(1), _variant_t(0L), Int(0)},
        {808, nullptr, Int(1), _variant_t(0L), Int(0)},
    };
}

TEST_F(CoolMenuProperties, DefaultsTypesAndWritesOfTheWholeTable) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    testsupport::ExpectProperties(Props(AsUI(menu)), PropertyRows());
    // The stored values are the ones the menu works with.
    EXPECT_EQ(menu->MarginLeft(), 4);
    // Row 344 wrote this 7. The accessors have to be read after the table has run, because a new
    // menu has 0 in these margins.
    EXPECT_EQ(menu->MarginBottom(), 7);
    // Frame count and centre drawing both start at 1, so a 3 and a 0 can stand here only because
    // the writes by ID reached the image object itself and not just a stored copy of the property.
    EXPECT_EQ(menu->Background().m_nFrameCount, 3);
    EXPECT_EQ(menu->Background().m_bDrawCenter, 0);
}

// A string is not refused as such: the table above writes a margin as the string 4. It is refused
// when it does not convert to the property's own type, and then the setter must fail before it
// stores anything.
TEST_F(CoolMenuProperties, RefusedValuesLeaveTheStoredOnesAndNullOutputsAreRejected) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    IUIProperty* props = Props(AsUI(menu));
    EXPECT_EQ(props->SetProperty(L"MaxItemCount", _variant_t(L"three")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(props->SetProperty(L"Vertical", _variant_t(L"sideways")), DISP_E_TYPEMISMATCH);
    // The defaults are -1 and true, so a setter that stored a zero or a false before it reported
    // the mismatch would be caught here.
    EXPECT_EQ(PropById(AsUI(menu), 338), _variant_t(-1L));
    EXPECT_EQ(PropById(AsUI(menu), 591), _variant_t(true));
    // The null check has to hold on both routes, the read by name and the read by global ID.
    EXPECT_EQ(props->GetProperty(L"MenuMarginTop", nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(props->GetProperty2_GlobalPropID(805, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(CoolMenuProperties, BackgroundStartsAsNineCellImageAndANonStringFileClearsIt) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    const CSmartImage& bk = menu->Background();
    EXPECT_EQ(bk.m_nDrawMode, CSmartImage::kNineCell);
    EXPECT_EQ(bk.m_nFrameCount, 1);
    EXPECT_EQ(bk.m_nStretchCenter, 1);
    // The first of the eight values is 10 and the others are 15, so each element is compared by
    // itself and the index is printed on a failure.
    const int nine[8] = {10, 15, 15, 15, 15, 15, 15, 15};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bk.m_n9Cell[i], nine[i]) << i;
    EXPECT_EQ(bk.m_bDrawCenter, 1);

    IUIProperty* props = Props(AsUI(menu));
    for (const _variant_t& notAString : {_variant_t(5L), _variant_t(true), _variant_t()}) {
        // The name is written again before each value. Without this the second and third rounds
        // would find the file already cleared by the first and would prove nothing.
        ASSERT_EQ(props->SetProperty2_GlobalPropID(805, _variant_t(L"common\\x.png")), S_OK);
        // Unlike the numeric properties, which answer a type mismatch, this setter succeeds on a
        // long, a boolean and an empty variant. Callers therefore cannot tell from the result that
        // the background was cleared.
        EXPECT_EQ(props->SetProperty2_GlobalPropID(805, notAString), S_OK);
        EXPECT_EQ(PropById(AsUI(menu), 805), _variant_t(L"")) << V_VT(&notAString);
    }
}

TEST_F(CoolMenuProperties, NineCellTextIsWriteOnlyAndParsedAtOnce) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    IUIProperty* props = Props(AsUI(menu));
    _variant_t v;
    EXPECT_EQ(props->GetProperty2_GlobalPropID(809, &v.GetVARIANT()), E_NOTIMPL);
    // A new _variant_t is VT_EMPTY, so this shows that the refused read left the caller's variant
    // alone.
    EXPECT_EQ(V_VT(&v), VT_EMPTY);

    EXPECT_EQ(props->SetProperty2_GlobalPropID(809, _variant_t(L"1,2,3,4")), S_OK);
    EXPECT_EQ(menu->BackgroundNineCellText(), L"1,2,3,4");
    // Four numbers fill the eight cells twice over: 1,2,3,4 becomes 1,2,3,4,1,2,3,4.
    const int expected[8] = {1, 2, 3, 4, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu->Background().m_n9Cell[i], expected[i]) << i;
    // Text the image does not take is stored and changes nothing else.
    EXPECT_EQ(props->SetProperty2_GlobalPropID(809, _variant_t(L"1,2")), S_OK);
    EXPECT_EQ(menu->BackgroundNineCellText(), L"1,2");
    // Cell 4 is the first of the repeated half and still holds the 1 from the earlier text. The
    // stored text and the cells in use can therefore differ after a text of the wrong length.
    EXPECT_EQ(menu->Background().m_n9Cell[4], 1);
}

// ---------------------------------------------------------------------------
// Class-level skin values

class CoolMenuSkin : public MenuTest {
protected:
    // The installed skin manager and the class values are shared by all menus of the process, so
    // they are put back here or the next test would start with this one's margins. The manager
    // goes first, which makes the default values the last thing written.
    void TearDown() override {
        UISetSkinManager(nullptr);
        CMenuComponent::ClassSkinStatics() = CMenuComponent::ClassSkin{};
        MenuTest::TearDown();
    }
};

// The menu exists before the skin does. That is the point of the test: installing a manager must
// reach menus already made, not only those created later.
TEST_F(CoolMenuSkin, ResetTakesMarginsWidthAndRegionFromTheClassValues) {
    CMenuComponent* menu = NewMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MarginTop(), 0);  // until a reset
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    // This array and the keys below are parallel. The four margins get four different numbers, 4
    // to 7, so that two swapped sides cannot pass.
    const _variant_t values[] = {_variant_t(150L), _variant_t(4L), _variant_t(5L), _variant_t(6L), _variant_t(7L),
                                 _variant_t(L"ID_MENU_REGION")};
    const wchar_t* keys[] = {L"Width", L"MenuMarginLeft", L"MenuMarginRight", L"MenuMarginTop", L"MenuMarginBottom",
                             L"SimpleRegionID"};
    // The values must be in the manager before it is installed, because nothing but the
    // installation stands between here and the checks on the menu.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(skin->SetClassValue(L"coolmenu", keys[i], &values[i]), S_OK);
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    skin->Release();

    EXPECT_EQ(menu->MarginLeft(), 4);
    EXPECT_EQ(menu->MarginRight(), 5);
    EXPECT_EQ(menu->MarginTop(), 6);
    EXPECT_EQ(menu->MarginBottom(), 7);
    EXPECT_EQ(PropById(AsUI(menu), 347), _variant_t(6L));
    // The menu was created 120 wide, and the class value of 150 replaces that.
    EXPECT_EQ(menu->m_rcComponent.right - menu->m_rcComponent.left, 150);
    EXPECT_EQ(menu->m_strSimpleRegionID, L"ID_MENU_REGION");
}

TEST_F(CoolMenuSkin, WithoutSkinValuesAResetGivesTheClassDefaults) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    // The 9 is there to be lost: a margin set on the menu itself does not outlive a reset, even
    // when the skin has no value for it.
    Props(AsUI(menu))->SetProperty(L"MenuMarginLeft", _variant_t(9L));
    ISkinManager* skin = nullptr;
    ASSERT_EQ(UICreateMemorySkinManager(&skin), S_OK);
    ASSERT_EQ(UISetSkinManager(skin), S_OK);
    skin->Release();
    EXPECT_EQ(menu->MarginLeft(), 0);
    // The class defaults for top and bottom are 2 and 1, while a menu that was never reset has 0.
    // The two states are not the same.
    EXPECT_EQ(menu->MarginTop(), 2);
    EXPECT_EQ(menu->MarginRight(), 0);
    EXPECT_EQ(menu->MarginBottom(), 1);
}

std::wstring DefaultTheme() { return testsupport::DefaultThemeFolder(); }

// The expected numbers are those of the default theme's own files, so a change to that theme's
// menu margins or width has to be made here too.
TEST_F(CoolMenuSkin, DefaultThemeGivesTheMenuItsMargins) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(UIApplySkin(DefaultTheme().c_str()), S_OK);
    EXPECT_EQ(CMenuComponent::ClassSkinStatics().width, 160);
    EXPECT_EQ(menu->MarginLeft(), 2);
    EXPECT_EQ(menu->MarginTop(), 3);
    EXPECT_EQ(menu->MarginRight(), 2);
    EXPECT_EQ(menu->MarginBottom(), 3);
    EXPECT_EQ(menu->m_rcComponent.right - menu->m_rcComponent.left, 160);
}

// ---------------------------------------------------------------------------
// The window and creation

class CoolMenuCreation : public MenuTest {};

TEST_F(CoolMenuCreation, FromABagMakesAnEnabledTopmostToolPopupOnTheStackWithItsStyleChild) {
    RecordingParent* parent = new RecordingParent(host());
    UISetDefaultParentWindow(host());
    Bag bag;
    // NoSuchProperty is in the bag on purpose: creation must still answer S_OK when it meets a
    // name that the menu does not know.
    bag.SetPtr(L"ParentComponent", AsUI(parent)).Set(L"Left", 100L).Set(L"Top", 120L).Set(L"Width", 90L)
        .Set(L"Height", 30L).Set(L"MaxItemCount", 4L).Set(L"NoSuchProperty", 1L);
    HRESULT hr = E_FAIL;
    CMenuComponent* menu = NewMenu(bag, &hr);
    // The default parent is a global setting. It is cleared before the first assertion, since a
    // failed ASSERT leaves the test at once and would leave the setting to later tests.
    UISetDefaultParentWindow(nullptr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(menu, nullptr);
    const HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));

    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"coolmenu");
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x88Bu);
    // With no class brush, Windows does not fill the background, so the menu's own painting has to
    // cover its whole client area.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), 0);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    // The window is created hidden and enabled. It comes into view when it is shown later, not
    // through its creation.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP), 0u);
    // Children (an embedded scroll menu) are not painted over.
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    // A popup has an owner and not a parent in the window tree. Windows keeps it above its owner
    // and destroys it together with it.
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), host());
    EXPECT_EQ(menu->DefaultParent(), host());

    EXPECT_EQ(stack_->GetTopMenu(), hwnd);
    EXPECT_EQ(PropById(AsUI(menu), 338), _variant_t(4L));
    ASSERT_GE(ChildCount(AsUI(menu)), 1);
    // The style child takes index 0, so the menu's items start at index 1. The item tests count on
    // this.
    IUIComponent* first = Child(AsUI(menu), 0);
    EXPECT_EQ(ClassOf(first), L"MenuStyle");
    EXPECT_EQ(IdOf(first), L"ID_MENU_STYLE");
    IUIComponent* back = nullptr;
    ASSERT_EQ(AsUI(menu)->GetParentComponent(&back), S_OK);
    EXPECT_EQ(back, AsUI(parent));
    back->Release();
    // The creation-finished event came and was handled.
    EXPECT_TRUE(menu->m_bCreateFinished);

    // The menu goes before the parent whose pointer it was given in the bag.
    AsUI(menu)->DestroyComponent();
    parent->Release();
}

TEST_F(CoolMenuCreation, NullBagIsRefused) {
    CMenuComponent menu;
    // The cast chooses the overload: a bare nullptr would fit the bag version and the resource
    // version equally well.
    EXPECT_EQ(menu.InternalCreate(static_cast<IXParam*>(nullptr)), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(menu.m_hWnd, nullptr);
}

TEST_F(CoolMenuCreation, FromAResourceBecomesADisabledPopupFirstThenJoinsTheStack) {
    RecordingParent* parent = new RecordingParent(host());
    testsupport::FakeBinResource resource;
    resource.className = L"coolmenu";
    resource.id = L"ID_RESOURCE_MENU";
    resource.parent = AsUI(parent);
    resource.rect = {50, 60, 150, 100};
    resource.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    CMenuComponent* menu = new CMenuComponent();
    menu->InternalSetClass(L"coolmenu");
    menu->AddRef();
    Adopt(AsUI(menu));
    ASSERT_EQ(menu->InternalCreate(static_cast<IBinUIResource*>(&resource)), S_OK);
    // Creation rewrites the style in the resource itself: child and visible are taken out, popup
    // and disabled are put in, and the border is kept.
    EXPECT_EQ(resource.style, static_cast<DWORD>(WS_POPUP | WS_DISABLED | WS_BORDER));
    const HWND hwnd = menu->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    // The disabled bit was there for the creation alone. The finished window has lost it and keeps
    // popup and border.
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_DISABLED | WS_BORDER), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(menu->DefaultParent(), host());
    EXPECT_EQ(stack_->GetTopMenu(), hwnd);
    EXPECT_EQ(IdOf(AsUI(menu)), L"ID_RESOURCE_MENU");
    ASSERT_GE(ChildCount(AsUI(menu)), 1);
    EXPECT_EQ(ClassOf(Child(AsUI(menu), 0)), L"MenuStyle");
    AsUI(menu)->DestroyComponent();
    parent->Release();
}

// ---------------------------------------------------------------------------
// Interfaces and the drop target

class CoolMenuInterfaces : public MenuTest {};

TEST_F(CoolMenuInterfaces, TheMenuInterfaceIsAnsweredAfterTheFrameworksOwn) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    IMenuComponent* iface = nullptr;
    ASSERT_EQ(AsUI(menu)->QueryInterface(UIID_CoolMenuComponent, reinterpret_cast<void**>(&iface)), S_OK);
    ASSERT_NE(iface, nullptr);
    IUIComponent* ui = nullptr;
    ASSERT_EQ(iface->UIComponent(&ui), S_OK);
    EXPECT_EQ(ui, AsUI(menu));
    ui->Release();
    IWindowComponent* window = nullptr;
    ASSERT_EQ(iface->UIWindowComponent(&window), S_OK);
    EXPECT_EQ(window, static_cast<IWindowComponent*>(menu));
    window->Release();
    // The interface's own query reaches the component's.
    void* again = nullptr;
    EXPECT_EQ(iface->QueryInterface(UIID_Component, &again), S_OK);
    // Both sides are compared as untyped addresses, so both have to be the IUIComponent base.
    // Another base of the same menu may lie at another address.
    EXPECT_EQ(again, static_cast<void*>(AsUI(menu)));
    static_cast<IUIComponent*>(again)->Release();
    iface->Release();

    // The pointer starts as a non-null value, so the null found afterwards proves that the failed
    // query cleared it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(AsUI(menu)->QueryInterface(L"IID.UI.NoSuchThing", &none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(menu->InternalQueryInterface(nullptr, &none), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(menu->InternalQueryInterface(UIID_CoolMenuComponent, nullptr), STG_E_INVALIDPARAMETER);
}

TEST_F(CoolMenuInterfaces, DropTargetRefusesDragsAndHitTestsOnlyTheShownWindow) {
    // Targets are counted against this starting number, so any that were registered before do not
    // matter.
    const long targets = UIGetDropTargetCount();
    CMenuComponent* menu = NewMenu(120, 40);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Append(menu, L"ID_A", 30), S_OK);  // the layout sizes the window to its items
    EXPECT_EQ(UIGetDropTargetCount(), targets + 1);
    EXPECT_EQ(menu->CanDrop(CMenuComponent::kDragType), S_OK);
    EXPECT_EQ(menu->OnDragEnter(nullptr, 0, 0, 0), S_FALSE);
    EXPECT_EQ(menu->OnDragOver(nullptr, 0, 0, 0), S_FALSE);
    EXPECT_EQ(menu->OnDragLeave(), S_FALSE);
    EXPECT_EQ(menu->OnDrop(nullptr, 0, 0), S_FALSE);
    EXPECT_EQ(menu->CreateDragImage(), nullptr);

    RECT rc{};
    GetWindowRect(menu->m_hWnd, &rc);
    const POINT inside{rc.left + 5, rc.top + 5};
    VARIANT_BOOL answer = VARIANT_TRUE;
    // The window is still hidden, yet the answer is the parameter error and not E_FAIL: the null
    // output is checked before the window's visibility.
    EXPECT_EQ(menu->HitTestScreenPoint(inside, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(menu->HitTestScreenPoint(inside, &answer), E_FAIL);  // hidden
    EXPECT_EQ(answer, VARIANT_FALSE);
    ShowWindow(menu->m_hWnd, SW_SHOWNA);
    EXPECT_EQ(menu->HitTestScreenPoint(inside, &answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    EXPECT_EQ(menu->HitTestScreenPoint(POINT{rc.right + 3, rc.top}, &answer), E_FAIL);
    EXPECT_EQ(answer, VARIANT_FALSE);

    AsUI(menu)->DestroyComponent();
    EXPECT_EQ(UIGetDropTargetCount(), targets);
}

TEST_F(CoolMenuInterfaces, ActivationIsRefusedByClickAndByMove) {
    CMenuComponent* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    // MA_NOACTIVATE keeps the menu from being activated but still lets the mouse message through,
    // so a click reaches the item.
    EXPECT_EQ(SendMessageW(menu->m_hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(host()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    WINDOWPOS pos{menu->m_hWnd, nullptr, 10, 10, 50, 50, SWP_NOZORDER};
    SendMessageW(menu->m_hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler changes the caller's structure in place. It adds the no-activate flag and must
    // keep the flags that were already there.
    EXPECT_EQ(pos.flags, static_cast<UINT>(SWP_NOZORDER | SWP_NOACTIVATE));
}

}  // namespace
