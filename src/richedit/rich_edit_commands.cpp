// The rich edit's Execute commands: one thin wrapper per rich-edit message,
// arguments and results in the parameter bag. Every message goes to the
// component's own window; without a window the answers are 0.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/com_error.h"
#include "core/string_copy.h"
#include "core/xparam_access.h"
#include "platform/entry_guard.h"
#include "richedit/rich_edit_component.h"
#include "richedit/rich_edit_pictures.h"
#include "richedit/vuz_markup.h"

namespace {

// Translates commands into rich-edit messages: a handler reads its arguments from the parameter
// bag, sends the message and stores the answer, usually under "Result". The command table pairs
// every command with its handler and with the answer for a null bag, which is why handlers that
// use the bag do not test it. The markup commands do more: they convert between UTF-16 and the
// bag's code page and turn exceptions into E_FAIL. For a plain message wrapper S_OK does not mean
// that the control agreed, so callers have to read the stored result.
void SetResultBool(const IXParamPtr& bag, LRESULT answer) { xparam::SetFlag(bag, L"Result", answer != 0); }
void SetResultLong(const IXParamPtr& bag, LRESULT answer) { xparam::SetLong(bag, L"Result", static_cast<long>(answer)); }
// Used for answers that are bit sets or unsigned limits, so a set top bit does not read as a
// negative number.
void SetResultULong(const IXParamPtr& bag, LRESULT answer) {
    xparam::SetULong(bag, L"Result", static_cast<unsigned long>(answer));
}
void SetResultUShort(const IXParamPtr& bag, LRESULT answer) {
    // The entry is built by hand to carry the type VT_UI2; only the low 16 bits of the answer are
    // kept.
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_UI2;
    V_UI2(&v) = static_cast<USHORT>(answer);
    bag->SetValue(_bstr_t(L"Result"), &v);
}

// A 16-bit BOOL entry that counts only as VARIANT_TRUE.
bool IsVariantTrue(const IXParamPtr& bag, const wchar_t* key) {
    // The cast to 16 bits makes both -1 and 0xFFFF equal VARIANT_TRUE, which is -1. A plain 1
    // therefore counts as false here, unlike in the handlers that test a flag against 0.
    return static_cast<short>(xparam::GetFlag(bag, key)) == VARIANT_TRUE;
}

// A nested record, created empty when missing.
IXParamPtr ChildOf(const IXParamPtr& bag, const wchar_t* key) {
    IXParam* child = nullptr;
    // TRUE asks for the child to be created when it is missing, so result records such as
    // "ChrgText" need not be prepared by the caller.
    const HRESULT hr = bag->GetChild(_bstr_t(key), TRUE, &child);
    kt::ThrowIfFailed(hr);
    if (!child) kt::ThrowIfFailed(E_FAIL);
    // The false argument makes the smart pointer take over the reference that GetChild returned
    // instead of adding another, which would leak the child.
    return IXParamPtr(child, false);
}

// The bag holds a corner and a size, while RECT holds two corners: left 10, top 20, width 100 and
// height 50 give right 110 and bottom 70. CmdGetRect does the reverse.
RECT RectFrom(const IXParamPtr& bag) {
    const long left = XParamGetLeft(bag);
    const long top = XParamGetTop(bag);
    return RECT{left, top, left + XParamGetWidth(bag), top + XParamGetHeight(bag)};
}

// The ends are passed on unchecked. The rich-edit messages that take a range read a Max of -1 as
// the end of the text.
CHARRANGE RangeFrom(const IXParamPtr& bag) {
    return CHARRANGE{xparam::GetLong(bag, L"Min"), xparam::GetLong(bag, L"Max")};
}

}  // namespace

