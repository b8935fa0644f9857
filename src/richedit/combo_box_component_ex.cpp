/*
 * Draws a box with a text and an arrow, and puts a child edit or a drop-down menu over it on
 * demand. Focus opens the edit when editing is allowed; losing focus, Return or Escape ends it
 * through the edit's sink, which hands the text back to the box. A press builds a menu from the
 * items, and the chosen entry returns as a WM_COMMAND whose id carries the item index. The parent
 * hears of these steps through synchronous notifications and may destroy the box inside them, so
 * code that goes on afterwards first asks a SendScope whether the box survived.
 */
#include "richedit/combo_box_component_ex.h"

#include <windowsx.h>

#include <cwchar>
#include <iterator>

#include "atl/atlgdi.h"
#include "core/notification.h"
#include "core/popup_menu_helper.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/font.h"
#include "vuruzo/fw_components.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CComboBoxComponentEx, L"ComboBoxEx");

void CComboBoxComponentEx::BuildPropertyMap() {
    using C = CComboBoxComponentEx;
    // Each row ties a property number and name to a getter and setter pair, so both ways of
    // addressing a property reach the same accessors.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(116, L"DefaultText", &C::GetDefaultText, &C::SetDefaultText)
        .Named(71, L"Caption", &C::GetCaption, &C::SetCaption)
        .Named(312, L"LimitText", &C::GetLimitText, &C::SetLimitText)
        .Named(362, L"MultiLine", &C::GetMultiLine, &C::SetMultiLine)
        .Named(579, L"UpperCase", &C::GetUpperCase, &C::SetUpperCase)
        .Named(392, L"OemConvert", &C::GetOemConvert, &C::SetOemConvert)
        .Named(393, L"OnlyNumber", &C::GetOnlyNumber, &C::SetOnlyNumber)
        .Named(321, L"LowerCase", &C::GetLowerCase, &C::SetLowerCase)
        .Named(596, L"WantReturn", &C::GetWantReturn, &C::SetWantReturn)
        .Named(308, L"LeftAlign", &C::GetLeftAlign, &C::SetLeftAlign)
        .Named(72, L"CenterAlign", &C::GetCenterAlign, &C::SetCenterAlign)
        .Named(447, L"RightAlign", &C::GetRightAlign, &C::SetRightAlign)
        .Named(24, L"AutoHScroll", &C::GetAutoHScroll, &C::SetAutoHScroll)
        .Named(32, L"AutoVScroll", &C::GetAutoVScroll, &C::SetAutoVScroll)
        .Named(371, L"NoHidesel", &C::GetNoHidesel, &C::SetNoHidesel)
        .Named(913, L"AllowEdit", &C::GetAllowEdit, &C::SetAllowEdit)
        .Named(256, L"IOFilter", &C::GetIOFilter, &C::SetIOFilter)
        .Named(535, L"TextStartX", &C::GetTextStartXProp, &C::SetTextStartXProp)
        .Named(536, L"TextStartY", &C::GetTextStartYProp, &C::SetTextStartYProp)
        .FinishWindow();
}

// ---------------------------------------------------------------------------
// Construction and creation

CComboBoxComponentEx::CComboBoxComponentEx() : CIOFilterImpl<CComboBoxComponentEx>(TRUE) {
    m_font.SetFont(GetSongtiFontName(), -12, 400);
    m_uTextFormat |= DT_NOPREFIX;
    // Default origin of the text; TextArea() applies it to the painted text and to the inner edit
    // alike, which keeps the two in the same place.
    m_nTextStartX = 6;
    m_nTextStartY = 7;
    // The box: three frames (normal, hot or editing, disabled) in nine cells.
    background_.SetImage(kBackgroundImage, false, false);
    background_.m_nDrawMode = CSmartImage::kNineCell;
    background_.m_nFrameCount = 3;
    background_.m_nStretchCenter = 1;
    const int cells[8] = {8, 4, 4, 8, 4, 4, 4, 4};
    for (int i = 0; i < 8; ++i) background_.m_n9Cell[i] = cells[i];
    background_.m_bDrawCenter = 1;
    // The arrow: five frames (normal, hot or editing, ..., disabled last).
    arrow_.SetImage(kArrowImage, false, false);
    arrow_.m_nFrameCount = 5;
}

