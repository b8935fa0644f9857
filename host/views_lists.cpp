// The lists' views.
#include "views.h"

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

}  // namespace

std::vector<ClassView> ListViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"ListBoxComponent");
    views.back().capture = RenderListBox;
    return views;
}

}  // namespace gallery