// Each command with the answer for a null bag: the commands that need
// their bag answer STG_E_INVALIDPARAMETER (the markup ones E_POINTER); the
// plain actions run without one.
core::CommandTable<CRichEditComponent> CRichEditComponent::Commands() {
    using C = CRichEditComponent;
    // The array is static because the returned table may refer to it after this call. A new
    // command needs its row here, and it may use kRunsWithoutBag only if its handler never touches
    // the bag. The two paragraph-format commands are accepted but lead to CmdNothing, so they
    // answer S_OK and leave the bag unchanged.
    static const core::CommandEntry<C> entries[] = {
        {kCmdCanPaste, &C::CmdCanPaste, STG_E_INVALIDPARAMETER},
        {kCmdCanRedo, &C::CmdCanRedo, STG_E_INVALIDPARAMETER},
        {kCmdCanUndo, &C::CmdCanUndo, STG_E_INVALIDPARAMETER},
        {kCmdCharFromPos, &C::CmdCharFromPos, STG_E_INVALIDPARAMETER},
        {kCmdClear, &C::CmdClear, core::kRunsWithoutBag},
        {kCmdCopy, &C::CmdCopy, core::kRunsWithoutBag},
        {kCmdCut, &C::CmdCut, core::kRunsWithoutBag},
        {kCmdDisplayBand, &C::CmdDisplayBand, STG_E_INVALIDPARAMETER},
        {kCmdEmptyUndoBuffer, &C::CmdEmptyUndoBuffer, core::kRunsWithoutBag},
        {kCmdFindText, &C::CmdFindText, STG_E_INVALIDPARAMETER},
        {kCmdFindWordBreak, &C::CmdFindWordBreak, STG_E_INVALIDPARAMETER},
        {kCmdFormatRange, &C::CmdFormatRange, STG_E_INVALIDPARAMETER},
        {kCmdGetDefaultCharFormat, &C::CmdGetDefaultCharFormat, STG_E_INVALIDPARAMETER},
        {kCmdGetEventMask, &C::CmdGetEventMask, STG_E_INVALIDPARAMETER},
        {kCmdGetFirstVisibleLine, &C::CmdGetFirstVisibleLine, STG_E_INVALIDPARAMETER},
        {kCmdGetOleInterface, &C::CmdGetOleInterface, STG_E_INVALIDPARAMETER},
        {kCmdGetLine, &C::CmdGetLine, STG_E_INVALIDPARAMETER},
        {kCmdGetLineCount, &C::CmdGetLineCount, STG_E_INVALIDPARAMETER},
        {kCmdGetOptions, &C::CmdGetOptions, STG_E_INVALIDPARAMETER},
        {kCmdGetParaFormat, &C::CmdNothing, STG_E_INVALIDPARAMETER},
        {kCmdGetRect, &C::CmdGetRect, STG_E_INVALIDPARAMETER},
        {kCmdGetRedoName, &C::CmdGetRedoName, STG_E_INVALIDPARAMETER},
        {kCmdGetSel, &C::CmdGetSel, STG_E_INVALIDPARAMETER},
        {kCmdGetSelectionCharFormat, &C::CmdGetSelectionCharFormat, STG_E_INVALIDPARAMETER},
        {kCmdSelectionType, &C::CmdSelectionType, STG_E_INVALIDPARAMETER},
        {kCmdGetSelectionMarkup, &C::CmdGetSelectionMarkup, E_POINTER},
        {kCmdGetSelText, &C::CmdGetSelText, STG_E_INVALIDPARAMETER},
        {kCmdGetTextMarkup, &C::CmdGetTextMarkup, E_POINTER},
        {kCmdGetTextLength, &C::CmdGetTextLength, STG_E_INVALIDPARAMETER},
        {kCmdGetTextLengthEx, &C::CmdGetTextLengthEx, STG_E_INVALIDPARAMETER},
        {kCmdGetTextRange, &C::CmdGetTextRange, STG_E_INVALIDPARAMETER},
        {kCmdGetUndoName, &C::CmdGetUndoName, STG_E_INVALIDPARAMETER},
        {kCmdHideSelection, &C::CmdHideSelection, STG_E_INVALIDPARAMETER},
        {kCmdInsertPicture, &C::CmdInsertPicture, STG_E_INVALIDPARAMETER},
        {kCmdReplaceSelMarkup, &C::CmdReplaceSelMarkup, E_POINTER},
        {kCmdLimitText, &C::CmdLimitText, STG_E_INVALIDPARAMETER},
        {kCmdLineFromChar, &C::CmdLineFromChar, STG_E_INVALIDPARAMETER},
        {kCmdLineIndex, &C::CmdLineIndex, STG_E_INVALIDPARAMETER},
        {kCmdLineLength, &C::CmdLineLength, STG_E_INVALIDPARAMETER},
        {kCmdLineScroll, &C::CmdLineScroll, STG_E_INVALIDPARAMETER},
        {kCmdPaste, &C::CmdPaste, core::kRunsWithoutBag},
        {kCmdPasteSpecial, &C::CmdPasteSpecial, STG_E_INVALIDPARAMETER},
        {kCmdPosFromChar, &C::CmdPosFromChar, STG_E_INVALIDPARAMETER},
        {kCmdRedo, &C::CmdRedo, STG_E_INVALIDPARAMETER},
        {kCmdReplaceSel, &C::CmdReplaceSel, STG_E_INVALIDPARAMETER},
        {kCmdRequestResize, &C::CmdRequestResize, core::kRunsWithoutBag},
        {kCmdAutoUrlDetect, &C::CmdAutoUrlDetect, STG_E_INVALIDPARAMETER},
        {kCmdSetDefaultCharFormat, &C::CmdSetDefaultCharFormat, STG_E_INVALIDPARAMETER},
        {kCmdSetEventMask, &C::CmdSetEventMask, STG_E_INVALIDPARAMETER},
        {kCmdSetOptions, &C::CmdSetOptions, STG_E_INVALIDPARAMETER},
        {kCmdSetParaFormat, &C::CmdNothing, STG_E_INVALIDPARAMETER},
        {kCmdSetRect, &C::CmdSetRect, STG_E_INVALIDPARAMETER},
        {kCmdSetSel, &C::CmdSetSel, STG_E_INVALIDPARAMETER},
        {kCmdSetSelectionCharFormat, &C::CmdSetSelectionCharFormat, STG_E_INVALIDPARAMETER},
        {kCmdSetTargetDevice, &C::CmdSetTargetDevice, STG_E_INVALIDPARAMETER},
        {kCmdSetUndoLimit, &C::CmdSetUndoLimit, STG_E_INVALIDPARAMETER},
        {kCmdSetWordCharFormat, &C::CmdSetWordCharFormat, STG_E_INVALIDPARAMETER},
        {kCmdStopGroupTyping, &C::CmdStopGroupTyping, core::kRunsWithoutBag},
        {kCmdStreamIn, &C::CmdStreamIn, STG_E_INVALIDPARAMETER},
        {kCmdStreamOut, &C::CmdStreamOut, STG_E_INVALIDPARAMETER},
        {kCmdUndo, &C::CmdUndo, STG_E_INVALIDPARAMETER},
        {kCmdScanShortcuts, &C::CmdScanShortcuts, core::kRunsWithoutBag},
    };
    return entries;
}

