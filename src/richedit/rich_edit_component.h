// The rich edit: the message-entry box, the system "RichEdit20W" control
// (superclassed as "RichEditComponent") under the component model.
// Registered as "RichEditComponent"; a window component.
//
// Almost every rich-edit message is an Execute command whose arguments and
// results travel in the parameter bag (rich_edit_commands.cpp). The markup
// (vuz_markup.h), pictures (rich_edit_pictures.h) and the clipboard and drop
// support (rich_edit_clipboard.h) are separate pieces the component uses.
//
// With "EnableVUZ" on, copy, cut and paste (commands 433, 434, 468 and
// Ctrl+C, Ctrl+X, Ctrl+V) carry the markup as "VUZ_TEXT" beside plain text;
// with it off they are the control's own. A paste that inserts nothing falls
// back to a copied file or bitmap as a picture when "CanPasteImage" is on.
// Dropped "HTML Format" reaches the rich edit through its OLE callback and
// message 0x70C and is converted to markup by the rich-edit holder.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <comutil.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlctrls.h"
#include "core/command_table.h"
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/style_bits.h"
#include "core/ui_interface_ids.h"
#include "core/wtl_window_component_impl.h"
#include "dazuve/RichEditHolder.h"
#include "richedit/vuz_markup.h"
#include "vuruzo/colorize.h"
#include "vuruzo/component.h"
#include "vuruzo/message_loop.h"

class CRichEditComponent;
struct IRichEditOleCallback;
namespace richedit {
class CRichEditOleCallback;
}

using CRichEditWindowImpl =
    ATL::CWindowImpl<CRichEditComponent, WTL::CRichEditCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

