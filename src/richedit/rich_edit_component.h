// The rich edit: the message-entry box, the system "RichEdit20W" control
// (superclassed as "RichEditComponent") under the component model.
// Registered as "RichEditComponent"; a window component.
//
// Almost every rich-edit message is an Execute command whose arguments and
// results travel in the parameter bag (rich_edit_commands.cpp). The markup,
// the markup clipboard, dropped HTML and pictures are separate pieces that
// plug into the marked hooks below.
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
#include "core/component_class.h"
#include "core/property_values.h"
#include "core/wtl_window_component_impl.h"
#include "dazuve/RichEditHolder.h"
#include "vuruzo/colorize.h"
#include "vuruzo/component.h"
#include "vuruzo/message_loop.h"

class CRichEditComponent;

using CRichEditWindowImpl =
    ATL::CWindowImpl<CRichEditComponent, WTL::CRichEditCtrlT<ATL::CWindow>, ATL::CWinTraits<0x56000000, 0>>;

class CRichEditComponent : public CWTLWindowComponentImpl<CRichEditComponent, CRichEditWindowImpl>,
                           public IUIWin32MessageFilter,
                           public IUIColorizeSink {
public:
    DECLARE_UI_COMPONENT_CLASS(71000);

    // Dropped HTML: lParam points to the 8-bit "HTML Format" text.
    static constexpr UINT kDroppedHtmlMessage = 0x70C;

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

    CRichEditComponent();
    ~CRichEditComponent() override;

    // The superclass of "RichEdit20W": its class style and procedure, the
    // standard arrow cursor.
    static ATL::CWndClassInfo& GetWndClassInfo();

    // --- IUIObject of every interface: the component's one count -------------
    HRESULT STDMETHODCALLTYPE QueryInterface(const wchar_t* iid, void** out) override;
    long STDMETHODCALLTYPE AddRef() override;
    long STDMETHODCALLTYPE Release() override;

    // --- IUIWin32MessageFilter: filters nothing (handled FALSE, answers 1) ---
    HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) override;
    // --- IUIColorizeSink: redraws the whole window; E_FAIL without one ------
    HRESULT STDMETHODCALLTYPE OnColorize() override;

    // --- component ----------------------------------------------------------
    HRESULT InternalQueryInterface(const wchar_t* iid, void** out) override;
    HRESULT InternalCreate(IXParam* bag) override;
    HRESULT InternalCreate(IBinUIResource* resource) override;
    BOOL IsDelayedProperty(const wchar_t* name, const VARIANT& value) override;
    HWND _Create(HWND parent, ATL::_U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, ATL::_U_MENUorID id,
                 LPVOID param) override;
    HRESULT STDMETHODCALLTYPE UIIsFastRender(BOOL* out) override;
    HRESULT STDMETHODCALLTYPE DispatchEvent(IUIComponent* sender, UINT msg, HWND hwnd, WPARAM wParam,
                                            LPARAM lParam, long* result, BOOL* handled) override;
    bool ProcessExecuteCommand(long command, IXParam* bag, HRESULT& hr) override;

    // --- properties -----------------------------------------------------------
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

    // Pictures and emoticons: inserts one emoticon control showing "File" of
    // the description bag at the selection (see rich_edit_pictures.h).
    HRESULT InsertImage(IXParam* description);
    // The rich-edit holder made from "RichEditHolder" (null while none).
    dazuve::IRichEditHolder* Holder() const noexcept { return holder_; }
    // Where the next typed-shortcut scan starts (the caret after the last).
    long LastScanPosition() const noexcept { return lastScanPosition_; }

    // The last dropped HTML text taken (empty when none was).
    const std::string& DroppedHtml() const noexcept { return droppedHtml_; }

    // The process-wide markup clipboard format (registered by the first
    // rich edit created).
    static UINT MarkupClipboardFormat() noexcept;

