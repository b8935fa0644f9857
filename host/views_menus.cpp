// The menus' views: the simple scroll menu and the popup menu filled as a
// host fills them, and the popup menu's further looks in menu windows of
// their own beside the tile.
#include "views.h"

#include <string>

namespace gallery {
namespace {

// A simple scroll menu shows nothing until it has rows: four rows added
// (769), sized to them (771), the second hot and the third checked.
void FillSimpleScrollMenu(IUIComponent* menu) {
    for (int i = 1; i <= 4; ++i) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"ID", (L"ID_GALLERY_ROW_" + std::to_wstring(i)).c_str());
        Put(bag, L"strText", (L"Menu entry " + std::to_wstring(i)).c_str());
        menu->Execute(769, bag);
    }
    menu->Execute(771, nullptr);
    void* raw = nullptr;
    if (FAILED(menu->QueryInterface(UIID_Property, &raw)) || !raw) return;
    ATL::CComPtr<IUIProperty> props;
    props.Attach(static_cast<IUIProperty*>(raw));
    props->SetProperty(L"HotItem", _variant_t(1L));
    props->SetProperty(L"CheckItem", _variant_t(2L));
}

// A popup menu shows nothing until it has items: one row per look of an
// item, appended as a host appends them (405), and a separator. The hot
// rows are hot as the menu's mouse tracking leaves them; the pushed row is
// pressed by a button going down on it; the second hot row and the pushed
// one paint through the skin's renders, as items the skin gives render
// backgrounds do.
void FillCoolMenu(IUIComponent* menu) {
    struct Row {
        const wchar_t* text;
        const wchar_t* className;
        long height;
    };
    static const Row rows[] = {
        {L"Plain item", nullptr, 22},       {L"Hot item", nullptr, 22},
        {L"Hot item, skin render", nullptr, 22}, {L"Pushed item", nullptr, 22},
        {L"Checked item", nullptr, 22},     {L"Radio item", nullptr, 22},
        {L"Item with an icon", nullptr, 22}, {L"Item with a sub-menu", nullptr, 22},
        {nullptr, L"splitmenuitem", 7},     {L"Disabled item", nullptr, 22},
    };
    long id = 1;
    for (const Row& row : rows) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"ID", (L"ID_GALLERY_MENU_ROW_" + std::to_wstring(id++)).c_str());
        Put(bag, L"Height", row.height);
        if (row.text) Put(bag, L"strText", row.text);
        if (row.className) Put(bag, L"strClass", row.className);
        if (row.text && std::wstring(row.text) == L"Item with an icon") Put(bag, L"strImage", L"common\\folder.png");
        menu->Execute(405, bag);
    }
    // Child 0 is the menu's style; the rows follow.
    const auto row = [menu](long index) { return ChildAt(menu, index + 1); };
    const auto set = [&](long index, const wchar_t* name, const _variant_t& value) {
        if (const ATL::CComPtr<IUIProperty> props = PropertiesOf(row(index))) props->SetProperty(name, value);
    };
    set(1, L"Hot", _variant_t(true));
    set(2, L"Hot", _variant_t(true));
    set(4, L"Check", _variant_t(true));
    set(5, L"Radio", _variant_t(true));
    set(7, L"SubMenuParam", _variant_t(L"menus\\gallery.xml|ID_GALLERY_SUB_MENU"));
    if (IUIComponent* disabled = row(9)) disabled->UIEnableComponent(FALSE);
    // Backgrounds from the skin's renders, as the skin gives them to its items.
    for (const long index : {2L, 3L}) {
        IUIComponent* rendered = row(index);
        void* raw = nullptr;
        if (!rendered || FAILED(rendered->QueryInterface(UIID_CUIComponent, &raw)) || !raw) continue;
        auto* item = static_cast<CNoneWindowComponentBase*>(static_cast<CUIComponent*>(raw));
        item->m_bRenderBackground = TRUE;
        item->m_strSkinClass = L"coolmenuitem";
        item->Release();
    }
    HWND hwnd = nullptr;
    menu->GetHWND(&hwnd);
    RECT pushed{};
    if (IUIComponent* item = row(3); item && hwnd && SUCCEEDED(item->UIGetRect(&pushed)))
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pushed.left + 4, pushed.top + 4));
}