// --- queries answering a BOOL, I4, UI4 or UI2 -------------------------------

HRESULT CRichEditComponent::CmdCanPaste(const IXParamPtr& bag) {
    // Markup, and a bitmap when pictures may be pasted, are things PasteClipboard handles beyond
    // the control's own paste, so they answer yes whatever "Format" says. Only otherwise is the
    // control asked about that format; a "Format" of 0 asks about any format it knows.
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

// Generates a handler for a message without arguments. The setter fixes the type of the "Result"
// entry, so changing it changes what callers find in the bag.
#define RICHEDIT_QUERY(Name, Message, Setter)                 \
    HRESULT CRichEditComponent::Name(const IXParamPtr& bag) { \
        Setter(bag, Send(Message));                           \
        return S_OK;                                          \
    }

// Undo and redo stand here as well, although they act on the text, because their answer is stored
// and they therefore need a bag.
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
#define RICHEDIT_ACTION(Name, Message)                    \
    HRESULT CRichEditComponent::Name(const IXParamPtr&) { \
        Send(Message);                                    \
        return S_OK;                                      \
    }

RICHEDIT_ACTION(CmdEmptyUndoBuffer, EM_EMPTYUNDOBUFFER)
RICHEDIT_ACTION(CmdRequestResize, EM_REQUESTRESIZE)
RICHEDIT_ACTION(CmdStopGroupTyping, EM_STOPGROUPTYPING)
#undef RICHEDIT_ACTION

HRESULT CRichEditComponent::CmdSelectionType(const IXParamPtr& bag) {
    // Keeps the low word, which holds the selection-type flags; 0 stands for an empty selection.
    SetResultULong(bag, Send(EM_SELECTIONTYPE) & 0xFFFF);
    return S_OK;
}

// Accepts a command without doing anything, so a caller gets S_OK and an unchanged bag.
HRESULT CRichEditComponent::CmdNothing(const IXParamPtr&) { return S_OK; }

// --- positions, lines, ranges -----------------------------------------------

HRESULT CRichEditComponent::CmdCharFromPos(const IXParamPtr& bag) {
    // The rich edit expects a pointer to a POINTL in client coordinates, not the packed
    // coordinates that a plain edit control takes in LPARAM.
    POINTL pt{XParamGetX(bag), XParamGetY(bag)};
    SetResultLong(bag, Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&pt)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdPosFromChar(const IXParamPtr& bag) {
    // The control writes the position through WPARAM. Starting from zero makes X and Y answer 0
    // when there is no window to fill them in.
    POINTL pt{0, 0};
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), xparam::GetLong(bag, L"Char"));
    XParamSetX(bag, pt.x);
    XParamSetY(bag, pt.y);
    return S_OK;
}