void CComboBoxComponentEx::OnWindowCreated(core::CreationSource) {
    if (HasWindow()) ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetCurrentFont()), TRUE);
}

// ---------------------------------------------------------------------------
// Properties

long CComboBoxComponentEx::SetCaption(VARIANT value) {
    // A BSTR may be null, which stands for the empty string. Other types are converted into a
    // temporary that frees itself; if the conversion fails, its error is returned and the caption
    // stays.
    if (V_VT(&value) == VT_BSTR) return PutCaption(V_BSTR(&value) ? V_BSTR(&value) : L"");
    _variant_t text;
    const HRESULT hr = ::VariantChangeType(&text.GetVARIANT(), &value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    return PutCaption(V_BSTR(&text) ? V_BSTR(&text) : L"");
}

long CComboBoxComponentEx::EditStyleSet(unsigned long bit, const VARIANT& value) {
    // A nonzero value sets the bit, zero clears it, and the other bits stay: style 5 with bit 4
    // and value 0 becomes 1.
    editStyle_ = V_I2(&value) != 0 ? (editStyle_ | bit) : (editStyle_ & ~bit);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Operations

std::wstring CComboBoxComponentEx::OwnId() {
    const wchar_t* id = nullptr;
    UIGetID(&id);
    return id ? std::wstring(id) : std::wstring();
}

// Once the window exists its own text is the one that counts; before that the stored caption
// stands in.
std::wstring CComboBoxComponentEx::WindowText() {
    if (!HasWindow()) return m_strCaption;
    return core::WindowText(m_hWnd);
}

RECT CComboBoxComponentEx::TextArea() {
    RECT client{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    // With the default origin (6, 7) and a client area 200 wide, the text runs from x = 6 to 200 -
    // kTextRightInset.
    return RECT{client.left + m_nTextStartX, client.top + m_nTextStartY, client.right - kTextRightInset,
                client.bottom - kTextBottomInset};
}

bool CComboBoxComponentEx::SendCommand(WORD code, WORD id, HWND window, bool withLParam) {
    // The parent is fetched just to learn whether there is one; its reference is given back at
    // once. Without a parent nothing is sent and the result is false.
    IUIComponent* raw = nullptr;
    if (FAILED(GetParentComponent(&raw)) || !raw) return false;
    raw->Release();
    const std::wstring stringId = OwnId();
    // The record and the string it points to live on this stack frame, so a receiver that needs
    // them after the call has to copy them.
    CommandRecord record{code, id, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(window)), stringId.c_str()};
    core::NotifyParent(*this, WM_COMMAND, reinterpret_cast<WPARAM>(&record),
                       withLParam ? reinterpret_cast<LPARAM>(m_hWnd) : 0);
    return true;
}

bool CComboBoxComponentEx::Notify(WORD code) {
    long id = 0;
    GetIntegerID(&id);
    // The id travels as 16 bits: 70000 would arrive as 4464.
    return SendCommand(code, static_cast<WORD>(id), m_hWnd);
}

HRESULT CComboBoxComponentEx::PutCaption(const wchar_t* text) {
    // The result is kept in a local, so it can still be returned if the box is destroyed by the
    // notification below.
    const HRESULT hr = SetPropCaption(_variant_t(text ? text : L""));
    IUIComponent* raw = nullptr;
    if (FAILED(GetParentComponent(&raw)) || !raw) return hr;
    raw->Release();
    // Lets UIDrawClient paint the text again, since it leaves the text out while this flag is set.
    editing_ = false;
    IUIComponent* editRaw = nullptr;
    // An edit that is still open is found by its derived name, and the parent is told with the
    // edit's id rather than the box's, without a window handle and with a zero lParam.
    if (SUCCEEDED(UIGetChildComponentByName((OwnId() + kEditSuffix).c_str(), &editRaw)) && editRaw) {
        const UIObjectPtr<IUIComponent> edit(editRaw, false);
        long editId = 0;
        edit->GetIntegerID(&editId);
        const core::SendScope scope(*this);
        SendCommand(kNotifyCaptionSet, static_cast<WORD>(editId), nullptr, false);
        if (!scope.Survived()) return hr;
    }
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return hr;
}

// Returns true when an inner edit is open at the end, whether found or newly made. False means
// that creation failed or that the box itself is gone, so a caller must not touch members after
// it.
bool CComboBoxComponentEx::OpenInnerEdit() {
    // The fixed suffix makes the name unique within the box; looking it up first prevents a second
    // edit.
    const std::wstring editId = OwnId() + kEditSuffix;
    IUIComponent* existing = nullptr;
    if (SUCCEEDED(UIGetChildComponentByName(editId.c_str(), &existing)) && existing) {
        // Still open (the focus came back to the box): it keeps the focus.
        const UIObjectPtr<IUIComponent> edit(existing, false);
        ::SetFocus(GetComponentHWND(edit.get()));
        return true;
    }
    {
        const core::SendScope scope(*this);
        Notify(kNotifyEditOpening);
        if (!scope.Survived()) return false;
    }
    // Position and text are read after the notification, so changes the parent made while handling
    // it are picked up.
    RECT area = TextArea();
    const std::wstring text = WindowText();
    CMiniEditEventEx* rawSink = CMiniEditEventEx::CreateInstance();
    if (!rawSink) return false;
    // `false` takes over the reference that creation returned instead of adding one; the same form
    // is used for the other raw pointers received here.
    const UIObjectPtr<IUIEventPoint> sink(static_cast<IUIEventPoint*>(rawSink), false);
    IXParamPtr bag = CreateXParamPtr();
    XParamSetParentComponent(bag, static_cast<IUIComponent*>(this));
    XParamSetID(bag, editId.c_str());
    xparam::SetPtr(bag, L"EventPointPtr", sink.get());
    IEditComponent* rawEdit = nullptr;
    if (FAILED(CUIHelper::CreateComponentQI(L"EditComponent", static_cast<IUIComponent*>(this), bag.get(),
                                            UIID_EditComponent, reinterpret_cast<void**>(&rawEdit))) ||
        !rawEdit)
        return false;
    const UIObjectPtr<IEditComponent> edit(rawEdit, false);
    // The limit is set before the text goes in; zero or a negative value leaves the edit's own
    // limit alone.
    if (limitText_ > 0) edit->SetLimitText(limitText_);
    IUIComponent* rawComponent = nullptr;
    if (FAILED(edit->QueryInterface(UIID_Component, reinterpret_cast<void**>(&rawComponent))) || !rawComponent)
        return false;
    const UIObjectPtr<IUIComponent> component(rawComponent, false);
    IWindowComponent* rawWindow = nullptr;
    if (SUCCEEDED(edit->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&rawWindow))) && rawWindow) {
        const UIObjectPtr<IWindowComponent> window(rawWindow, false);
        window->UISetWindowText(text.c_str());
        window->UIMoveWindow(&area, FALSE);
    }
    SetUIPropertyById(component.get(), 616, 1);
    IXParamPtr select = CreateXParamPtr();
    XParamSetStartChar(select, 0);
    XParamSetEndChar(select, -1);
    component->Execute(155, select.get());
    // Shown and focused last, when text and position are in place, so the edit does not appear
    // empty or in the wrong spot.
    if (SUCCEEDED(edit->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&rawWindow))) && rawWindow) {
        const UIObjectPtr<IWindowComponent> window(rawWindow, false);
        window->UIShowWindow(SW_SHOW);
        window->UISetFocus();
    }
    // Repaints just when the state changes. The paint comes later as a message, so it already sees
    // the flag set below.
    if (!editing_ && HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    editing_ = true;
    return true;
}

