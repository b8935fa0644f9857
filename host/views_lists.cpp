// The lists' views.
#include "views.h"

#include <commctrl.h>

#include <string>

namespace gallery {
namespace {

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
    const auto capture = [&] { return CaptureClient(hwnd, w, h, PRF_CLIENT | PRF_ERASEBKGND); };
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

// A list view in report view: three columns (an "edit" one, a "combobox"
// one and one with a sort arrow), the second column shown pressed and the
// header check box; five contacts with check boxes, a cell state image and a
// column colour; the second contact selected, with the three-part
// selection background and the hints of its editable cells.
void FillListView(IUIComponent* list) {
    HWND hwnd = nullptr;
    if (FAILED(list->GetHWND(&hwnd)) || !hwnd) return;
    const wchar_t* const captions[] = {L"Name&type=edit", L"Group&type=combobox", L"State"};
    const int widths[] = {80, 84, 70};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = widths[c];
        column.pszText = const_cast<LPWSTR>(captions[c]);
        SendMessageW(hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* const rows[][3] = {{L"Alice", L"Friends", L"Online"},
                                      {L"Bob", L"Colleagues", L"Away"},
                                      {L"Carol", L"Family", L"Busy"},
                                      {L"Dave", L"Friends", L"Offline"},
                                      {L"Eve", L"Others", L"Online"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            item.pszText = const_cast<LPWSTR>(rows[r][c]);
            SendMessageW(hwnd, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        LVITEMW check{};
        check.stateMask = LVIS_STATEIMAGEMASK;
        check.state = INDEXTOSTATEIMAGEMASK(r == 1 || r == 4 ? 1 : 2);
        SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&check));
    }
    // State image 1 (0 is none) on the first contact's state cell.
    for (const wchar_t* path : {L"", L"common\\menu_radio.png"}) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"Image", path);
        Put(bag, L"lStateCount", 1L);
        list->Execute(733, bag);
    }
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = 0;
    image.iSubItem = 2;
    image.iImage = 1;
    SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    const BagPtr colour = NewBag();
    if (!colour) return;
    Put(colour, L"iItem", 2L);
    Put(colour, L"Color", static_cast<unsigned long>(RGB(0, 120, 60)));
    list->Execute(939, colour);
    // The sort arrow on the third column; the second one pressed.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
    HDITEMW sorted{};
    sorted.mask = HDI_IMAGE;
    sorted.iImage = 2;
    SendMessageW(header, HDM_SETITEMW, 2, reinterpret_cast<LPARAM>(&sorted));
    const LPARAM press = MAKELPARAM(widths[0] + widths[1] / 2, 12);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, press);
    SendMessageW(header, WM_LBUTTONUP, 0, press);
    LVITEMW selected{};
    selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
}

// A tree of items through TVM messages: the item's text, state and images.
HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const wchar_t* text, UINT state = 0, int image = 0) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<wchar_t*>(text);
    insert.item.state = state;
    insert.item.stateMask = state;
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// A tree view with lines, buttons and check boxes over its own images (the
// theme's folders, loaded through command 627): two folders, the first
// expanded with a checked item, its second item selected.
void FillTreeView(IUIComponent* tree) {
    HWND hwnd = nullptr;
    if (FAILED(tree->GetHWND(&hwnd)) || !hwnd) return;
    for (const wchar_t* image : {L"common\\folder.png", L"common\\folder_expand.png"}) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"Image", image);
        tree->Execute(627, bag);
    }
    const HTREEITEM contacts = AddTreeItem(hwnd, TVI_ROOT, L"Contacts", 0, 1);
    const HTREEITEM first = AddTreeItem(hwnd, contacts, L"Anna Berg");
    const HTREEITEM second = AddTreeItem(hwnd, contacts, L"Carl Dahl");
    AddTreeItem(hwnd, contacts, L"Eva Fors");
    const HTREEITEM groups = AddTreeItem(hwnd, TVI_ROOT, L"Groups");
    AddTreeItem(hwnd, groups, L"Family");
    SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(contacts));
    TVITEMW check{};
    check.mask = TVIF_STATE;
    check.hItem = first;
    check.state = INDEXTOSTATEIMAGEMASK(2);
    check.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(hwnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&check));
    SendMessageW(hwnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
}

// A system-message tree: an expanded folder with a selected message line
// on its band, a bold line and one cut with an ellipsis, and a collapsed
// folder.
void FillSystemMsgTree(IUIComponent* tree) {
    HWND hwnd = nullptr;
    if (FAILED(tree->GetHWND(&hwnd)) || !hwnd) return;
    const HTREEITEM notices = AddTreeItem(hwnd, TVI_ROOT, L"System notices");
    AddTreeItem(hwnd, notices, L"Update installed", TVIS_BOLD);
    const HTREEITEM selected = AddTreeItem(hwnd, notices, L"Friend request from Anna");
    AddTreeItem(hwnd, notices, L"Your storage is almost full: remove old files or buy more space to keep syncing");
    AddTreeItem(hwnd, notices, L"Password changed");
    const HTREEITEM older = AddTreeItem(hwnd, TVI_ROOT, L"Earlier");
    AddTreeItem(hwnd, older, L"Welcome");
    SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(notices));
    SendMessageW(hwnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
}

}  // namespace

std::vector<ClassView> ListViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"ListBoxComponent");
    views.back().capture = RenderListBox;
    views.emplace_back(L"ListViewComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"Report", true);
        Put(bag, L"CheckBoxes", true);
        Put(bag, L"ListHeadCheckBox", true);
        Put(bag, L"ShowSelAlways", true);
        Put(bag, L"SubItemImages", true);
        Put(bag, L"LeftImage", L"common\\listview_sel_left.png");
        Put(bag, L"CenterImage", L"common\\listview_sel_center.png");
        Put(bag, L"RightImage", L"common\\listview_sel_right.png");
        Put(bag, L"HeaderTextColor", static_cast<unsigned long>(RGB(40, 48, 60)));
    };
    views.back().fill = [](IUIComponent* list, const std::wstring&) { FillListView(list); };
    views.emplace_back(L"TreeViewComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"HasLine", true);
        Put(bag, L"HasButton", true);
        Put(bag, L"LinesAtRoot", true);
        Put(bag, L"CheckBox", true);
        Put(bag, L"ShowSelAlways", true);
        Put(bag, L"ItemHeight", 20L);
    };
    views.back().fill = [](IUIComponent* tree, const std::wstring&) { FillTreeView(tree); };
    views.emplace_back(L"SystemMsgTreeView");
    views.back().creation = [](IXParam* bag, const std::wstring&) { Put(bag, L"ItemHeight", 24L); };
    views.back().fill = [](IUIComponent* tree, const std::wstring&) { FillSystemMsgTree(tree); };
    return views;
}

}  // namespace gallery
