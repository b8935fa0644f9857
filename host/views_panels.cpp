// The host panels' views.
#include "views.h"

#include <iterator>
#include <string>
#include <vector>

namespace gallery {
namespace {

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
// in delete mode (the last cell is kept, so it shows its badge). In the
// first row the pointer is over the second item, a drag marks the place
// between it and the third, and the third is pressed.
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
    // The pointer over the second item (its choose background) with a drag
    // over its right half (the insert marker between it and the third);
    // then the third pressed (drawn a pixel off).
    const auto mouse = [&](UINT msg, WPARAM keys, int x, int y) {
        SendMessageW(hwnd, msg, keys, MAKELPARAM(x, y));
    };
    mouse(WM_MOUSEMOVE, 0, 118, 31);
    IUIDropTarget* target = nullptr;
    if (FAILED(box->QueryInterface(UIID_DropTarget, reinterpret_cast<void**>(&target)))) target = nullptr;
    POINT over{140, 31};
    ClientToScreen(hwnd, &over);
    if (target) target->OnDragOver(nullptr, 0, over.x, over.y);
    const std::vector<uint32_t> hover = capture();
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 194, 31);
    const std::vector<uint32_t> pressed = capture();
    mouse(WM_LBUTTONUP, 0, w - 2, h - 2);  // released on no item: no click
    if (target) {
        target->OnDragLeave();
        target->Release();
    }
    std::vector<long>().swap(blinking);
    box->Execute(890, blink);  // stops the blink
    if (pixels.empty() || edit.size() != pixels.size() || remove.size() != pixels.size() ||
        hover.size() != pixels.size() || pressed.size() != pixels.size())
        return {};
    // Rows are 80 high; at 240 wide the box has three columns of 76 from
    // x = 4, so the first ends at a third of the width. The first row takes
    // the hover and the marker (which ends at x = 161) from one picture and
    // the pressed third item from the other.
    constexpr int kRowPitch = 80;
    constexpr int kPressedFrom = 162;
    for (int y = 0; y < kRowPitch && y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            pixels[at] = x < kPressedFrom ? hover[at] : pressed[at];
        }
    const int split = w / 3;
    for (int y = kRowPitch; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            pixels[at] = x < split ? edit[at] : remove[at];
        }
    return pixels;
}

}  // namespace

std::vector<ClassView> PanelViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"AppBoxComponent");
    views.back().creation = PutAppBoxImages;
    views.back().capture = RenderAppBox;
    return views;
}

}  // namespace gallery
