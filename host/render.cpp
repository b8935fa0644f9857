#include "render.h"

#include <comutil.h>

#include "atl/atlbase.h"
#include "atl/atlgdi.h"
#include "platform/dib_capture.h"
#include "support/param_bag.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace gallery {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);  // what "drew nothing" looks like

using BagPtr = ATL::CComPtr<IXParam>;
using testsupport::Put;

// A new empty parameter bag (null when the framework gives none).
BagPtr NewBag() {
    BagPtr bag;
    bag.Attach(CreateXParam());
    return bag;
}

std::wstring Hex(HRESULT hr) {
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// Draws into a fresh DIB filled with kFill; answers the pixels, opaque, or
// an empty vector when the whole tile is one colour: the fill left as it
// was, or a window that paints its background and nothing else.
std::vector<uint32_t> Capture(int w, int h, const std::function<void(HDC)>& draw) {
    std::vector<uint32_t> pixels = platform::CaptureDib(w, h, kFill, draw);
    if (std::all_of(pixels.begin(), pixels.end(), [&pixels](uint32_t px) { return px == pixels.front(); }))
        return {};
    for (uint32_t& px : pixels) px |= 0xFF000000;
    return pixels;
}

std::shared_ptr<Gdiplus::Bitmap> ToBitmap(const std::vector<uint32_t>& pixels, int w, int h) {
    auto bmp = std::make_shared<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bmp->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return nullptr;
    for (int y = 0; y < h; ++y)
        memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[size_t(y) * size_t(w)], size_t(w) * 4);
    bmp->UnlockBits(&data);
    return bmp;
}

bool IsWindowComponent(IUIComponent* component) {
    void* window = nullptr;
    if (FAILED(component->QueryInterface(UIID_WindowComponent, &window)) || !window) return false;
    static_cast<IUIObject*>(window)->Release();
    return true;
}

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

// The menu's child at an index, borrowed (the menu holds it).
IUIComponent* ChildAt(IUIComponent* parent, long index) {
    IUIComponent* child = nullptr;
    if (FAILED(parent->GetChildComponent(index, &child)) || !child) return nullptr;
    child->Release();
    return child;
}

ATL::CComPtr<IUIProperty> PropertiesOf(IUIComponent* component) {
    void* raw = nullptr;
    ATL::CComPtr<IUIProperty> props;
    if (component && SUCCEEDED(component->QueryInterface(UIID_Property, &raw)) && raw)
        props.Attach(static_cast<IUIProperty*>(raw));
    return props;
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
struct MenuView {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};
MenuView RenderMenuView(const std::wstring& className, const std::wstring& themeFolder) {
    MenuView view;
    const bool mainMenu = className == L"coolmainmenuitem";
    const BagPtr bag = NewBag();
    if (!bag) return view;
    Put(bag, L"ID", (L"ID_GALLERY_VIEW_" + className).c_str());
    Put(bag, L"Width", 150L);
    if (!mainMenu) Put(bag, L"MaxItemCount", 3L);
    IUIComponent* menu = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&menu, L"coolmenu", nullptr, bag)) || !menu) return view;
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
    const BagPtr popup = NewBag();
    if (popup) {
        Put(popup, L"x", -3000L);
        Put(popup, L"y", 0L);
        menu->Execute(410, popup);
    }
    HWND hwnd = nullptr;
    menu->GetHWND(&hwnd);
    if (hwnd) {
        if (!mainMenu) SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
        RECT rc{};
        GetClientRect(hwnd, &rc);
        view.width = rc.right;
        view.height = rc.bottom;
        if (view.width > 0 && view.height > 0)
            view.pixels = Capture(view.width, view.height, [&](HDC dc) {
                SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                             PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
            });
    }
    menu->DestroyComponent();
    menu->Release();
    if (view.pixels.empty()) view = MenuView{};
    return view;
}

// The tile with the view beside it, 8 pixels apart, on the "drew nothing"
// fill; the view alone when the tile is empty.
std::vector<uint32_t> SideBySide(const std::vector<uint32_t>& tile, int& w, int& h, const MenuView& view) {
    if (view.pixels.empty()) return tile;
    if (tile.empty()) {
        w = view.width;
        h = view.height;
        return view.pixels;
    }
    constexpr int kGap = 8;
    const int width = w + kGap + view.width;
    const int height = std::max(h, view.height);
    std::vector<uint32_t> out(size_t(width) * size_t(height), 0xFF000000u | 0xFE00FEu);
    for (int y = 0; y < h; ++y)
        std::copy_n(&tile[size_t(y) * size_t(w)], w, &out[size_t(y) * size_t(width)]);
    for (int y = 0; y < view.height; ++y)
        std::copy_n(&view.pixels[size_t(y) * size_t(view.width)], view.width,
                    &out[size_t(y) * size_t(width) + size_t(w + kGap)]);
    w = width;
    h = height;
    return out;
}

