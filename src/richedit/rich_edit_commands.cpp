// The rich edit's Execute commands: one thin wrapper per rich-edit message,
// arguments and results in the parameter bag. Every message goes to the
// component's own window; without a window the answers are 0.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"

namespace {

// The bag of a command (one added reference while the command runs).
IXParamPtr BagOf(IXParam* bag) { return IXParamPtr(bag); }

void SetResultBool(const IXParamPtr& bag, LRESULT answer) { xparam::SetFlag(bag, L"Result", answer != 0); }
void SetResultLong(const IXParamPtr& bag, LRESULT answer) { xparam::SetLong(bag, L"Result", static_cast<long>(answer)); }
void SetResultULong(const IXParamPtr& bag, LRESULT answer) {
    xparam::SetULong(bag, L"Result", static_cast<unsigned long>(answer));
}
void SetResultUShort(const IXParamPtr& bag, LRESULT answer) {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_UI2;
    V_UI2(&v) = static_cast<USHORT>(answer);
    bag->SetValue(_bstr_t(L"Result"), &v);
}

// A 16-bit BOOL entry that counts only as VARIANT_TRUE.
bool IsVariantTrue(const IXParamPtr& bag, const wchar_t* key) {
    return static_cast<short>(xparam::GetFlag(bag, key)) == VARIANT_TRUE;
}

// A nested record, created empty when missing.
IXParamPtr ChildOf(const IXParamPtr& bag, const wchar_t* key) {
    IXParam* child = nullptr;
    const HRESULT hr = bag->GetChild(_bstr_t(key), TRUE, &child);
    if (FAILED(hr)) _com_issue_error(hr);
    if (!child) _com_issue_error(E_FAIL);
    return IXParamPtr(child, false);
}

RECT RectFrom(const IXParamPtr& bag) {
    const long left = XParamGetLeft(bag);
    const long top = XParamGetTop(bag);
    return RECT{left, top, left + XParamGetWidth(bag), top + XParamGetHeight(bag)};
}

CHARRANGE RangeFrom(const IXParamPtr& bag) {
    return CHARRANGE{xparam::GetLong(bag, L"Min"), xparam::GetLong(bag, L"Max")};
}

std::wstring Text(const _bstr_t& s) {
    const wchar_t* p = s;
    return p ? std::wstring(p, s.length()) : std::wstring();
}

}  // namespace

const CRichEditComponent::CommandEntry CRichEditComponent::kCommands[] = {
    {428, &CRichEditComponent::CmdCanPaste},
    {429, &CRichEditComponent::CmdCanRedo},
    {430, &CRichEditComponent::CmdCanUndo},
    {431, &CRichEditComponent::CmdCharFromPos},
    {432, &CRichEditComponent::CmdClear},
    {433, &CRichEditComponent::CmdCopy},
    {434, &CRichEditComponent::CmdCut},
    {435, &CRichEditComponent::CmdDisplayBand},
    {436, &CRichEditComponent::CmdEmptyUndoBuffer},
    {437, &CRichEditComponent::CmdFindText},
    {438, &CRichEditComponent::CmdFindWordBreak},
    {439, &CRichEditComponent::CmdFormatRange},
    {440, &CRichEditComponent::CmdGetDefaultCharFormat},
    {441, &CRichEditComponent::CmdGetEventMask},
    {442, &CRichEditComponent::CmdGetFirstVisibleLine},
    {443, &CRichEditComponent::CmdGetOleInterface},
    {444, &CRichEditComponent::CmdGetLine},
    {445, &CRichEditComponent::CmdGetLineCount},
    {446, &CRichEditComponent::CmdGetOptions},
    {447, &CRichEditComponent::CmdNothing},
    {448, &CRichEditComponent::CmdGetRect},
    {449, &CRichEditComponent::CmdGetRedoName},
    {450, &CRichEditComponent::CmdGetSel},
    {451, &CRichEditComponent::CmdGetSelectionCharFormat},
    {452, &CRichEditComponent::CmdSelectionType},
    {453, &CRichEditComponent::CmdGetSelectionMarkup},
    {454, &CRichEditComponent::CmdGetSelText},
    {455, &CRichEditComponent::CmdGetTextMarkup},
    {456, &CRichEditComponent::CmdGetTextLength},
    {457, &CRichEditComponent::CmdGetTextLengthEx},
    {458, &CRichEditComponent::CmdGetTextRange},
    {459, &CRichEditComponent::CmdGetUndoName},
    {460, &CRichEditComponent::CmdHideSelection},
    {461, &CRichEditComponent::CmdInsertPicture},
    {462, &CRichEditComponent::CmdReplaceSelMarkup},
    {463, &CRichEditComponent::CmdLimitText},
    {464, &CRichEditComponent::CmdLineFromChar},
    {465, &CRichEditComponent::CmdLineIndex},
    {466, &CRichEditComponent::CmdLineLength},
    {467, &CRichEditComponent::CmdLineScroll},
    {468, &CRichEditComponent::CmdPaste},
    {469, &CRichEditComponent::CmdPasteSpecial},
    {470, &CRichEditComponent::CmdPosFromChar},
    {471, &CRichEditComponent::CmdRedo},
    {472, &CRichEditComponent::CmdReplaceSel},
    {473, &CRichEditComponent::CmdRequestResize},
    {474, &CRichEditComponent::CmdAutoUrlDetect},
    {475, &CRichEditComponent::CmdSetDefaultCharFormat},
    {476, &CRichEditComponent::CmdSetEventMask},
    {477, &CRichEditComponent::CmdSetOptions},
    {478, &CRichEditComponent::CmdNothing},
    {479, &CRichEditComponent::CmdSetRect},
    {480, &CRichEditComponent::CmdSetSel},
    {481, &CRichEditComponent::CmdSetSelectionCharFormat},
    {482, &CRichEditComponent::CmdSetTargetDevice},
    {483, &CRichEditComponent::CmdSetUndoLimit},
    {484, &CRichEditComponent::CmdSetWordCharFormat},
    {485, &CRichEditComponent::CmdStopGroupTyping},
    {486, &CRichEditComponent::CmdStreamIn},
    {487, &CRichEditComponent::CmdStreamOut},
    {488, &CRichEditComponent::CmdUndo},
    {905, &CRichEditComponent::CmdScanShortcuts},
};

