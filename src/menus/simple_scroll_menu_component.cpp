#include "menus/simple_scroll_menu_component.h"

#include <windowsx.h>

#include <algorithm>

#include "core/creation_timing.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSimpleScrollMenuComponent, L"simplescrollmenu");

void CSimpleScrollMenuComponent::BuildPropertyMap() {
    using C = CSimpleScrollMenuComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named<C>(276, L"IsMenuItem", &C::GetIsMenuItem, nullptr)
        .Named(30, L"AutoSize", &C::GetAutoSize, &C::SetAutoSize)
        .Named(591, L"Vertical", &C::GetVertical, &C::SetVertical)
        .Named(532, L"TextLeft", &C::GetTextLeft, &C::SetTextLeft)
        .Named(436, L"RenderLeft", &C::GetRenderLeft, &C::SetRenderLeft)
        .Named(264, L"ImageLeft", &C::GetImageLeft, &C::SetImageLeft)
        .Named(338, L"MaxItemCount", &C::GetMaxItemCount, &C::SetMaxItemCount)
        .Named(158, L"EvenMoreText", &C::GetEvenMoreText, &C::SetEvenMoreText)
        .Named(705, L"CheckItem", &C::GetCheckItem, &C::SetCheckItem)
        .Named(697, L"HotItem", &C::GetHotItem, &C::SetHotItem)
        .Named(289, L"ItemCount", &C::GetItemCount, &C::SetItemCount)
        .Named(336, L"MaxHeight", &C::GetMaxHeight, &C::SetMaxHeight)
        .FinishWindow();
}

IMPLEMENT_UI_COMPONENT_CLASS_SKIN(CSimpleScrollMenuComponent);

std::vector<core::ClassSkinValue> CSimpleScrollMenuComponent::ClassSkinValues() {
    ClassSkin& s = ClassSkinStatics();
    return {
        {L"Width", s.width},
        {L"CheckImage", s.checkImage},
        {L"RenderLeft", s.renderLeft},
        {L"ImageLeft", s.imageLeft},
        {L"TextLeft", s.textLeft},
        {L"HighlightTextColor", s.highlightTextColor},
        {L"EnableHighlightTextColor", s.enableHighlightTextColor},
        {L"ItemHeight", s.itemHeight},
    };
}

