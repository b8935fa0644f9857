/*
 * Shows one frame of an image strip with a caption beside it and sends the host a WM_COMMAND when
 * a press is released inside the button. The mouse handlers keep the pressed flag, FrameIndex
 * turns it and the hot and enabled states into a frame, and OnDraw paints that frame, the caption
 * and then any highlight. Measuring and drawing share FrameSize, so the automatic width follows
 * the frame that is drawn.
 */
#include "controls/tool_bar_button.h"

#include <windowsx.h>
#include <gdiplus.h>

#include "core/highlight_properties.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/ui_object_ptr.h"
#include "core/xparam_access.h"
#include "vuruzo/image.h"

IMPLEMENT_UI_COMPONENT_CLASS(CToolBarButton, L"toolbarbutton");

void CToolBarButton::BuildPropertyMap() {
    using C = CToolBarButton;
    core::PropertyMapBuilder builder(*GetStaticPropertyMap2(), kPropertyBlock);
    builder.Named(259, L"Image", &C::GetImage, &C::SetImage)
        .Named(76, L"Check", &C::GetCheck, &C::SetCheck)
        .Named(269, L"ImageTextSpace", &C::GetImageTextSpace, &C::SetImageTextSpace)
        .Named(396, L"Order", &C::GetOrder, &C::SetOrder)
        .Named(631, L"MenuImage", &C::GetMenuImage, &C::SetMenuImage)
        .Named(632, L"MenuImageLeft", &C::GetMenuImageLeft, &C::SetMenuImageLeft)
        .Named(62, L"ButtonImageAlignX", &C::GetAlignX, &C::SetAlignX)
        .Named(63, L"ButtonImageAlignY", &C::GetAlignY, &C::SetAlignY);
    core::AddHighlightProperties<C>(builder).FinishWindowless();
}

core::CommandTable<CToolBarButton> CToolBarButton::Commands() {
    using C = CToolBarButton;
    static const core::CommandEntry<C> entries[] = {
        {kCmdGetState, &C::CmdGetState, STG_E_INVALIDPARAMETER},
        {kCmdSetChecked, &C::CmdSetChecked, STG_E_INVALIDPARAMETER},
    };
    return entries;
}

CToolBarButton::CToolBarButton() {
    m_rcComponent = RECT{0, 0, 32, 32};
    m_bStoredFlag = TRUE;
}

// ---------------------------------------------------------------------------
// Properties

long CToolBarButton::GetImage(VARIANT* out) {
    const CResImageObject* image = image_.Raw();
    return core::PropGetString(image ? image->GetImageFile() : L"", out);
}

long CToolBarButton::SetImage(VARIANT value) {
    const wchar_t* path = V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr;
    image_.SetImage(core::OrEmpty(path), false, false);
    RECT content{};
    // With automatic sizing a new image can change the content's size, so the rectangle is rebuilt
    // from its unchanged top left corner. Otherwise a repaint is enough.
    if (m_bAutoSize && CalcForegroundRect(content)) {
        RECT rc{m_rcComponent.left, m_rcComponent.top, m_rcComponent.left + (content.right - content.left),
                m_rcComponent.top + (content.bottom - content.top)};
        UISetRect(&rc, TRUE);
    } else {
        InvalidateHost(TRUE);
    }
    return S_OK;
}

