/*
 * Keeps a list of text fields, each with its own colours, fonts and link, and shows them as one
 * label inside a host window. Commands append or clear fields, but a field has no lines or
 * rectangles until a layout runs, either by command or because the label got a new rectangle.
 * Layout sets the fields in one row or flows them over several lines, and may resize the label.
 * Painting and hit testing then only read the stored lines and rectangles. Mouse moves mark a
 * linked field hot, and a press and release inside the label is sent to the host as WM_COMMAND.
 */
#include "controls/multi_text_label.h"

#include <algorithm>

#include "core/com_error.h"
#include "core/core_services.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/ui_object_ptr.h"
#include "platform/entry_guard.h"

IMPLEMENT_UI_COMPONENT_CLASS(CMultiTextLabel, L"MultiTextLabel");

void CMultiTextLabel::BuildPropertyMap() {
    using C = CMultiTextLabel;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(810, L"MultiHyperLink", &C::GetMultiHyperLink, &C::SetMultiHyperLink)
        .Named(252, L"HyperLink", &C::GetHyperLink, &C::SetHyperLink)
        .Named(811, L"Space", &C::GetSpace, &C::SetSpace)
        .Named(362, L"MultiLine", &C::GetMultiLine, &C::SetMultiLine)
        .Named(391, L"Notify", &C::GetNotify, &C::SetNotify)
        .Named(340, L"MaxWidth", &C::GetMaxWidth, &C::SetMaxWidth)
        .Named(33, L"AutoWidth", &C::GetAutoWidth, &C::SetAutoWidth)
        .Named(34, L"AutoHeight", &C::GetAutoHeight, &C::SetAutoHeight)
        .Named(850, L"LineSpacing", &C::GetLineSpacing, &C::SetLineSpacing)
        .Named(865, L"NotifyOpenUrl", &C::GetNotifyOpenUrl, &C::SetNotifyOpenUrl)
        .ById(816, &C::GetBkImageFile, &C::SetBkImageFile)
        .ImageSettings<C, &C::background_>({820, 818, 817, 819, 821, 822})
        .FinishWindowless();
}

