// Inserts 500 tabs (command 535) and lays them out, paints one page through
// WM_PRINTCLIENT (mean of 50 paints) and selects every tab in turn, each
// scrolled into view: the "SuperTabCtrl" with the default theme beside a
// plain "SysTabControl32" with 500 tabs (TCM_INSERTITEMW, paint,
// TCM_SETCURSEL), the same size, in the same run. Prints the times and the
// three ratios.
//
//   super_tab_strip.exe [tabs] [paints]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/plugin.h"
#include "platform/dib_capture.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Both strips are made at this size and painted into a bitmap of the same size, so neither side
// draws more pixels than the other.
constexpr int kWidth = 600;
constexpr int kHeight = 30;

// The performance counter's frequency does not change while the system runs, so asking for it on
// each call gives the same divisor: 5,000,000 ticks at 10 MHz make 0.5.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The + 1 keeps the trailing separator, so callers append a relative path directly. Without
    // any separator npos + 1 wraps to 0 and the whole string is erased.
    return folder.erase(folder.find_last_of(L"\\/") + 1);
}

// The type of the argument picks the variant's type: 0L becomes VT_I4, short(0) VT_I2, true
// VT_BOOL and a wide string VT_BSTR. Changing a literal's type at a call therefore changes what
// the component receives.
void Put(IXParam* bag, const wchar_t* name, _variant_t value) { bag->SetValue(const_cast<BSTR>(name), &value); }

template <class F>
double Time(F&& f) {
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    f();
    QueryPerformanceCounter(&t1);
    return Seconds(t0, t1);
}

