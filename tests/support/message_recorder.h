// Message-sequence recording in the style of Wine's conformance tests.
//
//   MessageRecorder rec;
//   rec.Watch(child);            // subclassed: every message it receives
//   rec.Watch(parent, "parent"); // entries of this window carry kParent
//   ... drive the window ...
//   EXPECT_TRUE(rec.Matches({{WM_SETFOCUS, kSent}, {WM_COMMAND, kSent | kParent | kWParam, MAKEWPARAM(1, BN_CLICKED)}}));
//
// On a mismatch the AssertionResult prints the expected and the actual
// sequence side by side, with message names.
//
// MessageSpy is for one message rather than a sequence: it records each
// time a window gets it, and can answer it in the window's place.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

enum MsgFlags : unsigned {
    kSent = 0x01,      // delivered by SendMessage (or a system send)
    kPosted = 0x02,    // taken from the queue and dispatched
    kParent = 0x04,    // received by the second watched window ("parent")
    kWParam = 0x08,    // compare wParam
    kLParam = 0x10,    // compare lParam
    kOptional = 0x20,  // may be missing from the actual sequence
};

struct ExpectedMsg {
    UINT message;
    unsigned flags = kSent;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct RecordedMsg {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    unsigned flags;  // kSent or kPosted, plus kParent
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Subclasses `hwnd`. The first window watched is the subject; a second
    // one is the parent (its entries carry kParent). Unwatched in the
    // destructor, or when the window is destroyed.
    void Watch(HWND hwnd);
    void Unwatch(HWND hwnd);

    // Which messages are recorded. The default drops the noise every window
    // gets from the system (WM_GETICON, WM_NCHITTEST, WM_SETCURSOR, IME and
    // mouse-move traffic, WM_GETTEXT ...).
    void SetFilter(std::function<bool(UINT)> keep) { keep_ = std::move(keep); }
    static bool DefaultFilter(UINT message);
    // Focus messages of top-level windows are dropped unless asked for: they
    // follow activation, which other processes on the display change.
    void RecordTopLevelFocus(bool record) { recordTopLevelFocus_ = record; }

    void Clear() { messages_.clear(); }
    const std::vector<RecordedMsg>& Messages() const { return messages_; }

    // Compares the recorded sequence with `expected`, entry for entry;
    // kOptional entries may be absent. Clears the record afterwards.
    ::testing::AssertionResult Matches(const std::vector<ExpectedMsg>& expected, const char* context = "");

    // The recorded sequence as text, one message per line.
    std::string Dump() const;

private:
    struct Watched {
        HWND hwnd;
        WNDPROC original;
        unsigned flags;
    };
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
    const Watched* Find(HWND hwnd) const;

    std::vector<Watched> watched_;
    std::vector<RecordedMsg> messages_;
    std::function<bool(UINT)> keep_ = &DefaultFilter;
    HHOOK hook_ = nullptr;
    MSG lastPosted_ = {};
    bool havePosted_ = false;
    bool recordTopLevelFocus_ = false;
};

// Intercepts one message of a window (subclassed for the spy's lifetime):
// records wParam and lParam of every arrival and either passes the message
// on, or answers a canned value instead of the window, after letting a check
// look at what the parameters point to during the call.
//
//   MessageSpy keys(host, WM_KEYDOWN);                  // recorded, passed on
//   MessageSpy none(edit, EM_GETOLEINTERFACE, 0);       // answered 0
//   MessageSpy sel(edit, EM_EXSETSEL, 0, [](WPARAM, LPARAM lp) { ... });
class MessageSpy {
public:
    struct Call {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    using Inspect = std::function<void(WPARAM, LPARAM)>;

    MessageSpy(HWND hwnd, UINT msg);
    MessageSpy(HWND hwnd, UINT msg, LRESULT answer, Inspect inspect = {});
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    const std::vector<Call>& Calls() const { return calls_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

    HWND hwnd_;
    UINT msg_;
    bool answers_;
    LRESULT answer_;
    Inspect inspect_;
    std::vector<Call> calls_;
};

// A message's name ("WM_PAINT", "WM_USER+90", "0x2026") for dumps.
std::string MessageName(UINT message);

}  // namespace testsupport
