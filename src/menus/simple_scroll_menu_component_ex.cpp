/*
 * Draws and runs a scrolling list whose rows carry a round portrait, a check image and text,
 * building on the simple scroll menu for storage, scrolling and notification. Messages enter
 * through OnEvent, which passes some to the base and answers keys, mouse moves and button releases
 * here. Those handlers change the shared hot row, current row and item count, ask for a repaint,
 * and let ChooseCurrentRow report a choice. Painting runs the base's UIDrawClient with the row
 * drawing overridden, then rebuilds the tooltips for rows whose text is too wide, so these follow
 * whatever was last painted.
 */
#include "menus/simple_scroll_menu_component_ex.h"

#include <windowsx.h>
#include <commctrl.h>
#include <gdiplus.h>

#include <algorithm>

#include "core/creation_timing.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "vuruzo/font.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleScrollMenuComponentEx, L"simplescrollmenuex");

void CSimpleScrollMenuComponentEx::BuildPropertyMap() {
    using B = CSimpleScrollMenuComponent;
    using C = CSimpleScrollMenuComponentEx;
    // The scroll menu's properties are entered with the base's accessors because this call fills
    // the map of this class; only HighlightColor uses accessors defined here.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named<B>(276, L"IsMenuItem", &B::GetIsMenuItem, nullptr)
        .Named<B>(30, L"AutoSize", &B::GetAutoSize, &B::SetAutoSize)
        .Named<B>(591, L"Vertical", &B::GetVertical, &B::SetVertical)
        .Named<B>(532, L"TextLeft", &B::GetTextLeft, &B::SetTextLeft)
        .Named<B>(436, L"RenderLeft", &B::GetRenderLeft, &B::SetRenderLeft)
        .Named<B>(264, L"ImageLeft", &B::GetImageLeft, &B::SetImageLeft)
        .Named<B>(338, L"MaxItemCount", &B::GetMaxItemCount, &B::SetMaxItemCount)
        .Named<B>(158, L"EvenMoreText", &B::GetEvenMoreText, &B::SetEvenMoreText)
        .Named<B>(705, L"CheckItem", &B::GetCheckItem, &B::SetCheckItem)
        .Named<B>(697, L"HotItem", &B::GetHotItem, &B::SetHotItem)
        .Named<B>(289, L"ItemCount", &B::GetItemCount, &B::SetItemCount)
        .Named<B>(336, L"MaxHeight", &B::GetMaxHeight, &B::SetMaxHeight)
        .Named<C>(222, L"HighlightColor", &C::GetHighlightColor, &C::SetHighlightColor)
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponentEx);

// Binds the keys to this class's own static skin values, with the base's keys first and the added
// colour last. The references point into static storage, so they stay valid after the vector is
// returned.
std::vector<core::ClassSkinValue> CSimpleScrollMenuComponentEx::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    std::vector<core::ClassSkinValue> values = CSimpleScrollMenuComponent::ScrollMenuSkinValues(s);
    values.emplace_back(L"HighlightColor", s.highlightColor);
    return values;
}

// ---------------------------------------------------------------------------
// Construction

CSimpleScrollMenuComponentEx::CSimpleScrollMenuComponentEx() {
    // Loaded up front because DrawPortrait takes the portrait size from the frame before it
    // reloads the frame.
    portraitFrame_.SetImage(kPortraitFrame, false, false);
}

CSimpleScrollMenuComponentEx::~CSimpleScrollMenuComponentEx() = default;

long CSimpleScrollMenuComponentEx::GetHighlightColor(VARIANT* out) {
    return core::PropGetUI4(static_cast<unsigned long>(hotColor_), out);
}

// The property is stored in hotColor_, the colour DrawRow fills with when no skin render is drawn.
// Conversion goes through a local, so a value that cannot be converted leaves the colour as it was
// and causes no repaint.
long CSimpleScrollMenuComponentEx::SetHighlightColor(VARIANT value) {
    unsigned long colour = hotColor_;
    const long hr = core::PropSetUI4(colour, value);
    if (SUCCEEDED(hr)) {
        hotColor_ = static_cast<COLORREF>(colour);
        InvalidateRows();
    }
    return hr;
}