// Shows a menu as hosts show one (410, off the stage's screen area), makes
// its first item hot with the Down key when asked, captures its window with
// the PRF_ flags and destroys it (the one reference is the caller's).
Picture ShowCaptureAndDestroy(IUIComponent* menu, bool firstHot, UINT flags) {
    Picture view;
    const BagPtr popup = NewBag();
    if (popup) {
        Put(popup, L"x", -3000L);
        Put(popup, L"y", 0L);
        menu->Execute(410, popup);
    }
    HWND hwnd = nullptr;
    menu->GetHWND(&hwnd);
    if (hwnd) {
        if (firstHot) SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
        view = CaptureWindow(hwnd, flags);
    }
    menu->DestroyComponent();
    menu->Release();
    return view;
}

// A small popup menu made as a host makes one, of rows of a class ("Hot"
// set on the hot ones), shown and captured. The separator and the items
// draw only inside a menu, so that is where their tiles show them.
struct MenuRow {
    const wchar_t* text;
    const wchar_t* className;
    long height;
    bool hot;
};
Picture RowsMenuView(const wchar_t* id, const MenuRow* rows, size_t count) {
    const BagPtr bag = NewBag();
    if (!bag) return Picture{};
    Put(bag, L"ID", id);
    Put(bag, L"Width", 130L);
    IUIComponent* menu = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&menu, L"coolmenu", nullptr, bag)) || !menu) return Picture{};
    for (size_t i = 0; i < count; ++i) {
        const BagPtr item = NewBag();
        if (!item) break;
        Put(item, L"ID", (std::wstring(id) + L"_ROW_" + std::to_wstring(i + 1)).c_str());
        Put(item, L"Height", rows[i].height);
        if (rows[i].text) Put(item, L"strText", rows[i].text);
        if (rows[i].className) Put(item, L"strClass", rows[i].className);
        menu->Execute(405, item);
        // Child 0 is the menu's style; the rows follow.
        if (rows[i].hot) SetProperty(ChildAt(menu, static_cast<long>(i) + 1), L"Hot", _variant_t(true));
    }
    return ShowCaptureAndDestroy(menu, false, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
}

// "Open", a "splitmenuitem" separator, "Close".
Picture SeparatorView(const std::wstring&) {
    static const MenuRow rows[] = {
        {L"Open", nullptr, 22, false}, {nullptr, L"splitmenuitem", 7, false}, {L"Close", nullptr, 22, false}};
    return RowsMenuView(L"ID_GALLERY_VIEW_SEPARATOR", rows, 3);
}

// Three "coolmenuitem" rows, the second hot.
Picture MenuItemView(const std::wstring&) {
    static const MenuRow rows[] = {{L"New message", L"coolmenuitem", 22, false},
                                   {L"Reply", L"coolmenuitem", 22, true},
                                   {L"Forward", L"coolmenuitem", 22, false}};
    return RowsMenuView(L"ID_GALLERY_VIEW_ITEMS", rows, 3);
}

// The popup menu's other looks, each in a menu window of its own made as a
// host makes one (no parent, shown with 410 off the stage's screen area):
//   - "coolmenu": three items kept of five ("MaxItemCount" 3), so the
//     separator and "..." of the even-more entry follow them, with the first
//     item made hot by the Down key;
//   - "coolmainmenuitem": main-menu items hosted in a menu (they draw only
//     inside one), one hot with the theme's hot image strip and one hot with
//     the class fill.
// The menu window's client area is captured and the menu destroyed; empty
// when no menu could be made.
Picture MenuView(bool mainMenu, const std::wstring& themeFolder) {
    const std::wstring className = mainMenu ? L"coolmainmenuitem" : L"coolmenu";
    const BagPtr bag = NewBag();
    if (!bag) return Picture{};
    Put(bag, L"ID", (L"ID_GALLERY_VIEW_" + className).c_str());
    Put(bag, L"Width", 150L);
    if (!mainMenu) Put(bag, L"MaxItemCount", 3L);
    IUIComponent* menu = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&menu, L"coolmenu", nullptr, bag)) || !menu) return Picture{};
    static const wchar_t* const kTexts[] = {L"File", L"Edit", L"View", L"Kept back 1", L"Kept back 2"};
    const int count = mainMenu ? 3 : 5;
    for (int i = 0; i < count; ++i) {
        const BagPtr item = NewBag();
        if (!item) break;
        Put(item, L"ID", (L"ID_GALLERY_VIEW_ROW_" + std::to_wstring(i)).c_str());
        Put(item, L"Height", 22L);
        Put(item, L"strText", mainMenu ? (std::wstring(kTexts[i]) + L" (main menu)").c_str() : kTexts[i]);
        if (mainMenu) Put(item, L"strClass", L"coolmainmenuitem");
        menu->Execute(405, item);
    }
    if (mainMenu) {
        // Child 0 is the menu's style; the items follow.
        const auto set = [menu](long index, const wchar_t* name, const _variant_t& value) {
            if (const ATL::CComPtr<IUIProperty> props = PropertiesOf(ChildAt(menu, index + 1)))
                props->SetProperty(name, value);
        };
        set(0, L"MMICHot", _variant_t(true));
        if (const ATL::CComPtr<IUIProperty> props = PropertiesOf(ChildAt(menu, 1)))
            props->SetProperty2_GlobalPropID(878, _variant_t((themeFolder + L"\\mainframe\\mainmenu_hot.png").c_str()));
        set(1, L"MMICHot", _variant_t(true));
    }
    return ShowCaptureAndDestroy(menu, !mainMenu, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
}

