// Message filters, the framework's message pump and the modal loop.
#pragma once

#include <windows.h>

#include "vuruzo/ui_object.h"
#include "vuruzo/vuruzo_api.h"

// A component that looks at the messages of its window (and of the windows
// inside it) before they are dispatched. Found by querying a framework
// component for UIID_Win32MessageFilter.
struct IUIWin32MessageFilter : IUIObject {
    // slot 3. Setting *handled keeps the message from being dispatched; the
    // HRESULT is not looked at.
    virtual HRESULT STDMETHODCALLTYPE FilterWin32Message(MSG* msg, BOOL* handled) = 0;
};

// Offers a message to the filter of the framework component of msg->hwnd,
// then to those of each ancestor window, until one handles it. TRUE when
// handled (the message must then not be dispatched).
VUZ_API BOOL UIPreTranslateMessage(MSG* msg);
// Runs the thread's message loop through UIPreTranslateMessage until
// WM_QUIT; answers its exit code.
VUZ_API int UIRunMessageLoop();
// Pumps the messages that arrive within ms milliseconds the same way (a
// WM_QUIT is posted again and ends the pump).
VUZ_API void UIPumpMessages(DWORD ms);

// A nested message loop that ends on a flag or when its window is gone.
class VUZ_API CUIMessageLoop {
public:
    CUIMessageLoop() noexcept;
    virtual ~CUIMessageLoop();
    CUIMessageLoop(const CUIMessageLoop&) = delete;
    CUIMessageLoop& operator=(const CUIMessageLoop&) = delete;

    // Runs GetMessage -> OnModalMessage -> PreTranslateMessage ->
    // UIPreTranslateMessage -> TranslateMessage -> DispatchMessage until
    // SetContinueFlag(false) or until popup is no longer a window. The
    // parent is not disabled. A WM_QUIT is posted again and ends the loop.
    // Answers 0, or -1 when it ended on WM_QUIT.
    int RunModalLoopEx(HWND popup, HWND parent);
    void SetContinueFlag(bool keepRunning) noexcept { m_bContinue = keepRunning; }
    bool GetContinueFlag() const noexcept { return m_bContinue; }
    bool IsInModalLoop() const noexcept { return m_depth > 0; }

    virtual void OnEnterModalLoop();
    virtual void OnExitModalLoop();
    // TRUE when the message was taken (it is then not dispatched).
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Called when the queue is empty; TRUE asks for another call before
    // waiting. Default: FALSE.
    virtual BOOL OnIdle(int count);
    // Every message first; TRUE when it was taken. Default: FALSE.
    virtual BOOL OnModalMessage(MSG* msg);

private:
    volatile bool m_bContinue = false;
    int m_depth = 0;
};