bool CRichEditComponent::ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) {
    hr = E_FAIL;
    for (const CommandEntry& entry : kCommands) {
        if (entry.id != command) continue;
        hr = platform::GuardEntry("CRichEditComponent::ProcessExecuteCommand",
                                  [&]() -> HRESULT { return (this->*entry.handler)(bag); });
        return hr >= 0;
    }
    bool handled = false;
    hr = platform::GuardEntry("CRichEditComponent::ProcessExecuteCommand(base)", [&]() -> HRESULT {
        HRESULT inner = E_FAIL;
        handled = CWindowComponentBase::ProcessExecuteCommand(command, bag, inner);
        return inner;
    });
    return handled || hr >= 0;
}

// --- queries answering a BOOL, I4, UI4 or UI2 -------------------------------

HRESULT CRichEditComponent::CmdCanPaste(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    const UINT markup = MarkupClipboardFormat();
    if ((vuzEnabled_ && markup && ::IsClipboardFormatAvailable(markup)) ||
        (canPasteImage_ && ::IsClipboardFormatAvailable(CF_BITMAP))) {
        SetResultBool(bag, TRUE);
        return S_OK;
    }
    const UINT format = static_cast<UINT>(xparam::GetLong(bag, L"Format"));
    SetResultBool(bag, Send(EM_CANPASTE, format));
    return S_OK;
}

#define RICHEDIT_QUERY(Name, Message, Setter)                  \
    HRESULT CRichEditComponent::Name(IXParam* raw) {           \
        if (!raw) return STG_E_INVALIDPARAMETER;               \
        Setter(BagOf(raw), Send(Message));                     \
        return S_OK;                                           \
    }

RICHEDIT_QUERY(CmdCanRedo, EM_CANREDO, SetResultBool)
RICHEDIT_QUERY(CmdCanUndo, EM_CANUNDO, SetResultBool)
RICHEDIT_QUERY(CmdGetEventMask, EM_GETEVENTMASK, SetResultLong)
RICHEDIT_QUERY(CmdGetFirstVisibleLine, EM_GETFIRSTVISIBLELINE, SetResultLong)
RICHEDIT_QUERY(CmdGetLineCount, EM_GETLINECOUNT, SetResultLong)
RICHEDIT_QUERY(CmdGetOptions, EM_GETOPTIONS, SetResultULong)
RICHEDIT_QUERY(CmdGetRedoName, EM_GETREDONAME, SetResultUShort)
RICHEDIT_QUERY(CmdGetUndoName, EM_GETUNDONAME, SetResultUShort)
RICHEDIT_QUERY(CmdGetTextLength, WM_GETTEXTLENGTH, SetResultLong)
RICHEDIT_QUERY(CmdRedo, EM_REDO, SetResultBool)
RICHEDIT_QUERY(CmdUndo, EM_UNDO, SetResultBool)
#undef RICHEDIT_QUERY

