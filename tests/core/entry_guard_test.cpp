#include <comdef.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/entry_guard.h"
#include "support/test_window.h"

namespace {

using ThrowingEntryFn = HRESULT(STDMETHODCALLTYPE*)(int);

struct Case {
    int kind;
    HRESULT expected;
};

TEST(EntryGuardTest, ExceptionsInsideAnotherModuleComeBackAsHResults) {
    HMODULE mod = LoadLibraryW(L"throwing_module.dll");
    ASSERT_TRUE(mod);
    auto entry = reinterpret_cast<ThrowingEntryFn>(reinterpret_cast<void*>(GetProcAddress(mod, "ThrowingEntry")));
    ASSERT_TRUE(entry);
    const Case cases[] = {
        {0, S_OK},
        {1, E_POINTER},               // _com_error
        {2, E_OUTOFMEMORY},           // std::bad_alloc
        {3, E_FAIL},                  // any other std::exception
        {4, STG_E_INVALIDPARAMETER},  // the library's own HRESULT error
        {5, E_FAIL},                  // not even a std::exception
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.kind), c.expected) << "kind " << c.kind;
    // Still alive, and the module still works after every kind of throw.
    EXPECT_EQ(entry(0), S_OK);
    FreeLibrary(mod);
}

struct SinkLog {
    static std::string where;
    static HRESULT hr;
    static void Record(const char* w, HRESULT h, const char*) {
        where = w;
        hr = h;
    }
};
std::string SinkLog::where;
HRESULT SinkLog::hr = S_OK;

TEST(EntryGuardTest, GuardedExceptionsAreReportedToTheSink) {
    auto old = platform::SetExceptionSink(&SinkLog::Record);
    HRESULT hr = platform::GuardEntry("Component::Execute", []() -> HRESULT { _com_issue_error(E_ACCESSDENIED); return S_OK; });
    platform::SetExceptionSink(old);
    EXPECT_EQ(hr, E_ACCESSDENIED);
    EXPECT_EQ(SinkLog::where, "Component::Execute");
    EXPECT_EQ(SinkLog::hr, E_ACCESSDENIED);
}

// A window procedure that throws: the guard answers the fallback and the
// message loop (a system frame) is never unwound through.
LRESULT CALLBACK ThrowingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return platform::GuardCallback<LRESULT>("ThrowingProc", -7, [&]() -> LRESULT {
        if (msg == WM_USER + 5) throw std::runtime_error("handler failed");
        return DefWindowProcW(hwnd, msg, wp, lp);
    });
}

TEST(EntryGuardTest, ExceptionInAWindowProcedureDoesNotEndTheProcess) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ThrowingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GuardThrowingWindow";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(L"GuardThrowingWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 5, 0, 0), -7);
    PostMessageW(hwnd, WM_USER + 5, 0, 0);
    testsupport::PumpPending();  // dispatched from the queue: same outcome
    EXPECT_TRUE(IsWindow(hwnd));
    DestroyWindow(hwnd);
}

}  // namespace