private:
    using CommandHandler = HRESULT (CRichEditComponent::*)(IXParam* bag);
    struct CommandEntry {
        long id;
        CommandHandler handler;
    };
    static const CommandEntry kCommands[];

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return m_hWnd ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
    }
    long GetStyleBit(DWORD bit, VARIANT* out);
    long SetStyleBit(DWORD bit, VARIANT value);
    void ApplyDefaultTextColor();
    void AfterWindowCreated();
    void OnCreateFinished();
    void OnWindowDestroyed();
    void CloseEmbeddedObjects();
    bool OnKeyDown(WPARAM key);
    static void LoadRichEditLibrary();
    static void RegisterMarkupFormat();
    HWND ParentWindowOf(IUIComponent* parent);

    // Hooks of the pieces built separately: the markup clipboard (copy, cut,
    // paste: 0 when done, 1 when there was nothing of ours to do, so the
    // control's own handling follows), the dropped-HTML conversion and the
    // typed-shortcut scan.
    long CopySelection();
    long CutSelection();
    long PasteClipboard();
    long ConvertDroppedHtml(const char* html);
    void ScanTypedShortcuts();

    // Commands (rich_edit_commands.cpp).
    HRESULT CmdCanPaste(IXParam* bag);
    HRESULT CmdCanRedo(IXParam* bag);
    HRESULT CmdCanUndo(IXParam* bag);
    HRESULT CmdCharFromPos(IXParam* bag);
    HRESULT CmdClear(IXParam* bag);
    HRESULT CmdCopy(IXParam* bag);
    HRESULT CmdCut(IXParam* bag);
    HRESULT CmdDisplayBand(IXParam* bag);
    HRESULT CmdEmptyUndoBuffer(IXParam* bag);
    HRESULT CmdFindText(IXParam* bag);
    HRESULT CmdFindWordBreak(IXParam* bag);
    HRESULT CmdFormatRange(IXParam* bag);
    HRESULT CmdGetDefaultCharFormat(IXParam* bag);
    HRESULT CmdGetEventMask(IXParam* bag);
    HRESULT CmdGetFirstVisibleLine(IXParam* bag);
    HRESULT CmdGetOleInterface(IXParam* bag);
    HRESULT CmdGetLine(IXParam* bag);
    HRESULT CmdGetLineCount(IXParam* bag);
    HRESULT CmdGetOptions(IXParam* bag);
    HRESULT CmdNothing(IXParam* bag);
    HRESULT CmdGetRect(IXParam* bag);
    HRESULT CmdGetRedoName(IXParam* bag);
    HRESULT CmdGetSel(IXParam* bag);
    HRESULT CmdGetSelectionCharFormat(IXParam* bag);
    HRESULT CmdSelectionType(IXParam* bag);
    HRESULT CmdGetSelectionMarkup(IXParam* bag);
    HRESULT CmdGetSelText(IXParam* bag);
    HRESULT CmdGetTextMarkup(IXParam* bag);
    HRESULT CmdGetTextLength(IXParam* bag);
    HRESULT CmdGetTextLengthEx(IXParam* bag);
    HRESULT CmdGetTextRange(IXParam* bag);
    HRESULT CmdGetUndoName(IXParam* bag);
    HRESULT CmdHideSelection(IXParam* bag);
    HRESULT CmdInsertPicture(IXParam* bag);
    HRESULT CmdReplaceSelMarkup(IXParam* bag);
    HRESULT CmdLimitText(IXParam* bag);
    HRESULT CmdLineFromChar(IXParam* bag);
    HRESULT CmdLineIndex(IXParam* bag);
    HRESULT CmdLineLength(IXParam* bag);
    HRESULT CmdLineScroll(IXParam* bag);
    HRESULT CmdPaste(IXParam* bag);
    HRESULT CmdPasteSpecial(IXParam* bag);
    HRESULT CmdPosFromChar(IXParam* bag);
    HRESULT CmdRedo(IXParam* bag);
    HRESULT CmdReplaceSel(IXParam* bag);
    HRESULT CmdRequestResize(IXParam* bag);
    HRESULT CmdAutoUrlDetect(IXParam* bag);
    HRESULT CmdSetDefaultCharFormat(IXParam* bag);
    HRESULT CmdSetEventMask(IXParam* bag);
    HRESULT CmdSetOptions(IXParam* bag);
    HRESULT CmdSetRect(IXParam* bag);
    HRESULT CmdSetSel(IXParam* bag);
    HRESULT CmdSetSelectionCharFormat(IXParam* bag);
    HRESULT CmdSetTargetDevice(IXParam* bag);
    HRESULT CmdSetUndoLimit(IXParam* bag);
    HRESULT CmdSetWordCharFormat(IXParam* bag);
    HRESULT CmdStopGroupTyping(IXParam* bag);
    HRESULT CmdStreamIn(IXParam* bag);
    HRESULT CmdStreamOut(IXParam* bag);
    HRESULT CmdUndo(IXParam* bag);
    HRESULT CmdScanShortcuts(IXParam* bag);
    HRESULT SetCharFormatFromBag(IXParam* bag, WPARAM scope);
    HRESULT GetCharFormatToBag(IXParam* bag, WPARAM scope);

    bool useQuickReplySearch_ = false;
    bool vuzEnabled_ = false;
    bool canPasteImage_ = false;
    std::wstring holderClassId_;
    ATL::CComPtr<dazuve::IRichEditHolder> holder_;
    std::unique_ptr<CCommandHandler> watcher_;
    long lastScanPosition_ = 0;
    bool colorizeRegistered_ = false;
    std::string droppedHtml_;  // the last dropped "HTML Format" text taken
};
