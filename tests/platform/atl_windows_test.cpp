// The window layer driven through real windows: binding from the first
// message, class registration and superclassing, default processing, the end
// of a window's life, reflection, guarded handlers, subclassing and message
// maps.
#include "atl/atlwin.h"

#include <richedit.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/message_recorder.h"
#include "support/test_window.h"

namespace {

using testsupport::kLParam;
using testsupport::kSent;
using testsupport::kWParam;
using testsupport::MessageRecorder;
using testsupport::WindowTest;

// WM_APP starts the range that Windows leaves to applications, so neither DefWindowProcW nor the
// system controls give these numbers a meaning. The tests rely on it: a 0 in answer to kPing means
// that no object's handler ran, so the handlers answer kPing with values other than 0.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kOuter = WM_APP + 2;
constexpr UINT kInner = WM_APP + 3;
constexpr UINT kClose = WM_APP + 4;

// The text is fetched with WM_GETTEXT, which for a window of this process goes through its window
// procedure, so the helper also exercises default processing. The zeroed buffer turns a failed
// call into an empty string, and text longer than 255 characters is cut.
std::wstring TextOf(HWND hwnd) {
    wchar_t buf[256] = {};
    GetWindowTextW(hwnd, buf, 256);
    return buf;
}

// GetClassInfoExW requires cbSize to be filled in before the call. The remaining fields start at
// zero, so a failed query leaves no stray values to compare with.
WNDCLASSEXW EmptyClassInfo() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    return wc;
}

// A class name has at most 256 characters, so this buffer fits the names used here. A bad handle
// gives an empty string, which makes a comparison fail without reading uninitialised memory.
std::wstring ClassNameOf(HWND hwnd) {
    wchar_t buf[256] = {};
    GetClassNameW(hwnd, buf, 256);
    return buf;
}

// Counts what reaches the exception sink while alive.
class SinkCapture {
public:
    // The counters are static because the sink is a plain function pointer with no context
    // argument. Each capture therefore starts by resetting them, and two captures alive at once
    // would share and overwrite the same numbers. The previous sink is kept so that the destructor
    // can put it back.
    SinkCapture() {
        count = 0;
        lastWhere.clear();
        previous_ = platform::SetExceptionSink(&Sink);
    }
    // Restoring the old sink at scope end keeps later tests from being counted here, also when an
    // ASSERT leaves the test early.
    ~SinkCapture() { platform::SetExceptionSink(previous_); }

    static inline int count = 0;
    static inline std::string lastWhere;

private:
    // Keeps the location string of the latest report, so lastWhere describes the last exception
    // while count covers all since construction. A null location is stored as an empty string,
    // because assigning null to a std::string is undefined.
    static void Sink(const char* where, HRESULT, const char*) {
        ++count;
        lastWhere = where ? where : "";
    }
    platform::ExceptionSink previous_;
};

// ---------------------------------------------------------------------------
// An own window class that records every message it gets and what it sees
// at WM_NCCREATE.
class RecordingWindow : public CWindowImpl<RecordingWindow> {
public:
    // Tests also use this class name directly with GetClassInfoExW and CreateWindowExW, so a
    // rename has to be made there as well.
    DECLARE_WND_CLASS(L"AtlWinTestRecording")

    BEGIN_MSG_MAP(RecordingWindow)
        MESSAGE_RANGE_HANDLER(0, 0xFFFF, OnAny)
        MESSAGE_HANDLER(WM_NCCREATE, OnNcCreate)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPing, OnPing)
        MESSAGE_HANDLER(kOuter, OnOuter)
        MESSAGE_HANDLER(kInner, OnInner)
    END_MSG_MAP()

    std::vector<UINT> seen;
    // Read by OnCreate. When set, WM_CREATE is answered with -1 and the system abandons the
    // creation.
    bool failCreate = false;
    // The next four fields are written while WM_NCCREATE is handled, before Create has returned,
    // so they show what the object already knew at that moment.
    HWND hwndAtNcCreate = nullptr;
    UINT currentAtNcCreate = 0;
    void* createParam = nullptr;
    // The current message as seen before, during and after a nested SendMessage. OnOuter writes
    // the first and the last, OnInner the middle one.
    UINT currentInOuterBefore = 0, currentInInner = 0, currentInOuterAfter = 0;
    int finals = 0;
    HWND finalHwnd = nullptr;
    // Starts as a value that is not null, so finding null after the end of the window proves that
    // OnFinalMessage stored it.
    HWND memberAtFinal = reinterpret_cast<HWND>(1);

    // The handle is taken from the parameter because the member has already been cleared by the
    // time this runs; memberAtFinal records exactly that.
    void OnFinalMessage(HWND hWnd) override {
        ++finals;
        finalHwnd = hWnd;
        memberAtFinal = m_hWnd;
    }

private:
    // This is the first entry of the map and covers 0 to 0xFFFF, so messages are logged before a
    // specific handler sees them. Clearing bHandled lets the search go on; without it the entries
    // below would never be reached and default processing would be skipped.
    LRESULT OnAny(UINT uMsg, WPARAM, LPARAM, BOOL& bHandled) {
        seen.push_back(uMsg);
        bHandled = FALSE;
        return 0;
    }
    // For WM_NCCREATE lParam points to the CREATESTRUCTW, whose lpCreateParams is the last
    // argument given to Create. The null check on the current message makes a missing one appear
    // as 0 in the test, where a dereference would crash.
    LRESULT OnNcCreate(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
        hwndAtNcCreate = m_hWnd;
        currentAtNcCreate = GetCurrentMessage() ? GetCurrentMessage()->message : 0;
        createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        // Declining is required here. A handled WM_NCCREATE with the result 0 tells Windows to
        // stop the creation, while default processing answers TRUE.
        bHandled = FALSE;
        return 0;
    }
    // The returned -1 counts only if bHandled stays set. With failCreate false it is dropped and
    // default processing answers 0, so the creation continues; with failCreate true it reaches
    // CreateWindowExW and the window is destroyed.
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
        bHandled = failCreate;  // otherwise default processing
        return -1;
    }
    // Adding wParam shows that the argument arrived as well as the message: kPing with 1 gives 43,
    // and without an argument 42.
    LRESULT OnPing(UINT, WPARAM wParam, LPARAM, BOOL&) { return 42 + static_cast<LRESULT>(wParam); }
    // A SendMessage to a window of the same thread runs its handler before returning, so OnInner
    // executes in the middle of this function. Reading the current message on both sides checks
    // that the inner call restores it.
    LRESULT OnOuter(UINT, WPARAM, LPARAM, BOOL&) {
        currentInOuterBefore = GetCurrentMessage()->message;
        SendMessage(kInner);
        currentInOuterAfter = GetCurrentMessage()->message;
        return 0;
    }
    LRESULT OnInner(UINT, WPARAM, LPARAM, BOOL&) {
        currentInInner = GetCurrentMessage()->message;
        return 0;
    }
};

using AtlWinImpl = WindowTest;

// Follows one child window from Create to its last message. The checks on seen and the fields set
// at WM_NCCREATE come after Create, but they report the state from inside the creation.
TEST_F(AtlWinImpl, OwnClassIsBoundFromNcCreateAndRegisteredForTheModule) {
    RecordingWindow w;
    RECT rc = {10, 20, 110, 70};
    int marker = 0;
    // A style of 0 stands for the default of the window traits, which is 0x40000000 + 0x10000000 +
    // 0x04000000 + 0x02000000 = 0x56000000. The ID is passed as an unsigned value, and the address
    // of marker must come back as lpCreateParams.
    HWND hwnd = w.Create(host(), rc, L"own", 0, 0, 7U, &marker);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(w.m_hWnd, hwnd);

    // A child gets WM_NCCREATE first, and the object is already bound then.
    ASSERT_FALSE(w.seen.empty());
    EXPECT_EQ(w.seen.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(w.hwndAtNcCreate, hwnd);
    EXPECT_EQ(w.currentAtNcCreate, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(w.createParam, &marker);

    // Style 0 takes the traits' WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    EXPECT_EQ(w.GetStyle() & 0xFFFF0000u, 0x56000000u);
    EXPECT_EQ(w.GetDlgCtrlID(), 7);
    // GetWindowRect reports screen coordinates, which depend on where the host stands, so only the
    // size is compared: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    RECT wr;
    w.GetWindowRect(&wr);
    EXPECT_EQ(wr.right - wr.left, 100);
    EXPECT_EQ(wr.bottom - wr.top, 50);
    EXPECT_EQ(TextOf(hwnd), L"own");

    // The class: 0x88B, arrow cursor, no brush, registered for this module.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), 0x88Bu);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), 0u);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    // The lookup uses the executable's own module handle. A class registered for another module
    // would not be found this way.
    WNDCLASSEXW wc = EmptyClassInfo();
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"AtlWinTestRecording", &wc));
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)), GetModuleHandleW(nullptr));
    EXPECT_EQ(w.GetWindowProcedure(), w.GetWindowProc());

    EXPECT_EQ(w.SendMessage(kPing, 1), 43);

    // Destruction is synchronous. WM_NCDESTROY and the final call have both happened when
    // DestroyWindow returns, so the results can be checked right away.
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.finals, 1);
    EXPECT_EQ(w.finalHwnd, hwnd);
    EXPECT_EQ(w.memberAtFinal, nullptr);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.seen.back(), static_cast<UINT>(WM_NCDESTROY));
}

// A top-level window receives a message earlier than a child does, so an object that is bound only
// at WM_NCCREATE would miss it. The size check guards the two element accesses.
TEST_F(AtlWinImpl, TopLevelWindowIsBoundBeforeNcCreate) {
    RecordingWindow w;
    RECT rc = {0, 0, 200, 100};
    ASSERT_NE(w.Create(nullptr, rc, L"top", WS_OVERLAPPEDWINDOW), nullptr);
    // Top-level windows get WM_GETMINMAXINFO before WM_NCCREATE: the object
    // sees it too.
    ASSERT_GE(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0], static_cast<UINT>(WM_GETMINMAXINFO));
    EXPECT_EQ(w.seen[1], static_cast<UINT>(WM_NCCREATE));
    w.DestroyWindow();
    EXPECT_EQ(w.finals, 1);
}

