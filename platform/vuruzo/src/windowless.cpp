// CNoneWindowComponentBase and CVirtualNoneWindowComponentBase: host
// window, creation, events, commands and painting of windowless components.
#include <objbase.h>
#include <gdiplus.h>

#include <unordered_set>

#include "bag_util.h"
#include "vuruzo/call_helper.h"
#include "event_internal.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "vuruzo/colorize.h"
#include "vuruzo/component.h"
#include "vuruzo/image.h"

namespace vuruzo {

namespace {

// The CUIComponent parts of every live windowless base (the framework asks
// without RTTI, which is not reliable across modules).
std::unordered_set<const CUIComponent*>& WindowlessSet() {
    // Allocated once and not deleted, so components destroyed late in process shutdown can still
    // unregister themselves.
    static auto* set = new std::unordered_set<const CUIComponent*>();
    return *set;
}

// The host window a parent gives its windowless children.
HWND HostOf(IUIComponent* parent) { return CUICallHelper(parent).get_Hwnd(); }

}  // namespace

// Keeps a counter raised for a scope.
class DepthScope {
public:
    explicit DepthScope(int& depth) noexcept : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    // A copy would lower the counter a second time on destruction.
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

// A borrowed DC seen through the wrapper the painters take.
class BorrowedDC {
public:
    // Attaching lets code written against WTL::CDC& draw on a handle the caller owns.
    explicit BorrowedDC(HDC dc) noexcept { dc_.Attach(dc); }
    // Without the detach, the managed CDC member would delete the caller's DC in its own
    // destructor.
    ~BorrowedDC() { dc_.Detach(); }
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
    WTL::CDC& get() noexcept { return dc_; }

private:
    WTL::CDC dc_;
};

// Owns a GDI region covering one rectangle. The handle dies with the scope, so a callee must not
// keep it. It is null if Windows could not create the region.
class RegionHandle {
public:
    explicit RegionHandle(const RECT& rc) noexcept : rgn_(::CreateRectRgnIndirect(&rc)) {}
    ~RegionHandle() {
        if (rgn_) ::DeleteObject(rgn_);
    }
    RegionHandle(const RegionHandle&) = delete;
    RegionHandle& operator=(const RegionHandle&) = delete;
    HRGN get() const noexcept { return rgn_; }

private:
    HRGN rgn_;
};

void RegisterWindowless(CNoneWindowComponentBase* component) {
    WindowlessSet().insert(static_cast<CUIComponent*>(component));
}

// Runs from the base destructor, so the component is still found while the destructors of derived
// classes run.
void UnregisterWindowless(CNoneWindowComponentBase* component) noexcept {
    WindowlessSet().erase(static_cast<CUIComponent*>(component));
}

// Returns a borrowed pointer, or null for null, for a window component and for a component that is
// not registered. IsWindowComponent is called before the set is consulted, so the argument must
// point to a live object; the set cannot be used to test a stale pointer.
CNoneWindowComponentBase* AsWindowless(CUIComponent* component) noexcept {
    if (!component || component->IsWindowComponent()) return nullptr;
    // The windowless base is the only base of its CUIComponent part, so the
    // two share an address.
    if (!WindowlessSet().count(component)) return nullptr;
    // The cast checks nothing at run time; the lookup above is what justifies it.
    return static_cast<CNoneWindowComponentBase*>(component);
}

}  // namespace vuruzo

// ---------------------------------------------------------------------------
// CNoneWindowComponentBase: lifetime and host

CNoneWindowComponentBase::CNoneWindowComponentBase() {
    // With this default, EraseComponentBackGround paints nothing until the flag is cleared.
    m_bTransparent = TRUE;
    vuruzo::RegisterWindowless(this);
}

CNoneWindowComponentBase::~CNoneWindowComponentBase() {
    vuruzo::UnregisterWindowless(this);
    if (m_pBkImage) m_pBkImage->Release();
}

// Overwrites the cached handle with whatever the parent reports now, null included.
void CNoneWindowComponentBase::RefreshHost(IUIComponent* parent) { m_hHostWnd = vuruzo::HostOf(parent); }

void CNoneWindowComponentBase::OnParentChanged(IUIComponent* parent) { RefreshHost(parent); }

// With addAsChild FALSE only the parent's host window is taken over. The host is cached before
// AddChildComponent, so code that runs during the adoption already finds it. Success codes other
// than S_OK are flattened to S_OK.
HRESULT CNoneWindowComponentBase::AttachParent(IUIComponent* parent, BOOL addAsChild) {
    if (!parent) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CNoneWindowComponentBase::AttachParent", [&]() -> HRESULT {
        RefreshHost(parent);
        if (!addAsChild) return S_OK;
        const HRESULT hr = parent->AddChildComponent(this);
        return FAILED(hr) ? hr : S_OK;
    });
}

