// "EditComponent": the framework's superclassed EDIT.
#include <cwchar>
#include <new>
#include <string>

#include "fw_classes.h"
#include "internal.h"
#include "platform/entry_guard.h"

namespace vuruzo {

// Reads one named number from the bag. With no bag, or when GetValue fails, it returns false
// without touching *out, so a caller can preload *out with a default and ignore the result. The
// name is cast to BSTR but is a plain wide string with no length prefix, so a bag has to treat it
// as null-terminated text.
bool BagLong(IXParam* bag, const wchar_t* name, long* out) {
    if (!bag) return false;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(bag->GetValue(const_cast<BSTR>(name), &v))) return false;
    const bool ok = VariantToLong(v, out);
    // The converted number no longer depends on the variant, so the variant is released whether or
    // not the conversion worked.
    VariantClear(&v);
    return ok;
}

namespace {

// Shared by the numeric property getters. VariantInit overwrites the variant without releasing it,
// so the caller must pass one that holds nothing to free.
long AnswerLong(VARIANT* out, long value) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    SetVariantLong(out, value);
    return S_OK;
}

long AnswerBool(VARIANT* out, BOOL value) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    SetVariantBool(out, value);
    return S_OK;
}

// Turns the converters' true or false into the result codes that the property setters return; a
// value that does not convert gives DISP_E_TYPEMISMATCH.
long ReadLong(const VARIANT& v, long* out) { return VariantToLong(v, out) ? S_OK : DISP_E_TYPEMISMATCH; }
long ReadBool(const VARIANT& v, BOOL* out) { return VariantToBool(v, out) ? S_OK : DISP_E_TYPEMISMATCH; }

// Bytes of the text in the ANSI code page.
int AnsiBytes(const std::wstring& text) {
    if (text.empty()) return 0;
    // With a null buffer the call only measures. The length is passed explicitly, so no terminator
    // is counted: on code page 936 two Chinese characters and one Latin letter give 5.
    return ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
}

}  // namespace

CUIComponentPropertyMap2* CFwEdit::GetStaticPropertyMap2() {
    // Built once, on the first call, and never deleted, so the returned pointer stays valid for
    // the life of the process.
    static CUIComponentPropertyMap2* map = [] {
        auto* m = new CUIComponentPropertyMap2();
        using G = long (CFwEdit::*)(VARIANT*);
        using S = long (CFwEdit::*)(VARIANT);
        // One row per property: its id, the getter and setter, and the delayed flag handed to Add.
        // A new property needs a row in the table below.
        struct Entry {
            long id;
            G get;
            S set;
            bool delayed;
        };
        const Entry entries[] = {
            {71, &CFwEdit::GetText, &CFwEdit::SetText, false},
            {312, &CFwEdit::GetLimit, &CFwEdit::SetLimit, false},
            {435, &CFwEdit::GetReadOnly, &CFwEdit::SetReadOnly, false},
            {24, &CFwEdit::GetAutoHScroll, &CFwEdit::SetAutoHScroll, false},
            {960, &CFwEdit::GetNoPaste, &CFwEdit::SetNoPaste, false},
            {867, &CFwEdit::GetLimitBytes, &CFwEdit::SetLimitBytes, false},
            {863, &CFwEdit::GetLimitByBytes, &CFwEdit::SetLimitByBytes, false},
            {616, &CFwEdit::GetAutoSelect, &CFwEdit::SetAutoSelect, false},
            {603, &CFwEdit::GetBorder, &CFwEdit::SetBorder, false},
            {866, &CFwEdit::GetVCenter, &CFwEdit::SetVCenter, false},
            {35, &CFwEdit::GetEditBkColor, &CFwEdit::SetEditBkColor, false},
        };
        // The accessors are members of CFwEdit, while the map holds pointers to members of a base
        // class, hence the casts. They are valid only when called on an object that really is a
        // CFwEdit.
        for (const Entry& e : entries)
            m->Add(e.id, static_cast<UIPropertyGetter>(e.get), static_cast<UIPropertySetter>(e.set), e.delayed);
        // Links the base component's map, so that this table lists only what the edit adds or
        // answers itself.
        m->Chain(CWindowComponentBase::GetStaticPropertyMap2());
        return m;
    }();
    return map;
}

HRESULT STDMETHODCALLTYPE CFwEdit::QueryInterface(const wchar_t* iid, void** out) {
    return CWindowComponentBase::QueryInterface(iid, out);
}
long STDMETHODCALLTYPE CFwEdit::AddRef() { return CWindowComponentBase::AddRef(); }
long STDMETHODCALLTYPE CFwEdit::Release() { return CWindowComponentBase::Release(); }

// Answers the edit's own interface here and leaves other ids to the base. The pointer handed out
// carries a reference that the caller must release.
HRESULT CFwEdit::InternalQueryInterface(const wchar_t* iid, void** out) {
    if (iid && out && std::wcscmp(iid, UIID_EditComponent) == 0) {
        *out = static_cast<IEditComponent*>(this);
        AddRef();
        return S_OK;
    }
    return CWindowComponentBase::InternalQueryInterface(iid, out);
}

