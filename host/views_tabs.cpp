// The tab strips, splitters and the side bar' views.
#include "views.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gallery {
namespace {

// The super tab control's add button is built when its window is made.
void PutSuperTabCreation(IXParam* bag, const std::wstring&) {
    Put(bag, L"HasAddButton", 1L);
    Put(bag, L"AddButtonWidth", 24L);
    Put(bag, L"AddButton", L"common\\supertab_add.png");
    Put(bag, L"HasCloseBox", true);
    Put(bag, L"CloseButtonIcon", L"common\\tab_close.png");
    Put(bag, L"CloseButtonRight", 4L);
    Put(bag, L"Splitter", L"common\\supertab_splitter.png");
}

void InsertTabs(IUIComponent* strip, const wchar_t* const* texts, int count, long width, long height) {
    for (int i = 0; i < count; ++i) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"Item", 100L);
        Put(bag, L"szItem", texts[i]);
        Put(bag, L"ItemWidth", width);
        Put(bag, L"ItemHeight", height);
        strip->Execute(535, bag);
    }
}

void RunCommand(IUIComponent* strip, long command, long item, const wchar_t* flag = nullptr, short value = 0) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"Item", item);
    if (flag) Put(bag, flag, testsupport::I2(value));
    strip->Execute(command, bag);
}

// The window and, over it, its child windows (a strip's scroll and list
// buttons, a page's components).
std::vector<uint32_t> CaptureStrip(HWND hwnd, int w, int h) {
    return Capture(w, h, [&](HDC dc) {
        // The strip leaves its background to its parent: white here.
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            RECT rc{};
            GetWindowRect(child, &rc);
            MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rc), 2);
            POINT old{};
            SetViewportOrgEx(dc, rc.left, rc.top, &old);
            SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
            SetViewportOrgEx(dc, old.x, old.y, nullptr);
        }
    });
}

void Blit(std::vector<uint32_t>& tile, int tileWidth, const std::vector<uint32_t>& part, int w, int h, int x, int y) {
    if (part.size() != size_t(w) * size_t(h) || x < 0 || y < 0 || x + w > tileWidth) return;
    const int tileHeight = static_cast<int>(tile.size() / size_t(tileWidth));
    if (y + h > tileHeight) h = tileHeight - y;
    for (int row = 0; row < h; ++row)
        std::copy(part.begin() + row * w, part.begin() + (row + 1) * w, tile.begin() + (y + row) * tileWidth + x);
}

// Four strips on one tile: a horizontal one with the first tab selected,
// the second hot and the third flashing, close boxes and the add button;
// the same strip overflowing, with its previous, next and tab-list
// buttons; the same while its selected tab is dragged, with the drop
// marker; and a vertical strip.
std::vector<uint32_t> RenderSuperTab(IUIComponent* strip, HWND hwnd, int w, int h) {
    const ATL::CComPtr<IUIProperty> props = PropertiesOf(strip);
    if (!props) return {};
    props->SetProperty2_GlobalPropID(739, _variant_t(L"common\\supertab_item_bk.png"));
    props->SetProperty2_GlobalPropID(743, testsupport::Int(4));
    constexpr int kBand = 28;
    SetWindowPos(hwnd, nullptr, 0, 0, w, kBand, SWP_NOZORDER | SWP_NOMOVE);
    const wchar_t* const texts[] = {L"Home", L"Mail", L"News", L"Music", L"Photos", L"Notes", L"Maps"};
    InsertTabs(strip, texts, 3, 64, kBand);
    RunCommand(strip, 583, 0, L"Notify", 0);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(64 + 30, 14));
    RunCommand(strip, 576, 2, L"Highlight", -1);
    SendMessageW(hwnd, WM_TIMER, 0x900000 + 2, 0);  // the flash's first toggle
    std::vector<uint32_t> tile(size_t(w) * size_t(h), 0xFFFFFFu);
    Blit(tile, w, CaptureStrip(hwnd, w, kBand), w, kBand, 0, 0);

    // The three child buttons, as the skin's description
    // ("common\\supertabctrl.xml") gives them.
    const wchar_t* const buttons[][2] = {{L"ID_SUPERTABCTRL_PREV_BUTTON", L"common\\supertab_prev.png"},
                                         {L"ID_SUPERTABCTRL_NEXT_BUTTON", L"common\\supertab_next.png"},
                                         {L"ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON", L"common\\supertab_list.png"}};
    for (const auto& button : buttons) {
        const BagPtr bag = NewBag();
        if (!bag) return {};
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), strip);
        Put(bag, L"ID", button[0]);
        Put(bag, L"Width", 16L);
        Put(bag, L"Height", 24L);
        Put(bag, L"ButtonBackground", L"common\\supertab_button.png");
        Put(bag, L"ButtonBackgroundFrames", 4L);
        Put(bag, L"ButtonIcon", button[1]);
        Put(bag, L"ButtonIconFrames", 1L);
        IUIComponent* made = nullptr;
        if (SUCCEEDED(CUIHelper::CreateComponent(&made, L"coolbutton", strip, bag)) && made) made->Release();
    }
    InsertTabs(strip, texts + 3, 4, 64, kBand);
    Blit(tile, w, CaptureStrip(hwnd, w, kBand), w, kBand, 0, kBand + 6);

    // The selected tab dragged over its own right third: the drop marker
    // before the second.
    RunCommand(strip, 583, 0, L"Notify", 0);
    SetProperty(strip, L"EnableDrag", true);
    const auto mouse = [&](UINT msg, WPARAM keys, int x, int y) {
        POINT screen{x, y};
        ClientToScreen(hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(hwnd, msg, keys, MAKELPARAM(x, y));
    };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 14);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 40, 18);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 50, 14);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 50, 14);
    Blit(tile, w, CaptureStrip(hwnd, w, kBand), w, kBand, 0, 2 * kBand + 12);
    mouse(WM_LBUTTONUP, 0, 50, 14);
    SetProperty(strip, L"EnableDrag", false);

    // A vertical strip without the add button.
    const BagPtr clear = NewBag();
    if (clear) strip->Execute(563, clear);
    SetProperty(strip, L"HasAddButton", 0L);
    SetProperty(strip, L"Horizontal", false);
    constexpr int kColumn = 72, kColumnHeight = 2 * 30;
    SetWindowPos(hwnd, nullptr, 0, 0, kColumn, kColumnHeight, SWP_NOZORDER | SWP_NOMOVE);
    InsertTabs(strip, texts, 2, kColumn, 30);
    RunCommand(strip, 583, 1, L"Notify", 0);
    Blit(tile, w, CaptureStrip(hwnd, kColumn, kColumnHeight), kColumn, kColumnHeight, 0, 3 * kBand + 12);
    return tile;
}

