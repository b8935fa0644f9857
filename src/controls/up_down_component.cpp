/*
 * Leaves counting to the system up-down control and paints its two arrows from images. Mouse
 * messages set state_, one entry per arrow; each handler ends with Invalidate, and UIDrawClient
 * then uses the state as an index into images_. Properties either go to the control as messages
 * and style bits or fill images_. Step and the two range limits have no copy in the component, so
 * they must arrive once the window exists. Gaps in images_ are filled from the class skin values
 * when creation finishes.
 */
#include "controls/up_down_component.h"

#include <windowsx.h>
#include <gdiplus.h>

#include <cwchar>

#include "core/creation_timing.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "vuruzo/image.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CUpDownComponent, L"UpDownComponent");
IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CUpDownComponent);

// Rows follow Arrow and columns follow ArrowState, the same indexes as images_ and
// ClassSkin::images, so reordering either enum means reordering this table. "Down" is the pressed
// picture, "UnDown" the normal one.
const wchar_t* const CUpDownComponent::kImageNames[2][kStates] = {
    {L"UpLeftDownImage", L"UpLeftUnDownImage", L"UpLeftHotImage", L"UpLeftDisableImage"},
    {L"DownRightDownImage", L"DownRightUnDownImage", L"DownRightHotImage", L"DownRightDisableImage"},
};

void CUpDownComponent::BuildPropertyMap() {
    using C = CUpDownComponent;
    // The template arguments tie each name to one style bit or one images_ slot; a mismatched pair
    // still compiles and puts the picture in another state.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(503, L"Step", &C::GetStep, &C::SetStep, true)
        .Named(320, L"LowRange", &C::GetLowRange, &C::SetLowRange, true)
        .Named(219, L"HighRange", &C::GetHighRange, &C::SetHighRange, true)
        .Named(9, L"AlignLeft", &C::GetStyle<UDS_ALIGNLEFT>, &C::SetStyle<UDS_ALIGNLEFT>)
        .Named(11, L"AlignRight", &C::GetStyle<UDS_ALIGNRIGHT>, &C::SetStyle<UDS_ALIGNRIGHT>)
        .Named(18, L"ArrowKeys", &C::GetStyle<UDS_ARROWKEYS>, &C::SetStyle<UDS_ARROWKEYS>)
        .Named(21, L"AutoBuddy", &C::GetStyle<UDS_AUTOBUDDY>, &C::SetStyle<UDS_AUTOBUDDY>)
        .Named(235, L"Horz", &C::GetStyle<UDS_HORZ>, &C::SetStyle<UDS_HORZ>)
        .Named(250, L"Hottrack", &C::GetStyle<UDS_HOTTRACK>, &C::SetStyle<UDS_HOTTRACK>)
        .Named(380, L"NoThousands", &C::GetStyle<UDS_NOTHOUSANDS>, &C::SetStyle<UDS_NOTHOUSANDS>)
        .Named(466, L"SetBuddyInt", &C::GetStyle<UDS_SETBUDDYINT>, &C::SetStyle<UDS_SETBUDDYINT>)
        .Named(605, L"Wrap", &C::GetStyle<UDS_WRAP>, &C::SetStyle<UDS_WRAP>)
        .Named(576, L"UpLeftDownImage", &C::GetImagePath<kFirst, kPressed>, &C::SetImagePath<kFirst, kPressed>)
        .Named(578, L"UpLeftUnDownImage", &C::GetImagePath<kFirst, kNormal>, &C::SetImagePath<kFirst, kNormal>)
        .Named(577, L"UpLeftHotImage", &C::GetImagePath<kFirst, kHot>, &C::SetImagePath<kFirst, kHot>)
        .Named(126, L"DownRightDownImage", &C::GetImagePath<kSecond, kPressed>, &C::SetImagePath<kSecond, kPressed>)
        .Named(128, L"DownRightUnDownImage", &C::GetImagePath<kSecond, kNormal>,
               &C::SetImagePath<kSecond, kNormal>)
        .Named(127, L"DownRightHotImage", &C::GetImagePath<kSecond, kHot>, &C::SetImagePath<kSecond, kHot>)
        .Named(575, L"UpLeftDisableImage", &C::GetImagePath<kFirst, kDisabled>, &C::SetImagePath<kFirst, kDisabled>)
        .Named(125, L"DownRightDisableImage", &C::GetImagePath<kSecond, kDisabled>,
               &C::SetImagePath<kSecond, kDisabled>)
        .FinishWindow();
}

std::vector<core::ClassSkinValue> CUpDownComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values;
    for (int arrow = 0; arrow < 2; ++arrow)
        for (int state = 0; state < kStates; ++state) values.emplace_back(kImageNames[arrow][state], s.images[arrow][state]);
    return values;
}

