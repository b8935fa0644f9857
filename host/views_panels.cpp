// The host panels' views.
#include "views.h"

#include <functional>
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

// The trade-management control taller and wider than a tile, so that an
// order shows whole.
void TradeManagementSize(IXParam* bag, const std::wstring&) {
    Put(bag, L"Width", 460L);
    Put(bag, L"Height", 420L);
}

// Two groups: "Finished orders" collapsed, "Current orders" expanded with
// three orders (one commodity in one column, two in two columns, three; the
// vendor online and offline; a coupon; the latest logistics). The scroll
// bar shows; the first order's number link is drawn hot.
void FillTradeManagement(IUIComponent* ctrl, const std::wstring&) {
    const auto run = [ctrl](long command, const std::function<void(IXParam*)>& entries) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        entries(bag);
        ctrl->Execute(command, bag);
    };
    const auto group = [&](const wchar_t* id, const wchar_t* caption, long total, long expand) {
        run(790, [&](IXParam* b) {
            Put(b, L"strGroupID", id);
            Put(b, L"strCaption", caption);
            Put(b, L"nOrdersTotal", _variant_t(static_cast<int>(total)));
            Put(b, L"strLinkCaption", L"All orders");
            Put(b, L"bGroupLinkVisible", _variant_t(1));
            Put(b, L"bMoreButtonVisible", _variant_t(1));
            Put(b, L"bMoreButtonEnable", _variant_t(1));
            Put(b, L"bExpand", _variant_t(static_cast<int>(expand)));
        });
    };
    struct Order {
        const wchar_t* id;
        const wchar_t* vendor;
        int online;
        const wchar_t* status;
        float sum;
        int commodities;
        int coupon;
        const wchar_t* logisticsTime;
        const wchar_t* logistics;
    };
    const Order orders[] = {
        {L"2026122810001", L"Blue Lake Books", 1, L"Shipped", 59.8f, 1, 2, L"12-28 09:12", L"Left the depot"},
        {L"2026122710452", L"Harbour Tea", 0, L"Waiting for payment", 128.0f, 2, 0, L"", L""},
        {L"2026122609318", L"North Star Outdoor", 1, L"Delivered", 342.5f, 3, 5, L"12-27 16:40", L"Signed for"},
    };
    const wchar_t* const articles[] = {L"Paperback atlas of the coast", L"Green tea, 250 g tin",
                                       L"Trekking poles, pair", L"Wool socks", L"Head torch"};
    group(L"finished", L"Finished orders", 12, 0);
    group(L"current", L"Current orders", 3, 1);
    int article = 0;
    for (const Order& o : orders) {
        run(791, [&](IXParam* b) {
            Put(b, L"strGroupID", L"current");
            Put(b, L"strOrderID", o.id);
            Put(b, L"strVender", o.vendor);
            Put(b, L"bVenderOnline", _variant_t(o.online));
            Put(b, L"strTradeStatus", o.status);
            Put(b, L"fTradeSum", _variant_t(o.sum));
            Put(b, L"strButtonText1", L"Track");
            Put(b, L"bButtonVisible1", _variant_t(o.logistics[0] != 0 ? 1 : 0));
            Put(b, L"strButtonText2", L"Pay");
            Put(b, L"bButtonVisible2", _variant_t(o.online ? 0 : 1));
            Put(b, L"strButtonText3", L"Rate");
            Put(b, L"bButtonVisible3", _variant_t(o.online));
            Put(b, L"nCommoditySum", _variant_t(o.commodities));
            Put(b, L"strCreateTime", L"2026-12-26 10:31");
            Put(b, L"strLatestLogisicsTime", o.logisticsTime);
            Put(b, L"strLatestLogisicsDesc", o.logistics);
            Put(b, L"nCoupon", _variant_t(o.coupon));
        });
        for (int c = 0; c < o.commodities; ++c, ++article) {
            run(792, [&](IXParam* b) {
                Put(b, L"strGroupID", L"current");
                Put(b, L"strOrderID", o.id);
                Put(b, L"strCommodityID", (L"item" + std::to_wstring(article)).c_str());
                Put(b, L"strSkuID", L"1");
                Put(b, L"strCaption", articles[article % 5]);
                Put(b, L"fPrice", _variant_t(o.sum / static_cast<float>(o.commodities)));
                Put(b, L"nNum", _variant_t(1));
            });
        }
    }
    run(788, [](IXParam*) {});
    HWND hwnd = nullptr;
    ctrl->GetHWND(&hwnd);
    if (hwnd) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(86, 74));
}

}  // namespace

std::vector<ClassView> PanelViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"AppBoxComponent");
    views.back().creation = PutAppBoxImages;
    views.back().capture = RenderAppBox;
    views.emplace_back(L"TradeManagementCtrl");
    views.back().creation = TradeManagementSize;
    views.back().fill = FillTradeManagement;
    views.back().withNonClient = true;
    return views;
}

}  // namespace gallery