// ---------------------------------------------------------------------------
// Hooks

HWND CSimpleScrollMenuComponentEx::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style,
                                           DWORD exStyle, ATL::_U_MENUorID id, LPVOID param) {
    return CreateWindowOfClass(GetWndClassInfo(), parent, rect, name, style, exStyle, id, param);
}

DWORD CSimpleScrollMenuComponentEx::CreationStyle(DWORD style, HWND parentWindow) {
    // WS_CHILD is added only with a parent window and a nonzero style that is not a popup. A style
    // of 0 passes through unchanged, and WS_CHILD must not be combined with WS_POPUP.
    if (parentWindow && style != 0 && !(style & WS_POPUP)) style |= WS_CHILD;
    return style;
}

// Deliberately empty: it replaces the base hook that enables the window and brings it topmost to
// the foreground, so creating this list does not take activation.
void CSimpleScrollMenuComponentEx::OnWindowCreated(core::CreationSource) {}

bool CSimpleScrollMenuComponentEx::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    // A command found in this class's table ends here even when it fails: the return value is then
    // false, but hr keeps the error and the base is not tried. S_FALSE counts as success.
    if (RunCommandOf(ExCommands(), *this, command, bag, hr)) return hr >= 0;
    return CSimpleScrollMenuComponent::ProcessExecuteCommand(command, bag, hr);
}

core::EventAnswer CSimpleScrollMenuComponentEx::OnEvent(const core::UIEvent& e, long& result) {
    using core::EventAnswer;
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN:
    case WM_MOUSEWHEEL:
    // The base handles these unchanged. The cases below are answered here instead, so a change to
    // the base's handling of them does not reach this class.
    case WM_SETREDRAW: return CSimpleScrollMenuComponent::OnEvent(e, result);
    case WM_KEYDOWN: return OnKeyDownEx(e.wParam, e.lParam) ? EventAnswer::Handled : EventAnswer::Unhandled;
    case WM_MOUSEMOVE: OnMouseMoveEx(e.wParam, e.lParam); return EventAnswer::Unhandled;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnButtonUp(pt); return EventAnswer::Unhandled;
    // Only the hot row is cleared; lastMouse_ keeps its value, so re-entering at exactly the same
    // point is treated as no move.
    case WM_MOUSELEAVE: SetHotRow(-1); return EventAnswer::Unhandled;
    case WM_SIZE: RecalcSize(); return result = 0, EventAnswer::Handled;
    case WM_DESTROY: DestroyTooltip(); return EventAnswer::Default;
    case UIMSG_CREATE_FINISHED: OnCreateFinishedEx(e.sender, e.wParam); return EventAnswer::Handled;
    default: return EventAnswer::Default;  // activation and placement are the window base's
    }
}

void CSimpleScrollMenuComponentEx::OnCreateFinishedEx(IUIComponent* sender, WPARAM wParam) {
    // Only the component's own completion counts; a message whose wParam names another component
    // than the sender is ignored.
    if (wParam != reinterpret_cast<WPARAM>(sender)) return;
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CSimpleScrollMenuComponentEx::DispatchEvent", 27);
    const ClassSkin& s = ClassSkinStatics();
    highlightTextColor_ = static_cast<COLORREF>(s.highlightTextColor);
    highlightTextEnabled_ = s.enableHighlightTextColor != 0;
    // The key handling takes its limits from itemCount_, not from the rows themselves, so the two
    // are brought into line once creation ends.
    itemCount_ = RowCount();
    m_bCreateFinished = TRUE;
}

// The first argument makes an empty list still update its scroll bar and repaint, which matters
// after a clear; the second leaves the parent's window alone.
HRESULT CSimpleScrollMenuComponentEx::RecalcSize() { return RecalcSizeOf(true, false); }

// ---------------------------------------------------------------------------
// Commands

core::CommandTable<CSimpleScrollMenuComponentEx> CSimpleScrollMenuComponentEx::ExCommands() {
    using C = CSimpleScrollMenuComponentEx;
    static const core::CommandEntry<C> entries[] = {
        {kCmdClear, &C::CmdClear, core::kRunsWithoutBag},
        {kCmdGetCurrent, &C::CmdGetCurrent, E_POINTER},
        {kCmdSetCurrentById, &C::CmdSetCurrentById, E_POINTER},
        {kCmdIdAtIndex, &C::CmdIdAtIndex, E_POINTER},
    };
    return entries;
}

