/*
 * Turns the mouse and paint traffic of a tree control into a self-drawn tree with a tooltip for
 * cut lines. OnEvent takes button presses away from the control and sends it toggle and select
 * messages instead, while mouse moves set the hovered line and the tip line. UIDrawClient walks
 * the visible rows, and DrawRow records each row's full text width under its item handle.
 * UpdateToolTip compares that width with the room a line has, so a tip can only appear for a row
 * that the last paint drew. Item handles and widths are dropped when the window is destroyed.
 */
#include "lists/system_msg_tree_view.h"

#include <windowsx.h>

#include "atl/atlgdi.h"
#include "core/property_map_builder.h"
#include "core/ui_interface_ids.h"
#include "core/window_tool_tip.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSystemMsgTreeView, L"SystemMsgTreeView");

void CSystemMsgTreeView::BuildPropertyMap() {
    using C = CSystemMsgTreeView;
    // Chains the TreeViewComponent map by address: that map may be built later.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .ById(886, &C::GetImage886, &C::SetImage886)
        .ImageSettings<C, &C::image886_>({890, 887, 888, 889, 891, 892})
        .ById(893, &C::GetImage893, &C::SetImage893)
        .ImageSettings<C, &C::image893_>({897, 894, 895, 896, 898, 899})
        .FinishWindow(CTreeViewComponent::GetStaticPropertyMap2());
}

// ---------------------------------------------------------------------------
// Construction

CSystemMsgTreeView::CSystemMsgTreeView() {
    openFolder_.SetImage(kOpenFolderImage, false, false);
    closedFolder_.SetImage(kClosedFolderImage, false, false);
    // The icon's width decides where text starts, so the images are loaded first: an icon 16 wide
    // gives 22. Without an icon the text starts at 6.
    textLeft_ = kTextGap + (openFolder_.Raw() ? static_cast<int>(openFolder_->GetWidth()) : 0);
}

// The tooltip window goes here, before the members are destroyed, because it may still be using
// tipFont_.
CSystemMsgTreeView::~CSystemMsgTreeView() { DestroyToolTip(); }

bool CSystemMsgTreeView::QueryOwnInterface(const wchar_t* iid, void** out) {
    // Any other id is left to the caller by answering false, with out untouched.
    if (std::wcscmp(iid, core::UIInterfaceId<IUIWin32MessageFilter>::value) != 0) return false;
    *out = static_cast<IUIWin32MessageFilter*>(this);
    // The caller gets its own reference and has to release it.
    AddRef();
    return true;
}

// ---------------------------------------------------------------------------
// Properties

long CSystemMsgTreeView::GetHolderFile(const CSmartImage& holder, VARIANT* out) {
    const wchar_t* file = holder.GetImageFile();
    return core::PropGetString(file ? file : L"", out);
}