// Actions whose bag may be null; S_OK whatever the control answered.
#define RICHEDIT_ACTION(Name, Message)                  \
    HRESULT CRichEditComponent::Name(IXParam*) {        \
        Send(Message);                                  \
        return S_OK;                                    \
    }

RICHEDIT_ACTION(CmdEmptyUndoBuffer, EM_EMPTYUNDOBUFFER)
RICHEDIT_ACTION(CmdRequestResize, EM_REQUESTRESIZE)
RICHEDIT_ACTION(CmdStopGroupTyping, EM_STOPGROUPTYPING)
#undef RICHEDIT_ACTION

HRESULT CRichEditComponent::CmdSelectionType(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    SetResultULong(BagOf(raw), Send(EM_SELECTIONTYPE) & 0xFFFF);
    return S_OK;
}

HRESULT CRichEditComponent::CmdNothing(IXParam* raw) { return raw ? S_OK : STG_E_INVALIDPARAMETER; }

// --- positions, lines, ranges -----------------------------------------------

HRESULT CRichEditComponent::CmdCharFromPos(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    POINTL pt{XParamGetX(bag), XParamGetY(bag)};
    SetResultLong(bag, Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&pt)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdPosFromChar(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    POINTL pt{0, 0};
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), xparam::GetLong(bag, L"Char"));
    XParamSetX(bag, pt.x);
    XParamSetY(bag, pt.y);
    return S_OK;
}