// A rich edit shows nothing until it has text: a bold line, a coloured line
// and a plain one put in as the rich edit's own markup (462), with the
// theme's animated picture inserted as an emoticon (461) in the last line.
void FillRichEdit(IUIComponent* edit, const std::wstring& themeFolder) {
    const auto markup = [edit](const wchar_t* text) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"CodePage", _variant_t(static_cast<unsigned long>(CP_UTF8)));
        Put(bag, L"Text", text);
        edit->Execute(462, bag);
    };
    // Colours are COLORREFs (0x00BBGGRR).
    markup(L"\\FTahoma\\S10\\B\\TBold: the first line\r"
           L"\\B\\C0xb05010\\TA coloured second line\r"
           L"\\C0\\TPlain text, an emoticon ");
    const BagPtr picture = NewBag();
    if (!picture) return;
    Put(picture, L"IsSys", _variant_t(true));
    Put(picture, L"Key", L"/wait");
    Put(picture, L"Desc", L"waiting");
    Put(picture, L"File", (themeFolder + L"\\common\\loading.gif").c_str());
    edit->Execute(461, picture);
    markup(L"\\T and more text.");
}

// A list box shows the three ways a selected item is drawn, in three bands
// of one tile, each captured with its own selection look: six rows over the
// theme's background, the second and fourth drawn as selected through
// "InitMultiSel" and the sixth the control's selection; the top band with
// the selection image, the middle one with the three end pieces, the bottom
// one with the fill.
std::vector<uint32_t> RenderListBox(IUIComponent* box, HWND hwnd, int w, int h) {
    void* raw = nullptr;
    if (FAILED(box->QueryInterface(UIID_Property, &raw)) || !raw) return {};
    ATL::CComPtr<IUIProperty> props;
    props.Attach(static_cast<IUIProperty*>(raw));
    props->SetProperty(L"BkImage", _variant_t(L"common\\listbox_bkgnd.png"));
    props->SetProperty(L"InitMultiSel", _variant_t(true));
    for (int i = 1; i <= 6; ++i) {
        const BagPtr bag = NewBag();
        if (!bag) return {};
        Put(bag, L"strItem", (L"Contact " + std::to_wstring(i)).c_str());
        box->Execute(260, bag);
    }
    const BagPtr select = NewBag();
    if (!select) return {};
    Put(select, L"Index", 5L);
    box->Execute(285, select);
    // The drawn-as-selected texts go through the list box's own interface.
    void* list = nullptr;
    if (SUCCEEDED(box->QueryInterface(L"IID.UI.ListBox", &list)) && list) {
        using AddInitSelText = HRESULT(STDMETHODCALLTYPE*)(void*, const wchar_t*);
        const auto add = reinterpret_cast<AddInitSelText>((*static_cast<void***>(list))[40]);
        add(list, L"contact 2");
        add(list, L"Contact 4");
        static_cast<IUIObject*>(list)->Release();
    }
    const auto capture = [&] {
        return Capture(w, h, [&](HDC dc) {
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        });
    };
    props->SetProperty2_GlobalPropID(641, _variant_t(L"common\\listbox_sel.png"));
    // Drawn in three parts: 3-pixel caps, the middle stretched.
    props->SetProperty2_GlobalPropID(644, _variant_t(1L));
    props->SetProperty2_GlobalPropID(646, _variant_t(3L));
    props->SetProperty2_GlobalPropID(647, _variant_t(3L));
    props->SetProperty2_GlobalPropID(642, _variant_t(1L));
    std::vector<uint32_t> pixels = capture();
    props->SetProperty2_GlobalPropID(641, _variant_t(L""));
    props->SetProperty(L"LeftImage", _variant_t(L"common\\listbox_sel_left.png"));
    props->SetProperty(L"CenterImage", _variant_t(L"common\\listbox_sel_center.png"));
    props->SetProperty(L"RightImage", _variant_t(L"common\\listbox_sel_right.png"));
    const std::vector<uint32_t> pieces = capture();
    for (const wchar_t* name : {L"LeftImage", L"CenterImage", L"RightImage"}) props->SetProperty(name, _variant_t(L""));
    props->SetProperty(L"SelectedTextColor", _variant_t(static_cast<long>(RGB(255, 255, 255))));
    const std::vector<uint32_t> fill = capture();
    if (pixels.empty() || pieces.size() != pixels.size() || fill.size() != pixels.size()) return {};
    const size_t band = size_t(w) * size_t(h / 3);
    std::copy(pieces.begin() + band, pieces.begin() + 2 * band, pixels.begin() + band);
    std::copy(fill.begin() + 2 * band, fill.end(), pixels.begin() + 2 * band);
    return pixels;
}