// The cached handle is tested with IsWindow, because the host can be destroyed or replaced while
// the component lives; a missing or dead one is asked for again from the current parent. On E_FAIL
// *out has been set to null.
HRESULT STDMETHODCALLTYPE CNoneWindowComponentBase::UIGetHostWindow(HWND* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    if (!m_hHostWnd || !::IsWindow(m_hHostWnd)) RefreshHost(GetParentRaw());
    *out = m_hHostWnd;
    return m_hHostWnd ? S_OK : E_FAIL;
}

// Marks the covered area on the host, which has to repaint what was behind the component.
void CNoneWindowComponentBase::OnDestroyComponent() { Invalidate(TRUE); }

// ---------------------------------------------------------------------------
// Creation

HRESULT CNoneWindowComponentBase::InternalCreate(IXParam* bag) {
    if (!bag) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CNoneWindowComponentBase::InternalCreate", [&]() -> HRESULT {
        // The bag carries an untyped pointer and the cast does not adjust it, so the value stored
        // must be exactly an IUIComponent*, not another interface of the same object.
        auto* parent = static_cast<IUIComponent*>(vuruzo::BagGetPointer(bag, L"ParentComponent"));
        if (!parent) return E_FAIL;
        // Checked before attaching, so a failed creation leaves no child.
        if (!vuruzo::HostOf(parent)) return E_FAIL;
        // Order matters here: parent, then properties, then OnCreateComponent, so the hook finds
        // host and properties in place. A failing step returns before the hook.
        HRESULT hr = AttachParent(parent, TRUE);
        if (FAILED(hr)) return hr;

        hr = ApplyCreationBag(bag, nullptr);
        if (FAILED(hr)) return hr;
        OnCreateComponent();
        return S_OK;
    });
}

HRESULT CNoneWindowComponentBase::InternalCreate(IBinUIResource* resource) {
    if (!resource) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CNoneWindowComponentBase::InternalCreate(resource)", [&]() -> HRESULT {
        IUIComponent* parent = nullptr;
        if (FAILED(resource->GetParentComponent(&parent)) || !parent) return E_FAIL;
        HRESULT hr = vuruzo::HostOf(parent) ? AttachParent(parent, TRUE) : E_FAIL;
        // Given back before hr is tested, so success and failure both release the reference from
        // GetParentComponent.
        parent->Release();
        if (FAILED(hr)) return hr;
        hr = CUIComponent::InternalCreate(resource);
        if (FAILED(hr)) return hr;
        OnCreateComponent();
        return S_OK;
    });
}

// Empty hook; both InternalCreate overloads call it as their last step.
void CNoneWindowComponentBase::OnCreateComponent() {}

// ---------------------------------------------------------------------------
// State

void CNoneWindowComponentBase::OnStoredPropertyChanged(long propId) {
    // For 255, m_wID is derived again from the numeric ID and keeps just the low 16 bits: 65537
    // (0x10001) gives 1.
    if (propId == 255) {
        long numeric = 0;
        GetIntegerID(&numeric);
        m_wID = LOWORD(numeric);
    }
    if (propId != kRectChanged) Invalidate(TRUE);  // UISetRect repaints by itself
}

HRESULT CNoneWindowComponentBase::OnResetSkin() {
    Invalidate(TRUE);
    return S_OK;
}

void CNoneWindowComponentBase::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

// rect is relative to the component and is shifted into host coordinates; null means the whole
// component. For a component at (100, 50), {0, 0, 10, 10} becomes {100, 50, 110, 60}. The erase
// argument is ignored: the host is told to erase too, since the pixels behind the component are
// its own. Without a host there is nothing to repaint, which counts as success.
HRESULT STDMETHODCALLTYPE CNoneWindowComponentBase::InvalidateRect(RECT* rect, BOOL) {
    HWND host = nullptr;
    if (FAILED(UIGetHostWindow(&host)) || !host) return S_OK;
    RECT area = m_rcComponent;
    if (rect) {
        area = *rect;
        ::OffsetRect(&area, m_rcComponent.left, m_rcComponent.top);
    }
    ::InvalidateRect(host, &area, TRUE);
    return S_OK;
}

