/*
 * Turns one class name at a time into a tile for the contact sheet. One off-screen panel, made by
 * the constructor and held until the destructor, is the parent of every component. Render fills a
 * parameter bag, creates the component, lets the class view add content and then picks a capture
 * route: by window or no window first, by the view's wishes second. Ready() must hold before
 * Render is called, because the on-screen routes call through panel_.
 */
#include "render.h"

#include <comutil.h>

#include "atl/atlbase.h"
#include "atl/atlgdi.h"
#include "views.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace gallery {
namespace {

std::wstring Hex(HRESULT hr) {
    // Room for "0x", eight digits and the terminator, 11 of the 16 characters, as in 0x80004005
    // for E_FAIL.
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// Needs at least w * h pixels, top row first; answers null when the bitmap cannot be locked.
std::shared_ptr<Gdiplus::Bitmap> ToBitmap(const std::vector<uint32_t>& pixels, int w, int h) {
    auto bmp = std::make_shared<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bmp->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return nullptr;
    // Row by row, because the bitmap's stride is its own and need not equal w * 4 bytes.
    for (int y = 0; y < h; ++y)
        memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[size_t(y) * size_t(w)], size_t(w) * 4);
    bmp->UnlockBits(&data);
    return bmp;
}

// Only the answer matters here, so the reference QueryInterface added is given back at once.
bool IsWindowComponent(IUIComponent* component) {
    void* window = nullptr;
    if (FAILED(component->QueryInterface(UIID_WindowComponent, &window)) || !window) return false;
    static_cast<IUIObject*>(window)->Release();
    return true;
}

}  // namespace

Stage::Stage(std::wstring themeFolder) : themeFolder_(std::move(themeFolder)) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"ID", L"ID_GALLERY_STAGE");
    Put(bag, L"Left", -4000L);  // off screen but while OnScreen brings it in for a capture
    Put(bag, L"Top", 0L);
    // 280 x 200 in all: a 240 x 160 component placed at 10, 10 keeps 30 pixels free to its right
    // and below.
    Put(bag, L"Width", long(kTileWidth + 40));
    Put(bag, L"Height", long(kTileHeight + 40));
    Put(bag, L"Style", _variant_t(static_cast<unsigned long>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN)));
    // The result is not looked at here; callers learn of a failure through Ready(), which tests
    // panel_.
    CUIHelper::CreateComponent(&panel_, L"Panel", nullptr, bag);
}

Stage::~Stage() {
    if (panel_) {
        panel_->DestroyComponent();
        panel_->Release();
    }
}

Tile Stage::Render(const std::wstring& className) {
    Tile tile{className, nullptr, L""};
    const ClassView* view = FindView(className);
    const BagPtr bag = NewBag();
    if (!bag) {
        tile.note = L"no parameter bag";
        return tile;
    }
    Put(bag, L"ID", (L"ID_GALLERY_" + className).c_str());
    Put(bag, L"Left", 10L);
    Put(bag, L"Top", 10L);
    Put(bag, L"Width", long(kTileWidth));
    Put(bag, L"Height", long(kTileHeight));
    // After the defaults and before creation, so a view can still change what the component is
    // created with.
    if (view && view->creation) view->creation(bag, themeFolder_);
    IUIComponent* component = nullptr;
    const HRESULT hr = CUIHelper::CreateComponent(&component, className.c_str(), panel_, bag);
    if (FAILED(hr) || !component) {
        tile.note = L"creation failed (" + Hex(hr) + L")";
        return tile;
    }
    // Content goes in before the window and its size are read, so a component that resizes while
    // being filled is captured at its new size.
    if (view && view->fill) view->fill(component, themeFolder_);
    HWND hwnd = nullptr;
    component->GetHWND(&hwnd);
    Picture picture;
    if (hwnd) {
        RECT rc = {};
        GetClientRect(hwnd, &rc);
        // A client rectangle starts at 0, 0, so right and bottom are the size; a zero falls back
        // to the tile size.
        int w = rc.right > 0 ? rc.right : kTileWidth;
        int h = rc.bottom > 0 ? rc.bottom : kTileHeight;
        // The order decides when a view sets several wishes: withNonClient wins over capture, and
        // capture over paintsOnlyOnScreen.
        if (view && view->withNonClient) {
            RECT window = {};
            GetWindowRect(hwnd, &window);
            w = window.right - window.left;
            h = window.bottom - window.top;
            // Scroll bars are drawn on the screen only: the stage comes on
            // screen, large enough to show the window whole.
            HWND stage = nullptr;
            panel_->GetHWND(&stage);
            // Bottom right corner in stage coordinates: a 240 x 160 window at 10, 10 gives 250,
            // 170, so 260 x 180 is asked for and a 280 x 200 stage keeps its size.
            POINT corner = {window.right, window.bottom};
            ScreenToClient(stage, &corner);
            const OnScreen shown(stage, SIZE{corner.x + 10, corner.y + 10});
            // RDW_UPDATENOW paints before the call returns; otherwise the copy below could run
            // ahead of WM_PAINT. RDW_FRAME includes the scroll bars.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            picture.pixels = Capture(w, h, [&](HDC dc) {
                const WTL::CWindowDC frame(hwnd);
                BitBlt(dc, 0, 0, w, h, frame, 0, 0, SRCCOPY);
            });
        } else if (view && view->capture) {
            picture.pixels = view->capture(component, hwnd, w, h);
        } else if (view && view->paintsOnlyOnScreen) {
            HWND stage = nullptr;
            panel_->GetHWND(&stage);
            const OnScreen shown(stage);
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            picture.pixels = Capture(w, h, [&](HDC dc) {
                const WTL::CClientDC window(hwnd);
                BitBlt(dc, 0, 0, w, h, window, 0, 0, SRCCOPY);
            });
        } else {
            picture.pixels = CaptureClient(hwnd, w, h);
        }
        picture.width = w;
        picture.height = h;
    } else if (IsWindowComponent(component)) {
        tile.note = L"created; no window yet";
    } else {
        RECT rc = {0, 0, kTileWidth, kTileHeight};
        picture.pixels = Capture(kTileWidth, kTileHeight, [&](HDC dc) { component->UIDrawComponent(dc, &rc, TRUE); });
        picture.width = kTileWidth;
        picture.height = kTileHeight;
    }
    // The size was set even when the capture came back empty; this clears it too.
    if (picture.Empty()) picture = Picture{};
    // A component that drew nothing can still get an image here, from the view's picture alone.
    if (view && view->beside) picture = SideBySide(picture, view->beside(themeFolder_));
    if (!picture.Empty()) tile.image = ToBitmap(picture.pixels, picture.width, picture.height);
    // Replaces any earlier note, and marks the tile even when it has an image.
    if (view && view->drawsNothing) {
        tile.byDesign = true;
        tile.note = std::wstring(L"draws nothing by design: ") + view->drawsNothing;
    } else if (!tile.image && tile.note.empty()) {
        tile.note = L"created; draws nothing yet";
    }
    // The bitmap holds its own copy of the pixels, so the tile outlives the component.
    component->DestroyComponent();
    component->Release();
    return tile;
}

}  // namespace gallery