// A splitter's background shows as its frame and bar.
void PutSplitterCreation(IXParam* bag, const std::wstring&) { Put(bag, L"BkColor", 0xA0A0A0L); }

// Two coloured panels in the splitter, the bar at a third of the usable
// extent; the panels are printed over the splitter at their places.
std::vector<uint32_t> RenderSplitter(IUIComponent* splitter, HWND hwnd, int w, int h, bool vertical) {
    const COLORREF colours[] = {RGB(0x4A, 0x90, 0xD9), RGB(0xE8, 0x9B, 0x3C)};
    for (COLORREF colour : colours) {
        const BagPtr bag = NewBag();
        if (!bag) return {};
        Put(bag, L"Left", 0L);
        Put(bag, L"Top", 0L);
        Put(bag, L"Width", 10L);
        Put(bag, L"Height", 10L);
        Put(bag, L"BkColor", static_cast<long>(colour));
        IUIComponent* panel = nullptr;
        if (FAILED(CUIHelper::CreateComponent(&panel, L"Panel", splitter, bag)) || !panel) return {};
        panel->Release();  // the splitter holds it
    }
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
    const int bar = GetSystemMetrics(vertical ? SM_CXSIZEFRAME : SM_CYSIZEFRAME);
    SetProperty(splitter, L"SplitterPos", static_cast<long>(((vertical ? w : h) - 6 - bar) / 3));
    return CaptureStrip(hwnd, w, h);
}
std::vector<uint32_t> RenderHorSplitter(IUIComponent* s, HWND hwnd, int w, int h) {
    return RenderSplitter(s, hwnd, w, h, false);
}
std::vector<uint32_t> RenderVerSplitter(IUIComponent* s, HWND hwnd, int w, int h) {
    return RenderSplitter(s, hwnd, w, h, true);
}

struct FoundMenu {
    IUIComponent* menu = nullptr;  // one reference
};

BOOL CALLBACK FindTabListMenu(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<FoundMenu*>(data);
    IUIComponent* c = nullptr;
    if (found->menu || !IsWindowVisible(window) || FAILED(UIGetComponentFromWindow(window, &c)) || !c) return TRUE;
    const wchar_t* id = nullptr;
    if (SUCCEEDED(c->UIGetID(&id)) && id && _wcsicmp(id, L"ID_SUPERTABCTRL_MENU") == 0)
        found->menu = c;
    else
        c->Release();
    return TRUE;
}