namespace {

// The stored-value marker that makes GetIntegerValue read the class value.
constexpr long kNotSet = static_cast<long>(0x80000000UL);

std::wstring ToWString(const _bstr_t& text) {
    const wchar_t* s = text;
    return s ? std::wstring(s) : std::wstring();
}

// Restores everything a row's drawing selects into the DC.
class SavedDC {
public:
    explicit SavedDC(HDC dc) noexcept : dc_(dc), saved_(::SaveDC(dc)) {}
    ~SavedDC() {
        if (saved_) ::RestoreDC(dc_, saved_);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Class, construction, interfaces

CSimpleScrollMenuComponent::CSimpleScrollMenuComponent() {
    m_dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // never a tab stop
    m_dwExStyle = WS_EX_TOOLWINDOW;
    m_uTextFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    checkImage_.p = CResImageObject::_CreateInstance();
}

CSimpleScrollMenuComponent::~CSimpleScrollMenuComponent() {
    rows_.Clear();
    itemCount_ = -1;
    if (checkImage_.p) checkImage_.p->Release();
    checkImage_ = CResImageHolder{nullptr, FALSE};
}

HRESULT STDMETHODCALLTYPE CSimpleScrollMenuComponent::QueryInterface(const wchar_t* iid, void** out) {
    return CWindowComponentBase::QueryInterface(iid, out);
}
long STDMETHODCALLTYPE CSimpleScrollMenuComponent::AddRef() { return CWindowComponentBase::AddRef(); }
long STDMETHODCALLTYPE CSimpleScrollMenuComponent::Release() { return CWindowComponentBase::Release(); }

HWND CSimpleScrollMenuComponent::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                                         ATL::_U_MENUorID id, LPVOID param) {
    return this->Create(parent, rect, name, style, exStyle, id, param);
}

int CSimpleScrollMenuComponent::ItemHeight() noexcept {
    const int h = ClassSkinStatics().itemHeight;
    return h > 0 ? h : kFallbackItemHeight;
}

// ---------------------------------------------------------------------------
// Creation

HRESULT CSimpleScrollMenuComponent::InternalCreate(IXParam* bag) {
    return platform::GuardEntry("CSimpleScrollMenuComponent::InternalCreate",
                                [&]() -> HRESULT { return CreateFromBag(bag); });
}

HRESULT CSimpleScrollMenuComponent::CreateFromBag(IXParam* bag) {
    if (!bag) return STG_E_INVALIDPARAMETER;
    const IXParamPtr params(bag);
    IUIComponent* parent = XParamGetParentComponent(params);
    const HWND parentWindow = parent ? CUICallHelper(parent).get_Hwnd() : nullptr;

    ApplyCreationBag(*this, bag);

    // Created hidden: the owner places and shows the list. Without a parent
    // window it is a popup of its own.
    DWORD style = m_dwStyle & ~WS_VISIBLE;
    if (!parentWindow) style = (style & ~WS_CHILD) | WS_POPUP;
    RECT rect = m_rcComponent;
    const HWND hwnd = _Create(parentWindow, &rect, m_strCaption.c_str(), style, m_dwExStyle, 0U, nullptr);
    if (!hwnd || !::IsWindow(hwnd)) return E_FAIL;
    SyncWindowState(hwnd);
    AfterWindowCreated();
    if (parent) parent->AddChildComponent(this);
    return S_OK;
}

HRESULT CSimpleScrollMenuComponent::InternalCreate(IBinUIResource* resource) {
    return platform::GuardEntry("CSimpleScrollMenuComponent::InternalCreate(resource)", [&]() -> HRESULT {
        const HRESULT hr = CWindowComponentBase::InternalCreate(resource);
        if (SUCCEEDED(hr)) AfterWindowCreated();
        return hr;
    });
}

void CSimpleScrollMenuComponent::AfterWindowCreated() {
    if (!m_hWnd) return;
    ::EnableWindow(m_hWnd, TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(m_hWnd);
}

void CSimpleScrollMenuComponent::OnCreateFinished() {
    const ClassSkin& s = ClassSkinStatics();
    highlightTextColor_ = static_cast<COLORREF>(s.highlightTextColor);
    highlightTextEnabled_ = s.enableHighlightTextColor != 0;
    itemCount_ = RowCount();
    m_bCreateFinished = TRUE;
}

HRESULT CSimpleScrollMenuComponent::OnResetSkin() {
    return platform::GuardEntry("CSimpleScrollMenuComponent::OnResetSkin", [&]() -> HRESULT {
        const HRESULT hr = CWindowComponentBase::OnResetSkin();
        // Every skin reset gives the list the skin's width.
        CUICallHelper(static_cast<IUIComponent*>(this)).put_Width(ClassSkinStatics().width);
        return hr;
    });
}

// ---------------------------------------------------------------------------
// Properties

long CSimpleScrollMenuComponent::GetIsMenuItem(VARIANT* out) { return core::PropGetBool(true, out); }

// ---------------------------------------------------------------------------
// Rows

int CSimpleScrollMenuComponent::AddItem(const std::wstring& id, const std::wstring& text,
                                        const std::wstring& image) {
    itemCount_ = rows_.AddItem(id, text, image, 0, 1);
    return itemCount_;
}

int CSimpleScrollMenuComponent::InsertItem(int index, const std::wstring& id, const std::wstring& text,
                                           const std::wstring& image) {
    itemCount_ = rows_.InsertItem(index, id, text, image);
    return itemCount_;
}

HRESULT CSimpleScrollMenuComponent::RemoveItem(const wchar_t* id) {
    // No ID (a command without "MenuItemID") names no row, not even one
    // that was added without an ID.
    if (!id || !*id) return E_FAIL;
    if (rows_.RemoveItemByID(id) >= 0) itemCount_ = RowCount();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Commands

bool CSimpleScrollMenuComponent::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    switch (command) {
    case kCmdInsertItem:
    case kCmdAddItem:
    case kCmdRemoveItem:
    case kCmdRecalcSize:
    case kCmdSetCheckItem:
    case kCmdEnsureVisible:
    case kCmdUpdateItem:
    case kCmdIndexOfID:
        break;
    default:
        if (CWindowComponentBase::ProcessExecuteCommand(command, bag, hr)) return true;
        hr = E_FAIL;
        return false;
    }
    hr = platform::GuardEntry("CSimpleScrollMenuComponent::ProcessExecuteCommand", [&]() -> HRESULT {
        if (command == kCmdRecalcSize) return RecalcSize();  // reads no bag
        const IXParamPtr p(bag);
        switch (command) {
        case kCmdInsertItem: {
            const long index = XParamGetItemAsLong(p);
            InsertItem(static_cast<int>(index), ToWString(XParamGetID(p)), ToWString(XParamGetstrText(p)),
                       ToWString(XParamGetstrImage(p)));
            return S_OK;
        }
        case kCmdAddItem:
            AddItem(ToWString(XParamGetID(p)), ToWString(XParamGetstrText(p)), ToWString(XParamGetstrImage(p)));
            return S_OK;
        case kCmdRemoveItem: {
            const _bstr_t id = XParamGetMenuItemID(p);
            return RemoveItem(static_cast<const wchar_t*>(id));
        }
        case kCmdSetCheckItem:
            currentRow_ = static_cast<int>(XParamGetnItem(p));
            Invalidate();
            return S_OK;
        case kCmdEnsureVisible: {
            const int index = static_cast<int>(XParamGetnItem(p));
            const BOOL skip = xparam::Has(p, L"bSkipIfVisible") ? XParamGetbSkipIfVisible(p) : TRUE;
            const BOOL update = xparam::Has(p, L"bUpdate") ? XParamGetbUpdate(p) : TRUE;
            EnsureVisible(index, skip != FALSE, update != FALSE);
            return S_OK;
        }
        case kCmdUpdateItem: {
            const std::wstring id = ToWString(XParamGetID(p));
            const std::wstring text = ToWString(XParamGetstrText(p));
            const std::wstring image = ToWString(XParamGetstrImage(p));
            if (CScrollMenuItem* item = rows_.GetAt(rows_.IndexOfID(id))) {
                item->text = text;
                item->image = image;
                item->state = 0;
                item->flag = 1;
            }
            return S_OK;
        }
        case kCmdIndexOfID:
            XParamSetItem(p, rows_.IndexOfID(ToWString(XParamGetID(p))));
            return S_OK;
        default:
            return E_FAIL;
        }
    });
    return hr >= 0;
}

// ---------------------------------------------------------------------------
// Size and scrolling

HRESULT CSimpleScrollMenuComponent::RecalcSize() {
    if (!m_hWnd) return E_FAIL;
    const int rows = RowCount();
    if (rows == 0) return S_OK;
    if (vertical_) {
        int height = rows * ItemHeight();
        if (maxHeight_ >= 0 && maxHeight_ < height) height = static_cast<int>(maxHeight_);
        CUICallHelper(static_cast<IUIComponent*>(this)).put_Height(height);
        if (!m_hWnd) return E_FAIL;  // the owner took the window away meanwhile
        RECT layout{};
        GetWindowRectEx(&layout);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        layout.right = layout.left + client.right;
        layout.bottom = layout.top + height;
        ResetSizeRect(&layout);
    }
    UpdateScrollBar();
    if (!m_hWnd) return S_OK;
    Invalidate();
    if (HWND parent = GetParentWindow()) ::InvalidateRect(parent, nullptr, TRUE);
    return S_OK;
}

int CSimpleScrollMenuComponent::ScrollPosition() const {
    return m_hWnd ? ::GetScrollPos(m_hWnd, SB_VERT) : 0;
}

void CSimpleScrollMenuComponent::UpdateScrollBar() {
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    SCROLLINFO si;
    InitScrollInfo(si);
    si.nMin = 0;
    si.nMax = RowCount() * ItemHeight();
    si.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
    si.nPos = ScrollPosition();
    if (si.nPos >= si.nMax) si.nPos = std::max(si.nMax - 1, 0);
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    ::ShowScrollBar(m_hWnd, SB_VERT, si.nMax > client.bottom);
    UIObjectPtr<IUIComponent> self(this);
    ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void CSimpleScrollMenuComponent::ScrollBy(int code) {
    if (itemCount_ <= 0 || !m_hWnd) return;
    SCROLLINFO si;
    InitScrollInfo(si);
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &si)) return;
    const int min = si.nMin;
    const int limit = GetScrollLimit(SB_VERT);
    const int page = static_cast<int>(si.nPage);
    const int line = std::max(page / 10, 1);
    int p = si.nPos;
    switch (code) {
    case SB_LINEUP:
        if (p > min) p -= line;
        break;
    case SB_LINEDOWN:
        if (p < limit) p += line;
        break;
    case SB_PAGEUP:
        if (p > min) p = std::max(p - page, min);
        break;
    case SB_PAGEDOWN:
        if (p < limit) p = std::min(p + page, limit);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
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
    ::SetScrollPos(m_hWnd, SB_VERT, p, TRUE);
}

void CSimpleScrollMenuComponent::SetScrollPosition(int pos, bool repaint, bool rehot) {
    if (!m_hWnd) return;
    UIObjectPtr<IUIComponent> self(this);
    ::SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
    ::SendMessageW(m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (!repaint || !m_hWnd) return;
    if (rehot) {
        POINT cursor{};
        if (::GetCursorPos(&cursor) && ::ScreenToClient(m_hWnd, &cursor)) {
            const int row = RowAt(cursor);
            if (row != hotRow_) hotRow_ = row;
        }
    }
    Invalidate();
}

void CSimpleScrollMenuComponent::EnsureVisible(int index, bool skipIfVisible, bool update) {
    const int rows = RowCount();
    const int h = ItemHeight();
    if (index < 0 || index >= rows || !m_hWnd) return;
    if (maxHeight_ >= static_cast<long>(rows) * h) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int s = ScrollPosition();
    const int top = client.top + s;
    const int bottom = client.bottom + s;
    int y = index * h;
    if (skipIfVisible && y >= top && y + h <= bottom) return;
    if (skipIfVisible && y + h > bottom) y = y + h + top - bottom;
    SetScrollPosition(y, update, false);
}

// ---------------------------------------------------------------------------
// Parent

UIObjectPtr<IUIComponent> CSimpleScrollMenuComponent::ParentComponent() {
    IUIComponent* parent = nullptr;
    if (FAILED(GetParentComponent(&parent)) || !parent) return nullptr;
    return UIObjectPtr<IUIComponent>(parent, false);
}

HWND CSimpleScrollMenuComponent::ParentComponentWindow() {
    const UIObjectPtr<IUIComponent> parent = ParentComponent();
    if (!parent) return nullptr;
    HWND hwnd = nullptr;
    if (FAILED(parent->GetHWND(&hwnd))) hwnd = nullptr;
    return hwnd;
}

void CSimpleScrollMenuComponent::FocusParentWindow() {
    if (HWND hwnd = ParentComponentWindow()) ::SetFocus(hwnd);
}

LRESULT CSimpleScrollMenuComponent::ForwardToParent(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The parent may destroy this list (and drop its own last reference on
    // itself) while it handles the message: both stay alive until it is done.
    const UIObjectPtr<IUIComponent> self(this);
    const UIObjectPtr<IUIComponent> parent = ParentComponent();
    return SendUIMessageBag(parent.get(), msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Mouse and keys

int CSimpleScrollMenuComponent::RowAt(POINT pt) const {
    if (!m_hWnd) return -1;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, pt)) return -1;
    const int row = (pt.y + ScrollPosition()) / ItemHeight();
    return row < RowCount() ? row : -1;
}

void CSimpleScrollMenuComponent::OnMouseMoveRow(WPARAM wParam, LPARAM lParam) {
    lastMouse_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int row = RowAt(lastMouse_);
    if (row == hotRow_) return;
    hotRow_ = row;
    const UIObjectPtr<IUIComponent> self(this);
    if (row == 0 || row == itemCount_ - 1) {
        FocusParentWindow();
    } else if (row != -1) {
        if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_MOUSEMOVE, wParam, lParam);
    }
    if (m_hWnd) Invalidate();
}

void CSimpleScrollMenuComponent::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    BOOL ignored = FALSE;
    OnMouseMove(wParam, lParam, ignored);
    const MouseWheelEventArgs args(wParam, lParam);
    const int s = ScrollPosition();
    SetScrollPosition(args.delta > 0 ? s - kWheelStep : s + kWheelStep, true, true);
}

void CSimpleScrollMenuComponent::OnLButtonUp(LPARAM lParam) {
    lastMouse_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int row = RowAt(lastMouse_);
    if (row < 0) return;  // below the last row: nothing is chosen
    currentRow_ = row;
    ChooseCurrentRow();
}

bool CSimpleScrollMenuComponent::OnKeyDown(WPARAM key, LPARAM lParam) {
    const UIObjectPtr<IUIComponent> self(this);
    bool handled = true;
    switch (key) {
    case VK_RETURN:
        if (hotRow_ >= 0 && hotRow_ < itemCount_) {
            currentRow_ = hotRow_;
            ChooseCurrentRow();
        }
        break;
    case VK_LEFT:
        if (HWND parent = ParentComponentWindow()) ::SendMessageW(parent, WM_KEYDOWN, key, lParam);
        break;
    case VK_UP:
    case VK_DOWN: {
        int hot = hotRow_ + (key == VK_UP ? -1 : 1);
        if (key == VK_UP && hot <= 0) {
            hot = 0;
            FocusParentWindow();
        } else if (key == VK_DOWN && hot >= itemCount_ - 1) {
            hot = itemCount_ - 1;
            FocusParentWindow();
        }
        hotRow_ = hot;
        EnsureVisible(hotRow_, true, true);
        if (m_hWnd) Invalidate();
        break;
    }
    default:
        handled = false;
        break;
    }
    if (m_hWnd) {
        ::NotifyWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, hotRow_);
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, hotRow_);
    }
    return handled;
}

void CSimpleScrollMenuComponent::ChooseCurrentRow() {
    // Checked against the rows themselves: "ItemCount" can be overwritten.
    const CScrollMenuItem* item = rows_.GetAt(currentRow_);
    if (!item || !m_hWnd) return;
    const long id = core::MapCommandId(item->id.c_str());
    // The command comes back through DispatchEvent and goes on to the
    // parent, which may destroy this list meanwhile.
    const UIObjectPtr<IUIComponent> self(this);
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(LOWORD(id), 0), 0);
}

