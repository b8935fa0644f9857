/*
 * Records the messages that chosen windows receive and compares them with an expected sequence,
 * and also intercepts a single message for a spy. A watched window gets SubclassProc as its window
 * procedure and a property pointing back to its recorder; each arrival is filtered, stored and
 * then passed to the original procedure. A thread hook notes the last message taken from the
 * queue, which is how SubclassProc tells a posted message from a sent one. Matches consumes the
 * stored sequence and builds a side-by-side report on a mismatch. MessageSpy keeps its own list of
 * calls and uses the common controls subclass chain instead.
 */
#include "support/message_recorder.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/entry_guard.h"

namespace testsupport {
namespace {

// One recorder is active per thread at a time (tests are single-threaded).
thread_local MessageRecorder* t_active = nullptr;

// The window property under this name holds the recorder's address, since SubclassProc is static
// and gets only the window handle.
const wchar_t kRecorderProp[] = L"testsupport.MessageRecorder";

struct NamedMsg {
    UINT id;
    const char* name;
};

const NamedMsg kNames[] = {
    {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_DRAWITEM, "WM_DRAWITEM"}, {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_GETICON, "WM_GETICON"},
    {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"}, {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    {WM_PRINT, "WM_PRINT"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"}, {WM_USER, "WM_USER"},
};

}  // namespace

// Looks the number up in kNames first, then falls back to an offset or hex. WM_USER is 0x400 and
// has its own entry, so the offset range starts just above it: 0x45A gives "WM_USER+90", while
// 0x2026 lies past the range's end at 0x1400 and stays "0x2026".
std::string MessageName(UINT message) {
    for (const auto& n : kNames)
        if (n.id == message) return n.name;
    char buf[32];
    if (message > WM_USER && message < WM_USER + 0x1000)
        std::snprintf(buf, sizeof buf, "WM_USER+%u", message - WM_USER);
    else
        std::snprintf(buf, sizeof buf, "0x%04x", message);
    return buf;
}

bool MessageRecorder::DefaultFilter(UINT m) {
    switch (m) {
    case WM_GETICON: case WM_NCHITTEST: case WM_SETCURSOR: case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_GETOBJECT:
    case WM_IME_SETCONTEXT: case WM_IME_NOTIFY: case WM_TIMECHANGE: case WM_DEVICECHANGE:
    case WM_DWMNCRENDERINGCHANGED: case WM_ENTERIDLE: case 0x0088 /*WM_SYNCPAINT*/:
    case 0x0090 /*WM_UAHDESTROYWINDOW*/: case WM_GETMINMAXINFO: case WM_CANCELMODE:
    // Other test processes share the display and activate their own windows
    // at any moment: activation is not part of any sequence we check.
    case WM_ACTIVATE: case WM_NCACTIVATE: case WM_ACTIVATEAPP:
        return false;
    default:
        // Registered messages get their numbers at run time from this range, so a fixed expected
        // list could not name them.
        return !(m >= 0xC000 && m <= 0xFFFF);  // registered messages
    }
}

// The hook procedure is static and finds its recorder through t_active, so that is set before the
// hook is installed. The hook covers the calling thread alone, so the recorder belongs on the
// thread that pumps the watched windows' messages.
MessageRecorder::MessageRecorder() {
    t_active = this;
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, GetCurrentThreadId());
}

// Windows are handed back first, because their property holds a raw pointer to this object.
// Unwatch erases the entry it is given, which is what ends the loop.
MessageRecorder::~MessageRecorder() {
    while (!watched_.empty()) Unwatch(watched_.back().hwnd);
    if (hook_) UnhookWindowsHookEx(hook_);
    // The test leaves the pointer alone if another recorder has taken the slot since.
    if (t_active == this) t_active = nullptr;
}

// Dead handles and windows already watched are ignored; a second subclassing would save
// SubclassProc as its own original and recurse without end.
void MessageRecorder::Watch(HWND hwnd) {
    if (!IsWindow(hwnd) || Find(hwnd)) return;
    // The role depends on order: the entry added to an empty list is the subject with no flag, and
    // later ones carry kParent.
    Watched w{hwnd, nullptr, watched_.empty() ? 0u : unsigned(kParent)};
    // The property goes on before the procedure is swapped, since SubclassProc relies on it to
    // find the recorder.
    SetPropW(hwnd, kRecorderProp, this);
    w.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    watched_.push_back(w);
}