// The tab-list menu of an overflowing strip (a popup of its own, off the
// stage), open and listing the tabs that do not fit; its window captured.
Picture TabListMenu(const std::wstring&) {
    const BagPtr bag = NewBag();
    if (!bag) return Picture{};
    Put(bag, L"ID", L"ID_GALLERY_TAB_LIST");
    Put(bag, L"Left", -2000L);
    Put(bag, L"Top", -2000L);
    Put(bag, L"Width", 240L);
    Put(bag, L"Height", 28L);
    Put(bag, L"Style", static_cast<unsigned long>(WS_POPUP | WS_VISIBLE));
    IUIComponent* strip = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&strip, L"SuperTabCtrl", nullptr, bag)) || !strip) return Picture{};
    const wchar_t* const texts[] = {L"Home", L"Mail", L"News", L"Music", L"Photos", L"Notes", L"Maps"};
    InsertTabs(strip, texts, 7, 64, 28);
    RunCommand(strip, 576, 5, L"Highlight", -1);
    HWND hwnd = nullptr;
    strip->GetHWND(&hwnd);
    // The list button's command, as its click sends it.
    long id = 0;
    if (IUICore* core = GetUICoreInstance()) core->MapCommandId(L"ID_SUPERTABCTRL_TABITEM_POPUP_MENU_BUTTON", &id);
    SetCursorPos(0, 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    FoundMenu found;
    EnumThreadWindows(GetCurrentThreadId(), FindTabListMenu, reinterpret_cast<LPARAM>(&found));
    Picture picture;
    if (found.menu) {
        HWND menuWindow = nullptr;
        found.menu->GetHWND(&menuWindow);
        if (menuWindow) picture = CaptureWindow(menuWindow, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        found.menu->DestroyComponent();
        found.menu->Release();
    }
    strip->DestroyComponent();
    strip->Release();
    return picture;
}

// A property page holding two child components (buttons), drawn with them.
void FillPage(IUIComponent* page, const std::wstring&) {
    const wchar_t* const buttons[][2] = {{L"ID_GALLERY_PAGE_OK", L"OK"}, {L"ID_GALLERY_PAGE_CANCEL", L"Cancel"}};
    long left = 20;
    for (const auto& button : buttons) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), page);
        Put(bag, L"ID", button[0]);
        Put(bag, L"Left", left);
        Put(bag, L"Top", 110L);
        Put(bag, L"Width", 90L);
        Put(bag, L"Height", 26L);
        Put(bag, L"ButtonText", button[1]);
        IUIComponent* made = nullptr;
        if (SUCCEEDED(CUIHelper::CreateComponent(&made, L"coolbutton", page, bag)) && made) made->Release();
        left += 110;
    }
}

std::vector<uint32_t> RenderPage(IUIComponent*, HWND hwnd, int w, int h) { return CaptureStrip(hwnd, w, h); }

// Three groups of contacts, the headers and rows a little lower than the
// defaults so that all three fit the tile.
void PutSideBarCreation(IXParam* bag, const std::wstring&) {
    Put(bag, L"Item0", L"Contacts%Family%Friends%Work");
    Put(bag, L"Item1", L"Groups%Sports%Music");
    Put(bag, L"Item2", L"Recent%Today");
    Put(bag, L"GroupHeight", testsupport::Int(28));
    Put(bag, L"ItemHeight", testsupport::Int(22));
    Put(bag, L"SideBarBkColor", testsupport::Int(static_cast<int>(RGB(0xF4, 0xF6, 0xFA))));
}

// Every element added; "Friends" selected (its group open, the others
// closed) and the pointer over "Work".
std::vector<uint32_t> RenderSideBar(IUIComponent* bar, HWND hwnd, int w, int h) {
    const int counts[] = {4, 3, 2};
    for (int g = 0; g < 3; ++g) {
        for (int k = 0; k < counts[g]; ++k) {
            const BagPtr bag = NewBag();
            if (!bag) return {};
            Put(bag, L"parentIndex", testsupport::Int(g));
            Put(bag, L"selfIndex", testsupport::Int(k));
            bar->Execute(258, bag);
        }
    }
    const BagPtr select = NewBag();
    if (!select) return {};
    Put(select, L"parentIndex", testsupport::Int(0));
    Put(select, L"selfIndex", testsupport::Int(2));
    bar->Execute(415, select);
    CaptureClient(hwnd, w, h);  // places the elements for the pointer's hit test
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(w / 2, 28 + 2 * 22 + 11));
    return CaptureClient(hwnd, w, h);
}

}  // namespace

std::vector<ClassView> TabViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"SuperTabCtrl");
    views.back().creation = PutSuperTabCreation;
    views.back().capture = RenderSuperTab;
    views.back().beside = TabListMenu;
    views.emplace_back(L"PropetyPageComponent");
    views.back().fill = FillPage;
    views.back().capture = RenderPage;
    views.emplace_back(L"HorSplitterComponent");
    views.back().creation = PutSplitterCreation;
    views.back().capture = RenderHorSplitter;
    views.emplace_back(L"VerSplitterComponent");
    views.back().creation = PutSplitterCreation;
    views.back().capture = RenderVerSplitter;
    views.emplace_back(L"SideBarWindow");
    views.back().creation = PutSideBarCreation;
    views.back().capture = RenderSideBar;
    return views;
}

}  // namespace gallery