// Same component-relative coordinates that InvalidateRect takes, so the result can be passed to it
// directly.
void CNoneWindowComponentBase::GetClientRect(RECT* out) const {
    if (out) *out = RECT{0, 0, GetWidth(), GetHeight()};
}

// The left edge stays put: left 20 and width 80 give right 100.
void CNoneWindowComponentBase::SetWidth(int width) {
    RECT rc = m_rcComponent;
    rc.right = rc.left + width;
    UISetRect(&rc, TRUE);
}

void CNoneWindowComponentBase::SetHeight(int height) {
    RECT rc = m_rcComponent;
    rc.bottom = rc.top + height;
    UISetRect(&rc, TRUE);
}

// Looks at the component's own font, then the host's, then the stock GUI font. The handle still
// belongs to its source, so the caller must not delete it.
HFONT CNoneWindowComponentBase::GetCurrentFont() {
    if (HFONT font = m_font.GetFont()) return font;
    HWND host = nullptr;
    if (SUCCEEDED(UIGetHostWindow(&host)) && host) {
        if (auto font = reinterpret_cast<HFONT>(::SendMessageW(host, WM_GETFONT, 0, 0))) return font;
    }
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// ---------------------------------------------------------------------------
// Events and commands

void CNoneWindowComponentBase::OnNWHighlight(WPARAM wParam) {
    m_bHot = wParam != 0;
    Invalidate(TRUE);
}

HRESULT STDMETHODCALLTYPE CNoneWindowComponentBase::DispatchEvent(IUIComponent*, UINT msg, HWND, WPARAM wParam,
                                                                  LPARAM, long* result, BOOL* handled) {
    // Both outputs are set before the guarded body, so they hold defined values even if that body
    // fails.
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CNoneWindowComponentBase::DispatchEvent", [&]() -> HRESULT {
        if (msg == UIMSG_NW_HIGHLIGHT) {
            OnNWHighlight(wParam);
            *handled = TRUE;
        } else if (msg == WM_MOUSELEAVE) {
            // handled stays FALSE, so the caller may go on processing the message.
            m_bMouseOver = FALSE;
        }
        return S_OK;
    });
}

// Returns true when the command was carried out, with its result in hr. Inside the switch, break
// means that a required bag is missing and leads to the shared error at the end; an unknown
// command gives E_FAIL.
bool CNoneWindowComponentBase::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    switch (command) {
    case 162:
        if (!bag) break;
        // Reports position and size, not edges: {10, 20, 110, 60} is written as 10, 20, 100, 40.
        vuruzo::BagSetLong(bag, L"Left", m_rcComponent.left);
        vuruzo::BagSetLong(bag, L"Top", m_rcComponent.top);
        vuruzo::BagSetLong(bag, L"Width", GetWidth());
        vuruzo::BagSetLong(bag, L"Height", GetHeight());
        hr = S_OK;
        return true;
    case 500:
    case 427: {
        if (!bag && command == 500) break;
        // The existing rectangle supplies the starting values, the current one for 500 and
        // m_rcLayout for 427. Size is held apart from position, so a new Left moves the right edge
        // along: {10, 10, 60, 30} with Left 30 becomes {30, 10, 80, 30}.
        RECT rc = command == 500 ? m_rcComponent : m_rcLayout;
        long left = rc.left, top = rc.top, width = rc.right - rc.left, height = rc.bottom - rc.top;
        vuruzo::BagGetLong(bag, L"Left", &left);
        vuruzo::BagGetLong(bag, L"Top", &top);
        vuruzo::BagGetLong(bag, L"Width", &width);
        vuruzo::BagGetLong(bag, L"Height", &height);
        rc = RECT{left, top, left + width, top + height};
        if (command == 500) {
            hr = UISetRect(&rc, TRUE);
        } else {
            // Invalidate uses m_rcComponent as it is at the moment of the call. The first call
            // marks the area before the reset, the second the area after it; without the first, a
            // moved component would leave its old picture on the host.
            Invalidate(TRUE);
            UIComponent_ResetRect(rc);
            Invalidate(TRUE);
            hr = S_OK;
        }
        return SUCCEEDED(hr);
    }
    case 129: {
        if (!bag) break;
        HDC dc = static_cast<HDC>(vuruzo::BagGetPointer(bag, L"Hdc"));
        if (!dc) {
            hr = E_INVALIDARG;
            return false;
        }
        // This case and the base DrawComponent call each other, and m_drawDepth breaks the circle.
        // Entered from DrawComponent, the counter is already raised and nothing is drawn here.
        // Entered directly, it is raised here, and the base DrawComponent returns at once while a
        // derived one can draw. S_OK is reported either way.
        if (m_drawDepth == 0) {
            vuruzo::DepthScope depth(m_drawDepth);
            vuruzo::BorrowedDC wrapper(dc);
            // The region is handed over as an argument and is not selected into the DC here.
            vuruzo::RegionHandle clip(m_rcComponent);
            DrawComponent(wrapper.get(), clip.get());
        }
        hr = S_OK;
        return true;
    }
    case 38:
        hr = S_OK;
        return true;
    default:
        hr = E_FAIL;
        return false;
    }
    hr = STG_E_INVALIDPARAMETER;  // a command that reads its bag got none
    return false;
}

