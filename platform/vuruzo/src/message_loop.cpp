// Message filters, the pump and the modal loop.
#include "vuruzo/message_loop.h"

#include "event_internal.h"
#include "platform/entry_guard.h"
#include "window_registry.h"

namespace {

// The filter a framework component exposes, with one reference, or null.
IUIWin32MessageFilter* FilterOf(HWND hwnd) {
    // Both ways out of this function hand over a counted reference or null, so
    // UIPreTranslateMessage can release whatever it gets without asking which way found the
    // filter.
    CWindowComponentBase* component = vuruzo::FindWindowComponent(hwnd);
    if (!component) return nullptr;
    void* filter = nullptr;
    if (SUCCEEDED(component->QueryInterface(UIID_Win32MessageFilter, &filter)) && filter)
        return static_cast<IUIWin32MessageFilter*>(filter);
    // A class that inherits the filter without answering its ID.
    auto* cast = dynamic_cast<IUIWin32MessageFilter*>(static_cast<CUIComponent*>(component));
    // dynamic_cast takes no reference, unlike a successful QueryInterface.
    if (cast) cast->AddRef();
    return cast;
}

// One message of a loop: TRUE when a filter took it.
BOOL Filtered(MSG* msg) { return UIPreTranslateMessage(msg); }

// A message a filter took is not translated either, so a swallowed WM_KEYDOWN produces no WM_CHAR.
void Dispatch(MSG& msg) {
    if (Filtered(&msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

}  // namespace

BOOL UIPreTranslateMessage(MSG* msg) {
    if (!msg) return FALSE;
    return platform::GuardCallback<BOOL>("UIPreTranslateMessage", FALSE, [&]() -> BOOL {
        // Asks the innermost window first, then each parent in turn. A thread message has a null
        // hwnd and so reaches no filter. GA_PARENT does not follow owners, so the owner of a popup
        // is not asked.
        for (HWND w = msg->hwnd; w; w = ::GetAncestor(w, GA_PARENT)) {
            // GetAncestor gives the desktop as the parent of a top-level window, so the walk ends
            // here.
            if (w == ::GetDesktopWindow()) break;
            IUIWin32MessageFilter* filter = FilterOf(w);
            if (!filter) continue;
            BOOL handled = FALSE;
            filter->FilterWin32Message(msg, &handled);
            filter->Release();
            if (handled) return TRUE;
        }
        return FALSE;
    });
}

int UIRunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        // GetMessageW answers -1 on an error, which is non-zero, and msg must not be dispatched
        // then.
        if (got == -1) return -1;
        Dispatch(msg);
    }
    return static_cast<int>(msg.wParam);
}

void UIPumpMessages(DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message is posted again so that the loop around this call sees it too.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            Dispatch(msg);
        }
        // Unsigned subtraction survives the tick counter's wrap: a start of 0xFFFFFFF0 and a
        // present 0x10 give 32 ms.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= ms) return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

// ---------------------------------------------------------------------------
// CUIMessageLoop

CUIMessageLoop::CUIMessageLoop() noexcept = default;
CUIMessageLoop::~CUIMessageLoop() = default;

void CUIMessageLoop::OnEnterModalLoop() {}
void CUIMessageLoop::OnExitModalLoop() {}
BOOL CUIMessageLoop::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CUIMessageLoop::OnIdle(int) { return FALSE; }
BOOL CUIMessageLoop::OnModalMessage(MSG*) { return FALSE; }

int CUIMessageLoop::RunModalLoopEx(HWND popup, HWND) {
    m_bContinue = true;
    ++m_depth;
    int result = 0;
    platform::GuardCallback<int>("CUIMessageLoop::RunModalLoopEx", 0, [&]() -> int {
        OnEnterModalLoop();
        int idle = 0;
        while (m_bContinue && ::IsWindow(popup)) {
            MSG msg;
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // The count rises from 0 while the queue stays empty and OnIdle answers TRUE;
                // FALSE lets the loop sleep, and the next message restarts the count.
                if (OnIdle(idle++)) continue;
                // Wakes for any input; the flag and the window are looked at
                // after each message.
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
                continue;
            }
            idle = 0;
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                result = -1;
                break;
            }
            // The loop's own hooks come before the window filters, which run inside Dispatch.
            if (OnModalMessage(&msg) || PreTranslateMessage(&msg)) continue;
            Dispatch(msg);
        }
        OnExitModalLoop();
        return 0;
    });
    --m_depth;
    return result;
}