class CRichEditComponent : public CWTLWindowComponentImpl<CRichEditComponent, CRichEditWindowImpl,
                                                          IUIWin32MessageFilter, IUIColorizeSink> {
public:
    // --- Attributes -------------------------------------------------------------
    DECLARE_UI_COMPONENT_CLASS(71000);

    // Dropped HTML: lParam points to the 8-bit "HTML Format" text.
    static constexpr UINT kDroppedHtmlMessage = 0x70C;

    // The Execute commands, one per rich-edit message (rich_edit_commands.cpp).
    enum RichEditCommand : long {
        kCmdCanPaste = 428,
        kCmdCanRedo = 429,
        kCmdCanUndo = 430,
        kCmdCharFromPos = 431,
        kCmdClear = 432,
        kCmdCopy = 433,
        kCmdCut = 434,
        kCmdDisplayBand = 435,
        kCmdEmptyUndoBuffer = 436,
        kCmdFindText = 437,
        kCmdFindWordBreak = 438,
        kCmdFormatRange = 439,
        kCmdGetDefaultCharFormat = 440,
        kCmdGetEventMask = 441,
        kCmdGetFirstVisibleLine = 442,
        kCmdGetOleInterface = 443,
        kCmdGetLine = 444,
        kCmdGetLineCount = 445,
        kCmdGetOptions = 446,
        kCmdGetParaFormat = 447,  // accepted, does nothing
        kCmdGetRect = 448,
        kCmdGetRedoName = 449,
        kCmdGetSel = 450,
        kCmdGetSelectionCharFormat = 451,
        kCmdSelectionType = 452,
        kCmdGetSelectionMarkup = 453,
        kCmdGetSelText = 454,
        kCmdGetTextMarkup = 455,
        kCmdGetTextLength = 456,
        kCmdGetTextLengthEx = 457,
        kCmdGetTextRange = 458,
        kCmdGetUndoName = 459,
        kCmdHideSelection = 460,
        kCmdInsertPicture = 461,
        kCmdReplaceSelMarkup = 462,
        kCmdLimitText = 463,
        kCmdLineFromChar = 464,
        kCmdLineIndex = 465,
        kCmdLineLength = 466,
        kCmdLineScroll = 467,
        kCmdPaste = 468,
        kCmdPasteSpecial = 469,
        kCmdPosFromChar = 470,
        kCmdRedo = 471,
        kCmdReplaceSel = 472,
        kCmdRequestResize = 473,
        kCmdAutoUrlDetect = 474,
        kCmdSetDefaultCharFormat = 475,
        kCmdSetEventMask = 476,
        kCmdSetOptions = 477,
        kCmdSetParaFormat = 478,  // accepted, does nothing
        kCmdSetRect = 479,
        kCmdSetSel = 480,
        kCmdSetSelectionCharFormat = 481,
        kCmdSetTargetDevice = 482,
        kCmdSetUndoLimit = 483,
        kCmdSetWordCharFormat = 484,
        kCmdStopGroupTyping = 485,
        kCmdStreamIn = 486,
        kCmdStreamOut = 487,
        kCmdUndo = 488,
        kCmdScanShortcuts = 905,
    };

    CRichEditComponent();
    ~CRichEditComponent() override;

    // The superclass of "RichEdit20W": its class style and procedure, the
    // standard arrow cursor.
    static ATL::CWndClassInfo& GetWndClassInfo();

    long GetTextColor(VARIANT* out);
    long SetTextColor(VARIANT value);
    long GetModify(VARIANT* out);
    long SetModify(VARIANT value);
    long GetTextMode(VARIANT* out);
    long SetTextMode(VARIANT value);
    long GetLimitText(VARIANT* out);
    long SetLimitText(VARIANT value);
    long GetReadOnly(VARIANT* out);
    long SetReadOnly(VARIANT value);
    long GetPasswordChar(VARIANT* out) { return GetStyleBit(ES_PASSWORD, out); }
    long SetPasswordChar(VARIANT value) { return SetStyleBit(ES_PASSWORD, value); }
    long GetMultiLine(VARIANT* out) { return GetStyleBit(ES_MULTILINE, out); }
    long SetMultiLine(VARIANT value) { return SetStyleBit(ES_MULTILINE, value); }
    long GetLowerCase(VARIANT* out) { return GetStyleBit(ES_LOWERCASE, out); }
    long SetLowerCase(VARIANT value) { return SetStyleBit(ES_LOWERCASE, value); }
    long GetOnlyNumber(VARIANT* out) { return GetStyleBit(ES_NUMBER, out); }
    long SetOnlyNumber(VARIANT value) { return SetStyleBit(ES_NUMBER, value); }
    long GetOemConvert(VARIANT* out) { return GetStyleBit(ES_OEMCONVERT, out); }
    long SetOemConvert(VARIANT value) { return SetStyleBit(ES_OEMCONVERT, value); }
    long GetUpperCase(VARIANT* out) { return GetStyleBit(ES_UPPERCASE, out); }
    long SetUpperCase(VARIANT value) { return SetStyleBit(ES_UPPERCASE, value); }
    long GetWantReturn(VARIANT* out) { return GetStyleBit(ES_WANTRETURN, out); }
    long SetWantReturn(VARIANT value) { return SetStyleBit(ES_WANTRETURN, value); }
    long GetNoHidesel(VARIANT* out) { return GetStyleBit(ES_NOHIDESEL, out); }
    long SetNoHidesel(VARIANT value) { return SetStyleBit(ES_NOHIDESEL, value); }
    long GetEnableVUZ(VARIANT* out) { return core::PropGetBool(vuzEnabled_, out); }
    long SetEnableVUZ(VARIANT value) { return core::PropSetBool(vuzEnabled_, value); }
    long GetCanPasteImage(VARIANT* out) { return core::PropGetBool(canPasteImage_, out); }
    long SetCanPasteImage(VARIANT value) { return core::PropSetBool(canPasteImage_, value); }
    long GetUseQuickReplySearch(VARIANT* out) { return core::PropGetBool(useQuickReplySearch_, out); }
    long SetUseQuickReplySearch(VARIANT value) { return core::PropSetBool(useQuickReplySearch_, value); }
    long GetRichEditHolder(VARIANT* out);
    long SetRichEditHolder(VARIANT value);

    bool UseQuickReplySearch() const noexcept { return useQuickReplySearch_; }
    bool VuzEnabled() const noexcept { return vuzEnabled_; }
    bool CanPasteImage() const noexcept { return canPasteImage_; }
    // The parent watcher's window (null while none is attached).
    HWND WatchedParent() const noexcept { return watcher_ ? watcher_->Window() : nullptr; }
    // The rich-edit holder made from "RichEditHolder" (null while none).
    dazuve::IRichEditHolder* Holder() const noexcept { return holder_; }
    // Where the next typed-shortcut scan starts (the caret after the last).
    long LastScanPosition() const noexcept { return lastScanPosition_; }
    // The OLE callback the control was given (null before creation has
    // finished, after the window is gone, or when the control refused it).
    IRichEditOleCallback* OleCallback() const noexcept;

    // The process-wide markup clipboard format (registered by the first
    // rich edit created).
    static UINT MarkupClipboardFormat() noexcept;

    // --- Operations -------------------------------------------------------------
    // Pictures and emoticons: inserts one emoticon control showing "File" of
    // the description bag at the selection (see rich_edit_pictures.h);
    // STG_E_INVALIDPARAMETER without a description, throws what the
    // insertion throws.
    HRESULT InsertImage(IXParam* description);

    // --- Hooks --------------------------------------------------------------------
    // IUIWin32MessageFilter: filters nothing (handled FALSE, answers 1).
    HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) override;
    // IUIColorizeSink: redraws the whole window; E_FAIL without one.
    HRESULT STDMETHODCALLTYPE OnColorize() override;

    // Loads the rich-edit library before either creation path.
    void OnBeforeCreate(IUIComponent* parent, core::CreationSource source);
    // Under a parent window the rich edit is always its child.
    DWORD CreationStyle(DWORD style, HWND parentWindow);
    // The properties that wait for the window in a creation bag: the delayed
    // ones and "UseQuickReplySearch" (names compared case-insensitively).
    bool IsHeldAtCreation(const wchar_t* name) noexcept;
    // The change and selection notifications on, the markup clipboard format
    // registered.
    void OnWindowCreated(core::CreationSource source);
    core::EventAnswer OnEvent(const core::UIEvent& e, long& result);
    static core::CommandTable<CRichEditComponent> Commands();

    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    HRESULT STDMETHODCALLTYPE UIIsFastRender(BOOL* out) override;

