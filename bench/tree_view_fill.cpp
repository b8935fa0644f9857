// The tree view and the system-message tree against a plain SysTreeView32
// of the same size: 100 folders of 100 children inserted with redraw off
// (the components through their insert command, the plain tree by
// TVM_INSERTITEMW), every folder expanded and collapsed, then one page
// painted through WM_PRINTCLIENT (mean of 50). Prints the times and the
// ratios to the plain tree.
//
//   tree_view_fill.exe
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <comutil.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/runtime_component.h"
#include "lists/system_msg_tree_view.h"
#include "lists/tree_view_component.h"
#include "../tests/support/component_fixtures.h"
#include "vuruzo/Vuruzo.h"

namespace {

// Each tree ends up with 100 + 100 * 100 = 10,100 items, inserted one call at a time.
constexpr int kFolders = 100;
constexpr int kChildren = 100;
constexpr int kPaints = 50;
constexpr int kWidth = 300, kHeight = 400;

// Seconds from an arbitrary starting point, so only the difference of two calls means anything.
double Now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// All in seconds: fill and expand for the whole tree, paint for a single page. Print turns them
// into milliseconds.
struct Times {
    double fill = 0, expand = 0, paint = 0;
};

// The new item's handle comes back in the same bag under "Result", so it has to be read before the
// bag is released. The handle starts as null and stays so if the command sets no result.
HTREEITEM InsertByCommand(IUIComponent* tree, HTREEITEM parent, const wchar_t* text) {
    IXParam* bag = CreateXParam();
    testsupport::Put(bag, L"String", _variant_t(text));
    // A folder is inserted without the "Parent" value; only the children name one.
    if (parent) bag->SetPointer(const_cast<BSTR>(L"Parent"), parent);
    tree->Execute(CTreeViewComponent::kCmdInsertItemText, bag);
    void* item = nullptr;
    bag->GetPointer(const_cast<BSTR>(L"Result"), &item);
    bag->Release();
    return static_cast<HTREEITEM>(item);
}

HTREEITEM InsertByMessage(HWND tree, HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    // Appends behind the existing siblings, so the plain tree keeps the order in which Run
    // inserts.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Fills, expands and collapses, paints; `component` null for the plain tree.
Times Run(HWND hwnd, IUIComponent* component) {
    Times t;
    std::vector<HTREEITEM> folders;
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    double start = Now();
    for (int f = 0; f < kFolders; ++f) {
        const wchar_t* folderText = L"Folder of messages";
        const HTREEITEM folder =
            component ? InsertByCommand(component, nullptr, folderText) : InsertByMessage(hwnd, TVI_ROOT, folderText);
        // The handles are kept because the expand and collapse loops below address the folders by
        // them.
        folders.push_back(folder);
        for (int c = 0; c < kChildren; ++c) {
            const wchar_t* line = L"A message line of ordinary length";
            // Used for its effect only: the handles of the children are not needed again.
            component ? InsertByCommand(component, folder, line) : InsertByMessage(hwnd, folder, line);
        }
    }
    t.fill = Now() - start;
    start = Now();
    // All folders are opened before the first is closed, so the tree grows to its full 10,100
    // visible items in between. TVM_EXPAND goes straight to the window on all three sides, not
    // through a command.
    for (HTREEITEM folder : folders) SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    for (HTREEITEM folder : folders) SendMessageW(hwnd, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder));
    t.expand = Now() - start;
    // Drawing is switched on again before the paint measurement and after the expand time has been
    // taken, so the repaint it may cause is in neither of the first two figures.
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    // A page with folders and lines.
    for (int f = 0; f < 3; ++f)
        SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folders[static_cast<size_t>(f)]));
    const HDC screen = GetDC(hwnd);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the window's DC, not from the new memory DC: that one still holds its initial
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    // An untimed paint, so that one-time work does not raise the mean of the 50 that follow.
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    start = Now();
    for (int i = 0; i < kPaints; ++i)
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    t.paint = (Now() - start) / kPaints;
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(hwnd, screen);
    return t;
}

template <class C>
C* MakeComponent(IUIComponent* parent) {
    C::BuildPropertyMap();
    IUIComponent* raw = core::DescriptorOf<C>().CreateInstance();
    // A null raw stays null through both casts, which lets the test of made below catch a failed
    // CreateInstance. The casts check nothing at run time; the type is right because the
    // descriptor asked for is that of C itself.
    auto* made = static_cast<C*>(static_cast<CUIComponent*>(raw));
    IXParam* bag = CreateXParam();
    // The parameter's type matters: a HostWrapper is converted to IUIComponent at the call, before
    // the address goes into the bag, where its type is lost.
    bag->SetPointer(const_cast<BSTR>(L"ParentComponent"), parent);
    testsupport::Put(bag, L"Width", _variant_t(long(kWidth)));
    testsupport::Put(bag, L"Height", _variant_t(long(kHeight)));
    const HRESULT hr = made ? made->InternalCreate(bag) : E_FAIL;
    bag->Release();
    // Callers get null for any failure and make a single test for all the trees.
    return SUCCEEDED(hr) ? made : nullptr;
}

// The factor is the tree's time over the plain one's: a fill of 12 ms against 10 ms prints 1.20x.
void Print(const char* what, const Times& t, const Times& plain) {
    std::printf("%-20s fill %8.1f ms (%.2fx)  expand+collapse %8.1f ms (%.2fx)  page paint %7.3f ms (%.2fx)\n", what,
                t.fill * 1e3, t.fill / plain.fill, t.expand * 1e3, t.expand / plain.expand, t.paint * 1e3,
                t.paint / plain.paint);
}

}  // namespace

int main() {
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    // The folder icons are the default theme's.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring theme(path);
    theme.erase(theme.find_last_of(L"\\/") + 1);
    // Set before the trees are created, so they start out with the theme in place.
    UIApplySkin((theme + L"theme\\default").c_str());
    HWND top = CreateWindowExW(0, L"STATIC", L"tree bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 480,
                               nullptr, nullptr, nullptr, nullptr);
    auto* parent = new testsupport::HostWrapper(top);
    CTreeViewComponent::BuildPropertyMap();
    CTreeViewComponent* tree = MakeComponent<CTreeViewComponent>(parent);
    CSystemMsgTreeView* messages = MakeComponent<CSystemMsgTreeView>(parent);
    HWND plain = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 620, 0, kWidth, kHeight, top, nullptr,
                                 nullptr, nullptr);
    if (!tree || !messages || !plain) {
        std::printf("the trees could not be created\n");
        return 1;
    }
    // The plain tree runs first and its times are the divisor for the other two.
    const Times base = Run(plain, nullptr);
    // Run needs both views of the component: the window for the messages and the interface for the
    // insert command.
    const Times component = Run(tree->m_hWnd, static_cast<IUIComponent*>(static_cast<CUIComponent*>(tree)));
    const Times system = Run(messages->m_hWnd, static_cast<IUIComponent*>(static_cast<CUIComponent*>(messages)));
    std::printf("%d folders of %d children, %d x %d, page paint mean of %d\n", kFolders, kChildren, kWidth, kHeight,
                kPaints);
    std::printf("%-20s fill %8.1f ms          expand+collapse %8.1f ms          page paint %7.3f ms\n",
                "SysTreeView32", base.fill * 1e3, base.expand * 1e3, base.paint * 1e3);
    Print("TreeViewComponent", component, base);
    Print("SystemMsgTreeView", system, base);
    std::printf("goals: fill within 1.2x, page paint within 1.5x\n");
    return 0;
}