// A layered menu of the theme's test file, loaded as hosts load menus, shown
// off the stage's screen area with its first item made hot by the Down key
// and captured through the composition it answers WM_PRINTCLIENT with.
Picture LayeredMenuView(const std::wstring& themeFolder, const wchar_t* node) {
    const std::wstring file = themeFolder + L"\\menus\\layered_menus.xml";
    IUIComponent* menu = CUIHelper::LoadUIComponent2(file.c_str(), node, nullptr, nullptr);
    if (!menu) return Picture{};
    return ShowCaptureAndDestroy(menu, true, PRF_CLIENT);
}

// An extended scroll menu of five contacts with portraits, the second hot
// and the fourth current.
void FillScrollMenuEx(IUIComponent* menu, const std::wstring&) {
    static const wchar_t* const kContacts[][2] = {{L"Alice Morgan", L"appcenter\\icon_mail.png"},
                                                  {L"Bruno Keller", L"appcenter\\icon_phone.png"},
                                                  {L"Chen Wei", L"appcenter\\icon_notes.png"},
                                                  {L"Dana Whitfield-Oakes", L"appcenter\\icon_photos.png"},
                                                  {L"Emil", L""}};
    int n = 0;
    for (const auto& contact : kContacts) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"ID", (L"ID_GALLERY_CONTACT_" + std::to_wstring(++n)).c_str());
        Put(bag, L"strText", contact[0]);
        Put(bag, L"strImage", contact[1]);
        menu->Execute(769, bag);
    }
    SetProperty(menu, L"TextLeft", _variant_t(34L));
    SetProperty(menu, L"HotItem", _variant_t(1L));
    SetProperty(menu, L"CheckItem", _variant_t(3L));
    HWND hwnd = nullptr;
    menu->GetHWND(&hwnd);
    if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
}

// The cool menu button's skin: the theme's background and icon strips.
void DressCoolMenuButton(IUIComponent* button, const wchar_t* caption) {
    const ATL::CComPtr<IUIProperty> props = PropertiesOf(button);
    if (!props) return;
    props->SetProperty2_GlobalPropID(781, _variant_t(L"common\\coolmenubutton_main.png"));
    props->SetProperty2_GlobalPropID(785, _variant_t(5L));
    props->SetProperty2_GlobalPropID(788, _variant_t(L"common\\coolmenubutton_arrow.png"));
    props->SetProperty2_GlobalPropID(792, _variant_t(5L));
    props->SetProperty2_GlobalPropID(774, _variant_t(L"common\\coolmenubutton_icon.png"));
    props->SetProperty2_GlobalPropID(778, _variant_t(4L));
    props->SetProperty(L"IconOffsetX", _variant_t(4L));
    props->SetProperty(L"Caption", _variant_t(caption));
}

// Sends a message straight to a windowless component, as its host passes
// it on: the panel's own hot tracking would end one look as the next begins.
void SendTo(IUIComponent* component, HWND host, UINT msg, WPARAM wParam, LPARAM lParam) {
    void* raw = nullptr;
    if (FAILED(component->QueryInterface(UIID_CUIComponent, &raw)) || !raw) return;
    auto* base = static_cast<CUIComponent*>(raw);
    long result = 0;
    BOOL handled = FALSE;
    static_cast<IUIEventPoint*>(base)->DispatchEvent(component, msg, host, wParam, lParam, &result, &handled);
    base->Release();
}