CUpDownComponent::CUpDownComponent() = default;

// ---------------------------------------------------------------------------
// Properties

long CUpDownComponent::SetStep(VARIANT value) {
    // The value is the control's radix, for which UDM_SETBASE takes 10 or 16. Converting into a
    // local first leaves the control untouched when the conversion fails.
    unsigned long base = 0;
    const long hr = core::PropSetUI4(base, value);
    if (FAILED(hr)) return hr;
    if (m_hWnd) SetBase(static_cast<int>(base));
    return S_OK;
}

long CUpDownComponent::SetLowRange(VARIANT value) {
    long lower = 0;
    const long hr = core::PropSetI4(lower, value);
    if (FAILED(hr)) return hr;
    // UDM_SETRANGE carries both limits, so the other one is read back and sent again: with 0..100
    // set, a low value of 10 sends 10..100.
    SendRange(static_cast<int>(lower), Range().second);
    return S_OK;
}

long CUpDownComponent::SetHighRange(VARIANT value) {
    long upper = 0;
    const long hr = core::PropSetI4(upper, value);
    if (FAILED(hr)) return hr;
    SendRange(Range().first, static_cast<int>(upper));
    return S_OK;
}

// The image accessors are templates defined in this source file, so other source files cannot
// instantiate them; BuildPropertyMap names the instantiations in use.
template <int A, int S>
long CUpDownComponent::GetImagePath(VARIANT* out) {
    const CResImageObject* image = images_[A][S].Raw();
    return core::PropGetString(image ? image->GetImageFile() : L"", out);
}

template <int A, int S>
long CUpDownComponent::SetImagePath(VARIANT value) {
    // Just a plain VT_BSTR counts as a path. A number or VT_EMPTY gives null, which clears the
    // slot and still answers S_OK.
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    images_[A][S].SetImage(core::OrEmpty(path), false, m_bColorize != FALSE);
    return S_OK;
}

// Without a window the setters of these three drop the value, so it has to be held back. Another
// property with the same need belongs both here and in IsHeldAtCreation.
BOOL CUpDownComponent::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    if (!name) return FALSE;
    for (const wchar_t* delayed : {L"Step", L"LowRange", L"HighRange"})
        if (std::wcscmp(name, delayed) == 0) return TRUE;
    return FALSE;
}

bool CUpDownComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    if (!name) return false;
    for (const wchar_t* delayed : {L"step", L"lowrange", L"highrange"})
        if (_wcsicmp(name, delayed) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------
// The control

std::pair<int, int> CUpDownComponent::Range() const {
    if (!m_hWnd) return {0, 0};
    const DWORD range = static_cast<DWORD>(::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0));
    // The cast to short restores the sign before widening: 0xFFF60064 reads as lower -10, upper
    // 100.
    return {static_cast<short>(HIWORD(range)), static_cast<short>(LOWORD(range))};
}

// Each limit is cut to 16 bits, so 40000 arrives as -25536; wider limits need kCmdSetRange32. The
// upper limit goes in the low word, which Range relies on when it unpacks.
void CUpDownComponent::SendRange(int lower, int upper) {
    if (m_hWnd) ::SendMessageW(m_hWnd, UDM_SETRANGE, 0, MAKELONG(upper, lower));
}

// Asks the window each time because OnEvent does not handle WM_ENABLE; a change reaches state_ at
// the next handled mouse message.
bool CUpDownComponent::IsDisabled() const {
    return m_hWnd && (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_DISABLED) != 0;
}