// Covers two ways of failing. In the first the window exists for a moment and then dies, which
// counts as a life with a final call; in the second no window ever appears.
TEST_F(AtlWinImpl, FailedCreationEndsCleanlyAndTheObjectCanTryAgain) {
    RecordingWindow w;
    w.failCreate = true;  // WM_CREATE answers -1
    EXPECT_EQ(w.Create(host()), nullptr);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.finals, 1);  // the window existed up to WM_NCDESTROY

    // No window at all (a parent that is gone): no message, no final call.
    HWND gone = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 1, 1, host(), nullptr, nullptr, nullptr);
    // The handle is kept after the window is destroyed, which gives a parent that was once valid
    // and now names nothing. CreateWindowExW rejects it before sending a message.
    DestroyWindow(gone);
    // WM_CREATE must no longer be refused, so that the failure that follows can come from the
    // missing parent alone.
    w.failCreate = false;
    w.seen.clear();
    EXPECT_EQ(w.Create(gone), nullptr);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(w.finals, 1);

    // Nothing is left waiting for the object: a window of its class made
    // directly stays unbound.
    HWND plain = CreateWindowExW(0, L"AtlWinTestRecording", nullptr, WS_CHILD, 0, 0, 10, 10, host(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    // Had the failed attempt left the object queued for binding, this unrelated window would have
    // picked it up: seen would have entries and kPing would answer 42.
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(SendMessageW(plain, kPing, 0, 0), 0);
    DestroyWindow(plain);

    // The same object can be bound again after both failures. Its finals end at 2, one from the
    // refused WM_CREATE and one from the DestroyWindow below.
    ASSERT_NE(w.Create(host()), nullptr);
    EXPECT_EQ(w.SendMessage(kPing), 42);
    w.DestroyWindow();
    EXPECT_EQ(w.finals, 2);
}

// The current message exists just while a message is being processed. Outside of that it is null,
// both before any nesting and after it has unwound.
TEST_F(AtlWinImpl, CurrentMessageFollowsNestingAndIsNullOutside) {
    RecordingWindow w;
    ASSERT_NE(w.Create(host()), nullptr);
    EXPECT_EQ(w.GetCurrentMessage(), nullptr);
    // Default processing of "the current message" outside processing is 0.
    EXPECT_EQ(w.DefWindowProc(), 0);

    // Nesting trace: kOuter is current, kInner replaces it while OnInner runs, and kOuter is back
    // when the inner SendMessage returns.
    w.SendMessage(kOuter);
    EXPECT_EQ(w.currentInOuterBefore, kOuter);
    EXPECT_EQ(w.currentInInner, kInner);
    EXPECT_EQ(w.currentInOuterAfter, kOuter);
    EXPECT_EQ(w.GetCurrentMessage(), nullptr);
    w.DestroyWindow();
}

// Two objects of one C++ class share the static class info, hence one registration and one atom.
// The different kPing arguments, giving 42 and 44, show that each window still reaches its own
// object.
TEST_F(AtlWinImpl, ClassIsRegisteredOncePerModuleAndAgainAfterTerm) {
    RecordingWindow a, b;
    ASSERT_NE(a.Create(host()), nullptr);
    ASSERT_NE(b.Create(host()), nullptr);
    // Read after the first Create, because the atom is filled in by registration.
    const ATOM atom = RecordingWindow::GetWndClassInfo().m_atom;
    ASSERT_NE(atom, 0);
    EXPECT_EQ(GetClassWord(a, GCW_ATOM), atom);
    EXPECT_EQ(GetClassWord(b, GCW_ATOM), atom);
    EXPECT_EQ(a.SendMessage(kPing), 42);
    EXPECT_EQ(b.SendMessage(kPing, 2), 44);
    // Both windows have to go before Term, since Windows refuses to unregister a class that still
    // has windows.
    a.DestroyWindow();
    b.DestroyWindow();

    // Term unregisters the module's classes; the next Create registers again.
    AtlWinModule().Term();
    WNDCLASSEXW wc = EmptyClassInfo();
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"AtlWinTestRecording", &wc));
    // Creating a window now works only if the class info noticed that its registration is gone; a
    // stale atom would make CreateWindowExW fail.
    RecordingWindow c;
    ASSERT_NE(c.Create(host()), nullptr);
    EXPECT_EQ(c.SendMessage(kPing), 42);
    c.DestroyWindow();
    EXPECT_EQ(c.finals, 1);
}

// A window implementation that declares no class gets a generated one.
class AnonymousWindow : public CWindowImpl<AnonymousWindow> {
public:
    // With no class declaration here, the class info comes from the base, which has to make up a
    // name at run time.
    BEGIN_MSG_MAP(AnonymousWindow)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 9; }
};

TEST_F(AtlWinImpl, ClassWithoutNameGetsGeneratedName) {
    AnonymousWindow w;
    ASSERT_NE(w.Create(host()), nullptr);
    // rfind with position 0 is a test for a prefix: it can match at index 0 or not at all. The
    // part after the prefix is generated, so it is printed on failure and not compared.
    EXPECT_EQ(ClassNameOf(w).rfind(L"ATL:", 0), 0u) << ClassNameOf(w).c_str();
    EXPECT_EQ(w.SendMessage(kPing), 9);
    w.DestroyWindow();
}

// A parent that creates its child object while handling WM_CREATE: both
// creations bind to the right object.
class ChildPing : public CWindowImpl<ChildPing> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestChildPing")
    BEGIN_MSG_MAP(ChildPing)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 2; }
};

// Its Create is still inside CreateWindowExW when the child's Create begins, so two objects are in
// the middle of creation at once. This is what the test below needs.
class ParentPing : public CWindowImpl<ParentPing> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestParentPing")
    BEGIN_MSG_MAP(ParentPing)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    ChildPing child;
    // The parent's m_hWnd is already valid here and serves as the child's parent. If the child
    // cannot be created, -1 makes the parent's creation fail too, so a parent that exists implies
    // a child that exists.
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
        RECT rc = {0, 0, 20, 20};
        return child.Create(m_hWnd, rc) ? 0 : -1;
    }
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
};

// Different answers to the same message, 1 and 2, tell the objects apart. If the two bindings were
// swapped, the numbers would be swapped as well.
TEST_F(AtlWinImpl, NestedCreationBindsEachWindowToItsObject) {
    ParentPing parent;
    ASSERT_NE(parent.Create(host()), nullptr);
    ASSERT_NE(parent.child.m_hWnd, nullptr);
    EXPECT_EQ(GetParent(parent.child), parent.m_hWnd);
    EXPECT_EQ(parent.SendMessage(kPing), 1);
    EXPECT_EQ(parent.child.SendMessage(kPing), 2);
    // Destroying a parent also destroys its children. The child object is never told directly, yet
    // it has to notice the end of its window.
    parent.DestroyWindow();
    EXPECT_EQ(parent.child.m_hWnd, nullptr);
}

// ---------------------------------------------------------------------------
// The end of a window's life

class SelfDeletingWindow : public CWindowImpl<SelfDeletingWindow> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestSelfDeleting")
    BEGIN_MSG_MAP(SelfDeletingWindow)
        MESSAGE_HANDLER(kClose, OnClose)
    END_MSG_MAP()

    SelfDeletingWindow(int* finals, int* deleted) : finals_(finals), deleted_(deleted) {}
    // The counter lives outside the object, because the test reads it after the object has been
    // deleted.
    ~SelfDeletingWindow() override { ++*deleted_; }

    int finalsSeenInHandler = -1;

    // The object deletes itself, so it must be allocated with new and nothing may touch its
    // members after this call. The count is raised first, while finals_ can still be read.
    void OnFinalMessage(HWND) override {
        ++*finals_;
        delete this;
    }

private:
    // Destroys the window from inside its own message and then goes on using members. That works
    // only because the final call is held back until this handler has returned.
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&) {
        DestroyWindow();
        // The window is gone, but this handler still runs on the object:
        // OnFinalMessage waits for it.
        finalsSeenInHandler = *finals_;
        // An answer of 5 means that finals was still 0 after DestroyWindow. Had the final call
        // come earlier, the answer would not be 5.
        return finalsSeenInHandler + 5;
    }
    int* finals_;
    int* deleted_;
};

// Checks two routes to the end of a window: from within its own handler, and through the
// destruction of its parent. The pointers are not used after the end, only the local counters.
TEST_F(AtlWinImpl, OnFinalMessageRunsOnceAfterTheOutermostMessage) {
    int finals = 0, deleted = 0;
    auto* w = new SelfDeletingWindow(&finals, &deleted);
    HWND hwnd = w->Create(host());
    ASSERT_NE(hwnd, nullptr);
    // DestroyWindow from inside a handler: the final message waits until
    // that handler has returned, then runs once and may delete the object.
    EXPECT_EQ(SendMessageW(hwnd, kClose, 0, 0), 5);
    // The delayed final call does not delay the window itself, which is gone once the outermost
    // message has returned.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(deleted, 1);

    // Destroyed from outside, e.g. with its parent.
    auto* w2 = new SelfDeletingWindow(&finals, &deleted);
    ASSERT_NE(w2->Create(host()), nullptr);
    // The host takes its child window with it. This uses up the host, so it is the last step of
    // the test. Both counters rise from 1 to 2.
    DestroyWindow(host());
    EXPECT_EQ(finals, 2);
    EXPECT_EQ(deleted, 2);
}