// The single source of the current text, for both the text property and the byte limit. Before the
// window exists it is the stored caption; afterwards it is what the control holds, including what
// the user typed.
std::wstring CFwEdit::WindowText() const {
    HWND hwnd = m_hWnd;
    if (!hwnd) return m_strCaption;
    const int n = ::GetWindowTextLengthW(hwnd);
    // One extra character makes room for the terminator that GetWindowTextW writes. The string is
    // then cut to the count really copied, which can be smaller than the length reported first.
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd, &text[0], n + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// Carries settings made before the window existed over to the new control. The setters store their
// value in members even without a window, and this is where those values reach the control.
HWND CFwEdit::_Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle,
                      ATL::_U_MENUorID menuOrId, LPVOID param) {
    if (m_readOnly) style |= ES_READONLY;
    if (m_password) style |= ES_PASSWORD;
    HWND hwnd = FwWindow<CFwEdit>::_Create(parent, rect, name, style, exStyle, menuOrId, param);
    if (!hwnd) return hwnd;
    // A limit of 0 means none was set, so the control keeps its own default. The limit restricts
    // later typing and pasting; it does not shorten text already in the control.
    if (m_limit > 0) ::SendMessageW(hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(m_limit), 0);
    // ES_PASSWORD alone would show the system's default mask, so the chosen character is sent as
    // well.
    if (m_password) ::SendMessageW(hwnd, EM_SETPASSWORDCHAR, m_password, 0);
    if (m_readOnly) ::SendMessageW(hwnd, EM_SETREADONLY, TRUE, 0);
    return hwnd;
}

// The limit is counted in characters and is separate from the byte limit. Negative values are
// stored as 0, and on a live window EM_SETLIMITTEXT takes 0 as the largest limit the control
// supports, not as "no text allowed".
HRESULT STDMETHODCALLTYPE CFwEdit::SetLimitText(long limit) {
    m_limit = limit > 0 ? limit : 0;
    if (m_hWnd) ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, static_cast<WPARAM>(m_limit), 0);
    return S_OK;
}

// A live control is asked directly, so the answer can differ from the stored value: after a limit
// of 0 it is the control's own maximum.
HRESULT STDMETHODCALLTYPE CFwEdit::GetLimitText(long* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_hWnd ? static_cast<long>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)) : m_limit;
    return S_OK;
}

// Character 0 turns masking off. The control does not redraw itself on this message, so it is
// invalidated to show the text in its new form.
HRESULT STDMETHODCALLTYPE CFwEdit::SetPasswordChar(WCHAR ch) {
    m_password = ch;
    if (m_hWnd) {
        ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, ch, 0);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFwEdit::GetPasswordChar(WCHAR* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_hWnd ? static_cast<WCHAR>(::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)) : m_password;
    return S_OK;
}

// Returns true when the command was handled here, with its outcome in hr; other commands go to the
// base class.
bool CFwEdit::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    if (command == 155) {  // select a range
        // The defaults stand when the bag is null or lacks a value, so a command without arguments
        // selects the whole text.
        long start = 0, end = -1;
        BagLong(bag, L"StartChar", &start);
        BagLong(bag, L"EndChar", &end);
        const long length = m_hWnd ? ::GetWindowTextLengthW(m_hWnd) : 0;
        // A negative position means the end of the text. With 10 characters, start 3 and end -1
        // select 3 to 10, while -1 for both puts the caret after the last character.
        if (end < 0) end = length;
        if (start < 0) start = length;
        if (m_hWnd) ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        hr = S_OK;
        return true;
    }
    if (command == 498) {  // take the focus and select everything
        if (m_hWnd) {
            ::SetFocus(m_hWnd);
            ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
        }
        hr = S_OK;
        return true;
    }
    return FwWindow<CFwEdit>::ProcessExecuteCommand(command, bag, hr);
}

// False while the limit is switched off or not positive. Otherwise it measures the whole text,
// since the bytes per character depend on the code page and cannot be derived from the character
// count.
bool CFwEdit::OverByteLimit() const {
    return m_limitByBytes && m_limitBytes > 0 && AnsiBytes(WindowText()) > m_limitBytes;
}