// Both row indices are reset before the entries go, so neither refers to a removed row. The window
// is repainted but not resized, and the scroll bar is not updated here.
HRESULT CSimpleScrollMenuComponentEx::CmdClear(const IXParamPtr&) {
    hotRow_ = -1;
    currentRow_ = -1;
    itemCount_ = -1;
    rows_.Clear();
    InvalidateRows();
    return S_OK;
}

HRESULT CSimpleScrollMenuComponentEx::CmdGetCurrent(const IXParamPtr& bag) {
    XParamSetnItemAsInt(bag, currentRow_);
    // The ID is written only when a current row exists; otherwise the bag keeps the ID it came
    // with, and the index, -1 for no row, tells the caller.
    if (const CScrollMenuItem* item = rows_.GetAt(currentRow_)) XParamSetID(bag, item->id.c_str());
    return S_OK;
}

// Moves the check mark without telling the parent, unlike a click or Enter. Every row is
// repainted, which covers both the old and the new current row.
HRESULT CSimpleScrollMenuComponentEx::CmdSetCurrentById(const IXParamPtr& bag) {
    currentRow_ = rows_.IndexOfID(core::ToWString(XParamGetID(bag)));
    InvalidateRows();
    return S_OK;
}

HRESULT CSimpleScrollMenuComponentEx::CmdIdAtIndex(const IXParamPtr& bag) {
    const long index = XParamGetIdx(bag);
    // The range is tested on the long before it is narrowed to int, so a huge index cannot wrap
    // into a valid row. An index outside the rows gives an empty ID and S_FALSE.
    const CScrollMenuItem* item = index >= 0 && index < RowCount() ? rows_.GetAt(static_cast<int>(index)) : nullptr;
    XParamSetID(bag, item ? item->id.c_str() : L"");
    return item ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------------------
// Mouse and keys

bool CSimpleScrollMenuComponentEx::OnKeyDownEx(WPARAM key, LPARAM lParam) {
    switch (key) {
    case VK_RETURN:
        if (hotRow_ >= 0 && hotRow_ < itemCount_) {
            // The current row has to be set first, because ChooseCurrentRow reports that row.
            // Enter is consumed even when no row is hot.
            SetCheckRow(hotRow_);
            ChooseCurrentRow();
        }
        return true;
    case VK_LEFT:
        if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_KEYDOWN, key, lParam);
        return true;
    case VK_UP:
    case VK_DOWN: {
        // The result is clamped to the rows, so the ends hold the hot row and do not hand the
        // focus to the parent as the base does. With 5 items, Down on row 4 gives 5, then 4; Up
        // with no hot row gives -2, then 0. The upper limit comes first, so an empty list ends up
        // at 0, which the next test turns into -1.
        int hot = hotRow_ + (key == VK_UP ? -1 : 1);
        hot = std::min(hot, itemCount_ - 1);
        hot = std::max(hot, 0);
        if (itemCount_ <= 0) hot = -1;
        SetHotRow(hot);
        // A row already wholly visible does not scroll, and -1 from an empty list does nothing.
        EnsureVisible(hotRow_, true, true);
        InvalidateRows();
        return true;
    }
    default: return false;
    }
}

void CSimpleScrollMenuComponentEx::OnMouseMoveEx(WPARAM wParam, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Windows can send WM_MOUSEMOVE without any movement, for example when the content under the
    // pointer changes. Without this test, scrolling by key would give the hot row back to the row
    // under a resting mouse.
    if (pt.x == lastMouse_.x && pt.y == lastMouse_.y) return;
    // The base asks for WM_MOUSELEAVE, which clears the hot row.
    BOOL ignored = FALSE;
    OnMouseMove(wParam, lParam, ignored);
    lastMouse_ = pt;
    const int row = RowAt(pt);
    if (row == hotRow_) return;
    SetHotRow(row);
    // The first and the last row keep the mouse to themselves.
    if (row <= 0 || row == itemCount_ - 1) return;
    const core::SendScope scope(*this);
    if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_MOUSEMOVE, wParam, lParam);
}