// ---------------------------------------------------------------------------
// Events

HRESULT STDMETHODCALLTYPE CSimpleScrollMenuComponent::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd,
                                                                    WPARAM wParam, LPARAM lParam, long* result,
                                                                    BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CSimpleScrollMenuComponent::DispatchEvent", [&]() -> HRESULT {
        switch (msg) {
        case WM_MOUSEACTIVATE:
            *result = MA_NOACTIVATE;
            *handled = TRUE;
            return S_OK;
        case WM_WINDOWPOSCHANGING:
            if (lParam) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
            *handled = TRUE;
            return S_OK;
        case WM_NOTIFY:
        case WM_COMMAND:
            *result = static_cast<long>(ForwardToParent(msg, wParam, lParam));
            *handled = TRUE;
            return S_OK;
        case WM_KEYDOWN:
            *handled = OnKeyDown(wParam, lParam) ? TRUE : FALSE;
            return S_OK;
        case WM_VSCROLL: {
            const UIObjectPtr<IUIComponent> self(this);
            if (LOWORD(wParam) != SB_ENDSCROLL) {
                ScrollBy(LOWORD(wParam));
                if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            FocusParentWindow();
            *handled = TRUE;
            return S_OK;
        }
        case WM_MOUSEMOVE: {
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (pt.x == lastMouse_.x && pt.y == lastMouse_.y) {
                *handled = TRUE;
                return S_OK;
            }
            // The base asks for WM_MOUSELEAVE, which clears the hot row.
            BOOL ignored = FALSE;
            OnMouseMove(wParam, lParam, ignored);
            OnMouseMoveRow(wParam, lParam);
            return S_OK;
        }
        case WM_LBUTTONDOWN:
            lastMouse_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            return S_OK;
        case WM_LBUTTONUP:
            OnLButtonUp(lParam);
            return S_OK;
        case WM_MOUSEWHEEL:
            OnMouseWheel(wParam, lParam);
            *handled = TRUE;
            return S_OK;
        case WM_MOUSELEAVE:
            if (hotRow_ != -1) {
                hotRow_ = -1;
                Invalidate();
            }
            return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        case UIMSG_CREATE_FINISHED:
            if (wParam == reinterpret_cast<WPARAM>(sender)) {
                static core::PerfLoggerSlot perfLogger;
                core::CreationTiming timing(perfLogger, this, L"CSimpleScrollMenuComponent::DispatchEvent", 28);
                OnCreateFinished();
            }
            *handled = TRUE;
            return S_OK;
        default:
            return CWindowComponentBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
        }
    });
}

