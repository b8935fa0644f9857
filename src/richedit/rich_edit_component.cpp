/*
 * Wraps the system rich edit control as a UI component: most property setters become EM_* messages
 * to the window, and window messages come back through OnEvent. Creation has a fixed order: the
 * control's library is loaded before the window exists, the event mask is set once it does, and
 * the create-finished message applies colours and language options and installs the OLE callback.
 * Typed text reaches the holder object by a detour, because the control reports changes to its
 * parent: a watcher subclasses the parent and calls the scan from there. WM_DESTROY undoes the
 * registrations, and the destructor covers the case where that message never arrived.
 */
#include "richedit/rich_edit_component.h"

#include <commctrl.h>
#include <ole2.h>
#include <richole.h>

#include <atomic>
#include <cwchar>

#include "core/core_services.h"
#include "core/creation_timing.h"
#include "core/property_map_builder.h"
#include "core/ui_helpers.h"
#include "platform/entry_guard.h"
#include "richedit/rich_edit_clipboard.h"
#include "vuruzo/ui_core.h"
#include "vuruzo/window_component.h"

IMPLEMENT_UI_COMPONENT_CLASS(CRichEditComponent, L"RichEditComponent");

void CRichEditComponent::BuildPropertyMap() {
    using C = CRichEditComponent;
    // The seven entries that pass a trailing true are the same names that IsDelayedProperty lists,
    // so a change to one has to be carried over to the other and checked against kHeldAtCreation.
    core::PropertyMapBuilder(*GetStaticPropertyMap2(), kPropertyBlock)
        .Named(530, L"TextColor", &C::GetTextColor, &C::SetTextColor, true)
        .Named(356, L"Modify", &C::GetModify, &C::SetModify, true)
        .Named(534, L"TextMode", &C::GetTextMode, &C::SetTextMode, true)
        .Named(312, L"LimitText", &C::GetLimitText, &C::SetLimitText, true)
        .Named(435, L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly, true)
        .Named(409, L"PasswordChar", &C::GetPasswordChar, &C::SetPasswordChar, true)
        .Named(362, L"MultiLine", &C::GetMultiLine, &C::SetMultiLine)
        .Named(321, L"LowerCase", &C::GetLowerCase, &C::SetLowerCase)
        .Named(393, L"OnlyNumber", &C::GetOnlyNumber, &C::SetOnlyNumber)
        .Named(392, L"OemConvert", &C::GetOemConvert, &C::SetOemConvert)
        .Named(579, L"UpperCase", &C::GetUpperCase, &C::SetUpperCase)
        .Named(596, L"WantReturn", &C::GetWantReturn, &C::SetWantReturn)
        .Named(153, L"EnableVUZ", &C::GetEnableVUZ, &C::SetEnableVUZ)
        .Named(69, L"CanPasteImage", &C::GetCanPasteImage, &C::SetCanPasteImage)
        .Named(445, L"RichEditHolder", &C::GetRichEditHolder, &C::SetRichEditHolder, true)
        .Named(371, L"NoHidesel", &C::GetNoHidesel, &C::SetNoHidesel)
        .Named(799, L"UseQuickReplySearch", &C::GetUseQuickReplySearch, &C::SetUseQuickReplySearch)
        .FinishWindow();
}

namespace {

// The properties that wait for the window when they come in a creation bag
// ("UseQuickReplySearch" waits too, although it is not delayed otherwise).
const wchar_t* const kHeldAtCreation[] = {L"Modify",       L"TextMode",  L"ReadOnly",       L"LimitText",
                                          L"PasswordChar", L"TextColor", L"RichEditHolder", L"UseQuickReplySearch"};

// A rich edit sends no change notifications until asked. Without ENM_CHANGE the parent would get
// no EN_CHANGE and typed shortcuts would never be scanned.
constexpr DWORD kEventMask = ENM_CHANGE | ENM_SELCHANGE;

// Shared by every instance. Zero means not registered yet, which cannot clash with a real id
// because registered clipboard formats start at 0xC000.
std::atomic<UINT> g_markupFormat{0};

}  // namespace

// ---------------------------------------------------------------------------
// Class, construction, interfaces

CRichEditComponent::CRichEditComponent() { m_dwStyle |= ES_NOHIDESEL; }

