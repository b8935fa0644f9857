/*
 * Shared tools for the class views and the stage. Captures start from a DIB filled with kFill and
 * end as opaque pixels, or as nothing when one colour covers them all. CaptureWithChildren and
 * PasteChildWindow call each other to walk down a tree of windows, each child's pixels being
 * written over its parent's. The remaining helpers wrap component lookups, whose results are
 * either owned by a smart pointer or borrowed, and the temporary moving of windows.
 */
#include "view_kit.h"

#include <algorithm>

#include "platform/dib_capture.h"

namespace gallery {
namespace {

constexpr COLORREF kFill = RGB(0xFE, 0x00, 0xFE);  // what "drew nothing" looks like

}  // namespace

BagPtr NewBag() {
    BagPtr bag;
    // Attach takes over the reference without adding one; a null result leaves the bag null.
    bag.Attach(CreateXParam());
    return bag;
}

std::vector<uint32_t> Capture(int w, int h, const std::function<void(HDC)>& draw) {
    std::vector<uint32_t> pixels = platform::CaptureDib(w, h, kFill, draw);
    // Runs before the alpha is set, on the colours as drawn. It also holds for an empty vector,
    // where front() is never reached.
    if (std::all_of(pixels.begin(), pixels.end(), [&pixels](uint32_t px) { return px == pixels.front(); }))
        return {};
    // GDI drawing commonly leaves the alpha byte at zero, which would make the picture transparent
    // as ARGB.
    for (uint32_t& px : pixels) px |= 0xFF000000;
    return pixels;
}

std::vector<uint32_t> CaptureClient(HWND hwnd, int w, int h, UINT flags) {
    return Capture(w, h, [&](HDC dc) { SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags); });
}