// The halves meet without gap or overlap, and as PtInRect leaves out the right and bottom edges,
// the split line belongs to the second arrow. A height of 21 splits at 11, giving 11 rows and 10;
// a width of 21 splits at 10, giving 10 columns and 11.
RECT CUpDownComponent::ArrowRect(Arrow arrow) const {
    RECT client{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    RECT rc = client;
    if (m_hWnd && (::GetWindowLongW(m_hWnd, GWL_STYLE) & UDS_HORZ)) {
        const LONG split = client.left + (client.right - client.left) / 2;
        (arrow == kFirst ? rc.right : rc.left) = split;
    } else {
        // An odd height gives the extra row to the first arrow.
        const LONG split = client.top + (client.bottom - client.top + 1) / 2;
        (arrow == kFirst ? rc.bottom : rc.top) = split;
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CUpDownComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Meaningful just for the move and button messages. The macros keep the sign, needed because a
    // captured mouse can report negative coordinates.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    // The control never moves the mouse states nor paints itself.
    case WM_MOUSEMOVE: OnMouseMove(pt); return result = 0, A::Handled;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: OnButton(e.msg, pt); return result = 0, A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return result = 0, A::Handled;
    case UIMSG_CREATE_FINISHED: OnCreateFinished(); return result = 0, A::Handled;
    default: return A::Default;
    }
}

void CUpDownComponent::OnMouseMove(POINT pt) {
    if (IsDisabled()) {
        SetBoth(kDisabled);
    } else {
        const RECT first = ArrowRect(kFirst);
        const RECT second = ArrowRect(kSecond);
        // A pressed arrow under the pointer stays pressed, since neither branch then applies.
        // Dragging from it onto the other arrow makes it normal and the other one hot.
        if (::PtInRect(&first, pt) && state_[kFirst] != kPressed) {
            state_[kFirst] = kHot;
            state_[kSecond] = kNormal;
        } else if (::PtInRect(&second, pt) && state_[kSecond] != kPressed) {
            state_[kFirst] = kNormal;
            state_[kSecond] = kHot;
        }
        // A leave request is used up by the WM_MOUSELEAVE it produces, so each move asks again;
        // without it an arrow would stay hot after the pointer has gone.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
    Invalidate(FALSE);
}

void CUpDownComponent::OnButton(UINT msg, POINT pt) {
    // The control spins and notifies as usual.
    DefaultWindowProc();
    // Tested after the control has run, because its notifications can lead the parent to disable
    // it.
    if (IsDisabled()) {
        SetBoth(kDisabled);
    } else {
        const int inside = msg == WM_LBUTTONDOWN ? kPressed : kHot;
        // A release clears both arrows first, so one pressed earlier does not stay down when the
        // button comes up elsewhere. Pressing the first and releasing over the second ends as
        // normal, hot.
        if (msg == WM_LBUTTONUP) SetBoth(kNormal);
        const RECT first = ArrowRect(kFirst);
        const RECT second = ArrowRect(kSecond);
        if (::PtInRect(&first, pt))
            state_[kFirst] = inside;
        else if (::PtInRect(&second, pt))
            state_[kSecond] = inside;
    }
    Invalidate(FALSE);
}

void CUpDownComponent::OnMouseLeave() {
    SetBoth(IsDisabled() ? kDisabled : kNormal);
    Invalidate(FALSE);
}

void CUpDownComponent::OnCreateFinished() {
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CUpDownComponent::DispatchEvent", __LINE__);
    if (IsDisabled()) SetBoth(kDisabled);
    // Runs this late so that images set during creation take precedence over the class values.
    FillMissingImages();
    Invalidate(FALSE);
}

void CUpDownComponent::FillMissingImages() {
    const ClassSkin& skin = ClassSkinStatics();
    for (int arrow = 0; arrow < 2; ++arrow)
        for (int state = 0; state < kStates; ++state) {
            CResImageObjectPtr& image = images_[arrow][state];
            // HasImage is tested as well as the pointer, so a slot whose object holds no image
            // also gets the class value.
            if (image.Raw() && image->HasImage()) continue;
            image.SetImage(core::OrEmpty(skin.images[arrow][state]), false, m_bColorize != FALSE);
        }
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CUpDownComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !m_hWnd) return S_OK;
    const auto bitmapOf = [this](Arrow arrow) -> Gdiplus::Bitmap* {
        // state_ is used unchecked as an index, so it must stay within 0 to 3. The bitmap still
        // belongs to the image object and is not freed here.
        const CResImageObject* image = images_[arrow][state_[arrow]].Raw();
        return image ? image->GetImage() : nullptr;
    };
    Gdiplus::Bitmap* first = bitmapOf(kFirst);
    // Without the first arrow's image neither arrow is drawn.
    if (!first) return S_OK;
    Gdiplus::Graphics graphics(dc);
    core::UsePixelCopies(graphics);
    const auto draw = [&](Gdiplus::Bitmap* image, const RECT& rc) {
        // Drawing into a rectangle stretches the picture to fill the arrow's half, whatever its
        // own size.
        graphics.DrawImage(image, Gdiplus::RectF(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                                                 static_cast<Gdiplus::REAL>(rc.right - rc.left),
                                                 static_cast<Gdiplus::REAL>(rc.bottom - rc.top)));
    };
    draw(first, ArrowRect(kFirst));
    if (Gdiplus::Bitmap* second = bitmapOf(kSecond)) draw(second, ArrowRect(kSecond));
    return S_OK;
}

HRESULT CUpDownComponent::OnResetSkin() {
    // The base class goes first, as the reloads below depend on its work. Its result is the one
    // returned. Pictures taken from the class values reload from the path stored at creation; the
    // class values are not read again.
    const HRESULT hr = CWindowComponentBase::OnResetSkin();
    for (auto& arrow : images_)
        for (CResImageObjectPtr& image : arrow) {
            if (!image.Raw()) continue;
            image->SetSkinID(0);
            // The path resolves in the theme now applied.
            if (*image->GetImageFile()) image->Reload(false);
        }
    return hr;
}
