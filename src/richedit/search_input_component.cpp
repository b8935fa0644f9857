/*
 * Runs a search box that paints its own frame and text and brings in a real edit control only for
 * typing. A click or the focus leads to OpenEdit, which creates the inner edit on first use, loads
 * it with the box's text and shows it over the text area. When that edit loses the focus,
 * CMiniEditEvent stores its text as the box's caption and then sends the box WM_KILLFOCUS, which
 * makes EndEditing tell the parent and hide the edit for reuse. The flag shown_ decides whether
 * the box paints the text itself, and busy_ keeps opening and ending from running into each other.
 */
#include "richedit/search_input_component.h"

#include <cstdint>

#include "atl/atlgdi.h"
#include "core/notification.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "vuruzo/call_helper.h"
#include "vuruzo/font.h"
#include "vuruzo/ui_helper.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CSearchInputComponent, L"SearchInput");

// Plain style switches share the GetEditBit and SetEditBit templates, instantiated once per bit;
// the other entries name accessors of their own.
void CSearchInputComponent::BuildPropertyMap() {
    using C = CSearchInputComponent;
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(99, L"Color", &C::GetColor, &C::SetColor)
        .Named(116, L"DefaultText", &C::GetDefaultText, &C::SetDefaultText)
        .Named(71, L"Caption", &C::GetCaption, &C::SetCaption)
        .Named(145, L"Enable", &C::GetEnableProp, &C::SetEnableProp)
        .Named(435, L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly)
        .Named(960, L"NoPaste", &C::GetNoPaste, &C::SetNoPaste)
        .Named(312, L"LimitText", &C::GetLimitText, &C::SetLimitText)
        .Named(311, L"LimitBytes", &C::GetLimitBytes, &C::SetLimitBytes)
        .Named(362, L"MultiLine", &C::GetEditBit<kMultiLine>, &C::SetEditBit<kMultiLine>)
        .Named(579, L"UpperCase", &C::GetEditBit<kUpperCase>, &C::SetEditBit<kUpperCase>)
        .Named(392, L"OemConvert", &C::GetEditBit<kOemConvert>, &C::SetEditBit<kOemConvert>)
        .Named(393, L"OnlyNumber", &C::GetEditBit<kOnlyNumber>, &C::SetEditBit<kOnlyNumber>)
        .Named(321, L"LowerCase", &C::GetEditBit<kLowerCase>, &C::SetEditBit<kLowerCase>)
        .Named(596, L"WantReturn", &C::GetEditBit<kWantReturn>, &C::SetEditBit<kWantReturn>)
        .Named(308, L"LeftAlign", &C::GetLeftAlign, &C::SetLeftAlign)
        .Named(72, L"CenterAlign", &C::GetEditBit<kCenterAlign>, &C::SetEditBit<kCenterAlign>)
        .Named(447, L"RightAlign", &C::GetEditBit<kRightAlign>, &C::SetEditBit<kRightAlign>)
        .Named(24, L"AutoHScroll", &C::GetEditBit<kAutoHScroll>, &C::SetEditBit<kAutoHScroll>)
        .Named(32, L"AutoVScroll", &C::GetEditBit<kAutoVScroll>, &C::SetEditBit<kAutoVScroll>)
        .Named(371, L"NoHidesel", &C::GetEditBit<kNoHidesel>, &C::SetEditBit<kNoHidesel>)
        .Named(256, L"IOFilter", &C::GetIOFilter, &C::SetIOFilter)
        .Named(535, L"TextStartX", &C::GetTextStartXProp, &C::SetTextStartXProp)
        .Named(536, L"TextStartY", &C::GetTextStartYProp, &C::SetTextStartYProp)
        .Named(409, L"PasswordChar", &C::GetPasswordChar, &C::SetPasswordChar, true)
        .FinishWindow();
}

namespace {

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) noexcept : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag as soon as the first of the two ended.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // The flag must outlive the scope, which writes to it as it ends.
    bool& flag_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and creation