// The application-centre box is skinned through its image properties; the
// theme gives their paths as the box's class values. They go into the
// creation bag, as a skin's description puts them, because the box reads
// its scroll thumb when its window is made.
void PutAppBoxImages(IXParam* bag, const std::wstring& themeFolder) {
    const std::wstring ini = themeFolder + L"\\skin.ini";
    std::vector<wchar_t> lines(8192);
    const DWORD n = GetPrivateProfileSectionW(L"AppBoxComponent", lines.data(), static_cast<DWORD>(lines.size()),
                                              ini.c_str());
    for (const wchar_t* line = lines.data(); n && *line; line += wcslen(line) + 1) {
        const wchar_t* equals = wcschr(line, L'=');
        if (!equals || equals == line) continue;
        Put(bag, std::wstring(line, equals).c_str(), _variant_t(equals + 1));
    }
}

// Eight applications in three columns, the third row scrolled out of view:
// a plain one that blinks (one tick after the background shows), one with
// a message count, one marked new, one from a phone, a long title cut with
// an ellipsis and one that may not be deleted. The first row is the normal
// picture, the second shows the first column in edit mode and the other two
// in delete mode (the last cell is kept, so it shows its badge).
std::vector<uint32_t> RenderAppBox(IUIComponent* box, HWND hwnd, int w, int h) {
    struct App {
        long id;
        const wchar_t* title;
        const wchar_t* icon;
        long count, isNew, mobile, keep;
    };
    const App apps[] = {
        {1, L"Mail", L"mail", 0, 0, 0, 0},          {2, L"Calendar", L"calendar", 3, 0, 0, 0},
        {3, L"Notes", L"notes", 0, 1, 0, 0},        {4, L"Phone", L"phone", 0, 0, 1, 0},
        {5, L"Music and radio stations", L"music", 0, 0, 0, 0},
        {6, L"Photos", L"photos", 12, 0, 1, 1},     {7, L"Mail", L"mail", 0, 0, 0, 0},
        {8, L"Notes", L"notes", 0, 0, 0, 0},
    };
    // Each goes to the front (an appended item scrolls the view to the end).
    for (auto app = std::rbegin(apps); app != std::rend(apps); ++app) {
        const BagPtr bag = NewBag();
        if (!bag) return {};
        Put(bag, L"nID", app->id);
        Put(bag, L"strText", app->title);
        Put(bag, L"strImage", (std::wstring(L"appcenter\\icon_") + app->icon + L".png").c_str());
        Put(bag, L"bNewItem", app->isNew);
        Put(bag, L"bMobileApp", app->mobile);
        Put(bag, L"bCannotDel", app->keep);
        Put(bag, L"bPushBack", 0L);
        box->Execute(860, bag);
        if (app->count) {
            const BagPtr count = NewBag();
            if (!count) return {};
            Put(count, L"nID", app->id);
            Put(count, L"nMsgCount", app->count);
            box->Execute(931, count);
        }
    }
    const BagPtr layout = NewBag();
    if (!layout) return {};
    box->Execute(858, layout);
    std::vector<long> blinking{1};
    const BagPtr blink = NewBag();
    if (!blink) return {};
    Put(blink, L"ItemIdList_ptr", static_cast<long>(reinterpret_cast<intptr_t>(&blinking)));
    box->Execute(890, blink);
    // A blink scrolls the view to the end; four notches up bring it back.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 4 * WHEEL_DELTA), 0);
    for (int tick = 0; tick < 2; ++tick) SendMessageW(hwnd, WM_TIMER, 8888, 0);
    // The box leaves its background to its parent: white here.
    const auto capture = [&] {
        return Capture(w, h, [&](HDC dc) {
            RECT all{0, 0, w, h};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        });
    };
    const auto mode = [&](long edit, long remove) {
        const BagPtr bag = NewBag();
        if (bag) {
            Put(bag, L"bSetOnEdit", edit);
            Put(bag, L"bSetOnDelete", remove);
            box->Execute(856, bag);
        }
        return capture();
    };
    std::vector<uint32_t> pixels = capture();
    const std::vector<uint32_t> edit = mode(1, 0);
    const std::vector<uint32_t> remove = mode(0, 1);
    mode(0, 0);
    std::vector<long>().swap(blinking);
    box->Execute(890, blink);  // stops the blink
    if (pixels.empty() || edit.size() != pixels.size() || remove.size() != pixels.size()) return {};
    // Rows are 80 high; at 240 wide the box has three columns of 76 from
    // x = 4, so the first ends at a third of the width.
    constexpr int kRowPitch = 80;
    const int split = w / 3;
    for (int y = kRowPitch; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            pixels[at] = x < split ? edit[at] : remove[at];
        }
    return pixels;
}