void MessageRecorder::Unwatch(HWND hwnd) {
    auto it = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.hwnd == hwnd; });
    if (it == watched_.end()) return;
    // A window that is already gone has nothing to restore, but its entry must still be erased.
    if (IsWindow(hwnd)) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->original));
        RemovePropW(hwnd, kRecorderProp);
    }
    watched_.erase(it);
}

// The returned pointer leads into watched_, so it holds only until the next Watch or Unwatch
// changes the vector.
const MessageRecorder::Watched* MessageRecorder::Find(HWND hwnd) const {
    for (const auto& w : watched_)
        if (w.hwnd == hwnd) return &w;
    return nullptr;
}

LRESULT CALLBACK MessageRecorder::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* self = t_active;
    // PM_REMOVE leaves out messages that are merely peeked at and stay queued. There is a single
    // slot, so each retrieved message replaces the one before.
    if (code == HC_ACTION && wParam == PM_REMOVE && self) {
        self->lastPosted_ = *reinterpret_cast<const MSG*>(lParam);
        self->havePosted_ = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageRecorder::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<MessageRecorder*>(GetPropW(hwnd, kRecorderProp));
    const Watched* w = self ? self->Find(hwnd) : nullptr;
    if (!w) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Copied out because Unwatch below erases the entry that w points to.
    const WNDPROC original = w->original;
    // Counts as sent unless window, message and both parameters all equal the last message
    // retrieved. The slot is then emptied, so an identical message sent from within the handler is
    // recorded as sent.
    unsigned flags = w->flags | kSent;
    if (self->havePosted_ && self->lastPosted_.hwnd == hwnd && self->lastPosted_.message == msg &&
        self->lastPosted_.wParam == wParam && self->lastPosted_.lParam == lParam) {
        flags = w->flags | kPosted;
        self->havePosted_ = false;
    }
    // Focus moving to or from a top-level window follows activation (see
    // DefaultFilter); a child's focus changes are the test's own.
    const bool topLevelFocus = (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) &&
                               !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
    // Stored before the original procedure runs, so messages sent while handling this one come
    // after it in the record.
    if (self->keep_(msg) && !(topLevelFocus && !self->recordTopLevelFocus_))
        self->messages_.push_back({hwnd, msg, wParam, lParam, flags});
    if (msg == WM_NCDESTROY) {
        // Restore the window before its final message so the original
        // procedure sees a clean window.
        self->Unwatch(hwnd);
    }
    return CallWindowProcW(original, hwnd, msg, wParam, lParam);
}

namespace {

// An expected entry shows just the parameters it compares, whereas an actual one shows both, so
// the report holds the values needed to correct the expectation.
std::string Describe(UINT message, unsigned flags, WPARAM wParam, LPARAM lParam, bool expected) {
    char buf[160];
    std::string name = MessageName(message);
    std::string kind = (flags & kPosted) ? "posted" : "sent";
    if (flags & kParent) kind += ",parent";
    if (expected && (flags & kOptional)) kind += ",optional";
    std::string params;
    if (!expected || (flags & kWParam)) {
        std::snprintf(buf, sizeof buf, " wp=%08lx", static_cast<unsigned long>(wParam));
        params += buf;
    }
    if (!expected || (flags & kLParam)) {
        std::snprintf(buf, sizeof buf, " lp=%08lx", static_cast<unsigned long>(lParam));
        params += buf;
    }
    std::snprintf(buf, sizeof buf, "%-22s %-16s%s", name.c_str(), kind.c_str(), params.c_str());
    return buf;
}

}  // namespace

std::string MessageRecorder::Dump() const {
    std::string out;
    for (const auto& m : messages_) out += "  " + Describe(m.message, m.flags, m.wParam, m.lParam, false) + "\n";
    return out;
}