// The object's scope ends while its window still exists. The window procedure must no longer lead
// to the object, or the next message would use freed stack memory.
TEST_F(AtlWinImpl, ObjectDestroyedBeforeItsWindowLetsGo) {
    HWND hwnd;
    {
        RecordingWindow w;
        hwnd = w.Create(host());
        ASSERT_NE(hwnd, nullptr);
    }
    // The window lives on with default processing only.
    ASSERT_TRUE(IsWindow(hwnd));
    // The answer is 0 and not 42, so the message no longer arrives at OnPing.
    EXPECT_EQ(SendMessageW(hwnd, kPing, 0, 0), 0);
    EXPECT_TRUE(SetWindowTextW(hwnd, L"orphan"));
    EXPECT_EQ(TextOf(hwnd), L"orphan");
    EXPECT_TRUE(DestroyWindow(hwnd));
}

// ---------------------------------------------------------------------------
// Superclasses

class ListBoxWindow : public CWindowImpl<ListBoxWindow> {
public:
    // The new class takes over the list box's window procedure as its default processing, so
    // messages that the map does not handle, such as LB_GETTEXT, are answered by the real control.
    DECLARE_WND_SUPERCLASS(L"AtlWinTestListBox", L"LISTBOX")
    BEGIN_MSG_MAP(ListBoxWindow)
        MESSAGE_HANDLER(LB_ADDSTRING, OnAddString)
        MESSAGE_HANDLER(LB_GETCOUNT, OnGetCount)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()

    int adds = 0;
    // Makes OnAddString throw after it has counted the call, which lets the guard test see what
    // happens to a message whose handler fails.
    bool throwOnAdd = false;

private:
    // The exception leaves before bHandled is cleared. That the string is still added in that case
    // is therefore the work of the guard around the handler, not of this function.
    LRESULT OnAddString(UINT, WPARAM, LPARAM, BOOL& bHandled) {
        ++adds;
        if (throwOnAdd) throw std::bad_alloc();
        bHandled = FALSE;  // the list box adds it
        return 0;
    }
    // The list box's own answer (default processing of the current message)
    // plus 1000.
    LRESULT OnGetCount(UINT, WPARAM, LPARAM, BOOL&) { return DefWindowProc() + 1000; }
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 77; }
};

using AtlWinSuperclass = WindowTest;

// Compares the superclass with the system class it was made from, then checks the three ways a
// message can go: declined by a handler, handled with help from the default, and not in the map.
TEST_F(AtlWinSuperclass, ListBoxDefaultProcessingReachesTheListBox) {
    ListBoxWindow w;
    RECT rc = {0, 0, 150, 120};
    // LBS_SORT is left out, so items keep their insertion order and the expected indexes 0 and 1
    // do not depend on the text.
    HWND hwnd = w.Create(host(), rc, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY);
    ASSERT_NE(hwnd, nullptr);

    WNDCLASSEXW orig = EmptyClassInfo();
    // A null instance looks up the system's own class, which is the reference for the procedure
    // and the style.
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"LISTBOX", &orig));
    EXPECT_EQ(w.m_pfnSuperWindowProc, orig.lpfnWndProc);
    // CS_GLOBALCLASS is masked out because the derived class belongs to this module alone; the
    // remaining style bits must be equal.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), orig.style & ~static_cast<UINT>(CS_GLOBALCLASS));
    EXPECT_EQ(ClassNameOf(hwnd), L"AtlWinTestListBox");

    EXPECT_EQ(w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"alpha")), 0);
    EXPECT_EQ(w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"beta")), 1);
    EXPECT_EQ(w.adds, 2);
    // The handler adds 1000 to the control's answer: 2 + 1000 = 1002. DefWindowProc with an
    // explicit message goes past the map and returns the plain 2.
    EXPECT_EQ(w.SendMessage(LB_GETCOUNT), 1002);
    EXPECT_EQ(w.DefWindowProc(LB_GETCOUNT, 0, 0), 2);
    wchar_t text[16] = {};
    // LB_GETTEXT returns the length without the terminator, which is 4 for "beta". The message is
    // not in the map, so the control itself fills the buffer.
    EXPECT_EQ(w.SendMessage(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, L"beta");
    EXPECT_EQ(w.SendMessage(kPing), 77);
    w.DestroyWindow();
}

// The live window keeps the class registered through Term. The module must cope with a class that
// it could not remove, both for windows without an object and for new objects.
TEST_F(AtlWinSuperclass, TermKeepsClassesThatStillHaveWindows) {
    ListBoxWindow live;
    ASSERT_NE(live.Create(host()), nullptr);
    AtlWinModule().Term();  // cannot unregister "AtlWinTestListBox" now

    // The class is still known: a window of it made directly gets the list
    // box's default processing, and objects keep registering fine.
    HWND plain = CreateWindowExW(0, L"AtlWinTestListBox", nullptr, WS_CHILD, 0, 0, 50, 50, host(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    // The plain count of 2, without the added 1000, shows that no object stands between this
    // window and the list box.
    EXPECT_EQ(SendMessageW(plain, LB_GETCOUNT, 0, 0), 2);
    DestroyWindow(plain);

    ListBoxWindow another;
    ASSERT_NE(another.Create(host()), nullptr);
    another.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"c"));
    // One string in a new list box gives 1 + 1000 = 1001, so the object is bound although its
    // class name was already taken when it was created.
    EXPECT_EQ(another.SendMessage(LB_GETCOUNT), 1001);
    another.DestroyWindow();
    live.DestroyWindow();
}

// The window procedure of the class must serve windows that have no object, for example after a
// direct CreateWindowExW, and must still let an object attach later.
TEST_F(AtlWinSuperclass, WindowOfTheClassWithoutObjectBehavesLikeTheOriginal) {
    ListBoxWindow registrar;
    ASSERT_NE(registrar.Create(host()), nullptr);  // registers "AtlWinTestListBox"

    // Created directly, no object: the list box procedure serves it.
    HWND plain = CreateWindowExW(0, L"AtlWinTestListBox", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, host(),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x")), 0);
    EXPECT_EQ(SendMessageW(plain, kPing, 0, 0), 0);

    // Subclassing it later: default processing still ends at the list box.
    ListBoxWindow late;
    // From here the map applies to a window that already holds one string. The next string
    // therefore gets index 1, and the count is 2 + 1000 = 1002.
    ASSERT_TRUE(late.SubclassWindow(plain));
    EXPECT_EQ(late.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"y")), 1);
    EXPECT_EQ(late.SendMessage(LB_GETCOUNT), 1002);
    EXPECT_EQ(late.SendMessage(kPing), 77);
    // The window is destroyed through the API and not through the object, so late must clear its
    // handle on its own.
    DestroyWindow(plain);
    EXPECT_EQ(late.m_hWnd, nullptr);
    registrar.DestroyWindow();
}

// One superclass per system class, each checked with a message only that
// class answers.
struct SuperCase {
    // The class to derive from, looked up with a null instance, so it has to be visible to the
    // whole process.
    const wchar_t* orig;
    // The name of the derived class. It must be unique in the table, since all the classes are
    // registered for the same module.
    const wchar_t* name;
    DWORD style;
    // Selects HWND_MESSAGE as parent in place of the host.
    bool messageOnly;
    // Runs before the original class is looked up, for classes that exist only after their DLL has
    // been loaded.
    void (*prepare)();
    // Takes a bare handle, so the message travels through the derived class before it reaches the
    // original procedure.
    void (*check)(HWND);
};

void NoPrepare() {}
// Loading riched20.dll registers RichEdit20W. The module handle is not kept or freed, so the class
// stays available for the rest of the process.
void LoadRichEdit() { LoadLibraryW(L"riched20.dll"); }

void CheckListBox(HWND h) {
    SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 1);
}
// Sets and reads back the text through two separate messages, so both have to reach the control.
void CheckText(HWND h) {
    EXPECT_TRUE(SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello")));
    EXPECT_EQ(TextOf(h), L"hello");
}
// The selection is read through the two pointers and not from the return value, which packs both
// positions into 16 bits each.
void CheckEdit(HWND h) {
    CheckText(h);
    SendMessageW(h, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
}
// A check state exists only on buttons of a checkable kind, which is why the table creates this
// one with BS_AUTOCHECKBOX.
void CheckButton(HWND h) {
    SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_CHECKED);
}
// The const_cast is needed because the structure is also used for reading text. An insert only
// reads it, and the first row gets index 0.
void CheckListView(HWND h) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(L"row");
    EXPECT_EQ(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0), 1);
}
// An insert returns the handle of the new item, with null for failure, so here any value other
// than 0 is a success, unlike the list view's index.
void CheckTreeView(HWND h) {
    TVINSERTSTRUCTW ins = {};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(L"node");
    EXPECT_NE(SendMessageW(h, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)), 0);
    EXPECT_EQ(SendMessageW(h, TVM_GETCOUNT, 0, 0), 1);
}
// PBM_SETPOS returns the former position, so the new one is asked for separately. The value 40
// lies within the default range of 0 to 100.
void CheckProgress(HWND h) {
    SendMessageW(h, PBM_SETPOS, 40, 0);
    EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), 40);
}
// The range is set before the position because the control limits positions to its range; 7 lies
// within 0 to 100.
void CheckUpDown(HWND h) {
    SendMessageW(h, UDM_SETRANGE32, 0, 100);
    SendMessageW(h, UDM_SETPOS32, 0, 7);
    EXPECT_EQ(SendMessageW(h, UDM_GETPOS32, 0, 0), 7);
}
// The low byte is the key code and the high byte holds the modifiers: 'A' is 0x41 and
// HOTKEYF_CONTROL is 0x02, which makes 0x0241. The control returns the same packing.
void CheckHotKey(HWND h) {
    const WPARAM key = MAKEWORD('A', HOTKEYF_CONTROL);
    SendMessageW(h, HKM_SETHOTKEY, key, 0);
    EXPECT_EQ(static_cast<WPARAM>(SendMessageW(h, HKM_GETHOTKEY, 0, 0)), key);
}
// The class name is repeated from the table's last entry and has to change together with it.
void CheckMessageOnly(HWND h) {
    // A message-only window: found among the children of HWND_MESSAGE.
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"AtlWinTestSuperMessage", nullptr), h);
}
// "hello" holds no line break, so even the multiline control reports one line.
void CheckRichEdit(HWND h) {
    CheckText(h);
    EXPECT_EQ(SendMessageW(h, EM_GETLINECOUNT, 0, 0), 1);
}

