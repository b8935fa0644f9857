// Fills a list of 10,000 rows x 3 columns with redraw off and paints one
// page of it through WM_PRINTCLIENT (mean of 50 paints): the
// "ListViewComponent" with the default theme (owner-drawn rows, skinned
// header, check boxes) beside a plain "SysListView32" in report view with
// the same rows, the same size, in the same run. Prints the times and both
// ratios.
//
//   list_view_paint.exe [rows] [paints]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/plugin.h"
#include "platform/dib_capture.h"
#include "vuruzo/Vuruzo.h"

#include "bench_kit.h"

namespace {

using bench::ProgramFolder;
using bench::Seconds;

// Both lists and the bitmap they are painted into share this size, so each paint covers one full
// control.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kColumns = 3;

// Three columns of 120 pixels take 360 of the 400, which leaves 40 for a vertical scroll bar. Both
// lists get their columns here, so their layouts match.
void AddColumns(HWND list) {
    const wchar_t* const captions[kColumns] = {L"Name", L"Group", L"State"};
    for (int c = 0; c < kColumns; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 120;
        column.pszText = const_cast<LPWSTR>(captions[c]);
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
}

// The rows with redraw off; the seconds it took.
double Fill(HWND list, int rows) {
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    // Switching redraw off and on again lies inside the timed span, so whatever the list does on
    // either message counts as fill time.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Building the text is timed too, at equal cost for both lists; row 2, column 1 gives
            // "Row 2 cell 1".
            std::wstring text = L"Row " + std::to_wstring(r) + L" cell " + std::to_wstring(c);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            item.pszText = &text[0];
            // Column 0 must come first: it inserts the row whose other cells are then set by
            // index. 10,000 rows make 30,000 messages.
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    QueryPerformanceCounter(&t1);
    return Seconds(t0, t1);
}

// The mean seconds of one page painted through WM_PRINTCLIENT.
double Paint(HWND list, int paints) {
    platform::DibSection dib(kWidth, kHeight);
    if (!dib.Valid()) return 0;
    // One paint before the clock starts keeps first-use costs out of the mean.
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    // WM_PRINTCLIENT draws into the given DC without needing an invalid region, so repeated paints
    // need no invalidation.
    for (int i = 0; i < paints; ++i)
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may batch drawing calls; flushing before the clock is read charges them to this run.
    GdiFlush();
    QueryPerformanceCounter(&t1);
    return Seconds(t0, t1) / paints;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, not to the default. At least one
    // paint also keeps the mean's division valid.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int paints = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    // Declared before the stage, so it is destroyed after it: the panel is gone before the plug-in
    // is unloaded.
    const bench::Library library;
    if (!library.Ready()) return 1;

    // 820 x 320 pixels: the lists span 0 to 400 and 420 to 820, with no overlap to clip either.
    const bench::Stage stageWindow(2 * kWidth + 20, kHeight + 20);
    IUIComponent* panel = stageWindow.Panel();
    const HWND stage = stageWindow.Window();
    if (!panel || !stage) {
        std::printf("no panel\n");
        return 1;
    }
    const auto put = bench::Put;
    IXParam* bag = CreateXParam();
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), panel);
    put(bag, L"ID", L"ID_BENCH_LIST");
    put(bag, L"Left", 0L);
    put(bag, L"Top", 0L);
    put(bag, L"Width", long(kWidth));
    put(bag, L"Height", long(kHeight));
    put(bag, L"Report", true);
    put(bag, L"CheckBoxes", true);
    IUIComponent* component = nullptr;
    const HRESULT hr = CUIHelper::CreateComponent(&component, L"ListViewComponent", panel, bag);
    bag->Release();
    HWND skinned = nullptr;
    if (component) component->GetHWND(&skinned);
    HWND plain = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, kWidth + 20, 0, kWidth,
                                 kHeight, stage, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2)),
                                 GetModuleHandleW(nullptr), nullptr);
    // A failed component leaves its window handle null, so this test covers that case as well.
    if (!skinned || !plain) {
        std::printf("a list could not be made (component 0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    // Matches the component's CheckBoxes entry, so both sides draw check boxes.
    SendMessageW(plain, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    AddColumns(skinned);
    AddColumns(plain);

    const double fillComponent = Fill(skinned, rows);
    const double fillPlain = Fill(plain, rows);
    const double paintComponent = Paint(skinned, paints);
    const double paintPlain = Paint(plain, paints);
    // Row heights can differ between the lists, so each page's row count is printed beside its
    // time.
    const int page = static_cast<int>(SendMessageW(skinned, LVM_GETCOUNTPERPAGE, 0, 0));
    const int plainPage = static_cast<int>(SendMessageW(plain, LVM_GETCOUNTPERPAGE, 0, 0));

    std::printf("rows:                    %d x %d columns, redraw off while filling; %d x %d pixels\n", rows,
                kColumns, kWidth, kHeight);
    std::printf("fill ListViewComponent:  %.3f s\n", fillComponent);
    std::printf("fill SysListView32:      %.3f s\n", fillPlain);
    // A fill of 0.22 s against 0.20 s prints 1.10; a zero divisor prints 0.00.
    std::printf("ratio fill:              %.2f (goal: 1.10 or less)\n",
                fillPlain > 0 ? fillComponent / fillPlain : 0.0);
    std::printf("page ListViewComponent:  %.3f ms (mean of %d; %d rows a page, owner-drawn, skinned header)\n",
                paintComponent * 1000.0, paints, page);
    std::printf("page SysListView32:      %.3f ms (mean of %d; %d rows a page)\n", paintPlain * 1000.0, paints,
                plainPage);
    std::printf("ratio page paint:        %.2f (goal: 1.50 or less)\n",
                paintPlain > 0 ? paintComponent / paintPlain : 0.0);

    // Both lists go while their parent panel still exists; the stage and library follow on return.
    DestroyWindow(plain);
    component->DestroyComponent();
    component->Release();
    return 0;
}