// Six buttons on a panel of their own, one look each: the main part hot,
// the arrow hot, the main part pressed, a single-part button latched by a
// click, a checked one and one whose main part is disabled.
Picture CoolMenuButtonLooks(const std::wstring&) {
    Picture view;
    constexpr int kWidth = 150, kRow = 30;
    static const wchar_t* const kLooks[] = {L"Main part hot", L"Arrow hot",    L"Pressed",
                                            L"Single, latched", L"Checked",    L"Main disabled"};
    const OffScreenPanel stage(L"ID_GALLERY_COOL_BUTTONS", kWidth + 8, kRow * 6 + 4);
    IUIComponent* panel = stage.Get();
    if (!panel) return view;
    const HWND hwnd = stage.Window();
    for (int i = 0; i < 6 && hwnd; ++i) {
        const BagPtr item = NewBag();
        if (!item) break;
        const long top = 2 + i * kRow;
        Put(item, L"ID", (L"ID_GALLERY_COOL_BUTTON_" + std::to_wstring(i)).c_str());
        Put(item, L"Left", 4L);
        Put(item, L"Top", top);
        Put(item, L"Width", long(kWidth));
        Put(item, L"Height", 24L);
        IUIComponent* button = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&button, L"CoolMenuButton", panel, item)) || !button) continue;
        DressCoolMenuButton(button, kLooks[i]);
        const LPARAM main = MAKELPARAM(60, top + 12);
        const LPARAM arrow = MAKELPARAM(4 + kWidth - 14, top + 12);
        const auto send = [&](UINT msg, LPARAM at) { SendTo(button, hwnd, msg, 0, at); };
        switch (i) {
        case 0: send(WM_MOUSEMOVE, main); break;
        case 1: send(WM_MOUSEMOVE, arrow); break;
        case 2:
            send(WM_MOUSEMOVE, main);
            send(WM_LBUTTONDOWN, main);
            break;
        case 3:
            SetProperty(button, L"AlwaysShowMenuArrow", _variant_t(0L));
            send(WM_MOUSEMOVE, main);
            send(WM_LBUTTONDOWN, main);
            send(WM_LBUTTONUP, main);
            break;
        case 4: SetProperty(button, L"Check", _variant_t(1L)); break;
        case 5: SetProperty(button, L"MainEnable", _variant_t(0L)); break;
        default: break;
        }
        button->Release();  // the panel holds it
    }
    if (hwnd) view = CaptureWindow(hwnd);
    return view;
}

// A layered menu made on the stage has no items: only its loaded view shows.
std::vector<uint32_t> NoStageTile(IUIComponent*, HWND, int, int) { return {}; }

}  // namespace

std::vector<ClassView> MenuViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"MenuStyle");
    views.back().drawsNothing = L"a menu's style values (margins, fonts, images); it has no look of its own";
    views.emplace_back(L"splitmenuitem");
    views.back().drawsNothing = L"a separator: it draws only its row's erased background (shown inside a menu)";
    views.back().beside = SeparatorView;
    views.emplace_back(L"coolmenuitem");
    views.back().beside = MenuItemView;
    views.emplace_back(L"simplescrollmenu");
    views.back().fill = [](IUIComponent* menu, const std::wstring&) { FillSimpleScrollMenu(menu); };
    views.emplace_back(L"coolmenu");
    views.back().fill = [](IUIComponent* menu, const std::wstring&) { FillCoolMenu(menu); };
    views.back().beside = [](const std::wstring& themeFolder) { return MenuView(false, themeFolder); };
    views.emplace_back(L"coolmainmenuitem");
    views.back().beside = [](const std::wstring& themeFolder) { return MenuView(true, themeFolder); };
    views.emplace_back(L"simplescrollmenuex");
    views.back().fill = FillScrollMenuEx;
    views.emplace_back(L"CoolMenuButton");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"Width", 150L);
        Put(bag, L"Height", 24L);
    };
    views.back().fill = [](IUIComponent* button, const std::wstring&) { DressCoolMenuButton(button, L"Menu"); };
    views.back().beside = CoolMenuButtonLooks;
    views.emplace_back(L"coolmainmenu");
    views.back().capture = NoStageTile;
    views.back().beside = [](const std::wstring& themeFolder) {
        return LayeredMenuView(themeFolder, L"ID_TEST_MAIN_MENU");
    };
    views.emplace_back(L"transparentmenu");
    views.back().capture = NoStageTile;
    views.back().beside = [](const std::wstring& themeFolder) {
        return LayeredMenuView(themeFolder, L"ID_TEST_TRANSPARENT_MENU");
    };
    return views;
}

}  // namespace gallery