private:
    // --- Implementation -------------------------------------------------------------
    // Watches the rich edit's parent window (a subclass of it) for the
    // rich edit's change notifications. The subclass is installed with
    // SetWindowSubclass and removed only while the parent's procedure is
    // still the one it installed, so a subclasser that came later is never
    // cut off.
    class CCommandHandler {
    public:
        explicit CCommandHandler(CRichEditComponent* owner) noexcept : owner_(owner) {}
        ~CCommandHandler() { Detach(); }
        CCommandHandler(const CCommandHandler&) = delete;
        CCommandHandler& operator=(const CCommandHandler&) = delete;

        // Subclasses parent (detaching from a previous one first). False
        // when the window could not be subclassed.
        bool Attach(HWND parent);
        void Detach();
        HWND Window() const noexcept { return window_; }
        // The owner is gone (the watcher then only passes messages on).
        void ForgetOwner() noexcept { owner_ = nullptr; }

    private:
        static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data);
        LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

        CRichEditComponent* owner_;
        HWND window_ = nullptr;
        LONG_PTR installedProc_ = 0;  // the parent's procedure right after our subclass went in
    };

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return m_hWnd ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
    }
    long GetStyleBit(DWORD bit, VARIANT* out) { return core::GetStyleBit(m_hWnd, m_dwStyle, bit, out); }
    long SetStyleBit(DWORD bit, VARIANT value) { return core::SetStyleBit(m_hWnd, m_dwStyle, bit, value); }
    void ApplyDefaultTextColor();
    static void LoadRichEditLibrary();
    static void RegisterMarkupFormat();

    // Message handlers.
    HRESULT Colorize();
    void OnWindowDestroyed();
    void CloseEmbeddedObjects();
    core::EventAnswer OnPaint();
    bool OnKeyDown(WPARAM key, long& result);
    core::EventAnswer OnImeChar(WPARAM character);
    core::EventAnswer OnDroppedHtml(LPARAM html, long& result);
    core::EventAnswer OnCreateFinished();

    // The clipboard (rich_edit_clipboard_ops.cpp). Copy and cut answer S_OK
    // or the error of the clipboard or of writing the markup; a cut whose
    // copy failed deletes nothing. Paste answers S_OK, S_FALSE when nothing
    // could be inserted, or the error of the clipboard, of reading the
    // markup or of the picture insertion.
    HRESULT CopySelection();
    HRESULT CutSelection();
    HRESULT PasteClipboard();
    // The markup copy itself ("EnableVUZ" on, a non-empty selection).
    HRESULT CopyMarkup(const CHARRANGE& sel);
    HRESULT PasteMarkup(UINT format);
    // The picture fallback of a paste: a copied file or bitmap.
    HRESULT PastePicture();
    // One dropped file as a picture; 1 when the list is not exactly one
    // usable path.
    HRESULT InsertDroppedFile(HGLOBAL drop);
    // Dropped "HTML Format" (message 0x70C): converted by the holder and
    // inserted as markup, the selection's format kept. Always 0.
    long HtmlToVUZ(const char* html);
    void AttachOleCallback();
    void DetachOleCallback();
    void ScanTypedShortcuts();

    // Commands (rich_edit_commands.cpp).
    HRESULT CmdCanPaste(const IXParamPtr& bag);
    HRESULT CmdCanRedo(const IXParamPtr& bag);
    HRESULT CmdCanUndo(const IXParamPtr& bag);
    HRESULT CmdCharFromPos(const IXParamPtr& bag);
    HRESULT CmdClear(const IXParamPtr& bag);
    HRESULT CmdCopy(const IXParamPtr& bag);
    HRESULT CmdCut(const IXParamPtr& bag);
    HRESULT CmdDisplayBand(const IXParamPtr& bag);
    HRESULT CmdEmptyUndoBuffer(const IXParamPtr& bag);
    HRESULT CmdFindText(const IXParamPtr& bag);
    HRESULT CmdFindWordBreak(const IXParamPtr& bag);
    HRESULT CmdFormatRange(const IXParamPtr& bag);
    HRESULT CmdGetDefaultCharFormat(const IXParamPtr& bag);
    HRESULT CmdGetEventMask(const IXParamPtr& bag);
    HRESULT CmdGetFirstVisibleLine(const IXParamPtr& bag);
    HRESULT CmdGetOleInterface(const IXParamPtr& bag);
    HRESULT CmdGetLine(const IXParamPtr& bag);
    HRESULT CmdGetLineCount(const IXParamPtr& bag);
    HRESULT CmdGetOptions(const IXParamPtr& bag);
    HRESULT CmdNothing(const IXParamPtr& bag);
    HRESULT CmdGetRect(const IXParamPtr& bag);
    HRESULT CmdGetRedoName(const IXParamPtr& bag);
    HRESULT CmdGetSel(const IXParamPtr& bag);
    HRESULT CmdGetSelectionCharFormat(const IXParamPtr& bag);
    HRESULT CmdSelectionType(const IXParamPtr& bag);
    HRESULT CmdGetSelectionMarkup(const IXParamPtr& bag);
    HRESULT CmdGetSelText(const IXParamPtr& bag);
    HRESULT CmdGetTextMarkup(const IXParamPtr& bag);
    HRESULT CmdGetTextLength(const IXParamPtr& bag);
    HRESULT CmdGetTextLengthEx(const IXParamPtr& bag);
    HRESULT CmdGetTextRange(const IXParamPtr& bag);
    HRESULT CmdGetUndoName(const IXParamPtr& bag);
    HRESULT CmdHideSelection(const IXParamPtr& bag);
    HRESULT CmdInsertPicture(const IXParamPtr& bag);
    HRESULT CmdReplaceSelMarkup(const IXParamPtr& bag);
    HRESULT CmdLimitText(const IXParamPtr& bag);
    HRESULT CmdLineFromChar(const IXParamPtr& bag);
    HRESULT CmdLineIndex(const IXParamPtr& bag);
    HRESULT CmdLineLength(const IXParamPtr& bag);
    HRESULT CmdLineScroll(const IXParamPtr& bag);
    HRESULT CmdPaste(const IXParamPtr& bag);
    HRESULT CmdPasteSpecial(const IXParamPtr& bag);
    HRESULT CmdPosFromChar(const IXParamPtr& bag);
    HRESULT CmdRedo(const IXParamPtr& bag);
    HRESULT CmdReplaceSel(const IXParamPtr& bag);
    HRESULT CmdRequestResize(const IXParamPtr& bag);
    HRESULT CmdAutoUrlDetect(const IXParamPtr& bag);
    HRESULT CmdSetDefaultCharFormat(const IXParamPtr& bag);
    HRESULT CmdSetEventMask(const IXParamPtr& bag);
    HRESULT CmdSetOptions(const IXParamPtr& bag);
    HRESULT CmdSetRect(const IXParamPtr& bag);
    HRESULT CmdSetSel(const IXParamPtr& bag);
    HRESULT CmdSetSelectionCharFormat(const IXParamPtr& bag);
    HRESULT CmdSetTargetDevice(const IXParamPtr& bag);
    HRESULT CmdSetUndoLimit(const IXParamPtr& bag);
    HRESULT CmdSetWordCharFormat(const IXParamPtr& bag);
    HRESULT CmdStopGroupTyping(const IXParamPtr& bag);
    HRESULT CmdStreamIn(const IXParamPtr& bag);
    HRESULT CmdStreamOut(const IXParamPtr& bag);
    HRESULT CmdUndo(const IXParamPtr& bag);
    HRESULT CmdScanShortcuts(const IXParamPtr& bag);
    // The markup's view of this rich edit (window, holder, picture flags).
    vuz::Target MarkupTarget() const;
    HRESULT SetCharFormatFromBag(const IXParamPtr& bag, WPARAM scope);
    HRESULT GetCharFormatToBag(const IXParamPtr& bag, WPARAM scope);

    bool useQuickReplySearch_ = false;
    bool vuzEnabled_ = false;
    bool canPasteImage_ = false;
    std::wstring holderClassId_;
    ATL::CComPtr<dazuve::IRichEditHolder> holder_;
    std::unique_ptr<CCommandHandler> watcher_;
    long lastScanPosition_ = 0;
    bool colorizeRegistered_ = false;
    richedit::CRichEditOleCallback* oleCallback_ = nullptr;  // one reference of ours
};
