// The core's views: the drag-image window as a list drag shows it.
#include "views.h"

#include <string>

#include "atl/atlgdi.h"
#include "vuruzo/drag.h"

namespace gallery {
namespace {

constexpr int kRowWidth = 220;
constexpr int kRowHeight = 22;

// What a list drag carries: its dragged row drawn as the list draws it (a
// check box, the name, the state on the right), on white.
HBITMAP MakeRowImage() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kRowWidth;
    info.bmiHeader.biHeight = -kRowHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image) return nullptr;
    WTL::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, image);
    RECT all{0, 0, kRowWidth, kRowHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT band{0, 0, kRowWidth, kRowHeight};
    WTL::CBrush selection;
    selection.CreateSolidBrush(RGB(204, 228, 247));
    FillRect(dc, &band, selection);
    RECT box{4, 4, 18, 18};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT name{24, 0, 150, kRowHeight};
    DrawTextW(dc, L"Blue Lake Books", -1, &name, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    RECT state{150, 0, kRowWidth - 6, kRowHeight};
    SetTextColor(dc, RGB(96, 96, 96));
    DrawTextW(dc, L"Shipped", -1, &state, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    return image;
}

// The drag object gets the row's image and its window at the image's size,
// off the stage's screen area, as a list's drag makes it.
void FillDragObject(IUIComponent* component, const std::wstring&) {
    void* raw = nullptr;
    if (FAILED(component->QueryInterface(UIID_DragObject, &raw)) || !raw) return;
    ATL::CComPtr<IUIDragObject> drag;
    drag.Attach(static_cast<IUIDragObject*>(raw));
    drag->SetType(L"GALLERY.LIST.ROW");
    if (HBITMAP image = MakeRowImage()) drag->SetDragImage(image);
    RECT place{-3000, 0, -3000 + kRowWidth, kRowHeight};
    drag->Create(&place);
    drag->MoveEx(place.left, place.top, kRowWidth, kRowHeight);
}

// Made at the row's size.
void RowSize(IXParam* bag, const std::wstring&) {
    Put(bag, L"Width", long(kRowWidth));
    Put(bag, L"Height", long(kRowHeight));
}

// The window paints its image on WM_PAINT into the DC it is given.
std::vector<uint32_t> CaptureDragObject(IUIComponent*, HWND hwnd, int w, int h) {
    return Capture(w, h, [&](HDC dc) { SendMessageW(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0); });
}

}  // namespace

std::vector<ClassView> CoreViews() {
    std::vector<ClassView> views;
    views.emplace_back(L"CommonDragObject");
    views.back().creation = RowSize;
    views.back().fill = FillDragObject;
    views.back().capture = CaptureDragObject;
    return views;
}

}  // namespace gallery
