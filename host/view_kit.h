// What every class view of the gallery builds on: parameter bags, captures
// into a DIB, the children and properties of a component, and pictures
// placed side by side.
#pragma once

#include <windows.h>

#include <comutil.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "support/param_bag.h"
#include "vuruzo/Vuruzo.h"

namespace gallery {

using BagPtr = ATL::CComPtr<IXParam>;
using testsupport::Put;

// The size a component is created at on the stage.
constexpr int kTileWidth = 240;
constexpr int kTileHeight = 160;

// Pixels of a capture, top row first, 0xAARRGGBB; empty when nothing was drawn.
struct Picture {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool Empty() const { return pixels.empty(); }
};

// A new empty parameter bag (null when the framework gives none).
BagPtr NewBag();

// Draws into a fresh DIB filled with a colour no component uses; answers
// the pixels, opaque, or an empty vector when the whole tile is one colour:
// the fill left as it was, or a window that paints its background and
// nothing else.
std::vector<uint32_t> Capture(int w, int h, const std::function<void(HDC)>& draw);

// A window's client area through WM_PRINTCLIENT (`flags` the PRF_ flags).
std::vector<uint32_t> CaptureClient(HWND hwnd, int w, int h,
                                    UINT flags = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);

// A window's whole client area, at its own size.
Picture CaptureWindow(HWND hwnd, UINT flags = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);

// A window's client area with its visible child windows drawn in (each
// through WM_PRINTCLIENT at its place, children of children too), at its
// own size; for windows whose children do not print with them.
Picture CaptureWindowWithChildren(HWND hwnd);
// Draws a visible child window (with its own children) into a capture of
// its parent's client area (width x height) at the child's place.
void PasteChildWindow(std::vector<uint32_t>& pixels, int width, int height, HWND parent, HWND child);

// Brings a top-level window onto the screen for its lifetime and then puts
// it back where it was; for what is drawn on the screen only.
class OnScreen {
public:
    // `atLeast`: a size the window takes meanwhile when it is smaller.
    explicit OnScreen(HWND window, SIZE atLeast = SIZE{0, 0});
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

private:
    HWND window_;
    RECT home_ = {};
};

// A visible top-level framework panel left of the screen, for components
// that draw only through a host; destroyed and released with this object.
// Get() is null when the framework made none.
class OffScreenPanel {
public:
    OffScreenPanel(const std::wstring& id, long width, long height);
    ~OffScreenPanel();
    OffScreenPanel(const OffScreenPanel&) = delete;
    OffScreenPanel& operator=(const OffScreenPanel&) = delete;
    IUIComponent* Get() const { return panel_; }
    HWND Window() const { return hwnd_; }

private:
    IUIComponent* panel_ = nullptr;
    HWND hwnd_ = nullptr;
};

// A component's child at an index, borrowed (the parent holds it).
IUIComponent* ChildAt(IUIComponent* parent, long index);

ATL::CComPtr<IUIProperty> PropertiesOf(IUIComponent* component);

// The framework base of a component known to be windowless, borrowed (the
// component holds it); null when it answers no CUIComponent. The library's
// windowless components derive from this base alone, so its address is
// theirs: the ID of their own timers on the host.
CNoneWindowComponentBase* WindowlessBase(IUIComponent* component);

// Sets one property by name; nothing when the component has no properties.
void SetProperty(IUIComponent* component, const wchar_t* name, const _variant_t& value);

// `right` beside `left`, 8 pixels apart, on the "drew nothing" fill; the
// other alone when one of them is empty.
Picture SideBySide(const Picture& left, const Picture& right);

}  // namespace gallery