// Serves both the left and the right button. Recording the point makes a following WM_MOUSEMOVE at
// the same spot count as no move. The parent is told last, after the state is set and the repaint
// requested, and no member is touched afterwards.
void CSimpleScrollMenuComponentEx::OnButtonUp(POINT pt) {
    lastMouse_ = pt;
    const int row = RowAt(pt);
    hotRow_ = row;
    currentRow_ = row;
    InvalidateRows();
    if (row >= 0) ChooseCurrentRow();  // below the last row: nothing is chosen
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CSimpleScrollMenuComponentEx::UIDrawClient(HDC dc, RECT* rect) {
    const HRESULT hr = CSimpleScrollMenuComponent::UIDrawClient(dc, rect);
    // Runs after each paint because tool areas are in client coordinates and go stale when the
    // list scrolls, resizes or changes its text.
    UpdateTooltips();
    return hr;
}

// Layers go from back to front: fill, check image, portrait, text. A row that is both current and
// hot gets the pushed render, since current wins.
void CSimpleScrollMenuComponentEx::DrawRow(HDC dc, int row, const RECT& rc) {
    const CScrollMenuItem* item = rows_.GetAt(row);
    if (!item) return;
    const bool hot = row == hotRow_;
    const bool current = row == currentRow_;
    if (current || hot) {
        const bool rendered =
            m_bRenderBackground && core::DrawSkinRender(static_cast<IUIComponent*>(this), kRenderClass,
                                                        current ? kPushedRender : kHotRender, dc, rc);
        if (!rendered) {
            // ExtTextOutW with ETO_OPAQUE and no text fills the box with the background colour, so
            // no brush has to be created; the old colour is restored for later drawing.
            const COLORREF previous = ::SetBkColor(dc, hotColor_);
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
            ::SetBkColor(dc, previous);
        }
    }
    if (current) DrawCheckImage(dc, rc);
    DrawPortrait(dc, *item, rc);
    DrawRowText(dc, *item, rc, hot, 5);
}

void CSimpleScrollMenuComponentEx::DrawPortrait(HDC dc, const CScrollMenuItem& item, const RECT& rc) {
    if (item.image.empty()) return;
    // A local holder, so the portrait is loaded for this one drawing and let go on return. An
    // image that cannot be loaded leaves the row without portrait or frame.
    CResImageObjectPtr portrait;
    if (!portrait.Raw() || FAILED(portrait.SetImage(item.image.c_str(), false, false))) return;
    Gdiplus::Bitmap* image = portrait->GetImage();
    if (!image) return;
    int w = static_cast<int>(image->GetWidth());
    int h = static_cast<int>(image->GetHeight());
    Gdiplus::Bitmap* frame = portraitFrame_.Raw() ? portraitFrame_->GetImage() : nullptr;
    if (frame) {
        // The portrait is scaled to leave a one-pixel border inside the frame. A 40 by 40 frame
        // gives 38 by 38; in a row from 0 to 50 the portrait starts at y 6 and the frame at y 5,
        // one pixel up and, through x - 1, one pixel left. Without a frame the image keeps its own
        // size.
        w = static_cast<int>(frame->GetWidth()) - 2;
        h = static_cast<int>(frame->GetHeight()) - 2;
    }
    if (w <= 0 || h <= 0) return;
    const int x = rc.left + EffectiveOffset(RenderLeft(), L"RenderLeft", Skin().renderLeft);
    const int y = (rc.top + rc.bottom - h) / 2;
    Gdiplus::Graphics graphics(dc);
    {
        Gdiplus::GraphicsPath ellipse;
        ellipse.AddEllipse(x, y, w + 1, h + 1);
        const Gdiplus::Region clip(&ellipse);
        graphics.SetClip(&clip);
        graphics.DrawImage(image, x, y, w, h);
        // The clip must be lifted before the frame is drawn, or the ellipse would cut off its
        // outer edge.
        graphics.ResetClip();
    }
    // The frame is read again for every portrait: a skin change shows at once.
    portraitFrame_.SetImage(kPortraitFrame, false, false);
    // Fetched again because the reload may have replaced the bitmap the earlier pointer referred
    // to.
    frame = portraitFrame_.Raw() ? portraitFrame_->GetImage() : nullptr;
    if (!frame) return;
    const int fw = static_cast<int>(frame->GetWidth());
    const int fh = static_cast<int>(frame->GetHeight());
    graphics.DrawImage(frame, x - 1, (rc.top + rc.bottom - fh) / 2, fw, fh);
}

void CSimpleScrollMenuComponentEx::DestroyTooltip() {
    // The handle may already be dead, as an owned window can go before this call. The font is
    // deleted after the window that was using it; repeated calls do no harm.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
    tooltipFont_.DeleteObject();
}

// Gives the width the whole text needs in the current font, or 0 without a window or device
// context, which UpdateTooltips takes as fitting.
int CSimpleScrollMenuComponentEx::MeasureText(const std::wstring& text) {
    if (!m_hWnd) return 0;
    const WTL::CClientDC window(m_hWnd);
    if (window.IsNull()) return 0;
    // Restores the previously selected font on leaving, before the device context declared above
    // it is released.
    const WTL::CSaveDC saved(window.m_hDC);
    ::SelectObject(window.m_hDC, GetCurrentFont());
    // Only a starting size: DT_CALCRECT draws nothing and rewrites the box to the text's extent.
    // The ellipsis flag is removed so that the full text is measured, not a shortened one.
    RECT box{0, 0, 200, 30};
    ::DrawTextW(window.m_hDC, text.c_str(), static_cast<int>(text.size()), &box,
                (m_uTextFormat & ~static_cast<UINT>(DT_END_ELLIPSIS)) | DT_CALCRECT);
    return box.right - box.left;
}

void CSimpleScrollMenuComponentEx::UpdateTooltips() {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    // The tooltip window is created at the first paint and again if its handle has died. When
    // creation fails, the next paint tries again.
    if (!m_hToolTip || !::IsWindow(m_hToolTip)) {
        const RECT place = m_rcComponent;
        m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr,
                                       TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE, place.left,
                                       place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
                                       nullptr, nullptr, nullptr);
        if (!m_hToolTip) return;
        if (tooltipFont_.IsNull()) {
            LOGFONTW face{};
            // A negative height asks for a character height of 12 units, not a cell height.
            face.lfHeight = -12;
            face.lfWeight = FW_NORMAL;
            face.lfCharSet = DEFAULT_CHARSET;
            lstrcpynW(face.lfFaceName, GetDefaultFontName(), LF_FACESIZE);
            tooltipFont_.CreateFontIndirect(&face);
        }
        ::SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(tooltipFont_)), TRUE);
    }
    const int tools = static_cast<int>(::SendMessageW(m_hToolTip, TTM_GETTOOLCOUNT, 0, 0));
    // Tools are numbered from 1 without gaps, so counting up to and including the tool count
    // reaches them all: 3 tools have IDs 1 to 3. ID 0 matches no tool and is harmless.
    for (int id = 0; id <= tools; ++id) {
        TOOLINFOW gone{};
        gone.cbSize = sizeof gone;
        gone.hwnd = m_hWnd;
        gone.uId = static_cast<UINT_PTR>(id);
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&gone));
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int textLeft = EffectiveOffset(TextLeft(), L"TextLeft", Skin().textLeft);
    UINT_PTR next = 1;
    for (int row = 0; row < RowCount(); ++row) {
        const CScrollMenuItem* item = rows_.GetAt(row);
        if (!item) continue;
        const RECT box = RowRect(row);
        RECT area{client.left + textLeft, box.top, client.right, box.bottom};
        // Text that fits gets no tooltip. With a client width of 150 and a text offset of 40 the
        // area is 110 wide: a text of 110 is skipped, one of 111 gets a tool.
        if (MeasureText(item->text) <= area.right - area.left) continue;
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // Lets the tooltip watch this window's mouse messages itself, so no handler has to relay
        // them.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        // Advanced only for rows that get a tool; the removal loop above depends on these IDs
        // having no gaps.
        tool.uId = next++;
        tool.rect = area;
        tool.lpszText = const_cast<wchar_t*>(item->text.c_str());
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}