long CToolBarButton::SetCheck(VARIANT value) {
    unsigned long style = 0;
    const long hr = core::PropSetUI4(style, value);
    if (FAILED(hr)) return hr;
    // Replaces only the bits under kCheckStyleMask and keeps the rest of the state. A value that
    // fails to convert has already returned above.
    state_ = (state_ & ~static_cast<unsigned long>(kCheckStyleMask)) | (style & kCheckStyleMask);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Commands

HRESULT CToolBarButton::CmdGetState(const IXParamPtr& bag) {
    xparam::SetULong(bag, L"state", state_);
    return S_OK;
}

HRESULT CToolBarButton::CmdSetChecked(const IXParamPtr& bag) {
    // The bag's "state" is read as a flag here, not as a state word: any non-zero value sets
    // kChecked, and the other bits stay.
    if (xparam::GetULong(bag, L"state"))
        state_ |= kChecked;
    else
        state_ &= ~static_cast<unsigned long>(kChecked);
    InvalidateHost(FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Layout

int CToolBarButton::FrameIndex() const noexcept {
    // The order is the precedence: disabled wins over pressed, and pressed over hot. The result is
    // the frame's position in the strip, counted from the left.
    if (!IsEnable()) return 3;
    if (m_bPressed) return 2;
    return m_bHot ? 1 : 0;
}

SIZE CToolBarButton::FrameSize() const {
    const CResImageObject* image = image_.Raw();
    // The frames lie side by side, so only the width is divided. A size of 0 by 0 stands for no
    // image, which FrameRect tests for.
    if (!image || !image->HasImage()) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(image->GetWidth() / kFrames), static_cast<LONG>(image->GetHeight())};
}

RECT CToolBarButton::FrameRect() const {
    const SIZE frame = FrameSize();
    if (frame.cx == 0 && frame.cy == 0) return RECT{};
    const RECT& rc = m_rcComponent;
    // Places a length between two edges: 1 centres, 2 aligns to the far edge, anything else to the
    // near one. For 16 pixels between 0 and 32 that gives 8, 16 and 0.
    const auto place = [](long align, LONG from, LONG to, LONG size) {
        switch (align) {
        case 1: return (from + to - size) / 2;
        case 2: return to - size;
        default: return from;
        }
    };
    const LONG x = place(alignX_, rc.left, rc.right, frame.cx);
    const LONG y = place(alignY_, rc.top, rc.bottom, frame.cy);
    return RECT{x, y, x + frame.cx, y + frame.cy};
}

BOOL CToolBarButton::OnCalcForegroundRect(RECT& rect) {
    // Measuring happens outside painting, so a screen DC stands in; the button's font is selected
    // because the text width depends on it.
    const WTL::CClientDC screen(nullptr);
    RECT measured{0, 0, GetWidth(), GetHeight()};
    if (!m_strCaption.empty() && !screen.IsNull()) {
        const WTL::CSelectObject font(screen.m_hDC, GetCurrentFont());
        ::DrawTextW(screen, m_strCaption.c_str(), -1, &measured, m_uTextFormat | DT_CALCRECT);
        // The gap counts only when there is text to set apart.
        measured.right += imageTextSpace_;
    } else {
        measured.left = measured.right = 0;
    }
    const CResImageObject* image = image_.Raw();
    const LONG imagePart = image && image->HasImage() ? FrameSize().cx : kImagelessWidth;
    // Text 40 wide, a gap of 4 and a frame of 16 give a width of 60. The height is the button's
    // present one, not the text's.
    rect = RECT{0, 0, measured.right + imagePart - measured.left, GetHeight()};
    return TRUE;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CToolBarButton::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    case WM_LBUTTONDOWN: OnLButtonDown(pt); break;
    case WM_LBUTTONUP: OnLButtonUp(pt); break;
    default: break;
    }
    // Then the highlight effect's (its blink timer), then the base's.
    BOOL handled = FALSE;
    const HRESULT hr =
        CUIComponentHighlight::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam, e.lParam, &result, &handled);
    // The button's own mouse handling does not mark a message as handled; only the highlight
    // effect can do that.
    return SUCCEEDED(hr) && handled ? A::Handled : A::Default;
}

void CToolBarButton::OnLButtonDown(POINT pt) {
    const BOOL inside = ::PtInRect(&m_rcComponent, pt);
    // Repaints only when the state changes. A press outside the button clears a pressed state that
    // was still set.
    if (inside == m_bPressed) return;
    m_bPressed = inside;
    InvalidateHost(FALSE);
}

void CToolBarButton::OnLButtonUp(POINT pt) {
    // A release counts only after a press that began on the button, so dragging onto it from
    // elsewhere sends nothing.
    if (!m_bPressed) return;
    // The release ends an auto-cancel highlight even when the pointer has left the button and no
    // command follows.
    if (IsHighlightShown() && GetAutoCancel()) SetHighlight(false);
    m_bPressed = FALSE;
    InvalidateHost(FALSE);
    if (::PtInRect(&m_rcComponent, pt)) SendCommand();  // last: the host may destroy the button
}

void CToolBarButton::SendCommand() {
    const HWND host = m_hHostWnd;
    if (!host) return;
    // Holds a reference across the send, so the object outlives a host that drops the button in
    // its handler.
    const UIObjectPtr<IUIComponent> self(SelfComponent());
    ::SendMessageW(host, WM_COMMAND, MAKEWPARAM(m_wID, 0), 0);
}

// ---------------------------------------------------------------------------
// Painting

void CToolBarButton::OnDraw(WTL::CDC& dc, HRGN) {
    if (dc.IsNull()) return;
    RECT text = m_rcComponent;
    if (Gdiplus::Bitmap* bitmap = image_.Raw() ? image_->GetImage() : nullptr) {
        const SIZE frame = FrameSize();
        const RECT at = FrameRect();
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        // The source offset selects the frame: with frames 16 wide, the pressed frame 2 starts at
        // x = 32.
        graphics.DrawImage(bitmap, Gdiplus::Rect(at.left, at.top, frame.cx, frame.cy), FrameIndex() * frame.cx, 0,
                           frame.cx, frame.cy, Gdiplus::UnitPixel);
        text.left += frame.cx + imageTextSpace_;
    }
    UINT format = m_uTextFormat;
    // Vertical alignment needs DT_SINGLELINE to take effect; without it the flag is removed, so
    // the caption may run over several lines.
    if (format & (DT_VCENTER | DT_BOTTOM))
        format |= DT_SINGLELINE;
    else
        format &= ~static_cast<UINT>(DT_SINGLELINE);
    // The start offsets are margins from the edge the text is aligned to, so right-aligned text is
    // inset from the right and bottom-aligned text from below.
    if (format & DT_RIGHT)
        text.right -= m_nTextStartX;
    else
        text.left += m_nTextStartX;
    if (format & DT_BOTTOM)
        text.bottom -= m_nTextStartY;
    else
        text.top += m_nTextStartY;
    if (!m_strCaption.empty()) ::DrawTextW(dc, m_strCaption.c_str(), -1, &text, format);
    // Comes last so that the effect lies over both image and caption.
    if (IsHighlightShown()) {
        Gdiplus::Graphics graphics(static_cast<HDC>(dc));
        DrawHighlightEffect(graphics, m_rcComponent, 1);
    }
}
