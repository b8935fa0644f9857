// CUICallHelper (common operations on one component) and CDialogHelper
// (a modal dialog described by the skin's XML).
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/vuruzo_api.h"

// Holds a reference on its component. Rectangles are the component's
// (parent-client coordinates for a window component, host-client for a
// windowless one). Getters of a null helper answer 0 or empty.
class VUZ_API CUICallHelper {
public:
    explicit CUICallHelper(IUIComponent* component) noexcept;
    ~CUICallHelper();
    CUICallHelper(const CUICallHelper& other) noexcept;
    CUICallHelper& operator=(const CUICallHelper& other) noexcept;

    long get_Left() const;
    long get_Top() const;
    long get_Width() const;
    long get_Height() const;
    // Moving keeps the size; resizing keeps the top-left corner.
    HRESULT put_Left(long value);
    HRESULT put_Top(long value);
    HRESULT put_Width(long value);
    HRESULT put_Height(long value);
    // Property 71 (the caption).
    _bstr_t get_Caption() const;
    HRESULT put_Caption(LPCWSTR text);
    // Property 594.
    HRESULT put_Visible(BOOL visible);
    // Property 145.
    BOOL get_Enable() const;
    // The component's window, else its host window; null without either.
    HWND get_Hwnd() const;
    HRESULT GetRect(RECT* out) const;
    // By framework-wide property ID.
    HRESULT SetProperty(long id, VARIANT value);
    HRESULT Execute(long command, IXParam* bag);
    // A message box owned by the component's window (UIShowMessageBox).
    int UIMessageBox(LPCWSTR text, LPCWSTR caption, UINT type);

    IUIComponent* GetComponent() const noexcept { return m_component; }

private:
    HRESULT MoveTo(const RECT& rect);

    IUIComponent* m_component;
};

class CUIMessageLoop;

// Loads the dialog of an XML node as a top-level component owned by owner
// (one reference in *out). The XML loader installs it.
typedef HRESULT (*UIDialogLoader)(HWND owner, LPCWSTR xmlFile, LPCWSTR nodeId, void* context, IUIComponent** out);
VUZ_API void UISetDialogLoader(UIDialogLoader loader, void* context);

// Ends the modal run of a dialog with a result (the dialog's command 157).
// E_FAIL when the dialog is not running modally.
VUZ_API HRESULT UIEndDialog(IUIComponent* dialog, long result);

// A modal dialog from an XML node. The owner may be a bare component of
// which only GetHWND works.
class VUZ_API CDialogHelper {
public:
    // The result of a dialog closed in any way other than UIEndDialog
    // (WM_CLOSE, Escape, IDCANCEL).
    enum : int { kClosedResult = IDCANCEL };

    CDialogHelper(IUIComponent* owner, LPCWSTR xmlFile, LPCWSTR nodeId);
    // Destroys the dialog.
    ~CDialogHelper();
    CDialogHelper(const CDialogHelper&) = delete;
    CDialogHelper& operator=(const CDialogHelper&) = delete;

    // Loads the dialog (once), makes ep its sink, sends ep WM_INITDIALOG
    // (sender = the dialog), shows it and runs a nested loop until
    // UIEndDialog, a close, or the dialog's window going away. Answers the
    // result; -1 when the dialog could not be loaded.
    INT_PTR DoModal(IUIEventPoint* ep);
    // The loaded dialog (borrowed), or null.
    IUIComponent* GetDialog() const noexcept { return m_dialog; }

    // Used by UIEndDialog and the close handlers.
    void EndModal(INT_PTR result) noexcept;

private:
    IUIComponent* m_owner;  // one reference
    _bstr_t m_xmlFile;
    _bstr_t m_nodeId;
    IUIComponent* m_dialog = nullptr;  // one reference
    INT_PTR m_result = kClosedResult;
    bool m_running = false;
    bool m_ended = false;
    CUIMessageLoop* m_loop = nullptr;  // the running loop
};
