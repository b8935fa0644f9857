// Driving a window as a user does, for the tests that hold the desktop
// (RESOURCE_LOCK desktop): the real cursor moves (SetCursorPos) in step with
// the mouse message the window gets, so code that reads GetCursorPos or
// hit-tests the point under the cursor sees what the message says. And the
// windows of this thread, counted to show that drags and menus leave none.
#pragma once

#include <windows.h>

namespace testsupport {

// A point of a window's client area in screen coordinates.
inline POINT ScreenPoint(HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    return client;
}

// Moves the cursor to `client` of `over` and sends `msg` with `keys` to
// `target` (which may have the capture and so get messages for points
// outside itself), the point in the target's client coordinates.
inline LRESULT SendMouseAt(HWND target, UINT msg, WPARAM keys, HWND over, POINT client) {
    const POINT screen = ScreenPoint(over, client);
    ::SetCursorPos(screen.x, screen.y);
    POINT inTarget = screen;
    ::ScreenToClient(target, &inTarget);
    return ::SendMessageW(target, msg, keys, MAKELPARAM(inTarget.x, inTarget.y));
}

// The same over the target itself.
inline LRESULT SendMouseAt(HWND target, UINT msg, WPARAM keys, POINT client) {
    return SendMouseAt(target, msg, keys, target, client);
}

namespace detail {
inline BOOL CALLBACK CountOne(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
inline BOOL CALLBACK CountWithChildren(HWND hwnd, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    ::EnumChildWindows(hwnd, CountOne, count);
    return TRUE;
}
}  // namespace detail

// The windows of this thread, children included.
inline int CountThreadWindows() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), detail::CountWithChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace testsupport