Picture CaptureWindow(HWND hwnd, UINT flags) {
    Picture picture;
    RECT rc{};
    if (!hwnd || !GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return picture;
    picture.pixels = CaptureClient(hwnd, rc.right, rc.bottom, flags);
    // The size is set only along with pixels, so an empty picture stays 0 x 0.
    if (!picture.Empty()) {
        picture.width = rc.right;
        picture.height = rc.bottom;
    }
    return picture;
}

namespace {

// A window's client area through WM_PRINTCLIENT with its visible children
// drawn in; one colour is a capture too (an empty box).
Picture CaptureWithChildren(HWND hwnd) {
    Picture picture;
    RECT rc{};
    if (!hwnd || !GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return picture;
    picture.pixels = platform::CaptureDib(rc.right, rc.bottom, kFill, [hwnd](HDC dc) {
        // PRF_CHILDREN is left out, since the children are pasted in one by one below.
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
    // The paste indexes by width and height, so a capture of another size is dropped.
    if (picture.pixels.size() != size_t(rc.right) * size_t(rc.bottom)) return Picture{};
    for (uint32_t& px : picture.pixels) px |= 0xFF000000;
    picture.width = rc.right;
    picture.height = rc.bottom;
    // Bottom of the z-order first, so that the top child ends up in front.
    const HWND first = GetWindow(hwnd, GW_CHILD);
    // GW_HWNDLAST finds the bottom sibling, and GW_HWNDPREV then climbs towards the top one.
    for (HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr; child; child = GetWindow(child, GW_HWNDPREV))
        PasteChildWindow(picture.pixels, picture.width, picture.height, hwnd, child);
    return picture;
}

}  // namespace

void PasteChildWindow(std::vector<uint32_t>& pixels, int width, int height, HWND parent, HWND child) {
    // Does nothing for a hidden child or when the buffer does not match the given size.
    if (!child || !IsWindowVisible(child) || pixels.size() != size_t(width) * size_t(height)) return;
    const Picture inner = CaptureWithChildren(child);
    if (inner.Empty()) return;
    POINT origin{0, 0};
    // The child's client origin in the parent's client coordinates; it can be negative when the
    // child is partly scrolled out.
    MapWindowPoints(child, parent, &origin, 1);
    for (int y = 0; y < inner.height; ++y) {
        const int ty = origin.y + y;
        // Clips to the parent: with origin.y at -5, the child's first five rows are skipped.
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < inner.width; ++x) {
            const int tx = origin.x + x;
            if (tx < 0 || tx >= width) continue;
            pixels[size_t(ty) * size_t(width) + size_t(tx)] = inner.pixels[size_t(y) * size_t(inner.width) + size_t(x)];
        }
    }
}

Picture CaptureWindowWithChildren(HWND hwnd) {
    Picture picture = CaptureWithChildren(hwnd);
    // The one-colour test applies to the finished picture only, so a plain child still covers what
    // lies beneath it.
    if (std::all_of(picture.pixels.begin(), picture.pixels.end(),
                    [&picture](uint32_t px) { return px == picture.pixels.front(); }))
        return Picture{};
    return picture;
}

OnScreen::OnScreen(HWND window, SIZE atLeast) : window_(window) {
    if (!window_ || !GetWindowRect(window_, &home_)) {
        // A null window_ tells the destructor that there is nothing to put back.
        window_ = nullptr;
        return;
    }
    // The window only grows: 280 wide with atLeast.cx at 260 stays 280.
    const int w = std::max<int>(home_.right - home_.left, atLeast.cx);
    const int h = std::max<int>(home_.bottom - home_.top, atLeast.cy);
    SetWindowPos(window_, HWND_TOP, 0, 0, w, h, SWP_NOACTIVATE);
}

OnScreen::~OnScreen() {
    if (window_)
        SetWindowPos(window_, nullptr, home_.left, home_.top, home_.right - home_.left, home_.bottom - home_.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

OffScreenPanel::OffScreenPanel(const std::wstring& id, long width, long height) {
    const BagPtr bag = NewBag();
    if (!bag) return;
    Put(bag, L"ID", id.c_str());
    Put(bag, L"Left", -3000L);
    Put(bag, L"Top", 0L);
    Put(bag, L"Width", width);
    Put(bag, L"Height", height);
    Put(bag, L"Style", _variant_t(static_cast<unsigned long>(WS_POPUP | WS_VISIBLE)));
    // A null panel_ keeps Get() null and makes the destructor do nothing.
    if (FAILED(CUIHelper::CreateComponent(&panel_, L"Panel", nullptr, bag)) || !panel_) {
        panel_ = nullptr;
        return;
    }
    panel_->GetHWND(&hwnd_);
}

OffScreenPanel::~OffScreenPanel() {
    if (!panel_) return;
    panel_->DestroyComponent();
    panel_->Release();
}

IUIComponent* ChildAt(IUIComponent* parent, long index) {
    IUIComponent* child = nullptr;
    if (!parent || FAILED(parent->GetChildComponent(index, &child)) || !child) return nullptr;
    // Gives back the reference from GetChildComponent, so the caller must not release the child or
    // keep it longer than the parent does.
    child->Release();
    return child;
}

ATL::CComPtr<IUIProperty> PropertiesOf(IUIComponent* component) {
    void* raw = nullptr;
    ATL::CComPtr<IUIProperty> props;
    // Attach adopts the reference QueryInterface added, so it is released exactly once.
    if (component && SUCCEEDED(component->QueryInterface(UIID_Property, &raw)) && raw)
        props.Attach(static_cast<IUIProperty*>(raw));
    return props;
}

CNoneWindowComponentBase* WindowlessBase(IUIComponent* component) {
    void* raw = nullptr;
    if (!component || FAILED(component->QueryInterface(UIID_CUIComponent, &raw)) || !raw) return nullptr;
    auto* base = static_cast<CUIComponent*>(raw);
    base->Release();
    // This downcast is unchecked: a component that is not windowless must not be passed in.
    return static_cast<CNoneWindowComponentBase*>(base);
}

void SetProperty(IUIComponent* component, const wchar_t* name, const _variant_t& value) {
    if (const ATL::CComPtr<IUIProperty> props = PropertiesOf(component)) props->SetProperty(name, value);
}

Picture SideBySide(const Picture& left, const Picture& right) {
    // Two empty pictures give an empty one, by way of left.
    if (right.Empty()) return left;
    if (left.Empty()) return right;
    constexpr int kGap = 8;
    Picture out;
    out.width = left.width + kGap + right.width;
    out.height = std::max(left.height, right.height);
    // kFill in pixel form. 240 x 160 beside 100 x 200 gives 348 x 200, with 40 rows of fill under
    // the left part.
    out.pixels.assign(size_t(out.width) * size_t(out.height), 0xFF000000u | 0xFE00FEu);
    // Checks no bounds; both parts fit because out was sized from them.
    const auto place = [&out](const Picture& part, int x) {
        for (int y = 0; y < part.height; ++y)
            std::copy_n(&part.pixels[size_t(y) * size_t(part.width)], part.width,
                        &out.pixels[size_t(y) * size_t(out.width) + size_t(x)]);
    };
    place(left, 0);
    place(right, left.width + kGap);
    return out;
}

}  // namespace gallery