// Each step checks its own state, so after a normal OnWindowDestroyed the callback pointer is
// null, the sink flag is false and nothing is undone twice.
CRichEditComponent::~CRichEditComponent() {
    DetachOleCallback();  // when the window went without WM_DESTROY reaching us
    watcher_.reset();  // detaches first when still attached
    if (colorizeRegistered_) UIUnregisterColorizeSink(this);
}

// Superclassing copies the RichEdit20W class under a new name, so that class must already be
// registered: LoadRichEditLibrary has to run before the first window is created. The static is
// built once and shared by all instances.
ATL::CWndClassInfo& CRichEditComponent::GetWndClassInfo() {
    static ATL::CWndClassInfo info = [] {
        ATL::CWndClassInfo i = ATL::CWndClassInfo::Superclass(L"RichEditComponent", L"RichEdit20W");
        i.m_lpszCursorID = IDC_ARROW;
        i.m_bSystemCursor = TRUE;
        return i;
    }();
    return info;
}

// Claims no message: handled is cleared when the caller passed it, and 1 is S_FALSE, a success
// code.
HRESULT STDMETHODCALLTYPE CRichEditComponent::FilterWin32Message(MSG*, BOOL* handled) {
    if (handled) *handled = FALSE;
    return 1;
}

HRESULT STDMETHODCALLTYPE CRichEditComponent::OnColorize() { return CallGuarded(&CRichEditComponent::Colorize); }

// The repaint is only queued, since no RDW_UPDATENOW is given; RDW_FRAME includes the border and
// scroll bars. Before creation and after destruction there is nothing to redraw and the answer is
// E_FAIL.
HRESULT CRichEditComponent::Colorize() {
    if (!m_hWnd) return E_FAIL;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_FRAME);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditComponent::UIIsFastRender(BOOL* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = FALSE;
    return S_OK;
}

// The match is case-sensitive, unlike the one in IsHeldAtCreation: "modify" gives FALSE here but
// true there.
BOOL CRichEditComponent::IsDelayedProperty(const wchar_t* name, const VARIANT&) {
    static const wchar_t* const delayed[] = {L"Modify",       L"TextMode",  L"ReadOnly",      L"LimitText",
                                             L"PasswordChar", L"TextColor", L"RichEditHolder"};
    if (!name) return FALSE;
    for (const wchar_t* d : delayed)
        if (std::wcscmp(name, d) == 0) return TRUE;
    return FALSE;
}

UINT CRichEditComponent::MarkupClipboardFormat() noexcept { return g_markupFormat.load(); }

// The system gives the same id for the same name, so two threads that both see zero store equal
// values. A failed registration leaves zero, and the next window created tries again.
void CRichEditComponent::RegisterMarkupFormat() {
    if (g_markupFormat.load() == 0) g_markupFormat.store(::RegisterClipboardFormatW(L"VUZ_TEXT"));
}

void CRichEditComponent::LoadRichEditLibrary() {
    // Loaded at every creation and never freed: the window class must
    // outlive every rich edit of the process.
    wchar_t path[MAX_PATH + 16] = {};
    const UINT n = ::GetSystemDirectoryW(path, MAX_PATH);
    // Zero means the call failed, and a value of MAX_PATH or more is the size it would have
    // needed, so in both cases path holds nothing usable.
    if (n == 0 || n >= MAX_PATH) {
        ::LoadLibraryW(L"RICHED20.DLL");
        return;
    }
    std::wstring full(path, n);
    // n is above zero here, so back() is valid. The directory normally comes without a trailing
    // separator: C:\Windows\System32 becomes C:\Windows\System32\RICHED20.DLL.
    if (full.back() != L'\\' && full.back() != L'/') full += L'\\';
    full += L"RICHED20.DLL";
    ::LoadLibraryW(full.c_str());
}

// ---------------------------------------------------------------------------
// Creation

void CRichEditComponent::OnBeforeCreate(IUIComponent*, core::CreationSource) { LoadRichEditLibrary(); }

DWORD CRichEditComponent::CreationStyle(DWORD style, HWND parentWindow) {
    return parentWindow ? style | WS_CHILD : style;
}

// Names are compared without regard to case, and a null name is never held.
bool CRichEditComponent::IsHeldAtCreation(const wchar_t* name) noexcept {
    if (!name) return false;
    for (const wchar_t* held : kHeldAtCreation)
        if (_wcsicmp(name, held) == 0) return true;
    return false;
}