// ---------------------------------------------------------------------------
// Painting

int CSimpleScrollMenuComponent::EffectiveOffset(long stored, const wchar_t* name, int classValue) {
    // -1 stands for "not set": the class-level value of the skin applies.
    return static_cast<int>(GetIntegerValue(stored == -1 ? kNotSet : stored, name, classValue));
}

RECT CSimpleScrollMenuComponent::RowRect(int row, int clientWidth) const {
    const int h = ItemHeight();
    const int top = row * h - ScrollPosition();
    return RECT{0, top, clientWidth, top + h};
}

HRESULT CSimpleScrollMenuComponent::UIDrawClient(HDC dc, RECT* rect) {
    return platform::GuardEntry("CSimpleScrollMenuComponent::UIDrawClient", [&]() -> HRESULT {
        if (!dc) return E_INVALIDARG;
        if (rows_.IsEmpty()) return S_OK;
        RECT client{};
        if (m_hWnd)
            ::GetClientRect(m_hWnd, &client);
        else if (rect)
            client = *rect;
        for (int row = 0; row < RowCount(); ++row) {
            const RECT rc = RowRect(row, client.right);
            if (rc.bottom <= client.top || rc.top >= client.bottom) continue;
            DrawRow(dc, row, rc);
        }
        return S_OK;
    });
}