double Paint(HWND hwnd, int paints) {
    platform::DibSection dib(kWidth, kHeight);
    // A bitmap that could not be made gives 0, which the ratio in main turns into 0.00 when it is
    // the plain side.
    if (!dib.Valid()) return 0;
    // One paint outside the clock, so work a control does only on its first paint stays out of the
    // mean.
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    const double total = Time([&] {
        for (int i = 0; i < paints; ++i)
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
        // GDI queues drawing calls per thread; flushing inside the timed part charges the queued
        // drawing to the control that caused it.
        GdiFlush();
    });
    return total / paints;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and the lower bound of 1 turns that into one tab.
    // For the paints the same bound keeps the division in Paint away from zero.
    const int tabs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int paints = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    if (FAILED(UIRegisterPlugin(GetVazUIPlugin()))) {
        std::printf("the plug-in could not be registered\n");
        return 1;
    }
    const std::wstring theme = ProgramFolder() + L"theme\\default";
    // A missing theme only prints a note and the run goes on, so the figures then belong to an
    // unskinned control.
    if (FAILED(UIApplySkin(theme.c_str()))) std::printf("(no default theme beside the program: unskinned)\n");

    IXParam* bag = CreateXParam();
    Put(bag, L"ID", L"ID_BENCH_PANEL");
    Put(bag, L"Left", 0L);
    Put(bag, L"Top", 0L);
    Put(bag, L"Width", long(kWidth + 20));
    // Room for both strips, one above the other: 2 * 30 + 20 = 80 pixels, with the plain one at 40
    // to 70.
    Put(bag, L"Height", long(2 * kHeight + 20));
    Put(bag, L"Style", static_cast<unsigned long>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
    IUIComponent* panel = nullptr;
    CUIHelper::CreateComponent(&panel, L"Panel", nullptr, bag);
    bag->Release();
    if (!panel) {
        std::printf("no panel\n");
        return 1;
    }
    HWND stage = nullptr;
    panel->GetHWND(&stage);

    bag = CreateXParam();
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), panel);
    Put(bag, L"ID", L"ID_BENCH_TABS");
    Put(bag, L"Left", 0L);
    Put(bag, L"Top", 0L);
    Put(bag, L"Width", long(kWidth));
    Put(bag, L"Height", long(kHeight));
    Put(bag, L"HasCloseBox", true);
    IUIComponent* component = nullptr;
    const HRESULT hr = CUIHelper::CreateComponent(&component, L"SuperTabCtrl", panel, bag);
    bag->Release();
    HWND skinned = nullptr;
    if (component) component->GetHWND(&skinned);
    HWND plain = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, kHeight + 10,
                                 kWidth, kHeight, stage, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2)),
                                 GetModuleHandleW(nullptr), nullptr);
    // A failed creation leaves component null and with it skinned, so this test also protects the
    // component->Execute calls below.
    if (!skinned || !plain) {
        std::printf("a tab strip could not be made (component 0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }

    // Making, filling and releasing the bag is inside the clock, so the component's figure is the
    // cost of the whole command as a caller pays it.
    const double insertComponent = Time([&] {
        for (int i = 0; i < tabs; ++i) {
            IXParam* item = CreateXParam();
            Put(item, L"Item", long(i));
            Put(item, L"szItem", (L"Tab " + std::to_wstring(i)).c_str());
            // At 80 pixels a tab, 500 tabs need about 40,000 pixels and a strip of 600 shows seven
            // and a half, which is why the selection loop has to scroll.
            Put(item, L"ItemWidth", 80L);
            Put(item, L"ItemHeight", long(kHeight));
            component->Execute(535, item);
            item->Release();
        }
    });
    const double insertPlain = Time([&] {
        for (int i = 0; i < tabs; ++i) {
            // pszText is not const, so the text needs a writable buffer; it must live until
            // SendMessageW returns.
            std::wstring text = L"Tab " + std::to_wstring(i);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = &text[0];
            SendMessageW(plain, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    });
    // Painted before the selection loops, which would scroll the strips away from the position
    // they have after inserting.
    const double paintComponent = Paint(skinned, paints);
    const double paintPlain = Paint(plain, paints);
    const double selectComponent = Time([&] {
        for (int i = 0; i < tabs; ++i) {
            IXParam* item = CreateXParam();
            Put(item, L"Item", long(i));
            Put(item, L"Notify", short(0));
            component->Execute(583, item);
            item->Release();
        }
    });
    const double selectPlain = Time([&] {
        // TCM_SETCURSEL sends no TCN_SELCHANGE, so no notification handling in the parent is part
        // of this time.
        for (int i = 0; i < tabs; ++i) SendMessageW(plain, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
    });

    // Component over plain: 0.30 s against 0.20 s prints 1.50, just within the goal. A plain time
    // of zero gives 0.0 instead of a division by zero.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("tabs:                     %d, %d x %d pixels\n", tabs, kWidth, kHeight);
    std::printf("insert SuperTabCtrl:      %.3f s (command 535, each with its relayout)\n", insertComponent);
    std::printf("insert SysTabControl32:   %.3f s\n", insertPlain);
    std::printf("ratio insert:             %.2f (goal: 1.50 or less)\n", ratio(insertComponent, insertPlain));
    std::printf("page SuperTabCtrl:        %.3f ms (mean of %d)\n", paintComponent * 1000.0, paints);
    std::printf("page SysTabControl32:     %.3f ms (mean of %d)\n", paintPlain * 1000.0, paints);
    std::printf("ratio page paint:         %.2f (goal: 1.50 or less)\n", ratio(paintComponent, paintPlain));
    std::printf("select SuperTabCtrl:      %.3f s (command 583, scrolled into view)\n", selectComponent);
    std::printf("select SysTabControl32:   %.3f s\n", selectPlain);
    std::printf("ratio select:             %.2f (goal: 1.50 or less)\n", ratio(selectComponent, selectPlain));

    // The children go before the panel that holds them, and the skin and the plug-in go last, when
    // both components have been destroyed and released.
    DestroyWindow(plain);
    component->DestroyComponent();
    component->Release();
    panel->DestroyComponent();
    panel->Release();
    UIApplySkin(nullptr);
    UIUnloadPlugin(GetVazUIPlugin());
    OleUninitialize();
    return 0;
}