namespace {

using core::PointOf;

// A size measured with DrawTextW(DT_CALCRECT | DT_SINGLELINE).
SIZE MeasureLine(HDC dc, const std::wstring& text) {
    // The result depends on the font selected in the device context, so LayoutFields selects the
    // field's font before it measures.
    RECT r{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A font like `from` with another weight and underline.
void MakeFont(WTL::CFont& font, HFONT from, LONG weight, bool underline) {
    LOGFONTW lf{};
    // GetObjectW answers the full structure size only for a real font; a null or failed one falls
    // back to the default GUI font.
    if (!from || ::GetObjectW(from, sizeof(lf), &lf) != static_cast<int>(sizeof(lf)))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // Weight 0 keeps the source font's weight, so an underlined variant of a bold font stays bold.
    // The underline, in contrast, is overwritten either way.
    if (weight) lf.lfWeight = weight;
    lf.lfUnderline = underline ? TRUE : FALSE;
    font.CreateFontIndirect(&lf);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and properties

CMultiTextLabel::CMultiTextLabel() = default;

CMultiTextLabel::~CMultiTextLabel() = default;

long CMultiTextLabel::GetBkImageFile(VARIANT* out) {
    const wchar_t* file = background_.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CMultiTextLabel::SetBkImageFile(VARIANT value) {
    // Anything but a non-null string counts as an empty name.
    const wchar_t* name = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    background_.SetImage(name, true, m_bColorize != FALSE);
    return S_OK;
}

// A field without an own font for the requested state uses the label's current font. The handle
// stays owned by the field or the label, so callers must not delete it.
HFONT CMultiTextLabel::FieldFont(const MultiTextField& field, bool hot) {
    const WTL::CFont& own = hot ? field.ownHotFont : field.ownFont;
    return !own.IsNull() ? own.m_hObject : GetCurrentFont();
}

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CMultiTextLabel> CMultiTextLabel::Commands() {
    using C = CMultiTextLabel;
    // Adding a field needs the bag for its values. The other two run without one, which is why
    // CmdLayout tests the bag before it writes the rectangle back.
    static const core::CommandEntry<C> entries[] = {
        {kCmdAddField, &C::CmdAddField, STG_E_INVALIDPARAMETER},
        {kCmdClearFields, &C::CmdClearFields, core::kRunsWithoutBag},
        {kCmdLayout, &C::CmdLayout, core::kRunsWithoutBag},
    };
    return entries;
}

// Only appends: the new field is neither drawn nor hit until the next layout gives it lines and
// rectangles.
HRESULT CMultiTextLabel::CmdAddField(const IXParamPtr& bag) {
    MultiTextField field;
    const _bstr_t text = XParamGetText(bag);
    field.text = core::OrEmpty(text);
    const _bstr_t link = xparam::GetStr(bag, L"HyperLink");
    field.link = core::OrEmpty(link);
    field.colour = static_cast<COLORREF>(xparam::GetLong(bag, L"Color"));
    field.hotColour = static_cast<COLORREF>(xparam::GetLong(bag, L"HotColor"));
    const long maxWidth = xparam::GetLong(bag, L"MaxWidth");
    // Widths below 1 become -1, which LayoutOneLine treats as no cap because it is not greater
    // than the width of the ellipsis.
    field.maxWidth = maxWidth >= 1 ? static_cast<int>(maxWidth) : -1;
    field.lineBreak = xparam::GetLong(bag, L"Return") != 0;
    const bool bold = xparam::GetLong(bag, L"Bold") != 0;
    const bool underline = xparam::GetLong(bag, L"Underline") != 0;
    const bool hotUnderline = xparam::GetLong(bag, L"HotFontUnderline") != 0;
    // The label owns every font it makes: they go with the field.
    if (bold || underline) MakeFont(field.ownFont, GetCurrentFont(), bold ? FW_BOLD : 0, underline);
    // Must follow the creation of the own font and the setting of the link: the hot font copies
    // the field's normal font, so a bold field keeps its weight when hot.
    if (hotUnderline && field.HasLink()) MakeFont(field.ownHotFont, FieldFont(field, false), 0, true);
    fields_.push_back(std::move(field));
    return S_OK;
}

HRESULT CMultiTextLabel::CmdClearFields(const IXParamPtr&) {
    fields_.clear();
    return S_OK;
}

// The bag gets the rectangle after the layout, since automatic width or height may just have
// changed it.
HRESULT CMultiTextLabel::CmdLayout(const IXParamPtr& bag) {
    LayoutFields();
    Invalidate(TRUE);
    if (bag) {
        XParamSetLeft(bag, m_rcComponent.left);
        XParamSetTop(bag, m_rcComponent.top);
        XParamSetWidth(bag, m_rcComponent.right - m_rcComponent.left);
        XParamSetHeight(bag, m_rcComponent.bottom - m_rcComponent.top);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMultiTextLabel::UISetRect(RECT* rect, int repaint) {
    return CallGuarded(&CMultiTextLabel::SetRectAndLayout, rect, repaint);
}

// The base class takes the new rectangle first because the layout works from m_rcComponent. Its
// answer is passed on, and the layout runs whatever that answer is.
HRESULT CMultiTextLabel::SetRectAndLayout(RECT* rect, int repaint) {
    const HRESULT hr = CWindowlessComponentImpl::UISetRect(rect, repaint);
    LayoutFields();
    return hr;
}

// ---------------------------------------------------------------------------
// Layout

void CMultiTextLabel::LayoutFields() {
    // Without fields the rectangle keeps its present size, even with automatic width or height.
    if (fields_.empty()) return;
    WTL::CClientDC screen(nullptr);
    // Read before the loop, because LayoutOneLine moves the right edge when the width is
    // automatic.
    const int available = autoWidth_ && maxWidth_ != -1 ? static_cast<int>(maxWidth_) : GetWidth();
    int x = m_rcComponent.left + m_nTextStartX;
    // One pen serves all fields in the flowing layout, so a field starts where the previous one
    // stopped. Its bottom becomes the label's bottom when the height is automatic.
    RECT pen = m_rcComponent;
    for (MultiTextField& field : fields_) {
        field.lines.clear();
        field.lineRects.clear();
        WTL::CSaveDC saved(screen);
        ::SelectObject(screen, FieldFont(field, false));
        if (multiLine_)
            LayoutFlow(screen, field, pen);
        else
            LayoutOneLine(field, MeasureLine(screen, field.text), MeasureLine(screen, L"...").cx, x);
    }
    if (autoWidth_) {
        // The label is widened by what is left of the available width, but at most by
        // kAutoWidthAllowance. With 200 available and 195 used, room is 5.
        const int room = available - GetWidth();
        if (room > kAutoWidthAllowance)
            m_rcComponent.right += kAutoWidthAllowance;
        else if (room > 0)
            m_rcComponent.right += room;
    } else if (multiLine_ && autoHeight_) {
        m_rcComponent.bottom = pen.bottom;
    }
}

void CMultiTextLabel::LayoutOneLine(MultiTextField& field, SIZE text, int ellipsis, int& x) {
    RECT& rc = m_rcComponent;
    RECT f{x, 0, x + text.cx, text.cy};
    // Compared with the edge as the previous field left it; with automatic width the edge moves
    // further down in this method.
    const bool overflow = f.right >= rc.right;
    // Centres the text vertically: in a label from 10 to 40, text 16 high runs from 17 to 33.
    f.top = rc.top + (rc.bottom - rc.top - text.cy) / 2;
    f.bottom = f.top + text.cy;
    const bool limited = !autoWidth_ || maxWidth_ != -1;
    const LONG limit = !autoWidth_ ? rc.right : rc.left + maxWidth_;
    if (limited) {
        // A field starting beyond the limit collapses to zero width there; one that merely crosses
        // it is cut at the limit.
        if (f.left > limit)
            f.left = f.right = limit;
        else if (f.right > limit)
            f.right = limit;
    }
    if (autoWidth_) rc.right = f.right;
    const LONG room = f.right - f.left;
    // Too little room even for the ellipsis: the field keeps an empty rectangle and no line, so
    // OnDraw skips it. With the limit at 100, a start at 95 and an ellipsis 12 wide, room is 5 and
    // nothing is shown.
    if (overflow && room < ellipsis) {
        f.left = f.right;
    } else if (overflow && room < ellipsis + kAutoWidthAllowance) {
        field.lines.push_back(L"...");
    } else {
        field.lines.push_back(field.text);
        // The cap also pulls the next field closer: a field 120 wide with a cap of 80 ends at 80,
        // and x continues from there plus the spacing.
        if (field.maxWidth > ellipsis && f.right - f.left > field.maxWidth) f.right = f.left + field.maxWidth;
    }
    field.lineRects.push_back(f);
    x = f.right + space_;
}

void CMultiTextLabel::LayoutFlow(HDC dc, MultiTextField& field, RECT& pen) {
    const RECT& rc = m_rcComponent;
    const int n = static_cast<int>(field.text.size());
    // Empty text yields no lines, but with a line break it still moves the pen down by the line
    // spacing.
    if (n == 0) {
        if (field.lineBreak) {
            pen.left = rc.left;
            pen.top += lineSpacing_;
        }
        return;
    }
    const auto nextLine = [&](const SIZE& size) {
        pen.left = rc.left;
        pen.top += lineSpacing_ + size.cy;
    };
    int pos = 0;
    while (pos < n) {
        // GetTextExtentExPointW gives in fit the number of characters that fit the width, but in
        // size the extent of the whole remaining text. The wrap test below relies on that
        // difference.
        int fit = 0;
        SIZE size{};
        const wchar_t* rest = field.text.c_str() + pos;
        ::GetTextExtentExPointW(dc, rest, n - pos, rc.right - pen.left, &fit, nullptr, &size);
        // With a fixed size, text whose line would pass the bottom is dropped.
        if (pen.top + size.cy > rc.bottom && !autoHeight_ && !autoWidth_) return;
        if (fit < 1) {
            nextLine(size);
            if (autoHeight_) pen.bottom = pen.top + lineSpacing_ + size.cy;
            ::GetTextExtentExPointW(dc, rest, n - pos, rc.right - rc.left, &fit, nullptr, &size);
            // Not one character fits a full line either. Without this return pos would stay put
            // and the loop would not end.
            if (fit < 1) return;
        }
        // True for the last line that fits while text remains. With the pen at 0, bottom 30,
        // height 16 and spacing 2, 30 - 16 - 0 - 2 = 12 is less than 16, so no second line
        // follows.
        if (!autoHeight_ && pen.bottom - size.cy - pen.top - lineSpacing_ < size.cy && pos + fit < n) {
            // No room for a further line: the rest of the text goes here.
            field.lines.emplace_back(rest);
            field.lineRects.push_back(RECT{pen.left, pen.top, pen.right, pen.bottom});
            pos = n;
            // Moves the pen so far down that a following field of the same text height fails the
            // bottom check above.
            pen.top += lineSpacing_ + size.cy;
        } else {
            const RECT line{pen.left, pen.top, pen.left + size.cx, pen.top + size.cy};
            field.lines.emplace_back(rest, static_cast<size_t>(fit));
            field.lineRects.push_back(line);
            pos += fit;
            // size.cx covers all the remaining text, so passing the right edge means only part of
            // it fitted and the rest wraps. An exact fit stays on this line, and the next field
            // wraps when no character fits.
            if (rc.right - line.right < 0)
                nextLine(size);
            else
                pen.left += size.cx;
            if (autoHeight_) pen.bottom = pen.top + lineSpacing_ + size.cy;
        }
        // A pen already at the left edge has just wrapped, so the break is not applied twice. The
        // automatic bottom was set before this step, so a break after the last field adds no
        // height.
        if (field.lineBreak && pen.left != rc.left) {
            pen.left = rc.left + 1;
            pen.top += lineSpacing_ + size.cy;
        }
    }
}

// ---------------------------------------------------------------------------
// Painting

void CMultiTextLabel::OnDraw(WTL::CDC& dc, HRGN) {
    if (background_.GetImage()) {
        Gdiplus::Graphics graphics(dc.m_hDC);
        background_.DrawImage(graphics, Gdiplus::Rect(m_rcComponent.left, m_rcComponent.top, GetWidth(), GetHeight()),
                              0, 1.0f);
    }
    for (const MultiTextField& field : fields_) {
        // No lines means the field was not laid out yet or found no room.
        if (field.lines.empty()) continue;
        WTL::CSaveDC saved(dc.m_hDC);
        ::SetTextColor(dc, field.hot ? field.hotColour : field.colour);
        ::SelectObject(dc, FieldFont(field, field.hot));
        for (size_t i = 0; i < field.lines.size() && i < field.lineRects.size(); ++i) {
            RECT box = field.lineRects[i];
            ::DrawTextW(dc, field.lines[i].c_str(), -1, &box, m_uTextFormat | DT_VCENTER);
        }
    }
}

// ---------------------------------------------------------------------------
// Mouse

core::EventAnswer CMultiTextLabel::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(e.lParam)); return A::Default;
    case WM_LBUTTONUP: return OnLButtonUp(PointOf(e.lParam), result) ? A::Handled : A::Default;
    case WM_MOUSEMOVE:
        if (IsVisible()) OnMouseMove(PointOf(e.lParam));
        return A::Default;
    case WM_MOUSELEAVE: OnMouseLeave(PointOf(e.lParam)); return A::Default;
    case WM_SETCURSOR: return IsVisible() && OnSetCursor() ? (result = 0, A::Handled) : A::Default;
    default: return A::Default;
    }
}

// Answers the position in fields_ of the first field containing the point, or -1. PtInRect
// excludes the right and bottom edges, so a collapsed rectangle is not hit. Callers test Contains
// first.
int CMultiTextLabel::FieldAt(POINT point, bool withLink) const noexcept {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const MultiTextField& field = fields_[i];
        if (withLink && !field.HasLink()) continue;
        for (const RECT& r : field.lineRects)
            if (::PtInRect(&r, point)) return static_cast<int>(i);
    }
    return -1;
}

void CMultiTextLabel::OnLButtonDown(POINT point) {
    if (IsVisible() && IsEnable() && Contains(point)) m_bPressed = TRUE;
}

bool CMultiTextLabel::OnLButtonUp(POINT point, long& result) {
    // Every release ends a press: only a press on the label makes the next
    // release a click.
    const bool pressed = m_bPressed != FALSE;
    m_bPressed = FALSE;
    if (!notify_ || !pressed || !IsVisible() || !Contains(point)) return false;
    // The host may destroy the label while it handles the command.
    const UIObjectPtr<IUIComponent> hold(SelfComponent());
    const HWND host = m_hHostWnd;
    const WPARAM id = m_wID;
    if (!multiLink_) {
        if (link_.empty()) return false;
        result = static_cast<long>(::SendMessageW(host, WM_COMMAND, id, kLabelLink));
        return true;
    }
    // The field's position goes to the host as lParam: a click on the third field sends 2. Fields
    // without a link are passed over and count in the numbering.
    const int index = FieldAt(point, true);
    if (index < 0) return false;
    if (notifyOpenUrl_) ReportOpenUrl(fields_[static_cast<size_t>(index)].link);
    ::SendMessageW(host, WM_COMMAND, id, index);
    result = 0;
    return true;
}

void CMultiTextLabel::ReportOpenUrl(const std::wstring& link) {
    try {
        core::ReportWithString(_bstr_t(kOpenUrlEvent), _bstr_t(kOpenUrlSource), _bstr_t(kOpenUrlParam),
                               _bstr_t(link.c_str()), 0, 1);
    } catch (...) {
        // The click is still reported to the host.
        platform::ReportCurrentException("CMultiTextLabel::ReportOpenUrl");
    }
}

void CMultiTextLabel::OnMouseMove(POINT point) {
    if (!multiLink_ || !Contains(point)) return;
    // Fields without a link take part in this search, so one lying under the pointer leaves no
    // field hot. With -1 no index matches and all flags are cleared.
    const int hit = FieldAt(point, false);
    bool changed = false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        MultiTextField& field = fields_[i];
        const bool hot = static_cast<int>(i) == hit && field.HasLink();
        if (field.hot != hot) changed = true;
        field.hot = hot;
    }
    m_bMouseOver = TRUE;
    // Repaints only when a flag changed, not on each move.
    if (changed) Invalidate(TRUE);
}

void CMultiTextLabel::OnMouseLeave(POINT point) {
    if (Contains(point)) return;
    for (MultiTextField& field : fields_) field.hot = false;
    Invalidate(TRUE);
    m_bMouseOver = FALSE;
}

bool CMultiTextLabel::OnSetCursor() {
    POINT point{};
    // The cursor position is in screen coordinates, while the rectangles are in the host window's
    // client coordinates. If either call fails, the message is left to default handling.
    if (!::GetCursorPos(&point) || !::ScreenToClient(m_hHostWnd, &point) || !Contains(point)) return false;
    if (!multiLink_) {
        // Without a link the cursor stays as it is, yet the message still counts as handled.
        if (!link_.empty()) ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return true;
    }
    ::SetCursor(::LoadCursorW(nullptr, FieldAt(point, true) >= 0 ? IDC_HAND : IDC_ARROW));
    return true;
}