// Final step of an edit session, called by the sink when the edit loses the focus. The caption is
// set first, then the commit is reported, so the parent can read the new text while handling it;
// the edit is destroyed last.
void CComboBoxComponentEx::OnInnerEditClosed(IUIComponent* edit, bool cancelled, const std::wstring& text) {
    // Own reference to the edit: setting the caption and notifying the parent may release others
    // before DestroyComponent is reached.
    const UIObjectPtr<IUIComponent> held(edit);
    const core::SendScope scope(*this);
    if (cancelled) {
        // The caption stays; the box draws it again.
        editing_ = false;
        if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    } else {
        // Uses the Caption property as an outside caller would; PutCaption behind it clears the
        // editing flag and asks for the repaint, which the cancel branch does by hand.
        CUICallHelper(static_cast<IUIComponent*>(this)).put_Caption(text.c_str());
        if (!scope.Survived()) return;
        Notify(kNotifyEditCommitted);
        if (!scope.Survived()) return;
    }
    if (held) held->DestroyComponent();
}

void CComboBoxComponentEx::ForgetDropDown() {
    if (!dropMenu_) return;
    // Moving the pointer out empties the member first, so a nested call during the teardown finds
    // nothing left to do.
    const UIObjectPtr<IUIComponent> menu = std::move(dropMenu_);
    IUIEventPoint* point = nullptr;
    if (SUCCEEDED(menu->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point))) && point) {
        // The registration holds a raw pointer to this box as its data, so it has to go before the
        // box does.
        point->UnregisterEvent(WM_KILLFOCUS, &CComboBoxComponentEx::OnMenuKillFocus, this);
        point->Release();
    }
    // A menu that is not showing (closed, or never shown for an empty
    // list) goes with its scroll menu.
    const HWND window = GetComponentHWND(menu.get());
    if (!window || !::IsWindowVisible(window)) menu->DestroyComponent();
}