// The position in this table is the template argument of SuperWindow and RunSuperCase. It also
// fixes the answer to kPing: the hot key at index 7 answers 107. A new entry needs a runner with
// the same index in kSuperRunners.
const SuperCase kSuperCases[] = {
    {L"LISTBOX", L"AtlWinTestSuperListBox", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckListBox},
    {L"EDIT", L"AtlWinTestSuperEdit", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckEdit},
    {L"BUTTON", L"AtlWinTestSuperButton", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, false, NoPrepare, CheckButton},
    {L"SysListView32", L"AtlWinTestSuperListView", WS_CHILD | WS_VISIBLE | LVS_REPORT, false, NoPrepare,
     CheckListView},
    {L"SysTreeView32", L"AtlWinTestSuperTreeView", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckTreeView},
    {L"msctls_progress32", L"AtlWinTestSuperProgress", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckProgress},
    {L"msctls_updown32", L"AtlWinTestSuperUpDown", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckUpDown},
    {L"msctls_hotkey32", L"AtlWinTestSuperHotKey", WS_CHILD | WS_VISIBLE, false, NoPrepare, CheckHotKey},
    {L"RichEdit20W", L"AtlWinTestSuperRichEdit", WS_CHILD | WS_VISIBLE | ES_MULTILINE, false, LoadRichEdit,
     CheckRichEdit},
    {L"Message", L"AtlWinTestSuperMessage", 0, true, NoPrepare, CheckMessageOnly},
};

// Making the index a template argument gives each case its own type, and with it its own static
// class info. One ordinary class could hold only one original and one name.
template <int N>
class SuperWindow : public CWindowImpl<SuperWindow<N>> {
public:
    DECLARE_WND_SUPERCLASS(kSuperCases[N].name, kSuperCases[N].orig)
    BEGIN_MSG_MAP(SuperWindow)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 100 + N; }
};

// Runs one table entry from lookup to destruction. The ASSERT macros return from this function
// only, so one failing class does not stop the caller's loop.
template <int N>
void RunSuperCase(HWND host) {
    const SuperCase& c = kSuperCases[N];
    // Has to come first: for the rich edit control the class lookup below succeeds only once the
    // DLL is loaded.
    c.prepare();
    WNDCLASSEXW orig = EmptyClassInfo();
    ASSERT_TRUE(GetClassInfoExW(nullptr, c.orig, &orig));

    SuperWindow<N> w;
    RECT rc = {0, 0, 120, 60};
    HWND hwnd = w.Create(c.messageOnly ? HWND_MESSAGE : host, rc, nullptr, c.style);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClassNameOf(hwnd), c.name);
    EXPECT_EQ(w.m_pfnSuperWindowProc, orig.lpfnWndProc);
    // The original class's style and cursor are kept.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), orig.style & ~static_cast<UINT>(CS_GLOBALCLASS));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR)), orig.hCursor);
    // Shows that the object's map is in front of the control; the check that follows then shows
    // that the control is still behind it.
    EXPECT_EQ(w.SendMessage(kPing), 100 + N);
    c.check(hwnd);
    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
}

using SuperRunner = void (*)(HWND);
// The loop counter is a run-time value and cannot be a template argument, so the instances are
// listed here in table order.
const SuperRunner kSuperRunners[] = {RunSuperCase<0>, RunSuperCase<1>, RunSuperCase<2>, RunSuperCase<3>,
                                     RunSuperCase<4>, RunSuperCase<5>, RunSuperCase<6>, RunSuperCase<7>,
                                     RunSuperCase<8>, RunSuperCase<9>};
// Stops the build if an entry is added to one table and not to the other. It compares lengths, not
// order.
static_assert(sizeof kSuperRunners / sizeof kSuperRunners[0] == sizeof kSuperCases / sizeof kSuperCases[0]);

TEST_F(AtlWinSuperclass, EverySystemClassTheComponentsUse) {
    for (size_t i = 0; i < sizeof kSuperCases / sizeof kSuperCases[0]; ++i) {
        // Names the class in failure output. The wide name is copied character by character into a
        // narrow string, which is lossless because the names in the table are ASCII.
        SCOPED_TRACE(testing::Message() << "superclass of " << std::string(kSuperCases[i].orig, kSuperCases[i].orig + wcslen(kSuperCases[i].orig)));
        kSuperRunners[i](host());
    }
}

// A control wrapper in the manner of the WTL-like layer, and a window
// implementation over it that declares no class of its own.
template <class TBase>
class TestListBoxT : public TBase {
public:
    // The default argument lets CWindowImpl construct its base without a window.
    TestListBoxT(HWND hWnd = nullptr) : TBase(hWnd) {}
    // This static name is what the generated class is derived from when the implementation over it
    // declares none.
    static LPCWSTR GetWndClassName() { return L"LISTBOX"; }
    // The call needs this-> because TBase depends on a template parameter, and the compiler would
    // not look for SendMessage in it otherwise.
    int GetCount() const { return static_cast<int>(this->SendMessage(LB_GETCOUNT)); }
};

class WrappedListBox : public CWindowImpl<WrappedListBox, TestListBoxT<CWindow>> {
public:
    BEGIN_MSG_MAP(WrappedListBox)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 8; }
};

// The generated class must have the list box's procedure and style although its name has nothing
// of "LISTBOX" in it.
TEST_F(AtlWinSuperclass, WrapperClassIsSuperclassedWhenNoneIsDeclared) {
    WrappedListBox w;
    ASSERT_NE(w.Create(host()), nullptr);
    WNDCLASSEXW orig = EmptyClassInfo();
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"LISTBOX", &orig));
    EXPECT_EQ(w.m_pfnSuperWindowProc, orig.lpfnWndProc);
    EXPECT_EQ(GetClassLongPtrW(w, GCL_STYLE), orig.style & ~static_cast<UINT>(CS_GLOBALCLASS));
    EXPECT_EQ(ClassNameOf(w).rfind(L"ATL:", 0), 0u);
    w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
    // The map has no entry for LB_GETCOUNT here, so the wrapper's method returns the control's own
    // count with nothing added.
    EXPECT_EQ(w.GetCount(), 1);
    EXPECT_EQ(w.SendMessage(kPing), 8);
    w.DestroyWindow();
}

// A superclass that replaces the original class style.
class StyledHotKey : public CWindowImpl<StyledHotKey> {
public:
    DECLARE_WND_SUPERCLASS_EX(L"AtlWinTestStyledHotKey", L"msctls_hotkey32",
                              CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_SAVEBITS)
    DECLARE_EMPTY_MSG_MAP()
};

TEST_F(AtlWinSuperclass, ClassStyleCanBeReplaced) {
    StyledHotKey w;
    ASSERT_NE(w.Create(host()), nullptr);
    // The listed flags add up to 0x2 + 0x1 + 0x8 + 0x80 + 0x800 = 0x88B. They replace the hot key
    // class's style and are not merged with it, and the control keeps working.
    EXPECT_EQ(GetClassLongPtrW(w, GCL_STYLE), 0x88Bu);
    CheckHotKey(w);
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Reflection

class ReflectingParent : public CWindowImpl<ReflectingParent> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestReflectingParent")
    BEGIN_MSG_MAP(ReflectingParent)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()
};

// Answers each reflected message it knows with the message number, and the
// rest with the default handling of the original message.
class ReflectedChild : public CWindowImpl<ReflectedChild> {
public:
    // The handled messages return their own number, which lets a test see that the answer travels
    // back through the parent. The default entry stands last, so it gets just what the handlers
    // above leave.
    DECLARE_WND_CLASS(L"AtlWinTestReflectedChild")
    BEGIN_MSG_MAP(ReflectedChild)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflected)
        MESSAGE_HANDLER(OCM_NOTIFY, OnReflected)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnReflected)
        MESSAGE_HANDLER(OCM_MEASUREITEM, OnReflected)
        MESSAGE_HANDLER(OCM_DELETEITEM, OnReflected)
        MESSAGE_HANDLER(OCM_COMPAREITEM, OnReflected)
        MESSAGE_HANDLER(OCM_HSCROLL, OnReflected)
        MESSAGE_HANDLER(OCM_PARENTNOTIFY, OnReflected)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
    LRESULT OnReflected(UINT uMsg, WPARAM, LPARAM, BOOL&) { return uMsg; }
};

// Storage for the structures that a message's lParam points to. It belongs to the caller and must
// stay alive until SendMessage has returned.
struct Payload {
    NMHDR nmhdr;
    DRAWITEMSTRUCT dis;
    MEASUREITEMSTRUCT mis;
    DELETEITEMSTRUCT dlis;
    COMPAREITEMSTRUCT cis;
};

struct ReflectCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    // A function and not a value, because the window handles exist only at run time. The lambdas
    // in the table capture nothing, so they convert to this pointer type.
    LPARAM (*lParam)(HWND child, HWND stranger, Payload& p);
    // False means that neither the child nor the stranger may receive a message.
    bool reflected;
};

// Both the child and the stranger are created with this ID. The handle in a message must therefore
// decide, since the ID alone cannot tell the two apart.
constexpr int kChildId = 5;