HRESULT STDMETHODCALLTYPE CFwEdit::DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                                 LPARAM lParam, long* result, BOOL* handled) {
    if (!result || !handled) return E_FAIL;
    *result = 0;
    *handled = FALSE;
    return platform::GuardEntry("CFwEdit::DispatchEvent", [&]() -> HRESULT {
        // Tested before the byte limit, so that a forbidden paste never reaches the control.
        if (msg == WM_PASTE && m_noPaste) {
            *handled = TRUE;  // pasting is switched off
            return S_OK;
        }
        // The messages that can add text. WM_SETTEXT is not among them, so putting the old text
        // back with SetWindowTextW below does not enter this branch again.
        const bool edits = msg == WM_CHAR || msg == WM_PASTE || msg == WM_IME_CHAR || msg == EM_REPLACESEL;
        if (edits && m_hWnd && m_limitByBytes && m_limitBytes > 0) {
            // Let the edit change the text, and take the change back when the
            // text no longer fits the byte limit.
            const std::wstring before = WindowText();
            // The selection has to be read before the edit runs, because the edit moves it.
            DWORD selStart = 0, selEnd = 0;
            ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
            // The control handles the message right here, because only the resulting text shows
            // whether it fits. With a limit of 4 bytes on code page 936, a two-byte character
            // typed into 3 bytes of text makes 5, so the earlier text and selection return with a
            // beep. Marking the message handled afterwards keeps it from being processed twice.
            const LRESULT r = DefaultWindowProc();
            if (OverByteLimit()) {
                ::SetWindowTextW(m_hWnd, before.c_str());
                ::SendMessageW(m_hWnd, EM_SETSEL, selStart, selEnd);
                ::MessageBeep(MB_OK);
            }
            *result = static_cast<long>(r);
            *handled = TRUE;
            return S_OK;
        }
        return FwWindow<CFwEdit>::DispatchEvent(sender, msg, hwnd, wParam, lParam, result, handled);
    });
}

long CFwEdit::GetText(VARIANT* out) {
    if (!out) return STG_E_INVALIDPARAMETER;
    VariantInit(out);
    return SetVariantString(out, WindowText());
}
// Text and caption are one property, which is why WindowText can fall back on the caption.
long CFwEdit::SetText(VARIANT value) { return SetPropCaption(value); }

long CFwEdit::GetLimit(VARIANT* out) {
    long limit = 0;
    GetLimitText(&limit);
    return AnswerLong(out, limit);
}
// A value that does not convert leaves the current limit alone.
long CFwEdit::SetLimit(VARIANT value) {
    long limit = 0;
    const long hr = ReadLong(value, &limit);
    if (SUCCEEDED(hr)) SetLimitText(limit);
    return hr;
}

long CFwEdit::GetReadOnly(VARIANT* out) { return AnswerBool(out, m_readOnly); }
// The flag is kept even without a window, and _Create applies it later; an existing control is
// switched at once.
long CFwEdit::SetReadOnly(VARIANT value) {
    const long hr = ReadBool(value, &m_readOnly);
    if (SUCCEEDED(hr) && m_hWnd) ::SendMessageW(m_hWnd, EM_SETREADONLY, m_readOnly, 0);
    return hr;
}

// Answers from the stored style, not from the live window.
long CFwEdit::GetAutoHScroll(VARIANT* out) { return AnswerBool(out, (m_dwStyle & ES_AUTOHSCROLL) != 0); }
long CFwEdit::SetAutoHScroll(VARIANT value) {
    BOOL on = FALSE;
    const long hr = ReadBool(value, &on);
    if (FAILED(hr)) return hr;
    // A style of the control: it takes effect when the window is made.
    if (on)
        m_dwStyle |= ES_AUTOHSCROLL;
    else
        m_dwStyle &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    return S_OK;
}

long CFwEdit::GetNoPaste(VARIANT* out) { return AnswerBool(out, m_noPaste); }
long CFwEdit::SetNoPaste(VARIANT value) { return ReadBool(value, &m_noPaste); }

// Both byte-limit values are read again at each edit message, so a change counts from the next
// edit on. Setting them does not shorten text already present.
long CFwEdit::GetLimitBytes(VARIANT* out) { return AnswerLong(out, m_limitBytes); }
long CFwEdit::SetLimitBytes(VARIANT value) { return ReadLong(value, &m_limitBytes); }

long CFwEdit::GetLimitByBytes(VARIANT* out) { return AnswerBool(out, m_limitByBytes); }
long CFwEdit::SetLimitByBytes(VARIANT value) { return ReadBool(value, &m_limitByBytes); }

long CFwEdit::GetAutoSelect(VARIANT* out) { return AnswerLong(out, m_autoSelect); }
long CFwEdit::SetAutoSelect(VARIANT value) { return ReadLong(value, &m_autoSelect); }
long CFwEdit::GetBorder(VARIANT* out) { return AnswerLong(out, m_border); }
long CFwEdit::SetBorder(VARIANT value) { return ReadLong(value, &m_border); }
long CFwEdit::GetVCenter(VARIANT* out) { return AnswerLong(out, m_vCenter); }
long CFwEdit::SetVCenter(VARIANT value) { return ReadLong(value, &m_vCenter); }
long CFwEdit::GetEditBkColor(VARIANT* out) { return AnswerLong(out, m_editBkColor); }
long CFwEdit::SetEditBkColor(VARIANT value) { return ReadLong(value, &m_editBkColor); }

// Returns null when memory runs out. The AddRef is the one reference the caller receives and must
// release.
IUIComponent* NewFwEdit() {
    auto* p = new (std::nothrow) CFwEdit();
    if (!p) return nullptr;
    p->InternalSetClass(L"EditComponent");
    p->AddRef();
    return static_cast<IUIComponent*>(p);
}

}  // namespace vuruzo