CSearchInputComponent::CSearchInputComponent() : CIOFilterImpl<CSearchInputComponent>(TRUE) {
    m_dwStyle = CSearchInputWindowImpl::GetWndStyle(0);
    m_font.SetFont(GetSongtiFontName(), -12, 400);
    // Without this flag an ampersand would be taken as a mnemonic prefix, and "A&B" would lose the
    // sign and underline the B.
    m_uTextFormat |= DT_NOPREFIX;
    m_nTextStartX = 2;
    m_nTextStartY = 2;
    // Three frames (normal, editing, disabled) in nine cells.
    background_.SetImage(kBackgroundImage, false, false);
    background_.m_nFrameCount = 3;
    background_.m_nDrawMode = CSmartImage::kNineCell;
    background_.m_nStretchCenter = 1;
    const int cells[8] = {8, 4, 4, 8, 4, 4, 4, 4};
    for (int i = 0; i < 8; ++i) background_.m_n9Cell[i] = cells[i];
    background_.m_bDrawCenter = 1;
}

CSearchInputComponent::~CSearchInputComponent() = default;

void CSearchInputComponent::OnWindowCreated(core::CreationSource) {
    if (HasWindow()) ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetCurrentFont()), TRUE);
}

// ---------------------------------------------------------------------------
// Properties

long CSearchInputComponent::SetTrueOnly(bool& stored, const VARIANT& value) {
    // Only VARIANT_TRUE sets the flag.
    stored = V_VT(&value) == VT_BOOL ? V_BOOL(&value) == VARIANT_TRUE : V_I2(&value) == VARIANT_TRUE;
    return S_OK;
}

// Unlike SetTrueOnly, any nonzero value in the variant's 16-bit field sets the bit, so 1 counts as
// well as VARIANT_TRUE (-1). Only the stored bits change here; an inner edit that already exists
// is not touched.
long CSearchInputComponent::SetStyleBit(unsigned long bit, const VARIANT& value) {
    editStyle_ = V_I2(&value) != 0 ? (editStyle_ | bit) : (editStyle_ & ~bit);
    return S_OK;
}

long CSearchInputComponent::GetCaption(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    // Once an inner edit exists its text is the answer, even while it is hidden; before that the
    // stored caption is.
    if (!edit_) return GetPropCaption(out);
    const _bstr_t text = CUICallHelper(edit_.get()).get_Caption();
    return core::PropGetString(text.length() ? static_cast<const wchar_t*>(text) : L"", out);
}