HRESULT CRichEditComponent::CmdDisplayBand(const IXParamPtr& bag) {
    // The band shows text that an earlier CmdFormatRange laid out for the device, so that command
    // has to come first.
    RECT rc = RectFrom(bag);
    SetResultBool(bag, Send(EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&rc)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdFindText(const IXParamPtr& bag) {
    const WPARAM flags = xparam::GetULong(bag, L"Flags");
    const _bstr_t text = XParamGetString(bag);
    const std::wstring pattern = core::ToWString(text);
    // `pattern` stays a named local because the structure keeps only a pointer to its characters,
    // which must live until the message returns.
    FINDTEXTEXW find{};
    find.chrg = RangeFrom(ChildOf(bag, L"Chrg"));
    find.lpstrText = pattern.c_str();
    const LRESULT found = Send(EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find));
    // A failed search answers -1, so 0 is a real match at the start of the text. The explicit
    // window test keeps the answer at 0 when there is nothing to search.
    SetResultLong(bag, m_hWnd ? found : 0);
    // The found range goes into its own child record, so the searched range in "Chrg" stays as the
    // caller gave it.
    const IXParamPtr range = ChildOf(bag, L"ChrgText");
    xparam::SetLong(range, L"Min", find.chrgText.cpMin);
    xparam::SetLong(range, L"Max", find.chrgText.cpMax);
    return S_OK;
}

HRESULT CRichEditComponent::CmdFindWordBreak(const IXParamPtr& bag) {
    // "Code" chooses the kind of word-break search and "Start" is the character position where it
    // begins.
    SetResultLong(bag, Send(EM_FINDWORDBREAK, XParamGetCode(bag), xparam::GetULong(bag, L"Start")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdFormatRange(const IXParamPtr& bag) {
    // Both rectangles are measured in twips, 1440 to the inch, so a page 8.5 inches wide has a
    // width of 12240.
    FORMATRANGE range{};
    range.hdc = XParamGetHdc(bag);
    range.hdcTarget = static_cast<HDC>(xparam::GetPtr(bag, L"HdcTarget"));
    range.rc = RectFrom(ChildOf(bag, L"Rc"));
    range.rcPage = RectFrom(ChildOf(bag, L"RcPage"));
    range.chrg = RangeFrom(ChildOf(bag, L"Chrg"));
    // TRUE draws the text; FALSE only measures it, which allows pages to be counted without
    // output.
    const WPARAM display = xparam::GetFlag(bag, L"Display") != 0 ? TRUE : FALSE;
    // The answer is the position of the last character that fits plus one, and so the "Min" for
    // the next page. If the text from 0 fits up to character 1799, the result is 1800.
    SetResultLong(bag, Send(EM_FORMATRANGE, display, reinterpret_cast<LPARAM>(&range)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetLine(const IXParamPtr& bag) {
    const long line = XParamGetIndex(bag);
    const _bstr_t given = xparam::GetStr(bag, L"Buffer");
    // The caller states the capacity in the buffer's first character. Our
    // own buffer holds that many characters (no more than the line can
    // need) and a terminator, whatever the caller's string really holds.
    const wchar_t* givenText = given;
    // A null or empty buffer string gives capacity 0. The value is a character code, so it cannot
    // exceed 65535.
    size_t capacity = (givenText && given.length() > 0) ? static_cast<WORD>(givenText[0]) : 0;
    const LRESULT start = Send(EM_LINEINDEX, static_cast<WPARAM>(line));
    // EM_LINELENGTH wants a character position, so the line number is turned into its first
    // character before. A line past the end gives -1 and then counts as length 0.
    const LRESULT lineLength = start >= 0 ? Send(EM_LINELENGTH, static_cast<WPARAM>(start)) : 0;
    // The two extra places leave room for a line break. With a stated capacity of 100 and a line
    // of 5 characters, the capacity becomes 7 and the buffer gets 8 places.
    capacity = std::min<size_t>(capacity, static_cast<size_t>(std::max<LRESULT>(lineLength, 0)) + 2);
    std::vector<wchar_t> buffer(std::max<size_t>(capacity, 1) + 1, L'\0');
    // EM_GETLINE reads the buffer size from its first word and then overwrites it with text. The
    // vector has at least two places, so this write is valid for capacity 0 too.
    buffer[0] = static_cast<wchar_t>(capacity);
    const LRESULT copied = Send(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
    // The message does not terminate its text, so the string is built from the count, limited to 0
    // up to the capacity. When nothing was copied, n is 0 and the capacity word never shows up as
    // text.
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(copied, 0)), capacity);
    SetResultLong(bag, static_cast<LRESULT>(n));
    XParamSetBuffer(bag, std::wstring(buffer.data(), n).c_str());
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetRect(const IXParamPtr& bag) {
    // Without a window the rectangle stays zero, and so do all four answers.
    RECT rc{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    XParamSetLeft(bag, rc.left);
    XParamSetTop(bag, rc.top);
    XParamSetWidth(bag, rc.right - rc.left);
    XParamSetHeight(bag, rc.bottom - rc.top);
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetSel(const IXParamPtr& bag) {
    // A plain caret comes back as two equal positions.
    CHARRANGE sel{0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    XParamSetStartChar(bag, sel.cpMin);
    XParamSetEndChar(bag, sel.cpMax);
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetSelText(const IXParamPtr& bag) {
    CHARRANGE sel{0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    // The length is the distance between the ends: a selection from 4 to 9 holds 5 characters and
    // needs a buffer of 6.
    const size_t length = sel.cpMax > sel.cpMin ? static_cast<size_t>(sel.cpMax - sel.cpMin) : 0;
    std::vector<wchar_t> buffer(length + 1, L'\0');  // the control writes a terminator
    const LRESULT copied = Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    // The answer is held between 0 and the selection's length, so the string never reads past the
    // buffer. The terminator is not part of "Result".
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<LRESULT>(copied, 0)), length);
    SetResultLong(bag, static_cast<LRESULT>(n));
    XParamSetBuffer(bag, std::wstring(buffer.data(), n).c_str());
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetTextLengthEx(const IXParamPtr& bag) {
    // The flags decide whether characters or bytes are counted, and the code page must suit them:
    // 1200 stands for UTF-16.
    GETTEXTLENGTHEX query{xparam::GetULong(bag, L"Flags"), static_cast<UINT>(xparam::GetULong(bag, L"CodePage"))};
    SetResultLong(bag, Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetTextRange(const IXParamPtr& bag) {
    long start = xparam::GetLong(bag, L"Start");
    long end = xparam::GetLong(bag, L"End");
    // For either end, -1 stands for the end of the text. With 10 characters, Start 2 and End -1
    // read 8 characters, while -1 for both gives an empty range at the end.
    if (start == -1 || end == -1) {
        // Asks for an exact count of UTF-16 characters, the unit of the range positions, because a
        // mere estimate could put the end in the wrong place.
        GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const long length = static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query)));
        if (start == -1) start = length;
        if (end == -1) end = length;
    }
    // Checked after -1 has been replaced, so other negative values and reversed ranges are refused
    // before their difference becomes an unsigned buffer size. An empty range is allowed.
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

HRESULT CRichEditComponent::CmdHideSelection(const IXParamPtr& bag) {
    // Both flags must be exactly VARIANT_TRUE; a 1 in "Hide" shows the selection.
    Send(EM_HIDESELECTION, IsVariantTrue(bag, L"Hide") ? TRUE : FALSE, IsVariantTrue(bag, L"Perm") ? TRUE : FALSE);
    return S_OK;
}

HRESULT CRichEditComponent::CmdLimitText(const IXParamPtr& bag) {
    // A limit of 0 selects the control's default maximum and does not mean "no limit". The limit
    // applies to what the user enters and does not shorten text already there.
    Send(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(xparam::GetULong(bag, L"Char")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineFromChar(const IXParamPtr& bag) {
    // The extended message takes the position in LPARAM, so positions beyond 65535 work too.
    SetResultLong(bag, Send(EM_EXLINEFROMCHAR, 0, XParamGetIndex(bag)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineIndex(const IXParamPtr& bag) {
    // An index of -1 asks for the line that holds the caret; a line past the end answers -1.
    SetResultLong(bag, Send(EM_LINEINDEX, static_cast<WPARAM>(XParamGetIndex(bag))));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineLength(const IXParamPtr& bag) {
    // The message takes a character position, so "Line" is read as a position inside the line.
    // CmdLineIndex turns a line number into such a position.
    SetResultLong(bag, Send(EM_LINELENGTH, static_cast<WPARAM>(xparam::GetLong(bag, L"Line"))));
    return S_OK;
}

HRESULT CRichEditComponent::CmdLineScroll(const IXParamPtr& bag) {
    // Both values are relative to the current view; negative "Lines" scroll up.
    SetResultLong(bag, Send(EM_LINESCROLL, static_cast<WPARAM>(xparam::GetLong(bag, L"Char")),
                            xparam::GetLong(bag, L"Lines")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetRect(const IXParamPtr& bag) {
    // This is the rectangle in which text is laid out, in client coordinates, not the window's own
    // size.
    RECT rc = RectFrom(bag);
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetSel(const IXParamPtr& bag) {
    // Start 0 with End -1 selects the whole text; equal values only place the caret.
    CHARRANGE sel{xparam::GetLong(bag, L"Start"), xparam::GetLong(bag, L"End")};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    return S_OK;
}

// --- text and editing --------------------------------------------------------

HRESULT CRichEditComponent::CmdClear(const IXParamPtr&) {
    // Without a window there is nothing to clear, and the command still succeeds.
    if (m_hWnd) ::SetWindowTextW(m_hWnd, L"");
    return S_OK;
}

// The clipboard operations answer their own HRESULT (rich_edit_clipboard_ops.cpp).
HRESULT CRichEditComponent::CmdCopy(const IXParamPtr&) { return CopySelection(); }
HRESULT CRichEditComponent::CmdCut(const IXParamPtr&) { return CutSelection(); }
HRESULT CRichEditComponent::CmdPaste(const IXParamPtr&) { return PasteClipboard(); }

// Goes straight to the control with the format the caller names, bypassing the markup and picture
// handling of PasteClipboard. "Mf" is a metafile handle carried in a pointer entry and is used
// when "Aspect" asks for an icon.
HRESULT CRichEditComponent::CmdPasteSpecial(const IXParamPtr& bag) {
    REPASTESPECIAL special{xparam::GetULong(bag, L"Aspect"),
                           reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Mf"))};
    Send(EM_PASTESPECIAL, xparam::GetULong(bag, L"ClipFormat"), reinterpret_cast<LPARAM>(&special));
    return S_OK;
}

HRESULT CRichEditComponent::CmdReplaceSel(const IXParamPtr& bag) {
    const bool canUndo = xparam::GetFlag(bag, L"CanUndo") != 0;
    // The copy keeps the characters alive until the message returns. An empty text deletes the
    // selection.
    const std::wstring text = core::ToWString(XParamGetText(bag));
    Send(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    return S_OK;
}

HRESULT CRichEditComponent::CmdAutoUrlDetect(const IXParamPtr& bag) {
    const LRESULT answer = Send(EM_AUTOURLDETECT, IsVariantTrue(bag, L"Enable") ? TRUE : FALSE);
    // This message answers 0 for success, so the result is inverted. The window test is needed
    // because Send also answers 0 without a window, which would otherwise read as success.
    SetResultBool(bag, m_hWnd && answer == 0);
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetEventMask(const IXParamPtr& bag) {
    // The component relies on the change and selection notifications.
    const LPARAM mask = static_cast<LPARAM>(xparam::GetULong(bag, L"EventMask") | ENM_CHANGE | ENM_SELCHANGE);
    // The answer is the previous mask. Asking for 0 still sets 0x80001, the two required bits, and
    // that is what CmdGetEventMask reports afterwards.
    SetResultULong(bag, Send(EM_SETEVENTMASK, 0, mask));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetOptions(const IXParamPtr& bag) {
    // "Op" says how "Flags" combine with the current options (set, or, and, xor). Only its low
    // word is used, so 0x10002 acts as 2.
    Send(EM_SETOPTIONS, xparam::GetULong(bag, L"Op") & 0xFFFF, static_cast<LPARAM>(xparam::GetULong(bag, L"Flags")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetTargetDevice(const IXParamPtr& bag) {
    // With a null device, a line width of 0 wraps the text at the window's edge, and 1 turns
    // wrapping off.
    SetResultBool(bag, Send(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(XParamGetHdc(bag)),
                            xparam::GetLong(bag, L"LineWidth")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdSetUndoLimit(const IXParamPtr& bag) {
    // The answer is the limit now in force, which can be lower than the one asked for when memory
    // is short. A limit of 0 turns undo off.
    SetResultULong(bag, Send(EM_SETUNDOLIMIT, xparam::GetULong(bag, L"Limit")));
    return S_OK;
}

HRESULT CRichEditComponent::CmdGetOleInterface(const IXParamPtr& bag) {
    IRichEditOle* ole = nullptr;
    // A refusal or a missing window leaves a null pointer, and the entry is then written as a
    // VT_UNKNOWN holding null.
    if (!Send(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole))) ole = nullptr;
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_UNKNOWN;
    V_UNKNOWN(&v) = ole;  // the entry takes over the control's reference
    // The control has already added a reference for its caller. Clearing the variant after this
    // call releases it, so no separate Release belongs here.
    bag->SetValue(_bstr_t(L"RichEditOle"), &v);
    ::VariantClear(&v);
    return S_OK;
}

// --- character formats -------------------------------------------------------

HRESULT CRichEditComponent::SetCharFormatFromBag(const IXParamPtr& bag, WPARAM scope) {
    // Only attributes whose bits are set in "Mask" take effect; the others may hold anything.
    // Heights and offsets are in twips, 20 to the point, so 12-point text has a height of 240.
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = xparam::GetULong(bag, L"Mask");
    format.dwEffects = xparam::GetULong(bag, L"Effects");
    format.yHeight = xparam::GetLong(bag, L"Height");
    format.yOffset = xparam::GetLong(bag, L"Offset");
    format.crTextColor = xparam::GetULong(bag, L"TextColor");
    const std::wstring face = core::ToWString(xparam::GetStr(bag, L"FaceName"));
    // The face name field has 32 places including the terminator, so a longer name is cut to 31
    // characters instead of running past the field.
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::wmemcpy(format.szFaceName, face.data(), n);
    format.szFaceName[n] = L'\0';
    SetResultBool(bag, Send(EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format)));
    return S_OK;
}

HRESULT CRichEditComponent::GetCharFormatToBag(const IXParamPtr& bag, WPARAM scope) {
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = xparam::GetULong(bag, L"Mask");
    // The answer tells which attributes are valid. For a selection of mixed formats the bits of
    // the differing ones are missing, so callers must test "Result" before using an entry such as
    // "Height". "Mask" itself is not rewritten.
    const LRESULT mask = Send(EM_GETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format));
    // Guarantees a terminator before the name is handed on as a C string.
    format.szFaceName[LF_FACESIZE - 1] = L'\0';
    SetResultULong(bag, mask);
    xparam::SetULong(bag, L"Effects", format.dwEffects);
    xparam::SetLong(bag, L"Height", format.yHeight);
    xparam::SetLong(bag, L"Offset", format.yOffset);
    xparam::SetULong(bag, L"TextColor", format.crTextColor);
    xparam::SetStr(bag, L"FaceName", format.szFaceName);
    return S_OK;
}

// Reads the format that new text gets by default, independent of the selection.
HRESULT CRichEditComponent::CmdGetDefaultCharFormat(const IXParamPtr& bag) { return GetCharFormatToBag(bag, SCF_DEFAULT); }
HRESULT CRichEditComponent::CmdGetSelectionCharFormat(const IXParamPtr& bag) {
    return GetCharFormatToBag(bag, SCF_SELECTION);
}
HRESULT CRichEditComponent::CmdSetDefaultCharFormat(const IXParamPtr& bag) { return SetCharFormatFromBag(bag, SCF_DEFAULT); }
HRESULT CRichEditComponent::CmdSetSelectionCharFormat(const IXParamPtr& bag) {
    return SetCharFormatFromBag(bag, SCF_SELECTION);
}
HRESULT CRichEditComponent::CmdSetWordCharFormat(const IXParamPtr& bag) {
    // SCF_WORD must go together with SCF_SELECTION. With an empty selection the format applies to
    // the word at the caret, otherwise to the selected text.
    return SetCharFormatFromBag(bag, SCF_SELECTION | SCF_WORD);
}

// --- streams -------------------------------------------------------------------

HRESULT CRichEditComponent::CmdStreamIn(const IXParamPtr& bag) {
    // The caller's callback runs inside this Send, so the structure may live on the stack, but the
    // callback and whatever the cookie points to must stay valid until the message returns.
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Cookie"));
    stream.dwError = xparam::GetULong(bag, L"Error");
    stream.pfnCallback = reinterpret_cast<EDITSTREAMCALLBACK>(xparam::GetPtr(bag, L"CallBack"));
    // "Format" chooses text or RTF and may add SFF_SELECTION to replace only the selection. The
    // result is the number of characters read.
    SetResultLong(bag, Send(EM_STREAMIN, xparam::GetULong(bag, L"Format"), reinterpret_cast<LPARAM>(&stream)));
    return S_OK;
}

HRESULT CRichEditComponent::CmdStreamOut(const IXParamPtr& bag) {
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(xparam::GetPtr(bag, L"Cookie"));
    stream.dwError = xparam::GetULong(bag, L"Error");
    stream.pfnCallback = reinterpret_cast<EDITSTREAMCALLBACK>(xparam::GetPtr(bag, L"CallBack"));
    SetResultLong(bag, Send(EM_STREAMOUT, xparam::GetULong(bag, L"Format"), reinterpret_cast<LPARAM>(&stream)));
    // The structure is copied back after the run. "Error" then holds a nonzero code returned by
    // the callback, or 0 when the stream ended normally, so a short count can be told from a
    // failure.
    xparam::SetPtr(bag, L"Cookie", reinterpret_cast<void*>(stream.dwCookie));
    xparam::SetULong(bag, L"Error", stream.dwError);
    xparam::SetPtr(bag, L"CallBack", reinterpret_cast<void*>(stream.pfnCallback));
    return S_OK;
}

// --- markup and pictures (built with the markup and picture support) ----------

vuz::Target CRichEditComponent::MarkupTarget() const {
    // Gathers the component's present state for one markup operation. Callers build a new target
    // each time, so a changed window, holder or flag counts from the next operation on.
    vuz::Target target;
    target.edit = m_hWnd;
    target.holder = holder_;
    target.canPasteImage = canPasteImage_;
    target.useQuickReplySearch = useQuickReplySearch_;
    return target;
}

// The markup commands answer E_FAIL for any failure of the markup work.
namespace {

// The markup written in the bag's code page, handed back as a string read
// from that code page.
HRESULT PutMarkup(const IXParamPtr& bag, UINT codePage, const std::string& markup) {
    std::wstring text;
    // An empty markup skips the conversion and gives an empty "Text". When the conversion fails,
    // "Text" is left as it was.
    if (!markup.empty() && !vuz::FromCodePage(codePage, markup.data(), static_cast<int>(markup.size()), &text))
        return E_FAIL;
    xparam::SetStr(bag, L"Text", text.c_str());
    return S_OK;
}

}  // namespace

HRESULT CRichEditComponent::CmdGetSelectionMarkup(const IXParamPtr& bag) {
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    try {
        const vuz::Target target = MarkupTarget();
        // The same code page is used for writing and for reading back; two different ones would
        // garble every character outside ASCII.
        return PutMarkup(bag, codePage, vuz::WriteSelection(target, codePage, vuz::PictureMode::Key));
    } catch (...) {
        platform::ReportCurrentException("CRichEditComponent::CmdGetSelectionMarkup");
        return E_FAIL;
    }
}

HRESULT CRichEditComponent::CmdGetTextMarkup(const IXParamPtr& bag) {
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    try {
        const vuz::Target target = MarkupTarget();
        std::string markup;
        // Without a window the markup stays empty, and the command succeeds with an empty "Text".
        if (m_hWnd) {
            // The walk moves the caret; the user's selection comes back.
            CHARRANGE sel{0, 0};
            Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
            const LONG length = static_cast<LONG>(Send(WM_GETTEXTLENGTH));
            // The inner handler only restores the selection and passes the exception on; the outer
            // one reports it and answers E_FAIL. Both paths need the restore, or a failed export
            // would leave the user's selection changed.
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
        platform::ReportCurrentException("CRichEditComponent::CmdGetTextMarkup");
        return E_FAIL;
    }
}

HRESULT CRichEditComponent::CmdReplaceSelMarkup(const IXParamPtr& bag) {
    const UINT codePage = static_cast<UINT>(xparam::GetULong(bag, L"CodePage"));
    const std::wstring text = core::ToWString(XParamGetText(bag));
    try {
        std::string markup;
        // Empty text skips the conversion but still goes to the parser as empty markup. Text that
        // cannot be converted fails here, before the document is touched.
        if (!text.empty() && !vuz::ToCodePage(codePage, text.data(), static_cast<int>(text.size()), &markup))
            return E_FAIL;
        // The parser is told the code page the bytes were just written in, so both arguments must
        // change together.
        vuz::Parse(MarkupTarget(), codePage, markup);
        return S_OK;
    } catch (...) {
        platform::ReportCurrentException("CRichEditComponent::CmdReplaceSelMarkup");
        return E_FAIL;
    }
}
// The bag is the picture's description: the emoticon control keeps it.
HRESULT CRichEditComponent::CmdInsertPicture(const IXParamPtr& bag) { return InsertImage(bag.get()); }

// The common end of the insert command and of pasted or dropped picture files. It tests for null
// itself because the paste code calls it directly, without the table's bag check.
HRESULT CRichEditComponent::InsertImage(IXParam* description) {
    if (!description) return STG_E_INVALIDPARAMETER;
    return richedit::InsertImage(m_hWnd, description);
}

HRESULT CRichEditComponent::CmdScanShortcuts(const IXParamPtr&) {
    // The scan's outcome is not reported; the command answers S_OK once it has run.
    ScanTypedShortcuts();
    return S_OK;
}