// Pairs of cases that differ in the one detail that decides. The source of a message is given by a
// handle, by a control ID or by a click position, depending on the message, and each form appears
// with a match and, for most, with a near miss.
const ReflectCase kReflectCases[] = {
    {"command from the child", WM_COMMAND, MAKEWPARAM(kChildId, BN_CLICKED),
     [](HWND child, HWND, Payload&) { return reinterpret_cast<LPARAM>(child); }, true},
    {"command from a menu (lParam 0)", WM_COMMAND, MAKEWPARAM(kChildId, 0),
     [](HWND, HWND, Payload&) -> LPARAM { return 0; }, false},
    {"command from an accelerator (lParam 1)", WM_COMMAND, MAKEWPARAM(kChildId, 1),
     [](HWND, HWND, Payload&) -> LPARAM { return 1; }, false},
    {"command naming a window that is no child", WM_COMMAND, MAKEWPARAM(kChildId, BN_CLICKED),
     [](HWND, HWND stranger, Payload&) { return reinterpret_cast<LPARAM>(stranger); }, false},
    {"notify from the child", WM_NOTIFY, kChildId,
     [](HWND child, HWND, Payload& p) {
         // The notification codes are negative numbers while the field is unsigned, hence the
         // cast.
         p.nmhdr = {child, static_cast<UINT_PTR>(kChildId), static_cast<UINT>(NM_CLICK)};
         return reinterpret_cast<LPARAM>(&p.nmhdr);
     },
     true},
    {"notify from a window that is no child", WM_NOTIFY, kChildId,
     [](HWND, HWND stranger, Payload& p) {
         p.nmhdr = {stranger, static_cast<UINT_PTR>(kChildId), static_cast<UINT>(NM_CLICK)};
         return reinterpret_cast<LPARAM>(&p.nmhdr);
     },
     false},
    {"draw item of the child", WM_DRAWITEM, kChildId,
     [](HWND child, HWND, Payload& p) {
         p.dis = {};
         p.dis.CtlType = ODT_BUTTON;
         p.dis.CtlID = kChildId;
         p.dis.hwndItem = child;
         return reinterpret_cast<LPARAM>(&p.dis);
     },
     true},
    {"draw item of a menu", WM_DRAWITEM, 0,
     [](HWND child, HWND, Payload& p) {
         p.dis = {};
         // The item names the real child, so the only thing that keeps this message from being
         // reflected is the control type.
         p.dis.CtlType = ODT_MENU;
         p.dis.hwndItem = child;  // a menu handle in real life
         return reinterpret_cast<LPARAM>(&p.dis);
     },
     false},
    {"measure item found by control ID", WM_MEASUREITEM, kChildId,
     [](HWND, HWND, Payload& p) {
         // This structure has no window handle, so the control can be found only by its ID among
         // the parent's children.
         p.mis = {};
         p.mis.CtlType = ODT_LISTBOX;
         p.mis.CtlID = kChildId;
         return reinterpret_cast<LPARAM>(&p.mis);
     },
     true},
    {"measure item of an unknown control ID", WM_MEASUREITEM, 99,
     [](HWND, HWND, Payload& p) {
         p.mis = {};
         p.mis.CtlType = ODT_LISTBOX;
         // No child of the parent has the ID 99, so the lookup finds nothing to send to.
         p.mis.CtlID = 99;
         return reinterpret_cast<LPARAM>(&p.mis);
     },
     false},
    {"delete item", WM_DELETEITEM, kChildId,
     [](HWND child, HWND, Payload& p) {
         // The order is control type, control ID, item index, window and item data.
         p.dlis = {ODT_LISTBOX, static_cast<UINT>(kChildId), 0, child, 0};
         return reinterpret_cast<LPARAM>(&p.dlis);
     },
     true},
    {"compare item", WM_COMPAREITEM, kChildId,
     [](HWND child, HWND, Payload& p) {
         p.cis = {};
         p.cis.CtlType = ODT_LISTBOX;
         p.cis.CtlID = kChildId;
         p.cis.hwndItem = child;
         return reinterpret_cast<LPARAM>(&p.cis);
     },
     true},
    {"scroll from a scroll-bar control", WM_HSCROLL, SB_LINEDOWN,
     [](HWND child, HWND, Payload&) { return reinterpret_cast<LPARAM>(child); }, true},
    {"scroll of the window's own scroll bar", WM_HSCROLL, SB_LINEDOWN,
     [](HWND, HWND, Payload&) -> LPARAM { return 0; }, false},
    {"parent notify of the child's creation", WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, kChildId),
     [](HWND child, HWND, Payload&) { return reinterpret_cast<LPARAM>(child); }, true},
    {"parent notify of a click on the child", WM_PARENTNOTIFY, WM_LBUTTONDOWN,
     [](HWND, HWND, Payload&) { return MAKELPARAM(15, 15); }, true},
    {"parent notify of a click beside the child", WM_PARENTNOTIFY, WM_LBUTTONDOWN,
     [](HWND, HWND, Payload&) { return MAKELPARAM(150, 150); }, false},
};

using AtlWinReflection = WindowTest;

// Each case is sent to the parent, and the recorder watches both possible receivers. A message
// that went to the stranger would be noticed just like a missing one.
TEST_F(AtlWinReflection, SendsMessagePlusOcmBaseToRealChildrenOnly) {
    ReflectingParent parent;
    RECT prc = {0, 0, 200, 200};
    ASSERT_NE(parent.Create(host(), prc), nullptr);
    ReflectedChild child;
    // The child covers 10 to 50 in both directions of a parent 200 wide and high. The click at 15,
    // 15 therefore falls on it, and the one at 150, 150 falls on the bare parent.
    RECT crc = {10, 10, 50, 50};
    ASSERT_NE(child.Create(parent, crc, nullptr, 0, 0, kChildId), nullptr);
    ReflectedChild stranger;  // a child of the host, not of the parent
    ASSERT_NE(stranger.Create(host(), crc, nullptr, 0, 0, kChildId), nullptr);

    MessageRecorder rec;
    // Watching starts after the windows have been created, so creation messages do not show up in
    // the comparison.
    rec.Watch(child);
    rec.Watch(stranger);
    for (const ReflectCase& c : kReflectCases) {
        SCOPED_TRACE(c.what);
        // A fresh payload for each case, alive until the message has been answered.
        Payload payload = {};
        const LPARAM lParam = c.lParam(child, stranger, payload);
        const LRESULT result = parent.SendMessage(c.message, c.wParam, lParam);
        if (c.reflected) {
            // wParam and lParam must arrive unchanged; only the message number is raised by
            // OCM__BASE.
            EXPECT_TRUE(rec.Matches({{OCM__BASE + c.message, kSent | kWParam | kLParam, c.wParam, lParam}}, c.what));
            // The child's answer has to become the result of the parent's message, because for
            // some notifications the sender acts on it.
            EXPECT_EQ(result, static_cast<LRESULT>(OCM__BASE + c.message));
        } else {
            EXPECT_TRUE(rec.Matches({}, c.what));
        }
    }
}

// WM_CTLCOLORSTATIC is not among the child's entries, so it falls to the default entry, which has
// to undo the offset before it calls default processing.
TEST_F(AtlWinReflection, UnhandledReflectedMessageGetsTheDefaultOfTheOriginal) {
    ReflectingParent parent;
    ASSERT_NE(parent.Create(host()), nullptr);
    ReflectedChild child;
    ASSERT_NE(child.Create(parent, nullptr, nullptr, 0, 0, kChildId), nullptr);
    HDC dc = child.GetDC();
    const LRESULT expected = DefWindowProcW(child, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(child.m_hWnd));
    // Default processing answers with a brush handle. If that were 0, the comparison below could
    // not tell it from a message that nobody handled.
    EXPECT_NE(expected, 0);
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(child.m_hWnd)),
              expected);
    child.ReleaseDC(dc);
}

// A real owner-drawn list box whose parent reflects: the list box measures
// and draws its own items.
class OwnerDrawList : public CWindowImpl<OwnerDrawList> {
public:
    DECLARE_WND_SUPERCLASS(L"AtlWinTestOwnerDrawList", L"LISTBOX")
    BEGIN_MSG_MAP(OwnerDrawList)
        MESSAGE_HANDLER(OCM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
    END_MSG_MAP()
    int measured = 0;
    int drawn = 0;
    // A list box with LBS_OWNERDRAWFIXED asks for the height once, while it is being created. The
    // object must already be bound at that point, and the written 23 is read back later with
    // LB_GETITEMHEIGHT.
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
        ++measured;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 23;
        return TRUE;
    }
    // Counts a request only if it names this list box, so a wrongly routed one does not pass as a
    // drawn item.
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
        if (reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem == m_hWnd) ++drawn;
        return TRUE;
    }
};

// A system button subclassed by an object that takes the reflected click.
class ReflectedButton : public CWindowImpl<ReflectedButton> {
public:
    // No class is declared because the object is attached to an existing button and creates no
    // window of its own.
    BEGIN_MSG_MAP(ReflectedButton)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    END_MSG_MAP()
    std::vector<WPARAM> commands;
    // The macro has split wParam into code and ID. They are put together again so that the test
    // can compare the value the parent received.
    LRESULT OnClicked(WORD code, WORD id, HWND control, BOOL&) {
        if (control == m_hWnd) commands.push_back(MAKEWPARAM(id, code));
        return 0;
    }
};

