/*
 * Pumps this thread's messages, makes the host window the fixture hands to tests, and reads
 * tooltip texts and window counts. PumpPending is the base: PumpUntil calls it before each look at
 * its condition, and PumpFor is PumpUntil with a condition that never holds. The fixture's SetUp
 * goes through ResizeHost, which replaces any earlier host, so a handle taken from host() is stale
 * after a resize. All of it works on the calling thread, which must be the one that owns the
 * windows.
 */
#include "support/test_window.h"

#include <commctrl.h>

namespace testsupport {

void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpPending();
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps around to zero.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Sleeps until a message comes, but 10 ms at most, because the condition may change
        // without one. Near the end it waits just for the rest: with 96 of 100 ms gone, 4.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed < 10 ? timeoutMs - elapsed : 10,
                                  QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

const wchar_t* HostWindowClass() {
    static const wchar_t* name = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"DuredudiTestHost";
        RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

std::wstring WindowToolText(HWND tip, HWND window) {
    wchar_t buffer[512] = {};
    TTTOOLINFOW tool{};
    // The V2 size leaves out the structure's last field, so common controls older than version 6
    // accept it too.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

void WindowTest::SetUp() { ResizeHost(400, 300); }

void WindowTest::ResizeHost(int width, int height) {
    if (host_) DestroyWindow(host_);
    RECT rc = {0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Grows the wanted client area by the frame. Left and top turn negative, so the window size is
    // right minus left and bottom minus top.
    AdjustWindowRectEx(&rc, style, FALSE, 0);
    host_ = CreateWindowExW(0, HostWindowClass(), L"test host", style | WS_VISIBLE, 20, 20,
                            rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
    UpdateWindow(host_);
    PumpPending();
}

void WindowTest::TearDown() {
    if (host_) DestroyWindow(host_);
    host_ = nullptr;
    // Delivers what the destroyed window's end left in the queue, so the next test starts without
    // it.
    PumpPending();
}

int CountThreadWindows() {
    struct Counter {
        static BOOL CALLBACK Child(HWND, LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        }
        static BOOL CALLBACK TopLevel(HWND hwnd, LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            EnumChildWindows(hwnd, Child, count);
            return TRUE;
        }
    };
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), Counter::TopLevel, reinterpret_cast<LPARAM>(&n));
    return n;
}

}  // namespace testsupport
