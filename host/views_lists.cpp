// The lists' views.
#include "views.h"

#include <commctrl.h>
#include <oleauto.h>

#include <algorithm>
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

// A link list of the theme's items file in two bands: on the left the
// items fit (no gap between rows) and the first button is hot, half faded
// in; on the right a shorter list scrolled to its end shows both arrows,
// the top one disabled, and its hot link.
// The filled list view with its in-place editors, in two bands: above the
// fifth contact the edit open over the fourth one's name (opened by a
// click, the second contact selected again afterwards) and the insertion
// mark of rows dragged over the list before the fourth contact; from the
// fifth contact down the combo box of its group, opened by command 936.
std::vector<uint32_t> RenderListViewEditors(IUIComponent* list, HWND hwnd, int w, int h) {
    const auto label = [hwnd](int row, int column) {
        RECT rc{};
        rc.top = column;
        rc.left = LVIR_LABEL;
        SendMessageW(hwnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
        return rc;
    };
    const RECT name = label(3, 0);
    const LPARAM at = MAKELPARAM((name.left + name.right) / 2, (name.top + name.bottom) / 2);
    // The control waits for the release inside the press.
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    MSG m;
    while (PeekMessageW(&m, hwnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) DispatchMessageW(&m);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    // The editors are child components of the list, each with its window:
    // they are drawn in at their places.
    const auto capture = [&] {
        std::vector<uint32_t> pixels = CaptureClient(hwnd, w, h);
        for (long i = 0; IUIComponent* editor = ChildAt(list, i); ++i) {
            HWND window = nullptr;
            if (SUCCEEDED(editor->GetHWND(&window))) PasteChildWindow(pixels, w, h, hwnd, window);
        }
        return pixels;
    };
    // Rows dragged over the list: the insertion mark between the third and
    // the fourth contact.
    IUIDropTarget* target = nullptr;
    if (FAILED(list->QueryInterface(UIID_DropTarget, reinterpret_cast<void**>(&target)))) target = nullptr;
    if (target) {
        const RECT third = label(2, 0);
        POINT over{third.left + 10, third.bottom - 2};
        ClientToScreen(hwnd, &over);
        target->OnDragOver(nullptr, MK_LBUTTON, over.x, over.y);
    }
    const std::vector<uint32_t> withEdit = capture();
    if (target) {
        target->OnDragLeave();
        target->Release();
    }

    const wchar_t* const groups[] = {L"Friends", L"Family", L"Colleagues", L"Others"};
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 4);
    if (!array) return {};
    for (LONG i = 0; i < 4; ++i) {
        const _bstr_t group(groups[i]);
        SafeArrayPutElement(array, &i, static_cast<BSTR>(group));
    }
    _variant_t data;
    V_VT(&data.GetVARIANT()) = VT_ARRAY | VT_BSTR;
    V_ARRAY(&data.GetVARIANT()) = array;
    const BagPtr bag = NewBag();
    if (!bag) return {};
    Put(bag, L"Data", data);
    Put(bag, L"Sel", 3L);
    Put(bag, L"Item", 4L);
    Put(bag, L"SubItem", 1L);
    list->Execute(936, bag);
    const std::vector<uint32_t> withCombo = capture();
    if (withEdit.size() != size_t(w) * size_t(h) || withCombo.size() != withEdit.size()) return {};
    std::vector<uint32_t> pixels = withEdit;
    const int split = std::clamp(static_cast<int>(label(4, 0).top), 0, h);
    std::copy(withCombo.begin() + size_t(split) * size_t(w), withCombo.end(), pixels.begin() + size_t(split) * size_t(w));
    return pixels;
}

// A simple list view of four columns and twelve rows, zebra coloured, the
// third row selected, the second one's note wrapped on three lines; the
// rows are taller than the window, so the scroll bar shows.
void FillSimpleListView(IUIComponent* view) {
    const wchar_t* const columns[] = {L"Time", L"From", L"Note", L"State"};
    const long widths[] = {50, 60, 80, 40};
    for (long c = 0; c < 4; ++c) {
        const BagPtr bag = NewBag();
        if (!bag) return;
        Put(bag, L"Col", c);
        Put(bag, L"Text", columns[c]);
        Put(bag, L"Width", widths[c]);
        view->Execute(814, bag);
    }
    for (long r = 0; r < 12; ++r) {
        const std::wstring note = r == 1 ? L"Reminder: the quarterly report is due" : L"Call back";
        const std::wstring cells[] = {L"09:" + std::to_wstring(10 + r), L"Alice", note, r % 3 ? L"new" : L"read"};
        for (long c = 0; c < 4; ++c) {
            const BagPtr bag = NewBag();
            if (!bag) return;
            Put(bag, L"Row", r);
            Put(bag, L"Col", c);
            Put(bag, L"Text", cells[c].c_str());
            view->Execute(815, bag);
        }
    }
    const BagPtr layout = NewBag();
    if (!layout) return;
    view->Execute(816, layout);
    HWND hwnd = nullptr;
    if (FAILED(view->GetHWND(&hwnd)) || !hwnd) return;
    for (int i = 0; i < 3; ++i) SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
}

std::vector<uint32_t> RenderLinkList(IUIComponent* list, HWND hwnd, int w, int h) {
    const ATL::CComPtr<IUIProperty> props = PropertiesOf(list);
    if (!props) return {};
    props->SetProperty2_GlobalPropID(900, _variant_t(L"common\\linklist_button_bk.png"));
    props->SetProperty2_GlobalPropID(904, _variant_t(4L));
    const auto mouse = [hwnd](UINT msg, int x, int y) { SendMessageW(hwnd, msg, 0, MAKELPARAM(x, y)); };
    const int half = w / 2;

    props->SetProperty(L"ButtonInterval", _variant_t(0L));
    MoveWindow(hwnd, 0, 0, half, h, FALSE);
    mouse(WM_MOUSEMOVE, 20, 15 + 12);
    for (int i = 0; i < 5; ++i) SendMessageW(hwnd, WM_TIMER, 1, 0);
    const std::vector<uint32_t> fits = CaptureClient(hwnd, half, h);

    mouse(WM_MOUSELEAVE, 0, 0);
    props->SetProperty(L"ButtonInterval", _variant_t(2L));
    const int shortHeight = 110;
    MoveWindow(hwnd, 0, 0, half, shortHeight, FALSE);
    for (int i = 0; i < 5; ++i) {
        mouse(WM_MOUSEMOVE, 20, 5);
        mouse(WM_LBUTTONDOWN, 20, 5);
        mouse(WM_LBUTTONUP, 20, 5);
    }
    mouse(WM_MOUSELEAVE, 0, 0);
    for (int i = 0; i < 30; ++i) SendMessageW(hwnd, WM_TIMER, 1, 0);
    // The link of the two rows shown.
    mouse(WM_MOUSEMOVE, 30, 15 + 2 + 12);
    const std::vector<uint32_t> scrolled = CaptureClient(hwnd, half, shortHeight);
    if (fits.size() != size_t(half) * size_t(h) || scrolled.size() != size_t(half) * size_t(shortHeight)) return {};

    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y) {
        std::copy(fits.begin() + y * half, fits.begin() + (y + 1) * half, pixels.begin() + y * w);
        if (y < shortHeight)
            std::copy(scrolled.begin() + y * half, scrolled.begin() + (y + 1) * half, pixels.begin() + y * w + half);
    }
    return pixels;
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
    views.back().capture = RenderListViewEditors;
    views.emplace_back(L"SimpleListViewComponent");
    views.back().fill = [](IUIComponent* view, const std::wstring&) { FillSimpleListView(view); };
    // The scroll bar is drawn on the screen only.
    views.back().withNonClient = true;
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
    views.emplace_back(L"LinkListComponent");
    views.back().creation = [](IXParam* bag, const std::wstring&) {
        Put(bag, L"ItemsConfig", L"common\\linklist_items.xml");
        Put(bag, L"ItemHeight", 24L);
        Put(bag, L"HotTextColor", static_cast<unsigned long>(RGB(0, 90, 200)));
    };
    views.back().capture = RenderLinkList;
    return views;
}

}  // namespace gallery