// Here the controls send the notifications themselves, whereas the case table makes them up. The
// list box and the button sit side by side in one reflecting parent.
TEST_F(AtlWinReflection, RealControlsGetTheirOwnNotificationsBack) {
    ReflectingParent parent;
    RECT prc = {0, 0, 300, 200};
    ASSERT_NE(parent.Create(host(), prc), nullptr);

    OwnerDrawList list;
    RECT lrc = {0, 0, 150, 150};
    // LBS_HASSTRINGS makes the control store the text although it is owner-drawn; without it
    // LB_ADDSTRING would keep only the pointer value.
    ASSERT_NE(list.Create(parent, lrc, nullptr, WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 21),
              nullptr);
    // WM_MEASUREITEM names the list box by its ID only.
    EXPECT_GE(list.measured, 1);
    EXPECT_EQ(list.SendMessage(LB_GETITEMHEIGHT), 23);
    list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
    // Invalidate only marks the area. UpdateWindow then sends WM_PAINT at once, so the draw
    // request has been made before the next check, without a message loop.
    list.Invalidate();
    list.UpdateWindow();
    EXPECT_GE(list.drawn, 1);

    // For a child window the menu argument carries the control ID, here 22.
    HWND button = CreateWindowExW(0, L"BUTTON", L"press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 160, 0, 80, 30,
                                  parent, reinterpret_cast<HMENU>(22), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    ReflectedButton reflected;
    ASSERT_TRUE(reflected.SubclassWindow(button));
    // Simulates a press and release, after which the button notifies its parent. This all happens
    // inside the call, so the reflected command is already recorded when it returns.
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_EQ(reflected.commands.size(), 1u);
    EXPECT_EQ(reflected.commands[0], MAKEWPARAM(22, BN_CLICKED));
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Guarded handlers

class ThrowingWindow : public CWindowImpl<ThrowingWindow> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestThrowing")
    BEGIN_MSG_MAP(ThrowingWindow)
        MESSAGE_HANDLER(WM_NCCREATE, OnNcCreate)
        MESSAGE_HANDLER(WM_SETTEXT, OnThrow)
        MESSAGE_HANDLER(kPing, OnThrow)
    END_MSG_MAP()
    bool throwAtNcCreate = false;
    // Extends the test to the final call, which runs outside the message map.
    bool throwInFinal = false;
    int finals = 0;
    // Counts before it throws, so the test can tell a call that failed from one that never came.
    void OnFinalMessage(HWND) override {
        ++finals;
        if (throwInFinal) throw std::logic_error("final");
    }

private:
    // Throws on request in the middle of a creation, and otherwise declines so that default
    // processing lets the window come into being.
    LRESULT OnNcCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
        if (throwAtNcCreate) throw std::runtime_error("nccreate");
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnThrow(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("handler"); }
};

using AtlWinGuard = WindowTest;

// The capture's count is followed step by step: 1 after WM_NCCREATE, 2 after WM_SETTEXT, 3 after
// kPing and 4 after the final call.
TEST_F(AtlWinGuard, ExceptionInHandlerGivesDefaultProcessing) {
    // Declared before the window, so it is destroyed after it, and reports during the window's end
    // still go to this sink.
    SinkCapture sink;
    ThrowingWindow w;
    w.throwAtNcCreate = true;
    // The default answer to WM_NCCREATE lets the creation go on.
    ASSERT_NE(w.Create(host()), nullptr);
    EXPECT_EQ(SinkCapture::count, 1);
    // This is the exact text that the window layer passes to the sink, so the two have to be
    // changed together.
    EXPECT_EQ(SinkCapture::lastWhere, "ATL::CWindowImpl message handler");

    // WM_SETTEXT's default processing stores the text.
    EXPECT_EQ(w.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept")), TRUE);
    EXPECT_EQ(TextOf(w), L"kept");
    EXPECT_EQ(SinkCapture::count, 2);
    // Default processing has no meaning for this message, so its answer is 0.
    EXPECT_EQ(w.SendMessage(kPing), 0);
    EXPECT_EQ(SinkCapture::count, 3);

    w.throwInFinal = true;
    // The exception from OnFinalMessage goes to the sink and does not reach this caller, and the
    // destruction still reports success.
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.finals, 1);
    EXPECT_EQ(SinkCapture::count, 4);
}

// With a superclass, the default processing that follows an exception is the control's own. The
// string is stored at index 0 even though the handler failed.
TEST_F(AtlWinGuard, ExceptionInSuperclassHandlerStillReachesTheControl) {
    SinkCapture sink;
    ListBoxWindow w;
    ASSERT_NE(w.Create(host()), nullptr);
    w.throwOnAdd = true;
    EXPECT_EQ(w.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"added anyway")), 0);
    // Asks the control directly, because OnGetCount would add 1000.
    EXPECT_EQ(w.DefWindowProc(LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SinkCapture::count, 1);
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Subclassing

class EditWatcher : public CWindowImpl<EditWatcher> {
public:
    BEGIN_MSG_MAP(EditWatcher)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    std::vector<std::wstring> texts;
    int finals = 0;
    void OnFinalMessage(HWND) override { ++finals; }
    // The text is copied, since the pointer is good only while the message is being processed. The
    // message is then declined so that the edit control stores the text as well.
    LRESULT OnSetText(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
        texts.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 5; }
};

using AtlWinSubclass = WindowTest;

// Goes through the states of a subclassed window in order: attached, refused to others, covered by
// another subclass, released, and taken by a second object.
TEST_F(AtlWinSubclass, SubclassAndUnsubclassRestoreTheOriginalProcedure) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 24, host(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // Kept for comparison: it must turn up as the object's super procedure and be back in the
    // window after the unsubclass.
    const LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);

    EditWatcher w;
    ASSERT_TRUE(w.SubclassWindow(edit));
    EXPECT_EQ(w.m_hWnd, edit);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(w.m_pfnSuperWindowProc), original);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(w.GetWindowProc()));
    EXPECT_FALSE(w.SubclassWindow(edit));  // already has a window

    // A second object of this module cannot take the same window.
    EditWatcher other;
    // The second object must be left untouched by the refusal, which is why its handle is checked
    // too. It is used again further down.
    EXPECT_FALSE(other.SubclassWindow(edit));
    EXPECT_EQ(other.m_hWnd, nullptr);

    SetWindowTextW(edit, L"one");
    EXPECT_EQ(TextOf(edit), L"one");  // the edit control still stores it
    EXPECT_EQ(SendMessageW(edit, kPing, 0, 0), 5);

    {
        // Someone subclassed on top of us: a plain unsubclass must refuse.
        MessageRecorder rec;
        rec.Watch(edit);
        // The installed procedure is now the recorder's. Putting the old one back would cut the
        // recorder out of the chain, so the call returns null and the object stays attached, as
        // the next lines confirm.
        EXPECT_EQ(w.UnsubclassWindow(), nullptr);
        EXPECT_EQ(w.m_hWnd, edit);
        SetWindowTextW(edit, L"two");
        EXPECT_TRUE(rec.Matches({{WM_SETTEXT, kSent}, {WM_COMMAND, kSent | testsupport::kOptional}}));
    }

    // The recorder's scope has ended, and the same call now succeeds. It returns the handle, which
    // the object no longer holds afterwards.
    EXPECT_EQ(w.UnsubclassWindow(), edit);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
    SetWindowTextW(edit, L"three");
    EXPECT_EQ(TextOf(edit), L"three");
    EXPECT_EQ(SendMessageW(edit, kPing, 0, 0), 0);
    // "three" is missing because it was set after the object had let go.
    ASSERT_EQ(w.texts.size(), 2u);
    EXPECT_EQ(w.texts[0], L"one");
    EXPECT_EQ(w.texts[1], L"two");
    // Unsubclassing gives up a window that lives on, so it does not count as a final message.
    EXPECT_EQ(w.finals, 0);

    // The window is free again for another object, whose life ends with it.
    ASSERT_TRUE(other.SubclassWindow(edit));
    DestroyWindow(edit);
    EXPECT_EQ(other.finals, 1);
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_FALSE(other.SubclassWindow(edit));  // no window any more
}

// The destructor has to do what UnsubclassWindow does, because a procedure left in place would
// lead to an object that no longer exists.
TEST_F(AtlWinSubclass, ObjectDestroyedWhileSubclassedRestoresTheProcedure) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 24, host(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    const LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    {
        EditWatcher w;
        ASSERT_TRUE(w.SubclassWindow(edit));
    }
    // Equality with the saved value shows that the edit control is back to its own procedure, not
    // merely that messages happen to get through.
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
    SetWindowTextW(edit, L"still works");
    EXPECT_EQ(TextOf(edit), L"still works");
    DestroyWindow(edit);
}

// ---------------------------------------------------------------------------
// Message maps

// A map with one handler of every kind; each records its arguments and
// answers its own number.
class MapWindow : public CWindowImpl<MapWindow> {
public:
    // In the map, exact pairs of ID and code come before entries that match an ID or a code alone,
    // and ranges come last. Since the first match wins, the order of the entries is part of what
    // the tests check.
    DECLARE_WND_CLASS(L"AtlWinTestMap")
    BEGIN_MSG_MAP(MapWindow)
        COMMAND_HANDLER(10, BN_CLICKED, OnCommandHandler)
        COMMAND_ID_HANDLER(11, OnCommandId)
        COMMAND_CODE_HANDLER(EN_CHANGE, OnCommandCode)
        COMMAND_RANGE_HANDLER(20, 29, OnCommandRange)
        NOTIFY_HANDLER(30, NM_CLICK, OnNotifyHandler)
        NOTIFY_ID_HANDLER(31, OnNotifyId)
        NOTIFY_CODE_HANDLER(NM_DBLCLK, OnNotifyCode)
        NOTIFY_RANGE_HANDLER(40, 49, OnNotifyRange)
        MESSAGE_RANGE_HANDLER(WM_APP + 10, WM_APP + 19, OnMessageRange)
    END_MSG_MAP()

