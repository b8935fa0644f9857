// CWindowComponentBase's painting: the one paint pass (background, client,
// windowless children) that serves WM_PAINT and WM_PRINTCLIENT, the erase
// handling, and the transparent background taken from the parent window.
#include "atl/atlgdi.h"
#include "internal.h"
#include "platform/entry_guard.h"
#include "routing.h"
#include "vuruzo/colorize.h"
#include "vuruzo/component.h"

namespace {

// Counts a running paint pass for a scope.
class PassScope {
public:
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int& depth_;
};

}  // namespace

void CWindowComponentBase::PaintLayers(HDC dc, const RECT& client, bool background, bool clientArea, bool children) {
    const WTL::CSaveDC saved(dc);
    if (background && !m_bNoBackground) {
        RECT rc = client;
        UIDrawBkGnd(dc, &rc);
    }
    if (clientArea) {
        RECT rc = client;
        UIDrawClient(dc, &rc);
    }
    if (children) DrawChildComponents(dc);
}

void CWindowComponentBase::PaintPass(HWND hwnd, HDC given) {
    PassScope pass(m_paintDepth);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (given) {
        PaintLayers(given, client, true, true, true);
        return;
    }
    WTL::CPaintDC paint(hwnd);
    if (paint.IsNull()) return;
    WTL::CMemoryDC buffer(paint, client);
    PaintLayers(buffer.IsNull() ? paint.m_hDC : buffer.m_hDC, client, true, true, true);
}

LRESULT CWindowComponentBase::OnEraseBkgnd(WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND hwnd = GetWindowHandle();
    if (!dc || !hwnd) return 1;
    return platform::GuardCallback<LRESULT>("CWindowComponentBase::OnEraseBkgnd", 1, [&]() -> LRESULT {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        const auto* record = reinterpret_cast<const UIEraseRecord*>(lParam);
        if (record && record->dc == dc) {
            // A child asks for what this window shows behind it.
            const WTL::CSaveDC saved(dc);
            ::IntersectClipRect(dc, record->rc.left, record->rc.top, record->rc.right, record->rc.bottom);
            PaintLayers(dc, client, !(record->flags & UI_ERASE_NO_BACKGROUND), false,
                        !(record->flags & UI_ERASE_NO_CHILDREN));
            return 1;
        }
        // The erase of the pass's own BeginPaint: the pass paints everything.
        if (m_paintDepth > 0) return 1;
        // The erase of a component's own BeginPaint: its look comes from
        // here, drawn into a buffer of the area being painted.
        RECT area{};
        if (::GetClipBox(dc, &area) == NULLREGION || ::IsRectEmpty(&area)) return 1;
        WTL::CMemoryDC buffer(dc, area);
        PaintLayers(buffer.IsNull() ? dc : buffer.m_hDC, client, true, true, true);
        return 1;
    });
}

void CWindowComponentBase::DrawChildComponents(HDC dc) {
    if (dc) vuruzo::PaintWindowlessChildren(this, dc);
}

void CWindowComponentBase::DrawTransparentBackground(HDC dc) {
    HWND hwnd = GetWindowHandle();
    if (!dc || !hwnd) return;
    HWND parent = ::GetParent(hwnd);
    if (!parent || !(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) return;
    // The child's client area in the parent's client coordinates.
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    ::MapWindowPoints(hwnd, parent, reinterpret_cast<POINT*>(&rc), 2);
    POINT old{};
    ::OffsetViewportOrgEx(dc, -rc.left, -rc.top, &old);
    UIEraseRecord record{dc, rc, UI_ERASE_NO_CHILDREN};
    ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&record));
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

HRESULT CWindowComponentBase::UIDrawBkGnd(HDC dc, RECT* rect) {
    if (!dc || !rect) return S_OK;  // nothing to draw on
    return platform::GuardEntry("CWindowComponentBase::UIDrawBkGnd", [&]() -> HRESULT {
        if (m_bTransparent) {
            DrawTransparentBackground(dc);
            return S_OK;
        }
        WTL::CBrush brush;
        brush.CreateSolidBrush(m_bColorize ? UIColorize(m_clrBk) : m_clrBk);
        if (brush.IsNull()) return E_OUTOFMEMORY;
        ::FillRect(dc, rect, brush);
        return S_OK;
    });
}