void CRichEditComponent::OnWindowCreated(core::CreationSource) {
    Send(EM_SETEVENTMASK, 0, kEventMask);
    RegisterMarkupFormat();
}

// ---------------------------------------------------------------------------
// Properties

void CRichEditComponent::ApplyDefaultTextColor() {
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    // Only the colour is marked valid, so the zeros in the other fields do not reset font, size or
    // effects. SCF_DEFAULT below addresses the control's default format, not the current
    // selection.
    format.dwMask = CFM_COLOR;
    format.crTextColor = m_clrText;
    Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

// Answers from the stored member and not from the control, so it also works before the window
// exists.
long CRichEditComponent::GetTextColor(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_UI4;
    V_UI4(out) = m_clrText;
    return S_OK;
}

long CRichEditComponent::SetTextColor(VARIANT value) {
    // Read as VT_UI4 without conversion. The value is a COLORREF, with red in the lowest byte:
    // pure red is 0x000000FF. It is stored first because ApplyDefaultTextColor reads the member,
    // and OnCreateFinished applies it again.
    m_clrText = static_cast<COLORREF>(V_UI4(&value));
    ApplyDefaultTextColor();
    return S_OK;
}

long CRichEditComponent::GetModify(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_I4;
    V_I4(out) = static_cast<long>(Send(EM_GETMODIFY));
    return S_OK;
}

long CRichEditComponent::SetModify(VARIANT value) {
    // Reads the 16-bit member, which shares its storage with VARIANT_BOOL, so VARIANT_TRUE (-1)
    // and a plain 1 both count as set.
    Send(EM_SETMODIFY, V_I2(&value) != 0 ? TRUE : FALSE);
    return S_OK;
}

long CRichEditComponent::GetTextMode(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_UI4;
    V_UI4(out) = static_cast<ULONG>(Send(EM_GETTEXTMODE));
    return S_OK;
}

long CRichEditComponent::SetTextMode(VARIANT value) {
    // The control accepts a change of text mode only while it holds no text, so this has to come
    // before any text is set.
    Send(EM_SETTEXTMODE, static_cast<WPARAM>(V_UI4(&value)));
    return S_OK;
}

long CRichEditComponent::GetLimitText(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    V_VT(out) = VT_I4;
    V_I4(out) = static_cast<long>(Send(EM_GETLIMITTEXT));
    return S_OK;
}

long CRichEditComponent::SetLimitText(VARIANT value) {
    // EM_EXLIMITTEXT takes the limit in lParam. Zero selects the control's default limit; it does
    // not forbid text.
    Send(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(V_I4(&value)));
    return S_OK;
}

long CRichEditComponent::GetReadOnly(VARIANT* out) { return GetStyleBit(ES_READONLY, out); }

// The control keeps this state as the ES_READONLY style bit, which OnKeyDown tests before it takes
// over cut and paste.
long CRichEditComponent::SetReadOnly(VARIANT value) {
    Send(EM_SETREADONLY, V_I2(&value) != 0 ? TRUE : FALSE);
    return S_OK;
}

long CRichEditComponent::GetRichEditHolder(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    // Detach hands the string over to the caller, who must clear the variant. It also empties the
    // local copy, whose destructor would otherwise free the string just returned.
    _variant_t copy(holderClassId_.c_str());
    *out = copy.Detach();
    return S_OK;
}

// Empty text stops the watching. Text that yields no usable class keeps the present holder but
// still makes sure the parent is watched. A usable class replaces the holder first. Without a
// window or parent the call succeeds with no watcher attached, which is why the property is held
// back during creation.
long CRichEditComponent::SetRichEditHolder(VARIANT value) {
    _variant_t text(value);
    text.ChangeType(VT_BSTR);  // throws the conversion's error
    // A null BSTR stands for an empty string, and a std::wstring must not be assigned a null
    // pointer.
    holderClassId_ = V_BSTR(&text) ? V_BSTR(&text) : L"";
    if (holderClassId_.empty()) {
        watcher_.reset();  // the holder itself stays
        return S_OK;
    }
    // A class that parses and is not all zero replaces the holder; the
    // new one is made first, so a class the core cannot create leaves
    // the old holder in place.
    CLSID clsid = CLSID_NULL;
    if (SUCCEEDED(::CLSIDFromString(holderClassId_.c_str(), &clsid)) && !IsEqualCLSID(clsid, CLSID_NULL)) {
        ATL::CComPtr<dazuve::ICore> core = core::GetDaZuvePtr();
        if (!core) return E_POINTER;
        ATL::CComPtr<dazuve::IRichEditHolder> created;
        const HRESULT hr = core->CreateObject(clsid, nullptr, __uuidof(dazuve::IRichEditHolder),
                                              reinterpret_cast<void**>(&created));
        if (FAILED(hr)) return hr;
        // A success code with a null pointer must not replace a working holder.
        if (!created) return E_NOINTERFACE;
        holder_ = created;
    }
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return S_OK;
    if (!watcher_) watcher_ = std::make_unique<CCommandHandler>(this);
    // Setting the property again under the same parent keeps the existing subclass; after a change
    // of parent, or after a Detach, the watcher is attached anew.
    if (watcher_->Window() != parent && !watcher_->Attach(parent)) return E_FAIL;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

core::EventAnswer CRichEditComponent::OnEvent(const core::UIEvent& e, long& result) {
    switch (e.msg) {
        // The clean-up runs while the window can still answer messages; the control then gets
        // WM_DESTROY for its own.
        case WM_DESTROY: OnWindowDestroyed(); return core::EventAnswer::Default;
        case WM_PAINT: return OnPaint();
        case WM_KEYDOWN:
            return OnKeyDown(e.wParam, result) ? core::EventAnswer::Handled : core::EventAnswer::Default;
        case WM_IME_CHAR: return OnImeChar(e.wParam);
        case kDroppedHtmlMessage: return OnDroppedHtml(e.lParam, result);
        case UIMSG_CREATE_FINISHED: return OnCreateFinished();
        default: return core::EventAnswer::Default;
    }
}

// The control paints itself.
core::EventAnswer CRichEditComponent::OnPaint() {
    DefaultWindowProc();
    return core::EventAnswer::Handled;
}

// Inserts the UTF-16 unit from the low word at the selection as an undoable edit. The message is
// then reported as handled, because passing it on as well would insert the character a second
// time.
core::EventAnswer CRichEditComponent::OnImeChar(WPARAM character) {
    const wchar_t text[2] = {static_cast<wchar_t>(LOWORD(character)), L'\0'};
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    return core::EventAnswer::Handled;
}

// lParam is a pointer into the sender's memory: only a send from this
// thread can carry one that is valid here.
core::EventAnswer CRichEditComponent::OnDroppedHtml(LPARAM html, long& result) {
    if (::InSendMessageEx(nullptr) != ISMEX_NOSEND) return core::EventAnswer::Default;
    result = HtmlToVUZ(reinterpret_cast<const char*>(html));
    return core::EventAnswer::Handled;
}

core::EventAnswer CRichEditComponent::OnCreateFinished() {
    static core::PerfLoggerSlot perfLogger;
    core::CreationTiming timing(perfLogger, this, L"CRichEditComponent::DispatchEvent", 170);
    if (!m_hWnd) return core::EventAnswer::Handled;
    const LRESULT options = Send(EM_GETLANGOPTIONS);
    Send(EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
    // Clears one bit and keeps the other language options just read. With IMF_DUALFONT set the
    // control would choose a separate font for ASCII text.
    Send(EM_SETLANGOPTIONS, 0, options & ~static_cast<LRESULT>(IMF_DUALFONT));
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    // Only the live window loses the bit; m_dwStyle is not touched here.
    if (style & ES_OEMCONVERT) ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style & ~ES_OEMCONVERT));
    // Gives the control its colour even when TextColor was never set.
    ApplyDefaultTextColor();
    m_bCreateFinished = TRUE;
    // The flag records success only, so a failed registration is never unregistered and a repeated
    // message does not register twice.
    if (!colorizeRegistered_) colorizeRegistered_ = SUCCEEDED(UIRegisterColorizeSink(this));
    AttachOleCallback();
    return core::EventAnswer::Handled;
}

// The control keeps a reference of its own from EM_SETOLECALLBACK; ours
// goes on WM_DESTROY, after the control was given a null callback.
void CRichEditComponent::AttachOleCallback() {
    if (oleCallback_ || !m_hWnd) return;
    ATL::CComObject<richedit::CRichEditOleCallback>* callback = nullptr;
    if (FAILED(ATL::CComObject<richedit::CRichEditOleCallback>::CreateInstance(&callback)) || !callback) return;
    // CreateInstance returns an object with a reference count of zero, so this is the one
    // reference we own. It must be taken before Attach, where the control's own AddRef and Release
    // could otherwise destroy the object.
    callback->AddRef();
    if (FAILED(callback->Attach(m_hWnd))) {
        callback->Detach();
        callback->Release();
        return;
    }
    // Set only after a successful Attach: a non-null oleCallback_ means an installed callback and
    // one reference to give back.
    oleCallback_ = callback;
}

void CRichEditComponent::DetachOleCallback() {
    // The member is cleared before any call goes out, so a nested call finds null and cannot
    // release the callback twice.
    richedit::CRichEditOleCallback* callback = oleCallback_;
    oleCallback_ = nullptr;
    if (!callback) return;
    callback->Detach();
    callback->Release();
}

IRichEditOleCallback* CRichEditComponent::OleCallback() const noexcept { return oleCallback_; }

// An embedded object the control still holds is closed here: the control
// may release objects without closing them, and an animated picture must
// not stay registered anywhere once its rich edit is gone.
void CRichEditComponent::CloseEmbeddedObjects() {
    IRichEditOle* ole = nullptr;
    if (!Send(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return;
    // The objects are collected before any is closed, since closing one may change the control's
    // list and shift the indexes. GetObject adds a reference to each poleobj, which the second
    // loop releases after Close.
    std::vector<IOleObject*> objects;
    const LONG count = ole->GetObjectCount();
    for (LONG i = 0; i < count; ++i) {
        REOBJECT object{};
        object.cbStruct = sizeof(object);
        if (SUCCEEDED(ole->GetObject(i, &object, REO_GETOBJ_POLEOBJ)) && object.poleobj)
            objects.push_back(object.poleobj);
    }
    ole->Release();
    for (IOleObject* object : objects) {
        object->Close(OLECLOSE_NOSAVE);
        object->Release();
    }
}

// The callback goes first, so the control cannot call into it while the embedded objects close.
// The watcher is detached but kept, so that SetRichEditHolder can attach it again. If the parent
// is going too, its WM_DESTROY came earlier and the watcher has normally detached already.
void CRichEditComponent::OnWindowDestroyed() {
    DetachOleCallback();
    CloseEmbeddedObjects();
    if (colorizeRegistered_) {
        UIUnregisterColorizeSink(this);
        colorizeRegistered_ = false;
    }
    if (watcher_) watcher_->Detach();
}

// Ctrl+C, Ctrl+X and Ctrl+V are always ours (a read-only rich edit leaves
// cut and paste to the control, which refuses them); the key's answer is the
// operation's HRESULT.
bool CRichEditComponent::OnKeyDown(WPARAM key, long& result) {
    // GetKeyState is negative while the key is down. The letters below are virtual key codes, so
    // Shift and Caps Lock make no difference.
    if (!m_hWnd || ::GetKeyState(VK_CONTROL) >= 0) return false;
    const bool readOnly = (::GetWindowLongW(m_hWnd, GWL_STYLE) & ES_READONLY) != 0;
    switch (key) {
        case 'C':
            result = CopySelection();
            return true;
        case 'X':
            if (readOnly) return false;
            result = CutSelection();
            return true;
        case 'V':
            if (readOnly) return false;
            result = PasteClipboard();
            return true;
        case 'E':
        case 'R':
            return true;  // no centring or right alignment of the paragraph
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// Typed shortcuts

// Offers the holder the stretch between the caret of the last scan and the
// caret now, widened by the holder's margin on both sides.
void CRichEditComponent::ScanTypedShortcuts() {
    if (!holder_ || !m_hWnd) return;
    long margin = 0;
    if (FAILED(holder_->GetScanMargin(&margin))) return;
    if (margin < 0) margin = 0;
    CHARRANGE sel{};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    // After typing, the last position lies before the caret: last 10, caret 14 and margin 5 give 5
    // to 19. When the caret has moved back, as with last 20 and caret 8, the scan starts at the
    // selection instead: 3 to 13. The start is held at zero, while the end is not cut to the text
    // length.
    long from = lastScanPosition_ < sel.cpMax ? lastScanPosition_ : sel.cpMin;
    from = from > margin ? from - margin : 0;
    const long to = sel.cpMax + margin;
    if (!useQuickReplySearch_) {
        ATL::CComPtr<dazuve::IRichEditHolder> holder = holder_;  // the holder may be replaced meanwhile
        holder->ReplaceShortcuts(static_cast<IUIComponent*>(this), from, to, canPasteImage_ ? 0xFFFF : 0);
    }
    sel = CHARRANGE{};
    // A replacement can change the text length and move the caret, so the selection is read again.
    // The position advances even when useQuickReplySearch_ skipped the replacement, so that
    // stretch is not the start of a later scan.
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    lastScanPosition_ = sel.cpMin;
}

// ---------------------------------------------------------------------------
// The parent watcher

// The subclass is named by the watcher's address, so several rich edits may
// watch one parent.
bool CRichEditComponent::CCommandHandler::Attach(HWND parent) {
    // One watcher holds at most one parent, so the old one is let go first, even if the new handle
    // then proves invalid. SetWindowSubclass works only on the thread that owns the parent.
    Detach();
    if (!parent || !::IsWindow(parent)) return false;
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    if (!::SetWindowSubclass(parent, &SubclassProc, id, reinterpret_cast<DWORD_PTR>(this))) return false;
    window_ = parent;
    // Read after the subclass is installed, because installing it may itself replace the window
    // procedure. Detach compares against this value to find out whether somebody else has replaced
    // it since.
    installedProc_ = ::GetWindowLongPtrW(parent, GWLP_WNDPROC);
    return true;
}

void CRichEditComponent::CCommandHandler::Detach() {
    if (!window_) return;
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    if (::IsWindow(window_)) {
        if (::GetWindowLongPtrW(window_, GWLP_WNDPROC) == installedProc_) {
            ::RemoveWindowSubclass(window_, &SubclassProc, id);
        } else {
            // Someone subclassed the parent the classic way after us: removing
            // our subclass could put back a procedure from before theirs and
            // cut them off. Ours stays as a plain pass-through instead (the
            // system removes it with the window).
            ::SetWindowSubclass(window_, &SubclassProc, id, 0);
        }
    }
    window_ = nullptr;
    installedProc_ = 0;
}

LRESULT CALLBACK CRichEditComponent::CCommandHandler::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                                                   UINT_PTR, DWORD_PTR data) {
    // Null data marks the pass-through that Detach may leave behind. The watcher may be deleted by
    // then, so nothing but the message itself may be used.
    auto* self = reinterpret_cast<CCommandHandler*>(data);
    return platform::GuardCallback<LRESULT>("CRichEditComponent::CCommandHandler", 0, [&]() -> LRESULT {
        return self ? self->OnMessage(hwnd, msg, wParam, lParam) : ::DefSubclassProc(hwnd, msg, wParam, lParam);
    });
}

LRESULT CRichEditComponent::CCommandHandler::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IUICore* core = GetUICoreInstance()) {
        // Starts as TRUE, so the message goes on only if the filter clears it; otherwise neither
        // the scan nor the parent sees it.
        BOOL handled = TRUE;
        core->PreFilterMessage(hwnd, msg, wParam, lParam, &handled);
        if (handled) return 0;
    }
    // Several children may share the parent, so the sender's handle in lParam must be our own rich
    // edit. The notification code is in the high word: a wParam of 0x03000065 is EN_CHANGE from
    // control id 0x65. The scan runs before the message is passed on, so the parent's handler sees
    // the text after any replacement.
    if (msg == WM_COMMAND && owner_ && reinterpret_cast<HWND>(lParam) == owner_->m_hWnd &&
        HIWORD(wParam) == EN_CHANGE) {
        owner_->ScanTypedShortcuts();
    }
    if (msg == WM_NCDESTROY || msg == WM_DESTROY) {
        // The message is passed on while the subclass is still in place, because DefSubclassProc
        // relies on it to find the next procedure; only then is the watcher detached.
        const LRESULT r = ::DefSubclassProc(hwnd, msg, wParam, lParam);
        Detach();
        return r;
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}