// ---------------------------------------------------------------------------
// Painting

void CNoneWindowComponentBase::DrawComponent(WTL::CDC& dc, HRGN) {
    if (m_drawDepth > 0 || dc.IsNull()) return;  // a second entry draws nothing
    vuruzo::DepthScope depth(m_drawDepth);
    IXParam* bag = CreateXParam();
    if (!bag) return;
    vuruzo::BagSetPointer(bag, L"Hdc", static_cast<HDC>(dc));
    // The raised depth keeps the 129 case from calling back into this method without end.
    Execute(129, bag);
    bag->Release();
}

// A usable image takes precedence over the background colour. Coordinates are the host's, so the
// DC's origin must be that of the host's client area.
void CNoneWindowComponentBase::EraseComponentBackGround(WTL::CDC& dc) {
    if (m_bTransparent || m_bNoBackground || dc.IsNull()) return;
    const RECT& rc = m_rcComponent;
    if (m_pBkImage && m_pBkImage->GetImage()) {
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        const Gdiplus::Rect box(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        // If the image cannot be drawn, control falls through to the solid fill, so the area does
        // not stay unpainted.
        if (SUCCEEDED(DrawGdiplusImage(graphics, m_pBkImage->GetImage(), m_nBkImageMode, box, nullptr))) return;
    }
    // Colorized at each erase while m_clrBk keeps its original value, so a change of m_bColorize
    // shows at the next paint.
    const COLORREF colour = m_bColorize ? UIColorize(m_clrBk) : m_clrBk;
    HBRUSH brush = ::CreateSolidBrush(colour);
    if (!brush) return;
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
}

// Measures the caption without drawing it. On FALSE (no caption or no screen DC) rect is an empty
// rectangle at the text's start point.
BOOL CNoneWindowComponentBase::CalcForegroundRect(RECT& rect) {
    rect = RECT{m_rcComponent.left + m_nTextStartX, m_rcComponent.top + m_nTextStartY,
                m_rcComponent.left + m_nTextStartX, m_rcComponent.top + m_nTextStartY};
    if (m_strCaption.empty()) return FALSE;
    HDC screen = ::GetDC(nullptr);
    if (!screen) return FALSE;
    HGDIOBJ old = ::SelectObject(screen, GetCurrentFont());
    RECT extent{0, 0, 0, 0};
    // Ellipsis and alignment flags fit text into a known box; here the box is what is being
    // measured, so they are removed.
    const UINT format = (m_uTextFormat & ~static_cast<UINT>(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS |
                                                            DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) |
                        DT_CALCRECT;
    // Multi-line text is measured against the component's width, which lets word breaking add
    // height. A width of 0 or less falls back to 32767, practically no limit.
    if (!(format & DT_SINGLELINE)) extent.right = GetWidth() > 0 ? GetWidth() : 0x7FFF;
    ::DrawTextW(screen, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &extent, format);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    // With the component at left 100, m_nTextStartX 4 and a measured width of 60, the result runs
    // from 104 to 164.
    rect.right = rect.left + (extent.right - extent.left);
    rect.bottom = rect.top + (extent.bottom - extent.top);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CVirtualNoneWindowComponentBase

CVirtualNoneWindowComponentBase::CVirtualNoneWindowComponentBase() { m_bVirtualGeometry = true; }
CVirtualNoneWindowComponentBase::~CVirtualNoneWindowComponentBase() = default;

// Overrides the base drawing with nothing, so command 129 is not sent from here.
void CVirtualNoneWindowComponentBase::DrawComponent(WTL::CDC&, HRGN) {}

void CVirtualNoneWindowComponentBase::OnParentChanged(IUIComponent* parent) {
    CNoneWindowComponentBase::OnParentChanged(parent);
    // Updated on each parent change, after the base has refreshed the host.
    m_pRefComponent = parent;
}
