// Small component helpers.
#include "core/ui_helpers.h"

#include <cwchar>
#include <cwctype>

#include "core/com_error.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/render.h"

namespace {

// Folds one character for the case-blind ID comparisons below; towupper follows the C locale in
// force.
wint_t Fold(wchar_t c) { return std::towupper(static_cast<wint_t>(c)); }

}  // namespace

namespace core {

UIObjectPtr<IUIProperty> PropertiesOf(IUIComponent* component) {
    void* p = nullptr;
    if (!component || FAILED(component->QueryInterface(UIID_Property, &p)) || !p) return nullptr;
    // The false makes the smart pointer adopt the reference that QueryInterface handed out instead
    // of adding a second one, so it is released exactly once.
    return UIObjectPtr<IUIProperty>(static_cast<IUIProperty*>(p), false);
}

// A type outside the listed ones falls back to VT_I4. Narrow types truncate: 70000 as VT_I2
// becomes 4464.
_variant_t IntegerVariant(VARTYPE vt, long value) {
    _variant_t v;
    switch (vt) {
    case VT_INT:
        V_INT(&v) = static_cast<int>(value);
        break;
    case VT_I2:
        V_I2(&v) = static_cast<short>(value);
        break;
    case VT_UI4:
        V_UI4(&v) = static_cast<unsigned long>(value);
        break;
    case VT_BOOL:
        V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        vt = VT_I4;
        V_I4(&v) = value;
        break;
    }
    // The type is set last because the default branch may have changed vt, and the tag must match
    // the union member that was written.
    V_VT(&v) = vt;
    return v;
}

HRESULT SetPropertyById(IUIComponent* component, long id, const VARIANT& value) {
    const UIObjectPtr<IUIProperty> property = PropertiesOf(component);
    if (!property) return STG_E_INVALIDPARAMETER;
    return property->SetProperty2_GlobalPropID(id, value);
}

HRESULT SetPropertyByName(IUIComponent* component, const wchar_t* name, const VARIANT& value) {
    const UIObjectPtr<IUIProperty> property = PropertiesOf(component);
    if (!property) return STG_E_INVALIDPARAMETER;
    return property->SetProperty(name, value);
}

bool ReadBoolProperty(IUIComponent* component, const wchar_t* name) {
    const UIObjectPtr<IUIProperty> property = PropertiesOf(component);
    if (!property) return false;
    _variant_t value;
    if (FAILED(property->GetProperty(name, &value.GetVARIANT()))) return false;
    // The conversion goes into a second variant so that each one frees what it holds on whichever
    // return is taken.
    _variant_t converted;
    if (FAILED(::VariantChangeType(&converted.GetVARIANT(), &value.GetVARIANT(), 0, VT_BOOL))) return false;
    return V_BOOL(&converted) != VARIANT_FALSE;
}

long ReadLongPropertyById(IUIComponent* component, long id, long fallback) {
    const UIObjectPtr<IUIProperty> property = PropertiesOf(component);
    if (!property) return fallback;
    _variant_t value;
    if (FAILED(property->GetProperty2_GlobalPropID(id, &value.GetVARIANT()))) return fallback;
    _variant_t converted;
    // Values are coerced, not just type-checked: VARIANT_TRUE reads as -1 and an empty variant as
    // 0, while a number too large for a long fails and gives the fallback.
    if (FAILED(::VariantChangeType(&converted.GetVARIANT(), &value.GetVARIANT(), 0, VT_I4))) return fallback;
    return V_I4(&converted);
}

bool DrawSkinRender(IUIComponent* asking, const wchar_t* skinClass, const wchar_t* renderId, HDC dc,
                    const RECT& rect) {
    IUIComponent* found = _UI_Utils::SysGetUIComponent(asking, 0, skinClass, renderId);
    if (!found) return false;
    // Adopts the reference from the look-up, so the early return below releases the component too.
    // The render is declared after it and therefore goes first.
    const UIObjectPtr<IUIComponent> component(found, false);
    void* raw = nullptr;
    if (FAILED(component->QueryInterface(UIID_Render, &raw)) || !raw) return false;
    const UIObjectPtr<IUIRender> render(static_cast<IUIRender*>(raw), false);
    render->Draw(dc, 0, 0, &rect, 0);
    return true;
}

void DrawImageAt(HDC dc, Gdiplus::Image* image, int x, int y) {
    if (!dc || !image) return;
    Gdiplus::Graphics graphics(dc);
    // The size in pixels is passed explicitly because the GDI+ overload without one scales the
    // image by its own resolution against that of the DC.
    graphics.DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

// Both modes stay on the graphics object, so they also govern whatever is drawn with it
// afterwards.
void UsePixelCopies(Gdiplus::Graphics& graphics) {
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

bool DrawThreePieces(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* left, Gdiplus::Bitmap* centre,
                     Gdiplus::Bitmap* right, const RECT& box) {
    const int height = box.bottom - box.top;
    const int leftWidth = left ? static_cast<int>(left->GetWidth()) : 0;
    const int rightWidth = right ? static_cast<int>(right->GetWidth()) : 0;
    if (left) {
        const int h = static_cast<int>(left->GetHeight());
        // Half the spare height goes above the piece: a box 30 high and a piece 20 high give an
        // offset of 5. A piece 40 high gives -5 and sticks out on both sides.
        graphics.DrawImage(left, box.left, box.top + (height - h) / 2, leftWidth, h);
    }
    if (right) {
        const int h = static_cast<int>(right->GetHeight());
        graphics.DrawImage(right, box.right - rightWidth, box.top + (height - h) / 2, rightWidth, h);
    }
    if (centre) {
        // The room is what the side pieces leave over. With a box from 0 to 100, a left piece of
        // 10 and a right piece of 15, it starts at 10 and is 75 wide.
        const Gdiplus::Rect room(box.left + leftWidth, box.top, box.right - rightWidth - (box.left + leftWidth),
                                 height);
        // The side pieces are already painted at this point; false tells the caller that the
        // middle is still uncovered.
        if (room.Width <= 0) return false;
        const int w = static_cast<int>(centre->GetWidth());
        const int h = static_cast<int>(centre->GetHeight());
        // A room no larger than the piece in both directions takes the plain draw; growing in
        // either direction needs the wrap mode below, since filtering at the border would
        // otherwise blend with pixels outside the image.
        if (room.Width <= w && room.Height <= h) {
            graphics.DrawImage(centre, room);
        } else {
            // Stretched with its edges tiled, so that they do not fade out.
            Gdiplus::ImageAttributes tiling;
            tiling.SetWrapMode(Gdiplus::WrapModeTile, Gdiplus::Color(0xFF000000), TRUE);
            // If the draw with attributes fails, the piece is still painted by the plain stretch.
            if (graphics.DrawImage(centre, room, 0, 0, w, h, Gdiplus::UnitPixel, &tiling) != Gdiplus::Ok)
                graphics.DrawImage(centre, room);
        }
    }
    // Tells whether a piece was given, not whether GDI+ managed to draw it.
    return left || right || centre;
}

std::wstring ReadStringPropertyById(IUIComponent* component, long id) {
    const UIObjectPtr<IUIProperty> property = PropertiesOf(component);
    if (!property) return std::wstring();
    _variant_t value;
    if (FAILED(property->GetProperty2_GlobalPropID(id, &value.GetVARIANT()))) return std::wstring();
    _variant_t converted;
    if (FAILED(::VariantChangeType(&converted.GetVARIANT(), &value.GetVARIANT(), 0, VT_BSTR)) ||
        !V_BSTR(&converted))
        return std::wstring();
    // Built from the BSTR's stored length, so characters after an embedded zero are kept.
    return std::wstring(V_BSTR(&converted), ::SysStringLen(V_BSTR(&converted)));
}

}  // namespace core

HRESULT SetUIPropertyById(IUIComponent* component, long id, long value) {
    return core::SetPropertyById(component, id, core::IntegerVariant(VT_I4, value));
}

HRESULT SetUIPropertyByIdBool(IUIComponent* component, long id, bool value) {
    return core::SetPropertyById(component, id, core::IntegerVariant(VT_BOOL, value ? 1 : 0));
}

HRESULT SetUIPropertyByIdShort(IUIComponent* component, long id, short value) {
    return core::SetPropertyById(component, id, core::IntegerVariant(VT_I2, value));
}

HRESULT SetMenuXmlProperty(IUIComponent* component, const wchar_t* path) {
    // Checked before the string is built, so a component without properties costs no allocation.
    // SetPropertyById then queries the interface again for itself.
    if (!core::PropertiesOf(component)) return STG_E_INVALIDPARAMETER;
    const _variant_t v(path ? path : L"");
    return core::SetPropertyById(component, 171, v);
}

HRESULT SetAutoSizeProperty(IUIComponent* component, VARIANT& value) {
    // The argument is cleared on every path, the throwing one included.
    struct ClearOnExit {
        VARIANT& v;
        ~ClearOnExit() { VariantClear(&v); }
    } clear{value};
    const UIObjectPtr<IUIProperty> property = core::PropertiesOf(component);
    if (!property) return STG_E_INVALIDPARAMETER;
    // The component is given a separate copy, which leaves the caller's variant free to be cleared
    // independently.
    _variant_t copy;
    const HRESULT hr = VariantCopy(&copy, &value);
    kt::ThrowIfFailed(hr);
    return property->SetProperty(L"AutoSize", copy);
}

bool IsCommand(const CommandRecord* record, const wchar_t* id) {
    if (!record || !record->stringId || !id) return false;
    const wchar_t* a = record->stringId;
    for (; *a && *id; ++a, ++id)
        if (Fold(*a) != Fold(*id)) return false;
    // The loop stops at the end of the shorter string, so both must have ended: "file" against
    // "FILE.OPEN" stops at the dot and is no match.
    return *a == 0 && *id == 0;
}

bool IsCommandPrefix(const wchar_t* prefix, const CommandRecord* record) {
    if (!prefix || !record || !record->stringId) return false;
    const wchar_t* id = record->stringId;
    // Running out of ID before the prefix ends is a mismatch. An empty prefix never enters the
    // loop and matches any record that has an ID.
    for (; *prefix; ++prefix, ++id)
        if (!*id || Fold(*id) != Fold(*prefix)) return false;
    return true;
}

// The casts to short restore the sign that HIWORD and LOWORD drop: a high word of 0xFF88 becomes a
// delta of -120, and coordinates left of or above the primary monitor stay negative.
MouseWheelEventArgs::MouseWheelEventArgs(WPARAM w, LPARAM l) noexcept
    : wParam(static_cast<DWORD>(w)),
      lParam(static_cast<DWORD>(l)),
      keyState(LOWORD(w)),
      delta(static_cast<short>(HIWORD(w))),
      x(static_cast<short>(LOWORD(l))),
      y(static_cast<short>(HIWORD(l))) {}

// Whatever si held before is lost, so fields must be filled in after this call. The Windows scroll
// calls need cbSize to be set.
SCROLLINFO& InitScrollInfo(SCROLLINFO& si) noexcept {
    si = SCROLLINFO{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = SIF_ALL;
    return si;
}

namespace core {

bool IsPastDragThreshold(POINT from, POINT to) noexcept {
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // Squaring removes the sign, so both directions count alike. With a threshold of 4, a move of
    // -4 gives 16 >= 16 and starts a drag, while 3 gives 9 and does not.
    return dx * dx >= cx * cx || dy * dy >= cy * cy;
}

// Only computes a position; the caller applies it to the bar. The limit is passed separately
// because, with a page size set, a bar cannot scroll as far as nMax.
int ScrollCodePosition(int code, const SCROLLINFO& si, int limit) noexcept {
    const int min = si.nMin;
    const int page = static_cast<int>(si.nPage);
    // Integer division: a page of 100 gives a line of 10, while pages below 20, zero included,
    // give 1.
    const int line = page / 10 > 1 ? page / 10 : 1;
    int p = si.nPos;
    switch (code) {
    case SB_LINEUP:
        if (p > min) p -= line;
        break;
    case SB_LINEDOWN:
        if (p < limit) p += line;
        break;
    case SB_PAGEUP:
        if (p > min) p = p - page > min ? p - page : min;
        break;
    case SB_PAGEDOWN:
        // With position 80, page 50 and limit 100, the sum of 130 is cut to 100.
        if (p < limit) p = p + page < limit ? p + page : limit;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Taken as it stands, so the caller must have fetched si with the track position included,
        // as SIF_ALL does.
        p = si.nTrackPos;
        break;
    case SB_TOP:
        p = min;
        break;
    case SB_BOTTOM:
        p = limit;
        break;
    default:
        break;
    }
    return p;
}

}  // namespace core

void DestroyChildComponent(UIObjectPtr<IUIComponent>& component) {
    if (!component) return;
    // The held reference keeps the object alive until DestroyComponent has returned; only then is
    // it given up.
    component->DestroyComponent();
    component.Release();
}

void DestroyChildComponent(IUIComponent*& component) {
    IUIComponent* c = component;
    if (!c) return;
    // Cleared before the destruction starts, so code that runs during it and looks at the caller's
    // variable finds null and cannot destroy the component twice.
    component = nullptr;
    c->DestroyComponent();
    c->Release();
}

HWND GetComponentHWND(IUIComponent* component) {
    if (!component) return nullptr;
    HWND hwnd = nullptr;
    if (FAILED(component->GetHWND(&hwnd))) return nullptr;
    return hwnd;
}

HWND GetComponentOrHostHWND(IUIComponent* component) { return CUICallHelper(component).get_Hwnd(); }

namespace core {

std::wstring WindowText(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return std::wstring();
    const int n = ::GetWindowTextLengthW(hwnd);
    // One character more than the reported length, because GetWindowTextW counts the terminator in
    // its buffer size.
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd, &text[0], n + 1);
    // The reported length may exceed the real one, and the text can change between the two calls,
    // so the string is cut to what was actually copied; a failure leaves it empty.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace core

namespace core {

RECT ClampWidthToScreen(RECT rc, LONG screenWidth) noexcept {
    if (rc.right - rc.left > screenWidth) rc.right = screenWidth - rc.left;
    return rc;
}

RECT ClampWidthToVirtualScreen(const RECT& rc) {
    const RECT screen = MultiMonitor::GetVirtualScreenRect();
    // The width must be right minus left, since the virtual screen's left edge is negative when a
    // monitor stands left of the primary one.
    return ClampWidthToScreen(rc, screen.right - screen.left);
}

}  // namespace core

// ---------------------------------------------------------------------------
// CResImageObjectPtr

CResImageObjectPtr::CResImageObjectPtr() { Create(); }

CResImageObjectPtr::CResImageObjectPtr(const CResImageObjectPtr& other) {
    if (Create()) CopyImageFrom(other);
}

CResImageObjectPtr& CResImageObjectPtr::operator=(const CResImageObjectPtr& other) {
    // Self-assignment has to be skipped: Create drops the held object, and the image to copy from
    // would go with it.
    if (this != &other && Create()) CopyImageFrom(other);
    return *this;
}

CResImageObjectPtr::~CResImageObjectPtr() {
    // The image resource is given up while the object is still held, as Release may end the
    // object's life.
    if (m_holder.p) m_holder.p->ReleaseResource();
    Release();
}

// The old object is released even when no new one could be made, and the assigned record is reset
// along with it.
bool CResImageObjectPtr::Create() {
    CResImageObject* made = CResImageObject::_CreateInstance();
    Release();
    m_holder.p = made;
    return made != nullptr;
}

void CResImageObjectPtr::CopyImageFrom(const CResImageObjectPtr& other) {
    if (!m_holder.p || !other.m_holder.p) return;
    m_holder.p->SetImage(other.m_holder.p->GetSkinID(), other.m_holder.p->GetImageFile(), false,
                         other.m_holder.p->IsColorized());
    // Copied after Create, which has just reset the record; the source may be marked as assigned
    // without having loaded an image.
    m_holder.assigned = other.m_holder.assigned;
}

// The caller owns the added reference and must release it; Raw and operator-> lend the pointer
// without one.
CResImageObject* CResImageObjectPtr::Get() const {
    if (m_holder.p) m_holder.p->AddRef();
    return m_holder.p;
}

void CResImageObjectPtr::Release() noexcept {
    CResImageObject* p = m_holder.p;
    // The holder is emptied before the object is released, so it never points to an object that
    // may be gone.
    m_holder = CResImageHolder{nullptr, FALSE};
    if (p) p->Release();
}

HRESULT CResImageObjectPtr::SetImage(const wchar_t* path, bool reload, bool colorize) {
    if (!m_holder.p) return E_POINTER;
    const HRESULT hr = m_holder.p->SetImage(path, reload, colorize);
    // Recorded even when the load failed: it means that an image was given, and hr tells whether
    // it loaded.
    m_holder.assigned = TRUE;
    return hr;
}

// ---------------------------------------------------------------------------
// UI core

namespace core {

ISysMenuStack* MenuStack() {
    IUICore* ui = GetUICoreInstance();
    void* service = nullptr;
    if (!ui || FAILED(ui->QueryService(UIID_SysMenuStack, &service)) || !service) return nullptr;
    auto* stack = static_cast<ISysMenuStack*>(service);
    // Drops the reference that QueryService added, so callers must not release the result.
    stack->Release();  // the stack lives as long as the process
    return stack;
}

long MapCommandId(const wchar_t* stringId) {
    IUICore* ui = GetUICoreInstance();
    long id = 0;
    if (!ui || FAILED(ui->MapCommandId(stringId, &id))) return 0;
    return id;
}

}  // namespace core

LRESULT SendUIMessageBag(IUIComponent* target, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!target) return 0;
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return 0;
    XParamSetuiMsg(bag, msg);
    XParamSetwParam(bag, wParam);
    XParamSetlParam(bag, lParam);
    // The message number travels both as an argument and inside the bag. The handler's answer is
    // read from this same bag, so the read must follow the send.
    target->UISendMessage(msg, bag.get());
    return static_cast<LRESULT>(XParamGetlResult(bag));
}