long CSearchInputComponent::SetCaption(VARIANT value) {
    if (V_VT(&value) == VT_BSTR) return PutCaption(V_BSTR(&value) ? V_BSTR(&value) : L"");
    _variant_t text;
    // Other types are converted, so the number 42 becomes "42". A value that does not convert
    // returns the error and leaves the caption alone.
    const HRESULT hr = ::VariantChangeType(&text.GetVARIANT(), &value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    return PutCaption(V_BSTR(&text) ? V_BSTR(&text) : L"");
}

long CSearchInputComponent::SetEnableProp(VARIANT value) {
    const long hr = SetEnable(value);
    // The painted frame depends on the enabled state. Nothing needs erasing, since the background
    // image is drawn over the whole client area.
    Repaint(false);
    return hr;
}

long CSearchInputComponent::GetPasswordChar(VARIANT* out) {
    // Starts from the stored character, which stays the answer if the edit leaves ch untouched.
    WCHAR ch = passwordChar_;
    if (editOps_) editOps_->GetPasswordChar(&ch);
    return core::PropGetI4(static_cast<long>(ch), out);
}

long CSearchInputComponent::SetPasswordChar(VARIANT value) {
    long ch = 0;
    const long hr = core::PropSetI4(ch, value);
    // Keeps the low 16 bits: 65578 (0x1002A) is stored as 42, an asterisk. The value is only
    // stored here; OpenEdit hands it to the edit, and UIDrawClient masks with it at the next
    // paint.
    if (SUCCEEDED(hr)) passwordChar_ = static_cast<WCHAR>(ch & 0xFFFF);
    return hr;
}

// ---------------------------------------------------------------------------
// Operations

std::wstring CSearchInputComponent::OwnId() {
    const wchar_t* id = nullptr;
    UIGetID(&id);
    return id ? std::wstring(id) : std::wstring();
}

// Left and top follow the settable text start, right and bottom the fixed inset. OpenEdit places
// the edit in this rectangle and UIDrawClient draws the text in it, so the two must go on sharing
// it.
RECT CSearchInputComponent::TextArea() {
    RECT client{};
    if (HasWindow()) ::GetClientRect(m_hWnd, &client);
    return RECT{client.left + m_nTextStartX, client.top + m_nTextStartY, client.right - kTextInset,
                client.bottom - kTextInset};
}

bool CSearchInputComponent::HasParent() {
    IUIComponent* raw = nullptr;
    if (FAILED(GetParentComponent(&raw)) || !raw) return false;
    // Only the existence matters, so the reference that came with the pointer is given back at
    // once.
    raw->Release();
    return true;
}

// The record points into stringId, which therefore has to live until the parent has answered.
// False means this component did not survive the parent's handler; a caller must then return
// without touching a member.
bool CSearchInputComponent::Notify(WORD code, WORD id) {
    const std::wstring stringId = OwnId();
    CommandRecord record{code, id, 0, stringId.c_str()};
    bool survived = true;
    core::NotifyParent(*this, WM_COMMAND, reinterpret_cast<WPARAM>(&record), 0, &survived);
    return survived;
}

void CSearchInputComponent::Repaint(bool erase) {
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

HRESULT CSearchInputComponent::PutCaption(const wchar_t* text) {
    const HRESULT hr = SetPropCaption(_variant_t(text ? text : L""));
    // Without a parent there is nobody to notify, and the stored caption is all that changes.
    if (!HasParent()) return hr;
    shown_ = false;
    IUIComponent* raw = nullptr;
    // The name is built the same way as in CreateEdit, and the two must stay alike for the edit to
    // be found. With an edit, its text is replaced too and the notification carries its id;
    // otherwise the box's own id goes out under another code.
    if (SUCCEEDED(UIGetChildComponentByName((OwnId() + kEditSuffix).c_str(), &raw)) && raw) {
        const UIObjectPtr<IUIComponent> edit(raw, false);
        CUICallHelper(edit.get()).put_Caption(text ? text : L"");
        long editId = 0;
        edit->GetIntegerID(&editId);
        // The result is a local, so it can still be returned when the box is gone.
        if (!Notify(kNotifyUpdated, static_cast<WORD>(editId))) return hr;
    } else {
        long id = 0;
        GetIntegerID(&id);
        if (!Notify(kNotifyChanged, static_cast<WORD>(id))) return hr;
    }
    Repaint(true);
    return hr;
}

bool CSearchInputComponent::CreateEdit() {
    CMiniEditEvent* rawSink = CMiniEditEvent::CreateInstance();
    if (!rawSink) return false;
    // The false adopts the reference the raw pointer already carries instead of adding one; the
    // other wrappers around fresh pointers do the same.
    const UIObjectPtr<IUIEventPoint> sink(static_cast<IUIEventPoint*>(rawSink), false);
    const IXParamPtr bag = CreateXParamPtr();
    if (!bag) return false;
    XParamSetParentComponent(bag, static_cast<IUIComponent*>(this));
    XParamSetID(bag, (OwnId() + kEditSuffix).c_str());
    xparam::SetPtr(bag, L"EventPointPtr", sink.get());
    DWORD style = static_cast<DWORD>(xparam::GetLong(bag, L"Style"));
    if (editStyle_ & kMultiLine) style |= kMultiLineStyle;
    if (readOnly_) style |= ES_READONLY;
    if (editStyle_ & kAutoHScroll) style |= ES_AUTOHSCROLL;
    if (editStyle_ & kOnlyNumber) style |= ES_NUMBER;
    // WS_CHILD is added only together with other style bits. When none is set, no Style entry is
    // written at all.
    if (style) xparam::SetLong(bag, L"Style", static_cast<long>(style | WS_CHILD));

    IEditComponent* rawEdit = nullptr;
    if (FAILED(CUIHelper::CreateComponentQI(editClass, static_cast<IUIComponent*>(this), bag.get(),
                                            UIID_EditComponent, reinterpret_cast<void**>(&rawEdit))) ||
        !rawEdit)
        return false;
    UIObjectPtr<IEditComponent> ops(rawEdit, false);
    IUIComponent* rawComponent = nullptr;
    if (FAILED(ops->QueryInterface(UIID_Component, reinterpret_cast<void**>(&rawComponent))) || !rawComponent)
        return false;
    // The members are filled only once both interfaces are in hand, so a failure above leaves
    // edit_ null and the next opening tries again.
    edit_ = UIObjectPtr<IUIComponent>(rawComponent, false);
    editOps_ = std::move(ops);
    // The byte limit is passed on once, at creation, whereas OpenEdit hands over the character
    // limit and password character at each opening.
    if (limitBytes_ > 0) {
        SetUIPropertyById(edit_.get(), 867, limitBytes_);
        SetUIPropertyByIdShort(edit_.get(), 863, -1);
    }
    return true;
}

bool CSearchInputComponent::OpenEdit() {
    // Showing and focusing the edit can send focus messages back to the box while shown_ is still
    // false. The flag stops WM_SETFOCUS from opening a second time and makes EndEditing ignore a
    // WM_KILLFOCUS caused by the focus moving into the edit.
    if (busy_) return false;
    // Cleared on every way out, so that a failed opening refuses none later.
    const FlagScope busy(busy_);
    RECT area = TextArea();
    // The box's window text, which UIDrawClient also paints, seeds the edit at each opening and
    // replaces whatever a reused edit still held.
    const std::wstring text = core::WindowText(HasWindow() ? m_hWnd : nullptr);
    if (!edit_ && !CreateEdit()) return false;
    IEditComponent* raw = nullptr;
    if (FAILED(edit_->QueryInterface(UIID_EditComponent, reinterpret_cast<void**>(&raw))) || !raw) return false;
    const UIObjectPtr<IEditComponent> ops(raw, false);
    if (limitText_ > 0) ops->SetLimitText(limitText_);
    if (passwordChar_) ops->SetPasswordChar(passwordChar_);

    IWindowComponent* rawWindow = nullptr;
    if (FAILED(edit_->QueryInterface(UIID_WindowComponent, reinterpret_cast<void**>(&rawWindow))) || !rawWindow)
        return false;
    const UIObjectPtr<IWindowComponent> window(rawWindow, false);
    window->UISetWindowText(text.c_str());
    window->UIMoveWindow(&area, FALSE);
    const IXParamPtr select = CreateXParamPtr();
    if (select) {
        // Start 0 with end -1 is the edit-control convention for the whole text.
        XParamSetStartChar(select, 0);
        XParamSetEndChar(select, -1);
    }
    SetUIPropertyById(edit_.get(), 616, 1);
    edit_->Execute(155, select.get());
    window->UIShowWindow(SW_SHOW);
    window->UISetFocus();
    // This only marks the area as invalid, so the paint that follows already finds shown_ set and
    // leaves the text to the edit.
    Repaint(true);
    shown_ = true;
    return true;
}

void CSearchInputComponent::EndEditing() {
    if (!edit_ || busy_) return;
    // The parent may drop the box while it hears of it.
    const UIObjectPtr<IUIComponent> edit = edit_;
    // Cleared before the parent hears of it, so a repaint during the notification already draws
    // the text again.
    shown_ = false;
    long id = 0;
    GetIntegerID(&id);
    if (!Notify(kNotifyEditEnded, static_cast<WORD>(id))) return;
    // The edit is hidden and not destroyed; edit_ stays set, and the next OpenEdit reuses it.
    CUICallHelper(edit.get()).put_Visible(FALSE);
    Repaint(true);
}

void CSearchInputComponent::OnPaste() {
    // 960 is the number under which this box registers its own NoPaste property. It is set on the
    // inner edit when a paste is reported.
    if (noPaste_ && edit_) SetUIPropertyByIdBool(edit_.get(), 960, true);
    Repaint(true);
}

void CSearchInputComponent::OnDestroy() {
    if (!edit_) return;
    if (const HWND window = GetComponentHWND(edit_.get())) ::DestroyWindow(window);
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CSearchInputComponent::OnEvent(const core::UIEvent& e, long& result) {
    using A = core::EventAnswer;
    switch (e.msg) {
    // Answers -1 when the opening failed or was refused because another one is still running.
    case WM_LBUTTONUP: return result = OpenEdit() ? 0 : -1, A::Handled;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: return result = 0, A::Handled;
    case WM_SETFOCUS:
        // Opening again while the edit is shown would overwrite the typed text with the box's
        // older window text.
        if (!shown_) OpenEdit();
        return result = 0, A::Handled;
    case WM_KILLFOCUS:
        if (HasParent()) EndEditing();
        return result = 0, A::Handled;
    case WM_PASTE: OnPaste(); return result = 0, A::Handled;
    // Unlike the cases above, this one goes on to the relay and the default handling.
    case WM_DESTROY: OnDestroy(); break;
    default: break;
    }
    long relayed = 0;
    BOOL handled = FALSE;
    const HRESULT hr = CIOFilterImpl<CSearchInputComponent>::DispatchEvent(e.sender, e.msg, e.hwnd, e.wParam,
                                                                           e.lParam, &relayed, &handled);
    if (SUCCEEDED(hr) && handled) return result = relayed, A::Handled;
    return A::Default;
}

// ---------------------------------------------------------------------------
// Painting

HRESULT CSearchInputComponent::UIDrawClient(HDC dc, RECT*) {
    if (!dc || !HasWindow()) return S_OK;
    std::wstring text = core::WindowText(m_hWnd);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Restores the font, background mode and text colour selected below when the method returns.
    WTL::CSaveDC saved(dc);
    ::SelectObject(dc, GetCurrentFont());
    ::SetBkMode(dc, TRANSPARENT);
    {
        // The inner scope ends the GDI+ object before GDI draws text on the same device context;
        // the two should not be mixed while it is alive.
        Gdiplus::Graphics graphics(dc);
        core::UsePixelCopies(graphics);
        // Disabled wins over editing, so a box disabled while its edit is open shows the disabled
        // frame.
        const int frame = !::IsWindowEnabled(m_hWnd) ? kFrameDisabled : shown_ ? kFrameEditing : kFrameNormal;
        background_.DrawImage(
            graphics, Gdiplus::Rect(client.left, client.top, client.right - client.left, client.bottom - client.top),
            frame, 1.0f);
    }
    if (shown_) return S_OK;
    // Multi-line or vertical scrolling wraps the text unless horizontal scrolling is on:
    // kMultiLine alone wraps, kMultiLine with kAutoHScroll does not.
    const bool wraps = (editStyle_ & (kMultiLine | kAutoVScroll)) && !(editStyle_ & kAutoHScroll);
    if (wraps)
        m_uTextFormat |= DT_WORDBREAK;
    else
        m_uTextFormat &= ~static_cast<UINT>(DT_WORDBREAK);
    // A single line never breaks: wrapping draws without DT_SINGLELINE.
    const UINT format = wraps ? m_uTextFormat & ~static_cast<UINT>(DT_SINGLELINE) : m_uTextFormat;
    // One mask character per character of text, so "abc" becomes "***" with an asterisk. Empty
    // text stays empty, which is why the default text below appears unmasked.
    if (passwordChar_) text.assign(text.size(), passwordChar_);
    RECT area = TextArea();
    const std::wstring& shownText = text.empty() ? defaultText_ : text;
    ::SetTextColor(dc, text.empty() ? static_cast<COLORREF>(defaultColour_) : m_clrText);
    ::DrawTextW(dc, shownText.c_str(), static_cast<int>(shownText.size()), &area, format);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The inner edit's sink

HRESULT STDMETHODCALLTYPE CMiniEditEvent::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                        LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CMiniEditEvent::DispatchEvent", [&]() -> HRESULT {
        if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            const bool multiLine = hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE);
            // Esc ends editing as Enter does: the typed text is kept.
            if (wParam == VK_ESCAPE || !multiLine) ::SetFocus(nullptr);
            *handled = TRUE;
            return S_OK;
        }
        if (msg == WM_KILLFOCUS || msg == WM_PASTE) {
            // Keeps the sink alive to the end of the branch, because the calls below can reach the
            // parent, which may drop the box and its edit.
            const UIObjectPtr<IUIEventPoint> self(static_cast<IUIEventPoint*>(this));
            IUIComponent* rawParent = nullptr;
            if (!sender || FAILED(sender->GetParentComponent(&rawParent)) || !rawParent) return S_OK;
            const UIObjectPtr<IUIComponent> box(rawParent, false);
            const HWND boxWindow = GetComponentHWND(box.get());
            if (msg == WM_PASTE) {
                // The box is only told; handled stays FALSE, so the paste itself is not swallowed
                // here.
                if (boxWindow) ::SendMessageW(boxWindow, WM_PASTE, 0, 0);
                return S_OK;
            }
            // The text is stored before the box ends editing, so the caption is already current
            // when the parent hears that editing is over. Storing it can itself run the parent's
            // code, hence the window check on the next line.
            CUICallHelper(box.get()).put_Caption(core::WindowText(hwnd).c_str());
            if (boxWindow && ::IsWindow(boxWindow)) ::SendMessageW(boxWindow, WM_KILLFOCUS, 0, 0);
            return S_OK;
        }
        return CUIEventBase::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}
