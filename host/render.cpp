#include "render.h"

#include <comutil.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gallery {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr uint32_t kFill = 0x00FE00FE;  // what "drew nothing" looks like

void Put(IXParam* bag, const wchar_t* name, const _variant_t& value) {
    _variant_t v(value);
    bag->SetValue(const_cast<BSTR>(name), &v);
}

std::wstring Hex(HRESULT hr) {
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// Draws into a fresh DIB filled with kFill; answers the pixels, or an empty
// vector when nothing but the fill is left.
template <class Draw>
std::vector<uint32_t> Capture(int w, int h, Draw&& draw) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    std::vector<uint32_t> pixels;
    if (mem && dib) {
        HGDIOBJ old = SelectObject(mem, dib);
        auto* p = static_cast<uint32_t*>(bits);
        std::fill(p, p + size_t(w) * size_t(h), kFill);
        draw(mem);
        GdiFlush();
        pixels.assign(p, p + size_t(w) * size_t(h));
        SelectObject(mem, old);
    }
    if (dib) DeleteObject(dib);
    if (mem) DeleteDC(mem);
    bool drew = false;
    for (uint32_t& px : pixels) {
        px = (px & 0x00FFFFFF);
        drew = drew || px != kFill;
        px |= 0xFF000000;
    }
    if (!drew) pixels.clear();
    return pixels;
}

std::shared_ptr<Gdiplus::Bitmap> ToBitmap(const std::vector<uint32_t>& pixels, int w, int h) {
    auto bmp = std::make_shared<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bmp->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return nullptr;
    for (int y = 0; y < h; ++y)
        memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[size_t(y) * size_t(w)], size_t(w) * 4);
    bmp->UnlockBits(&data);
    return bmp;
}

bool IsWindowComponent(IUIComponent* component) {
    void* window = nullptr;
    if (FAILED(component->QueryInterface(UIID_WindowComponent, &window)) || !window) return false;
    static_cast<IUIObject*>(window)->Release();
    return true;
}

// A simple scroll menu shows nothing until it has rows: four rows added
// (769), sized to them (771), the second hot and the third checked.
void FillSimpleScrollMenu(IUIComponent* menu) {
    for (int i = 1; i <= 4; ++i) {
        IXParam* bag = CreateXParam();
        if (!bag) return;
        Put(bag, L"ID", (L"ID_GALLERY_ROW_" + std::to_wstring(i)).c_str());
        Put(bag, L"strText", (L"Menu entry " + std::to_wstring(i)).c_str());
        menu->Execute(769, bag);
        bag->Release();
    }
    menu->Execute(771, nullptr);
    void* props = nullptr;
    if (FAILED(menu->QueryInterface(UIID_Property, &props)) || !props) return;
    static_cast<IUIProperty*>(props)->SetProperty(L"HotItem", _variant_t(1L));
    static_cast<IUIProperty*>(props)->SetProperty(L"CheckItem", _variant_t(2L));
    static_cast<IUIProperty*>(props)->Release();
}

}  // namespace

Stage::Stage() {
    IXParam* bag = CreateXParam();
    if (!bag) return;
    Put(bag, L"ID", L"ID_GALLERY_STAGE");
    Put(bag, L"Left", -4000L);  // off screen: rendering does not need to be seen
    Put(bag, L"Top", 0L);
    Put(bag, L"Width", long(kWidth + 40));
    Put(bag, L"Height", long(kHeight + 40));
    Put(bag, L"Style", _variant_t(static_cast<unsigned long>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN)));
    CUIHelper::CreateComponent(&panel_, L"Panel", nullptr, bag);
    bag->Release();
}

Stage::~Stage() {
    if (panel_) {
        panel_->DestroyComponent();
        panel_->Release();
    }
}

Tile Stage::Render(const std::wstring& className) {
    Tile tile{className, nullptr, L""};
    IXParam* bag = CreateXParam();
    if (!bag) {
        tile.note = L"no parameter bag";
        return tile;
    }
    Put(bag, L"ID", (L"ID_GALLERY_" + className).c_str());
    Put(bag, L"Left", 10L);
    Put(bag, L"Top", 10L);
    Put(bag, L"Width", long(kWidth));
    Put(bag, L"Height", long(kHeight));
    IUIComponent* component = nullptr;
    const HRESULT hr = CUIHelper::CreateComponent(&component, className.c_str(), panel_, bag);
    bag->Release();
    if (FAILED(hr) || !component) {
        tile.note = L"creation failed (" + Hex(hr) + L")";
        return tile;
    }
    if (className == L"simplescrollmenu") FillSimpleScrollMenu(component);
    HWND hwnd = nullptr;
    component->GetHWND(&hwnd);
    std::vector<uint32_t> pixels;
    int w = kWidth, h = kHeight;
    if (hwnd) {
        RECT rc = {};
        GetClientRect(hwnd, &rc);
        w = rc.right > 0 ? rc.right : kWidth;
        h = rc.bottom > 0 ? rc.bottom : kHeight;
        pixels = Capture(w, h, [&](HDC dc) {
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        });
    } else if (IsWindowComponent(component)) {
        tile.note = L"created; no window yet";
    } else {
        RECT rc = {0, 0, kWidth, kHeight};
        pixels = Capture(w, h, [&](HDC dc) { component->UIDrawComponent(dc, &rc, TRUE); });
    }
    if (!pixels.empty())
        tile.image = ToBitmap(pixels, w, h);
    else if (tile.note.empty())
        tile.note = L"created; draws nothing yet";
    component->DestroyComponent();
    component->Release();
    return tile;
}

}  // namespace gallery