// Builds the menu anew for each opening, so it reflects the current items. The menu is the outer
// frame and a scroll menu inside it holds the entries.
void CComboBoxComponentEx::DropDown(POINT p) {
    dropped_ = true;
    RECT client{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    const RECT arrowArea{client.right - kArrowWidth, client.top, client.right, client.bottom};
    // In an editable box just the arrow strip opens the list, as the rest belongs to the text;
    // otherwise a press anywhere opens it.
    if (!::PtInRect(&arrowArea, p) && allowEdit_) return;
    // The previous menu carries the same id, so it is let go before a new one is created under
    // that name.
    ForgetDropDown();
    IUIComponent* const self = static_cast<IUIComponent*>(this);
    const std::wstring menuId = OwnId() + kMenuSuffix;
    IXParamPtr bag = CreateXParamPtr();
    XParamSetParentComponent(bag, self);
    XParamSetID(bag, menuId.c_str());
    IUIComponent* rawMenu = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&rawMenu, L"coolmenu", self, bag.get())) || !rawMenu) return;
    dropMenu_ = UIObjectPtr<IUIComponent>(rawMenu, false);
    IUIEventPoint* point = nullptr;
    if (SUCCEEDED(rawMenu->QueryInterface(UIID_EventPoint, reinterpret_cast<void**>(&point))) && point) {
        // Function and data must match the UnregisterEvent call in ForgetDropDown.
        point->RegisterEvent(WM_KILLFOCUS, &CComboBoxComponentEx::OnMenuKillFocus, UI_EVENT_AFTER, this);
        point->Release();
    }
    SetUIPropertyById(rawMenu, 737, 1);
    for (long margin : {345L, 347L, 346L, 344L}) SetUIPropertyById(rawMenu, margin, kDropDownMargin);

    IXParamPtr scrollBag = CreateXParamPtr();
    XParamSetParentComponent(scrollBag, rawMenu);
    XParamSetID(scrollBag, (menuId + kScrollMenuSuffix).c_str());
    IUIComponent* rawScroll = nullptr;
    if (FAILED(CUIHelper::CreateComponent(&rawScroll, L"simplescrollmenu", rawMenu, scrollBag.get())) || !rawScroll) return;
    const UIObjectPtr<IUIComponent> scroll(rawScroll, false);
    // Remembered for FilterKey, which forwards key presses to this window.
    dropDownWindow_ = GetComponentHWND(rawScroll);
    SetUIPropertyById(rawScroll, 336, 4 * (client.bottom - client.top));
    SetUIPropertyById(rawScroll, 532, 5);
    // For a client area 200 wide the list gets 199, and the menu around it later gets 199 + 2 *
    // kDropDownMargin.
    CUICallHelper(rawScroll).put_Width(client.right - client.left - 1);
    CPopupMenuHelper entries(rawScroll);
    for (size_t i = 0; i < items_.size(); ++i) {
        // The index is written into the id and read back by OnChosen: item 3 becomes kEntryPrefix
        // followed by "3".
        const std::wstring id = kEntryPrefix + std::to_wstring(i);
        entries.AddItem(static_cast<long>(i), id.c_str(), items_[i].c_str());
    }
    rawScroll->Execute(771, nullptr);
    // The list is the drop-down's content: it shows with the menu.
    CUICallHelper(rawScroll).put_Visible(TRUE);
    // One pixel above the bottom edge, so the menu's top row overlaps the border: a box 30 high
    // gives y = 29 before the conversion to screen coordinates.
    POINT at{client.left, client.bottom - client.top - 1};
    if (HasWindow()) ::ClientToScreen(m_hWnd, &at);
    if (items_.empty()) return;
    // The menu takes the width of the box: the scroll menu inside its
    // margins.
    CUICallHelper(rawMenu).put_Width(client.right - client.left - 1 + 2 * kDropDownMargin);
    CPopupMenuHelper menu(rawMenu);
    // The box passes itself as the event target, which is how a chosen entry reaches the
    // WM_COMMAND case of OnEvent.
    menu.Show(at.x, at.y, static_cast<IUIEventPoint*>(this));
}

