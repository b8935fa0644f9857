// A top-level test window, message pumping, and the process-wide start-up
// (OLE, GDI+, common controls) that every test executable gets from test_main.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// Dispatches every queued message of this thread.
void PumpPending();

// Pumps messages until `done` answers true or `timeoutMs` passes.
// Answers whether `done` became true.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 2000);

// Pumps messages for `ms` milliseconds.
void PumpFor(DWORD ms);

// The windows of this thread, children included (for tests that check
// that what was made is gone again).
int CountThreadWindows();

// Fixture owning one visible top-level window (client area 400 x 300 unless
// the test asks otherwise), destroyed in TearDown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND host() const { return host_; }
    // Creates the host window again with another client size.
    void ResizeHost(int width, int height);

private:
    HWND host_ = nullptr;
};

// The window class of WindowTest's host: paints nothing itself, erases with
// white, DefWindowProc for everything.
const wchar_t* HostWindowClass();

// The text a tooltip holds for the tool that stands for a whole window
// (TTF_IDISHWND: uId the window, hwnd its parent).
std::wstring WindowToolText(HWND tip, HWND window);

}  // namespace testsupport