::testing::AssertionResult MessageRecorder::Matches(const std::vector<ExpectedMsg>& expected, const char* context) {
    // Taking a copy and clearing at once empties the record whether the comparison succeeds or
    // fails, so the next sequence starts fresh.
    const std::vector<RecordedMsg> actual = messages_;
    messages_.clear();
    auto same = [](const ExpectedMsg& e, const RecordedMsg& a) {
        if (e.message != a.message) return false;
        if ((e.flags & kParent) != (a.flags & kParent)) return false;
        // An entry with both delivery flags, or neither, accepts either kind. With kSent alone
        // against a posted message, 1 & 2 is 0 and the match fails; with both set, 3 & 2 is 2 and
        // it passes.
        if ((e.flags & (kSent | kPosted)) && !(e.flags & a.flags & (kSent | kPosted))) return false;
        if ((e.flags & kWParam) && e.wParam != a.wParam) return false;
        if ((e.flags & kLParam) && e.lParam != a.lParam) return false;
        return true;
    };
    size_t ei = 0, ai = 0;
    bool ok = true;
    // Walks both lists in one pass without backtracking. An optional entry that fits takes the
    // message immediately: optional A then required A against a single A stops at expected #1,
    // actual #1. Leftover actual messages fail, while leftover expected entries pass only if
    // optional.
    while (ei < expected.size() || ai < actual.size()) {
        if (ei < expected.size() && ai < actual.size() && same(expected[ei], actual[ai])) {
            ++ei, ++ai;
        } else if (ei < expected.size() && (expected[ei].flags & kOptional)) {
            ++ei;
        } else {
            ok = false;
            break;
        }
    }
    if (ok) return ::testing::AssertionSuccess();

    std::string text = std::string("message sequence mismatch") + (context && *context ? " in " : "") +
                       (context ? context : "") + " at expected #" + std::to_string(ei) + ", actual #" +
                       std::to_string(ai) + "\n";
    const size_t rows = std::max(expected.size(), actual.size());
    char line[400];
    std::snprintf(line, sizeof line, "   %-60s | %s\n", "expected", "actual");
    text += line;
    for (size_t i = 0; i < rows; ++i) {
        std::string e = i < expected.size()
            ? Describe(expected[i].message, expected[i].flags, expected[i].wParam, expected[i].lParam, true) : "";
        std::string a = i < actual.size()
            ? Describe(actual[i].message, actual[i].flags, actual[i].wParam, actual[i].lParam, false) : "";
        // The two positions drift apart once an optional entry is skipped, so two rows can be
        // marked.
        const bool mark = (i == ei || i == ai);
        std::snprintf(line, sizeof line, "%s%2zu %-60s | %s\n", mark ? ">" : " ", i, e.c_str(), a.c_str());
        text += line;
    }
    return ::testing::AssertionFailure() << text;
}

// The object's address serves as the subclass id, so several spies can sit on one window with the
// same Proc.
MessageSpy::MessageSpy(HWND hwnd, UINT msg) : hwnd_(hwnd), msg_(msg), answers_(false), answer_(0) {
    ::SetWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

MessageSpy::MessageSpy(HWND hwnd, UINT msg, LRESULT answer, Inspect inspect)
    : hwnd_(hwnd), msg_(msg), answers_(true), answer_(answer), inspect_(std::move(inspect)) {
    ::SetWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

// Procedure and id together identify the subclass, so both must equal those given at construction.
MessageSpy::~MessageSpy() { ::RemoveWindowSubclass(hwnd_, &Proc, reinterpret_cast<UINT_PTR>(this)); }

LRESULT CALLBACK MessageSpy::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<MessageSpy*>(data);
    if (msg != self->msg_) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    // The check is the test's code, run inside a window procedure.
    const bool recorded = platform::GuardCallback<bool>("MessageSpy", false, [&] {
        // Recorded ahead of the check, so the call is listed even when the check throws.
        self->calls_.push_back(Call{msg, wParam, lParam});
        if (self->answers_ && self->inspect_) self->inspect_(wParam, lParam);
        return true;
    });
    // Reporting is guarded too, because GoogleTest can be set to throw on a failure and that must
    // not leave the window procedure.
    if (!recorded) {
        platform::GuardCallback<bool>("MessageSpy", false, [&] {
            ADD_FAILURE() << "the check of " << MessageName(msg) << " threw";
            return true;
        });
    }
    // Reached even after a failed check, so the sender still gets the canned answer or the
    // window's own result.
    return self->answers_ ? self->answer_ : ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace testsupport