HRESULT __stdcall CComboBoxComponentEx::OnMenuKillFocus(void* data, IUIComponent*, UINT, WPARAM, LPARAM, long*,
                                                        BOOL*) {
    auto* box = static_cast<CComboBoxComponentEx*>(data);
    if (!box || !box->HasWindow()) return S_OK;
    POINT cursor{};
    RECT client{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(box->m_hWnd, &cursor);
    ::GetClientRect(box->m_hWnd, &client);
    // With the cursor over the box, the press that took the focus from the menu is about to arrive
    // here too. Leaving the flag set makes that press close the list instead of opening it again.
    if (!::PtInRect(&client, cursor)) box->dropped_ = false;
    return S_OK;
}

void CComboBoxComponentEx::OnChosen(const CommandRecord* record) {
    // The caller has already matched the prefix, so skipping its length lands on the digits: "12"
    // after the prefix is index 12.
    const wchar_t* tail = record->stringId + std::wcslen(kEntryPrefix);
    const long index = static_cast<long>(_wtoi(tail));
    if (!InRange(index)) return;
    // The parent may drop the box, and the closing menu its last
    // references, while the choice is reported.
    const core::SendScope scope(*this);
    const UIObjectPtr<IUIComponent> menu = dropMenu_;
    // Stored before the notification, so the parent sees the new selection; the caption still
    // shows the old text at that moment.
    selection_ = static_cast<int>(index);
    Notify(kNotifyChosen);
    // Tested a second time because the parent may have shortened the list while handling the
    // notification.
    if (!scope.Survived() || !InRange(index)) return;
    PutCaption(items_[static_cast<size_t>(index)].c_str());
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CComboBoxComponentEx::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    // Computed for each message but meaningful for the mouse ones alone. The macros keep the sign,
    // so positions left of or above the box come out negative.
    const POINT pt{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
    switch (e.msg) {
    case WM_LBUTTONDOWN:
    // The second press of a fast pair can arrive as a double click; handling it like a press keeps
    // the open and close toggle in step.
    case WM_LBUTTONDBLCLK:
        if (dropped_)
            dropped_ = false;
        else
            DropDown(pt);
        return result = 0, A::Handled;
    case WM_LBUTTONUP: {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const RECT arrowArea{client.right - kArrowWidth, client.top + 1, client.right, client.bottom};
        // A release on the text of an editable box switches to the editing look; the edit itself
        // is created by WM_SETFOCUS.
        if (!::PtInRect(&arrowArea, pt) && allowEdit_) editing_ = true;
        return result = 0, A::Handled;
    }
    case WM_MOUSEMOVE: OnMouseMove(); return result = 0, A::Handled;
    case WM_MOUSELEAVE: OnMouseLeave(); return result = 0, A::Handled;
    case WM_ENABLE:
        enabled_ = e.wParam != 0;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return result = 0, A::Handled;
    case WM_SETFOCUS:
        // -1 reports that an edit was wanted but could not be opened; a box without editing
        // answers 0 and creates nothing.
        result = allowEdit_ && !OpenInnerEdit() ? -1 : 0;
        return A::Handled;
    // Cleans up first and then leaves the message to the default handling, which still has to see
    // it.
    case WM_DESTROY: OnDestroy(); return A::Default;
    case WM_COMMAND:
        // In this framework wParam points to a CommandRecord and is not the packed id and code of
        // plain Win32. Commands that do not come from a list entry fall through to the filter
        // below.
        if (IsCommandPrefix(kEntryPrefix, reinterpret_cast<const CommandRecord*>(e.wParam))) {
            OnChosen(reinterpret_cast<const CommandRecord*>(e.wParam));
            return result = 0, A::Handled;
        }
        [[fallthrough]];
    case WM_NOTIFY:
    case UIMSG_MENU_NOTIFY: {
        long relayed = 0;
        BOOL handled = FALSE;
        // The qualified name calls the filter's implementation directly, without virtual dispatch.
        // If it fails or does not handle the message, the default handling takes over.
        const HRESULT hr = CIOFilterImpl<CComboBoxComponentEx>::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam,
                                                                              e.lParam, &relayed, &handled);
        if (SUCCEEDED(hr) && handled) return result = relayed, A::Handled;
        return A::Default;
    }
    default: return A::Default;
    }
}

void CComboBoxComponentEx::OnMouseMove() {
    // Windows drops a leave request once it has delivered WM_MOUSELEAVE, so the flag means that a
    // new request is due; OnMouseLeave sets it again.
    if (trackArmed_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 10};
        ::TrackMouseEvent(&track);
        trackArmed_ = false;
    }
    // Repainting on the change alone avoids a redraw for each mouse move.
    if (!hot_) {
        hot_ = true;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

void CComboBoxComponentEx::OnMouseLeave() {
    trackArmed_ = true;
    if (!hot_) return;
    hot_ = false;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CComboBoxComponentEx::OnDestroy() {
    // Unregisters the menu callback while the box still exists; clearing the window handle
    // afterwards stops FilterKey from forwarding keys.
    ForgetDropDown();
    dropDownWindow_ = nullptr;
}

HRESULT STDMETHODCALLTYPE CComboBoxComponentEx::FilterWin32Message(MSG* msg, BOOL* handled) {
    return CallGuarded(&CComboBoxComponentEx::FilterKey, msg, handled);
}

HRESULT CComboBoxComponentEx::FilterKey(MSG* msg, BOOL* handled) {
    if (!handled) return E_POINTER;
    *handled = FALSE;
    // The handle may outlive its window, hence the IsWindow test. While the window exists, key
    // presses go to the list and are marked handled, so they do not reach the box.
    if (!msg || msg->message != WM_KEYDOWN || !dropDownWindow_ || !::IsWindow(dropDownWindow_)) return S_OK;
    ::SendMessageW(dropDownWindow_, WM_KEYDOWN, msg->wParam, msg->lParam);
    if (msg->wParam == VK_RETURN) dropped_ = false;
    *handled = TRUE;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CComboBoxComponentEx::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !HasWindow()) return S_OK;
    const std::wstring text = WindowText();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Restores font, colour and background mode on each way out, so the caller gets its DC back as
    // it was.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetTextColor(dc, m_clrText);
    ::SetBkMode(dc, TRANSPARENT);
    {
        // The inner block ends the GDI+ object before DrawTextW uses the same DC, so the images
        // are finished beneath the text.
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        const Gdiplus::Rect box(client.left, client.top, client.right - client.left, client.bottom - client.top);
        // Reaches past the right edge; clipping hides the rest.
        const Gdiplus::Rect arrow(client.right - kArrowWidth, client.top + 2, 26, client.bottom - client.top);
        // Editing and hovering share frame 1; frame 0 is the resting state.
        const int frame = editing_ || hot_ ? 1 : 0;
        background_.DrawImage(graphics, box, frame, 1.0f);
        arrow_.DrawImage(graphics, arrow, frame, 1.0f);
        // The disabled frames, counted from 0 and last in their images (2 of three, 4 of five),
        // are drawn over the ones above.
        if (!::IsWindowEnabled(m_hWnd) || !enabled_) {
            background_.DrawImage(graphics, box, 2, 1.0f);
            arrow_.DrawImage(graphics, arrow, 4, 1.0f);
        }
    }
    // During editing the child edit shows the text, and painting it here as well would double it.
    // The default text appears just when the caption is empty.
    if (!editing_) {
        RECT area = TextArea();
        const std::wstring& shown = text.empty() ? defaultText_ : text;
        ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area, 0);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// The inner edit's sink

HRESULT STDMETHODCALLTYPE CMiniEditEventEx::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                          LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CMiniEditEventEx::DispatchEvent", [&]() -> HRESULT {
        // Return and Escape do not close the edit themselves: they drop the focus, and the
        // WM_KILLFOCUS branch below does the closing, so there is one path for each way out.
        if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            const bool multiLine = hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE);
            // Must be set before SetFocus, which delivers WM_KILLFOCUS before it returns; that
            // branch reads the flag.
            if (wParam == VK_ESCAPE) cancelled_ = true;
            if (wParam == VK_ESCAPE || !multiLine) ::SetFocus(nullptr);
            *handled = TRUE;
            return S_OK;
        }
        if (msg == WM_KILLFOCUS) {
            *handled = TRUE;
            // Destroying the edit lets its sink go.
            const UIObjectPtr<IUIEventPoint> self(static_cast<IUIEventPoint*>(this));
            // The parent's reference is taken over and held to the end, so the box stays allocated
            // while it processes the closing.
            IUIComponent* rawParent = nullptr;
            if (!sender || FAILED(sender->GetParentComponent(&rawParent)) || !rawParent) return S_OK;
            const UIObjectPtr<IUIComponent> parent(rawParent, false);
            // Yields null when the parent is some other kind of component, and then nothing is
            // reported.
            auto* box = dynamic_cast<CComboBoxComponentEx*>(static_cast<CUIComponent*>(rawParent));
            if (!box) return S_OK;
            // The text is read while the edit window still exists. Clicking elsewhere leaves
            // cancelled_ false and so commits, just as Return does in a single-line edit.
            box->OnInnerEditClosed(sender, cancelled_, core::WindowText(hwnd));
            return S_OK;
        }
        return CUIEventBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}