// The system rich edit draws its text and embedded pictures only when it
// paints: it answers WM_PRINTCLIENT with its background. Windows of these
// classes are painted on the screen and copied from there.
bool PaintsOnlyOnScreen(const std::wstring& className) { return className == L"RichEditComponent"; }

// Brings a top-level window onto the screen for its lifetime and then puts
// it back where it was.
class OnScreen {
public:
    explicit OnScreen(HWND window) : window_(window) {
        if (!window_ || !GetWindowRect(window_, &home_)) {
            window_ = nullptr;
            return;
        }
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~OnScreen() {
        if (window_)
            SetWindowPos(window_, nullptr, home_.left, home_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

private:
    HWND window_;
    RECT home_ = {};
};

}  // namespace

Stage::Stage(std::wstring themeFolder) : themeFolder_(std::move(themeFolder)) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"ID", L"ID_GALLERY_STAGE");
    Put(bag, L"Left", -4000L);  // off screen but while OnScreen brings it in for a capture
    Put(bag, L"Top", 0L);
    Put(bag, L"Width", long(kWidth + 40));
    Put(bag, L"Height", long(kHeight + 40));
    Put(bag, L"Style", _variant_t(static_cast<unsigned long>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN)));
    CUIHelper::CreateComponent(&panel_, L"Panel", nullptr, bag);
}

Stage::~Stage() {
    if (panel_) {
        panel_->DestroyComponent();
        panel_->Release();
    }
}

Tile Stage::Render(const std::wstring& className) {
    Tile tile{className, nullptr, L""};
    const BagPtr bag = NewBag();
    if (!bag) {
        tile.note = L"no parameter bag";
        return tile;
    }
    Put(bag, L"ID", (L"ID_GALLERY_" + className).c_str());
    Put(bag, L"Left", 10L);
    Put(bag, L"Top", 10L);
    Put(bag, L"Width", long(kWidth));
    Put(bag, L"Height", long(kHeight));
    if (className == L"RichEditComponent") Put(bag, L"MultiLine", _variant_t(true));
    if (className == L"AppBoxComponent") PutAppBoxImages(bag, themeFolder_);
    IUIComponent* component = nullptr;
    const HRESULT hr = CUIHelper::CreateComponent(&component, className.c_str(), panel_, bag);
    if (FAILED(hr) || !component) {
        tile.note = L"creation failed (" + Hex(hr) + L")";
        return tile;
    }
    if (className == L"simplescrollmenu") FillSimpleScrollMenu(component);
    if (className == L"coolmenu") FillCoolMenu(component);
    if (className == L"RichEditComponent") FillRichEdit(component, themeFolder_);
    HWND hwnd = nullptr;
    component->GetHWND(&hwnd);
    std::vector<uint32_t> pixels;
    int w = kWidth, h = kHeight;
    if (hwnd) {
        RECT rc = {};
        GetClientRect(hwnd, &rc);
        w = rc.right > 0 ? rc.right : kWidth;
        h = rc.bottom > 0 ? rc.bottom : kHeight;
        if (className == L"ListBoxComponent") {
            pixels = RenderListBox(component, hwnd, w, h);
        } else if (className == L"AppBoxComponent") {
            pixels = RenderAppBox(component, hwnd, w, h);
        } else if (PaintsOnlyOnScreen(className)) {
            HWND stage = nullptr;
            panel_->GetHWND(&stage);
            const OnScreen shown(stage);
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pixels = Capture(w, h, [&](HDC dc) {
                const WTL::CClientDC window(hwnd);
                BitBlt(dc, 0, 0, w, h, window, 0, 0, SRCCOPY);
            });
        } else {
            pixels = Capture(w, h, [&](HDC dc) {
                SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                             PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
            });
        }
    } else if (IsWindowComponent(component)) {
        tile.note = L"created; no window yet";
    } else {
        RECT rc = {0, 0, kWidth, kHeight};
        pixels = Capture(w, h, [&](HDC dc) { component->UIDrawComponent(dc, &rc, TRUE); });
    }
    if (className == L"coolmenu" || className == L"coolmainmenuitem")
        pixels = SideBySide(pixels, w, h, RenderMenuView(className, themeFolder_));
    if (!pixels.empty())
        tile.image = ToBitmap(pixels, w, h);
    else if (tile.note.empty())
        tile.note = L"created; draws nothing yet";
    component->DestroyComponent();
    component->Release();
    return tile;
}

}  // namespace gallery