void CSimpleScrollMenuComponent::DrawRow(HDC dc, int row, const RECT& rc) {
    const CScrollMenuItem* item = rows_.GetAt(row);
    if (!item) return;
    const bool hot = row == hotRow_;
    if (hot) {
        const COLORREF previous = ::SetBkColor(dc, hotColor_);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        ::SetBkColor(dc, previous);
    }
    if (row == currentRow_) DrawCheckImage(dc, rc);

    RECT text = rc;
    text.left += EffectiveOffset(textLeft_, L"TextLeft", ClassSkinStatics().textLeft);
    const RECT screen = MultiMonitor::GetVirtualScreenRect();
    const LONG screenWidth = screen.right - screen.left;
    if (text.right - text.left > screenWidth) text.right = screenWidth - text.left;

    SavedDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, hot && highlightTextEnabled_ ? highlightTextColor_ : m_clrText);
    ::DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &text,
                m_uTextFormat | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CSimpleScrollMenuComponent::DrawCheckImage(HDC dc, const RECT& rc) {
    if (!checkImage_.p) return;
    if (!checkImage_.assigned && !checkImage_.p->HasImage()) {
        const wchar_t* path = ClassSkinStatics().checkImage;
        if (path && *path) {
            checkImage_.p->SetImage(path, false, false);
            checkImage_.assigned = TRUE;  // a path that does not load is not read at every paint
        }
    }
    Gdiplus::Image* image = GetImagePtr(checkImage_, L"CheckImage");
    if (!image) return;
    const int width = static_cast<int>(image->GetWidth());
    const int height = static_cast<int>(image->GetHeight());
    const int x = rc.left + EffectiveOffset(renderLeft_, L"RenderLeft", ClassSkinStatics().renderLeft);
    const int y = (rc.top + rc.bottom - height) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, x, y, width, height);
}
