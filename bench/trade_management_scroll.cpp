// Builds 20 groups of 10 orders with two commodities each through the
// "TradeManagementCtrl" commands, lays them out, paints one page through
// WM_PRINTCLIENT (mean of 50) and scrolls the whole content in page steps
// (each step painted), beside a plain "SysListView32" in report view that
// holds one row per order and per commodity with the same texts, in the same
// client size, with the same steps. Prints what each side did, the times
// and both ratios.
//
//   trade_management_scroll.exe [paints]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_kit.h"
#include "core/plugin.h"
#include "platform/dib_capture.h"
#include "vuruzo/Vuruzo.h"

namespace {

using bench::Put;
using bench::Seconds;

// Used for both windows and for the bitmaps they are painted into, so a page is the same area on
// each side.
constexpr int kWidth = 460;
constexpr int kHeight = 420;
// These three set the load on both sides: 20 * 10 = 200 orders and 400 commodities, which make 600
// list rows.
constexpr int kGroups = 20;
constexpr int kOrders = 10;
constexpr int kCommodities = 2;

// Group 3, order 7 gives 100000 + 300 + 7, so "2026100307". The factor of 100 keeps the ids unique
// as long as a group has no more than 100 orders.
std::wstring OrderId(int g, int o) { return L"2026" + std::to_wstring(100000 + g * 100 + o); }
std::wstring CommodityText(int g, int o, int c) {
    return L"Article " + std::to_wstring(c + 1) + L" of order " + OrderId(g, o);
}

// The result of Execute is not passed on, so the number Build returns counts commands sent.
void Run(IUIComponent* ctrl, long command, IXParam* bag) { ctrl->Execute(command, bag); }

// The content through the commands; the number of commands sent.
int Build(IUIComponent* ctrl) {
    int commands = 0;
    for (int g = 0; g < kGroups; ++g) {
        const std::wstring group = L"group" + std::to_wstring(g);
        // Each command gets a bag of its own, so no value of one command is left over in the next.
        IXParam* bag = CreateXParam();
        Put(bag, L"strGroupID", group.c_str());
        Put(bag, L"strCaption", (L"Orders " + std::to_wstring(g + 1)).c_str());
        Put(bag, L"nOrdersTotal", long(kOrders));
        Put(bag, L"bExpand", 1L);
        // The group goes before its orders and an order before its commodities, because the later
        // commands name their parents by strGroupID and strOrderID.
        Run(ctrl, 790, bag);
        bag->Release();
        ++commands;
        for (int o = 0; o < kOrders; ++o) {
            const std::wstring order = OrderId(g, o);
            bag = CreateXParam();
            Put(bag, L"strGroupID", group.c_str());
            Put(bag, L"strOrderID", order.c_str());
            Put(bag, L"strVender", L"Blue Lake Books");
            Put(bag, L"bVenderOnline", 1L);
            Put(bag, L"strTradeStatus", L"Shipped");
            // The sum matches the content: two commodities at 29.9 each. The list shows the same
            // amounts as the texts 59.80 and 29.90.
            Put(bag, L"fTradeSum", 59.8f);
            Put(bag, L"strButtonText1", L"Track");
            Put(bag, L"bButtonVisible1", 1L);
            Put(bag, L"nCommoditySum", long(kCommodities));
            Put(bag, L"strCreateTime", L"2026-12-26 10:31");
            Run(ctrl, 791, bag);
            bag->Release();
            ++commands;
            for (int c = 0; c < kCommodities; ++c) {
                bag = CreateXParam();
                Put(bag, L"strGroupID", group.c_str());
                Put(bag, L"strOrderID", order.c_str());
                // The ids c0 and c1 repeat in every order, so a commodity is told apart only
                // together with the group and order ids sent beside it.
                Put(bag, L"strCommodityID", (L"c" + std::to_wstring(c)).c_str());
                Put(bag, L"strSkuID", L"1");
                Put(bag, L"strCaption", CommodityText(g, o, c).c_str());
                Put(bag, L"fPrice", 29.9f);
                Put(bag, L"nNum", 1L);
                Run(ctrl, 792, bag);
                bag->Release();
                ++commands;
            }
        }
    }
    IXParam* bag = CreateXParam();
    // Sent once, after all the content and with an empty bag, and added to the count on return: 20
    // + 200 + 400 + 1 = 621.
    Run(ctrl, 788, bag);
    bag->Release();
    return commands + 1;
}

// The same texts as rows, with redraw off: one per order, one per
// commodity.
int Fill(HWND list) {
    // Report view shows a sub-item only if its column exists, so the columns come before the rows,
    // even though main hides the header with LVS_NOCOLUMNHEADER.
    const wchar_t* const captions[] = {L"Order", L"Text", L"Status"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        // Three columns take 420 of the 460 pixels, which leaves 40 for the vertical scroll bar
        // without calling for a horizontal one.
        column.cx = 140;
        column.pszText = const_cast<LPWSTR>(captions[c]);
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    int rows = 0;
    // Keeps the list from repainting after each of the 600 rows, so the fill time is that of
    // inserting.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Captures rows by reference: it is the index of the row being added and goes up only after
    // all three cells are set, so each row lands at the end.
    const auto add = [&](const std::wstring& first, const std::wstring& second, const wchar_t* third) {
        const std::wstring texts[3] = {first, second, third};
        for (int c = 0; c < 3; ++c) {
            // A writable copy, since pszText is not const; it lives until the message has
            // returned.
            std::wstring text = texts[c];
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = rows;
            item.iSubItem = c;
            item.pszText = &text[0];
            // Only column 0 can create a row, as LVM_INSERTITEMW requires iSubItem to be 0. The
            // other two columns are then set on the row that now exists.
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        ++rows;
    };
    for (int g = 0; g < kGroups; ++g)
        for (int o = 0; o < kOrders; ++o) {
            add(OrderId(g, o), L"Blue Lake Books 59.80", L"Shipped");
            // One order row and two commodity rows make three per order, 600 in all.
            for (int c = 0; c < kCommodities; ++c) add(OrderId(g, o), CommodityText(g, o, c), L"29.90");
        }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    return rows;
}

// Draws into a memory bitmap, so the figures do not depend on how much of the window is visible on
// the screen.
void Print(HWND hwnd, platform::DibSection& dib) {
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
}

// The mean seconds of one page painted through WM_PRINTCLIENT.
double PaintPage(HWND hwnd, int paints) {
    platform::DibSection dib(kWidth, kHeight);
    // The first paint is left out of the mean, along with anything a control prepares only once.
    Print(hwnd, dib);
    const LARGE_INTEGER t0 = bench::Now();
    for (int i = 0; i < paints; ++i) Print(hwnd, dib);
    // Executes the drawing GDI still holds in its queue before the clock is read.
    GdiFlush();
    return Seconds(t0, bench::Now()) / paints;
}

// From the top to the end in SB_PAGEDOWN steps, each painted; the seconds
// and, in *steps, how many steps it took.
double ScrollThrough(HWND hwnd, int* steps) {
    platform::DibSection dib(kWidth, kHeight);
    // Starts both controls from the same place, and before the clock, so that the way back to the
    // top is not timed.
    SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    *steps = 0;
    const LARGE_INTEGER t0 = bench::Now();
    // The end is found by a step that no longer moves. With positions 0, 420, 840 and a last one
    // of 900, three steps move and a fourth stays at 900; that one is painted and counted too, so
    // *steps is 4 and is at least 1 for any content.
    for (;;) {
        SCROLLINFO before{};
        before.cbSize = sizeof(before);
        before.fMask = SIF_POS;
        GetScrollInfo(hwnd, SB_VERT, &before);
        SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
        Print(hwnd, dib);
        ++*steps;
        // Copying takes over cbSize and fMask, and also the old position: if GetScrollInfo fails,
        // both positions are equal and the loop ends.
        SCROLLINFO after = before;
        GetScrollInfo(hwnd, SB_VERT, &after);
        // The limit stops a control whose position never settles from holding the loop forever.
        if (after.nPos == before.nPos || *steps > 100000) break;
    }
    GdiFlush();
    return Seconds(t0, bench::Now());
}

}  // namespace

int main(int argc, char** argv) {
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    // Declared outside the block below, so it outlives the stage and everything made on it; the
    // stage is destroyed at the end of that block, the library at the end of main.
    const bench::Library library;
    if (!library.Ready()) return 1;
    int result = 0;
    {
        // Wide enough for the two windows side by side: 2 * 460 + 40 = 960, with the control at 0
        // to 460 and the list at 480 to 940.
        const bench::Stage stage(2 * kWidth + 40, kHeight + 40);
        IXParam* bag = CreateXParam();
        bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), stage.Panel());
        Put(bag, L"ID", L"ID_BENCH_TRADE");
        Put(bag, L"Left", 0L);
        Put(bag, L"Top", 0L);
        Put(bag, L"Width", long(kWidth));
        Put(bag, L"Height", long(kHeight));
        IUIComponent* ctrl = nullptr;
        const HRESULT hr = CUIHelper::CreateComponent(&ctrl, L"TradeManagementCtrl", stage.Panel(), bag);
        bag->Release();
        HWND trade = nullptr;
        if (ctrl) ctrl->GetHWND(&trade);
        // The list gets the same client size: the control's window has its
        // scroll bar in the same place.
        HWND plain = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER,
                                     kWidth + 20, 0, kWidth, kHeight, stage.Window(),
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2)), GetModuleHandleW(nullptr),
                                     nullptr);
        // trade stays null when the control could not be created, so the else branch can use ctrl
        // without a test of its own.
        if (!trade || !plain) {
            std::printf("a window could not be made (component 0x%08lx)\n", static_cast<unsigned long>(hr));
            result = 1;
        } else {
            const LARGE_INTEGER b0 = bench::Now();
            const int commands = Build(ctrl);
            const double build = Seconds(b0, bench::Now());
            const LARGE_INTEGER f0 = bench::Now();
            const int rows = Fill(plain);
            const double fill = Seconds(f0, bench::Now());
            // Printed so that a reader can see whether the two client areas really match, since
            // scroll bars and borders take their part of the window size.
            RECT tradeClient{}, listClient{};
            GetClientRect(trade, &tradeClient);
            GetClientRect(plain, &listClient);
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            // Read after Build, when the content has given the scroll bar its range; nMax is
            // printed as the content's height.
            GetScrollInfo(trade, SB_VERT, &si);

            // Both pages are painted before any scrolling, while the controls stand where the
            // filling left them.
            const double pageTrade = PaintPage(trade, paints);
            const double pagePlain = PaintPage(plain, paints);
            int stepsTrade = 0, stepsPlain = 0;
            const double scrollTrade = ScrollThrough(trade, &stepsTrade);
            const double scrollPlain = ScrollThrough(plain, &stepsPlain);

            std::printf("content:                   %d groups x %d orders x %d commodities (%d commands); "
                        "%d pixels high\n",
                        kGroups, kOrders, kCommodities, commands, static_cast<int>(si.nMax));
            std::printf("list:                      %d rows (one per order and per commodity, same texts)\n", rows);
            std::printf("client:                    control %ld x %ld, list %ld x %ld\n", tradeClient.right,
                        tradeClient.bottom, listClient.right, listClient.bottom);
            std::printf("build TradeManagementCtrl: %.3f s    fill SysListView32: %.3f s\n", build, fill);
            std::printf("page TradeManagementCtrl:  %.3f ms (mean of %d)\n", pageTrade * 1000.0, paints);
            std::printf("page SysListView32:        %.3f ms (mean of %d)\n", pagePlain * 1000.0, paints);
            std::printf("ratio page paint:          %.2f (goal: 1.50 or less)\n",
                        pagePlain > 0 ? pageTrade / pagePlain : 0.0);
            std::printf("scroll TradeManagementCtrl: %.3f s (%d page steps, each painted)\n", scrollTrade,
                        stepsTrade);
            std::printf("scroll SysListView32:       %.3f s (%d page steps, each painted)\n", scrollPlain,
                        stepsPlain);
            std::printf("ratio scroll, whole:       %.2f (the control's content is %d pages, the list's %d)\n",
                        scrollPlain > 0 ? scrollTrade / scrollPlain : 0.0, stepsTrade, stepsPlain);
            // Dividing by the steps takes out the different content heights. If the control needs
            // 2.0 s for 100 steps and the list 0.3 s for 20, the whole ratio is 6.67, but a step
            // costs 20 ms against 15 ms, a ratio of 1.33.
            std::printf("ratio scroll per step:     %.2f (goal: 1.50 or less)\n",
                        scrollPlain > 0 && stepsTrade > 0 && stepsPlain > 0
                            ? (scrollTrade / stepsTrade) / (scrollPlain / stepsPlain)
                            : 0.0);
        }
        // Also reached when one of the two could not be made, so each is tested. Both go while the
        // stage, their parent, still exists.
        if (plain) DestroyWindow(plain);
        if (ctrl) {
            ctrl->DestroyComponent();
            ctrl->Release();
        }
    }
    return result;
}