    struct Call {
        // Equals the number that the handler returns, so the log and the message result can be
        // compared with one expected value.
        int handler;
        int a;  // code, or the notify ID from wParam
        int b;  // ID, or the NMHDR code
        LPARAM c;
    };
    std::vector<Call> calls;

private:
    // Shared by the command handlers. The number tells which entry matched, and the other values
    // show how the macro took wParam and lParam apart.
    LRESULT Command(int handler, WORD code, WORD id, HWND hWnd) {
        calls.push_back({handler, code, id, reinterpret_cast<LPARAM>(hWnd)});
        return handler;
    }
    // Shared by the notify handlers. It stores the address of the header, so the test can check
    // that the pointer was passed through and not a copy.
    LRESULT Notify(int handler, int id, LPNMHDR nmhdr) {
        calls.push_back({handler, id, static_cast<int>(nmhdr->code), reinterpret_cast<LPARAM>(nmhdr)});
        return handler;
    }
    LRESULT OnCommandHandler(WORD code, WORD id, HWND h, BOOL&) { return Command(1, code, id, h); }
    LRESULT OnCommandId(WORD code, WORD id, HWND h, BOOL&) { return Command(2, code, id, h); }
    LRESULT OnCommandCode(WORD code, WORD id, HWND h, BOOL&) { return Command(3, code, id, h); }
    LRESULT OnCommandRange(WORD code, WORD id, HWND h, BOOL&) { return Command(4, code, id, h); }
    LRESULT OnNotifyHandler(int id, LPNMHDR n, BOOL&) { return Notify(5, id, n); }
    LRESULT OnNotifyId(int id, LPNMHDR n, BOOL&) { return Notify(6, id, n); }
    LRESULT OnNotifyCode(int id, LPNMHDR n, BOOL&) { return Notify(7, id, n); }
    LRESULT OnNotifyRange(int id, LPNMHDR n, BOOL&) { return Notify(8, id, n); }
    // Stores the offset from WM_APP, so WM_APP + 15 is recorded as 15.
    LRESULT OnMessageRange(UINT uMsg, WPARAM, LPARAM, BOOL&) {
        calls.push_back({9, static_cast<int>(uMsg - WM_APP), 0, 0});
        return 9;
    }
};

TEST_F(AtlWinImpl, MessageMapEntriesMatchTheirMessages) {
    MapWindow w;
    ASSERT_NE(w.Create(host()), nullptr);
    HWND ctl = host();  // any window handle as the control of a WM_COMMAND

    // The cases sit on the edges of the entries. ID 10 with another code matches nothing, ID 11
    // matches with either code, 12 is caught by its code alone, and 20 and 29 are the two ends of
    // the range, with 30 just outside.
    struct CommandCase {
        WORD id, code;
        int handler;  // 0: none
    } commands[] = {
        {10, BN_CLICKED, 1}, {10, BN_DOUBLECLICKED, 0}, {11, BN_CLICKED, 2}, {11, EN_KILLFOCUS, 2},
        {12, EN_CHANGE, 3},  {20, 0, 4},                {29, 7, 4},          {30, 7, 0},
    };
    for (const CommandCase& c : commands) {
        SCOPED_TRACE(testing::Message() << "WM_COMMAND id " << c.id << " code " << c.code);
        w.calls.clear();
        // The ID goes into the low word and the code into the high word, as a control would send
        // them.
        const LRESULT r = w.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), reinterpret_cast<LPARAM>(ctl));
        // With no match the message goes to default processing, which answers WM_COMMAND with 0.
        if (c.handler == 0) {
            EXPECT_TRUE(w.calls.empty());
            EXPECT_EQ(r, 0);
            continue;
        }
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(w.calls[0].handler, c.handler);
        EXPECT_EQ(w.calls[0].a, c.code);
        EXPECT_EQ(w.calls[0].b, c.id);
        EXPECT_EQ(w.calls[0].c, reinterpret_cast<LPARAM>(ctl));
        EXPECT_EQ(r, c.handler);
    }

    // The same scheme for notifications: 30 needs its code, 31 takes any, 55 is caught by the
    // code, 40 and 49 are the ends of the range, and 50 lies beyond it.
    struct NotifyCase {
        UINT_PTR id;
        UINT code;
        int handler;
    } notifies[] = {
        {30, static_cast<UINT>(NM_CLICK), 5}, {30, static_cast<UINT>(NM_RCLICK), 0},
        {31, static_cast<UINT>(NM_RCLICK), 6}, {55, static_cast<UINT>(NM_DBLCLK), 7},
        {40, static_cast<UINT>(NM_RCLICK), 8}, {49, static_cast<UINT>(NM_RCLICK), 8},
        {50, static_cast<UINT>(NM_RCLICK), 0},
    };
    for (const NotifyCase& c : notifies) {
        SCOPED_TRACE(testing::Message() << "WM_NOTIFY id " << c.id << " code " << static_cast<int>(c.code));
        w.calls.clear();
        // Lives on the stack for the length of the call. Its address is what the handler must have
        // seen.
        NMHDR nmhdr = {ctl, c.id, c.code};
        const LRESULT r = w.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&nmhdr));
        if (c.handler == 0) {
            EXPECT_TRUE(w.calls.empty());
            continue;
        }
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(w.calls[0].handler, c.handler);
        EXPECT_EQ(w.calls[0].a, static_cast<int>(c.id));
        EXPECT_EQ(w.calls[0].b, static_cast<int>(c.code));
        EXPECT_EQ(w.calls[0].c, reinterpret_cast<LPARAM>(&nmhdr));
        EXPECT_EQ(r, c.handler);
    }

    // Both ends, the middle and the nearest neighbours of the range 10 to 19. Offsets 9 and 20
    // must leave the log empty.
    for (UINT offset : {9u, 10u, 15u, 19u, 20u}) {
        w.calls.clear();
        w.SendMessage(WM_APP + offset);
        const bool inRange = offset >= 10 && offset <= 19;
        ASSERT_EQ(w.calls.size(), inRange ? 1u : 0u) << "WM_APP+" << offset;
        if (inRange) {
            EXPECT_EQ(w.calls[0].a, static_cast<int>(offset));
        }
    }
    w.DestroyWindow();
}

// Chaining: a base class's map, a member's map and an alternate map.
class ChainBase : public CWindowImpl<ChainBase> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestChainBase")
    BEGIN_MSG_MAP(ChainBase)
        MESSAGE_HANDLER(WM_APP + 1, OnBase)
        MESSAGE_HANDLER(WM_APP + 2, OnBase)
    END_MSG_MAP()
    std::vector<std::string> log;
    // The entry in the log includes the offset of the message, "base 1" or "base 2", so one
    // handler can serve two cases.
    LRESULT OnBase(UINT uMsg, WPARAM, LPARAM, BOOL&) {
        log.push_back("base " + std::to_string(uMsg - WM_APP));
        return 100;
    }
};

// A message map without a window of its own. It writes to a log that belongs to its owner, so that
// pointer must be set before a message reaches the handlers; ChainDerived does it in its
// constructor.
class ChainMember : public CMessageMap {
public:
    BEGIN_MSG_MAP(ChainMember)
        MESSAGE_HANDLER(WM_APP + 3, OnMember)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_APP + 4, OnMemberAlt)
    END_MSG_MAP()
    std::vector<std::string>* log = nullptr;
    LRESULT OnMember(UINT, WPARAM, LPARAM, BOOL&) {
        log->push_back("member");
        return 300;
    }
    LRESULT OnMemberAlt(UINT, WPARAM, LPARAM, BOOL&) {
        log->push_back("member alt");
        return 400;
    }
};

class ChainDerived : public ChainBase {
public:
    DECLARE_WND_CLASS(L"AtlWinTestChainDerived")
    ChainDerived() { member.log = &log; }
    // The search runs from the object's own entries to the member's main map, then to the member's
    // alternate map 1, and last to the base class.
    BEGIN_MSG_MAP(ChainDerived)
        MESSAGE_HANDLER(WM_APP + 1, OnDerivedDeclines)
        MESSAGE_HANDLER(WM_APP + 5, OnDerived)
        CHAIN_MSG_MAP_MEMBER(member)
        CHAIN_MSG_MAP_ALT_MEMBER(member, 1)
        CHAIN_MSG_MAP(ChainBase)
    END_MSG_MAP()
    ChainMember member;
    // Leaves a mark and declines, which proves that a declined message travels on through the
    // chained maps.
    LRESULT OnDerivedDeclines(UINT, WPARAM, LPARAM, BOOL& bHandled) {
        log.push_back("derived declines");
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnDerived(UINT, WPARAM, LPARAM, BOOL&) {
        log.push_back("derived");
        return 500;
    }
};

// For WM_APP + 1 the derived handler declines, both maps of the member have no match, and the base
// answers 100, giving two log entries. WM_APP + 6 passes through everything and ends in default
// processing with 0.
TEST_F(AtlWinImpl, ChainedMapsAreSearchedInOrder) {
    ChainDerived w;
    ASSERT_NE(w.Create(host()), nullptr);
    struct {
        UINT message;
        LRESULT result;
        std::vector<std::string> log;
    } cases[] = {
        {WM_APP + 1, 100, {"derived declines", "base 1"}},
        {WM_APP + 2, 100, {"base 2"}},
        {WM_APP + 3, 300, {"member"}},
        {WM_APP + 4, 400, {"member alt"}},
        {WM_APP + 5, 500, {"derived"}},
        {WM_APP + 6, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "WM_APP+" << (c.message - WM_APP));
        // Derived class, member and base all write to this one log, so it has to be empty before
        // each case.
        w.log.clear();
        EXPECT_EQ(w.SendMessage(c.message), c.result);
        EXPECT_EQ(w.log, c.log);
    }
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Modules

constexpr UINT kModulePing = WM_APP + 7;

class SharedNameWindow : public CWindowImpl<SharedNameWindow> {
public:
    DECLARE_WND_CLASS(L"AtlWinTestShared")  // the other module has a class of this name too
    BEGIN_MSG_MAP(SharedNameWindow)
        MESSAGE_HANDLER(kPing, OnPing)
    END_MSG_MAP()
    int finals = 0;
    void OnFinalMessage(HWND) override { ++finals; }
    // The answer tells who replied: 1000 is this module's object, 2000 the other module's window,
    // and 3000 its subclassing object.
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 1000; }
};

using AtlWinModules = WindowTest;

// Loads a second module that has its own copy of the window layer's state, and checks that class
// names and objects of the two do not mix while both work on the same thread.
TEST_F(AtlWinModules, EachModuleKeepsItsOwnClassesAndObjects) {
    HMODULE module = LoadLibraryW(L"atl_windows_test_module.dll");
    ASSERT_NE(module, nullptr);
    // The intermediate cast to void (*)() is a common way of converting the result of
    // GetProcAddress without a compiler warning about unlike function types.
    auto createWindow = reinterpret_cast<HWND (*)(HWND)>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "CreateModuleWindow")));
    auto subclass = reinterpret_cast<BOOL (*)(HWND)>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "SubclassFromModule")));
    auto liveObjects = reinterpret_cast<LONG (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "ModuleLiveObjects")));
    // GetProcAddress returns null for a missing export, so all three are checked before the first
    // call.
    ASSERT_TRUE(createWindow && subclass && liveObjects);

    SharedNameWindow mine;
    ASSERT_NE(mine.Create(host()), nullptr);
    HWND theirs = createWindow(host());
    ASSERT_NE(theirs, nullptr);
    // One class name, two classes: each registered for its own module.
    EXPECT_EQ(ClassNameOf(theirs), L"AtlWinTestShared");
    // The instance stored in each window shows which module's class it was made from, which the
    // shared name cannot tell.
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetWindowLongPtrW(mine, GWLP_HINSTANCE)), GetModuleHandleW(nullptr));
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetWindowLongPtrW(theirs, GWLP_HINSTANCE)), module);
    EXPECT_EQ(mine.SendMessage(kPing), 1000);
    EXPECT_EQ(SendMessageW(theirs, kPing, 0, 0), 2000);

    // The other module's object serves our window on top of our object.
    ASSERT_TRUE(subclass(mine));
    // The module's object answers its own message and passes kPing down to the object below it,
    // which still gives 1000.
    EXPECT_EQ(mine.SendMessage(kModulePing), 3000);
    EXPECT_EQ(mine.SendMessage(kPing), 1000);
    // One object for the module's own window and one for its subclass of ours.
    EXPECT_EQ(liveObjects(), 2);

    mine.DestroyWindow();
    DestroyWindow(theirs);
    EXPECT_EQ(mine.finals, 1);
    // This must hold before the library is freed. A window that still pointed into the module
    // would call code that is no longer mapped.
    EXPECT_EQ(liveObjects(), 0);

    // Unloading the module takes its classes along; ours stays.
    ASSERT_TRUE(FreeLibrary(module));
    WNDCLASSEXW wc = EmptyClassInfo();
    // The old handle serves merely as a value to look up here; the module behind it has been
    // unloaded.
    EXPECT_FALSE(GetClassInfoExW(module, L"AtlWinTestShared", &wc));
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"AtlWinTestShared", &wc));
}