HRESULT CRichEditComponent::CmdDisplayBand(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    RECT rc = RectFrom(bag);
    SetResultBool(bag, Send(EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&rc)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdFindText(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    const WPARAM flags = xparam::GetULong(bag, L"Flags");
    const _bstr_t text = XParamGetString(bag);
    const std::wstring pattern = Text(text);
    FINDTEXTEXW find{};
    find.chrg = RangeFrom(ChildOf(bag, L"Chrg"));
    find.lpstrText = pattern.c_str();
    const LRESULT found = Send(EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find));
    SetResultLong(bag, m_hWnd ? found : 0);
    const IXParamPtr range = ChildOf(bag, L"ChrgText");
    xparam::SetLong(range, L"Min", find.chrgText.cpMin);
    xparam::SetLong(range, L"Max", find.chrgText.cpMax);
    return S_OK;
}

HRESULT CRichEditComponent::CmdFindWordBreak(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultLong(bag, Send(EM_FINDWORDBREAK, XParamGetCode(bag), xparam::GetULong(bag, L"Start")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdFormatRange(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    FORMATRANGE range{};
    range.hdc = XParamGetHdc(bag);
    range.hdcTarget = static_cast<HDC>(xparam::GetPtr(bag, L"HdcTarget"));
    range.rc = RectFrom(ChildOf(bag, L"Rc"));
    range.rcPage = RectFrom(ChildOf(bag, L"RcPage"));
    range.chrg = RangeFrom(ChildOf(bag, L"Chrg"));
    const WPARAM display = xparam::GetFlag(bag, L"Display") != 0 ? TRUE : FALSE;
    SetResultLong(bag, Send(EM_FORMATRANGE, display, reinterpret_cast<LPARAM>(&range)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetLine(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    const long line = XParamGetIndex(bag);
    const _bstr_t given = xparam::GetStr(bag, L"Buffer");
    // The caller states the capacity in the buffer's first character. Our
    // own buffer holds that many characters (no more than the line can
    // need) and a terminator, whatever the caller's string really holds.
    const wchar_t* givenText = given;
    size_t capacity = (givenText && given.length() > 0) ? static_cast<WORD>(givenText[0]) : 0;
    const LRESULT start = Send(EM_LINEINDEX, static_cast<WPARAM>(line));
    const LRESULT lineLength = start >= 0 ? Send(EM_LINELENGTH, static_cast<WPARAM>(start)) : 0;
    capacity = std::min<size_t>(capacity, static_cast<size_t>(std::max<LRESULT>(lineLength, 0)) + 2);
    std::vector<wchar_t> buffer(std::max<size_t>(capacity, 1) + 1, L'\0');
    buffer[0] = static_cast<wchar_t>(capacity);
    const LRESULT copied = Send(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(copied, 0)), capacity);
    SetResultLong(bag, static_cast<LRESULT>(n));
    XParamSetBuffer(bag, std::wstring(buffer.data(), n).c_str());
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetRect(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    RECT rc{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    XParamSetLeft(bag, rc.left);
    XParamSetTop(bag, rc.top);
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetSel(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    CHARRANGE sel{0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    XParamSetStartChar(bag, sel.cpMin);
    XParamSetEndChar(bag, sel.cpMax);
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetSelText(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    CHARRANGE sel{0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    const size_t length = sel.cpMax > sel.cpMin ? static_cast<size_t>(sel.cpMax - sel.cpMin) : 0;
    std::vector<wchar_t> buffer(length + 1, L'\0');  // the control writes a terminator
    const LRESULT copied = Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(copied, 0)), length);
    SetResultLong(bag, static_cast<LRESULT>(n));
    XParamSetBuffer(bag, std::wstring(buffer.data(), n).c_str());
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetTextLengthEx(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    GETTEXTLENGTHEX query{xparam::GetULong(bag, L"Flags"), static_cast<UINT>(xparam::GetULong(bag, L"CodePage"))};
    SetResultLong(bag, Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetTextRange(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    long start = xparam::GetLong(bag, L"Start");
    long end = xparam::GetLong(bag, L"End");
    if (start == -1 || end == -1) {
        GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const long length = static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query)));
        if (start == -1) start = length;
        if (end == -1) end = length;
    }
    if (start < 0 || end < start) return E_INVALIDARG;
    const size_t length = static_cast<size_t>(end - start);
    std::vector<wchar_t> buffer(length + 1, L'\0');  // the control writes a terminator
    TEXTRANGEW range{{start, end}, buffer.data()};
    const LRESULT copied = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(copied, 0)), length);
    SetResultLong(bag, static_cast<LRESULT>(n));
    XParamSetString(bag, std::wstring(buffer.data(), n).c_str());
    return S_OK;
}

HRESULT CRichEditComponent::CmdHideSelection(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    Send(EM_HIDESELECTION, IsVariantTrue(bag, L"Hide") ? TRUE : FALSE, IsVariantTrue(bag, L"Perm") ? TRUE : FALSE);
    return S_OK;
}

HRESULT CRichEditComponent::CmdLimitText(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    Send(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(xparam::GetULong(BagOf(raw), L"Char")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineFromChar(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultLong(bag, Send(EM_EXLINEFROMCHAR, 0, XParamGetIndex(bag)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineIndex(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultLong(bag, Send(EM_LINEINDEX, static_cast<WPARAM>(XParamGetIndex(bag))));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineLength(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultLong(bag, Send(EM_LINELENGTH, static_cast<WPARAM>(xparam::GetLong(bag, L"Line"))));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineScroll(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultLong(bag, Send(EM_LINESCROLL, static_cast<WPARAM>(xparam::GetLong(bag, L"Char")),
                            xparam::GetLong(bag, L"Lines")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetRect(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    RECT rc = RectFrom(BagOf(raw));
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetSel(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    CHARRANGE sel{xparam::GetLong(bag, L"Start"), xparam::GetLong(bag, L"End")};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    return S_OK;
}

// --- text and editing --------------------------------------------------------

HRESULT CRichEditComponent::CmdClear(IXParam*) {
    if (m_hWnd) ::SetWindowTextW(m_hWnd, L"");
    return S_OK;
}

HRESULT CRichEditComponent::CmdCopy(IXParam*) {
    if (CopySelection() != 0) Send(WM_COPY);
    return S_OK;
}

HRESULT CRichEditComponent::CmdCut(IXParam*) {
    if (CutSelection() != 0) Send(WM_CUT);
    return S_OK;
}

HRESULT CRichEditComponent::CmdPaste(IXParam*) {
    if (PasteClipboard() != 0) Send(WM_PASTE);
    return S_OK;
}

HRESULT CRichEditComponent::CmdPasteSpecial(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    REPASTESPECIAL special{xparam::GetULong(bag, L"Aspect"),
                           reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Mf"))};
    Send(EM_PASTESPECIAL, xparam::GetULong(bag, L"ClipFormat"), reinterpret_cast<LPARAM>(&special));
    return S_OK;
}

HRESULT CRichEditComponent::CmdReplaceSel(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    const bool canUndo = xparam::GetFlag(bag, L"CanUndo") != 0;
    const std::wstring text = Text(XParamGetText(bag));
    Send(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    return S_OK;
}

HRESULT CRichEditComponent::CmdAutoUrlDetect(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    const LRESULT answer = Send(EM_AUTOURLDETECT, IsVariantTrue(bag, L"Enable") ? TRUE : FALSE);
    SetResultBool(bag, m_hWnd && answer == 0);
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetEventMask(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    // The component relies on the change and selection notifications.
    const LPARAM mask = static_cast<LPARAM>(xparam::GetULong(bag, L"EventMask") | ENM_CHANGE | ENM_SELCHANGE);
    SetResultULong(bag, Send(EM_SETEVENTMASK, 0, mask));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetOptions(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    Send(EM_SETOPTIONS, xparam::GetULong(bag, L"Op") & 0xFFFF, static_cast<LPARAM>(xparam::GetULong(bag, L"Flags")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetTargetDevice(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultBool(bag, Send(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(XParamGetHdc(bag)),
                            xparam::GetLong(bag, L"LineWidth")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetUndoLimit(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    SetResultULong(bag, Send(EM_SETUNDOLIMIT, xparam::GetULong(bag, L"Limit")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetOleInterface(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    IRichEditOle* ole = nullptr;
    if (!Send(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole))) ole = nullptr;
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_UNKNOWN;
    V_UNKNOWN(&v) = ole;  // the entry takes over the control's reference
    bag->SetValue(_bstr_t(L"RichEditOle"), &v);
    ::VariantClear(&v);
    return S_OK;
}

// --- character formats -------------------------------------------------------

HRESULT CRichEditComponent::SetCharFormatFromBag(IXParam* raw, WPARAM scope) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = xparam::GetULong(bag, L"Mask");
    format.dwEffects = xparam::GetULong(bag, L"Effects");
    format.yHeight = xparam::GetLong(bag, L"Height");
    format.yOffset = xparam::GetLong(bag, L"Offset");
    format.crTextColor = xparam::GetULong(bag, L"TextColor");
    const std::wstring face = Text(xparam::GetStr(bag, L"FaceName"));
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::wmemcpy(format.szFaceName, face.data(), n);
    format.szFaceName[n] = L'\0';
    SetResultBool(bag, Send(EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format)));
    return S_OK;
}

HRESULT CRichEditComponent::GetCharFormatToBag(IXParam* raw, WPARAM scope) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = xparam::GetULong(bag, L"Mask");
    const LRESULT mask = Send(EM_GETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format));
    format.szFaceName[LF_FACESIZE - 1] = L'\0';
    SetResultULong(bag, mask);
    xparam::SetULong(bag, L"Effects", format.dwEffects);
    xparam::SetLong(bag, L"Height", format.yHeight);
    xparam::SetLong(bag, L"Offset", format.yOffset);
    xparam::SetULong(bag, L"TextColor", format.crTextColor);
    xparam::SetStr(bag, L"FaceName", format.szFaceName);
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetDefaultCharFormat(IXParam* bag) { return GetCharFormatToBag(bag, SCF_DEFAULT); }
HRESULT CRichEditComponent::CmdGetSelectionCharFormat(IXParam* bag) {
    return GetCharFormatToBag(bag, SCF_SELECTION);
}
HRESULT CRichEditComponent::CmdSetDefaultCharFormat(IXParam* bag) { return SetCharFormatFromBag(bag, SCF_DEFAULT); }
HRESULT CRichEditComponent::CmdSetSelectionCharFormat(IXParam* bag) {
    return SetCharFormatFromBag(bag, SCF_SELECTION);
}
HRESULT CRichEditComponent::CmdSetWordCharFormat(IXParam* bag) {
    return SetCharFormatFromBag(bag, SCF_SELECTION | SCF_WORD);
}

// --- streams -------------------------------------------------------------------

HRESULT CRichEditComponent::CmdStreamIn(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Cookie"));
    stream.dwError = xparam::GetULong(bag, L"Error");
    stream.pfnCallback = reinterpret_cast<EDITSTREAMCALLBACK>(xparam::GetPtr(bag, L"CallBack"));
    SetResultLong(bag, Send(EM_STREAMIN, xparam::GetULong(bag, L"Format"), reinterpret_cast<LPARAM>(&stream)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdStreamOut(IXParam* raw) {
    if (!raw) return STG_E_INVALIDPARAMETER;
    const IXParamPtr bag = BagOf(raw);
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Cookie"));
    stream.dwError = xparam::GetULong(bag, L"Error");
    stream.pfnCallback = reinterpret_cast<EDITSTREAMCALLBACK>(xparam::GetPtr(bag, L"CallBack"));
    SetResultLong(bag, Send(EM_STREAMOUT, xparam::GetULong(bag, L"Format"), reinterpret_cast<LPARAM>(&stream)));
    xparam::SetPtr(bag, L"Cookie", reinterpret_cast<void*>(stream.dwCookie));
    xparam::SetULong(bag, L"Error", stream.dwError);
    xparam::SetPtr(bag, L"CallBack", reinterpret_cast<void*>(stream.pfnCallback));
    return S_OK;
}

// --- markup and pictures (built with the markup and picture support) ----------

// The markup commands answer E_FAIL for any failure of the markup work.
namespace {

vuz::Target MarkupTarget(HWND edit, dazuve::IRichEditHolder* holder, bool canPasteImage, bool useQuickReplySearch) {
    vuz::Target target;
    target.edit = edit;
    target.holder = holder;
    target.canPasteImage = canPasteImage;
    target.useQuickReplySearch = useQuickReplySearch;
    return target;
}

// The markup written in the bag's code page, handed back as a string read
// from that code page.
HRESULT PutMarkup(const IXParamPtr& bag, UINT codePage, const std::string& markup) {
    std::wstring text;
    if (!markup.empty() && !vuz::FromCodePage(codePage, markup.data(), static_cast<int>(markup.size()), &text))
        return E_FAIL;
    xparam::SetStr(bag, L"Text", text.c_str());
    return S_OK;
}

}  // namespace

HRESULT CRichEditComponent::CmdGetSelectionMarkup(IXParam* raw) {
    if (!raw) return E_POINTER;
    const IXParamPtr bag = BagOf(raw);
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    try {
        const vuz::Target target = MarkupTarget(m_hWnd, Holder(), canPasteImage_, useQuickReplySearch_);
        return PutMarkup(bag, codePage, vuz::WriteSelection(target, codePage, vuz::PictureMode::Key));
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CRichEditComponent::CmdGetTextMarkup(IXParam* raw) {
    if (!raw) return E_POINTER;
    const IXParamPtr bag = BagOf(raw);
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    try {
        const vuz::Target target = MarkupTarget(m_hWnd, Holder(), canPasteImage_, useQuickReplySearch_);
        std::string markup;
        if (m_hWnd) {
            // The walk moves the caret; the user's selection comes back.
            CHARRANGE sel{0, 0};
            Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
            const LONG length = static_cast<LONG>(Send(WM_GETTEXTLENGTH));
            try {
                markup = vuz::WriteRange(target, 0, length, codePage, vuz::PictureMode::Key);
            } catch (...) {
                Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
                throw;
            }
            Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        }
        return PutMarkup(bag, codePage, markup);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CRichEditComponent::CmdReplaceSelMarkup(IXParam* raw) {
    if (!raw) return E_POINTER;
    const IXParamPtr bag = BagOf(raw);
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    const std::wstring text = Text(XParamGetText(bag));
    try {
        std::string markup;
        if (!text.empty() && !vuz::ToCodePage(codePage, text.data(), static_cast<int>(text.size()), &markup))
            return E_FAIL;
        vuz::Parse(MarkupTarget(m_hWnd, Holder(), canPasteImage_, useQuickReplySearch_), codePage, markup);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
// The bag is the picture's description: the emoticon control keeps it.
HRESULT CRichEditComponent::CmdInsertPicture(IXParam* raw) { return InsertImage(raw); }

HRESULT CRichEditComponent::InsertImage(IXParam* description) {
    if (!description) return STG_E_INVALIDPARAMETER;
    return platform::GuardEntry("CRichEditComponent::InsertImage",
                                [&] { return richedit::InsertImage(m_hWnd, description); });
}

HRESULT CRichEditComponent::CmdScanShortcuts(IXParam*) {
    ScanTypedShortcuts();
    return S_OK;
}