long CSystemMsgTreeView::LoadHolder(CSmartImage& holder, const VARIANT& value) {
    // A value that is not a string, or holds a null one, loads as an empty path, so the string
    // field is never read from another variant type.
    const wchar_t* path = V_VT(&value) == VT_BSTR && V_BSTR(&value) ? V_BSTR(&value) : L"";
    holder.SetImage(path, true, m_bColorize != FALSE);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The message filter

HRESULT STDMETHODCALLTYPE CSystemMsgTreeView::FilterWin32Message(MSG* msg, BOOL*) {
    using Relay = HRESULT (CTreeViewComponent::*)(MSG*);
    // The pointer is cast to a member of the base class, the type named by Relay. The result of
    // the guarded call is dropped, so a failed relay cannot change the filter's answer.
    CallGuarded(static_cast<Relay>(&CSystemMsgTreeView::RelayToToolTip), msg);
    return 0;
}

HRESULT CSystemMsgTreeView::RelayToToolTip(MSG* msg) {
    // Messages also arrive before the first tip is made and after its window is gone, so both the
    // handle and the window are checked.
    if (msg && m_hToolTip && ::IsWindow(m_hToolTip))
        ::SendMessageW(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CSystemMsgTreeView::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    case WM_LBUTTONDOWN: OnLButtonDown(e.lParam); return result = 0, A::Handled;
    // The control never saw the press, so the release is kept from it as well.
    case WM_LBUTTONUP: return result = 0, A::Handled;
    case WM_MOUSEMOVE: OnMouseMove(e.lParam); return A::Default;
    case WM_SETREDRAW: OnSetRedraw(e.wParam); return A::Default;
    case WM_DESTROY: OnDestroy(); return A::Default;
    default: return A::Default;
    }
}

HTREEITEM CSystemMsgTreeView::HitTest(POINT pt) const {
    TVHITTESTINFO hit{};
    hit.pt = pt;
    // The control also names the item for a point in the indent or to the right of the label,
    // which makes the whole row count as a hit. Empty space gives null.
    return reinterpret_cast<HTREEITEM>(SendToControl(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

void CSystemMsgTreeView::OnLButtonDown(LPARAM lParam) {
    const HTREEITEM item = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (!item) return;
    // An item without children is not changed by the toggle, so a press on it only selects.
    SendToControl(TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
    SendToControl(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    // Opening or closing a folder moves the rows below it, so the whole client area is repainted
    // and not just one row.
    if (HasWindow() && !redrawOff_) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSystemMsgTreeView::OnMouseMove(LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const HTREEITEM line = HitTest(pt);
    // Only message lines count: over a folder or empty space nothing changes.
    if (!line || !NextItem(line, TVGN_PARENT)) return;
    // Both the row left and the row entered are repainted. On the first move hoverItem_ is null
    // and the first call does nothing.
    if (line != hoverItem_) {
        InvalidateRow(hoverItem_);
        hoverItem_ = line;
        InvalidateRow(hoverItem_);
    }
    // Over the indent and icon area no tip is shown.
    const HTREEITEM candidate = pt.x < textLeft_ ? nullptr : line;
    // Moves within one line stop here and leave the tooltip alone. With textLeft_ at 22, going
    // from x = 21 to x = 22 changes the candidate from null to the line and updates the tip.
    if (candidate == tipItem_) return;
    tipItem_ = candidate;
    UpdateToolTip();
}

void CSystemMsgTreeView::OnDestroy() {
    DestroyToolTip();
    // Item handles mean nothing once the control is gone, so none may survive as a value or as a
    // key in textWidths_.
    tipItem_ = nullptr;
    hoverItem_ = nullptr;
    textWidths_.clear();
}

void CSystemMsgTreeView::InvalidateRow(HTREEITEM item) {
    if (!item || redrawOff_ || !HasWindow()) return;
    RECT row{};
    // An item inside a closed folder has no rectangle, so there is nothing to repaint.
    if (!ItemRect(item, false, row)) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    row.left = client.left;
    row.right = client.right;
    ::InvalidateRect(m_hWnd, &row, FALSE);
}

// ---------------------------------------------------------------------------
// The tooltip

bool CSystemMsgTreeView::EnsureToolTip() {
    // A handle whose window has died is not reused; a new tooltip is made below.
    if (m_hToolTip && ::IsWindow(m_hToolTip)) return true;
    if (!HasWindow()) return false;
    RECT rc{};
    GetWindowRectEx(&rc);
    // One tool over the whole tree; the tooltip sees the mouse only through
    // the message filter's relay.
    m_hToolTip = core::CreateWindowToolTip(m_hWnd, rc, tipFont_);
    return m_hToolTip != nullptr;
}

void CSystemMsgTreeView::UpdateToolTip() {
    if (!EnsureToolTip()) return;
    if (!tipItem_) {
        ::SendMessageW(m_hToolTip, TTM_ACTIVATE, FALSE, 0);
        return;
    }
    std::wstring text;
    ItemText(tipItem_, text);
    const auto drawn = textWidths_.find(tipItem_);
    // A row missing from the map counts as not cut. With a client width of 200 and textLeft_ at 22
    // the room is 175: a text of 176 is cut, one of 175 is not.
    const bool cut = drawn != textWidths_.end() && clientWidth_ - textLeft_ - kTextRightInset < drawn->second;
    if (!cut) {
        ::SendMessageW(m_hToolTip, TTM_ACTIVATE, FALSE, 0);
        return;
    }
    core::SetWindowToolText(m_hToolTip, m_hWnd, text.c_str());
    ::SendMessageW(m_hToolTip, TTM_ACTIVATE, TRUE, 0);
}

void CSystemMsgTreeView::DestroyToolTip() noexcept {
    if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
    // Clearing the handle lets the destructor call this again after OnDestroy without effect.
    m_hToolTip = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CSystemMsgTreeView::UIDrawClient(HDC dc, RECT*) {
    // Both results are reset before the early returns, so a paint that draws nothing leaves no
    // rows and no old widths behind.
    drawnRows_ = 0;
    textWidths_.clear();
    if (!dc || !HasWindow()) return S_OK;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    clientWidth_ = client.right - client.left;
    rowHeight_ = static_cast<int>(SendToControl(TVM_GETITEMHEIGHT));

    const int count = static_cast<int>(SendToControl(TVM_GETVISIBLECOUNT));
    HTREEITEM item = NextItem(nullptr, TVGN_FIRSTVISIBLE);
    if (!item) return S_OK;

    const HFONT normal = GetCurrentFont();
    WTL::CFont bold;  // made for the first bold row of this paint
    WTL::CSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    // The control counts only rows that fit completely, so one more is drawn for a row cut by the
    // bottom edge: a count of 10 draws up to 11.
    for (int row = 0; item && row <= count; ++row) {
        RECT rc{};
        ItemRect(item, false, rc);
        const UINT state = ItemState(item, TVIS_SELECTED | TVIS_BOLD | TVIS_EXPANDED);
        const bool topLevel = NextItem(item, TVGN_PARENT) == nullptr;
        // If the font cannot be made, bold stays null, the row is drawn in the normal font and the
        // next bold row tries again.
        if ((state & TVIS_BOLD) && bold.IsNull()) {
            LOGFONTW face{};
            if (normal && ::GetObjectW(normal, sizeof(face), &face)) {
                face.lfWeight = FW_BOLD;
                bold.CreateFontIndirect(&face);
            }
        }
        DrawRow(dc, item, rc.top, state, topLevel, normal, bold.IsNull() ? normal : static_cast<HFONT>(bold));
        ++drawnRows_;
        item = NextItem(item, TVGN_NEXTVISIBLE);
    }
    // The caller's font is selected again while the bold one still exists, since a font must not
    // be deleted while a DC holds it.
    saved.Restore();
    return S_OK;
}

void CSystemMsgTreeView::DrawRow(HDC dc, HTREEITEM item, int top, UINT state, bool topLevel, HFONT normal,
                                 HFONT bold) {
    // The band is filled before the text so that it lies beneath it.
    if ((state & TVIS_SELECTED) && !topLevel) {
        const RECT band{1, top, clientWidth_ - 1, top + rowHeight_};
        WTL::CBrush fill;
        fill.CreateSolidBrush(kSelectedBand);
        if (!fill.IsNull()) ::FillRect(dc, &band, fill);
    }
    if (topLevel) {
        const CResImageObjectPtr& folder = (state & TVIS_EXPANDED) ? openFolder_ : closedFolder_;
        if (Gdiplus::Bitmap* image = folder.Raw() ? folder->GetImage() : nullptr) {
            // Centres the icon in the row: height 16 in a row of 24 starts 4 below the top. A
            // taller icon gets a negative offset and sticks out evenly on both sides.
            const int height = static_cast<int>(image->GetHeight());
            core::DrawImageAt(dc, image, kFolderLeft, top + (rowHeight_ - height) / 2);
        }
    }
    std::wstring text;
    ItemText(item, text);
    ::SelectObject(dc, (state & TVIS_BOLD) ? bold : normal);
    RECT box{textLeft_, top, clientWidth_ - kTextRightInset, top + rowHeight_};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, kRowTextFormat);
    // Measured on a copy, in the font just drawn with and without the ellipsis flag, so the width
    // is that of the whole text even when the drawn one was shortened.
    RECT measured = box;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                (kRowTextFormat & ~DT_END_ELLIPSIS) | DT_CALCRECT);
    textWidths_[item] = measured.right - measured.left;
}