// ---------------------------------------------------------------------------
// CWindow

using AtlWinWindow = WindowTest;

TEST_F(AtlWinWindow, CreateTakesEveryRectangleAndIdForm) {
    // A type derived from RECT, in the style of the usual rectangle classes. It checks that both
    // the object and a pointer to it are accepted as a rectangle.
    struct Rect : RECT {
        Rect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    };
    // Offset from the origin so that width and height differ from right and bottom: 31 - 1 = 30
    // and 22 - 2 = 20.
    RECT rc = {1, 2, 31, 22};
    const Rect derived(0, 0, 40, 10);
    CWindow byRef, byPtr, byConst, byDerivedPtr, byNull;
    ASSERT_NE(byRef.Create(L"STATIC", host(), rc, L"a", WS_CHILD, 0, 1), nullptr);
    ASSERT_NE(byPtr.Create(L"STATIC", host(), &rc, L"b", WS_CHILD, 0, 2U), nullptr);
    ASSERT_NE(byConst.Create(L"STATIC", host(), derived, L"c", WS_CHILD, 0, 3), nullptr);
    ASSERT_NE(byDerivedPtr.Create(L"STATIC", host(), &derived, L"d", WS_CHILD, 0, 4), nullptr);
    // With no rectangle the system chooses the size, so this window is checked by its ID alone and
    // left out of the size table.
    ASSERT_NE(byNull.Create(L"STATIC", host(), nullptr, L"e", WS_CHILD, 0, 5), nullptr);
    struct {
        CWindow* w;
        int id, width, height;
    } expected[] = {{&byRef, 1, 30, 20}, {&byPtr, 2, 30, 20}, {&byConst, 3, 40, 10}, {&byDerivedPtr, 4, 40, 10}};
    for (const auto& e : expected) {
        RECT wr;
        e.w->GetWindowRect(&wr);
        EXPECT_EQ(e.w->GetDlgCtrlID(), e.id);
        EXPECT_EQ(wr.right - wr.left, e.width) << e.id;
        EXPECT_EQ(wr.bottom - wr.top, e.height) << e.id;
        // Looks the control up from the parent by ID, which works because the five controls have
        // different IDs.
        EXPECT_EQ(CWindow(host()).GetDlgItem(e.id), e.w->m_hWnd);
    }
    EXPECT_EQ(byNull.GetDlgCtrlID(), 5);
    for (CWindow* w : {&byRef, &byPtr, &byConst, &byDerivedPtr, &byNull}) {
        // Saved because a successful DestroyWindow clears the member, and the old handle is needed
        // to show that the window is really gone.
        HWND h = w->m_hWnd;
        EXPECT_TRUE(w->DestroyWindow());
        EXPECT_EQ(w->m_hWnd, nullptr);
        EXPECT_FALSE(IsWindow(h));
    }
}

// Both forms of GetWindowText with a BSTR are covered, by reference and by pointer, along with the
// replacement of an old string and an empty caption.
TEST_F(AtlWinWindow, TextAsBstr) {
    CWindow w(host());
    w.SetWindowText(L"caption");
    BSTR text = SysAllocString(L"previous");  // freed by GetWindowText(BSTR&)
    ASSERT_TRUE(w.GetWindowText(text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_STREQ(text, L"caption");

    // For an empty caption the result must be an allocated string of length 0, not a null pointer,
    // although BSTR users normally treat the two alike.
    w.SetWindowText(L"");
    ASSERT_TRUE(w.GetWindowText(text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 0u);
    // The last string belongs to the caller and is released here; the earlier ones were freed when
    // they were replaced.
    SysFreeString(text);

    CComBSTR held;
    w.SetWindowText(L"held");
    // The holder is still empty, so writing through the address of its member loses no string. Its
    // destructor frees the result.
    ASSERT_TRUE(w.GetWindowText(&held.m_str));
    EXPECT_STREQ(held.m_str, L"held");
}

// A recording window is used because the effect of the frame flag shows up only as a message.
TEST_F(AtlWinWindow, ModifyStyleReportsChangesAndAppliesFrameFlags) {
    RecordingWindow w;
    ASSERT_NE(w.Create(host(), nullptr, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    EXPECT_FALSE(w.ModifyStyle(0, WS_CHILD));  // already set: no change
    EXPECT_TRUE(w.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(w.GetStyle() & WS_BORDER);
    EXPECT_TRUE(w.ModifyStyleEx(0, WS_EX_CLIENTEDGE));
    EXPECT_TRUE(w.GetExStyle() & WS_EX_CLIENTEDGE);

    // WM_NCCALCSIZE is also sent during creation, so the log has to be emptied before the call
    // whose effect is looked for.
    w.seen.clear();
    EXPECT_TRUE(w.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED));
    EXPECT_FALSE(w.GetStyle() & WS_BORDER);
    bool recalculated = false;
    // Other messages may come along with the frame change, so the loop asks for the presence of
    // this one and not for an exact sequence.
    for (UINT m : w.seen) recalculated |= (m == WM_NCCALCSIZE);
    EXPECT_TRUE(recalculated);

    w.SetWindowLongPtr(GWLP_USERDATA, 0x1234);
    EXPECT_EQ(w.GetWindowLongPtr(GWLP_USERDATA), 0x1234);
    w.DestroyWindow();
}

// Builds three levels, host, child and grandchild, so that a direct child and a deeper descendant
// can be told apart.
TEST_F(AtlWinWindow, TreeHelpers) {
    RecordingWindow child, grandchild;
    RECT rc = {0, 0, 200, 100};
    ASSERT_NE(child.Create(host(), rc), nullptr);
    RECT small = {0, 0, 40, 20};
    ASSERT_NE(grandchild.Create(child, small), nullptr);

    EXPECT_EQ(grandchild.GetTopLevelParent(), host());
    EXPECT_EQ(grandchild.GetTopLevelWindow(), host());
    EXPECT_TRUE(CWindow(host()).IsChild(grandchild));
    EXPECT_EQ(grandchild.GetParent(), child.m_hWnd);

    // Centred in its parent's client area.
    EXPECT_TRUE(grandchild.CenterWindow());
    RECT gr;
    grandchild.GetWindowRect(&gr);
    // The rectangle is turned from screen into client coordinates of the child. Centring 40 by 20
    // in 200 by 100 gives (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40.
    child.ScreenToClient(&gr);
    EXPECT_EQ(gr.left, 80);
    EXPECT_EQ(gr.top, 40);

    child.seen.clear();
    grandchild.seen.clear();
    // Each level must get the message exactly once. A walk that visited the grandchild both
    // directly and through its parent would count 2.
    CWindow(host()).SendMessageToDescendants(kPing);
    EXPECT_EQ(std::count(child.seen.begin(), child.seen.end(), kPing), 1);
    EXPECT_EQ(std::count(grandchild.seen.begin(), grandchild.seen.end(), kPing), 1);

    grandchild.seen.clear();
    // The last argument turns the deep walk off, so the message stops at the direct children and
    // the grandchild's log has no kPing.
    CWindow(host()).SendMessageToDescendants(kPing, 0, 0, FALSE);
    EXPECT_EQ(std::count(grandchild.seen.begin(), grandchild.seen.end(), kPing), 0);
    child.DestroyWindow();
    // Destroying the middle window ends the one below it as well, and its object gets its own
    // final call.
    EXPECT_EQ(grandchild.finals, 1);
}

}  // namespace
